// Whole dates typed key by key, with their separators, where a clerk types them: the date at the
// top of a new purchase receipt, which numbers the bill, and the date fields of a staff record's
// form saved at once with 确定. What is stored is the date typed.
#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QToolBar>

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

class TypedDatesJourney : public JourneyTest {
 protected:
  // A click on the year of a date edit, where a clerk clicks to type the whole date anew.
  static void clickYear(QDateTimeEdit* edit) {
    auto* text = edit->findChild<QLineEdit*>();
    if (!text) {
      ADD_FAILURE() << "the date edit shows no text";
      return;
    }
    clickAt(text, QPoint(text->fontMetrics().horizontalAdvance(QStringLiteral("20")), text->height() / 2));
  }
};

// 2026-12-16 typed at the top of a new 采购收货单: the box reads it, the bill's number carries
// that day and the bill is stored under it. So does 2026-1-5 typed with slashes.
TEST_F(TypedDatesJourney, AReceiptIsNumberedAndStoredUnderTheDateTypedAtItsTop) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {screwAndNutGoods(), warehouses(),
                        QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  const struct {
    const char* typed;
    QDate meant;
  } cases[] = {{"2026-12-16", QDate(2026, 12, 16)}, {"2026/1/5", QDate(2026, 1, 5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QString atTop, number;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      auto* top = find<QDateTimeEdit>(d, QStringLiteral("dtpDate"));
      if (!bill || !top) return 0;
      clickYear(top);
      typeAtFocus(QString::fromLatin1(c.typed));
      atTop = top->text();
      number = bill->txtCode->text();
      chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("一号仓"));
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "5"}});
      modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
      clickWindowToolButton(d, QStringLiteral("OK"));
      return d->result();
    });
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
    EXPECT_EQ(atTop, c.meant.toString(Qt::ISODate));
    EXPECT_TRUE(number.contains(c.meant.toString(QStringLiteral("yyyyMMdd")))) << number.toStdString();
    const QStringList stored = fileRows(
        dataFile(), QStringLiteral("Select Code, BillDate From JXC_IOCK Where Vender='华南五金' And Code='%1'").arg(number));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().section(QLatin1Char('|'), 1).left(10), c.meant.toString(Qt::ISODate));
  }
}

// A staff record's dates typed key by key and the form saved with 确定 straight away, without
// leaving the field: the birth date over its dropped-down calendar, the hire date over the date
// the required field shows, each written in another way.
TEST_F(TypedDatesJourney, AStaffRecordSavedAtOnceHoldsTheDatesTyped) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));
  for (const bool birthLast : {false, true}) {
    SCOPED_TRACE(birthLast ? "birth date typed last" : "hire date typed last");
    const QString code = birthLast ? QStringLiteral("YG0002") : QStringLiteral("YG0001");
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      ControlItem* birth = dlg->mCtrlItems->GetItem(QStringLiteral("Birthday"));
      ControlItem* hire = dlg->mCtrlItems->GetItem(QStringLiteral("RZDate"));
      if (!birth || !hire || !birth->txtBox || !hire->dtp) return int(QDialog::Rejected);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, code);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("李娜") + code.right(1));
      chooseEmploymentState(dlg->mCtrlItems);
      const auto typeBirth = [&] {
        click(birth->txtBox);
        typeAtFocus(QStringLiteral("1990-7-25"));
      };
      const auto typeHire = [&] {
        click(hire->dtp);
        typeAtFocus(QStringLiteral("2015/06/01"));
      };
      if (birthLast) {
        typeHire();
        typeBirth();
      } else {
        typeBirth();
        typeHire();
      }
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      return d->result();
    });
    clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
    EXPECT_EQ(fileValue(QStringLiteral("Select Birthday || '|' || RZDate From RS_Employee Where Code='%1'").arg(code))
                  .toString(),
              QStringLiteral("1990-07-25 00:00:00|2015-06-01 00:00:00"));
  }
  EXPECT_EQ(messages(), QStringList());
}

}  // namespace
