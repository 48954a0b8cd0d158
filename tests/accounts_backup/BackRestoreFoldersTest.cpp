/*
 * Drives the backup and restore dialog through its public widgets against the fixture's database.
 * One test closes and reopens the dialog to see that its folder list and selection persist through
 * the settings; the other runs a real backup while a paged recordset is open and then reads
 * further in it. Both rely on the default backup folder set by the test class.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "accounts/dlgBackRestore.h"
#include "fields/mdlFormUtil.h"
#include "support/DialogFixture.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysSetting.h"

namespace {

// The default folder is global state, so the destructor clears it again for later tests.
class BackRestoreFoldersTest : public DialogTest {
 protected:
  BackRestoreFoldersTest() { gSet.DftPathBackup = "/backup"; }
  ~BackRestoreFoldersTest() override { gSet.DftPathBackup.clear(); }
};

}  // namespace

TEST_F(BackRestoreFoldersTest, FoldersAndTheChosenOneAreRememberedBetweenShowings) {
  {
    dlgBackRestore dlg;
    dlg.Init(gSys.DB, 0);
    EXPECT_EQ(itemsOf(dlg.cmbFilePath), QStringList({"/backup"}));
    // Each folder added lands at the front, giving /c, /b, /a, /backup; index 2 below is therefore
    // /a.
    for (const char* f : {"/a", "/b", "/c"}) mdlPublic::AddToComboBoxList(dlg.cmbFilePath, f);
    dlg.cmbFilePath->setCurrentIndex(2);
    dlg.reject();
  }
  struct Case {
    int storedIndex;  // written before the window opens; -2 keeps what the last close stored
    QString selected;
  } cases[] = {
      {-2, "/a"},
      {9, "/backup"},   // past the end: the last folder
      {-1, "/c"},       // nothing chosen: the default folder (listed already) or the first entry
  };
  // Order matters: the first case needs the index left by the block above, while the others
  // overwrite it before their dialog is built.
  for (const Case& c : cases) {
    if (c.storedIndex != -2) mdlReg::SaveSettingValue("BackFilePathIndex", c.storedIndex);
    dlgBackRestore dlg;
    dlg.Init(gSys.DB, 0);
    EXPECT_EQ(itemsOf(dlg.cmbFilePath), QStringList({"/c", "/b", "/a", "/backup"})) << c.storedIndex;
    EXPECT_EQ(dlg.cmbFilePath->currentText(), c.selected) << c.storedIndex;
    dlg.cmbFilePath->setCurrentIndex(dlg.cmbFilePath->findText(c.selected));
    dlg.reject();
  }
}

TEST_F(BackRestoreFoldersTest, OpenListsPageOnAfterABackup) {
  testdb::Exec(*gSys.DB, "Create Table T_Paged (ID INT PRIMARY KEY, Name VARCHAR(20))");
  // The recursion starts at 1 and adds rows while i is below 400, so IDs run from 1 to 400 without
  // gaps.
  testdb::Exec(*gSys.DB, "With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 400) "
                         "Insert Into T_Paged Select i, 'n' || i From n");
  RecordsetPtr list = gSys.DB->OpenRsPaged(QStringLiteral("Select * From T_Paged Order By ID"), 10);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Value(QStringLiteral("Name")).toString(), "n1");

  QTemporaryDir folder;
  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 0);
  mdlPublic::AddToComboBoxList(dlg.cmbFilePath, folder.path());
  dlg.cmbFilePath->setCurrentIndex(dlg.cmbFilePath->findText(folder.path()));
  dlg.txtFileName->setText(QStringLiteral("copy.sys"));
  ModalDriver modal;
  // Queued before the click, because the success message appears while cmdBackup_Click is still
  // running.
  modal.answer(QStringLiteral("备份成功"), vbOK, ModalDriver::Contains);
  dlg.cmdBackup_Click();
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("copy.sys"))));

  // A page the list had not read yet.
  ASSERT_TRUE(list->SetAbsolutePosition(391)) << list->LastError().toStdString();
  EXPECT_EQ(list->Value(QStringLiteral("Name")).toString(), "n391");
  dlg.reject();
}
