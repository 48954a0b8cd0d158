// Search panels built from grid definitions, and the condition text read back from them, run on
// the temporary installation's data file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldSearch.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlControl;

namespace {

// A grid column of a fixture definition.
struct ColDef {
  // Becomes the code of the controls and the column name in the condition text, so its spelling
  // matters.
  const char* key;
  const char* caption;
  // Chooses the kind of field: 3 and 5 give a number range of two boxes, 7 a date range with a
  // period list, and 0 a single list field. A GroupID column can become a tree instead.
  int dataType;
};

// Gives a test a fresh installation, a host and an empty panel. Grid definitions go into gDbSys
// and data rows into gSys.DB; both have to be written before build is called. A test then fills
// the items, reads the condition text back, and can run it on RS_Employee through idsWhere.
class FieldSearchTest : public ::testing::Test {
 protected:
  // The globals are reset before the installation is opened, so settings that another test made,
  // such as UseDftDept, do not reach this one.
  FieldSearchTest() {
    ResetSysGlobals();
    testdb::OpenInstallDbs(install);
    host.setObjectName(QStringLiteral("frmSearch"));
  }
  ~FieldSearchTest() override { ResetSysGlobals(); }

  static void exec(DataLink* db, const QString& sql) { testdb::Exec(*db, sql); }

  // GridDisp rows of a fixture grid type, searchable unless sqlFlag says otherwise.
  void defineGrid(int gridType, std::initializer_list<ColDef> cols, int sqlFlag = 1) {
    // Rows already present for this grid type go first, or their columns would mix with those of
    // the fixture.
    exec(gDbSys.get(), QStringLiteral("Delete From GridDisp Where GridType=%1").arg(gridType));
    // OrderNo counts from 1 in the order of the list, and the panel lays out its fields in that
    // order.
    int order = 0;
    // Key and caption are put straight between single quotes, so neither may contain a quote.
    for (const ColDef& c : cols)
      exec(
          gDbSys.get(),
          QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SQLFlag)"
                         " Values (%1, %2, '%3', '%4', %5, %6)")
              .arg(gridType)
              .arg(++order)
              .arg(QString::fromUtf8(c.key), QString::fromUtf8(c.caption))
              .arg(c.dataType)
              .arg(sqlFlag));
  }
  // Replaces the layout row of a grid type. Sizes are in twips, and the grid type doubles as the
  // row's ID.
  void defineLayout(int gridType, int lbl, int col, int rowH, int spaceCol, int spaceRow) {
    exec(gDbSys.get(), QStringLiteral("Delete From DBTblList Where GridType=%1").arg(gridType));
    exec(gDbSys.get(),
         QStringLiteral("Insert Into DBTblList (ID, GridType, lblWidth, ColWidth, RowHeight, "
                        "SpaceColWidth, SpaceRowHeight) Values (%1, %1, %2, %3, %4, %5, %6)")
             .arg(gridType)
             .arg(lbl)
             .arg(col)
             .arg(rowH)
             .arg(spaceCol)
             .arg(spaceRow));
  }

  // The personnel groups: 3 with the sub-groups 7 and 9, 5 with 11.
  void makeGroups() {
    DataLink* db = gSys.DB.get();
    // The data file may or may not have this table, so it is made when absent and then emptied,
    // which gives the same five groups either way.
    if (!db->IsExistTable(QStringLiteral("RS_EmpGroup")))
      exec(db, QStringLiteral("Create Table RS_EmpGroup (ID INT, ParentID INT, Code VARCHAR(50), "
                              "Name VARCHAR(50), OrderNo INT, RelKey VARCHAR(50), IsHide INT)"));
    exec(db, QStringLiteral("Delete From RS_EmpGroup"));
    // OrderNo counts within one parent. Walking the tree by it gives 3, 7, 9, 5, 11, which is not
    // the order of the IDs, so a tree sorted by ID would be noticed.
    exec(db, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
                            "(3, 0, '01', '研发部', 1), (7, 3, '0101', '一组', 1), "
                            "(9, 3, '0102', '二组', 2), (5, 0, '02', '财务部', 2), "
                            "(11, 5, '0201', '会计', 1)"));
  }

  // The rows are picked for their edge cases: E02 is written in lower case and born at 15:30 on a
  // day used as an upper bound, E04 has a quote in the name, and E03 and E05 are born one day
  // outside the 1980s.
  void makeEmployees() {
    DataLink* db = gSys.DB.get();
    exec(db, QStringLiteral("Delete From RS_Employee"));
    exec(db, QStringLiteral(
                 "Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, Birthday, Age) Values "
                 "(1, 3, 'E01', 'Li Lei', '男', '1985-06-01 00:00:00', 39), "
                 "(2, 7, 'E02', 'li na', '女', '1989-12-31 15:30:00', 35), "
                 "(3, 9, 'E03', 'Wang', '男', '1979-12-31 00:00:00', 45), "
                 "(4, 5, 'E04', 'O''Brien', '男', '1982-01-01 00:00:00', 42), "
                 "(5, 3, 'E05', 'Zhang Li', '女', '1990-01-01 00:00:00', 34)"));
  }

  // IDs of the employees a condition text selects.
  std::vector<int> idsWhere(const QString& cond) {
    std::vector<int> ids;
    // Where 1=1 lets the condition text be appended as it is, since it starts with " and " unless
    // it is empty. The sorting makes the result comparable with a fixed list.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From RS_Employee Where 1=1") +
                                      cond + QStringLiteral(" Order By ID"));
    // A failed query gives a null recordset. The database's own message is printed then, and the
    // loop below is skipped, so the caller gets an empty list.
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Value(0).toInt());
    return ids;
  }
  // Returns no rows, but still carries the column definitions from which BuildSearchSql tells
  // number, date and text columns apart.
  RecordsetPtr employeeColumns() {
    return gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where 1=0"));
  }

  QWidget* ctl(const QString& name) const { return host.findChild<QWidget*>(name); }
  // A missing control fails the test and yields an empty rectangle, so the comparison that follows
  // fails too instead of crashing.
  QRect geo(const QString& name) const {
    QWidget* w = ctl(name);
    EXPECT_TRUE(w) << "no control " << name.toStdString();
    return w ? TwipsGeometry(w) : QRect();
  }
  ControlItem* item(const QString& code) const { return panel.GetItem(code); }

  // Builds the search panel of a grid type on the host.
  void build(int gridType, int mode) {
    // The mode picks the layout: 0 puts two fields on a line, 1 puts one and 2 puts three.
    InitDynamicControlSql(&panel, &host, nullptr, gridType, mode);
  }
  // For searches that must succeed. Match mode 0 compares whole texts and 1 looks for a part.
  // Tests that expect a refusal call BuildSearchSql themselves, as they need its field and
  // message.
  QString conditions(Recordset* rs, int matchMode) {
    SearchSqlResult r = BuildSearchSql(panel, rs, matchMode);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return r.sql;
  }
  // The text with the server edition as the engine (no data file; gSys.DBType 1 or 0).
  QString conditionsFor(int dbType, Recordset* rs, int matchMode) {
    // Holds on to the data file's link while gSys.DB is empty, so that the same link can be put
    // back afterwards.
    std::shared_ptr<DataLink> keep = gSys.DB;
    gSys.DB.reset();
    gSys.DBType = dbType;
    // The check inside is an EXPECT, which carries on after a failure, so the globals below are
    // restored in that case as well.
    QString sql = conditions(rs, matchMode);
    gSys.DB = keep;
    // Set to 0 without looking at the earlier value, so this helper suits tests that run with
    // DBType 0.
    gSys.DBType = 0;
    return sql;
  }

  // Members are destroyed in reverse order: the recorder before the error list it was given, the
  // panel before the host that owns its widgets, and the installation last.
  TempInstall install;
  QWidget host;
  ControlItems panel;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};

// With no argument this is the default upper bound of a date range. It reads the clock at each
// call, so the panel and the expected text have to be made on the same day.
QString Tomorrow(int extraDays = 0) {
  return QDate::currentDate().addDays(1 + extraDays).toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- group tables --------------------------------------------------------------------------

TEST(GetGroupTableNameTest, RangesExcludeTheirBounds) {
  // The merge flag must start from its default, because it changes the table for the personnel
  // range.
  ResetSysGlobals();
  const struct {
    int gridType;
    // Empty where a grid type has no group table. Both ends of a range are such cases: 2001 to
    // 2998 give Pub_CusGroup, while 2000 and 2999 give nothing.
    const char* table;
  } cases[] = {{2000, ""},
               {2001, "Pub_CusGroup"},
               {2998, "Pub_CusGroup"},
               {2999, ""},
               {3001, "Mem_Group"},
               {4001, "HT_Group"},
               {4999, "HT_Group"},
               {5000, ""},
               {5001, "Equip_Group"},
               {6999, "Equip_Group"},
               {7000, ""},
               {7001, "RS_EmpGroup"},
               {7998, "RS_EmpGroup"},
               {7999, ""},
               {1701, ""},  // outside every range
               {0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(GetGroupTableName(c.gridType), QString::fromUtf8(c.table)) << c.gridType;
  // The same grid type 7001 that gave RS_EmpGroup in the table above now leads to Sys_UGroup.
  gSys.MergeDeptGroup = 1;
  EXPECT_EQ(GetGroupTableName(7001), QStringLiteral("Sys_UGroup"));
  ResetSysGlobals();
}

// ---- layouts -------------------------------------------------------------------------------

TEST_F(FieldSearchTest, StatisticsLayoutPutsThreeFieldsToALineAndRangesNeverStartAtSlotFour) {
  // The groups must be there before the panel is built, since the tree is filled during the build.
  makeGroups();
  // These five columns fill three lines. Slots 0, 2 and 4 of a line begin at 0, 3600 and 7200
  // twips, and a range needs two of them.
  defineGrid(7101, {{"Name", "姓名", 0},
                    {"Amount", "金额", 5},
                    {"BillDate", "日期", 7},
                    {"GroupID", "分组", 3},
                    {"Remark", "备注", 0}});
  build(7101, 2);
  ASSERT_EQ(panel.mForm, &host);

  // P = 1000 + 2500 + 100; field width = 2500 + 100 - 350.
  const int p = 3600, cl0 = 120 + 1000 - 100, w = 2250;
  // Line 1: Name at slot 0, the Amount range at slots 2 and 4.
  EXPECT_EQ(geo("lblName"), QRect(120, 270, 1000, 300));
  EXPECT_EQ(geo("Name").topLeft(), QPoint(cl0, 220));
  EXPECT_EQ(geo("Name").width(), w);
  // A field starts 1020 after the beginning of its slot, because the label at 120 is 1000 wide and
  // is overlapped by 100. In slot 2 that gives 3600 + 1020 = 4620.
  EXPECT_EQ(geo("Amountstart"), QRect(p + cl0, 220, w, 300));
  // Slot 4 begins at 2 * 3600 = 7200, so the label stands at 7320 and the box 900 further on, at
  // 8220.
  EXPECT_EQ(geo("lblAmountend"), QRect(120 + 2 * p, 220, 1000, 300));
  EXPECT_EQ(geo("Amountend"), QRect(120 + 2 * p + 900, 220, w, 300));
  // Line 2: the BillDate range at slots 0 and 2.
  EXPECT_EQ(geo("lblBillDate").topLeft(), QPoint(120, 670));
  EXPECT_EQ(geo("BillDate").topLeft(), QPoint(cl0, 620));
  // The period list is 1200 wide and the first picker follows after a gap of 100, at 1020 + 1300 =
  // 2320. The pickers are 2250 - 600 = 1650 wide.
  EXPECT_EQ(geo("BillDate").width(), 1200);
  EXPECT_EQ(geo("BillDatestart"), QRect(cl0 + 1300, 620, w - 600, 300));
  EXPECT_EQ(geo("lblBillDateend").topLeft(), QPoint(120 + p + 900, 620));
  EXPECT_EQ(geo("BillDateend"), QRect(120 + p + 900, 620, w - 600, 300));
  // Line 3: GroupID as a tree at slot 0 (no "..." button), Remark at slot 2.
  EXPECT_EQ(geo("cmbGroupID"), QRect(cl0, 1020, w, 300));
  EXPECT_EQ(ctl("cmdGroupID"), nullptr);
  EXPECT_EQ(geo("Remark").topLeft(), QPoint(p + cl0, 1020));

  // Kinds, tags and starting values.
  EXPECT_EQ(item("Amountstart")->ControlType, CtrlTextBox);
  // The two boxes of a range have codes of their own, with "start" and "end" added, so the tag is
  // what leads back to the column.
  EXPECT_EQ(item("Amountstart")->Tag().toString(), QStringLiteral("Amount"));
  EXPECT_EQ(item("Amountend")->Tag().toString(), QStringLiteral("Amount"));
  // The caption of the lower box gets 从 ("from") at its end; messages about a wrong bound begin
  // with this caption.
  EXPECT_EQ(item("Amountstart")->Caption, QStringLiteral("金额从"));
  EXPECT_EQ(item("BillDate")->ControlType, CtrlComboBox);
  // 所有 ("all") is the starting choice and adds no condition.
  EXPECT_EQ(item("BillDate")->Text(), QStringLiteral("所有"));
  EXPECT_EQ(item("BillDate")->Tag().toString(), QStringLiteral("BillDate"));
  EXPECT_EQ(item("BillDatestart")->ControlType, CtrlDTPicker);
  // The default range runs from 1900-01-01 to tomorrow, so even an untouched panel gives two date
  // conditions.
  EXPECT_EQ(item("BillDatestart")->Value().toDateTime().date(), QDate(1900, 1, 1));
  EXPECT_EQ(item("BillDateend")->Value().toDateTime().date(), QDate::currentDate().addDays(1));
  EXPECT_EQ(item("BillDateend")->Tag().toString(), QStringLiteral("BillDate"));
  auto* name = qobject_cast<QComboBox*>(ctl("Name"));
  ASSERT_TRUE(name);
  ASSERT_GE(name->count(), 1);
  EXPECT_EQ(name->itemText(0), QStringLiteral("所有"));

  // The group tree of the record kind, loaded at once: names, keys "<ID>K", depth.
  ControlItem* group = item("GroupID");
  ASSERT_TRUE(group && group->cmbTree);
  EXPECT_EQ(group->ControlType, CtrlImageCombo);
  EXPECT_TRUE(group->IsLoadList);
  EXPECT_EQ(ControlTag(group->cmbTree), QStringLiteral("RS_EmpGroup"));
  ImageCombo* tree = group->cmbTree;
  ASSERT_EQ(tree->ItemCount(), 5);
  const char* keys[] = {"3K", "7K", "9K", "5K", "11K"};
  const int depth[] = {0, 1, 1, 0, 1};
  for (int i = 0; i < 5; ++i) {
    // Tree entries are counted from 1 and the arrays from 0.
    EXPECT_EQ(tree->ItemKey(i + 1), QString::fromLatin1(keys[i]));
    EXPECT_EQ(tree->ItemIndentation(i + 1), depth[i]);
  }
  EXPECT_EQ(tree->ItemText(1), QStringLiteral("研发部"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(FieldSearchTest, AdvancedSearchLayoutTakesItsMetricsFromTheLayoutRow) {
  // Label 900, field 2000, row 330, gaps 150 and 120. The five values all differ, so two layout
  // columns taken for each other would shift a control.
  defineLayout(7102, 900, 2000, 330, 150, 120);
  defineGrid(7102, {{"Code", "编号", 0}, {"Name", "姓名", 0}, {"Tel", "电话", 0}});
  build(7102, 0);
  // The step from one field to the next is 3050, and a field begins 870 into it. The label is
  // overlapped by the column gap of 150.
  const int p = 900 + 2000 + 150, cl0 = 120 + 900 - 150;
  // Two fields to a line; the third opens the next line at slot 0.
  // Combo boxes keep their own height: compare place and width.
  EXPECT_EQ(geo("Code").topLeft(), QPoint(cl0, 240));
  EXPECT_EQ(geo("Code").width(), 2150);  // no button allowance in this mode
  EXPECT_EQ(geo("Name").topLeft(), QPoint(p + cl0, 240));
  // The second line is one gap and one row lower: 240 + 120 + 330 = 690. Its label sits another 50
  // down, at 740.
  EXPECT_EQ(geo("Tel").topLeft(), QPoint(cl0, 240 + 120 + 330));
  EXPECT_EQ(geo("lblTel"), QRect(120, 240 + 120 + 330 + 50, 900, 330));
}

// Whether a field gets a button depends on data read before the build, so the order is fixed:
// insert the list row, let InitSysComboList read it, define the grid, then build.
TEST_F(FieldSearchTest, LookupButtonsFollowListFieldsThatHaveALookup) {
  // A lookup list of the data file (any case of the key) and the lookup codes get "...";
  // "groupid" in lower case is a plain list with a button, never a tree.
  exec(gSys.DB.get(), QStringLiteral("Delete From Pub_TypeList Where ID=9901"));
  // Stored as "Hobby" while the column key is "HOBBY", so the list is found only if letter case is
  // ignored.
  exec(gSys.DB.get(), QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values "
                                     "(9901, 'Hobby', '爱好')"));
  mdlSystem::InitSysComboList(gSys.DB.get());  // the list registry is read at login
  defineGrid(7103, {{"HOBBY", "爱好", 0},
                    {"groupid", "分组", 0},
                    {"Remark", "备注", 0},
                    {"usedepartment", "部门", 0}});
  makeGroups();
  build(7103, 2);
  EXPECT_TRUE(ctl("cmdHOBBY"));
  ControlItem* g = item("groupid");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ControlType, CtrlComboBox);
  EXPECT_TRUE(ctl("cmdgroupid"));
  EXPECT_EQ(ctl("cmdRemark"), nullptr);
  EXPECT_TRUE(ctl("cmdusedepartment"));  // standard key "department"
  // The button stands after its field, 350 wide.
  const QRect f = geo("HOBBY"), b = geo("cmdHOBBY");
  EXPECT_EQ(b, QRect(f.left() + f.width(), f.top(), 350, 300));
  // The group step meets a "groupid" list, not a tree: logged, the panel stays as laid out.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("InitDynamicControlSql"));
  // This is the last column, so its presence shows that the fields had been placed before the
  // logged failure.
  EXPECT_TRUE(ctl("usedepartment"));
}

TEST_F(FieldSearchTest, NarrowLayoutPutsOneFieldOnEachLine) {
  // With this flag on, the Department field starts with DeptName, as checked near the end. Both
  // are globals, which the fixture resets afterwards.
  gSys.UseDftDept = 1;
  gSys.DeptName = QStringLiteral("财务部");
  defineLayout(7104, 1000, 2000, 300, 100, 100);
  defineGrid(7104, {{"Age", "年龄", 3},
                    {"RZDate", "入职日期", 7},
                    {"Department", "部门", 0},
                    {"GroupID", "分组", 0}});
  build(7104, 1);
  // Age range: "从" box, "至", "至" box side by side within 1020..3120.
  EXPECT_EQ(geo("lblAge"), QRect(120, 270, 1000, 300));
  // The space from 1020 to 3120 is 2100 wide, and the first box takes half of it.
  EXPECT_EQ(geo("Agestart"), QRect(1020, 220, 1050, 300));
  const QRect to = geo("lblAgeend"), end = geo("Ageend");
  // The exact place of 至 is left open. It is enough that the three controls follow one another
  // without overlap and that the last one ends at 3120.
  EXPECT_GE(to.left(), 1020 + 1050);
  EXPECT_GE(end.left(), to.left() + to.width());
  EXPECT_EQ(end.left() + end.width(), 3120);
  // The date range takes two lines; its fields are date text boxes.
  EXPECT_EQ(geo("RZDate").topLeft(), QPoint(1020, 620));
  EXPECT_EQ(geo("RZDate").width(), 1200);
  // The period list ends at 1020 + 1200 = 2220, and a gap of 100 follows.
  EXPECT_EQ(geo("RZDatestart"), QRect(2320, 620, 1500, 300));
  EXPECT_EQ(geo("lblRZDateend"), QRect(220, 1020, 1000, 300));
  // The second line of the range lies one row and one gap lower, at 620 + 300 + 100 = 1020, which
  // moves the next field down to 1420.
  EXPECT_EQ(geo("RZDateend"), QRect(1020, 1020, 1500, 300));
  ControlItem* start = item("RZDatestart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->ControlType, CtrlTextBox);
  // Marks a date held in a text box. Such a box can also be empty or hold text that is no date, so
  // BuildSearchSql has to check its content.
  EXPECT_EQ(start->ControlTypeEx, 2);
  EXPECT_EQ(start->Text(), QStringLiteral("1900-01-01"));
  EXPECT_EQ(item("RZDateend")->Text(), Tomorrow());
  // Department: the user's department preset and a "..." button at 3120.
  EXPECT_EQ(geo("Department").topLeft(), QPoint(1020, 1420));
  EXPECT_EQ(item("Department")->Text(), QStringLiteral("财务部"));
  EXPECT_EQ(geo("cmdDepartment"), QRect(3120, 1420, 350, 300));
  // No tree in this mode: GroupID is a list.
  EXPECT_EQ(item("GroupID")->ControlType, CtrlComboBox);
}

// Without a searchable column the build stops before it sets the panel's form, and this counts as
// normal: nothing is logged.
TEST_F(FieldSearchTest, GridTypeWithoutSearchColumnsBuildsNothing) {
  defineGrid(7105, {{"Name", "姓名", 0}}, /*sqlFlag*/ 0);
  build(7105, 2);
  EXPECT_EQ(panel.Count(), 0);
  EXPECT_EQ(panel.mForm, nullptr);
  EXPECT_TRUE(errors.empty());
}

// The personnel list's search panel from the shipped definition (a fixture when the shipped
// rows do not mark search columns yet).
TEST_F(FieldSearchTest, PersonnelSearchPanelFromTheShippedDefinition) {
  // Read straight from the installation, so the test follows whatever columns are marked as
  // searchable and derives the expected controls from them row by row.
  RecordsetPtr cols = gDbSys->OpenRs(
      QStringLiteral("Select * From GridDisp Where GridType=7001 And SQLFlag=1 Order By OrderNo"));
  ASSERT_TRUE(cols);
  if (cols->RecordCount() == 0) {
    defineGrid(7001, {{"Code", "编号", 0},
                      {"Name", "姓名", 0},
                      {"Sex", "性别", 0},
                      {"Birthday", "出生日期", 7},
                      {"Age", "年龄", 3},
                      {"GroupID", "分组", 3}});
    // Queried again, because the first recordset was opened before the fixture rows were written.
    cols = gDbSys->OpenRs(QStringLiteral(
        "Select * From GridDisp Where GridType=7001 And SQLFlag=1 Order By OrderNo"));
  }
  RecordsetPtr layout =
      gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where GridType=7001"));
  ASSERT_TRUE(layout);
  // Any layout row will do, as the checks below compare kinds and texts but no positions.
  if (layout->RecordCount() == 0) defineLayout(7001, 1000, 2200, 300, 100, 100);

  build(7001, 0);
  ASSERT_GT(cols->RecordCount(), 0);
  // Both passes over this recordset run to its end, so each begins by going back to the first row.
  for (cols->MoveFirst(); !cols->Eof(); cols->MoveNext()) {
    const QString key = cols->Value(QStringLiteral("Key")).toString();
    const int dt = cols->Value(QStringLiteral("DataType")).toInt();
    SCOPED_TRACE(key.toStdString());
    EXPECT_TRUE(panel.GetLableItem(key));
    // Tested before the data type, since a GroupID column of type 3 would otherwise be taken for a
    // number range.
    if (key == QLatin1String("GroupID")) {
      ASSERT_TRUE(item(key));
      EXPECT_EQ(item(key)->ControlType, CtrlImageCombo);
    } else if (dt == 3 || dt == 5) {
      ASSERT_TRUE(item(key + QStringLiteral("start")) && item(key + QStringLiteral("end")));
      EXPECT_EQ(item(key + QStringLiteral("start"))->Tag().toString(), key);
    } else if (dt == 7) {
      ASSERT_TRUE(item(key) && item(key + QStringLiteral("start")));
      EXPECT_EQ(item(key + QStringLiteral("start"))->ControlType, CtrlDTPicker);
    } else {
      ASSERT_TRUE(item(key));
      EXPECT_EQ(item(key)->ControlType, CtrlComboBox);
      EXPECT_EQ(item(key)->cmbBox->itemText(0), QStringLiteral("所有"));
    }
  }
  EXPECT_TRUE(errors.empty());
  // The untouched panel restricts nothing but the default date ranges.
  QString expected;
  for (cols->MoveFirst(); !cols->Eof(); cols->MoveNext())
    if (cols->Value(QStringLiteral("DataType")).toInt() == 7) {
      const QString key = cols->Value(QStringLiteral("Key")).toString();
      // Date columns add their default range in column order. Number, tree and list fields left
      // alone add nothing.
      expected += QStringLiteral(" and ") + key + QStringLiteral(">=#1900-01-01# and ") + key +
                  QStringLiteral("<=#") + Tomorrow() + QLatin1Char('#');
    }
  // The temporary recordset lives until the end of this statement, so the raw pointer is valid for
  // the whole call.
  SearchSqlResult r = BuildSearchSql(panel, employeeColumns().get(), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.sql, expected);
}

// ---- conditions ----------------------------------------------------------------------------

class SearchSqlTest : public FieldSearchTest {
 protected:
  // A personnel search panel: a Birthday date range, an Age range, the group tree, a
  // Name list.
  void buildPersonnel() {
    // Both tables are filled before the build. This also empties RS_Employee, so a test has to add
    // rows of its own after calling this helper.
    makeGroups();
    makeEmployees();
    // The condition text follows this order of columns, so moving a column changes the expected
    // strings of several tests.
    defineGrid(7110, {{"Birthday", "出生日期", 7},
                      {"Age", "年龄", 3},
                      {"GroupID", "分组", 3},
                      {"Name", "姓名", 0}});
    build(7110, 2);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(item("Birthdaystart") && item("Ageend") && item("GroupID") && item("Name"));
  }
  // The key is a group ID followed by K, such as "3K".
  void selectGroup(const char* key) {
    ImageCombo* tree = item("GroupID")->cmbTree;
    tree->SetSelectedIndex(tree->FindKey(QString::fromLatin1(key)));
  }
  // Writes the two Birthday pickers directly and leaves the period list alone.
  void setRange(const QDate& from, const QDate& to) {
    item("Birthdaystart")->SetValue(from);
    item("Birthdayend")->SetValue(to);
  }
};

TEST_F(SearchSqlTest, FilledPanelGivesItsConditionsInBothDialects) {
  buildPersonnel();
  RecordsetPtr rs = employeeColumns();
  // Of the five employees these dates leave 1 and 4. The age limit of 40 then removes 4, who is
  // 42, and employee 1 is in group 3 and has Li in the name.
  setRange(QDate(1980, 1, 1), QDate(1989, 12, 31));
  item("Ageend")->SetText(QStringLiteral("40"));
  // Group 3 brings its sub-groups along, hence In (3,7,9) in the expected text.
  selectGroup("3K");
  item("Name")->SetText(QStringLiteral("Li"));

  // Match mode 1 looks for a part of the text, so the name stands between percent signs and an
  // ESCAPE clause follows. Match mode 0 gives a plain comparison with "=".
  const QString expected =
      QStringLiteral(" and Birthday>=#1980-01-01# and Birthday<=#1989-12-31# and Age<=40"
                     " and GroupID In (3,7,9) and Name like '%Li%' ESCAPE '\\'");
  EXPECT_EQ(conditions(rs.get(), 1), expected);
  // The same text for the server: its callers turn the "#" into quotes.
  EXPECT_EQ(conditionsFor(1, rs.get(), 1), expected);
  // Run on the data file: case does not matter; the upper bound is midnight of its day, so li
  // na (born 1989-12-31 at 15:30) is not found.
  EXPECT_EQ(idsWhere(conditions(rs.get(), 1)), (std::vector<int>{1}));
  // The whole text with match mode 0.
  EXPECT_EQ(idsWhere(conditions(rs.get(), 0)), (std::vector<int>{}));
  // The row holds "Li Lei", so the comparison of whole texts ignores letter case as well.
  item("Name")->SetText(QStringLiteral("li lei"));
  EXPECT_TRUE(conditions(rs.get(), 0).endsWith(QStringLiteral(" and Name='li lei'")));
  EXPECT_EQ(idsWhere(conditions(rs.get(), 0)), (std::vector<int>{1}));
  EXPECT_TRUE(errors.empty());
}

// The rows share one panel, so each pass sets the two ages, the group and the name, even to
// nothing; otherwise a value from the row before would stay in the search.
TEST_F(SearchSqlTest, TableOfPanelsAndTheirConditions) {
  buildPersonnel();
  RecordsetPtr rs = employeeColumns();
  // No row touches Birthday, so the expected texts all begin with this default range. It leaves
  // out none of the five employees.
  const QString defaults =
      QStringLiteral(" and Birthday>=#1900-01-01# and Birthday<=#") + Tomorrow() + QLatin1Char('#');
  struct Case {
    const char* what;
    const char* ageFrom;
    const char* ageTo;
    const char* group;  // tree key or ""
    const char* name;
    // 0 compares the whole name, 1 looks for a part of it.
    int match;
    QString sqlite;  // after the default date range
    std::vector<int> ids;
  };
  // Spaces around a number are dropped and both bounds are included: from 35 to 42 keeps the ages
  // 35, 39 and 42. The bound 34.5 leaves out just the employee aged 34. A quote in a name is
  // doubled, which keeps it inside the SQL text.
  const Case cases[] = {
      {"nothing chosen", "", "", "", "", 1, "", {1, 2, 3, 4, 5}},
      {"combo on 所有", "", "", "", "所有", 1, "", {1, 2, 3, 4, 5}},
      {"both number bounds", " 35", "42 ", "", "", 0, " and Age>=35 and Age<=42", {1, 2, 4}},
      {"decimal bound", "34.5", "", "", "", 0, " and Age>=34.5", {1, 2, 3, 4}},
      {"leaf group", "", "", "9K", "", 0, " and GroupID In (9)", {3}},
      {"group with sub-group", "", "", "5K", "", 0, " and GroupID In (5,11)", {4}},
      {"quote in a name, whole", "", "", "", "O'Brien", 0, " and Name='O''Brien'", {4}},
      {"quote in a name, part", "", "", "", "'B", 1, " and Name like '%''B%' ESCAPE '\\'", {4}},
      {"chinese text", "", "", "", "张", 1, " and Name like '%张%' ESCAPE '\\'", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    item("Agestart")->SetText(QString::fromUtf8(c.ageFrom));
    item("Ageend")->SetText(QString::fromUtf8(c.ageTo));
    ImageCombo* tree = item("GroupID")->cmbTree;
    // Position 0 takes away the selection that the row before may have made.
    tree->SetSelectedIndex(*c.group ? tree->FindKey(QString::fromLatin1(c.group)) : 0);
    item("Name")->SetText(QString::fromUtf8(c.name));
    const QString sql = conditions(rs.get(), c.match);
    EXPECT_EQ(sql, defaults + c.sqlite);
    EXPECT_EQ(conditionsFor(1, rs.get(), c.match), sql);  // one text for both engines
    EXPECT_EQ(idsWhere(sql), c.ids);
  }
}

// Date ranges are what gives an untouched panel its conditions. With number and list fields alone
// the text is empty, and the result still counts as a success.
TEST_F(SearchSqlTest, PanelWithoutDateFieldsAndNothingChosenGivesNoCondition) {
  defineGrid(7111, {{"Name", "姓名", 0}, {"Age", "年龄", 3}, {"Sex", "性别", 0}});
  build(7111, 2);
  RecordsetPtr rs = employeeColumns();
  SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.sql, QString());
}

// ---- mended faults ---------------------------------------------------------------------------

// A number bound is the whole text, as the search bar reads one: anything else is refused
// instead of widening the search to ">=0".
TEST_F(SearchSqlTest, NumberBoundIsTheWholeTextOrRefused) {
  buildPersonnel();
  RecordsetPtr rs = employeeColumns();
  // Outer spaces, a minus sign, a thousands comma and trailing zeros are read, so " 2.50 " gives
  // 2.5. Trailing text, hexadecimal, NaN and full-width digits are refused, and so is 1e309, which
  // is too large for a double.
  const struct {
    const char* typed;
    const char* condition;  // "" for refused
  } cases[] = {{" 2.50 ", " and Age>=2.5"}, {"1,000", " and Age>=1000"}, {"-3", " and Age>=-3"},
               {"12abc", ""}, {"1 or 1=1", ""}, {"40)", ""}, {"abc", ""}, {"２５", ""},
               {"1e309", ""}, {"NaN", ""}, {"0x19", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    item("Agestart")->SetText(QString::fromUtf8(c.typed));
    SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
    if (!*c.condition) {
      EXPECT_FALSE(r.ok) << r.sql.toStdString();
      // This is the code of the box, not the column Age, so a caller can tell which of the two
      // bounds was wrong.
      EXPECT_EQ(r.field, QStringLiteral("Agestart"));
      EXPECT_EQ(r.message, QStringLiteral("年龄从：“") + QString::fromUtf8(c.typed) +
                               QStringLiteral("”不是有效的数字，请重新输入！"));
      continue;
    }
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Just the end is compared, because the default Birthday range comes first.
    EXPECT_TRUE(r.sql.endsWith(QString::fromUtf8(c.condition))) << r.sql.toStdString();
  }
}

// Texts searched by part: "%", "_" and the backslash match only themselves, on both engines
// (the server's test runs the same cases); a NUL is refused.
struct WildcardCase {
  const char* typed;
  // Counted over the five base employees together with the three of kWildcardRows.
  std::vector<int> ids;
};
// The backslashes are doubled for C++, so the typed texts are a single backslash, c with a
// backslash, and a backslash with a percent sign. The last finds nothing, as no name holds those
// two characters in a row. "Li" finds 1, 2 and 5 because letter case is ignored.
const WildcardCase kWildcardCases[] = {
    {"%", {6}}, {"_", {7}}, {"\\", {8}}, {"c\\", {8}}, {"\\%", {}}, {"a_", {7}}, {"Li", {1, 2, 5}}};
// Used for the data file and for the server. Sex is left out, since the server's table has no such
// column.
const char* const kWildcardRows =
    "Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday, Age) Values "
    "(6, 3, 'E06', 'a%b', '1985-06-01 00:00:00', 30), (7, 3, 'E07', 'a_b', '1985-06-01 00:00:00', 30), "
    "(8, 3, 'E08', 'c\\d', '1985-06-01 00:00:00', 30)";

TEST_F(SearchSqlTest, WildcardsAndBackslashInAPartTextMatchThemselves) {
  buildPersonnel();
  // Has to follow buildPersonnel, which empties the table.
  exec(gSys.DB.get(), QString::fromUtf8(kWildcardRows));
  RecordsetPtr rs = employeeColumns();
  for (const WildcardCase& c : kWildcardCases) {
    SCOPED_TRACE(c.typed);
    item("Name")->SetText(QString::fromUtf8(c.typed));
    SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(idsWhere(r.sql), c.ids) << r.sql.toStdString();
  }
  // QChar(0) puts a NUL at the end of the text. The message shows the text without it.
  item("Name")->SetText(QStringLiteral("Li") + QChar(0));
  SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.field, QStringLiteral("Name"));
  EXPECT_EQ(r.message, QStringLiteral("姓名：“Li”含有空字符(NUL)，不能查询！"));
}

TEST_F(SearchSqlTest, DateTextThatIsNoDateFailsAndAnEmptyOneSetsNoBound) {
  // This layout row belongs to mode 1, whose date bounds are text boxes and can therefore hold
  // text that a date picker would not take.
  defineLayout(7112, 1000, 2000, 300, 100, 100);
  defineGrid(7112, {{"Birthday", "出生日期", 7}});
  build(7112, 1);
  RecordsetPtr rs = employeeColumns();
  // The lower bound still has its valid default, so the refusal can come from the upper one alone.
  item("Birthdayend")->SetText(QStringLiteral("abc"));
  SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.field, QStringLiteral("Birthdayend"));
  EXPECT_EQ(r.message, QStringLiteral("出生日期：“abc”不是有效的日期，请重新输入！"));

  // An empty bound is dropped rather than refused, which leaves a range with just a lower end.
  item("Birthdayend")->SetText(QString());
  item("Birthdaystart")->SetText(QStringLiteral("1985-06-01"));
  EXPECT_EQ(conditions(rs.get(), 1), QStringLiteral(" and Birthday>=#1985-06-01#"));
}

TEST_F(SearchSqlTest, NumberComboMatchesItsEntryAndRefusesOtherText) {
  // A coded combo (number column) on an entry-style panel: the entry's item data.
  panel.SetForm(&host);
  // Made by hand instead of from a grid definition; the code itself serves as the column name.
  panel.AddCtrl(CtrlComboBox, QStringLiteral("GroupID"), QStringLiteral("分组"), 0, 0, 1000, 300);
  auto* cmb = qobject_cast<FieldComboBox*>(item("GroupID")->cmbBox);
  ASSERT_TRUE(cmb);
  // The second argument is the entry's item data. The condition uses this number, not the name
  // shown in the list.
  cmb->AddItem(QStringLiteral("研发部"), 3);
  cmb->AddItem(QStringLiteral("财务部"), 5);
  RecordsetPtr rs = employeeColumns();

  // List positions start at 0, so 1 is the entry with data 5.
  cmb->SetListIndex(1);
  EXPECT_EQ(conditions(rs.get(), 1), QStringLiteral(" and GroupID=5"));
  // A typed entry text counts as that entry.
  cmb->SetListIndex(-1);
  // No entry is selected at this point, so the match has to come from the typed text.
  cmb->setEditText(QStringLiteral("研发部"));
  EXPECT_EQ(conditions(rs.get(), 1), QStringLiteral(" and GroupID=3"));
  // Any other text is refused, never searched as "everything".
  cmb->setEditText(QStringLiteral("3 or 1=1"));
  SearchSqlResult r = BuildSearchSql(panel, rs.get(), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, QStringLiteral("分组：“3 or 1=1”不在列表中，请从列表中选择！"));
}

TEST_F(SearchSqlTest, FlagsDoNotCarryOverToTheNextItem) {
  // Without a recordset a tree drop-down used to make the next text combo a number combo, and
  // a period combo became a text condition on its date column.
  buildPersonnel();
  selectGroup("7K");
  item("Name")->SetText(QStringLiteral("li"));
  // Written as text, this period does not move the two date pickers, so the expected range is
  // still the default one.
  item("Birthday")->SetText(QStringLiteral("本月"));
  // Without a recordset there are no column types to go by, and Name is treated as text. The
  // period list adds nothing, because the two pickers already give the range.
  EXPECT_EQ(conditions(nullptr, 1),
            QStringLiteral(" and Birthday>=#1900-01-01# and Birthday<=#") + Tomorrow() +
                QStringLiteral("# and GroupID In (7) and Name like '%li%' ESCAPE '\\'"));
}

TEST_F(SearchSqlTest, ColumnMissingFromTheRecordsetIsLoggedTwiceAndSearchedAsText) {
  buildPersonnel();
  // Holds no Name column, so the type of that field cannot be looked up.
  RecordsetPtr rs =
      gSys.DB->OpenRs(QStringLiteral("Select ID, GroupID From RS_Employee Where 1=0"));
  ASSERT_TRUE(rs);
  selectGroup("9K");
  item("Name")->SetText(QStringLiteral("Wang"));
  const QString sql = conditions(rs.get(), 0);
  // The failed lookup does not stop the search: Name is compared as a text.
  EXPECT_TRUE(sql.endsWith(QStringLiteral(" and GroupID In (9) and Name='Wang'")))
      << sql.toStdString();
  int logged = 0;
  // Records from other procedures are passed over, so the count covers the failed column lookups
  // alone.
  for (const ErrorRecord& e : errors)
    if (e.procedure == QLatin1String("GetSearchSql")) {
      ++logged;
      EXPECT_EQ(e.source, QStringLiteral("mdlControl"));
      EXPECT_EQ(e.context, QStringLiteral("字段出错：Name"));
    }
  // Once for the number test and once for the date test.
  EXPECT_EQ(logged, 2);
}

// On a panel made with AddCtrl a single date picker sets a lower bound, and its time of 10:30 is
// dropped. Text boxes under plain codes give no condition, unlike the boxes of a number range such
// as Agestart.
TEST_F(SearchSqlTest, EntryPanelDatePickerGivesALowerBoundAndTextBoxesNone) {
  panel.SetForm(&host);
  panel.AddCtrl(CtrlDTPicker, QStringLiteral("Birthday"), QStringLiteral("出生日期"), 0, 0, 1000,
                300, 0, 0, 1);
  panel.AddCtrl(CtrlTextBox, QStringLiteral("Name"), QStringLiteral("姓名"), 0, 400, 1000, 300);
  panel.AddCtrl(CtrlTextBox, QStringLiteral("Legend"), QStringLiteral("说明"), 0, 800, 1000, 300);
  item("Birthday")->SetValue(QDateTime(QDate(1982, 1, 1), QTime(10, 30)));
  item("Name")->SetText(QStringLiteral("Wang"));
  item("Legend")->SetText(QStringLiteral("text"));
  EXPECT_EQ(conditions(nullptr, 1), QStringLiteral(" and Birthday>=#1982-01-01#"));
}

// The sum 0.1 + 0.2 is not exactly 0.3 as a double, so the literal has to be rounded to come out
// as 0.3. Whole numbers get no decimal point, and dates stand in year-month-day order between "#"
// signs.
TEST(SearchLiteralTest, NumbersAndDates) {
  EXPECT_EQ(SearchNumberLiteral(100), QStringLiteral("100"));
  EXPECT_EQ(SearchNumberLiteral(2.5), QStringLiteral("2.5"));
  EXPECT_EQ(SearchNumberLiteral(0.1 + 0.2), QStringLiteral("0.3"));
  EXPECT_EQ(SearchDateLiteral(QDate(1900, 1, 1)), QStringLiteral("#1900-01-01#"));
  EXPECT_EQ(SearchDateLiteral(QDate(2024, 2, 29)), QStringLiteral("#2024-02-29#"));
}

}  // namespace

// ---- the server edition ----------------------------------------------------------------------

namespace {

// The conditions of the server dialect run on PostgreSQL (skipped without a server), in a
// database of the test's own.
class SearchSqlPgTest : public SearchSqlTest {
 protected:
  // Puts the employees on the server as well. The panel and its definitions still come from the
  // temporary installation.
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    db_ = std::make_unique<PgScratchDb>(QStringLiteral("qxfs"), PgScratchDb::ServerTypes);
    ASSERT_EQ(db_->error(), QString());
    // The link has to be pointed at the new database before it is opened.
    PgServer::FromEnvironment().pointAt(pg_, db_->name());
    ASSERT_TRUE(pg_.Open()) << pg_.LastError().toStdString();
    exec(&pg_, QStringLiteral("Create Table RS_Employee (ID int, GroupID int, Code varchar(50), "
                              "Name varchar(50), Birthday datetime, Age int)"));
    // The same five people as in makeEmployees, without Sex, so the expected IDs agree with those
    // of the data file.
    exec(&pg_,
         QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday, Age) Values "
                        "(1, 3, 'E01', 'Li Lei', '1985-06-01 00:00:00', 39), "
                        "(2, 7, 'E02', 'li na', '1989-12-31 15:30:00', 35), "
                        "(3, 9, 'E03', 'Wang', '1979-12-31 00:00:00', 45), "
                        "(4, 5, 'E04', 'O''Brien', '1982-01-01 00:00:00', 42), "
                        "(5, 3, 'E05', 'Zhang Li', '1990-01-01 00:00:00', 34)"));
  }
  // Google Test calls this even after SetUp has skipped or stopped early, so the link may be
  // unopened and db_ may be null.
  void TearDown() override {
    // Closed before the database goes, because PostgreSQL does not normally drop a database that
    // still has connections.
    pg_.Close();
    db_.reset();
  }
  // Works as idsWhere does, but on the server. The "#" signs in the condition must have been
  // turned into quotes already.
  std::vector<int> pgIdsWhere(const QString& cond) {
    std::vector<int> ids;
    RecordsetPtr rs = pg_.OpenRs(QStringLiteral("Select ID From RS_Employee Where 1=1") + cond +
                                 QStringLiteral(" Order By ID"));
    EXPECT_TRUE(rs) << pg_.LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Value(0).toInt());
    return ids;
  }

  std::unique_ptr<PgScratchDb> db_;
  DataLink pg_;
};

TEST_F(SearchSqlPgTest, ConditionsRunOnTheServer) {
  buildPersonnel();
  RecordsetPtr cols = pg_.OpenRs(QStringLiteral("Select * From RS_Employee Where 1=0"));
  ASSERT_TRUE(cols) << pg_.LastError().toStdString();
  setRange(QDate(1980, 1, 1), QDate(1989, 12, 31));
  item("Ageend")->SetText(QStringLiteral("40"));
  selectGroup("3K");
  // In capitals, so employee 1 is found only if the server's comparison ignores letter case too.
  item("Name")->SetText(QStringLiteral("LI"));
  // The server's recordset: its column types decide as the data file's do.
  // The caller's query turns each "#" into a quote on the server.
  auto onServer = [](QString sql) { return sql.replace(QLatin1Char('#'), QLatin1Char('\'')); };
  // The columns come from the server's recordset, while the helper empties gSys.DB and sets DBType
  // to 1 for the call.
  const QString sql = conditionsFor(1, cols.get(), 1);
  EXPECT_EQ(sql, QStringLiteral(" and Birthday>=#1980-01-01# and Birthday<=#1989-12-31# and Age<=40"
                                " and GroupID In (3,7,9) and Name like '%LI%' ESCAPE '\\'"));
  EXPECT_EQ(pgIdsWhere(onServer(sql)), (std::vector<int>{1}));
  item("Name")->SetText(QStringLiteral("o'brien"));
  selectGroup("5K");
  setRange(QDate(1900, 1, 1), QDate::currentDate().addDays(1));
  // Takes the age limit away. With 40 still in place, employee 4, aged 42, would be left out.
  item("Ageend")->SetText(QString());
  EXPECT_EQ(pgIdsWhere(onServer(conditionsFor(1, cols.get(), 0))), (std::vector<int>{4}));
}

TEST_F(SearchSqlPgTest, WildcardsAndBackslashInAPartTextMatchThemselves) {
  buildPersonnel();
  // buildPersonnel fills just the data file, so the three extra rows have to be added to the
  // server's table here.
  exec(&pg_, QString::fromUtf8(kWildcardRows));
  RecordsetPtr cols = pg_.OpenRs(QStringLiteral("Select * From RS_Employee Where 1=0"));
  ASSERT_TRUE(cols) << pg_.LastError().toStdString();
  for (const WildcardCase& c : kWildcardCases) {
    SCOPED_TRACE(c.typed);
    item("Name")->SetText(QString::fromUtf8(c.typed));
    // gSys still points at the data file here. That is enough, since the text is the same for both
    // engines apart from the "#" signs replaced below.
    SearchSqlResult r = BuildSearchSql(panel, cols.get(), 1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The caller's query turns each "#" into a quote on the server.
    EXPECT_EQ(pgIdsWhere(QString(r.sql).replace(QLatin1Char('#'), QLatin1Char('\''))), c.ids) << r.sql.toStdString();
  }
}

}  // namespace
