#pragma once
// The options window "界面方案": skin, colour scheme and font size of the skin, the skin
// options, the command bars' theme and colours, the windows' font size and the saved toolbar
// layout. A modeless window owned by the main window; the theme, colour and skin-option
// controls act at once, the skin itself is put on by Apply or OK, which also store the choices.
#include <QList>
#include <QPointer>
#include <QWidget>

#include "app/mdlSkin.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmOption : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs its load steps; mainWindow is its owner.
  explicit frmOption(QWidget* mainWindow = nullptr);
  ~frmOption() override;

  // The one options window: created over the owner when none is open, else brought to the
  // front; shown modeless.
  static frmOption* ShowOption(QWidget* mainWindow);

  // Controls, by their design names.
  QRadioButton* optSkinType = nullptr;
  QRadioButton* optLocalSkins = nullptr;
  QRadioButton* optSystemSkins = nullptr;
  QListWidget* lstSkins = nullptr;
  QLabel* lblColorScheme = nullptr;
  QComboBox* cboColorScheme = nullptr;
  QLabel* lblFontSize = nullptr;
  QComboBox* cboFontSize = nullptr;
  QGroupBox* frmOptions = nullptr;
  QCheckBox* chkApplyColors = nullptr;
  QCheckBox* chkApplyMetrics = nullptr;
  QCheckBox* chkApplyFrameSkin = nullptr;
  QGroupBox* frmThemes = nullptr;
  QList<QRadioButton*> optCommandBarTheme;  // index = theme number 0 to 4
  QRadioButton* optBlue = nullptr;
  QRadioButton* optOlive = nullptr;
  QRadioButton* optMetallic = nullptr;
  QComboBox* cmbFontSize = nullptr;
  QCheckBox* chkSaveToolBar = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The skins last listed, in list order.
  const SkinDescriptions& Skins() const { return mSkins; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FormLoad();
  void ListSkins(int skinType);
  void lstSkins_Click();
  void SkinOption_Click(QCheckBox* box, int bit);
  void optCommandBarTheme_Click(int index);
  void ColorTheme_Click(int code);
  void SaveOptions();

  QPointer<QWidget> mMain;
  SkinDescriptions mSkins;
};
