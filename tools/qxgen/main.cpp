// qxgen: generated staff records for benchmarks and trials.
//
//   qxgen --rows N --template Data/tmpqx.sys --out FILE      a data file made from the template
//   qxgen --rows N --pg HOST[:PORT] --user U [--password P] --db NAME --script Data/pg/datafile.sql
//                                                           a server data database (made anew)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "PersonnelGen.h"
#include "platform/db/PgBackend.h"
#include "platform/db/SqliteBackend.h"

// Both modes fill the same ConnectParams and Backend pointer, so opening and generating are shared
// from there on. The exit code is 2 when --out or --template is absent, 1 when a step fails and 0
// once the rows are written.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Gives the argument after the first occurrence of the name, or an empty string when the name is
  // absent or comes last, so callers test isEmpty() for "not given".
  auto option = [&](const char* name) {
    const int i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  qxgen::PersonnelOptions o;
  o.rows = option("--rows").isEmpty() ? 1000 : option("--rows").toLong();
  if (!option("--seed").isEmpty()) o.seed = option("--seed").toUInt();
  QString error;
  qxdb::ConnectParams params;
  std::unique_ptr<qxdb::Backend> backend;
  if (!option("--pg").isEmpty()) {
    if (!qxgen::MakePgDataDatabase(option("--pg"), option("--user"), option("--password"),
                                   option("--db"), option("--script"), &error)) {
      std::fprintf(stderr, "qxgen: %s\n", qPrintable(error));
      return 1;
    }
    params.type = 1;
    params.source = option("--pg");
    params.name = option("--db");
    params.user = option("--user");
    params.password = option("--password");
    backend = std::make_unique<qxdb::PgBackend>();
  } else {
    const QString out = option("--out"), tmpl = option("--template");
    if (out.isEmpty() || tmpl.isEmpty()) {
      std::fprintf(stderr, "usage: qxgen --rows N --template TEMPLATE --out FILE\n"
                           "       qxgen --rows N --pg HOST[:PORT] --user U --db NAME --script SQL\n");
      return 2;
    }
    // QFile::copy does not overwrite an existing file, so the old output has to go first.
    QFile::remove(out);
    if (!QFile::copy(tmpl, out)) {
      std::fprintf(stderr, "qxgen: cannot copy %s to %s\n", qPrintable(tmpl), qPrintable(out));
      return 1;
    }
    // QFile::copy carries over the template's permissions; a read-only template would otherwise
    // give a data file that cannot be written.
    QFile(out).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    params.source = out;
    backend = std::make_unique<qxdb::SqliteBackend>();
  }
  if (!backend->open(params, &error)) {
    std::fprintf(stderr, "qxgen: %s\n", qPrintable(error));
    return 1;
  }
  // Started after the database is open, so the reported seconds leave out copying the template or
  // creating the server database.
  QElapsedTimer timer;
  timer.start();
  if (!qxgen::GeneratePersonnel(*backend, o, &error)) {
    std::fprintf(stderr, "qxgen: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("%ld staff rows written in %.1f s\n", o.rows, timer.elapsed() / 1000.0);
  return 0;
}
