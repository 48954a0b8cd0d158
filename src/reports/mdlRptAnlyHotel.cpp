// Hotel analyses: guests by source and rooms by type with the venue's figures for the print,
// consumption items and payment modes ranked by takings, the stays of a period, and each month
// of a year against the year before.
//
// Statements are written in the dialect of the connection (the file engine's with #dates#, the
// server's with quoted dates) and run through the frame, which stops at the first failure: the
// window then shows the message and no rows. Names read from the data enter statements quoted.
// Rows are written into the TEMP work tables of the connection with a running RowNo, so that
// they are read back in the order written, the total row after its groups, on both engines.
#include "reports/mdlRptAnlyHotel.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

namespace mdlRpt {

namespace {

const QString kHotelTotal = QStringLiteral("合计");

// A date of the window as a moment; an invalid one is recorded and never enters a statement.
QDateTime HotelMoment(AnlyRun& run, const QString& text) {
  bool ok = false;
  const QDateTime d = vb::CDate(text, &ok);
  if (!ok || !d.isValid()) {
    run.Fail(QStringLiteral("日期无效：") + text);
    return {};
  }
  return d;
}

QString HotelLit(const AnlyRun& run, const QDateTime& d) {
  const QString body = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return run.dbType() == 1 ? QLatin1Char('\'') + body + QLatin1Char('\'') : QLatin1Char('#') + body + QLatin1Char('#');
}

double HotelNum(const QVariant& v) { return v.isNull() ? 0.0 : vb::Val(v); }
QString HotelNumText(double v) { return Decimal::NumText(v); }
// Room counts and row counts divide: none counts as one.
double HotelDivisor(double n) { return n == 0 ? 1.0 : n; }

// The first value of a one-row statement (0 for none); false when it failed.
bool HotelScalar(AnlyRun& run, const QString& sql, double* value) {
  const RecordsetPtr rs = run.Open(sql);
  if (!rs) return false;
  *value = rs->Eof() ? 0.0 : HotelNum(rs->Value(0));
  return true;
}

// Rows written into a work table in order, each under the next RowNo.
class HotelRows {
 public:
  HotelRows(AnlyRun& run, QString table, QStringList columns)
      : run_(run), table_(std::move(table)), columns_(std::move(columns)) {}
  // A row: the name, then the figures of the columns in order (the table's first columns when
  // none are named); its RowNo, or 0 on failure.
  int add(const QString& name, const QList<double>& figures, const QStringList& columns = {}) {
    QStringList values{QString::number(next_ + 1), SqlStr(name)};
    for (double f : figures) values << HotelNumText(f);
    const QStringList& cols = columns.isEmpty() ? columns_ : columns;
    if (!run_.Exec(QStringLiteral("Insert Into ") + table_ + QStringLiteral(" (RowNo,Name,") + cols.join(QLatin1Char(',')) +
                   QStringLiteral(") Values (") + values.join(QLatin1Char(',')) + QStringLiteral(")")))
      return 0;
    return ++next_;
  }
  // The figures of the row numbered rowNo set as given (column = value).
  bool set(int rowNo, const QStringList& assignments) {
    return run_.Exec(QStringLiteral("Update ") + table_ + QStringLiteral(" Set ") + assignments.join(QLatin1Char(',')) +
                     QStringLiteral(" Where RowNo=") + QString::number(rowNo));
  }
  const QString& table() const { return table_; }

 private:
  AnlyRun& run_;
  QString table_;
  QStringList columns_;
  int next_ = 0;
};

// ---- guests by source, rooms by type -----------------------------------------------------

const QStringList kHotelOccupancyColumns = {"MonFJS", "MonSJSR", "MonPerPrice", "MonKFL"};
const QStringList kHotelPeriodColumns = {"DayFJS", "DaySJSR", "DayPerPrice", "DayKFL"};

// One run of the guests-and-rooms analysis: the dates, the room counts and the condition.
struct HotelOccupancy {
  AnlyRun& run;
  QString monthStart, begin, end;  // literals
  int days = 1;                    // the begin date's day of the month
  double totalRooms = 0;           // rows of Hotel
  QHash<QString, double> roomsOfType;
  QString condition;               // joined, lower-cased

  // The rooms of a type as a divisor: a type no room has counts as one room.
  double roomsOf(const QString& type) const { return HotelDivisor(roomsOfType.value(type.toLower())); }

  // Grouped figures of a source over a range: the group value, the count, the sum, the average.
  QString grouped(const QString& group, const QString& prefix, const QString& amount, const QString& source,
                  const QString& from, const QString& extra) const {
    const QString g = QStringLiteral("COALESCE(") + group + QStringLiteral(",'')");
    return QStringLiteral("Select ") + g + QStringLiteral(" As GroupValue,Count(*) As ") + prefix +
           QStringLiteral("FJS,Sum(") + amount + QStringLiteral(") As ") + prefix + QStringLiteral("SJSR,AVG(") + amount +
           QStringLiteral(") As ") + prefix + QStringLiteral("PerPrice From ") + source +
           QStringLiteral(" Where RZState='已经离店' And EndDate>=") + from + QStringLiteral(" And EndDate<=") + end +
           condition + extra + QStringLiteral(" Group By ") + g + QStringLiteral(" Order By ") + g;
  }

  // The month rows of a grouping, then its period figures onto them. rateRooms gives the
  // rooms a row's rate divides by, nameOf its name once it has period figures.
  bool fill(HotelRows& rows, const QString& group, const QString& amount, const QString& source, const QString& extra,
            const std::function<double(const QString&)>& rateRooms,
            const std::function<QString(const QString&)>& nameOf) {
    QHash<QString, int> rowOf;
    RecordsetPtr rs = run.Open(grouped(group, QStringLiteral("Mon"), amount, source, monthStart, extra));
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString name = vb::CStr(rs->Value(QStringLiteral("GroupValue")));
      const double count = HotelNum(rs->Value(QStringLiteral("MonFJS")));
      const int row = rows.add(name, {count, HotelNum(rs->Value(QStringLiteral("MonSJSR"))),
                                      HotelNum(rs->Value(QStringLiteral("MonPerPrice"))),
                                      count * 100 / (rateRooms(name) * days)});
      if (!row) return false;
      rowOf.insert(name.toLower(), row);
    }
    rs = run.Open(grouped(group, QStringLiteral("Day"), amount, source, begin, extra));
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString name = vb::CStr(rs->Value(QStringLiteral("GroupValue")));
      // The period lies inside the month to date: its groups have month rows.
      const int row = rowOf.value(name.toLower());
      if (!row) continue;
      const double count = HotelNum(rs->Value(QStringLiteral("DayFJS")));
      if (!rows.set(row, {QStringLiteral("DayFJS=") + HotelNumText(count),
                          QStringLiteral("DaySJSR=") + HotelNumText(HotelNum(rs->Value(QStringLiteral("DaySJSR")))),
                          QStringLiteral("DayPerPrice=") + HotelNumText(HotelNum(rs->Value(QStringLiteral("DayPerPrice")))),
                          QStringLiteral("DayKFL=") + HotelNumText(count * 100 / rateRooms(name)),
                          QStringLiteral("Name=") + SqlStr(nameOf(name))}))
        return false;
    }
    return true;
  }

  // The total row of the groups written so far.
  bool total(HotelRows& rows) {
    const RecordsetPtr rs = run.Open(
        QStringLiteral("Select Sum(MonSJSR) As SumMonSJSR,Sum(MonFJS) As SumMonFJS,Sum(DayFJS) As SumDayFJS,"
                       "Sum(DaySJSR) As SumDaySJSR From ") +
        rows.table());
    if (!rs) return false;
    const double monSum = rs->Eof() ? 0 : HotelNum(rs->Value(QStringLiteral("SumMonSJSR")));
    const double monCount = rs->Eof() ? 0 : HotelNum(rs->Value(QStringLiteral("SumMonFJS")));
    const double daySum = rs->Eof() ? 0 : HotelNum(rs->Value(QStringLiteral("SumDaySJSR")));
    const double dayCount = rs->Eof() ? 0 : HotelNum(rs->Value(QStringLiteral("SumDayFJS")));
    const double rooms = HotelDivisor(totalRooms);
    return rows.add(kHotelTotal, {monCount, monSum, monSum / HotelDivisor(qRound64(monCount)),
                                  monCount * 100 / (rooms * days), dayCount, daySum,
                                  daySum / HotelDivisor(qRound64(dayCount)), qRound64(dayCount) * 100 / rooms},
                    kHotelOccupancyColumns + kHotelPeriodColumns) != 0;
  }
};

// The venue's figures for the print: each key with the statement that counts it.
struct HotelFigure {
  const char* key;
  QString sql;
};

QList<HotelFigure> HotelFigures(const QString& b, const QString& e) {
  const QString rooms = QStringLiteral("Select Count(*) As SumCount From Hotel Where State=");
  const QString orders = QStringLiteral("Select Count(*) As SumCount From Hotel_Order Where ");
  const QString reserved = QStringLiteral("Select Count(*) As SumCount From Hotel_YDGL Where ");
  const QString stays = QStringLiteral("Select Count(*) As SumCount From Hotel_BKKD Where ");
  const QString guests = QStringLiteral("Select Sum(CusCount) As SumCount From Hotel_BKKD Where ");
  const QString billed = QStringLiteral(" And IsHotel=1 And BillDate>=") + b + QStringLiteral(" And BillDate<=") + e;
  return {
      {"dxf", rooms + QStringLiteral("4")},
      {"ksf", rooms + QStringLiteral("0")},
      // The report's two free-room figures are one and the same count.
      {"kzf", rooms + QStringLiteral("0")},
      {"ttyd", orders + QStringLiteral("CusType='团体客户' And BillDate>=") + b + QStringLiteral(" And BillDate<=") + e},
      {"skyd", orders + QStringLiteral("CusType='散客' And BillDate>=") + b + QStringLiteral(" And BillDate<=") + e},
      {"ydwd", orders + QStringLiteral("BeginDate>=") + e},
      {"qxyd", reserved + QStringLiteral("BeginDate>=") + b + QStringLiteral(" And BeginDate<=") + e},
      {"ydrz", reserved + QStringLiteral("OrderCaption='预定入住' And BillDate>=") + b + QStringLiteral(" And BillDate<=") + e},
      {"skrz", stays + QStringLiteral("IsHotel=1 And CusType='散客'")},
      {"lzrs", stays + QStringLiteral("IsHotel=1 And YDLKDate>=") + e},
      {"zzd", stays + QStringLiteral("RZState='正在消费' And IsHotel=1")},
      {"yuqld", stays + QStringLiteral("RZState='正在消费' And IsHotel=1 And YDLKDate>=") + b +
                    QStringLiteral(" And YDLKDate<=") + e},
      {"tqld", stays + QStringLiteral("RZState='已经离店' And IsHotel=1 And YDLKDate>=") + e},
      {"yanqld", stays + QStringLiteral("RZState='正在消费' And IsHotel=1 And YDLKDate<=") + b},
      {"ldzs", stays + QStringLiteral("RZState='已经离店' And IsHotel=1 And EndDate>=") + b +
                   QStringLiteral(" And EndDate<=") + e},
      {"nanbk", guests + QStringLiteral("Sex='男'") + billed},
      {"nvbk", guests + QStringLiteral("Sex='女'") + billed},
      {"onebk", guests + QStringLiteral("CusCount=1") + billed},
      {"twobk", guests + QStringLiteral("CusCount=2") + billed},
      {"threebk", guests + QStringLiteral("CusCount=3") + billed},
  };
}

// Guests of the listed areas and their keys; other areas have none.
const QList<QPair<QString, QString>> kHotelAreaKeys = {
    {QStringLiteral("国内"), QStringLiteral("dqgn")}, {QStringLiteral("香港"), QStringLiteral("dqxg")},
    {QStringLiteral("澳门"), QStringLiteral("dqam")}, {QStringLiteral("台湾"), QStringLiteral("dqtw")},
    {QStringLiteral("日本"), QStringLiteral("dqrb")}, {QStringLiteral("欧美"), QStringLiteral("dqom")},
    {QStringLiteral("其他"), QStringLiteral("dqtz")}};

// ---- ranking --------------------------------------------------------------------------------

const QStringList kHotelRankColumns = {"SumCount", "SumJZ", "SumYHMoney", "SumPrice"};

// The groups of a ranking query (Name, SumCount, SumJZ, SumPrice) written in the order read,
// each with its discount.
bool HotelRank(AnlyRun& run, HotelRows& rows, const QString& sql) {
  const RecordsetPtr rs = run.Open(sql);
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const double listed = HotelNum(rs->Value(QStringLiteral("SumJZ")));
    const double charged = HotelNum(rs->Value(QStringLiteral("SumPrice")));
    if (!rows.add(vb::CStr(rs->Value(QStringLiteral("Name"))),
                  {HotelNum(rs->Value(QStringLiteral("SumCount"))), listed, listed - charged, charged}))
      return false;
  }
  return true;
}

// ---- year ---------------------------------------------------------------------------------

// The figures of each month of a year from the consumption rows.
struct HotelMonth {
  double rows = 0, roomFees = 0, amount = 0, all = 0;
};

bool HotelYearMonths(AnlyRun& run, int year, QHash<int, HotelMonth>* months) {
  const auto lit = [&](int y) { return HotelLit(run, QDateTime(QDate(y, 1, 1), QTime(0, 0))); };
  const QString range = QStringLiteral(" From v_HotelXF Where XFDate>=") + lit(year) + QStringLiteral(" And XFDate<") +
                        lit(year + 1);
  RecordsetPtr rs = run.Open(QStringLiteral("Select Month(XFDate) As MonthEx,Sum(SumP) As SumFJFY,Sum(Amount) As "
                                            "SumAmount,Count(*) As SumFJS") +
                             range + QStringLiteral(" And IsRoom=1 Group By Month(XFDate)"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    HotelMonth& m = (*months)[vb::CLng(rs->Value(QStringLiteral("MonthEx")))];
    m.rows = HotelNum(rs->Value(QStringLiteral("SumFJS")));
    m.roomFees = HotelNum(rs->Value(QStringLiteral("SumFJFY")));
    m.amount = HotelNum(rs->Value(QStringLiteral("SumAmount")));
  }
  rs = run.Open(QStringLiteral("Select Month(XFDate) As MonthEx,Sum(SumP) As SumPrice") + range +
                QStringLiteral(" Group By Month(XFDate)"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext())
    (*months)[vb::CLng(rs->Value(QStringLiteral("MonthEx")))].all = HotelNum(rs->Value(QStringLiteral("SumPrice")));
  return true;
}

// The five figures of a month: rows, occupancy, room fees, average room price, all consumption.
QList<double> HotelMonthFigures(const HotelMonth& m, double rooms, int days) {
  return {m.rows, m.rows / (HotelDivisor(rooms) * days), m.roomFees, m.roomFees / (m.amount > 0 ? m.amount : 1.0), m.all};
}

}  // namespace

// ---- AnlyHotel ------------------------------------------------------------------------------

bool AnlyHotel(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyHotel"), QString());
  const QDateTime begin = HotelMoment(run, a.beginDate);
  const QDateTime end = HotelMoment(run, a.endDate);
  if (run.failed()) return false;
  HotelOccupancy o{run, {}, {}, {}, 1, 0, {}, {}};
  o.begin = HotelLit(run, begin);
  o.end = HotelLit(run, end);
  o.monthStart = HotelLit(run, QDateTime(QDate(begin.date().year(), begin.date().month(), 1), QTime(0, 0)));
  o.days = begin.date().day();
  o.condition = JoinCondition(a.condition, true);

  RecordsetPtr rs = run.Open(QStringLiteral("Select GroupName,Count(*) As Rooms From v_Hotel Group By GroupName"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext())
    o.roomsOfType[vb::CStr(rs->Value(0)).toLower()] += HotelNum(rs->Value(1));
  if (!HotelScalar(run, QStringLiteral("Select Count(*) From Hotel"), &o.totalRooms)) return false;

  const QString guestTable = run.WorkTable(QLatin1String(kHotelGuestTable));
  const QString roomTable = run.WorkTable(QLatin1String(kHotelRoomTable));
  if (run.failed()) return false;
  const QStringList columns = kHotelOccupancyColumns;
  const QString stays = QStringLiteral("Hotel_BKKD");
  const auto allRooms = [&](const QString&) { return HotelDivisor(o.totalRooms); };
  const auto plain = [](const QString& name) { return name; };

  HotelRows guests(run, guestTable, columns);
  if (!o.fill(guests, QStringLiteral("CusSource"), QStringLiteral("TotalPrice"), stays, QString(), allRooms, plain) ||
      !o.total(guests))
    return false;

  HotelRows rooms(run, roomTable, columns);
  const auto typeRooms = [&](const QString& type) { return o.roomsOf(type); };
  const auto typeName = [&](const QString& type) {
    return type + QLatin1Char('(') + HotelNumText(o.roomsOf(type)) + QLatin1Char(')');
  };
  if (!o.fill(rooms, QStringLiteral("GroupName"), QStringLiteral("TotalPrice"), stays, QString(), typeRooms, typeName) ||
      !o.total(rooms))
    return false;
  // Hourly rooms and extra beds, after the total and not in it.
  if (!o.fill(rooms, QStringLiteral("CLName"), QStringLiteral("SumP"), QStringLiteral("v_HotelXF"),
              QStringLiteral(" And (CLName='钟点房' Or CLName='加床费')"), allRooms, plain))
    return false;

  QVariantMap figures;
  for (const HotelFigure& f : HotelFigures(o.begin, o.end)) {
    double v = 0;
    if (!HotelScalar(run, f.sql, &v)) return false;
    figures.insert(QLatin1String(f.key), v);
  }
  figures.insert(QStringLiteral("zfjs"), qint32(o.totalRooms));
  rs = run.Open(QStringLiteral("Select CusArea,Sum(CusCount) As SumCount From Hotel_BKKD Where IsHotel=1 And BillDate>=") +
                o.begin + QStringLiteral(" And BillDate<=") + o.end + QStringLiteral(" Group By CusArea"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString area = vb::CStr(rs->Value(QStringLiteral("CusArea")));
    for (const auto& [name, key] : kHotelAreaKeys)
      if (area == name) figures.insert(key, HotelNum(rs->Value(QStringLiteral("SumCount"))));
  }

  if (!run.Finish(QStringLiteral("Select * From ") + guestTable + QStringLiteral(" Order By RowNo"), false, false))
    return false;
  if (a.extra) *a.extra = figures;
  return true;
}

// ---- AnlyHotelPHB ---------------------------------------------------------------------------

bool AnlyHotelPHB(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyHotelPHB"), QString());
  const QDateTime begin = HotelMoment(run, a.beginDate);
  const QDateTime end = HotelMoment(run, a.endDate);
  if (run.failed()) return false;
  const QString b = HotelLit(run, begin), e = HotelLit(run, end);
  const QString c = JoinCondition(a.condition, true);
  const QString itemTable = run.WorkTable(QLatin1String(kHotelItemTable));
  const QString payTable = run.WorkTable(QLatin1String(kHotelPayTable));
  if (run.failed()) return false;
  // Ranked by the amount charged, the largest first.
  const QString ranked = QStringLiteral(" Order By Sum(%1) Desc, %2");

  // Consumption counts by its stay's end, for stays whose guests have left.
  HotelRows items(run, itemTable, kHotelRankColumns);
  if (!HotelRank(run, items,
                 QStringLiteral("Select CLName As Name,Count(*) As SumCount,Sum(Amount*OriginPrice) As SumJZ,"
                                "Sum(SumP) As SumPrice From v_HotelXF Where RZState='已经离店' And EndDate>=") +
                     b + QStringLiteral(" And EndDate<=") + e + c + QStringLiteral(" Group By CLName") +
                     ranked.arg(QStringLiteral("SumP"), QStringLiteral("CLName"))))
    return false;

  // Payments count by their own date, whatever their state except a cancelled settlement.
  HotelRows pays(run, payTable, kHotelRankColumns);
  if (!HotelRank(run, pays,
                 QStringLiteral("Select SKMode As Name,Count(*) As SumCount,Sum(TotalSumHK) As SumJZ,"
                                "Sum(TotalPrice) As SumPrice From Hotel_SFB Where (JSState Is Null Or JSState<>'退单') "
                                "And BillDate>=") +
                     b + QStringLiteral(" And BillDate<=") + e + c + QStringLiteral(" Group By SKMode") +
                     ranked.arg(QStringLiteral("TotalPrice"), QStringLiteral("SKMode"))))
    return false;
  const RecordsetPtr rs = run.Open(QStringLiteral("Select Sum(SumCount),Sum(SumJZ),Sum(SumYHMoney),Sum(SumPrice) From ") +
                                   payTable);
  if (!rs) return false;
  QList<double> sums;
  for (int i = 0; i < 4; ++i) sums << (rs->Eof() ? 0.0 : HotelNum(rs->Value(i)));
  if (!pays.add(kHotelTotal, sums)) return false;
  return run.Finish(QStringLiteral("Select * From ") + payTable + QStringLiteral(" Order By RowNo"), false, false);
}

// ---- AnlyHotelDetail ------------------------------------------------------------------------

bool AnlyHotelDetail(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyHotelDetail"), QString());
  const QDateTime begin = HotelMoment(run, a.beginDate);
  const QDateTime end = HotelMoment(run, a.endDate);
  if (run.failed()) return false;
  const QString b = HotelLit(run, begin), e = HotelLit(run, end);
  // A stay opened before the period continues into it when it had not ended by the cut: the
  // begin day's start (the venue keeps no billing rules that move it).
  const QString cut = HotelLit(run, QDateTime(begin.date(), QTime(0, 0)));
  const QString roomFees = QStringLiteral(
      "Select Code,BillCode,BillDate,EndDate,Customer,'房费' As CLName,1 As KFAmount,0 As SumAmount,"
      "Sum(SumP) As SumPrice,'%1' As MemoF From v_HotelXF Where IsRoom=1 And ");
  const QString groups = QStringLiteral(" Group By BillCode,BillDate,EndDate,Code,IsRoom,Customer");
  // A stay opened at the very start of the period is new, not continuing: it is listed once.
  const QString sql =
      roomFees.arg(QStringLiteral("新开房")) + QStringLiteral("BillDate>=") + b + QStringLiteral(" And BillDate<=") + e +
      groups + QStringLiteral(" UNION ") + roomFees.arg(QStringLiteral("续住房")) + QStringLiteral("BillDate<") + b +
      QStringLiteral(" And (EndDate>=") + cut + QStringLiteral(" Or EndDate Is Null)") + groups +
      QStringLiteral(" UNION Select Code,BillCode,BillDate,EndDate,Customer,'商品消费' As CLName,0 As KFAmount,"
                     "Sum(Amount) As SumAmount,Sum(SumP) As SumPrice,'商品消费' As MemoF From v_HotelXF "
                     "Where IsRoom=0 And XFDate>=") +
      b + QStringLiteral(" And XFDate<=") + e + groups + QStringLiteral(" Order By Code,BillDate,MemoF");
  return run.Finish(sql, a.showXJ != 0, a.showZJ != 0);
}

// ---- AnlyHotelYear --------------------------------------------------------------------------

bool AnlyHotelYearOf(AnlyArgs& a, int year) {
  AnlyRun run(a, QStringLiteral("AnlyHotelYear"), QString());
  double rooms = 0;
  if (!HotelScalar(run, QStringLiteral("Select Count(*) From Hotel"), &rooms)) return false;
  const QString table = run.WorkTable(QLatin1String(kHotelYearTable));
  if (run.failed()) return false;
  QHash<int, HotelMonth> current, previous;
  if (!HotelYearMonths(run, year, &current) || !HotelYearMonths(run, year - 1, &previous)) return false;
  for (int m = 1; m <= 12; ++m) {
    QStringList values{QString::number(m)};
    for (double f : HotelMonthFigures(current.value(m), rooms, QDate(year, m, 1).daysInMonth())) values << HotelNumText(f);
    for (double f : HotelMonthFigures(previous.value(m), rooms, QDate(year - 1, m, 1).daysInMonth()))
      values << HotelNumText(f);
    if (!run.Exec(QStringLiteral("Insert Into ") + table +
                  QStringLiteral(" (MonthEx,SumFJS,SumKFL,SumFJFY,PerPrice,SumPrice,SumFJSPre,SumKFLPre,SumFJFYPre,"
                                 "PerPricePre,SumPricePre) Values (") +
                  values.join(QLatin1Char(',')) + QStringLiteral(")")))
      return false;
  }
  return run.Finish(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By MonthEx"), false, false);
}

bool AnlyHotelYear(AnlyArgs& a) { return AnlyHotelYearOf(a, QDate::currentDate().year()); }

AnlyProc HotelAnalysisFor(qint32 gridType) {
  switch (gridType) {
    case 2146: return AnlyHotel;
    case 2147: return AnlyHotelPHB;
    case 2156: return AnlyHotelDetail;
    case 2150: return AnlyHotelYear;
    default: return nullptr;
  }
}

}  // namespace mdlRpt
