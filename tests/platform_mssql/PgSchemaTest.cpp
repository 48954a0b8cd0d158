// The server databases made from the generated scripts: they hold what the stand-alone files
// hold, with the server's types, and load on a fresh server database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/PgFixture.h"

namespace {

const QString kDataDir = QStringLiteral(QX_BUILD_DATA_DIR);

// Every table of a stand-alone file with its columns and its number of rows, as
// "table:col,col,...:rows" (names in lower case, tables in name order).
QStringList SqliteTables(const QString& path) {
  QStringList out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {QStringLiteral("<cannot open %1>").arg(path)};
  }
  auto column = [&](const QString& sql) {
    QStringList values;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
    sqlite3_finalize(st);
    return values;
  };
  const QStringList tables = column(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY lower(name)"));
  for (const QString& t : tables) {
    const QStringList cols = column(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(t));
    const QStringList rows = column(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t));
    out << t + QLatin1Char(':') + cols.join(QLatin1Char(',')) + QLatin1Char(':') + rows.value(0);
  }
  sqlite3_close(db);
  return out;
}

// The same for the server database (qx_names, the server's own list of names, left out).
QStringList PgTables(PgScratchConn& conn) {
  QStringList out;
  const QStringList tables =
      conn.rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                               "AND table_type = 'BASE TABLE' AND table_name <> 'qx_names' ORDER BY table_name"))
          .split(QLatin1Char('|'), Qt::SkipEmptyParts);
  for (const QString& t : tables) {
    const QString cols = conn.rows(QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) "
                                                  "FROM information_schema.columns WHERE table_schema = 'public' "
                                                  "AND table_name = '%1'")
                                       .arg(t));
    const QString rows = conn.rows(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t));
    out << t + QLatin1Char(':') + cols + QLatin1Char(':') + rows;
  }
  return out;
}

TEST(PgSchema, DataFileScriptMakesWhatTheTemplateFileHolds) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb db(QStringLiteral("qx_mssql_df"));
  ASSERT_EQ(db.error(), QString());
  PgScratchConn conn(db.name());
  ASSERT_EQ(conn.exec(PgReadText(kDataDir + QStringLiteral("/pg/datafile.sql"))), QString());
  EXPECT_EQ(PgTables(conn), SqliteTables(kDataDir + QStringLiteral("/tmpqx.sys")));

  // The schema's spelling of the names, for the fields as the program reads them.
  EXPECT_EQ(conn.rows("SELECT name FROM qx_names WHERE lname IN ('pub_parmset', 'loginusername') ORDER BY lname"),
            "LoginUserName|Pub_ParmSet");

  // Texts ignore case and keep their length; dates default to the local time; the log numbers
  // its rows, also after a row given its number by the program.
  EXPECT_EQ(conn.exec("INSERT INTO Pub_ParmSet (Code, Value) VALUES ('CaseCode', 'x')"), QString());
  EXPECT_EQ(conn.rows("SELECT count(*) FROM Pub_ParmSet WHERE Code = 'casecode' AND Code LIKE 'CASE%'"), "1");
  EXPECT_NE(conn.exec(QStringLiteral("INSERT INTO Pub_ParmSet (Code) VALUES ('%1')").arg(QString(51, 'x'))),
            QString());
  EXPECT_EQ(conn.exec("INSERT INTO Sys_Log (ID, BillCode) VALUES (100, 'given')"), QString());
  EXPECT_EQ(conn.rows("INSERT INTO Sys_Log (BillCode) VALUES ('numbered') RETURNING ID"), "101");
  EXPECT_EQ(conn.rows("SELECT abs(extract(epoch FROM OccurTime - localtimestamp)) < 5 FROM Sys_Log WHERE ID = 101"),
            "t");
}

TEST(PgSchema, ManagerScriptMakesAnEmptyList) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb db(QStringLiteral("qx_mssql_mng"));
  ASSERT_EQ(db.error(), QString());
  PgScratchConn conn(db.name());
  ASSERT_EQ(conn.exec(PgReadText(kDataDir + QStringLiteral("/pg/dbmng.sql"))), QString());
  // The shipped file's row names a stand-alone file: the server's list starts empty.
  QStringList shipped = SqliteTables(kDataDir + QStringLiteral("/dbmng.sys"));
  ASSERT_EQ(shipped.size(), 1);
  shipped[0] = shipped[0].section(QLatin1Char(':'), 0, 1) + QStringLiteral(":0");
  EXPECT_EQ(PgTables(conn), shipped);
  // The server functions came with it.
  EXPECT_EQ(conn.rows("SELECT datediff('d', '2024-01-01', '2024-01-31'), len('ab ')"), "30,2");
}

// The generator on the configuration schema, whose yes/no columns and reserved names the
// server scripts do not carry yet.
TEST(PgSchema, GeneratorHandlesYesNoColumnsAndReservedNames) {
  QX_REQUIRE_PG_SERVER();
  const QString source = QStringLiteral(QX_TEST_SOURCE_DIR "/../data");
  QTemporaryDir tmp;
  const QString script = tmp.filePath(QStringLiteral("qxcfg.sql"));
  QStringList args{QStringLiteral("--dialect"), QStringLiteral("pg"), QStringLiteral("-o"), script,
                   QStringLiteral("--prelude"), source + QStringLiteral("/pg/functions.sql"), QStringLiteral("--schema"),
                   source + QStringLiteral("/common/Layout.sql"), source + QStringLiteral("/qxcfg/schema.sql"),
                   source + QStringLiteral("/common/Pub_TypeList.sql"),
                   QStringLiteral("--rows")};
  for (const QFileInfo& f : QDir(source + QStringLiteral("/qxcfg/rows")).entryInfoList({"*.sql"}, QDir::Files, QDir::Name))
    args << f.filePath();
  // A row as the row files write yes/no: -1 for yes.
  const QString extra = tmp.filePath(QStringLiteral("extra.sql"));
  {
    QFile f(extra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO GridDisp (ID, GridType, IsHidden, IsShow) VALUES (900001, 1, -1, 0);\n");
  }
  args << extra;
  QProcess mkdb;
  mkdb.setProcessChannelMode(QProcess::MergedChannels);
  mkdb.start(kDataDir + QStringLiteral("/../../tools/qxmkdb"), args);
  ASSERT_TRUE(mkdb.waitForFinished(60000));
  ASSERT_EQ(mkdb.exitCode(), 0) << mkdb.readAll().toStdString();

  PgScratchDb db(QStringLiteral("qx_mssql_cfg"));
  ASSERT_EQ(db.error(), QString());
  PgScratchConn conn(db.name());
  ASSERT_EQ(conn.exec(PgReadText(script)), QString());
  QStringList expected = SqliteTables(kDataDir + QStringLiteral("/qxcfg.sys"));
  for (QString& t : expected)
    if (t.startsWith(QLatin1String("griddisp:")))
      t = t.section(QLatin1Char(':'), 0, 1) + QLatin1Char(':') + QString::number(t.section(QLatin1Char(':'), 2).toInt() + 1);
  // Once the program has run from the build folder, RegPostion of its Data folder also holds
  // the window places it remembered; the server script carries the shipped rows only.
  const QStringList actual = PgTables(conn);
  for (QString& t : expected)
    if (t.startsWith(QLatin1String("regpostion:")))
      for (const QString& a : actual)
        if (a.section(QLatin1Char(':'), 0, 1) == t.section(QLatin1Char(':'), 0, 1)) t = a;
  EXPECT_EQ(actual, expected);  // RegPostion's column "left" included
  // Yes is 1 on the server, whatever the row files wrote.
  const QStringList yesNo =
      conn.rows("SELECT table_name || '.' || column_name FROM information_schema.columns "
                "WHERE domain_name = 'yesno' AND table_schema = 'public'")
          .split(QLatin1Char('|'), Qt::SkipEmptyParts);
  ASSERT_FALSE(yesNo.isEmpty());
  for (const QString& c : yesNo)
    EXPECT_EQ(conn.rows(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (0, 1)")
                            .arg(c.section('.', 0, 0), c.section('.', 1))),
              "0")
        << c.toStdString();
  EXPECT_EQ(conn.rows("SELECT IsHidden, IsShow FROM GridDisp WHERE ID = 900001"), "1,0");
}

}  // namespace
