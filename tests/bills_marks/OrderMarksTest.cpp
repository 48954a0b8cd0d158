// The marks of a stored bill (audit, execution, reference) set and cleared from the bill model,
// with their refusals, on both engines: what is stored, what the window shows and what the
// user is told; the advance bill made with an order's audit in the same transaction.
#include <QDateTime>

#include "bills_model/OrderModelFixture.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "support/TestRights.h"
#include "system/mdlParm.h"

namespace {

// The receipts' rights item: the window asks the item of the kind it shows.
constexpr qint32 kMarksMsgID = 1381;

// The operations come in pairs, one that sets a mark and one that clears it. Some tests use the
// enumerator's value in the bill code, so Audit works on RK-0, Exec on RK-2 and Ref on RK-4; the
// codes stay distinct within one loop.
enum class MarkOp { Audit, UnAudit, Exec, UnExec, Ref, UnRef };

class OrderMarksTest : public OrderModelTest {
 protected:
  OrderMarksTest() : OrderModelTest(QStringLiteral("qx_marks")) {}

  void SetUp() override {
    // The base runs first because it decides whether this engine is skipped. A skip inside it only
    // returns from the base method, so IsSkipped() has to be asked again before going on.
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    // The first word is the button caption while the bill is not audited, the second once it is;
    // shown() reads one of them back as its third field.
    gAuditWord = {QStringLiteral("审核"), QStringLiteral("反审")};
  }

  static QString table(qint32 kind) { return mdlJxc::GetOrderTable(kind); }

  // Stores a bill with its marks and opens the model on it.
  mdlJxc::OrderModel& openMarked(qint32 kind, const QString& code, qint32 checkFlag, qint32 flagE, qint32 flagF,
                                 const QString& authMan, double advance = 0) {
    storeBill(kind, code);
    // The marks are written straight into the table, not through the model, so a case can start
    // from any state, such as audited with no auditor known or FlagE 2. An empty authMan also
    // leaves AuthDate Null, which stored() reports as an empty last field.
    exec(QStringLiteral("Update %1 Set CheckFlag=%2, FlagE=%3, FlagF=%4, AuthMan=%5, AuthDate=%6, YUSFK=%7 "
                        "Where Code=%8")
             .arg(table(kind))
             .arg(checkFlag)
             .arg(flagE)
             .arg(flagF)
             .arg(SqlStr(authMan))
             .arg(authMan.isEmpty() ? QStringLiteral("Null") : QStringLiteral("'2024-05-02 08:30:00'"))
             .arg(advance)
             .arg(SqlStr(code)));
    // Opened only after the update, so the header and the window start from the marks just
    // written.
    mdlJxc::OrderModel& m = openBill(kind, code);
    // Must be the same item that RefuseOper is given in the refusal cases, otherwise the refused
    // right would not be the one asked for.
    m.SetMsgID(kMarksMsgID);
    // Drops whatever was told while opening and by an earlier case, so that the tests can compare
    // the whole list with what one operation says.
    told.clear();
    return m;
  }

  // "CheckFlag|FlagE|FlagF|AuthMan|date?" of the stored bill; date? is "date" when AuthDate holds one.
  QString stored(qint32 kind, const QString& code) {
    // The audit time differs from run to run, so only its presence is reported. A bill that is no
    // longer stored gives an empty string instead of an index error.
    return rows(QStringLiteral("Select CheckFlag, FlagE, FlagF, AuthMan, Case When AuthDate Is Null Then '' "
                               "Else 'date' End From %1 Where Code=%2")
                    .arg(table(kind), SqlStr(code)))
        .value(0);
  }

  // What the window shows of the marks: lblFlag, lblFlagF, the "Audit" caption, the auditor
  // boxes and whether the lines are locked.
  QString shown() {
    // The lock is read from the grid's edit mode, which is what the user would meet, and not from
    // the flags in the header.
    const bool locked = view->grdPage()->Editable() == flexEDNone;
    return QStringList{view->Label(mdlJxc::OrderLabel::Flag).caption, view->Label(mdlJxc::OrderLabel::FlagF).caption,
                       view->Button(mdlJxc::OrderToolbar::Top, QStringLiteral("Audit")).caption,
                       view->Text(mdlJxc::OrderText::AuthMan),
                       view->Text(mdlJxc::OrderText::AuthDate).isEmpty() ? QString() : QStringLiteral("date"),
                       locked ? QStringLiteral("locked") : QStringLiteral("open")}
        .join(QLatin1Char('|'));
  }

  // Each mark has one model method for both directions: 1 sets the mark and 0 clears it.
  static void run(mdlJxc::OrderModel& m, MarkOp op) {
    switch (op) {
      case MarkOp::Audit: m.ProcAudit(1); break;
      case MarkOp::UnAudit: m.ProcAudit(0); break;
      case MarkOp::Exec: m.ProcExec(1); break;
      case MarkOp::UnExec: m.ProcExec(0); break;
      case MarkOp::Ref: m.ProcRelFlag(1); break;
      case MarkOp::UnRef: m.ProcRelFlag(0); break;
    }
  }
};

// Every case gets a bill of its own and is checked in four places: the stored row, the messages,
// the window and the header in memory. For example, "un-execute" starts at 1|1|0 and ends at
// 1|0|0; the window stays locked because the bill is still audited.
TEST_P(OrderMarksTest, EachMarkIsSetAndClearedOrRefusedWithTheBillAndTheWindowUnchanged) {
  struct Case {
    const char* name;
    MarkOp op;
    qint32 checkFlag, flagE, flagF;
    const char* authMan;
    const char* user;
    qint32 auditSame;
    int refusedOper;  // 0: the user holds every right
    QString storedAfter;
    QStringList toldAfter;
    QString shownAfter;  // empty: as shown before the operation
  };
  // The text names the auditor, so a case expecting it has to store 李四 as AuthMan and run as
  // someone else with auditSame 1.
  const QString sameUser = QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[李四]审核，请联系[李四反审]");
  const QString voidBill = QStringLiteral("该单据已经作废，不能进行此操作！");
  // FlagE -1 is a void bill, which refuses the operations tried on it here. FlagE 2 does not count
  // as executed: executing such a bill succeeds and stores 1. Right 5 is refused for auditing,
  // right 6 for executing and referencing.
  const std::vector<Case> cases = {
      {"audit", MarkOp::Audit, 0, 0, 0, "", "张三", 0, 0, "1|0|0|张三|date", {"单据审核成功！"},
       "已审核|未引用|反审|张三|date|locked"},
      {"audit an audited bill", MarkOp::Audit, 1, 0, 0, "李四", "张三", 0, 0, "1|0|0|李四|date",
       {"已经审核不能再审核！"}, ""},
      {"audit without the right", MarkOp::Audit, 0, 0, 0, "", "张三", 0, 5, "0|0|0||", {}, ""},
      {"audit a void bill", MarkOp::Audit, 0, -1, 0, "", "张三", 0, 0, "0|-1|0||", {voidBill}, ""},
      {"un-audit by the auditor", MarkOp::UnAudit, 1, 0, 0, "张三", "张三", 1, 0, "0|0|0||",
       {"单据反审核成功！"}, "未审核|未引用|审核|||open"},
      {"un-audit by another user", MarkOp::UnAudit, 1, 0, 0, "李四", "张三", 1, 0, "1|0|0|李四|date", {sameUser},
       ""},
      {"un-audit by another user, no same-user rule", MarkOp::UnAudit, 1, 0, 0, "李四", "张三", 0, 0, "0|0|0||",
       {"单据反审核成功！"}, "未审核|未引用|审核|||open"},
      {"un-audit, auditor unknown, same-user rule", MarkOp::UnAudit, 1, 0, 0, "", "张三", 1, 0, "0|0|0||",
       {"单据反审核成功！"}, "未审核|未引用|审核|||open"},
      {"un-audit a bill not audited", MarkOp::UnAudit, 0, 0, 0, "", "张三", 0, 0, "0|0|0||", {"单据反审核成功！"},
       "未审核|未引用|审核|||open"},
      {"un-audit without the right", MarkOp::UnAudit, 1, 0, 0, "张三", "张三", 0, 5, "1|0|0|张三|date", {}, ""},
      {"execute", MarkOp::Exec, 0, 0, 0, "", "张三", 0, 0, "0|1|0||", {"单据执行成功！"},
       "未审核[已执行]|未引用|审核|||locked"},
      {"execute an executed bill", MarkOp::Exec, 0, 1, 0, "", "张三", 0, 0, "0|1|0||", {"已经执行不能再执行！"}, ""},
      {"execute a bill marked 2", MarkOp::Exec, 0, 2, 0, "", "张三", 0, 0, "0|1|0||", {"单据执行成功！"},
       "未审核[已执行]|未引用|审核|||locked"},
      {"execute without the right", MarkOp::Exec, 0, 0, 0, "", "张三", 0, 6, "0|0|0||", {}, ""},
      {"execute a void bill", MarkOp::Exec, 0, -1, 0, "", "张三", 0, 0, "0|-1|0||", {voidBill}, ""},
      {"un-execute", MarkOp::UnExec, 1, 1, 0, "张三", "张三", 0, 0, "1|0|0|张三|date", {"单据反执行成功！"},
       "已审核|未引用|反审|张三|date|locked"},
      {"un-execute a void bill", MarkOp::UnExec, 0, -1, 0, "", "张三", 0, 0, "0|-1|0||", {voidBill}, ""},
      {"reference", MarkOp::Ref, 0, 0, 0, "", "张三", 0, 0, "0|0|1||", {"单据引用成功！"},
       "未审核|已被引用|审核|||locked"},
      {"reference a referenced bill", MarkOp::Ref, 0, 0, 1, "", "张三", 0, 0, "0|0|1||", {"已经引用不能再引用！"},
       ""},
      {"reference without the right", MarkOp::Ref, 0, 0, 0, "", "张三", 0, 6, "0|0|0||", {}, ""},
      {"un-reference", MarkOp::UnRef, 0, 0, 1, "", "张三", 0, 0, "0|0|0||", {"单据反引用成功！"},
       "未审核|未引用|审核|||open"},
      {"un-reference a void bill", MarkOp::UnRef, 0, -1, 1, "", "张三", 0, 0, "0|-1|1||", {voidBill}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString code = QStringLiteral("RK-%1").arg(++n);
    gSys.UserName = QString::fromUtf8(c.user);
    gParm.AuditSame = c.auditSame;
    // Without this a right refused in one case would still be refused in the following ones.
    mdlRights::UserPermDict().clear();
    if (c.refusedOper) RefuseOper(kMarksMsgID, c.refusedOper);
    mdlJxc::OrderModel& m = openMarked(31, code, c.checkFlag, c.flagE, c.flagF, QString::fromUtf8(c.authMan));
    // Taken after opening and before the operation; a case with an empty shownAfter must end with
    // exactly this text.
    const QString before = shown();
    ModalDriver denial;
    // The denial is a modal box answered here and does not reach told, which is why the cases
    // without the right expect an empty list.
    if (c.refusedOper) denial.answer(mdlRights::DenialText(), vbOK);
    run(m, c.op);
    EXPECT_EQ(stored(31, code), c.storedAfter);
    EXPECT_EQ(told, c.toldAfter);
    EXPECT_EQ(shown(), c.shownAfter.isEmpty() ? before : c.shownAfter);
    // The header in memory is the stored one.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4")
                  .arg(m.mcOrder->CheckFlag)
                  .arg(m.mcOrder->FlagE)
                  .arg(m.mcOrder->FlagF)
                  .arg(m.mcOrder->AuthMan),
              c.storedAfter.section(QLatin1Char('|'), 0, 3));
  }
  // A refusal is an ordinary outcome, so none of the cases may have logged a run-time error.
  EXPECT_TRUE(errors.empty());
}

TEST_P(OrderMarksTest, ABillNeverSavedIsNotMarked) {
  for (MarkOp op : {MarkOp::Audit, MarkOp::Exec, MarkOp::Ref}) {
    mdlJxc::OrderModel& m = open(31);
    m.SetMsgID(kMarksMsgID);
    told.clear();
    run(m, op);
    // Stops the test here when nothing was told, since the next line indexes the first message.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("先保存当前单据"))) << told[0].toStdString();
  }
  // Being refused must not store the new bill as a side effect either.
  EXPECT_EQ(num("Select Count(*) From JXC_IOCK"), 0);
}

TEST_P(OrderMarksTest, AFailedSaveKeepsTheStoredBillTheHeaderAndTheWindow) {
  // The bill was deleted by another user after it was shown: the save finds no row to write.
  for (MarkOp op : {MarkOp::Audit, MarkOp::Exec, MarkOp::Ref}) {
    const QString code = QStringLiteral("RK-%1").arg(int(op));
    mdlJxc::OrderModel& m = openMarked(31, code, 0, 0, 0, QString());
    const QString before = shown();
    // Deleted behind the model's back, so the header and the window still hold a bill that looks
    // markable.
    exec(QStringLiteral("Delete From JXC_IOCK Where Code=%1").arg(SqlStr(code)));
    run(m, op);
    // The cause is told first and the general failure last. value() returns an empty string when
    // the list is empty, so a missing message fails the check without a bad index.
    EXPECT_EQ(told.value(told.size() - 1), QStringLiteral("无法完成此操作"));
    EXPECT_TRUE(told.value(0).contains(QStringLiteral("不存在"))) << told.join('|').toStdString();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(m.mcOrder->CheckFlag + m.mcOrder->FlagE + m.mcOrder->FlagF, 0);
    EXPECT_TRUE(m.mcOrder->AuthMan.isEmpty());
  }
}

// The header still says FlagE 1 while the row says -1, so a check of the header alone would let
// the operation through. The stored -1 has to win, even for UnExec, which would otherwise write 0
// over it.
TEST_P(OrderMarksTest, ABillVoidedElsewhereAfterItWasShownIsNotRevived) {
  for (MarkOp op : {MarkOp::Audit, MarkOp::UnExec, MarkOp::Ref}) {
    const QString code = QStringLiteral("RK-%1").arg(int(op));
    mdlJxc::OrderModel& m = openMarked(31, code, 0, 1, 0, QString());
    exec(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code=%1").arg(SqlStr(code)));
    run(m, op);
    EXPECT_EQ(stored(31, code), "0|-1|0||");
    EXPECT_EQ(told, (QStringList{"该单据已经作废，不能进行此操作！", "无法完成此操作"}));
  }
}

TEST_P(OrderMarksTest, ARunTimeErrorIsLoggedUnderTheOperationsOwnName) {
  struct Case {
    MarkOp op;
    const char* proc;
  };
  for (const Case& c : {Case{MarkOp::Audit, "ProcAudit"}, Case{MarkOp::Exec, "ProcExec"},
                        Case{MarkOp::Ref, "ProcRelFlag"}}) {
    mdlJxc::OrderModel& m = openMarked(31, QStringLiteral("RK-%1").arg(int(c.op)), 0, 0, 0, QString());
    errors.clear();
    // This copy keeps the database handle alive while gSys.DB is empty. It is put back before the
    // assertions, because a failing ASSERT leaves the test at once and the fixture would be left
    // without its database.
    const auto file = gSys.DB;
    gSys.DB.reset();
    run(m, c.op);
    gSys.DB = file;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, QString::fromLatin1(c.proc));
    EXPECT_EQ(errors[0].context, QStringLiteral("cOrder"));
    EXPECT_EQ(told.value(told.size() - 1), QStringLiteral("无法完成此操作"));
    EXPECT_EQ(m.mcOrder->CheckFlag + m.mcOrder->FlagE + m.mcOrder->FlagF, 0);
  }
}

TEST_P(OrderMarksTest, UnAuditingClearsTheStoredAuditDate) {
  mdlJxc::OrderModel& m = openMarked(31, QStringLiteral("RK-1"), 0, 0, 0, QString());
  // The stored time is compared in whole seconds, so the lower bound is one second back and then
  // cut to the second: 10:00:05.700 gives 10:00:04.700, then 10:00:04.000.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  m.ProcAudit(1);
  const QDateTime at = testdb::Scalar(db(), "Select AuthDate From JXC_IOCK Where Code='RK-1'").toDateTime();
  EXPECT_GE(at, before.addMSecs(-before.time().msec()));
  // Written as the window shows it.
  EXPECT_EQ(m.mcOrder->AuthDate, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  m.ProcAudit(0);
  EXPECT_EQ(stored(31, QStringLiteral("RK-1")), "0|0|0||");
  EXPECT_TRUE(m.mcOrder->AuthDate.isEmpty());
}

// ---- the advance bill of an order ---------------------------------------------------------

TEST_P(OrderMarksTest, AuditingAnOrderWithAnAdvanceMakesItsAdvanceBill) {
  struct Case {
    qint32 kind;
    double advance;
    QStringList toldAfter;
    QString advanceBill;  // kind|total|source of the advance bill made, "" none
  };
  // Kinds 2 and 1 with an advance produce bills of kind 81 and 71 that carry its amount and the
  // order's code. An advance of 0, or kind 4 even with 300, produces none; the audit is still
  // stored, but nothing is told.
  const std::vector<Case> cases = {
      {2, 500, {"单据审核成功,自动产生了一张预收付款单，请注意查看！"}, "81|500|XD-1"},
      {1, 120, {"单据审核成功,自动产生了一张预收付款单，请注意查看！"}, "71|120|XD-2"},
      {1, 0, {}, ""},
      {4, 300, {}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Leaves only the advance bill of the current case in the table, so the query below can
    // compare all its rows.
    exec("Delete From JXC_SFB");
    const QString code = QStringLiteral("XD-%1").arg(++n);
    mdlJxc::OrderModel& m = openMarked(c.kind, code, 0, 0, 0, QString(), c.advance);
    view->SetDateValue(QStringLiteral("2024-05-03 10:00:00"));
    m.ProcAudit(1);
    EXPECT_EQ(told, c.toldAfter);
    EXPECT_EQ(stored(c.kind, code), "1|0|0|张三|date");
    EXPECT_EQ(rows("Select OrderType, TotalPrice, RelBillCode From JXC_SFB"),
              c.advanceBill.isEmpty() ? QStringList{} : QStringList{c.advanceBill});
    EXPECT_EQ(shown(), "已审核|未引用|反审|张三|date|locked");
  }
}

TEST_P(OrderMarksTest, AnAdvanceBillThatCannotBeMadeUndoesTheAudit) {
  // The advance bill's fee line does not fit its table (a remark column too short).
  exec("Drop Table JXC_SFDetail");
  // The table still exists but cannot take the fee line, so the failure comes while the advance
  // bill is being made, after the audit has begun.
  exec("Create Table JXC_SFDetail (ID INT PRIMARY KEY, BillCode VARCHAR(255), RelBillCode VARCHAR(255), "
       "BCSFMoney DOUBLE, Remark VARCHAR(5))");
  mdlJxc::OrderModel& m = openMarked(2, QStringLiteral("XD-9"), 0, 0, 0, QString(), 500);
  const QString before = shown();
  m.ProcAudit(1);
  // The audit, the advance bill and its fee line stand or fall together, so all three tables are
  // checked for leftovers.
  EXPECT_EQ(stored(2, QStringLiteral("XD-9")), "0|0|0||");
  EXPECT_EQ(num("Select Count(*) From JXC_SFB"), 0);
  EXPECT_EQ(num("Select Count(*) From JXC_SFDetail"), 0);
  // At least one message has to come before the two compared next; its wording is not checked.
  ASSERT_GE(told.size(), 3);
  EXPECT_EQ(told.mid(told.size() - 2),
            (QStringList{"预收付款单不能生成，单据没有审核！", "无法完成此操作"}));
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(m.mcOrder->CheckFlag, 0);
  EXPECT_TRUE(m.mcOrder->AuthMan.isEmpty());
}

// Runs each test above once per engine, with EngineName giving the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, OrderMarksTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
