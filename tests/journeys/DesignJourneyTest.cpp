// The form designer and the advanced search as a user works them: the administrator moves a
// field of the staff form in the designer and finds it moved in the input dialog, where a
// record still saves; any user searches on two fields at once with "高级".
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "design/dlgAdvSql.h"
#include "design/dlgDBStyle.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class DesignJourney : public JourneyTest {
 protected:
  // Opens the raster cell's editor with F2 and gives it the text, as a user picks or types it.
  static void setCell(FlexGrid* g, int row, int col, const QString& text) {
    clickGridCell(g, row, col);
    pressKey(focused(g), Qt::Key_F2);
    QWidget* editor = focused(g);
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) editor = combo->lineEdit();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no cell editor at " << row << "," << col;
    typeInto(editor, text, true);
  }
};

TEST_F(DesignJourney, MovesAFieldInTheDesignerAndFindsItMovedInTheForm) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));

  // 设计: the phone number goes from the ninth row's first column to the twelfth row's third.
  modal.answerDialog(QStringLiteral("dlgDBStyle"), [&](QDialog* d) {
    auto* designer = static_cast<dlgDBStyle*>(d);
    FlexGrid* raster = designer->grdField;
    EXPECT_EQ(raster->TextMatrix(9, 1), QStringLiteral("电话"));
    setCell(raster, 9, 2, QString());
    setCell(raster, 12, 6, QStringLiteral("@电话"));
    EXPECT_EQ(raster->TextMatrix(12, 5), QStringLiteral("电话"));
    EXPECT_EQ(raster->TextMatrix(9, 2), QString());
    clickToolButton(designer->tbrToolBar, QStringLiteral("确定"));
    return d->result();
  });
  // The "设计" of the record's entry-form page under the list.
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("设计")));
  EXPECT_EQ(messages(), QStringList());

  // 增加: the form shows the phone number beside the group, in the third column, and saves.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* form = static_cast<dlgInputEx*>(d);
    ControlItem* tel = form->mCtrlItems->GetItem(QStringLiteral("Tel"));
    ControlItem* politics = form->mCtrlItems->GetItem(QStringLiteral("Politics"));
    ControlItem* group = form->mCtrlItems->GetItem(QStringLiteral("GroupID"));
    EXPECT_TRUE(tel && politics && group);
    if (tel && politics && group) {
      EXPECT_EQ(tel->mCtrl->x(), politics->mCtrl->x());
      EXPECT_EQ(tel->mCtrl->y(), group->mCtrl->y());
      typeInto(tel->txtBox, QStringLiteral("010-8888"));
    }
    typeInto(form->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0001"));
    typeInto(form->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("张三"));
    chooseEmploymentState(form->mCtrlItems);
    // The designer is one click away in the form as well.
    modal.answerDialog(QStringLiteral("dlgDBStyle"), [](QDialog* dd) {
      clickToolButton(static_cast<dlgDBStyle*>(dd)->tbrToolBar, QStringLiteral("关闭"));
      return dd->result();
    });
    clickToolButton(form->tbrTop, QStringLiteral("设计"));
    clickToolButton(form->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop[1], QStringLiteral("增加")));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(fileValue("Select Tel From RS_Employee Where Code='YG0001'").toString(), QStringLiteral("010-8888"));
  EXPECT_EQ(messages(), QStringList());
}

TEST_F(DesignJourney, SearchesOnTwoFieldsWithTheAdvancedSearch) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("张丽"));
  addStaff(QStringLiteral("YG0003"), QStringLiteral("李四"));
  execFile(dataFile(), {QStringLiteral("Update RS_Employee Set Sex='男' Where Code In ('YG0001', 'YG0003')"),
                        QStringLiteral("Update RS_Employee Set Sex='女' Where Code='YG0002'")});

  // 高级: names containing 张, and men.
  modal.answerDialog(QStringLiteral("dlgAdvSql"), [&](QDialog* d) {
    auto* search = static_cast<dlgAdvSql*>(d);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("高级查询"));
    if (!search->chkSelType->isChecked()) click(search->chkSelType);
    ControlItem* name = search->mCtrlItems->GetItem(QStringLiteral("Name"));
    ControlItem* sex = search->mCtrlItems->GetItem(QStringLiteral("Sex"));
    EXPECT_TRUE(name && name->cmbBox && sex && sex->cmbBox);
    if (name && name->cmbBox) typeInto(name->cmbBox->lineEdit() ? static_cast<QWidget*>(name->cmbBox->lineEdit()) : name->cmbBox, QStringLiteral("张"));
    // The list is read when the field gets the focus.
    if (sex && sex->cmbBox) {
      click(sex->cmbBox);
      if (sex->cmbBox->view() && sex->cmbBox->view()->isVisible()) sex->cmbBox->hidePopup();
      EXPECT_TRUE(pickComboItem(sex->cmbBox, QStringLiteral("男")));
    }
    clickToolButton(search->tbrTop, QStringLiteral("确定"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop[2], QStringLiteral("高级")));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));
  EXPECT_EQ(messages(), QStringList());
}

}  // namespace
