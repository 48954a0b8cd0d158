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
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "support/VenueSample.h"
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
    if (num(QStringLiteral("Select Count(*) From Hotel")) == 0)
      for (const QString& insert : testdb::ShippedVenueRooms()) exec(insert);
    ASSERT_EQ(num(QStringLiteral("Select Count(*) From Hotel")), 6);
  }
  void TearDown() override {
    for (QPointer<dlgOrder>& w : windows)
      if (w) delete w.data();
    windows.clear();
    // The program's links, as the test program installed them for every test.
    mdlHotel::InstallVenueMode();
    mdlHotel::InstallBillTotals();
    clsHotel::Clock = {};
    gSoftID = 17;
    OrderModelTest::TearDown();
  }

  // A stay open on the room: the room's state and bill, the stay record with its deposit.
  static void openStay(const QString& code, const QString& billCode, double deposit = 0) {
    exec(QStringLiteral("Update Hotel Set State=1, BillCode='%1' Where Code=%2").arg(billCode, SqlStr(code)));
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,YJMoney,TotalPrice,TotalSumHK) "
                        "Values ((Select Coalesce(Max(ID),0)+1 From Hotel_BKKD),'%1',%2,'正在消费',%3,0,0)")
             .arg(billCode, SqlStr(code))
             .arg(deposit));
  }
  // The room's bill merged into the main room's.
  static void merge(const QString& code, const QString& mainCode) {
    exec(QStringLiteral("Update Hotel Set ParentID=(Select ID From Hotel Where Code='%2'), ParentCode='%2' "
                        "Where Code='%1'")
             .arg(code, mainCode));
  }
  // A stored consumption line of the stay.
  static void addLine(const QString& billCode, const QString& goods, double amount, double price, int orderNo = 1) {
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                        "MtlType,OrderNo) Values ((Select Coalesce(Max(ID),0)+1 From Hotel_XFMX),'%1','%2','%2品',%3,%4,"
                        "%4,%4,1,%5,0,%6)")
             .arg(billCode, goods)
             .arg(amount)
             .arg(price)
             .arg(amount * price)
             .arg(orderNo));
  }
  // The texts of a grid's column (by key) in its data rows, hidden rows left out when asked.
  static QStringList column(FlexGrid* g, const char* key, bool shownOnly = false) {
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0) return {QStringLiteral("<no column>")};
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (!shownOnly || !g->RowHidden(r)) out << g->TextMatrix(r, c);
    return out;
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
