// The controls of the skins and themes window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/frmOption.h"

namespace {

// The position in this table is the number stored as VisualTheme, so the order matters: 2 is
// Office 2003, the number ColorTheme_Click also sets. A further theme needs the loop count of 5 in
// BuildControls raised as well.
const char* const kOptionUiThemeCaptions[] = {"Office 2000", "Office XP", "Office 2003", "Native WinXP",
                                              "Whidbey"};

}  // namespace

// Runs once from the constructor, before any signal is connected, so ticks set here call no
// handler. The widgets are children of the window or of one of its group boxes and are deleted
// with it. The root layout stacks the two columns, the note and the button row.
void frmOption::BuildControls() {
  auto* root = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  root->addLayout(columns);

  // Left: the skin.
  auto* left = new QVBoxLayout;
  // Both columns are added with stretch 1 and so share the spare width equally.
  columns->addLayout(left, 1);
  auto* typeRow = new QHBoxLayout;
  optSkinType = new QRadioButton(QStringLiteral("无皮肤"), this);
  optSkinType->setObjectName(QStringLiteral("optSkinType"));
  optLocalSkins = new QRadioButton(QStringLiteral("本地皮肤"), this);
  optLocalSkins->setObjectName(QStringLiteral("optLocalSkins"));
  optSystemSkins = new QRadioButton(QStringLiteral("系统皮肤"), this);
  optSystemSkins->setObjectName(QStringLiteral("optSystemSkins"));
  auto* typeGroup = new QButtonGroup(this);
  for (QRadioButton* b : {optSkinType, optLocalSkins, optSystemSkins}) {
    typeGroup->addButton(b);
    typeRow->addWidget(b);
  }
  typeRow->addStretch();
  // This tick stays when the stored skin type is neither 0 nor 1; for those FormLoad ticks another
  // button, and the group clears this one.
  optSkinType->setChecked(true);
  left->addLayout(typeRow);

  lstSkins = new QListWidget(this);
  lstSkins->setObjectName(QStringLiteral("lstSkins"));
  // The stretch gives the spare height of the column to the list rather than to the rows around
  // it.
  left->addWidget(lstSkins, 1);

  auto* schemeGrid = new QGridLayout;
  lblColorScheme = new QLabel(QStringLiteral("颜色设置:"), this);
  lblColorScheme->setObjectName(QStringLiteral("lblColorScheme"));
  cboColorScheme = new QComboBox(this);
  cboColorScheme->setObjectName(QStringLiteral("cboColorScheme"));
  lblFontSize = new QLabel(QStringLiteral("字体:"), this);
  lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
  cboFontSize = new QComboBox(this);
  cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
  schemeGrid->addWidget(lblColorScheme, 0, 0);
  schemeGrid->addWidget(cboColorScheme, 0, 1);
  schemeGrid->addWidget(lblFontSize, 1, 0);
  schemeGrid->addWidget(cboFontSize, 1, 1);
  schemeGrid->setColumnStretch(1, 1);
  left->addLayout(schemeGrid);

  frmOptions = new QGroupBox(QStringLiteral("皮肤选项"), this);
  frmOptions->setObjectName(QStringLiteral("frmOptions"));
  auto* optLayout = new QVBoxLayout(frmOptions);
  chkApplyColors = new QCheckBox(QStringLiteral("Apply Colors"), frmOptions);
  chkApplyColors->setObjectName(QStringLiteral("chkApplyColors"));
  chkApplyMetrics = new QCheckBox(QStringLiteral("Apply Metrics"), frmOptions);
  chkApplyMetrics->setObjectName(QStringLiteral("chkApplyMetrics"));
  chkApplyFrameSkin = new QCheckBox(QStringLiteral("Apply Frame Skin"), frmOptions);
  chkApplyFrameSkin->setObjectName(QStringLiteral("chkApplyFrameSkin"));
  for (QCheckBox* c : {chkApplyColors, chkApplyMetrics, chkApplyFrameSkin}) {
    // setChecked does not emit clicked, so these starting ticks leave the skin framework's flags
    // alone.
    c->setChecked(true);
    optLayout->addWidget(c);
  }
  left->addWidget(frmOptions);

  // Right: the command bars, the windows' font size, the toolbar layout.
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);
  frmThemes = new QGroupBox(QStringLiteral("CommandBars 外观"), this);
  frmThemes->setObjectName(QStringLiteral("frmThemes"));
  auto* themeLayout = new QVBoxLayout(frmThemes);
  auto* themeGroup = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(kOptionUiThemeCaptions[i]), frmThemes);
    b->setObjectName(QStringLiteral("optCommandBarTheme"));
    // All five buttons share one object name, so this property is what tells them apart.
    b->setProperty("Index", i);
    themeGroup->addButton(b, i);
    themeLayout->addWidget(b);
    // Appending in loop order keeps the list index equal to the theme number, on which FormLoad
    // and SaveOptions rely.
    optCommandBarTheme.append(b);
  }
  auto* colorRow = new QHBoxLayout;
  optBlue = new QRadioButton(QStringLiteral("Blue"), frmThemes);
  optBlue->setObjectName(QStringLiteral("optBlue"));
  optOlive = new QRadioButton(QStringLiteral("Olive"), frmThemes);
  optOlive->setObjectName(QStringLiteral("optOlive"));
  optMetallic = new QRadioButton(QStringLiteral("Metallic"), frmThemes);
  optMetallic->setObjectName(QStringLiteral("optMetallic"));
  // The colour buttons are a group of their own: choosing a colour leaves the theme choice.
  auto* colorGroup = new QButtonGroup(this);
  for (QRadioButton* b : {optBlue, optOlive, optMetallic}) {
    // No id is given, because the constructor's connects pass the colour codes 1 to 3 themselves.
    // No colour is ticked at the start.
    colorGroup->addButton(b);
    colorRow->addWidget(b);
  }
  themeLayout->addLayout(colorRow);
  right->addWidget(frmThemes);

  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(new QLabel(QStringLiteral("窗口字体:"), this));
  // Left empty here; FormLoad adds the sizes and then selects the stored one.
  cmbFontSize = new QComboBox(this);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  fontRow->addWidget(cmbFontSize, 1);
  right->addLayout(fontRow);

  chkSaveToolBar = new QCheckBox(QStringLiteral("允许工具栏自定义保存"), this);
  chkSaveToolBar->setObjectName(QStringLiteral("chkSaveToolBar"));
  right->addWidget(chkSaveToolBar);
  // Takes up the spare height so that the controls above stay at the top.
  right->addStretch();

  Label1 = new QLabel(
      QStringLiteral("说明：如果是64位操作系统要选择皮肤的话，请选择exe 右键属性兼容性设置禁用视觉元素禁用桌面主题"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // Without wrapping, the long note would force the window to be at least as wide as its single
  // line.
  Label1->setWordWrap(true);
  root->addWidget(Label1);

  auto* buttons = new QHBoxLayout;
  // Added before the buttons, the stretch pushes them to the right edge.
  buttons->addStretch();
  // The ampersand makes Alt+A press this button.
  cmdApply = new QPushButton(QStringLiteral("应用(&A)"), this);
  cmdApply->setObjectName(QStringLiteral("cmdApply"));
  cmdOK = new QPushButton(QStringLiteral("确  定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  for (QPushButton* b : {cmdApply, cmdOK, cmdCancel}) buttons->addWidget(b);
  root->addLayout(buttons);
}
