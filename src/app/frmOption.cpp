/*
 * Lets the user choose a skin, a command bar theme and fonts, and carries the choices between the
 * controls, the global gSet and the stored settings. The constructor builds the controls, connects
 * them and then fills them from gSet. The skin type fills the list and the chosen row fills the
 * colour and size boxes, with mSkins holding the data behind both. SaveOptions loads the chosen
 * skin, stores the choices and has the settings read again.
 */
#include "app/frmOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

namespace {

// The texts are matched against gSet.SysFontSize with case, and the chosen text itself is stored,
// so a renamed entry no longer matches values already saved.
const char* const kSysFontSizes[] = {"NormalSize", "MiddleSize", "LargeSize"};

int OptionCheckValue(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

}  // namespace

// BuildControls comes first because the connects need the control pointers it sets. FormLoad comes
// last so that selecting the stored row already reaches lstSkins_Click. Radio buttons are wired to
// clicked, which setChecked does not emit, so FormLoad calls ListSkins and the theme handler
// itself.
frmOption::frmOption(QWidget* mainWindow) : QWidget(mainWindow, Qt::Dialog) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("界面方案"));
  BuildControls();
  connect(optLocalSkins, &QRadioButton::clicked, this, [this] { ListSkins(0); });
  connect(optSystemSkins, &QRadioButton::clicked, this, [this] { ListSkins(1); });
  connect(lstSkins, &QListWidget::currentRowChanged, this, [this] { lstSkins_Click(); });
  connect(chkApplyColors, &QCheckBox::clicked, this,
          [this] { SkinOption_Click(chkApplyColors, SkinFramework::xtpSkinApplyColors); });
  connect(chkApplyFrameSkin, &QCheckBox::clicked, this,
          [this] { SkinOption_Click(chkApplyFrameSkin, SkinFramework::xtpSkinApplyFrame); });
  connect(chkApplyMetrics, &QCheckBox::clicked, this,
          [this] { SkinOption_Click(chkApplyMetrics, SkinFramework::xtpSkinApplyMetrics); });
  for (int i = 0; i < optCommandBarTheme.size(); ++i)
    connect(optCommandBarTheme[i], &QRadioButton::clicked, this, [this, i] { optCommandBarTheme_Click(i); });
  connect(optBlue, &QRadioButton::clicked, this, [this] { ColorTheme_Click(1); });
  connect(optOlive, &QRadioButton::clicked, this, [this] { ColorTheme_Click(2); });
  connect(optMetallic, &QRadioButton::clicked, this, [this] { ColorTheme_Click(3); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { SaveOptions(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    SaveOptions();
    close();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  FormLoad();
}

frmOption::~frmOption() = default;

frmOption* frmOption::ShowOption(QWidget* mainWindow) {
  // Closing deletes the window, which turns this pointer null, so the next call builds a new one.
  // While a window is open, mainWindow is ignored.
  static QPointer<frmOption> open;
  if (!open) {
    open = new frmOption(mainWindow);
    open->setAttribute(Qt::WA_DeleteOnClose);
  }
  open->show();
  open->raise();
  open->activateWindow();
  return open;
}

void frmOption::FormLoad() {
  ResumeNext([&] { mMain = parentWidget(); });
  ResumeNext([&] {
    const int theme = gSet.VisualTheme;
    // Leaves only this step. With five buttons, a stored 5 or -1 ticks none and applies no theme
    // here.
    if (theme < 0 || theme >= optCommandBarTheme.size()) return;
    optCommandBarTheme[theme]->setChecked(true);
    optCommandBarTheme_Click(theme);
  });
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
  ResumeNext([&] {
    switch (gSet.SkinType) {
      case 0:
        optLocalSkins->setChecked(true);
        ListSkins(0);
        break;
      case 1:
        optSystemSkins->setChecked(true);
        ListSkins(1);
        break;
      default:
        optSkinType->setChecked(true);
        break;
    }
  });
  ResumeNext([&] {
    // The stored value is a row position, so the list must be filled before this step. With 3
    // skins, 2 selects the last and 3 selects nothing.
    if (gSet.SkinFile >= 0 && gSet.SkinFile < lstSkins->count()) lstSkins->setCurrentRow(gSet.SkinFile);
  });
  ResumeNext([&] { chkSaveToolBar->setChecked(gSet.SkinSaveToolBar == 1); });
  ResumeNext([&] {
    for (const char* s : kSysFontSizes) cmbFontSize->addItem(QString::fromLatin1(s));
    cmbFontSize->setCurrentIndex(cmbFontSize->findText(gSet.SysFontSize, Qt::MatchExactly | Qt::MatchCaseSensitive));
  });
}

void frmOption::ListSkins(int skinType) {
  lstSkins->clear();
  cboColorScheme->clear();
  cboFontSize->clear();
  // mSkins and the list are filled in the same order, so one row number indexes both.
  mSkins = mdlSkin::ListSkins(skinType);
  for (const SkinDescription& d : mSkins) lstSkins->addItem(d.Name);
}

void frmOption::lstSkins_Click() {
  const int row = lstSkins->currentRow();
  if (row >= 0 && row < mSkins.size()) {
    cboColorScheme->clear();
    cboFontSize->clear();
    // Schemes holds colour and size pairs, so names repeat: two colours in two sizes make four
    // entries but only two lines in each box.
    for (const SkinSchemeEntry& e : mSkins.at(row).Schemes) {
      if (cboColorScheme->findText(e.ColorSchemeName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboColorScheme->addItem(e.ColorSchemeName);
      if (cboFontSize->findText(e.FontSizeName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboFontSize->addItem(e.FontSizeName);
    }
  }
  if (cboColorScheme->count() > 0) cboColorScheme->setCurrentIndex(0);
  if (cboFontSize->count() > 0) cboFontSize->setCurrentIndex(0);
}

void frmOption::SkinOption_Click(QCheckBox* box, int bit) {
  SkinFramework& skin = SkinFramework::Instance();
  // Only the given bit changes: with flags 7 and bit 2, unticking gives 5 and ticking again gives
  // 7.
  int flags = skin.ApplyOptions();
  if (box->checkState() != Qt::Unchecked)
    flags |= bit;
  else
    flags &= ~bit;
  skin.SetApplyOptions(flags);
  if (box == chkApplyMetrics) cboFontSize->setEnabled(box->checkState() != Qt::Unchecked);
}

void frmOption::optCommandBarTheme_Click(int index) {
  gSet.VisualTheme = index;
  mdlSkin::ApplyCommandBarsTheme(index);
}

void frmOption::ColorTheme_Click(int code) {
  mdlSkin::SetGlobalColorTheme(code);
  mdlSkin::SetCommandBarsVisualTheme(2);
}

void frmOption::SaveOptions() {
  ErrorTrap(QStringLiteral("frmOption"), QStringLiteral("SaveOptions"), [&] {
    // 1. The skin.
    SkinFramework& skin = SkinFramework::Instance();
    const int row = lstSkins->currentRow();
    // Tested before the row, since a skin may still be selected in the list when no skin is
    // wanted.
    if (optSkinType->isChecked()) {
      skin.LoadSkin(QString(), QString());
    } else if (row >= 0 && row < mSkins.size() && cboColorScheme->currentIndex() >= 0 &&
               cboFontSize->currentIndex() >= 0) {
      const SkinDescription& d = mSkins.at(row);
      bool matched = false;
      for (const SkinSchemeEntry& e : d.Schemes) {
        if (e.FontSizeName == cboFontSize->currentText() && e.ColorSchemeName == cboColorScheme->currentText()) {
          matched = true;
          skin.LoadSkin(d.Path, e.IniName);
        }
      }
      // The two boxes are chosen independently, so a colour and a size may share no scheme; that
      // combination is loaded like the no-skin choice.
      if (!matched) skin.LoadSkin(QString(), QString());
      mdlSkin::ApplyCommandBarsTheme(gSet.VisualTheme);
    }

    // 2. The options, in this order.
    const int skinType = optLocalSkins->isChecked() ? 0 : optSystemSkins->isChecked() ? 1 : 2;
    bool stored = true;
    auto save = [&stored](const char* name, const QVariant& value) {
      // The call stands left of && so that a failed save does not stop the later ones, while one
      // failure keeps stored false to the end.
      stored = mdlReg::SaveSettingValue(QString::fromLatin1(name), value) && stored;
    };
    save("SkinType", skinType);
    save("SkinFile", row);
    save("SkinColor", cboColorScheme->currentIndex() >= 0 ? cboColorScheme->currentText() : QString());
    save("SkinFontSize", cboFontSize->currentIndex() >= 0 ? cboFontSize->currentText() : QString());
    save("SysFontSize", cmbFontSize->currentIndex() >= 0 ? cmbFontSize->currentText() : QString());
    save("SkinOption0", OptionCheckValue(chkApplyFrameSkin));
    save("SkinOption1", OptionCheckValue(chkApplyMetrics));
    save("SkinOption2", OptionCheckValue(chkApplyColors));
    save("SkinSaveToolBar", OptionCheckValue(chkSaveToolBar));
    // With no theme ticked nothing is written, and the value stored earlier stays.
    for (int i = 0; i < optCommandBarTheme.size(); ++i) {
      if (optCommandBarTheme[i]->isChecked()) {
        save("VisualTheme", i);
        break;
      }
    }

    // 3. The running program sees the new values.
    mdlSystem::LoadSysSetting(0);

    if (!stored) MsgBox(QStringLiteral("界面方案没有保存成功，请检查程序文件夹是否可以写入！"), vbExclamation);
  });
}

void frmOption::closeEvent(QCloseEvent* event) {
  // OK, Cancel and the title bar's close button all pass through here, so the position is saved
  // whether or not the options were.
  ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  QWidget::closeEvent(event);
}
