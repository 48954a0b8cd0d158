// A staff record run through a two-step approval flow: submitted by its clerk, passed by the
// first approver in his approval list, rejected by the second in hers, and its history read
// back on the record's approval page.
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ApprovalJourney : public JourneyTest {
 protected:
  // No window of the program defines flows or turns approval on for a table: the staff layout
  // is made to need approval in the configuration, and the data file gets the staff table's
  // approval columns, the flow "人事审批" (初审 by 王审, 终审 by 李审, open to every user)
  // and the two approvers, who may view staff records and approve them.
  void defineFlow() {
    execFile(dataFile(),
             {"Alter Table RS_Employee Add BillMan VARCHAR(50)", "Alter Table RS_Employee Add FlowID INT DEFAULT 0",
              "Alter Table RS_Employee Add AuthStepNo INT DEFAULT 0",
              "Alter Table RS_Employee Add AuthStepName VARCHAR(50)",
              "Alter Table RS_Employee Add AuthStatus VARCHAR(50)",
              "Alter Table RS_Employee Add AuthResult VARCHAR(50)",
              "Alter Table RS_Employee Add AuthNote VARCHAR(255)", "Alter Table RS_Employee Add AuthMan VARCHAR(50)",
              "Alter Table RS_Employee Add AuthTime DATETIME",
              "Alter Table RS_Employee Add NextAuthMan VARCHAR(255)",
              "Alter Table RS_Employee Add AuthEdManList VARCHAR(255)",
              "Alter Table RS_Employee Add FlowSDate DATETIME", "Alter Table RS_Employee Add FlowEDate DATETIME",
              "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (1, 7001, '人事审批', '[所有人]', 1)",
              "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (1, 1, 1, '初审', '王审')",
              "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (2, 1, 2, '终审', '李审')",
              "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (2, 0, 2, 'wang', '王审', '')",
              "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (3, 0, 3, 'li', '李审', '')",
              "Insert Into Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) "
              "Select 2, ID, 0, 2, 'AXXXAXXXXXXXXXX' From Sys_Roles Where Code='1192'",
              "Insert Into Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) "
              "Select 3, ID, 0, 3, 'AXXXAXXXXXXXXXX' From Sys_Roles Where Code='1192'"});
  }

  // The record window in front.
  frmDocument* activeDoc() const {
    auto* area = mainWindow()->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    return sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
  }

  // The approval list the user reaches from the navigation state "等待办理" of the staff window.
  frmDocument* openApprovalList(frmDocument* staff) {
    EXPECT_TRUE(clickTreeItem(staff->treeNavigate, QStringLiteral("等待办理")));
    frmDocument* list = activeDoc();
    EXPECT_TRUE(list && list->windowTitle().endsWith(QStringLiteral("[审批]")))
        << (list ? list->windowTitle().toStdString() : std::string("no window"));
    return list;
  }

  // Opens the listed record with a double click and signs its step with the decision.
  void decide(frmDocument* list, const QString& decision) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [decision](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      EXPECT_TRUE(dlg->windowTitle().endsWith(QStringLiteral("_审批"))) << dlg->windowTitle().toStdString();
      EXPECT_TRUE(pickComboItem(dlg->cmbAuthResult, decision));
      clickToolButton(dlg->tbrTop, QStringLiteral("BatchSubmit"));
      return d->result();
    });
    const int row = gridRow(list->grdPage, QStringLiteral("姓名"), QStringLiteral("赵新"));
    ASSERT_GT(row, 0);
    doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("姓名")));
  }

  // Brings the window to the front from the 窗口 menu's list of open windows.
  void activate(frmDocument* doc) {
    chooseMenu(mainWindow(), {QStringLiteral("窗口"), QStringLiteral("1 ") + doc->windowTitle()});
    EXPECT_EQ(activeDoc(), doc);
  }

  // The names an approval list offers; its first row is the blank one whose ticks apply to
  // every row.
  QStringList listed(frmDocument* list) {
    QStringList names = gridColumn(list->grdPage, QStringLiteral("姓名"));
    EXPECT_FALSE(names.isEmpty());
    if (!names.isEmpty()) EXPECT_EQ(names.takeFirst(), QString());
    return names;
  }

  QString recordState() const {
    return fileValue("Select AuthStatus || '|' || AuthStepNo || '|' || Coalesce(NextAuthMan, '') From RS_Employee "
                     "Where Code='YG0001'")
        .toString();
  }
};

TEST_F(ApprovalJourney, SubmittedPassedAndRejectedWithEveryStepInItsHistory) {
  execFile(install.file(QStringLiteral("Data/qxcfg.sys")), {"Update DBTblList Set NeedAuth=1 Where GridType=7001"});
  ASSERT_TRUE(startAndLogin());
  defineFlow();
  frmDocument* staff = recordWindow();

  // The clerk adds the record and submits it on its approval page into the flow offered.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox.data(), QStringLiteral("YG0001"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox.data(), QStringLiteral("赵新"));
    // The department tree is not shown beside an approval list: the record's department is
    // chosen in the dialog.
    ControlItem* group = dlg->mCtrlItems->GetItem(QStringLiteral("GroupID"));
    click(group->cmbTree);
    EXPECT_TRUE(pickComboItem(group->cmbTree, QStringLiteral("所有")));
    EXPECT_EQ(dlg->cmbFlow->currentText(), QStringLiteral("人事审批"));
    clickToolButton(dlg->tbrTop, QStringLiteral("BatchSubmit"));
    return d->result();
  });
  clickToolButton(staff->tbrTop[1], QStringLiteral("增加"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|0|王审,"));

  // The first approver finds it in his approval list and passes it; it leaves his list.
  switchUser(modal, mainWindow(), QStringLiteral("王审"));
  frmDocument* list = openApprovalList(staff);
  ASSERT_TRUE(list);
  ASSERT_EQ(listed(list), QStringList{QStringLiteral("赵新")});
  decide(list, QStringLiteral("通过"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|1|李审,"));
  EXPECT_EQ(listed(list), QStringList{});

  // The second approver's list holds it; she rejects it.
  switchUser(modal, mainWindow(), QStringLiteral("李审"));
  activate(staff);
  list = openApprovalList(staff);
  ASSERT_TRUE(list);
  ASSERT_EQ(listed(list), QStringList{QStringLiteral("赵新")});
  decide(list, QStringLiteral("未通过"));
  EXPECT_EQ(recordState(), QStringLiteral("未提交/未通过|0|Admin,"));

  // It went back to its clerk. He finds it listed as sent back, and its approval page shows
  // every step taken.
  switchUser(modal, mainWindow(), QStringLiteral("Admin"));
  activate(staff);
  ASSERT_TRUE(clickTreeItem(staff->treeNavigate, QStringLiteral("未提交/未通过")));
  ASSERT_EQ(gridColumn(staff->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("赵新")});
  QStringList history;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&history](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    for (const QString& col : {QStringLiteral("StepName"), QStringLiteral("AuthMan"), QStringLiteral("AuthResult")})
      EXPECT_GE(dlg->grdAuth->ColIndex(col), 0) << col.toStdString();
    for (int r = dlg->grdAuth->FixedRows(); r < dlg->grdAuth->Rows(); ++r)
      history << dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("StepName"))) + "|" +
                     dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("AuthMan"))) + "|" +
                     dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("AuthResult")));
    return int(QDialog::Rejected);
  });
  doubleClickGridCell(staff->grdPage, staff->grdPage->FixedRows(), gridCol(staff->grdPage, QStringLiteral("姓名")));
  const QStringList steps = {QStringLiteral("发起申请|Admin|通过"), QStringLiteral("初审|王审|通过"),
                             QStringLiteral("终审|李审|未通过")};
  EXPECT_EQ(history, steps);
  EXPECT_EQ(fileRows(dataFile(), "Select StepName, AuthMan, AuthResult From OA_AuthStep Order By ID")
                .replaceInStrings(QStringLiteral(","), QStringLiteral("|")),
            steps);
}

}  // namespace
