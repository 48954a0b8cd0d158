// Review opinions on a stored bill and its approval step, from the bill model on both engines:
// the opinion and the flow are asked through the input dialog (answered here through the
// modal seam), the step is saved with the bill in one transaction, and the window that opened
// the bill is told.
#include <QComboBox>
#include <QPushButton>

#include "bills_model/OrderModelFixture.h"
#include "approval/mdlAuthStep.h"
#include "dialogs/dlgInput.h"
#include "lists/mdlCmbList.h"
#include "platform/db/SqlQuote.h"
#include "records/BillLink.h"
#include "support/TestRights.h"

namespace {

class ReviewOwner : public IBillOwner {
 public:
  void LoadOrderToGridByRow(const OrderRef& bill, qint32 lMode) override {
    refreshed << QStringLiteral("%1|%2|%3").arg(bill.Code).arg(bill.OrderType).arg(lMode);
  }
  QStringList refreshed;
};

class OrderReviewTest : public OrderModelTest {
 protected:
  OrderReviewTest() : OrderModelTest(QStringLiteral("qx_review")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    mdlSystem::InstallInputDialogLists();
    // The test's own opinions stand in for the shipped ones.
    exec("Delete From Pub_TypeList Where Code='AuthCont'");
    exec("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (9001, 'AuthCont', 'AuthCont', '')");
    exec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (900101, 9001, 1, '同意')");
    exec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (900102, 9001, 2, '不同意')");
  }

  // The stored bill RK-1 opened, with the review grid's columns.
  mdlJxc::OrderModel& openStored() {
    storeBill(31, QStringLiteral("RK-1"));
    mdlJxc::OrderModel& m = openBill(31, QStringLiteral("RK-1"));
    FlexGrid* g = view->grdDetail();
    g->SetRows(1);
    g->SetCols(5);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    const QStringList keys{"", "ID", "AuthMan", "AuthDate", "AuthCont"};
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
    told.clear();
    return m;
  }

  // The next opinion dialog answers with the entry, or is cancelled (empty entry).
  ModalDriver::Rule& answerOpinion(const QString& entry) {
    return modal.answerDialog(QStringLiteral("dlgInput"), [entry](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      EXPECT_EQ(in->InputDlgMode(), 16);
      if (entry.isEmpty()) {
        in->cmdCancel->click();
        return int(QDialog::Rejected);
      }
      in->cmbEdit->setCurrentIndex(in->cmbEdit->findText(entry));
      in->cmdOK->click();
      return int(QDialog::Accepted);
    });
  }

  // The rows of the review grid, without the date: "ID|AuthMan|AuthCont".
  QStringList gridOpinions() {
    FlexGrid* g = view->grdDetail();
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      out << QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 4)}.join('|');
    return out;
  }
  QStringList storedOpinions() {
    return rows("Select ID, AuthMan, AuthCont, BillCode From JXC_OrderAuth Order By ID");
  }
};

TEST_P(OrderReviewTest, OpinionsAreAddedAndChangedByTheirAuthors) {
  mdlJxc::OrderModel& m = openStored();
  exec("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthCont) Values (4, 'Other', '李四', '旧')");
  answerOpinion("同意");
  answerOpinion("不同意");
  m.ProcAuth(2);
  m.ProcAuth(2);
  EXPECT_EQ(storedOpinions(), (QStringList{"4|李四|旧|Other", "5|张三|同意|RK-1", "6|张三|不同意|RK-1"}));
  EXPECT_EQ(gridOpinions(), (QStringList{"5|张三|同意", "6|张三|不同意"}));
  // Stored and shown as "yyyy-MM-dd HH:mm:ss".
  const QString shownDate = view->grdDetail()->TextMatrix(1, 3);
  EXPECT_EQ(testdb::Scalar(db(), "Select AuthDate From JXC_OrderAuth Where ID=5").toDateTime(),
            QDateTime::fromString(shownDate, QStringLiteral("yyyy-MM-dd HH:mm:ss")));

  // The author changes his first opinion from its row.
  answerOpinion("不同意");
  view->grdDetail()->SetRow(1);
  m.ProcAuth(3);
  EXPECT_EQ(storedOpinions().value(1), "5|张三|不同意|RK-1");
  EXPECT_EQ(gridOpinions(), (QStringList{"5|张三|不同意", "6|张三|不同意"}));
  EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
  modal.expectAllUsed();
}

TEST_P(OrderReviewTest, OpinionsThatMayNotOrCannotBeChangedStayAsTheyAre) {
  mdlJxc::OrderModel& m = openStored();
  exec("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthCont) Values (1, 'RK-1', '李四', '同意')");
  exec("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthCont) Values (2, 'RK-1', '张三', '同意')");
  FlexGrid* g = view->grdDetail();
  g->SetRows(4);
  g->SetRowTexts(1, {"1", "李四", "", "同意"}, 1);
  g->SetRowTexts(2, {"2", "张三", "", "同意"}, 1);
  g->SetRowTexts(3, {"9", "张三", "", "同意"}, 1);  // deleted meanwhile
  const QStringList before = storedOpinions();

  // Another user's opinion: a warning. A heading row, a deleted opinion: nothing at all.
  g->SetRow(1);
  m.ProcAuth(3);
  EXPECT_EQ(told, QStringList{"系统评审只能修改自己的评审意见，不能修改其他人评审意见！"});
  told.clear();
  g->SetRow(0);
  m.ProcAuth(3);
  answerOpinion("不同意");
  g->SetRow(3);
  m.ProcAuth(3);
  // A cancelled dialog adds or changes nothing.
  answerOpinion("");
  g->SetRow(2);
  m.ProcAuth(3);
  answerOpinion("");
  m.ProcAuth(2);
  EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
  EXPECT_EQ(storedOpinions(), before);
  EXPECT_EQ(g->Rows(), 4);
  EXPECT_EQ(g->TextMatrix(3, 4), "同意");
  modal.expectAllUsed();
}

TEST_P(OrderReviewTest, ABillNotStoredOrARefusedRightTakesNoOpinion) {
  mdlJxc::OrderModel& m = open(31);
  told.clear();
  m.ProcAuth(2);
  EXPECT_EQ(told, QStringList{"还未选择单据，不能评审！"});

  mdlJxc::OrderModel& stored = openStored();
  // The window asks the item of the kind it shows.
  RefuseOper(stored.RightsItem(), 5);
  modal.answer(mdlRights::DenialText(), vbOK);
  stored.ProcAuth(2);
  mdlRights::ResetRights();
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(num("Select Count(*) From JXC_OrderAuth"), 0);
}

TEST_P(OrderReviewTest, AnOpinionListThatCannotBeOfferedIsLoggedAndTold) {
  mdlJxc::OrderModel& m = openStored();
  exec("Delete From Pub_TypeDetail Where ObjID=9001");
  m.ProcAuth(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "ProcAuth");
  EXPECT_EQ(errors[0].context, "cOrder");
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith("操作出错：")) << told[0].toStdString();
  EXPECT_EQ(num("Select Count(*) From JXC_OrderAuth"), 0);
}

// ---- the approval step --------------------------------------------------------------------

class OrderApprovalTest : public OrderReviewTest {
 protected:
  // One flow of the bill kind's document type open to everyone, one step signed by 王五; and
  // one open only to 李四.
  mdlJxc::OrderModel& openForApproval() {
    mdlJxc::OrderModel& m = openStored();
    m.SetParentForm(&owner);
    exec("Delete From OA_FlowStep");
    exec("Delete From OA_FlowList");
    exec(QStringLiteral("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values "
                        "(3, %1, '入库审批', '[所有人]', 1), (4, %1, '李四审批', '李四', 2)")
             .arg(m.mlGridType));
    exec("Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (1, 3, 1, '初审', '王五')");
    exec("Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (2, 4, 1, '初审', '王五')");
    return m;
  }

  // The next flow dialog: the flows offered into *offered; answers with the flow, or OK
  // without a choice (empty flow).
  ModalDriver::Rule& answerFlow(const QString& flow, QStringList* offered = nullptr) {
    return modal.answerDialog(QStringLiteral("dlgInput"), [flow, offered](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      EXPECT_EQ(in->InputDlgMode(), 21);
      if (offered)
        for (int i = 0; i < in->cmbEdit->count(); ++i) *offered << in->cmbEdit->itemText(i);
      in->cmbEdit->setCurrentIndex(flow.isEmpty() ? -1 : in->cmbEdit->findText(flow));
      in->cmdOK->click();
      return int(QDialog::Accepted);
    });
  }

  QString storedFlow() { return text("Select FlowID From JXC_IOCK Where Code='RK-1'"); }
  double steps() { return num("Select Count(*) From OA_AuthStep"); }

  ReviewOwner owner;
};

TEST_P(OrderApprovalTest, ASubmittedBillIsSavedWithItsFlowAndTheOwnerRowRefreshed) {
  mdlJxc::OrderModel& m = openForApproval();
  QStringList offered;
  answerFlow("入库审批", &offered);
  m.SaveAuthInfo();
  EXPECT_EQ(offered, QStringList{"入库审批"});
  EXPECT_EQ(storedFlow(), "3");
  EXPECT_EQ(m.mcOrder->FlowID, 3);
  EXPECT_EQ(rows("Select StepNo, NextAuthMan From OA_AuthStep Where FlowID=3"), QStringList{"0|王五,"});
  EXPECT_EQ(owner.refreshed, QStringList{"RK-1|31|3"});
  EXPECT_EQ(view->closed, 1);
  EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
}

TEST_P(OrderApprovalTest, ASubmissionWithoutAFlowOrWithAFailedSaveRecordsNothing) {
  mdlJxc::OrderModel& m = openForApproval();
  answerFlow("");
  m.SaveAuthInfo();
  EXPECT_EQ(told, QStringList{"还未选定审核流程!"});

  // The bill was deleted by another user after it was shown: the header save fails, and so
  // does the whole step.
  told.clear();
  exec("Delete From JXC_IOCK Where Code='RK-1'");
  answerFlow("入库审批");
  m.SaveAuthInfo();
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].contains("不存在")) << told[0].toStdString();
  EXPECT_EQ(told[1], "无法完成此操作");
  EXPECT_EQ(m.mcOrder->FlowID, 0);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(num("Select Count(*) From OA_FlowAuthList"), 0);
  EXPECT_TRUE(owner.refreshed.isEmpty());
  EXPECT_EQ(view->closed, 0);
  modal.expectAllUsed();
}

TEST_P(OrderApprovalTest, AStepThatCannotBeRecordedUndoesTheSave) {
  mdlJxc::OrderModel& m = openForApproval();
  exec("Drop Table OA_AuthStep");
  answerFlow("入库审批");
  modal.answer(mdlDoc::AuthStepFailedText(), vbOK);
  m.SaveAuthInfo();
  EXPECT_EQ(storedFlow(), "0");
  EXPECT_EQ(m.mcOrder->FlowID, 0);
  EXPECT_EQ(num("Select Count(*) From OA_FlowAuthList"), 0);
  EXPECT_EQ(told, QStringList{"无法完成此操作"});
  EXPECT_TRUE(owner.refreshed.isEmpty());
  EXPECT_EQ(view->closed, 0);
  modal.expectAllUsed();
}

TEST_P(OrderApprovalTest, AFlowUnderWayIsNotStartedAgain) {
  mdlJxc::OrderModel& m = openForApproval();
  m.SetNeedAuth(1);
  exec(QStringLiteral("Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, AuthStepNo) Values (1, %1, %2, 3, 2)")
           .arg(m.mcOrder->ID)
           .arg(m.mlGridType));
  modal.answer(QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"),
               vbOK);
  m.SaveAuthInfo();
  EXPECT_EQ(storedFlow(), "0");
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(view->closed, 0);
}

TEST_P(OrderApprovalTest, ABillOpenedForApprovalTakesTheDecisionNotAFlow) {
  mdlJxc::OrderModel& m = openForApproval();
  // Submitted by its maker; 王五 signs the one step.
  answerFlow("入库审批");
  m.SaveAuthInfo();
  ASSERT_EQ(steps(), 1);
  exec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (900103, 9001, 3, '通过')");
  gSys.UserName = QStringLiteral("王五");
  auto bill = std::make_shared<clsOrder>();
  bill->SetOrderType(31);
  bill->Code = QStringLiteral("RK-1");
  bill->OperType = 5;
  mdlJxc::OrderModel& approve = open(31, bill);
  approve.SetParentForm(&owner);
  told.clear();
  answerOpinion("通过");
  approve.SaveAuthInfo();
  EXPECT_EQ(rows("Select StepNo, AuthResult, AuthMan From OA_AuthStep Order By ID").value(1), "1|通过|王五");
  EXPECT_EQ(view->closed, 1);
  modal.expectAllUsed();
}

TEST_P(OrderApprovalTest, TheFlowListMatchesNamesAndTheEveryoneMarkerAsWritten) {
  mdlJxc::OrderModel& m = openForApproval();
  exec(QStringLiteral("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values "
                      "(5, %1, '所有人流程', '所有人', 3), (6, %1, '百分号', '100%,a_b', 4)")
           .arg(m.mlGridType));
  struct Case {
    const char* user;
    QStringList offered;
  };
  // Brackets are part of the marker; "%" and "_" in a name are letters.
  for (const Case& c : {Case{"张三", {"入库审批"}}, Case{"%", {"入库审批", "百分号"}}, Case{"_", {"入库审批", "百分号"}},
                        Case{"李_", {"入库审批"}}, Case{"李四", {"入库审批", "李四审批"}}}) {
    SCOPED_TRACE(c.user);
    gSys.UserName = QString::fromUtf8(c.user);
    QStringList offered;
    modal.answerDialog(QStringLiteral("dlgInput"), [&offered](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      for (int i = 0; i < in->cmbEdit->count(); ++i) offered << in->cmbEdit->itemText(i);
      in->cmdCancel->click();
      return int(QDialog::Rejected);
    });
    m.SaveAuthInfo();
    EXPECT_EQ(offered, c.offered);
  }
  EXPECT_EQ(steps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderReviewTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, OrderApprovalTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
