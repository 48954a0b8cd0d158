// The cashier of a hotel checks out room 101, whose guest had a beer and a fruit plate against a
// deposit of 100: the checkout window comes up as it follows the consumption window. The cashier
// ticks "挂账", finds the open amount in the box that shows, types the part put on account and
// reads what is left to collect; then changes her mind and ticks "免费", which clears "挂账",
// refunds the deposit and leaves nothing to collect.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "support/VenueSample.h"
#include "system/SysGlobals.h"
#include "venue/VenueMode.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

using namespace journey;

namespace {

class VenueCheckoutJourney : public JourneyTest {
 protected:
  void TearDown() override {
    if (checkout) delete checkout.data();
    gSoftID = 17;
    JourneyTest::TearDown();
  }
  QString header(const char* field) const {
    ControlItem* item = checkout->CtrlItems() ? checkout->CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    return item ? item->Text() : QStringLiteral("<none>");
  }
  // A person clicks a check box on its box, not in the empty space right of its caption.
  static void tick(QCheckBox* box) {
    ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    clickAt(box, QPoint(6, box->height() / 2));
  }
  static QStringList ticked(const mdlHotel::VenueMode& v) {
    QStringList out;
    for (QCheckBox* box : v.chkFkType)
      if (box->isChecked()) out << box->text();
    return out;
  }

  QPointer<dlgOrder> checkout;
};

TEST_F(VenueCheckoutJourney, OnAccountThenFreeOfCharge) {
  ASSERT_TRUE(startAndLogin());
  if (fileValue(QStringLiteral("Select Count(*) From Hotel")).toInt() == 0) {
    const QStringList rooms = testdb::ShippedVenueRooms();
    ASSERT_FALSE(rooms.isEmpty());
    execFile(dataFile(), rooms);
  }
  gSoftID = 21;
  // Room 101 is open on stay KD101 with a deposit of 100 and 500 of consumption.
  execFile(dataFile(),
           {QStringLiteral("Update Hotel Set State=1, BillCode='KD101' Where Code='101'"),
            QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, Customer, YJMoney, TotalPrice, TotalSumHK) "
                           "Values (1, 'KD101', '101', '正在消费', '王先生', 100, 0, 0)"),
            QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode) "
                           "Values (1, 'KD101', 'KD101', 100, '现金')"),
            QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, OriginPrice, CJPrice, Price, "
                           "Agio, SumP, MtlType, OrderNo) Values (1, 'KD101', 'P01', '啤酒', 10, 15, 15, 15, 1, 150, 0, 1)"),
            QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, OriginPrice, CJPrice, Price, "
                           "Agio, SumP, MtlType, OrderNo) Values (2, 'KD101', 'P02', '果盘', 1, 350, 350, 350, 1, 350, 0, 2)")});

  // The consumption window of the stay was confirmed: the checkout follows it.
  mdlHotel::HotelPtr r101 = mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"),
                                                     QStringLiteral("Code"));
  ASSERT_TRUE(r101);
  mdlHotel::ShowHotelOrder(1164, r101);
  settle();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<dlgOrder*>(top); w && w->isVisible() && w->Venue() && w->Model().GetMsgID() == 1166)
      checkout = w;
  ASSERT_TRUE(checkout) << messages().join(QStringLiteral(" / ")).toStdString();
  auto& v = *static_cast<mdlHotel::VenueMode*>(checkout->Venue());
  ASSERT_TRUE(checkout->frameFkType->isVisible());
  EXPECT_EQ(header("TotalPrice"), QStringLiteral("500"));
  EXPECT_EQ(header("YJMoney"), QStringLiteral("100"));
  EXPECT_EQ(header("SSMoney"), QStringLiteral("400"));
  EXPECT_FALSE(v.txtGZMoney->isVisible());
  EXPECT_FALSE(v.chkFkType[4]->isEnabled()) << "no refund before a settlement is chosen";

  // On account: the box shows what is still open; 300 go on account, 100 are collected.
  tick(v.chkFkType[1]);
  ASSERT_TRUE(v.txtGZMoney->isVisible());
  EXPECT_EQ(v.txtGZMoney->text(), QStringLiteral("400"));
  typeInto(v.txtGZMoney, QStringLiteral("3x00"));
  EXPECT_EQ(v.txtGZMoney->text(), QStringLiteral("300")) << "only digits and the point go in";
  EXPECT_EQ(header("SSMoney"), QStringLiteral("100"));
  EXPECT_EQ(header("BKZFMoney"), QStringLiteral("100"));
  EXPECT_EQ(ticked(v), QStringList{QStringLiteral("挂账")});

  // Free of charge after all: "挂账" clears, the deposit is refunded, nothing is collected.
  tick(v.chkFkType[2]);
  EXPECT_EQ(ticked(v), (QStringList{QStringLiteral("免费"), QStringLiteral("退押金")}));
  EXPECT_FALSE(v.txtGZMoney->isVisible());
  EXPECT_EQ(v.txtGZMoney->text(), QStringLiteral("0"));
  EXPECT_TRUE(v.chkFkType[4]->isEnabled());
  EXPECT_EQ(header("SSMoney"), QStringLiteral("0"));
  EXPECT_EQ(header("BKZFMoney"), QStringLiteral("0"));
  EXPECT_EQ(header("SKMode"), QStringLiteral("免费"));

  // And back on account: the tick last made decides, "免费" and the refund go.
  tick(v.chkFkType[1]);
  EXPECT_EQ(ticked(v), QStringList{QStringLiteral("挂账")});
  EXPECT_EQ(v.txtGZMoney->text(), QStringLiteral("400"));
  EXPECT_EQ(v.mHotel->JSState, QStringLiteral("挂账"));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
