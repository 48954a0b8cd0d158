// Opening records in the record input dialog (a stand-in here): rights asked, record chosen,
// child-add rule, owner and log row; and the asset quantities.
#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "objects/mdlObjectAddEdit.h"
#include "objects/mdlObjectInfo.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

using namespace mdlDoc;

namespace {

// What the stand-in dialog was told.
struct DialogLog {
  // Counts factory calls, so a test can tell a refusal before the dialog from one that opened it.
  int created = 0;
  // pid and showSelObj start at -1, so a setter that was never called differs from one that was
  // given 0.
  qint32 operType = 0, pid = -1, relId = 0, showSelObj = -1;
  QStringList ids;  // IDs of the records it was given
  // Tells an empty recordset from a null one, since ids stays empty for both.
  bool hadRs = false;
  QWidget* owner = nullptr;
};

// Takes the place of the record input form and notes what it is given. The log is a reference to
// the fixture's own struct because the dialog is handed over as a unique_ptr and the tests read
// the log after the call. The object name is what the fixture's modal answer looks for.
class StandInDialog : public QDialog, public IRecordDialog {
 public:
  StandInDialog(DialogLog& log, qint32 ret) : log_(log), ret_(ret) { setObjectName("dlgInputEx"); }
  QDialog* Dialog() override { return this; }
  void SetDbAdo(DataLink*) override {}
  void Init(qint32 op, qint32, qint32, FlexGrid*, RecordsetPtr rs, const QString&, Recordset*,
            const QString&, qint32) override {
    log_.operType = op;
    log_.hadRs = rs != nullptr;
    for (; rs && !rs->Eof(); rs->MoveNext()) log_.ids << rs->Value("ID").toString();
  }
  void SetNeedAuth(qint32) override {}
  void SetPID(qint32 p) override { log_.pid = p; }
  void SetRelID(qint32 r) override { log_.relId = r; }
  void SetShowSelObj(qint32 s) override { log_.showSelObj = s; }
  // ObjectAddEdit is expected to hand this value back. It is separate from the QDialog result,
  // which the fixture makes Accepted whatever ret_ holds.
  qint32 Ret() const override { return ret_; }

 private:
  DialogLog& log_;
  qint32 ret_;
};

// Parent window of the grid. The 7 has to turn up in log.showSelObj, which shows that the setting
// was fetched from the window holding the grid.
class HolderWindow : public QWidget, public IShowSelObjHolder {
 public:
  qint32 GetShowSelObj() override { return 7; }
};

class ObjectAddEditTest : public ::testing::Test {
 protected:
  ObjectAddEditTest() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    testdb::Exec(*db, "Create Table T_Rec (ID INT, Code VARCHAR(20))");
    testdb::Exec(*db, "Insert Into T_Rec (ID, Code) Values (4, 'C4')");
    testdb::Exec(*db, "Insert Into T_Rec (ID, Code) Values (5, 'C5')");
    grid = new FlexGrid(&holder);
    grid->SetRows(1);
    grid->SetCols(3);
    grid->SetColKey(1, "ID");
    grid->SetColKey(2, "Code");
    // The leading tab leaves column 0 empty, so the ID lands in column 1 and the code in column 2.
    grid->AddItem("\t4\tC4");
    grid->AddItem("\t5\tC5");
    // Row 2 becomes a child row while row 1 stays at the top level; the child-add test needs one
    // of each.
    grid->SetRowOutlineLevel(2, 1);
    grid->SetRow(1);
    // The factory reads ret when a dialog is made, so a test may still change ret in its body.
    SetRecordDialogFactory([this] {
      ++log.created;
      return std::make_unique<StandInDialog>(log, ret);
    });
    // The parent is noted while the dialog is open, since it may be gone once ObjectAddEdit
    // returns. The answer is reusable because several tests open more than one dialog.
    modal.answerDialog("dlgInputEx", [this](QDialog* d) {
      log.owner = d->parentWidget();
      return QDialog::Accepted;
    }).reusable();
    modal.allowUnused();
  }
  ~ObjectAddEditTest() override {
    // The factory captures this fixture, so it must be cleared before the fixture goes.
    SetRecordDialogFactory({});
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  ObjectAddEditArgs args(qint32 op) {
    ObjectAddEditArgs a;
    a.lngOperType = op;
    a.grid = grid;
    a.strTable = "T_Rec";
    // The same 77 that the rights test passes to RefuseOper, so the refusals there apply to these
    // calls.
    a.lMsgID = 77;
    return a;
  }
  QStringList logRows() { return testdb::Rows(*db, "Select BillCode, Action From Sys_Log Order By ID"); }

  TempInstall install;
  DataLink* db = nullptr;
  HolderWindow holder;
  // Owned by holder as its Qt parent, so it is not deleted here.
  FlexGrid* grid = nullptr;
  DialogLog log;
  qint32 ret = 1;
  std::vector<ErrorRecord> errors;
  // Declared after errors, which it refers to, so it is built later and destroyed earlier.
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

TEST_F(ObjectAddEditTest, RightAskedPerOperation) {
  // Edit needs the view right only; copy-add is asked as add.
  RefuseOper(77, PermOper::Edit);
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Edit)), 1);
  EXPECT_EQ(log.ids, QStringList{"4"});
  RefuseOper(77, PermOper::Add);
  modal.answer(mdlRights::DenialText(), vbOK, ModalDriver::Contains).reusable();
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::CopyAdd)), 0);
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Add)), 0);
  // Only the edit reached the factory; both refused calls stopped before a dialog was made.
  EXPECT_EQ(log.created, 1);
}

TEST_F(ObjectAddEditTest, RecordChosenFromGridOrId) {
  ObjectAddEditArgs a = args(RecordOperType::Edit);
  // The grid still stands on row 1, ID 4, so getting "5" shows that a given ID wins over the
  // current row.
  a.lngObjID = 5;
  EXPECT_EQ(ObjectAddEdit(a), 1);
  EXPECT_EQ(log.ids, QStringList{"5"});
  // Header row and no ID: nothing opens, no message.
  grid->SetRow(0);
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Edit)), 0);
  // ID without a grid is not used: add works, edit returns 0.
  a.grid = nullptr;
  EXPECT_EQ(ObjectAddEdit(a), 0);
  a.lngOperType = RecordOperType::Add;
  log.ids.clear();
  EXPECT_EQ(ObjectAddEdit(a), 1);
  EXPECT_TRUE(log.hadRs);
  EXPECT_TRUE(log.ids.isEmpty()) << "an add gets the empty recordset";
  // The two dialogs are the edit of 5 and the last add; the two calls that returned 0 made none.
  EXPECT_EQ(log.created, 2);
}

TEST_F(ObjectAddEditTest, ChildAddOnlyUnderATopLevelRow) {
  ObjectAddEditArgs a = args(RecordOperType::Add);
  // With a child add the current row becomes the parent: row 1 is at the top level, so its ID 4 is
  // passed as PID. Row 2 is already a child and is refused with the message below.
  a.lAddChild = 1;
  EXPECT_EQ(ObjectAddEdit(a), 1);
  EXPECT_EQ(log.pid, 4);
  grid->SetRow(2);
  modal.answer(QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"), vbOK);
  // Clears the 4 left by the first call, so the last check sees only what the refused call did.
  log.pid = -1;
  EXPECT_EQ(ObjectAddEdit(a), 0);
  EXPECT_EQ(log.pid, -1);
}

TEST_F(ObjectAddEditTest, HolderSettingOwnerAndLogRowEvenAfterCancel) {
  gSet.AutoLog = 1;
  // A result other than 1 must still be returned unchanged and must still leave a log row.
  ret = 2;
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Edit)), 2);
  EXPECT_EQ(log.showSelObj, 7);
  EXPECT_NE(log.owner, &holder) << "a record window does not own the dialog";
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Add)), 2);
  // Both rows carry C4, the code of the current grid row, for the add as well as the edit.
  EXPECT_EQ(logRows(), (QStringList{"C4|修改", "C4|增加"}));
  gSet.AutoLog = 0;
  EXPECT_EQ(ObjectAddEdit(args(RecordOperType::Edit)), 2);
  // Still the two rows from before: with AutoLog at 0 the third call returns 2 but logs nothing.
  EXPECT_EQ(logRows().size(), 2);
}

TEST_F(ObjectAddEditTest, AddExecByPlanTable) {
  testdb::Exec(*db, "Create Table Equip_JYJLM (ID INT, RelID INT)");
  // The plan table name is matched without regard to case. The related ID is that of the grid's
  // current row, 4, and not the 9 passed in.
  EXPECT_EQ(ObjectAddExec(grid, "EQUIP_jyjh", 9, "", nullptr), 1);
  EXPECT_EQ(log.relId, 4);
  EXPECT_TRUE(log.hadRs);
  // A table that is not a known plan returns 0 without making a dialog, so created stays at 1.
  EXPECT_EQ(ObjectAddExec(grid, "Equip_Other", 9, "", nullptr), 0);
  EXPECT_EQ(log.created, 1);
}

// ---- asset quantities ----------------------------------------------------------------------

class EquipAmountTest : public ::testing::Test {
 protected:
  EquipAmountTest() {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    // EquipMent is dropped first so that it has exactly these columns, whether or not the data
    // file already holds one. The asset starts with AmountDJ 5, Price 100 and a stale AmountIn of
    // 77.
    for (const char* sql :
         {"Drop Table If Exists EquipMent",
          "Create Table EquipMent (ID INT, AmountIn DOUBLE, AmountOut DOUBLE, AmountInReal DOUBLE, "
          "AmountOutReal DOUBLE, AmountKC DOUBLE, AmountBG DOUBLE, AmountCZ DOUBLE, AmountHB DOUBLE, "
          "AmountDJ DOUBLE, Amount DOUBLE, Price DOUBLE, SumP DOUBLE)",
          "Create Table v_Equip_ZCIO (ID INT, ObjID INT, AmountEx DOUBLE, ZCIOType VARCHAR(20), CWCode VARCHAR(20))",
          "Create Table v_Equip_ZCBG (ID INT, ObjID INT, AmountEx DOUBLE)",
          "Create Table v_Equip_ZCCZ (ID INT, ObjID INT, AmountEx DOUBLE)",
          "Create Table Equip_FS (ID INT, ObjID INT, AmountEx DOUBLE)",
          "Insert Into EquipMent (ID, AmountDJ, Price, AmountIn) Values (1, 5, 100, 77)"})
      testdb::Exec(*db, sql);
  }
  ~EquipAmountTest() override { ResetSysGlobals(); }
  // The stored figures of the single asset, joined by bars in the order selected.
  QString row() {
    return testdb::Rows(*db, "Select AmountIn, AmountOut, AmountInReal, AmountOutReal, AmountKC, AmountHB, "
                             "Amount, SumP From EquipMent").value(0);
  }
  TempInstall install;
  DataLink* db = nullptr;
};

TEST_F(EquipAmountTest, SumsMovementsAndLeavesTheEditedRowOut) {
  CalcEquipSBAmount(1);
  // Without movements the stale 77 is replaced by 0, Amount is the 5 of AmountDJ, and SumP is 5 *
  // 100 = 500.
  EXPECT_EQ(row(), "0|0|0|0|0|0|5|500");
  for (const char* sql : {"Insert Into v_Equip_ZCIO Values (1, 1, 10, '入库', 'K1')",
                          "Insert Into v_Equip_ZCIO Values (2, 1, 4, '出库', 'K2')",
                          "Insert Into v_Equip_ZCIO Values (3, 1, 2, '直接领用', '')",
                          "Insert Into Equip_FS Values (1, 1, 1.5)"})
    testdb::Exec(*db, sql);
  double in = 0, out = 0, kc = 0, bg = 0, cz = 0, hb = 0;
  CalcEquipSBAmount(1, 0, 0, in, out, kc, bg, cz, hb);
  // The direct issue of 2 counts both ways: in is 10 + 2 = 12 and out is 4 + 2 = 6. The real
  // figures leave it out, giving 10 and 4. Stock is 10 - 6 = 4, Amount is 5 - 1.5 = 3.5, and SumP
  // is 3.5 * 100 = 350.
  EXPECT_EQ(row(), "12|6|10|4|4|1.5|3.5|350");
  // Leaving the stock-in row out: values come back without it, movement totals stay stored.
  CalcEquipSBAmount(1, 5102, 1, in, out, kc, bg, cz, hb);
  EXPECT_DOUBLE_EQ(in, 2);
  // Without the 10, in falls from 12 to 2 and stock is 0 - 6 = -6.
  EXPECT_DOUBLE_EQ(kc, -6);
  EXPECT_EQ(row(), "12|6|10|4|4|1.5|3.5|350");
  // Here the row left out is the one in Equip_FS. Unlike the call before, this one changes the
  // stored row: AmountHB drops to 0, so Amount returns to 5 and SumP to 500, while the movement
  // totals stay.
  CalcEquipSBAmount(1, 5106, 1, in, out, kc, bg, cz, hb);
  EXPECT_DOUBLE_EQ(hb, 0);
  EXPECT_EQ(row(), "12|6|10|4|4|0|5|500");
}

TEST_F(EquipAmountTest, AFailedReadWritesNoQuantity) {
  testdb::Exec(*db, "Insert Into v_Equip_ZCIO Values (1, 1, 10, '入库', 'K1')");
  testdb::Exec(*db, "Insert Into Equip_FS Values (1, 1, 1.5)");
  CalcEquipSBAmount(1);
  // Both the 10 and the 1.5 are non-zero, so a failed read taken as 0 would show up as a changed
  // row.
  const QString before = row();
  ASSERT_EQ(before, "10|0|10|0|10|1.5|3.5|350");
  // The movements, or the disposals read last: the run ends at the failure and logs it.
  for (const char* table : {"v_Equip_ZCIO", "Equip_FS"}) {
    // Renaming the table makes its read fail while keeping its rows for the next pass.
    testdb::Exec(*db, QStringLiteral("Alter Table %1 Rename To Gone").arg(QString::fromLatin1(table)));
    std::vector<ErrorRecord> errors;
    {
      // A recorder per pass, so that each table's failure is counted alone.
      ErrorRecorder recorder(errors);
      CalcEquipSBAmount(1);
    }
    EXPECT_EQ(row(), before) << table;
    EXPECT_EQ(errors.size(), 1u) << table;
    testdb::Exec(*db, QStringLiteral("Alter Table Gone Rename To %1").arg(QString::fromLatin1(table)));
  }
}

}  // namespace
