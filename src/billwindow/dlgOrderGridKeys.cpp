// The line grid's pickers, its keys and its row events.
#include "billwindow/dlgOrder.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSplitter>
#include <QToolBar>

#include "bills/OrderModel.h"
#include "billwindow/dlgPrice.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "dialogs/dlgInput.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridNav.h"
#include "grid/mdlGridPop.h"
#include "grid/mdlGridSel.h"
#include "lists/mdlDict.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

const QString kKeysSource = QStringLiteral("dlgOrder");
// Cell pictures sit at the cell's right edge, centred in its height.
constexpr int kPictureRightCentre = 7;

// These are the columns that carry a cell button. The same three keys are tested again in
// grdPage_BeforeMouseDown, where each goes to its own picker, so a further picker column has to be
// entered in both places.
bool isPickerKey(const QString& key) {
  return key == u"CLCode" || key == u"Price" || key == u"CJPrice";
}

// The size a label needs for the text, in pixels.
QSize textSize(const QLabel* label, const QString& text) {
  // No word-wrap flag is given, so the text breaks only at its own line ends and the width is that
  // of its longest line. The result covers the text alone; callers add what room they want around
  // it.
  return QFontMetrics(label->font()).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

}  // namespace

// Call this once per window: the connections are not made unique, so a second call would run every
// handler twice for one event. The two button pictures are made first because the row and mouse
// handlers put them into cells, and gridKeysButtonHit takes the button's width from one of them.
void dlgOrder::GridKeysSetUp() {
  imgBtnUp = QVariant::fromValue(mdlGridEx::CellButtonPicture(false));
  imgBtnDn = QVariant::fromValue(mdlGridEx::CellButtonPicture(true));
  FlexGrid* g = grdPage_;
  connect(g, &FlexGrid::BeforeMouseDown, this, &dlgOrder::grdPage_BeforeMouseDown);
  connect(g, &FlexGrid::KeyDown, this, &dlgOrder::grdPage_KeyDown);
  connect(g, &FlexGrid::KeyUp, this, &dlgOrder::grdPage_KeyUp);
  connect(g, &FlexGrid::AfterRowColChange, this, &dlgOrder::grdPage_AfterRowColChange);
  connect(g, &FlexGrid::AfterSelChange, this, &dlgOrder::grdPage_AfterSelChange);
  connect(g, &FlexGrid::AfterScroll, this, &dlgOrder::grdPage_AfterScroll);
  connect(g, &FlexGrid::BeforeUserResize, this, &dlgOrder::grdPage_BeforeUserResize);
  connect(g, &FlexGrid::AfterUserResize, this, &dlgOrder::grdPage_AfterUserResize);
  if (lblTip && lblTip->parentWidget() != g) {
    // The tip lies over the line grid, placed by the grid's cell coordinates; the splitter keeps
    // an empty pane in its place so that its pane numbers (and the sizes kept by them) stay.
    if (elcGrid) {
      const int at = elcGrid->indexOf(lblTip);
      if (at >= 0) elcGrid->replaceWidget(at, new QWidget);
    }
    lblTip->setParent(g);
    lblTip->setFrameShape(QFrame::Box);
    lblTip->setAutoFillBackground(true);
    lblTip->setBackgroundRole(QPalette::ToolTipBase);
    lblTip->setForegroundRole(QPalette::ToolTipText);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Goods names and remarks are free text. As plain text a "<" in them shows as typed, and the
    // size measured by textSize fits what is drawn.
    lblTip->setTextFormat(Qt::PlainText);
    // A click on the tip is a click on the cell under it.
    lblTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTip->hide();
  }
}

// ---- Keys ------------------------------------------------------------------------------------

void dlgOrder::grdPage_KeyDownEx(FlexGrid* grid, int keyCode, int /*shift*/) {
  ErrorTrap(QStringLiteral("dlgOrder"), QStringLiteral("grdPage_KeyDownEx"), [&] {
    // Insert adds a line from any row. The down arrow does so only on the last row and with
    // KeyDownAppend at 1: in a grid of 5 rows, from row 4 but not from row 3.
    if (!grid) return;
    // 45 Insert, 40 the down arrow.
    const bool add =
        keyCode == 45 || (keyCode == 40 && grid->Row() == grid->Rows() - 1 && gSet.KeyDownAppend == 1);
    if (!add) return;
    if (model_->TakesFeeLines())
      model_->ProcAddDelFee(2);
    else if (model_->TakesGoodsLines())
      AddGoodsLineAtCode();
  });
}

// Whether a line was added is read from the grid's row count before and after the call. The row to
// go to is the grid's current one after the call, so this relies on ProcAddDelMtl leaving the
// current row on the new line.
void dlgOrder::AddGoodsLineAtCode() {
  FlexGrid* g = grdPage_;
  const int before = g->Rows();
  model_->ProcAddDelMtl(2);
  // Nothing added (refused, or an audited bill): the cursor stays where it was.
  if (g->Rows() <= before) return;
  const int row = g->Row();
  const int col = g->ColIndex(QStringLiteral("CLCode"));
  // With the CLCode column hidden or not among the data columns, the added line stays but the
  // cursor and focus are not moved.
  if (row < g->FixedRows() || row >= g->Rows() || col < g->FixedCols() || g->ColHidden(col)) return;
  ResumeNext([&] {
    g->SetCol(col);
    g->ShowCell(row, col);
  });
  g->setFocus(Qt::OtherFocusReason);
}

void dlgOrder::grdPage_KeyDown(int& keyCode, int shift) {
  mdlGridEx::GridKeyPressClear(grdPage_, keyCode, shift);
}

void dlgOrder::grdPage_KeyUp(int& keyCode, int /*shift*/) {
  if (keyCode == 13) mdlGridEx::GridKeyEnter(grdPage_, gSet.KeyEnter);
}

// ---- Row events ------------------------------------------------------------------------------

void dlgOrder::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol) {
  FlexGrid* g = grdPage_;
  if (oldRow == newRow && oldCol == newCol) return;
  if (newRow < g->FixedRows() || newRow >= g->Rows()) return;
  // The cell just left is checked against the grid's present size, since its row may have been
  // removed by the time this event arrives.
  ResumeNext([&] {
    // The cell buttons show on the current cell of a picker column, as long as its line may
    // still change.
    if (oldRow >= g->FixedRows() && oldRow < g->Rows() && oldCol >= 0 && oldCol < g->Cols() &&
        isPickerKey(g->ColKey(oldCol)))
      gridKeysSetPicture(oldRow, oldCol, QVariant());
    // A row with no line object yet counts as open to change and gets the button too;
    // gridKeysRowLine makes its line when the button is pressed.
    if (newCol >= 0 && newCol < g->Cols() && isPickerKey(g->ColKey(newCol))) {
      clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(newRow));
      if (!line || !line->IsSaved) gridKeysSetPicture(newRow, newCol, imgBtnUp);
    }
  });
  if (model_->mlngMsgID != 1164) return;
  // The two tool buttons follow the current line. A saved line with amount 3 can be added to but
  // not deleted; a saved line with amount 0 allows neither; an unsaved line can only be deleted.
  ResumeNext([&] {
    clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(newRow));
    if (!line) return;
    if (QAction* addLike = FindButton(tbrRelOper, QStringLiteral("AddLike")))
      addLike->setEnabled(line->Amount() > 0 && line->IsSaved);
    if (QAction* del = FindButton(tbrRelOper, QStringLiteral("Delete"))) del->setEnabled(!line->IsSaved);
  });
}

void dlgOrder::grdPage_AfterSelChange(int /*oldRowSel*/, int /*oldColSel*/, int newRowSel, int newColSel) {
  FlexGrid* g = grdPage_;
  if (!lblTip) return;
  ResumeNext([&] {
    // A column out of range gives an empty key, which matches neither tip column, so the tip is
    // hidden.
    const QString key = newColSel >= 0 && newColSel < g->Cols() ? g->ColKey(newColSel) : QString();
    if (key == u"CLName") {
      if (newRowSel < g->FixedRows() || newRowSel >= g->Rows() || model_->mbHotelMode) return;
      clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(newRowSel));
      if (!line || line->name.isEmpty()) return;
      const QString text = mdlMtl::GetMtlKCInfoText(*line, true).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      lblTip->setText(text);
      lblTip->setProperty("Tag", g->Text());
      const QSize need = textSize(lblTip, text);
      // For goods the tip only grows from its present size: at 200 pixels wide it stays so for
      // text needing 150 and becomes 260 for text needing 260. The extra 100 twips are added only
      // when the height has to grow.
      int w = lblTip->width(), h = lblTip->height();
      if (w < need.width()) w = need.width();
      if (h < need.height()) h = need.height() + FlexGrid::TwipsToPixels(100);
      lblTip->resize(w, h);
      // Cell positions come in twips and widgets are placed in pixels. Left plus width puts the
      // tip at the cell's right edge, so the name itself stays readable.
      const int left = FlexGrid::TwipsToPixels(g->Cell(flexcpLeft, newRowSel, newColSel).toInt() +
                                               g->Cell(flexcpWidth, newRowSel, newColSel).toInt());
      gridKeysPlaceTip(newRowSel, newColSel, left);
      return;
    }
    if (key == u"Remark") {
      if (newRowSel < g->FixedRows() || newRowSel >= g->Rows()) return;
      const QString text = g->TextMatrix(newRowSel, newColSel);
      lblTip->setText(text);
      // A remark's tip is as wide as its column and starts at the cell's left edge. The 600 twips
      // of spare height are 40 pixels at 96 dpi.
      lblTip->resize(FlexGrid::TwipsToPixels(g->ColWidth(newColSel)),
                     textSize(lblTip, text).height() + FlexGrid::TwipsToPixels(600));
      if (text.isEmpty()) return;
      gridKeysPlaceTip(newRowSel, newColSel, FlexGrid::TwipsToPixels(g->Cell(flexcpLeft, newRowSel, newColSel).toInt()));
      lblTip->setProperty("Tag", g->Text());
      return;
    }
    lblTip->hide();
  });
}

void dlgOrder::gridKeysPlaceTip(int row, int col, int left) {
  FlexGrid* g = grdPage_;
  // Under the cell when the grid has room below it, else ending at the cell's bottom.
  const int bottom = FlexGrid::TwipsToPixels(g->Cell(flexcpTop, row, col).toInt() + g->Cell(flexcpHeight, row, col).toInt());
  // For a cell bottom at 300 and a tip 80 high, a grid 400 high puts the tip's top at 300; a grid
  // 350 high has no room below, so the top goes to 220.
  const int top = g->height() >= lblTip->height() + bottom ? bottom : bottom - lblTip->height();
  lblTip->move(left, top);
  lblTip->raise();
  lblTip->show();
}

void dlgOrder::grdPage_AfterScroll(int oldTopRow, int oldLeftCol, int /*newTopRow*/, int /*newLeftCol*/) {
  // The date picker lies over its cell: while it is open the grid stays where it is.
  if (gridKeysReverting_ || !dtPick || !dtPick->isVisible()) return;
  // Putting the old position back is itself a scroll and can raise AfterScroll again; the flag
  // makes that nested call return at once. It has to be cleared afterwards, or later scrolls would
  // not be held back.
  gridKeysReverting_ = true;
  ResumeNext([&] {
    grdPage_->SetTopRow(oldTopRow);
    grdPage_->SetLeftCol(oldLeftCol);
  });
  gridKeysReverting_ = false;
}

void dlgOrder::grdPage_BeforeUserResize(int /*row*/, int /*col*/, bool& cancel) {
  // Both widgets are placed by the cell's position at the time they open and would not follow a
  // changed column or row size.
  if ((dtPick && dtPick->isVisible()) || (lblTip && lblTip->isVisible())) cancel = true;
}

void dlgOrder::grdPage_AfterUserResize(int /*row*/, int col) {
  // The totals grid shares the line grid's column numbers, so a width is carried over by index to
  // keep the totals under their columns.
  if (col > 0 && col < grdSum_->Cols()) grdSum_->SetColWidth(col, grdPage_->ColWidth(col));
}

// ---- Pickers ---------------------------------------------------------------------------------

void dlgOrder::grdPage_BeforeMouseDown(int button, int /*shift*/, double x, double /*y*/, bool& cancel) {
  if (button != 1) return;
  FlexGrid* g = grdPage_;
  const int row = g->MouseRow();
  const int col = g->MouseCol();
  if (row < g->FixedRows() || row >= g->Rows() || col < 0 || col >= g->Cols()) return;
  ErrorTrap(kKeysSource, QStringLiteral("grdPage_BeforeMouseDown"), [&] {
    const QString key = g->ColKey(col);
    if (key == u"Color" || key == u"Amount") return;
    // A picker that ran keeps the press from the grid: it would open the cell's editor on the
    // line the picker has just written.
    if (key == u"Price" || key == u"CJPrice")
      cancel = gridKeysPricePicker(row, col, x);
    else if (key == u"CLCode")
      cancel = gridKeysGoodsPicker(row, col, x);
    else
      gridKeysSetPicture(row, col, QVariant());
  });
}

// Gives the row's line and never null. A row without one gets a new line filled from its cells and
// attached to the row, so later callers work on the same shared object.
clsMtlPtr dlgOrder::gridKeysRowLine(int row) {
  clsMtlPtr line = mdlMtl::MtlOfRowData(grdPage_->RowData(row));
  if (line) return line;
  line = std::make_shared<clsMtl>();
  mdlMtl::UpdateGridRowToMtl(grdPage_, row, line.get());
  grdPage_->SetRowData(row, QVariant::fromValue(line));
  return line;
}

// An empty QVariant as the picture takes the button away.
void dlgOrder::gridKeysSetPicture(int row, int col, const QVariant& picture) {
  grdPage_->SetCell(flexcpPictureAlignment, row, col, kPictureRightCentre);
  grdPage_->SetCell(flexcpPicture, row, col, picture);
}

// Both x and the cell's edges are in twips, so the picture's pixel width is converted before
// comparing. With the cell's right edge at 4500 and a button of 240 twips, a press at 4300 hits
// (200 away) and one at 4200 misses (300 away).
bool dlgOrder::gridKeysButtonHit(int row, int col, double x) {
  gridKeysSetPicture(row, col, imgBtnUp);
  grdPage_->repaint();
  const double right = grdPage_->Cell(flexcpLeft, row, col).toDouble() + grdPage_->Cell(flexcpWidth, row, col).toDouble();
  return right - x <= FlexGrid::PixelsToTwips(imgBtnDn.value<QPixmap>().width());
}

bool dlgOrder::gridKeysGoodsPicker(int row, int col, double x) {
  mdlJxc::OrderModel& m = *model_;
  FlexGrid* g = grdPage_;
  if (!m.mcOrder) {
    m.ProcOrder(2, true);
    // A new bill starts with no lines.
    if (row >= g->Rows()) return false;
  }
  clsMtlPtr line = gridKeysRowLine(row);
  if (line->IsSaved) {
    // A saved line keeps its goods item.
    gridKeysSetPicture(row, col, QVariant());
    return false;
  }
  if (!gridKeysButtonHit(row, col, x)) return false;
  if (m.TakesGoodsLines()) {
    // This runs before the grid handles the press, so its current row may still be another one;
    // the pop editor must work on the pressed row.
    g->SetRow(row);
    QString value;
    if (mdlGridEx::ShowPopEditor(g, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), value, 2)) {
      // Confirming with no code blanks the row by writing an empty line over it.
      if (value.isEmpty()) {
        mdlMtl::UpdateMtlToGrid(g, std::make_shared<clsMtl>(), row, true);
        m.mbChanged = true;
      } else if (value == u"Find") {
        // Goods chosen there come back through InsertMtl, SetMtl or ReplaceMtl.
        ShowGoodsPicker();
      } else {
        clsMtlPtr picked = mdlMtl::GetMtlFromDBByCode(value, m.mlngBusinessType,
                                                      m.mcOrder ? m.mcOrder->Customer : QString(), QStringLiteral("Code"));
        const double agio = m.mcOrder ? m.mcOrder->Agio : 0;
        // A bill with no discount ratio holds 0, which would be wrong as a factor, so the line
        // takes 1; a ratio of 0.9 is passed on as it is.
        picked->SetAgio(agio == 0 ? 1 : agio);
        picked->SetAmount(1);
        mdlMtl::UpdateMtlToGrid(g, picked, row, true);
        m.mbChanged = true;
      }
      // The row is checked again because the picking above can change the grid's rows. The line is
      // also read afresh below, as the row may now hold another object than the one fetched at the
      // start.
      if (row < g->Rows()) {
        g->SetIsSelected(row, true);
        if (m.mlngOrderType == 56 && m.mcOrder) {
          // A stock-taking line shows the book quantity of the bill's warehouse.
          if (clsMtlPtr now = mdlMtl::MtlOfRowData(g->RowData(row))) m.TakeBookStock(*now, row);
        }
      }
      m.CalcOrderMtlPrice();
      mdlGridEx::AddGridTotalRow(g, grdSum_);
    }
  }
  if (row < g->Rows()) gridKeysSetPicture(row, col, QVariant());
  // A press on the button counts as handled even if the pop editor was dismissed or the bill takes
  // no goods lines.
  return true;
}

bool dlgOrder::gridKeysPricePicker(int row, int col, double x) {
  FlexGrid* g = grdPage_;
  clsMtlPtr line = gridKeysRowLine(row);
  if (line->IsSaved) return false;
  if (!gridKeysButtonHit(row, col, x)) return false;
  mdlJxc::dlgPrice editor(frmMain::Widget());
  editor.Init(*line);
  ShowModal(&editor);
  if (editor.mRet == 1 && editor.mcMtl) {
    // The edited line goes into the row first: UpdateTailGridByRow is told only the grid and the
    // row, so it has to find the new values there.
    g->SetRowData(row, QVariant::fromValue(editor.mcMtl));
    mdlMtl::UpdateTailGridByRow(g, row);
    model_->mbChanged = true;
  }
  gridKeysSetPicture(row, col, imgBtnDn);
  // The totals follow whether or not the price was confirmed.
  model_->CalcOrderMtlPrice();
  gridKeysSetPicture(row, col, QVariant());
  return true;
}

// Lets the user choose a colour from the goods item's colour group and writes name and id back
// into cMtl together. If the dialog is not confirmed, cMtl keeps its colour; a group without
// colours raises an error before any dialog shows.
void dlgOrder::CheckMtlColor(clsMtl& cMtl) {
  const QString prompt = QStringLiteral("请为商品[") + cMtl.Code + QStringLiteral(" ") + cMtl.name + QStringLiteral("] 选定颜色");
  dlgInput* dlg = dlgInput::Default();
  dlg->Init(7, prompt);
  // Groups are keyed by "K" and their number, so group 12 is found under "K12".
  const OrderedDict<clsCalcParm>* colours = mdlSystem::ColorDict().Find(QStringLiteral("K") + QString::number(cMtl.ColorGroupID));
  if (!colours || colours->Count() == 0)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("no colours of group ") + QString::number(cMtl.ColorGroupID));
  dlg->lstBox->clear();
  // The item's present colour is preselected, or the first one if it is not in the group. For ids
  // 4, 7 and 9, a ColorID of 7 selects row 1 and a ColorID of 5 selects row 0.
  int chosen = 0;
  for (const auto& [key, colour] : *colours) {
    dlg->AddListItem(colour.name, vb::CLng(vb::Val(colour.key)));
    if (vb::CLng(vb::Val(colour.key)) == cMtl.ColorID) chosen = dlg->ListCount() - 1;
  }
  dlg->lstBox->setCurrentRow(chosen);
  ShowModal(dlg);
  if (dlg->mRet != 1) return;
  if (QListWidgetItem* item = dlg->lstBox->currentItem()) {
    cMtl.Color = item->text();
    // The id is read from the entry's Qt::UserRole data, so AddListItem has to store the number it
    // is given there.
    cMtl.ColorID = item->data(Qt::UserRole).toInt();
  }
  dlg->Unload();
}
