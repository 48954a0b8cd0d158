/*
 * Holds one grid definition, an ordered column list with grid-wide settings, reads it from the
 * configuration tables and lays out grids by it. The list order is the display order, and an index
 * from lower-case key to list position goes with it; columns enter both through one private
 * method, which refuses duplicates. CreatePage reads settings and columns from the system database
 * and tolerates bad fields, while CreatePageEx reads columns alone from a given link and stops at
 * a bad value. The layout methods share the same column and header steps and differ in whether
 * they rebuild the grid, go by position or match by key.
 */
#include "grid/clsGridDisp.h"

#include <QListWidget>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "grid/GridRowValues.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace gdisp {

const QString kGridDispSource = QStringLiteral("clsGridDisp");

// Redraw back on when a layout pass leaves early.
struct RedrawOnAtExit {
  FlexGrid* grid;
  // Runs on a plain return and on an exception alike, so an error in the middle of a layout cannot
  // leave the grid frozen on screen.
  ~RedrawOnAtExit() {
    if (grid) grid->SetRedraw(true);
  }
};

}  // namespace gdisp

// ---- reading a definition ------------------------------------------------------------------

bool clsGridDisp::CreatePage(qint32 lGridType) {
  const QString proc = QStringLiteral("CreatePage");
  // Turns true only when both tables gave rows and the loop reached its end. Nothing is cleared
  // first: columns are added to those already held, so a full reread needs a new object, as
  // ReloadGridDisp makes one.
  bool result = false;
  // Errors 457 and 3265 are logged and the next step runs; any other error ends the read.
  auto step = [&](auto&& body) {
    try {
      body();
    } catch (const VbError& e) {
      // What is thrown on ends in the ErrorTrap around the whole read, and the method then returns
      // false.
      if (e.Number != 457 && e.Number != vb::ErrItemNotFound) throw;
      LogTrappedError(gdisp::kGridDispSource, proc, {}, e.Number, e.Description);
    }
  };
  ErrorTrap(gdisp::kGridDispSource, proc, [&] {
    if (!gDbSys) gridrow::RaiseNoObject();
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridList Where GridType=") +
                                     QString::number(lGridType) + QStringLiteral(" "));
    if (!rs) gridrow::RaiseQueryFailed(*gDbSys);
    // Without a GridList row the columns are not read at all.
    if (rs->RecordCount() < 1) return;
    // Each setting is a step of its own, so a missing field costs just that setting. Row height
    // and word wrap are not read here; InitGridDispFromDB or the caller sets them.
    step([&] { mFuncList = gridrow::FieldText(*rs, QStringLiteral("FuncList")); });
    step([&] { mFixRows = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("FixRows"))); });
    step([&] { mFrozeCols = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("FrozenCols"))); });
    rs->Close();

    // The order of this query becomes the order of mCols, and with it the column order in the
    // grid.
    rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                        QString::number(lGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) gridrow::RaiseQueryFailed(*gDbSys);
    if (rs->RecordCount() < 1) return;
    while (!rs->Eof()) {
      step([&] { AddColFromRs(*rs); });
      // Outside the step, so the loop moves on even when a row's column could not be added.
      rs->MoveNext();
    }
    rs->Close();
    result = true;
  });
  return result;
}

// Adds the columns of a grid type from the given link and leaves the grid-wide settings alone. An
// error other than a duplicate key ends the read with false; columns added before it stay in the
// definition.
bool clsGridDisp::CreatePageEx(DataLink* db, qint32 lGridType) {
  const QString proc = QStringLiteral("CreatePageEx");
  bool result = false;
  ErrorTrap(gdisp::kGridDispSource, proc, [&] {
    if (!db) gridrow::RaiseNoObject();
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                 QString::number(lGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) gridrow::RaiseQueryFailed(*db);
    if (rs->RecordCount() < 1) return;
    while (!rs->Eof()) {
      // Conversions first, so that a bad value ends the read before anything is added.
      const QString key = gridrow::FieldText(*rs, QStringLiteral("Key"));
      const QString caption = gridrow::FieldText(*rs, QStringLiteral("Caption"));
      const qint32 width = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("Width")));
      const qint32 dataType = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("DataType")));
      const qint32 alignment = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("Alignment")));
      const QString format = gridrow::FieldText(*rs, QStringLiteral("Format"));
      // An empty or Null IsHidden is a type mismatch and ends the read here, whereas AddColFromRs
      // passes over it and leaves the column visible.
      const bool hidden = gridrow::TextBool(gridrow::FieldText(*rs, QStringLiteral("IsHidden")));
      const qint32 sqlNo = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("SqlNo")));
      const qint32 sqlFlag = gridrow::TextNumber(gridrow::FieldText(*rs, QStringLiteral("SQLFlag")));
      try {
        // TotalFunc is passed empty, as this read does not ask for it.
        AddCol(key, caption, width, dataType, alignment, format, hidden, sqlNo, sqlFlag, {});
      } catch (const VbError& e) {
        // A repeated key is logged and the first column with it stays.
        if (e.Number != 457) throw;
        LogTrappedError(gdisp::kGridDispSource, proc, {}, e.Number, e.Description);
      }
      rs->MoveNext();
    }
    rs->Close();
    result = true;
  });
  return result;
}

// Every step that fails is passed over: a missing field or an unreadable value leaves the
// member at its initial value, a key already in the list leaves the column out.
void clsGridDisp::AddColFromRs(Recordset& rs) {
  auto col = std::make_shared<clsGridCol>();
  ResumeNext([&] { col->key = gridrow::FieldText(rs, QStringLiteral("Key")); });
  ResumeNext([&] { col->Caption = gridrow::FieldText(rs, QStringLiteral("Caption")); });
  ResumeNext([&] { col->Width = gridrow::TextNumber(gridrow::FieldText(rs, QStringLiteral("Width"))); });
  ResumeNext([&] { col->DataType = gridrow::TextNumber(gridrow::FieldText(rs, QStringLiteral("DataType"))); });
  ResumeNext([&] { col->Format = gridrow::FieldText(rs, QStringLiteral("Format")); });
  ResumeNext([&] { col->Hidden = gridrow::TextBool(gridrow::FieldText(rs, QStringLiteral("IsHidden"))); });
  ResumeNext([&] { col->Alignment = gridrow::TextNumber(gridrow::FieldText(rs, QStringLiteral("Alignment"))); });
  ResumeNext([&] { col->SqlNo = gridrow::TextNumber(gridrow::FieldText(rs, QStringLiteral("SqlNo"))); });
  ResumeNext([&] { col->SQLFlag = gridrow::TextNumber(gridrow::FieldText(rs, QStringLiteral("SQLFlag"))); });
  if (gSys.CfgVer > 5)
    ResumeNext([&] { col->TotalFunc = gridrow::FieldText(rs, QStringLiteral("TotalFunc")); });
  ResumeNext([&] { append(col); });
}

// Unlike AddColFromRs, this lets the key-in-use error of append reach the caller.
void clsGridDisp::AddCol(const QString& key, const QString& Caption, qint32 Width,
                         qint32 DataType, qint32 Alignment, const QString& Format, bool Hidden,
                         qint32 SqlNo, qint32 SQLFlag, const QString& TotalFunc) {
  auto col = std::make_shared<clsGridCol>();
  col->key = key;
  col->Caption = Caption;
  col->Width = Width;
  col->DataType = DataType;
  col->Format = Format;
  col->Hidden = Hidden;
  col->Alignment = Alignment;
  col->SqlNo = SqlNo;
  col->SQLFlag = SQLFlag;
  col->TotalFunc = TotalFunc;
  append(col);
}

void clsGridDisp::append(const clsGridColPtr& col) {
  // Keys are compared without regard to case, so "Code" and "code" are the same column. The check
  // comes before either container changes, which keeps list and index in step when it raises.
  const QString k = col->key.toLower();
  if (mIndex.contains(k))
    RaiseError(VbErr::KeyInUse, QStringLiteral("This key is already associated with an element of this "
                                   "collection"));
  // The size before the push is the new column's position: the third column gets 2.
  mIndex.insert(k, int(mCols.size()));
  mCols.push_back(col);
}

// ---- settings and columns ------------------------------------------------------------------

qint32 clsGridDisp::GetRowHeightMin() {
  // The corrected height is stored as well: 0 or 269 becomes 300 while 270 stays. A call therefore
  // also changes what the layout methods write to a grid afterwards.
  if (mRowHeightMin < 270) mRowHeightMin = 300;
  return mRowHeightMin;
}

clsGridColPtr clsGridDisp::Item(int index) const {
  // Positions count from 1, as grid columns do: Item(1) is mCols[0], while 0 and Count() + 1 raise
  // the error.
  if (index < 1 || index > Count()) RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  return mCols[size_t(index - 1)];
}

clsGridColPtr clsGridDisp::Item(const QString& key) const {
  // The index holds lower-case keys, so the lookup has to lower its key too. An unknown key raises
  // an error instead of giving a null pointer.
  const auto it = mIndex.constFind(key.toLower());
  if (it == mIndex.constEnd())
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  return mCols[size_t(*it)];
}

void clsGridDisp::Clear() {
  // Both go together, as the index would otherwise point at positions that no longer exist.
  // Settings such as header rows and frozen columns stay.
  mCols.clear();
  mIndex.clear();
}

// ---- laying out a grid ---------------------------------------------------------------------

void clsGridDisp::applyColumn(FlexGrid* grid, int gridCol, const clsGridCol& c,
                              bool writeCaption) const {
  grid->SetColKey(gridCol, c.key);
  // A defined column is data: the mark of an operation column that stood at this place
  // before the grid was laid out again must not make the JSON writer drop it.
  grid->SetColData(gridCol, QVariant());
  // The caption goes into each header row, so that the equal cells above one another can merge
  // into one.
  if (writeCaption)
    for (int r = 0; r < mFixRows; ++r) grid->SetTextMatrix(r, gridCol, c.Caption);
  grid->SetColWidth(gridCol, c.Width);
  grid->SetColDataType(gridCol, c.DataType);
  grid->SetColFormat(gridCol, c.Format);
  grid->SetColHidden(gridCol, c.Hidden);
  grid->SetColAlignment(gridCol, c.Alignment);
  // A definition has no pick list, so one left from an earlier use of this column is taken away.
  grid->SetColComboList(gridCol, QString());
  grid->SetFixedAlignment(gridCol, flexAlignCenterCenter);
  // Takes effect in the header alone, since the layout methods end with merging limited to fixed
  // cells.
  grid->SetMergeCol(gridCol, true);
}

// Every header row may merge (so equal captions side by side join); one header row is 350
// twips high, several are 250 each.
void clsGridDisp::applyHeaderRows(FlexGrid* grid) const {
  for (int r = 0; r < mFixRows; ++r) {
    grid->SetMergeRow(r, true);
    grid->SetRowHeight(r, mFixRows == 1 ? 350 : 250);
  }
}

void clsGridDisp::LoadToGrid(FlexGrid* GridIn, bool bCaption) {
  if (!GridIn) gridrow::RaiseNoObject();
  // Declared before redraw is switched off, so that it is switched on again however the method
  // ends.
  gdisp::RedrawOnAtExit redraw{GridIn};
  GridIn->SetRedraw(false);
  GridIn->SetFixedCols(1);
  // One more than the definition has, because column 0 is the row head; defined column i then
  // stands in grid column i.
  GridIn->SetCols(Count() + 1);
  if (bCaption) {
    // Going through zero rows drops the data and the old header texts before the new header rows
    // are made. Without bCaption the rows and their texts stay.
    GridIn->SetRows(0);
    GridIn->SetRows(mFixRows);
    GridIn->SetFixedRows(mFixRows);
  }
  GridIn->SetFrozenCols(mFrozeCols);
  // The row head is never narrower than 250 twips: a stored 0 gives 250, a stored 600 stays 600.
  GridIn->SetColWidth(0, mFixColWidth > 250 ? mFixColWidth : 250);
  // Merging is off while captions and widths change and comes back for the header at the end.
  GridIn->SetMergeCells(flexMergeNever);
  GridIn->SetWordWrap(mWordWrap != 0);
  GridIn->SetRowHeightMin(mRowHeightMin);  // as stored: no 270 rule here
  for (int i = 1; i <= Count(); ++i) applyColumn(GridIn, i, *mCols[size_t(i - 1)], bCaption);
  if (bCaption) applyHeaderRows(GridIn);
  GridIn->SetMergeCells(flexMergeFixedOnly);
}

void clsGridDisp::UpdateGridDisp(FlexGrid* GridIn) {
  if (!GridIn) gridrow::RaiseNoObject();
  gdisp::RedrawOnAtExit redraw{GridIn};
  GridIn->SetRedraw(false);
  GridIn->SetMergeCells(flexMergeNever);
  GridIn->SetWordWrap(mWordWrap != 0);
  GridIn->SetRowHeightMin(mRowHeightMin);
  // Goes by position, not by key: grid column i takes the key and settings of defined column i,
  // whatever stood there. The grid must already have the columns and header rows of the
  // definition, as neither is created here.
  for (int i = 1; i <= Count(); ++i) applyColumn(GridIn, i, *mCols[size_t(i - 1)], true);
  applyHeaderRows(GridIn);
  GridIn->SetMergeCells(flexMergeFixedOnly);
}

void clsGridDisp::UpdateGridDispEx(FlexGrid* GridIn) {
  // Does nothing without a grid, where LoadToGrid and UpdateGridDisp raise an error.
  if (!GridIn) return;
  ErrorTrap(gdisp::kGridDispSource, QStringLiteral("UpdateGridDispEx"), [&] {
    gdisp::RedrawOnAtExit redraw{GridIn};
    GridIn->SetRedraw(false);
    GridIn->SetMergeCells(flexMergeNever);
    // Here the grid decides: its header and frozen counts replace those of the definition.
    // applyColumn and applyHeaderRows run up to mFixRows, so captions fill exactly the header rows
    // that exist and spill into no data row.
    mFixRows = GridIn->FixedRows();
    mFrozeCols = GridIn->FrozenCols();
    GridIn->SetWordWrap(mWordWrap != 0);
    GridIn->SetRowHeightMin(mRowHeightMin);
    // The first defined column that the grid lacks (added to the definition after the grid
    // was prepared) ends the work: the columns after it keep their settings and places and
    // the header stays unmerged until the grid is prepared again.
    int position = 1;
    for (const clsGridColPtr& c : mCols) {
      // Looked up anew for each column, because every move below shifts the columns behind it.
      const int g = GridIn->ColIndex(c->key);
      if (g < GridIn->FixedCols()) return;
      applyColumn(GridIn, g, *c, true);
      // Puts the columns into definition order one by one. For A, B, C shown as C, A, B, moving A
      // from 2 to 1 gives A, C, B, and moving B from 3 to 2 gives A, B, C.
      GridIn->SetColPosition(g, position);
      ++position;
    }
    applyHeaderRows(GridIn);
    GridIn->SetMergeCells(flexMergeFixedOnly);
  });
}

// No caller: kept as the way back from a laid-out grid to a definition.
void clsGridDisp::LoadFromGrid(FlexGrid* GridIn) {
  if (!GridIn) gridrow::RaiseNoObject();
  // Needed first, because append refuses keys that are still held from before.
  Clear();
  // Starts after the row head in column 0. Sort place, search flag and total function keep their
  // initial values, since they are not read from the grid; two columns with the same key, or two
  // without one, raise an error.
  for (int i = 1; i < GridIn->Cols(); ++i) {
    auto col = std::make_shared<clsGridCol>();
    col->key = GridIn->ColKey(i);
    col->Caption = GridIn->TextMatrix(0, i);
    col->Width = GridIn->ColWidth(i);
    col->DataType = GridIn->ColDataType(i);
    col->Format = GridIn->ColFormat(i);
    col->Hidden = GridIn->ColHidden(i);
    col->Alignment = GridIn->ColAlignment(i);
    append(col);
  }
}

void clsGridDisp::LoadToListBox(QListWidget* lstBox) {
  if (!lstBox) gridrow::RaiseNoObject();
  // Adds to what the box already shows, each entry as key, bar and caption, such as "Code|Item
  // code".
  for (const clsGridColPtr& c : mCols) lstBox->addItem(c->key + QLatin1Char('|') + c->Caption);
}

void clsGridDisp::LoadToListView(QTreeWidget* lstView) {
  if (!lstView) gridrow::RaiseNoObject();
  // Going through zero drops the old header columns, so the header starts anew.
  lstView->setColumnCount(0);
  lstView->setColumnCount(Count());
  QTreeWidgetItem* header = lstView->headerItem();
  for (int i = 0; i < Count(); ++i) {
    const clsGridCol& c = *mCols[size_t(i)];
    header->setText(i, c.Caption);
    // The header shows the caption, so the key is kept beside it to lead back from a column to its
    // field.
    header->setData(i, Qt::UserRole, c.key);
    // Widths are stored in twips, but Qt takes pixels.
    lstView->setColumnWidth(i, FlexGrid::TwipsToPixels(c.Width));
  }
}
