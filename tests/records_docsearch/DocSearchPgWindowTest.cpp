// The personnel window's searches on the server edition: the same typed texts, dates and
// navigation values through the server's dialect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

#include "DocWindowFixture.h"
#include "common/CmdIds.h"
#include "platform/db/SqlQuote.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"

namespace {

// Runs the window's searches against a scratch PostgreSQL database in one long test. It seeds
// staff rows, points the program's global connection at that database, then searches by typed
// text, date range, navigation value and duplicate command, reading each result through listed.
// The connection and gSys.DBType must be switched before the first search, since they decide where
// a statement runs and in which dialect it is written. The permission row comes last because it
// narrows what the user sees from then on.
class DocSearchPgWindowTest : public DocWindowTest {};

TEST_F(DocSearchPgWindowTest, SearchesOnTheServer) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb pg(QStringLiteral("qx_doc_search"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  {
    PgScratchConn conn(pg.name());
    QStringList sql;
    // IDs follow this order from 1, so O'Brien is 1, axb is 4 and #1 #2# is 9; the expected
    // results below depend on it.
    const char* names[] = {"O'Brien", "100% sure", "a_b", "axb", "[x]", "x", "' or 1=1 --", "back\\slash", "#1 #2#"};
    int id = 0;
    // Odd IDs get 本科 and a birthday on 1990-06-30, even ones 硕士 and 1991-01-01. Nine rows make
    // five odd and four even, the counts expected further down.
    for (const char* n : names)
      sql << QStringLiteral("INSERT INTO RS_Employee (ID, GroupID, Code, Name, Education, Birthday) VALUES (%1, 2, "
                            "'E%1', %2, '%3', '%4')")
                 .arg(++id)
                 .arg(SqlStr(QString::fromUtf8(n)))
                 .arg(id % 2 ? QStringLiteral("本科") : QStringLiteral("硕士"))
                 .arg(id % 2 ? QStringLiteral("1990-06-30 18:00:00") : QStringLiteral("1991-01-01 00:00:00"));
    ASSERT_EQ(conn.exec(sql.join(QStringLiteral(";\n"))), QString());
    // From now on the database's sessions read backslashes in quoted literals as escapes; the
    // program's own session reads them as ordinary characters, so every search is unchanged.
    ASSERT_EQ(conn.exec(QStringLiteral("ALTER DATABASE ") + pg.name() +
                        QStringLiteral(" SET standard_conforming_strings = off")),
              QString());
    // A new connection is opened for this check, because a setting made on the database applies
    // only to sessions that start afterwards.
    EXPECT_EQ(PgScratchConn(pg.name()).scalar(QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("off"));
  }
  gSys.DB = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*gSys.DB, pg.name());
  ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  gSys.DBType = 1;
  // The same database answered off to a plain session above, so on here shows that the program's
  // link sets the value for its own session.
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
  ModalDriver modal;
  doc->show();
  QApplication::processEvents();

  doc->cmbField->setCurrentIndex(doc->cmbField->findText(QStringLiteral("姓名")));
  doc->cmbField_Click();
  struct Case {
    const char* typed;
    const char* ids;
  };
  // The quote finds O'Brien and ' or 1=1 --, hence 1,7. The capital X finds axb, [x] and x, so
  // matching has to ignore case on the server too.
  const Case cases[] = {{"'", "1,7"}, {"%", "2"}, {"a_b", "3"}, {"[x]", "5"}, {"' or 1=1 --", "7"},
                        {"\\", "8"},  {"#2#", "9"}, {"X", "4,5,6"}, {"O'Brien", "1"}};
  for (const Case& c : cases) {
    doc->cmbValue->setEditText(QString::fromUtf8(c.typed));
    int key = 13;
    doc->cmbValue_KeyPress(key);
    QStringList ids = listed();
    // These IDs have one digit each, so sorting them as text gives numeric order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), c.ids) << "typed: " << c.typed;
  }

  // The whole last day of the range counts.
  doc->cmbField->setCurrentIndex(doc->cmbField->findText(QStringLiteral("出生日期")));
  doc->cmbField_Click();
  doc->dtpStart[0]->setDate(QDate(1990, 1, 1));
  doc->dtpEnd[0]->setDate(QDate(1990, 6, 30));
  doc->QuickSearch();
  // The five odd rows were born at 18:00 on the end date; a range that stopped at midnight would
  // find none of them.
  EXPECT_EQ(listed().size(), 5);

  doc->LoadNavigate();
  QTreeWidgetItem* list = doc->treeNavigate->topLevelItem(0);
  ASSERT_NE(list, nullptr);
  QTreeWidgetItem* value = nullptr;
  for (int i = 0; i < list->childCount(); ++i)
    if (list->child(i)->text(0) == QStringLiteral("硕士")) value = list->child(i);
  ASSERT_NE(value, nullptr);
  doc->treeNavigate_NodeClick(value);
  // The four even rows lie outside the date range searched just before, so finding them also shows
  // that a node click replaces the earlier condition instead of adding to it.
  EXPECT_EQ(listed().size(), 4);
  EXPECT_TRUE(modal.shown().empty());

  // The duplicate finders: paged, within the user's departments.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values "
                                        "(20, 12, 'D1', 'd'), (21, 12, 'D2', 'd'), (22, 2, 'D3', 'd')"));
  doc->WinCmdMsg(CmdId::SameNameRows);
  QStringList ids = listed();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QStringList{"20", "21", "22"}));
  ASSERT_TRUE(doc->mAdoRsPage);
  EXPECT_TRUE(doc->mAdoRsPage->IsPaged());
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, "
                                        "170017, '|12|')")
                             .arg(gSys.PermUserID));
  doc->WinCmdMsg(CmdId::SameNameRows);
  ids = listed();
  std::sort(ids.begin(), ids.end());
  // With group 12 alone permitted, row 22 in group 2 drops out, while 20 and 21 still have each
  // other as duplicates.
  EXPECT_EQ(ids, (QStringList{"20", "21"}));
}

}  // namespace
