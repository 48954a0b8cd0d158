// A field the administrator protects (修改 → 设计 ▸ 设置保密字段 in the staff form) is hidden from a
// user without the right wherever the staff window shows the record: in the list, and on the
// 基本信息 and 详细资料 pages under it, as the input dialog hides it.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "admin/dlgPerm.h"
#include "dialogs/dlgInput.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

const QString kNumber = QStringLiteral("13912345678");

class ProtectedFieldJourney : public JourneyTest {
 protected:
  // 所有, then a click on the staff member's name: his pages under the list.
  void chooseStaff(frmDocument* w, const QString& name) {
    ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
    const int row = gridRow(w->grdPage, QStringLiteral("姓名"), name);
    ASSERT_GE(row, w->grdPage->FixedRows());
    clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("姓名")));
  }
  // What the 基本信息 page's 电话 box shows.
  static QString shownPhone(frmDocument* w) {
    EXPECT_EQ(w->TabPropEx->tabText(w->TabPropEx->currentIndex()), QStringLiteral("基本信息"));
    auto* box = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelTel"));
    EXPECT_TRUE(box && box->isVisible());
    return box ? box->displayText() : QString();
  }
  // The 详细资料 page's text, the 基本信息 page chosen again after it.
  static QString detailText(frmDocument* w) {
    EXPECT_TRUE(clickTab(w->TabPropEx, QStringLiteral("详细资料")));
    const QString text = w->txtDetail->toPlainText() + w->txtDetailEx->toPlainText();
    EXPECT_TRUE(clickTab(w->TabPropEx, QStringLiteral("基本信息")));
    return text;
  }
};

TEST_F(ProtectedFieldJourney, APhoneProtectedByTheAdministratorIsMaskedOnTheRecordsPages) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Tel, EmpMan) Values "
                                       "(1, 1, 'YG0001', '张三', '13912345678', 'Admin')")});
  frmDocument* w = recordWindow();
  ASSERT_TRUE(w);
  chooseStaff(w, QStringLiteral("张三"));
  EXPECT_EQ(shownPhone(w), kNumber);

  // The administrator protects 电话: 修改, then 设计 ▸ 设置保密字段 in the form, 电话 ticked.
  QStringList offered;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* form = static_cast<dlgInputEx*>(d);
    modal.answerDialog(QStringLiteral("dlgInput"), [&](QDialog* l) {
      auto* list = static_cast<dlgInput*>(l);
      QListWidgetItem* phone = nullptr;
      for (int i = 0; i < list->lstBox->count(); ++i) {
        offered << list->lstBox->item(i)->text();
        if (list->lstBox->item(i)->text().startsWith(QStringLiteral("Tel|"))) phone = list->lstBox->item(i);
      }
      EXPECT_TRUE(phone);
      if (phone) {
        const QRect at = list->lstBox->visualItemRect(phone);
        clickAt(list->lstBox->viewport(), at.center());
        pressKey(list->lstBox, Qt::Key_Space);
      }
      click(list->cmdOK);
      return l->result();
    });
    EXPECT_TRUE(chooseFromButtonMenu(form->tbrTop, QStringLiteral("Design"), QStringLiteral("设置保密字段")));
    clickToolButton(form->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop[1], QStringLiteral("修改")));
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_EQ(fileValue("Select Value From Pub_ParmSet Where Code='fieldcrypt7001'").toString(), QStringLiteral("Tel|"));
  // He may read it: his pages show it still.
  EXPECT_EQ(shownPhone(w), kNumber);

  // A colleague who may only view staff records starts the program and opens the staff window.
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addViewOnlyUser(modal, static_cast<dlgPerm*>(d), QStringLiteral("小王"), QStringLiteral("1192")), 0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  closeProgram();
  ASSERT_TRUE(startAndLogin(QStringLiteral("小王")));
  w = recordWindow();
  ASSERT_TRUE(w);
  chooseStaff(w, QStringLiteral("张三"));
  EXPECT_FALSE(shownRows(w->grdPage).join(QLatin1Char('\n')).contains(kNumber));
  const QString shown = shownPhone(w);
  EXPECT_NE(shown, kNumber);
  EXPECT_EQ(shown.size(), kNumber.size());
  EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[0-9]")))) << shown.toStdString();
  const QString detail = detailText(w);
  EXPECT_TRUE(detail.contains(QStringLiteral("张三"))) << detail.toStdString();
  EXPECT_FALSE(detail.contains(kNumber)) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QStringLiteral("电话: ") + shown)) << detail.toStdString();
  EXPECT_EQ(fileValue("Select Tel From RS_Employee Where ID=1").toString(), kNumber);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
