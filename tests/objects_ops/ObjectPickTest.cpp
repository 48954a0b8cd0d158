// The lookup pickers: how each sets up its chooser (through stand-ins for the chooser windows),
// the member switch of the customer picker, the single pick of a parent record, and the
// dictionary pick writing its field.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <memory>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "platform/db/DataLink.h"
#include "system/mdlObjectPick.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlDoc;

namespace {

// Records every call made on the record picker, in order.
class PickStandIn : public QDialog, public IRecordPicker {
 public:
  // The log is held by reference, so it must outlive the dialog; the recordset is held by the
  // dialog itself. The object name is the one the fixture's ModalDriver answer waits for, so
  // showing this dialog gets that answer.
  PickStandIn(QStringList& log, RecordsetPtr chosen) : log_(log), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("dlgCustomer"));
  }
  QDialog* Dialog() override { return this; }
  // The suffix " caller" is logged only for a non-null window, so the expected lists also prove
  // that the caller was passed on: "Init 6 caller" against plain "Init 6".
  void Init(qint32 t, QWidget* f) override { add(QStringLiteral("Init %1%2").arg(t).arg(f ? " caller" : "")); }
  void InitEx(qint32 id, const QString& tbl, QWidget* f) override {
    add(QStringLiteral("InitEx %1 %2%3").arg(id).arg(tbl, f ? " caller" : ""));
  }
  void SetShowNav(bool b) override { add(QStringLiteral("Nav %1").arg(b)); }
  void SetShowProp(bool b) override { add(QStringLiteral("Prop %1").arg(b)); }
  void SetHideToolBar(qint32 v) override { add(QStringLiteral("HideBar %1").arg(v)); }
  void SetMulInsert(qint32 v) override { add(QStringLiteral("Mul %1").arg(v)); }
  void SetSqlCont(const QString& s) override { add(QStringLiteral("Sql %1").arg(s)); }
  void SetParm(const QString& s) override { add(QStringLiteral("Caption %1").arg(s)); }
  void SetSelState(qint32 v) override { add(QStringLiteral("Sel %1").arg(v)); }
  void SetBrowState(qint32 v) override { add(QStringLiteral("Brow %1").arg(v)); }
  void SetShowTree(qint32 v) override { add(QStringLiteral("Tree %1").arg(v)); }
  Recordset* SelectedRs() override { return chosen_.get(); }

 private:
  void add(const QString& s) { log_ << s; }
  QStringList& log_;
  RecordsetPtr chosen_;
};

// Installs a PickStandIn factory and a standing answer for its dialog, so a picker call runs to
// its end without user input. The setup calls land in calls, the number of times the dialog opened
// in shows. The globals are reset before and after each test, because the member switch and gSys
// would otherwise carry over into the next one.
class ObjectPickTest : public ::testing::Test {
 protected:
  ObjectPickTest() {
    ResetSysGlobals();
    fieldxfer::gCustomerIsMember = 0;
    // The lambda reads chosen when a picker is built, not here, so a test may set the recordset
    // after the fixture exists.
    SetRecordPickerFactory([this] { return std::make_unique<PickStandIn>(calls, chosen); });
    // Reusable, because one test may open the chooser many times. Accepted is returned even where
    // nothing was chosen, so a pick without a choice shows only in the recordset.
    modal.answerDialog(QStringLiteral("dlgCustomer"), [this](QDialog*) {
      ++shows;
      return QDialog::Accepted;
    }).reusable();
  }
  // The record factory captures this, so it has to be removed before the fixture's members go.
  ~ObjectPickTest() override {
    SetRecordPickerFactory({});
    SetDictPickerFactory({});
    fieldxfer::gCustomerIsMember = 0;
    ResetSysGlobals();
  }
  // Empties the log as it returns it, so each check sees only the calls made since the previous
  // take.
  QStringList take() {
    QStringList out = calls;
    calls.clear();
    return out;
  }

  QStringList calls;
  RecordsetPtr chosen;
  int shows = 0;
  QWidget caller;
  std::vector<ErrorRecord> errors;
  // Declared after errors because it holds a reference to it: members are destroyed in reverse
  // order, so the recorder goes first.
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

// Compares whole call lists, so an added, dropped or reordered setup call fails the case. Where
// the user list depends on grouping, the same function appears twice: SelUser opens list 533
// without the navigator when UseGroup is 0, and 523 with it when UseGroup is 1.
TEST_F(ObjectPickTest, EachPickerSetsUpItsChooserInOrder) {
  struct Case {
    const char* name;
    int useGroup;
    std::function<void(QWidget*)> run;
    QStringList want;
  } cases[] = {
      {"SelObj4018", 0, [](QWidget* w) { SelObj4018(w); },
       {"InitEx 4018 DBTblList caller", "Nav 1", "HideBar 1", "Prop 0"}},
      {"SelObj4139", 0, [](QWidget* w) { SelObj4139(w); }, {"InitEx 4139 DBTblList caller", "Nav 1", "Prop 0"}},
      {"SelEquipment", 0, [](QWidget* w) { SelEquipment(w, 1, " Status=1 "); },
       {"Init 6 caller", "HideBar 1", "Mul 1", "Prop 0", "Sql  Status=1 "}},
      {"SelEmployee", 0, [](QWidget* w) { SelEmployee(w, 0); }, {"Init 7 caller", "Prop 0", "Mul 0"}},
      {"SelUser", 0, [](QWidget* w) { SelUser(w, 1); }, {"InitEx 533 DBTblList caller", "Nav 0", "Mul 1", "HideBar 1"}},
      {"SelUser grouped", 1, [](QWidget* w) { SelUser(w, 1); },
       {"InitEx 523 DBTblList caller", "Nav 1", "Mul 1", "HideBar 1"}},
      {"SelUserEx", 0, [](QWidget* w) { SelUserEx(w); }, {"InitEx 533 DBTblList caller", "Nav 0", "HideBar 1"}},
      {"SelUserEx grouped", 1, [](QWidget* w) { SelUserEx(w); },
       {"InitEx 5121 DBTblList caller", "Nav 1", "Tree 1", "HideBar 1"}},
      {"SelCustomer", 0, [](QWidget* w) { SelCustomer(w, 0, "", 0); },
       {"Init 2 caller", "Nav 1", "HideBar 1", "Mul 0", "Prop 0"}},
      {"SelCustomer by row", 0, [](QWidget* w) { SelCustomer(w, 1, "客户", 77); },
       {"Init 2 caller", "InitEx 77 DBTblList caller", "Caption 客户", "Nav 1", "HideBar 1", "Mul 1", "Prop 0"}},
      {"SelObjByTblID", 0, [](QWidget* w) { SelObjByTblID(w, 88, 0); },
       {"InitEx 88 DBTblList caller", "Nav 1", "Mul 0", "HideBar 1"}},
      {"SelVender", 0, [](QWidget* w) { SelVender(w, 0, "供应商"); },
       {"Init 1 caller", "Caption 供应商", "HideBar 1", "Prop 0", "Mul 0"}},
  };
  for (const Case& c : cases) {
    // Set for every case, so a grouped case does not leak into the one after it.
    gSys.UseGroup = c.useGroup;
    const int before = shows;
    c.run(&caller);
    EXPECT_EQ(take(), c.want) << c.name;
    EXPECT_EQ(shows, before + 1) << c.name << ": shown once";
  }
  EXPECT_TRUE(errors.empty());
}

// Module 22 makes the customer picker ask for Init 3 instead of Init 2, and sets gCustomerIsMember
// on the way. The flag is never cleared by the picker, which is why the fixture does it.
TEST_F(ObjectPickTest, CustomerPickerServesMembersForTheRestOfARunOfModule22) {
  const int soft = gSoftID;
  gSoftID = 22;
  SelCustomer(&caller, 0, QString(), 0);
  // value(0) gives an empty string for an empty log, so a picker that made no calls fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(take().value(0), "Init 3 caller");
  // With the module number back, only the flag can explain a second Init 3.
  gSoftID = soft;
  SelCustomer(&caller, 0, QString(), 0);
  EXPECT_EQ(take().value(0), "Init 3 caller") << "the switch stays on";
  EXPECT_EQ(fieldxfer::gCustomerIsMember, 1);
}

TEST_F(ObjectPickTest, NoChooserInstalledOpensNothing) {
  SetRecordPickerFactory({});
  SelCustomer(&caller, 0, QString(), 0);
  SelEmployee(&caller, 1);
  EXPECT_EQ(shows, 0);
  modal.allowUnused();
}

// No window is passed, hence "InitEx 6100 DBTblList" without the caller suffix. The condition
// ParentID =0 limits the list to top-level records, and Mul 0 keeps it to one pick. The result is
// the ID of the chosen record, 42.
TEST_F(ObjectPickTest, ParentPickIsASingleTopLevelPickAndACancelIsAnError) {
  TempInstall install;
  testdb::OpenDataDb(install);
  testdb::Exec(*gSys.DB, "Create Table T_Par (ID INT, Name VARCHAR(20))");
  testdb::Exec(*gSys.DB, "Insert Into T_Par (ID, Name) Values (42, 'a')");
  chosen = gSys.DB->OpenRs(QStringLiteral("Select * From T_Par"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(SelParentID(6100), 42);
  EXPECT_EQ(take(), QStringList({"InitEx 6100 DBTblList", "Sql  ParentID =0 ", "Mul 0", "Brow 1", "Sel 1",
                                 "HideBar 1"}));

  // Closed without a choice: the caller must not read a parent ID of 0 (that clears a parent).
  chosen = gSys.DB->OpenRs(QStringLiteral("Select * From T_Par Where 1=-1"));
  EXPECT_THROW(SelParentID(6100), VbError);
  // The line above covers a recordset with no rows; this one covers no recordset at all. Both must
  // raise the error.
  chosen.reset();
  EXPECT_THROW(SelParentID(6100), VbError);
  // The install is local to this test and is gone before the fixture's destructor runs, so the
  // globals are reset here while it still exists.
  ResetSysGlobals();
}

// The dictionary editor as a picker: it answers with a chosen entry or without one.
class DictStandIn : public QDialog, public IDictPicker {
 public:
  DictStandIn(QStringList& log, int result) : log_(log), result_(result) { setObjectName(QStringLiteral("dlgTypeSet")); }
  QDialog* Dialog() override { return this; }
  void Init(const QString& key, DataLink*, const QString& table, bool nav) override {
    log_ << QStringLiteral("Init %1 %2 %3").arg(key, table).arg(nav);
  }
  void SetParentInfo(QWidget* frm, ControlItem* item) override {
    log_ << QStringLiteral("Parent %1 %2").arg(frm ? frm->objectName() : QString(), item->FieldName);
  }
  // This value, not the dialog's own result, decides whether an entry was chosen: the dialog is
  // answered with Accepted in both runs below.
  qint32 ModalResult() const override { return result_; }
  QString CurrentName() const override { return QStringLiteral("Project B"); }

 private:
  QStringList& log_;
  int result_;
};

// The tag 12 reaches the dictionary as the key 12K, while the field's own tag must still be 12
// afterwards. The first run returns 0 and leaves "Project A"; the second returns 1 and writes
// "Project B".
TEST_F(ObjectPickTest, DictionaryPickWritesTheChosenNameOnlyOnAChoice) {
  QWidget host;
  host.setObjectName(QStringLiteral("frmHost"));
  ControlItems panel;
  panel.SetForm(&host);
  // The host widget owns the edit box as its Qt parent, so the test does not delete it.
  auto* box = new QLineEdit(&host);
  box->setObjectName(QStringLiteral("txtProj"));
  ControlItem* field = panel.Add(box, QString(), QStringLiteral("projname"));
  field->SetTag(QStringLiteral("12"));  // the list was looked up on an earlier click
  field->SetText(QStringLiteral("Project A"));
  modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog*) { return QDialog::Accepted; }).reusable();

  int result = 0;
  SetDictPickerFactory([&] { return std::make_unique<DictStandIn>(calls, result); });
  SelTypeDetail(&panel, field);
  EXPECT_EQ(take(), QStringList({"Init 12K Pub_TypeDetail 0", "Parent frmHost projname"}));
  EXPECT_EQ(field->Text(), "Project A") << "no entry chosen: the field keeps its text";

  result = 1;
  SelTypeDetail(&panel, field);
  EXPECT_EQ(field->Text(), "Project B");
  EXPECT_EQ(field->Tag().toString(), "12");

  EXPECT_THROW(SelTypeDetail(nullptr, field), VbError);
  EXPECT_THROW(SelTypeDetail(&panel, nullptr), VbError);
}

}  // namespace
