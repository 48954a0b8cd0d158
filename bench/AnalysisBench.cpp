// The stock balance over 1,000,000 goods movement lines (50,000 bills of 20 lines, 10,000 goods,
// 20 warehouses, two years of dates, purchases, sales, returns, transfers, stock-takings and
// issues; in the quick setting 200,000 lines of 2,000 goods, as many lines per item), through
// the analysis (work tables, statements, result read, grid loaded), side by side with
//   bare   the analysis's own statements run bare on the same kind of TEMP tables (sqlite3 with
//          the registered functions; libpq for the server), each in the engine's own dialect
//   floor  one grouped query over the movements that gives the same figures (the balance only)
// for
//   stock balance                 all warehouses together (grid type 73)
//   stock balance by warehouse    (grid type 74)
//   purchases and sales by month  (grid type 62), against its bare statements only
// How it is measured: after the round that checks the results, the sides run in rounds, the
// order turning each round (bare, floor, analysis; analysis, bare, floor; ...); the first round
// warms every side alike and is not kept. Each figure is the median of its rounds' ratios (the
// analysis's time over the other side's in the same round, moments apart, so that the machine's
// load of the moment falls on both alike), rounds being added until that median settles
// (benchdata::MeasureInTurns: at least 7, at most 41 or about 12 s). The SQLite file stays in
// the page cache (it is kept in the build folder between runs and copied for each). On the server
// both sides' connections run with the program's session settings, and the filled database is
// vacuumed, analysed and checkpointed before anything is timed, so that neither side pays for the
// fill's writes. The analysis's figures must equal the floor's row by row and the bare
// statements must give as many rows, or the run fails (a non-zero exit).
// Goals: the analysis at most 1.5 x its bare statements (sales by month on the server 1.3 x), at
// most 2 x the floor.
//
// The server figures need QX_PG_HOST/QX_PG_PORT/QX_PG_USER (scripts/pgtest.sh start); the server
// database is made anew and dropped at the end.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

#include "StaffBench.h"
#include "platform/db/AccessSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "system/SysGlobals.h"

namespace {

// Rounds of the sides taken in turns, until the median of each comparison's ratios settles: at
// least 7, at most 41 or about 12 s of rounds per entry.
const benchdata::PairPlan kRounds = benchdata::SettlingPairs(7, 41, 12000);
constexpr double kGoal = 1.5;
// Sales by month on the server holds a closer goal: a single grouped query whose result the
// analysis reads and lays out, with little work of its own around it.
constexpr double kServerSalesGoal = 1.3;
constexpr double kFloorGoal = 2.0;
void Wrong(const char* what, const QString& why) { benchdata::FailResult(what, why); }
const int kBills = benchdata::Sized(50000, 10000);
constexpr int kLinesPerBill = 20;
// The quick setting has fewer goods with as many lines each: the result's rows and the
// movements behind each row scale alike on every side.
const int kGoods = benchdata::Sized(10000, 2000);

struct Entry {
  qint32 gridType;
  const char* what;
  bool byWarehouse;  // the balance per warehouse
  bool floor;        // a balance, with a floor to compare with
  double serverGoal;  // against its bare statements on the server
};
const Entry kEntries[] = {{73, "stock balance", false, true, kGoal},
                          {74, "stock balance by warehouse", true, true, kGoal},
                          {62, "sales by month", false, false, kServerSalesGoal}};

const char* const kBegin = "2024-01-01 00:00:00";
const char* const kEnd = "2024-06-30 23:59:59";

// The balance's figures, compared between the analysis and the floor.
const QStringList kFigures = {"QCAmount",      "QCSumPrice", "BQAmountIn", "BQSumPriceIn",
                              "BQAmountOut", "BQSumPriceOut", "QMAmount",  "QMSumPrice"};

QString KeyFields(bool byWarehouse) {
  return (byWarehouse ? QStringLiteral("CKName,") : QString()) + QStringLiteral("CLCode,Unit,CLName,XHType");
}

// The floor: the balance in one grouped pass over the movements up to the end of the period.
// Before the period is the opening; in the period kind 33 and other entries are in, kinds 42
// and 52 and other issues out; the closing is every movement up to the end. Transfers count
// only per warehouse.
QByteArray FloorSql(bool byWarehouse) {
  const QString in = QStringLiteral("BillDate >= '%1' AND ((IOType = 1 AND OrderType <> 42 AND OrderType <> 52) OR "
                                    "OrderType = 33)").arg(QLatin1String(kBegin));
  const QString out = QStringLiteral("BillDate >= '%1' AND ((IOType = -1 AND OrderType <> 33) OR OrderType = 42 OR "
                                     "OrderType = 52)").arg(QLatin1String(kBegin));
  const QString before = QStringLiteral("BillDate < '%1'").arg(QLatin1String(kBegin));
  auto sum = [](const QString& when, const char* value, const char* as) {
    return QStringLiteral(", SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3").arg(when, QLatin1String(value), QLatin1String(as));
  };
  const QString keys = KeyFields(byWarehouse);
  return (QStringLiteral("SELECT ") + keys + sum(before, "Amount*IOType", "QCAmount") +
          sum(before, "SumP*IOType", "QCSumPrice") + sum(in, "Amount*IOType", "BQAmountIn") +
          sum(in, "SumP*IOType", "BQSumPriceIn") + sum(out, "-Amount*IOType", "BQAmountOut") +
          sum(out, "-SumP*IOType", "BQSumPriceOut") +
          QStringLiteral(", SUM(Amount*IOType) AS QMAmount, SUM(SumP*IOType) AS QMSumPrice FROM v_cjkc WHERE BillDate <= '%1'")
              .arg(QLatin1String(kEnd)) +
          (byWarehouse ? QString() : QStringLiteral(" AND OrderType <> 57")) + QStringLiteral(" GROUP BY ") + keys +
          QStringLiteral(" ORDER BY ") + keys)
      .toUtf8();
}

// Rows of figures by their key ("CKName|CLCode|..."), as the floor or the analysis gave them.
using Balance = QHash<QString, std::vector<double>>;

// Where two balances differ (empty when they agree to a millionth).
QString Differences(const Balance& analysis, const Balance& floor) {
  if (analysis.size() != floor.size())
    return QStringLiteral("the analysis has %1 rows, the floor %2").arg(analysis.size()).arg(floor.size());
  for (auto it = floor.cbegin(); it != floor.cend(); ++it) {
    const auto mine = analysis.constFind(it.key());
    if (mine == analysis.cend()) return QStringLiteral("the analysis lacks %1").arg(it.key());
    for (size_t i = 0; i < it->size(); ++i)
      if (std::abs((*mine)[i] - (*it)[i]) > 1e-6 * std::max(1.0, std::abs((*it)[i])))
        return QStringLiteral("%1 %2: analysis %3, floor %4")
            .arg(it.key(), kFigures[int(i)])
            .arg((*mine)[i])
            .arg((*it)[i]);
  }
  return {};
}

Balance AnalysisBalance(Recordset& rs, bool byWarehouse) {
  const QStringList keys = KeyFields(byWarehouse).split(QLatin1Char(','));
  Balance out;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    QStringList key;
    for (const QString& k : keys) key << rs.Value(k).toString();
    std::vector<double> figures;
    for (const QString& f : kFigures) figures.push_back(rs.Value(f).toDouble());
    out.insert(key.join(QLatin1Char('|')), figures);
  }
  return out;
}

// Reads the floor's rows (keys first, then the figures) into a balance when `into` is given.
using FloorRead = std::function<void(const QByteArray& sql, Balance* into)>;

// The movements, in the engine's SQL: bill b has the kind kinds[b % 8] and its date steps
// through 2023 and 2024; line i of it moves goods (i * 7919) % kGoods in warehouse b % 20.
const char* const kKinds = "CASE b % 8 WHEN 0 THEN 31 WHEN 1 THEN 41 WHEN 2 THEN 41 WHEN 3 THEN 33 WHEN 4 THEN 42 "
                           "WHEN 5 THEN 57 WHEN 6 THEN 56 ELSE 51 END";
const char* const kIOType = "CASE b % 8 WHEN 0 THEN 1 WHEN 1 THEN -1 WHEN 2 THEN -1 WHEN 3 THEN -1 WHEN 4 THEN 1 "
                            "WHEN 5 THEN (CASE i % 2 WHEN 0 THEN 1 ELSE -1 END) WHEN 6 THEN 1 ELSE -1 END";

QStringList FillStatements(bool server) {
  // Tokens, not QString::arg: the statements hold printf and strftime patterns.
  auto fill = [](QString sql) {
    return sql.replace(QLatin1String("$BILLS"), QString::number(kBills))
        .replace(QLatin1String("$LINES"), QString::number(kBills * kLinesPerBill))
        .replace(QLatin1String("$PERBILL"), QString::number(kLinesPerBill))
        .replace(QLatin1String("$GOODS"), QString::number(kGoods))
        .replace(QLatin1String("$KIND"), QString::fromLatin1(kKinds))
        .replace(QLatin1String("$IO"), QString::fromLatin1(kIOType));
  };
  if (!server) {
    return {
        fill(QStringLiteral("WITH RECURSIVE n(b) AS (SELECT 1 UNION ALL SELECT b + 1 FROM n WHERE b < $BILLS) "
                            "INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, FlagE) SELECT b, $KIND, 'B' || b, "
                            "strftime('%Y-%m-%d %H:%M:%S', '2023-01-01', '+' || (b * 1051200 / $BILLS) || ' minutes'), 0 "
                            "FROM n")),
        fill(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $LINES - 1) "
                            "INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, "
                            "SumP, CusVal1, EditFlag) SELECT i + 1, 'B' || b, printf('G%05d', (i * 7919) % $GOODS), "
                            "'商品' || ((i * 7919) % $GOODS), '个', '', printf('仓库%02d', b % 20), $IO, 1 + i % 7, "
                            "(1 + i % 7) * 2.5, 0, 0 FROM (SELECT i, i / $PERBILL + 1 AS b FROM n)")),
        QStringLiteral("ANALYZE"),
    };
  }
  return {
      fill(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, FlagE) SELECT b, $KIND, 'B' || b, "
                          "timestamp '2023-01-01' + (b::bigint * 1051200 / $BILLS) * interval '1 minute', 0 "
                          "FROM generate_series(1, $BILLS) b")),
      fill(QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, "
                          "SumP, CusVal1, EditFlag) SELECT i + 1, 'B' || b, 'G' || lpad(((i::bigint * 7919) % $GOODS)::text, 5, '0'), "
                          "'商品' || ((i::bigint * 7919) % $GOODS), '个', '', '仓库' || lpad((b % 20)::text, 2, '0'), $IO, "
                          "1 + i % 7, (1 + i % 7) * 2.5, 0, 0 FROM (SELECT i, i / $PERBILL + 1 AS b FROM "
                          "generate_series(0, $LINES - 1) i) s")),
      QStringLiteral("VACUUM ANALYZE"),
  };
}

// The grid the statistics window prepares for the balance.
void PrepareGrid(FlexGrid& g) {
  const QStringList keys = {"CKName",     "CLCode",      "CLName",        "Unit",     "XHType",    "QCAmount",
                            "QCSumPrice", "BQAmountIn",  "BQSumPriceIn",  "BQAmountOut", "BQSumPriceOut", "QMAmount",
                            "QMSumPrice", "Amount1",     "Sum1",          "Amount12", "Sum12",     "Amount",
                            "TotalPrice"};
  g.SetCols(keys.size() + 1);
  g.SetRows(1);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  for (int c = 0; c < keys.size(); ++c) {
    g.SetColKey(c + 1, keys[c]);
    g.SetColDataType(c + 1, c < 5 ? flexDTString : flexDTDouble);
  }
}

// Runs the analysis once; the statements it ran in *statements.
bool RunAnalysis(qint32 gridType, FlexGrid& grid, QStringList* statements, long* rows, RecordsetPtr* kept = nullptr) {
  RecordsetPtr result;
  mdlRpt::AnlyArgs a;
  a.gridType = gridType;
  a.result = &result;
  a.grid = &grid;
  a.beginDate = QString::fromLatin1(kBegin);
  a.endDate = QString::fromLatin1(kEnd);
  a.year = QStringLiteral("2024");
  a.goodsFields = mdlRpt::GoodsFieldList(false, false);
  a.showZJ = 1;
  if (statements) {
    statements->clear();
    mdlRpt::SetAnlyStatementObserver([statements](const QString& s) { *statements << s; });
  }
  const bool ok = mdlRpt::RunGoodsAnalysis(a);
  mdlRpt::SetAnlyStatementObserver(nullptr);
  if (!ok) std::fprintf(stderr, "grid type %d: %s\n", gridType, qPrintable(a.message));
  *rows = result ? result->RecordCount() : -1;
  if (kept) *kept = result;
  return ok;
}

// The per-user TEMP tables the statements name (Anly_CKCJB0011 ...), made as the analysis
// makes them.
QStringList TempTables(const QStringList& statements) {
  static const QRegularExpression name(QStringLiteral("\\b(Anly_[A-Za-z]+?)(\\d{3}\\d?)\\b"));
  QStringList out;
  for (const QString& s : statements)
    for (auto it = name.globalMatch(s); it.hasNext();) {
      const auto m = it.next();
      const QString full = m.captured(0);
      if (!out.contains(full)) out << full << m.captured(1);
    }
  return out;  // pairs: the table, its base
}

bool IsQuery(const QString& s) { return s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive); }

void Line(const QString& what, const char* side, const benchdata::PairedFigure& figure, double goal, long rows) {
  benchdata::PrintPaired(what, "analysis", side, figure, goal);
  std::printf("    [%ld result rows]\n", rows);
}

// Every row of a query read, each value touched; with `into`, the rows as a balance (the key
// columns first, then the figures). *rows counts them.
void SqliteRows(sqlite3* db, const QByteArray& sql, Balance* into, long* rows) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    Wrong("bare", QString::fromUtf8(sqlite3_errmsg(db)));
    return;
  }
  const int cols = sqlite3_column_count(st), keys = cols - int(kFigures.size());
  long sink = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++*rows;
    QStringList key;
    std::vector<double> figures;
    for (int c = 0; c < cols; ++c) {
      const unsigned char* text = sqlite3_column_text(st, c);
      sink += sqlite3_column_bytes(st, c);
      if (!into) continue;
      if (c < keys)
        key << QString::fromUtf8(reinterpret_cast<const char*>(text));
      else
        figures.push_back(sqlite3_column_double(st, c));
    }
    if (into) into->insert(key.join(QLatin1Char('|')), figures);
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sink);
}

void PgRows(PGconn* conn, const QByteArray& sql, Balance* into, long* rows) {
  PGresult* r = PQexec(conn, sql.constData());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) Wrong("bare", QString::fromUtf8(PQresultErrorMessage(r)));
  const int n = PQntuples(r), cols = PQnfields(r), keys = cols - int(kFigures.size());
  long sink = 0;
  for (int i = 0; i < n; ++i) {
    ++*rows;
    QStringList key;
    std::vector<double> figures;
    for (int c = 0; c < cols; ++c) {
      sink += PQgetlength(r, i, c);
      if (!into) continue;
      if (c < keys)
        key << QString::fromUtf8(PQgetvalue(r, i, c));
      else
        figures.push_back(QByteArray(PQgetvalue(r, i, c)).toDouble());
    }
    if (into) into->insert(key.join(QLatin1Char('|')), figures);
  }
  PQclear(r);
  benchmark::DoNotOptimize(sink);
}

// The bare loops return the number of rows of the last query they ran (the result).
long SqliteBare(sqlite3* db, const QStringList& statements) {
  const QStringList tables = TempTables(statements);
  for (int i = 0; i + 1 < tables.size(); i += 2) {
    sqlite3_exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(tables[i]).toUtf8().constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(tables[i + 1]).toUtf8().constData(),
                       -1, &st, nullptr);
    QString ddl;
    if (sqlite3_step(st) == SQLITE_ROW) ddl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    ddl.replace(QRegularExpression(QStringLiteral("^CREATE TABLE \"?%1\"?").arg(tables[i + 1])),
                QStringLiteral("CREATE TEMP TABLE %1").arg(tables[i]));
    sqlite3_exec(db, ddl.toUtf8().constData(), nullptr, nullptr, nullptr);
  }
  long rows = -1;
  for (const QString& s : statements)
    for (const QString& t : AccessSql::ToSqlite(s)) {
      if (IsQuery(t)) {
        rows = 0;
        SqliteRows(db, t.toUtf8(), nullptr, &rows);
      } else if (sqlite3_exec(db, t.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Wrong("bare", QString::fromUtf8(sqlite3_errmsg(db)));
      }
    }
  return rows;
}

long PgBare(PGconn* conn, const QStringList& statements) {
  const QStringList tables = TempTables(statements);
  for (int i = 0; i + 1 < tables.size(); i += 2)
    PQclear(PQexec(conn, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1; CREATE TEMP TABLE %1 (LIKE %2 INCLUDING DEFAULTS)")
                             .arg(tables[i], tables[i + 1])
                             .toUtf8()
                             .constData()));
  long rows = -1;
  for (const QString& s : statements)
    for (const QString& t : MsSql::ToPostgres(s)) {
      if (IsQuery(t)) {
        rows = 0;
        PgRows(conn, t.toUtf8(), nullptr, &rows);
      } else {
        PGresult* r = PQexec(conn, t.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) Wrong("bare", QString::fromUtf8(PQresultErrorMessage(r)));
        PQclear(r);
      }
    }
  return rows;
}

void Measure(const char* engine, bool server, const std::function<long(const QStringList&)>& bare,
             const FloorRead& floor) {
  for (const Entry& e : kEntries) {
    FlexGrid grid;
    PrepareGrid(grid);
    QStringList statements;
    long rows = 0;
    RecordsetPtr result;
    if (!RunAnalysis(e.gridType, grid, &statements, &rows, &result)) {
      Wrong(e.what, QStringLiteral("the analysis did not run"));
      continue;
    }
    // The figures first: a side that gives other figures measures other work.
    const long bareRows = bare(statements);
    if (bareRows != rows)
      Wrong(e.what, QStringLiteral("the analysis gave %1 rows, its bare statements %2").arg(rows).arg(bareRows));
    const QByteArray floorSql = FloorSql(e.byWarehouse);
    if (e.floor) {
      Balance floorBalance;
      floor(floorSql, &floorBalance);
      const QString diff = Differences(AnalysisBalance(*result, e.byWarehouse), floorBalance);
      if (!diff.isEmpty()) Wrong(e.what, diff);
    }
    result.reset();
    // The round above ran every side once; the plan's first round, untimed, warms them again in
    // the order of the rounds that follow.
    std::vector<std::function<double(int)>> others = {
        [&](int) { return staffbench::TimedMs([&] { bare(statements); }); }};
    if (e.floor) others.push_back([&](int) { return staffbench::TimedMs([&] { floor(floorSql, nullptr); }); });
    const std::vector<benchdata::PairedFigure> figures = benchdata::MeasureInTurns(
        kRounds, nullptr, [&](int) { return staffbench::TimedMs([&] { RunAnalysis(e.gridType, grid, nullptr, &rows); }); },
        others);
    const QString what = QString::fromLatin1(engine) + QStringLiteral(": ") + QString::fromUtf8(e.what);
    Line(what, "bare", figures[0], server ? e.serverGoal : kGoal, rows);
    if (e.floor) Line(what + QStringLiteral(", against its floor"), "floor", figures[1], kFloorGoal, rows);
  }
}

// The SQLite data file of the movements, kept in the build folder between runs and made from the
// shipped template when it is missing or older than the template; empty when it cannot be made.
QString KeptSqliteFile() {
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file =
      QStringLiteral(QX_BENCH_CACHE_DIR "/analysis-%1-%2.sys").arg(kBills * kLinesPerBill).arg(kGoods);
  if (staffbench::KeptFileIsCurrent(file)) return file;
  QElapsedTimer t;
  t.start();
  const QString part = staffbench::CopyTemplate(file);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(QFile::encodeName(part).constData(), &db) == SQLITE_OK;
  for (const QString& s : FillStatements(false)) {
    char* msg = nullptr;
    if (ok && sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::fprintf(stderr, "fill: %s\n", msg ? msg : "?");
      ok = false;
    }
    sqlite3_free(msg);
  }
  sqlite3_close(db);
  if (!ok || !QFile::rename(part, file)) {
    QFile::remove(part);
    return {};
  }
  std::printf("SQLite: the data file of %d movement lines made in %.1f s\n", kBills * kLinesPerBill,
              t.elapsed() / 1000.0);
  return file;
}

void MeasureSqlite() {
  const QString kept = KeptSqliteFile();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("analysis.sys"));
  if (kept.isEmpty() || !QFile::copy(kept, file)) {
    std::fprintf(stderr, "cannot make or copy the data file\n");
    return;
  }
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  sqlite3* bare = nullptr;
  sqlite3_open(QFile::encodeName(file).constData(), &bare);
  AccessSql::RegisterFunctions(bare);
  std::printf("\nSQLite data file, %d movement lines of %d goods:\n", kBills * kLinesPerBill, kGoods);
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  gSys.DBType = 0;
  if (gSys.DB->Open())
    Measure("SQLite", false, [bare](const QStringList& statements) { return SqliteBare(bare, statements); },
            [bare](const QByteArray& sql, Balance* into) {
              long rows = 0;
              SqliteRows(bare, sql, into, &rows);
            });
  else
    std::fprintf(stderr, "%s\n", qPrintable(gSys.DB->LastError()));
  gSys.DB.reset();
  sqlite3_close(bare);
}

void MeasurePg() {
  const staffbench::PgServer pg = staffbench::PgServer::FromEnvironment();
  if (!pg.given()) {
    benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
    return;
  }
  const QString name = QStringLiteral("qx_anly_bench_") + QString::number(QCoreApplication::applicationPid());
  QString error;
  if (!qxgen::MakePgDataDatabase(pg.source(), pg.user, pg.password, name,
                                 QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"), &error)) {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
    return;
  }
  // The bare statements and the floor run with the settings of the program's connections.
  PGconn* conn = staffbench::BarePgConnect(pg, name);
  QElapsedTimer t;
  t.start();
  bool filled = PQstatus(conn) == CONNECTION_OK;
  for (const QString& s : FillStatements(true)) {
    if (!filled) break;
    PGresult* r = PQexec(conn, s.toUtf8().constData());
    filled = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!filled) std::fprintf(stderr, "fill: %s", PQresultErrorMessage(r));
    PQclear(r);
  }
  if (filled) {
    staffbench::SettleServer(conn);
    std::printf("\nPostgreSQL over loopback, %d movement lines (made in %.1f s):\n", kBills * kLinesPerBill,
                t.elapsed() / 1000.0);
    gSys.DB = std::make_shared<DataLink>();
    pg.pointAt(*gSys.DB, name);
    gSys.DBType = 1;
    if (gSys.DB->Open()) {
      benchdata::PinServerSessions(conn);
      Measure("PostgreSQL", true, [conn](const QStringList& statements) { return PgBare(conn, statements); },
              [conn](const QByteArray& sql, Balance* into) {
                long rows = 0;
                PgRows(conn, sql, into, &rows);
              });
    } else {
      std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(gSys.DB->LastError()));
    }
    gSys.DB.reset();
  }
  PQfinish(conn);
  staffbench::DropStaffServerDb(pg, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gSys.UserID = 1;
  MeasureSqlite();
  MeasurePg();
  return benchdata::ExitCode();
}
