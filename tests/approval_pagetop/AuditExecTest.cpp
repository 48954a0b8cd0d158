// Audit and execute from the input dialog's toolbar: the stored marks, the dialog's state,
// label and button, the caller's list row, and the cases the commands refuse.
#include "PageTopFixture.h"
#include "rights/mdlRights.h"
#include "support/TestRights.h"

namespace {

// Presses the audit and execute buttons of an open input dialog and compares the stored columns
// with what the dialog shows. The MarkTest cases run once per MarkCase, whose member pointers pick
// the label, state and procedure, so one body serves both marks. The PageTopTest cases cover what
// is particular to one mark or to the pair: button words, contract totals and the log. Expected
// messages are queued before a dialog opens, since they are used up while its callback runs.
class MarkTest : public PageTopTest, public ::testing::WithParamInterface<const MarkCase*> {
 protected:
  const MarkCase& m() const { return *GetParam(); }
};

TEST_P(MarkTest, SetsRefusesTwiceAndClears) { SetAndClear(m()); }

TEST_P(MarkTest, AnUpdateTheDatabaseRefusesChangesNothingShown) { RefusedUpdate(m()); }

TEST_P(MarkTest, ANewRecordIsRefusedUntilSaved) {
  defineBill();
  modal.answer(m().notSaved, vbOK);
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    type(d, "Code", QStringLiteral("B009"));
    click(d, m().key);
    EXPECT_EQ(d->*m().state, 0);
    EXPECT_EQ(caption(d, m().key), m().setWord);
    d->CancelInput();
  });
  EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From T_Bill")).toInt(), 0);
}

TEST_P(MarkTest, ATableWithoutTheMarkColumnsIsRefused) {
  defineBill();
  // The table from defineBill has the mark columns; it is swapped for one without them before a
  // record is stored.
  exec(*gSys.DB, QStringLiteral("Drop Table T_Bill"));
  exec(*gSys.DB, QStringLiteral("Create Table T_Bill (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, Code VARCHAR(20), "
                                "Name VARCHAR(50))"));
  storeBill(1, QStringLiteral("B001"));
  modal.answer(m().notSupported, vbOK);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    click(d, m().key);
    EXPECT_EQ(d->*m().state, 0);
    EXPECT_EQ((d->*m().label)->text(), m().labelUnset);
    d->CancelInput();
  });
}

// Without the right the user can neither set nor clear the mark.
TEST_P(MarkTest, AUserWithoutTheRightChangesNothing) {
  defineBill();
  storeBill(1, QStringLiteral("B001"));
  storeBill(2, QStringLiteral("B002"));
  // Bill 2 starts marked so that the loop tries both directions.
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set %1=1, %2='2026-01-05 00:00:00', %3='张三' Where ID=2")
                     .arg(m().flagCol, m().dateCol, m().manCol));
  RefuseOper(1192, m().oper);
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  for (qint32 id : {1, 2}) {
    const QString before = stored(m(), id);
    openBill(RecordOperType::Edit, id, [&](dlgInputEx* d) {
      // The opposite of the present state is asked for: 1 on bill 1, 0 on bill 2. The procedure is
      // called directly, so the refusal has to come from within it.
      const qint32 state = d->*m().state;
      (pages(d).*m().proc)(*d, state == 1 ? 0 : 1);
      EXPECT_EQ(d->*m().state, state);
      d->CancelInput();
    });
    EXPECT_EQ(stored(m(), id), before) << id;
  }
  ASSERT_EQ(modal.shown().size(), 4u);  // the two dialogs and the two refusals
}

// The parameters point to function-local statics, which stay valid for the whole run.
INSTANTIATE_TEST_SUITE_P(BothMarks, MarkTest, ::testing::Values(&AuditCase(), &ExecCase()),
                         [](const auto& info) { return std::string(info.param->name); });

// The two marks are independent, and the audit's button follows the language's words.
TEST_F(PageTopTest, AuditAndExecuteAreIndependentAndTheAuditFollowsTheLanguage) {
  // The fixture's constructor sets the words again for each test, so nothing is restored here.
  gAuditWord = AuditWords{QStringLiteral("Audit"), QStringLiteral("UnAudit")};
  defineBill();
  storeBill(1, QStringLiteral("B001"));
  modal.answer(AuditCase().setDone, vbOK);
  modal.answer(ExecCase().setDone, vbOK);
  modal.answer(AuditCase().resetDone, vbOK);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(caption(d, QStringLiteral("Audit")), QStringLiteral("Audit"));
    click(d, QStringLiteral("Audit"));
    EXPECT_EQ(caption(d, QStringLiteral("Audit")), QStringLiteral("UnAudit"));
    // Execute is set between the two audit clicks, so clearing the audit would show below if it
    // touched FlagE.
    click(d, QStringLiteral("Exec"));
    click(d, QStringLiteral("Audit"));
    EXPECT_EQ(caption(d, QStringLiteral("Audit")), QStringLiteral("Audit"));
    d->CancelInput();
  });
  EXPECT_EQ(rows(QStringLiteral("Select CheckFlag, FlagE From T_Bill")), QStringList({QStringLiteral("0|1")}));
}

// Executing a contract payment recomputes its contract's executed shares; clearing it again
// takes them back. The table name is matched in any letter case.
TEST_F(PageTopTest, ExecutingAContractPaymentRecomputesItsContract) {
  constexpr qint32 kPayType = 9605;
  // ID and GridType are both 9605. The table is named in lower case here, while the payment below
  // is inserted into HT_FKB.
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, Rows, Cols, RowHeight, ColWidth, "
                               "lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, MsgID, NeedAuth, TableView, "
                               "ShowExec) Values (%1, %1, 'ht_fkb', '付款', 1, 2, 330, 2200, 1000, 100, 60, 0, '', 0, 0, "
                               "'', 1)")
                    .arg(kPayType));
  exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, "
                               "ColCount) Values (%1, %2, %2, 1, 2, 'Code', 'Code', '编码', 0, 1, 1)")
                    .arg(kPayType * 10)
                    .arg(kPayType));
  exec(*gSys.DB, QStringLiteral("Insert Into HTB (ID, ParentID, Code, TotalPrice, FBF, CLF) Values (5, 0, 'HT05', 1000, "
                                "100, 50)"));
  // ObjID 5 ties the payment to contract 5; it pays 30 of the FBF of 100 and 10 of the CLF of 50.
  exec(*gSys.DB, QStringLiteral("Insert Into HT_FKB (ID, ObjID, Code, FKFBF, FKCLF) Values (1, 5, 'FK1', 30, 10)"));
  modal.answer(ExecCase().setDone, vbOK);
  modal.answer(ExecCase().resetDone, vbOK);
  const QString contract = QStringLiteral("Select SumYFFBF, SumYFCLF, SumWFFBF From HTB Where ID=5");
  listRow(1, QStringLiteral("FK1"));
  openRecord(RecordOperType::Edit, kPayType, QStringLiteral("ht_fkb"), [&](dlgInputEx* d) {
    click(d, QStringLiteral("Exec"));
    // The payment now counts as executed, and 100 - 30 leaves 70 of FBF unpaid.
    EXPECT_EQ(rows(contract), QStringList({QStringLiteral("30|10|70")}));
    click(d, QStringLiteral("Exec"));
    EXPECT_EQ(rows(contract), QStringList({QStringLiteral("0|0|100")}));
    d->CancelInput();
  });
}

// A payment's log row names the contract it belongs to and the payment's kind.
TEST_F(PageTopTest, AnAuditedPaymentIsLoggedUnderItsContract) {
  constexpr qint32 kPayment = 4006;
  // The fixture's constructor lists other grid types, so this one is named here; the destructor
  // puts the earlier list back.
  gSoft.CheckList = QStringLiteral("4006,");
  gSet.AutoLog = 1;
  defineBill(0, {QStringLiteral("Code")}, {QStringLiteral("Code")}, QStringLiteral(", SFKName VARCHAR(20)"), kPayment);
  storeBill(1, QStringLiteral("FK01"));
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set SFKName='预付款' Where ID=1"));
  // A row of constants stands for the contract. It must outlive the ObjectAddEdit call, which gets
  // a bare pointer to it.
  RecordsetPtr parent = gSys.DB->OpenRs(QStringLiteral("Select 'HT01' As Code, '办公楼合同' As Name"));
  ASSERT_TRUE(parent);
  modal.answer(AuditCase().setDone, vbOK);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* dlg) {
    auto* d = static_cast<dlgInputEx*>(dlg);
    click(d, QStringLiteral("Audit"));
    d->CancelInput();
    return d->result();
  });
  listRow(1, QStringLiteral("FK01"));
  // The arguments are filled by hand so that a parent recordset can be passed along; the dialog's
  // script is queued above for the same reason.
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = RecordOperType::Edit;
  a.lngGridType = kPayment;
  a.strTable = QStringLiteral("T_Bill");
  a.grid = grid.get();
  a.rsParent = parent.get();
  a.lMsgID = 1192;
  mdlDoc::ObjectAddEdit(a);
  // The code is the parent's HT01 and not the payment's FK01, and the SFKName text follows the
  // parent's name in brackets.
  EXPECT_EQ(rows(QStringLiteral("Select BillCode, Operation, Action From Sys_Log Where Action Like '单据:%'")),
            QStringList({QStringLiteral("HT01|办公楼合同[预付款]|单据:审核")}));
}

}  // namespace
