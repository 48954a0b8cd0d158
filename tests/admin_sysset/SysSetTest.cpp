// The system settings window on a temporary installation: page choice, Apply into each of its
// five stores, Cancel, the administrator check and a failed save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/mdlString.h"
#include "grid/mdlColor.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/FlexGrid.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/clsIniFile.h"
#include "admin/dlgSysSet.h"
#include "system/mdlLanguage.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

namespace {

// Fixture around one dialog and the stores it saves to: options in Config.ini, connection keys in
// SysInfo.ini, and the tables Pub_ParmSet, T_Color and Pub_CJGroup. The helpers option, sysInfo,
// parm and scalar read these stores without going through the dialog, so a test compares what was
// really written. The members are public because the free function SysSetExpectFailedSave uses
// them too.
class SysSetTest : public ::testing::Test {
 public:
  // The settings, rights and colours are process-wide, so they are reset first in case an earlier
  // test left something behind. The load calls come last because they need the open database and
  // both ini files.
  SysSetTest() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    mdlRights::ResetRights();
    mdlColor::ResetStateColors();
    // The sink captures this fixture. The destructor must put the old one back, or later errors
    // would be written into a destroyed object.
    oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    // Sends the options to a file in the temporary installation; the tests compare and replace
    // this very file.
    mdlReg::SetSettingIni(install.file(QStringLiteral("Config.ini")));
    gSysIni = std::make_shared<clsIniFile>();
    gSysIni->SpecifyIni(install.file(QStringLiteral("SysInfo.ini")), true);
    gSys.DB = std::make_shared<DataLink>();
    gSys.DB->DBSource = install.dataPath() + QStringLiteral("/qxrecordsData.sys");
    // EXPECT and not ASSERT, because a constructor cannot return early with a fatal failure.
    EXPECT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
    // The module number decides which pages exist and becomes part of some option names, as in
    // "ShowRemind17". Tests for another module change it before they call open().
    gSoftID = 17;
    gSys.UserID = 1;
    // User 1 is the one for whom the refusal test stores a denied right.
    gSys.PermUserID = 1;
    gSys.UserName = QStringLiteral("admin");
    // These values differ from what the Apply test types in, so that test can see that saving
    // leaves the running connection's description alone.
    gSys.DBUser = QStringLiteral("postgres");
    gSys.DBProj = QStringLiteral("qxrecords_mgr");
    mdlSystem::LoadParmSet();
    mdlSystem::LoadSysSetting();
  }
  // The dialog goes first, while the state it works with still exists. Members are destroyed after
  // this body in reverse order of declaration, so the temporary installation is removed last.
  ~SysSetTest() override {
    dlg.reset();
    SetErrorSink(oldSink_);
    mdlRights::ResetRights();
    mdlColor::ResetStateColors();
    mdlReg::ResetRegState();
    ResetSysSettings();
    ResetSysGlobals();
  }

  // Replaces a dialog from an earlier call: the new one is constructed first, then the assignment
  // destroys the old one. Form_Load is called directly and may already have unloaded the dialog on
  // return, as it does for a user without the right. The reference is valid until the next open().
  dlgSysSet& open() {
    dlg = std::make_unique<dlgSysSet>();
    dlg->Form_Load();
    return *dlg;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
  void exec(const QString& sql) { ASSERT_TRUE(gSys.DB->Execute(sql)) << gSys.DB->LastError().toStdString(); }
  QString scalar(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs || rs->Eof()) return QStringLiteral("<none>");
    return rs->Fields(0)->Value().toString();
  }
  QString parm(const QString& code) {
    return scalar(QStringLiteral("Select Value From Pub_ParmSet Where Code='") + code + QStringLiteral("'"));
  }
  QString option(const QString& name) {
    return mdlReg::GetSettingValue(name, QStringLiteral("<none>")).toString();
  }
  // Reads the file itself and not gSysIni, so it shows what was saved to disk.
  QString sysInfo(const QString& key) {
    return IniProfile::ReadString(install.file(QStringLiteral("SysInfo.ini")), QStringLiteral("DBSet"), key,
                                  QStringLiteral("<none>"), 1024);
  }
  // Searches all levels of the tree by the key kept in the item's data, not by its caption. The
  // result is nullptr for a key the current module does not have.
  QTreeWidgetItem* node(const QString& key) {
    for (QTreeWidgetItemIterator it(dlg->treeNavigate); *it; ++it)
      if ((*it)->data(0, mdlReg::kItemKeyRole).toString() == key) return *it;
    return nullptr;
  }
  // The iterator visits a parent before its children, so the list reflects the order in which the
  // tree shows its nodes.
  QStringList nodeKeys() {
    QStringList keys;
    for (QTreeWidgetItemIterator it(dlg->treeNavigate); *it; ++it) keys << (*it)->data(0, mdlReg::kItemKeyRole).toString();
    return keys;
  }
  // Finds a control by object name. Option buttons of one group share a name and differ in their
  // "Index" property; with the default of -1 the first match is taken. A missing control is
  // recorded as a failure and gives nullptr.
  template <class W>
  W* child(const char* name, int index = -1) {
    for (W* w : dlg->findChildren<W*>(QString::fromLatin1(name)))
      if (index < 0 || w->property("Index").toInt() == index) return w;
    ADD_FAILURE() << "no control " << name;
    return nullptr;
  }
  // A file that cannot be opened gives the same empty result as an empty file.
  QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The module's state-colour table with its entries ("ID, ForeColor, BackColor" each), loaded
  // into the colour arrays.
  void makeColorTable(std::initializer_list<const char*> entries) {
    exec("Create Table T_Color (ID INT, ObjID INT, OrderNo INT, Name VARCHAR(50), Name1 VARCHAR(50), "
         "ForeColor INT, BackColor INT, RowOutlineLevel INT)");
    int order = 0;
    // The position in the list becomes OrderNo and part of the name: a second entry "2, 0,
    // 16777215" is stored as ID 2, OrderNo 2, name 状态2, ForeColor 0 and BackColor 16777215.
    for (const char* e : entries) {
      const QStringList v = QString::fromLatin1(e).split(QLatin1Char(','));
      ++order;
      exec(QStringLiteral("Insert Into T_Color Values (%1, 5, %2, '状态%2', '审批', %3, %4, 0)")
               .arg(v[0].trimmed()).arg(order).arg(v[1].trimmed(), v[2].trimmed()));
    }
    // The table name and object number must be set before the load below. The 5 is the ObjID that
    // the Insert above gives to each row.
    gSoft.TableColor = QStringLiteral("T_Color");
    gSoft.ColorObjID = 5;
    mdlColor::InitGridColorDispFromDB();
  }
  // The goods groups of the venue modules.
  void addGroups() {
    // The shipped root row makes way for the venue's own groups.
    exec("Delete From Pub_CJGroup");
    // One group without a printer and one with "Bar", so a test can tell a printer that was kept
    // from one that was never set.
    exec("Insert Into Pub_CJGroup (ID, OrderNo, Code, Name, DftPrint) Values (1, 1, '01', '热菜', '')");
    exec("Insert Into Pub_CJGroup (ID, OrderNo, Code, Name, DftPrint) Values (2, 2, '02', '酒水', 'Bar')");
  }

  // Declared first and therefore destroyed last, after everything that may still use its files.
  TempInstall install;
  std::vector<ErrorRecord> errors;
  ErrorSink oldSink_;
  std::unique_ptr<dlgSysSet> dlg;
};

// ---- pages ----------------------------------------------------------------------------------

TEST_F(SysSetTest, PageChosenByTheRememberedKey) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    int module;
    const char* page;
    const char* caption;
  } cases[] = {
      {nullptr, 17, "01K", "进销存"},  // the default: the stock and bill options
      {"04K", 17, "04K", "常规设置"},  // the default warehouse's page
      {"03K", 17, "03K", "颜色设置"},
      {"07K", 17, "07K", "版本设置"},
      {"08K", 17, "01K", "进销存"},  // the printing node exists only in 21 and 22
      {"08K", 22, "08K", "打印设置"},
      {"99K", 17, "01K", "进销存"},
  };
  // The order of the cases matters: a stored SysKey remains in Config.ini for the following
  // rounds, so the case with nothing stored has to be the first. A key without a node in the
  // current module, such as "08K" in 17 or the unknown "99K", leads to page "01K".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    gSoftID = c.module;
    if (c.stored) mdlReg::SaveSettingValue(QStringLiteral("SysKey"), QString::fromLatin1(c.stored));
    open();
    EXPECT_FALSE(dlg->IsUnloaded());
    EXPECT_EQ(dlg->ShownPageKey(), QString::fromLatin1(c.page));
    EXPECT_EQ(dlg->CurSysKey(), QString::fromLatin1(c.page));
    EXPECT_EQ(dlg->lblCaption->text(), QString::fromUtf8(c.caption));
    // The full list in tree order, so an extra, missing or moved node fails too.
    QStringList expected{"0K", "01K", "04K", "02K", "03K", "1K", "07K"};
    if (c.module == 22) expected << "08K";
    EXPECT_EQ(nodeKeys(), expected);
  }
}

// A click on "1K" selects a node without a page of its own. Page, caption and remembered key must
// all stay at "03K", otherwise Apply would store a key that cannot be shown at the next opening.
TEST_F(SysSetTest, GroupNodesKeepThePageAndApplyRemembersTheLastPageNode) {
  open();
  dlg->treeNavigate_NodeClick(node("03K"));
  dlg->treeNavigate_NodeClick(node("1K"));
  EXPECT_EQ(dlg->ShownPageKey(), "03K");
  EXPECT_EQ(dlg->lblCaption->text(), "颜色设置");
  EXPECT_EQ(dlg->CurSysKey(), "03K");
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(option("SysKey"), "03K");
  // A new dialog has nothing but the stored option to go by, so this checks the way back from
  // Config.ini.
  open();
  EXPECT_EQ(dlg->ShownPageKey(), "03K");
}

// Opens on an installation where no options were saved, so what appears comes from the defaults
// and the shipped data.
TEST_F(SysSetTest, LoadShowsTheDefaults) {
  open();
  EXPECT_FALSE(dlg->chkShowRemind->isChecked());
  EXPECT_FALSE(dlg->chkRemindMinutes->isChecked());
  EXPECT_EQ(dlg->txtRemindMinutes->text(), "10");
  EXPECT_TRUE(dlg->chkShowSysIcon->isChecked());
  EXPECT_TRUE(dlg->chkAutoLog->isChecked());
  EXPECT_TRUE(dlg->optEnter[0]->isChecked());
  EXPECT_TRUE(dlg->chkAutoCKTip[0]->isChecked());
  EXPECT_TRUE(dlg->chkAutoCKTip[1]->isChecked());
  EXPECT_EQ(dlg->txtZDDays->text(), "22");
  EXPECT_TRUE(dlg->optImgSaveMode[0]->isChecked());
  EXPECT_EQ(dlg->cmbBarCodeMode->count(), 5);
  EXPECT_EQ(dlg->cmbFontSize->currentText(), "14");
  // The FTP and upgrade frames are filled but not shown; the connection frame only for the
  // server edition.
  EXPECT_TRUE(dlg->FrameFTP->isHidden());
  // isHidden() tells whether the widget itself was hidden. isVisible() would be no help, because
  // it also depends on the parents being shown and open() does not show the dialog.
  EXPECT_TRUE(dlg->FrameSoftVer->isHidden());
  EXPECT_TRUE(dlg->frameConnect->isHidden());
  EXPECT_EQ(dlg->txtServer->text(), "127.0.0.1");
  // Default folders: one row per option, the option name as row data.
  ASSERT_EQ(dlg->grdFilePath->Rows(), 8);
  // The folder tests address the rows by number: row 5 is the backup folder, and column 2 holds
  // the path.
  EXPECT_EQ(dlg->grdFilePath->RowData(5).toString(), "DftPathBackup");
  EXPECT_EQ(dlg->grdFilePath->TextMatrix(5, 2), gSet.DftPathBackup);
}

TEST_F(SysSetTest, ControlEvents) {
  open();
  // The stock warning is one option shown twice.
  dlg->chkAutoCKTip[1]->click();
  // Both boxes start checked. Each click is made on one box and checked on the other, once for
  // switching off and once for switching on, so both directions of the link are covered.
  EXPECT_FALSE(dlg->chkAutoCKTip[0]->isChecked());
  dlg->chkAutoCKTip[0]->click();
  EXPECT_TRUE(dlg->chkAutoCKTip[1]->isChecked());
  // The edition buttons, under the captions the installation's users know them by, show and
  // hide the connection.
  EXPECT_EQ(dlg->optVersion[0]->text(), "单机版(SQLite)");
  EXPECT_EQ(dlg->optVersion[1]->text(), "网络版(PostgreSQL)");
  dlg->optVersion[1]->click();
  EXPECT_FALSE(dlg->frameConnect->isHidden());
  EXPECT_FALSE(dlg->cmdTest->isHidden());
  dlg->optVersion[0]->click();
  EXPECT_TRUE(dlg->frameConnect->isHidden());
  EXPECT_TRUE(dlg->cmdTest->isHidden());
  // The decimals box takes digits only.
  dlg->txtMoneyDecimalLen->clear();
  for (const QString& key : {QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("5")}) {
    // The key code is 0 and only the text is set, so the filter is tested on the typed character.
    // Of "2", "a", "-" and "5" the box keeps "25".
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(dlg->txtMoneyDecimalLen, &press);
  }
  EXPECT_EQ(dlg->txtMoneyDecimalLen->text(), "25");
}

// ---- Apply ----------------------------------------------------------------------------------

TEST_F(SysSetTest, ApplyWritesOptionsParametersAndConnection) {
  // Puts a distinct value into each store, applies once through the real button, and then checks
  // the files, the database and the values in memory in turn.
  open();
  child<QCheckBox>("chkShowRemind")->setChecked(true);
  child<QLineEdit>("txtRemindMinutes")->setText("30");
  child<QRadioButton>("optEnter", 2)->setChecked(true);
  // The blanks around the name must be gone in the stored option, while those inside a name are
  // not covered here.
  child<QComboBox>("cmbCK")->setCurrentText("  主仓库 ");
  child<QCheckBox>("chkDelState")->setChecked(true);
  child<QLineEdit>("txtCess")->setText("13.5");
  child<QRadioButton>("optGoodsPriceCalcType", 2)->setChecked(true);
  // An empty number box is stored as 0, and in the next line "20天" is stored as 20: the leading
  // digits count and the rest is dropped.
  child<QLineEdit>("txtZDDays")->setText("");
  child<QLineEdit>("txtWHDays")->setText("20天");
  child<QComboBox>("cmbImgPath")->setCurrentIndex(3);
  // The quote would end the SQL string early if it were not escaped when the parameter is saved.
  child<QLineEdit>("txtFtpPwd")->setText("ftp'pw");
  child<QComboBox>("cmbFontSize")->setCurrentText("小四");
  // click() and not setChecked(): only click() emits clicked(), so this works like a choice by the
  // user whichever signal the dialog listens to.
  child<QRadioButton>("optVersion", 1)->click();
  child<QLineEdit>("txtServer")->setText(" 10.0.0.5 ");
  child<QLineEdit>("txtUserName")->setText(" qx ");
  child<QLineEdit>("txtPwd")->setText(" secret");
  child<QLineEdit>("txtDBName")->setText("qx_mgr");
  // The last page node visited; it has to turn up as "07K" in SysKey.
  dlg->treeNavigate_NodeClick(node("07K"));

  child<QPushButton>("cmdApply")->click();
  // Apply saves but leaves the dialog open.
  EXPECT_FALSE(dlg->IsUnloaded());
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();

  // Options, under the module's own names where the Part says so.
  EXPECT_EQ(option("ShowRemind17"), "1");
  EXPECT_EQ(option("RemindMinutes17"), "30");
  EXPECT_EQ(option("KeyEnter"), "2");
  EXPECT_EQ(option("DftCK"), "主仓库");
  EXPECT_EQ(option("SysKey"), "07K");
  EXPECT_EQ(option("grdFontSize"), "小四");
  // The values in memory must follow the saved options at once, without a restart.
  EXPECT_EQ(gSet.ShowRemind, 1);
  EXPECT_EQ(gSet.RemindMinutes, 30);
  EXPECT_EQ(gSet.KeyEnter, 2);
  // Parameters, as text, and read again at once.
  EXPECT_EQ(parm("DelState"), "1");
  EXPECT_EQ(parm("Cess"), "13.5");
  EXPECT_EQ(parm("GoodsPriceCalcType"), "2");
  EXPECT_EQ(parm("ZDDays"), "0");
  EXPECT_EQ(parm("WHDays"), "20");
  // The stored value is the index of the chosen list entry, 3, and not its text.
  EXPECT_EQ(parm("ImgPath"), "3");
  EXPECT_EQ(parm("ImgSaveMode"), "0");
  EXPECT_EQ(parm("FtpPwd"), "ftp'pw");
  EXPECT_EQ(gParm.DelState, 1);
  EXPECT_DOUBLE_EQ(gParm.Cess, 13.5);
  EXPECT_EQ(gParm.ImgPath, 3);
  // The connection keys, trimmed, the password scrambled.
  EXPECT_EQ(sysInfo("DBType"), "1");
  EXPECT_EQ(sysInfo("DBSource"), "10.0.0.5");
  EXPECT_EQ(sysInfo("DBUser"), "qx");
  EXPECT_EQ(sysInfo("DBProj"), "qx_mgr");
  // Typed as " secret", so decoding the stored text also shows that the password was trimmed
  // before it was scrambled.
  EXPECT_EQ(mdlString::DecodePwd(sysInfo("DBPwd")), "secret");
  // The running connection is kept as it is until the next start: gSys still describes it.
  EXPECT_EQ(gSys.DBType, 0);
  EXPECT_EQ(gSys.DBUser, "postgres");
  EXPECT_EQ(gSys.DBSource, QString());

  // A second Apply writes the same again.
  const QByteArray config = fileBytes(install.file(QStringLiteral("Config.ini")));
  // Saving unchanged controls must give the same file byte for byte, so values may not be altered,
  // or keys added, by being saved twice.
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(fileBytes(install.file(QStringLiteral("Config.ini"))), config);
  EXPECT_EQ(parm("Cess"), "13.5");
}

TEST_F(SysSetTest, ApplyStoresStateColours) {
  makeColorTable({"1, 0, 16777215", "2, 0, 16777215"});
  open();
  // One heading row and two entries, so the entry with ID 2 stands in row 2.
  ASSERT_EQ(dlg->grdColor->Rows(), 3);
  ModalDriver modal;
  // The first reply belongs to the button in the grid cell, the second to cmdSetBackColor_Click.
  // Both dialogs have the same title, so only the order decides which colour goes where.
  modal.answerColor(QStringLiteral("背景颜色"), 255);
  modal.answerColor(QStringLiteral("背景颜色"), 0x00FF00);
  dlg->grdColor_CellButtonClick(2, 4);
  dlg->cmdSetBackColor_Click();
  EXPECT_EQ(mdlColor::StateBackColors(9), 0x00FF00);  // in memory at once
  EXPECT_EQ(option("ObjBackColor9"), "<none>");     // stored only by Apply
  ASSERT_TRUE(dlg->Apply());
  // The cell's colour goes into the table, and only into the edited row. The colour set with the
  // other button is number 9 and is saved as an option instead.
  EXPECT_EQ(scalar("Select BackColor From T_Color Where ID=2"), "255");
  EXPECT_EQ(scalar("Select BackColor From T_Color Where ID=1"), "16777215");
  EXPECT_EQ(mdlColor::StateBackColors(2), 255);
  EXPECT_EQ(option("ObjBackColor9"), QString::number(0x00FF00));
}

// Apply writes back what loading showed: colours nobody touched keep their values.
TEST_F(SysSetTest, ApplyKeepsTheLoadedStateColours) {
  // The four colours all differ, so fore and back colours mixed up, or rows exchanged, would show
  // in the stored values.
  makeColorTable({"1, 255, 65280", "2, 16711680, 12632256"});
  open();
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(scalar("Select ForeColor From T_Color Where ID=1"), "255");
  EXPECT_EQ(scalar("Select BackColor From T_Color Where ID=1"), "65280");
  EXPECT_EQ(scalar("Select ForeColor From T_Color Where ID=2"), "16711680");
  EXPECT_EQ(scalar("Select BackColor From T_Color Where ID=2"), "12632256");
  EXPECT_EQ(mdlColor::StateForeColors(1), 255);
  EXPECT_EQ(mdlColor::StateBackColors(2), 12632256);
}

TEST_F(SysSetTest, AFailedColourWriteIsReported) {
  makeColorTable({"1, 0, 16777215"});
  open();
  // The colour table refuses every change from now on.
  exec("Create Trigger T_ColorNoUpdate Before Update On T_Color Begin Select Raise(Abort, 'read only'); End");
  ModalDriver modal;
  // Matched in part, because the message goes on with what failed; the test looks into that text
  // below.
  modal.answer(QStringLiteral("系统选项保存失败"), vbOK, ModalDriver::Contains);
  dlg->cmdOK->click();
  ASSERT_EQ(modal.shown().size(), 1u);
  // The message has to name the store that could not be written, here the state colours.
  EXPECT_TRUE(modal.shown()[0].text.contains(QStringLiteral("状态颜色"))) << modal.shown()[0].text.toStdString();
  EXPECT_FALSE(dlg->IsUnloaded());
  // The record carries the error's own number.
  QFile log(install.file(QStringLiteral("Log/ErrorOper.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // The number in the record must be that of the original failure, so it has to be kept until the
  // record is written.
  EXPECT_TRUE(text.contains(QStringLiteral("SaveSysSetting(ndParent) Err(75):"))) << text.toStdString();
}

TEST_F(SysSetTest, KitchenPrintersByModule) {
  addGroups();
  // Stored and then loaded again with LoadSysSetting, because the fixture's constructor read the
  // options before these two existed.
  mdlReg::SaveSettingValue(QStringLiteral("PrinterDftNamePre"), QStringLiteral("Front"));
  mdlReg::SaveSettingValue(QStringLiteral("PrintAfter"), 1);
  mdlSystem::LoadSysSetting();

  // Module 17 shows no printing page: its Apply keeps the printing options.
  open();
  // The printing controls are not filled in this module. Saving their contents anyway would
  // replace "Front" and "1".
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(option("PrinterDftNamePre"), "Front");
  EXPECT_EQ(option("PrintAfter"), "1");

  // Module 21 fills the page and writes the options, not the groups' printers.
  gSoftID = 21;
  // The dialog reads the module number while loading, so it is opened again after each change of
  // gSoftID.
  open();
  ASSERT_EQ(dlg->grdPrint->Rows(), 3);
  EXPECT_EQ(dlg->cmbPrint[0]->currentText(), "Front");
  EXPECT_TRUE(dlg->chkPrintAfter->isChecked());
  EXPECT_TRUE(dlg->framePrintType->isHidden());
  // The check box and the frame are opposites: the frame is hidden while the box is checked and
  // appears when it is cleared.
  dlg->chkPrintAfter->click();
  EXPECT_FALSE(dlg->framePrintType->isHidden());
  const int printCol = dlg->grdPrint->ColIndex("DftPrint");
  EXPECT_EQ(dlg->grdPrint->TextMatrix(2, printCol), "Bar");
  dlg->grdPrint->SetTextMatrix(2, printCol, "Kitchen");
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(option("PrintAfter"), "0");
  EXPECT_EQ(option("PrinterDftNamePre"), "Front");
  // The grid said "Kitchen" when Apply ran, but module 21 leaves the groups alone, so "Bar" is
  // still stored.
  EXPECT_EQ(scalar("Select DftPrint From Pub_CJGroup Where ID=2"), "Bar");

  // Module 22 writes each group's printer; a name with a quote is stored as it is.
  gSoftID = 22;
  open();
  // Quotes inside and at the end of the name show whether the text is escaped when the group is
  // updated. The column number found for module 21 is used again here.
  dlg->grdPrint->SetTextMatrix(1, printCol, "Chef's 'A'");
  dlg->grdPrint->SetTextMatrix(2, printCol, "Kitchen");
  ASSERT_TRUE(dlg->Apply());
  EXPECT_EQ(scalar("Select DftPrint From Pub_CJGroup Where ID=1"), "Chef's 'A'");
  EXPECT_EQ(scalar("Select DftPrint From Pub_CJGroup Where ID=2"), "Kitchen");
  // The printers must be written into the existing rows; deleting and inserting could change the
  // count.
  EXPECT_EQ(scalar("Select Count(*) From Pub_CJGroup"), "2");
}

TEST_F(SysSetTest, ChosenFolderIsStoredAtOnceAndCancelWritesNothingElse) {
  const QString folder = install.file(QStringLiteral("MyBackup"));
  QDir().mkpath(folder);
  open();
  // Taken before any control is touched, so the comparison at the end covers the whole connection
  // file.
  const QByteArray iniBefore = fileBytes(install.file(QStringLiteral("SysInfo.ini")));
  ModalDriver modal;
  // One reply for each of the two cell buttons below, in the same order: row 5 gets a folder, row
  // 6 is cancelled.
  modal.answerFolder(QString(), folder);
  modal.answerFolder(QString(), QString());  // cancelled: nothing changes
  dlg->grdFilePath_CellButtonClick(5, 2);
  dlg->grdFilePath_CellButtonClick(6, 2);
  EXPECT_EQ(dlg->grdFilePath->TextMatrix(5, 2), folder);
  // Checked without any Apply: a chosen folder is saved by the cell button itself, so Cancel does
  // not take it back.
  EXPECT_EQ(option("DftPathBackup"), folder);
  EXPECT_EQ(option("DftPathLog"), "<none>");

  dlg->chkDelState->setChecked(true);
  dlg->optVersion[1]->click();
  dlg->txtServer->setText("10.1.1.1");
  dlg->treeNavigate_NodeClick(node("07K"));
  dlg->cmdCancel->click();
  EXPECT_TRUE(dlg->IsUnloaded());
  EXPECT_EQ(option("SysKey"), "<none>");
  // Compared with "1" only, so the test does not depend on what value, if any, the shipped data
  // holds for this parameter.
  EXPECT_NE(parm("DelState"), "1");
  EXPECT_EQ(fileBytes(install.file(QStringLiteral("SysInfo.ini"))), iniBefore);
}

// ---- connection test ------------------------------------------------------------------------

TEST_F(SysSetTest, ConnectionTestNamesWhatFailed) {
  open();
  dlg->optVersion[1]->click();
  const QByteArray iniBefore = fileBytes(install.file(QStringLiteral("SysInfo.ini")));
  {
    // Nothing listens on port 1.
    dlg->txtServer->setText(QStringLiteral("127.0.0.1:1"));
    ModalDriver modal;
    // Only the beginning is matched, since the text after the colon is the error message of the
    // failed connection.
    modal.answer(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息："), vbOK,
                 ModalDriver::Contains);
    dlg->cmdTest->click();
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  }
  // Placed in the middle on purpose: the check above needs no server and so runs everywhere, the
  // ones below only with one.
  QX_REQUIRE_PG_SERVER();
  const PgServer server = PgServer::FromEnvironment();
  dlg->txtServer->setText(server.source());
  // Blanks are added around a correct name, so the connection succeeds only if the test button
  // trims its input as saving does.
  dlg->txtUserName->setText(QLatin1Char(' ') + server.user + QLatin1Char(' '));
  dlg->txtPwd->setText(server.password);
  {
    dlg->txtDBName->setText(QStringLiteral(" qx_no_such_db "));
    // Each step has a ModalDriver of its own, so a reply left over from one step cannot answer the
    // box of the next.
    ModalDriver modal;
    modal.answer(QStringLiteral("连接服务器成功，但是数据库 qx_no_such_db 并不存在，建议先创建数据库！"), vbOK);
    dlg->cmdTest->click();
  }
  {
    // This database is created with a PostgreSQL server by default, so no scratch database is
    // needed.
    dlg->txtDBName->setText(QStringLiteral("postgres"));
    ModalDriver modal;
    modal.answer(QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"), vbOK);
    dlg->cmdTest->click();
  }
  // A test stores nothing.
  EXPECT_EQ(fileBytes(install.file(QStringLiteral("SysInfo.ini"))), iniBefore);
}

// Each way gets a new dialog with a changed page and a changed option, two things Apply would have
// written. Finding neither in the options shows that the way out did not save.
TEST_F(SysSetTest, EveryWayOutUnloadsWithoutWriting) {
  const std::pair<const char*, std::function<void(dlgSysSet&)>> ways[] = {
      {"cancel button", [](dlgSysSet& d) { d.cmdCancel->click(); }},
      {"close box", [](dlgSysSet& d) { d.close(); }},
      {"Escape", [](dlgSysSet& d) {
         // Sent to the dialog itself and not to a control, so the result does not depend on which
         // control has the focus.
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&d, &esc);
       }},
  };
  for (const auto& [what, leave] : ways) {
    SCOPED_TRACE(what);
    open();
    dlg->treeNavigate_NodeClick(node("03K"));
    dlg->chkShowRemind->setChecked(true);
    leave(*dlg);
    EXPECT_TRUE(dlg->IsUnloaded());
    EXPECT_EQ(option("SysKey"), "<none>");
    EXPECT_EQ(option("ShowRemind17"), "<none>");
  }
}

// ---- refusals and failures ------------------------------------------------------------------

TEST_F(SysSetTest, UserWhoIsNoAdministratorIsRefused) {
  // The denied right has to be in the dictionary, under its own key, before open(), because the
  // check takes place during Form_Load. The reply to the message is queued before that as well.
  clsPerm refused;
  refused.UserID = 1;
  refused.MsgID = 1249;
  refused.PermString = QStringLiteral("N");
  mdlRights::UserPermDict().insert(refused.key(), refused);
  ModalDriver modal;
  modal.answer(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
               vbOK);
  open();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  // Form_Load itself gave up, so the dialog is unloaded without any button being pressed.
  EXPECT_TRUE(dlg->IsUnloaded());
  EXPECT_EQ(option("SysKey"), "<none>");
  EXPECT_EQ(sysInfo("DBType"), "0");
}

// A store that cannot be written: the user is told, OK keeps the dialog, the re-reads are
// skipped and the error is logged.
void SysSetExpectFailedSave(SysSetTest& t, dlgSysSet& dlg) {
  // Called by both failure tests after they have checked DelState and ShowRemind and broken one
  // store. A free function, it gets the fixture only to find the log file.
  ModalDriver modal;
  modal.answer(QStringLiteral("系统选项保存失败"), vbOK, ModalDriver::Contains);
  dlg.cmdOK->click();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_FALSE(dlg.IsUnloaded());
  // The values in memory stay at 0 although both boxes are checked, even where the option itself
  // had already reached its file.
  EXPECT_EQ(gParm.DelState, 0);
  EXPECT_EQ(gSet.ShowRemind, 0);
  QFile log(t.install.file(QStringLiteral("Log/ErrorOper.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The record carries the error's own number, not 0.
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("SaveSysSetting(ndParent) Err(75):")));
}

TEST_F(SysSetTest, FailedOptionSaveIsReported) {
  open();
  dlg->chkDelState->setChecked(true);
  dlg->chkShowRemind->setChecked(true);
  // The options file's place is taken by a folder: nothing can be written there.
  const QString config = install.file(QStringLiteral("Config.ini"));
  // The file is removed first, since a folder cannot be created while a file of that name exists.
  QFile::remove(config);
  QDir().mkpath(config);
  SysSetExpectFailedSave(*this, *dlg);
  EXPECT_NE(parm("DelState"), "1");  // the writes after the failed one were skipped
}

TEST_F(SysSetTest, FailedParameterSaveIsReported) {
  open();
  dlg->chkDelState->setChecked(true);
  dlg->chkShowRemind->setChecked(true);
  // The options are saved before the parameters, so dropping this table lets the first step
  // succeed and the second fail. What was written before the failure stays, as the last check of
  // this test shows.
  exec("Drop Table Pub_ParmSet");
  SysSetExpectFailedSave(*this, *dlg);
  EXPECT_EQ(option("ShowRemind17"), "1");  // written before the parameters
}

}  // namespace
