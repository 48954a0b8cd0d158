// A colleague working on the same data file at the same time (another copy of the program: a
// connection of its own to the file) changes a record or a bill while this user has it open.
// Saving keeps the colleague's fields and takes this user's; a field both changed, or a bill
// changed in any way, is refused with a message and nothing of this user's is written.
#include <QLineEdit>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ColleagueEditJourney : public JourneyTest {
 protected:
  QString storedStaff() const {
    return fileRows(dataFile(), QStringLiteral("Select Name, Tel, School From RS_Employee Where Code='YG0001'")).join(QLatin1Char(';'));
  }
  // The staff record opened with 修改; while its form is open the colleague stores `theirs`,
  // then this user types his fields and presses 确定. What the form showed before, and whether
  // it closed.
  struct Edited {
    QString shownTel;
    bool closed = false;
    QString telAfter;
  };
  Edited editWhileColleagueSaves(const QString& theirs, std::initializer_list<std::pair<const char*, QString>> mine) {
    frmDocument* w = recordWindow();
    clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));
    Edited e;
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      e.shownTel = dlg->mCtrlItems->GetItem(QStringLiteral("Tel"))->txtBox->text();
      execFile(dataFile(), {QStringLiteral("Update RS_Employee Set ") + theirs + QStringLiteral(" Where Code='YG0001'")});
      for (const auto& [field, text] : mine) typeInto(dlg->mCtrlItems->GetItem(QString::fromLatin1(field))->txtBox, text);
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      e.closed = !d->isVisible();
      e.telAfter = dlg->mCtrlItems->GetItem(QStringLiteral("Tel"))->txtBox->text();
      if (!e.closed) clickToolButton(dlg->tbrTop, QStringLiteral("Cancel"));
      return d->result();
    });
    clickToolButton(w->tbrTop[1], QStringLiteral("修改"));
    return e;
  }
};

TEST_F(ColleagueEditJourney, AColleaguesPhoneAndSchoolStayWhenTheNameIsCorrected) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  ASSERT_EQ(listedNames(), QStringList{QStringLiteral("张三")});

  const Edited first = editWhileColleagueSaves(QStringLiteral("Tel='13900002222', School='二中'"),
                                               {{"Name", QStringLiteral("张三丰")}});
  EXPECT_EQ(first.shownTel, QString());
  EXPECT_TRUE(first.closed);
  EXPECT_EQ(storedStaff(), QStringLiteral("张三丰|13900002222|二中"));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三丰")});
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("电话")), QStringList{QStringLiteral("13900002222")});

  // Both change 电话: this user is told, his form stays open with what he typed, and the
  // colleague's number stays.
  modal.answer(QStringLiteral("记录没有保存：这条记录在打开后已被其他用户修改，[电话]也被您修改了，本次没有保存！请重新打开记录后再修改。"),
               vbOK);
  const Edited second = editWhileColleagueSaves(QStringLiteral("Tel='13900003333'"), {{"Tel", QStringLiteral("13800004444")}});
  EXPECT_EQ(second.shownTel, QStringLiteral("13900002222"));
  EXPECT_FALSE(second.closed);
  EXPECT_EQ(second.telAfter, QStringLiteral("13800004444"));
  EXPECT_EQ(storedStaff(), QStringLiteral("张三丰|13900003333|二中"));
  EXPECT_EQ(errorLog(), QString());
}

// The list shows 电话 666; a colleague stores 888 meanwhile; this user types 777 into the list's
// cell: he is told as the form tells him, the cell shows the colleague's 888 and nothing of his
// is written. Typed again over what the list now shows, the number goes in, and a colleague's
// 毕业院校 stored meanwhile stays.
TEST_F(ColleagueEditJourney, APhoneTypedIntoTheListDoesNotOverwriteAColleagues) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  const int telCol = gridCol(w->grdPage, QStringLiteral("电话"));
  auto typeTel = [&](const QString& tel) {
    clickGridCell(w->grdPage, 1, telCol);
    pressKey(focused(w->grdPage), Qt::Key_F2);
    QWidget* editor = focused(w->grdPage);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no cell editor opened";
    typeInto(editor, tel, true);
  };
  typeTel(QStringLiteral("666"));
  ASSERT_EQ(storedStaff(), QStringLiteral("张三|666|"));

  execFile(dataFile(), {QStringLiteral("Update RS_Employee Set Tel='888' Where Code='YG0001'")});
  modal.answer(QStringLiteral("这条记录在打开后已被其他用户修改，[电话]也被您修改了，本次没有保存！请重新打开记录后再修改。"), vbOK);
  typeTel(QStringLiteral("777"));
  EXPECT_EQ(w->grdPage->TextMatrix(1, telCol), QStringLiteral("888"));
  EXPECT_EQ(storedStaff(), QStringLiteral("张三|888|"));

  execFile(dataFile(), {QStringLiteral("Update RS_Employee Set School='二中' Where Code='YG0001'")});
  typeTel(QStringLiteral("777"));
  EXPECT_EQ(w->grdPage->TextMatrix(1, telCol), QStringLiteral("777"));
  EXPECT_EQ(storedStaff(), QStringLiteral("张三|777|二中"));
  EXPECT_EQ(errorLog(), QString());
}

// A receipt open in the bill window while a colleague saves it with 4 螺丝 instead of 10: this
// user's remark is refused with the message, his window keeps it, and the bill, its
// stock and its total stay as the colleague saved them.
TEST_F(ColleagueEditJourney, AReceiptAColleagueSavedMeanwhileIsNotPutBack) {
  ASSERT_TRUE(startAndLogin());
  const auto [w, listRow] = openStoredReceipt(mainWindow(), dataFile());
  ASSERT_TRUE(w);

  QStringList shownAmounts, told;
  QString remarkAfter;
  collectMessages(modal, QStringLiteral("单据[CGSH0001]"), &told);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    shownAmounts = gridColumn(bill->grdPage(), QStringLiteral("数量"));
    // The colleague's save: the line's quantity, its money, the bill's total and the stock.
    execFile(dataFile(), {QStringLiteral("Update JXC_IOCKCJB Set Amount=4, SumP=8 Where BillCode='CGSH0001' And CLCode='LS01'"),
                          QStringLiteral("Update JXC_IOCK Set TotalPrice=28, TotalSumHK=28 Where Code='CGSH0001'"),
                          QStringLiteral("Update JXC_CKCJB Set Amount=4 Where CLCode='LS01'")});
    QWidget* remark = headerField(bill, "Remark");
    if (!remark) return 0;
    typeInto(remark, QStringLiteral("月底结清"));
    clickWindowToolButton(d, QStringLiteral("OK"));
    remarkAfter = remark->property("text").toString();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  // Leaving a window with unsaved edits asks first: this user leaves them.
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo).reusable();
  clickGridCell(w->grdProp, listRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  EXPECT_EQ(shownAmounts, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
  EXPECT_EQ(told, QStringList{QStringLiteral("单据[CGSH0001]在打开后已被其他用户修改，本次修改没有保存！请重新打开单据后再修改。")});
  EXPECT_EQ(remarkAfter, QStringLiteral("月底结清"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Amount From JXC_IOCKCJB Where BillCode='CGSH0001' Order By ID")),
            (QStringList{QStringLiteral("4"), QStringLiteral("20")}));
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='CGSH0001'")).toDouble(), 28);
  EXPECT_EQ(fileValue(QStringLiteral("Select Coalesce(Remark, '') From JXC_IOCK Where Code='CGSH0001'")).toString(), QString());
  EXPECT_DOUBLE_EQ(storedStock(dataFile(), "一号仓", "LS01"), 4);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
