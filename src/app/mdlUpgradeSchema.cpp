/*
 * Holds two structures in memory, the shipped one and that of an open database, and lists what the
 * second lacks. LoadShipped picks a reader by file extension: a script is cut into statements and
 * sorted, a template has its SQLite catalogue read, and both feed AddStatement. ReadFileSchema
 * gathers the database's side under lower-case names, and Differences looks the shipped names up
 * in it. Errors travel as text in the returned structures, so check the error field before using
 * the rest. Shipped::rowsOf needs a loaded Shipped and, for a script, a working link where the
 * table already exists.
 */
#include "app/mdlUpgradeSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/DataLink.h"

namespace upgrade_detail {

namespace {

// The opening character alone decides, and one pair is taken off: [Order] and "Order" both become
// Order.
QString Unquote(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('[') ||
                           name.front() == QLatin1Char('`')))
    name = name.mid(1, name.size() - 2);
  return name;
}

// The first word of a text (a name, quoted or not) and the rest after it.
QString FirstWord(const QString& text, QString* rest) {
  const QString t = text.trimmed();
  int end = 0;
  // A quoted name runs to its closing mark and may hold blanks: "Unit Price" REAL gives Unit Price
  // and the rest REAL. With no closing mark the whole text is the name. An unquoted name also ends
  // at a bracket, so Item(Id INTEGER) gives Item.
  if (!t.isEmpty() && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('['))) {
    const QChar close = t.front() == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
    end = t.indexOf(close, 1);
    end = end < 0 ? t.size() : end + 1;
  } else {
    while (end < t.size() && !t.at(end).isSpace() && t.at(end) != QLatin1Char('(')) ++end;
  }
  if (rest) *rest = t.mid(end).trimmed();
  return Unquote(t.left(end));
}

// The items of a parenthesised list, split at the commas outside brackets and quotes.
QStringList SplitTopLevel(const QString& body) {
  QStringList items;
  int depth = 0;
  bool quoted = false;
  QString cur;
  for (const QChar ch : body) {
    // A doubled quote inside a string flips the flag twice and so leaves it as it was. In Price
    // DECIMAL(10,2), Note TEXT DEFAULT 'a,b' only the middle comma splits: the first is at depth
    // 1, the last is quoted.
    if (ch == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted) {
      if (ch == QLatin1Char('(')) ++depth;
      if (ch == QLatin1Char(')')) --depth;
      if (ch == QLatin1Char(',') && depth == 0) {
        items << cur.trimmed();
        cur.clear();
        continue;
      }
    }
    cur += ch;
  }
  // No comma follows the last item, so it is added here; a blank tail is dropped.
  if (!cur.trimmed().isEmpty()) items << cur.trimmed();
  return items;
}

// The match is anchored at the start and ends on a word boundary. Id INTEGER PRIMARY KEY therefore
// stays a column, and so does one named CheckDate, while CHECK (Qty > 0) is a constraint.
bool IsTableConstraint(const QString& item) {
  static const QRegularExpression re(QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE|CHECK|CONSTRAINT|FOREIGN\\s+KEY)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(item).hasMatch();
}

// Leading comments and blanks taken off a statement.
QString StripLeadingComments(QString s) {
  // Comments can be stacked, so each round takes off one and trims again until real text is in
  // front. An unclosed comment leaves an empty string, which SplitSqlScript drops.
  for (;;) {
    s = s.trimmed();
    if (s.startsWith(QLatin1String("--"))) {
      const int nl = s.indexOf(QLatin1Char('\n'));
      s = nl < 0 ? QString() : s.mid(nl + 1);
    } else if (s.startsWith(QLatin1String("/*"))) {
      const int end = s.indexOf(QLatin1String("*/"));
      s = end < 0 ? QString() : s.mid(end + 2);
    } else {
      return s;
    }
  }
}

// Group 3 is the index name and group 4 the table. The table name stops at a bracket, so ON
// Item(Id) gives Item.
const QRegularExpression& CreateIndexRe() {
  static const QRegularExpression re(
      QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(\\S+)\\s+ON\\s+([^\\s(]+)"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

const QRegularExpression& CreateViewRe() {
  static const QRegularExpression re(QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?VIEW\\s+(\\S+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The dot also matches line breaks here, because the event clause may stand on a later line than
// the name. The lazy match stops at the first ON after the name, whose next word is the table in
// group 3.
const QRegularExpression& CreateTriggerRe() {
  static const QRegularExpression re(QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?TRIGGER\\s+(\\S+)\\s.*?\\bON\\s+([^\\s(]+)"),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return re;
}

// Group 1 is the table name. Its position matters as well as its text: rowsOf overwrites exactly
// that stretch.
const QRegularExpression& InsertRe() {
  static const QRegularExpression re(QStringLiteral("^INSERT\\s+INTO\\s+([^\\s(]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The type words are those of sqlite_master, and LoadScript passes the same ones. A statement that
// doesn't parse is skipped without an error, and a type without a branch here, such as trigger,
// adds nothing.
void AddStatement(Shipped& s, const QString& sql, const QString& type) {
  if (type == QLatin1String("table")) {
    ShippedTable t;
    if (ParseCreateTable(sql, &t)) s.tables << t;
    return;
  }
  if (type == QLatin1String("index")) {
    const auto m = CreateIndexRe().match(sql);
    if (m.hasMatch()) s.indexes << ShippedObject{Unquote(m.captured(3)), Unquote(m.captured(4)), sql};
    return;
  }
  if (type == QLatin1String("view")) {
    const auto m = CreateViewRe().match(sql);
    if (m.hasMatch()) s.views << ShippedObject{Unquote(m.captured(2)), QString(), sql};
  }
}

void LoadScript(Shipped& s) {
  QFile f(s.source);
  if (!f.open(QIODevice::ReadOnly)) {
    s.error = QStringLiteral("%1: %2").arg(s.source, f.errorString());
    return;
  }
  const QStringList statements = SplitSqlScript(QString::fromUtf8(f.readAll()));
  static const QRegularExpression tableRe(QStringLiteral("^CREATE\\s+TABLE\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fixRe(QStringLiteral("^(UPDATE|DELETE)\\s"), QRegularExpression::CaseInsensitiveOption);
  // The first matching pattern takes the statement, and order within each list follows the script.
  for (const QString& st : statements) {
    if (tableRe.match(st).hasMatch()) {
      AddStatement(s, st, QStringLiteral("table"));
    } else if (CreateIndexRe().match(st).hasMatch()) {
      AddStatement(s, st, QStringLiteral("index"));
    } else if (CreateViewRe().match(st).hasMatch()) {
      AddStatement(s, st, QStringLiteral("view"));
    } else if (const auto t = CreateTriggerRe().match(st); t.hasMatch()) {
      s.triggers << ShippedObject{Unquote(t.captured(2)), Unquote(t.captured(3)), st};
    } else if (const auto m = InsertRe().match(st); m.hasMatch()) {
      // Keys are lower case because rowsOf and the release lookup below ask for them that way.
      s.inserts[Unquote(m.captured(1)).toLower()] << st;
    } else if (fixRe.match(st).hasMatch()) {
      // The shipped rows' own corrections after they are laid in: not the user's rows' business.
    } else {
      // Whatever no pattern claims lands here in script order, for example a CREATE FUNCTION.
      s.prelude << st;
    }
  }
  static const QRegularExpression relRe(QStringLiteral("VALUES\\s*\\(\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
  // The release is the highest number found as the first value of these inserts: VALUES (3, ...)
  // and VALUES (7, ...) give 7. The number must therefore stay the first value in the script.
  for (const QString& st : s.inserts.value(QStringLiteral("sys_schemarel"))) {
    const auto m = relRe.match(st);
    if (m.hasMatch()) s.release = std::max(s.release, m.captured(1).toInt());
  }
}

void LoadTemplate(Shipped& s) {
  // The link is kept in the Shipped because rowsOf later reads the template's rows through it.
  s.link = std::make_shared<DataLink>();
  s.link->DBType = 0;
  s.link->DBSource = s.source;
  if (!s.link->Open()) {
    s.error = s.link->LastError();
    return;
  }
  // Indexes that SQLite makes for its own constraints have no sql and are left out, as are its
  // internal tables such as sqlite_sequence.
  RecordsetPtr rs = s.link->OpenRs(
      QStringLiteral("Select type, sql From sqlite_master Where sql Is Not Null And name Not Like 'sqlite%' Order By rowid"));
  if (!rs) {
    s.error = s.link->LastError();
    return;
  }
  rs->ForEachRow([&](const QVariantList& v) {
    AddStatement(s, v.value(1).toString(), v.value(0).toString());
    return true;
  });
  // The table is looked up first, since the query would fail on a template without it; the release
  // then keeps its initial value.
  if (s.table(QStringLiteral("Sys_SchemaRel"))) {
    RecordsetPtr rel = s.link->OpenRs(QStringLiteral("Select Max(RelNo) From Sys_SchemaRel"));
    if (rel && !rel->Eof()) s.release = rel->Value(0).toInt();
  }
}

}  // namespace

// Case is ignored, and -1 means no such column. The position also fits each row's values, as
// rowsOf fills columns and rows in the same field order.
int ShippedRows::indexOf(const QString& column) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The pointer leads into the tables list, so it holds only while this Shipped lives and that list
// is unchanged. It is null when no name matches.
const ShippedTable* Shipped::table(const QString& name) const {
  for (const ShippedTable& t : tables)
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

// PostgreSQL folds unquoted names to lower case but takes quoted ones as written: a table created
// as Item is stored as item, and "Item" would miss it.
QString QuoteName(const DataLink& db, const QString& name) {
  return QLatin1Char('"') + (db.DBType == 1 ? name.toLower() : name) + QLatin1Char('"');
}

// For a template the rows come through its own link and work is not used. For a script, work must
// already have the table with the columns the inserts name. A table without shipped rows gives
// true and an empty list.
bool Shipped::rowsOf(const QString& tableName, DataLink& work, ShippedRows* out, QString* error) const {
  *out = ShippedRows{};
  RecordsetPtr rs;
  if (engine == 0) {
    rs = link->OpenRs(QStringLiteral("Select * From ") + QuoteName(*link, tableName));
    if (!rs) {
      *error = link->LastError();
      return false;
    }
  } else {
    // The script's rows are laid into a scratch copy of the table's shape and read back, so
    // that the server itself reads their values.
    const QString scratch = QStringLiteral("qx_shipped_rows");
    const QStringList statements = inserts.value(tableName.toLower());
    auto run = [&](const QString& sql) {
      if (work.ExecuteBound(sql, {})) return true;
      *error = work.LastError();
      return false;
    };
    // A temporary table lasts as long as the session, so one left by an earlier call that stopped
    // halfway is dropped first. WHERE false copies the columns and types without rows. Defaults
    // are not copied, so a column an insert leaves out reads back as NULL.
    if (!run(QStringLiteral("DROP TABLE IF EXISTS ") + scratch) ||
        !run(QStringLiteral("CREATE TEMP TABLE ") + scratch + QStringLiteral(" AS SELECT * FROM ") +
             QuoteName(work, tableName) + QStringLiteral(" WHERE false")))
      return false;
    for (QString st : statements) {
      const auto m = InsertRe().match(st);
      // Replacing by position spares the same word among the values: INSERT INTO Unit VALUES
      // ('Unit') changes only its first Unit. The loop variable is a copy, so the stored inserts
      // stay as they were.
      st.replace(m.capturedStart(1), m.capturedLength(1), scratch);
      if (!run(st)) return false;
    }
    rs = work.OpenRs(QStringLiteral("Select * From ") + scratch);
    if (!rs) {
      *error = work.LastError();
      return false;
    }
    run(QStringLiteral("DROP TABLE ") + scratch);
  }
  for (int i = 0; i < rs->FieldCount(); ++i) out->columns << rs->Fields(i)->Name();
  rs->ForEachRow([&](const QVariantList& v) {
    out->rows << v;
    return true;
  });
  return true;
}

// Walks the text once and cuts at semicolons. Comments, quoted strings and dollar-quoted bodies
// are copied whole, so a semicolon inside them doesn't cut: INSERT INTO T VALUES ('a;b'); stays
// one statement.
QStringList SplitSqlScript(const QString& text) {
  QStringList out;
  QString cur;
  const int n = text.size();
  int i = 0;
  // Pieces that hold only blanks or comments are dropped, so two semicolons in a row add nothing.
  auto flush = [&] {
    const QString st = StripLeadingComments(cur);
    if (!st.isEmpty()) out << st;
    cur.clear();
  };
  while (i < n) {
    const QChar ch = text.at(i);
    if (ch == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
      const int nl = text.indexOf(QLatin1Char('\n'), i);
      const int end = nl < 0 ? n : nl + 1;
      cur += text.mid(i, end - i);
      i = end;
    } else if (ch == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
      const int close = text.indexOf(QLatin1String("*/"), i + 2);
      const int end = close < 0 ? n : close + 2;
      cur += text.mid(i, end - i);
      i = end;
    } else if (ch == QLatin1Char('\'')) {
      int j = i + 1;
      while (j < n) {
        if (text.at(j) == QLatin1Char('\'')) {
          // A doubled quote stands for a quote within the string, so both are stepped over:
          // 'it''s' ends at its last mark.
          if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // j rests on the closing quote, hence the one more; in an unclosed string j is already n and
      // the limit keeps the end inside the text.
      const int end = std::min(n, j + 1);
      cur += text.mid(i, end - i);
      i = end;
    } else if (ch == QLatin1Char('$')) {
      static const QRegularExpression tagRe(QStringLiteral("\\$[A-Za-z_0-9]*\\$"));
      // The match must begin right at i, or a tag further on would be taken for this one. The body
      // then runs to the same tag again, such as $body$. A lone $1 is no tag and is copied as
      // plain text.
      const auto m = tagRe.match(text, i, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
      if (m.hasMatch()) {
        const int close = text.indexOf(m.captured(0), i + m.capturedLength(0));
        const int end = close < 0 ? n : close + m.capturedLength(0);
        cur += text.mid(i, end - i);
        i = end;
      } else {
        cur += ch;
        ++i;
      }
    } else if (ch == QLatin1Char(';')) {
      flush();
      ++i;
    } else {
      cur += ch;
      ++i;
    }
  }
  // The last statement may have no semicolon after it.
  flush();
  return out;
}

// Fills columns and columnDefs in step, one definition per name. CREATE TABLE Item (Id INTEGER
// PRIMARY KEY, Name TEXT, UNIQUE (Name)) gives Id and Name with INTEGER PRIMARY KEY and TEXT; the
// constraint is passed over. False when there is no name, no bracketed list or no column.
bool ParseCreateTable(const QString& sql, ShippedTable* table) {
  static const QRegularExpression re(QStringLiteral("^CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(sql);
  if (!m.hasMatch()) return false;
  QString rest;
  table->name = FirstWord(sql.mid(m.capturedEnd()), &rest);
  const int open = rest.indexOf(QLatin1Char('('));
  // The last bracket closes the list, since types and constraints have brackets of their own;
  // words after it, such as WITHOUT ROWID, are ignored.
  const int close = rest.lastIndexOf(QLatin1Char(')'));
  if (table->name.isEmpty() || open < 0 || close <= open) return false;
  table->sql = sql;
  table->columns.clear();
  table->columnDefs.clear();
  for (const QString& item : SplitTopLevel(rest.mid(open + 1, close - open - 1))) {
    if (item.isEmpty() || IsTableConstraint(item)) continue;
    QString def;
    const QString col = FirstWord(item, &def);
    table->columns << col;
    table->columnDefs << def;
  }
  return !table->columns.isEmpty();
}

Shipped LoadShipped(const QString& source) {
  Shipped s;
  s.source = source;
  // An ordinary SQLite open can create a missing file, which would then pass for an empty
  // template.
  if (!QFileInfo::exists(source)) {
    s.error = QStringLiteral("%1: no such file").arg(source);
    return s;
  }
  s.engine = source.endsWith(QLatin1String(".sql"), Qt::CaseInsensitive) ? 1 : 0;
  if (s.engine == 1) LoadScript(s);
  else LoadTemplate(s);
  // A source without tables counts as an error, because compared with it a database would seem to
  // lack no table or column.
  if (s.error.isEmpty() && s.tables.isEmpty()) s.error = QStringLiteral("%1: no tables").arg(source);
  return s;
}

namespace {

// Every table's columns in one query (a login on a distant server should not pay a round trip
// per table); false when the engine refuses it.
bool ReadAllColumns(DataLink& db, FileSchema& f) {
  // The join with information_schema.tables keeps views out, as their columns are listed there
  // too. Both queries give table then column, and both names are stored in lower case for
  // Differences.
  RecordsetPtr rs = db.OpenRs(
      db.DBType == 1
          ? QStringLiteral("Select c.table_name, c.column_name From information_schema.columns c Inner Join "
                           "information_schema.tables t On t.table_schema=c.table_schema And t.table_name=c.table_name "
                           "Where c.table_schema=current_schema() And t.table_type='BASE TABLE'")
          : QStringLiteral("Select m.name, p.name From sqlite_master m, pragma_table_info(m.name) p Where m.type='table'"));
  if (!rs) return false;
  rs->ForEachRow([&](const QVariantList& v) {
    f.columns[v.value(0).toString().toLower()] << v.value(1).toString().toLower();
    return true;
  });
  return true;
}

}  // namespace

FileSchema ReadFileSchema(DataLink& db, const Shipped& shipped) {
  FileSchema f;
  const bool all = ReadAllColumns(db, f);
  if (!all) f.columns.clear();
  // The list is empty when the single query worked, so this loop is only the fallback. It asks
  // about shipped tables alone, so in that case the user's own tables don't appear in columns.
  for (const ShippedTable& t : all ? QList<ShippedTable>() : shipped.tables) {
    bool exists = false;
    if (!db.IsExistTableEx(t.name, exists)) {
      f.error = db.LastError();
      return f;
    }
    // A table left out of columns is what Differences reports as missing.
    if (!exists) continue;
    // The condition is never true, so the query gives the field names without fetching rows.
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + QuoteName(db, t.name) + QStringLiteral(" Where 1=0"));
    if (!rs) {
      f.error = db.LastError();
      return f;
    }
    QStringList cols;
    for (int i = 0; i < rs->FieldCount(); ++i) cols << rs->Fields(i)->Name().toLower();
    f.columns.insert(t.name.toLower(), cols);
  }
  const bool server = db.DBType == 1;
  // The server keeps a view in parsed form and prints it back differently from the script, so its
  // text is left empty and only the name counts.
  RecordsetPtr views = db.OpenRs(
      server ? QStringLiteral("Select viewname, '' From pg_views Where schemaname=current_schema()")
             : QStringLiteral("Select name, sql From sqlite_master Where type='view'"));
  RecordsetPtr indexes = db.OpenRs(
      server ? QStringLiteral("Select indexname From pg_indexes Where schemaname=current_schema()")
             : QStringLiteral("Select name From sqlite_master Where type='index'"));
  if (!views || !indexes) {
    f.error = db.LastError();
    return f;
  }
  if (server) {
    // Internal triggers, such as those behind foreign keys, are left out. Only a server's triggers
    // are read.
    RecordsetPtr triggers = db.OpenRs(QStringLiteral(
        "Select t.tgname From pg_trigger t Inner Join pg_class c On c.oid=t.tgrelid "
        "Where Not t.tgisinternal And c.relnamespace=current_schema()::regnamespace"));
    if (!triggers) {
      f.error = db.LastError();
      return f;
    }
    triggers->ForEachRow([&](const QVariantList& v) {
      f.triggers << v.value(0).toString().toLower();
      return true;
    });
  }
  views->ForEachRow([&](const QVariantList& v) {
    f.views.insert(v.value(0).toString().toLower(), v.value(1).toString());
    return true;
  });
  indexes->ForEachRow([&](const QVariantList& v) {
    f.indexes << v.value(0).toString().toLower();
    return true;
  });
  return f;
}

// Looks one way only: what the file has beyond the shipped structure is not listed. Columns,
// indexes and triggers are compared by name, so a changed type or definition under the same name
// gives no line.
QStringList Differences(const Shipped& shipped, const FileSchema& file) {
  QStringList out;
  for (const ShippedTable& t : shipped.tables) {
    const auto it = file.columns.constFind(t.name.toLower());
    if (it == file.columns.constEnd()) {
      out << QStringLiteral("表 ") + t.name;
      // A missing table gets one line, without a further line for each of its columns. If Item
      // exists with id and name, a shipped Price gives a line ending in Item.Price.
      continue;
    }
    for (const QString& c : t.columns)
      if (!it->contains(c.toLower())) out << QStringLiteral("列 ") + t.name + QLatin1Char('.') + c;
  }
  for (const ShippedObject& i : shipped.indexes)
    if (!file.indexes.contains(i.name.toLower())) out << QStringLiteral("索引 ") + i.name;
  for (const ShippedObject& t : shipped.triggers)
    if (!file.triggers.contains(t.name.toLower())) out << QStringLiteral("触发器 ") + t.name;
  // For a template a view whose text differs is listed just like a missing one. Runs of blanks and
  // line breaks are evened out first, but letter case still counts. This needs the view texts that
  // ReadFileSchema stores for a file database.
  for (const ShippedObject& v : shipped.views) {
    const auto it = file.views.constFind(v.name.toLower());
    if (it == file.views.constEnd()) out << QStringLiteral("视图 ") + v.name;
    else if (shipped.engine == 0 && it->simplified() != v.sql.simplified())
      out << QStringLiteral("视图 ") + v.name;
  }
  return out;
}

}  // namespace upgrade_detail
