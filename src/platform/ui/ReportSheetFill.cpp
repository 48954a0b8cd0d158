// ReportSheet: binding recordsets and laying their records out (the rules are in the header).
#include <QHash>

#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace {

const QString kRslMainPrefix = QStringLiteral("main.");

bool rslIsMainField(const QString& field) { return field.startsWith(kRslMainPrefix, Qt::CaseInsensitive); }

// The index of a field by name, without regard to case; -1 when the recordset lacks it.
int rslFieldIndex(Recordset& rs, const QString& name) {
  for (int i = 0; i < rs.FieldCount(); ++i)
    if (Field* f = rs.Fields(i); f && f->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The texts of the named fields for every record, record after record, without moving the
// recordset.
std::vector<QString> rslReadRecords(Recordset& rs, const std::vector<int>& fields, long* count) {
  std::vector<QString> out;
  *count = 0;
  if (!rs.IsOpen()) return out;
  const long n = rs.RecordCount();
  if (!rs.IsPaged()) {
    out.reserve(size_t(std::max(n, 0L)) * fields.size());
    for (long r = 0; r < n; ++r)
      for (int f : fields) out.push_back(f < 0 ? QString() : rs.StoredValueText(r, f));
    *count = std::max(n, 0L);
    return out;
  }
  rs.ForEachRow([&](const QVariantList& values) {
    for (int f : fields) out.push_back(f < 0 || f >= values.size() ? QString() : vb::CStr(values[f]));
    ++*count;
    return true;
  });
  return out;
}

// The main record's value of a field: its current record, else its first.
QString rslMainValue(Recordset* main, const QString& field) {
  if (!main || !main->IsOpen()) return QString();
  const int i = rslFieldIndex(*main, field);
  if (i < 0) return QString();
  if (HasRow(main)) return vb::CStr(main->Value(i));
  return main->RecordCount() > 0 && !main->IsPaged() ? main->StoredValueText(0, i) : QString();
}

}  // namespace

void ReportSheet::Bind(RecordsetPtr rs) {
  d->main = nullptr;
  d->detail = std::move(rs);
  d->bound = true;
}

void ReportSheet::BindMainDetail(RecordsetPtr main, RecordsetPtr detail) {
  d->main = std::move(main);
  d->detail = std::move(detail);
  d->bound = true;
}

void ReportSheet::SetMinRows(int n) { d->minRows = std::clamp(n, 0, kMaxMinRows); }
int ReportSheet::MinRows() const { return d->minRows; }

void ReportSheet::Fill() {
  d->fillTime = QDateTime::currentDateTime();
  if (!d->bound) return;
  Content& c = d->c;

  // Main fields print wherever they stand.
  QHash<QString, QString> mainValues;
  int b1 = 0, b2 = 0;
  for (int r = 1; r <= c.RowCount(); ++r)
    for (Cell& cell : c.rows[size_t(r - 1)].cells) {
      const QString& field = cell.Field();
      if (field.isEmpty()) continue;
      if (rslIsMainField(field)) {
        const QString key = field.mid(kRslMainPrefix.size()).toLower();
        auto it = mainValues.find(key);
        if (it == mainValues.end()) it = mainValues.insert(key, rslMainValue(d->main.get(), key));
        cell.text = it.value();
        cell.formula = false;
        continue;
      }
      if (b1 == 0) b1 = r;
      b2 = r;
    }
  d->modified = true;
  if (b1 == 0 || !d->detail) {
    emit Changed();
    return;
  }

  // The band's detail fields, each read once for every record.
  const int h = b2 - b1 + 1;
  const int cols = c.ColCount();
  std::vector<int> slotOf(size_t(h * cols), -1);  // band cell -> index into the record's texts
  QStringList names;
  std::vector<int> fieldIndex;
  for (int r = b1; r <= b2; ++r)
    for (int col = 1; col <= cols; ++col) {
      const QString& field = c.rows[size_t(r - 1)].cells[size_t(col - 1)].Field();
      if (field.isEmpty() || rslIsMainField(field)) continue;
      qsizetype slot = -1;
      for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) slot = i;
      if (slot < 0) {
        slot = names.size();
        names << field;
        fieldIndex.push_back(rslFieldIndex(*d->detail, field));
      }
      slotOf[size_t((r - b1) * cols + col - 1)] = int(slot);
    }
  long count = 0;
  const std::vector<QString> texts = rslReadRecords(*d->detail, fieldIndex, &count);
  const int nf = int(names.size());

  long pad = 0;
  if (d->minRows > 0 && count % d->minRows > 0) pad = d->minRows - count % d->minRows;
  const long copies = count + pad;
  const long grow = copies == 0 ? -h : (copies - 1) * h;

  // How references and blocks outside the band move: rows under it by `grow`; a range that ends
  // in the band ends in the last copy.
  auto outerRow = [&](int r) { return r > b2 ? int(r + grow) : r; };
  auto outerRange = [&](int& r1, int& r2) {
    if (r2 == 0) {  // ends above its own cell: stays so
      if (r1 > b2) r1 = int(r1 + grow);
      return true;
    }
    const bool endInBand = r2 >= b1 && r2 <= b2;
    if (copies == 0) {
      // The band's rows are gone: a range over them alone becomes empty (r2 = r1 - 1).
      const int n1 = r1 > b2 ? int(r1 + grow) : (r1 >= b1 ? b1 : r1);
      const int n2 = r2 > b2 ? int(r2 + grow) : (endInBand ? b1 - 1 : r2);
      r1 = n1;
      r2 = std::max(n2, n1 - 1);
      return true;
    }
    r1 = outerRow(r1);
    r2 = endInBand ? int(r2 + grow) : outerRow(r2);
    return true;
  };
  auto outerSingle = [&](int r) {
    if (copies == 0 && r >= b1 && r <= b2) return -1;
    return outerRow(r);
  };

  std::vector<Row> rows;
  rows.reserve(size_t(c.RowCount() + std::max<long>(grow, 0)));
  for (int r = 1; r < b1; ++r) rows.push_back(std::move(c.rows[size_t(r - 1)]));
  for (long k = 0; k < copies; ++k) {
    const bool isPad = k >= count;
    const int offset = int(k * h);
    for (int i = 0; i < h; ++i) {
      Row row = c.rows[size_t(b1 + i - 1)];
      row.keepWithPrev = i > 0;
      for (int col = 1; col <= cols; ++col) {
        Cell& cell = row.cells[size_t(col - 1)];
        const int slot = slotOf[size_t(i * cols + col - 1)];
        if (slot >= 0) {
          cell.text = isPad ? QString() : texts[size_t(k * nf + slot)];
          cell.formula = false;
        } else if (cell.formula) {
          cell.text = MapFormulaRows(
              cell.text, [&](int r) { return r >= b1 && r <= b2 ? r + offset : outerSingle(r); },
              [&](int& r1, int& r2) {
                if (r1 >= b1 && r1 <= b2 && r2 >= b1 && r2 <= b2) {
                  r1 += offset;
                  r2 += offset;
                  return true;
                }
                return outerRange(r1, r2);
              });
        }
      }
      rows.push_back(std::move(row));
    }
  }
  for (int r = b2 + 1; r <= c.RowCount(); ++r) rows.push_back(std::move(c.rows[size_t(r - 1)]));
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool inBand = long(i) >= b1 - 1 && long(i) < b1 - 1 + copies * h;
    if (inBand) continue;
    for (Cell& cell : rows[i].cells)
      if (cell.formula) cell.text = MapFormulaRows(cell.text, outerSingle, outerRange);
  }
  c.rows = std::move(rows);

  // Merges and range pictures: those of the band repeat in every copy, the others move.
  std::vector<rsheet::Merge> merges;
  for (const rsheet::Merge& m : c.merges) {
    if (m.r1 >= b1 && m.r2 <= b2) {
      for (long k = 0; k < copies; ++k)
        merges.push_back({int(m.r1 + k * h), m.c1, int(m.r2 + k * h), m.c2});
      continue;
    }
    rsheet::Merge n = m;
    if (n.r1 >= b1 && n.r1 <= b2) n.r1 = b1;  // starts in the band, ends under it
    if (outerRange(n.r1, n.r2) && n.r1 <= n.r2 && (n.r1 < n.r2 || n.c1 < n.c2)) merges.push_back(n);
  }
  c.merges = std::move(merges);
  std::vector<RangePicture> pictures;
  for (RangePicture p : c.pictures) {
    if (p.r1 >= b1 && p.r2 <= b2) {
      for (long k = 0; k < copies; ++k) {
        RangePicture q = p;
        q.r1 = int(p.r1 + k * h);
        q.r2 = int(p.r2 + k * h);
        pictures.push_back(q);
      }
      continue;
    }
    if (outerRange(p.r1, p.r2) && p.r1 <= p.r2) pictures.push_back(p);
  }
  c.pictures = std::move(pictures);
  c.fixedHeaderRows = std::min(c.fixedHeaderRows, c.RowCount());
  emit Changed();
}
