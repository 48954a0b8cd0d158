// The venue unit's display texts (room-map cell, detail text, merged units) and its timing:
// the time used and the warning before booked hours run out. Lines are separated by a lone
// carriage return, as the room map draws them.
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"
#include "venue/clsHotel.h"

namespace {

const QChar kHotelBreak = QChar(13);

// Blank text leaves ok false, so an empty date raises the same type mismatch as an unreadable one;
// callers get a valid date or an exception.
QDateTime textsDateOf(const QString& text) {
  bool ok = false;
  const QDateTime d = vb::Trim(text).isEmpty() ? QDateTime() : vb::CDate(QVariant(text), &ok);
  if (!ok || !d.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  return d;
}

// Drops the seconds, so differences count clock minutes: 10:00:59 to 10:01:01 gives one minute,
// although two seconds passed.
QDateTime textsToMinute(const QDateTime& d) {
  QDateTime r = d;
  r.setTime(QTime(d.time().hour(), d.time().minute()));
  return r;
}

// A detail text built line by line: a label, its value and the breaks that follow.
class DetailText {
 public:
  // Two breaks leave an empty line after the entry; one break keeps it in a block with the next
  // entry.
  DetailText& line(const char* label, const QString& value, int breaks = 2) {
    text_ += QString::fromUtf8(label) + value + QString(breaks, kHotelBreak);
    return *this;
  }
  DetailText& line(const char* label, double value, int breaks = 2) {
    return line(label, Decimal::NumText(value), breaks);
  }
  QString text() const { return text_; }

 private:
  QString text_;
};

}  // namespace

// Both ends are cut to the minute first, so the division by 60 leaves no remainder. The result is
// negative when the end lies before the start.
qint64 clsHotel::MinutesPassed(const QDateTime& from, const QDateTime& to) {
  return textsToMinute(from).secsTo(textsToMinute(to)) / 60;
}

// The sign is taken off before the split, so days and remainder are never negative. 90061 seconds
// give "1 01:01:01"; a start one hour ahead gives "-01:00:00".
QString clsHotel::HasXHSJ() const {
  const QDateTime begin = textsDateOf(BeginDate);
  qint64 secs = begin.secsTo(Now());
  QString sign;
  if (secs < 0) {
    sign = QStringLiteral("-");
    secs = -secs;
  }
  const qint64 days = secs / 86400;
  const QString time = QTime(0, 0).addSecs(int(secs % 86400)).toString(QStringLiteral("HH:mm:ss"));
  return sign + (days > 0 ? QString::number(days) + QLatin1Char(' ') + time : time);
}

// Not const: an empty BeginDate is set to the current time and kept. Zero or negative minutes give
// empty text. With 1505 minutes, type 21 shows 1 day, 1 hour, 5 minutes, and other types show 25
// hours, 5 minutes.
QString clsHotel::GetYYTime(qint32 lType) {
  if (BeginDate.isEmpty()) BeginDate = NowText();
  const qint64 m = MinutesPassed(textsDateOf(BeginDate), Now());
  if (m <= 0) return {};
  const qint64 minutes = m % 60;
  const qint64 hoursTotal = (m - minutes) / 60;
  const qint64 hours = hoursTotal % 24;
  const qint64 days = (hoursTotal - hours) / 24;
  if (lType == 21)
    return QStringLiteral("%1天%2小时%3分").arg(days).arg(hours).arg(minutes);
  return QStringLiteral("%1小时%2分").arg(hoursTotal).arg(minutes);
}

bool clsHotel::IsOverTime() const {
  if (!IsKTV || State != RoomOpen || YZDays == 0) return false;
  // YZDays counts hours here. A value of 2 gives a limit of 100 minutes, so the warning starts at
  // minute 101 and stays on after the booked time has ended.
  return MinutesPassed(textsDateOf(BeginDate), Now()) > qint64(YZDays) * 60 - 20;
}

QString clsHotel::GetCellText(qint32 lShowState) const {
  QStringList lines{Code};
  // GroupName is added even when empty, which leaves a blank line in this mode; the optional texts
  // below are skipped when empty.
  if (lShowState == 1) lines << GetStrState() << GroupName;
  if (!ParentCode.isEmpty()) lines << QStringLiteral("主:") + ParentCode;
  if (!Customer.isEmpty()) lines << Customer;
  if (!Remark.isEmpty()) lines << Remark;
  if (lShowState == 1 && State == RoomOpen) lines << (HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("全天房"));
  return lines.join(kHotelBreak);
}

// Type 22 gives the table layout and other types the room layout, each varying with State.
// Building the text can change the unit, because GetYYTime may fill BeginDate and GetChildCodeList
// sets FJCount.
QString clsHotel::GetDetailText(qint32 lType) {
  DetailText d;
  if (lType == 22) {
    d.line("餐桌编号:", Code);
    if (State == RoomOpen) {
      d.line("最低消费:", MinConsume).line("所在区域:", Address).line("进店时间:", BeginDate);
      d.line("已用时间:", GetYYTime(22)).line("应收金额:", TotalPrice);
    } else if (State == RoomReserved) {
      d.line("预定宾客:", Customer).line("宾客电话:", Tel).line("预抵时间:", BeginDate);
      d.line("保留时间:", RemainTimes).line("最低消费:", MinConsume).line("所在区域:", Address);
    } else {
      d.line("最低消费:", MinConsume).line("所在区域:", Address);
    }
    return d.text();
  }
  d.line("房间编号:", Code);
  if (State == RoomOpen) {
    d.line("宾客姓名:", Customer, 1).line("标准单价:", GetOriginPrice(), 1).line("折后单价:", Price);
    d.line("房间电话:", RoomTel, 1).line("所在区域:", Address);
    d.line("进店时间:", BeginDate, 1).line("已用时间:", GetYYTime(lType));
    d.line("已交押金:", YJMoney, 1).line("应收金额:", TotalPrice);
    d.line(CanHourJF != 0 ? "钟点计费:" : "全天房:", TotalPrice);
    // Must come before the FJCount test, since GetChildCodeList refreshes that count while it
    // builds the list.
    d.line("子房间号:", GetChildCodeList(), 1);
    if (FJCount > 1) d.line("子房间数:", QString::number(FJCount));
  } else if (State == RoomReserved) {
    d.line("预定宾客:", Customer).line("宾客电话:", Tel).line("房间电话:", RoomTel).line("所在区域:", Address);
    d.line("预抵时间:", BeginDate).line("预离时间:", EndDate).line("保留时间:", RemainTimes);
  } else {
    d.line("标准单价:", GetOriginPrice()).line("房间电话:", RoomTel).line("所在区域:", Address);
  }
  return d.text();
}

// Returns the child codes joined by commas. Without a connection, or when the read fails, the text
// is empty and FJCount keeps its earlier value.
QString clsHotel::GetChildCodeList() {
  if (!gSys.DB) return {};
  const QString view = IsHotel == 1 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
  QString text;
  qint32 count = 0;
  try {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("select code from ") + view + QStringLiteral(" where ParentID=") +
                                      QString::number(ID));
    if (!rs) return {};
    const bool read = rs->ForEachRow([&](const QVariantList& values) {
      text += vb::CStr(values.value(0)) + QLatin1Char(',');
      ++count;
      // Breaks the list after six codes, so a seventh starts a new line.
      if (count % 6 == 0) text += kHotelBreak;
      return true;
    });
    // A read that stops early discards the codes gathered so far, so a partial list is not shown
    // as complete.
    if (!read) return {};
  } catch (const VbError&) {
    return {};
  }
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  FJCount = count;
  return text;
}
