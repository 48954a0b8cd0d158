#pragma once
// The approval page of the input dialog over the bill table run through the approval flows of
// the flow tests: T_Bill gets the approval columns and document type authtest::kDoc, its
// table definition needs approval, and bill 1 is made by 赵六 (a member of 财务部, whose
// leaders are 张三 and 李四 and whose upper leader is 孙总).
//
//   flow 1 三级审批 (every user):  初审 by 王五, 复审 by [本级领导], 终审 by [上级领导]
//   flow 2 两级审批 (赵六, 王五一): 经办, 复核, both by 王五 or 张三; offered first
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "approval_flow/AuthFlowFixture.h"
#include "support/InputPagesFixture.h"

class AuthPageTest : public InputPagesTest {
 protected:
  static constexpr qint32 kDoc = authtest::kDoc;

  AuthPageTest() {
    mdlDoc::SetAuthStepBeforeLockHook({});
  }

  // Builds the world on the current data file (gSys.DB), anew when it was built before.
  void defineApprovalWorld() {
    for (const char* table : {"OA_AuthStep", "OA_FlowAuthList", "OA_FlowStep", "OA_FlowList"})
      exec(*gSys.DB, QStringLiteral("Delete From ") + QString::fromLatin1(table));
    exec(*gSys.DB, QStringLiteral("Delete From Sys_Users Where ID Between 101 And 106"));
    exec(*gSys.DB, QStringLiteral("Delete From Sys_UGroup Where ID In (1, 2, 3)"));
    defineBill(0, {QStringLiteral("Code")}, {QStringLiteral("Code")},
               QStringLiteral(", BillMan VARCHAR(50), FlowID INT, AuthStepNo INT, AuthStepName VARCHAR(50), "
                              "AuthStatus VARCHAR(50), AuthResult VARCHAR(50), AuthNote VARCHAR(255), "
                              "AuthTime TIMESTAMP, NextAuthMan VARCHAR(255), AuthEdManList VARCHAR(255), "
                              "FlowSDate TIMESTAMP, FlowEDate TIMESTAMP"),
               kDoc);
    exec(*gDbSys, QStringLiteral("Update DBTblList Set NeedAuth=1 Where ID=%1").arg(kDoc));
    authtest::SeedFlowWorld(*gSys.DB);
    defineGrid(95, QStringLiteral("OA_AuthStep"), {"StepNo", "StepName", "AuthMan", "AuthResult", "NextAuthMan"});
    defineGrid(8165, QStringLiteral("OA_FlowStep"), {"StepNo", "Name", "AuthManList"});
    // The decisions come from the shipped "AuthResult" list (通过, 未通过).
    storeBill(1, QStringLiteral("B001"));
    exec(*gSys.DB, QStringLiteral("Update T_Bill Set BillMan='赵六' Where ID=1"));
  }

  // Lays out a grid type with one text column per key.
  void defineGrid(qint32 gridType, const QString& table, std::initializer_list<const char*> keys) {
    exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=%1").arg(gridType));
    exec(*gDbSys, QStringLiteral("Delete From GridList Where GridType=%1").arg(gridType));
    exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                                 "Values (%1, '%2', '%2', 0, 1)")
                      .arg(gridType)
                      .arg(table));
    int order = 0;
    for (const char* key : keys)
      exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, "
                                   "Format, IsHidden, IsShow, OrderNo) Values (%1, '%2', '%2', '%2', 800, 8, 0, '', "
                                   "0, 1, %3)")
                        .arg(gridType)
                        .arg(QString::fromLatin1(key))
                        .arg(++order));
    mdlGridEx::ResetGridDispCache();
  }

  // One decision on a bill taken by the flow itself, as the user named ("" submits).
  static bool step(const char* user, const QString& decision, qint32 flowID = authtest::kThreeSteps,
                   qint32 id = 1) {
    gSys.UserName = QString::fromUtf8(user);
    return mdlDoc::SaveAuthInfoOne(QStringLiteral("单据"), flowID, kDoc, QStringLiteral("T_Bill"), id, decision,
                                   QString(), QString());
  }

  // 王五's page shows step 1 of flow 2 (经办); 张三 passes that step while the page is open.
  // 王五's "通过" on the page is refused with the record-changed warning, and nothing of his
  // is recorded: the bill waits for step 2 as 张三 left it.
  void approveOnAStalePage() {
    using mdlDoc::FlowAuthResult::Pass;
    ASSERT_TRUE(step("赵六", QString(), authtest::kRaceFlow));
    const QStringList afterFirst{QStringLiteral("0|发起申请|提交|通过|赵六|同意|王五,张三,"),
                                 QStringLiteral("1|经办|审结|通过|张三|同意|王五,张三,")};
    modal.answer(mdlDoc::AuthRecordChangedText(), vbOK);
    openAs("王五", RecordOperType::Approve, 1, [&](dlgInputEx* d) {
      EXPECT_EQ(d->lblStepNo->text(), QStringLiteral("经办"));
      EXPECT_TRUE(step("张三", Pass, authtest::kRaceFlow));
      gSys.UserName = QStringLiteral("王五");
      pick(d->cmbAuthResult, QStringLiteral("通过"));
      d->SaveAuthInfo();
    });
    EXPECT_EQ(history(1, authtest::kRaceFlow), afterFirst);
    EXPECT_EQ(billState(), QStringLiteral("2|1|等待办理|王五,张三,"));
    // Opened again, his page shows step 2, and his decision is recorded for it.
    openAs("王五", RecordOperType::Approve, 1, [&](dlgInputEx* d) {
      EXPECT_EQ(d->lblStepNo->text(), QStringLiteral("复核"));
      pick(d->cmbAuthResult, QStringLiteral("通过"));
      d->SaveAuthInfo();
    });
    EXPECT_EQ(billState(), QStringLiteral("2|2|办理审结|,"));
  }

  // Opens bill `id` as the user (id 0: a new bill).
  qint32 openAs(const char* user, qint32 operType, qint32 id, const Fill& fill) {
    gSys.UserName = QString::fromUtf8(user);
    return openBill(operType, id, fill, kDoc);
  }

  // The bill's history: "StepNo|StepName|AuthStatus|AuthResult|AuthMan|AuthNote|NextAuthMan".
  QStringList history(qint32 id = 1, qint32 flowID = authtest::kThreeSteps) {
    return rows(QStringLiteral("Select StepNo, StepName, AuthStatus, AuthResult, AuthMan, AuthNote, NextAuthMan "
                               "From OA_AuthStep Where DBID=%1 And FlowID=%2 And ObjID=%3 Order By ID")
                    .arg(kDoc)
                    .arg(flowID)
                    .arg(id));
  }
  // "FlowID|AuthStepNo|AuthStatus|NextAuthMan" of a bill.
  QString billState(qint32 id = 1) {
    return rows(QStringLiteral("Select FlowID, AuthStepNo, AuthStatus, NextAuthMan From T_Bill Where ID=%1").arg(id))
        .value(0);
  }

  // The texts of a grid's column (by key), data rows only.
  static QStringList column(FlexGrid* g, const char* key) {
    QStringList texts;
    const int col = g->ColIndex(QString::fromLatin1(key));
    if (col < 0) return {QStringLiteral("<no column>")};
    for (int r = g->FixedRows(); r < g->Rows(); ++r) texts << g->TextMatrix(r, col);
    return texts;
  }

  // Chooses an entry of a combo box as the user does (its click handler runs).
  static void pick(QComboBox* cmb, const QString& entry) {
    const int i = cmb->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString();
    cmb->setCurrentIndex(i);
    emit cmb->activated(i);
  }

  // What the page offers, in one line:
  //   step=<step label>/<its tag> approvers=<this step's approvers> decision=shown|hidden
  //   next=<next approvers>|终审|hidden submit=<caption>[(off)]|hidden ok=<caption>[(off)]
  //   prop=on|off flow=on|off
  static QString page(dlgInputEx* d) {
    auto button = [](QAction* a) {
      if (!a) return QStringLiteral("<none>");
      if (!a->isVisible()) return QStringLiteral("hidden");
      return a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
    };
    const QString next = !d->txtNextAuthManList->isHidden() ? d->txtNextAuthManList->text()
                         : !d->lblAuthManListNext->isHidden() ? d->lblAuthManListNext->text()
                                                              : QStringLiteral("hidden");
    auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringLiteral("step=%1/%2 approvers=%3 decision=%4 next=%5 submit=%6 ok=%7 prop=%8 flow=%9")
        .arg(d->lblStepNo->text(), d->lblStepNo->property("Tag").toString(), d->txtAuthManList->text(),
             d->cmbAuthResult->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"), next,
             button(d->TopButton(QStringLiteral("BatchSubmit"))), button(d->TopButton(QStringLiteral("OK"))),
             onOff(d->tbrProp->isEnabled()), onOff(d->cmbFlow->isEnabled()));
  }

  // A new bill, flow 三级审批 chosen, submitted from the dialog at once: stored, then submitted
  // under its new ID. Answers that ID.
  qint32 submitNewBill() {
    qint32 newID = 0;
    EXPECT_EQ(openAs("赵六", RecordOperType::Add, 0,
                     [&](dlgInputEx* d) {
                       type(d, "Code", QStringLiteral("B009"));
                       type(d, "Name", QStringLiteral("新单据"));
                       EXPECT_EQ(d->cmbFlow->currentText(), QStringLiteral("两级审批"));
                       d->txtNextAuthManList->setText(QStringLiteral("孙总"));
                       pick(d->cmbFlow, QStringLiteral("三级审批"));
                       EXPECT_EQ(column(d->grdAuthStep, "Name"), (QStringList{"初审", "复审", "终审"}));
                       EXPECT_EQ(d->txtNextAuthManList->text(), QString());
                       d->SaveAuthInfo();
                       EXPECT_FALSE(d->isVisible());
                       newID = d->mlngRecordID;
                     }),
              1);
    EXPECT_GT(newID, 1);
    EXPECT_EQ(rows(QStringLiteral("Select Code, BillMan From T_Bill Where ID=%1").arg(newID)),
              QStringList{"B009|赵六"});
    EXPECT_EQ(history(newID), QStringList{"0|发起申请|提交|通过|赵六|同意|王五,"});
    EXPECT_EQ(billState(newID), QStringLiteral("1|0|等待办理|王五,"));
    return newID;
  }
};
