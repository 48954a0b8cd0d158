// ReportSheet: inserting and deleting rows and columns, merges.
#include <QImage>
#include <algorithm>

#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

// ---- rows and merges ---------------------------------------------------------------------------

namespace {

// A span a..b of rows or columns after first..last of them were removed: the part that stays,
// moved up; false when nothing of it stays.
bool rsheetClipSpan(int& a, int& b, int first, int last) {
  // Removing 3..5 turns 2..7 into 2..4 and 4..8 into 3..5. A span of 4..5 gives na = 3 and nb = 2,
  // an empty result, so the function returns false and leaves a and b as they were.
  const int n = last - first + 1;
  if (b < first) return true;
  if (a > last) {
    a -= n;
    b -= n;
    return true;
  }
  const int na = a < first ? a : first;
  const int nb = b > last ? b - n : first - 1;
  if (nb < na) return false;
  a = na;
  b = nb;
  return true;
}

// Keeps the merges and range pictures whose rows (or columns) survive a removal, clipped.
template <typename Clip>
void rsheetClipBlocks(Content& c, Clip clip) {
  // The clip works on a copy of each merge and reports whether anything survives. A merge clipped
  // down to one cell is dropped as well, because a merge must cover at least two cells.
  std::vector<rsheet::Merge> merges;
  for (rsheet::Merge m : c.merges)
    if (clip(m) && (m.r1 != m.r2 || m.c1 != m.c2)) merges.push_back(m);
  c.merges = std::move(merges);
  std::vector<RangePicture> pictures;
  for (RangePicture p : c.pictures) {
    // The picture borrows a Merge so that the same clip serves both kinds of block. Unlike a
    // merge, a picture may shrink to a single cell and stay.
    rsheet::Merge block{p.r1, p.c1, p.r2, p.c2};
    if (!clip(block)) continue;
    p.r1 = block.r1, p.c1 = block.c1, p.r2 = block.r2, p.c2 = block.c2;
    pictures.push_back(p);
  }
  c.pictures = std::move(pictures);
}

// Moves every formula's references, the merges and the range pictures for inserted or removed
// rows.
void rsheetShiftRows(Content& c, const RowShift& shift) {
  for (Row& row : c.rows)
    for (Cell& cell : row.cells)
      if (cell.formula) cell.text = ShiftFormulaRows(cell.text, shift);
  // Only rows below shift.after move, so with after = 4 and count = 2 a merge over 4..6 grows to
  // 4..8, while one ending on row 4 keeps its size.
  auto moveRow = [&](int r) { return r > shift.after ? r + shift.count : r; };
  if (shift.count > 0) {
    for (rsheet::Merge& m : c.merges) {
      m.r1 = moveRow(m.r1);
      m.r2 = moveRow(m.r2);
    }
    for (RangePicture& p : c.pictures) {
      p.r1 = moveRow(p.r1);
      p.r2 = moveRow(p.r2);
    }
    return;
  }
  // Removal of rows after+1 .. after-count.
  const int first = shift.after + 1, last = shift.after - shift.count;
  // A removal of rows 3..5 arrives as after = 2 and count = -3, which gives first = 3 and last =
  // 5.
  rsheetClipBlocks(c, [&](rsheet::Merge& m) { return rsheetClipSpan(m.r1, m.r2, first, last); });
}

}  // namespace

void ReportSheet::InsertRows(int row, int count, int likeRow1, int likeRow2, bool copyTexts) {
  InsertRowsLike(row, count, likeRow1, likeRow2, copyTexts, true);
}

// `row` is the number of existing rows that stay above, so the new rows become row + 1 to row +
// count; 0 inserts at the top and RowCount() appends. The pattern rows likeRow1..likeRow2 are
// numbered from 1, as they stood before the insertion.
void ReportSheet::InsertRowsLike(int row, int count, int likeRow1, int likeRow2, bool copyTexts,
                                 bool growEnd) {
  Content& c = d->c;
  if (count <= 0 || row < 0 || row > c.RowCount()) return;
  if (likeRow1 > likeRow2) std::swap(likeRow1, likeRow2);
  // Pattern rows outside the sheet are pulled to the nearest existing row. In an empty sheet both
  // become 1, but haveLike is false, so no row is read and blank cells are made instead.
  const bool haveLike = c.RowCount() > 0;
  likeRow1 = std::clamp(likeRow1, 1, std::max(c.RowCount(), 1));
  likeRow2 = std::clamp(likeRow2, likeRow1, std::max(c.RowCount(), 1));
  const int h = likeRow2 - likeRow1 + 1;

  std::vector<Row> fresh;
  fresh.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    Row r;
    if (haveLike) {
      // The pattern repeats from its first row when count is larger than h: with pattern rows 3..4
      // and count 5 the sources are 3, 4, 3, 4, 3.
      const Row& src = c.rows[size_t(likeRow1 + i % h - 1)];
      r = src;
      // Inside one repeat each row after the first is tied to the one before it, so the copied
      // group holds together. The first row of a repeat stays free, except that a one-row pattern
      // passes on its own flag.
      r.keepWithPrev = i % h != 0 || (h == 1 && src.keepWithPrev);
      for (Cell& cell : r.cells) {
        if (!copyTexts) {
          cell.text.clear();
          cell.formula = false;
        }
        // Pictures are not repeated, even when texts are. The extra is a const object that the
        // source cell may share, so a changed copy replaces it, or null when nothing else is left
        // in it.
        if (cell.extra && !cell.extra->picture.isEmpty()) {
          CellExtra e = *cell.extra;
          e.picture.clear();
          e.image = QImage();
          e.pictureMode = 0;
          cell.extra = e.empty() ? nullptr : std::make_shared<const CellExtra>(std::move(e));
        }
      }
    } else {
      r.cells.resize(size_t(c.ColCount()));
    }
    fresh.push_back(std::move(r));
  }
  // The merges inside the pattern rows repeat in the new rows.
  std::vector<rsheet::Merge> copied;
  // These positions are already final, which is why they are added only after rsheetShiftRows;
  // otherwise they would be moved twice. A repeat that does not fit whole is skipped: for row 10,
  // count 5 and a merge over pattern rows 3..4, copies land on 11..12 and 13..14, and the third
  // would need a sixth row.
  if (haveLike)
    for (const rsheet::Merge& m : c.merges)
      if (m.r1 >= likeRow1 && m.r2 <= likeRow2)
        for (int start = 0; start + (m.r2 - likeRow1) < count; start += h)
          copied.push_back({row + 1 + start + (m.r1 - likeRow1), m.c1,
                            row + 1 + start + (m.r2 - likeRow1), m.c2});

  c.rows.insert(c.rows.begin() + row, std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
  // The copies' formulas were copied in the old numbering: they move with the rest, then the
  // references into their pattern rows move to the copy's own rows.
  rsheetShiftRows(c, {row, count, growEnd});
  if (copyTexts && haveLike) {
    // A pattern that began below the insertion point has itself moved down by count.
    const int like1 = likeRow1 > row ? likeRow1 + count : likeRow1;
    for (int i = 0; i < count; ++i) {
      // The offset is the new row's number less its source's. For row 10, pattern 3..4 and i = 3,
      // row 14 was copied from row 4, so the offset is 10.
      const int offset = row + 1 + i - (like1 + i % h);
      for (Cell& cell : c.rows[size_t(row + i)].cells)
        if (cell.formula) cell.text = OffsetFormulaRows(cell.text, like1, like1 + h - 1, offset);
    }
  }
  c.merges.insert(c.merges.end(), copied.begin(), copied.end());
  d->modified = true;
  emit Changed();
}

void ReportSheet::InsertCellRow(int row, int /*col1*/, int /*row2*/, int /*col2*/, bool /*shiftDown*/) {
  Content& c = d->c;
  if (row < 1 || row > c.RowCount() + 1) return;
  // One past the last row is allowed and takes the last row as its pattern. In an empty sheet this
  // is 0, which InsertRowsLike clamps.
  const int like = std::min(row, c.RowCount());
  // A row inserted before `row`: ranges ending above it do not grow.
  InsertRowsLike(row - 1, 1, like, like, false, false);
}

void ReportSheet::DeleteRows(int row1, int row2) {
  Content& c = d->c;
  if (row1 > row2) std::swap(row1, row2);
  row1 = std::max(row1, 1);
  row2 = std::min(row2, c.RowCount());
  if (row1 > row2) return;
  const int n = row2 - row1 + 1;
  // The row numbers passed here are those from before the removal, and n is negative to mark one.
  rsheetShiftRows(c, {row1 - 1, -n, true});
  c.rows.erase(c.rows.begin() + (row1 - 1), c.rows.begin() + row2);
  // The header cannot have more rows than the sheet has left.
  c.fixedHeaderRows = std::min(c.fixedHeaderRows, c.RowCount());
  d->modified = true;
  emit Changed();
}

// `col` is the number the first new column will get, so ColCount() + 1 appends.
void ReportSheet::InsertColumns(int col, int count) {
  Content& c = d->c;
  if (count <= 0 || col < 1 || col > c.ColCount() + 1) return;
  c.colWidths.insert(c.colWidths.begin() + (col - 1), size_t(count), kDefaultColWidth);
  // Widths and cells share the column index, so every row must gain cells at the same place as
  // colWidths.
  for (Row& row : c.rows) row.cells.insert(row.cells.begin() + (col - 1), size_t(count), Cell());
  for (rsheet::Merge& m : c.merges) {
    // Each end moves on its own: two columns inserted at 3 widen a merge over 2..4 to 2..6, while
    // inserted at 2 they move it whole to 4..6.
    if (m.c1 >= col) m.c1 += count;
    if (m.c2 >= col) m.c2 += count;
  }
  for (RangePicture& p : c.pictures) {
    if (p.c1 >= col) p.c1 += count;
    if (p.c2 >= col) p.c2 += count;
  }
  d->modified = true;
  emit Changed();
}

void ReportSheet::DeleteColumns(int col1, int col2) {
  Content& c = d->c;
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 1);
  col2 = std::min(col2, c.ColCount());
  if (col1 > col2) return;
  c.colWidths.erase(c.colWidths.begin() + (col1 - 1), c.colWidths.begin() + col2);
  for (Row& row : c.rows) row.cells.erase(row.cells.begin() + (col1 - 1), row.cells.begin() + col2);
  rsheetClipBlocks(c, [&](rsheet::Merge& m) { return rsheetClipSpan(m.c1, m.c2, col1, col2); });
  d->modified = true;
  emit Changed();
}

void ReportSheet::ClearCells(int row1, int col1, int row2, int col2) {
  if (!d->Clamp(row1, col1, row2, col2)) return;
  for (int r = row1; r <= row2; ++r)
    for (int col = col1; col <= col2; ++col) {
      Cell* cell = d->At(r, col);
      // Only the content goes: text, formula mark and picture. Whatever else the extra holds
      // stays, and so do the merges.
      cell->text.clear();
      cell->formula = false;
      if (cell->extra && !cell->extra->picture.isEmpty())
        d->SetExtra(*cell, [](CellExtra& e) {
          e.picture.clear();
          e.image = QImage();
          e.pictureMode = 0;
        });
    }
  d->modified = true;
  emit Changed();
}

// The arguments come as both rows and then both columns, whereas Unmerge takes corner by corner. A
// single cell is refused.
bool ReportSheet::Merge(int row1, int row2, int col1, int col2) {
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (!d->Valid(row1, col1) || !d->Valid(row2, col2)) return false;
  if (row1 == row2 && col1 == col2) return false;
  // Any merge touching the new block is removed first, so merges added here do not overlap
  // existing ones. When that removes something, Changed is emitted twice.
  Unmerge(row1, col1, row2, col2);
  d->c.merges.push_back({row1, col1, row2, col2});
  d->modified = true;
  emit Changed();
  return true;
}

void ReportSheet::Unmerge(int row1, int col1, int row2, int col2) {
  auto& merges = d->c.merges;
  // A merge that overlaps the block only in part is removed whole. The corners may come in either
  // order.
  const auto end = std::remove_if(merges.begin(), merges.end(), [&](const rsheet::Merge& m) {
    return m.Overlaps(std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
                      std::max(col1, col2));
  });
  if (end == merges.end()) return;
  merges.erase(end, merges.end());
  d->modified = true;
  emit Changed();
}

// Any output pointer may be null, and none is written when the cell is not in a merge.
bool ReportSheet::MergedRange(int row, int col, int* row1, int* col1, int* row2, int* col2) const {
  const rsheet::Merge* m = d->MergeAt(row, col);
  if (!m) return false;
  if (row1) *row1 = m->r1;
  if (col1) *col1 = m->c1;
  if (row2) *row2 = m->r2;
  if (col2) *col2 = m->c2;
  return true;
}

QList<QList<int>> ReportSheet::Merges() const {
  QList<QList<int>> out;
  for (const rsheet::Merge& m : d->c.merges) out.append({m.r1, m.c1, m.r2, m.c2});
  return out;
}
