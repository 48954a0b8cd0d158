/*
 * Checks the window that empties ticked groups of tables: how its list text is split into groups,
 * that a failing table changes nothing, and that a refused right keeps the list empty. The fixture
 * puts the list text into SoftParm through gDbSys, while the rows being counted live in gSys.DB.
 * Each window test goes through Init and LoadForm before cmdOK_Click, and queues its ModalDriver
 * answers before the call that asks.
 */
#include <QListWidget>

#include "accounts/dlgDBClear.h"
#include "support/DialogFixture.h"
#include "support/TestRights.h"

namespace {

class DBClearTest : public DialogTest {
 protected:
  DBClearTest() {
    // Must stay equal to the SoftID in the Update below, which supplies the groups.
    gSoftID = 17;
    exec(*gDbSys, "Update SoftParm Set TableList='工资:GZ_ZTB||GZ_ZTRYB|;坏组:GZ_GZZT|NoSuchTable;' Where SoftID=17");
    exec(*gSys.DB, "Insert Into GZ_ZTB (ID, Name) Values (1, 'A')");
    exec(*gSys.DB, "Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1)");
    exec(*gSys.DB, "Insert Into GZ_GZZT (ID, ZTID, Name) Values (1, 1, 'M')");
  }
  int count(const char* table) {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From ") + table).toInt();
  }
  static const QString kAsk;
};

const QString DBClearTest::kAsk =
    "确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！";

}  // namespace

TEST(DBClearParseTest, EntriesEndAtTheLastSemicolon) {
  using Entries = QList<QPair<QString, QString>>;
  struct Case {
    QString text;
    Entries entries;
  } cases[] = {
      {"A:T1|T2;B:T3;", {{"A", "T1|T2"}, {"B", "T3"}}},
      {"A:T1;B:T3", {{"A", "T1"}}},            // no closing ";": the last entry is not offered
      {"T1|T2;", {{"", "T1|T2"}}},              // no ":": empty caption, all text is tables
      {"A:B:T1;", {{"A", "B:T1"}}},             // the first ":" ends the caption
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(dlgDBClear::ParseTableList(c.text), c.entries) << c.text.toStdString();
}

TEST_F(DBClearTest, AFailingTableLeavesEveryTickedGroupAsItWas) {
  dlgDBClear dlg;
  dlg.Init(gSys.DB);
  ASSERT_TRUE(dlg.LoadForm());
  ASSERT_EQ(dlg.lstTable->count(), 2);
  EXPECT_EQ(dlg.lstTable->item(0)->text(), "工资");
  dlg.lstTable->item(0)->setCheckState(Qt::Checked);
  dlg.lstTable->item(1)->setCheckState(Qt::Checked);

  ModalDriver modal;
  modal.answer(kAsk, vbOK);
  modal.answer("清除数据失败！", vbOK, ModalDriver::Contains);
  // Group 0 alone could be cleared, so its unchanged counts show that the failure of group 1 holds
  // for the whole run.
  EXPECT_FALSE(dlg.cmdOK_Click());
  EXPECT_EQ(count("GZ_ZTB"), 1);
  EXPECT_EQ(count("GZ_ZTRYB"), 1);
  EXPECT_EQ(count("GZ_GZZT"), 1);

  // Without the broken group the ticked tables are emptied (empty names skipped), others kept.
  dlg.lstTable->item(1)->setCheckState(Qt::Unchecked);
  modal.answer(kAsk, vbOK);
  modal.answer("清除数据成功！", vbOK);
  EXPECT_TRUE(dlg.cmdOK_Click());
  EXPECT_EQ(count("GZ_ZTB"), 0);
  EXPECT_EQ(count("GZ_ZTRYB"), 0);
  EXPECT_EQ(count("GZ_GZZT"), 1);

  // Cancelling the question touches nothing.
  dlg.lstTable->item(0)->setCheckState(Qt::Unchecked);
  // Only the question is answered here; had the clearing started, NoSuchTable would bring up a
  // failure message as well.
  dlg.lstTable->item(1)->setCheckState(Qt::Checked);
  modal.answer(kAsk, vbCancel);
  EXPECT_FALSE(dlg.cmdOK_Click());
  EXPECT_EQ(count("GZ_GZZT"), 1);
}

TEST_F(DBClearTest, OnlyAdministratorsGetTheWindow) {
  const RightsRestorer rights;
  for (int item : {1073, 1249}) {
    // Cleared in each round so that the refusal of 1073 is gone when 1249 is tried: either refusal
    // alone must be enough.
    mdlRights::UserPermDict().clear();
    RefuseOper(item, 1);
    dlgDBClear dlg;
    dlg.Init(gSys.DB);
    ModalDriver modal;
    modal.answer(mdlRights::AdminOnlyText(), vbOK);
    EXPECT_FALSE(dlg.LoadForm()) << item;
    EXPECT_EQ(dlg.lstTable->count(), 0);
  }
}
