// The raster grdField: one grid row per layout row, a title and a content column per field
// column ("Title1"/"Field1" ...). A content cell keeps its field row's ID as cell data. Each
// accepted edit is stored at once; a refused one leaves the cell as it was and says so.
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "design/dlgDBStyle.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace {

// The column keys set in LoadLayoutRaster decide what a column is; the number after the prefix
// doesn't matter here.
bool RasterIsField(const FlexGrid* g, int col) { return g->ColKey(col).left(5) == QLatin1String("Field"); }
bool RasterIsTitle(const FlexGrid* g, int col) { return g->ColKey(col).left(5) == QLatin1String("Title"); }
// Cell data that was never set or was cleared converts to 0, so 0 means a cell without a field.
qint32 RasterCellId(const FlexGrid* g, int row, int col) { return g->Cell(flexcpData, row, col).toInt(); }

}  // namespace

void dlgDBStyle::LoadLayoutRaster(qint32 lngObjID) {
  const mdlDesign::RasterLayout l = mdlDesign::ReadRaster(*gDbSys, Tables(), lngObjID);
  if (!l.found) return;
  mstrTblName = l.tblName;
  ErrorTrap(objectName(), QStringLiteral("LoadLayoutRaster"), [&] {
    grdField->SetRedraw(false);
    // Cutting down to the header first drops the rows of the layout shown before, together with
    // the field IDs in their cells.
    grdField->SetRows(1);
    grdField->SetFixedRows(1);
    grdField->SetFixedCols(1);
    // Every stored field is shown: the raster grows to the highest row and the widest column
    // used, whatever the layout's Rows and Cols say.
    qint32 cols = std::max<qint32>(l.cols, 0);
    // With 4 columns in the layout and a field in column 6, cols becomes 6; the grid then gets 7
    // columns, as column 0 holds the row numbers.
    for (const mdlDesign::RasterField& f : l.fields) cols = std::max(cols, f.col);
    grdField->SetCols(1 + cols);
    grdField->SetRows(1 + std::max(l.rows, l.maxRow));
    NumberRasterRows(1);
    grdField->SetColWidth(0, 450);
    // Each step names one pair: j = 2 gives "Title1" in column 1 and "Field1" in column 2, j = 4
    // gives the pair in columns 3 and 4.
    for (int j = 2; j <= cols; j += 2) {
      const QString k = QString::number(j / 2);
      grdField->SetTextMatrix(0, j - 1, QStringLiteral("标题") + k);
      grdField->SetTextMatrix(0, j, QStringLiteral("内容") + k);
      grdField->SetColKey(j - 1, QStringLiteral("Title") + k);
      grdField->SetColKey(j, QStringLiteral("Field") + k);
      grdField->SetColWidth(j - 1, 1000);
      grdField->SetColWidth(j, 1400);
    }
    // An odd count leaves a last column without a partner. Its empty key matches neither prefix,
    // so the edit handlers treat it as neither title nor content.
    if (cols % 2 == 1) grdField->SetColKey(cols, QString());
    for (const mdlDesign::RasterField& f : l.fields) {
      // A field's column is that of its content, with the title one to the left. Column 2 is
      // therefore the lowest that fits; anything less would write into the row numbers, and row 0
      // is the header.
      if (f.row < 1 || f.col < 2) continue;
      grdField->SetTextMatrix(f.row, f.col - 1, f.title);
      grdField->SetTextMatrix(f.row, f.col, f.field);
      grdField->SetCell(flexcpData, f.row, f.col, f.id);
    }
  });
  // Stands outside the trapped body so that drawing is switched on again even after an error in
  // it.
  grdField->SetRedraw(true);
}

// Entries and lists are built together, because grdField_ValidateEdit looks up the ID picked from
// entryList_ in entries_. An entry with ID 12 becomes "|#12;" and its text; captions carry no
// number, since a title is stored as text.
void dlgDBStyle::LoadFieldList(qint32 lngGridType) {
  entries_ = mdlDesign::ReadFieldEntries(*gDbSys, lngGridType);
  entryList_.clear();
  captionList_.clear();
  for (const mdlDesign::FieldEntry& e : entries_) {
    entryList_ += QStringLiteral("|#") + QString::number(e.id) + QLatin1Char(';') + e.Text();
    captionList_ += QLatin1Char('|') + e.caption;
  }
}

// DeleteLayoutRow reads these numbers back as the stored row, so they must be renewed after rows
// are inserted or removed. Row 0 is the header and is never numbered.
void dlgDBStyle::NumberRasterRows(int from) {
  for (int r = std::max(from, 1); r < grdField->Rows(); ++r) grdField->SetTextMatrix(r, 0, QString::number(r));
}

void dlgDBStyle::grdField_BeforeEdit(int, int col, bool&) {
  ErrorTrap(objectName(), QStringLiteral("grdField_BeforeEdit"), [&] {
    if (RasterIsField(grdField, col))
      grdField->SetColComboList(col, entryList_);
    else if (RasterIsTitle(grdField, col))
      grdField->SetColComboList(col, captionList_);
  });
}

void dlgDBStyle::grdField_ValidateEdit(int row, int col, bool& cancel) {
  ErrorTrap(objectName(), QStringLiteral("grdField_ValidateEdit"), [&] {
    const QString text = grdField->EditText();
    if (RasterIsTitle(grdField, col)) {
      // The ID is kept with the content cell, one column to the right of the title.
      const qint32 fieldId = RasterCellId(grdField, row, col + 1);
      // A title without a field in its pair is only text on the raster.
      if (fieldId <= 0) return;
      const mdlDesign::StoreResult r = mdlDesign::SetFieldTitle(*gDbSys, Tables(), fieldId, text);
      if (!r.ok) {
        cancel = true;
        SayNotStored(r.error);
        return;
      }
      grdField->SetCell(flexcpData, row, col, fieldId);
      return;
    }
    if (!RasterIsField(grdField, col)) return;
    const qint32 fieldId = RasterCellId(grdField, row, col);
    // Emptying a content cell deletes its stored field; a cell that had none is just cleared.
    if (text.isEmpty()) {
      if (fieldId > 0) {
        const mdlDesign::StoreResult r = mdlDesign::DeleteFieldRow(*gDbSys, Tables(), fieldId);
        if (!r.ok) {
          cancel = true;
          SayNotStored(r.error);
          return;
        }
      }
      // Without the old ID, a field chosen here later is passed to PlaceField with 0 instead of
      // the deleted field's number.
      grdField->SetCell(flexcpData, row, col, QVariant());
      LoadFieldProps(0);
      return;
    }
    const int index = grdField->ComboIndex();
    const qint32 entryId = index >= 0 ? vb::CLng(vb::Val(grdField->ComboData(index))) : 0;
    // The index is tested as well, because a typed text leaves entryId at 0, and that must not
    // match an entry.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const mdlDesign::FieldEntry& e) { return index >= 0 && e.id == entryId; });
    if (entry == entries_.end()) {
      // A text that names no field is not stored, and the cell keeps what it showed.
      cancel = true;
      MsgBox(QStringLiteral("[") + text + QStringLiteral("]不是可选的字段，请从列表中选择！"), vbExclamation);
      return;
    }
    // fieldId is what the cell held before, 0 for an empty one. The ID that comes back is kept in
    // the cell for later edits.
    const mdlDesign::StoreResult r =
        mdlDesign::PlaceField(*gDbSys, Tables(), mlngSelObj, fieldId, row, col, *entry, entry->caption);
    if (!r.ok) {
      cancel = true;
      SayNotStored(r.error);
      return;
    }
    // The title has to be set here, as grdField_AfterEdit builds the content text from it.
    grdField->SetTextMatrix(row, col - 1, entry->caption);
    grdField->SetCell(flexcpData, row, col, r.id);
    grdField->SetEditText(entry->Text());
  });
}

// Shows "@" and the title in place of the chosen entry's text, then loads the sheet by the ID that
// grdField_ValidateEdit left in the cell. For an emptied cell that method has already cleared the
// sheet.
void dlgDBStyle::grdField_AfterEdit(int row, int col) {
  if (!RasterIsField(grdField, col) || grdField->TextMatrix(row, col).isEmpty()) return;
  grdField->SetTextMatrix(row, col, QStringLiteral("@") + grdField->TextMatrix(row, col - 1));
  LoadFieldProps(RasterCellId(grdField, row, col));
}

void dlgDBStyle::grdField_AfterRowColChange(int, int, int newRow, int newCol) {
  ErrorTrap(objectName(), QStringLiteral("grdField_AfterRowColChange"), [&] {
    // Moving onto a title or the header leaves the sheet as it is; an empty content cell has ID 0
    // and clears it.
    if (newRow < grdField->FixedRows() || !RasterIsField(grdField, newCol)) return;
    LoadFieldProps(RasterCellId(grdField, newRow, newCol));
  });
}

void dlgDBStyle::ProcAdd() {
  ErrorTrap(objectName(), QStringLiteral("ProcAdd"), [&] {
    const int r = grdField->Row();
    if (r < grdField->FixedRows()) return;
    const mdlDesign::StoreResult s = mdlDesign::InsertRasterRow(*gDbSys, Tables(), mlngSelObj, r);
    if (!s.ok) {
      SayNotStored(s.error);
      return;
    }
    // The new row goes below the current one, so only rows from r + 1 on need new numbers:
    // inserting at row 3 renumbers from 4.
    grdField->AddItem(QString(), r + 1);
    NumberRasterRows(r + 1);
  });
}

// Mode 4 deletes whole rows after a confirmation; other modes delete only the field of the current
// cell. In both, the grid is changed only after the database has accepted.
void dlgDBStyle::DeleteLayoutRow(qint32 mode) {
  ErrorTrap(objectName(), QStringLiteral("DeleteLayoutRow"), [&] {
    const int r = grdField->Row();
    int c = grdField->Col();
    if (r < grdField->FixedRows()) return;
    if (mode == 4) {
      QString title;
      QList<qint32> rows;
      if (!mdlGridEx::ShowDelMsg(grdField, title, rows)) return;
      std::vector<qint32> stored;
      for (const qint32 s : rows)
        if (s >= grdField->FixedRows()) stored.push_back(s);
      const mdlDesign::StoreResult res = mdlDesign::DeleteRasterRows(*gDbSys, Tables(), mlngSelObj, stored);
      if (!res.ok) {
        SayNotStored(res.error);
        return;
      }
      // Removing from the bottom up keeps the remaining indexes valid: for rows 3 and 5, taking 3
      // first would move row 5 to 4.
      std::sort(stored.begin(), stored.end(), std::greater<>());
      for (const qint32 s : stored) grdField->RemoveItem(s);
      NumberRasterRows(1);
      return;
    }
    // A title cell stands for its pair: column 3 becomes content column 4. An unpaired last column
    // ends beyond the grid and is left alone.
    if (c % 2 == 1) ++c;
    if (c >= grdField->Cols()) return;
    const qint32 n = vb::CLng(vb::Val(grdField->TextMatrix(r, 0)));
    const mdlDesign::StoreResult res = mdlDesign::DeleteCellField(*gDbSys, Tables(), mlngSelObj, n, c);
    if (!res.ok) {
      SayNotStored(res.error);
      return;
    }
    // Title and content are cleared along with both IDs, since grdField_ValidateEdit may have put
    // the ID into the title cell as well.
    grdField->SetTextMatrix(r, c, QString());
    grdField->SetTextMatrix(r, c - 1, QString());
    grdField->SetCell(flexcpData, r, c, QVariant());
    grdField->SetCell(flexcpData, r, c - 1, QVariant());
  });
}
