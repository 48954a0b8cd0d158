// The personnel module's shipped list grid (grid type 7001), and the columns a user may not see
// staying hidden when a grid's definition is reloaded.
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

// Runs against the databases of a temporary installation instead of hand-made definitions, so it
// checks the shipped rows themselves. Global state is reset before and after each test, since
// caches, rights and parameters are shared by the whole process.
class PersonnelGridTest : public ::testing::Test {
 protected:
  PersonnelGridTest() {
    // The resets come before the databases are opened, so the links opened at the end are not
    // cleared again. The member install is already constructed when this body runs.
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetParmGlobals();
    testdb::OpenInstallDbs(install);
  }
  ~PersonnelGridTest() override {
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetParmGlobals();
    // Runs before the members are destroyed, so the globals are reset while the temporary
    // installation still exists.
    ResetSysGlobals();
  }

  void exec(const QString& sql) { testdb::Exec(*gDbSys, sql); }
  // Refuses one operation of a rights item to the logged-in user.
  static void refuse(int msgId, int oper) { RefuseOper(msgId, oper); }

  TempInstall install;
  // Declared before recorder_, which is built from it, so the list is constructed first and
  // destroyed last.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
};

// The module row and the grid row refer to each other: module 17 names grid type 7001, and type
// 7001 names module 17. Changing one without the other breaks the pair.
TEST_F(PersonnelGridTest, ModuleListUsesTheEmployeeGrid) {
  RecordsetPtr rs = gDbSys->OpenRs("Select * From SoftParm Where SoftID=17");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Value("GridType").toInt(), 7001);
  EXPECT_EQ(rs->Value("TableName").toString(), "RS_Employee");
  EXPECT_EQ(rs->Value("ViewName").toString(), "RS_Employee");

  rs = gDbSys->OpenRs("Select * From GridList Where GridType=7001");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Value("SoftID").toInt(), 17);  // cached at start-up for module 17
  EXPECT_EQ(rs->Value("TblName").toString(), "RS_Employee");
}

TEST_F(PersonnelGridTest, PreparedGridHasTheShippedColumns) {
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 7001, true, 0);
  struct Col {
    const char* key;
    const char* caption;
    int width;
    bool hidden;
  };
  const Col cols[] = {
      {"ID", "ID", 600, true},           {"Code", "编号", 1200, false},
      {"Name", "姓名", 1000, false},       {"Sex", "性别", 600, false},
      {"Birthday", "出生日期", 1200, false}, {"Age", "年龄", 600, false},
      {"GroupName", "部门", 1400, false},   {"HeadShip", "职务", 1200, false},
      {"RZDate", "入职日期", 1200, false},   {"WorkYears", "工龄", 600, false},
      {"Tel", "电话", 1800, false},         {"MobileTel", "手机", 1300, false},
      {"IDCard", "身份证号", 2200, false},   {"Education", "学历", 800, false},
      {"ZZState", "在职状态", 900, false},   {"Nation", "民族", 800, false},
      {"NativePlace", "籍贯", 1200, false},  {"Politics", "政治面貌", 1000, false},
      {"Marriage", "婚姻状况", 900, false},  {"School", "毕业院校", 1600, false},
      {"Speciality", "专业", 1200, false},   {"Email", "电子邮件", 1600, false},
      {"Address", "住址", 2400, false},      {"Remark", "备注", 2400, false},
  };
  // 24 defined columns and the row-number column give 25. The test stops here on a mismatch,
  // because the loop below would otherwise read columns that do not exist.
  ASSERT_EQ(g.Cols(), int(std::size(cols)) + 1);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.Tag(), "7001");
  for (int i = 0; i < int(std::size(cols)); ++i) {
    const int c = i + 1;
    EXPECT_EQ(g.ColKey(c), cols[i].key) << c;
    EXPECT_EQ(g.TextMatrix(0, c), QString::fromUtf8(cols[i].caption)) << c;
    EXPECT_EQ(g.ColWidth(c), cols[i].width) << cols[i].key;
    EXPECT_EQ(g.ColHidden(c), cols[i].hidden) << cols[i].key;
  }
  EXPECT_EQ(g.ColDataType(g.ColIndex("Birthday")), 7);
  EXPECT_EQ(g.ColDataType(g.ColIndex("Age")), 5);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PersonnelGridTest, EveryColumnIsAnEmployeeFieldAndLoads) {
  // Serves to get the field names, so it does not matter whether the table holds any records.
  RecordsetPtr fields = gSys.DB->OpenRs("Select * From RS_Employee");
  ASSERT_TRUE(fields) << gSys.DB->LastError().toStdString();
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 7001, true, 0);
  // 部门 is the name of the group the record is filed under, which the list reads with it.
  for (int c = 1; c < g.Cols(); ++c)
    EXPECT_TRUE(fields->HasField(g.ColKey(c)) || g.ColKey(c) == QLatin1String("GroupName")) << g.ColKey(c).toStdString();

  // GroupID 901 points to the group inserted next, whose name the load query has to bring in. One
  // date has a time of midnight and the other does not, to show both ways a date is written to a
  // cell.
  ASSERT_TRUE(gSys.DB->Execute(
      "Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, Birthday, RZDate, Age) Values "
      "(90001, 901, 'E90001', '张三', '男', '1990-05-01 00:00:00', "
      "'2015-03-02 08:30:00', 35)"));
  ASSERT_TRUE(gSys.DB->Execute("Insert Into RS_EmpGroup (ID, ParentID, Code, Name) Values (901, 0, '901', '行政部')"));
  mdlGridEx::LoadGridBySQL(&g, gSys.DB.get(),
                           "Select *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) "
                           "As GroupName From RS_Employee Where ID=90001" +
                               mdlGridEx::BuildGridOrderBy(7001, true, QString()));
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("Code")), "E90001");
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("Name")), "张三");
  // A time of midnight is left out of the text, whereas the entry date below keeps its 08:30:00.
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("Birthday")), "1990-05-01");
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("RZDate")), "2015-03-02 08:30:00");
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("Age")), "35");
  EXPECT_EQ(g.TextMatrix(1, g.ColIndex("GroupName")), "行政部");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PersonnelGridTest, SearchFieldsAndSortOrder) {
  RecordsetPtr rs = gDbSys->OpenRs(
      "SELECT * From GridDisp Where GridType =7001  And SQLFlag=1 Order By OrderNo");
  ASSERT_TRUE(rs);
  QStringList keys;
  // Read in OrderNo order, so the comparison below covers the sequence of the search fields as
  // well as their selection.
  for (; !rs->Eof(); rs->MoveNext()) keys << rs->Value("Key").toString();
  EXPECT_EQ(keys, QStringList({"Code", "Name", "Sex", "Birthday", "HeadShip", "RZDate", "Education", "ZZState"}));
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 7001, true, 0);
  // The text begins with a space so that it can be appended directly to a Where clause, as the
  // load test above does.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(7001, true, QString()), " Order By Code Asc");
}

// Reloading lays the grid out from the definition, whose hidden states know nothing of the
// user's rights: the cost and secret columns must be hidden again, on the reloaded grid and
// on grids prepared after it.
TEST_F(PersonnelGridTest, ReloadKeepsCostAndSecretColumnsHidden) {
  exec("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, "
       "WordWrap, RowHeight, FuncList) Values (31, 'T', 'G31', 0, 1, 0, 0, 0, '')");
  int order = 0;
  // Key and caption are the same text because %1 is filled in twice, and ++order numbers the
  // columns 1 to 5. The brackets keep Key from being read as an SQL keyword.
  for (const char* key : {"Name", "CostPrice", "SumCost", "Tel", "MobileTel"})
    exec(QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, IsHidden, "
                        "OrderNo) Values (31, '%1', '%1', 1000, 0, %2)")
             .arg(QLatin1String(key))
             .arg(++order));
  // Lists Tel alone. MobileTel contains the same letters but must stay visible, so whole keys have
  // to be compared.
  gParmDict.insert("fieldcrypt31", "Tel|");
  // The second pass, with nothing refused, shows that the columns are hidden by the rights and not
  // by the definition.
  for (const bool refused : {true, false}) {
    mdlRights::ResetRights();
    // Makes the second pass read the definition afresh, without anything the refused pass may have
    // left in the cache.
    mdlGridEx::ResetGridDispCache();
    if (refused) {
      refuse(1245, 6);
      refuse(1133, 11);
    }
    // The same expectations apply after each step; the trace names the step and the pass, since a
    // failing line alone would not tell them apart.
    auto check = [&](FlexGrid& g, const char* when) {
      SCOPED_TRACE(std::string(when) + (refused ? " refused" : " allowed"));
      EXPECT_FALSE(g.ColHidden(g.ColIndex("Name")));
      EXPECT_EQ(g.ColHidden(g.ColIndex("CostPrice")), refused);
      EXPECT_EQ(g.ColHidden(g.ColIndex("SumCost")), refused);
      EXPECT_EQ(g.ColHidden(g.ColIndex("Tel")), refused);
      EXPECT_FALSE(g.ColHidden(g.ColIndex("MobileTel")));
    };
    FlexGrid g;
    mdlGridEx::PrepareGrid(&g, 31, true, 1133);
    check(g, "prepared");
    // The rights item is passed again because the reload has to check the secret columns anew,
    // just as the preparation did.
    mdlGridEx::ReloadGridDisp(&g, 31, 1133);
    check(g, "reloaded");
    FlexGrid later;
    // A new grid after the reload shows that the reloaded definition does not bypass the rights
    // for grids prepared later.
    mdlGridEx::PrepareGrid(&later, 31, true, 1133);
    check(later, "prepared after the reload");
    mdlGridEx::SaveGridColWidths(&later, 31);  // reloads with rights item 0: the cost columns stay hidden
    EXPECT_EQ(later.ColHidden(later.ColIndex("CostPrice")), refused);
  }
}

}  // namespace
