// The venue unit's clock, money rules and prices.
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

#include "common/Decimal.h"
#include "common/Vb.h"

std::function<QDateTime()> clsHotel::Clock;

// An empty std::function tests as false, so the clock is called only when it holds something;
// calling an empty one would throw std::bad_function_call.
QDateTime clsHotel::Now() { return Clock ? Clock() : QDateTime::currentDateTime(); }

QString clsHotel::NowText() { return vb::FormatDateTimeYMDHMS(Now()); }

double clsHotel::YHMoney() const {
  const double d = Decimal::Round(TotalSumHK - TotalPrice, 2);
  return d < 0 ? -d : d;
}

void clsHotel::SetYHMoney(double dYHMoeny) {
  // TotalPrice is worked out from TotalSumHK as it stands now, so the list total has to be set
  // first. If TotalSumHK changes afterwards, TotalPrice stays and YHMoney() moves instead.
  mYHMoney = dYHMoeny;
  TotalPrice = TotalSumHK - dYHMoeny;
}

double clsHotel::SSMoney() {
  double amount = 0;
  if (JSState == mdlHotel::kJsReturned || JSState == mdlHotel::kJsFreeOfCharge) {
    amount = 0;
  } else if (JSState == mdlHotel::kJsOnAccount) {
    // Nothing is collected on a bill put wholly on account; with a part on account the rest is
    // collected, the deposit counting only when it is not refunded.
    if (GZMoney != 0) amount = TotalPrice - (mbTYJ == 1 ? 0 : YJMoney) - QDMoney - DJQMoney - GZMoney;
  } else if (SKMode != mdlHotel::kJsFreeOfCharge) {
    // With 300 to be paid, a deposit of 100, nothing signed for and vouchers of 50, 150 is left to
    // collect. A deposit of 400 instead gives -150, money to hand back.
    amount = TotalPrice - YJMoney - QDMoney - DJQMoney;
  }
  mSSMoney = amount;
  return Decimal::Round(amount, 2);
}

double clsHotel::GetZLMoney() { return Decimal::Round(BKZFMoney - SSMoney(), 2); }

QString clsHotel::GenNewBillCode() {
  BillCode = Code + Now().toString(QStringLiteral("yyMMddHHmmss"));
  return BillCode;
}

double clsHotel::GetOriginPrice() {
  OriginPrice = HourJF != 0 ? PriceHour : PriceDay;
  return OriginPrice;
}

void clsHotel::UpdatePrice() {
  GetOriginPrice();
  // A standard price of 200 with Agio 0.8 gives 160; with Agio 0 it stays 200 instead of falling
  // to nothing.
  Price = OriginPrice * (Agio == 0 ? 1 : Agio);
}

QString clsHotel::StateText(qint32 state) {
  switch (state) {
    case RoomFree: return QStringLiteral("可供");
    case RoomOpen: return QStringLiteral("开单");
    case RoomReserved: return QStringLiteral("预订");
    case RoomCleaning: return QStringLiteral("清洁");
    case RoomRepair: return QStringLiteral("维修");
    case RoomHeld: return QStringLiteral("保留");
    case RoomUnused: return QStringLiteral("停用");
    default: return {};
  }
}

QString clsHotel::GetStrState() const { return StateText(State); }

bool clsHotel::TimedByHours(qint32 softID, qint32 isHotel) { return softID == 24 && isHotel != 1; }

clsHotelPtr HotelOfRowData(const QVariant& rowData) {
  // Only the exact pointer type passes, so row data of another kind gives a null unit and no
  // conversion is tried.
  if (!rowData.isValid() || rowData.metaType() != QMetaType::fromType<clsHotelPtr>()) return {};
  return rowData.value<clsHotelPtr>();
}
