// The checks the record dialog runs before it writes a record: duplicates in key fields, the
// user's right to change the record, referenced assets, and the money limits of contracts.
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "input_rules/InputDialogSupport.h"
#include "support/InstallDbs.h"

namespace {

// The text carries both the field and the value, so it fits only a clash on Code with A001. Tests
// whose clash is on another value spell out their own message.
const QString kRefused = QStringLiteral("Code[A001]资料已经存在,不能保存，请修改后再保存!");

}  // namespace

// Fixture that adds a two-row table and its key-field list to the dialog fixture. A test calls
// records() before open(), because open() selects from the table that layout() creates inside
// records().
class InputChecksTest : public InputDialogTest {
 protected:
  // Two records A001 and A002 of the test form, whose key-field list is keys.
  void records(const QString& tableGroup, const QString& keys = QStringLiteral("Code|")) {
    // Has to come first: layout() drops and recreates T_InputRules, so rows inserted earlier would
    // be lost. It also adds the BillMan column, which is not among the fields given here.
    layout({{"Code"}, {"Name"}}, tableGroup);
    // The fixture's user is 张三, so record 1 belongs to somebody else and record 2 names no owner.
    exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, Code, Name, BillMan) VALUES "
                                  "(1, 'A001', '甲', '李四'), (2, 'A002', '乙', '')"));
    // The parameter's name is the word fieldlist followed directly by the table name, so the list
    // applies to this one table.
    exec(*gSys.DB, QStringLiteral("INSERT INTO Pub_ParmSet (Code, Value) VALUES ('fieldlistT_InputRules', ") +
                       SqlStr(keys) + QLatin1Char(')'));
  }
  // Asks the database and not the dialog, so a test sees what was really written.
  int count() const {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From T_InputRules")).toInt();
  }
  // Sets the control directly, without focus or key events. The key must name a field of the form,
  // as the result of field() is used without a null check.
  void setText(const char* key, const QString& value) { field(QString::fromLatin1(key))->SetText(value); }
};

TEST_F(InputChecksTest, ADuplicateCodeIsRefusedAndNothingIsWritten) {
  records(QStringLiteral("ht_group"));
  open(RecordOperType::Add);
  // The blank in front and the line break behind make this differ from the stored A001 until the
  // dialog has cleaned it, so the refusal also proves that cleaning comes before the lookup.
  setText("Code", QStringLiteral(" A001\r\n"));
  setText("Name", QStringLiteral("丙"));
  // Answers are queued before save(), because the message box opens while save() is still running.
  modal.answer(kRefused, vbOK);
  EXPECT_FALSE(save());
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_EQ(text(QStringLiteral("Code")), QStringLiteral("A001"));  // cleaned in place
  EXPECT_EQ(count(), 2);
  // A refusal must leave the dialog open with the other entries intact, so the user can correct
  // the code and save again.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(text(QStringLiteral("Name")), QStringLiteral("丙"));
}

TEST_F(InputChecksTest, AnEditIsToldApartFromOtherRecordsByItsID) {
  records(QStringLiteral("ht_group"));
  // The record itself is no duplicate.
  open(RecordOperType::Edit, 1);
  // Code stays A001, which the table does hold, but only in the record being edited.
  setText("Name", QStringLiteral("甲甲"));
  EXPECT_TRUE(save());
  EXPECT_TRUE(modal.shown().empty());

  // Taking another record's code is refused.
  open(RecordOperType::Edit, 2);
  setText("Code", QStringLiteral("A001"));
  modal.answer(kRefused, vbOK);
  EXPECT_FALSE(save());
  // Read back from the table, since the dialog's own field still shows the refused A001.
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Code From T_InputRules Where ID=2")).toString(),
            QStringLiteral("A002"));

  // A second record with the same code is found although the code is the record's own.
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, Code, Name) VALUES (3, 'A001', '丁')"));
  // Records 1 and 3 now share A001. A check that merely skipped unchanged codes would let this
  // save through; the lookup has to leave out record 1 by its ID and still find record 3.
  open(RecordOperType::Edit, 1);
  modal.answer(kRefused, vbOK);
  EXPECT_FALSE(save());
}

TEST_F(InputChecksTest, ACopyChecksTheNewRecord) {
  records(QStringLiteral("ht_group"));
  // The copy starts from record 1, but that record must not be left out of the lookup as it is for
  // an edit: the copy becomes a new row, so the code of its source counts as taken.
  open(RecordOperType::CopyAdd, 1);
  setText("Code", QStringLiteral("A001"));
  modal.answer(kRefused, vbOK);
  EXPECT_FALSE(save());
  EXPECT_EQ(count(), 2);
}

TEST_F(InputChecksTest, OtherGroupTablesAskAboutADuplicate) {
  // The table group decides how a duplicate is handled: ht_group refuses with a single OK, while
  // this group leaves the choice to the user.
  records(QStringLiteral("RS_EmpGroup"));
  const QString question = QStringLiteral("Code[A002]资料已经存在，是否继续录入？");
  open(RecordOperType::Add);
  setText("Code", QStringLiteral("A002"));
  // With No the save returns false and the table keeps its two rows.
  modal.answer(question, vbNo);
  EXPECT_FALSE(save());
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbQuestion);
  EXPECT_EQ(modal.shown()[0].buttons, vbYesNo);
  EXPECT_EQ(count(), 2);

  modal.answer(question, vbYes);
  // The save path's own question about the taken code goes on as well.
  modal.on("the save's own questions", [question](const ModalRequest& r) { return r.text != question; },
           [](const ModalRequest& r) { return ModalAnswer{r.buttons == vbYesNo ? vbYes : vbOK}; })
      .reusable();
  EXPECT_TRUE(save());
  // The two rows of records() plus the new one, which now shares A002 with record 2.
  EXPECT_EQ(count(), 3);
}

TEST_F(InputChecksTest, OnlyFieldsBeforeTheLastBarAreKeys) {
  // In "Code|Name|" both names stand before the last bar and are keys. In "Code|Name" the text
  // after the last bar is dropped, so only Code is checked.
  const struct {
    const char* keys;
    bool asked;
  } cases[] = {{"Code|Name|", true}, {"Code|Name", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // layout() inserts form rows with IDs computed from the grid type, so the rows of the first
    // round would collide with those of the second.
    exec(*gDbSys, QStringLiteral("DELETE FROM DBTblField WHERE ObjID=%1").arg(kGridType));
    exec(*gDbSys, QStringLiteral("DELETE FROM DBTblList WHERE ID=%1").arg(kGridType));
    exec(*gSys.DB, QStringLiteral("DROP TABLE IF EXISTS T_InputRules"));
    exec(*gSys.DB, QStringLiteral("DELETE FROM Pub_ParmSet WHERE Code='fieldlistT_InputRules'"));
    records(QStringLiteral("RS_EmpGroup"), QString::fromLatin1(c.keys));
    // A driver for each round, so that shown()[0] is the first message of this round and not of
    // the one before.
    ModalDriver local;
    local.on("any", [](const ModalRequest&) { return true; }, [](const ModalRequest&) { return ModalAnswer{vbNo}; })
        .reusable();
    open(RecordOperType::Add);
    // B001 is not in the table, while the name 甲 below belongs to record 1. Only a check on Name
    // can therefore raise a question.
    setText("Code", QStringLiteral("B001"));
    setText("Name", QStringLiteral("甲"));
    EXPECT_EQ(save(), !c.asked);
    // The empty test stands first because the second round shows no message and has no element 0.
    EXPECT_EQ(!local.shown().empty() && local.shown()[0].text == QStringLiteral("Name[甲]资料已经存在，是否继续录入？"),
              c.asked);
  }
}

// ---- the right to change a record --------------------------------------------------------------

TEST_F(InputChecksTest, AnotherUsersRecordNeedsTheAuditRight) {
  records(QString());
  const QString refusal = QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ ");
  const struct {
    qint32 oper;
    const char* billMan;
    bool audit;
    bool allowed;
  } cases[] = {
      {RecordOperType::Edit, "李四", false, false},
      {RecordOperType::Edit, "李四", true, true},
      {RecordOperType::Edit, "张三", false, true},
      {RecordOperType::Edit, "", false, true},
      {RecordOperType::CopyAdd, "李四", false, true},  // the copy becomes the user's own record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.oper).arg(QString::fromUtf8(c.billMan)).arg(c.audit).toStdString());
    // Takes back the refusal of an earlier round, which would otherwise still hold in rounds that
    // expect the right.
    mdlRights::ResetRights();
    if (!c.audit) RefuseOper(kMsgID, PermOper::Audit);
    ModalDriver local;
    if (!c.allowed) local.answer(refusal, vbOK);
    open(c.oper, 1);
    // Set after open(), so it replaces the owner that came with record 1 and each case chooses its
    // own.
    dialog->mstrBillMan = QString::fromUtf8(c.billMan);
    // The copy needs a code of its own, here C0, or the duplicate check on A001 would stop the
    // save before the owner rule is proved.
    if (c.oper == RecordOperType::CopyAdd) setText("Code", QStringLiteral("C%1").arg(c.audit));
    EXPECT_EQ(save(), c.allowed);
  }
}

TEST_F(InputChecksTest, AProjectManagerMayEditHisProject) {
  layout({{"Code"}, {"PrjManager"}, {"FZMan"}, {"JSMan"}}, QString(), QStringLiteral("T_Prj"), 4048);
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_Prj (ID, Code, PrjManager, FZMan, JSMan, BillMan) VALUES "
                                "(1, 'P1', '王五', '', '张三', '李四'), (2, 'P2', '王五', '', '', '张三')"));
  // Without the audit right, only the names in the project record can open the way to a save.
  RefuseOper(kMsgID, PermOper::Audit);
  open(RecordOperType::Edit, 1, 4048, QStringLiteral("T_Prj"), QString());
  // Record 1 was entered by 李四, yet 张三 may save it because he stands in JSMan.
  EXPECT_TRUE(save());
  open(RecordOperType::Edit, 2, 4048, QStringLiteral("T_Prj"), QString());
  modal.answer(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "), vbOK);
  EXPECT_FALSE(save());
}

TEST_F(InputChecksTest, APageOfAssetsMustReferenceOne) {
  records(QString());
  for (qint32 oper : {RecordOperType::Add, RecordOperType::Edit}) {
    ModalDriver local;
    local.answer(QStringLiteral("还未引用资产，请先引用再保存！"), vbOK);
    open(oper, oper == RecordOperType::Edit ? 1 : 0);
    // The edit already has the code of record 1; only the new record must be given one.
    if (oper == RecordOperType::Add) setText("Code", QStringLiteral("N1"));
    dialog->mlngGridTypeC = 6028;
    dialog->mlngPropType = 6;
    // Leaves just the fixed heading rows, so the page holds no asset at all.
    dialog->grdPage->SetRows(dialog->grdPage->FixedRows());
    EXPECT_FALSE(save());
  }
}

// ---- contract limits ----------------------------------------------------------------------------

class ContractChecksTest : public InputChecksTest {
 protected:
  static constexpr qint32 kPayGrid = 7991;

  ContractChecksTest() {
    exec(*gSys.DB, QStringLiteral("CREATE TABLE HTB_C (ID INT PRIMARY KEY, TotalPrice DOUBLE, AuthMoney DOUBLE)"));
    // Contract 1 has no settled amount, so its limit is the total of 1000. Contract 2 is settled
    // at 900, which replaces its total of 1000.
    exec(*gSys.DB, QStringLiteral("INSERT INTO HTB_C VALUES (1, 1000, 0), (2, 1000, 900)"));
    layout({{"ObjID"}, {"FKMoneySQ", 0, 1}}, QString(), QStringLiteral("HT_FKB"), kPayGrid);
    // Each contract starts with 600 already paid.
    exec(*gSys.DB, QStringLiteral("INSERT INTO HT_FKB (ID, ObjID, FKMoneySQ) VALUES (1, '1', '600'), (2, '2', '600')"));
  }
  // A new payment of the contract.
  bool pay(qint32 contract, const QString& amount) {
    // Held in a member and not in a local, because the dialog receives a bare pointer and lives on
    // after pay() returns.
    contractRs = gSys.DB->OpenRs(QStringLiteral("Select * From HTB_C Where ID=") + QString::number(contract));
    open(RecordOperType::Add, 0, kPayGrid, QStringLiteral("HT_FKB"), QString(), contract, contractRs.get());
    setText("ObjID", QString::number(contract));
    setText("FKMoneySQ", amount);
    return save();
  }
  RecordsetPtr contractRs;
};

TEST_F(ContractChecksTest, PaymentsReachTheContractAmountAndNoFurther) {
  // 600 + 400 = 1000 meets the limit exactly and is allowed. This payment is stored, so the next
  // one starts from 1000 and even 1 more is refused.
  EXPECT_TRUE(pay(1, QStringLiteral("400")));
  modal.answer(QStringLiteral("总付款金额[1001]合同总金额(或结算)[1000]"), vbOK);
  EXPECT_FALSE(pay(1, QStringLiteral("1")));
  // Once settled, the settled amount is the limit.
  modal.answer(QStringLiteral("总付款金额[900.5]合同总金额(或结算)[900]"), vbOK);
  // 600 + 300.5 = 900.5 exceeds 900. The refused payment is not stored, so 300 afterwards gives
  // exactly 900 and passes.
  EXPECT_FALSE(pay(2, QStringLiteral("300.5")));
  EXPECT_TRUE(pay(2, QStringLiteral("300")));
}

TEST_F(InputChecksTest, ASubContractStaysWithinItsCostBudget) {
  layout({{"Code"}, {"CBLB"}, {"TotalPrice", 0, 1}, {"ParentID"}}, QStringLiteral("ht_group"), QStringLiteral("HTB"),
         4007);
  exec(*gSys.DB, QStringLiteral("Drop Table HT_COST"));  // the shipped table, made again as this test needs it
  exec(*gSys.DB, QStringLiteral("CREATE TABLE HT_COST (ID INT PRIMARY KEY, ObjID INT, CBLB VARCHAR(50), CBMoney DOUBLE)"));
  // Main contract 1 may spend 500 on 材料 and has no row for another category.
  exec(*gSys.DB, QStringLiteral("INSERT INTO HT_COST VALUES (1, 1, '材料', 500)"));
  // Contract 2 is a sub-contract of contract 1 and already uses 300 of the 材料 budget.
  exec(*gSys.DB, QStringLiteral("INSERT INTO HTB (ID, Code, CBLB, TotalPrice, ParentID) VALUES "
                                "(1, 'Z', '', '5000', '0'), (2, 'Z-1', '材料', '300', '1')"));
  auto subContract = [&](const QString& category, const QString& total) {
    // The parent is set through the hook that open() runs after Init() and before the dialog is
    // shown.
    open(RecordOperType::Add, 0, 4007, QStringLiteral("HTB"), QStringLiteral("ht_group"), 0, nullptr,
         [](dlgInputEx& d) { d.SetPID(1); });
    setText("Code", QStringLiteral("Z-") + total);
    setText("CBLB", category);
    setText("TotalPrice", total);
    setText("ParentID", QStringLiteral("1"));
    return save();
  };
  modal.answer(QStringLiteral("出于成本管控需求，子合同必须选择成本类别"), vbOK);
  EXPECT_FALSE(subContract(QString(), QStringLiteral("100")));
  modal.answer(QStringLiteral("主合同还未设置成本属性控制，无法增加子合同"), vbOK);
  EXPECT_FALSE(subContract(QStringLiteral("人工"), QStringLiteral("100")));
  modal.answer(QStringLiteral("主合同费用类别【材料】成本控制金额为： [500],新增合同后，总额将为 [501]超过了成本控制无法保存"),
               vbOK);
  // 300 + 201 = 501 is one over the budget; 200 in the next call gives exactly 500 and is
  // accepted.
  EXPECT_FALSE(subContract(QStringLiteral("材料"), QStringLiteral("201")));
  EXPECT_TRUE(subContract(QStringLiteral("材料"), QStringLiteral("200")));
}

TEST_F(InputChecksTest, KeyTextsWithQuotesAreLookedUpAsTheyAre) {
  records(QStringLiteral("ht_group"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, Code) VALUES (3, 'O''Neil')"));
  open(RecordOperType::Add);
  setText("Code", QStringLiteral("O'Neil"));
  // The message shows the single quote as typed; doubling belongs to the SQL text alone.
  modal.answer(QStringLiteral("Code[O'Neil]资料已经存在,不能保存，请修改后再保存!"), vbOK);
  EXPECT_FALSE(save());
  // Pasted unescaped into the lookup, this text would make the condition true for every row and be
  // reported as a duplicate. Taken literally it matches nothing, so the save succeeds.
  setText("Code", QStringLiteral("x' Or '1'='1"));
  EXPECT_TRUE(save());
  EXPECT_EQ(count(), 4);
}

TEST_F(InputChecksTest, ADuplicateTestThatCannotRunStopsTheSaveAndSaysSo) {
  records(QStringLiteral("ht_group"), QStringLiteral("Code|Name|"));
  // The form and key list still say Name but the column is gone, so the lookup on Code runs and
  // the one on Name fails.
  exec(*gSys.DB, QStringLiteral("ALTER TABLE T_InputRules RENAME COLUMN Name TO FullName"));
  open(RecordOperType::Add);
  setText("Code", QStringLiteral("B001"));
  setText("Name", QStringLiteral("丙"));
  // Only the start of the message is fixed here, hence the match by contained text.
  modal.answer(QStringLiteral("无法检查资料是否重复，记录没有保存："), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(save());
  EXPECT_EQ(count(), 2);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("IsValidCrm"));
  // The logged context opens with the failed statement, which shows that the lookup on Name was
  // the one that broke.
  EXPECT_TRUE(errors.back().context.startsWith(QStringLiteral("strsql=Select * From T_InputRules Where Name =")));
}
