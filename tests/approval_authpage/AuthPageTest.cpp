// The approval page of the input dialog: what it shows the submitter and the approvers at each
// point of a flow, and storing a submission or a decision from it.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <functional>

#include "approval_authpage/AuthPageFixture.h"

namespace {

using mdlDoc::FlowAuthResult::Pass;
using mdlDoc::FlowAuthResult::Reject;

struct DisplayCase {
  const char* name;
  std::function<void()> history;  // the decisions taken before the bill is opened
  const char* user;
  qint32 operType;
  const char* expected;
};

TEST_F(AuthPageTest, PageShowsWhereTheBillStandsInItsFlow) {
  const QString submit;
  const DisplayCase cases[] = {
      {"never submitted: filled in, default flow", [] {}, "赵六", RecordOperType::Edit,
       "step=完善数据/0 approvers=王五,张三 decision=hidden next=hidden submit=提交 ok=保存 prop=on flow=on"},
      {"waiting for step 1: cannot be submitted again", [&] { step("赵六", submit); }, "赵六",
       RecordOperType::Edit,
       "step=完善数据/0 approvers=王五, decision=hidden next=hidden submit=提交(off) ok=保存 prop=on flow=on"},
      {"sent back: may be submitted again",
       [&] {
         step("赵六", submit);
         step("王五", Reject);
       },
       "赵六", RecordOperType::Edit,
       "step=完善数据/0 approvers=赵六, decision=hidden next=hidden submit=提交 ok=保存 prop=on flow=on"},
      {"sent back, opened to approve: the submitter's page",
       [&] {
         step("赵六", submit);
         step("王五", Reject);
       },
       "王五", RecordOperType::Approve,
       "step=完善数据/0 approvers=赵六, decision=hidden next=hidden submit=提交 ok=保存 prop=on flow=on"},
      {"submitter after step 1",
       [&] {
         step("赵六", submit);
         step("王五", Pass);
       },
       "赵六", RecordOperType::Edit,
       "step=初审/1 approvers=张三,李四, decision=hidden next=张三,李四 submit=提交(off) ok=确定 prop=off flow=off"},
      {"submitter after step 2",
       [&] {
         step("赵六", submit);
         step("王五", Pass);
         step("张三", Pass);
       },
       "赵六", RecordOperType::Edit,
       "step=复审/2 approvers=孙总, decision=hidden next=孙总 submit=提交(off) ok=确定(off) prop=off flow=off"},
      {"approver of step 1", [&] { step("赵六", submit); }, "王五", RecordOperType::Approve,
       "step=初审/1 approvers=王五, decision=shown next=张三,李四 submit=提交 ok=确定(off) prop=off flow=off"},
      {"approver of the last step",
       [&] {
         step("赵六", submit);
         step("王五", Pass);
         step("张三", Pass);
       },
       "孙总", RecordOperType::Approve,
       "step=终审/3 approvers=孙总, decision=shown next=终审 submit=审核 ok=确定(off) prop=off flow=off"},
      {"finished, submitter",
       [&] {
         step("赵六", submit);
         step("王五", Pass);
         step("张三", Pass);
         step("孙总", Pass);
       },
       "赵六", RecordOperType::Edit,
       "step=审批状态提示：/3 approvers=, decision=hidden next=hidden submit=hidden ok=确定 prop=off flow=off"},
      {"finished, approver",
       [&] {
         step("赵六", submit);
         step("王五", Pass);
         step("张三", Pass);
         step("孙总", Pass);
       },
       "孙总", RecordOperType::Approve,
       "step=审批状态提示：/3 approvers=, decision=hidden next=hidden submit=hidden ok=确定(off) prop=off flow=off"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    defineApprovalWorld();
    c.history();
    QString shown;
    openAs(c.user, c.operType, 1, [&](dlgInputEx* d) {
      shown = page(d);
      d->CancelInput();
    });
    EXPECT_EQ(shown, QString::fromUtf8(c.expected));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthPageTest, PageListsTheFlowsTheSubmitterMayStartWithStepsAndHistory) {
  defineApprovalWorld();
  step("赵六", QString());
  step("王五", Pass);
  openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(itemsOf(d->cmbFlow), (QStringList{"两级审批", "三级审批"}));
    EXPECT_EQ(d->cmbFlow->currentText(), QStringLiteral("三级审批"));
    EXPECT_EQ(column(d->grdAuthStep, "Name"), (QStringList{"初审", "复审", "终审"}));
    EXPECT_EQ(column(d->grdAuth, "StepName"), (QStringList{"发起申请", "初审"}));
    EXPECT_EQ(column(d->grdAuth, "AuthMan"), (QStringList{"赵六", "王五"}));
    EXPECT_EQ(d->lblAuthStatus->text(), QStringLiteral("等待办理"));
    EXPECT_EQ(d->lblAuthManList->text(), QStringLiteral("本阶段审核人:张三,李四,"));
    EXPECT_EQ(d->mstrAuthResult, QStringLiteral("通过"));
    d->CancelInput();
  });

  // A bill of another submitter offers only the flows open to him.
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set BillMan='李四' Where ID=1"));
  exec(*gSys.DB, QStringLiteral("Delete From OA_AuthStep"));
  exec(*gSys.DB, QStringLiteral("Update T_Bill Set FlowID=0, AuthStatus=Null, NextAuthMan=Null"));
  openAs("李四", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(itemsOf(d->cmbFlow), QStringList{"三级审批"});
    EXPECT_EQ(d->cmbFlow->currentText(), QStringLiteral("三级审批"));
    EXPECT_EQ(d->grdAuth->Rows(), d->grdAuth->FixedRows());
    d->CancelInput();
  });
  EXPECT_TRUE(errors.empty());
}

// A bill whose flow is gone and whose submitter may start none has never been approved: it
// must not be shown as approved, nor have its strict fields locked as an approved bill does.
TEST_F(AuthPageTest, BillWithoutAFlowIsNotShownAsApproved) {
  defineApprovalWorld();
  mdlSystem::SetParmValue(QStringLiteral("fieldstrict%1").arg(kDoc), QStringLiteral("Name|"));
  exec(*gSys.DB, QStringLiteral("Update OA_FlowList Set DBID=0 Where DBID=%1").arg(kDoc));
  modal.answer(QStringLiteral("用户赵六无发起流程权限，请联系管理员开通"), vbOK);
  openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(d->mlngFlowID, 0);
    EXPECT_EQ(page(d), QStringLiteral("step=完善数据/0 approvers= decision=hidden next=hidden submit=提交 ok=保存 "
                                      "prop=on flow=on"));
    EXPECT_EQ(d->lblAuthing->text(), QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤"));
    EXPECT_TRUE(field(d, "Name")->Enabled());
    d->CancelInput();
  });

  // The same bill after its flow ran to the end is locked.
  exec(*gSys.DB, QStringLiteral("Update OA_FlowList Set DBID=%1 Where ID In (1, 2)").arg(kDoc));
  step("赵六", QString());
  for (const char* approver : {"王五", "张三", "孙总"}) step(approver, Pass);
  openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(d->lblAuthing->text(), QStringLiteral("已经审核通过,请点击取消或者关闭按钮退出审核界面"));
    EXPECT_FALSE(field(d, "Name")->Enabled());
    EXPECT_TRUE(field(d, "Code")->Enabled());
    EXPECT_TRUE(d->TopButton(QStringLiteral("Print"))->isVisible());
    EXPECT_FALSE(d->frameAuth->isHidden());
    d->CancelInput();
  });
}

// Tables differ in the approval columns they carry: a missing one is logged and the page is
// filled all the same.
TEST_F(AuthPageTest, MissingApprovalColumnIsLoggedAndThePageFilledAllTheSame) {
  defineApprovalWorld();
  exec(*gSys.DB, QStringLiteral("Alter Table T_Bill Drop Column NextAuthMan"));
  step("赵六", QString());
  QString shown;
  openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    shown = page(d);
    d->CancelInput();
  });
  EXPECT_EQ(shown, QStringLiteral("step=完善数据/0 approvers=王五, decision=hidden next=hidden submit=提交(off) "
                                  "ok=保存 prop=on flow=on"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("LoadAuthInfo"));
  EXPECT_EQ(errors[0].number, VbErr::ItemNotFound);
}

TEST_F(AuthPageTest, NewBillSubmittedAtOnceIsStoredAndSubmittedUnderItsNewID) {
  defineApprovalWorld();
  const qint32 id = submitNewBill();
  // The caller's list shows the stored bill.
  const int idCol = grid->ColIndex(QStringLiteral("ID"));
  ASSERT_GE(idCol, 0);
  EXPECT_EQ(grid->TextMatrix(grid->Row(), idCol), QString::number(id));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthPageTest, ApproverSignsTheStepAndNamesFurtherApprovers) {
  defineApprovalWorld();
  step("赵六", QString());
  EXPECT_EQ(openAs("王五", RecordOperType::Approve, 1,
                   [&](dlgInputEx* d) {
                     EXPECT_EQ(itemsOf(d->cmbAuthResult), (QStringList{"通过", "未通过"}));
                     type(d, "Name", QStringLiteral("改过的名称"));
                     pick(d->cmbAuthResult, QStringLiteral("通过"));
                     EXPECT_EQ(d->cmbAuthNote->currentText(), QStringLiteral("同意"));
                     d->txtNextAuthManList->setText(d->txtNextAuthManList->text() + QStringLiteral(",王五一"));
                     d->SaveAuthInfo();
                     EXPECT_FALSE(d->isVisible());
                   }),
            1);
  EXPECT_EQ(history().last(), QStringLiteral("1|初审|审结|通过|王五|同意|张三,李四,王五一,"));
  EXPECT_EQ(billState(), QStringLiteral("1|1|等待办理|张三,李四,王五一,"));
  EXPECT_EQ(rows(QStringLiteral("Select Name From T_Bill Where ID=1")), QStringList{"改过的名称"});
  EXPECT_EQ(grid->TextMatrix(grid->Row(), grid->ColIndex(QStringLiteral("Name"))), QStringLiteral("改过的名称"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthPageTest, AnApproversPageOpenedBeforeTheStepWasDecidedIsRefused) {
  defineApprovalWorld();
  approveOnAStalePage();
  EXPECT_TRUE(errors.empty());
}

// A bill under way or approved keeps its page rows: the page grid's menu deletes none, as its
// toolbar offers no delete then.
TEST_F(AuthPageTest, ThePageMenuDeletesNoRowOfALockedBill) {
  using mdlDoc::FlowAuthResult::Pass;
  defineApprovalWorld();
  exec(*gSys.DB, QStringLiteral("Insert Into T_BillLine (ID, PID, OrderNo, Code) Values (101, 1, 1, 'L1')"));
  const QString lines = QStringLiteral("Select Count(*) From T_BillLine Where PID=1");
  const QString locked = QStringLiteral("该记录已提交审批或已审批通过，不能删除明细！");
  ASSERT_TRUE(step("赵六", QString(), authtest::kRaceFlow));
  for (const char* approver : {"王五", "张三"}) {
    // Step 1 passed: under way; step 2 passed: approved.
    SCOPED_TRACE(approver);
    ASSERT_TRUE(step(approver, Pass, authtest::kRaceFlow));
    modal.answer(locked, vbOK);
    openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
      ASSERT_EQ(d->grdPage->Rows() - d->grdPage->FixedRows(), 1);
      d->grdPage->Select(d->grdPage->FixedRows(), 1);
      d->CmdBarsExecute(1126);
      EXPECT_EQ(d->grdPage->Rows() - d->grdPage->FixedRows(), 1);
      d->CancelInput();
    });
    EXPECT_EQ(rows(lines), QStringList{"1"});
  }
}

struct AuthRefusalCase {
  const char* name;
  const char* user;
  qint32 operType;
  const char* decision;
  QString message;
};

TEST_F(AuthPageTest, RefusedDecisionsStoreNothingAndKeepTheDialogOpen) {
  const AuthRefusalCase cases[] = {
      {"approver chose no decision", "王五", RecordOperType::Approve, "", QStringLiteral("请选择审核意见！")},
      {"user is no approver of the step", "张三", RecordOperType::Approve, "通过",
       mdlDoc::AuthManRefusedText(QStringLiteral("张三"))},
      {"the bill's flow was removed", "赵六", RecordOperType::Edit, "", QStringLiteral("还未选定流程!")},
  };
  for (const AuthRefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    defineApprovalWorld();
    if (c.operType == RecordOperType::Approve)
      step("赵六", QString());
    else
      exec(*gSys.DB, QStringLiteral("Update T_Bill Set FlowID=9 Where ID=1"));
    const QStringList before = history();
    const QString stateBefore = billState();
    modal.answer(c.message, vbOK);
    openAs(c.user, c.operType, 1, [&](dlgInputEx* d) {
      type(d, "Name", QStringLiteral("不该保存"));
      if (*c.decision) pick(d->cmbAuthResult, QString::fromUtf8(c.decision));
      d->SaveAuthInfo();
      EXPECT_TRUE(d->isVisible());
      d->CancelInput();
    });
    EXPECT_EQ(history(), before);
    EXPECT_EQ(billState(), stateBefore);
    EXPECT_EQ(rows(QStringLiteral("Select Name From T_Bill Where ID=1")), QStringList{"B001"});
  }
}

struct ParentCase {
  const char* table;
  const char* parentStatus;  // nullptr: no parent record given
  bool valid;
};

TEST_F(AuthPageTest, PaymentRowsNeedTheirParentApproved) {
  defineApprovalWorld();
  storeBill(2, QStringLiteral("P002"));
  const ParentCase cases[] = {
      {"HT_FKB", "等待办理", false}, {"HT_SKB", "未提交/未通过", false}, {"HT_SKB", "办理审结", true},
      {"HT_FKB", nullptr, true},     {"T_Bill", "等待办理", true},
  };
  openAs("赵六", RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    auto* pages = static_cast<dlgInputExPages*>(d->mPages.get());
    const QString refused =
        QStringLiteral("主表内容还未办理审结，【") + d->windowTitle() + QStringLiteral("】不能提交申请");
    for (const ParentCase& c : cases) {
      SCOPED_TRACE(std::string(c.table) + " " + (c.parentStatus ? c.parentStatus : "no parent"));
      d->mstrTableName = QString::fromLatin1(c.table);
      d->mstrTableGroup = QStringLiteral("HTB");
      d->mlngObjID = 2;
      d->mrsParent.reset();
      if (c.parentStatus) {
        exec(*gSys.DB, QStringLiteral("Update T_Bill Set AuthStatus='%1' Where ID=2").arg(QString::fromUtf8(c.parentStatus)));
        d->mrsParent = gSys.DB->OpenRs(QStringLiteral("Select * From T_Bill Where ID=2"));
      }
      if (!c.valid) modal.answer(refused, vbOK);
      EXPECT_EQ(pages->IsValidSubmitMain(*d), c.valid);
    }

    // Refused, the submission stores nothing.
    d->mstrTableName = QStringLiteral("HT_FKB");
    exec(*gSys.DB, QStringLiteral("Update T_Bill Set AuthStatus='等待办理' Where ID=2"));
    d->mrsParent = gSys.DB->OpenRs(QStringLiteral("Select * From T_Bill Where ID=2"));
    modal.answer(refused, vbOK);
    d->SaveAuthInfo();
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
  });
  EXPECT_TRUE(history().isEmpty());
  int warnings = 0;
  for (const ModalRequest& r : modal.shown())
    if (r.kind == ModalKind::MsgBox) warnings += r.icon == vbExclamation ? 1 : 100;
  EXPECT_EQ(warnings, 3);
}

}  // namespace
