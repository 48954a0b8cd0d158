// A contract run through the approval flow the program ships: submitted by the administrator,
// passed at the first step and rejected at the second in his approval list (等待办理), and its
// history read back on the record's approval page. Nothing is set up by SQL: contracts need
// approval, and their flow is 合同审批 (初审, 终审, both signed by Admin).
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ApprovalJourney : public JourneyTest {
 protected:
  // 合同管理 from the navigation pane's module bar; its record window.
  frmDocument* openContracts() {
    QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
    QAbstractButton* line = pane ? buttonByText(pane, QStringLiteral("合同管理")) : nullptr;
    EXPECT_TRUE(line);
    if (!line) return nullptr;
    click(line);
    frmDocument* doc = activeDoc();
    EXPECT_TRUE(doc && doc->windowTitle() == QStringLiteral("合同管理"));
    return doc;
  }

  // The record window in front.
  frmDocument* activeDoc() const {
    auto* area = mainWindow()->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    return sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
  }

  // The approval list the user reaches from the navigation state "等待办理" of the window.
  frmDocument* openApprovalList(frmDocument* contracts) {
    EXPECT_TRUE(clickTreeItem(contracts->treeNavigate, QStringLiteral("等待办理")));
    frmDocument* list = activeDoc();
    EXPECT_TRUE(list && list->windowTitle().endsWith(QStringLiteral("[审批]")))
        << (list ? list->windowTitle().toStdString() : std::string("no window"));
    return list;
  }

  // Opens the listed contract with a double click and signs its step with the decision.
  void decide(frmDocument* list, const QString& decision) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [decision](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      EXPECT_TRUE(dlg->windowTitle().endsWith(QStringLiteral("_审批"))) << dlg->windowTitle().toStdString();
      expectPanelSeen(dlg, true);
      EXPECT_TRUE(pickComboItem(dlg->cmbAuthResult, decision));
      clickToolButton(dlg->tbrTop, QStringLiteral("BatchSubmit"));
      return d->result();
    });
    const int row = gridRow(list->grdPage, QStringLiteral("合同名称"), QStringLiteral("仓储合同"));
    ASSERT_GT(row, 0);
    // The names in an approval list are read, not edited: a double click opens the record.
    bool cancel = false;
    list->grdPage_BeforeEdit(row, gridCol(list->grdPage, QStringLiteral("合同名称")), cancel);
    EXPECT_TRUE(cancel);
    doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("合同名称")));
  }

  // The approval panel stands open under the fields, with the flow in sight to submit, or the
  // result and the note to decide.
  static void expectPanelSeen(dlgInputEx* dlg, bool deciding) {
    EXPECT_TRUE(dlg->frameAuth->isVisible());
    EXPECT_GE(dlg->frameAuth->height(), dlg->frameAuth->minimumSizeHint().height());
    const QList<QWidget*> seen = deciding ? QList<QWidget*>{dlg->cmbAuthResult, dlg->cmbAuthNote}
                                          : QList<QWidget*>{dlg->cmbFlow};
    for (QWidget* w : seen) {
      EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
      EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->objectName().toStdString();
    }
  }

  // Brings the window to the front from the 窗口 menu's list of open windows (numbered in the
  // order they opened).
  void activate(frmDocument* doc) {
    auto* area = mainWindow()->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    int number = 0;
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    for (int i = 0; i < subs.size(); ++i)
      if (subs.at(i)->widget() == doc) number = i + 1;
    ASSERT_GT(number, 0);
    chooseMenu(mainWindow(), {QStringLiteral("窗口"), QString::number(number) + QLatin1Char(' ') + doc->windowTitle()});
    EXPECT_EQ(activeDoc(), doc);
  }

  // The contracts an approval list offers; its first row is the blank one whose ticks apply to
  // every row.
  QStringList listed(frmDocument* list) {
    QStringList names = gridColumn(list->grdPage, QStringLiteral("合同名称"));
    EXPECT_FALSE(names.isEmpty());
    if (!names.isEmpty()) EXPECT_EQ(names.takeFirst(), QString());
    return names;
  }

  QString recordState() const {
    return fileValue("Select AuthStatus || '|' || AuthStepNo || '|' || Coalesce(NextAuthMan, '') From HTB "
                     "Where Name='仓储合同'")
        .toString();
  }
};

TEST_F(ApprovalJourney, SubmittedPassedAndRejectedWithEveryStepInItsHistory) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* contracts = openContracts();
  ASSERT_TRUE(contracts);
  // The approval states stand in the navigation tree, the contract groups beside them.
  for (const QString& state : {QStringLiteral("审批状态"), QStringLiteral("未提交/未通过"), QStringLiteral("等待办理"),
                               QStringLiteral("办理审结")})
    EXPECT_TRUE(treeItem(contracts->treeNavigate, state)) << state.toStdString();
  ASSERT_TRUE(clickTreeItem(contracts->treeGroup, QStringLiteral("所有")));

  // The administrator adds the contract and submits it on its approval page into the shipped
  // flow.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox.data(), QStringLiteral("仓储合同"));
    EXPECT_EQ(dlg->cmbFlow->currentText(), QStringLiteral("合同审批"));
    expectPanelSeen(dlg, false);
    clickToolButton(dlg->tbrTop, QStringLiteral("BatchSubmit"));
    return d->result();
  });
  clickToolButton(contracts->tbrTop[1], QStringLiteral("增加"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|0|Admin,"));

  // He finds it in his approval list and passes the first step; it waits for him again, at the
  // second step.
  frmDocument* list = openApprovalList(contracts);
  ASSERT_TRUE(list);
  ASSERT_EQ(listed(list), QStringList{QStringLiteral("仓储合同")});
  decide(list, QStringLiteral("通过"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|1|Admin,"));
  ASSERT_EQ(listed(list), QStringList{QStringLiteral("仓储合同")});

  // Through 等待办理 again, he rejects it at the second step; it leaves his approval list.
  activate(contracts);
  list = openApprovalList(contracts);
  ASSERT_TRUE(list);
  decide(list, QStringLiteral("未通过"));
  EXPECT_EQ(recordState(), QStringLiteral("未提交/未通过|0|Admin,"));
  EXPECT_EQ(listed(list), QStringList{});

  // It went back to its submitter. He finds it listed as sent back, and its approval page
  // shows every step taken.
  activate(contracts);
  ASSERT_TRUE(clickTreeItem(contracts->treeNavigate, QStringLiteral("未提交/未通过")));
  ASSERT_EQ(gridColumn(contracts->grdPage, QStringLiteral("合同名称")), QStringList{QStringLiteral("仓储合同")});
  QStringList history;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&history](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    for (const QString& col : {QStringLiteral("StepName"), QStringLiteral("AuthMan"), QStringLiteral("AuthResult")})
      EXPECT_GE(dlg->grdAuth->ColIndex(col), 0) << col.toStdString();
    for (int r = dlg->grdAuth->FixedRows(); r < dlg->grdAuth->Rows(); ++r)
      history << dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("StepName"))) + "|" +
                     dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("AuthMan"))) + "|" +
                     dlg->grdAuth->TextMatrix(r, dlg->grdAuth->ColIndex(QStringLiteral("AuthResult")));
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  doubleClickGridCell(contracts->grdPage, contracts->grdPage->FixedRows(),
                      gridCol(contracts->grdPage, QStringLiteral("合同名称")));
  const QStringList steps = {QStringLiteral("发起申请|Admin|通过"), QStringLiteral("初审|Admin|通过"),
                             QStringLiteral("终审|Admin|未通过")};
  EXPECT_EQ(history, steps);
  EXPECT_EQ(fileRows(dataFile(), "Select StepName, AuthMan, AuthResult From OA_AuthStep Order By ID")
                .replaceInStrings(QStringLiteral(","), QStringLiteral("|")),
            steps);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// In the approval list a tick in 审核通过 decides nothing by itself: the contract still waits at
// its step, and the list loaded again (through 等待办理) shows the tick gone. Deciding is done by
// a double click on the contract, as above.
TEST_F(ApprovalJourney, AListTickAloneStoresNothing) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* contracts = openContracts();
  ASSERT_TRUE(contracts);
  ASSERT_TRUE(clickTreeItem(contracts->treeGroup, QStringLiteral("所有")));
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox.data(), QStringLiteral("仓储合同"));
    clickToolButton(dlg->tbrTop, QStringLiteral("BatchSubmit"));
    return d->result();
  });
  clickToolButton(contracts->tbrTop[1], QStringLiteral("增加"));
  ASSERT_EQ(recordState(), QStringLiteral("等待办理|0|Admin,"));

  // The contract's cell under 审核通过 in the list, as the user reads it.
  const auto passCell = [](frmDocument* list) {
    const int row = gridRow(list->grdPage, QStringLiteral("合同名称"), QStringLiteral("仓储合同"));
    const int col = gridCol(list->grdPage, QStringLiteral("审核\r通过"));
    EXPECT_GT(row, 0);
    EXPECT_GT(col, 0);
    return std::pair{row, col};
  };
  frmDocument* list = openApprovalList(contracts);
  ASSERT_TRUE(list);
  const auto [row, col] = passCell(list);
  ASSERT_GT(row, 0);
  ASSERT_GT(col, 0);
  clickGridCell(list->grdPage, row, col);
  EXPECT_EQ(list->grdPage->TextMatrix(row, col), QStringLiteral("True"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|0|Admin,"));

  activate(contracts);
  list = openApprovalList(contracts);
  ASSERT_TRUE(list);
  const auto [rowAgain, colAgain] = passCell(list);
  ASSERT_GT(rowAgain, 0);
  EXPECT_NE(list->grdPage->TextMatrix(rowAgain, colAgain), QStringLiteral("True"));
  EXPECT_EQ(recordState(), QStringLiteral("等待办理|0|Admin,"));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
