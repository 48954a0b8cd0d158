// Machine-made SQL: far deeper nesting than anyone writes is refused with a reason (never a
// crash), and long statements translate in one pass.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "platform/db/AccessSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "platform/db/SqlTok.h"
#include "SqliteTestDb.h"

namespace {

// Reserves the full length first, so 10000 copies are appended without regrowing the string. Zero
// or fewer copies give an empty string, since the loop never runs.
QString Repeat(const QString& piece, int n) {
  QString s;
  s.reserve(piece.size() * n);
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

struct DeepCase {
  const char* name;
  QString sql;
};

// Brackets and IIf calls are closed as often as they are opened, so depth is the only thing
// unusual about these statements. For n = 2 the IIf case reads "Select IIf(a=1, 1, IIf(a=1, 1, 0))
// From T". The minus and Not cases have nothing to close and nest by prefix alone.
QVector<DeepCase> DeepCases(int n) {
  return {
      {"brackets", "Select " + Repeat("(", n) + "1" + Repeat(")", n)},
      {"unary minus", "Select " + Repeat("- ", n) + "1"},
      {"Not", "Select * From T Where " + Repeat("Not ", n) + "a=1"},
      {"nested IIf", "Select " + Repeat("IIf(a=1, 1, ", n) + "0" + Repeat(")", n) + " From T"},
      {"nested groups in a Where",
       "Select * From T Where " + Repeat("(a=1 Or ", n) + "b=2" + Repeat(")", n)},
  };
}

using Translator = std::function<QStringList(const QString&, QString*)>;

// Both translators share one contract: an empty list means the text was refused, and the reason is
// then in the error string. The lambdas give the two functions one callable type, so the test
// below can run the same cases through either.
const std::pair<const char*, Translator> kTranslators[] = {
    {"Access to SQLite", [](const QString& s, QString* e) { return AccessSql::ToSqlite(s, e); }},
    {"server to PostgreSQL", [](const QString& s, QString* e) { return MsSql::ToPostgres(s, e); }},
};

}  // namespace

TEST(DeepAndLongSqlTest, NestingBeyondTheLimitIsRefusedWithAReason) {
  for (const auto& [translator, translate] : kTranslators) {
    for (const DeepCase& c : DeepCases(10000)) {
      QString error;
      EXPECT_TRUE(translate(c.sql, &error).isEmpty()) << translator << ": " << c.name;
      EXPECT_TRUE(error.contains("nests")) << translator << ": " << c.name;
    }
    // At the limit the text still translates (a comparison adds a level of its own).
    for (const DeepCase& c : DeepCases(sqltok::kMaxNesting - 2)) {
      // A fresh string per case, so a reason left by an earlier statement cannot be mistaken for
      // this one's.
      QString error;
      EXPECT_FALSE(translate(c.sql, &error).isEmpty()) << translator << ": " << c.name;
      EXPECT_TRUE(error.isEmpty()) << translator << ": " << c.name << ": " << error.toStdString();
    }
  }
}

TEST(DeepAndLongSqlTest, NestingCountsBracketsAndPrefixSigns) {
  // The depth is that of the deepest point, not a sum: "((1)), (2)" counts 2, not 3. A chain of
  // operators counts one level however long it is, and the "*" of "Select *" counts like one. In
  // the last case the two stray closing brackets leave the depth at zero, then the "+" and two
  // open brackets make 3.
  const struct {
    const char* sql;
    int depth;
  } cases[] = {
      {"Select 1", 0},
      {"Select * From T", 1},
      {"Select (1)", 1},
      {"Select ((1)), (2)", 2},
      {"Select a - b - c - d", 1},  // a chain, not nesting
      {"Select - - -1", 3},
      {"Select (- (-1))", 4},
      {"Select * From T Where Not Not a", 2},
      {"Select ')))' + '((('", 1},  // quotes hide brackets
      {"Select 1)) + ((2", 3},      // a stray ")" never goes below zero
  };
  for (const auto& c : cases)
    EXPECT_EQ(sqltok::NestingDepth(sqltok::Tokenize(c.sql)), c.depth) << c.sql;
}

TEST(DeepAndLongSqlTest, TheLinkReportsARefusedStatement) {
  QTemporaryDir dir;
  const QString path = dir.filePath("deep.sys");
  {
    // The copy has to be taken inside this block: when maker goes out of scope, its database is
    // closed and its temporary folder removed together with the file.
    SqliteTestDb maker;  // an empty data file to open
    ASSERT_EQ(maker.exec("Create Table T (a Integer)"), "");
    QFile::copy(QString::fromUtf8(sqlite3_db_filename(maker.handle(), "main")), path);
  }
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  // There is no operator inside the brackets, so they alone make the depth and the message can be
  // checked for exactly 4000.
  const QString deep = "Select " + Repeat("(", 4000) + "1" + Repeat(")", 4000) + " From T";
  EXPECT_EQ(db.OpenRs(deep), nullptr);
  EXPECT_TRUE(db.LastError().contains("nests 4000 levels")) << db.LastError().left(300).toStdString();
  // The statement itself has more than 8000 characters, so this bound shows that the message does
  // not carry it whole.
  EXPECT_LT(db.LastError().size(), 400);
  EXPECT_FALSE(db.Execute("Delete From T Where a = " + Repeat("- ", 10000) + "1"));
  EXPECT_TRUE(db.LastError().contains("nests"));
  // An ordinary statement still runs after two refusals, so a refusal leaves the link usable.
  EXPECT_TRUE(db.Execute("Insert Into T Values (1)")) << db.LastError().toStdString();
}

TEST(DeepAndLongSqlTest, ALongUnionOfTopSelectsTranslatesAndRuns) {
  constexpr int kMembers = 10000;
  QStringList members;
  // Both %1 marks take the same number: i = 8 gives "Select Top 1 a, 1 As n From T Where a > 1".
  for (int i = 0; i < kMembers; ++i)
    members << QStringLiteral("Select Top 1 a, %1 As n From T Where a > %1").arg(i % 7);
  const QString sql = members.join(" Union All ");

  QString error;
  const QStringList sqlite = AccessSql::ToSqlite(sql, &error);
  ASSERT_EQ(sqlite.size(), 1) << error.toStdString();
  // Top belongs to its own member of the union, so there must be one LIMIT per member, all within
  // the single statement checked above.
  EXPECT_EQ(sqlite[0].count("LIMIT 1", Qt::CaseInsensitive), kMembers);
  const QStringList pg = MsSql::ToPostgres(sql, &error);
  ASSERT_EQ(pg.size(), 1) << error.toStdString();
  EXPECT_EQ(pg[0].count("LIMIT 1", Qt::CaseInsensitive), kMembers);

  // The translation is a statement SQLite runs (below its own limit of compound members).
  QStringList few = members.mid(0, 400);
  SqliteTestDb db;
  ASSERT_EQ(db.exec("Create Table T (a Integer); Insert Into T Values (3), (9)"), "");
  const QStringList small = AccessSql::ToSqlite(few.join(" Union All "));
  ASSERT_EQ(small.size(), 1);
  EXPECT_FALSE(db.query(small[0]).startsWith("ERROR")) << db.query(small[0]).left(200).toStdString();
}
