// A clerk keys a sale delivery's header from the keyboard: a customer code typed and Enter
// offers the matching customers and the pick shows the customer's name; a goods code typed
// into the header's goods field expands the item into its component lines; the header
// quantity and discount change the lines and the total as they are entered.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "billwindow/dlgOrder.h"
#include "dialogs/popBillCode.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysGlobals.h"

using namespace journey;

namespace {

class BillHeaderKeysJourney : public JourneyTest {
 protected:
  // The header field captioned so (its label's text, a required field's "*" included).
  static QLineEdit* fieldByCaption(dlgOrder* bill, const QString& caption) {
    ControlItems* items = bill->CtrlItems();
    if (!items) return nullptr;
    for (ControlItem* label : items->LabelItems())
      if (label->mCtrl && qobject_cast<QLabel*>(label->mCtrl)->text() == caption)
        if (ControlItem* f = items->GetItem(label->FieldName); f && f->txtBox) return f->txtBox;
    ADD_FAILURE() << "no header field " << caption.toStdString();
    return nullptr;
  }
  // Opens 客户管理, the customer's 销售出库单 page, and its 增加.
  void openDeliveryOf(const QString& customer, std::function<int(QDialog*)> work) {
    frmDocument* w = customerBillPage(mainWindow(), customer, QStringLiteral("销售出库单"));
    ASSERT_TRUE(w);
    modal.answerDialog(QStringLiteral("dlgOrder"), std::move(work));
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  }
};

TEST_F(BillHeaderKeysJourney, TheHeaderIsKeyedWithEnterFieldByField) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values "
                           "(1, 1, 'KH0001', '明达商行'), (2, 1, 'KH0002', '东风百货')"),
            QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) Values "
                           "(9001, 'LS01', '螺丝', '个', 2, 3, 1), (9002, 'LM01', '螺母', '个', 1, 2, 1), "
                           "(9003, 'TZ01', '紧固套装', '套', 8, 12, 1)"),
            QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values "
                           "(1, 'TZ01', 'LS01', 4, 1), (2, 'TZ01', 'LM01', 4, 2)")});
  // The sale delivery's layout is given a goods item, its quantity and a discount in the
  // header, as the layout designer adds fields to a kind.
  for (const auto& [id, col, code, title] :
       {std::tuple{4191, 2, "CLCode", "套装编码"}, std::tuple{4192, 4, "Amount", "套数"},
        std::tuple{4193, 6, "Agio", "整单折扣"}})
    ASSERT_TRUE(gDbSys->Execute(
        QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, Title, Style, "
                       "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) Values "
                       "(%1, 41, 41, 0, 4, %2, '%3', '%3', '%4', 0, 1, 1, 0, 0, 0, 0, 0, 0)")
            .arg(id)
            .arg(col)
            .arg(QLatin1String(code), QString::fromUtf8(title))));

  QString customerShown;
  QStringList offered, components, amounts, discounts;
  QString totalAfterGoods, totalAfterAmount, totalAfterDiscount;
  openDeliveryOf(QStringLiteral("明达商行"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill || !bill->CtrlItems()) return 0;
    // A customer code: Enter offers the customers matching it, Enter in the list picks one.
    modal.answerDialog(QStringLiteral("popBillCode"), [&](QDialog* p) {
      auto* pop = static_cast<popBillCode*>(p);
      offered = gridColumn(pop->grdPage, QStringLiteral("客户名称"));
      clickGridCell(pop->grdPage, gridRow(pop->grdPage, QStringLiteral("客户名称"), QStringLiteral("东风百货")),
                    gridCol(pop->grdPage, QStringLiteral("客户名称")));
      pressKey(focused(pop->grdPage), Qt::Key_Return);
      return pop->result();
    });
    QLineEdit* customer = fieldByCaption(bill, QStringLiteral("客户*"));
    if (!customer) return 0;
    typeInto(customer, QStringLiteral("KH000"), true);
    settle();
    customerShown = customer->text();

    FlexGrid* grid = bill->grdPage();
    QLineEdit* total = fieldByCaption(bill, QStringLiteral("合计金额"));
    if (QLineEdit* goods = fieldByCaption(bill, QStringLiteral("套装编码"))) typeInto(goods, QStringLiteral("TZ01"), true);
    settle();
    components = gridColumn(grid, QStringLiteral("商品名称"));
    if (total) totalAfterGoods = total->text();
    if (QLineEdit* sets = fieldByCaption(bill, QStringLiteral("套数"))) typeInto(sets, QStringLiteral("3"), true);
    settle();
    amounts = gridColumn(grid, QStringLiteral("数量"));
    if (total) totalAfterAmount = total->text();
    if (QLineEdit* agio = fieldByCaption(bill, QStringLiteral("整单折扣"))) typeInto(agio, QStringLiteral("0.5"), true);
    settle();
    discounts = gridColumn(grid, QStringLiteral("折扣"));
    if (total) totalAfterDiscount = total->text();

    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  EXPECT_EQ(offered, (QStringList{QStringLiteral("明达商行"), QStringLiteral("东风百货")}));
  EXPECT_EQ(customerShown, QStringLiteral("东风百货"));
  // One set: four screws and four nuts at their cost.
  EXPECT_EQ(components, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(totalAfterGoods, QStringLiteral("12"));
  // Three sets: the lines three times over.
  EXPECT_EQ(amounts, (QStringList{QStringLiteral("12"), QStringLiteral("12")}));
  EXPECT_EQ(totalAfterAmount, QStringLiteral("36"));
  EXPECT_EQ(discounts, (QStringList{QStringLiteral("0.5"), QStringLiteral("0.5")}));
  EXPECT_EQ(totalAfterDiscount, QStringLiteral("18"));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
