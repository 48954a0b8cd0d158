/*
 * Runs the system options window: a tree picks the page, the pages show settings from gSet, gParm,
 * gSys and SysInfo.ini, and Apply writes them back. ShowSysSet keeps one live window and calls
 * Form_Load before showing it; Form_Load fills the controls through InitSetting, then checks the
 * user's rights. The OK and Apply buttons share Apply, which collects the failures of its steps
 * into one message. mstrCurSysKey carries the page key from the tree to the stored option, and
 * printPageFilled_ tells the save whether the printing controls were filled. Closing goes through
 * closeEvent.
 */
#include "system/dlgSysSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <memory>

#include "dialogs/dlgInputLists.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/SysQuery.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "grid/mdlColor.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/os/Printers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/clsIniFile.h"
#include "system/mdlConnect.h"
#include "system/mdlFile.h"
#include "system/mdlLanguage.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"
#include "venue/VenueBilling.h"

namespace {

// The node key where the caption-language pass looks for it; the tag beside it.
constexpr int kSysSetNodeRole = mdlReg::kItemKeyRole;
constexpr int kSysSetTagRole = mdlReg::kItemKeyRole + 1;  // -1 group node, else the page number

// The write error of a store: Apply reports it and does not look successful.
constexpr int kSysSetWriteError = 75;

const QString& SysSetDBSet() {
  static const QString s = QStringLiteral("DBSet");
  return s;
}

// Gives 1 or 0 for the settings layer, while SysSetCheckText gives the same as text for the
// parameters. A null box counts as unchecked.
int SysSetChecked(const QCheckBox* box) { return box && box->isChecked() ? 1 : 0; }
QString SysSetCheckText(const QCheckBox* box) { return box && box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// The number at the start of a text box as decimal text; empty or non-numeric text gives "0".
QString SysSetNumberText(const QLineEdit* box) {
  // The number is formatted afresh, so "007" is stored as "7" and "1.50" as "1.5". Fifteen digits
  // keep long decimals from being rounded to the default six.
  return QString::number(vb::Val(box ? box->text() : QString()), 'g', 15);
}

// The index of the selected button of a group, -1 when none is selected.
int SysSetSelected(const QList<QRadioButton*>& group) {
  // The position in the list is the value that gets stored, so the order of the buttons in a group
  // must not change.
  for (int i = 0; i < group.size(); ++i)
    if (group[i]->isChecked()) return i;
  return -1;
}

// An index outside the group, such as one from a damaged setting, leaves the selection as it is.
void SysSetSelect(const QList<QRadioButton*>& group, int index) {
  if (index >= 0 && index < group.size()) group[index]->setChecked(true);
}

// An option of the settings layer; a failed write is an error of the save.
void SysSetSaveOption(const QString& name, const QVariant& value) {
  if (!mdlReg::SaveSettingValue(name, value))
    RaiseError(kSysSetWriteError, QStringLiteral("选项") + name + QStringLiteral("无法保存"));
}

// The INI object is shared through gSysIni: it is created here on first use, and later calls get
// the same one.
std::shared_ptr<clsIniFile> SysSetIni() {
  if (!gSysIni) {
    gSysIni = std::make_shared<clsIniFile>();
    gSysIni->SpecifyIni(AppFile(QStringLiteral("SysInfo.ini")), true);
  }
  return gSysIni;
}

bool SysSetIsVenueModule() { return gSoftID == 21 || gSoftID == 22; }

}  // namespace

// BuildControls has to run first, since the connections below dereference the controls it makes.
// The check boxes and radio buttons are connected by clicked, which setChecked does not emit, so
// filling the page from code runs none of these handlers and InitSetting calls the ones it needs
// itself.
dlgSysSet::dlgSysSet(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::Window, true);
  setModal(false);
  BuildControls();

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(treeNavigate, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node, int) { treeNavigate_NodeClick(node); });
  for (QRadioButton* b : optVersion) connect(b, &QRadioButton::clicked, this, [this] { optVersion_Click(); });
  connect(chkPrintAfter, &QCheckBox::clicked, this, [this] { chkPrintAfter_Click(); });
  for (int i = 0; i < chkAutoCKTip.size(); ++i)
    connect(chkAutoCKTip[i], &QCheckBox::clicked, this, [this, i] { chkAutoCKTip_Click(i); });
  connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { cmdSetBackColor_Click(); });
  connect(cmdResetColor, &QPushButton::clicked, this, [this] { cmdResetColor_Click(); });
  connect(grdFilePath, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdFilePath_BeforeEdit(row, col, cancel); });
  connect(grdFilePath, &FlexGrid::CellButtonClick, this,
          [this](int row, int col) { grdFilePath_CellButtonClick(row, col); });
  // Typing into a folder cell is not a choice of folder: only the button stores one.
  connect(grdFilePath, &FlexGrid::ValidateEdit, this, [](int, int, bool& cancel) { cancel = true; });
  // The colour grid follows the same pattern as the folder grid: BeforeEdit limits the columns,
  // the cell button makes the choice, and ValidateEdit refuses typed text.
  connect(grdColor, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdColor_BeforeEdit(row, col, cancel); });
  connect(grdColor, &FlexGrid::CellButtonClick, this,
          [this](int row, int col) { grdColor_CellButtonClick(row, col); });
  connect(grdColor, &FlexGrid::ValidateEdit, this, [](int, int, bool& cancel) { cancel = true; });
  connect(grdPrint, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdPrint_BeforeEdit(row, col, cancel); });
  // Sends the key presses of both decimals boxes through eventFilter, which lets digits through
  // and drops other characters.
  txtAmountDecimalLen->installEventFilter(this);
  txtMoneyDecimalLen->installEventFilter(this);
}

dlgSysSet::~dlgSysSet() = default;

// Brings the open window to the front, or makes a new one. The QPointer turns null when the window
// is deleted; the IsUnloaded test covers the time between closing and deletion, when the object
// still exists but must not be shown again.
dlgSysSet* dlgSysSet::ShowSysSet(QWidget* owner) {
  static QPointer<dlgSysSet> open;
  if (open && !open->IsUnloaded()) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  open = new dlgSysSet(owner);
  open->setAttribute(Qt::WA_DeleteOnClose);
  // Loading comes before showing, so a user without the rights never sees the window.
  open->Form_Load();
  // AdminCheck may have closed the window during Form_Load. It then stays hidden, and the pointer
  // returned below is to a dialog already unloaded and waiting for deletion, or null.
  if (open && !open->IsUnloaded()) {
    open->show();
    open->raise();
    open->activateWindow();
  }
  return open;
}

// A given key is stored at once, because InitSetting reads the page from the stored "SysKey" and
// would overwrite a key kept only in memory. An empty key reads the stored one instead.
void dlgSysSet::Init(const QString& strKey) {
  if (!strKey.isEmpty()) {
    mstrCurSysKey = strKey;
    ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("SysKey"), strKey); });
  } else {
    ResumeNext([&] { mstrCurSysKey = mdlReg::GetSettingValue(QStringLiteral("SysKey"), QString()).toString(); });
  }
}

// Changes the key in memory only: no page is turned, and the key reaches the settings with the
// next SaveSysSetting unless a click in the tree replaces it first.
void dlgSysSet::SetParm(bool /*bShowNav*/, const QString& strKey) { mstrCurSysKey = strKey; }

// ---- loading --------------------------------------------------------------------------------

void dlgSysSet::Form_Load() {
  unloaded_ = false;
  CaughtError err;
  // An error in a step skips the steps after it and is logged below; it does not close the window.
  // A refused AdminCheck returns from the lambda only, which counts as a normal run and logs
  // nothing.
  const bool ran = TryRun(
      [&] {
        // 2. The bar-code layouts; the upgrade frame stays hidden.
        cmbBarCodeMode->clear();
        // The layouts are stored by their text, not by position, so the order of this list is free
        // but the spelling is not. They must be in the list before the stored one is selected.
        cmbBarCodeMode->addItems({QStringLiteral("FFWWWWWNNNNNC"), QStringLiteral("FFWWWWWEEEEEC"),
                                  QStringLiteral("FWWWWWWNNNNNC"), QStringLiteral("FFWWWWWNNNNNEEEEEC"),
                                  QStringLiteral("FFWWWWWEEEEENNNNNC")});
        cmbBarCodeMode->setCurrentText(gParm.StrBarCodeMode);
        FrameSoftVer->setVisible(false);
        // 3.
        mdlColor::InitSetting(grdColor);
        // 4.
        InitSetting();
        // 5.
        mdlReg::RestoreFormPosition(this, false);
        // 6.
        mdlSystem::LoadFontSizeCombo(cmbFontSize);
        cmbFontSize->setCurrentText(mdlReg::GetSettingValue(QStringLiteral("grdFontSize"), 14).toString());
        // 7.
        if (!AdminCheck()) return;
        // 8.
        FrameFTP->setVisible(false);
        mdlReg::ApplyFormLanguage(this, objectName(), windowTitle());
      },
      &err);
  if (!ran) mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"), QString(), err.description);
}

// Refuses when either of the two rights checks says the user is not valid. The message comes
// first, then the window is closed, and the false return keeps Form_Load from going on with its
// last steps.
bool dlgSysSet::AdminCheck() {
  bool refused = false;
  ResumeNext([&] { refused = mdlRights::IsNotValidOper(1249, 1) || mdlRights::IsNotValidOper(1073, 1); });
  if (!refused) return true;
  MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
         vbExclamation);
  Unload();
  return false;
}

// Copies the stored settings into the controls. The steps share one TryRun, so an error leaves the
// controls of the later steps unfilled.
void dlgSysSet::InitSetting() {
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // 1. Reminders.
        chkShowRemind->setChecked(gSet.ShowRemind != 0);
        chkRemindMinutes->setChecked(gSet.ShowRemindMinutesFlag != 0);
        txtRemindMinutes->setText(QString::number(gSet.RemindMinutes));
        // 2 to 4. The page to show.
        mstrCurSysKey = mdlReg::GetSettingValue(QStringLiteral("SysKey"), QStringLiteral("01K")).toString();
        // The tree has to exist before the stored key is looked up in it.
        BuildTree();
        if (IsExistNodeKey(mstrCurSysKey)) {
          QTreeWidgetItem* node = NodeOfKey(mstrCurSysKey);
          // Selecting a node from code does not emit itemClicked, so the click handler is called
          // directly to turn the page and set the caption.
          treeNavigate->setCurrentItem(node);
          treeNavigate_NodeClick(node);
        } else if (QTreeWidgetItem* first = NodeOfKey(QStringLiteral("02K"))) {
          // A key without a node (the first opening's "01K", or the printing page outside the
          // venue modules): the first page the tree can reach.
          treeNavigate->setCurrentItem(first);
          // The handler also puts "02K" into mstrCurSysKey, so the next save stores a key that has
          // a node.
          treeNavigate_NodeClick(first);
        }
        // 5. Default folders.
        FillFilePaths();
        // 6. Edition and connection.
        optVersion[gSys.DBType == 1 ? 1 : 0]->setChecked(true);
        txtServer->setText(
            SysSetIni()->ReadStringEx(SysSetDBSet(), QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")));
        txtUserName->setText(gSys.DBUser);
        txtPwd->setText(gSys.DBPwd);
        txtDBName->setText(gSys.DBProj);
        // Setting the radio button above did not run its click handler, so the connection frame is
        // shown or hidden here.
        optVersion_Click();
        // 7. Tray, Enter and down keys.
        chkShowSysIcon->setChecked(gSet.ShowSysIcon != 0);
        SysSetSelect(optEnter, gSet.KeyEnter);
        chkAllowAppend->setChecked(gSet.KeyDownAppend != 0);
        // 8. Venue billing, shown only.
        for (int i = 0; i < txtJF.size(); ++i) txtJF[i]->setText(VenueBillingTexts[static_cast<size_t>(i)]);
        // The loops run over the controls, so the two billing arrays need at least as many entries
        // as there are boxes.
        for (int i = 0; i < chkJF.size(); ++i) chkJF[i]->setChecked(VenueBillingFlags[static_cast<size_t>(i)] != 0);
        // 9. Consumption defaults.
        inputlists::LoadCmbList(cmbCK, QStringLiteral("CKSet"), true);
        // The lists are loaded before the current values are set, since a value can only be
        // selected among entries that exist.
        inputlists::LoadCmbList(cmbDept, QStringLiteral("DepartMent"), true);
        inputlists::LoadCmbList(cmbDftPriceType, QStringLiteral("DftPriceType"), true);
        // The price type is stored as a position in the list. One beyond the entries of this data
        // file, say 5 in a list of 3, is passed over.
        if (gSet.DftPriceType >= 0 && gSet.DftPriceType < cmbDftPriceType->count())
          cmbDftPriceType->setCurrentIndex(gSet.DftPriceType);
        cmbCK->setCurrentText(gSet.DftCK);
        cmbDept->setCurrentText(gSet.CurDept);
        // One setting drives all these boxes; chkAutoCKTip_Click keeps them equal, and the save
        // reads the first.
        for (QCheckBox* c : chkAutoCKTip) c->setChecked(gSet.AutoCKTip != 0);
        // 10. Parameters: business, file storage, upgrade, day counts.
        chkNeedAudit->setChecked(gParm.NeedAudit != 0);
        chkAllowSameMakeOrder->setChecked(gParm.AllowSameMakeOrder != 0);
        chkAuditSame->setChecked(gParm.AuditSame != 0);
        chkOnlySeeMe->setChecked(gParm.OnlySeeMe != 0);
        chkYYCheck->setChecked(gParm.YYCheck != 0);
        chkDelState->setChecked(gParm.DelState != 0);
        chkPrintOne->setChecked(gParm.PrintOne != 0);
        chkPrintExec->setChecked(gParm.PrintExec != 0);
        chkAutoBuildLLD->setChecked(gParm.AutoBuildLLD != 0);
        chkTHAutoCalcDD->setChecked(gParm.THAutoCalcDD != 0);
        chkAllowFKCJZ->setChecked(gParm.AllowFKCJZ != 0);
        chkAllowZeroKC->setChecked(gParm.AllowZeroKC != 0);
        chkPrintFlagAuth->setChecked(gParm.PrintFlagAuth != 0);
        // These five flags are read from gSys, unlike their neighbours from gParm, but SaveParmSet
        // stores them with the other parameters.
        chkUseSysGDept->setChecked(gSys.UseSysUGruopDept != 0);
        chkUseDftDept->setChecked(gSys.UseDftDept != 0);
        chkOnlyOperMe->setChecked(gSys.OnlyOperMe != 0);
        chkOnlySeeDept->setChecked(gSys.OnlySeeDept != 0);
        chkMergeDeptGroup->setChecked(gSys.MergeDeptGroup != 0);
        SysSetSelect(optGoodsPriceCalcType, gParm.GoodsPriceCalcType);
        txtAmountDecimalLen->setText(QString::number(gParm.AmountLen));
        txtMoneyDecimalLen->setText(QString::number(gParm.MoneyLen));
        // With the default six digits a rate of 13.123456 would show as 13.1235, and the next save
        // would store the shortened figure.
        txtCess->setText(QString::number(gParm.Cess, 'g', 15));
        chkFileSaveDB->setChecked(gParm.FileSaveToDB != 0);
        txtServerSharePath->setText(gParm.ServerSharePath);
        // This parameter is kept as text, so it goes through Val: "1" checks the box, while "0"
        // and an empty text clear it.
        chkUseServerShare->setChecked(vb::Val(gParm.UseServerShare) != 0);
        SysSetSelect(optImgSaveMode, gParm.ImgSaveMode);
        txtServerFTP->setText(gParm.ServerFTP);
        txtServerHttp->setText(gParm.ServerHTTP);
        txtFtpUser->setText(gParm.FtpUser);
        txtFtpPwd->setText(gParm.FtpPwd);
        cmbImgPath->clear();
        // The position of an entry is what gets stored as ImgPath, so new entries belong at the
        // end: inserting one earlier would change the meaning of stored numbers.
        cmbImgPath->addItems({QStringLiteral("材料类别"), QStringLiteral("姓名/材料类别"), QStringLiteral("姓名_出生日期"),
                              QStringLiteral("ID/材料类别"), QStringLiteral("材料类别/ID")});
        if (gParm.ImgPath >= 0 && gParm.ImgPath < cmbImgPath->count()) cmbImgPath->setCurrentIndex(gParm.ImgPath);
        txtSoftVerDB->setText(QString::number(gParm.SoftVerDB));
        txtSoftVerPath->setText(gParm.SoftVerPath);
        txtSoftVerUser->setText(gParm.SoftVerUser);
        txtSoftVerPwd->setText(gParm.SoftVerPwd);
        txtZDDays->setText(QString::number(gParm.ZDDays));
        txtWHDays->setText(QString::number(gParm.WHDays));
        chkUseZRDaysLY->setChecked(gParm.UseZRDaysLY != 0);
        chkUseZRDaysWH->setChecked(gParm.UseZRDaysWH != 0);
        chkAutoLog->setChecked(gSet.AutoLog != 0);
        // 11. Kitchen printing, venue modules only.
        if (SysSetIsVenueModule()) FillPrintPage();
        // 12. The node texts are translatable too.
        mdlReg::ApplyFormLanguage(treeNavigate, objectName() + treeNavigate->objectName(),
                                  QStringLiteral("系统选项-操作导航"));
      },
      &err);
  // A failure is logged under the name InitSetting and goes no further, so Form_Load carries on
  // with its next step.
  if (!ran) mdlFile::WriteErrorLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"), err.description);
}

// Builds two group nodes with the pages below them. Each node carries its key and a tag; the tag
// -1 marks a group, which has no page. Clearing first keeps a second call from doubling the nodes.
void dlgSysSet::BuildTree() {
  treeNavigate->clear();
  auto add = [this](QTreeWidgetItem* parent, const QString& key, const QString& text, int tag) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeNavigate);
    node->setText(0, text);
    node->setData(0, kSysSetNodeRole, key);
    node->setData(0, kSysSetTagRole, tag);
    return node;
  };
  QTreeWidgetItem* general = add(nullptr, QStringLiteral("0K"), QStringLiteral("常规选项"), -1);
  add(general, QStringLiteral("02K"), QStringLiteral("文件设置"), 2);
  add(general, QStringLiteral("03K"), QStringLiteral("颜色设置"), 3);
  QTreeWidgetItem* advanced = add(nullptr, QStringLiteral("1K"), QStringLiteral("高级选项"), -1);
  add(advanced, QStringLiteral("07K"), QStringLiteral("版本设置"), 7);
  // Outside the venue modules this node is missing, so a stored "08K" is not found there and
  // InitSetting falls back to "02K".
  if (SysSetIsVenueModule()) add(advanced, QStringLiteral("08K"), QStringLiteral("打印设置"), 8);
  general->setExpanded(true);
  advanced->setExpanded(true);
}

// Walks the whole tree, groups included, and gives the first node whose key matches exactly, or
// null.
QTreeWidgetItem* dlgSysSet::NodeOfKey(const QString& key) const {
  for (QTreeWidgetItemIterator it(treeNavigate); *it; ++it)
    if ((*it)->data(0, kSysSetNodeRole).toString() == key) return *it;
  return nullptr;
}

bool dlgSysSet::IsExistNodeKey(const QString& key) const { return NodeOfKey(key) != nullptr; }

// Pages are found by object name, "Page" plus the key, so the key "02K" shows "Page02K". A key
// without such a page leaves the current page in place.
void dlgSysSet::ShowPageOfKey(const QString& key) {
  if (auto* page = TabMain->findChild<QWidget*>(QStringLiteral("Page") + key, Qt::FindDirectChildrenOnly))
    TabMain->setCurrentWidget(page);
}

QString dlgSysSet::ShownPageKey() const {
  const QString name = TabMain->currentWidget() ? TabMain->currentWidget()->objectName() : QString();
  // Undoes the naming used by ShowPageOfKey: dropping the four letters of "Page" turns "Page07K"
  // into "07K". A page whose name does not end in K gives an empty key.
  return name.endsWith(QLatin1Char('K')) ? name.mid(4) : QString();
}

void dlgSysSet::treeNavigate_NodeClick(QTreeWidgetItem* node) {
  // Clicking a group heading changes neither the page nor the remembered key.
  if (!node || node->data(0, kSysSetTagRole).toInt() == -1) return;
  const QString key = node->data(0, kSysSetNodeRole).toString();
  ShowPageOfKey(key);
  lblCaption->setText(node->text(0));
  mstrCurSysKey = key;
}

void dlgSysSet::FillFilePaths() {
  // Cuts the grid back to its heading rows, so filling it again does not repeat the folders.
  grdFilePath->SetRows(grdFilePath->FixedRows());
  // Ties the caption of each row to its option name and to the current value in gSet. A new folder
  // option needs a line here to appear in the grid.
  const struct {
    const char* caption;
    const char* option;
    const QString* value;
  } rows[] = {{"帐套目录", "DftPathWork", &gSet.DftPathWork},     {"照片文件", "DftPathPhoto", &gSet.DftPathPhoto},
              {"价格文件", "DftPathMtl", &gSet.DftPathMtl},       {"报表文件", "DftPathRpt", &gSet.DftPathRpt},
              {"备份文件", "DftPathBackup", &gSet.DftPathBackup}, {"日志文件", "DftPathLog", &gSet.DftPathLog},
              {"输出文件", "DftPathOutput", &gSet.DftPathOutput}};
  const int nameCol = grdFilePath->ColIndex(QStringLiteral("Name"));
  const int pathCol = grdFilePath->ColIndex(QStringLiteral("FilePath"));
  for (const auto& r : rows) {
    grdFilePath->AddItem(QString());
    const int row = grdFilePath->Rows() - 1;
    grdFilePath->SetTextMatrix(row, nameCol, QString::fromUtf8(r.caption));
    grdFilePath->SetTextMatrix(row, pathCol, *r.value);
    // The option name travels with the row, and grdFilePath_CellButtonClick uses it as the setting
    // to store, for example "DftPathWork" in the first row.
    grdFilePath->SetRowData(row, QString::fromLatin1(r.option));
  }
}

// Fills the printer controls, then one grid row per goods group. An error raised here ends in the
// handler of InitSetting.
void dlgSysSet::FillPrintPage() {
  chkPrintByType->setChecked(gSet.PrintByType != 0);
  Printers::LoadCmbPrint(cmbPrint[0]);
  Printers::LoadCmbPrint(cmbPrint[1]);
  cmbPrint[0]->setCurrentText(gSet.PrinterDftNamePre);
  cmbPrint[1]->setCurrentText(gSet.PrinterDftNameAfter);
  chkPrintAfter->setChecked(gSet.PrintAfter != 0);
  // Called by hand because setChecked above does not emit clicked.
  chkPrintAfter_Click();
  // Set as soon as the printer boxes hold the stored names. If the query below fails, the grid
  // simply has no group rows and the save updates no groups.
  printPageFilled_ = true;

  grdPrint->SetRows(grdPrint->FixedRows());
  const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
  grdPrint->SetColComboList(printCol, Printers::CmbListString());
  const QString dftPrinter = Printers::DefaultPrinterName();
  if (!gSys.DB) RaiseError(91, QStringLiteral("no data file is connected"));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_CJGroup Order By OrderNo"));
  if (!rs) RaiseError(3001, gSys.DB->LastError());
  // Reads the groups in OrderNo order; an empty table leaves just the heading rows.
  for (; !rs->Eof(); rs->MoveNext()) {
    grdPrint->AddItem(QString());
    const int row = grdPrint->Rows() - 1;
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("ID")), vb::CStr(rs->Value(QStringLiteral("ID"))));
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("Code")), vb::CStr(rs->Value(QStringLiteral("Code"))));
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("Name")), vb::CStr(rs->Value(QStringLiteral("Name"))));
    const QString stored = vb::CStr(rs->Value(QStringLiteral("DftPrint")));
    // A group without a printer of its own shows the default printer. As SaveSysSetting writes
    // back what the grid shows, an Apply in module 22 then stores that name for the group.
    grdPrint->SetTextMatrix(row, printCol, stored.isEmpty() ? dftPrinter : stored);
  }
  rs->Close();
}

// ---- page events ----------------------------------------------------------------------------

void dlgSysSet::optVersion_Click() {
  // Button 1 is the server edition, matching DBType 1. The connection fields and the test button
  // matter only there.
  const bool server = optVersion[1]->isChecked();
  frameConnect->setVisible(server);
  cmdTest->setVisible(server);
}

void dlgSysSet::chkPrintAfter_Click() {
  // While this box is checked, the choice of printing by type is hidden; the hidden controls keep
  // their values and are still saved.
  const bool unified = chkPrintAfter->isChecked();
  framePrintType->setVisible(!unified);
  chkPrintByType->setVisible(!unified);
}

void dlgSysSet::chkAutoCKTip_Click(int index) {
  const bool on = chkAutoCKTip[index]->isChecked();
  // Copies the new state to the whole group. setChecked does not emit clicked, so this does not
  // call itself again.
  for (QCheckBox* c : chkAutoCKTip) c->setChecked(on);
}

bool dlgSysSet::eventFilter(QObject* watched, QEvent* event) {
  // The decimals boxes take digits only (Backspace and the cursor keys still work).
  if ((watched == txtAmountDecimalLen || watched == txtMoneyDecimalLen) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Returning false hands the key on to the box. Cursor keys carry no text, while Backspace and
    // Delete may carry a control character and are therefore named.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || text.isEmpty()) return false;
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) return false;
    // Returning true swallows the key, so a letter, a sign or a decimal point never reaches the
    // box.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void dlgSysSet::cmdTest_Click() {
  // Tests what is typed in the boxes now, without saving it first.
  mdlSystem::TestServerConnection(
      txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text(),
      QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
}

void dlgSysSet::grdFilePath_BeforeEdit(int /*row*/, int col, bool& cancel) {
  if (col != grdFilePath->ColIndex(QStringLiteral("FilePath"))) cancel = true;
}

void dlgSysSet::grdFilePath_CellButtonClick(int row, int col) {
  if (col != grdFilePath->ColIndex(QStringLiteral("FilePath")) || row < grdFilePath->FixedRows()) return;
  const QString current = grdFilePath->TextMatrix(row, col);
  const QString chosen = mdlFile::BrowseFolderEx(this, current);
  // An empty result means no folder was chosen; it and the unchanged folder both leave the setting
  // alone.
  if (chosen.isEmpty() || chosen == current) return;
  // The cell editor is closed before the new text is set, so that an open editor is not left over
  // the changed cell.
  if (grdFilePath->IsEditing()) grdFilePath->FinishEditing(true);
  grdFilePath->SetTextMatrix(row, col, chosen);
  // A folder is stored the moment it is chosen, whatever becomes of the dialog.
  if (!mdlReg::SaveSettingValue(grdFilePath->RowData(row).toString(), chosen))
    MsgBox(QStringLiteral("文件位置无法保存：") + grdFilePath->RowData(row).toString(), vbExclamation);
}

void dlgSysSet::grdColor_BeforeEdit(int /*row*/, int col, bool& cancel) {
  if (col != grdColor->ColIndex(QStringLiteral("ForeColor")) && col != grdColor->ColIndex(QStringLiteral("BackColor")))
    cancel = true;
}

// Any open cell editor is closed before the colour choice starts, and an error in the choice is
// dropped, leaving the dialog usable.
void dlgSysSet::grdColor_CellButtonClick(int row, int col) {
  if (grdColor->IsEditing()) grdColor->FinishEditing(true);
  qint32 color = 0;
  ResumeNext([&] { mdlColor::PickGridColor(grdColor, row, col, color); });
}

void dlgSysSet::grdPrint_BeforeEdit(int /*row*/, int col, bool& cancel) {
  if (col != grdPrint->ColIndex(QStringLiteral("DftPrint"))) cancel = true;
}

void dlgSysSet::cmdSetBackColor_Click() {
  // The present background is handed to the colour dialog as the starting colour; a cancelled or
  // failed choice changes nothing.
  int color = grdColor->BackColorBkg();
  bool chosen = false;
  ResumeNext([&] { chosen = ChooseColor(color, QStringLiteral("背景颜色")); });
  if (!chosen) return;
  // The colour goes into the shared colour table as well as the grid, so the table and the visible
  // background agree.
  ResumeNext([&] { mdlColor::StateBackColors(9) = color; });
  grdColor->SetBackColorBkg(color);
}

void dlgSysSet::cmdResetColor_Click() {
  ResumeNext([&] { mdlColor::ResetColors(grdColor); });
}

// ---- Apply, OK, Cancel ----------------------------------------------------------------------

bool dlgSysSet::SaveDBSetIni() {
  // Each key is written even when the one before failed. The connection in use is not
  // touched: gSys goes on describing it (edition, server or data file, login) until the next
  // start, which reads the new keys.
  auto ini = SysSetIni();
  bool ok = true;
  // The write runs before its result is joined to ok, so a failed key does not stop the next one,
  // and a later success can't hide an earlier failure.
  auto write = [&](const char* key, const QString& value) {
    bool written = false;
    ResumeNext([&] { written = ini->WriteString(SysSetDBSet(), QString::fromLatin1(key), value); });
    ok = ok && written;
  };
  write("DBSource", vb::Trim(txtServer->text()));
  write("DBUser", vb::Trim(txtUserName->text()));
  // The password is passed through EncodePwd before it is written; the other three values are
  // stored as typed, apart from trimming.
  write("DBPwd", mdlString::EncodePwd(vb::Trim(txtPwd->text())));
  write("DBProj", vb::Trim(txtDBName->text()));
  return ok;
}

void dlgSysSet::SaveSysSetting() {
  // The reminder options are kept per module by adding gSoftID to the name: with 21, "ShowRemind"
  // becomes "ShowRemind21". Failures in this method are raised to Apply, so the steps after a
  // failing one, including the final reload, do not run, while earlier ones stay saved.
  const QString n = QString::number(gSoftID);
  // 1.
  SysSetSaveOption(QStringLiteral("ShowRemind") + n, SysSetChecked(chkShowRemind));
  SysSetSaveOption(QStringLiteral("ShowRemindMinutesFlag") + n, SysSetChecked(chkRemindMinutes));
  SysSetSaveOption(QStringLiteral("RemindMinutes") + n, txtRemindMinutes->text());
  SysSetSaveOption(QStringLiteral("ShowSysIcon"), SysSetChecked(chkShowSysIcon));
  // 2.
  if (const int edition = SysSetSelected(optVersion); edition >= 0) {
    // The edition is written here and not in SaveDBSetIni, and only when one of the buttons is
    // selected, so an unfilled page does not overwrite it.
    if (!SysSetIni()->WriteString(SysSetDBSet(), QStringLiteral("DBType"), QString::number(edition)))
      RaiseError(kSysSetWriteError, QStringLiteral("SysInfo.ini [DBSet] DBType无法保存"));
  }
  // 3, 4.
  if (const int enter = SysSetSelected(optEnter); enter >= 0) SysSetSaveOption(QStringLiteral("KeyEnter"), enter);
  SysSetSaveOption(QStringLiteral("KeyDownAppend"), SysSetChecked(chkAllowAppend));
  // Stores the page last shown, which InitSetting opens next time.
  SysSetSaveOption(QStringLiteral("SysKey"), mstrCurSysKey);
  // 5.
  mdlColor::SaveColor(grdColor);
  // 6.
  SysSetSaveOption(QStringLiteral("DftCK"), vb::Trim(cmbCK->currentText()));
  SysSetSaveOption(QStringLiteral("CurDept"), vb::Trim(cmbDept->currentText()));
  SysSetSaveOption(QStringLiteral("AutoCKTip"), SysSetChecked(chkAutoCKTip[0]));
  // An empty price list (no entries in this data file) keeps the stored choice.
  SysSetSaveOption(QStringLiteral("DftPriceType"),
                   cmbDftPriceType->currentIndex() >= 0 ? cmbDftPriceType->currentIndex() : gSet.DftPriceType);
  // 7. The printing options only where their page was filled: elsewhere the controls are
  // empty and would blank the stored printers.
  if (printPageFilled_) {
    // The printer names are stored by their text, as FillPrintPage selects them.
    SysSetSaveOption(QStringLiteral("PrintAfter"), SysSetChecked(chkPrintAfter));
    SysSetSaveOption(QStringLiteral("PrintByType"), SysSetChecked(chkPrintByType));
    SysSetSaveOption(QStringLiteral("PrinterDftNamePre"), cmbPrint[0]->currentText());
    SysSetSaveOption(QStringLiteral("PrinterDftNameAfter"), cmbPrint[1]->currentText());
  }
  // 8. The kitchen printer of each goods group.
  if (gSoftID == 22 && printPageFilled_) {
    if (!gSys.DB) RaiseError(91, QStringLiteral("no data file is connected"));
    const int idCol = grdPrint->ColIndex(QStringLiteral("ID"));
    const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
    // Starts below the heading rows and sends one update per group, so a failure stops at that row
    // and the later groups keep their stored printers.
    for (int row = grdPrint->FixedRows(); row < grdPrint->Rows(); ++row) {
      bool isId = false;
      const qint32 id = vb::CLng(grdPrint->TextMatrix(row, idCol), &isId);
      // A row whose ID cell is no number has no record to update and is passed over.
      if (!isId) continue;
      // The printer name is free text and goes through SqlStr to be quoted; the ID has already
      // been turned into a number.
      const QString sql = QStringLiteral("Update Pub_CJGroup Set DftPrint=") + SqlStr(grdPrint->TextMatrix(row, printCol)) +
                          QStringLiteral(" Where ID=") + QString::number(id);
      if (!gSys.DB->Execute(sql, 600)) RaiseError(kSysSetWriteError, gSys.DB->LastError());
    }
  }
  // 9.
  SysSetSaveOption(QStringLiteral("AutoLog"), SysSetChecked(chkAutoLog));
  // 10.
  SaveParmSet();
  // 11, 12.
  mdlSystem::LoadSysSetting();
  // Both reloads are reached only when every step before them succeeded, SaveParmSet included.
  // They come last so that they read the new values.
  mdlSystem::LoadParmSet();
  // 13.
  QApplication::processEvents();
}

void dlgSysSet::SaveParmSet() {
  if (!gSys.DB) RaiseError(91, QStringLiteral("no data file is connected"));
  // SetParmValue passes over its own failures and reports them to the error sink; they are
  // picked up here so that the save is not taken for done.
  QString failure;
  // Declared ahead of the sink, which holds a reference to it and passes each record on, so the
  // usual error reporting goes on during the save.
  ErrorSink previous;
  previous = SetErrorSink([&](const ErrorRecord& r) {
    // Keeps the first failure only, taking the context when the description is empty. Errors from
    // other procedures are passed on without stopping the save.
    if (r.procedure == QLatin1String("SetParmValue") && failure.isEmpty())
      failure = r.description.isEmpty() ? r.context : r.description;
    if (previous) previous(r);
  });
  // Puts the former sink back however the method ends. It matters when set raises an error: the
  // temporary sink refers to local variables that are gone afterwards.
  struct SinkRestore {
    ErrorSink& sink;
    ~SinkRestore() { SetErrorSink(sink); }
  } restore{previous};

  // Stores one parameter and raises an error at the first failure, so the parameters after it are
  // not sent. The code is put in front of the text, as in "Cess: " and the reason, so the message
  // tells which one failed.
  auto set = [&](const char* code, const QString& value) {
    mdlSystem::SetParmValue(QString::fromLatin1(code), value);
    if (!failure.isEmpty()) RaiseError(kSysSetWriteError, QString::fromLatin1(code) + QStringLiteral(": ") + failure);
  };
  set("NeedAudit", SysSetCheckText(chkNeedAudit));
  set("AuditSame", SysSetCheckText(chkAuditSame));
  set("AllowSameMakeOrder", SysSetCheckText(chkAllowSameMakeOrder));
  set("AllowFKCJZ", SysSetCheckText(chkAllowFKCJZ));
  set("AllowZeroKC", SysSetCheckText(chkAllowZeroKC));
  set("THAutoCalcDD", SysSetCheckText(chkTHAutoCalcDD));
  set("AutoBuildLLD", SysSetCheckText(chkAutoBuildLLD));
  set("Cess", txtCess->text());
  set("OnlySeeMe", SysSetCheckText(chkOnlySeeMe));
  set("YYCheck", SysSetCheckText(chkYYCheck));
  set("DelState", SysSetCheckText(chkDelState));
  set("PrintOne", SysSetCheckText(chkPrintOne));
  set("PrintFlagAuth", SysSetCheckText(chkPrintFlagAuth));
  set("UseSysUGruopDept", SysSetCheckText(chkUseSysGDept));
  set("MergeDeptGroup", SysSetCheckText(chkMergeDeptGroup));
  set("UseDftDept", SysSetCheckText(chkUseDftDept));
  set("OnlySeeDept", SysSetCheckText(chkOnlySeeDept));
  set("OnlyOperMe", SysSetCheckText(chkOnlyOperMe));
  set("PrintExec", SysSetCheckText(chkPrintExec));
  set("StrBarCodeMode", cmbBarCodeMode->currentText());
  set("SoftVerDB", SysSetNumberText(txtSoftVerDB));
  set("SoftVerPath", txtSoftVerPath->text());
  set("SoftVerUser", txtSoftVerUser->text());
  set("SoftVerPwd", txtSoftVerPwd->text());
  set("ZDDays", SysSetNumberText(txtZDDays));
  set("WHDays", SysSetNumberText(txtWHDays));
  set("UseZRDaysLY", SysSetCheckText(chkUseZRDaysLY));
  set("UseZRDaysWH", SysSetCheckText(chkUseZRDaysWH));
  set("MoneyLen", SysSetNumberText(txtMoneyDecimalLen));
  set("AmountLen", SysSetNumberText(txtAmountDecimalLen));
  // With no button selected the stored choice is kept, since -1 would not be a valid position.
  if (const int i = SysSetSelected(optGoodsPriceCalcType); i >= 0) set("GoodsPriceCalcType", QString::number(i));
  if (const int i = SysSetSelected(optImgSaveMode); i >= 0) set("ImgSaveMode", QString::number(i));
  set("ServerFTP", txtServerFTP->text());
  set("ServerHTTP", txtServerHttp->text());
  set("FtpUser", txtFtpUser->text());
  set("FtpPwd", txtFtpPwd->text());
  set("ImgPath", QString::number(cmbImgPath->currentIndex()));
  set("ServerSharePath", txtServerSharePath->text());
  set("UseServerShare", SysSetCheckText(chkUseServerShare));
  set("FileSaveToDB", SysSetCheckText(chkFileSaveDB));
}

// Runs the three saving steps independently: a failure in one does not keep the others from
// running. Returns true only when none failed.
bool dlgSysSet::Apply() {
  QStringList failures;
  // 1.
  if (!SaveDBSetIni()) failures << QStringLiteral("SysInfo.ini [DBSet]");
  // 2.
  CaughtError err;
  // SaveSysSetting stops at its first error, so it adds at most one line to the message; the error
  // is logged as well.
  if (!TryRun([&] { SaveSysSetting(); }, &err)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("SaveSysSetting"), QStringLiteral("ndParent"), err.description);
    failures << err.description;
  }
  // 3.
  bool fontSaved = false;
  // The font size is stored apart from SaveSysSetting, so it is kept even when that method stopped
  // early. An error inside the call leaves fontSaved false and counts as a failure.
  ResumeNext([&] { fontSaved = mdlReg::SaveSettingValue(QStringLiteral("grdFontSize"), cmbFontSize->currentText()); });
  if (!fontSaved) failures << QStringLiteral("选项grdFontSize无法保存");
  if (failures.isEmpty()) return true;
  MsgBox(QStringLiteral("系统选项保存失败，部分设置没有保存！\n") + failures.join(QLatin1Char('\n')), vbExclamation);
  return false;
}

// The result is not needed here: Apply has already shown its message, and the window stays open
// either way.
void dlgSysSet::cmdApply_Click() { Apply(); }

void dlgSysSet::cmdOK_Click() {
  // A failed save keeps the dialog open, with what the user entered.
  if (Apply()) Unload();
}

// Closes without saving, but does not take back what an earlier Apply or a folder choice has
// already stored.
void dlgSysSet::cmdCancel_Click() { Unload(); }

void dlgSysSet::Unload() {
  // A second call does nothing once closeEvent has run, for example while the dialog still waits
  // for deletion.
  if (unloaded_) return;
  close();
}

void dlgSysSet::closeEvent(QCloseEvent* event) {
  // Every way out (buttons, close box, Escape) unloads the same way: only the position is kept.
  if (!unloaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  // Marks the window as gone before it is deleted; ShowSysSet relies on this to make a new one,
  // and a second close event does not save the position again.
  unloaded_ = true;
  // Accepted here without calling the base class, because QDialog::closeEvent calls reject(),
  // which in this class calls close() again.
  event->accept();
}

// Escape arrives here; turning it into close() sends it through closeEvent, where the position is
// saved and unloaded_ is set.
void dlgSysSet::reject() { close(); }
