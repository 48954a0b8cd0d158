// Audit and execute from the input dialog's toolbar: the stored marks, the dialog's state,
// label and button, the caller's list row, and the cases the commands refuse.
#include "PageTopFixture.h"
#include "rights/mdlRights.h"
#include "support/TestRights.h"

namespace {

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
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set %1=1, %2='2026-01-05 00:00:00', %3='张三' Where ID=2")
                     .arg(m().flagCol, m().dateCol, m().manCol));
  RefuseOper(1192, m().oper);
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  for (qint32 id : {1, 2}) {
    const QString before = stored(m(), id);
    openBill(RecordOperType::Edit, id, [&](dlgInputEx* d) {
      const qint32 state = d->*m().state;
      (pages(d).*m().proc)(*d, state == 1 ? 0 : 1);
      EXPECT_EQ(d->*m().state, state);
      d->CancelInput();
    });
    EXPECT_EQ(stored(m(), id), before) << id;
  }
  ASSERT_EQ(modal.shown().size(), 4u);  // the two dialogs and the two refusals
}

INSTANTIATE_TEST_SUITE_P(BothMarks, MarkTest, ::testing::Values(&AuditCase(), &ExecCase()),
                         [](const auto& info) { return std::string(info.param->name); });

// The two marks are independent, and the audit's button follows the language's words.
TEST_F(PageTopTest, AuditAndExecuteAreIndependentAndTheAuditFollowsTheLanguage) {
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
    click(d, QStringLiteral("Exec"));
    click(d, QStringLiteral("Audit"));
    EXPECT_EQ(caption(d, QStringLiteral("Audit")), QStringLiteral("Audit"));
    d->CancelInput();
  });
  EXPECT_EQ(rows(QStringLiteral("Select CheckFlag, FlagE From T_Bill")), QStringList({QStringLiteral("0|1")}));
}

}  // namespace
