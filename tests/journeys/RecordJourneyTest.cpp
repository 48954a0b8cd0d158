// A department made in the group tree, a staff record added into it through the input dialog,
// and found in that department's list with its fields in the detail page.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "accounts/dlgInputDB.h"
#include "fields/ControlItem.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class RecordJourney : public JourneyTest {
 protected:
  // Makes a department under the highlighted group with the group toolbar's button.
  void makeDepartment(frmDocument* w, const QString& button, const QString& name) {
    modal.answerDialog(QStringLiteral("dlgInputDB"), [name](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      typeInto(dlg->txtName, name);
      click(dlg->cmdOK);
      return d->result();
    });
    clickToolButton(w->tbrGroup, button);
  }
};

TEST_F(RecordJourney, DepartmentMadeAndStaffAddedIntoIt) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();

  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeDepartment(w, QStringLiteral("下级"), QStringLiteral("财务部"));
  QTreeWidgetItem* dept = treeItem(w->treeGroup, QStringLiteral("财务部"));
  ASSERT_TRUE(dept);
  EXPECT_EQ(w->treeGroup->currentItem(), dept);
  EXPECT_EQ(fileValue("Select Count(*) From RS_EmpGroup Where Name='财务部'").toInt(), 1);

  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    ControlItem* code = dlg->mCtrlItems->GetItem(QStringLiteral("Code"));
    ControlItem* name = dlg->mCtrlItems->GetItem(QStringLiteral("Name"));
    typeInto(code->txtBox, QStringLiteral("YG0001"));
    typeInto(name->txtBox, QStringLiteral("张三"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));

  // Filed under the highlighted department, and listed with the label counting it.
  const QString deptId = fileValue("Select ID From RS_EmpGroup Where Name='财务部'").toString();
  EXPECT_EQ(fileValue("Select GroupID From RS_Employee Where Code='YG0001'").toString(), deptId);
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // Away to the top group and back: the department's list holds the record.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  ASSERT_EQ(gridColumn(w->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // The record's fields in the detail page under the list.
  clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));
  EXPECT_EQ(w->TabPropEx->tabText(w->TabPropEx->currentIndex()), QStringLiteral("基本信息"));
  auto* code = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelCode"));
  auto* name = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelName"));
  ASSERT_TRUE(code && name);
  EXPECT_EQ(code->text(), QStringLiteral("YG0001"));
  EXPECT_EQ(name->text(), QStringLiteral("张三"));
}

}  // namespace
