// The record lookups of the bill rules, the detail text of a record, and unit conversion.
#include <gtest/gtest.h>

#include "bills/mdlJxcLookup.h"
#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "input/mdlInputFields.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "support/DialogFixture.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

namespace {

// The lookups run once per engine against three employees. Their failures reach the caller in one
// of three ways, which the tests tell apart: as a raised error, through an optional ok flag, or as
// an entry in errors together with an empty result.
class RecordLookupTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_rec_lookup"));
    exec("Delete From RS_Employee");
    // The names are chosen for their characters: one holds a "#", which can also delimit a date,
    // and one an apostrophe, doubled here as SQL needs it. Two rows share GroupID 3.
    exec("Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday) Values (1, 3, 'E1', '甲#1', '1990-05-06 00:00:00'), "
         "(2, 3, 'E2', 'O''Neil', '1991-01-01 00:00:00'), (3, 4, 'E3', '丙', '1992-01-01 00:00:00')");
  }
  void TearDown() override { ResetSysGlobals(); }
  DataLink& db() { return *gSys.DB; }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_P(RecordLookupTest, RowsAndValuesByIDAndName) {
  DataLink* none = nullptr;
  // The link is passed by reference: a null one is replaced by the global database, and the
  // caller's variable then points to it.
  RecordsetPtr rs = mdlJxc::GetRsByID(2, none, "RS_Employee");
  EXPECT_EQ(none, gSys.DB.get());
  ASSERT_TRUE(HasRow(rs.get()));
  EXPECT_EQ(rs->Value("Code").toString(), "E2");
  // GetRsByID raises its errors instead of recording them, so ResumeNext catches them here and
  // errors is still empty below. A table argument that holds more than a name fails just as an
  // unknown table does.
  EXPECT_FALSE(ResumeNext([&] { mdlJxc::GetRsByID(1, none, "RS_Employee Where 1=1 --"); }));
  EXPECT_FALSE(ResumeNext([&] { mdlJxc::GetRsByID(1, none, "NoSuchTable"); }));

  // The caller passes the name as it is, and the lookup must cope with the apostrophe.
  rs = mdlJxc::GetRsByName("O'Neil", "RS_Employee");
  ASSERT_TRUE(HasRow(rs.get()));
  EXPECT_EQ(rs->Value("ID").toInt(), 2);
  EXPECT_EQ(mdlJxc::GetValueByNameEx("O'Neil", "RS_Employee", "Code"), "E2");
  EXPECT_EQ(mdlJxc::GetValueByName(3, "RS_Employee", "Name"), "丙");
  // A missing row is a normal answer: empty text and no recorded error.
  EXPECT_EQ(mdlJxc::GetValueByName(9, "RS_Employee", "Name"), "");
  EXPECT_TRUE(errors.empty());
  // A failure is no empty value to a caller that asks.
  bool ok = true;
  // With the flag passed, the failure is reported through it and not recorded. That is why only
  // the two later calls count in the size check below.
  EXPECT_EQ(mdlJxc::GetValueByName(3, "RS_Employee", "NoSuchColumn", &ok), "");
  EXPECT_FALSE(ok);
  // The flag went in as false, so a successful call must set it to true itself.
  EXPECT_EQ(mdlJxc::GetValueByName(3, "RS_Employee", "Name", &ok), "丙");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(mdlJxc::GetRsByName("x", "NoSuchTable"));
  EXPECT_EQ(mdlJxc::GetValueByNameEx("x", "RS_Employee;Drop Table RS_Employee", "Code"), "");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].procedure, "GetRsByName");
  EXPECT_EQ(errors[1].procedure, "GetValueByNameEx");
}

TEST_P(RecordLookupTest, SumsByOwnerTakeTheConditionAsTheCallerWroteIt) {
  // Owner 3 has the rows 1 and 2, owner 4 the row 3. Summing ID for owner 3 gives 1 + 2 = 3, and a
  // 6 would mean that the owner was ignored.
  exec("Insert Into RS_EmpFJ (ID, ObjID, FileName) Values (1, 3, 'a'), (2, 3, 'b'), (3, 4, 'c')");
  const struct {
    const char* condition;
    const char* adjusted;
    // The condition is trimmed and gets " and " in front unless it starts with AND already: "  ID
    // > 1  " becomes " and ID > 1" and leaves row 2, sum 2. An empty one stays empty, and a
    // condition that no row meets gives 0.
    double sum;
  } cases[] = {{"", "", 3}, {"  ID > 1  ", " and ID > 1", 2}, {"AND ID < 3", "AND ID < 3", 3}, {"ID > 9", " and ID > 9", 0}};
  for (const auto& c : cases) {
    QString condition = QString::fromUtf8(c.condition);
    EXPECT_EQ(mdlJxc::GetSumByObjID(db(), "RS_EmpFJ", 3, "ID", condition), c.sum) << c.condition;
    // The adjusted text is written back into the caller's variable, so a caller that uses it again
    // has the joined form.
    EXPECT_EQ(condition, QString::fromUtf8(c.adjusted));
  }
  QString condition;
  bool ok = true;
  EXPECT_EQ(mdlJxc::GetSumByObjID(db(), "RS_EmpFJ", 3, "NoSuchColumn", condition, &ok), 0.0);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(errors.empty());
  // Without the flag the same failure gives 0 as well, but it is recorded, so it does not pass
  // unseen.
  EXPECT_EQ(mdlJxc::GetSumByObjID(db(), "RS_EmpFJ", 3, "NoSuchColumn", condition), 0.0);
  EXPECT_EQ(errors.size(), 1u);
}

// A "#" in a text literal is text, on either engine; "#" around a date is a date delimiter.
TEST_P(RecordLookupTest, ANumberByStatementLeavesTextLiteralsAlone) {
  QString sql = "Select Count(*) From RS_Employee Where Name='甲#1' And Birthday < #2000-01-01#";
  // Only the first employee has this name, and the birthday of 1990 lies before the limit, so the
  // count is 1.
  EXPECT_EQ(mdlJxc::GetValueBySql(db(), sql), 1.0);
  // The statement is changed in place. For the server the date gets quotes, for the file it keeps
  // its "#", and the "#" in the name stays on both.
  EXPECT_EQ(sql, file.server() ? "Select Count(*) From RS_Employee Where Name='甲#1' And Birthday < '2000-01-01'"
                               : "Select Count(*) From RS_Employee Where Name='甲#1' And Birthday < #2000-01-01#");
  QString none = "Select ID From RS_Employee Where ID=9";
  // No row reads as 0, the same value as a failure, so only the flag can tell the two apart.
  EXPECT_EQ(mdlJxc::GetValueBySql(db(), none), 0.0);
  QString broken = "Select NoSuchColumn From RS_Employee";
  bool ok = true;
  EXPECT_EQ(mdlJxc::GetValueBySql(db(), broken, &ok), 0.0);
  EXPECT_FALSE(ok);
  // A doubled quote does not end a literal, so the "#" between x and y is still text. Only the
  // pair around 1 lies outside the literals and is turned into quotes.
  EXPECT_EQ(mdlJxc::DateDelimitersToQuotes("a='x''#''y' and d=#1# and e='#'"), "a='x''#''y' and d='1' and e='#'");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordLookupTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

class UnitConversionTest : public ::testing::Test {
 protected:
  // An entry holds the base unit, the unit and the number of base units in one unit: 1 箱 is 12 个.
  // The keys differ from the unit names, so an entry has to be found by its unit and not by its
  // key.
  UnitConversionTest() {
    auto& units = mdlSystem::UnitTranDict();
    units.Clear();
    units.Add("箱K", {"个", "箱", 12});
    units.Add("个K", {"个", "个", 1});
    units.Add("坏K", {"个", "坏", 0});
    units.Add("公斤K", {"克", "公斤", 1000});
    mdlSystem::MoneyTranDict().Clear();
    mdlSystem::MoneyTranDict().Add("美元K", {"人民币", "美元", 7.1});
  }
  // Both dictionaries are global, and entries left in them would change the rates in later tests.
  ~UnitConversionTest() override {
    mdlSystem::UnitTranDict().Clear();
    mdlSystem::MoneyTranDict().Clear();
  }
};

TEST_F(UnitConversionTest, RatesBetweenUnitsOfOneBase) {
  // The rate is the factor of the first unit divided by that of the second, if both have the same
  // base: 箱 to 个 is 12 / 1, and 克 to 公斤 is 1 / 1000. A unit without an entry is its own base with
  // factor 1, so 米 to 米 gives 1 and 米 to 尺 gives 0.
  const struct {
    const char* a;
    const char* b;
    double rate;
  } cases[] = {{"箱", "个", 12}, {"个", "箱", 1.0 / 12}, {"箱", "箱", 1}, {"箱", "公斤", 0},
               {"米", "米", 1},  {"米", "尺", 0},        {"克", "公斤", 0.001}};
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_DOUBLE_EQ(mdlJxc::GetUnitRate(c.a, c.b, &ok), c.rate) << c.a << "→" << c.b;
    // A rate of 0 between units of different bases is an answer, not a failure, so the flag stays
    // true.
    EXPECT_TRUE(ok);
  }
  QString base;
  EXPECT_EQ(mdlJxc::GetUnitXS("箱", base), 12.0);
  EXPECT_EQ(base, "个");
  EXPECT_EQ(mdlJxc::GetUnitXS("米", base), 1.0);
  EXPECT_EQ(base, "米");
  // GetUnitXSEx looks in the money dictionary instead. 箱 is unknown there and comes back as its
  // own base with 1, although the unit dictionary gives it 12.
  EXPECT_EQ(mdlJxc::GetUnitXSEx("美元", base), 7.1);
  EXPECT_EQ(base, "人民币");
  EXPECT_EQ(mdlJxc::GetUnitXSEx("箱", base), 1.0);
  EXPECT_EQ(base, "箱");
}

// A factor of 0 is a data error: refused, never a division that gives infinity.
TEST_F(UnitConversionTest, AZeroFactorIsRefused) {
  // The zero factor is refused on either side, also where it would be the dividend and the result
  // a plain 0.
  for (const auto& [a, b] : {std::pair{"箱", "坏"}, std::pair{"坏", "箱"}}) {
    bool ok = true;
    const double rate = mdlJxc::GetUnitRate(a, b, &ok);
    EXPECT_FALSE(ok) << a << b;
    EXPECT_EQ(rate, 0.0);
    CaughtError err;
    // Without a flag the same case raises error 11, so a caller that passes none has to be ready
    // to trap it.
    EXPECT_FALSE(TryRun([&] { mdlJxc::GetUnitRate(a, b); }, &err));
    EXPECT_EQ(err.number, 11);
  }
}

TEST(DateIntervalTest, EachUnitWordHasItsCode) {
  EXPECT_EQ(mdlJxc::GetDateInterval("年"), "yyyy");
  EXPECT_EQ(mdlJxc::GetDateInterval("月"), "m");
  EXPECT_EQ(mdlJxc::GetDateInterval("日"), "d");
  EXPECT_EQ(mdlJxc::GetDateInterval("小时"), "h");
  // The words must match exactly: a trailing blank is enough to give no code.
  for (const char* other : {"周", "", "年 ", "Year"}) EXPECT_EQ(mdlJxc::GetDateInterval(other), "") << other;
}

// The detail text of a record as the record windows and the input dialog show it.
class DetailTextTest : public DialogTest {
 protected:
  DetailTextTest() {
    // The grid layout is cached, so the cache is emptied before the rows of grid 9901 are written
    // and again in the destructor, when they no longer apply.
    mdlGridEx::ResetGridDispCache();
    exec(*gDbSys, "Insert Into GridList (GridType, TblName, ChineseName, FixRows) Values (9901, 'RS_Employee', '职员', 1)");
    // Each entry gives key, caption, IsHidden and DataType. The statement lists DataType before
    // IsHidden, which is why %4 stands before %3 there.
    const char* cols[][4] = {{"Code", "编码", "0", "0"},      {"Name", "姓\r\n名", "0", "0"}, {"GroupName", "部门", "0", "0"},
                             {"Age", "年龄", "0", "0"},       {"HeadShip", "职务", "-1", "0"}, {"Birthday", "出生日期", "0", "7"},
                             {"NoSuchField", "无", "0", "0"}, {"Tel", "电话", "0", "0"}};
    int n = 0;
    for (auto& c : cols)
      exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Width, DataType, IsHidden, OrderNo) "
                                   "Values (9901, '%1', '%2', 100, %4, %3, %5)")
                        .arg(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]),
                             QString::fromUtf8(c[3]))
                        .arg(++n));
    exec(*gSys.DB, "Delete From RS_Employee");
    exec(*gSys.DB, "Insert Into RS_Employee (ID, Code, Name, HeadShip, Birthday, Tel, Age) Values "
                   "(1, 'E1', '张三', '经理', '1990-05-06 00:00:00', '123', 34)");
  }
  ~DetailTextTest() override { mdlGridEx::ResetGridDispCache(); }
};

TEST_F(DetailTextTest, OneLinePerColumnOfTheGridEndingInCrLf) {
  // The record has no GroupName or NoSuchField, though the grid names both.
  RecordsetPtr rs = gSys.DB->OpenRs("Select * From RS_Employee Where ID=1");
  // Every column but the group name and the age, hidden ones only when asked for, the last
  // column too; a column the record lacks is logged and left out.
  EXPECT_EQ(mdlInputFields::GetTextFromRs(9901, rs.get(), 0),
            "编码: E1\r\n姓\n名: 张三\r\n出生日期: 1990-05-06\r\n电话: 123\r\n");
  // With 1 as the last argument the hidden column 职务 appears at its place in the grid order. In
  // both texts the line break inside the caption of Name has shrunk to a single LF, and the
  // birthday shows no time.
  EXPECT_EQ(mdlInputFields::GetTextFromRs(9901, rs.get(), 1),
            "编码: E1\r\n姓\n名: 张三\r\n职务: 经理\r\n出生日期: 1990-05-06\r\n电话: 123\r\n");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].context, "字段：NoSuchField");
  // Grid type 0 and a recordset without a row both give empty text.
  EXPECT_EQ(mdlInputFields::GetTextFromRs(0, rs.get(), 0), "");
  RecordsetPtr empty = gSys.DB->OpenRs("Select * From RS_Employee Where ID=9");
  EXPECT_EQ(mdlInputFields::GetTextFromRs(9901, empty.get(), 0), "");
}

}  // namespace
