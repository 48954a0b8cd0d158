/*
 * Keeps the foreground and background colour of each state entry in two parallel arrays and paints
 * grid rows from colour lists. The arrays are filled from the state colour table, and the settings
 * grid takes its colours from them, so they must be loaded before that grid is filled. Picking a
 * colour changes only the grid; saving writes each entry to the table and then copies it into the
 * arrays. Row painting takes another path: it finds a grid type's colour columns, gets a cached
 * name-to-colour dictionary for each, and fills the rows whose text matches.
 */
#include "grid/mdlColor.h"

#include <QHash>
#include <cmath>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridOper.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

constexpr qint32 kColorExecuted = 0xFF00;  // green

// The number a text begins with, rounded half to even (0 for no number).
qint64 ColorNumber(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  // Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<qint64>(std::nearbyint(vb::Val(v)));
}

// Narrowing to 32 bits makes the signed and unsigned spellings of a colour equal: 2147483653 and
// -2147483643 give the same value.
qint32 ColorValue(const QVariant& v) { return static_cast<qint32>(ColorNumber(v)); }

// Raises rather than skips, so one row with an ID outside the range ends the caller's whole loop.
qint64 ColorIndex(const QVariant& v) {
  const qint64 id = ColorNumber(v);
  if (!mdlColor::StateColorArray::InRange(id))
    RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("colour entry %1 is outside -1 to 20").arg(id));
  return id;
}

// Failure is raised, not returned as null. Callers can therefore use the result untested, but must
// run inside an ErrorTrap.
RecordsetPtr ColorOpenStateRows() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + gSoft.TableColor +
                                    QStringLiteral(" Where ObjID=") + QString::number(gSoft.ColorObjID) +
                                    QStringLiteral(" Order By OrderNo"));
  if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
  return rs;
}

// A cell value that QVariant cannot convert to an integer reads as 0.
qint32 ColorCell(const FlexGrid* grid, int setting, int row, int col) {
  return grid->Cell(setting, row, col).toInt();
}

// Writes one entry's two colours in one transaction; false (logged with the engine's error)
// when the table did not take them.
bool ColorStoreEntry(qint64 id, qint32 fore, qint32 back) {
  const QString source = QStringLiteral("mdlColor");
  const QString proc = QStringLiteral("SaveColor");
  if (!gSys.DB) {
    LogTrappedError(source, proc, QString(), VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
    return false;
  }
  DataLink& db = *gSys.DB;
  // Both ID and ObjID are needed to pick the row, since the table is read per ObjID and the same
  // ID may occur under another one.
  const QString where = QStringLiteral(" Where ID=") + QString::number(id) + QStringLiteral(" And ObjID=") +
                        QString::number(gSoft.ColorObjID);
  const QString statements[] = {
      QStringLiteral("Update ") + gSoft.TableColor + QStringLiteral(" Set ForeColor =") + QString::number(fore) + where,
      QStringLiteral("Update ") + gSoft.TableColor + QStringLiteral(" Set BackColor =") + QString::number(back) + where,
  };
  TransScope trans(db);
  if (!trans.Active()) {
    LogTrappedError(source, proc, QString(), TransScope::kFailed, db.LastError());
    return false;
  }
  // The first failing statement returns before Commit, so a new foreground is not committed
  // without its background.
  for (const QString& sql : statements) {
    if (!db.Execute(sql)) {
      LogTrappedError(source, proc, sql, VbErr::AdoFailed, db.LastError());
      return false;
    }
  }
  if (!trans.Commit()) {
    LogTrappedError(source, proc, QString(), TransScope::kFailed, db.LastError());
    return false;
  }
  return true;
}

// The function-local static is built on first use and then shared by all callers. It has no lock,
// so keep its use on one thread.
QHash<QString, mdlGridEx::ColorDictionaryPtr>& ColorCache() {
  static QHash<QString, mdlGridEx::ColorDictionaryPtr> cache;
  return cache;
}

}  // namespace

namespace mdlColor {

StateColorArray StateForeColors;
StateColorArray StateBackColors;

// Returns a reference, so that an entry can be assigned to; the const overload below returns a
// copy.
qint32& StateColorArray::operator()(qint64 index) {
  if (!InRange(index)) RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("subscript out of range"));
  // Subtracting kLow puts the lowest index in slot 0: with a lowest index of -1, entry 9 sits in
  // slot 10.
  return v_[static_cast<size_t>(index - kLow)];
}

qint32 StateColorArray::operator()(qint64 index) const {
  if (!InRange(index)) RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("subscript out of range"));
  return v_[static_cast<size_t>(index - kLow)];
}

void ResetStateColors() {
  StateForeColors.Clear();
  StateBackColors.Clear();
}

// The arrays are not cleared first: an entry without a table row keeps its value, and after an
// error the entries already read stay changed. Call ResetStateColors before this for a clean
// start.
void InitGridColorDispFromDB() {
  if (gSoft.ColorObjID == 0) return;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("InitGridColorDispFromDB"), [] {
    RecordsetPtr rs = ColorOpenStateRows();
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint64 id = ColorIndex(rs->Value(QStringLiteral("ID")));
      StateForeColors(id) = ColorValue(rs->Value(QStringLiteral("ForeColor")));
      StateBackColors(id) = ColorValue(rs->Value(QStringLiteral("BackColor")));
    }
    rs->Close();
    // This must follow the loop, because the saved setting replaces whatever background the table
    // gave entry 9.
    StateBackColors(9) = ColorValue(
        mdlReg::GetSettingValue(QStringLiteral("ObjBackColor9"), flexSysColorWindow));
  });
}

void InitSetting(FlexGrid* grid) {
  if (!grid) return;
  // Old rows are dropped before the ColorObjID test, so without a colour list the grid ends up
  // empty instead of stale.
  grid->SetRows(grid->FixedRows());
  if (gSoft.ColorObjID == 0) return;
  ErrorTrap(QStringLiteral("mdlColor"), QStringLiteral("InitSetting"), [&] {
    RecordsetPtr rs = ColorOpenStateRows();
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint64 id = ColorIndex(rs->Value(QStringLiteral("ID")));
      grid->AddItem(QString());
      const int row = grid->Rows() - 1;
      // SaveColor reads this id back to know which entry the row stands for.
      grid->SetRowData(row, static_cast<qint32>(id));
      grid->SetRowOutlineLevel(row, ColorValue(rs->Value(QStringLiteral("RowOutlineLevel"))));
      grid->SetTextMatrix(row, 1, vb::CStr(rs->Value(QStringLiteral("Name1"))));
      grid->SetTextMatrix(row, 2, vb::CStr(rs->Value(QStringLiteral("Name"))));
      // Columns 1 and 2 preview the entry with its text on its background. Columns 3 and 4 are
      // swatches, which is why the foreground colour is set there as a cell background.
      grid->SetCell(flexcpForeColor, row, 1, row, 2, StateForeColors(id));
      grid->SetCell(flexcpBackColor, row, 1, row, 2, StateBackColors(id));
      grid->SetCell(flexcpBackColor, row, 3, StateForeColors(id));
      grid->SetCell(flexcpBackColor, row, 4, StateBackColors(id));
    }
    rs->Close();
  });
  // Every row a node, so that the levels form a tree that can be collapsed.
  for (int row = grid->FixedRows(); row < grid->Rows(); ++row) grid->SetIsSubtotal(row, true);
}

// Each entry has its own transaction, so a failing row does not undo or stop the others. The
// result is false as soon as one entry failed; skipped rows do not count as failures.
bool SaveColor(FlexGrid* grid) {
  if (!grid) return false;
  bool allStored = true;
  for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
    bool ok = false;
    const qint32 id = vb::CLng(grid->RowData(row), &ok);
    // A row that names no entry of the arrays is not a colour entry: nothing is written for it.
    if (!ok || !StateColorArray::InRange(id)) continue;
    // Column 1 is enough to read, because InitSetting and PickGridColor colour columns 1 and 2
    // together.
    const qint32 fore = ColorCell(grid, flexcpForeColor, row, 1);
    const qint32 back = ColorCell(grid, flexcpBackColor, row, 1);
    // The arrays follow the table: an entry that could not be stored keeps its old colours.
    if (!ColorStoreEntry(id, fore, back)) {
      allStored = false;
      continue;
    }
    StateForeColors(id) = fore;
    StateBackColors(id) = back;
  }
  // Runs even when some entries failed, and takes the grid's empty-area colour, not a cell of
  // entry 9. The next InitGridColorDispFromDB loads it as that entry's background.
  ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("ObjBackColor9"), grid->BackColorBkg()); });
  return allStored;
}

// Changes only the arrays and the grid; the table is not touched here.
void ResetColors(FlexGrid* grid) {
  const QString ini = PathJoin(AppInfo::Path(), QStringLiteral("SysInfo.ini"));
  auto read = [&](const QString& key) -> qint32 {
    const QString text = IniProfile::ReadString(ini, QStringLiteral("Color"), key, QString(), 256).trimmed();
    bool ok = false;
    const qint32 v = vb::CLng(text, &ok);
    return ok ? v : 0;  // empty or not a number: no colour
  };
  const qint32 fore = read(QStringLiteral("ForeColor"));
  const qint32 back = read(QStringLiteral("BackColor"));
  // Only entries 0 to 10 are reset; -1 and 11 to 20 keep their colours.
  for (int i = 0; i <= 10; ++i) {
    StateForeColors(i) = fore;
    StateBackColors(i) = back;
  }
  if (!grid) return;
  grid->SetBackColorBkg(flexSysColorWindow);
  // Without data rows the range would run backwards: one fixed row and one row in total would give
  // rows 1 to 0.
  if (grid->Rows() > grid->FixedRows())
    grid->SetCell(flexcpForeColor, grid->FixedRows(), 1, grid->Rows() - 1, 2, 0);
}

bool PickGridColor(FlexGrid* grid, int row, int col, qint32& lColor) {
  if (!grid) return false;
  bool picked = false;
  ResumeNext([&] {
    // The column's key decides which colour is edited; a column not keyed "ForeColor" is treated
    // as background.
    const bool foreCol = col == grid->ColIndex(QStringLiteral("ForeColor"));
    int color = ColorCell(grid, flexcpBackColor, row, col);
    // When no colour is chosen, lColor, the grid and the false result stay as they were.
    if (!ChooseColor(color, foreCol ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"))) return;
    lColor = color;
    // Updates the preview in columns 1 and 2, then the clicked swatch. SaveColor later reads the
    // preview, so both must change together.
    grid->SetCell(foreCol ? flexcpForeColor : flexcpBackColor, row, 1, row, 2, color);
    grid->SetCell(flexcpBackColor, row, col, color);
    picked = true;
  });
  return picked;
}

}  // namespace mdlColor

namespace mdlGridEx {

ColorDictionaryPtr GetDicColorKey(const QString& strCode) {
  auto& cache = ColorCache();
  // Dictionaries without entries are cached too, so a list with no colours is queried once. A
  // failed read is not cached and is tried again on the next call.
  if (auto it = cache.constFind(strCode); it != cache.constEnd()) return it.value();
  ColorDictionaryPtr result;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("GetDicColorKey"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
    RecordsetPtr rs = gSys.DB->OpenRs(
        QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code") +
        QStringLiteral(" FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON Pub_TypeDetail.ObjID = Pub_TypeList.ID ") +
        QStringLiteral(" Where Pub_TypeList.Code =") + SqlStr(strCode) +
        QStringLiteral(" Order By Pub_TypeDetail.OrderNo"));
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    auto dict = std::make_shared<ColorDictionary>();
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint32 color = ColorValue(rs->Value(QStringLiteral("BackColor")));
      // Colour 0 means no colour. Skipping it before the duplicate test leaves the name free for a
      // later row that does have one.
      if (color == 0) continue;
      // GridSetColor appends the same "K" to the cell text, so a row named "Open" is stored and
      // looked up as "OpenK". Change both places together.
      const QString key = vb::CStr(rs->Value(QStringLiteral("Name"))) + QStringLiteral("K");
      // The first row in OrderNo order wins for a repeated name; a plain insert would let the last
      // one win.
      if (!dict->contains(key)) dict->insert(key, color);
    }
    rs->Close();
    cache.insert(strCode, dict);
    result = dict;
  }, strCode);
  return result;
}

// Needed after a colour list changes, since cached dictionaries are not read again. A caller still
// holding one keeps it alive through its shared pointer.
void ResetColorCache() { ColorCache().clear(); }

void GridSetColor(FlexGrid* grid, qint32 lGridType) {
  if (!grid) return;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("GridSetColor"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("the system configuration is not open"));
    const int firstCol = grid->FixedCols();
    const int lastCol = grid->Cols() - 1;
    const int firstRow = grid->FixedRows();
    const int lastRow = grid->Rows() - 1;
    if (firstCol > lastCol) return;
    // The colour columns are read once per grid definition: a list paints its rows on every
    // load and page.
    const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(lGridType));
    QStringList keys;
    // A stored but empty list counts as known, so grid types without colour columns skip the query
    // as well.
    if (disp && disp->ColorKeys) {
      keys = *disp->ColorKeys;
    } else {
      RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType =") +
                                       QString::number(lGridType) + QStringLiteral(" And FlagC>0"));
      if (!rs) RaiseError(AdoError::Failed, gDbSys->LastError());
      for (; !rs->Eof(); rs->MoveNext()) keys << vb::CStr(rs->Value(QStringLiteral("Key")));
      rs->Close();
      // Without a cached definition there is nowhere to keep the keys, and each call queries
      // GridDisp again.
      if (disp) disp->ColorKeys = keys;
    }
    for (const QString& key : keys) {
      // A list that cannot be read (logged there) or a colour column this grid lacks ends the
      // painting: later colour columns, green rows and the operation column are skipped.
      ColorDictionaryPtr dict = GetDicColorKey(key);
      if (!dict) return;
      // The column is checked before the empty-dictionary test, so a missing column raises even
      // when there is nothing to paint.
      const int col = grid->ColIndex(key);
      if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("no grid column keyed ") + key);
      if (dict->isEmpty()) continue;
      for (int row = firstRow; row <= lastRow; ++row) {
        auto it = dict->constFind(grid->TextMatrix(row, col) + QStringLiteral("K"));
        // The whole row outside the fixed columns is filled, so when two colour columns match, the
        // later key's colour remains.
        if (it != dict->constEnd()) grid->SetCell(flexcpBackColor, row, firstCol, row, lastCol, it.value());
      }
    }

    if (lGridType == 4249 || lGridType == 4251) {
      const int colE = grid->ColIndex(QStringLiteral("FlagE"));
      // Greater than 0 rejects a missing column as well as column 0.
      if (colE > 0) {
        for (int row = firstRow; row <= lastRow; ++row) {
          bool ok = false;
          const double v = vb::CDbl(grid->TextMatrix(row, colE), &ok);
          // Comparing as numbers lets "1" and "1.0" both match. Green is applied last and covers a
          // colour from the lists.
          if (ok && v == 1) grid->SetCell(flexcpBackColor, row, firstCol, row, lastCol, kColorExecuted);
        }
      }
    }
    // The cost and execute grids offer their operation link in every row.
    if (lGridType == 4247 || lGridType == 4251) GridAddOperCostCol(grid);
    // Also reached when the grid has no data rows, as the painting loops then simply do nothing.
    if (lGridType == 6042 || lGridType == 6045) GridAddOperExecCol(grid);
  }, QString::number(lGridType));
}

}  // namespace mdlGridEx
