// The venue unit's transfer to and from a table row, the header panel and a grid row, and its
// working copy. Each transfer is a table of keys (lower case) with the conversion of each
// direction, so that one row, panel or grid may carry other columns beside the unit's.
#include <QComboBox>
#include <QHash>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "grid/clsMtl.h"
#include "lists/mdlCmbList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "venue/clsHotel.h"

namespace {

// A double holds each 32-bit whole number exactly, so these two limits lose nothing in the
// conversion and the range test is exact at both ends.
constexpr double kHotelLongMin = double(std::numeric_limits<qint32>::min());
constexpr double kHotelLongMax = double(std::numeric_limits<qint32>::max());

// A whole number of 32 bits, a half to the even neighbour; false outside the range.
bool hotelWhole(double v, qint32* out) {
  double r = 0;
  // The target is written only after the range test has passed, so a refused value leaves the
  // member as it was. Inside the range 2.5 becomes 2 and 3.5 becomes 4.
  if (!Decimal::Whole(v, kHotelLongMin, kHotelLongMax, &r)) return false;
  *out = qint32(r);
  return true;
}

// The whole text read as a number.
bool hotelStrict(const QString& t, double* out) {
  // Blank text is refused here rather than read as 0, which leaves the meaning of an empty field
  // to the caller: panelMoneyOf() takes it as 0 before it gets here, while panelStrictWhole() and
  // gridStrictWhole() let the refusal stand.
  if (vb::Trim(t).isEmpty()) return false;
  bool ok = false;
  const double v = vb::CDbl(t, &ok);
  if (ok) *out = v;
  return ok;
}

// The text read as a date and time.
bool hotelDate(const QString& t, QDateTime* out) {
  if (vb::Trim(t).isEmpty()) return false;
  bool ok = false;
  const QDateTime d = vb::CDate(QVariant(t), &ok);
  // The target changes only for a valid date. hotelCanonicalDate() relies on the answer to tell a
  // parsed date from the untouched default.
  if (ok && d.isValid()) *out = d;
  return ok && d.isValid();
}

QString hotelDateText(const QDateTime& d) { return vb::FormatDateTimeYMDHMS(d); }

// A date as the one stored form ("yyyy-MM-dd HH:mm:ss"), so that dates typed or read in another
// form still compare as text; a text that is no date stays as it is.
QString hotelCanonicalDate(const QString& t) {
  // Without one fixed form the text order breaks: "2024-5-1" sorts after "2024-10-01", because '5'
  // is greater than '1'.
  QDateTime d;
  return hotelDate(t, &d) ? hotelDateText(d) : t;
}

// Plain digits: a price shown in exponent form could not be typed back as it reads.
QString hotelNum(double v) { return Decimal::PlainText(v); }
QString hotelNum(qint32 v) { return QString::number(v); }

// ---- the row ---------------------------------------------------------------------------------

// How a member is written into its column.
enum class HotelStore { Yes, No, IfNotEmpty };

// One entry ties a column name to the two directions of the transfer. The converters are plain
// function pointers, which lambdas without captures turn into, so the table needs no objects of
// its own. A null load marks a column that is written but never read back, such as the computed
// "yhmoney" and "ssmoney".
struct HotelColumn {
  const char* name;  // lower case
  // Sets the member from the column's text; false when the text does not fit the member.
  bool (*load)(clsHotel&, const QString&);  // null: never read
  // No keeps a column read-only for the unit. IfNotEmpty skips the write when the value is empty,
  // so the column keeps what it already holds instead of being blanked.
  HotelStore store;
  // The member's value for the column, after its default; null: never written.
  QVariant (*value)(clsHotel&);
};

// The text's leading number is taken, so trailing characters do not make the load fail; only a
// number beyond 32 bits does, and then the member keeps its old value.
bool hotelLoadWhole(qint32* m, const QString& t) { return hotelWhole(vb::Val(t), m); }

// The column name must be given in lower case, since Serial() lowers the row's field name before
// looking it up. The member name is pasted into both lambdas, so reading and writing cannot drift
// apart.
#define H_TEXT(col, m) \
  {col, [](clsHotel& h, const QString& t) { h.m = t; return true; }, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.m); }}
#define H_TEXT_RO(col, m) {col, [](clsHotel& h, const QString& t) { h.m = t; return true; }, HotelStore::No, nullptr}
// A load through this entry always succeeds: the leading number goes into a double and there is no
// range to check, unlike H_INT.
#define H_NUM(col, m) \
  {col, [](clsHotel& h, const QString& t) { h.m = vb::Val(t); return true; }, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.m); }}
#define H_NUM_RO(col, m) {col, [](clsHotel& h, const QString& t) { h.m = vb::Val(t); return true; }, HotelStore::No, nullptr}
#define H_INT(col, m) \
  {col, [](clsHotel& h, const QString& t) { return hotelLoadWhole(&h.m, t); }, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.m); }}
// The text is loaded as it stands and brought to the stored form only on the way out. The member
// itself is not rewritten, so the unit may still hold the older form after a save.
#define H_DATE_IF(col, m) \
  {col, [](clsHotel& h, const QString& t) { h.m = t; return true; }, HotelStore::IfNotEmpty, \
   [](clsHotel& h) { return QVariant(hotelCanonicalDate(h.m)); }}

// The row's own fields drive the transfer, so the order of entries here has no effect. Names must
// stay unique, because the index built from this table keeps only the last entry inserted under a
// name.
const HotelColumn kHotelColumns[] = {
    H_INT("id", ID),
    H_INT("parentid", ParentID),
    H_INT("ordertype", OrderType),
    H_INT("objid", ObjID),
    H_TEXT("parentcode", ParentCode),
    H_TEXT_RO("gatekeycode", GateKeyCode),
    H_TEXT("billcode", BillCode),
    H_TEXT("code", Code),
    H_TEXT("name", name),
    H_NUM("cess", Cess),
    H_INT("ratetype", RateType),
    H_TEXT("address", Address),
    H_TEXT("groupname", GroupName),
    H_INT("state", State),
    {"begindate", [](clsHotel& h, const QString& t) { h.BeginDate = t; return true; }, HotelStore::Yes,
     [](clsHotel& h) {
       // The default goes into the member and not just into the column, so the unit and the row
       // agree afterwards and a second write repeats the same start instead of taking a later
       // "now".
       if (h.BeginDate.isEmpty()) h.BeginDate = clsHotel::NowText();
       return QVariant(hotelCanonicalDate(h.BeginDate));
     }},
    H_DATE_IF("enddate", EndDate),
    {"remaintimes", [](clsHotel& h, const QString& t) { h.RemainTimes = t; return true; }, HotelStore::Yes,
     [](clsHotel& h) {
       // The hold time counts from now, not from BeginDate, and is also kept in the member.
       if (h.RemainTimes.isEmpty()) h.RemainTimes = hotelDateText(clsHotel::Now().addDays(1));
       return QVariant(hotelCanonicalDate(h.RemainTimes));
     }},
    H_TEXT("empman", EmpMan),
    {"ydlkdate", [](clsHotel& h, const QString& t) { h.YDLKDate = t; return true; }, HotelStore::Yes,
     [](clsHotel& h) {
       // Here the booked days count from now: with YZDays 3, a write on the 10th at 14:00 gives
       // the 13th at 14:00. SerialControls() counts from BeginDate instead, and a date it has
       // already set is not replaced here.
       if (h.YDLKDate.isEmpty()) h.YDLKDate = hotelDateText(clsHotel::Now().addDays(h.YZDays));
       return QVariant(hotelCanonicalDate(h.YDLKDate));
     }},
    H_INT("yzdays", YZDays),
    H_DATE_IF("billdate", BillDate),
    H_TEXT("remark", Remark),
    H_INT("flagf", FlagF),
    H_NUM("priceday", PriceDay),
    H_NUM("pricehalf", PriceHalf),
    H_NUM("pricehour", PriceHour),
    H_NUM("originprice", OriginPrice),
    H_NUM("price", Price),
    H_NUM("totalprice", TotalPrice),
    H_INT("hourjf", HourJF),
    H_INT("amountbed", AmountBed),
    H_INT("canhourjf", CanHourJF),
    H_TEXT("invoiceflag", InvoiceFlag),
    H_TEXT("customercode", CustomerCode),
    H_TEXT("customer", Customer),
    H_TEXT("corpname", CorpName),
    H_TEXT("tel", Tel),
    H_TEXT("sex", Sex),
    H_TEXT("cussource", CusSource),
    H_TEXT("cusgrade", CusGrade),
    H_TEXT("custype", CusType),
    H_TEXT("cusaddress", CusAddress),
    H_INT("ishotel", IsHotel),
    H_INT("cuscount", CusCount),
    H_TEXT("ordercaption", OrderCaption),
    H_NUM_RO("skmoney", SKMoney),
    H_TEXT("idclass", IDClass),
    H_TEXT("idnumber", IDNumber),
    H_NUM("yjmoney", YJMoney),
    H_TEXT("skmode", SKMode),
    H_TEXT("fkmode", FKMode),
    {"yhmoney", nullptr, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.YHMoney()); }},
    H_NUM_RO("bkzfmoney", BKZFMoney),
    {"ssmoney", nullptr, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.SSMoney()); }},
    H_NUM("djqmoney", DJQMoney),
    H_NUM("agio", Agio),
    H_NUM("priceyj", PriceYJ),
    H_NUM("qdmoney", QDMoney),
    H_TEXT("jsstate", JSState),
    H_TEXT("rzstate", RZState),
    H_NUM("totalsumhk", TotalSumHK),
    H_TEXT("billman", BillMan),
    H_NUM("minconsume", MinConsume),
    H_NUM("maxmans", MaxMans),
    H_TEXT("inck", InCK),
    H_TEXT("outck", OutCK),
    H_TEXT("inaccount", InAccount),
    H_TEXT("outaccount", OutAccount),
    H_INT("autocancel", AutoCancel),
    H_TEXT("outdepartment", OutDepartMent),
    H_TEXT("indepartment", InDepartMent),
    H_TEXT("roomtel", RoomTel),
    H_TEXT("custom1", Custom1),
    H_TEXT("custom2", Custom2),
    H_TEXT("custom3", Custom3),
    H_TEXT("custom4", Custom4),
    H_TEXT("custom5", Custom5),
    {"xzdays", nullptr, HotelStore::Yes, [](clsHotel& h) { return QVariant(h.XZDays); }},
};

#undef H_TEXT
#undef H_TEXT_RO
#undef H_NUM
#undef H_NUM_RO
#undef H_INT
#undef H_DATE_IF

const QHash<QString, const HotelColumn*>& hotelColumnIndex() {
  // Built once, on the first call. The stored pointers stay valid because kHotelColumns lives as
  // long as the program.
  static const QHash<QString, const HotelColumn*> index = [] {
    QHash<QString, const HotelColumn*> h;
    for (const HotelColumn& c : kHotelColumns) h.insert(QString::fromLatin1(c.name), &c);
    return h;
  }();
  return index;
}

void hotelLog(const QString& proc, const QString& context, int number, const QString& description) {
  LogTrappedError(QStringLiteral("clsHotel."), proc, context, number, description);
}

// ---- the panel -------------------------------------------------------------------------------

// Members shown in and read from the panel as text.
const QHash<QString, QString clsHotel::*>& panelTexts() {
  // The values are pointers to members, so one lookup serves both showing and reading. For a key
  // that is missing, QHash::value() gives a null member pointer, which is what the "if (auto m =
  // ...)" tests in panelShow() and panelRead() depend on.
  static const QHash<QString, QString clsHotel::*> m = {
      {"code", &clsHotel::Code},
      {"name", &clsHotel::name},
      {"groupname", &clsHotel::GroupName},
      {"begindate", &clsHotel::BeginDate},
      {"enddate", &clsHotel::EndDate},
      {"empman", &clsHotel::EmpMan},
      {"remark", &clsHotel::Remark},
      {"customercode", &clsHotel::CustomerCode},
      {"customer", &clsHotel::Customer},
      {"corpname", &clsHotel::CorpName},
      {"tel", &clsHotel::Tel},
      {"address", &clsHotel::Address},
      {"cusaddress", &clsHotel::CusAddress},
      {"idnumber", &clsHotel::IDNumber},
      {"fkmode", &clsHotel::FKMode},
      {"inck", &clsHotel::InCK},
      {"outck", &clsHotel::OutCK},
      {"inaccount", &clsHotel::InAccount},
      {"outaccount", &clsHotel::OutAccount},
      {"indepartment", &clsHotel::InDepartMent},
      {"outdepartment", &clsHotel::OutDepartMent},
      {"custom1", &clsHotel::Custom1},
      {"custom2", &clsHotel::Custom2},
      {"custom3", &clsHotel::Custom3},
      {"custom4", &clsHotel::Custom4},
      {"custom5", &clsHotel::Custom5},
  };
  return m;
}

// Guest lists: text both ways; an empty choice shows the list's first entry.
const QHash<QString, QString clsHotel::*>& panelGuestLists() {
  static const QHash<QString, QString clsHotel::*> m = {
      {"sex", &clsHotel::Sex},           {"cusgrade", &clsHotel::CusGrade}, {"custype", &clsHotel::CusType},
      {"cussource", &clsHotel::CusSource}, {"idclass", &clsHotel::IDClass}, {"cusarea", &clsHotel::CusArea},
  };
  return m;
}

// Numbers shown, read back as the text's leading number.
const QHash<QString, double clsHotel::*>& panelLeadingNumbers() {
  static const QHash<QString, double clsHotel::*> m = {
      {"price", &clsHotel::Price},           {"agio", &clsHotel::Agio},
      {"yjmoney", &clsHotel::YJMoney},       {"totalprice", &clsHotel::TotalPrice},
      {"bkzfmoney", &clsHotel::BKZFMoney},
  };
  return m;
}

const QHash<QString, qint32 clsHotel::*>& panelLeadingWholes() {
  // These are read through panelLeadingWhole(), so "3天" counts as 3, but a number beyond 32 bits
  // stops the read-back.
  static const QHash<QString, qint32 clsHotel::*> m = {
      {"canhourjf", &clsHotel::CanHourJF}, {"hourjf", &clsHotel::HourJF}, {"cuscount", &clsHotel::CusCount}};
  return m;
}

// Money read back only as a number; an empty field is 0.
const QHash<QString, double clsHotel::*>& panelMoney() {
  static const QHash<QString, double clsHotel::*> m = {
      {"skmoney", &clsHotel::SKMoney},       {"djqmoney", &clsHotel::DJQMoney},
      {"qdmoney", &clsHotel::QDMoney},       {"minconsume", &clsHotel::MinConsume},
      {"maxmans", &clsHotel::MaxMans},       {"totalsumhk", &clsHotel::TotalSumHK},
  };
  return m;
}

// A field the panel transfer cannot take: the transfer stops there.
struct PanelRefusal {
  QString description;
};

// Throwing lets a refusal found deep in a conversion leave panelRead() or panelShow() at once;
// SerialControls() catches it and adds the name of the field. The type is kept apart from VbError,
// so it must not escape that method.
[[noreturn]] void panelRefuse(const QString& description) { throw PanelRefusal{description}; }

double panelMoneyOf(const QString& t) {
  // This test has to come first, because hotelStrict() refuses blank text as well. So "" gives 0
  // while "12a" is refused.
  if (vb::Trim(t).isEmpty()) return 0;
  double v = 0;
  if (!hotelStrict(t, &v)) panelRefuse(QStringLiteral("不是数字: ") + t);
  return v;
}

qint32 panelLeadingWhole(const QString& t) {
  qint32 n = 0;
  // Only the range can be refused here; text after the number is ignored.
  if (!hotelWhole(vb::Val(t), &n)) panelRefuse(QStringLiteral("数值超出整数范围: ") + t);
  return n;
}

qint32 panelStrictWhole(const QString& t) {
  double v = 0;
  qint32 n = 0;
  // Blank text is refused as well, so an "id" or "autocancel" field left empty stops the read-back
  // instead of becoming 0.
  if (!hotelStrict(t, &v)) panelRefuse(QStringLiteral("不是数字: ") + t);
  if (!hotelWhole(v, &n)) panelRefuse(QStringLiteral("数值超出整数范围: ") + t);
  return n;
}

QDateTime panelDateOf(const QString& t) {
  QDateTime d;
  if (!hotelDate(t, &d)) panelRefuse(QStringLiteral("不是日期: ") + t);
  return d;
}

void panelSelectFirst(ControlItem* it) {
  if (it->ControlType != CtrlComboBox || !it->cmbBox) return;
  // The text is looked at after it has been set, so a guest value that is not empty is never
  // replaced by the first entry. A list without entries is left alone.
  if (it->Text().isEmpty() && it->cmbBox->count() > 0) it->cmbBox->setCurrentIndex(0);
}

// The hold time in whole hours after the start (clock-hour boundaries passed).
QString panelHoldHours(const clsHotel& h) {
  // Both texts must be dates, else panelRefuse() is called, so filling the panel can fail as well
  // as reading it. From 10:50 to 12:10 the answer is 2, for the boundaries 11:00 and 12:00,
  // although only 80 minutes lie between.
  const QDateTime begin = panelDateOf(h.BeginDate);
  const QDateTime remain = panelDateOf(h.RemainTimes);
  return QString::number(vb::DateDiff(QStringLiteral("h"), begin, remain));
}

// The key is tried against one table after another and the first match wins. A key that matches
// nothing leaves the control untouched, which lets a panel carry fields that are not the unit's.
void panelShow(clsHotel& h, ControlItem* it, const QString& key) {
  auto text = [&](const QString& v) { it->SetText(v); };
  if (auto m = panelTexts().value(key)) return text(h.*m);
  if (auto m = panelGuestLists().value(key)) {
    text(h.*m);
    panelSelectFirst(it);
    return;
  }
  if (auto m = panelLeadingNumbers().value(key)) return text(hotelNum(h.*m));
  if (auto m = panelLeadingWholes().value(key)) return text(hotelNum(h.*m));
  // This has to stand before the panelMoney() lookup, which also holds the key and would show the
  // total unrounded.
  if (key == QLatin1String("totalsumhk")) return text(Decimal::RoundedText(h.TotalSumHK, 2));
  if (auto m = panelMoney().value(key)) return text(hotelNum(h.*m));
  // These keys have no place in the shared tables because showing and reading differ: "billcode",
  // "billdate" and "billman" are only shown, and "ydlkdate" has its own branch in panelRead() that
  // checks the date.
  static const QHash<QString, QString clsHotel::*> shownTexts = {
      {"billcode", &clsHotel::BillCode}, {"billdate", &clsHotel::BillDate},
      {"billman", &clsHotel::BillMan},   {"ydlkdate", &clsHotel::YDLKDate}};
  if (auto m = shownTexts.value(key)) return text(h.*m);
  static const QHash<QString, qint32 clsHotel::*> shownWholes = {
      {"state", &clsHotel::State}, {"amountbed", &clsHotel::AmountBed},
      {"autocancel", &clsHotel::AutoCancel}, {"yzdays", &clsHotel::YZDays}};
  if (auto m = shownWholes.value(key)) return text(hotelNum(h.*m));
  static const QHash<QString, double clsHotel::*> shownNumbers = {
      {"priceday", &clsHotel::PriceDay}, {"pricehalf", &clsHotel::PriceHalf},
      {"pricehour", &clsHotel::PriceHour}, {"zlmoney", &clsHotel::ZLMoney}};
  if (auto m = shownNumbers.value(key)) return text(hotelNum(h.*m));
  if (key == QLatin1String("yhmoney")) return text(hotelNum(h.YHMoney()));
  // SSMoney() also refreshes mSSMoney, so merely showing this field changes the unit; that is why
  // h is not const.
  if (key == QLatin1String("ssmoney")) return text(hotelNum(h.SSMoney()));
  if (key == QLatin1String("skmode")) {
    // With no mode set the control keeps its present choice, for example the first entry selected
    // when SerialControls() loaded the list.
    if (!h.SKMode.isEmpty()) text(h.SKMode);
    return;
  }
  if (key == QLatin1String("remaintimes")) {
    // DateType decides the form of the field: 2 shows the moment itself, 0 the hours after the
    // start. With another value nothing is shown, and panelRead() reads nothing.
    if (it->DateType == 2) text(h.RemainTimes);
    else if (it->DateType == 0) text(panelHoldHours(h));
  }
}

// What a read-back field asks of the expected leave date.
enum PanelLeave { LeaveAsIs = 0, LeaveByDays = 1, LeaveByDaysAndExtension = 2 };

// Reads one field back.
PanelLeave panelRead(clsHotel& h, ControlItem* it, const QString& key) {
  const QString t = it->Text();
  // These two keys are also in panelTexts(), so this branch must come first, or the typed form
  // would be kept as it is.
  if (key == QLatin1String("begindate") || key == QLatin1String("enddate")) {
    h.*panelTexts().value(key) = hotelCanonicalDate(t);
  } else if (auto m = panelTexts().value(key)) {
    h.*m = t;
  } else if (auto m = panelGuestLists().value(key)) {
    h.*m = t;
  } else if (auto m = panelLeadingNumbers().value(key)) {
    h.*m = vb::Val(t);
  } else if (auto m = panelLeadingWholes().value(key)) {
    h.*m = panelLeadingWhole(t);
  } else if (auto m = panelMoney().value(key)) {
    // Unlike the leading numbers above, text that is no number stops the read-back here, so a
    // mistyped sum does not quietly become another amount.
    h.*m = panelMoneyOf(t);
  } else if (key == QLatin1String("parentcode")) {
    h.ParentCode = t;
  } else if (key == QLatin1String("skmode")) {
    h.SKMode = t;
  } else if (key == QLatin1String("autocancel")) {
    h.AutoCancel = panelStrictWhole(t);
  } else if (key == QLatin1String("id")) {
    h.ID = panelStrictWhole(t);
  } else if (key == QLatin1String("ydlkdate")) {
    // Left empty, the stay has no leave date yet (the booked days give it one).
    h.YDLKDate = t.trimmed().isEmpty() ? QString() : hotelDateText(panelDateOf(t));
  } else if (key == QLatin1String("yzdays")) {
    h.YZDays = panelLeadingWhole(t);
    // The leave date is not worked out here, because the start of the stay may stand later in the
    // panel. The answer tells SerialControls() to do it once the fields have been read.
    return LeaveByDays;
  } else if (key == QLatin1String("xzdays")) {
    h.XZDays = panelLeadingWhole(t);
    return LeaveByDaysAndExtension;
  } else if (key == QLatin1String("remaintimes")) {
    if (it->DateType == 2) {
      h.RemainTimes = hotelCanonicalDate(t);
    } else if (it->DateType == 0) {
      // The hours are added to BeginDate as it stands at this moment, so a start field counts only
      // if it comes earlier in the panel. With 1.5 hours, 5400 seconds are added and 10:00:00
      // becomes 11:30:00.
      double hours = 0;
      if (!hotelStrict(t, &hours)) panelRefuse(QStringLiteral("不是数字: ") + t);
      // Fractions of an hour count to the second.
      h.RemainTimes = hotelDateText(panelDateOf(h.BeginDate).addSecs(qint64(std::llround(hours * 3600))));
    }
  }
  return LeaveAsIs;
}

// ---- the grid row ----------------------------------------------------------------------------

const QHash<QString, QString clsHotel::*>& gridTexts() {
  static const QHash<QString, QString clsHotel::*> m = {
      {"billcode", &clsHotel::BillCode},   {"code", &clsHotel::Code},
      {"name", &clsHotel::name},           {"groupname", &clsHotel::GroupName},
      {"begindate", &clsHotel::BeginDate}, {"enddate", &clsHotel::EndDate},
      {"ydlkdate", &clsHotel::YDLKDate},   {"billdate", &clsHotel::BillDate},
      {"billman", &clsHotel::BillMan},     {"remark", &clsHotel::Remark},
      {"customercode", &clsHotel::CustomerCode}, {"customer", &clsHotel::Customer},
      {"corpname", &clsHotel::CorpName},   {"tel", &clsHotel::Tel},
      {"address", &clsHotel::Address},     {"sex", &clsHotel::Sex},
      {"cusgrade", &clsHotel::CusGrade},   {"cussource", &clsHotel::CusSource},
      {"idclass", &clsHotel::IDClass},     {"idnumber", &clsHotel::IDNumber},
      {"fkmode", &clsHotel::FKMode},       {"jsstate", &clsHotel::JSState},
  };
  return m;
}

const QHash<QString, double clsHotel::*>& gridNumbers() {
  // Reading these back is lenient: gridRead() takes the leading number and refuses nothing, while
  // the panel is strict about several of the same members, such as "skmoney" and "qdmoney".
  static const QHash<QString, double clsHotel::*> m = {
      {"priceday", &clsHotel::PriceDay},     {"pricehalf", &clsHotel::PriceHalf},
      {"pricehour", &clsHotel::PriceHour},   {"originprice", &clsHotel::OriginPrice},
      {"price", &clsHotel::Price},           {"yjmoney", &clsHotel::YJMoney},
      {"totalprice", &clsHotel::TotalPrice}, {"skmoney", &clsHotel::SKMoney},
      {"bkzfmoney", &clsHotel::BKZFMoney},   {"qdmoney", &clsHotel::QDMoney},
      {"djqmoney", &clsHotel::DJQMoney},     {"minconsume", &clsHotel::MinConsume},
      {"maxmans", &clsHotel::MaxMans},
  };
  return m;
}

const QHash<QString, qint32 clsHotel::*>& gridWholes() {
  static const QHash<QString, qint32 clsHotel::*> m = {
      {"state", &clsHotel::State}, {"yzdays", &clsHotel::YZDays},
      {"canhourjf", &clsHotel::CanHourJF}, {"hourjf", &clsHotel::HourJF}};
  return m;
}

qint32 gridLeadingWhole(const QString& t) {
  qint32 n = 0;
  // Grid errors are raised as VbError and reach the caller of SerialGridRow(), which has no catch
  // of its own, unlike the panel transfer.
  if (!hotelWhole(vb::Val(t), &n)) RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
  return n;
}

qint32 gridStrictWhole(const QString& t) {
  double v = 0;
  qint32 n = 0;
  // The whole text must be a number: "2张" raises a type mismatch here, where gridLeadingWhole()
  // would take the 2. Blank text is refused too.
  if (!hotelStrict(t, &v)) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  if (!hotelWhole(v, &n)) RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
  return n;
}

// The cell text of a key shown in a row; nullopt for a key the row leaves alone.
std::optional<QString> gridShown(clsHotel& h, const QString& key) {
  if (auto m = gridTexts().value(key)) return h.*m;
  if (auto m = gridNumbers().value(key)) return hotelNum(h.*m);
  if (auto m = gridWholes().value(key)) return hotelNum(h.*m);
  if (key == QLatin1String("cusaddress")) return h.CusAddress;
  // An empty mode answers nullopt, not an empty text, so the cell keeps what it shows.
  if (key == QLatin1String("skmode")) return h.SKMode.isEmpty() ? std::nullopt : std::optional<QString>(h.SKMode);
  if (key == QLatin1String("totalsumhk")) return Decimal::RoundedText(h.TotalSumHK, 2);
  if (key == QLatin1String("ratetype")) return hotelNum(h.RateType);
  if (key == QLatin1String("amountbed")) return hotelNum(h.AmountBed);
  // Shown as 1 because UpdatePrice() treats a ratio of 0 the same way; the member itself stays 0.
  if (key == QLatin1String("agio")) return h.Agio == 0 ? QStringLiteral("1") : hotelNum(h.Agio);
  if (key == QLatin1String("cuscount")) return hotelNum(h.CusCount);
  if (key == QLatin1String("zlmoney")) return hotelNum(h.ZLMoney);
  if (key == QLatin1String("yhmoney")) return hotelNum(h.YHMoney());
  if (key == QLatin1String("ssmoney")) return hotelNum(h.SSMoney());
  return std::nullopt;
}

// The keys read differ from the keys shown. Derived amounts such as "yhmoney" and "ssmoney" are
// shown only, and so are "agio" and "cuscount"; "parentcode", "rzstate" and the identifiers at the
// end are read only.
void gridRead(clsHotel& h, const QString& key, const QString& t) {
  if (auto m = gridTexts().value(key)) {
    // Date cells are taken as raw text. They reach the stored form only when Serial() writes the
    // row.
    h.*m = t;
  } else if (auto m = gridNumbers().value(key)) {
    h.*m = vb::Val(t);
  } else if (auto m = gridWholes().value(key)) {
    h.*m = gridLeadingWhole(t);
  } else if (key == QLatin1String("skmode")) {
    h.SKMode = t;
  } else if (key == QLatin1String("totalsumhk")) {
    h.TotalSumHK = vb::Val(t);
  } else if (key == QLatin1String("parentcode")) {
    h.ParentCode = t;
  } else if (key == QLatin1String("invoiceflag")) {
    h.InvoiceFlag = t;
  } else if (key == QLatin1String("ordercaption")) {
    h.OrderCaption = t;
  } else if (key == QLatin1String("rzstate")) {
    h.RZState = t;
  } else if (key == QLatin1String("ratetype")) {
    h.RateType = gridStrictWhole(t);
  } else if (key == QLatin1String("amountbed")) {
    h.AmountBed = gridStrictWhole(t);
  } else {
    static const QHash<QString, qint32 clsHotel::*> readWholes = {
        {"id", &clsHotel::ID}, {"parentid", &clsHotel::ParentID}, {"ordertype", &clsHotel::OrderType},
        {"objid", &clsHotel::ObjID}, {"flagf", &clsHotel::FlagF}};
    // A key found in no table is ignored, so a grid may have columns of its own.
    if (auto m = readWholes.value(key)) h.*m = gridLeadingWhole(t);
  }
}

}  // namespace

bool clsHotel::Serial(bool bLoad, Recordset* rs) {
  mSerialErrors.clear();
  // With no row the answer is false although SerialErrors() is empty, so an empty list alone does
  // not mean success.
  if (!rs) return false;
  const auto& index = hotelColumnIndex();
  // A refused column is noted and the loop goes on, so one bad value does not keep the other
  // columns from being transferred.
  auto fail = [&](const QString& column, const QString& description) {
    mSerialErrors << column;
    hotelLog(QStringLiteral("Serial"), QStringLiteral("sFiled=") + column, VbErr::AdoFailed, description);
  };
  const int n = rs->FieldCount();
  for (int i = 0; i < n; ++i) {
    ::Field* f = rs->Fields(i);
    if (!f) continue;
    const QString colName = f->Name();
    // Field names are matched without regard to case; the log and SerialErrors() keep the row's
    // own spelling.
    const HotelColumn* c = index.value(colName.toLower());
    if (!c) continue;
    if (bLoad) {
      if (!c->load) continue;
      const QString text = rs->ValueText(i);
      if (!c->load(*this, text)) fail(colName, QStringLiteral("数值超出整数范围: ") + text);
      continue;
    }
    if (c->store == HotelStore::No || !c->value) continue;
    // Asking for the value may change the unit: empty dates get their defaults and "ssmoney"
    // refreshes mSSMoney. That stays so even when the column then refuses the value.
    const QVariant v = c->value(*this);
    if (c->store == HotelStore::IfNotEmpty && v.toString().isEmpty()) continue;
    // The check runs before SetValue(), so a value known not to fit is reported with its reason
    // and never offered to the field.
    const QString refusal = mdlMtl::ColumnRefusal(f, v);
    if (!refusal.isEmpty()) {
      fail(colName, refusal);
      continue;
    }
    if (!f->SetValue(v)) fail(colName, rs->LastError());
  }
  // This waits until the loop is done because "ishotel" may stand anywhere in the row. If the row
  // lacks that column, the IsHotel the unit already had decides.
  if (bLoad) IsKTV = TimedByHours(gSoftID, IsHotel);
  return mSerialErrors.isEmpty();
}

bool clsHotel::SerialControls(bool bLoad, ControlItems* mCtrlItems) {
  mControlsField.clear();
  if (!mCtrlItems) return true;
  // Remembers the field in work, so that either catch block can name it in SerialControlsField().
  ControlItem* current = nullptr;
  try {
    // Holds the strongest request seen so far. The enum values rise with strength, so std::max
    // lets "xzdays" (2) win over "yzdays" (1) whichever of them is read first.
    int leave = LeaveAsIs;
    // Items count from 1 to Count(), whereas the remark boxes further down count from 0.
    for (qint32 i = 1; i <= mCtrlItems->Count(); ++i) {
      ControlItem* it = mCtrlItems->Item(i);
      if (!it || it->ControlType == CtrlLabel || it->ControlType == CtrlCommandButton ||
          it->ControlType == CtrlUpDown)
        continue;
      current = it;
      const QString key = it->FieldName.toLower();
      if (!bLoad) {
        leave = std::max(leave, int(panelRead(*this, it, key)));
        continue;
      }
      if (it->ControlType == CtrlComboBox && !it->IsLoadList && it->cmbBox) {
        // The list is filled before panelShow() runs, so that the unit's value is set on a loaded
        // list and is not overwritten by the selection of the first entry.
        mdlSystem::LoadCmbList(it->cmbBox, it->FieldName, true, 0);
        if (it->cmbBox->count() > 0) {
          it->cmbBox->setCurrentIndex(0);
          // Set only when entries arrived, so an empty list is tried again at the next fill.
          it->IsLoadList = true;
        }
      }
      panelShow(*this, it, key);
    }
    // The fields are done, so an error from here on is reported without a field name instead of
    // blaming the last one.
    current = nullptr;
    if (leave != LeaveAsIs) {
      // The expected leave date follows the booked days (and an extension) from the start of
      // the stay, whatever order the fields stand in; a stay not yet started counts from now.
      QDateTime begin;
      if (!hotelDate(BeginDate, &begin)) begin = Now();
      // The sum is made in 64 bits, so two large day counts cannot overflow. For a stay starting
      // on the 1st with YZDays 2 and XZDays 3, the leave date is the 6th if the panel has an
      // "xzdays" field, and the 3rd if it has only "yzdays".
      const qint64 days = qint64(YZDays) + (leave == LeaveByDaysAndExtension ? XZDays : 0);
      YDLKDate = hotelDateText(begin.addDays(days));
    }
  } catch (const PanelRefusal& r) {
    // Nothing is rolled back: fields read before the refused one have already changed the unit,
    // and the leave date and remark boxes are not reached.
    mControlsField = current ? current->FieldName : QString();
    hotelLog(QStringLiteral("SerialControls"), QString(), VbErr::TypeMismatch, mControlsField + QStringLiteral(": ") + r.description);
    return false;
  } catch (const VbError& e) {
    // Errors raised by the helpers called in the loop end the same way, but are logged with their
    // own number.
    mControlsField = current ? current->FieldName : QString();
    hotelLog(QStringLiteral("SerialControls"), QString(), e.Number, mControlsField + QStringLiteral(": ") + e.Description);
    return false;
  }
  for (qint32 i = 0; i < mCtrlItems->RemarkCount(); ++i) {
    QTextEdit* box = mCtrlItems->txtRemark(i);
    // Remark boxes are told apart by their tag; those with another tag are neither filled nor
    // read.
    if (!box || ControlTag(box).toLower() != QLatin1String("remark")) continue;
    if (bLoad)
      box->setPlainText(Remark);
    else
      Remark = box->toPlainText();
  }
  return true;
}

void clsHotel::SerialGridRow(bool bLoad, FlexGrid* Grid, qint32 lRow) {
  // The ownership test comes before any cell is written. Otherwise shared_from_this() at the end
  // would throw std::bad_weak_ptr with the row already half filled. Reading back stores no
  // pointer, so it also works on a unit that no shared pointer holds.
  if (!Grid || (bLoad && weak_from_this().expired()))
    RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置"));
  // Fixed columns are headings and not data, so the loop starts after them.
  for (int c = Grid->FixedCols(); c < Grid->Cols(); ++c) {
    const QString key = Grid->ColKey(c).toLower();
    if (bLoad) {
      if (const auto text = gridShown(*this, key)) Grid->SetTextMatrix(lRow, c, *text);
    } else {
      // If a cell is refused, the exception leaves at once, and the cells before it have already
      // changed the unit.
      gridRead(*this, key, Grid->TextMatrix(lRow, c));
    }
  }
  // The row data is a shared pointer, so the row keeps the unit alive and HotelOfRowData() later
  // returns this same object, not a copy.
  if (bLoad) Grid->SetRowData(lRow, QVariant::fromValue(shared_from_this()));
}

std::shared_ptr<clsHotel> clsHotel::Clone() const {
  // The copy is held by a shared pointer from the start, so it can be put into a grid row by
  // SerialGridRow(). Members are copied one by one, so a new member of the class has to be added
  // here by hand if working copies need it.
  auto c = std::make_shared<clsHotel>();
  c->ID = ID;
  c->ParentID = ParentID;
  c->OrderNo = OrderNo;
  c->BillCode = BillCode;
  c->ParentCode = ParentCode;
  c->Code = Code;
  c->name = name;
  c->GroupName = GroupName;
  c->Address = Address;
  c->RoomTel = RoomTel;
  c->GateKeyCode = GateKeyCode;
  c->PriceDay = PriceDay;
  c->PriceHalf = PriceHalf;
  c->PriceHour = PriceHour;
  c->PriceYJ = PriceYJ;
  c->DJQMoney = DJQMoney;
  // The copy's stored discount is the source's derived one; the totals copied below replace
  // what writing it did to TotalPrice.
  c->SetYHMoney(YHMoney());
  c->RemainTimes = RemainTimes;
  c->AmountBed = AmountBed;
  c->CanHourJF = CanHourJF;
  c->HourJF = HourJF;
  c->IsHotel = IsHotel;
  c->BeginDate = BeginDate;
  c->EndDate = EndDate;
  c->YZDays = YZDays;
  c->XZDays = XZDays;
  c->YDLKDate = YDLKDate;
  c->Agio = Agio;
  c->AgioType = AgioType;
  c->OriginPrice = OriginPrice;
  c->Price = Price;
  c->BillDate = BillDate;
  c->BillMan = BillMan;
  c->State = State;
  c->InOutType = InOutType;
  c->InvoiceType = InvoiceType;
  // The two totals must be copied after SetYHMoney(), which ran while the copy's TotalSumHK was
  // still 0: a discount of 20 had set TotalPrice to -20 until this line.
  c->TotalPrice = TotalPrice;
  c->TotalSumHK = TotalSumHK;
  c->YJMoney = YJMoney;
  c->QDMoney = QDMoney;
  c->SKMoney = SKMoney;
  c->BKZFMoney = BKZFMoney;
  c->InvoiceFlag = InvoiceFlag;
  c->JSState = JSState;
  c->SKMode = SKMode;
  c->FKMode = FKMode;
  c->RZState = RZState;
  c->IDNumber = IDNumber;
  c->CustomerCode = CustomerCode;
  c->Tel = Tel;
  c->Customer = Customer;
  c->IDClass = IDClass;
  c->CorpName = CorpName;
  c->CusSource = CusSource;
  c->CusGrade = CusGrade;
  c->CusType = CusType;
  c->CusAddress = CusAddress;
  c->CusCount = CusCount;
  c->Sex = Sex;
  c->Grade = Grade;
  c->FlagF = FlagF;
  c->EmpMan = EmpMan;
  c->Remark = Remark;
  c->OrderType = OrderType;
  c->OrderCaption = OrderCaption;
  c->MinConsume = MinConsume;
  c->MaxMans = MaxMans;
  c->AutoCancel = AutoCancel;
  c->OutDepartMent = OutDepartMent;
  c->InDepartMent = InDepartMent;
  c->Custom1 = Custom1;
  c->Custom2 = Custom2;
  c->Custom3 = Custom3;
  c->Custom4 = Custom4;
  c->Custom5 = Custom5;
  // Members not named above keep the defaults of a new unit. mSSMoney, for example, is 0 until
  // SSMoney() is called on the copy.
  return c;
}
