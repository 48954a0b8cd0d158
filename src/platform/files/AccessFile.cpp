#include "platform/files/AccessFile.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <charconv>
#include <vector>

#include "common/Vb.h"

namespace qxfiles {

int TableRows::ColumnIndex(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool IsAccessFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(32);
  return head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 16) == "Standard ACE DB");
}

QVariant AccessStoredDate(const char* stored, int len) {
  if (len != 8) return {};
  // Days since 1899-12-30, the fraction the time of day (before that day too: -1.25 is
  // 1899-12-29 06:00).
  const QDateTime when = vb::FromOleDate(qFromLittleEndian<double>(stored));
  return when.isValid() ? QVariant(when) : QVariant();
}

QVariant AccessStoredSingle(const char* stored, int len) {
  if (len != 4) return {};
  // The shortest digits that give the Single back, as a double.
  const float single = qFromLittleEndian<float>(stored);
  if (!std::isfinite(single)) return {};
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, single).ptr;
  double d = 0;
  std::from_chars(digits, end, d);
  return d;
}

namespace {

struct AfMdb {
  MdbHandle* mdb = nullptr;
  ~AfMdb() {
    if (mdb) mdb_close(mdb);
  }
};

bool AfOpen(const QString& path, AfMdb* h, QString* error) {
  if (!IsAccessFile(path)) {
    if (error) *error = QStringLiteral("不是有效的mdb文件：%1").arg(path);
    return false;
  }
  const QByteArray local = QFile::encodeName(path);
  h->mdb = mdb_open(local.constData(), MDB_NOFLAGS);
  if (!h->mdb) {
    if (error) *error = QStringLiteral("不是有效的mdb文件：%1").arg(path);
    return false;
  }
  // Access 97 (Jet 3) stores text in a code page, named in the file's header; the library
  // decodes by it (936 is GBK). A file whose header names none would be read as CP1252: the
  // Access 97 files this program is given come from Chinese Windows, so GBK is taken then.
  if (IS_JET3(h->mdb) && h->mdb->f->code_page == 0 && !qEnvironmentVariableIsSet("MDB_JET3_CHARSET")) {
    h->mdb->f->code_page = 936;
    mdb_iconv_close(h->mdb);
    mdb_iconv_init(h->mdb);
  }
  mdb_set_date_fmt(h->mdb, "%Y-%m-%d %H:%M:%S");
  if (!mdb_read_catalog(h->mdb, MDB_TABLE)) {
    if (error) *error = QStringLiteral("mdb文件的目录无法读取：%1").arg(path);
    return false;
  }
  return true;
}

QVariant AfValue(int type, const char* text, int len) {
  if (len <= 0 && type != MDB_TEXT && type != MDB_MEMO) return {};
  const QString s = QString::fromUtf8(text, len);
  switch (type) {
    case MDB_BOOL: return s.trimmed() == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return s.trimmed().toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return s.trimmed().toDouble();
    case MDB_DATETIME: {
      const QDateTime dt = QDateTime::fromString(s.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case MDB_BINARY:
    case MDB_OLE: return {};
    default: return s;
  }
}

// Dates and Singles taken from the value the row stores rather than from the library's text:
// its text of a date before 1900 or in the year 9999 is no date, and it prints a Single with
// more digits than the Single holds (0.15 as 0.15000001). False for other types.
bool AfStoredValue(MdbHandle* mdb, const MdbColumn* col, QVariant* value) {
  const int at = col->cur_value_start;
  const int len = col->cur_value_len;
  if (at <= 0 || at + len > int(mdb->fmt->pg_size)) return false;
  const char* stored = reinterpret_cast<const char*>(mdb->pg_buf) + at;
  if (col->col_type == MDB_DATETIME && len == 8) {
    *value = AccessStoredDate(stored, len);
    return true;
  }
  if (col->col_type == MDB_FLOAT && len == 4) {
    *value = AccessStoredSingle(stored, len);
    return true;
  }
  return false;
}

}  // namespace

bool ReadAccessTableNames(const QString& path, QStringList* names, QString* error) {
  AfMdb h;
  if (!AfOpen(path, &h, error)) return false;
  names->clear();
  for (unsigned int i = 0; i < h.mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
    if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) *names << QString::fromUtf8(entry->object_name);
  }
  return true;
}

bool ReadAccessTable(const QString& path, const QString& table, TableRows* out, bool* found, QString* error) {
  AfMdb h;
  *found = false;
  out->columns.clear();
  out->rows.clear();
  if (!AfOpen(path, &h, error)) return false;
  QByteArray name = table.toUtf8();
  MdbTableDef* def = mdb_read_table_by_name(h.mdb, name.data(), MDB_TABLE);
  if (!def) return true;
  *found = true;
  mdb_read_columns(def);
  mdb_rewind_table(def);
  const int cols = int(def->num_cols);
  std::vector<std::vector<char>> buffers(size_t(cols), std::vector<char>(MDB_BIND_SIZE + 1));
  std::vector<int> lengths(size_t(cols), 0);
  std::vector<int> types(size_t(cols), 0);
  for (int c = 0; c < cols; ++c) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
    out->columns << QString::fromUtf8(col->name);
    types[size_t(c)] = col->col_type;
    mdb_bind_column(def, c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]);
  }
  while (mdb_fetch_row(def)) {
    QVariantList row;
    row.reserve(cols);
    for (int c = 0; c < cols; ++c) {
      const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, c));
      QVariant raw;
      if (lengths[size_t(c)] > 0 && AfStoredValue(h.mdb, col, &raw)) row << raw;
      else row << AfValue(types[size_t(c)], buffers[size_t(c)].data(), lengths[size_t(c)]);
    }
    out->rows << row;
  }
  mdb_free_tabledef(def);
  return true;
}

}  // namespace qxfiles
