/*
 * Opens pop-up windows next to a grid cell or a text box and takes a value or a code from them.
 * The placement functions do pure arithmetic in twips and pixels; SetPopPosByGrid and
 * SetPopPosByTextBox feed them the widget's geometry and move the window. The three code list
 * functions build a query from the typed text, pack it with a placing function into a
 * CodeListRequest and hand it to RunCodeList, which shows the list until a row is taken or the
 * user cancels. Results come back through the caller's strings, and the bool tells whether
 * something was taken.
 */
#include "grid/mdlGridPop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "dialogs/popBillCode.h"
#include "common/ErrorTrap.h"
#include "grid/mdlGridEx.h"
#include "grid/popParms.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"

namespace gridpop_detail {

const QString kPopSource = QStringLiteral("mdlGridEx");

// Twips to whole pixels, to the nearest pixel.
int ToPx(double twips, double twipsPerPixel) {
  return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The pointer is the plain arrow while a code list is open (a wait cursor set by the caller
// would hide that the list waits for the user); the caller's pointer comes back afterwards,
// also after an error.
class ArrowPointerWhileOpen {
 public:
  ArrowPointerWhileOpen() {
    // Qt keeps override cursors on a stack. The arrow is pushed only when one is set already, and
    // pushed_ makes the destructor pop that one entry and not the caller's.
    if (QGuiApplication::overrideCursor()) {
      QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
      pushed_ = true;
    }
  }
  ~ArrowPointerWhileOpen() {
    if (pushed_) QGuiApplication::restoreOverrideCursor();
  }
  ArrowPointerWhileOpen(const ArrowPointerWhileOpen&) = delete;
  ArrowPointerWhileOpen& operator=(const ArrowPointerWhileOpen&) = delete;

 private:
  bool pushed_ = false;
};

struct CodeListRequest {
  std::function<void(QWidget*)> place;
  qint32 gridType = 0;
  bool hideCostPrice = false;
  QString sql;
  QString table;      // where the chosen code must exist
  QString procedure;  // for the error log
};

// Raises for a missing column, so that a negative index never reaches TextMatrix; the trap in
// RunCodeList ends the list then.
QString CellByKey(FlexGrid* grid, int row, const QString& key) {
  const int col = grid->ColIndex(key);
  if (col < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + key, kPopSource);
  return grid->TextMatrix(row, col);
}

// The shared loop of the code lists: show the matches, take a chosen row whose code exists,
// show the list again after a header row or a code that is gone. strName (when given) receives
// the chosen row's name.
bool RunCodeList(const CodeListRequest& req, QString& strCode, QString* strName,
                 const QString& strRestore) {
  ArrowPointerWhileOpen pointer;
  // Declared outside the trapped block so that the window can still be unloaded after an error.
  std::unique_ptr<popBillCode> pop;
  bool chosen = false;
  ErrorTrap(kPopSource, req.procedure, [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"), kPopSource);
    pop = std::make_unique<popBillCode>(frmMain::Widget());
    req.place(pop.get());
    FlexGrid* list = pop->grdPage;
    for (;;) {
      // Each pass sets the columns up and runs the query anew, so hiding CostPrice has to be
      // repeated here too.
      mdlGridEx::PrepareGrid(list, req.gridType, true, 0);
      if (req.hideCostPrice) {
        const int col = list->ColIndex(QStringLiteral("CostPrice"));
        if (col >= 0 && mdlRights::IsNotValidOper(1245, 5)) list->SetColHidden(col, true);
      }
      RecordsetPtr rs = gSys.DB->OpenRs(req.sql);
      if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError(), kPopSource);
      if (rs->RecordCount() == 0) return;  // nothing to offer: nothing is shown
      // A list that could not be filled would offer nothing to choose from as if nothing matched.
      if (!mdlGridEx::LoadGridByRs(list, rs.get(), true))
        RaiseError(AdoError::Failed, QStringLiteral("the code list could not be loaded"), kPopSource);
      if (list->Rows() > list->FixedRows()) {
        list->SetRow(list->FixedRows());
        list->ShowCell(list->FixedRows(), std::max(list->Col(), list->FixedCols()));
      }
      ShowModal(pop.get());
      // Any result other than 1 counts as a cancel. An error takes neither path, so strCode then
      // keeps the typed text.
      if (pop->ModalResult != 1) {
        strCode = strRestore;
        return;
      }
      const int row = list->Row();
      if (row < list->FixedRows()) continue;
      const QString code = CellByKey(list, row, QStringLiteral("Code"));
      // The row may have been deleted from the table while the list was open, so the code is
      // looked up again before it is taken.
      if (mdlSystem::IsExistRs(req.table, code, QStringLiteral("Code"))) {
        // Read before strCode is set: a list without a Name column raises here and leaves both
        // strings as they were.
        if (strName) *strName = CellByKey(list, row, QStringLiteral("Name"));
        strCode = code;
        chosen = true;
        return;
      }
    }
  });
  // pop is still null when the error came before the window was made. A failing Unload does not
  // change the answer.
  if (pop) ResumeNext([&] { pop->Unload(); });
  return chosen;
}

// The typed text may stand anywhere in the three fields: ab gives Like '%ab%'. An empty text gives
// '%%', which matches each field that is not Null.
QString GoodsSql(const QString& typed) {
  const QString like = QStringLiteral(" Like '%") + SqlEsc(typed) + QStringLiteral("%'");
  return QStringLiteral("Select * From Pub_CJB where Code") + like + QStringLiteral(" Or Name") +
         like + QStringLiteral(" Or SName") + like + QStringLiteral(" order by Code");
}

}  // namespace gridpop_detail

namespace mdlGridEx {

// Worked at 15 twips per pixel with column left 1500, row top 3000, row height 300, pop-up height
// 4500, grid origin (200, 100) and screen bottom 800: x is 100, the pop-up would end at 100 + 7800
// / 15 = 620, which fits, so y is 220. That is screen pixel (300, 320), returned as (4500, 4870)
// with the 70 added at the end.
QPoint PopPosUnderCell(int colLeftTw, int rowTopTw, int rowHeightTw, int popHeightTw,
                       QPoint gridOriginPx, const PopScreen& screen) {
  const double tx = screen.twipsPerPixelX, ty = screen.twipsPerPixelY;
  const int x = gridpop_detail::ToPx(colLeftTw, tx);
  const int bottomPx = gridpop_detail::ToPx(popHeightTw + rowTopTw + rowHeightTw, ty);
  const bool fits = screen.screenBottomPx >= gridOriginPx.y() + bottomPx;
  int y = gridpop_detail::ToPx(rowTopTw + rowHeightTw, ty);
  if (!fits) {
    // When there is no room below, a row top of 6000 gives (6000 - 4500) / 15 = 100 and the pop-up
    // opens above; a row top of 3000 gives -100 and falls back to the place under the cell.
    y = gridpop_detail::ToPx(rowTopTw - popHeightTw, ty);
    // Above the cell would leave the grid's client area: under it after all.
    if (y < 0) y = gridpop_detail::ToPx(rowTopTw + rowHeightTw, ty);
  }
  const QPoint s = gridOriginPx + QPoint(x, y);
  return {static_cast<int>(std::lround(s.x() * tx)),
          static_cast<int>(std::lround(s.y() * ty)) + 70};
}

// y starts at the top of the box; the 300 twips added at the end take it down. For a box at 700 of
// height 300, a pop-up of 4500 and a screen bottom of 800, 700 + 300 is too low, so y becomes 700
// - 4700 / 15 = 387 and the result 6105.
QPoint PopPosUnderTextBox(QPoint boxOriginPx, int boxHeightTw, int popHeightTw,
                          const PopScreen& screen) {
  const double tx = screen.twipsPerPixelX, ty = screen.twipsPerPixelY;
  int y = boxOriginPx.y();
  if (screen.screenBottomPx < y + gridpop_detail::ToPx(popHeightTw, ty))
    y = y - gridpop_detail::ToPx(boxHeightTw + popHeightTw - 100, ty);
  return {static_cast<int>(std::lround(boxOriginPx.x() * tx)),
          static_cast<int>(std::lround(y * ty)) + 300};
}

PopScreen ScreenOf(const QWidget* widget) {
  PopScreen s;
  s.twipsPerPixelX = s.twipsPerPixelY = FlexGrid::PixelsToTwips(1);
  QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect g = screen->geometry();
    // The screen's top is added because a second monitor need not start at 0: y 1080 and height
    // 1080 give a bottom edge of 2160.
    s.screenBottomPx = g.y() + g.height();
  }
  return s;
}

namespace {
void PopMoveToTwips(QWidget* pop, QPoint twips, const PopScreen& s) {
  pop->move(gridpop_detail::ToPx(twips.x(), s.twipsPerPixelX),
            gridpop_detail::ToPx(twips.y(), s.twipsPerPixelY));
}
}  // namespace

void SetPopPosByGrid(FlexGrid* grid, QWidget* pop) {
  if (!grid || !pop) return;
  ResumeNext([&] {
    if (grid->Row() < grid->FixedRows() && grid->Rows() > grid->FixedRows())
      grid->SetRow(grid->FixedRows());
  });
  // Scrolling comes before ColPos and RowPos are read, because it changes where the cell lies in
  // the grid.
  ResumeNext([&] { grid->ShowCell(grid->Row(), grid->Col()); });
  ResumeNext([&] {
    const PopScreen s = ScreenOf(grid);
    const int popHeightTw = FlexGrid::PixelsToTwips(pop->height());
    const QPoint pos = PopPosUnderCell(grid->ColPos(grid->Col()), grid->RowPos(grid->Row()),
                                       grid->RowHeight(grid->Row()), popHeightTw,
                                       grid->mapToGlobal(QPoint(0, 0)), s);
    PopMoveToTwips(pop, pos, s);
  });
}

void SetPopPosByTextBox(QWidget* textBox, QWidget* pop) {
  if (!textBox || !pop) return;
  ResumeNext([&] {
    const PopScreen s = ScreenOf(textBox);
    const QPoint pos = PopPosUnderTextBox(textBox->mapToGlobal(QPoint(0, 0)),
                                          FlexGrid::PixelsToTwips(textBox->height()),
                                          FlexGrid::PixelsToTwips(pop->height()), s);
    PopMoveToTwips(pop, pos, s);
  });
}

bool ShowPopEditor(FlexGrid* grid, const QString& strKey, const QString& strTitle, QString& value,
                   qint32 lType) {
  bool taken = false;
  ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("ShowPopEditor"), [&] {
    if (!grid) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
    const int col = grid->ColIndex(strKey);
    if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Col value"));
    // SetPopPosByGrid works from the current column, so this has to be set first.
    grid->SetCol(col);
    popParms pop(frmMain::Widget());
    SetPopPosByGrid(grid, &pop);
    pop.Init(strTitle, value, lType, gSys.DB.get());
    ShowModal(&pop);
    if (pop.ModalResult == 1) {
      value = pop.ResultText;
      taken = true;
    }
  });
  return taken;
}

bool ShowPopCodeList(FlexGrid* grid, QString& strCode, const QString& strRestore) {
  gridpop_detail::CodeListRequest req;
  req.place = [grid](QWidget* pop) { SetPopPosByGrid(grid, pop); };
  req.gridType = 4;
  req.hideCostPrice = true;
  req.sql = gridpop_detail::GoodsSql(strCode);
  req.table = QStringLiteral("Pub_CJB");
  req.procedure = QStringLiteral("ShowPopCodeList");
  return gridpop_detail::RunCodeList(req, strCode, nullptr, strRestore);
}

bool ShowPopCodeListByTextBox(QWidget* textBox, QString& strCode, const QString& strRestore) {
  gridpop_detail::CodeListRequest req;
  req.place = [textBox](QWidget* pop) { SetPopPosByTextBox(textBox, pop); };
  req.gridType = 4;
  req.sql = gridpop_detail::GoodsSql(strCode);
  req.table = QStringLiteral("Pub_CJB");
  req.procedure = QStringLiteral("ShowPopCodeListByTextBox");
  return gridpop_detail::RunCodeList(req, strCode, nullptr, strRestore);
}

bool ShowPopCodeListByKey(QWidget* textBox, QString& strCode, const QString& strTable,
                          QString& strName, const QString& strCondition) {
  // The table name is joined into the statement as it is, and an empty condition would leave the
  // statement with a dangling And.
  if (!IsPlainSqlName(strTable) || strCondition.trimmed().isEmpty()) {
    LogTrappedError(gridpop_detail::kPopSource, QStringLiteral("ShowPopCodeListByTextBox"),
                    strTable, VbErr::InvalidProcedureCall,
                    QStringLiteral("a code list needs a plain table name and a condition"));
    return false;
  }
  const QString like = QStringLiteral(" Like '%") + SqlEsc(strCode) + QStringLiteral("%'");
  gridpop_detail::CodeListRequest req;
  req.place = [textBox](QWidget* pop) { SetPopPosByTextBox(textBox, pop); };
  req.gridType = GetCodeListTable(strTable);
  // The brackets hold the two Like tests together; without them And would bind to the Name test
  // alone and a matching Code would skip the condition.
  req.sql = QStringLiteral("Select * From ") + strTable + QStringLiteral(" where (Code") + like +
            QStringLiteral(" Or Name") + like + QStringLiteral(" ) And ") + strCondition +
            QStringLiteral(" order by Code");
  req.table = strTable;
  req.procedure = QStringLiteral("ShowPopCodeListByTextBox");
  // On cancel the code goes back to what the name held when the list opened.
  const QString restore = strName;
  return gridpop_detail::RunCodeList(req, strCode, &strName, restore);
}

QPixmap CellButtonPicture(bool pressed) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QStyleOptionButton b;
  b.rect = pm.rect();
  b.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
  QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &b, &p);
  QStyleOption arrow;
  // Leaves the arrow 16 - 8 = 8 pixels wide and 16 - 10 = 6 high in the middle of the button.
  arrow.rect = pm.rect().adjusted(4, 5, -4, -5);
  arrow.state = QStyle::State_Enabled;
  arrow.palette = QApplication::palette();
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p);
  return pm;
}

// The keys have to be written in lower case because the name is lowered before the lookup:
// Pub_Vender finds 1001.
qint32 GetCodeListTable(const QString& strTable) {
  static const QHash<QString, qint32> kTypes = {
      {QStringLiteral("member"), 3001},     {QStringLiteral("pub_customer"), 2013},
      {QStringLiteral("pub_vender"), 1001}, {QStringLiteral("pub_typedetail"), 12},
      {QStringLiteral("equip_type"), 12},   {QStringLiteral("rs_employee"), 7001},
  };
  return kTypes.value(strTable.toLower(), 0);
}

}  // namespace mdlGridEx
