// The cashier of a venue with hotel rooms opens a bill on room 101 as the room's next window
// opens: reads the room, its deposit and the keys in the caption, types the guest's name, keeps
// "开单后立即增加消费" ticked and confirms with F8; the bill is stored on the room and the window
// for adding consumption to it comes up in its place.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "support/VenueSample.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "venue/VenueMode.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

using namespace journey;

namespace {

class VenueWindowJourney : public JourneyTest {
 protected:
  void TearDown() override {
    for (QPointer<dlgOrder>& w : opened)
      if (w) delete w.data();
    gSoftID = 17;
    JourneyTest::TearDown();
  }
  static QLineEdit* header(dlgOrder* w, const char* field) {
    ControlItem* item = w->CtrlItems() ? w->CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    return item ? item->txtBox.data() : nullptr;
  }
  // The venue window shown for the command, or null.
  static dlgOrder* shownVenueWindow(qint32 msgID) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = qobject_cast<dlgOrder*>(top); w && w->isVisible() && w->Venue() && w->Model().GetMsgID() == msgID)
        return w;
    return nullptr;
  }
  std::vector<QPointer<dlgOrder>> opened;
};

TEST_F(VenueWindowJourney, AnOpeningConfirmedWithF8LeadsToAddingConsumption) {
  ASSERT_TRUE(startAndLogin());
  // The journey's data file starts without the example venue's rooms: the shipped rows go in.
  if (fileValue(QStringLiteral("Select Count(*) From Hotel")).toInt() == 0) {
    const QStringList rooms = testdb::ShippedVenueRooms();
    ASSERT_FALSE(rooms.isEmpty());
    execFile(dataFile(), rooms);
  }
  // An entertainment venue with hotel rooms: its opening offers to add consumption at once.
  gSoftID = 24;
  mdlHotel::HotelPtr r101 = mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"),
                                                     QStringLiteral("Code"));
  ASSERT_TRUE(r101);
  dlgOrder* w = mdlHotel::OpenVenueWindow(1162, r101);
  ASSERT_TRUE(w);
  QPointer<dlgOrder> opening(w);
  opened.push_back(w);
  settle();

  EXPECT_EQ(w->lblFlag->text(), QStringLiteral("房间号：101"));
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】")))
      << w->windowTitle().toStdString();
  ASSERT_TRUE(header(w, "Code"));
  EXPECT_EQ(header(w, "Code")->text(), QStringLiteral("101"));
  EXPECT_EQ(header(w, "YJMoney")->text(), QStringLiteral("200"));
  const QString billCode = w->txtCode->text();
  EXPECT_TRUE(billCode.startsWith(QStringLiteral("KD"))) << billCode.toStdString();
  EXPECT_EQ(w->txtBillMan->text(), gSys.UserName);
  ASSERT_TRUE(w->chkRelOper->isVisible());
  EXPECT_EQ(w->chkRelOper->text(), QStringLiteral("开单后立即增加消费"));
  if (!w->chkRelOper->isChecked()) click(w->chkRelOper);
  EXPECT_TRUE(w->chkRelOper->isChecked());

  QLineEdit* guest = header(w, "Customer");
  ASSERT_TRUE(guest);
  click(guest);
  typeKeys(guest, QStringLiteral("王先生"));
  pressKey(guest, Qt::Key_F8);
  settle();

  EXPECT_EQ(fileValue(QStringLiteral("Select State From Hotel Where Code='101'")).toInt(), 1);
  EXPECT_EQ(fileValue(QStringLiteral("Select BillCode From Hotel Where Code='101'")).toString(), billCode);
  EXPECT_EQ(fileValue(QStringLiteral("Select Customer From Hotel_BKKD Where BillCode='%1'").arg(billCode)).toString(),
            QStringLiteral("王先生"));
  EXPECT_TRUE(!opening || !opening->isVisible()) << "the opening window closed";
  dlgOrder* adding = shownVenueWindow(1164);
  ASSERT_TRUE(adding) << messages().join(QStringLiteral(" / ")).toStdString();
  opened.push_back(adding);
  EXPECT_EQ(adding->lblFlag->text(), QStringLiteral("房间号：101"));
  EXPECT_EQ(adding->txtCode->text(), billCode);
  EXPECT_TRUE(adding->tbrRelOper->isVisible());
  EXPECT_EQ(adding->Model().mlngOrderType, 2103);
}

}  // namespace
