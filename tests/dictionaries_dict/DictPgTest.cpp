// The dictionary editor on the server edition: entries added, renamed, moved and deleted in a
// PostgreSQL data file, and cell edits the server would refuse stopped before they are sent.
#include <gtest/gtest.h>

#include "dictionaries_dict/DictFixture.h"
#include "support/PgFixture.h"

namespace {

// Runs the editor against a scratch PostgreSQL database that exists for one test. SetUp connects,
// creates the two dictionary tables with three entries, puts the link in gSys.DB and opens list
// 1702, so a test starts with a loaded editor. The helpers inherited from DictTest then read the
// server too, because they go through gSys.DB. TearDown undoes this in reverse order.
class DictPgTest : public DictTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    scratch = std::make_unique<PgScratchDb>(QStringLiteral("qxdict"), PgScratchDb::ServerTypes);
    ASSERT_EQ(scratch->error(), QString());
    auto pg = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*pg, scratch->name());
    ASSERT_TRUE(pg->Open()) << pg->LastError().toStdString();
    exec(*pg, "Create Table Pub_TypeList (ID int primary key, Code varchar(255), Name varchar(255), "
              "tblName varchar(255), DataField varchar(255), GridType int default 0, OrderNo int default 0, "
              "ParentID int default 0, NotDropDown int default 0, IsTree int default 0)");
    // The column types set the limits tested below: Name takes 20 characters and Data takes whole
    // numbers, with 0 when none is given.
    exec(*pg, "Create Table Pub_TypeDetail (ID int primary key, ObjID int default 0, ParentID int default 0, "
              "OrderNo int default 0, Code varchar(20), Name varchar(20), SName varchar(20), Data int default 0, "
              "Remark varchar(255), IsSys int default 0)");
    exec(*pg, "Insert Into Pub_TypeList (ID, Code, Name) Values (1702, 'Education', '学历')");
    exec(*pg, "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values "
              "(1, 1702, 1, '01', '博士'), (2, 1702, 2, '02', '硕士'), (3, 1702, 3, '03', '本科')");
    // Must come before open(), which hands gSys.DB to the editor.
    gSys.DB = pg;
    open(QStringLiteral("1702K"), false);
  }
  // The editor goes first because it works on the raw link pointer. The link is closed before the
  // scratch database is released, as PostgreSQL does not drop a database that still has
  // connections.
  void TearDown() override {
    dlg.reset();
    if (gSys.DB) gSys.DB->Close();
    gSys.DB.reset();
    scratch.reset();
  }
  std::unique_ptr<PgScratchDb> scratch;
};

TEST_F(DictPgTest, EntriesAreKeptOnTheServer) {
  ASSERT_EQ(names(), QStringList({"博士", "硕士", "本科"}));
  grid().Select(rowOf("硕士"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  ASSERT_TRUE(type(grid().Row(), "Name", "O'Neil's"));
  // The blanks around the number are removed before it is sent, so the server stores 12.
  ASSERT_TRUE(type(rowOf("本科"), "Data", " 12 "));
  grid().Select(rowOf("本科"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Top"));
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Order By OrderNo"),
            QStringList({"本科", "博士", "硕士", "O'Neil's"}));
  EXPECT_EQ(value("Select Data From Pub_TypeDetail Where ID=3"), "12");

  ModalDriver modal;
  modal.answer("【名称】最多只能输入20个字符，输入的内容过长，已恢复原来的内容！", vbOK);
  modal.answer("【数值】只能输入整数，【12abc】无效，已恢复原来的内容！", vbOK);
  modal.answer("是否删除下列行？删除后数据将不可恢复：", vbYes, ModalDriver::Contains);
  // 21 characters is one more than the column holds.
  ASSERT_TRUE(type(rowOf("博士"), "Name", QString(21, QLatin1Char('x'))));
  ASSERT_TRUE(type(rowOf("博士"), "Data", "12abc"));
  // Both refused inputs left the record as it was: the old name, and the default 0 in Data.
  EXPECT_EQ(value("Select Name || '/' || Data From Pub_TypeDetail Where ID=1"), "博士/0");
  grid().Select(rowOf("硕士"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  // With 硕士 gone from place 3, O'Neil's moves up from 4 to 3.
  EXPECT_EQ(column("Select OrderNo || Name From Pub_TypeDetail Order By OrderNo"),
            QStringList({"1本科", "2博士", "3O'Neil's"}));
}

TEST_F(DictPgTest, AnEntryKeptUnderAnotherListNameOrByItsIDIsNotDeleted) {
  prepareEntriesInUse(*gSys.DB);
  open(QStringLiteral("1790K"), false);
  deleteEntriesInUse();
}

}  // namespace
