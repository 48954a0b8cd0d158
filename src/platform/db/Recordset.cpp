#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <charconv>

#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "platform/db/CountAhead.h"
#include "platform/db/DbBackend.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/SqliteBackend.h"

struct Recordset::Column {
  QString name;
  int type = AdoType::VarWChar;
  long size = 255;
  QString schema, table, column;  // base table column; empty for expressions
  QString tableKey;               // schema.table, the unit of write-back
  bool autoIncrement = false;
};

// What a paged recordset needs to fetch its windows, and the few windows it keeps besides the
// current one.
struct Recordset::Pager {
  QString pageSql;  // the ordered query; a window appends its LIMIT and OFFSET
  QString reverseSql;  // the same in reverse order, empty when it cannot be reversed
  struct Window {
    long first = 0;
    long rows = 0;
    QList<QVariant> values;
  };
  std::vector<Window> kept;  // most recently left last
  WindowRowHook rowHook;  // given each row of a window as it is read
};

namespace {

constexpr long kRsLongTextSize = 536870910;
constexpr long kRsLongBinarySize = 2147483647;
const QString kRsDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct RsDeclaredType {
  const char* name;
  int type;
  long size;  // 0: the (n) of the declaration, or 255 without one
};

// Declared column types of the schemas this program meets (Access, SQL Server and SQLite
// spellings) and the ADO types callers test for.
const RsDeclaredType kRsDeclaredTypes[] = {
    {"INT", AdoType::Integer, 4},           {"INTEGER", AdoType::Integer, 4},
    {"LONG", AdoType::Integer, 4},          {"COUNTER", AdoType::Integer, 4},
    {"AUTOINCREMENT", AdoType::Integer, 4}, {"MEDIUMINT", AdoType::Integer, 4},
    {"SMALLINT", AdoType::SmallInt, 2},     {"SHORT", AdoType::SmallInt, 2},
    {"TINYINT", AdoType::TinyInt, 1},       {"BYTE", AdoType::TinyInt, 1},
    {"BIGINT", AdoType::BigInt, 8},         {"DOUBLE", AdoType::Double, 8},
    {"DOUBLE PRECISION", AdoType::Double, 8}, {"FLOAT", AdoType::Double, 8},
    {"REAL", AdoType::Double, 8},           {"SINGLE", AdoType::Single, 4},
    {"CURRENCY", AdoType::Currency, 8},     {"MONEY", AdoType::Currency, 8},
    {"SMALLMONEY", AdoType::Currency, 8},   {"DATETIME", AdoType::Date, 8},
    {"DATE", AdoType::Date, 8},             {"TIME", AdoType::Date, 8},
    {"TIMESTAMP", AdoType::Date, 8},        {"SMALLDATETIME", AdoType::Date, 8},
    {"BOOLEAN", AdoType::Boolean, 2},       {"BOOL", AdoType::Boolean, 2},
    {"BIT", AdoType::Boolean, 2},           {"YESNO", AdoType::Boolean, 2},
    {"LOGICAL", AdoType::Boolean, 2},       {"DECIMAL", AdoType::Numeric, 19},
    {"NUMERIC", AdoType::Numeric, 19},      {"VARCHAR", AdoType::VarWChar, 0},
    {"NVARCHAR", AdoType::VarWChar, 0},     {"CHAR", AdoType::VarWChar, 0},
    {"NCHAR", AdoType::VarWChar, 0},        {"CHARACTER", AdoType::VarWChar, 0},
    {"VARCHAR2", AdoType::VarWChar, 0},     {"CHARACTER VARYING", AdoType::VarWChar, 0},
    {"MEMO", AdoType::LongVarWChar, kRsLongTextSize},
    {"LONGTEXT", AdoType::LongVarWChar, kRsLongTextSize},
    {"NTEXT", AdoType::LongVarWChar, kRsLongTextSize},
    {"CLOB", AdoType::LongVarWChar, kRsLongTextSize},
    {"LONGCHAR", AdoType::LongVarWChar, kRsLongTextSize},
    {"MEDIUMTEXT", AdoType::LongVarWChar, kRsLongTextSize},
    {"BLOB", AdoType::LongVarBinary, kRsLongBinarySize},
    {"IMAGE", AdoType::LongVarBinary, kRsLongBinarySize},
    {"LONGBINARY", AdoType::LongVarBinary, kRsLongBinarySize},
    {"OLEOBJECT", AdoType::LongVarBinary, kRsLongBinarySize},
    {"VARBINARY", AdoType::LongVarBinary, kRsLongBinarySize},
    {"BINARY", AdoType::LongVarBinary, kRsLongBinarySize},
};

// ADO type and size from a declared type such as "VARCHAR(50)", "DECIMAL(18,2)", "TEXT".
void RsTypeFromDeclared(const QString& declared, int* type, long* size) {
  QString base = declared.trimmed().toUpper();
  QString arg;
  const int open = base.indexOf(QLatin1Char('('));
  if (open >= 0) {
    const int close = base.indexOf(QLatin1Char(')'), open);
    arg = base.mid(open + 1, (close < 0 ? base.size() : close) - open - 1)
              .section(QLatin1Char(','), 0, 0)
              .trimmed();
    base = base.left(open).trimmed();
  }
  base = base.simplified();
  bool hasLength = false;
  const long length = arg.toLong(&hasLength);

  if (base == QLatin1String("TEXT")) {
    // Access's TEXT(n) is a short text; a bare TEXT is a memo.
    if (hasLength) {
      *type = AdoType::VarWChar;
      *size = length;
    } else {
      *type = AdoType::LongVarWChar;
      *size = kRsLongTextSize;
    }
    return;
  }
  for (const auto& t : kRsDeclaredTypes) {
    if (base != QLatin1String(t.name)) continue;
    *type = t.type;
    if (t.size != 0) {
      *size = t.size;
      if (t.type == AdoType::LongVarBinary && hasLength) *size = length;
    } else if (hasLength) {
      *size = length;
    } else if (!arg.isEmpty()) {  // VARCHAR(MAX)
      *type = AdoType::LongVarWChar;
      *size = kRsLongTextSize;
    } else {
      *size = 255;
    }
    return;
  }
  // Anything else by SQLite's own affinity rules.
  if (base.contains(QLatin1String("INT"))) {
    *type = AdoType::Integer;
    *size = 4;
  } else if (base.contains(QLatin1String("BLOB"))) {
    *type = AdoType::LongVarBinary;
    *size = kRsLongBinarySize;
  } else if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("FLOA")) ||
             base.contains(QLatin1String("DOUB"))) {
    *type = AdoType::Double;
    *size = 8;
  } else {
    *type = AdoType::VarWChar;
    *size = hasLength ? length : 255;
  }
}

// Expressions have no declared type: their first value decides.
void RsTypeFromValue(const QVariant& v, int* type, long* size) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      *type = AdoType::Integer;
      *size = 4;
      break;
    case QMetaType::Double:
      *type = AdoType::Double;
      *size = 8;
      break;
    case QMetaType::QByteArray:
      *type = AdoType::LongVarBinary;
      *size = kRsLongBinarySize;
      break;
    default:
      *type = AdoType::VarWChar;
      *size = 255;
      break;
  }
}

int RsDigits(const QString& s, int* i, int maxDigits, bool* ok) {
  int v = 0, n = 0;
  while (*i < s.size() && n < maxDigits && s[*i].isDigit()) {
    const char16_t u = s[*i].unicode();
    v = v * 10 + (u <= u'9' ? u - u'0' : s[*i].digitValue());
    ++*i;
    ++n;
  }
  if (n == 0) *ok = false;
  return v;
}

// Reads the dates this layer writes ("yyyy-MM-dd HH:mm:ss") and the looser forms older data
// holds: "yyyy-M-d", "yyyy/M/d", a 'T' before the time, seconds or fractions left out.
bool RsParseDateParts(const QString& s, QDate* day, QTime* when) {
  if (s.size() < 8 || s.size() > 30) return false;
  bool ok = true;
  int i = 0;
  const int y = RsDigits(s, &i, 4, &ok);
  if (!ok || i != 4 || i >= s.size()) return false;
  const QChar sep = s[i];
  if (sep != QLatin1Char('-') && sep != QLatin1Char('/')) return false;
  ++i;
  const int mo = RsDigits(s, &i, 2, &ok);
  if (!ok || i >= s.size() || s[i] != sep) return false;
  ++i;
  const int d = RsDigits(s, &i, 2, &ok);
  if (!ok) return false;
  int h = 0, mi = 0, sec = 0, ms = 0;
  if (i < s.size()) {
    if (s[i] != QLatin1Char(' ') && s[i] != QLatin1Char('T')) return false;
    ++i;
    h = RsDigits(s, &i, 2, &ok);
    if (!ok || i >= s.size() || s[i] != QLatin1Char(':')) return false;
    ++i;
    mi = RsDigits(s, &i, 2, &ok);
    if (!ok) return false;
    if (i < s.size() && s[i] == QLatin1Char(':')) {
      ++i;
      sec = RsDigits(s, &i, 2, &ok);
      if (!ok) return false;
      if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        const int start = i;
        ms = RsDigits(s, &i, 3, &ok);
        if (!ok) return false;
        for (int k = i - start; k < 3; ++k) ms *= 10;
        while (i < s.size() && s[i].isDigit()) ++i;
      }
    }
    if (i != s.size()) return false;
  }
  *day = QDate(y, mo, d);
  *when = QTime(h, mi, sec, ms);
  return day->isValid() && when->isValid();
}

bool RsParseDate(const QString& s, QDateTime* out) {
  QDate day;
  QTime when;
  if (!RsParseDateParts(s, &day, &when)) return false;
  *out = QDateTime(day, when);
  return true;
}

bool RsTextToBool(const QString& text, bool* value) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on")) {
    *value = true;
    return true;
  }
  if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off")) {
    *value = false;
    return true;
  }
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (ok) *value = d != 0;
  return ok;
}

bool RsIsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

// A caller's value in the form the database keeps: dates as ISO text with the time, booleans
// as the engine's yes (-1 in data files, 1 on the server) and 0.
QVariant RsToStored(int type, const QVariant& v, int yes) {
  if (!v.isValid() || v.isNull()) return QVariant();
  switch (v.typeId()) {
    case QMetaType::Bool:
      return QVariant(v.toBool() ? yes : 0);
    case QMetaType::QDateTime:
      return QVariant(v.toDateTime().toString(kRsDateFormat));
    case QMetaType::QDate:
      return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) +
                      QStringLiteral(" 00:00:00"));
    default:
      break;
  }
  if (type == AdoType::Date && v.typeId() == QMetaType::QString) {
    QDateTime dt;
    if (RsParseDate(v.toString(), &dt)) return QVariant(dt.toString(kRsDateFormat));
  } else if (type == AdoType::Boolean) {
    if (RsIsNumber(v)) return QVariant(v.toDouble() != 0 ? yes : 0);
    bool b = false;
    if (v.typeId() == QMetaType::QString && RsTextToBool(v.toString(), &b))
      return QVariant(b ? yes : 0);
  }
  return v;
}

const QVariant kRsNull;

int RsFindName(const QStringList& names, const QString& name) {
  for (int k = 0; k < names.size(); ++k)
    if (names[k].compare(name, Qt::CaseInsensitive) == 0) return k;
  return -1;
}

// Every named column equal to its parameter, the markers numbered from firstMarker.
QString RsWhere(qxdb::Backend& b, const QStringList& names, int firstMarker) {
  QStringList terms;
  for (int k = 0; k < names.size(); ++k) terms << b.matchExact(names[k], b.placeholder(firstMarker + k));
  return terms.join(QStringLiteral(" AND "));
}

}  // namespace

// --- Field ---------------------------------------------------------------------------------

QString Field::Name() const { return (*rs_->cols_)[index_].name; }
int Field::Type() const { return (*rs_->cols_)[index_].type; }
long Field::DefinedSize() const { return (*rs_->cols_)[index_].size; }
bool Field::IsAutoIncrement() const { return (*rs_->cols_)[index_].autoIncrement; }
QString Field::BaseTable() const { return (*rs_->cols_)[index_].table; }
QString Field::BaseColumn() const { return (*rs_->cols_)[index_].column; }

QVariant Field::Value() const {
  rs_->clearError();
  return rs_->valueOut(index_);
}

bool Field::SetValue(const QVariant& value) {
  rs_->clearError();
  return rs_->setRaw(index_, RsToStored(Type(), value, rs_->yes_));
}

bool Field::AppendChunk(const QByteArray& data) {
  rs_->clearError();
  const QVariant& cur = rs_->rawValue(index_);
  QByteArray bytes = cur.isNull() ? QByteArray("") : cur.toByteArray();
  bytes.append(data);
  return rs_->setRaw(index_, QVariant(bytes));
}

long Field::ActualSize() const {
  const QVariant& v = rs_->rawValue(index_);
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::QByteArray) return static_cast<long>(v.toByteArray().size());
  if (v.typeId() == QMetaType::QString) return static_cast<long>(v.toString().size());
  return DefinedSize();
}

// --- Recordset: building ---------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() {
  // The worker's answer is no longer wanted: it is dropped, never waited for.
  if (countAhead_) qxdb::DropCount(countAhead_);
}

bool Recordset::FinishCount() {
  clearError();
  return knowRows();
}

bool Recordset::knowRows() const {
  if (!countAhead_) return true;
  const std::shared_ptr<qxdb::CountJob> job = std::move(countAhead_);
  countAhead_.reset();
  const std::shared_ptr<qxdb::Session> s = session_.lock();
  if (!s || !s->connected()) {
    qxdb::DropCount(job);
    return fail(AdoError::Failed, QStringLiteral("the connection to the database was lost"));
  }
  long total = 0;
  QString error;
  if (!qxdb::TakeCount(*s->backend, job, &total, &error)) return fail(AdoError::Failed, error);
  rows_ = std::max(total, winFirst_ + winRows_);
  return true;
}

namespace {

// The same result columns: names as spelled, declared types and base columns.
bool RsSameColumns(const std::vector<qxdb::ColumnMeta>& a, const std::vector<qxdb::ColumnMeta>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const qxdb::ColumnMeta& x = a[i];
    const qxdb::ColumnMeta& y = b[i];
    if (x.name != y.name || x.declType != y.declType || x.baseTable != y.baseTable ||
        x.baseColumn != y.baseColumn || x.baseSchema != y.baseSchema ||
        x.autoIncrement != y.autoIncrement || x.primaryKey != y.primaryKey)
      return false;
  }
  return true;
}

size_t RsColumnsHash(const std::vector<qxdb::ColumnMeta>& meta) {
  size_t h = qHash(meta.size());
  for (const qxdb::ColumnMeta& m : meta) h = qHashMulti(h, m.name, m.declType, m.baseColumn);
  return h;
}

// The first value that is not Null in column `col` of a result of `n` columns.
const QVariant& RsFirstValue(const QList<QVariant>& values, int n, long rows, int col) {
  static const QVariant kNone;
  for (long r = 0; r < rows; ++r) {
    const QVariant& v = values.at(static_cast<qsizetype>(r) * n + col);
    if (!v.isNull()) return v;
  }
  return kNone;
}

}  // namespace

RecordsetPtr Recordset::FromResult(std::weak_ptr<qxdb::Session> session,
                                   const std::vector<qxdb::ColumnMeta>& meta,
                                   QList<QVariant>&& values, long rows) {
  // What a result's columns make (their descriptions and the index of their folded names)
  // depends on the columns alone, and a window runs the same few statements on every open:
  // the layouts last made are kept, so a result whose columns match one neither folds nor
  // types its names again. Columns without a declared type take the type of their first
  // value, which is checked on every result.
  struct Layout {
    std::vector<qxdb::ColumnMeta> meta;
    std::shared_ptr<const std::vector<Column>> cols;
    std::shared_ptr<const QHash<QString, int>> byName;
    std::vector<int> valueTyped;
  };
  constexpr qsizetype kLayouts = 256;
  thread_local QHash<size_t, Layout> layouts;

  RecordsetPtr rs(new Recordset());
  if (auto s = session.lock(); s && s->backend) rs->yes_ = s->backend->trueValue();
  rs->session_ = std::move(session);
  const int n = static_cast<int>(meta.size());
  const size_t key = RsColumnsHash(meta);
  auto hit = layouts.constFind(key);
  if (hit != layouts.constEnd() && RsSameColumns(hit->meta, meta)) {
    rs->cols_ = hit->cols;
    rs->byName_ = hit->byName;
    std::shared_ptr<std::vector<Column>> retyped;
    for (const int i : hit->valueTyped) {
      int type = AdoType::VarWChar;
      long size = 255;
      RsTypeFromValue(RsFirstValue(values, n, rows, i), &type, &size);
      const Column& kept = (*rs->cols_)[i];
      if (type == kept.type && size == kept.size) continue;
      if (!retyped) retyped = std::make_shared<std::vector<Column>>(*rs->cols_);
      (*retyped)[i].type = type;
      (*retyped)[i].size = size;
    }
    if (retyped) rs->cols_ = std::move(retyped);
  } else {
    Layout made;
    made.meta = meta;
    auto cols = std::make_shared<std::vector<Column>>(n);
    auto byName = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < n; ++i) {
      const qxdb::ColumnMeta& m = meta[i];
      Column& c = (*cols)[i];
      c.name = m.name;
      if (!m.baseTable.isEmpty()) {
        c.schema = m.baseSchema;
        c.table = m.baseTable;
        c.column = m.baseColumn;
        c.tableKey = m.baseSchema + QLatin1Char('.') + m.baseTable;
        c.autoIncrement = m.autoIncrement;
      }
      if (!m.declType.isEmpty()) {
        RsTypeFromDeclared(m.declType, &c.type, &c.size);
      } else {
        RsTypeFromValue(RsFirstValue(values, n, rows, i), &c.type, &c.size);
        made.valueTyped.push_back(i);
      }
      // The first of two same-named columns (a join's two IDs) answers to the name.
      const QString folded = m.name.toCaseFolded();
      if (!byName->contains(folded)) byName->insert(folded, i);
    }
    rs->cols_ = cols;
    rs->byName_ = byName;
    made.cols = std::move(cols);
    made.byName = std::move(byName);
    if (layouts.size() >= kLayouts) layouts.clear();
    layouts.insert(key, std::move(made));
  }
  rs->values_ = std::move(values);
  rs->rows_ = rows;
  rs->tables_ = std::make_shared<QHash<QString, qxdb::TableMeta>>();
  // Field objects are made when first asked for: most readers go by name to the values.
  rs->fields_.resize(n);
  rs->open_ = true;
  return rs;
}

RecordsetPtr Recordset::RowShapedAs(const Recordset& shape, const QString& keyField, qlonglong key) const {
  if (!open_ || !shape.open_ || edit_ != Edit::None || !cols_ || !shape.cols_) return nullptr;
  // A list shows record after record of one page shape in one record shape: which column
  // gives which is worked out once for the two shapes.
  struct ShapeMap {
    std::weak_ptr<const std::vector<Column>> page, record;
    QString keyField;
    int keyCol = -1;
    std::vector<int> from;  // empty: the shapes do not fit
  };
  thread_local ShapeMap map;
  if (map.page.lock() != cols_ || map.record.lock() != shape.cols_ || map.keyField != keyField) {
    map = ShapeMap{cols_, shape.cols_, keyField, indexOf(keyField), {}};
    map.from.reserve(shape.cols_->size());
    for (const Column& wanted : *shape.cols_) {
      const int i = indexOf(wanted.name);
      const Column* held = i < 0 ? nullptr : &(*cols_)[size_t(i)];
      if (!held || wanted.tableKey.isEmpty() || held->tableKey.compare(wanted.tableKey, Qt::CaseInsensitive) != 0 ||
          held->column.compare(wanted.column, Qt::CaseInsensitive) != 0 || held->type != wanted.type) {
        map.from.clear();
        break;
      }
      map.from.push_back(i);
    }
  }
  const int keyCol = map.keyCol;
  if (keyCol < 0 || (map.from.empty() && !shape.cols_->empty())) return nullptr;
  const std::vector<int>& from = map.from;
  const qsizetype n = static_cast<qsizetype>(cols_->size());
  const qsizetype heldRows = n > 0 ? values_.size() / n : 0;
  qsizetype found = -1;
  for (qsizetype r = 0; r < heldRows; ++r) {
    const QVariant& v = values_[r * n + keyCol];
    // Keys are read as whole numbers; the conversion is asked only of other kinds.
    qlonglong k = 0;
    if (v.typeId() == QMetaType::Int) k = *static_cast<const int*>(v.constData());
    else if (v.typeId() == QMetaType::LongLong) k = *static_cast<const qlonglong*>(v.constData());
    else if (v.isNull()) continue;
    else k = v.toLongLong();
    if (k != key) continue;
    if (found >= 0) return nullptr;  // the key does not tell one row
    found = r;
  }
  if (found < 0) return nullptr;
  RecordsetPtr rs(new Recordset());
  rs->session_ = shape.session_;
  rs->yes_ = shape.yes_;
  rs->cols_ = shape.cols_;
  rs->byName_ = shape.byName_;
  rs->tables_ = shape.tables_ ? shape.tables_ : std::make_shared<QHash<QString, qxdb::TableMeta>>();
  rs->values_.reserve(static_cast<qsizetype>(from.size()));
  for (const int i : from) rs->values_.append(values_[found * n + i]);
  rs->rows_ = 1;
  rs->fields_.resize(from.size());
  rs->open_ = true;
  return rs;
}

RecordsetPtr Recordset::Clone() const {
  knowRows();
  RecordsetPtr rs(new Recordset());
  rs->session_ = session_;
  rs->yes_ = yes_;
  rs->cols_ = cols_;
  rs->byName_ = byName_;
  rs->tables_ = tables_;
  rs->open_ = open_;
  rs->pageSize_ = pageSize_;
  // A row being added is not saved yet and stays with this recordset.
  rs->rows_ = edit_ == Edit::Add ? rows_ - 1 : rows_;
  const size_t n = cols_ ? cols_->size() : 0;
  if (pager_) {
    rs->pager_ = std::make_unique<Pager>();
    rs->pager_->pageSql = pager_->pageSql;
    rs->pager_->reverseSql = pager_->reverseSql;
    if (edit_ != Edit::Add) {
      rs->values_ = values_;
      rs->winFirst_ = winFirst_;
      rs->winRows_ = winRows_;
    }
  } else {
    rs->values_ = values_.mid(0, static_cast<qsizetype>(rs->rows_ * n));
  }
  rs->fields_.resize(n);
  return rs;
}

void Recordset::Close() {
  if (edit_ != Edit::None) CancelUpdate();
  if (countAhead_) qxdb::DropCount(countAhead_);
  countAhead_.reset();
  open_ = false;
  values_ = QList<QVariant>();
  rows_ = 0;
  winFirst_ = 0;
  winRows_ = 0;
  if (pager_) pager_->kept.clear();
  pos_ = 0;
  afterDelete_ = false;
  // fields_ stay: a Field pointer a caller still holds reads as Null.
}

// --- errors ----------------------------------------------------------------------------------

bool Recordset::fail(int number, const QString& message) const {
  lastErrorNumber_ = number;
  lastError_ = message;
  // Write-back failures are the connection's news too: callers show the DataLink's LastError.
  if (number == AdoError::Failed) {
    if (auto s = session_.lock()) s->lastError = message;
  }
  return false;
}

void Recordset::clearError() const {
  lastErrorNumber_ = 0;
  lastError_.clear();
}

// --- rows and moves --------------------------------------------------------------------------

long Recordset::RecordCount() const {
  knowRows();
  return open_ ? rows_ : 0;
}

// The moves within the first window of a list counted ahead need no total: only a row past
// what was read waits for the count.
bool Recordset::Eof() const {
  if (countAhead_ && pos_ >= rows_) knowRows();
  return !open_ || rows_ == 0 || (pos_ >= rows_ && !afterDelete_);
}

bool Recordset::Bof() const { return !open_ || rows_ == 0 || pos_ < 0; }

bool Recordset::hasCurrentRow() const {
  return open_ && !afterDelete_ && pos_ >= 0 && pos_ < rows_ && inWindow(pos_);
}

bool Recordset::inWindow(long pos) const {
  return !pager_ || (pos >= winFirst_ && pos < winFirst_ + winRows_);
}

qsizetype Recordset::slot(long pos) const {
  return static_cast<qsizetype>(pos - winFirst_) * static_cast<qsizetype>(cols_->size());
}

bool Recordset::leaveRow() {
  if (edit_ == Edit::None) return true;
  if (Update()) return true;
  const QString message = lastError_;
  const int number = lastErrorNumber_;
  CancelUpdate();
  return fail(number, message);
}

bool Recordset::setPosition(long pos) {
  afterDelete_ = false;
  if (countAhead_ && pos >= rows_) knowRows();
  pos_ = std::clamp(pos, -1L, rows_);
  if (pager_ && pos_ >= 0 && pos_ < rows_ && !inWindow(pos_)) return loadWindow(pos_);
  return true;
}

bool Recordset::MoveFirst() {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  const bool saved = leaveRow();
  return setPosition(0) && saved;
}

bool Recordset::MoveLast() {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  const bool saved = leaveRow();
  knowRows();
  return setPosition(rows_ > 0 ? rows_ - 1 : 0) && saved;
}

bool Recordset::MoveNext() { return Move(1); }

bool Recordset::MovePrevious() { return Move(-1); }

bool Recordset::Move(long n) {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  if (countAhead_ && pos_ >= rows_) knowRows();
  if (!afterDelete_ && ((n > 0 && pos_ >= rows_) || (n < 0 && pos_ < 0)))
    return fail(AdoError::NoCurrentRecord, QStringLiteral("no current row: already at the end"));
  const bool saved = leaveRow();
  long target = pos_ + n;
  // After a delete the cursor sits between the deleted row's neighbours; pos_ is the next one.
  if (afterDelete_ && n > 0) target = pos_ + n - 1;
  if (afterDelete_ && n == 0) target = pos_;
  return setPosition(target) && saved;
}

long Recordset::AbsolutePosition() const {
  if (countAhead_ && pos_ >= rows_) knowRows();
  if (!open_ || rows_ == 0) return -1;
  if (pos_ < 0) return -2;
  if (pos_ >= rows_) return -3;
  return pos_ + 1;
}

bool Recordset::SetAbsolutePosition(long position) {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  knowRows();
  if (position < 1 || position > rows_)
    return fail(AdoError::BadArgument,
                QStringLiteral("position %1 is outside 1..%2").arg(position).arg(rows_));
  const bool saved = leaveRow();
  return setPosition(position - 1) && saved;
}

void Recordset::SetPageSize(long size) {
  if (size >= 1) pageSize_ = size;
}

long Recordset::PageCount() const {
  if (!open_) return 0;
  knowRows();
  return (rows_ + pageSize_ - 1) / pageSize_;
}

long Recordset::AbsolutePage() const {
  const long p = AbsolutePosition();
  return p < 1 ? p : (p - 1) / pageSize_ + 1;
}

bool Recordset::SetAbsolutePage(long page) {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  if (page < 1 || page > PageCount())
    return fail(AdoError::BadArgument,
                QStringLiteral("page %1 is outside 1..%2").arg(page).arg(PageCount()));
  const bool saved = leaveRow();
  return setPosition((page - 1) * pageSize_) && saved;
}

// --- fields ----------------------------------------------------------------------------------

int Recordset::FieldCount() const {
  return open_ && cols_ ? static_cast<int>(cols_->size()) : 0;
}

int Recordset::indexOf(const QString& name) const {
  if (!open_ || !byName_) return -1;
  // The property panel and the grids ask by name for every field of every record they show:
  // a plain name (ASCII, as nearly every field's is) is trimmed and folded on the stack
  // instead of in two new texts.
  constexpr qsizetype kStackName = 64;
  const qsizetype n = name.size();
  if (n <= kStackName) {
    const char16_t* s = reinterpret_cast<const char16_t*>(name.constData());
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = s[i] < 0x80;
    if (ascii) {
      auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
      qsizetype b = 0, e = n;
      while (b < e && blank(s[b])) ++b;
      while (e > b && blank(s[e - 1])) --e;
      char16_t folded[kStackName];
      for (qsizetype i = b; i < e; ++i) folded[i - b] = s[i] >= u'A' && s[i] <= u'Z' ? char16_t(s[i] + 32) : s[i];
      return byName_->value(QString::fromRawData(reinterpret_cast<const QChar*>(folded), e - b), -1);
    }
  }
  return byName_->value(name.trimmed().toCaseFolded(), -1);
}

Field* Recordset::Fields(int index) {
  clearError();
  if (index < 0 || index >= FieldCount()) {
    fail(AdoError::ItemNotFound, QStringLiteral("no field at position %1").arg(index));
    return nullptr;
  }
  if (!fields_[index]) fields_[index].reset(new Field(this, index));
  return fields_[index].get();
}

Field* Recordset::Fields(const QString& name) {
  clearError();
  const int i = indexOf(name);
  if (i < 0) {
    fail(AdoError::ItemNotFound, QStringLiteral("no such field: %1").arg(name));
    return nullptr;
  }
  return Fields(i);
}

bool Recordset::HasField(const QString& name) const { return indexOf(name) >= 0; }

const QVariant& Recordset::rawValue(int col) const {
  if (!hasCurrentRow()) return kRsNull;
  if (edit_ != Edit::None) return editBuf_[col];
  return values_.at(slot(pos_) + col);
}

namespace {

// A stored value as Value gives it out for a field of the given type (Null as it is).
QVariant RsOutValue(QVariant v, int type) {
  if (v.isNull()) return QVariant();
  switch (type) {
    case AdoType::Date:
      if (v.typeId() == QMetaType::QString) {
        QDateTime dt;
        if (RsParseDate(*static_cast<const QString*>(v.constData()), &dt)) return QVariant(dt);
      }
      break;
    case AdoType::Boolean:
      if (RsIsNumber(v)) return QVariant(v.toDouble() != 0);
      if (v.typeId() == QMetaType::QString) {
        bool b = false;
        if (RsTextToBool(v.toString(), &b)) return QVariant(b);
      }
      break;
    case AdoType::BigInt:
      if (v.typeId() == QMetaType::Int) return QVariant(static_cast<qlonglong>(v.toInt()));
      break;
    default:
      break;
  }
  return v;
}

}  // namespace

QVariant Recordset::valueOut(int col) const {
  if (!hasCurrentRow()) {
    fail(open_ ? AdoError::NoCurrentRecord : AdoError::ObjectClosed,
         QStringLiteral("no current row"));
    return QVariant();
  }
  return RsOutValue(rawValue(col), (*cols_)[col].type);
}

QVariant Recordset::Value(const QString& name) const {
  clearError();
  const int i = indexOf(name);
  if (i < 0) {
    fail(AdoError::ItemNotFound, QStringLiteral("no such field: %1").arg(name));
    return QVariant();
  }
  return valueOut(i);
}

QVariant Recordset::Value(int index) const {
  clearError();
  if (index < 0 || index >= FieldCount()) {
    fail(AdoError::ItemNotFound, QStringLiteral("no field at position %1").arg(index));
    return QVariant();
  }
  return valueOut(index);
}

namespace {

// The parts of a stored date "yyyy-MM-dd HH:mm:ss" (the form this layer writes) when the text
// is exactly that and names a real day and time; false for anything else.
bool RsStoredDateParts(const QString& s, bool* midnight) {
  if (s.size() != 19) return false;
  static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
  int n[19];
  for (int i = 0; i < 19; ++i) {
    const char16_t ch = s[i].unicode();
    if (kShape[i] == 'd') {
      if (ch < u'0' || ch > u'9') return false;
      n[i] = ch - u'0';
    } else if (ch != char16_t(kShape[i])) {
      return false;
    }
  }
  const int y = n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3];
  const int mo = n[5] * 10 + n[6], d = n[8] * 10 + n[9];
  const int h = n[11] * 10 + n[12], mi = n[14] * 10 + n[15], sec = n[17] * 10 + n[18];
  if (!QDate::isValid(y, mo, d) || h > 23 || mi > 59 || sec > 59) return false;
  *midnight = h == 0 && mi == 0 && sec == 0;
  return true;
}

// The longest text RsShortDoubleChars gives: a sign, "0.000" and 15 significant digits, or a
// sign, 15 whole digits, a point and 14 more.
constexpr int kRsShortDoubleMax = 32;

// CStr of a double (15 significant digits, 'G' form) made from the shortest fixed-point text
// that reads back as the same double: the same text whenever that has at most 15 significant
// digits and CStr would not choose the exponent form, written to out (at most
// kRsShortDoubleMax characters) and its length returned; 0 otherwise (the caller then asks
// CStr itself).
int RsShortDoubleChars(double d, char16_t* out) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (res.ec != std::errc()) return 0;
  const char* p = buf;
  if (p < res.ptr && *p == '-') ++p;
  int intDigits = 0, sig = 0, leadingFracZeros = 0;
  bool inFrac = false, seenNonZero = false;
  for (const char* q = p; q < res.ptr; ++q) {
    if (*q == '.') {
      inFrac = true;
      continue;
    }
    if (*q < '0' || *q > '9') return 0;
    if (!inFrac) ++intDigits;
    if (*q != '0') seenNonZero = true;
    if (seenNonZero) ++sig;
    else if (inFrac) ++leadingFracZeros;
  }
  if (!seenNonZero) return 0;                             // zero: CStr's own case
  if (intDigits > 15 || sig > 15) return 0;              // 'G' would round or use E+
  if (*p == '0' && leadingFracZeros > 3) return 0;      // below 1E-04: E- form
  const int len = int(res.ptr - buf);
  if (len > kRsShortDoubleMax) return 0;
  std::copy(buf, res.ptr, out);
  return len;
}

// The text of a stored value of a field of the given type, as vb::CStr(RsOutValue(v, type))
// gives it, without building a QDateTime for a stored date. Reads nothing else: safe on
// several threads at once.
QString RsStoredText(const QVariant& v, int type) {
  if (v.isNull()) return QString();
  const int vt = v.typeId();
  if (vt == QMetaType::QString) {
    const QString& s = *static_cast<const QString*>(v.constData());
    if (type == AdoType::Date) {
      // CStr of a date shows the time only when it is not midnight.
      bool midnight = false;
      if (RsStoredDateParts(s, &midnight)) return midnight ? QString(s.constData(), 10) : s;
    } else if (type != AdoType::Boolean) {
      return s;
    }
  } else if (type != AdoType::Boolean && type != AdoType::Date) {
    if (vt == QMetaType::Int || vt == QMetaType::LongLong) {
      // Read in place: a list page has thousands of them, the small ones sharing their texts.
      const qlonglong n = vt == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                               : *static_cast<const qlonglong*>(v.constData());
      return vb::WholeText(n);
    }
    if (vt == QMetaType::Double) {
      char16_t chars[kRsShortDoubleMax];
      const int len = RsShortDoubleChars(*static_cast<const double*>(v.constData()), chars);
      if (len > 0) return QString(reinterpret_cast<const QChar*>(chars), len);
    }
  }
  return vb::CStr(RsOutValue(v, type));
}

// RsStoredText's text as a view, for a reader that copies it at once: of the stored text itself,
// of `digits` for a number, or of *made when the text had to be made. A page of a list has
// thousands of numbers: their texts are written in place rather than each made as a string.
QStringView RsStoredView(const QVariant& v, int type, char16_t (&digits)[kRsShortDoubleMax], QString* made) {
  // A text reads as its own text even where it stands for a Null (an empty one): asking its
  // type first spares most cells of a page the question.
  const int vt = v.typeId();
  if (vt != QMetaType::QString && v.isNull()) return {};
  if (vt == QMetaType::QString && type != AdoType::Boolean) {
    const QString& s = *static_cast<const QString*>(v.constData());
    if (type != AdoType::Date) return s;
    bool midnight = false;
    if (RsStoredDateParts(s, &midnight)) return midnight ? QStringView(s).first(10) : QStringView(s);
  } else if ((vt == QMetaType::Int || vt == QMetaType::LongLong) && type != AdoType::Boolean &&
             type != AdoType::Date) {
    const qlonglong n = vt == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                             : *static_cast<const qlonglong*>(v.constData());
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    const qsizetype len = res.ptr - buf;
    std::copy(buf, res.ptr, digits);
    return QStringView(digits, len);
  } else if (vt == QMetaType::Double && type != AdoType::Boolean && type != AdoType::Date) {
    const int len = RsShortDoubleChars(*static_cast<const double*>(v.constData()), digits);
    if (len > 0) return QStringView(digits, len);
  }
  *made = RsStoredText(v, type);
  return *made;
}

}  // namespace

QString Recordset::ValueText(int index) const {
  clearError();
  if (index < 0 || index >= FieldCount()) {
    fail(AdoError::ItemNotFound, QStringLiteral("no field at position %1").arg(index));
    return QString();
  }
  if (!hasCurrentRow()) return vb::CStr(valueOut(index));  // Null, with the recordset's error
  return RsStoredText(rawValue(index), (*cols_)[index].type);
}

template <typename Stored, typename Text>
void Recordset::eachValueText(const std::vector<int>& fields, size_t from, Stored&& stored, Text&& text) const {
  const int count = FieldCount();
  if (!hasCurrentRow()) {
    for (size_t i = from; i < fields.size(); ++i) text(fields[i] >= 0 ? ValueText(fields[i]) : QString());
    return;
  }
  clearError();
  const QVariant* row = edit_ != Edit::None ? editBuf_.data() : values_.constData() + slot(pos_);
  for (size_t i = from; i < fields.size(); ++i) {
    const int f = fields[i];
    if (f >= count)
      text(ValueText(f));  // with its error
    else if (f >= 0)
      stored(row[f], (*cols_)[size_t(f)].type);
    else
      text(QString());
  }
}

void Recordset::AppendValueTexts(const std::vector<int>& fields, size_t from, QStringList* out) const {
  out->reserve(out->size() + qsizetype(fields.size() - std::min(from, fields.size())));
  eachValueText(
      fields, from, [out](const QVariant& v, int type) { out->append(RsStoredText(v, type)); },
      [out](QString text) { out->append(std::move(text)); });
}

void Recordset::AppendValueUnits(const std::vector<int>& fields, size_t from, std::u16string* units,
                                 std::vector<quint32>* ends) const {
  auto put = [&](QStringView text) {
    units->append(text.utf16(), text.size());
    ends->push_back(quint32(units->size()));
  };
  char16_t digits[kRsShortDoubleMax];
  QString made;
  eachValueText(
      fields, from, [&](const QVariant& v, int type) { put(RsStoredView(v, type, digits, &made)); },
      [&](const QString& text) { put(text); });
}

QString Recordset::StoredValueText(long row, int index) const {
  if (!open_ || row < 0 || row >= rows_ || index < 0 || index >= FieldCount() || !inWindow(row))
    return QString();
  return RsStoredText(values_.at(slot(row) + index), (*cols_)[size_t(index)].type);
}

void Recordset::AppendStoredValueUnits(long row, const std::vector<int>& fields, size_t from, std::u16string* units,
                                       std::vector<quint32>* ends) const {
  const QVariant* values = open_ && row >= 0 && row < rows_ && inWindow(row) ? values_.constData() + slot(row) : nullptr;
  AppendRowValueUnits(values, fields, from, units, ends);
}

void Recordset::AppendRowValueUnits(const QVariant* values, const std::vector<int>& fields, size_t from,
                                    std::u16string* units, std::vector<quint32>* ends) const {
  const int count = FieldCount();
  char16_t digits[kRsShortDoubleMax];
  QString made;
  for (size_t i = from; i < fields.size(); ++i) {
    const int f = fields[i];
    if (values && f >= 0 && f < count) {
      const QStringView text = RsStoredView(values[f], (*cols_)[size_t(f)].type, digits, &made);
      units->append(text.utf16(), size_t(text.size()));
    }
    ends->push_back(quint32(units->size()));
  }
}

bool Recordset::SetValue(const QString& name, const QVariant& value) {
  clearError();
  const int i = indexOf(name);
  if (i < 0) return fail(AdoError::ItemNotFound, QStringLiteral("no such field: %1").arg(name));
  return setRaw(i, RsToStored((*cols_)[i].type, value, yes_));
}

// --- editing ---------------------------------------------------------------------------------

bool Recordset::beginEdit() {
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  if (edit_ != Edit::None) return true;
  if (!hasCurrentRow()) return fail(AdoError::NoCurrentRecord, QStringLiteral("no current row"));
  const size_t n = cols_->size();
  const auto first = values_.cbegin() + slot(pos_);
  editBuf_.assign(first, first + static_cast<qsizetype>(n));
  dirty_.assign(n, 0);
  edit_ = Edit::Change;
  return true;
}

bool Recordset::setRaw(int col, const QVariant& stored) {
  if (!beginEdit()) return false;
  editBuf_[col] = stored;
  dirty_[col] = 1;
  return true;
}

namespace {

// Two stored values that a person reads as the same: null and an empty text, a number and its
// text, a date with or without a zero time.
bool RsSameStored(const QVariant& a, const QVariant& b) {
  const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
  const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
  if (aEmpty || bEmpty) return aEmpty == bEmpty;
  if (a.typeId() == b.typeId()) return a == b;
  if (RsIsNumber(a) || RsIsNumber(b)) {
    bool okA = false, okB = false;
    const double x = a.toString().trimmed().toDouble(&okA), y = b.toString().trimmed().toDouble(&okB);
    if (okA && okB) return x == y;
  }
  return RsToStored(AdoType::Date, a, 1).toString() == RsToStored(AdoType::Date, b, 1).toString();
}

}  // namespace

QHash<QString, QVariant> Recordset::RowAsRead() const {
  QStringList names;
  QList<QVariant> values;
  RowAsReadLists(&names, &values);
  QHash<QString, QVariant> row;
  row.reserve(values.size());
  for (qsizetype i = 0; i < values.size(); ++i) row.insert(names.at(i), values.at(i));
  return row;
}

void Recordset::RowAsReadLists(QStringList* names, QList<QVariant>* values) const {
  names->clear();
  values->clear();
  if (!hasCurrentRow()) return;
  // A form takes the row it shows for every record made current, each of the same shape as
  // the one before: the shape's lowered names are made once.
  thread_local std::weak_ptr<const std::vector<Column>> loweredShape;
  thread_local QStringList lowered;
  if (loweredShape.lock() != cols_) {
    lowered.clear();
    for (const Column& c : *cols_) lowered.append(c.name.toLower());
    loweredShape = cols_;
  }
  *names = lowered;
  values->reserve(lowered.size());
  for (int i = 0; i < static_cast<int>(cols_->size()); ++i) values->append(rawValue(i));
}

void Recordset::KeepOthersChanges(const QHash<QString, QVariant>& asRead,
                                  const std::function<bool(const QString&)>& leftAlone, QStringList* both) {
  if (edit_ != Edit::Change || !hasCurrentRow()) return;
  const QVariant* held = values_.constData() + slot(pos_);
  for (int i = 0; i < static_cast<int>(cols_->size()); ++i) {
    if (!dirty_[i]) continue;
    const QString name = (*cols_)[i].name.toLower();
    const auto read = asRead.constFind(name);
    if (read == asRead.cend()) continue;
    const QVariant& now = editBuf_[i];
    const QVariant& stored = held[i];
    if (RsSameStored(now, stored) || RsSameStored(stored, *read)) continue;
    if ((leftAlone && leftAlone(name)) || RsSameStored(now, *read)) {
      // Another user's change that this form did not make: it stays.
      editBuf_[i] = stored;
      dirty_[i] = 0;
    } else if (both) {
      both->append((*cols_)[i].name);
    }
  }
}

bool Recordset::AddNew() {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  if (!leaveRow()) return false;
  knowRows();
  const size_t n = cols_->size();
  posBeforeAdd_ = pos_;
  if (pager_) {
    // The new row is a window of its own after the last row until it is saved; other rows
    // are fetched again when a move reaches them.
    dropKeptWindows();
    values_ = QList<QVariant>(static_cast<qsizetype>(n));
    winFirst_ = rows_;
    winRows_ = 1;
  } else {
    values_.resize(static_cast<qsizetype>((rows_ + 1) * n));
  }
  ++rows_;
  afterDelete_ = false;
  pos_ = rows_ - 1;
  editBuf_.assign(n, QVariant());
  dirty_.assign(n, 0);
  edit_ = Edit::Add;
  return true;
}

bool Recordset::CancelUpdate() {
  clearError();
  const bool added = edit_ == Edit::Add;
  if (added) {
    --rows_;
    if (pager_) {
      values_.clear();
      winRows_ = 0;
    } else {
      values_.resize(static_cast<qsizetype>(rows_ * cols_->size()));
    }
  }
  edit_ = Edit::None;
  editBuf_.clear();
  dirty_.clear();
  if (added) return setPosition(std::clamp(posBeforeAdd_, -1L, rows_));
  return true;
}

bool Recordset::ForEachRow(const std::function<bool(const QVariantList& values)>& row) {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  knowRows();
  const int cols = FieldCount();
  QVariantList out;
  out.reserve(cols);
  std::shared_ptr<qxdb::Session> keep;
  qxdb::Session* s = pager_ ? liveSession(&keep) : nullptr;
  if (pager_ && !s) return false;
  // SQLite steps through a result without holding it; libpq would hold all of it.
  if (pager_ && dynamic_cast<qxdb::SqliteBackend*>(s->backend.get())) {
    QString error;
    if (!s->refuseInFailedTrans(&error)) return fail(AdoError::Failed, error);
    auto st = qxdb::PrepareBound(*s->backend, pager_->pageSql, {}, &error);
    if (!st) return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, pager_->pageSql));
    qxdb::RowValues raw;
    raw.reserve(cols);
    // A list repeats its dates (a day's bills, a shared birthday): a date and time met before
    // in this pass is not placed in the time zone again. Bounded (some 2 MB), as a list may
    // hold any number of different times.
    QHash<qint64, QVariant> dates;
    qxdb::StepResult r = st->step();
    while (r == qxdb::StepResult::Row) {
      raw.clear();
      st->appendRow(raw);
      out.clear();
      for (int c = 0; c < cols && c < raw.size(); ++c) {
        const int type = (*cols_)[c].type;
        QDate day;
        QTime when;
        if (type != AdoType::Date || raw[c].typeId() != QMetaType::QString ||
            !RsParseDateParts(*static_cast<const QString*>(raw[c].constData()), &day, &when)) {
          out << RsOutValue(std::move(raw[c]), type);
          continue;
        }
        const qint64 key = day.toJulianDay() * 86400000 + when.msecsSinceStartOfDay();
        auto known = dates.constFind(key);
        if (known == dates.cend()) {
          if (dates.size() >= 32768) dates.clear();
          known = dates.insert(key, QVariant(QDateTime(day, when)));
        }
        out << *known;
      }
      if (!row(out)) return true;
      r = st->step();
    }
    if (r == qxdb::StepResult::Error)
      return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(st->errorMessage(), pager_->pageSql));
    return true;
  }
  // Row by row through the cursor (windows on a server), put back where it was.
  const long saved = pos_;
  bool ok = true;
  for (long p = 0; p < rows_; ++p) {
    if (!setPosition(p)) {
      ok = false;
      break;
    }
    out.clear();
    for (int c = 0; c < cols; ++c) out << valueOut(c);
    if (!row(out)) break;
  }
  setPosition(saved);
  return ok;
}

qxdb::Session* Recordset::liveSession(std::shared_ptr<qxdb::Session>* keep) {
  *keep = session_.lock();
  if (!*keep || !(*keep)->connected()) {
    fail(AdoError::Failed,
         QStringLiteral("the database connection of this recordset is closed"));
    return nullptr;
  }
  return keep->get();
}

const qxdb::TableMeta* Recordset::tableMeta(qxdb::Session& s, const QString& tableKey) {
  auto it = tables_->find(tableKey);
  if (it != tables_->end()) return &*it;
  const Column* c = nullptr;
  for (const Column& col : *cols_)
    if (col.tableKey == tableKey) c = &col;
  qxdb::TableMeta tm;
  QString error;
  if (!c || !s.backend->tableInfo(c->schema, c->table, &tm, &error)) {
    fail(AdoError::Failed, error.isEmpty() ? QStringLiteral("no base table") : error);
    return nullptr;
  }
  return &*tables_->insert(tableKey, tm);
}

QString Recordset::qualifiedTable(qxdb::Session& s, const qxdb::TableMeta& tm) const {
  const QString table = s.backend->quoteIdent(tm.name);
  if (tm.schema.isEmpty() || tm.schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
    return table;
  return s.backend->quoteIdent(tm.schema) + QLatin1Char('.') + table;
}

bool Recordset::Update() {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  if (edit_ == Edit::None) return true;
  const std::vector<Column>& cols = *cols_;

  std::vector<int> dirty;
  QString tableKey;
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    if (!dirty_[i]) continue;
    if (cols[i].tableKey.isEmpty())
      return fail(AdoError::Failed,
                  QStringLiteral("field %1 is not a table column and cannot be saved")
                      .arg(cols[i].name));
    if (!tableKey.isEmpty() && tableKey != cols[i].tableKey)
      return fail(AdoError::Failed,
                  QStringLiteral("fields of more than one table were changed (%1, %2)")
                      .arg(tableKey, cols[i].tableKey));
    tableKey = cols[i].tableKey;
    dirty.push_back(i);
  }
  if (edit_ == Edit::Change && dirty.size() > 1) {
    // A column set to the value it already holds is left out of the UPDATE: a form that sets
    // every field of its row would otherwise have every index of the table rewritten. One
    // column always stays, so that the UPDATE still finds the row or says it is gone.
    const QVariant* held = values_.constData() + slot(pos_);
    std::vector<int> changed;
    for (int i : dirty) {
      const QVariant& now = editBuf_[i];
      const QVariant& was = held[i];
      const bool same = now.isNull() ? was.isNull() : !was.isNull() && now.typeId() == was.typeId() && now == was;
      if (!same) changed.push_back(i);
    }
    if (changed.empty()) changed.push_back(dirty.front());
    dirty = std::move(changed);
  }
  if (dirty.empty()) {
    if (edit_ == Edit::Change) {
      edit_ = Edit::None;
      return true;
    }
    // An empty new row: insert the table's defaults, when the columns name one table.
    for (const Column& c : cols) {
      if (c.tableKey.isEmpty()) continue;
      if (!tableKey.isEmpty() && tableKey != c.tableKey)
        return fail(AdoError::Failed, QStringLiteral("the recordset has no single table to add to"));
      tableKey = c.tableKey;
    }
    if (tableKey.isEmpty())
      return fail(AdoError::Failed, QStringLiteral("the recordset has no table to add to"));
  }

  std::shared_ptr<qxdb::Session> keep;
  qxdb::Session* s = liveSession(&keep);
  if (!s) return false;
  const bool ok = edit_ == Edit::Add ? writeInsert(*s, tableKey, dirty)
                                     : writeUpdate(*s, tableKey, dirty);
  if (!ok) return false;
  std::move(editBuf_.begin(), editBuf_.end(), values_.begin() + slot(pos_));
  edit_ = Edit::None;
  editBuf_.clear();
  dirty_.clear();
  return true;
}

bool Recordset::writeInsert(qxdb::Session& s, const QString& tableKey, const std::vector<int>& cols) {
  const qxdb::TableMeta* tm = tableMeta(s, tableKey);
  if (!tm) return false;
  // One value per base column; when a column shows twice, the later edit wins.
  QStringList names;
  QVariantList params;
  for (int c : cols) {
    const QString& column = (*cols_)[c].column;
    const int found = RsFindName(names, column);
    if (found >= 0) {
      params[found] = editBuf_[c];
    } else {
      names << column;
      params << editBuf_[c];
    }
  }
  QString sql = QStringLiteral("INSERT INTO ") + qualifiedTable(s, *tm);
  if (names.isEmpty()) {
    sql += QStringLiteral(" DEFAULT VALUES");
  } else {
    QStringList quoted, marks;
    for (int k = 0; k < names.size(); ++k) {
      quoted << s.backend->quoteIdent(names[k]);
      marks << s.backend->placeholder(k + 1);
    }
    sql += QStringLiteral(" (%1) VALUES (%2)").arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  }
  if (s.backend->hasReturning()) return writeReturning(s, *tm, tableKey, sql, params);
  QString error;
  if (!qxdb::RunStatement(s, sql, params, &error))
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  if (tm->hasRowId) {
    const QVariant rowId = s.backend->lastInsertRowId();
    // Read the row back: defaults, the new key and the values as the table stores them.
    if (!reread(s, *tm, tableKey, rowId)) {
      clearError();
      for (size_t c = 0; c < cols_->size(); ++c)
        if ((*cols_)[c].tableKey == tableKey && (*cols_)[c].autoIncrement) editBuf_[c] = rowId;
    }
  }
  return true;
}

bool Recordset::locateRow(qxdb::Session& s, const qxdb::TableMeta& tm, const QString& tableKey,
                          QVariant* rowId, QStringList* keyNames, QVariantList* keyValues) {
  const std::vector<Column>& cols = *cols_;
  const size_t n = cols.size();
  const QVariant* original = values_.constData() + slot(pos_);
  // The row's values as read, one per base column of the table.
  QStringList names;
  QVariantList values;
  for (size_t c = 0; c < n; ++c) {
    if (cols[c].tableKey != tableKey) continue;
    const int found = RsFindName(names, cols[c].column);
    if (found < 0) {
      names << cols[c].column;
      values << original[c];
    } else if (values[found] != original[c]) {
      return fail(AdoError::Failed,
                  QStringLiteral("the row of %1 cannot be identified: column %2 shows two values")
                      .arg(tm.name, cols[c].column));
    }
  }
  // By the declared key when the result holds all of it, else by every column shown.
  QStringList useNames;
  QVariantList useValues;
  bool haveKey = !tm.primaryKey.isEmpty();
  for (const QString& k : tm.primaryKey) {
    const int found = RsFindName(names, k);
    if (found < 0) {
      haveKey = false;
      break;
    }
    useNames << names[found];
    useValues << values[found];
  }
  if (!haveKey) {
    if (!tm.hasRowId)
      return fail(AdoError::Failed,
                  QStringLiteral("the row of %1 cannot be identified: its key is not in the result")
                      .arg(tm.name));
    useNames = names;
    useValues = values;
  }
  *keyNames = useNames;
  *keyValues = useValues;
  // Engines that read the written row back from the statement itself go by the key.
  if (!tm.hasRowId || (haveKey && s.backend->hasReturning())) return true;

  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                          .arg(s.backend->rowIdColumn(), qualifiedTable(s, tm),
                               RsWhere(*s.backend, useNames, 1));
  QString rest, error;
  auto st = s.backend->prepare(sql, &rest, &error);
  if (!st) return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  for (int k = 0; k < useValues.size(); ++k) st->bind(k + 1, useValues[k]);
  const qxdb::StepResult r = st->step();
  if (r == qxdb::StepResult::Error)
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(st->errorMessage(), sql));
  if (r != qxdb::StepResult::Row)
    return fail(AdoError::Failed,
                QStringLiteral("the row is no longer in %1: it was changed or deleted meanwhile")
                    .arg(tm.name));
  qxdb::RowValues id;
  st->appendRow(id);
  *rowId = id.front();
  return true;
}

void Recordset::shownColumns(const QString& tableKey, QStringList* names,
                             std::vector<std::vector<int>>* targets) const {
  const std::vector<Column>& cols = *cols_;
  for (size_t c = 0; c < cols.size(); ++c) {
    if (cols[c].tableKey != tableKey) continue;
    const int found = RsFindName(*names, cols[c].column);
    if (found < 0) {
      *names << cols[c].column;
      targets->push_back({static_cast<int>(c)});
    } else {
      (*targets)[found].push_back(static_cast<int>(c));
    }
  }
}

bool Recordset::writeReturning(qxdb::Session& s, const qxdb::TableMeta& tm,
                               const QString& tableKey, QString sql, const QVariantList& params) {
  QStringList names;
  std::vector<std::vector<int>> targets;
  shownColumns(tableKey, &names, &targets);
  if (!names.isEmpty()) {
    QStringList quoted;
    for (const QString& name : names) quoted << s.backend->quoteIdent(name);
    sql += QStringLiteral(" RETURNING ") + quoted.join(QLatin1Char(','));
  }
  QString rest, error;
  if (!s.refuseInFailedTrans(&error)) return fail(AdoError::Failed, error);
  auto st = s.backend->prepare(sql, &rest, &error);
  if (!st) return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  for (int k = 0; k < params.size(); ++k) st->bind(k + 1, params[k]);
  const qxdb::StepResult r = st->step();
  if (r == qxdb::StepResult::Error) {
    s.noteFailure(st->errorMessage());
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(st->errorMessage(), sql));
  }
  if (s.backend->changes() < 1)
    return fail(AdoError::Failed,
                QStringLiteral("the row is no longer in %1: nothing was saved").arg(tm.name));
  if (r == qxdb::StepResult::Row && st->columnCount() == names.size()) {
    qxdb::RowValues row;
    st->appendRow(row);
    for (size_t k = 0; k < targets.size(); ++k)
      for (int c : targets[k]) editBuf_[c] = row[k];
  }
  return true;
}

bool Recordset::reread(qxdb::Session& s, const qxdb::TableMeta& tm, const QString& tableKey,
                       const QVariant& rowId) {
  QStringList names;
  std::vector<std::vector<int>> targets;
  shownColumns(tableKey, &names, &targets);
  QStringList quoted;
  for (const QString& name : names) quoted << s.backend->quoteIdent(name);
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4")
                          .arg(quoted.join(QLatin1Char(',')), qualifiedTable(s, tm),
                               s.backend->rowIdColumn(), s.backend->placeholder(1));
  QString rest, error;
  auto st = s.backend->prepare(sql, &rest, &error);
  if (!st) return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  st->bind(1, rowId);
  if (st->step() != qxdb::StepResult::Row || st->columnCount() != names.size())
    return fail(AdoError::Failed, QStringLiteral("the saved row could not be read back"));
  qxdb::RowValues row;
  st->appendRow(row);
  for (size_t k = 0; k < targets.size(); ++k)
    for (int c : targets[k]) editBuf_[c] = row[k];
  return true;
}

bool Recordset::writeUpdate(qxdb::Session& s, const QString& tableKey, const std::vector<int>& cols) {
  const qxdb::TableMeta* tm = tableMeta(s, tableKey);
  if (!tm) return false;
  QVariant rowId;
  QStringList keyNames;
  QVariantList keyValues;
  if (!locateRow(s, *tm, tableKey, &rowId, &keyNames, &keyValues)) return false;

  QStringList names;
  QVariantList params;
  for (int c : cols) {
    const QString& column = (*cols_)[c].column;
    const int found = RsFindName(names, column);
    if (found >= 0) {
      params[found] = editBuf_[c];
    } else {
      names << column;
      params << editBuf_[c];
    }
  }
  QStringList sets;
  for (int k = 0; k < names.size(); ++k)
    sets << s.backend->quoteIdent(names[k]) + QLatin1Char('=') + s.backend->placeholder(k + 1);
  QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(qualifiedTable(s, *tm), sets.join(QLatin1Char(',')));
  const bool byRowId = rowId.isValid();
  if (byRowId) {
    sql += s.backend->rowIdColumn() + QLatin1Char('=') + s.backend->placeholder(names.size() + 1);
    params << rowId;
  } else {
    sql += RsWhere(*s.backend, keyNames, static_cast<int>(names.size()) + 1);
    params << keyValues;
  }
  if (s.backend->hasReturning()) return writeReturning(s, *tm, tableKey, sql, params);
  QString error;
  if (!qxdb::RunStatement(s, sql, params, &error))
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  if (s.backend->changes() < 1)
    return fail(AdoError::Failed,
                QStringLiteral("the row is no longer in %1: nothing was updated").arg(tm->name));
  if (byRowId && !reread(s, *tm, tableKey, rowId)) clearError();
  return true;
}

bool Recordset::Delete() {
  clearError();
  if (!open_) return fail(AdoError::ObjectClosed, QStringLiteral("the recordset is closed"));
  knowRows();
  if (edit_ == Edit::Add) return CancelUpdate();
  if (edit_ == Edit::Change) CancelUpdate();
  if (!hasCurrentRow()) return fail(AdoError::NoCurrentRecord, QStringLiteral("no current row"));
  QString tableKey;
  for (const Column& c : *cols_) {
    if (c.tableKey.isEmpty()) continue;
    if (!tableKey.isEmpty() && tableKey != c.tableKey)
      return fail(AdoError::Failed,
                  QStringLiteral("the row joins several tables; it cannot be deleted"));
    tableKey = c.tableKey;
  }
  if (tableKey.isEmpty())
    return fail(AdoError::Failed, QStringLiteral("the row comes from no table; it cannot be deleted"));

  std::shared_ptr<qxdb::Session> keep;
  qxdb::Session* s = liveSession(&keep);
  if (!s) return false;
  const qxdb::TableMeta* tm = tableMeta(*s, tableKey);
  if (!tm) return false;
  QVariant rowId;
  QStringList keyNames;
  QVariantList params;
  if (!locateRow(*s, *tm, tableKey, &rowId, &keyNames, &params)) return false;
  QString sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(qualifiedTable(*s, *tm));
  if (rowId.isValid()) {
    sql += s->backend->rowIdColumn() + QLatin1Char('=') + s->backend->placeholder(1);
    params = {rowId};
  } else {
    sql += RsWhere(*s->backend, keyNames, 1);
  }
  QString error;
  if (!qxdb::RunStatement(*s, sql, params, &error))
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  if (s->backend->changes() < 1)
    return fail(AdoError::Failed,
                QStringLiteral("the row is no longer in %1: nothing was deleted").arg(tm->name));
  const size_t n = cols_->size();
  const auto first = values_.begin() + slot(pos_);
  values_.erase(first, first + static_cast<qsizetype>(n));
  --rows_;
  if (pager_) {
    // Later rows move up by one in the database too: kept windows no longer match it.
    --winRows_;
    dropKeptWindows();
  }
  afterDelete_ = true;
  return true;
}

// --- paged windows ---------------------------------------------------------------------------

namespace {

// Paged recordsets keep this many windows besides the current one, so that paging back and
// forth over neighbouring pages does not fetch them again.
constexpr size_t kRsKeptWindows = 2;

}  // namespace

void Recordset::dropKeptWindows() {
  if (pager_) pager_->kept.clear();
}

void Recordset::SetWindowRowHook(WindowRowHook hook) {
  if (pager_) pager_->rowHook = std::move(hook);
}

bool Recordset::loadWindow(long pos) {
  knowRows();
  Pager& p = *pager_;
  Pager::Window current{winFirst_, winRows_, std::move(values_)};
  values_ = QList<QVariant>();
  winRows_ = 0;
  auto keepCurrent = [&] {
    if (current.rows <= 0) return;
    p.kept.push_back(std::move(current));
    if (p.kept.size() > kRsKeptWindows) p.kept.erase(p.kept.begin());
  };
  for (auto it = p.kept.begin(); it != p.kept.end(); ++it) {
    if (pos < it->first || pos >= it->first + it->rows) continue;
    Pager::Window found = std::move(*it);
    p.kept.erase(it);
    keepCurrent();
    winFirst_ = found.first;
    winRows_ = found.rows;
    values_ = std::move(found.values);
    return true;
  }
  keepCurrent();

  const long size = qxdb::PageWindowRows(pageSize_);
  const long first = pos / size * size;
  std::shared_ptr<qxdb::Session> keep;
  qxdb::Session* s = liveSession(&keep);
  if (!s) return false;
  QString error;
  if (!s->refuseInFailedTrans(&error)) return fail(AdoError::Failed, error);
  int columns = 0;
  long got = 0;
  // A window beyond the middle of the list is read from the list's end: the server then skips
  // the rows after it instead of every row before it (and for each skipped row computes its
  // looked-up columns). The rows come back last first and are put back in order. The read
  // takes the rows on either side of the window as well: where the list changed since it was
  // counted, they come out short or differ from the neighbouring rows this recordset holds,
  // and the window is read from the start instead, as before the change.
  const qsizetype n = static_cast<qsizetype>(cols_->size());
  const long counted = edit_ == Edit::Add ? rows_ - 1 : rows_;
  const long wanted = std::min(size, counted - first);
  // Reads the rows of `sql`, result row r being the list's row top + step * r; each that falls
  // in the window [first, end) goes to the row hook as it arrives; the statement asks for
  // `asked` rows at most.
  auto readRows = [&](const QString& sql, const QVariantList& params, long top, long step, long end, long asked) {
    // Rows read as the server sends them come without their number: the window's values are
    // given their room at once, not grown (and moved) a few times over the read.
    values_.reserve(qsizetype(asked) * n);
    std::function<void(qsizetype)> onRow;
    if (p.rowHook) {
      p.rowHook(-1, nullptr);
      onRow = [&, top, step, end](qsizetype start) {
        if (columns != n) return;  // not the recordset's columns: the read is refused below
        const long pos = top + step * long(start / n);
        if (pos >= first && pos < end) p.rowHook(pos, values_.constData() + start);
      };
    }
    return qxdb::ReadRows(*s->backend, sql, params, &columns, &values_, &got, &error, onRow);
  };
  if (!p.reverseSql.isEmpty() && first > counted / 2 && wanted > 0) {
    const long after = first + wanted < counted ? 1 : 0;  // the row after the window, if any
    const long expected = wanted + 1 + after;             // and the row before it
    const QString sql = qxdb::PageWindowSql(*s->backend, p.reverseSql);
    if (!readRows(sql, qxdb::PageWindowParams(counted - first - wanted - after, expected), first + wanted - 1 + after,
                  -1, first + wanted, expected))
      return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
    // Row i of the result (last first) is the list's row first + wanted - 1 + after - i.
    auto heldMatches = [&](long pos, long resultRow) {
      for (const Pager::Window& w : p.kept)
        if (pos >= w.first && pos < w.first + w.rows)
          return w.values.mid((pos - w.first) * n, n) == values_.mid(resultRow * n, n);
      return true;  // not held: nothing to compare with
    };
    if (got == expected && columns == n && heldMatches(first - 1, expected - 1) &&
        (!after || heldMatches(first + wanted, 0))) {
      // The rows put back in order where they are (a swap moves no value), then the rows on
      // either side of the window dropped: result row r ends as row expected - 1 - r. The
      // values are reached through one pointer: indexing the list checks its sharing per cell.
      QVariant* v = values_.data();
      for (long a = 0, b = expected - 1; a < b; ++a, --b) std::swap_ranges(v + a * n, v + (a + 1) * n, v + b * n);
      values_.resize((wanted + 1) * n);
      values_.remove(0, n);
      winFirst_ = first;
      winRows_ = wanted;
      ++windowsRead_;
      return true;
    }
    values_.clear();
  }
  const QString sql = qxdb::PageWindowSql(*s->backend, p.pageSql);
  if (!readRows(sql, qxdb::PageWindowParams(first, size), first, 1, first + size, size))
    return fail(AdoError::Failed, QStringLiteral("%1 [%2]").arg(error, sql));
  if (columns != n) {
    values_.clear();
    return fail(AdoError::Failed, QStringLiteral("the query's columns changed [%1]").arg(sql));
  }
  // A window may come back short when rows were deleted meanwhile: the rows it lacks read as
  // no current row, never as another row's values.
  winFirst_ = first;
  winRows_ = got;
  ++windowsRead_;
  return true;
}

QString Recordset::PageSql() const { return pager_ ? pager_->pageSql : QString(); }

QString Recordset::ReverseSql() const { return pager_ ? pager_->reverseSql : QString(); }

RecordsetPtr Recordset::FromPage(std::weak_ptr<qxdb::Session> session,
                                 const std::vector<qxdb::ColumnMeta>& meta,
                                 QList<QVariant>&& values, long windowRows, long totalRows,
                                 const QString& pageSql, const QString& reverseSql,
                                 long pageSize) {
  RecordsetPtr rs = FromResult(std::move(session), meta, std::move(values), windowRows);
  rs->pager_ = std::make_unique<Pager>();
  rs->pager_->pageSql = pageSql;
  rs->pager_->reverseSql = reverseSql;
  rs->winFirst_ = 0;
  rs->winRows_ = windowRows;
  rs->rows_ = std::max(totalRows, windowRows);
  rs->windowsRead_ = 1;
  rs->SetPageSize(pageSize);
  return rs;
}
