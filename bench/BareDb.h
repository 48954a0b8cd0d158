#pragma once
// What the bill benchmarks share: their data file on either engine (a copy of the shipped
// template; a database made from the shipped server script when QX_PG_HOST/QX_PG_PORT name a
// server), and the bare side: statements written straight on the engine's API (sqlite3,
// libpq), prepared by name and run with values, with no layer of the program between.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "platform/db/DataLink.h"

namespace benchdata {

// The one interface the bare run needs of an engine: prepared statements by name, run with
// values, giving the first row's numbers.
class BareDb {
 public:
  virtual ~BareDb() = default;
  virtual bool prepare(int name, const QString& sql) = 0;
  virtual bool run(int name, const QVariantList& params, std::vector<double>* row = nullptr) = 0;
  virtual bool exec(const char* sql) = 0;
};

class BareSqlite : public BareDb {
 public:
  explicit BareSqlite(const QString& file) {
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // The program's open reads the file's schema (it checks that the file is a database), so
    // the bare connection reads it too before any time is taken.
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  ~BareSqlite() override {
    for (sqlite3_stmt* st : st_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  bool prepare(int name, const QString& sql) override {
    if (int(st_.size()) <= name) st_.resize(name + 1, nullptr);
    return sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st_[name], nullptr) == SQLITE_OK;
  }
  bool run(int name, const QVariantList& params, std::vector<double>* row) override {
    sqlite3_stmt* st = st_[name];
    for (int i = 0; i < params.size(); ++i) {
      const QVariant& v = params[i];
      if (v.isNull()) {
        sqlite3_bind_null(st, i + 1);
      } else if (v.typeId() == QMetaType::Int) {
        sqlite3_bind_int(st, i + 1, v.toInt());
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i + 1, v.toDouble());
      } else {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      }
    }
    int rc = sqlite3_step(st);
    if (row) {
      row->clear();
      if (rc == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) row->push_back(sqlite3_column_double(st, c));
      while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  }
  bool exec(const char* sql) override { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> st_;
};

class BarePg : public BareDb {
 public:
  BarePg(const QString& host, const QString& port, const QString& user, const QString& password, const QString& database)
      : conn_(PgConnect(host, port, user, password, database)) {}
  ~BarePg() override { PQfinish(conn_); }
  bool prepare(int name, const QString& sql) override {
    // "?" marks become $1, $2 ...
    QString text;
    int n = 0;
    for (QChar c : sql) text += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(c);
    PGresult* r = PQprepare(conn_, QByteArray::number(name).constData(), text.toUtf8().constData(), 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) std::fprintf(stderr, "bare statements: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
  }
  bool run(int name, const QVariantList& params, std::vector<double>* row) override {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const QVariant& v : params) {
      if (v.isNull()) {
        texts.emplace_back();
        values.push_back(nullptr);
        continue;
      }
      texts.push_back(v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17) : v.toString().toUtf8());
      values.push_back(texts.back().constData());
    }
    PGresult* r = PQexecPrepared(conn_, QByteArray::number(name).constData(), int(values.size()), values.data(), nullptr,
                                 nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (row) {
      row->clear();
      if (status == PGRES_TUPLES_OK && PQntuples(r) > 0)
        for (int c = 0; c < PQnfields(r); ++c) row->push_back(std::atof(PQgetvalue(r, 0, c)));
    }
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "bare statements: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
  }
  bool exec(const char* sql) override {
    PGresult* r = PQexec(conn_, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
  }

 private:
  PGconn* conn_ = nullptr;
};

// After a bulk load: the engine's statistics; on the server also a VACUUM, which marks the new
// rows visible once and for all. Without it the server's own vacuum, which a load of this size
// sets off a minute later, runs in the middle of the measurements, and the first reads of each
// row pay for settling it.
inline bool SettleAfterLoad(DataLink& db) {
  return db.ExecuteBound(db.OnServer() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"), {});
}

// The operation and its bare statements are measured in short repetitions run in a shuffled
// order, so that a machine that gets busier or quieter during the run weighs on both sides
// alike; each side's time is the median of its repetitions. The order is shuffled unless the
// command line says otherwise; Initialize is benchmark::Initialize.
inline void InitializeInterleaved(int* argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static std::vector<char*> args;
  args.assign(argv, argv + *argc);
  args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  // What Initialize did not take stays for ReportUnrecognizedArguments.
  *argc = count;
  for (int i = 0; i < count; ++i) argv[i] = args[i];
}

// One side of a comparison, registered to run in repetitions (five unless told) of a few cold
// iterations, reported by its aggregates (the median the ratio takes).
inline void RegisterRepeated(const char* name, void (*fn)(benchmark::State&), int iterations, int repetitions = 5) {
  benchmark::RegisterBenchmark(name, fn)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(iterations)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true);
}

class MedianReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred) {
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
        cpuTimes[r.run_name.function_name] = r.GetAdjustedCPUTime();
      }
  }
};

// The data file of a bill benchmark on both engines.
class BillBenchData {
 public:
  enum Engine { File, Server };

  // A copy of the shipped template in a temporary folder; false after a message.
  bool makeFile(const char* bench) {
    file_ = dir_.filePath(QStringLiteral("bills.sys"));
    if (dir_.isValid() && QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), file_) &&
        QFile(file_).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
      return true;
    std::fprintf(stderr, "%s: cannot make the bills data file\n", bench);
    return false;
  }
  // A database of the server the environment names, made from the shipped server script; false
  // (after a message) without a server or when it cannot be made.
  bool makeServer(const char* bench) {
    host_ = qEnvironmentVariable("QX_PG_HOST");
    port_ = qEnvironmentVariable("QX_PG_PORT");
    user_ = qEnvironmentVariable("QX_PG_USER");
    password_ = qEnvironmentVariable("QX_PG_PASSWORD");
    if (host_.isEmpty() && port_.isEmpty()) {
      benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
      return false;
    }
    database_ = QStringLiteral("qx%1_%2").arg(QString::fromLatin1(bench).toLower()).arg(QCoreApplication::applicationPid());
    QFile script(QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"));
    made_ = admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database_));
    if (made_ && script.open(QIODevice::ReadOnly) && BarePg(host_, port_, user_, password_, database_).exec(script.readAll().constData()))
      return true;
    std::fprintf(stderr, "%s: the server data file could not be made\n", bench);
    return false;
  }
  ~BillBenchData() {
    if (made_) admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
  }

  // A new connection of the program to the data file; null after a message.
  std::shared_ptr<DataLink> link(Engine engine) const {
    auto link = std::make_shared<DataLink>();
    if (engine == File) {
      link->DBSource = file_;
    } else {
      pointAt(*link, database_);
    }
    if (link->Open()) return link;
    std::fprintf(stderr, "%s\n", link->LastError().toUtf8().constData());
    return nullptr;
  }
  // A new connection of the program to the server database through 127.0.0.1:port (a relay in
  // front of the server); null after a message.
  std::shared_ptr<DataLink> linkThrough(int port) const {
    auto link = std::make_shared<DataLink>();
    pointAt(*link, database_);
    link->DBSource = QStringLiteral("127.0.0.1:%1").arg(port);
    if (link->Open()) return link;
    std::fprintf(stderr, "%s\n", link->LastError().toUtf8().constData());
    return nullptr;
  }
  // The server's port on loopback, as the environment names it.
  int serverPort() const { return port_.toInt(); }
  // A new bare connection to it.
  std::unique_ptr<BareDb> bare(Engine engine) const {
    if (engine == File) return std::make_unique<BareSqlite>(file_);
    return std::make_unique<BarePg>(host_, port_, user_, password_, database_);
  }

  // The data file's path and the server database's name.
  const QString& file() const { return file_; }
  const QString& database() const { return database_; }
  // Points a DataLink at a database of the server (not opened).
  void pointAt(DataLink& link, const QString& database) const {
    link.DBType = 1;
    link.DBSource = port_.isEmpty() ? host_ : host_ + QLatin1Char(':') + port_;
    link.DBName = database;
    link.DBUser = user_;
    link.DBPwd = password_;
  }
  // Runs a statement on the server's own database (making or dropping databases).
  bool admin(const QString& sql) const {
    DataLink admin;
    pointAt(admin, QStringLiteral("postgres"));
    return admin.Open() && admin.ExecuteBound(sql, {});
  }

 private:
  QTemporaryDir dir_;
  QString file_, host_, port_, user_, password_, database_;
  bool made_ = false;
};

}  // namespace benchdata
