// The search bar's conditions run for real on both database kinds: hostile texts are found
// literally and break no statement, bad numbers and dates are refused naming the field.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/DataLink.h"
#include "records/mdlDocSearch.h"
#include "support/PgFixture.h"

namespace {

using mdlDocSearch::SearchKind;

// Names holding every character that means something to SQL or to a LIKE pattern, and near
// misses that a wildcard would wrongly match (axb for a_b, x for [x], a plain 100 for 100%).
const char* const kDocSearchNames[] = {
    "O'Brien",      "say \"hi\"", "100% sure", "a_b",        "axb",          "[x]",   "x",
    "star*",        "what?",      "semi;colon", "dash--dash", "' or 1=1 --", "back\\slash",
    "张三",         "Plain",      "100 sure",   "#1 #2#"};

// Builds one script of inserts that both engines run, so the same expected IDs hold for both. IDs
// count from 1 in array order, and the other columns follow from the ID: row 5 gets age 25, the
// 2020 birthday and group 5 % 3 = 2. The ID lists in the checks below are worked out from these
// formulas, so a name added in the middle of the array would shift them.
QString DocSearchInsertRows() {
  QString sql;
  int id = 0;
  for (const char* name : kDocSearchNames) {
    ++id;
    // The chained arg calls also look at text already filled in, so a name must not hold a percent
    // sign directly followed by a digit. Quotes are doubled, but backslashes go in as they are,
    // which relies on the session reading them as ordinary characters.
    sql += QStringLiteral("Insert Into SrchEmp (ID, Name, Age, Birthday, GroupID) Values (%1, '%2', %3, '%4', %5);")
               .arg(id)
               .arg(QString::fromUtf8(name).replace(QLatin1Char('\''), QLatin1String("''")))
               .arg(20 + id)
               .arg(id % 2 ? QStringLiteral("2020-03-01 10:30:00") : QStringLiteral("2021-12-31 18:00:00"))
               .arg(id % 3);
  }
  return sql;
}

// The IDs a condition selects, "1,12", or "ERROR: ..." when the statement fails.
QString DocSearchIds(DataLink& db, const QString& cond) {
  // The condition goes in exactly as it was built. Ordering by the integer ID puts 2 before 12, so
  // results can be compared as one text.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From SrchEmp Where ") + cond + QStringLiteral(" Order By ID"));
  // The error text is returned as the result, so a broken statement fails the comparison and shows
  // the engine's message; a search without matches gives an empty text instead.
  if (!rs) return QStringLiteral("ERROR: ") + db.LastError();
  QStringList ids;
  while (!rs->Eof()) {
    ids << rs->Fields(QStringLiteral("ID"))->Value().toString();
    rs->MoveNext();
  }
  return ids.join(QLatin1Char(','));
}

struct DocSearchTextCase {
  const char* typed;
  const char* ids;
};

// The near misses give the expected IDs their force. As a wildcard, a_b would also find axb in row
// 5, and 100% would also find 100 sure in row 16. The typed plain finds Plain in row 15, so case
// does not matter.
const DocSearchTextCase kDocSearchTextCases[] = {
    {"'", "1,12"},        {"\"", "2"},        {"%", "3"},        {"_", "4"},         {"a_b", "4"},
    {"[x]", "6"},         {"[", "6"},         {"*", "8"},        {"?", "9"},         {";", "10"},
    {"--", "11,12"},      {"' or 1=1 --", "12"}, {"\\", "13"},   {"张", "14"},       {"plain", "15"},
    {"100%", "3"},        {"%'--", ""},       {"#2#", "17"},
};

// Takes the link as a parameter so that both engines go through the same cases. A failed ASSERT
// leaves only this helper, not the test that called it.
void DocSearchCheckTexts(DataLink& db) {
  for (const auto& c : kDocSearchTextCases) {
    mdlDocSearch::ValueInput in;
    in.field = QStringLiteral("Name");
    in.caption = QStringLiteral("姓名");
    in.text = QString::fromUtf8(c.typed);
    const auto cond = mdlDocSearch::ValueCondition(in);
    ASSERT_TRUE(cond.ok) << c.typed;
    EXPECT_EQ(DocSearchIds(db, cond.sql).toStdString(), c.ids) << "typed: " << c.typed << "  sql: " << cond.sql.toStdString();
  }
}

void DocSearchCheckNumbersAndDates(DataLink& db) {
  mdlDocSearch::ValueInput age;
  age.field = QStringLiteral("Age");
  age.caption = QStringLiteral("年龄");
  age.kind = SearchKind::Number;
  age.text = QStringLiteral("25");
  auto cond = mdlDocSearch::ValueCondition(age);
  ASSERT_TRUE(cond.ok);
  // Age is 20 plus the ID, so 25 belongs to row 5.
  EXPECT_EQ(DocSearchIds(db, cond.sql), QStringLiteral("5"));
  // A chosen list entry after "所有" searches its item data, not its text.
  age.text = QStringLiteral("二十二");
  // The same input is reused, so the field and the Number kind carry over. The text 二十二 would not
  // pass as a number; row 2, aged 22, can be found only through itemData.
  age.listIndex = 2;
  age.itemData = 22;
  cond = mdlDocSearch::ValueCondition(age);
  ASSERT_TRUE(cond.ok);
  EXPECT_EQ(DocSearchIds(db, cond.sql), QStringLiteral("2"));

  const auto range = mdlDocSearch::DateRangeCondition(QStringLiteral("Birthday"), QStringLiteral("出生日期"),
                                                      QStringLiteral("2021-12-31"), QStringLiteral("2021-12-31"),
                                                      db.DBType);
  ASSERT_TRUE(range.ok);
  // The end day counts up to its last second: records of 18:00 that day are found.
  EXPECT_EQ(DocSearchIds(db, range.sql), QStringLiteral("2,4,6,8,10,12,14,16"));

  const auto both = mdlDocSearch::ValueCondition(
      {QStringLiteral("Name"), QStringLiteral("姓名"), SearchKind::Text, QStringLiteral("x"), -1, {}});
  ASSERT_TRUE(both.ok);
  // x occurs in rows 5, 6 and 7, whose groups are 2, 0 and 1, so row 7 drops out. GroupPart brings
  // its own and, which is why it is simply appended.
  EXPECT_EQ(DocSearchIds(db, both.sql + mdlDocSearch::GroupPart(QStringLiteral("GroupID"), QStringLiteral("2,0"))),
            QStringLiteral("5,6"));
}

void DocSearchCheckFindSame(DataLink& db) {
  // Rows 1 to 4 become the table's only duplicates, in groups 1, 2, 0 and 1. This changes the
  // data, so the check needs a freshly filled table.
  ASSERT_TRUE(db.Execute(QStringLiteral("Update SrchEmp Set Name='Dup' Where ID In (1,2,3,4)")));
  // Without rights every duplicate; with groups 1 and 0 only, the rows of those groups, and a
  // name whose other holder is in a hidden group is no duplicate for this user.
  const QString all = mdlDocSearch::FindSameSql(QStringLiteral("SrchEmp"), QStringLiteral("Name"), QString());
  const QString mine = mdlDocSearch::FindSameSql(QStringLiteral("SrchEmp"), QStringLiteral("Name"),
                                                 QStringLiteral("GroupID In (1,0)"));
  auto ids = [&](const QString& sql) {
    RecordsetPtr rs = db.OpenRs(sql);
    if (!rs) return QStringLiteral("ERROR: ") + db.LastError();
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(QStringLiteral("ID"))->Value().toString();
    // Sorted here because the order in which the finder returns its rows is not part of the check.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return out.join(QLatin1Char(','));
  };
  EXPECT_EQ(ids(all), QStringLiteral("1,2,3,4"));
  // Row 2 is in group 2, which this user cannot see; the other three still share the name.
  EXPECT_EQ(ids(mine), QStringLiteral("1,3,4"));
  ASSERT_TRUE(db.Execute(QStringLiteral("Update SrchEmp Set GroupID=2 Where ID=3")));
  // Moving row 3 to group 2 hides it as well. The statement text is the same as before, so the
  // rights part is evaluated against the rows as they are now.
  EXPECT_EQ(ids(mine), QStringLiteral("1,4"));
}

const char* const kDocSearchSqliteTable =
    "Create Table SrchEmp (ID INT PRIMARY KEY, Name VARCHAR(255), Age INT DEFAULT 0, Birthday DATETIME, "
    "GroupID INT DEFAULT 0)";

// Each test works in a database file of its own, so the one that renames and moves rows cannot
// disturb the others.
class DocSearchSqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("search.sys"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite takes an empty file as a new database. The handle is closed before the link opens the
    // same path.
    f.close();
    db.DBType = 0;
    db.DBSource = path;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute(QString::fromLatin1(kDocSearchSqliteTable))) << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute(DocSearchInsertRows())) << db.LastError().toStdString();
  }
  // Declared before db, so it is destroyed after it: the link goes first, and only then is the
  // directory with the database file removed.
  QTemporaryDir dir;
  DataLink db;
};

TEST_F(DocSearchSqliteTest, HostileTextsAreFoundLiterally) { DocSearchCheckTexts(db); }
TEST_F(DocSearchSqliteTest, NumbersDateRangesAndGroups) { DocSearchCheckNumbersAndDates(db); }
TEST_F(DocSearchSqliteTest, DuplicatesWithinTheUsersGroups) { DocSearchCheckFindSame(db); }

// Runs the same checks on the server, where a table outlives a test; it is therefore dropped
// before it is created and again afterwards.
class DocSearchPgTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // looked at here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // citext makes comparisons ignore case, which the plain case needs; SQLite's Like does this
    // for ASCII letters by itself. timestamp(0) stores whole seconds, so no birthday can fall
    // between 23:59:59 and midnight.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "Drop Table If Exists SrchEmp; Create Table SrchEmp (ID int primary key, Name citext, Age int default 0, "
        "Birthday timestamp(0), GroupID int default 0)")));
    ASSERT_TRUE(db.Execute(DocSearchInsertRows())) << db.LastError().toStdString();
  }
  void TearDown() override {
    if (!IsSkipped()) PgFixtureExec(QStringLiteral("Drop Table If Exists SrchEmp"));
  }
};

TEST_F(DocSearchPgTest, HostileTextsAreFoundLiterally) { DocSearchCheckTexts(db); }
TEST_F(DocSearchPgTest, NumbersDateRangesAndGroups) { DocSearchCheckNumbersAndDates(db); }
TEST_F(DocSearchPgTest, DuplicatesWithinTheUsersGroups) { DocSearchCheckFindSame(db); }

// Needs no database: the refusals are decided while the condition is built, before there is a
// statement to run.
TEST(DocSearchRefusalTest, BadNumbersDatesAndCodesNameTheField) {
  struct Case {
    SearchKind kind;
    const char* field;
    const char* text;
    int listIndex;
  };
  // The numbers fail in three ways: trailing letters, SQL after a valid number, and a value too
  // large for a double. A listIndex of -1 stands for typed text, so 金卡 brings no item data to use
  // as a code.
  const Case cases[] = {
      {SearchKind::Number, "Age", "12abc", -1},
      {SearchKind::Number, "Age", "5 or 1=1", -1},
      {SearchKind::Number, "Age", "1e999", -1},
      {SearchKind::Text, "MemCardType", "金卡", -1},  // a typed code that is no entry
  };
  for (const Case& c : cases) {
    const auto cond = mdlDocSearch::ValueCondition(
        {QString::fromLatin1(c.field), QStringLiteral("字段甲"), c.kind, QString::fromUtf8(c.text), c.listIndex, {}});
    EXPECT_FALSE(cond.ok) << c.text;
    // Empty sql alone does not mean a refusal, since an unrestricted search is empty too but has
    // ok set; callers have to look at ok.
    EXPECT_TRUE(cond.sql.isEmpty());
    EXPECT_TRUE(cond.message.startsWith(QStringLiteral("字段甲：“") + QString::fromUtf8(c.text))) << cond.message.toStdString();
  }
  // A NUL would end the statement's text on either engine: refused, and not shown.
  const auto nul = mdlDocSearch::ValueCondition(
      {QStringLiteral("Name"), QStringLiteral("姓名"), SearchKind::Text, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), -1, {}});
  EXPECT_FALSE(nul.ok);
  EXPECT_TRUE(nul.sql.isEmpty());
  EXPECT_EQ(nul.message, QStringLiteral("姓名：“ab”含有空字符(NUL)，不能查询！"));
  // The end date is valid throughout, so the refusal comes from the start date. 2020-13-45 has the
  // shape of a date but names no real day.
  for (const char* bad : {"2020-13-45", "abc", ""}) {
    const auto range = mdlDocSearch::DateRangeCondition(QStringLiteral("Birthday"), QStringLiteral("出生日期"),
                                                        QString::fromLatin1(bad), QStringLiteral("2020-01-01"), 0);
    EXPECT_FALSE(range.ok) << bad;
    EXPECT_TRUE(range.message.startsWith(QStringLiteral("出生日期："))) << range.message.toStdString();
  }
  // A column name that is no plain name never reaches SQL.
  const auto name = mdlDocSearch::ValueCondition(
      {QStringLiteral("Name) or (1=1"), QStringLiteral("姓名"), SearchKind::Text, QStringLiteral("x"), -1, {}});
  EXPECT_FALSE(name.ok);
  // FindSameSql returns only text, so an empty result is its way of refusing a name; a caller must
  // check for it before running the statement.
  EXPECT_TRUE(mdlDocSearch::FindSameSql(QStringLiteral("T;drop"), QStringLiteral("Name"), {}).isEmpty());
}

TEST(DocSearchTextTest, ConditionTextsAsTheListLoadTakesThem) {
  // Both dialects, the whole day, blanks as the list load expects them.
  EXPECT_EQ(mdlDocSearch::DateRangeCondition(QStringLiteral("Birthday"), {}, QStringLiteral("2020-01-01"),
                                             QStringLiteral("2020-12-31"), 1)
                .sql,
            QStringLiteral(" Birthday>= '2020-01-01 00:00:00' And Birthday<='2020-12-31 23:59:59' "));
  EXPECT_EQ(mdlDocSearch::DateRangeCondition(QStringLiteral("Birthday"), {}, QStringLiteral("2020-01-01"),
                                             QStringLiteral("2020-12-31"), 0)
                .sql,
            QStringLiteral(" Birthday>= #2020-01-01 00:00:00# And Birthday<=#2020-12-31 23:59:59# "));
  // Before any field is chosen there is no condition.
  const auto none = mdlDocSearch::DateRangeCondition({}, {}, QStringLiteral("x"), QStringLiteral("y"), 0);
  // x and y are no dates, yet nothing is refused: the empty field name is dealt with before the
  // dates are looked at.
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.sql.isEmpty());
  EXPECT_EQ(mdlDocSearch::GroupPart(QStringLiteral("GroupID"), QStringLiteral("3,7")),
            QStringLiteral(" and  GroupID In (3,7)"));
  // No groups must give no part at all, because PostgreSQL rejects an empty In ().
  EXPECT_TRUE(mdlDocSearch::GroupPart(QStringLiteral("GroupID"), QString()).isEmpty());
  // Both texts mean no restriction. They are tried on a Number field, where the number check would
  // refuse them if it came first.
  for (const char* all : {"所有", ""}) {
    const auto c = mdlDocSearch::ValueCondition(
        {QStringLiteral("Age"), {}, SearchKind::Number, QString::fromUtf8(all), 0, {}});
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.sql.isEmpty());
  }
  const auto card = mdlDocSearch::ValueCondition(
      {QStringLiteral("MemCardType"), {}, SearchKind::Text, QStringLiteral("金卡"), 3, 12});
  // An entry picked from the list is compared by its item data, 12, with a plain equals sign,
  // although the kind is Text and the caption is 金卡.
  EXPECT_EQ(card.sql, QStringLiteral("MemCardType=12"));
}

}  // namespace
