#include <QComboBox>

#include "accounts/dlgBackRestore.h"
#include "fields/mdlFormUtil.h"
#include "support/DialogFixture.h"
#include "system/SysSetting.h"

namespace {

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
