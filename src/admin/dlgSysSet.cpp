/*
 * Edits the system options on a stack of pages chosen from a tree. Most options are rows of one
 * table that ties a control to a setting and its store: loading copies the values held in memory
 * into the controls, and Apply writes the controls back and then reloads memory from the stores.
 * Connection data, colours, fonts, folders and printers have code of their own. ShowSysSet creates
 * the dialog, loads it and shows it only if the administrator test has not closed it. Lists must
 * be filled before the table is loaded, because its rows select entries in them.
 */
#include "admin/dlgSysSet.h"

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
#include <algorithm>
#include <memory>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/SysQuery.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "common/mdlString.h"
#include "grid/mdlColor.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/os/Printers.h"
#include "platform/os/clsPrint.h"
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
#include "system/VenueBilling.h"

namespace {

// The node key where the caption-language pass looks for it; the tag beside it.
constexpr int kSysSetNodeRole = mdlReg::kItemKeyRole;
constexpr int kSysSetTagRole = mdlReg::kItemKeyRole + 1;  // -1 group node, else the page number

// The write error of a store: Apply reports it and does not look successful.
constexpr int kSysSetWriteError = VbErr::PathFileAccess;

// The record of a trapped error, with the error's own number.
void SysSetLogError(const QObject* source, const QString& proc, const QString& context, const CaughtError& err) {
  // The error's number is kept in the current error; the log call itself passes only the
  // description.
  mdlFile::SetCurrentError(err.number, err.description);
  mdlFile::WriteErrorLog(source, proc, context, err.description);
}

const QString& SysSetDBSet() {
  static const QString s = QStringLiteral("DBSet");
  return s;
}

// A null box counts as not checked.
int SysSetChecked(const QCheckBox* box) { return box && box->isChecked() ? 1 : 0; }

// The number at the start of a text box as decimal text; empty or non-numeric text gives "0".
QString SysSetNumberText(const QLineEdit* box) {
  // Val reads the leading number, so "12abc" gives "12". Up to 15 significant digits are kept;
  // from 1e15 on the text turns to exponent form.
  return QString::number(vb::Val(box ? box->text() : QString()), 'g', 15);
}

// An option of the settings layer; a failed write is an error of the save.
void SysSetSaveOption(const QString& name, const QVariant& value) {
  if (!mdlReg::SaveSettingValue(name, value))
    RaiseError(kSysSetWriteError, QStringLiteral("选项") + name + QStringLiteral("无法保存"));
}

// Opens the ini file on first use and keeps it in gSysIni, so that loading and saving work through
// the same object.
std::shared_ptr<clsIniFile> SysSetIni() {
  if (!gSysIni) {
    gSysIni = std::make_shared<clsIniFile>();
    gSysIni->SpecifyIni(AppFile(QStringLiteral("SysInfo.ini")), true);
  }
  return gSysIni;
}

// These two modules have the kitchen printing page: its tree node is added and its controls are
// filled for them alone.
bool SysSetIsVenueModule() { return gSoftID == 21 || gSoftID == 22; }

// ---- the options table ------------------------------------------------------------------------
// Each row ties one control (by its name) to one setting in one store. Loading shows the value
// the system holds in memory; Apply writes the control's value back. A new option is one row.

enum class SysSetStore {
  Option,        // the settings layer (mdlReg)
  ModuleOption,  // the same, the module number appended to the name ("ShowRemind17")
  DBSetIni,      // "SysInfo.ini" [DBSet]
  Parm,          // the data file's parameters (Pub_ParmSet)
};

enum class SysSetKind {
  Flag,       // a check box: 1 or 0
  Text,       // a text box, as typed
  Number,     // a text box, its leading number
  Index,      // a group of option buttons: the selected one's index (nothing when none is)
  ComboText,  // a drop-down list's text
  ComboIndex  // a drop-down list's position
};

// The control name must equal the object name given to the widget. The value is fetched through a
// function so that it is read when the page loads, not when the table is built.
struct SysSetRow {
  const char* control;
  const char* setting;
  SysSetStore store;
  SysSetKind kind;
  QVariant (*loaded)();  // the value the system holds
};

using S = SysSetStore;
using K = SysSetKind;

// In the order Apply writes them.
const SysSetRow kSysSetRows[] = {
    {"chkShowRemind", "ShowRemind", S::ModuleOption, K::Flag, [] { return QVariant(gSet.ShowRemind); }},
    {"chkRemindMinutes", "ShowRemindMinutesFlag", S::ModuleOption, K::Flag,
     [] { return QVariant(gSet.ShowRemindMinutesFlag); }},
    {"txtRemindMinutes", "RemindMinutes", S::ModuleOption, K::Text,
     [] { return QVariant(QString::number(gSet.RemindMinutes)); }},
    {"chkShowSysIcon", "ShowSysIcon", S::Option, K::Flag, [] { return QVariant(gSet.ShowSysIcon); }},
    {"optVersion", "DBType", S::DBSetIni, K::Index, [] { return QVariant(gSys.DBType == 1 ? 1 : 0); }},
    {"optEnter", "KeyEnter", S::Option, K::Index, [] { return QVariant(gSet.KeyEnter); }},
    {"chkAllowAppend", "KeyDownAppend", S::Option, K::Flag, [] { return QVariant(gSet.KeyDownAppend); }},
    {"cmbCK", "DftCK", S::Option, K::ComboText, [] { return QVariant(gSet.DftCK); }},
    {"cmbDept", "CurDept", S::Option, K::ComboText, [] { return QVariant(gSet.CurDept); }},
    {"chkAutoCKTip", "AutoCKTip", S::Option, K::Flag, [] { return QVariant(gSet.AutoCKTip); }},
    {"chkAutoLog", "AutoLog", S::Option, K::Flag, [] { return QVariant(gSet.AutoLog); }},

    {"chkNeedAudit", "NeedAudit", S::Parm, K::Flag, [] { return QVariant(gParm.NeedAudit); }},
    {"chkAuditSame", "AuditSame", S::Parm, K::Flag, [] { return QVariant(gParm.AuditSame); }},
    {"chkAllowSameMakeOrder", "AllowSameMakeOrder", S::Parm, K::Flag, [] { return QVariant(gParm.AllowSameMakeOrder); }},
    {"chkAllowFKCJZ", "AllowFKCJZ", S::Parm, K::Flag, [] { return QVariant(gParm.AllowFKCJZ); }},
    {"chkAllowZeroKC", "AllowZeroKC", S::Parm, K::Flag, [] { return QVariant(gParm.AllowZeroKC); }},
    {"chkTHAutoCalcDD", "THAutoCalcDD", S::Parm, K::Flag, [] { return QVariant(gParm.THAutoCalcDD); }},
    {"chkAutoBuildLLD", "AutoBuildLLD", S::Parm, K::Flag, [] { return QVariant(gParm.AutoBuildLLD); }},
    {"txtCess", "Cess", S::Parm, K::Text, [] { return QVariant(QString::number(gParm.Cess, 'g', 15)); }},
    {"chkOnlySeeMe", "OnlySeeMe", S::Parm, K::Flag, [] { return QVariant(gParm.OnlySeeMe); }},
    {"chkYYCheck", "YYCheck", S::Parm, K::Flag, [] { return QVariant(gParm.YYCheck); }},
    {"chkDelState", "DelState", S::Parm, K::Flag, [] { return QVariant(gParm.DelState); }},
    {"chkPrintOne", "PrintOne", S::Parm, K::Flag, [] { return QVariant(gParm.PrintOne); }},
    {"chkPrintFlagAuth", "PrintFlagAuth", S::Parm, K::Flag, [] { return QVariant(gParm.PrintFlagAuth); }},
    {"chkUseSysGDept", "UseSysUGruopDept", S::Parm, K::Flag, [] { return QVariant(gSys.UseSysUGruopDept); }},
    {"chkMergeDeptGroup", "MergeDeptGroup", S::Parm, K::Flag, [] { return QVariant(gSys.MergeDeptGroup); }},
    {"chkUseDftDept", "UseDftDept", S::Parm, K::Flag, [] { return QVariant(gSys.UseDftDept); }},
    {"chkOnlySeeDept", "OnlySeeDept", S::Parm, K::Flag, [] { return QVariant(gSys.OnlySeeDept); }},
    {"chkOnlyOperMe", "OnlyOperMe", S::Parm, K::Flag, [] { return QVariant(gSys.OnlyOperMe); }},
    {"chkPrintExec", "PrintExec", S::Parm, K::Flag, [] { return QVariant(gParm.PrintExec); }},
    {"cmbBarCodeMode", "StrBarCodeMode", S::Parm, K::ComboText, [] { return QVariant(gParm.StrBarCodeMode); }},
    {"txtSoftVerDB", "SoftVerDB", S::Parm, K::Number, [] { return QVariant(QString::number(gParm.SoftVerDB)); }},
    {"txtSoftVerPath", "SoftVerPath", S::Parm, K::Text, [] { return QVariant(gParm.SoftVerPath); }},
    {"txtSoftVerUser", "SoftVerUser", S::Parm, K::Text, [] { return QVariant(gParm.SoftVerUser); }},
    {"txtSoftVerPwd", "SoftVerPwd", S::Parm, K::Text, [] { return QVariant(gParm.SoftVerPwd); }},
    {"txtZDDays", "ZDDays", S::Parm, K::Number, [] { return QVariant(QString::number(gParm.ZDDays)); }},
    {"txtWHDays", "WHDays", S::Parm, K::Number, [] { return QVariant(QString::number(gParm.WHDays)); }},
    {"chkUseZRDaysLY", "UseZRDaysLY", S::Parm, K::Flag, [] { return QVariant(gParm.UseZRDaysLY); }},
    {"chkUseZRDaysWH", "UseZRDaysWH", S::Parm, K::Flag, [] { return QVariant(gParm.UseZRDaysWH); }},
    {"txtMoneyDecimalLen", "MoneyLen", S::Parm, K::Number, [] { return QVariant(QString::number(gParm.MoneyLen)); }},
    {"txtAmountDecimalLen", "AmountLen", S::Parm, K::Number, [] { return QVariant(QString::number(gParm.AmountLen)); }},
    {"optGoodsPriceCalcType", "GoodsPriceCalcType", S::Parm, K::Index, [] { return QVariant(gParm.GoodsPriceCalcType); }},
    {"optImgSaveMode", "ImgSaveMode", S::Parm, K::Index, [] { return QVariant(gParm.ImgSaveMode); }},
    {"txtServerFTP", "ServerFTP", S::Parm, K::Text, [] { return QVariant(gParm.ServerFTP); }},
    {"txtServerHttp", "ServerHTTP", S::Parm, K::Text, [] { return QVariant(gParm.ServerHTTP); }},
    {"txtFtpUser", "FtpUser", S::Parm, K::Text, [] { return QVariant(gParm.FtpUser); }},
    {"txtFtpPwd", "FtpPwd", S::Parm, K::Text, [] { return QVariant(gParm.FtpPwd); }},
    {"cmbImgPath", "ImgPath", S::Parm, K::ComboIndex, [] { return QVariant(gParm.ImgPath); }},
    {"txtServerSharePath", "ServerSharePath", S::Parm, K::Text, [] { return QVariant(gParm.ServerSharePath); }},
    {"chkUseServerShare", "UseServerShare", S::Parm, K::Flag,
     [] { return QVariant(vb::Val(gParm.UseServerShare) != 0 ? 1 : 0); }},
    {"chkFileSaveDB", "FileSaveToDB", S::Parm, K::Flag, [] { return QVariant(gParm.FileSaveToDB); }},
};

// The controls of a row: one, or the members of a control array in the order of their index.
QList<QWidget*> SysSetControls(const QWidget* dlg, const char* name) {
  // Searches at all depths, so it does not matter on which page or in which frame a control sits.
  // Members of a control array share one name and differ in their "Index" property; a control
  // without it counts as 0, and the stable sort leaves equals in the order found.
  QList<QWidget*> found = dlg->findChildren<QWidget*>(QString::fromLatin1(name));
  std::stable_sort(found.begin(), found.end(), [](const QWidget* a, const QWidget* b) {
    return a->property("Index").toInt() < b->property("Index").toInt();
  });
  return found;
}

// Shows a row's value in its controls (every member of a control array of check boxes).
void SysSetLoadRow(const QWidget* dlg, const SysSetRow& row) {
  const QList<QWidget*> controls = SysSetControls(dlg, row.control);
  // Fetched once per row and converted below to what the kind of control needs.
  const QVariant value = row.loaded();
  switch (row.kind) {
    case K::Flag:
      for (QWidget* w : controls)
        if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(value.toInt() != 0);
      break;
    case K::Text:
    case K::Number:
      for (QWidget* w : controls)
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(value.toString());
      break;
    case K::Index:
      // An index outside the group changes nothing: with two buttons, a value of 2 leaves the
      // selection as it was.
      if (const int i = value.toInt(); i >= 0 && i < controls.size())
        if (auto* button = qobject_cast<QRadioButton*>(controls[i])) button->setChecked(true);
      break;
    case K::ComboText:
      // A list that is not editable keeps its selection when the text is not among its entries, so
      // the entries must have been added before this runs.
      for (QWidget* w : controls)
        if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentText(value.toString());
      break;
    case K::ComboIndex:
      // A stored position beyond the end of the list is passed over and the current entry stays.
      for (QWidget* w : controls)
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && value.toInt() >= 0 && value.toInt() < combo->count())
          combo->setCurrentIndex(value.toInt());
      break;
  }
}

// A row's value as its controls hold it; a null value when there is nothing to store (no
// option button of a group selected). A control array of check boxes is read at its first.
QVariant SysSetRowValue(const QWidget* dlg, const SysSetRow& row) {
  const QList<QWidget*> controls = SysSetControls(dlg, row.control);
  // The null value tells the save loops to skip the row, so what is stored stays untouched.
  if (controls.isEmpty()) return {};
  QWidget* first = controls.first();
  // The kind must match the class of the control: for text and list kinds the result of the cast
  // is used without a test.
  switch (row.kind) {
    case K::Flag:
      return SysSetChecked(qobject_cast<QCheckBox*>(first));
    case K::Text:
      return qobject_cast<QLineEdit*>(first)->text();
    case K::Number:
      return SysSetNumberText(qobject_cast<QLineEdit*>(first));
    case K::Index:
      for (int i = 0; i < controls.size(); ++i)
        if (auto* button = qobject_cast<QRadioButton*>(controls[i]); button && button->isChecked()) return i;
      // No button selected is not the same as the first one selected; returning 0 here would
      // overwrite the stored choice.
      return {};
    case K::ComboText:
      // Trimmed, unlike a text box, whose text is stored as typed.
      return vb::Trim(qobject_cast<QComboBox*>(first)->currentText());
    case K::ComboIndex:
      return qobject_cast<QComboBox*>(first)->currentIndex();
  }
  return {};
}

}  // namespace

// The check boxes and option buttons are connected by clicked, which only the user triggers. Code
// that sets them, as loading does, must call the handler itself to bring the page in line.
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
  // The index is captured by value, so each box reports its own position in the array.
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
  connect(grdColor, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdColor_BeforeEdit(row, col, cancel); });
  connect(grdColor, &FlexGrid::CellButtonClick, this,
          [this](int row, int col) { grdColor_CellButtonClick(row, col); });
  connect(grdColor, &FlexGrid::ValidateEdit, this, [](int, int, bool& cancel) { cancel = true; });
  connect(grdPrint, &FlexGrid::BeforeEdit, this,
          [this](int row, int col, bool& cancel) { grdPrint_BeforeEdit(row, col, cancel); });
  // The filter sees a key before the box does, which lets eventFilter drop it.
  txtAmountDecimalLen->installEventFilter(this);
  txtMoneyDecimalLen->installEventFilter(this);
}

dlgSysSet::~dlgSysSet() = default;

// Keeps one dialog at a time: an open one is brought to the front, otherwise a new one is created,
// loaded and shown.
dlgSysSet* dlgSysSet::ShowSysSet(QWidget* owner) {
  static QPointer<dlgSysSet> open;
  // A closed dialog is deleted a little later by the event loop, so the pointer can still be set.
  // IsUnloaded prevents such a dialog from being shown again.
  if (open && !open->IsUnloaded()) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  open = new dlgSysSet(owner);
  open->setAttribute(Qt::WA_DeleteOnClose);
  open->Form_Load();
  // Form_Load closes the dialog when the user is refused; showing it after that would undo the
  // refusal. The caller may then receive a dialog that is already closed.
  if (open && !open->IsUnloaded()) {
    open->show();
    open->raise();
    open->activateWindow();
  }
  return open;
}

// A key given is remembered and stored; an empty one fetches the stored key. The page itself is
// not turned here.
void dlgSysSet::Init(const QString& strKey) {
  if (!strKey.isEmpty()) {
    mstrCurSysKey = strKey;
    ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("SysKey"), strKey); });
  } else {
    ResumeNext([&] { mstrCurSysKey = mdlReg::GetSettingValue(QStringLiteral("SysKey"), QString()).toString(); });
  }
}

// Changes the key in memory only; it reaches the settings with the next Apply.
void dlgSysSet::SetParm(bool /*bShowNav*/, const QString& strKey) { mstrCurSysKey = strKey; }

// ---- loading --------------------------------------------------------------------------------

void dlgSysSet::Form_Load() {
  // Cleared first, because AdminCheck may unload the dialog during this load and ShowSysSet reads
  // the flag afterwards.
  unloaded_ = false;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // 2. The bar-code layouts (the stored one is chosen with the options table); the upgrade
        // frame stays hidden.
        cmbBarCodeMode->clear();
        cmbBarCodeMode->addItems({QStringLiteral("FFWWWWWNNNNNC"), QStringLiteral("FFWWWWWEEEEEC"),
                                  QStringLiteral("FWWWWWWNNNNNC"), QStringLiteral("FFWWWWWNNNNNEEEEEC"),
                                  QStringLiteral("FFWWWWWEEEEENNNNNC")});
        FrameSoftVer->setVisible(false);
        // 3.
        mdlColor::InitSetting(grdColor);
        // 4.
        InitSetting();
        // 5.
        mdlReg::RestoreFormPosition(this, false);
        // 6.
        mdlSystem::LoadFontSizeCombo(cmbFontSize);
        // The font size is no row of the options table: it is read here, with 14 when nothing is
        // stored, and written separately by Apply.
        cmbFontSize->setCurrentText(mdlReg::GetSettingValue(QStringLiteral("grdFontSize"), 14).toString());
        // 7.
        if (!AdminCheck()) return;
        // 8.
        FrameFTP->setVisible(false);
        mdlReg::ApplyFormLanguage(this, objectName(), windowTitle());
      },
      &err);
  if (!ran) SysSetLogError(this, QStringLiteral("Form_Load"), QString(), err);
}

// Either rights item failing is enough to refuse. The user is told and the dialog closed before
// false comes back, so the caller has to stop there.
bool dlgSysSet::AdminCheck() {
  bool refused = false;
  ResumeNext([&] { refused = mdlRights::IsNotValidOper(1249, 1) || mdlRights::IsNotValidOper(1073, 1); });
  if (!refused) return true;
  MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
         vbExclamation);
  Unload();
  return false;
}

// Runs as one block: an error skips the steps that are left and is logged, and the dialog still
// opens with what was filled so far.
void dlgSysSet::InitSetting() {
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // 2 to 4. The page to show.
        mstrCurSysKey = mdlReg::GetSettingValue(QStringLiteral("SysKey"), QStringLiteral("01K")).toString();
        // The tree has to exist before the stored key can be looked up in it.
        BuildTree();
        if (IsExistNodeKey(mstrCurSysKey)) {
          QTreeWidgetItem* node = NodeOfKey(mstrCurSysKey);
          treeNavigate->setCurrentItem(node);
          // Making a node current in code does not raise itemClicked, so the handler is called
          // directly to turn the page and set the caption.
          treeNavigate_NodeClick(node);
        } else if (QTreeWidgetItem* first = NodeOfKey(QStringLiteral("01K"))) {
          // A key without a node (the printing page outside the venue modules): the first page
          // of the tree.
          treeNavigate->setCurrentItem(first);
          treeNavigate_NodeClick(first);
        }
        // 5. Default folders.
        FillFilePaths();
        // 6. Connection (the edition is a row of the options table).
        txtServer->setText(
            SysSetIni()->ReadStringEx(SysSetDBSet(), QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")));
        // The login and database name come from the connection in use, while the server comes from
        // the ini file. After an Apply without a restart the two can therefore differ in age.
        txtUserName->setText(gSys.DBUser);
        txtPwd->setText(gSys.DBPwd);
        txtDBName->setText(gSys.DBProj);
        // 8. Venue billing, shown only.
        for (int i = 0; i < txtJF.size(); ++i) txtJF[i]->setText(VenueBillingTexts[static_cast<size_t>(i)]);
        for (int i = 0; i < chkJF.size(); ++i) chkJF[i]->setChecked(VenueBillingFlags[static_cast<size_t>(i)] != 0);
        // 9. Consumption defaults.
        mdlSystem::LoadCmbList(cmbCK, QStringLiteral("CKSet"), true);
        mdlSystem::LoadCmbList(cmbDept, QStringLiteral("DepartMent"), true);
        // The price type is handled outside the options table because saving it has a special
        // case: an empty list must keep the stored position.
        mdlSystem::LoadCmbList(cmbDftPriceType, QStringLiteral("DftPriceType"), true);
        if (gSet.DftPriceType >= 0 && gSet.DftPriceType < cmbDftPriceType->count())
          cmbDftPriceType->setCurrentIndex(gSet.DftPriceType);
        // 10. The lists of the parameters, then every control of the options table (reminders,
        // tray, keys, edition, consumption defaults, parameters).
        cmbImgPath->clear();
        // The position in this list is what ImgPath stores, for example 3 for "ID/材料类别".
        // Reordering or inserting entries would change the meaning of values already stored; new
        // ones belong at the end.
        cmbImgPath->addItems({QStringLiteral("材料类别"), QStringLiteral("姓名/材料类别"), QStringLiteral("姓名_出生日期"),
                              QStringLiteral("ID/材料类别"), QStringLiteral("材料类别/ID")});
        // Comes after the lists above are filled, since a row can only select an entry that is
        // there.
        for (const SysSetRow& row : kSysSetRows) SysSetLoadRow(this, row);
        // Loading set the edition button without a click, so the connection frame is shown or
        // hidden here.
        optVersion_Click();
        // 11. Kitchen printing, venue modules only.
        if (SysSetIsVenueModule()) FillPrintPage();
        // 12. The node texts are translatable too.
        mdlReg::ApplyFormLanguage(treeNavigate, objectName() + treeNavigate->objectName(),
                                  QStringLiteral("系统选项-操作导航"));
      },
      &err);
  if (!ran) SysSetLogError(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"), err);
}

// Group nodes carry the tag -1 and have no page. For the others the key names the page: node "01K"
// belongs to the widget "Page01K". A key added here needs a page of that name.
void dlgSysSet::BuildTree() {
  treeNavigate->clear();
  // Without a parent the node becomes a top-level group.
  auto add = [this](QTreeWidgetItem* parent, const QString& key, const QString& text, int tag) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeNavigate);
    node->setText(0, text);
    node->setData(0, kSysSetNodeRole, key);
    node->setData(0, kSysSetTagRole, tag);
    return node;
  };
  QTreeWidgetItem* general = add(nullptr, QStringLiteral("0K"), QStringLiteral("常规选项"), -1);
  // The stock and bill options and the page of the default warehouse have nodes, so that the
  // refusal of negative stock can send the user to a page the tree reaches.
  add(general, QStringLiteral("01K"), QStringLiteral("进销存"), 1);
  add(general, QStringLiteral("04K"), QStringLiteral("常规设置"), 4);
  add(general, QStringLiteral("02K"), QStringLiteral("文件设置"), 2);
  add(general, QStringLiteral("03K"), QStringLiteral("颜色设置"), 3);
  QTreeWidgetItem* advanced = add(nullptr, QStringLiteral("1K"), QStringLiteral("高级选项"), -1);
  add(advanced, QStringLiteral("07K"), QStringLiteral("版本设置"), 7);
  // Without this node a stored key "08K" is not found, and InitSetting falls back to "01K".
  if (SysSetIsVenueModule()) add(advanced, QStringLiteral("08K"), QStringLiteral("打印设置"), 8);
  general->setExpanded(true);
  advanced->setExpanded(true);
}

// Walks the whole tree, groups included, and returns the first match, or null when the key has no
// node.
QTreeWidgetItem* dlgSysSet::NodeOfKey(const QString& key) const {
  for (QTreeWidgetItemIterator it(treeNavigate); *it; ++it)
    if ((*it)->data(0, kSysSetNodeRole).toString() == key) return *it;
  return nullptr;
}

bool dlgSysSet::IsExistNodeKey(const QString& key) const { return NodeOfKey(key) != nullptr; }

void dlgSysSet::ShowPageOfKey(const QString& key) {
  // Only direct children of the page stack count as pages. A key without a page leaves the shown
  // page as it is.
  if (auto* page = TabMain->findChild<QWidget*>(QStringLiteral("Page") + key, Qt::FindDirectChildrenOnly))
    TabMain->setCurrentWidget(page);
}

QString dlgSysSet::ShownPageKey() const {
  const QString name = TabMain->currentWidget() ? TabMain->currentWidget()->objectName() : QString();
  // The reverse of ShowPageOfKey: dropping the four letters of "Page" turns "Page07K" into "07K".
  // A name that does not end in K gives an empty key.
  return name.endsWith(QLatin1Char('K')) ? name.mid(4) : QString();
}

void dlgSysSet::treeNavigate_NodeClick(QTreeWidgetItem* node) {
  // A click on a group heading keeps the current page.
  if (!node || node->data(0, kSysSetTagRole).toInt() == -1) return;
  const QString key = node->data(0, kSysSetNodeRole).toString();
  ShowPageOfKey(key);
  lblCaption->setText(node->text(0));
  // Apply stores this key as "SysKey", so the dialog next opens on the page last chosen before
  // saving.
  mstrCurSysKey = key;
}

void dlgSysSet::FillFilePaths() {
  // Cuts the grid back to its heading rows, so that filling it again does not double the list.
  grdFilePath->SetRows(grdFilePath->FixedRows());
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
    // The option name travels with the row; grdFilePath_CellButtonClick stores a chosen folder
    // under it without having to know which row it is.
    grdFilePath->SetRowData(row, QString::fromLatin1(r.option));
  }
}

// Fills the printer choices first and the goods groups second. An error raised here ends
// InitSetting, whose TryRun logs it.
void dlgSysSet::FillPrintPage() {
  chkPrintByType->setChecked(gSet.PrintByType != 0);
  clsPrint::Instance().LoadCmbPrint(cmbPrint[0]);
  clsPrint::Instance().LoadCmbPrint(cmbPrint[1]);
  lblNoPrinter->setVisible(!clsPrint::Instance().HasPrinters());
  // Selected only after both lists were loaded, for the same reason as the rows of the options
  // table.
  cmbPrint[0]->setCurrentText(gSet.PrinterDftNamePre);
  cmbPrint[1]->setCurrentText(gSet.PrinterDftNameAfter);
  chkPrintAfter->setChecked(gSet.PrintAfter != 0);
  // setChecked raises no click, so the frames that depend on the box are adjusted by hand.
  chkPrintAfter_Click();
  // From here on the controls above hold stored values and SaveSysSetting may write them back. It
  // is set before the groups are read: if that fails, the grid has no data rows and the save
  // updates no group.
  printPageFilled_ = true;

  grdPrint->SetRows(grdPrint->FixedRows());
  const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
  grdPrint->SetColComboList(printCol, Printers::CmbListString());
  const QString dftPrinter = Printers::DefaultPrinterName();
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_CJGroup Order By OrderNo"));
  if (!rs) RaiseError(VbErr::AdoBadArgument, gSys.DB->LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    grdPrint->AddItem(QString());
    const int row = grdPrint->Rows() - 1;
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("ID")), vb::CStr(rs->Value(QStringLiteral("ID"))));
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("Code")), vb::CStr(rs->Value(QStringLiteral("Code"))));
    grdPrint->SetTextMatrix(row, grdPrint->ColIndex(QStringLiteral("Name")), vb::CStr(rs->Value(QStringLiteral("Name"))));
    const QString stored = vb::CStr(rs->Value(QStringLiteral("DftPrint")));
    // A group without a printer shows the default one. As the save writes what the grid shows, an
    // Apply in module 22 then stores that printer for the group.
    grdPrint->SetTextMatrix(row, printCol, stored.isEmpty() ? dftPrinter : stored);
  }
  rs->Close();
}

// ---- page events ----------------------------------------------------------------------------

void dlgSysSet::optVersion_Click() {
  // Button 1 is the server edition; server, login and connection test matter only there.
  const bool server = optVersion[1]->isChecked();
  frameConnect->setVisible(server);
  cmdTest->setVisible(server);
}

void dlgSysSet::chkPrintAfter_Click() {
  // With this box checked, the choice of printing by type does not apply and is hidden; its stored
  // value is still saved.
  const bool unified = chkPrintAfter->isChecked();
  framePrintType->setVisible(!unified);
  chkPrintByType->setVisible(!unified);
}

void dlgSysSet::chkAutoCKTip_Click(int index) {
  const bool on = chkAutoCKTip[index]->isChecked();
  // The boxes show one shared setting. Setting them in code raises no click, so this does not call
  // itself again, and saving can read just the first box.
  for (QCheckBox* c : chkAutoCKTip) c->setChecked(on);
}

bool dlgSysSet::eventFilter(QObject* watched, QEvent* event) {
  // The decimals boxes take digits only (Backspace and the cursor keys still work).
  if ((watched == txtAmountDecimalLen || watched == txtMoneyDecimalLen) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Backspace and Delete come with a control character as their text, so the digit test would
    // reject them; the cursor keys have no text at all.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || text.isEmpty()) return false;
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) return false;
    // Returning true swallows the key: the box never receives it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void dlgSysSet::cmdTest_Click() {
  // Tests what is typed in the boxes, saved or not, and stores nothing.
  mdlSystem::TestServerConnection(
      txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text(),
      QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
}

void dlgSysSet::grdFilePath_BeforeEdit(int /*row*/, int col, bool& cancel) {
  // The caption column is fixed; only the folder column may open its editor with the browse
  // button.
  if (col != grdFilePath->ColIndex(QStringLiteral("FilePath"))) cancel = true;
}

void dlgSysSet::grdFilePath_CellButtonClick(int row, int col) {
  // Heading rows carry no option name, so there would be nothing to store the folder under.
  if (col != grdFilePath->ColIndex(QStringLiteral("FilePath")) || row < grdFilePath->FixedRows()) return;
  const QString current = grdFilePath->TextMatrix(row, col);
  const QString chosen = mdlFile::BrowseFolderEx(this, current);
  // No folder chosen, or the same one again, leaves both grid and settings alone.
  if (chosen.isEmpty() || chosen == current) return;
  // An edit still open in the cell is ended before the new path goes in, so that the editor and
  // the cell do not hold different texts.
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

void dlgSysSet::grdColor_CellButtonClick(int row, int col) {
  if (grdColor->IsEditing()) grdColor->FinishEditing(true);
  qint32 color = 0;
  ResumeNext([&] { mdlColor::PickGridColor(grdColor, row, col, color); });
}

void dlgSysSet::grdPrint_BeforeEdit(int /*row*/, int col, bool& cancel) {
  if (col != grdPrint->ColIndex(QStringLiteral("DftPrint"))) cancel = true;
}

void dlgSysSet::cmdSetBackColor_Click() {
  // Passed to ChooseColor as the starting colour and replaced there by the one chosen. When
  // nothing is chosen or the call fails, "chosen" stays false and the old colour remains.
  int color = grdColor->BackColorBkg();
  bool chosen = false;
  ResumeNext([&] { chosen = ChooseColor(color, QStringLiteral("背景颜色")); });
  if (!chosen) return;
  // Entry 9 of the state colours is kept equal to the grid's background, which is set right below.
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
  // Collects the results: one failed key makes the whole answer false, while the remaining keys
  // are still tried.
  bool ok = true;
  auto write = [&](const char* key, const QString& value) {
    // Stays false when WriteString raises an error instead of returning, so both kinds of failure
    // count.
    bool written = false;
    ResumeNext([&] { written = ini->WriteString(SysSetDBSet(), QString::fromLatin1(key), value); });
    ok = ok && written;
  };
  write("DBSource", vb::Trim(txtServer->text()));
  write("DBUser", vb::Trim(txtUserName->text()));
  // Stored encoded, so whatever reads DBPwd back has to decode it first.
  write("DBPwd", mdlString::EncodePwd(vb::Trim(txtPwd->text())));
  write("DBProj", vb::Trim(txtDBName->text()));
  return ok;
}

// Writes the rows in table order and stops at the first failure with an error. Rows written before
// it stay written.
void dlgSysSet::SaveOptionRows() {
  const QString module = QString::number(gSoftID);
  for (const SysSetRow& row : kSysSetRows) {
    // Parameters belong to the data file and are written by SaveParmSet.
    if (row.store == SysSetStore::Parm) continue;
    const QVariant value = SysSetRowValue(this, row);
    // A group with no selected button, or a row without controls, keeps its stored value.
    if (value.isNull()) continue;
    const QString setting = QString::fromLatin1(row.setting);
    if (row.store == SysSetStore::DBSetIni) {
      if (!SysSetIni()->WriteString(SysSetDBSet(), setting, value.toString()))
        RaiseError(kSysSetWriteError, QStringLiteral("SysInfo.ini [DBSet] ") + setting + QStringLiteral("无法保存"));
    } else {
      // Per-module options get the module number, so that modules sharing the settings do not
      // overwrite each other; plain options such as "KeyEnter" keep their name.
      SysSetSaveOption(row.store == SysSetStore::ModuleOption ? setting + module : setting, value);
    }
  }
}

// Writes the stores one after the other and raises an error at the first failure. Nothing is
// rolled back, and the reload at the end is then skipped, so memory keeps the old values until the
// settings are next read.
void dlgSysSet::SaveSysSetting() {
  // 1 to 4, 6, 9: the options of the table; then the page key.
  SaveOptionRows();
  SysSetSaveOption(QStringLiteral("SysKey"), mstrCurSysKey);
  // 5.
  if (!mdlColor::SaveColor(grdColor)) {
    // The database's own message is added when there is one; without a data file the text stands
    // alone.
    const QString reason = gSys.DB ? gSys.DB->LastError() : QString();
    RaiseError(kSysSetWriteError, QStringLiteral("状态颜色无法保存") +
                                      (reason.isEmpty() ? QString() : QStringLiteral("：") + reason));
  }
  // 6. An empty price list (no entries in this data file) keeps the stored choice.
  SysSetSaveOption(QStringLiteral("DftPriceType"),
                   cmbDftPriceType->currentIndex() >= 0 ? cmbDftPriceType->currentIndex() : gSet.DftPriceType);
  // 7. The printing options only where their page was filled: elsewhere the controls are
  // empty and would blank the stored printers.
  if (printPageFilled_) {
    SysSetSaveOption(QStringLiteral("PrintAfter"), SysSetChecked(chkPrintAfter));
    SysSetSaveOption(QStringLiteral("PrintByType"), SysSetChecked(chkPrintByType));
    SysSetSaveOption(QStringLiteral("PrinterDftNamePre"), cmbPrint[0]->currentText());
    SysSetSaveOption(QStringLiteral("PrinterDftNameAfter"), cmbPrint[1]->currentText());
  }
  // 8. The kitchen printer of each goods group.
  if (gSoftID == 22 && printPageFilled_) {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
    const int idCol = grdPrint->ColIndex(QStringLiteral("ID"));
    const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
    for (int row = grdPrint->FixedRows(); row < grdPrint->Rows(); ++row) {
      bool isId = false;
      const qint32 id = vb::CLng(grdPrint->TextMatrix(row, idCol), &isId);
      // Rows whose ID cell holds no number match no record and are passed over.
      if (!isId) continue;
      const QString sql = QStringLiteral("Update Pub_CJGroup Set DftPrint=") + SqlStr(grdPrint->TextMatrix(row, printCol)) +
                          QStringLiteral(" Where ID=") + QString::number(id);
      // One update per group: a failure stops here, with the groups above already changed.
      if (!gSys.DB->Execute(sql, 600)) RaiseError(kSysSetWriteError, gSys.DB->LastError());
    }
  }
  // 10.
  SaveParmSet();
  // 11, 12.
  mdlSystem::LoadSysSetting();
  // Reading back after all the writes puts the new values in force, and the next opening of the
  // dialog shows them, since it loads from memory.
  mdlSystem::LoadParmSet();
  // 13.
  QApplication::processEvents();
}

void dlgSysSet::SaveParmSet() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
  // SetParmValue passes over its own failures and reports them to the error sink; they are
  // picked up here so that the save is not taken for done.
  QString failure;
  // Declared before the new sink is set, because the sink captures it by reference and
  // SetErrorSink returns the replaced sink into it. Passing records on through it keeps the usual
  // error reporting working meanwhile.
  ErrorSink previous;
  previous = SetErrorSink([&](const ErrorRecord& r) {
    // Only the first failure of SetParmValue is kept; errors of other procedures are passed on but
    // do not fail the save.
    if (r.procedure == QLatin1String("SetParmValue") && failure.isEmpty())
      failure = r.description.isEmpty() ? r.context : r.description;
    if (previous) previous(r);
  });
  // Puts the old sink back on every way out, including the RaiseError below. The temporary sink
  // refers to local variables and must not outlive this function.
  struct SinkRestore {
    ErrorSink& sink;
    ~SinkRestore() { SetErrorSink(sink); }
  } restore{previous};

  for (const SysSetRow& row : kSysSetRows) {
    if (row.store != SysSetStore::Parm) continue;
    const QVariant value = SysSetRowValue(this, row);
    if (value.isNull()) continue;
    const QString code = QString::fromLatin1(row.setting);
    mdlSystem::SetParmValue(code, value.toString());
    // Tested after each parameter, so the message names the one that failed and no later ones are
    // written.
    if (!failure.isEmpty()) RaiseError(kSysSetWriteError, code + QStringLiteral(": ") + failure);
  }
}

// Runs its stages independently: a failed ini write does not keep the options or the font size
// from being saved. What failed is gathered into one message, and true means that nothing did.
bool dlgSysSet::Apply() {
  QStringList failures;
  // 1.
  if (!SaveDBSetIni()) failures << QStringLiteral("SysInfo.ini [DBSet]");
  // 2.
  CaughtError err;
  if (!TryRun([&] { SaveSysSetting(); }, &err)) {
    SysSetLogError(this, QStringLiteral("SaveSysSetting"), QStringLiteral("ndParent"), err);
    failures << err.description;
  }
  // 3.
  bool fontSaved = false;
  // Preset to false, so an error swallowed by ResumeNext counts as not saved.
  ResumeNext([&] { fontSaved = mdlReg::SaveSettingValue(QStringLiteral("grdFontSize"), cmbFontSize->currentText()); });
  if (!fontSaved) failures << QStringLiteral("选项grdFontSize无法保存");
  if (failures.isEmpty()) return true;
  MsgBox(QStringLiteral("系统选项保存失败，部分设置没有保存！\n") + failures.join(QLatin1Char('\n')), vbExclamation);
  return false;
}

// The result is not needed: the dialog stays open either way, and Apply has already reported
// failures.
void dlgSysSet::cmdApply_Click() { Apply(); }

void dlgSysSet::cmdOK_Click() {
  // A failed save keeps the dialog open, with what the user entered.
  if (Apply()) Unload();
}

// Drops only what has not been stored yet. An earlier Apply and folders already chosen stay in
// force.
void dlgSysSet::cmdCancel_Click() { Unload(); }

void dlgSysSet::Unload() {
  // Once closed, the dialog is not closed a second time; closeEvent sets the flag and does the
  // actual work.
  if (unloaded_) return;
  close();
}

void dlgSysSet::closeEvent(QCloseEvent* event) {
  // Every way out (buttons, close box, Escape) unloads the same way: only the position is kept.
  if (!unloaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  // ShowSysSet relies on this flag to tell a closed dialog awaiting deletion from an open one. It
  // also keeps the position from being saved twice.
  unloaded_ = true;
  event->accept();
}

// Escape arrives here. The base class would hide the dialog without a close event, so the position
// would not be saved nor the flag set. closeEvent does not call its base version, which would lead
// back here.
void dlgSysSet::reject() { close(); }
