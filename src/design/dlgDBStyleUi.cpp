// The controls of the layout designer, from top to bottom: the kind chooser and the main
// toolbar, the layout list, and the three tabs (raster with field sheet, report files,
// formulas).
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "design/dlgDBStyle.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysToolbar.h"

namespace {

// Returns the pointer in its own type, so a control can be created, named and assigned to its
// member in one expression.
template <class W>
W* DBStyleNamed(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

}  // namespace

// Builds the controls first and connects the grid, chooser and formula button signals at the end,
// so that filling in headers and columns here calls no handler. Widgets get a Qt parent, which
// deletes them with the window. The raster and field sheet columns set here are relied on by
// number and key in the handlers.
void dlgDBStyle::BuildUi() {
  // The handlers pass this name to ErrorTrap, so it has to be set before one of them can run.
  setObjectName(QStringLiteral("dlgDBStyle"));
  setWindowTitle(QStringLiteral("数据字段设置"));
  resize(1000, 680);
  auto* main = new QVBoxLayout(this);

  // Top strip: the chooser, or in group mode the caption in its place, then the toolbar.
  auto* top = new QHBoxLayout;
  auto* kindBox = new QWidget(this);
  // A stacked layout shows one of its widgets at a time, so chooser and caption share the same
  // place. The first one added, cmbType, is current at the start.
  auto* kindStack = new QStackedLayout(kindBox);
  cmbType = DBStyleNamed(new QComboBox(kindBox), "cmbType");
  cmbType->setMinimumWidth(160);
  lblMsg = DBStyleNamed(new QLabel(kindBox), "lblMsg");
  kindStack->addWidget(cmbType);
  kindStack->addWidget(lblMsg);
  top->addWidget(kindBox);
  tbrToolBar = DBStyleNamed(new QToolBar(this), "tbrToolBar");
  tbrToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The second text of each entry is the key handed to tbrToolBar_ButtonClick; the first is only
  // the caption and can change freely.
  systoolbar::AddButtons(tbrToolBar,
                         {{"预览", "PrintPreview", "预览窗体"},
                          {"确定", "OK", nullptr},
                          {"帮助", "Help", nullptr},
                          {"关闭", "Close", "关闭窗口"}},
                         [this](const QString& key) { tbrToolBar_ButtonClick(key); });
  top->addWidget(tbrToolBar, 1);
  main->addLayout(top);

  auto* split = new QSplitter(Qt::Vertical, this);
  grdPage = DBStyleNamed(new FlexGrid(split), "grdPage");
  grdPage->SetEditable(flexEDKbdMouse);
  split->addWidget(grdPage);

  TabPropEx = DBStyleNamed(new QTabWidget(split), "TabPropEx");
  // 字段信息: the raster and the field sheet beside it.
  auto* fieldsTab = new QSplitter(Qt::Horizontal, TabPropEx);
  grdField = DBStyleNamed(new FlexGrid(fieldsTab), "grdField");
  grdField->SetEditable(flexEDKbdMouse);
  // Lets whole rows be selected, as needed for deleting several raster rows at once in
  // DeleteLayoutRow.
  grdField->SetSelectionMode(flexSelectionListBox);
  grdPropEx = DBStyleNamed(new FlexGrid(fieldsTab), "grdPropEx");
  grdPropEx->SetEditable(flexEDKbdMouse);
  // Only the header exists until LoadFieldProps adds a row for each property.
  grdPropEx->SetRows(1);
  grdPropEx->SetCols(4);
  grdPropEx->SetFixedCols(1);
  // Both arrays are indexed by column number, so the empty first element stands for the fixed
  // column 0. The key "Value" is what grdPropEx_BeforeEdit and grdPropEx_ValidateEdit test, while
  // LoadFieldProps writes to columns 1 to 3 by number.
  const char* sheetCols[] = {"", "Code", "Name", "Value"};
  const char* sheetHeads[] = {"", "编码", "名称", "值"};
  for (int c = 1; c < 4; ++c) {
    grdPropEx->SetColKey(c, QLatin1String(sheetCols[c]));
    grdPropEx->SetTextMatrix(0, c, QString::fromUtf8(sheetHeads[c]));
  }
  // Codes, names and values read from the left, numbers as well, within the pane's width.
  for (int c = 1; c < 4; ++c) grdPropEx->SetColAlignment(c, flexAlignLeftCenter);
  grdPropEx->SetColWidth(0, 150);
  grdPropEx->SetColWidth(1, 1100);
  grdPropEx->SetColWidth(2, 1100);
  grdPropEx->SetColWidth(3, 2000);
  // The value column takes up whatever width is left, so long texts get the room when the pane is
  // widened.
  grdPropEx->SetExtendLastCol(true);
  fieldsTab->addWidget(grdField);
  fieldsTab->addWidget(grdPropEx);
  // The sizes act as proportions: the raster gets 620 of 960 parts, nearly two thirds.
  fieldsTab->setSizes({620, 340});
  TabPropEx->addTab(fieldsTab, QStringLiteral("字段信息"));

  // 缺省报表: the report files under their toolbar.
  auto* rptTab = new QWidget(TabPropEx);
  auto* rptLayout = new QVBoxLayout(rptTab);
  tbrTop = DBStyleNamed(new QToolBar(rptTab), "tbrTop");
  // The keys must match those in tbrTop_ButtonClick exactly, as they are compared with case. Top,
  // Up, Down and Bottom are not named there but go through GridMoveTypeOfKey.
  systoolbar::AddButtons(tbrTop,
                         {{"增加", "Add", nullptr},
                          {"删除", "Delete", nullptr},
                          {"顶部", "Top", nullptr},
                          {"向上", "Up", nullptr},
                          {"向下", "Down", nullptr},
                          {"底部", "Bottom", nullptr},
                          {"导出", "Export", "导出到Excel"},
                          {"退出", "Exit", nullptr}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });
  rptLayout->addWidget(tbrTop);
  grdProp = DBStyleNamed(new FlexGrid(rptTab), "grdProp");
  grdProp->SetEditable(flexEDKbdMouse);
  rptLayout->addWidget(grdProp, 1);
  TabPropEx->addTab(rptTab, QStringLiteral("缺省报表"));

  // 计算公式.
  auto* funcTab = new QWidget(TabPropEx);
  auto* funcLayout = new QGridLayout(funcTab);
  funcLayout->addWidget(new QLabel(QStringLiteral("执行参数等式注意用;分开"), funcTab), 0, 0);
  txtFuncList = DBStyleNamed(new QPlainTextEdit(funcTab), "txtFuncList");
  // The box spans all three columns, while the buttons below use only columns 1 and 2; the stretch
  // on column 0 pushes them to the right.
  funcLayout->addWidget(txtFuncList, 1, 0, 1, 3);
  funcLayout->addWidget(new QLabel(QStringLiteral("计算字段"), funcTab), 2, 0);
  txtFieldListCalc = DBStyleNamed(new QLineEdit(funcTab), "txtFieldListCalc");
  funcLayout->addWidget(txtFieldListCalc, 3, 0, 1, 3);
  cmdSave = DBStyleNamed(new QPushButton(QStringLiteral("保存公式"), funcTab), "cmdSave");
  cmdCheck = DBStyleNamed(new QPushButton(QStringLiteral("检查公式"), funcTab), "cmdCheck");
  funcLayout->addWidget(cmdCheck, 4, 1);
  funcLayout->addWidget(cmdSave, 4, 2);
  funcLayout->setColumnStretch(0, 1);
  TabPropEx->addTab(funcTab, QStringLiteral("计算公式"));

  split->addWidget(TabPropEx);
  // When the window grows, the tabs gain twice as much height as the layout list.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  main->addWidget(split, 1);

  // In a QDialog, Enter presses an auto-default button, so ending a text with Enter could save or
  // check the formulas. The loop finds only buttons that already exist and must stay after their
  // creation.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // activated comes only from a choice by the user, so selecting a kind in code doesn't run
  // cmbType_Click.
  connect(cmbType, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbType_Click(); });
  connect(grdPage, &FlexGrid::AfterRowColChange, this, &dlgDBStyle::grdPage_AfterRowColChange);
  connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgDBStyle::grdPage_BeforeEdit);
  connect(grdPage, &FlexGrid::ValidateEdit, this, &dlgDBStyle::grdPage_ValidateEdit);
  connect(grdPage, &FlexGrid::CellButtonClick, this, &dlgDBStyle::grdPage_CellButtonClick);
  // Button 2 is the right one; the argument tells the layout list's menu, 0, from the raster's, 1.
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  connect(grdField, &FlexGrid::BeforeEdit, this, &dlgDBStyle::grdField_BeforeEdit);
  // ValidateEdit stores the edit and can refuse it; AfterEdit only adjusts what is shown and
  // relies on the ID and title set there.
  connect(grdField, &FlexGrid::ValidateEdit, this, &dlgDBStyle::grdField_ValidateEdit);
  connect(grdField, &FlexGrid::AfterEdit, this, &dlgDBStyle::grdField_AfterEdit);
  connect(grdField, &FlexGrid::AfterRowColChange, this, &dlgDBStyle::grdField_AfterRowColChange);
  connect(grdField, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
  connect(grdProp, &FlexGrid::BeforeEdit, this, &dlgDBStyle::grdProp_BeforeEdit);
  connect(grdProp, &FlexGrid::CellButtonClick, this, &dlgDBStyle::grdProp_CellButtonClick);
  connect(grdPropEx, &FlexGrid::BeforeEdit, this, &dlgDBStyle::grdPropEx_BeforeEdit);
  connect(grdPropEx, &FlexGrid::ValidateEdit, this, &dlgDBStyle::grdPropEx_ValidateEdit);
  // mlngSelObj is read at the click, so the formulas go to the layout selected then, not to the
  // one selected when the window was built.
  connect(cmdSave, &QPushButton::clicked, this, [this] { SaveFuncList(mlngSelObj); });
  connect(cmdCheck, &QPushButton::clicked, this, [this] { CheckFuncList(); });
}
