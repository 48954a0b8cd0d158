// Rows of the import preview written into the staff table and into a detail table, on both
// engines: conversions, merging by code, the questions, rows the database refuses, an import
// stopped half-way, and owners found by code.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "exchange/mdlImpRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "system/SysGlobals.h"

namespace {

using mdlImp::ImpOptions;
using mdlImp::ImpReport;
using mdlImp::RowOutcome;

// A preview as the loaders leave it: titles in rows 0 and 1, matched columns keyed.
void ImpRowsPreview(FlexGrid& g, const QStringList& keys, const QList<QStringList>& rows) {
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetRows(2);
  g.SetCols(int(keys.size()) + 1);
  for (int c = 0; c < keys.size(); ++c) {
    g.SetColKey(c + 1, keys[c]);
    g.SetTextMatrix(0, c + 1, keys[c]);
    g.SetTextMatrix(1, c + 1, keys[c]);
  }
  QList<QStringList> texts;
  for (int i = 0; i < rows.size(); ++i) texts << (QStringList{QString::number(i + 1)} + rows[i]);
  g.AddRows(texts);
}

class ImportRowsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_improws"));
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age) Values "
                                          "(7, 2, 'YG007', '老员工', 50)"));
  }
  void TearDown() override { ResetSysGlobals(); }

  ImpReport importStaff(const ImpOptions& options = {}, mdlImp::ImpHooks hooks = {}) {
    mdlImp::RecordTarget t;
    t.db = gSys.DB.get();
    t.table = QStringLiteral("RS_Employee");
    t.groupTable = QStringLiteral("RS_EmpGroup");
    t.groupValue = 3;
    return mdlImp::InsertRecords(&grid, t, options, hooks);
  }
  QStringList staff(const QString& columns) {
    return testdb::Rows(*gSys.DB, QStringLiteral("Select ") + columns + QStringLiteral(" From RS_Employee Order By ID"));
  }
  bool server() const { return GetParam() == Engine::Server; }

  EngineDataFile file;
  FlexGrid grid;
};

// Cells become values by the column's type; a date that is no date refuses its row, named.
TEST_P(ImportRowsTest, CellsAreConvertedByTheColumnType) {
  ImpRowsPreview(grid, {"Code", "Name", "Age", "HSTxDays", "Birthday", "Address"},
                 {{"YG101", "O'Neil 张", "1,234", "12.5 天", "1990-5-17", "  北京  "},
                  {"YG102", "李四", "", "", "", ""},
                  {"YG103", "王五", "30", "1", "1990-02-30", "x"},
                  {"YG104", "赵六", "abc", "2,000.5", "2001年3月4日 8:05", "y"}});
  const ImpReport r = importStaff();
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(r.refused, 1);
  ASSERT_EQ(r.rows.size(), 4);
  EXPECT_EQ(r.rows[2].number, 3);
  EXPECT_EQ(r.rows[2].outcome, RowOutcome::Refused);
  EXPECT_EQ(r.rows[2].reason, QStringLiteral("【Birthday】不是日期：1990-02-30"));
  // IDs follow the largest one, ObjID and GroupID are the chosen group.
  EXPECT_EQ(staff(QStringLiteral("ID, GroupID, Code, Name, Age, HSTxDays, Address")),
            (QStringList{"7|2|YG007|老员工|50|0|", "8|3|YG101|O'Neil 张|1234|12.5|北京", "9|3|YG102|李四|||",
                         "10|3|YG104|赵六|0|2000.5|y"}));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Birthday From RS_Employee Order By ID"));
  ASSERT_TRUE(rs);
  QList<QDateTime> birthdays;
  for (; !rs->Eof(); rs->MoveNext()) birthdays << rs->Value(0).toDateTime();
  EXPECT_EQ(birthdays, (QList<QDateTime>{QDateTime(), QDateTime(QDate(1990, 5, 17), QTime(0, 0)), QDateTime(),
                                         QDateTime(QDate(2001, 3, 4), QTime(8, 5))}));
  EXPECT_EQ(r.newIds, (QList<QPair<qint32, qint32>>{{8, 10}}));
}

// Merge mode updates the record with the same code in place (case does not matter), new codes
// are added, a code twice in the file goes into one record, and nothing of the option lingers.
TEST_P(ImportRowsTest, MergeModeUpdatesByCode) {
  ImpRowsPreview(grid, {"Code", "Name", "Tel"},
                 {{"yg007", "老员工改名", "111"}, {"YG200", "新人", "222"}, {"YG200", "新人二", "333"}});
  ImpOptions o;
  o.mergeByCode = true;
  const ImpReport r = importStaff(o);
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.merged, 2);
  EXPECT_EQ(staff(QStringLiteral("ID, GroupID, Code, Name, Tel")),
            (QStringList{"7|2|yg007|老员工改名|111", "8|3|YG200|新人二|333"}));

  // Without the option the same rows are new records.
  const ImpReport again = importStaff();
  EXPECT_EQ(again.imported, 3);
  EXPECT_EQ(again.merged, 0);
}

// The questions come before anything is written; No skips the row, which the count and the
// list show.
TEST_P(ImportRowsTest, NameQuestionSkipsTheRowAnsweredNo) {
  ImpRowsPreview(grid, {"Code", "Name"}, {{"YG300", "老员工"}, {"YG301", "新人"}, {"YG302", "新人"}});
  ImpOptions o;
  o.checkName = true;
  QStringList asked;
  mdlImp::ImpHooks h;
  h.ask = [&](const QString& prompt) {
    asked << prompt;
    return false;
  };
  const ImpReport r = importStaff(o, h);
  EXPECT_EQ(asked, (QStringList{"已经存在记录[老员工]是否继续导入！", "已经存在记录[新人]是否继续导入！"}));
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(staff(QStringLiteral("ID, Code")), (QStringList{"7|YG007", "8|YG301"}));
  EXPECT_TRUE(r.ListCsv().contains(QStringLiteral("3,已跳过,,名称【新人】已存在，选择了不导入")));
}

// A row the database refuses (a unique index) is counted as refused, never as imported; the
// rows around it go in unchanged, without suffixes.
TEST_P(ImportRowsTest, ARefusedDuplicateIsCountedAsRefused) {
  testdb::Exec(*gSys.DB, QStringLiteral("Create Unique Index UX_Imp_IDCard On RS_Employee (IDCard)"));
  ImpRowsPreview(grid, {"Code", "Name", "IDCard"},
                 {{"A1", "甲", "110"}, {"A2", "乙", "110"}, {"A3", "丙", "120"}, {"A4", "丁", "120"}, {"A5", "戊", "130"}});
  ImpOptions o;
  o.batchRows = 3;
  const ImpReport r = importStaff(o);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(r.refused, 2);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(staff(QStringLiteral("Code, Name")), (QStringList{"YG007|老员工", "A1|甲", "A3|丙", "A5|戊"}));
  QStringList refused;
  for (const auto& row : r.rows)
    if (row.outcome == RowOutcome::Refused) refused << QString::number(row.number);
  EXPECT_EQ(refused, (QStringList{"2", "4"}));
  EXPECT_FALSE(r.Summary().contains(QStringLiteral("后缀")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("新增3条，合并0条，跳过0条，拒绝2条")));
}

// An error that is not about one row stops the import: the batches committed before it stay,
// the batch it broke is rolled back whole, and the summary names the row and the rest.
TEST_P(ImportRowsTest, AnImportStoppedHalfWayKeepsTheCommittedBatchesAndSaysSo) {
  if (server()) {
    PgScratchConn conn(gSys.DB->DBName);
    ASSERT_EQ(conn.exec(QStringLiteral("CREATE FUNCTION imp_fail() RETURNS trigger AS $$ BEGIN "
                                       "IF NEW.code = 'C25' THEN RAISE EXCEPTION 'disk failure'; END IF; "
                                       "RETURN NEW; END $$ LANGUAGE plpgsql;"
                                       "CREATE TRIGGER imp_fail BEFORE INSERT ON rs_employee "
                                       "FOR EACH ROW EXECUTE FUNCTION imp_fail();")),
              QString());
  } else {
    // Straight to the file, as a tool would: the trigger is no statement the program writes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(gSys.DB->DBSource).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER imp_fail BEFORE INSERT ON RS_Employee WHEN NEW.Code = 'C25' "
                           "BEGIN SELECT RAISE(ABORT, 'disk failure'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  QList<QStringList> rows;
  for (int i = 1; i <= 40; ++i) rows << QStringList{QStringLiteral("C%1").arg(i), QStringLiteral("员工%1").arg(i)};
  ImpRowsPreview(grid, {"Code", "Name"}, rows);
  ImpOptions o;
  o.batchRows = 10;
  const ImpReport r = importStaff(o);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.stopRow, 25);
  EXPECT_EQ(r.imported, 20);
  EXPECT_EQ(r.notRun, 20);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 21);
  EXPECT_TRUE(r.Summary().startsWith(QStringLiteral("导入在第25行中断：")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("disk failure")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("已保存20条记录，其余20行没有导入。")));
  EXPECT_EQ(r.rows.size(), 40);
}

// Groups come from the GroupName column with the option; without that column nothing is
// written and the user is told.
TEST_P(ImportRowsTest, AutoGroupNeedsTheGroupColumn) {
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_EmpGroup"));
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                        "(11, 0, '01', '财务部', 2), (12, 0, '02', '财务部', 1), (13, 0, '03', '销售部', 3)"));
  ImpOptions o;
  o.autoGroup = true;
  QStringList told;
  mdlImp::ImpHooks h;
  h.tell = [&](const QString& text, int) { told << text; };
  ImpRowsPreview(grid, {"Code", "Name"}, {{"G1", "甲"}});
  const ImpReport none = importStaff(o, h);
  EXPECT_TRUE(none.refusedWhole);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("还未设置分组列")));

  ImpRowsPreview(grid, {"Code", "GroupName"}, {{"G1", "财务部"}, {"G2", "销售部"}, {"G3", "没有的部门"}});
  const ImpReport r = importStaff(o, h);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(staff(QStringLiteral("Code, GroupID")), (QStringList{"YG007|2", "G1|12", "G2|13", "G3|0"}));
}

// Detail rows find their owner by code; an unknown or empty code refuses the row instead of
// filing it under the open record; without an owner column every row is the open record's.
TEST_P(ImportRowsTest, DetailRowsFindTheirOwnerByCode) {
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (8, 2, 'YG008', '小王')"));
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_DDGL"));
  ImpRowsPreview(grid, {"ObjCode", "NewDepartment", "DDDate"},
                 {{"yg008", "财务部", "2024-03-01"}, {"YG999", "销售部", "2024-03-02"}, {"", "人事部", "2024-03-03"},
                  {"YG007", "行政部", "2024-13-01"}, {"YG007", "后勤部", ""}});
  mdlImp::DetailTarget t;
  t.db = gSys.DB.get();
  t.table = QStringLiteral("RS_DDGL");
  t.ownerTable = QStringLiteral("RS_Employee");
  t.parentID = 7;
  QList<qint32> owners;
  const ImpReport r = mdlImp::InsertDetails(&grid, t, {}, {}, &owners);
  EXPECT_EQ(r.imported, 2);
  EXPECT_EQ(r.refused, 3);
  QStringList reasons;
  for (const auto& row : r.rows)
    if (row.outcome == RowOutcome::Refused) reasons << row.reason;
  EXPECT_EQ(reasons, (QStringList{"所属编码【YG999】找不到对应的记录", "所属编码为空", "【DDDate】不是日期：2024-13-01"}));
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select ID, ObjID, NewDepartment From RS_DDGL Order By ID")),
            (QStringList{"1|8|财务部", "2|7|后勤部"}));
  EXPECT_EQ(owners, (QList<qint32>{8, 7}));

  ImpRowsPreview(grid, {"NewDepartment"}, {{"总部"}});
  const ImpReport mine = mdlImp::InsertDetails(&grid, t, {}, {});
  EXPECT_EQ(mine.imported, 1);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select ObjID From RS_DDGL Where NewDepartment='总部'")).toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRowsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// The conversions on their own, as a table.
TEST(ImportConvertTest, Cells) {
  struct Case {
    const char* text;
    int typeClass;
    bool whole;
    bool ok;
    QVariant value;
  };
  const Case cases[] = {
      {"1,234", 1, false, true, 1234.0},
      {"-1,234,567.25", 1, false, true, -1234567.25},
      {"12kg", 1, false, true, 12.0},
      {"12,34", 1, false, true, 12.0},  // not a thousands group: the number ends at the comma
      {"2.5", 1, true, true, qint64(3)},
      {"", 1, false, true, QVariant()},
      {"2024-2-29", 2, false, true, QStringLiteral("2024-02-29 00:00:00")},
      {"2024/03/01 13:45", 2, false, true, QStringLiteral("2024-03-01 13:45:00")},
      {"2023-02-29", 2, false, false, QVariant()},
      {"45000", 2, false, false, QVariant()},
      {"", 2, false, true, QVariant()},
      {"True", 3, false, true, true},
      {"", 3, false, true, false},
      {" as is ", 0, false, true, QStringLiteral(" as is ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QVariant v;
    QString why;
    EXPECT_EQ(mdlImp::ConvertCell(QString::fromUtf8(c.text), c.typeClass, c.whole, false, &v, &why), c.ok);
    if (c.ok) EXPECT_EQ(v, c.value);
    else EXPECT_FALSE(why.isEmpty());
  }
}

}  // namespace
