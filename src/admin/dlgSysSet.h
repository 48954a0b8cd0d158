#pragma once
// The system settings window "系统选项": a tree of pages over the installation's user options,
// the current data file's parameters, the connection keys of "SysInfo.ini", the state colours
// and the kitchen printers of the goods groups. It keeps no copy of its own: loading fills the
// controls from the in-memory values, Apply writes them back to their stores and has the system
// read them again. Shown modeless by the main window.
#include <QDialog>
#include <QList>
#include <QString>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class dlgSysSet : public QDialog {
  Q_OBJECT

 public:
  // Builds the controls; Form_Load fills them.
  explicit dlgSysSet(QWidget* parent = nullptr);
  ~dlgSysSet() override;

  // The one settings window over the owner: brought to the front when open, else created,
  // loaded and shown modeless (it may close itself at once when the user is no administrator).
  static dlgSysSet* ShowSysSet(QWidget* owner);

  // A non-empty key becomes the page to open and is stored as the option SysKey at once; an
  // empty one takes the stored SysKey.
  void Init(const QString& strKey);
  // Sets the page key that the next Apply stores; bShowNav is not used.
  void SetParm(bool bShowNav, const QString& strKey);

  // Loading: fills every page, restores the position, and checks the user's rights (a user
  // who is no administrator is told so and the window unloads).
  void Form_Load();
  // Writes every page to its store and has the system re-read the options and parameters.
  // False when a store could not be written; the user has been told then.
  bool Apply();
  // Escape: unloads as Cancel does.
  void reject() override;

  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();
  void treeNavigate_NodeClick(QTreeWidgetItem* node);
  void optVersion_Click();
  void chkPrintAfter_Click();
  void chkAutoCKTip_Click(int index);
  void cmdTest_Click();
  void cmdSetBackColor_Click();
  void cmdResetColor_Click();
  void grdFilePath_CellButtonClick(int row, int col);
  void grdColor_CellButtonClick(int row, int col);

  // The page shown, as its key ("02K" ...).
  QString CurSysKey() const { return mstrCurSysKey; }
  // The key of the page the container shows.
  QString ShownPageKey() const;
  // True once the window has been unloaded (closed by a button, the close box or the rights
  // check).
  bool IsUnloaded() const { return unloaded_; }

  // ---- frame
  QTreeWidget* treeNavigate = nullptr;
  QStackedWidget* TabMain = nullptr;
  QLabel* lblCaption = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;

  // ---- "常规"
  QCheckBox* chkShowRemind = nullptr;
  QCheckBox* chkRemindMinutes = nullptr;
  QLineEdit* txtRemindMinutes = nullptr;
  QCheckBox* chkShowSysIcon = nullptr;
  QCheckBox* chkAutoLog = nullptr;
  QList<QRadioButton*> optEnter;  // 0 to 3
  QCheckBox* chkAllowAppend = nullptr;
  QComboBox* cmbCK = nullptr;
  QComboBox* cmbDept = nullptr;
  QComboBox* cmbDftPriceType = nullptr;
  QList<QCheckBox*> chkAutoCKTip;  // 0 on "进销存", 1 here
  QLineEdit* txtZDDays = nullptr;
  QLineEdit* txtWHDays = nullptr;
  QCheckBox* chkUseZRDaysLY = nullptr;
  QCheckBox* chkUseZRDaysWH = nullptr;

  // ---- "文件"
  QCheckBox* chkFileSaveDB = nullptr;
  QLineEdit* txtServerSharePath = nullptr;
  QCheckBox* chkUseServerShare = nullptr;
  QGroupBox* FrameFTP = nullptr;
  QList<QRadioButton*> optImgSaveMode;  // 0 to 1
  QLineEdit* txtServerFTP = nullptr;
  QLineEdit* txtServerHttp = nullptr;
  QLineEdit* txtFtpUser = nullptr;
  QLineEdit* txtFtpPwd = nullptr;
  QComboBox* cmbImgPath = nullptr;
  FlexGrid* grdFilePath = nullptr;

  // ---- "颜色"
  QGroupBox* frameColor = nullptr;
  FlexGrid* grdColor = nullptr;
  QPushButton* cmdSetBackColor = nullptr;
  QPushButton* cmdResetColor = nullptr;
  QComboBox* cmbFontSize = nullptr;

  // ---- "进销存"
  QCheckBox* chkNeedAudit = nullptr;
  QCheckBox* chkAllowSameMakeOrder = nullptr;
  QCheckBox* chkAuditSame = nullptr;
  QCheckBox* chkOnlySeeMe = nullptr;
  QCheckBox* chkYYCheck = nullptr;
  QCheckBox* chkDelState = nullptr;
  QCheckBox* chkPrintOne = nullptr;
  QCheckBox* chkPrintExec = nullptr;
  QCheckBox* chkAutoBuildLLD = nullptr;
  QCheckBox* chkTHAutoCalcDD = nullptr;
  QCheckBox* chkAllowFKCJZ = nullptr;
  QCheckBox* chkAllowZeroKC = nullptr;
  QList<QRadioButton*> optGoodsPriceCalcType;  // 0 to 2
  QLineEdit* txtAmountDecimalLen = nullptr;
  QLineEdit* txtMoneyDecimalLen = nullptr;
  QLineEdit* txtCess = nullptr;
  QComboBox* cmbBarCodeMode = nullptr;

  // ---- "权限"
  QCheckBox* chkUseSysGDept = nullptr;
  QCheckBox* chkUseDftDept = nullptr;
  QCheckBox* chkOnlyOperMe = nullptr;
  QCheckBox* chkPrintFlagAuth = nullptr;
  QCheckBox* chkOnlySeeDept = nullptr;
  QCheckBox* chkMergeDeptGroup = nullptr;

  // ---- "版本"
  QList<QRadioButton*> optVersion;  // 0 stand-alone, 1 server
  QGroupBox* frameConnect = nullptr;
  QLineEdit* txtServer = nullptr;
  QLineEdit* txtDBName = nullptr;
  QLineEdit* txtUserName = nullptr;
  QLineEdit* txtPwd = nullptr;
  QPushButton* cmdTest = nullptr;
  QGroupBox* FrameSoftVer = nullptr;
  QLineEdit* txtSoftVerDB = nullptr;
  QLineEdit* txtSoftVerPath = nullptr;
  QLineEdit* txtSoftVerUser = nullptr;
  QLineEdit* txtSoftVerPwd = nullptr;

  // ---- "打印"
  QCheckBox* chkPrintAfter = nullptr;
  QList<QComboBox*> cmbPrint;  // 0 front desk, 1 kitchen
  QLabel* lblNoPrinter = nullptr;  // the print system lists no printer
  QGroupBox* framePrintType = nullptr;
  QCheckBox* chkPrintByType = nullptr;
  FlexGrid* grdPrint = nullptr;

  // ---- "计费"
  QList<QLineEdit*> txtJF;  // 0 to 8
  QList<QCheckBox*> chkJF;  // 0 to 3

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildPageGoods();
  QWidget* BuildPageFile();
  QWidget* BuildPageColor();
  QWidget* BuildPageGeneral();
  QWidget* BuildPageBilling();
  QWidget* BuildPageVersion();
  QWidget* BuildPagePrint();
  QWidget* BuildPageRights();

  void InitSetting();
  void BuildTree();
  void ShowPageOfKey(const QString& key);
  bool IsExistNodeKey(const QString& key) const;
  QTreeWidgetItem* NodeOfKey(const QString& key) const;
  void FillFilePaths();
  void FillPrintPage();
  bool AdminCheck();

  bool SaveDBSetIni();
  void SaveOptionRows();
  void SaveSysSetting();
  void SaveParmSet();
  void Unload();

  void grdFilePath_BeforeEdit(int row, int col, bool& cancel);
  void grdColor_BeforeEdit(int row, int col, bool& cancel);
  void grdPrint_BeforeEdit(int row, int col, bool& cancel);

  QString mstrCurSysKey;
  bool unloaded_ = false;
  bool printPageFilled_ = false;
};
