// The databases shipped in bin/Data, checked with the SQLite C API the way the program reads
// them, and the generator that builds them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <ctime>
#include <string>
#include <vector>

namespace {

// The directory is fixed at compile time by the QX_BUILD_DATA_DIR macro, which must expand to a
// string. DataFile("dbmng.sys") gives that directory followed by "/dbmng.sys".
std::string DataFile(const char* name) {
  std::string path = QX_BUILD_DATA_DIR;
  path += '/';
  path += name;
  return path;
}

// Owns one SQLite connection for the length of a scope. The constructor reports a failed open
// through ok() and error() instead of throwing, so a test asks ok() first where it wants a clear
// message. The destructor closes the handle, so two objects must not hold the same one.
class Db {
 public:
  // Read-only is the default because the tests look at the shipped files themselves. Neither flag
  // set contains SQLITE_OPEN_CREATE, so a missing file is an error and not a new, empty database.
  explicit Db(const std::string& path, bool readOnly = true) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // SQLite normally hands out a handle even when the open fails, which is why the message can be
    // read from db_ here. It also reads the file lazily: one that is no database at all can pass
    // this call and fail at the first statement.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) error_ = sqlite3_errmsg(db_);
  }
  // Closing a null handle does nothing, and a handle from a failed open has to be closed too. A
  // statement still open would make the close fail, so the methods below finalize theirs before
  // they return.
  ~Db() { sqlite3_close(db_); }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Compiles a statement; empty text on success, else the engine's message.
  std::string prepareError(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    // Compiling resolves the table and column names without running anything. The -1 reads the
    // text up to its terminating zero, and only the first statement in it is compiled.
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    // After a failed prepare st is still null. Finalizing null does nothing and leaves the
    // connection's message in place for the next line.
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
  }
  // The declared type of one column as a query on it reports it (what the recordset reads).
  std::string declType(const std::string& table, const std::string& column) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<prepare failed>";
    // The declared type is known once the statement is compiled, so no row is needed and an empty
    // table answers as well. The names go into the text unquoted and must be plain identifiers.
    if (sqlite3_prepare_v2(db_, ("SELECT " + column + " FROM " + table).c_str(), -1, &st, nullptr) ==
        SQLITE_OK) {
      // SQLite returns null for an expression or a column declared without a type. That becomes an
      // empty text, which stays distinct from "<prepare failed>".
      const char* t = sqlite3_column_decltype(st, 0);
      out = t ? t : "";
    }
    sqlite3_finalize(st);
    return out;
  }
  // The first column of the first row as text; "<none>" without a row, "<error>" on failure.
  std::string scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    // Stays in place when the prepare fails or the step ends in anything but a row or the normal
    // end.
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        // SQLite converts the value to text, so callers compare counts and versions with strings
        // such as "1". The pointer belongs to the statement, so the text is copied into out before
        // the finalize below. An SQL NULL comes back as "<null>", which differs from a missing
        // row.
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "<null>";
      } else if (rc == SQLITE_DONE) {
        out = "<none>";
      }
    }
    sqlite3_finalize(st);
    return out;
  }
  // Runs the whole text and drops rows and message; only success is reported. A write needs a Db
  // opened with readOnly false.
  bool exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
  // Set by the constructor alone. A statement that fails later does not change it, so ok() speaks
  // of the open and of nothing after it.
  std::string error_;
};

const char* const kAllFiles[] = {"qxcfg.sys", "qxLan.sys", "tmpqx.sys", "dbmng.sys", "qxrecordsData.sys"};

TEST(ShippedDatabases, EveryFileOpens) {
  for (const char* f : kAllFiles) {
    Db db(DataFile(f));
    ASSERT_TRUE(db.ok()) << f << ": " << db.error();
    // A sound file answers with the single row "ok"; otherwise the first row describes a problem
    // and appears in the failure text. This is also the first real read of the file, so it catches
    // what the lazy open lets through.
    EXPECT_EQ(db.scalar("PRAGMA integrity_check"), "ok") << f;
  }
}

// One SELECT to be compiled: the column list is pasted as it stands between SELECT and FROM, so it
// must be valid SQL.
struct TableColumns {
  const char* file;
  const char* table;
  const char* columns;  // comma-separated, as the start-up code names them
};

// The tables and columns that start-up, login and the grid cache read or write.
const TableColumns kStartupColumns[] = {
    {"qxcfg.sys", "DBInfo", "DBSysVer, DBVer"},
    {"qxcfg.sys", "SysVer", "ValueF"},
    {"qxcfg.sys", "SysInfo", "ValueF"},
    {"qxcfg.sys", "SoftParm",
     "SoftID, Caption, GridType, TableGroup, TableName, StrIndex, StrNavIndex, RoleStrIndex, "
     "StrGridListIndex, RptStrIndex, DftDBMtlFile, TableColor, DftCfgFile, ColorObjID, DBIDIndex, "
     "FLowIndex, CheckList"},
    {"qxcfg.sys", "GridList",
     "GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList"},
    {"qxcfg.sys", "GridDisp",
     "ID, GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, OrderNo, SqlNo, "
     "SQLFlag, SortMode, TotalFunc, EditType, FlagC, DBNotExist"},
    {"qxcfg.sys", "AnlyList", "ID, ParentID, IsHide"},
    {"qxcfg.sys", "RegPostion", "Name, State, Left, Top, Width, Height"},
    {"qxcfg.sys", "OrderList", "ID"},
    {"qxcfg.sys", "OrderField", "ID, ObjID"},
    {"qxcfg.sys", "DBTblList", "ID"},
    {"qxcfg.sys", "DBTblField", "ID, ObjID"},
    {"qxLan.sys", "FrmList", "ID, Code, Name, OrderNo"},
    {"qxLan.sys", "FrmDetail", "ID, ObjID, Code, Name, Caption, Title, OrderNo"},
    {"dbmng.sys", "DBList", "DBName, ChineseName, DBSource, CreateTime, IsDft"},
    {"tmpqx.sys", "Pub_ParmSet", "ParentID, ID, Code, Name, OrderNo, Value, IsSys"},
    {"tmpqx.sys", "Sys_DBInfo", "DBVer"},
    {"tmpqx.sys", "Sys_Info", "ID, Code, Name, Cont, IsOrg"},
    {"tmpqx.sys", "Sys_Log",
     "ID, BillCode, Action, Operation, LoginUserName, ComputerName, ComputerIP, ComputerUser, "
     "Resultion, OccurTime, TJYear, TJMonth, FlagL, FlagO"},
    {"tmpqx.sys", "RS_Employee", "ID, GroupID, OrderNo, Name, NewDepartMent"},
    {"tmpqx.sys", "Pub_TypeList", "ID, Code, tblName, DataField, NotDropDown, GridType, OrderNo"},
    {"tmpqx.sys", "Pub_TypeDetail", "ID, ObjID, Code, Name, BackColor, OrderNo"},
};

TEST(ShippedDatabases, StartupTablesHaveTheirColumns) {
  for (const TableColumns& c : kStartupColumns) {
    Db db(DataFile(c.file));
    ASSERT_TRUE(db.ok()) << c.file;
    // One statement covers the whole column list of an entry. A missing table or column makes the
    // prepare fail, and the engine's message, which names it, is compared with the empty text and
    // so printed.
    EXPECT_EQ(db.prepareError(std::string("SELECT ") + c.columns + " FROM " + c.table), "")
        << c.file << " " << c.table;
  }
}

// Statements as the program runs them, where keywords used as names, the join view and
// sub-selects must compile.
TEST(ShippedDatabases, StatementsOfTheStartupCompile) {
  // File and statement. The texts keep their odd spacing and capitals, and bare names such as Key,
  // Row, Left and State have to pass SQLite's parser as column names.
  const std::pair<const char*, const char*> cases[] = {
      {"qxcfg.sys", "Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "},
      {"qxcfg.sys", "Update AnlyList Set IsHide=0 Where IsHide Is Null"},
      {"qxcfg.sys", "Select * From GridDisp Where GridType=12  And SqlNo >0 Order By SqlNo"},
      {"qxcfg.sys", "Update GridDisp Set Width =900 Where Key ='Code' And GridType =12"},
      {"qxcfg.sys", "Select * From OrderListField  Where ObjID=1 Order By Row,Col"},
      {"qxcfg.sys",
       "SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = "
       "DBTblField.ObjID  Where DBTblField.ObjID=1 Order By Row,Col"},
      {"qxcfg.sys", "Update RegPostion Set State=0, Left=1, Top=2, Width=3, Height=4 Where Name='frmMain'"},
      {"qxcfg.sys", "Select * From AreaCity Where ObjID=1 Order By OrderNo"},
      {"tmpqx.sys", "Select * From Pub_ParmSet Where ParentID>=0 Order By ID"},
      {"tmpqx.sys", "Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"},
      {"tmpqx.sys",
       "Select * From Sys_Log Where  LoginUserName='a' And Resultion='1'  And Action='Login'   And "
       "BillCode>'2024-01-01 00:00:00'  Order By BillCode"},
      {"tmpqx.sys", "Update Sys_Info Set Cont='' Where Code='Mobile'"},
      {"dbmng.sys", "Update DBList Set IsDft= 1 Where DBName='qxrecordsData'"},
  };
  for (const auto& [file, sql] : cases) {
    // The read-only connection is enough for the Update cases too, since prepareError compiles
    // them and does not step them.
    Db db(DataFile(file));
    ASSERT_TRUE(db.ok()) << file;
    EXPECT_EQ(db.prepareError(sql), "") << file << ": " << sql;
  }
}

// The recordset layer derives field types from the declared type text.
TEST(ShippedDatabases, DeclaredTypesSurvive) {
  struct Case {
    const char* file;
    const char* table;
    const char* column;
    const char* declType;
  };
  // The text must match to the letter, length included: VARCHAR(50) in place of VARCHAR(250)
  // fails.
  const Case cases[] = {
      {"qxcfg.sys", "GridDisp", "IsHidden", "BOOLEAN"},
      {"qxcfg.sys", "GridDisp", "ID", "INTEGER"},  // auto-numbered
      {"qxcfg.sys", "GridDisp", "Name", "VARCHAR(250)"},
      {"qxcfg.sys", "GridDisp", "SortMode", "VARCHAR(50)"},
      {"qxcfg.sys", "GridDisp", "Width", "INT"},
      {"qxcfg.sys", "AnlyList", "SqlQuery", "TEXT"},
      {"qxcfg.sys", "OrderListField", "lblWidth", "INT"},  // through the view
      {"tmpqx.sys", "Pub_ParmSet", "Value", "TEXT"},
      {"tmpqx.sys", "Pub_ParmSet", "Code", "VARCHAR(50)"},
      {"tmpqx.sys", "Sys_Log", "OccurTime", "DATETIME"},
      {"tmpqx.sys", "Pub_TypeDetail", "Agio", "DOUBLE"},
      {"dbmng.sys", "DBList", "CreateTime", "DATETIME"},
  };
  for (const Case& c : cases) {
    Db db(DataFile(c.file));
    ASSERT_TRUE(db.ok()) << c.file;
    // For a plain column of a view SQLite reports the type of the table column behind it, which is
    // how lblWidth of OrderListField can answer INT.
    EXPECT_EQ(db.declType(c.table, c.column), c.declType) << c.file << " " << c.table << "." << c.column;
  }
}

// SQLite compares text by bytes unless a column is declared with another collation, so these
// counts are 1 only if the columns carry NOCASE. That collation folds the ASCII letters and no
// others.
TEST(ShippedDatabases, TextComparesWithoutCase) {
  Db cfg(DataFile("qxcfg.sys"));
  // The opens in this test are not asserted: a query that cannot run gives "<error>", which
  // differs from the expected "1" as well.
  EXPECT_EQ(cfg.scalar("select count(*) from SoftParm where SoftID = 17 And TableName = 'RS_EMPLOYEE'"), "1");
  Db mng(DataFile("dbmng.sys"));
  EXPECT_EQ(mng.scalar("select count(*) from DBList where DBName = 'QXRECORDSDATA'"), "1");
  Db data(DataFile("tmpqx.sys"));
  EXPECT_EQ(data.scalar("select count(*) from Pub_ParmSet where Code = 'moneylen'"), "1");
}

// A fresh installation: the start-up skips its schema patches, every versioned layout column
// is read, the one-time layout copy counts as done, and module 17 and its grids can be read.
TEST(ShippedDatabases, ConfigurationRowsOfAFreshInstall) {
  Db cfg(DataFile("qxcfg.sys"));
  ASSERT_TRUE(cfg.ok());
  EXPECT_EQ(cfg.scalar("select max(DBSysVer) from DBInfo"), "2");  // patches act on 0 and 1
  // Compared as a number, so later versions pass. On an empty table max() yields NULL, scalar()
  // returns "<null>", and std::stoi throws, which ends the test as a failure.
  EXPECT_GE(std::stoi(cfg.scalar("select max(ValueF) from SysVer")), 7);
  EXPECT_EQ(cfg.scalar("select ValueF from SysInfo"), "1");
  EXPECT_EQ(cfg.scalar("select Caption from SoftParm where SoftID=17"), "人事档案管理系统");
  const std::string index = cfg.scalar("select StrGridListIndex from SoftParm where SoftID=17");
  EXPECT_EQ(cfg.prepareError("Select * From GridList Where SoftID In (" + index + ") Order By GridType"), "");
}

// A layout's Cols counts label and field columns alike, so every field it places stands within
// them; "自动填充" would otherwise rebuild the form with fewer columns than it shows.
TEST(ShippedDatabases, LayoutsDeclareTheColumnsTheirFieldsUse) {
  Db cfg(DataFile("qxcfg.sys"));
  ASSERT_TRUE(cfg.ok());
  // The inner query picks layouts whose rightmost field lies beyond Cols: Cols 4 with a field in
  // column 6 is listed. With no such layout group_concat has nothing to join and gives NULL, hence
  // "<null>"; otherwise the failure shows the IDs. Layouts without fields drop out in the join.
  EXPECT_EQ(cfg.scalar("select group_concat(ID) from (select l.ID from DBTblList l join DBTblField f on "
                       "f.ObjID=l.ID group by l.ID, l.Cols having max(f.Col) > l.Cols)"),
            "<null>");
}

TEST(ShippedDatabases, ManagerListsTheDefaultDataFile) {
  Db mng(DataFile("dbmng.sys"));
  ASSERT_TRUE(mng.ok());
  EXPECT_EQ(mng.scalar("select DBSource from DBList where IsDft=1"), "qxrecordsData.sys");
  // scalar() reads just the first row, so the line above means something only if there is exactly
  // one default.
  EXPECT_EQ(mng.scalar("select count(*) from DBList where IsDft=1"), "1");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(DataFile("qxrecordsData.sys"))));
}

TEST(ShippedDatabases, DataFilesCarryVersionAndDefaultParameters) {
  // Both files are held to the same figures, so a changed version or parameter count has to reach
  // the two of them and this test.
  for (const char* f : {"tmpqx.sys", "qxrecordsData.sys"}) {
    Db db(DataFile(f));
    ASSERT_TRUE(db.ok()) << f;
    // A version table without rows would give "<null>" and a missing table "<error>"; neither
    // passes as a version.
    EXPECT_EQ(db.scalar("select max(DBVer) from Sys_DBInfo"), "19") << f;
    EXPECT_EQ(db.scalar("select count(*) from Pub_ParmSet where ParentID=1"), "9") << f;
    EXPECT_EQ(db.scalar("select Value from Pub_ParmSet where Code='AmountLen'"), "2") << f;
  }
}

TEST(ShippedDatabases, DefaultDataFileHasTheTemplateSchema) {
  // Joins type, name and creation text of the schema objects into one string. The sorted
  // sub-select keeps a different creation order from counting as a difference. Indexes that SQLite
  // makes by itself have a NULL sql, which makes their whole entry NULL, and group_concat skips
  // it.
  const std::string sql = "select group_concat(type || ' ' || name || ' ' || sql, ';') from "
                          "(select * from sqlite_master order by type, name)";
  Db tmp(DataFile("tmpqx.sys"));
  Db dft(DataFile("qxrecordsData.sys"));
  const std::string a = tmp.scalar(sql);
  // If the query failed on both files, two equal "<error>" texts would satisfy the comparison
  // below.
  EXPECT_NE(a, "<error>");
  EXPECT_EQ(a, dft.scalar(sql));
}

// The log writer sets neither ID nor OccurTime: the table numbers the row and stamps it with
// the local time as 'yyyy-MM-dd HH:mm:ss' text (so text order is time order).
TEST(ShippedDatabases, LogRowGetsIdAndLocalTime) {
  // The test writes, so it works on a copy in a directory that is removed at the end.
  QTemporaryDir dir;
  const QString copy = dir.filePath("data.sys");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(DataFile("tmpqx.sys")), copy));
  // QFile::copy takes the permissions of the source along. A read-only source would give a copy
  // that cannot be opened for writing.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  Db db(copy.toStdString(), false);
  ASSERT_TRUE(db.ok());
  // A zone away from UTC, so that a UTC stamp cannot pass for local time.
  const QByteArray oldTz = qgetenv("TZ");
  // POSIX counts the offset westward, so "CST-8" lies eight hours east of UTC.
  qputenv("TZ", "CST-8");
  // Makes the C library read TZ again; SQLite's 'localtime' goes through that library.
  tzset();
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ASSERT_TRUE(db.exec("INSERT INTO Sys_Log (BillCode, Action) VALUES ('x', 'Login')"));
  ASSERT_TRUE(db.exec("INSERT INTO Sys_Log (BillCode, Action) VALUES ('y', 'Login')"));
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  // qgetenv returns a null array for an unset variable and an empty one for an empty value, so an
  // unset TZ is unset again and not left as an empty text.
  if (oldTz.isNull()) qunsetenv("TZ"); else qputenv("TZ", oldTz);
  tzset();
  // The second row gets 2, so numbering starts at 1: the shipped log has to be empty.
  EXPECT_EQ(db.scalar("select ID from Sys_Log where BillCode='y'"), "2");
  const QString stamp = QString::fromStdString(db.scalar("select OccurTime from Sys_Log where BillCode='x'"));
  const QDateTime t = QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm:ss");
  ASSERT_TRUE(t.isValid()) << stamp.toStdString();
  // The stamp has whole seconds, so the lower bound is cut to a whole second too. An insert at
  // 10:00:05.700 is stamped 10:00:05, while before is 10:00:04.700 and is cut to 10:00:04.000.
  EXPECT_TRUE(t >= before.addMSecs(-before.time().msec()) && t <= after) << stamp.toStdString();
  // The insert does not name FlagO, so the 0 must come from the column's default.
  EXPECT_EQ(db.scalar("select FlagO from Sys_Log where BillCode='x'"), "0");
}

#ifdef QX_MKDB_PATH

// The starting -1 means that the tool did not start, did not end in time or crashed, so it cannot
// be taken for the exit codes 0 and 1 the tests expect.
struct MkdbRun {
  int exitCode = -1;
  QString errors;
};

// Runs the generator and waits up to 30 seconds. On a timeout or a failed start the result keeps
// -1 and an empty error text.
MkdbRun RunMkdb(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(QX_MKDB_PATH), args);
  MkdbRun r;
  if (!p.waitForFinished(30000)) return r;
  // After a crash exitCode() has no useful value, so it is replaced.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.errors = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. WriteOnly truncates, so
// a second call replaces the text, and the file is closed on return, before the tool is started.
void WriteText(const QString& path, const char* text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A broken input fails the build with the file and line, and leaves no output behind.
TEST(Mkdb, RejectsBrokenInputNamingFileAndLine) {
  struct Case {
    const char* name;
    const char* schema;
    const char* rows;
    const char* where;  // "schema:N" or "rows:N"
    const char* message;
  };
  const Case cases[] = {
      {"unknown type", "CREATE TABLE A (\n  ID INT,\n  N VARCHR(5)\n);\n", "", "schema:3", "VARCHR"},
      {"missing comma", "CREATE TABLE A (\n  ID INT\n  N INT\n);\n", "", "schema:3", "near 'N'"},
      {"bad view", "CREATE TABLE A (ID INT);\n\nCREATE VIEW V AS SELECT Nope FROM A;\n", "", "schema:3",
       "Nope"},
      {"auto key on text", "CREATE TABLE A (ID VARCHAR(9) PRIMARY KEY AUTOINCREMENT);\n", "", "schema:1",
       "AUTOINCREMENT"},
      {"unknown column in a row", "CREATE TABLE A (ID INT, N TEXT);\n",
       "INSERT INTO A (ID, N) VALUES (1, 'a;b');\n-- next\nINSERT INTO A (ID, M) VALUES (2, 'x');\n",
       "rows:3", "no column named M"},
      {"not an insert", "CREATE TABLE A (ID INT);\n", "INSERT INTO A (ID) VALUES (1);\nDELETE FROM A;\n",
       "rows:2", "INSERT"},
      {"unterminated string", "CREATE TABLE A (ID INT, N TEXT);\n",
       "INSERT INTO A (ID, N) VALUES (1, 'ok');\nINSERT INTO A (ID, N) VALUES (2, 'open);\n", "rows:2",
       "unterminated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory per case, so a file left by one case cannot show up in the next.
    QTemporaryDir dir;
    const QString schema = dir.filePath("schema.sql"), rows = dir.filePath("rows.sql");
    const QString out = dir.filePath("out.sys");
    WriteText(schema, c.schema);
    WriteText(rows, c.rows);
    const MkdbRun r = RunMkdb({"-o", out, "--schema", schema, "--rows", rows});
    EXPECT_EQ(r.exitCode, 1);
    const QString where = QString::fromLatin1(c.where);
    const QString file = where.startsWith("schema") ? schema : rows;
    // section(':', 1) takes what follows the first colon: "schema:3" becomes the path of
    // schema.sql followed by ":3: error: ". The check below wants this at the very start of the
    // error output.
    const QString expected = file + ":" + where.section(':', 1) + ": error: ";
    EXPECT_TRUE(r.errors.startsWith(expected)) << r.errors.toStdString() << "\nexpected " << expected.toStdString();
    EXPECT_TRUE(r.errors.contains(QLatin1String(c.message))) << r.errors.toStdString();
    // The pattern ends in a star so that a temporary file named after the output, such as out.sys
    // with a suffix, counts as left behind too.
    EXPECT_EQ(QDir(dir.path()).entryList({"out.sys*"}, QDir::Files), QStringList()) << "output left behind";
  }
}

// A failed rebuild keeps the last good file; a good one replaces it.
TEST(Mkdb, ReplacesTheOutputOnlyWhenTheBuildSucceeds) {
  QTemporaryDir dir;
  const QString schema = dir.filePath("schema.sql"), rows = dir.filePath("rows.sql");
  const QString out = dir.filePath("out.sys");
  WriteText(schema, "CREATE TABLE A (ID INT PRIMARY KEY, N VARCHAR(20) DEFAULT 'x');\n");
  WriteText(rows, "INSERT INTO A (ID) VALUES (1);\n");
  ASSERT_EQ(RunMkdb({"-o", out, "--schema", schema, "--rows", rows}).exitCode, 0);
  {
    // The inner block closes this connection before the second run, so the tool does not meet a
    // file the test still holds open.
    Db db(out.toStdString());
    // The insert gave only an ID, so "x" is the column's default taken from the schema.
    EXPECT_EQ(db.scalar("select N from A where ID=1"), "x");
  }
  // The first row is fine and the second repeats its primary key, so the build fails after some
  // data has already gone in.
  WriteText(rows, "INSERT INTO A (ID) VALUES (2);\nINSERT INTO A (ID) VALUES (2);\n");
  EXPECT_EQ(RunMkdb({"-o", out, "--schema", schema, "--rows", rows}).exitCode, 1);
  Db db(out.toStdString());
  // The old row 1 must be there alone; a 2 would mean that part of the failed build reached the
  // output.
  EXPECT_EQ(db.scalar("select group_concat(ID) from A"), "1");
}

TEST(Mkdb, PrintsSqliteDdl) {
  QTemporaryDir dir;
  const QString schema = dir.filePath("schema.sql");
  WriteText(schema,
            "CREATE TABLE T (ID INT PRIMARY KEY AUTOINCREMENT, Code VARCHAR(50) NOT NULL, Memo TEXT,\n"
            "  Flag BOOLEAN DEFAULT -1, Price DECIMAL(18,4) DEFAULT 0, At DATETIME DEFAULT CURRENT_TIMESTAMP);\n");
  QProcess p;
  // No -o here: with --print-ddl the statements are read from standard output.
  p.start(QStringLiteral(QX_MKDB_PATH), {"--dialect", "sqlite", "--print-ddl", "--schema", schema});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  // Folds line breaks and indentation into single spaces, so the parts below do not depend on the
  // layout of the output.
  const QString ddl = QString::fromUtf8(p.readAllStandardOutput()).simplified();
  // INT turns into INTEGER for the key because SQLite accepts AUTOINCREMENT on INTEGER PRIMARY KEY
  // alone. Text columns gain NOCASE. CURRENT_TIMESTAMP is UTC in SQLite, so the default becomes a
  // local-time expression.
  for (const char* part :
       {"\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT", "\"Code\" VARCHAR(50) COLLATE NOCASE NOT NULL",
        "\"Memo\" TEXT COLLATE NOCASE", "\"Flag\" BOOLEAN DEFAULT -1", "\"Price\" DECIMAL(18,4) DEFAULT 0",
        "\"At\" DATETIME DEFAULT (datetime('now','localtime'))"})
    EXPECT_TRUE(ddl.contains(QLatin1String(part))) << part << "\n" << ddl.toStdString();
}

#else

// Keeps the test's name in the results as skipped, so a build without the tool's path shows the
// gap.
TEST(Mkdb, RejectsBrokenInputNamingFileAndLine) { GTEST_SKIP() << "QX_MKDB_PATH is not defined"; }

#endif

}  // namespace
