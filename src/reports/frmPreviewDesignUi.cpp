// The design area's controls: the main and report toolbars with their drop-downs, the designer
// menus, the font and line-style boxes, the template's cells and the two property grids.
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "common/SysQuery.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/mdlSheetAids.h"
#include "reports/frmPreviewDesignView.h"

namespace {

// key becomes the action's object name, by which designButton finds it and the click handlers tell
// commands apart; tip serves as caption and tooltip alike.
struct PduButton {
  const char* key;
  const char* tip;
};

// Main toolbar, in button order. The buttons without a command ("New", the clipboard) are
// left out.
const PduButton kPduMain[] = {
    {"Open", "打开"},           {"Save", "保存"},           {"SaveAs", "另存为"},
    {"PrintPreview", "打印预览"}, {"Print", "打印"},          {"PrintPaperSet", "页面设置"},
    {"PrintSet", "打印设置"},    {"Bold", "粗体"},           {"Italic", "斜体"},
    {"Underline", "下划线"},     {"AutoWrap", "设置文字自动换行"}, {"Horz Left", "居左"},
    {"Horz Center", "横向居中"}, {"Horz Right", "居右"},     {"Vert Top", "居上"},
    {"Vert Center", "纵向居中"}, {"Vert Bottom", "居下"},
};

// The position in this list is the kind number passed to tbToolBar_ButtonMenuClick, so the order
// matters: 0 is all lines, 1 the outer frame, 10 the vertical lines. The clearing list below uses
// the same positions, and both must keep the 11 entries that the menu loop reads.
const char* const kPduDrawKinds[] = {"画所有线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线",
                                     "上下框线", "左右框线", "内框线",   "横框线",   "竖框线"};
const char* const kPduClearKinds[] = {"所有表线", "外框线", "上表格线", "下表格线", "左表格线", "右表格线",
                                      "上下框线", "左右框线", "内框线",   "横框线",   "竖框线"};

const PduButton kPduReport[] = {
    {"cell combination", "单元组合"}, {"cell uncombination", "单元取消组合"},
    {"insert row", "前插行"},         {"insert col", "前插列"},
    {"ClearCell", "清除单元"},        {"DeleteRow", "删除行"},
    {"DeleteCol", "删除列"},          {"cell backcolor", "单元背景色"},
    {"text color", "字体颜色"},       {"Sum", "求和"},
    {"databasewizard", "数据库向导"}, {"OnSetCellUserStringValue", "设置用户自定义字符串"},
    {"SetRowLabel", "设置固定行表头"},
};

struct PduEntry {
  const char* text;
  const char* key;
};

// Some keys also stand in the toolbars, such as "PrintSet" and "databasewizard", but from here
// they reach tbToolBarEx_ButtonMenuClick instead of the toolbar's own handler.
const PduEntry kPduNormal[] = {
    {"设置取数向导", "databasewizard"},
    {"页面设置", "PrintPaperSet"},
    {"打印设置", "PrintSet"},
    {"设置每页打印行数", "SetOnePrintPageDetailZoneRows"},
    {"设置每页打印最少记录数", "SetMinRows"},
    {"设置打印页脚行数", "SetPageFooterRows"},
    {"设置打印页前脚行数", "SetPagePreFooterRows"},
    {"插入图片", "InsertImageFile"},
    {"插入图片到单元格", "InsertImageFileCell"},
    {"设置为动态图片格式", "SetAutoImg"},
    {"设置多个子表", "SetSubRptList"},
    {"设置二维码", "setqrcode"},
    {"设置条形码", "barcode"},
    {"条码样式查看", "seecode"},
};

const PduEntry kPduFunc[] = {
    {"纵向求和", "SumVert"},
    {"设置分页小计", "FieldPageCount"},
    {"设置打印页码", "PAGE"},
    {"设置打印时间", "Now"},
};

// Adds one button to the bar, which owns the action. The captions are UTF-8 and the keys plain
// Latin-1, hence the two conversions.
QAction* PduAdd(QToolBar* bar, const PduButton& b) {
  QAction* a = bar->addAction(QString::fromUtf8(b.tip));
  a->setObjectName(QString::fromLatin1(b.key));
  a->setToolTip(QString::fromUtf8(b.tip));
  return a;
}

}  // namespace

// Finds a button by its exact key, blanks and case included, as in "Horz Left". Only the bar's own
// actions are searched, not the entries of its drop-downs, and the result is null for a missing
// bar or an unknown key, so callers have to test it.
QAction* frmPreview::designButton(QToolBar* bar, const QString& key) const {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions())
    if (a->objectName() == key) return a;
  return nullptr;
}

// Builds the design area from top to bottom and wires it to the sheet. picDesign must already have
// its layout and ExcelRpt must exist, because both are used here without a test. It is meant for a
// single call: a second one would add another set of controls and connect the sheet's signals
// twice.
void frmPreview::buildDesignControls() {
  auto* area = picDesign->layout();

  tbToolBar = new QToolBar(picDesign);
  tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
  tbToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const PduButton& b : kPduMain) {
    QAction* a = PduAdd(tbToolBar, b);
    const QString key = a->objectName();
    // Only these four hold a state. Qt flips a checkable action before it emits triggered, so the
    // handler finds the new state on the button.
    const bool toggles = key == u"Bold" || key == u"Italic" || key == u"Underline" || key == u"AutoWrap";
    a->setCheckable(toggles);
    // The key is captured by value because the connection outlives the loop variable.
    connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
  }
  // The two border buttons work through their drop-downs only.
  const struct {
    const char* key;
    const char* tip;
    const char* const* kinds;
  } borderButtons[] = {{"DrawLine", "画边框线", kPduDrawKinds}, {"ClearCellBorder", "清除画线", kPduClearKinds}};
  for (const auto& b : borderButtons) {
    // The button's own action gets no triggered connection. InstantPopup below opens the menu at
    // the press, and the entries carry the command.
    QAction* a = PduAdd(tbToolBar, {b.key, b.tip});
    auto* menu = new QMenu(tbToolBar);
    const QString key = QString::fromLatin1(b.key);
    // The bound is the length of both kind lists; k runs from 0 to 10 and is handed on unchanged
    // as the kind.
    for (int k = 0; k < 11; ++k) {
      QAction* entry = menu->addAction(QString::fromUtf8(b.kinds[k]));
      connect(entry, &QAction::triggered, this, [this, key, k] { tbToolBar_ButtonMenuClick(key, k); });
    }
    a->setMenu(menu);
    if (auto* tb = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(a)))
      tb->setPopupMode(QToolButton::InstantPopup);
  }

  auto* fonts = new QWidget(picDesign);
  auto* fontRow = new QHBoxLayout(fonts);
  fontRow->setContentsMargins(2, 0, 2, 0);
  cmbFontName = new QComboBox(fonts);
  cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
  mdlSystem::LoadFontCombo(cmbFontName);
  cmbFontSize = new QComboBox(fonts);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  mdlSystem::LoadFontSizeCombo(cmbFontSize);
  cmbLineStyle = new QComboBox(fonts);
  cmbLineStyle->setObjectName(QStringLiteral("cmbLineStyle"));
  cmbLineStyle->addItems({QStringLiteral("细线"), QStringLiteral("中线"), QStringLiteral("粗线"), QStringLiteral("点线"),
                          QStringLiteral("虚线"), QStringLiteral("点划线"), QStringLiteral("点点划线")});
  cmbLineStyle->setCurrentIndex(0);
  // The font boxes act on the selection when the user picks an entry.
  connect(cmbFontName, &QComboBox::activated, this, [this] { mdlSheetAids::ApplyFontName(*ExcelRpt, cmbFontName); });
  // activated is emitted only for a choice by the user, so designSyncButtons can set the boxes to
  // the current cell without the style being written back to the sheet.
  connect(cmbFontSize, &QComboBox::activated, this, [this] { mdlSheetAids::ApplyFontSize(*ExcelRpt, cmbFontSize); });
  fontRow->addWidget(cmbFontName, 2);
  fontRow->addWidget(cmbFontSize, 1);
  fontRow->addWidget(cmbLineStyle, 1);
  fontRow->addStretch(3);

  tbRptEx = new QToolBar(picDesign);
  tbRptEx->setObjectName(QStringLiteral("tbRptEx"));
  tbRptEx->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const PduButton& b : kPduReport) {
    QAction* a = PduAdd(tbRptEx, b);
    const QString key = a->objectName();
    // The one button on this bar with a state; designSyncButtons passes the bar along so that its
    // check can follow the current cell.
    if (key == u"SetRowLabel") a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, key] { tbRptEx_ButtonClick(key); });
  }

  tbToolBarEx = new QToolBar(picDesign);
  tbToolBarEx->setObjectName(QStringLiteral("tbToolBarEx"));
  tbToolBarEx->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The counts come from the arrays themselves, so an entry added to either list appears in its
  // menu without a change here.
  const struct {
    const char* key;
    const char* text;
    const PduEntry* entries;
    int count;
  } menus[] = {{"Normal", "常规操作", kPduNormal, int(std::size(kPduNormal))},
               {"Func", "函数公式", kPduFunc, int(std::size(kPduFunc))}};
  for (const auto& m : menus) {
    QAction* a = tbToolBarEx->addAction(QString::fromUtf8(m.text));
    a->setObjectName(QString::fromLatin1(m.key));
    auto* menu = new QMenu(tbToolBarEx);
    for (int i = 0; i < m.count; ++i) {
      QAction* entry = menu->addAction(QString::fromUtf8(m.entries[i].text));
      const QString key = QString::fromLatin1(m.entries[i].key);
      entry->setObjectName(key);
      connect(entry, &QAction::triggered, this, [this, key] { tbToolBarEx_ButtonMenuClick(key); });
    }
    a->setMenu(menu);
    if (auto* tb = qobject_cast<QToolButton*>(tbToolBarEx->widgetForAction(a)))
      tb->setPopupMode(QToolButton::InstantPopup);
  }

  auto* bars = new QHBoxLayout;
  bars->setContentsMargins(0, 0, 0, 0);
  bars->addWidget(tbRptEx, 1);
  bars->addWidget(tbToolBarEx);

  // The view works on the same sheet as the report, not on a copy, so commands and typed edits
  // meet in ExcelRpt.
  grdDesign = new frmPreviewDesignView(picDesign);
  grdDesign->SetSheet(ExcelRpt);

  grdProp = new FlexGrid(picDesign);
  grdProp->setObjectName(QStringLiteral("grdProp"));
  grdPropEx = new FlexGrid(picDesign);
  grdPropEx->setObjectName(QStringLiteral("grdPropEx"));
  // cancel is handed through by reference. The connections are direct, as both ends live in one
  // thread, so a refusal set in the handler is there when the grid's signal returns.
  connect(grdProp, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) { grdProp_BeforeEdit(r, c, cancel); });
  connect(grdProp, &FlexGrid::ValidateEdit, this,
          [this](int r, int c, bool& cancel) { grdProp_ValidateEdit(r, c, cancel); });
  connect(grdPropEx, &FlexGrid::BeforeEdit, this,
          [this](int r, int c, bool& cancel) { grdPropEx_BeforeEdit(r, c, cancel); });
  connect(grdPropEx, &FlexGrid::ValidateEdit, this,
          [this](int r, int c, bool& cancel) { grdPropEx_ValidateEdit(r, c, cancel); });
  connect(grdPropEx, &FlexGrid::CellButtonClick, this, [this](int r, int c) { grdPropEx_CellButtonClick(r, c); });

  auto* props = new QSplitter(Qt::Vertical, picDesign);
  props->setObjectName(QStringLiteral("elcProp"));
  props->addWidget(grdProp);
  props->addWidget(grdPropEx);
  auto* split = new QSplitter(Qt::Horizontal, picDesign);
  split->setObjectName(QStringLiteral("elcRpt"));
  split->addWidget(grdDesign);
  split->addWidget(props);
  // Only the template has a stretch factor, so it takes the extra width when the window grows
  // while the property grids keep theirs. The sizes below give the starting proportion, two to
  // one.
  split->setStretchFactor(0, 1);
  split->setSizes({600, 300});

  // The cast is unchecked: the layout of picDesign has to be a QVBoxLayout. The rows are added in
  // the order in which they appear, and the splitter's stretch of 1 gives it the remaining height.
  auto* v = static_cast<QVBoxLayout*>(area);
  v->addWidget(tbToolBar);
  v->addWidget(fonts);
  v->addLayout(bars);
  v->addWidget(split, 1);

  // The current cell in design: the grids show it, the buttons its style, and the template
  // counts as touched.
  connect(ExcelRpt, &ReportSheet::CurrentCellChanged, this, [this](int r, int c) { designCurrentCellChanged(r, c); });
  // An edit in design touches the template too, also one made without moving to another cell
  // first: leaving the design tab then asks before the edit is lost.
  connect(ExcelRpt, &ReportSheet::Changed, this, [this] {
    // Both conditions are needed: a change to the sheet in another view type or with another tab
    // in front does not count as an edit of the template.
    if (mlngViewType == 1 && tabRpt->currentIndex() == 1) mbDesignTouched = true;
  });
}

// Runs at each move of the current cell but acts only in view type 1. Here the move alone marks
// the template as touched, even if nothing is edited.
void frmPreview::designCurrentCellChanged(int row, int col) {
  if (mlngViewType != 1) return;
  mbDesignTouched = true;
  LoadPropField(row, col);
  designSyncButtons();
}

void frmPreview::designSyncButtons() {
  // Style and alignment buttons, "SetRowLabel", the font boxes and the wrap entry of the pop-up
  // menu follow the current cell.
  mdlSheetAids::SyncToCell(*ExcelRpt, ExcelRpt->CurrentRow(), ExcelRpt->CurrentCol(), {tbToolBar, tbRptEx},
                           cmbFontName, cmbFontSize);
}

// Follows a switch of mode: 1 shows the design bars and the cell's property grid, 0 hides them,
// and any other value leaves the controls as they are. The grids and buttons are brought up to
// date only on the way into design.
void frmPreview::designModeShown(qint32 lOpentype) {
  if (lOpentype != 0 && lOpentype != 1) return;
  const bool design = lOpentype == 1;
  tbToolBar->setVisible(design);
  tbRptEx->setVisible(design);
  grdPropEx->setVisible(design);
  if (design) {
    grdDesign->Refresh();
    // Sheet cells count from 1, so a current row or column below that is raised to 1 and the grid
    // shows the first cell instead of none.
    LoadPropField(qMax(1, ExcelRpt->CurrentRow()), qMax(1, ExcelRpt->CurrentCol()));
    designSyncButtons();
  }
}
