#pragma once
// A venue window on a data file of either engine with the shipped example venue (the venue
// kinds of the configuration, rooms 101 ... 202 of the default data file), a fixed venue clock and
// the venue mode installed: a window is opened on a room as the program opens the next venue
// window (OpenVenueWindow), set up as when it is shown.
//
//   TEST_P(MyTest, X) {
//     dlgOrder& w = open(1162, room("101"));
//     EXPECT_EQ(w.lblFlag->text(), "房间号：101");
//   }
#include <QDateTime>
#include <QPointer>

#include "bills/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "venue/VenueMode.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

inline QDateTime VenueWindowNow() { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)); }

class VenueWindowFixture : public OrderModelTest {
 protected:
  explicit VenueWindowFixture(QString prefix = QStringLiteral("qx_venuewin")) : OrderModelTest(std::move(prefix)) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testdb::InitProgramRegKeys();
    gSoftID = 21;
    clsHotel::Clock = [] { return VenueWindowNow(); };
    mdlHotel::InstallVenueMode();
    mdlHotel::InstallBillTotals();
    // The server's data file is made without the default file's sample rows: the same rooms.
    if (num(QStringLiteral("Select Count(*) From Hotel")) == 0) {
      exec(QStringLiteral(
          "INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, "
          "PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays, ParentID) "
          "VALUES (1, 1, 1, '101', '101房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8101', '一楼', 1, 1, 0)"));
      exec(QStringLiteral(
          "INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, "
          "PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays, ParentID) "
          "VALUES (2, 1, 2, '102', '102房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8102', '一楼', 1, 1, 0)"));
    }
  }
  void TearDown() override {
    for (QPointer<dlgOrder>& w : windows)
      if (w) delete w.data();
    windows.clear();
    mdlJxc::VenueModeFactory() = {};
    mdlHotel::HotelWindowOpener() = {};
    mdlJxc::OrderModel::HotelTotals() = {};
    clsHotel::Clock = {};
    gSoftID = 17;
    OrderModelTest::TearDown();
  }

  // The unit of the table with the code, as the room map hands it over.
  static mdlHotel::HotelPtr room(const QString& code, const QString& table = QStringLiteral("Hotel")) {
    mdlHotel::HotelPtr h = mdlHotel::GetHotelByCode(code, table, QStringLiteral("Code"));
    EXPECT_TRUE(h) << code.toStdString();
    return h;
  }

  // The venue window of the command on the unit, shown.
  dlgOrder& open(qint32 msgID, const mdlHotel::HotelPtr& hotel) {
    dlgOrder* w = mdlHotel::OpenVenueWindow(msgID, hotel);
    EXPECT_TRUE(w);
    windows.push_back(w);
    return *w;
  }
  static mdlHotel::VenueMode& mode(dlgOrder& w) { return *dynamic_cast<mdlHotel::VenueMode*>(w.Venue()); }
  static QString field(dlgOrder& w, const char* name) {
    ControlItem* item = w.CtrlItems() ? w.CtrlItems()->GetItem(QString::fromLatin1(name)) : nullptr;
    return item ? item->Text() : QStringLiteral("<none>");
  }

  std::vector<QPointer<dlgOrder>> windows;
};
