// qxmkdb: builds a shipped database from its neutral schema and its row files.
//
//   qxmkdb [--dialect sqlite|pg] [--print-ddl] [-o OUT] [--prelude FILE...] --schema FILE...
//          [--rows FILE...]
//
// sqlite: -o writes a fresh SQLite file: it is built under a temporary name beside OUT and
// renamed only when every statement ran, so a failed build leaves no half-made file.
// pg: -o writes a PostgreSQL script that makes a server database: the prelude files as they
// are (the server functions the program's SQL needs), the tables with their extras, the
// views and indexes, the rows and their fix-ups. It is written beside OUT and renamed too.
// --print-ddl writes the generated DDL to standard output. Errors name the input file and line.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Dialect.h"
#include "Schema.h"
#include "SqlScript.h"

namespace fs = std::filesystem;
using namespace qxmkdb;

namespace {

struct Options {
  std::string dialect = "sqlite";
  bool printDdl = false;
  std::string output;
  std::vector<std::string> schemaFiles;
  std::vector<std::string> rowFiles;
  std::vector<std::string> preludeFiles;
};

const char* const kUsage =
    "usage: qxmkdb [--dialect sqlite|pg] [--print-ddl] [-o OUT] [--prelude FILE...] --schema FILE...\n"
    "              [--rows FILE...]\n";

bool ParseArgs(int argc, char** argv, Options& opt) {
  std::vector<std::string>* files = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--schema") {
      files = &opt.schemaFiles;
    } else if (a == "--rows") {
      files = &opt.rowFiles;
    } else if (a == "--prelude") {
      files = &opt.preludeFiles;
    } else if (a == "--print-ddl") {
      opt.printDdl = true;
    } else if ((a == "-o" || a == "--dialect") && i + 1 < argc) {
      (a == "-o" ? opt.output : opt.dialect) = argv[++i];
    } else if (!a.empty() && a[0] != '-' && files) {
      files->push_back(a);
    } else {
      return false;
    }
  }
  return !opt.schemaFiles.empty() && (opt.printDdl || !opt.output.empty());
}

// Row files hold INSERT statements only, so that they stay plain data both engines accept.
std::vector<Statement> ReadRows(const std::vector<std::string>& files) {
  std::vector<Statement> rows;
  for (const std::string& f : files) {
    for (Statement& st : ReadStatements(f)) {
      const std::vector<Token> t = Tokenize(st);
      if (!t[0].is("INSERT") || !t[1].is("INTO"))
        throw InputError(st.file, st.line, "a row file holds only INSERT INTO statements");
      rows.push_back(std::move(st));
    }
  }
  return rows;
}

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot create " + path + ": " + sqlite3_errmsg(db_));
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(const std::string& sql, const Statement* source) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return;
    const std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    if (source) throw InputError(source->file, source->line, msg);
    throw std::runtime_error(msg);
  }

  // SQLite resolves a view's tables and columns only when it is used: compile a query on it
  // so that a misspelt column fails the build instead of the program.
  void checkView(const Statement& view) {
    const std::vector<Token> t = Tokenize(view);
    const std::string sql = "SELECT * FROM \"" + t[2].text + "\" LIMIT 0";
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) throw InputError(view.file, view.line, sqlite3_errmsg(db_));
  }

  void close() {
    if (sqlite3_close(db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

void Build(const Options& opt, const Dialect& dialect, const Schema& schema,
           const std::vector<Statement>& rows) {
  const fs::path out = opt.output;
  const fs::path part = out.string() + ".part";
  std::error_code ec;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  fs::remove(part, ec);
  try {
    Database db(part.string());
    // A fresh file that is thrown away on failure needs no journal.
    db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr);
    for (const SchemaItem& item : schema.items) {
      const Statement source = item.table ? Statement{item.table->file, item.table->line, {}}
                                          : item.passThrough;
      db.exec(dialect.statement(item), &source);
      if (!item.table && Tokenize(item.passThrough)[1].is("VIEW")) db.checkView(item.passThrough);
    }
    for (const Statement& st : rows) db.exec(st.text, &st);
    db.exec("COMMIT", nullptr);
    db.close();
  } catch (...) {
    fs::remove(part, ec);
    throw;
  }
  fs::rename(part, out);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path, 0, "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
  return s;
}

// The server database script; see the head of this file.
void WriteScript(const Options& opt, const Dialect& dialect, const Schema& schema,
                 const std::vector<Statement>& rows) {
  std::string script = "-- Generated by qxmkdb from the files under data/. Do not edit.\n\n";
  for (const std::string& f : opt.preludeFiles) script += ReadWholeFile(f) + "\n";
  for (const SchemaItem& item : schema.items) {
    script += dialect.statement(item) + ";\n\n";
    if (item.table)
      for (const std::string& extra : dialect.tableExtras(*item.table)) script += extra + ";\n\n";
  }
  for (const std::string& extra : dialect.schemaExtras(schema)) script += extra + ";\n\n";
  for (const Statement& st : rows) script += st.text + ";\n";
  for (const SchemaItem& item : schema.items)
    if (item.table)
      for (const std::string& fix : dialect.rowFixups(*item.table)) script += fix + ";\n";

  const fs::path out = opt.output;
  const fs::path part = out.string() + ".part";
  std::error_code ec;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f << script;
    f.close();
    if (!f) {
      fs::remove(part, ec);
      throw std::runtime_error("cannot write " + part.string());
    }
  }
  fs::rename(part, out);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::cerr << kUsage;
    return 2;
  }
  if (!opt.preludeFiles.empty() && opt.dialect != "pg") {
    std::cerr << "qxmkdb: --prelude belongs to the pg dialect\n";
    return 2;
  }
  const std::unique_ptr<Dialect> dialect = MakeDialect(opt.dialect);
  if (!dialect) {
    std::cerr << "qxmkdb: unknown dialect '" << opt.dialect << "'\n";
    return 2;
  }
  try {
    Schema schema;
    for (const std::string& f : opt.schemaFiles) ParseSchemaFile(ReadStatements(f), schema);
    const std::vector<Statement> rows = ReadRows(opt.rowFiles);
    if (opt.printDdl)
      for (const SchemaItem& item : schema.items) std::cout << dialect->statement(item) << ";\n\n";
    if (!opt.output.empty()) {
      if (opt.dialect == "pg")
        WriteScript(opt, *dialect, schema, rows);
      else
        Build(opt, *dialect, schema, rows);
    }
  } catch (const std::exception& e) {
    // InputError texts already read "file:line: error: ...".
    const bool located = dynamic_cast<const InputError*>(&e) != nullptr;
    std::cerr << (located ? "" : "qxmkdb: error: ") << e.what() << "\n";
    return 1;
  }
  return 0;
}
