#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "support/ModalDriver.h"
#include "system_connect/ConnectFixture.h"

using ParmSetTest = ConnectTest;

namespace {
const QString kOldStructure =
    QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！");
const QString kTemplateOld =
    QStringLiteral("系统检测到您的配置文件[tmpqx.sys]不是最新版本！请联系我们升级最新版本！");
}  // namespace

TEST_F(ParmSetTest, LoadsTheShippedTemplateRows) {
  connectDataFile();
  mdlSystem::LoadParmSet();

  EXPECT_EQ(gParm.NeedAudit, 1);
  EXPECT_EQ(gParm.AllowSameMakeOrder, 1);
  EXPECT_EQ(gParm.AllowZeroKC, 1);
  EXPECT_EQ(gParm.THAutoCalcDD, 1);
  EXPECT_EQ(gParm.AmountLen, 2);
  EXPECT_EQ(gParm.MoneyLen, 2);
  EXPECT_EQ(gParm.ZDDays, 22);
  EXPECT_EQ(gParm.WHDays, 22);
  EXPECT_EQ(gParm.UseServerShare, "0");
  EXPECT_EQ(gParmDict.value("NeedAudit"), "1");
  // Codes read without a row get an empty entry; the day counts are tested for presence only.
  EXPECT_TRUE(gParmDict.contains("AuditSame"));
  EXPECT_EQ(gParmDict.value("AuditSame"), "");
  EXPECT_FALSE(gParmDict.contains("ZDDays"));
}

// One data file whose rows exercise each conversion of the login read.
TEST_F(ParmSetTest, ConvertsEachCodeAsItsMemberNeeds) {
  auto db = connectDataFile();
  exec(*db, "Delete * From Pub_ParmSet");
  const char* rows[][4] = {
      // ParentID, ID, Code, Value
      {"0", "1", "Cess", "13.5"},
      {"0", "2", "AmountLen", "2.5"},
      {"0", "3", "MoneyLen", "2"},
      {"0", "9", "MoneyLen", "4"},
      {"0", "4", "ZDDays", ""},
      {"0", "5", "ImgSaveMode", "1"},
      {"0", "6", "NeedAudit", "yes"},
      {"-1", "7", "fieldlistRS_Employee", "Code|Name"},
      {"0", "8", "UseServerShare", "1.0"},
      {"0", "10", "UsePermGroup", "0"},
      {"0", "11", "ServerFTP", "ftp.example.com"},
      {"0", "12", "AllowZeroKC", "1.5"},
      {"0", "13", "GoodsPriceCalcType", "3abc"},
  };
  for (const auto& r : rows)
    exec(*db,
         QStringLiteral(
             "Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (%1, %2, '%3', '%4')")
             .arg(r[0], r[1], r[2], r[3]));
  gParm.NeedAudit = 7;    // a text that is not a number leaves the member as it was
  gParm.AuditSame = 5;    // a code without a row gives 0
  gSys.UsePermGroup = 1;  // the version rule is overruled by the stored code

  mdlSystem::LoadParmSet();

  EXPECT_DOUBLE_EQ(gParm.Cess, 13.5);
  EXPECT_EQ(gParm.AmountLen, 2);  // halves to the even number
  EXPECT_EQ(gParm.MoneyLen, 2);   // the lowest ID wins
  EXPECT_EQ(gParmDict.value("MoneyLen"), "2");
  EXPECT_EQ(gParm.ZDDays, 0);  // a row with an empty value
  EXPECT_EQ(gParm.WHDays, 22);
  EXPECT_EQ(gParm.ImgSaveMode, 0);
  EXPECT_EQ(gParm.NeedAudit, 7);
  EXPECT_EQ(gParm.AuditSame, 0);
  EXPECT_EQ(gParm.UseServerShare, "1");
  EXPECT_EQ(gSys.UsePermGroup, 0);
  EXPECT_EQ(gParm.ServerFTP, "ftp.example.com");
  EXPECT_EQ(gParm.AllowZeroKC, 2);
  EXPECT_EQ(gParm.GoodsPriceCalcType, 3);
  EXPECT_FALSE(gParmDict.contains("fieldlistRS_Employee"));
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='ImgSaveMode'"),
            QStringList{"1"});
}

TEST_F(ParmSetTest, EmptyTableReceivesTheTemplateRows) {
  auto db = connectDataFile();
  exec(*db, "Delete * From Pub_ParmSet");
  ASSERT_FALSE(gDbTemp);

  mdlSystem::LoadParmSet();

  EXPECT_TRUE(gDbTemp);
  EXPECT_EQ(gParm.NeedAudit, 1);
  EXPECT_EQ(gParm.MoneyLen, 2);
  EXPECT_EQ(column(*db, "Select Count(*) From Pub_ParmSet"), QStringList{"9"});
}

TEST_F(ParmSetTest, EmptyTableWithoutUsableTemplateGetsTheDefaultRowsAndOneMessage) {
  auto db = connectDataFile();
  exec(*db, "Delete * From Pub_ParmSet");
  // A template without the parameter table: the copy cannot run.
  gDbTemp = openFile(copyShipped("dbmng.sys", "badtemplate.sys"));
  ModalDriver modal;
  modal.answer(kTemplateOld, vbOK);

  mdlSystem::LoadParmSet();

  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_EQ(
      column(*db, "Select Code From Pub_ParmSet Order By Code"),
      QStringList({"AllowFKCJZ", "AllowSameMakeOrder", "AllowZeroKC", "AmountLen", "AutoBuildLLD",
                   "GoodsPriceCalcType", "MoneyLen", "NeedAudit", "THAutoCalcDD"}));
  EXPECT_EQ(column(*db, "Select Distinct ParentID From Pub_ParmSet"), QStringList{"1"});
  EXPECT_EQ(gParm.NeedAudit, 1);
  EXPECT_EQ(gParm.AmountLen, 2);
}

TEST_F(ParmSetTest, MissingTableSaysTheStructureIsOldAndLoadsNothing) {
  auto db = connectDataFile();
  exec(*db, "Drop Table Pub_ParmSet");
  gParm.NeedAudit = 4;
  ModalDriver modal;
  modal.answer(kOldStructure, vbOK);

  mdlSystem::LoadParmSet();

  EXPECT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(gParmDict.isEmpty());
  EXPECT_EQ(gParm.NeedAudit, 4);
}

TEST_F(ParmSetTest, GetParmValueWritesTheDefaultOnlyWhenNothingIsStored) {
  auto db = connectDataFile();
  exec(*db,
       "Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (-1, 50, "
       "'fieldlistRS_Employee', 'Code|Name')");
  mdlSystem::LoadParmSet();

  // Read at login without a row: the empty entry answers, nothing is written.
  EXPECT_EQ(mdlSystem::GetParmValue("AuditSame", "9"), "");
  EXPECT_TRUE(column(*db, "Select Code From Pub_ParmSet Where Code='AuditSame'").isEmpty());

  // Never read before: the default is stored and returned.
  EXPECT_EQ(mdlSystem::GetParmValue("fieldcrypt1001", "Tel|Mobile"), "Tel|Mobile");
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='fieldcrypt1001'"),
            QStringList{"Tel|Mobile"});
  EXPECT_EQ(gParmDict.value("fieldcrypt1001"), "Tel|Mobile");

  // Stored but outside the dictionary: the stored value wins and stays.
  EXPECT_EQ(mdlSystem::GetParmValue("fieldlistRS_Employee", ""), "Code|Name");
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='fieldlistRS_Employee'"),
            QStringList{"Code|Name"});

  // Written by another workstation after this login: not overwritten either.
  exec(
      *db,
      "Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (0, 51, 'LateCode', 'theirs')");
  EXPECT_EQ(mdlSystem::GetParmValue("LateCode", "mine"), "theirs");
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='LateCode'"),
            QStringList{"theirs"});
}

TEST_F(ParmSetTest, SetParmValueUpdatesOneRowOrAppendsOne) {
  auto db = connectDataFile();
  mdlSystem::LoadParmSet();

  // The table has no key: only the code's row may change.
  mdlSystem::SetParmValue("MoneyLen", 4);
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='MoneyLen'"), QStringList{"4"});
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='AmountLen'"),
            QStringList{"2"});
  EXPECT_EQ(gParmDict.value("MoneyLen"), "4");

  // A path is a text value; quotes in code and value are data.
  mdlSystem::SetParmValue("Server'Path", "/srv/o'share");
  EXPECT_EQ(column(*db, "Select [Value] From Pub_ParmSet Where Code='Server''Path'"),
            QStringList{"/srv/o'share"});
  EXPECT_EQ(gParmDict.value("Server'Path"), "/srv/o'share");

  // Field lists are kept out of the dictionary's load, on new and on existing rows.
  exec(*db,
       "Insert Into Pub_ParmSet (ParentID, ID, Code, [Value]) Values (0, 60, 'fieldlistA', 'x')");
  mdlSystem::SetParmValue("fieldlistA", "Code|Name");
  mdlSystem::SetParmValue("fieldlistB", "ID");
  EXPECT_EQ(column(*db,
                   "Select ParentID From Pub_ParmSet Where Code In ('fieldlistA', 'fieldlistB') "
                   "Order By Code"),
            QStringList({"-1", "-1"}));
  EXPECT_EQ(mdlSystem::GetParmValueDB("fieldlistA", "none").toString(), "Code|Name");
  EXPECT_EQ(mdlSystem::GetParmValueDB("fieldlistC", "none").toString(), "none");
  EXPECT_EQ(column(*db, "Select Count(*) From Pub_ParmSet"), QStringList{"12"});
}

TEST_F(ParmSetTest, SetParmValueExWritesTheGivenFileOnly) {
  connectDataFile();
  auto other = openFile(copyShipped("tmpqx.sys", "other.sys"));
  mdlSystem::SetParmValueEx(other.get(), "ImgPath", 1);
  EXPECT_EQ(column(*other, "Select [Value] From Pub_ParmSet Where Code='ImgPath'"),
            QStringList{"1"});
  EXPECT_TRUE(column(*gSys.DB, "Select [Value] From Pub_ParmSet Where Code='ImgPath'").isEmpty());
  EXPECT_FALSE(gParmDict.contains("ImgPath"));
}

TEST_F(ParmSetTest, CreatedTableHoldsTextValues) {
  auto db = connectDataFile();
  exec(*db, "Drop Table Pub_ParmSet");
  ModalDriver modal;
  modal.answer("系统参数表不存在，请联系开发商索取最新版本数据库！", vbOK);

  mdlSystem::CreateParmSetTable();

  bool exists = false;
  ASSERT_TRUE(db->IsExistTableEx("Pub_ParmSet", exists));
  ASSERT_TRUE(exists);
  mdlSystem::SetParmValue("ServerSharePath", "//server/share");
  EXPECT_EQ(mdlSystem::GetParmValueDB("ServerSharePath").toString(), "//server/share");
}

TEST(GetDaysOfMonthTest, DaysAndOverflow) {
  const int cases[][3] = {
      {2024, 2, 29}, {2023, 2, 28}, {2023, 12, 31}, {2023, 4, 30}, {2000, 2, 29}};
  for (const auto& c : cases)
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(c[0], c[1]), c[2]) << c[0] << "-" << c[1];
  try {
    mdlSystem::GetDaysOfMonth(40000, 1);
    FAIL() << "no overflow";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, 6);
  }
}
