/*
 * Empties the venue tables before a test and offers small writers that insert one row per call,
 * from which writeHistory builds the common data. A test writes the history, makes a grid, takes
 * arguments bound to that grid and runs an analysis with them. The outcome is then read from the
 * grid through shown or from the recordset through resultRows. The arguments point at the
 * fixture's own result and extra, so a later run writes to the same two members and they must be
 * read or reset in between.
 */
#pragma once
// A data file of either engine with a small venue history for the venue analyses' tests: five
// rooms of two types, stays around 10 March 2024 with their consumption lines, payments in
// several modes, reservations and reservation records (no program code writes the latter, so
// the history does). Every figure the tests expect is worked out by hand from these rows.
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnlyHotel.h"
#include "support/EngineDataFileTest.h"
#include "support/GridRows.h"
#include "system/SysGlobals.h"

class HotelAnlyFixture : public EngineDataFileTest {
 protected:
  explicit HotelAnlyFixture(QString prefix) : EngineDataFileTest(std::move(prefix)) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    // A fatal failure or a skip in the base only returns from the base's SetUp, so without this
    // check the deletes would run with no usable data file.
    if (HasFatalFailure() || IsSkipped()) return;
    gSys.UserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    for (const char* t : {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_Order", "Hotel_YDGL"})
      exec(QStringLiteral("Delete From ") + QLatin1String(t));
  }

  void room(int id, const char* code, const char* type, int state) {
    exec(QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (%1, '%2', '%2', '%3', %4)")
             .arg(id)
             .arg(QLatin1String(code), QString::fromUtf8(type))
             .arg(state));
  }
  struct Stay {
    const char* bill;
    const char* room;
    const char* type;
    const char* source;
    const char* state;  // RZState
    const char* begin;
    const char* end;    // null when empty
    const char* leave;  // YDLKDate
    double total;
    const char* cusType;
    const char* sex;
    int guests;
    const char* area;
  };
  void stay(const Stay& s) {
    // An empty text becomes the SQL word Null, other text a quoted literal. The first character is
    // read, so the pointer itself must not be null.
    const auto date = [](const char* d) { return *d ? SqlStr(QLatin1String(d)) : QStringLiteral("Null"); };
    // Each arg call fills the lowest place numbers still open, so the calls must keep the order of
    // the numbers: the eight texts take %2 to %9, the total %10. The bill code fills %2 twice, in
    // BillCode and in the customer's name, which lets a test pick a stay by Customer.
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, RZState, BillDate, EndDate, "
                        "YDLKDate, TotalPrice, IsHotel, CusType, Sex, CusCount, CusArea, Customer) Values (%1, '%2', "
                        "'%3', %4, %5, %6, %7, %8, %9, %10, 1, %11, %12, %13, %14, '客人%2')")
             .arg(++stayId_)
             .arg(QLatin1String(s.bill), QLatin1String(s.room), SqlStr(QString::fromUtf8(s.type)),
                  SqlStr(QString::fromUtf8(s.source)), SqlStr(QString::fromUtf8(s.state)), date(s.begin), date(s.end),
                  date(s.leave))
             .arg(s.total)
             .arg(SqlStr(QString::fromUtf8(s.cusType)), SqlStr(QString::fromUtf8(s.sex)))
             .arg(s.guests)
             .arg(SqlStr(QString::fromUtf8(s.area))));
  }
  // A consumption line of a stay: room fees (isRoom 1) or goods.
  void line(const char* bill, const char* item, int isRoom, double amount, double listPrice, double charged,
            const char* at) {
    // The list price is per unit, the charged sum is for the whole line: 4 beers at 10 with 36
    // charged make 40 listed and a discount of 4.
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, IsRoom, Amount, OriginPrice, SumP, XFDate) "
                        "Values (%1, '%2', '%3', %4, %5, %6, %7, '%8')")
             .arg(++lineId_)
             .arg(QLatin1String(bill), QString::fromUtf8(item))
             .arg(isRoom)
             .arg(amount)
             .arg(listPrice)
             .arg(charged)
             .arg(QLatin1String(at)));
  }
  void payment(const char* bill, const char* mode, double listed, double charged, const char* state, const char* at) {
    exec(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, JSState, BillDate) "
                        "Values (%1, '%2', '%3', %4, %5, %6, '%7')")
             .arg(++payId_)
             .arg(QLatin1String(bill), QString::fromUtf8(mode))
             .arg(listed)
             .arg(charged)
             .arg(*state ? SqlStr(QString::fromUtf8(state)) : QStringLiteral("Null"), QLatin1String(at)));
  }

  // The history of March 2024 (see the figures in the tests).
  void writeHistory() {
    // Three 标准间 and two 豪华间 fix the divisors of the rates: over ten days three stays give 3 x 100
    // / (5 x 10) = 6 %, and one stay in a day among the three 标准间 gives 33.3333 %.
    room(1, "101", "标准间", 0);
    room(2, "102", "标准间", 1);
    room(3, "103", "标准间", 4);
    room(4, "201", "豪华间", 0);
    room(5, "202", "豪华间", 1);
    // bill, room, type, source, state, begin, end, leave, total, kind, sex, guests, area
    stay({"ZD001", "101", "标准间", "散客", "已经离店", "2024-03-02 14:00:00", "2024-03-04 12:00:00",
          "2024-03-04 12:00:00", 400, "散客", "男", 1, "国内"});
    stay({"ZD002", "201", "豪华间", "协议单位", "已经离店", "2024-03-08 15:00:00", "2024-03-10 11:00:00",
          "2024-03-10 12:00:00", 600, "团体客户", "女", 2, "香港"});
    stay({"ZD003", "102", "标准间", "散客", "已经离店", "2024-03-09 20:00:00", "2024-03-10 09:00:00",
          "2024-03-10 12:00:00", 200, "散客", "男", 3, "国内"});
    // This stay begins at the very second the tested day begins, so it probes the border between
    // new and continued stays. The quote in its source has to survive every statement that uses
    // the name.
    stay({"ZD004", "202", "豪华间", "O'Neil旅行社", "已经离店", "2024-03-10 00:00:00", "2024-03-10 20:00:00",
          "2024-03-11 12:00:00", 300, "散客", "女", 1, "欧美"});
    stay({"ZD005", "102", "标准间", "散客", "正在消费", "2024-03-10 22:00:00", "", "2024-03-12 12:00:00", 0, "散客",
          "男", 2, "火星"});
    stay({"ZD006", "101", "标准间", "协议单位", "已经离店", "2024-02-27 14:00:00", "2024-02-29 12:00:00",
          "2024-02-29 12:00:00", 500, "团体客户", "男", 1, "国内"});
    // A room type that no room has.
    stay({"ZD007", "301", "套房", "散客", "已经离店", "2024-03-09 10:00:00", "2024-03-10 10:00:00",
          "2024-03-10 12:00:00", 800, "散客", "男", 1, "国内"});
    // Still open but without a consumption line, so it gives no row in the stays of a day.
    stay({"ZD008", "201", "豪华间", "协议单位", "正在消费", "2024-03-08 12:00:00", "", "2024-03-10 12:00:00", 0,
          "团体客户", "女", 2, "日本"});

    line("ZD001", "房费", 1, 2, 200, 400, "2024-03-02 14:00:00");
    line("ZD001", "钟点房", 1, 1, 80, 80, "2024-03-03 15:00:00");
    line("ZD002", "房费", 1, 2, 320, 600, "2024-03-08 15:00:00");
    line("ZD002", "加床费", 0, 1, 50, 50, "2024-03-09 20:00:00");
    line("ZD003", "房费", 1, 1, 200, 200, "2024-03-09 20:00:00");
    line("ZD003", "啤酒", 0, 4, 10, 36, "2024-03-10 01:00:00");
    line("ZD004", "钟点房", 1, 1, 100, 100, "2024-03-10 00:00:00");
    line("ZD005", "房费", 1, 1, 200, 180, "2024-03-10 22:00:00");
    line("ZD007", "房费", 1, 1, 800, 800, "2024-03-09 10:00:00");

    payment("ZD001", "现金", 400, 400, "已结账", "2024-03-04 12:00:00");
    payment("ZD002", "信用卡", 650, 600, "已结账", "2024-03-10 11:00:00");
    payment("ZD003", "现金", 240, 236, "已结账", "2024-03-10 09:00:00");
    payment("ZD004", "现金", 100, 100, "退单", "2024-03-10 20:00:00");
    payment("ZD007", "支票", 800, 780, "", "2024-03-10 10:00:00");
    // No stay has this bill code; the payment still counts, which makes 信用卡 600 + 100 = 700 for
    // the day.
    payment("ZD004B", "信用卡", 120, 100, "已结账", "2024-03-10 21:00:00");

    // Bill date and begin date differ on purpose of the counts: on 10 March two orders are billed,
    // YD001 and YD002, but only YD002 begins.
    exec(QStringLiteral("Insert Into Hotel_Order (ID, BillCode, CusType, BillDate, BeginDate) Values "
                        "(1, 'YD001', '团体客户', '2024-03-10 09:00:00', '2024-03-15 12:00:00'), "
                        "(2, 'YD002', '散客', '2024-03-10 10:00:00', '2024-03-10 18:00:00'), "
                        "(3, 'YD003', '散客', '2024-03-05 10:00:00', '2024-03-11 12:00:00')"));
    exec(QStringLiteral("Insert Into Hotel_YDGL (ID, BillCode, OrderCaption, BillDate, BeginDate) Values "
                        "(1, 'YG001', '预定入住', '2024-03-10 12:00:00', '2024-03-10 12:00:00'), "
                        "(2, 'YG002', '取消预定', '2024-03-10 08:00:00', '2024-03-12 12:00:00')"));
  }

  FlexGrid* makeGrid(const QStringList& keys, const QStringList& numbers) {
    // The fixture owns the grid and hands out a plain pointer; a second call destroys the earlier
    // grid, and arguments made for it must not be used again.
    grid_ = testgrid::KeyedGrid(keys, numbers);
    return grid_.get();
  }
  mdlRpt::AnlyArgs args(FlexGrid* grid, const char* begin = "2024-03-10 00:00:00", const char* end = "2024-03-10 23:59:59") {
    mdlRpt::AnlyArgs a;
    a.gridType = 2146;
    a.grid = grid;
    a.result = &result;
    a.extra = &extra;
    a.beginDate = QLatin1String(begin);
    a.endDate = QLatin1String(end);
    return a;
  }
  QStringList shown() const { return testgrid::ShownRows(grid_.get()); }

  // The result's rows in the order read: the texts of the first `texts` keys, then the other
  // keys' numbers rounded to 4 decimals, joined by "|".
  QStringList resultRows(const QStringList& keys, int texts = 1) const {
    QStringList out;
    if (!result) return out;
    // Rewinding first makes the reading independent of where the cursor was left, so the same
    // result can be read more than once.
    result->MoveFirst();
    for (; !result->Eof(); result->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < texts; ++i) cells << result->Value(keys[i]).toString();
      for (int i = texts; i < keys.size(); ++i) {
        const double v = result->Value(keys[i]).toDouble();
        // Rounding makes both engines' fractions comparable: 1400 / 3 becomes 466.6667. The 'g'
        // format drops trailing zeros, so 400.0 reads as 400.
        cells << QString::number(qRound64(v * 10000) / 10000.0, 'g', 12);
      }
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }

  RecordsetPtr result;
  QVariantMap extra;
  std::unique_ptr<FlexGrid> grid_;

 private:
  int stayId_ = 0, lineId_ = 0, payId_ = 0;
};
