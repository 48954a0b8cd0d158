/*
 * Fills a database with invented staff and their group tree, and drops or builds PostgreSQL
 * databases from a script. The staff part runs through the backend in one transaction: groups go
 * in first, then the employees in batches that point to them, and a failed statement rolls
 * everything back. All random values come from one generator started with the caller's seed, so
 * adding, removing or moving a draw changes the records that follow. The server part talks to
 * libpq directly and opens a new connection for each SQL text, because creating a database and
 * filling it need different connections.
 */
#include "PersonnelGen.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <random>

#include "platform/db/DbBackend.h"

namespace qxgen {

namespace {

// Stored as UTF-16 so that one array element is one whole character. A character that needs two
// units must not be added, because PgChar would pick half of it.
const char16_t kPgSurnames[] =
    u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏"
    u"吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱";
const char16_t kPgGiven[] =
    u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国志红玉文斌浩宇轩欣怡晨博俊鹏辉婷雪琳"
    u"佳慧鑫磊帅凯瑶颖倩彤晓峰飞亮成海燕丹萍春梅林波斌宁鹤";
const char* const kPgDepartments[] = {"行政部", "财务部", "技术部", "销售部", "生产部", "采购部",
                                      "质检部", "仓储部", "人事部", "市场部"};
const char* const kPgSections[] = {"一组", "二组", "三组", "四组", "五组", "六组", "七组", "八组"};
const char* const kPgRegions[] = {"110101", "310104", "440106", "320102", "330106",
                                  "510107", "420106", "610113", "370102", "210102"};
const char* const kPgMobilePrefixes[] = {"130", "135", "136", "138", "139", "150", "152",
                                         "158", "186", "188", "177", "199"};
// Repeated entries act as weights: 汉族 fills four of the eight places and so comes up about half
// the time.
const char* const kPgNations[] = {"汉族", "汉族", "汉族", "汉族", "回族", "满族", "壮族", "蒙古族"};
const char* const kPgEducation[] = {"高中", "中专", "大专", "本科", "本科", "硕士", "博士"};

// With the 19 employee columns a full statement binds 500 x 19 = 9500 values. Keep that product in
// mind when adding columns or raising this, since database engines limit the parameters of one
// statement.
constexpr int kPgRowsPerStatement = 500;

template <size_t N>
QString PgPick(std::mt19937& rng, const char* const (&list)[N]) {
  return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// count must leave out the string's closing zero and be at least 1, as count - 1 is the highest
// index drawn.
QChar PgChar(std::mt19937& rng, const char16_t* chars, size_t count) {
  return QChar(chars[std::uniform_int_distribution<size_t>(0, count - 1)(rng)]);
}

// Returned as text because leading zeros count.
QString PgDigits(std::mt19937& rng, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
  return s;
}

bool PgRun(qxdb::Backend& b, const QString& sql, const QVariantList& params, QString* error) {
  return qxdb::RunStatement(b, sql, params, error);
}

// One INSERT of `rows` rows of the given columns, with parameter markers.
QString PgInsertSql(qxdb::Backend& b, const QString& table, const QStringList& columns, int rows) {
  QStringList tuples;
  int n = 1;
  for (int r = 0; r < rows; ++r) {
    QStringList marks;
    // Markers are numbered on through the whole statement, not per row: two rows of five columns
    // use 1 to 10. The values must therefore be bound row by row in column order. At least one row
    // is needed, or nothing follows VALUES.
    for (int c = 0; c < columns.size(); ++c) marks << b.placeholder(n++);
    tuples << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
      .arg(table, columns.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
}

}  // namespace

// Multiplies each of the 17 digits by its weight and uses the sum's remainder by 11 to pick the
// check character. Seventeen ones add up to 100, the remainder is 1 and the result is '0'; a
// remainder of 2 gives 'X'. The input must be digits only, since digitValue() is -1 for anything
// else.
QChar IdCardCheck(const QString& first17) {
  static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static const char kChecks[] = "10X98765432";
  int sum = 0;
  for (int i = 0; i < 17 && i < first17.size(); ++i) sum += first17[i].digitValue() * kWeights[i];
  return QLatin1Char(kChecks[sum % 11]);
}

bool GeneratePersonnel(qxdb::Backend& b, const PersonnelOptions& o, QString* error) {
  std::mt19937 rng(o.seed);
  // Less one for the zero that ends each string literal, which must not be drawn as a character.
  const size_t surnames = std::size(kPgSurnames) - 1, given = std::size(kPgGiven) - 1;
  if (!PgRun(b, b.beginSql(1), {}, error)) return false;
  // Rolls back and returns false, so callers can return its result. Errors of the rollback go to a
  // separate string, keeping the message of the statement that failed first.
  auto abandon = [&] {
    QString ignored;
    for (const QString& sql : b.rollbackSql(1)) PgRun(b, sql, {}, &ignored);
    return false;
  };

  // The group tree: departments under the root 0, sections under each department. The
  // personnel module's own tree (RS_EmpGroup, which the staff records are filed under by
  // GroupID) holds the same groups under its root 1, "所有".
  const QStringList groupCols = {"ID", "ParentID", "OrderNo", "Code", "Name", "GridType",
                                 "HasChild"};
  const QStringList staffGroupCols = {"ID", "ParentID", "OrderNo", "Code", "Name"};
  struct Leaf {
    int id;
    QString department;
  };
  // Only sections are collected, as staff are filed under sections and not directly under
  // departments. Generating staff therefore needs at least one department with one section.
  std::vector<Leaf> leaves;
  QVariantList groupValues, staffGroupValues;
  // Raised before each use, so the first department is 1001 and its sections follow from 1002.
  // With eight sections each, the second department is 1010.
  int groupId = 1000;
  int groupRows = 0;
  auto addGroup = [&](int id, int parentId, int orderNo, const QString& code, const QString& name,
                      bool hasChild) {
    groupValues << id << parentId << orderNo << code << name << 7001 << (hasChild ? 1 : 0);
    // Both trees share IDs, and only the parent of a department differs: 0 in the first tree
    // becomes 1 here. The order of the values has to match the two column lists above.
    staffGroupValues << id << (parentId == 0 ? 1 : parentId) << orderNo << code << name;
    ++groupRows;
  };
  for (int d = 0; d < o.topGroups; ++d) {
    const int deptId = ++groupId;
    // Past the tenth department the names start over with the index added, so index 12 gives 技术部12
    // and names stay distinct.
    const QString dept = QString::fromUtf8(kPgDepartments[d % std::size(kPgDepartments)]) +
                         (d >= int(std::size(kPgDepartments)) ? QString::number(d) : QString());
    addGroup(deptId, 0, d + 1, QStringLiteral("%1").arg(d + 1, 2, 10, QLatin1Char('0')), dept, true);
    for (int s = 0; s < o.subGroupsEach; ++s) {
      const int id = ++groupId;
      // The department's two digits and then the section's: the second section of the first
      // department is 0102.
      addGroup(id, deptId, s + 1,
               QStringLiteral("%1%2").arg(d + 1, 2, 10, QLatin1Char('0')).arg(s + 1, 2, 10, QLatin1Char('0')),
               dept + QString::fromUtf8(kPgSections[s % std::size(kPgSections)]), false);
      leaves.push_back({id, dept});
    }
  }
  if (!PgRun(b, PgInsertSql(b, QStringLiteral("Sys_UGroup"), groupCols, groupRows), groupValues,
             error) ||
      !PgRun(b, PgInsertSql(b, QStringLiteral("RS_EmpGroup"), staffGroupCols, groupRows),
             staffGroupValues, error))
    return abandon();

  const QStringList cols = {"ID",       "GroupID", "OrderNo", "Code",      "Name",
                            "DepartMent", "NewDepartMent", "Sex", "Birthday", "RZDate",
                            "Age",      "WorkYears", "Tel",   "MobileTel", "IDCard",
                            "ZZState",  "Nation",  "Education", "Email"};
  // A fixed day instead of the current one, so ages and years of service do not depend on when the
  // generator runs.
  const QDate today(2025, 1, 1);
  QString fullSql;
  QVariantList values;
  int inStatement = 0;
  for (long i = 1; i <= o.rows; ++i) {
    const Leaf& leaf = leaves[std::uniform_int_distribution<size_t>(0, leaves.size() - 1)(rng)];
    const bool male = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    QString name = PgChar(rng, kPgSurnames, surnames);
    name += PgChar(rng, kPgGiven, given);
    if (std::uniform_int_distribution<int>(0, 9)(rng) < 6) name += PgChar(rng, kPgGiven, given);
    // 15000 days reach to January 2001, so everybody is over 18 on the fixed day. The limits
    // applied to the entry date below matter only if this range or that day changes.
    const QDate birth = QDate(1960, 1, 1).addDays(std::uniform_int_distribution<int>(0, 15000)(rng));
    const QDate entry = birth.addYears(18).addDays(
        std::uniform_int_distribution<int>(0, std::max<qint64>(1, birth.addYears(18).daysTo(today)))(rng));
    const QDate entryDay = entry > today ? today : entry;
    // Six region digits, eight of the birth date, two random ones and one for the sex make 17. The
    // last is odd for men and even for women: a draw of 3 gives 7 or 6.
    QString id17 = QString::fromUtf8(kPgRegions[std::uniform_int_distribution<size_t>(0, std::size(kPgRegions) - 1)(rng)]) +
                   birth.toString(QStringLiteral("yyyyMMdd")) + PgDigits(rng, 2) +
                   QChar(u'0' + (std::uniform_int_distribution<int>(0, 4)(rng) * 2 + (male ? 1 : 0)));
    // Counts years of 365 days, leap days included in the day count, so the age can go up some
    // days before the birthday.
    const int age = birth.daysTo(today) / 365;
    // One value per entry of cols, in the same order; a change to either list needs the same
    // change in the other.
    values << qlonglong(i) << leaf.id << qlonglong(i) << QStringLiteral("E%1").arg(i, 7, 10, QLatin1Char('0'))
           << name << leaf.department << leaf.department
           << (male ? QStringLiteral("男") : QStringLiteral("女"))
           << birth.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
           << entryDay.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) << age
           << int(entryDay.daysTo(today) / 365)
           << QStringLiteral("0%1-%2").arg(std::uniform_int_distribution<int>(10, 999)(rng)).arg(PgDigits(rng, 8))
           << QString::fromUtf8(kPgMobilePrefixes[std::uniform_int_distribution<size_t>(0, std::size(kPgMobilePrefixes) - 1)(rng)]) + PgDigits(rng, 8)
           << id17 + IdCardCheck(id17)
           << (std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? QStringLiteral("离职") : QStringLiteral("在职"))
           << PgPick(rng, kPgNations) << PgPick(rng, kPgEducation)
           << QStringLiteral("e%1@example.com").arg(i);
    ++inStatement;
    // Sends a full batch or whatever is left at the last row: 1200 rows go out as 500, 500 and
    // 200. With no rows the loop does not run and no empty statement is built.
    if (inStatement == kPgRowsPerStatement || i == o.rows) {
      // The text for a full batch is built once and reused; only a shorter last batch needs its
      // own.
      const QString sql = inStatement == kPgRowsPerStatement && !fullSql.isEmpty()
                              ? fullSql
                              : PgInsertSql(b, QStringLiteral("RS_Employee"), cols, inStatement);
      if (inStatement == kPgRowsPerStatement) fullSql = sql;
      if (!PgRun(b, sql, values, error)) return abandon();
      values.clear();
      inStatement = 0;
    }
  }
  // A failed commit is rolled back too, so the transaction is not left open.
  return PgRun(b, b.commitSql(1), {}, error) || abandon();
}

}  // namespace qxgen

// --- server databases ----------------------------------------------------------------------

#include <libpq-fe.h>

#include <QFile>

namespace qxgen {

namespace {

bool PgGenExec(const QString& server, const QString& user, const QString& password,
               const QString& database, const QByteArray& sql, QString* error) {
  // Splits at the last colon: "db1:5433" gives host db1 and port 5433. Without a colon the port
  // stays empty.
  const int colon = server.lastIndexOf(QLatin1Char(':'));
  const QByteArray host = (colon < 0 ? server : server.left(colon)).toUtf8();
  const QByteArray port = colon < 0 ? QByteArray() : server.mid(colon + 1).toUtf8();
  // The arrays below hold only pointers into these byte arrays, so they must live until the
  // connection is made.
  const QByteArray u = user.toUtf8(), p = password.toUtf8(), d = database.toUtf8();
  std::vector<const char*> keys, values;
  auto add = [&](const char* key, const QByteArray& value) {
    // An empty setting is left out, and libpq then uses its own default for it.
    if (value.isEmpty()) return;
    keys.push_back(key);
    values.push_back(value.constData());
  };
  add("host", host);
  add("port", port);
  add("user", u);
  add("password", p);
  add("dbname", d);
  // libpq finds the end of both lists by a null keyword.
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (!ok) *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  if (ok) {
    // Drops server notices, such as the one for a database that DROP ... IF EXISTS does not find,
    // which libpq would print to stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    // PQexec takes several statements in one text, which lets a whole script pass in a single
    // call. Such a text runs as one transaction unless it controls transactions itself.
    PGresult* r = PQexec(conn, sql.constData());
    // A text whose last statement returns rows also counts as success.
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
  }
  // Needed after a failed connection as well, since the connection object still has to be freed;
  // its message was copied before.
  PQfinish(conn);
  return ok;
}

// Quoting keeps the name's case and special characters, and an inner quote is doubled: a"b becomes
// "a""b".
QByteArray PgGenIdent(const QString& name) {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return (QLatin1Char('"') + s + QLatin1Char('"')).toUtf8();
}

}  // namespace

// Connects to the postgres database because a session cannot drop the one it is connected to.
// FORCE ends other sessions that would block the drop.
bool DropPgDatabase(const QString& server, const QString& user, const QString& password,
                    const QString& database, QString* error) {
  return PgGenExec(server, user, password, QStringLiteral("postgres"),
                   "DROP DATABASE IF EXISTS " + PgGenIdent(database) + " WITH (FORCE)", error);
}

bool MakePgDataDatabase(const QString& server, const QString& user, const QString& password,
                        const QString& database, const QString& scriptPath, QString* error) {
  QFile script(scriptPath);
  // Opened before anything is dropped, so a wrong path leaves the existing database as it was.
  if (!script.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1").arg(scriptPath);
    return false;
  }
  // Each step runs only if the one before succeeded. Drop and create are sent separately because
  // neither may run inside a transaction block, and the script needs a connection to the new
  // database. If the script fails, the new database stays. template0 accepts UTF8 whatever
  // encoding the server's usual template has.
  return DropPgDatabase(server, user, password, database, error) &&
         PgGenExec(server, user, password, QStringLiteral("postgres"),
                   "CREATE DATABASE " + PgGenIdent(database) + " ENCODING 'UTF8' TEMPLATE template0",
                   error) &&
         PgGenExec(server, user, password, database, script.readAll(), error);
}

}  // namespace qxgen
