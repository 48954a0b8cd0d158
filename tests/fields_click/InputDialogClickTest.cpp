// The record input dialog hands the clicks it does not end to the shared rules.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "input/mdlInputRules.h"
#include "system/mdlObjectPick.h"
#include "input_rules/InputDialogSupport.h"
#include "support/InstallDbs.h"

namespace {

// Drives the record input dialog through its real combo boxes and button, and checks that those
// events reach the shared click rules. The picker defined here stands in for the real one: it
// writes its Init calls to a log and reports no selected records. Tables, picker factory and the
// answer to the modal picker are set up before the dialog opens, and the results are read from
// dependent fields, the record's owner ID and the log.
class DialogLogPicker : public QDialog, public IRecordPicker {
 public:
  // The log is held by reference and must outlive the picker. The object name is what the modal
  // answer in the test is registered under.
  explicit DialogLogPicker(QStringList& log) : log_(log) { setObjectName(QStringLiteral("frmPicker")); }
  QDialog* Dialog() override { return this; }
  void Init(qint32 t, QWidget*) override { log_ << QStringLiteral("Init %1").arg(t); }
  void InitEx(qint32 id, const QString& tbl, QWidget*) override { log_ << QStringLiteral("InitEx %1 %2").arg(id).arg(tbl); }
  void SetShowNav(bool) override {}
  void SetShowProp(bool) override {}
  void SetHideToolBar(qint32) override {}
  void SetMulInsert(qint32) override {}
  void SetSqlCont(const QString&) override {}
  void SetParm(const QString&) override {}
  void SetSelState(qint32) override {}
  void SetBrowState(qint32) override {}
  void SetShowTree(qint32) override {}
  Recordset* SelectedRs() override { return nullptr; }

 private:
  QStringList& log_;
};

class FieldClickInDialogTest : public InputDialogTest {
 protected:
  // The factory captures a local list of the test by reference, so it must be removed before a
  // later test could call it.
  ~FieldClickInDialogTest() override { mdlDoc::SetRecordPickerFactory({}); }
};

TEST_F(FieldClickInDialogTest, ChoicesAndButtonsReachTheSharedRules) {
  inputrules::Services() = {};
  layout({{"DeptFirst", 1}, {"DeptSecond", 1}, {"ProjName", 1}, {"htcode"}, {"xmname", 0, 0, 0, 1}});
  exec(*gSys.DB, QStringLiteral("DELETE FROM Sys_UGroup"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO Sys_UGroup (ID, ParentID, Name) VALUES (1, 0, '总部'), (3, 1, '财务处')"));
  exec(*gSys.DB, QStringLiteral("Drop Table HTB"));  // the shipped table, made again as this test needs it
  exec(*gSys.DB, QStringLiteral("CREATE TABLE HTB (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50))"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO HTB VALUES (3, 'HT-003', '大桥工程')"));
  QStringList log;
  mdlDoc::SetRecordPickerFactory([&log] { return std::make_unique<DialogLogPicker>(log); });
  // Registered before the button is pressed, because the picker runs modally and needs its answer
  // ready.
  modal.answerDialog(QStringLiteral("frmPicker"), [](QDialog*) { return int(QDialog::Rejected); });
  dlgInputEx& d = open(RecordOperType::Add);

  QComboBox* first = field(QStringLiteral("DeptFirst"))->cmbBox;
  first->addItem(QStringLiteral("总部"), 1);
  // Changing the index makes the combo signal by itself; no click is sent by hand in this test.
  first->setCurrentIndex(first->count() - 1);
  QComboBox* second = field(QStringLiteral("DeptSecond"))->cmbBox;
  ASSERT_EQ(second->count(), 1);
  EXPECT_EQ(second->itemText(0), QStringLiteral("财务处"));

  // A contract chosen by its name fills its code and owns the record.
  QComboBox* project = field(QStringLiteral("ProjName"))->cmbBox;
  project->addItem(QStringLiteral("大桥工程"), 0);
  project->setCurrentIndex(project->count() - 1);
  EXPECT_EQ(field(QStringLiteral("htcode"))->Text(), QStringLiteral("HT-003"));
  EXPECT_EQ(d.mlngObjID, 3);

  QPushButton* pick = nullptr;
  // Type and code are both compared, as the wanted item is the button belonging to xmname.
  for (ControlItem* item : d.mCtrlItems->Items())
    if (item->ControlType == CtrlCommandButton && item->FieldName.compare(QStringLiteral("xmname"), Qt::CaseInsensitive) == 0)
      pick = item->cmdButton;
  ASSERT_NE(pick, nullptr);
  pick->click();
  // Comparing the whole list also shows that the picker was started exactly once.
  EXPECT_EQ(log, QStringList{QStringLiteral("InitEx 4139 DBTblList")});
}

}  // namespace
