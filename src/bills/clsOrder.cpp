// The bill header record and its row transfer: one table maps each column to its member, how
// the column's text loads and whether the member is stored.
#include "bills/clsOrder.h"

#include <QDateTime>
#include <QHash>
#include <limits>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"

namespace {

// How a member goes into the row: IfNotEmpty leaves the row's value alone when the member is
// empty, TodayIfEmpty first fills the member with the current date, and No marks a column that is
// only loaded.
enum class OrderStore { No, Yes, IfNotEmpty, TodayIfEmpty };

// A loading conversion that cannot be done: a whole number outside 32 bits.
struct OrderRange {};

constexpr double kOrderLongMin = double(std::numeric_limits<qint32>::min());
constexpr double kOrderLongMax = double(std::numeric_limits<qint32>::max());

// Throws instead of returning a flag because the load functions return nothing. The throw comes
// before the assignment in the caller, so the member keeps its value, and Serial turns the
// exception into a logged failure for that column.
qint32 orderWholeOf(double v) {
  double r = 0;
  if (!Decimal::Whole(v, kOrderLongMin, kOrderLongMax, &r)) throw OrderRange{};
  return static_cast<qint32>(r);
}

// The leading number of the text, rounded to a whole number (a half to the even neighbour).
qint32 orderLoadWhole(const QString& t) { return orderWholeOf(vb::Val(t)); }

// The whole text read as a number; false leaves the member as it was.
bool orderStrictNumber(const QString& t, double* out) {
  // A blank text is no number here, so it leaves the member alone instead of setting it to 0.
  if (vb::Trim(t).isEmpty()) return false;
  bool ok = false;
  const double v = vb::CDbl(t, &ok);
  if (!ok) return false;
  *out = v;
  return true;
}

// A null pointer does more than switch a direction off: Serial then treats the column as one no
// member takes and offers it to the attached extensions. "objid" is handled that way on loading,
// "id" on storing.
struct OrderColumn {
  const char* name;  // lower case
  void (*load)(clsOrder&, const QString&);  // null: never loaded
  OrderStore store;
  QVariant (*value)(clsOrder&);  // null: never stored
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// OrderColumn. The macros exist only for the table below and are undefined after it.
#define O_TEXT(col, m) \
  {col, [](clsOrder& o, const QString& t) { o.m = t; }, OrderStore::Yes, [](clsOrder& o) { return QVariant(o.m); }}
#define O_TEXT_IF(col, m)                                           \
  {col, [](clsOrder& o, const QString& t) { o.m = t; }, OrderStore::IfNotEmpty, \
   [](clsOrder& o) { return QVariant(o.m); }}
#define O_NUM(col, m) \
  {col, [](clsOrder& o, const QString& t) { o.m = vb::Val(t); }, OrderStore::Yes, [](clsOrder& o) { return QVariant(o.m); }}
#define O_WHOLE(col, m) \
  {col, [](clsOrder& o, const QString& t) { o.m = orderLoadWhole(t); }, OrderStore::Yes, [](clsOrder& o) { return QVariant(o.m); }}
// Strict reading, unlike O_WHOLE: for "12abc" O_WHOLE takes the leading 12, while this one leaves
// the member unchanged and reports no failure. A text that is a number but lies outside 32 bits
// still throws OrderRange.
#define O_SINT(col, m)                                                          \
  {col,                                                                         \
   [](clsOrder& o, const QString& t) {                                          \
     double v = 0;                                                              \
     if (orderStrictNumber(t, &v)) o.m = orderWholeOf(v);                                 \
   },                                                                           \
   OrderStore::Yes, [](clsOrder& o) { return QVariant(o.m); }}
// Strict like O_SINT but without rounding, so there is no range to exceed and loading such a
// column cannot fail.
#define O_SNUM(col, m)                                                          \
  {col,                                                                         \
   [](clsOrder& o, const QString& t) {                                          \
     double v = 0;                                                              \
     if (orderStrictNumber(t, &v)) o.m = v;                                          \
   },                                                                           \
   OrderStore::Yes, [](clsOrder& o) { return QVariant(o.m); }}

// The order of these rows has no effect, since Serial follows the column order of the recordset.
// Names must be lower case, because the lookup lowers only the recordset's name; a capital here
// would make the row unreachable.
const OrderColumn kOrderColumns[] = {
    {"id",
     [](clsOrder& o, const QString& t) {
       // ID is loaded but has no store function, so saving a header never writes the member back
       // into the row's id.
       double v = 0;
       if (orderStrictNumber(t, &v)) o.ID = orderWholeOf(v);
     },
     OrderStore::No, nullptr},
    {"objid", nullptr, OrderStore::Yes, [](clsOrder& o) { return QVariant(o.ObjID); }},
    O_TEXT("code", Code),
    O_TEXT("relbillcode", RelBillCode),
    O_TEXT("indepartment", InDepartMent),
    O_TEXT("outdepartment", OutDepartMent),
    O_TEXT("customercode", CustomerCode),
    O_TEXT("vender", Vender),
    O_TEXT("customer", Customer),
    O_TEXT("linkman", LinkMan),
    O_TEXT("linkcall", LinkCall),
    O_TEXT("corpaddress", CorpAddress),
    O_TEXT("corpfax", CorpFax),
    O_TEXT("headship", HeadShip),
    O_TEXT_IF("dhdate", DHDate),
    O_TEXT_IF("jhdate", JHDate),
    O_TEXT("jhaddress", JHAddress),
    O_NUM("totalsumhk", TotalSumHK),
    O_NUM("totalprice", TotalPrice),
    O_NUM("yusfk", YUSFK),
    O_NUM("realsfmoney", RealSFMoney),
    O_WHOLE("flage", FlagE),
    {"jstypeex", nullptr, OrderStore::Yes, [](clsOrder& o) { return QVariant(o.JSTypeEx); }},
    O_NUM("ysfmoney", YSFMoney),
    O_NUM("ytmoney", YTMoney),
    O_TEXT("empcode", EmpCode),
    O_TEXT("empman", EmpMan),
    O_TEXT("bgman", BGMan),
    O_TEXT("ysman", YSMan),
    O_WHOLE("checkflag", CheckFlag),
    O_TEXT("oldcode", OldCode),
    O_TEXT("checkcode", CheckCode),
    O_TEXT("moneytype", MoneyType),
    O_WHOLE("flagy", FlagY),
    O_WHOLE("flagf", FlagF),
    O_TEXT("ddstate", DDState),
    {"reamrk", [](clsOrder& o, const QString& t) { o.Remark = t; }, OrderStore::No, nullptr},
    O_TEXT("remark", Remark),
    O_TEXT("ordercaption", OrderCaption),
    O_TEXT("shtype", SHType),
    O_SINT("jhqx", JHQX),
    O_TEXT("inck", InCK),
    O_TEXT("branch", Branch),
    O_TEXT("outck", OutCK),
    O_TEXT("srtype", SRType),
    O_TEXT("zctype", ZCType),
    O_TEXT("custom1", Custom1),
    O_TEXT("custom2", Custom2),
    O_TEXT("custom3", Custom3),
    O_TEXT("custom4", Custom4),
    O_TEXT("custom5", Custom5),
    O_TEXT("custom6", Custom6),
    O_TEXT("custom7", Custom7),
    O_TEXT("custom8", Custom8),
    O_TEXT("custom9", Custom9),
    O_TEXT("custom10", Custom10),
    O_TEXT("htcode", HTCode),
    O_TEXT("projname", ProjName),
    O_TEXT("inaccount", InAccount),
    O_TEXT("outaccount", OutAccount),
    O_TEXT("fkmode", FKMode),
    O_TEXT("skmode", SKMode),
    O_SINT("fktype", FKType),
    O_SINT("sktype", SKType),
    O_WHOLE("tktype", TKType),
    O_TEXT("fktypet", FKTypeT),
    O_TEXT("sktypet", SKTypeT),
    O_TEXT("tktypet", TKTypeT),
    O_WHOLE("jstype", JSType),
    O_WHOLE("sfktimelimit", SFKTimeLimit),
    O_TEXT("agiotype", AgioType),
    O_SNUM("agio", Agio),
    {"yhagio",
     [](clsOrder& o, const QString& t) {
       // Feeds the same member as "agio", but on loading only; on storing, the ratio goes out
       // through the "agio" column alone.
       double v = 0;
       if (orderStrictNumber(t, &v)) o.Agio = v;
     },
     OrderStore::No, nullptr},
    O_SNUM("cess", Cess),
    O_TEXT("changetype", ChangeType),
    O_WHOLE("inouttype", InOutType),
    O_TEXT("invoicetype", InvoiceType),
    O_WHOLE("zzcxtype", ZZCXType),
    O_NUM("totaljf", TotalJF),
    O_SINT("flowid", FlowID),
    O_TEXT("authstatus", AuthStatus),
    O_TEXT("billman", BillMan),
    {"billdate", [](clsOrder& o, const QString& t) { o.BillDate = t; }, OrderStore::TodayIfEmpty,
     [](clsOrder& o) { return QVariant(o.BillDate); }},
    O_TEXT("authman", AuthMan),
    O_TEXT_IF("authdate", AuthDate),
    {"yhmoney", [](clsOrder& o, const QString& t) { o.SetYHMoney(vb::Val(t)); }, OrderStore::Yes,
     [](clsOrder& o) { return QVariant(o.YHMoney()); }},
    {"ordertype", [](clsOrder& o, const QString& t) { o.SetOrderType(orderLoadWhole(t)); }, OrderStore::Yes,
     [](clsOrder& o) { return QVariant(o.OrderType()); }},
};

#undef O_TEXT
#undef O_TEXT_IF
#undef O_NUM
#undef O_WHOLE
#undef O_SINT
#undef O_SNUM

// Built on first use and kept for the whole run. It holds pointers into kOrderColumns, which is
// static and so outlives each lookup.
const QHash<QString, const OrderColumn*>& orderColumnIndex() {
  static const QHash<QString, const OrderColumn*> index = [] {
    QHash<QString, const OrderColumn*> h;
    for (const OrderColumn& c : kOrderColumns) h.insert(QString::fromLatin1(c.name), &c);
    return h;
  }();
  return index;
}

}  // namespace

// Not const, because a gross of 0 is replaced for good: with TotalSumHK 0 and TotalPrice 80, the
// gross becomes 80 and the answer is 0. With 100 and 87.5 the answer is 12.5. The result comes
// from the two totals, not from mYHMoney.
double clsOrder::YHMoney() {
  if (TotalSumHK == 0) TotalSumHK = TotalPrice;
  const double d = Decimal::Round(TotalSumHK - TotalPrice, 2);
  return d < 0 ? -d : d;
}

// With a gross of 0, a net of 90 and v = 10, the gross becomes 100 and the net stays 90. With a
// gross of 100 already there, the net becomes 90 whatever it was before. The gross must be settled
// first, because the last line derives the net from it.
void clsOrder::SetYHMoney(double v) {
  mYHMoney = v;
  if (TotalSumHK == 0) TotalSumHK = TotalPrice + v;
  TotalPrice = TotalSumHK - v;
}

// Negative while BKZFMoney is below SSMoney; 100 paid against 87.35 gives 12.65.
double clsOrder::GetZLMoney() const { return Decimal::Round(BKZFMoney - SSMoney, 2); }

// For example 1000 - 300 - 50 - 100 leaves 550. The result goes below 0 when the deductions exceed
// the total.
double clsOrder::WSFMoney() const { return TotalPrice - YSFMoney - YTMoney - YUSFK; }

// The flags attach nothing by themselves: Serial and the panel also test mcSCD and mCW. While a
// row loads, the flag is raised only when "ordertype" is reached, so columns before it reach an
// extension only if the kind was set earlier.
void clsOrder::SetOrderType(qint32 n) {
  mOrderType = n;
  if (n >= 4701 && n <= 4704)
    HasSCD = true;
  else if (n == 5101)
    HasCW = true;
}

// Unlike the fee line's transfer, this one carries on after a refused column, so SerialErrors()
// ends up naming all the failed columns of the row. A null rs answers false with an empty list.
bool clsOrder::Serial(bool bLoad, Recordset* rs) {
  mSerialErrors.clear();
  if (!rs) return false;
  const auto& index = orderColumnIndex();
  auto fail = [&](const QString& column, const QString& description) {
    mSerialErrors << column;
    mdlMtl::LogMtlError(QStringLiteral("clsOrder."), QStringLiteral("Serial"), QStringLiteral("sFiled=") + column,
                        description);
  };
  const int n = rs->FieldCount();
  for (int i = 0; i < n; ++i) {
    ::Field* f = rs->Fields(i);
    if (!f) continue;
    const QString colName = f->Name();
    const OrderColumn* c = index.value(colName.toLower());
    // The test depends on the direction: loading needs a load function, storing a value function.
    // A column lacking the one needed is offered to both extensions, each only if its flag is set
    // and its object attached.
    if (bLoad ? (!c || !c->load) : (!c || !c->value)) {
      // A column no member takes goes to an attached extension.
      if (HasSCD && mcSCD) mcSCD->SerialRsField(bLoad, rs, i);
      if (HasCW && mCW) mCW->SerialRsField(bLoad, rs, i);
      continue;
    }
    if (bLoad) {
      const QString text = rs->ValueText(i);
      // This detour applies only when the row also has "totalprice". Without that column, the
      // table's own loader runs SetYHMoney, which derives the net from the gross and the discount.
      if (colName.compare(QLatin1String("yhmoney"), Qt::CaseInsensitive) == 0 &&
          rs->HasField(QStringLiteral("totalprice"))) {
        // The row stores its net amount: the discount rebuilds a missing gross, but never
        // recomputes the net from a discount rounded to cents (10.125 - 0.12 is not 10).
        mYHMoney = vb::Val(text);
        // With a net of 90 already loaded, no gross and a discount of 10, the gross becomes 100
        // and the net stays 90.
        if (TotalSumHK == 0) TotalSumHK = TotalPrice + mYHMoney;
        continue;
      }
      // Caught per column, so one number out of range does not keep the remaining columns from
      // loading.
      try {
        c->load(*this, text);
      } catch (const OrderRange&) {
        fail(colName, QStringLiteral("数值超出整数范围: ") + text);
      }
      continue;
    }
    if (c->store == OrderStore::No) continue;
    // The test reads BillDate itself, so TodayIfEmpty suits only the "billdate" row. The member is
    // filled too, so the record and the stored row agree afterwards.
    if (c->store == OrderStore::TodayIfEmpty && BillDate.isEmpty())
      BillDate = vb::FormatDateYMD(QDateTime::currentDateTime());
    // Fetching the value can change the record: for "yhmoney" it runs YHMoney(), which may set a
    // gross of 0 to the net.
    const QVariant v = c->value(*this);
    // An empty text leaves the column as the row has it, so clearing DHDate, JHDate or AuthDate in
    // the record does not clear a date already stored.
    if (c->store == OrderStore::IfNotEmpty && v.toString().isEmpty()) continue;
    const QString refusal = mdlMtl::ColumnRefusal(f, v);
    if (!refusal.isEmpty()) {
      fail(colName, refusal);
      continue;
    }
    if (!f->SetValue(v)) fail(colName, rs->LastError());
  }
  return mSerialErrors.isEmpty();
}

// Starts from a default record and copies member by member, so a member added to the class stays
// at its default in the copy until it is listed here. TotalSumHK is not copied: the first
// YHMoney() on the copy takes the net as gross and answers 0. ID and Code are copied, so the copy
// carries the source's identity until the caller changes it.
std::shared_ptr<clsOrder> clsOrder::Clone() const {
  auto c = std::make_shared<clsOrder>();
  c->ID = ID;
  c->ObjID = ObjID;
  c->Code = Code;
  c->InDepartMent = InDepartMent;
  c->OutDepartMent = OutDepartMent;
  c->CustomerCode = CustomerCode;
  c->Vender = Vender;
  c->Customer = Customer;
  c->LinkMan = LinkMan;
  c->LinkCall = LinkCall;
  c->DHDate = DHDate;
  c->JHDate = JHDate;
  c->JHAddress = JHAddress;
  c->TotalPrice = TotalPrice;
  c->YUSFK = YUSFK;
  c->RealSFMoney = RealSFMoney;
  c->JSTypeEx = JSTypeEx;
  c->EmpCode = EmpCode;
  c->EmpMan = EmpMan;
  c->BGMan = BGMan;
  c->YSMan = YSMan;
  c->OldCode = OldCode;
  c->CheckCode = CheckCode;
  c->MoneyType = MoneyType;
  c->FlagF = FlagF;
  c->Remark = Remark;
  c->OrderCaption = OrderCaption;
  c->SHType = SHType;
  c->JHQX = JHQX;
  c->InCK = InCK;
  c->OutCK = OutCK;
  c->SRType = SRType;
  c->ZCType = ZCType;
  c->Custom1 = Custom1;
  c->Custom2 = Custom2;
  c->Custom3 = Custom3;
  c->Custom4 = Custom4;
  c->Custom5 = Custom5;
  c->HTCode = HTCode;
  c->ProjName = ProjName;
  c->InAccount = InAccount;
  c->OutAccount = OutAccount;
  c->FKMode = FKMode;
  c->SKMode = SKMode;
  c->FKType = FKType;
  c->SKType = SKType;
  c->TKType = TKType;
  c->FKTypeT = FKTypeT;
  c->SKTypeT = SKTypeT;
  c->TKTypeT = TKTypeT;
  c->JSType = JSType;
  c->SFKTimeLimit = SFKTimeLimit;
  c->AgioType = AgioType;
  c->Agio = Agio;
  c->Cess = Cess;
  c->ChangeType = ChangeType;
  c->InOutType = InOutType;
  c->InvoiceType = InvoiceType;
  c->ZZCXType = ZZCXType;
  c->TotalJF = TotalJF;
  c->MemGrade = MemGrade;
  c->HasRelOrder = HasRelOrder;
  c->BillMan = BillMan;
  c->BillDate = BillDate;
  c->AuthMan = AuthMan;
  c->AuthDate = AuthDate;
  // Goes through the setter so that HasSCD and HasCW follow from the kind. The extension objects
  // are not copied, and the null tests in Serial cope with a raised flag that has no object.
  c->SetOrderType(mOrderType);
  return c;
}
