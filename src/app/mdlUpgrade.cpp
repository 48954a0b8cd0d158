#include "app/mdlUpgrade.h"

#include <QFileInfo>
#include <cmath>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "app/mdlUpgradeSchema.h"
#include "app/mdlUpgradeShipped.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

using namespace upgrade_detail;

namespace {

std::function<void(const QString&)>& StepHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

void ReachStep(const QString& step) {
  if (StepHook()) StepHook()(step);
}

const char* DatabaseName(mdlUpgrade::DbKind kind) {
  switch (kind) {
    case mdlUpgrade::DbKind::DataFile: return "datafile";
    case mdlUpgrade::DbKind::Config: return "qxcfg";
    case mdlUpgrade::DbKind::Manager: return "dbmng";
  }
  return "";
}

QString KindCaption(mdlUpgrade::DbKind kind) {
  switch (kind) {
    case mdlUpgrade::DbKind::DataFile: return QStringLiteral("数据文件");
    case mdlUpgrade::DbKind::Config: return QStringLiteral("系统配置文件");
    case mdlUpgrade::DbKind::Manager: return QStringLiteral("帐套管理文件");
  }
  return QString();
}

// The file is the shipped template itself (a run from the build folder can open it): it is
// what the others are compared with, so it is current by definition.
bool IsTheShippedFile(const DataLink& db, const QString& shipped) {
  return db.DBType == 0 && QFileInfo(db.DBSource).canonicalFilePath() == QFileInfo(shipped).canonicalFilePath();
}

// The schema release the file carries; 0 when it has none (files of the first builds).
int FileRelease(DataLink& db) {
  bool exists = false;
  if (!db.IsExistTableEx(QStringLiteral("Sys_SchemaRel"), exists) || !exists) return 0;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Max(RelNo) From Sys_SchemaRel"));
  return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

bool IsNumber(const QVariant& v, double* d) {
  if (v.isNull()) return false;
  bool ok = false;
  *d = v.toString().trimmed().toDouble(&ok);
  return ok;
}

// Yes/no columns read as booleans; a text or number says yes when it is not 0.
bool Truth(const QVariant& v) {
  double d = 0;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  return IsNumber(v, &d) ? d != 0 : v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool SameValue(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() || (a.toString().isEmpty() && b.toString().isEmpty());
  if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) return Truth(a) == Truth(b);
  double x = 0, y = 0;
  if (IsNumber(a, &x) && IsNumber(b, &y)) return x == y;
  return a.toString() == b.toString();
}

// "Col=value;Col=value" of the key columns of a row.
QString KeyText(const QStringList& keys, const QStringList& columns, const QVariantList& row) {
  QStringList parts;
  for (const QString& k : keys) {
    int i = -1;
    for (int c = 0; c < columns.size(); ++c)
      if (columns[c].compare(k, Qt::CaseInsensitive) == 0) i = c;
    const QVariant v = i < 0 ? QVariant() : row.value(i);
    // A number read as a double (the server's numeric columns) is written as the integer it is.
    const bool real = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    const QString text = real && v.toDouble() == std::floor(v.toDouble()) ? QString::number(qint64(v.toDouble()))
                                                                          : v.toString();
    parts << k + QLatin1Char('=') + text;
  }
  return parts.join(QLatin1Char(';'));
}

class Upgrader {
 public:
  Upgrader(DataLink& db, mdlUpgrade::DbKind kind, const Shipped& shipped, mdlUpgrade::Result& r)
      : db_(db), kind_(kind), shipped_(shipped), r_(r) {}

  bool Run() {
    TransScope t(db_);
    if (!t.Active()) return Fail();
    ReachStep(QStringLiteral("begin"));
    release_ = FileRelease(db_);
    if (!Prelude() || !Tables() || !CardStates() || !Views() || !Indexes() || !Dates() || !Rows() ||
        !LimitedOwnersRefused() || !Release())
      return false;
    ReachStep(QStringLiteral("commit"));
    if (!t.Commit()) return Fail();
    return true;
  }

 private:
  bool Fail(const QString& context = QString()) {
    r_.failure = db_.LastError();
    if (!context.isEmpty()) r_.failure = context + QStringLiteral(": ") + r_.failure;
    return false;
  }

  bool Raw(const QString& sql, const QVariantList& params = {}) { return db_.ExecuteBound(sql, params); }

  QString Q(const QString& name) const { return QuoteName(db_, name); }

  // The server's functions and types come first: tables and views use them. The script's
  // statements are written to run again over an existing database.
  bool Prelude() {
    for (const QString& st : shipped_.prelude)
      if (!Raw(st)) return Fail(QStringLiteral("函数"));
    return true;
  }

  bool Tables() {
    file_ = ReadFileSchema(db_, shipped_);
    if (!file_.error.isEmpty()) {
      r_.failure = file_.error;
      return false;
    }
    for (const ShippedTable& t : shipped_.tables) {
      const auto it = file_.columns.constFind(t.name.toLower());
      if (it == file_.columns.constEnd()) {
        if (!Raw(t.sql)) return Fail(QStringLiteral("表 ") + t.name);
        // The table's triggers before its rows, so that they see the rows' keys.
        for (const ShippedObject& tr : shipped_.triggers) {
          if (tr.table.compare(t.name, Qt::CaseInsensitive) != 0) continue;
          if (!Raw(tr.sql)) return Fail(QStringLiteral("触发器 ") + tr.name);
          file_.triggers << tr.name.toLower();
        }
        if (!CopyShippedRows(t)) return false;
        r_.steps << QStringLiteral("新表 ") + t.name;
        created_.insert(t.name.toLower());
        ReachStep(QStringLiteral("table ") + t.name);
        continue;
      }
      for (int i = 0; i < t.columns.size(); ++i) {
        if (it->contains(t.columns[i].toLower())) continue;
        const QString sql = QStringLiteral("ALTER TABLE ") + Q(t.name) + QStringLiteral(" ADD COLUMN ") +
                            Q(t.columns[i]) + QLatin1Char(' ') + AddableDefinition(t.columnDefs[i]);
        if (!Raw(sql)) return Fail(QStringLiteral("列 ") + t.name + QLatin1Char('.') + t.columns[i]);
        r_.steps << QStringLiteral("新列 ") + t.name + QLatin1Char('.') + t.columns[i];
      }
    }
    return true;
  }

  // A column definition as ALTER TABLE takes it: no key, and where SQLite refuses them, no
  // NOT NULL without a default and no default that is not a constant (the rows already there
  // hold Null instead).
  QString AddableDefinition(QString def) const {
    static const QRegularExpression key(QStringLiteral("\\bPRIMARY\\s+KEY\\b|\\bAUTOINCREMENT\\b|\\bUNIQUE\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    def.remove(key);
    if (db_.DBType == 0) {
      static const QRegularExpression nonConstant(QStringLiteral("\\bDEFAULT\\s+(CURRENT_TIMESTAMP|CURRENT_DATE|CURRENT_TIME|\\(.*\\))"),
                                                  QRegularExpression::CaseInsensitiveOption);
      def.remove(nonConstant);
      static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
      if (!def.contains(QStringLiteral("DEFAULT"), Qt::CaseInsensitive)) def.remove(notNull);
    }
    return def.simplified();
  }

  // A new table takes the rows the program ships in it (the roots of group trees and the like).
  bool CopyShippedRows(const ShippedTable& t) {
    if (shipped_.engine == 1) {
      for (const QString& st : shipped_.inserts.value(t.name.toLower()))
        if (!Raw(st)) return Fail(QStringLiteral("表 ") + t.name);
      return true;
    }
    ShippedRows rows;
    QString error;
    if (!shipped_.rowsOf(t.name, db_, &rows, &error)) {
      r_.failure = error;
      return false;
    }
    if (rows.rows.isEmpty()) return true;
    QStringList cols, marks;
    for (const QString& c : rows.columns) {
      cols << Q(c);
      marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO ") + Q(t.name) + QStringLiteral(" (") + cols.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    for (const QVariantList& row : rows.rows)
      if (!Raw(sql, row)) return Fail(QStringLiteral("表 ") + t.name);
    return true;
  }

  // Views hold no rows: a shipped view is made anew from the shipped statement. On the server a
  // view fixes its columns when it is made, so every shipped view is made anew there.
  bool Views() {
    const bool server = db_.DBType == 1;
    QList<const ShippedObject*> renew;
    for (const ShippedObject& v : shipped_.views) {
      const auto it = file_.views.constFind(v.name.toLower());
      if (server || it == file_.views.constEnd() || it->simplified() != v.sql.simplified()) renew << &v;
    }
    for (auto it = renew.crbegin(); it != renew.crend(); ++it)
      if (file_.views.contains((*it)->name.toLower()) &&
          !Raw(QStringLiteral("DROP VIEW IF EXISTS ") + Q((*it)->name)))
        return Fail(QStringLiteral("视图 ") + (*it)->name);
    for (const ShippedObject* v : renew) {
      if (!Raw(v->sql)) return Fail(QStringLiteral("视图 ") + v->name);
      if (!server || !file_.views.contains(v->name.toLower())) r_.steps << QStringLiteral("视图 ") + v->name;
    }
    return true;
  }

  bool Indexes() {
    for (const ShippedObject& i : shipped_.indexes) {
      if (file_.indexes.contains(i.name.toLower())) continue;
      if (!Raw(i.sql)) return Fail(QStringLiteral("索引 ") + i.name);
      r_.steps << QStringLiteral("索引 ") + i.name;
    }
    // The server's triggers that keep generated keys ahead of keys written by hand.
    for (const ShippedObject& t : shipped_.triggers) {
      if (file_.triggers.contains(t.name.toLower())) continue;
      if (!Raw(t.sql)) return Fail(QStringLiteral("触发器 ") + t.name);
      r_.steps << QStringLiteral("触发器 ") + t.name;
    }
    return true;
  }

  // Earlier builds wrote some dates as "yyyy-MM-dd"; the program reads and compares dates in
  // the full form "yyyy-MM-dd HH:mm:ss", so the short ones get midnight. The server keeps
  // dates as timestamps and has nothing to mend.
  bool Dates() {
    if (db_.DBType == 1) return true;
    static const QRegularExpression dateType(QStringLiteral("^DATETIME\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString shortForm = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    int mended = 0;
    for (const ShippedTable& t : shipped_.tables) {
      if (created_.contains(t.name.toLower())) continue;
      for (int i = 0; i < t.columns.size(); ++i) {
        if (!dateType.match(t.columnDefs[i]).hasMatch()) continue;
        const QString col = Q(t.columns[i]);
        const QString where = QStringLiteral(" WHERE typeof(") + col + QStringLiteral(")='text' AND ") + col +
                              QStringLiteral(" GLOB '") + shortForm + QLatin1Char('\'');
        RecordsetPtr rs = db_.OpenRs(QStringLiteral("Select Count(*) From ") + Q(t.name) + where);
        if (!rs) return Fail(QStringLiteral("日期 ") + t.name);
        const int n = rs->Value(0).toInt();
        if (n == 0) continue;
        if (!Raw(QStringLiteral("UPDATE ") + Q(t.name) + QStringLiteral(" SET ") + col + QStringLiteral("=") + col +
                 QStringLiteral(" || ' 00:00:00'") + where))
          return Fail(QStringLiteral("日期 ") + t.name);
        mended += n;
      }
    }
    if (mended > 0) r_.steps << QStringLiteral("日期补全为完整格式：%1 个").arg(mended);
    ReachStep(QStringLiteral("dates"));
    return true;
  }

  // A member card's state is a text, "可用" or "不可用" (the card-loss commands write it, the
  // checkout pays only from a "可用" card). Files of earlier builds declare Member.UseFlag a
  // whole number with the default 0: the server refused every text, and new cards got 0, which
  // no card-loss command ever writes. The column becomes text with the shipped default, and
  // every number (and an empty state) reads "可用": no build wrote a lost card as a number.
  bool CardStates() {
    const QString table = QStringLiteral("Member");
    const QString column = QStringLiteral("UseFlag");
    const ShippedTable* t = shipped_.table(table);
    if (kind_ != mdlUpgrade::DbKind::DataFile || !t || created_.contains(table.toLower())) return true;
    const int at = t->columns.indexOf(column);
    static const QRegularExpression number(QStringLiteral("int|numeric|double|real|float"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (at < 0 || number.match(t->columnDefs[at].section(QLatin1Char(' '), 0, 0)).hasMatch()) return true;
    const bool server = db_.DBType == 1;
    RecordsetPtr rs = db_.OpenRs(
        server ? QStringLiteral("Select data_type From information_schema.columns Where table_schema=current_schema() "
                                "And table_name='member' And column_name='useflag'")
               : QStringLiteral("Select type From pragma_table_info('Member') Where name='UseFlag' COLLATE NOCASE"));
    if (!rs) return Fail(QStringLiteral("列 Member.UseFlag"));
    const QString type = rs->Eof() ? QString() : rs->Value(0).toString();
    if (!number.match(type).hasMatch()) return true;
    const QString usable = QStringLiteral("可用");
    if (server) {
      // The shipped definition: its type, the default, and the length check the script adds.
      const QString def = t->columnDefs[at];
      static const QRegularExpression check(QStringLiteral("\\bCHECK\\s*\\(.*\\)"), QRegularExpression::CaseInsensitiveOption);
      const QRegularExpressionMatch limit = check.match(def);
      const QString alter = QStringLiteral("ALTER TABLE ") + Q(table) + QStringLiteral(" ALTER COLUMN ") + Q(column);
      if (!Raw(alter + QStringLiteral(" DROP DEFAULT")) ||
          !Raw(alter + QStringLiteral(" TYPE ") + def.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" USING ") + SqlStr(usable)) ||
          !Raw(alter + QStringLiteral(" SET DEFAULT ") + SqlStr(usable)) ||
          (limit.hasMatch() && !Raw(QStringLiteral("ALTER TABLE ") + Q(table) + QStringLiteral(" ADD ") + limit.captured(0))))
        return Fail(QStringLiteral("列 Member.UseFlag"));
    } else if (!RebuildTable(*t, column,
                             QStringLiteral("CASE WHEN typeof(%1) IN ('integer','real','null') OR Trim(%1)='' THEN %2 "
                                            "ELSE %1 END")
                                 .arg(Q(column), SqlStr(usable)))) {
      return false;
    }
    r_.steps << QStringLiteral("会员卡状态改为文字 Member.UseFlag");
    return true;
  }

  // SQLite changes no column's type: the table is made anew from the shipped statement and its
  // rows copied over (columns the file has beyond the shipped ones kept); `column` takes
  // `expression` of the old row instead of its value. The table is renamed first with the views
  // left as they are, so that they name the new table.
  bool RebuildTable(const ShippedTable& t, const QString& column, const QString& expression) {
    const QString old = t.name + QStringLiteral("_Retype");
    RecordsetPtr rs = db_.OpenRs(QStringLiteral("Select name, type From pragma_table_info(") + SqlStr(t.name) + QLatin1Char(')'));
    if (!rs) return Fail(QStringLiteral("表 ") + t.name);
    QStringList cols, extra;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString name = rs->Value(0).toString();
      cols << name;
      bool shipped = false;
      for (const QString& c : t.columns) shipped = shipped || c.compare(name, Qt::CaseInsensitive) == 0;
      if (!shipped) extra << Q(name) + QLatin1Char(' ') + rs->Value(1).toString();
    }
    QStringList into, from;
    for (const QString& c : std::as_const(cols)) {
      into << Q(c);
      from << (c.compare(column, Qt::CaseInsensitive) == 0 ? expression : Q(c));
    }
    if (!Raw(QStringLiteral("PRAGMA legacy_alter_table=ON"))) return Fail(QStringLiteral("表 ") + t.name);
    const bool renamed = Raw(QStringLiteral("ALTER TABLE ") + Q(t.name) + QStringLiteral(" RENAME TO ") + Q(old));
    if (!Raw(QStringLiteral("PRAGMA legacy_alter_table=OFF")) || !renamed || !Raw(t.sql))
      return Fail(QStringLiteral("表 ") + t.name);
    for (const QString& e : std::as_const(extra))
      if (!Raw(QStringLiteral("ALTER TABLE ") + Q(t.name) + QStringLiteral(" ADD COLUMN ") + e))
        return Fail(QStringLiteral("表 ") + t.name);
    if (!Raw(QStringLiteral("INSERT INTO ") + Q(t.name) + QStringLiteral(" (") + into.join(QLatin1Char(',')) +
             QStringLiteral(") SELECT ") + from.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + Q(old)) ||
        !Raw(QStringLiteral("DROP TABLE ") + Q(old)))
      return Fail(QStringLiteral("表 ") + t.name);
    // The table's indexes went with the old table: all are made again, those the file lacked
    // among them, so that the indexes' step does not make those twice.
    for (const ShippedObject& i : shipped_.indexes) {
      if (i.table.compare(t.name, Qt::CaseInsensitive) != 0) continue;
      if (!Raw(i.sql)) return Fail(QStringLiteral("索引 ") + i.name);
      if (file_.indexes.contains(i.name.toLower())) continue;
      file_.indexes << i.name.toLower();
      r_.steps << QStringLiteral("索引 ") + i.name;
    }
    return true;
  }

  // The shipped rows of the keyed tables: a missing one is added; one still holding a value an
  // earlier release shipped takes the value shipped now; one the user changed is kept.
  bool Rows() {
    const QString database = QString::fromLatin1(DatabaseName(kind_));
    for (const KeyedTable& k : KeyedTables()) {
      const QString table = QString::fromLatin1(k.table);
      if (database != QLatin1String(k.database) || !shipped_.table(table) || created_.contains(table.toLower()))
        continue;
      if (!SyncTable(table, QString::fromLatin1(k.keys).split(QLatin1Char(';')), QString::fromLatin1(k.omit)))
        return false;
    }
    return true;
  }

  bool SyncTable(const QString& table, const QStringList& keys, const QString& omit) {
    ShippedRows shipped;
    QString error;
    if (!shipped_.rowsOf(table, db_, &shipped, &error)) {
      r_.failure = error;
      return false;
    }
    RecordsetPtr rs = db_.OpenRs(QStringLiteral("Select * From ") + Q(table));
    if (!rs) return Fail(table);
    QStringList fileCols;
    for (int i = 0; i < rs->FieldCount(); ++i) fileCols << rs->Fields(i)->Name();
    QHash<QString, QVariantList> fileRows;
    rs->ForEachRow([&](const QVariantList& v) {
      // Text columns compare without case in both engines, and so do keys.
      fileRows.insert(KeyText(keys, fileCols, v).toLower(), v);
      return true;
    });
    const QString database = QString::fromLatin1(DatabaseName(kind_));
    int added = 0, updated = 0;
    for (const QVariantList& row : shipped.rows) {
      const QString key = KeyText(keys, shipped.columns, row);
      const auto it = fileRows.constFind(key.toLower());
      if (it == fileRows.constEnd()) {
        QStringList cols, marks;
        QVariantList values;
        for (int c = 0; c < shipped.columns.size(); ++c) {
          if (shipped.columns[c].compare(omit, Qt::CaseInsensitive) == 0) continue;
          if (!fileCols.contains(shipped.columns[c], Qt::CaseInsensitive)) continue;
          cols << Q(shipped.columns[c]);
          marks << QStringLiteral("?");
          values << row.value(c);
        }
        if (!Raw(QStringLiteral("INSERT INTO ") + Q(table) + QStringLiteral(" (") + cols.join(QLatin1Char(',')) +
                     QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 values))
          return Fail(table);
        fileRows.insert(key.toLower(), row);
        ++added;
        continue;
      }
      QSet<QString> done;
      for (const EarlierValue& e : EarlierValues()) {
        if (database != QLatin1String(e.database) || table.compare(QLatin1String(e.table), Qt::CaseInsensitive) != 0 ||
            key.compare(QString::fromUtf8(e.key), Qt::CaseInsensitive) != 0)
          continue;
        const QString column = QString::fromLatin1(e.column);
        if (done.contains(column.toLower())) continue;
        const int sc = shipped.indexOf(column);
        int fc = -1;
        for (int c = 0; c < fileCols.size(); ++c)
          if (fileCols[c].compare(column, Qt::CaseInsensitive) == 0) fc = c;
        if (sc < 0 || fc < 0) continue;
        const QVariant now = row.value(sc);
        const QVariant have = it->value(fc);
        if (SameValue(have, now)) {
          done.insert(column.toLower());
          continue;
        }
        bool earlier = false;
        for (const EarlierValue& o : EarlierValues())
          if (database == QLatin1String(o.database) && table.compare(QLatin1String(o.table), Qt::CaseInsensitive) == 0 &&
              key.compare(QString::fromUtf8(o.key), Qt::CaseInsensitive) == 0 && column.compare(QLatin1String(o.column), Qt::CaseInsensitive) == 0 &&
              SameValue(have, QString::fromUtf8(o.value)))
            earlier = true;
        done.insert(column.toLower());
        const QString where = KeyWhere(keys);
        if (!earlier) {
          r_.kept << QStringLiteral("%1 [%2] %3").arg(table, key, column);
          continue;
        }
        QVariantList params{now};
        params << KeyValues(keys, shipped.columns, row);
        if (!Raw(QStringLiteral("UPDATE ") + Q(table) + QStringLiteral(" SET ") + Q(column) + QStringLiteral("=?") + where,
                 params))
          return Fail(table);
        ++updated;
      }
    }
    if (added > 0) r_.steps << QStringLiteral("%1：新增 %2 行").arg(table).arg(added);
    if (updated > 0) r_.steps << QStringLiteral("%1：更新 %2 处").arg(table).arg(updated);
    return true;
  }

  QString KeyWhere(const QStringList& keys) const {
    QStringList parts;
    for (const QString& k : keys) parts << Q(k) + QStringLiteral("=?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
  }

  QVariantList KeyValues(const QStringList& keys, const QStringList& columns, const QVariantList& row) const {
    QVariantList out;
    for (const QString& k : keys)
      for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(k, Qt::CaseInsensitive) == 0) out << row.value(c);
    return out;
  }

  // The goods, bill and venue folders (5, 6, 21) came into the rights tree with defaults that
  // allow everything, while the rights window of the builds before release 11 showed an owner
  // without a row for an item refused. An owner whose rights an administrator set (he has rows
  // for items) and who has no row for an item of those folders gets a refused row for it, so a
  // user who was limited stays limited and the window shows what he holds. Administrators and
  // owners without rows keep the items' defaults.
  bool LimitedOwnersRefused() {
    constexpr int kRefusedFoldersRelease = 11;
    if (kind_ != mdlUpgrade::DbKind::DataFile || release_ >= kRefusedFoldersRelease ||
        !shipped_.table(QStringLiteral("Sys_Roles")) || !shipped_.table(QStringLiteral("Sys_Permission")))
      return true;
    const auto isItem = [](const QVariant& code) { return vb::Val(code) != 0; };
    RecordsetPtr rs = db_.OpenRs(QStringLiteral("Select ID, Code, PermString From Sys_Roles Where ParentID In (5, 6, 21)"));
    if (!rs) return Fail(QStringLiteral("Sys_Roles"));
    QList<QPair<qint64, QString>> items;  // role ID, refused string
    rs->ForEachRow([&](const QVariantList& v) {
      if (!isItem(v.value(1))) return true;
      // Refused everywhere; a position the item marks not applicable ("S") stays so.
      const QString def = v.value(2).isNull() ? QString() : v.value(2).toString();
      QString refused(15, QLatin1Char('X'));
      for (int i = 0; i < refused.size() && i < def.size(); ++i)
        if (def.at(i) == QLatin1Char('S')) refused[i] = QLatin1Char('S');
      items << qMakePair(v.value(0).toLongLong(), refused);
      return true;
    });
    rs = db_.OpenRs(QStringLiteral("Select P.UserID, P.RoleID, R.Code, P.PermString From Sys_Permission P "
                                   "Inner Join Sys_Roles R On R.ID = P.RoleID"));
    if (!rs) return Fail(QStringLiteral("Sys_Permission"));
    QSet<QPair<qint64, qint64>> held;  // owner, role ID
    QHash<qint64, int> adminViews;     // owner -> views of 1073 and 1249 he holds
    rs->ForEachRow([&](const QVariantList& v) {
      if (!isItem(v.value(2))) return true;
      const qint64 owner = v.value(0).toLongLong();
      held.insert(qMakePair(owner, v.value(1).toLongLong()));
      const int code = int(vb::Val(v.value(2)));
      adminViews[owner] += (code == 1073 || code == 1249) && v.value(3).toString().startsWith(QLatin1Char('A'));
      return true;
    });
    int added = 0;
    for (auto it = adminViews.constBegin(); it != adminViews.constEnd(); ++it) {
      if (it.value() >= 2) continue;  // an administrator
      for (const auto& [roleId, refused] : std::as_const(items)) {
        if (held.contains(qMakePair(it.key(), roleId))) continue;
        if (!Raw(QStringLiteral("INSERT INTO ") + Q(QStringLiteral("Sys_Permission")) +
                     QStringLiteral(" (UserID, RoleID, IsRpt, PermID, PermString) VALUES (?, ?, 0, ?, ?)"),
                 {it.key(), roleId, it.key(), refused}))
          return Fail(QStringLiteral("Sys_Permission"));
        ++added;
      }
    }
    if (added > 0) r_.steps << QStringLiteral("Sys_Permission：已设权限的用户对新增项目不允许 %1 行").arg(added);
    return true;
  }

  // The file now carries the shipped release, so that it is not offered the upgrade again and
  // an earlier program refuses it.
  bool Release() {
    if (shipped_.release <= 0 || !shipped_.table(QStringLiteral("Sys_SchemaRel"))) return true;
    if (!Raw(QStringLiteral("DELETE FROM ") + Q(QStringLiteral("Sys_SchemaRel"))) ||
        !Raw(QStringLiteral("INSERT INTO ") + Q(QStringLiteral("Sys_SchemaRel")) + QStringLiteral(" (") +
                 Q(QStringLiteral("RelNo")) + QStringLiteral(") VALUES (?)"),
             {shipped_.release}))
      return Fail(QStringLiteral("Sys_SchemaRel"));
    return true;
  }

  DataLink& db_;
  mdlUpgrade::DbKind kind_;
  const Shipped& shipped_;
  mdlUpgrade::Result& r_;
  FileSchema file_;
  QSet<QString> created_;
  int release_ = 0;  // the file's release before the upgrade
};

// Shipped rows that still hold an earlier shipped value while a new one is shipped: the file
// is older even when its structure is complete. Read only in file databases.
QStringList PendingValues(DataLink& db, mdlUpgrade::DbKind kind, const Shipped& shipped) {
  QStringList out;
  if (shipped.engine != 0) return out;
  const QString database = QString::fromLatin1(DatabaseName(kind));
  for (const EarlierValue& e : EarlierValues()) {
    if (database != QLatin1String(e.database) || !shipped.table(QLatin1String(e.table))) continue;
    QStringList conds;
    for (const QString& part : QString::fromUtf8(e.key).split(QLatin1Char(';'))) {
      const int eq = part.indexOf(QLatin1Char('='));
      conds << QuoteName(db, part.left(eq)) + QStringLiteral("=") + SqlStr(part.mid(eq + 1));
    }
    const QString sql = QStringLiteral("Select ") + QuoteName(db, QLatin1String(e.column)) + QStringLiteral(" From ") +
                        QuoteName(db, QLatin1String(e.table)) + QStringLiteral(" Where ") +
                        conds.join(QStringLiteral(" And "));
    RecordsetPtr have = db.OpenRs(sql);
    RecordsetPtr now = shipped.link->OpenRs(sql);
    if (!have || have->Eof() || !now || now->Eof()) continue;
    if (SameValue(have->Value(0), QString::fromUtf8(e.value)) && !SameValue(have->Value(0), now->Value(0)))
      out << QStringLiteral("行 %1 [%2] %3").arg(QLatin1String(e.table), QString::fromUtf8(e.key),
                                                 QLatin1String(e.column));
  }
  out.removeDuplicates();
  return out;
}

}  // namespace

namespace mdlUpgrade {

void SetStepHook(std::function<void(const QString&)> hook) { StepHook() = std::move(hook); }

QString ShippedSource(DbKind kind, int dbType) {
  switch (kind) {
    case DbKind::DataFile:
      return SysDataFile(dbType == 1 ? QStringLiteral("pg/datafile.sql") : QStringLiteral("tmpqx.sys"));
    case DbKind::Config:
      return SysDataFile(QStringLiteral("qxcfg.ship"));
    case DbKind::Manager:
      return SysDataFile(dbType == 1 ? QStringLiteral("pg/dbmng.sql") : QStringLiteral("dbmng.sys"));
  }
  return QString();
}

Result Compare(DataLink& db, DbKind kind, const QString& shippedSource) {
  Result r;
  const QString source = shippedSource.isEmpty() ? ShippedSource(kind, db.DBType) : shippedSource;
  if (IsTheShippedFile(db, source)) {
    r.state = State::Current;
    return r;
  }
  const Shipped shipped = LoadShipped(source);
  if (!shipped.error.isEmpty()) {
    r.failure = shipped.error;
    return r;
  }
  const int release = FileRelease(db);
  if (shipped.release > 0 && release > shipped.release) {
    r.state = State::Newer;
    return r;
  }
  const FileSchema file = ReadFileSchema(db, shipped);
  if (!file.error.isEmpty()) {
    r.failure = file.error;
    return r;
  }
  r.differences = Differences(shipped, file) + PendingValues(db, kind, shipped);
  if (release < shipped.release) r.differences << QStringLiteral("版本 %1 → %2").arg(release).arg(shipped.release);
  r.state = r.differences.isEmpty() ? State::Current : State::Older;
  return r;
}

bool Upgrade(DataLink& db, DbKind kind, Result* result, const QString& shippedSource) {
  Result& r = *result;
  r = Compare(db, kind, shippedSource);
  if (r.state != State::Older) return r.state == State::Current;
  const QString source = shippedSource.isEmpty() ? ShippedSource(kind, db.DBType) : shippedSource;
  const Shipped shipped = LoadShipped(source);
  Upgrader up(db, kind, shipped, r);
  if (!up.Run()) {
    r.steps.clear();
    r.kept.clear();
    if (r.failure.isEmpty()) r.failure = db.LastError();
    return false;
  }
  r.state = State::Current;
  return true;
}

namespace {

struct LoginDb {
  DataLink* db;
  DbKind kind;
};

QList<LoginDb> LoginDbs(DataLink* dataFile) {
  QList<LoginDb> out;
  if (dataFile && dataFile->IsOpen()) out << LoginDb{dataFile, DbKind::DataFile};
  if (gDbSys && gDbSys->IsOpen()) out << LoginDb{gDbSys.get(), DbKind::Config};
  if (gSys.DBMng && gSys.DBMng->IsOpen()) out << LoginDb{gSys.DBMng.get(), DbKind::Manager};
  return out;
}

}  // namespace

State CompareAtLogin(QStringList* differences) {
  State state = State::Current;
  for (const LoginDb& l : LoginDbs(gSys.DB.get())) {
    const Result r = Compare(*l.db, l.kind);
    if (r.state == State::Unknown)
      LogTrappedError(QStringLiteral("mdlUpgrade"), QStringLiteral("CompareAtLogin"), l.db->DBSource, 0, r.failure);
    if (r.state == State::Newer) return State::Newer;
    if (r.state == State::Older) {
      state = State::Older;
      if (differences)
        for (const QString& d : r.differences) *differences << KindCaption(l.kind) + QStringLiteral("：") + d;
    }
  }
  return state;
}

bool UpgradeDataFile(DataLink* db, bool bShowResult) {
  if (!db || !db->IsOpen()) {
    if (bShowResult) MsgBox(QStringLiteral("没有打开的数据库，无法升级！"), vbExclamation);
    return false;
  }
  bool ok = true, changed = false, newer = false;
  QStringList kept, failures;
  for (const LoginDb& l : LoginDbs(db)) {
    Result r;
    if (Upgrade(*l.db, l.kind, &r)) {
      changed = changed || !r.steps.isEmpty() || !r.differences.isEmpty();
      for (const QString& k : r.kept) kept << KindCaption(l.kind) + QStringLiteral("：") + k;
      continue;
    }
    // A configuration or manager file whose shipped structure is not installed is left alone.
    if (r.state == State::Unknown && l.kind != DbKind::DataFile) continue;
    if (r.state == State::Newer) newer = true;
    ok = false;
    const QString why = r.state == State::Newer ? QStringLiteral("比本程序的版本新") : r.failure;
    failures << KindCaption(l.kind) + QStringLiteral("：") + why;
    LogTrappedError(QStringLiteral("mdlUpgrade"), QStringLiteral("UpgradeDataFile"), l.db->DBSource, 0, why);
  }
  if (!bShowResult) return ok;
  if (!ok) {
    MsgBox((newer ? QStringLiteral("数据库的版本比本程序新，请使用新版本的程序！")
                  : QStringLiteral("数据库升级失败，数据库没有改变！")) +
               QStringLiteral("\r\n") + failures.join(QStringLiteral("\r\n")),
           vbExclamation);
    return false;
  }
  if (!changed) {
    MsgBox(QStringLiteral("数据库已经是最新版本，无需升级！"), vbInformation);
    return true;
  }
  QString text = QStringLiteral("数据库升级成功！");
  if (!kept.isEmpty())
    text += QStringLiteral("\r\n\r\n以下设置已被修改过，保留了修改后的值：\r\n") + kept.join(QStringLiteral("\r\n"));
  MsgBox(text, vbInformation);
  return true;
}

}  // namespace mdlUpgrade
