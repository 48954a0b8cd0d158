// Reading a large result from the server into a Recordset against the least any reader must
// do: one libpq query, every value of every row converted into a QVariant. The ratio of the
// two is the cost of the recordset layer over the server (goal: at most 1.5).
//
// The server comes from the environment, as for the server tests: QX_PG_HOST, QX_PG_PORT,
// QX_PG_USER (QX_PG_PASSWORD). `eval "$(scripts/pgtest.sh start)"` starts a throwaway one.
// The benchmark makes a database of its own and drops it at the end.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QList>
#include <QVariant>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/db/DataLink.h"

#include "BenchSupport.h"

namespace {

// Creates a database named after the process, fills one table of mixed types, and times two ways
// of fetching it whole: through DataLink and its recordset, and through a plain libpq loop that
// builds the same kind of value list. The connection settings and database name are shared globals
// that main sets before the benchmarks run, since both open their own connections from them. The
// row count must agree with the literal 100000 in the table's script, and the 20 columns are 1 id
// + 4 integers + 5 doubles + 5 texts + 5 timestamps; either benchmark reports an error on another
// row count.
constexpr int kPgBenchRows = 100000;
constexpr int kPgBenchCols = 20;
QString gPgBenchHost, gPgBenchPort, gPgBenchUser, gPgBenchPassword, gPgBenchDb;

// The caller owns the connection and must pass it to PQfinish even when connecting failed, after
// reading any error message from it.
PGconn* PgBenchConnect(const QString& database) {
  return benchdata::PgConnect(gPgBenchHost, gPgBenchPort, gPgBenchUser, gPgBenchPassword, database);
}

// Opens a connection for this one call, so it can work in the maintenance database or in the new
// one. Several statements in one string run as a single transaction, and the result checked is
// that of the last one run; CREATE DATABASE and DROP DATABASE cannot run inside a transaction, so
// each is sent alone.
bool PgBenchExec(const QString& database, const char* sql) {
  PGconn* conn = PgBenchConnect(database);
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (!ok) std::fprintf(stderr, "PgRecordsetBench: %s", PQerrorMessage(conn));
  if (ok) {
    // Keeps server notices, such as that of an IF EXISTS that finds nothing, out of the
    // benchmark's output; errors still arrive through the result.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(conn, sql);
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "PgRecordsetBench: %s", PQresultErrorMessage(r));
    PQclear(r);
  }
  PQfinish(conn);
  return ok;
}

// ID, 4 integer, 5 double, 5 text (citext, as the server schema has them), 5 timestamp.
const char* kPgBenchTable = R"(
  CREATE EXTENSION IF NOT EXISTS citext;
  CREATE TABLE t (id integer PRIMARY KEY,
    i1 integer, i2 integer, i3 integer, i4 integer,
    d1 double precision, d2 double precision, d3 double precision, d4 double precision,
    d5 double precision,
    s1 citext, s2 citext, s3 citext, s4 citext, s5 citext,
    t1 timestamp(0), t2 timestamp(0), t3 timestamp(0), t4 timestamp(0), t5 timestamp(0));
  INSERT INTO t SELECT i, i, i * 2, i % 97, -i, i * 0.5, i / 3.0, i * 1.25, 1.0 / i, i % 13 + 0.1,
      'CODE' || lpad(i::text, 6, '0'), '名称' || i, '备注 ' || (i % 1000) || ' 行', 'fixed text',
      to_hex(i * 7919),
      timestamp '2020-01-01' + i * interval '1 minute',
      timestamp '2021-06-01' + i * interval '1 second',
      timestamp '1901-01-01',
      timestamp '2024-01-01' + (i % 365) * interval '1 day',
      timestamp '2000-02-29' + i * interval '1 hour'
    FROM generate_series(1, 100000) i;
  ANALYZE t;
)";

void BM_PgRecordsetOpenRs(benchmark::State& state) {
  DataLink db;
  db.DBType = 1;
  db.DBSource = gPgBenchPort.isEmpty() ? gPgBenchHost : gPgBenchHost + ":" + gPgBenchPort;
  db.DBName = gPgBenchDb;
  db.DBUser = gPgBenchUser;
  db.DBPwd = gPgBenchPassword;
  if (!db.Open()) {
    state.SkipWithError(db.LastError().toUtf8().constData());
    return;
  }
  // The connection is opened before the loop, so its cost stays out of the timing; releasing the
  // recordset at the end of each pass is inside it.
  for (auto _ : state) {
    RecordsetPtr rs = db.OpenRs("Select * From t");
    if (!rs || rs->RecordCount() != kPgBenchRows || rs->FieldCount() != kPgBenchCols) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(rs.get());
  }
  // Counts rows, not values: 3 iterations report 300,000 items.
  state.SetItemsProcessed(state.iterations() * kPgBenchRows);
}

void BM_PgBareLibpqLoop(benchmark::State& state) {
  PGconn* conn = PgBenchConnect(gPgBenchDb);
  if (PQstatus(conn) != CONNECTION_OK) {
    state.SkipWithError(PQerrorMessage(conn));
    PQfinish(conn);
    return;
  }
  for (auto _ : state) {
    // The final 0 asks for results in text format, which is why the numbers below are parsed from
    // characters.
    PGresult* r = PQexecParams(conn, "Select * From t", 0, nullptr, nullptr, nullptr, nullptr, 0);
    const int rows = PQntuples(r), n = PQnfields(r);
    std::vector<Oid> types(n);
    for (int c = 0; c < n; ++c) types[c] = PQftype(r, c);
    QList<QVariant> values;  // the recordset's own container, so only the layer is measured
    for (int i = 0; i < rows; ++i) {
      for (int c = 0; c < n; ++c) {
        if (PQgetisnull(r, i, c)) {
          values.emplace_back();
          continue;
        }
        // Points into the result's own memory, valid only until PQclear; each branch below
        // converts or copies it before then.
        const char* p = PQgetvalue(r, i, c);
        const int len = PQgetlength(r, i, c);
        switch (types[c]) {
          case 23: {  // int4
            int v = 0;
            std::from_chars(p, p + len, v);
            values.emplace_back(v);
            break;
          }
          case 701: {  // float8
            double d = 0;
            std::from_chars(p, p + len, d);
            values.emplace_back(d);
            break;
          }
          default:  // texts and timestamps, as text
            values.emplace_back(QString::fromUtf8(p, len));
            break;
        }
      }
    }
    // Freed before the row check so that the error path releases it too; a failed query has no
    // rows and ends there as a wrong result.
    PQclear(r);
    if (rows != kPgBenchRows) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(values.data());
  }
  PQfinish(conn);
  state.SetItemsProcessed(state.iterations() * kPgBenchRows);
}

// Wall time is used because the server works in another process, whose share this process's CPU
// time would miss.
BENCHMARK(BM_PgRecordsetOpenRs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 3.0);
BENCHMARK(BM_PgBareLibpqLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 3.0);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gPgBenchHost = qEnvironmentVariable("QX_PG_HOST");
  gPgBenchPort = qEnvironmentVariable("QX_PG_PORT");
  gPgBenchUser = qEnvironmentVariable("QX_PG_USER");
  gPgBenchPassword = qEnvironmentVariable("QX_PG_PASSWORD");
  if (gPgBenchHost.isEmpty() && gPgBenchPort.isEmpty()) {
    benchdata::Skipped(QStringLiteral("no PostgreSQL server given: set QX_PG_HOST and QX_PG_PORT (and QX_PG_USER), "
                                      "e.g. with eval \"$(scripts/pgtest.sh start)\""));
    return benchdata::ExitCode();
  }
  gPgBenchDb = QStringLiteral("qxbench_%1").arg(QCoreApplication::applicationPid());
  // A new database has to be created from an existing one, hence "postgres". On failure there is
  // nothing to drop yet.
  if (!PgBenchExec("postgres", QStringLiteral("CREATE DATABASE %1").arg(gPgBenchDb).toUtf8().constData()))
    return 1;
  int rc = 0;
  // From here on every outcome falls through to the drop below, including a failed table script.
  if (PgBenchExec(gPgBenchDb, kPgBenchTable)) {
    benchdata::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_PgRecordsetOpenRs", "Recordset", "BM_PgBareLibpqLoop",
                        "bare libpq loop", 1.5, kPgBenchRows, kPgBenchCols, false, " over loopback");
  } else {
    rc = 1;
  }
  benchmark::Shutdown();
  // Run from "postgres" because a database cannot be dropped over a connection to itself; FORCE
  // ends sessions still attached to it. The outcome does not change the exit code.
  PgBenchExec("postgres",
              QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(gPgBenchDb).toUtf8().constData());
  return rc ? rc : benchdata::ExitCode();
}
