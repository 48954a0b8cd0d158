// The goods-line row: one mapping between a line and a row of any table or view holding goods
// lines, by column name without regard to case.
#include <QDateTime>
#include <QHash>
#include <cmath>
#include <limits>
#include <vector>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"
#include "system/mdlFile.h"

namespace {

enum class MtlCol { Whole, Decimal, Text, Setter, Derived };

struct MtlColumn {
  const char* name;  // lower case
  MtlCol kind;
  // Loading: the column's text into the line; null for columns only written.
  void (*load)(clsMtl&, const QString&);
  // Storing: the value for the column; null for columns only read.
  QVariant (*store)(clsMtl&);
};

// Whole members: out of the 32-bit range is a failure of that column.
struct MtlRange {};
qint32 mtlWholeOf(const QString& text) {
  double r = 0;
  if (!Decimal::Whole(vb::Val(text), double(std::numeric_limits<qint32>::min()),
                      double(std::numeric_limits<qint32>::max()), &r))
    throw MtlRange{};
  return static_cast<qint32>(r);
}

#define MTL_WHOLE(col, m)                                                             \
  {col, MtlCol::Whole, [](clsMtl& l, const QString& t) { l.m = mtlWholeOf(t); }, \
   [](clsMtl& l) { return QVariant(l.m); }}
#define MTL_DEC(col, m)                                                                  \
  {col, MtlCol::Decimal, [](clsMtl& l, const QString& t) { l.m = vb::Val(t); }, \
   [](clsMtl& l) { return QVariant(l.m); }}
#define MTL_TEXT(col, m)                                                          \
  {col, MtlCol::Text, [](clsMtl& l, const QString& t) { l.m = t; }, \
   [](clsMtl& l) { return QVariant(l.m); }}
#define MTL_SETTER(col, get, set)                                                             \
  {col, MtlCol::Setter, [](clsMtl& l, const QString& t) { l.set(vb::Val(t)); }, \
   [](clsMtl& l) { return QVariant(l.get()); }}
#define MTL_DERIVED(col, get) {col, MtlCol::Derived, nullptr, [](clsMtl& l) { return QVariant(l.get()); }}

QVariant mtlNullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

const MtlColumn kMtlColumns[] = {
    MTL_WHOLE("orderno", OrderNo),
    MTL_WHOLE("id", ID),
    {"amountout", MtlCol::Decimal, [](clsMtl& l, const QString& t) { l.AmountOut = vb::Val(t); }, nullptr},
    MTL_WHOLE("objid", ObjID),
    MTL_DEC("ysfy", YSFY),
    MTL_WHOLE("checkflag", CheckFlag),
    MTL_TEXT("authman", AuthMan),
    {"authdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.AuthDate = t; },
     [](clsMtl& l) { return mtlNullIfEmpty(l.AuthDate); }},
    MTL_TEXT("billman", BillMan),
    {"billdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.BillDate = t; },
     [](clsMtl& l) { return mtlNullIfEmpty(l.BillDate); }},
    MTL_WHOLE("rowlevel", RowLevel),
    MTL_WHOLE("parentid", ParentID),
    MTL_WHOLE("iotype", IOType),
    MTL_TEXT("code", Code),  // applied only while no "clcode" column was met (see Serial)
    MTL_TEXT("parentcode", ParentCode),
    MTL_WHOLE("mtltype", MtlType),
    MTL_TEXT("barcode", BarCode),
    MTL_TEXT("color", Color),
    MTL_TEXT("sizeex", SizeEx),
    MTL_TEXT("pinpai", PinPai),
    MTL_TEXT("pihao", PiHao),
    MTL_TEXT("fcode", FCode),
    MTL_TEXT("snpre", SNPre),
    {"snlen", MtlCol::Text, [](clsMtl& l, const QString& t) { l.SNLen = t; },
     [](clsMtl& l) { return QVariant(vb::Val(l.SNLen)); }},
    MTL_TEXT("poscode", PosCode),
    MTL_TEXT("moneytype", MoneyType),
    MTL_TEXT("sname", sName),
    MTL_TEXT("name", name),
    MTL_WHOLE("groupid", GroupID),
    MTL_TEXT("groupname", GroupName),
    MTL_TEXT("clcode", Code),
    MTL_TEXT("clname", name),
    MTL_TEXT("billcode", BillCode),
    MTL_TEXT("relbillcode", RelBillCode),
    {"relbilldate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.RelBillDate = t; },
     [](clsMtl& l) { return QVariant(vb::IsDate(l.RelBillDate) ? l.RelBillDate : vb::NowYMDHMS()); }},
    MTL_WHOLE("relordertype", RelOrderType),
    MTL_TEXT("productarea", ProductArea),
    MTL_TEXT("provide", Provide),
    MTL_TEXT("xhtype", XHType),
    MTL_TEXT("unit", Unit),
    MTL_TEXT("codeex", CodeEx),
    MTL_SETTER("amount", Amount, SetAmount),
    MTL_DEC("amountexec", AmountExec),
    MTL_DEC("pdamount", PDAmount),
    MTL_DEC("upamount", UpAmount),
    MTL_DEC("downamount", DownAmount),
    MTL_SETTER("cjprice", CJPrice, SetCJPrice),
    MTL_SETTER("originprice", OriginPrice, SetOriginPrice),
    MTL_DEC("buyprice", BuyPrice),
    MTL_DEC("costprice", CostPrice),
    MTL_DEC("saleprice", SalePrice),
    MTL_DERIVED("price", Price),
    MTL_DEC("price1", Price1),
    MTL_DEC("price2", Price2),
    MTL_SETTER("agio", Agio, SetAgio),
    MTL_DEC("cess", Cess),
    MTL_DERIVED("sumcess", SumCess),
    MTL_TEXT("defaultck", DefaultCK),
    MTL_WHOLE("agioflag", AgioFlag),
    MTL_WHOLE("tdflag", TDFlag),
    MTL_TEXT("empman", EmpMan),
    MTL_WHOLE("isroom", IsRoom),
    MTL_WHOLE("ratetype", RateType),
    MTL_TEXT("remark", Remark),
    MTL_TEXT("memos", Memos),
    MTL_WHOLE("usedate", UseDate),
    {"expdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.ExpDate = t; },
     [](clsMtl& l) { return vb::IsDate(l.ExpDate) ? QVariant(l.ExpDate) : QVariant(); }},
    {"xfdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.XFDate = t; },
     [](clsMtl& l) {
       if (!vb::IsDate(l.XFDate)) l.XFDate = vb::NowYMDHMS();
       return QVariant(l.XFDate);
     }},
    MTL_TEXT("ckname", CKName),
    MTL_DEC("jf", JF),
    MTL_DEC("cusval1", CusVal1),
    MTL_DEC("cusval2", CusVal2),
    MTL_DEC("cusval3", CusVal3),
    MTL_TEXT("custext1", CusText1),
    MTL_TEXT("custext2", CusText2),
    MTL_TEXT("custext3", CusText3),
    MTL_TEXT("custext4", CusText4),
    MTL_TEXT("custext5", CusText5),
    {"xqdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.XQDate = t; },
     [](clsMtl& l) {
       return QVariant(l.XQDate.isEmpty() ? vb::TodayYMD() : l.XQDate);
     }},
    {"sjjhdate", MtlCol::Text, [](clsMtl& l, const QString& t) { l.SJJHDate = t; },
     [](clsMtl& l) { return QVariant(l.SJJHDate.isEmpty() ? QStringLiteral("1901-01-01") : l.SJJHDate); }},
    MTL_WHOLE("stopjs", StopJS),
    MTL_WHOLE("hourjf", HourJF),
    MTL_WHOLE("colorid", ColorID),
    MTL_WHOLE("sizegroupid", SizeGroupID),
    MTL_WHOLE("colorgroupid", ColorGroupID),
    MTL_DEC("js", JS),
    {"fzunit", MtlCol::Setter, [](clsMtl& l, const QString& t) { l.SetFZUnit(t); },
     [](clsMtl& l) { return QVariant(l.FZUnit()); }},
    MTL_SETTER("uamount1", UAmount1, SetUAmount1),
    MTL_SETTER("uamount2", UAmount2, SetUAmount2),
    MTL_SETTER("ubamount", UBAmount, SetUBAmount),
    MTL_SETTER("uprice1", UPrice1, SetUPrice1),
    MTL_WHOLE("printflag", PrintFlag),
    MTL_WHOLE("editflag", EditFlag),
    MTL_DERIVED("sump", SumP),
    MTL_DERIVED("sumpex", SumPEx),
    MTL_DERIVED("sumjf", SumJF),
};

#undef MTL_WHOLE
#undef MTL_DEC
#undef MTL_TEXT
#undef MTL_SETTER
#undef MTL_DERIVED

const QHash<QString, const MtlColumn*>& mtlColumnIndex() {
  static const QHash<QString, const MtlColumn*> index = [] {
    QHash<QString, const MtlColumn*> h;
    for (const MtlColumn& c : kMtlColumns) h.insert(QString::fromLatin1(c.name), &c);
    return h;
  }();
  return index;
}

// A column's name in lower case, made once, and the known column it names (null: none): the
// lines loaded share the lowered name as the key of their field, rather than each line holding
// a copy of every column's name; and a line's load or save looks each name up once, not once
// to lower it and again to find its column.
struct MtlName {
  QString lower;
  const MtlColumn* column = nullptr;
};

const MtlName& mtlName(const QString& name) {
  thread_local QHash<QString, MtlName> names;
  auto it = names.constFind(name);
  if (it == names.constEnd()) {
    const QString lower = name.toLower();
    it = names.insert(name, MtlName{lower, mtlColumnIndex().value(lower)});
  }
  return it.value();
}

// The names of the columns of the rows loaded or saved last, by position: the rows of one
// recordset, read one after the other, give the same name strings (shared, not copied), and a
// name whose text is the very one met last at its position needs no lookup. A name held here
// keeps its text alive, so an equal address is an equal name.
const MtlName& mtlNameAt(int position, const QString& name) {
  struct Seen {
    QString name;
    MtlName resolved;
  };
  thread_local std::vector<Seen> seen;
  if (position < int(seen.size())) {
    const Seen& s = seen[size_t(position)];
    if (s.name.constData() == name.constData() && s.name.size() == name.size() && !name.isNull()) return s.resolved;
  } else {
    seen.resize(size_t(position) + 1);
  }
  Seen& s = seen[size_t(position)];
  s.name = name;
  s.resolved = mtlName(name);
  return s.resolved;
}

bool mtlIsTextType(int adoType) { return adotypes::GetFieldTypeClass(adoType) == 0 && adoType != 205 && adoType != 128; }

}  // namespace

QString mdlMtl::ColumnRefusal(Field* f, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  return ColumnRefusal(f->Type(), f->DefinedSize(), v);
}

QString mdlMtl::ColumnRefusal(int type, long size, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString();
    if (mtlIsTextType(type) && size > 0 && s.size() > size)
      return QStringLiteral("text of %1 characters for a column of %2").arg(s.size()).arg(size);
    if (adotypes::IsDateFieldType(type) && !vb::IsDate(s)) return QStringLiteral("'%1' is not a date").arg(s);
  }
  return {};
}

bool clsMtl::Serial(bool bLoad, Recordset* rs) {
  mSerialErrors.clear();
  if (!rs) return false;
  auto fail = [&](const QString& column, const QString& description) {
    mSerialErrors << column;
    mdlMtl::LogMtlError(QStringLiteral("clsMtl."), QStringLiteral("Serial"), QStringLiteral("sFiled=") + column,
                  QStringLiteral("可能是数据库字段长度不够") + description);
  };
  bool hasClCode = false;
  const int n = rs->FieldCount();
  if (bLoad) fields_.reserve(fields_.size() + n);
  for (int i = 0; i < n; ++i) {
    ::Field* f = rs->Fields(i);
    if (!f) continue;
    const QString colName = f->Name();
    const MtlName& name = mtlNameAt(i, colName);
    const QString& lower = name.lower;
    const MtlColumn* c = name.column;
    if (bLoad) {
      // The cell's text as CStr gives it, without a date built for a stored date on the way.
      const QString text = rs->ValueText(i);
      fields_.insert(lower, text);
      if (!c || !c->load) continue;
      if (lower == QLatin1String("clcode")) hasClCode = true;
      if (lower == QLatin1String("code") && hasClCode) continue;
      try {
        c->load(*this, text);
      } catch (const MtlRange&) {
        fail(colName, QStringLiteral("数值超出整数范围: ") + text);
      }
    } else {
      if (!c || !c->store) continue;
      const QVariant v = c->store(*this);
      const QString refusal = mdlMtl::ColumnRefusal(f, v);
      if (!refusal.isEmpty()) {
        fail(colName, refusal);
        continue;
      }
      if (!f->SetValue(v)) fail(colName, rs->LastError());
    }
  }
  // A row with "clcode" keeps that code whichever column came first.
  if (bLoad && hasClCode) Code = fields_.value(QStringLiteral("clcode"));
  return mSerialErrors.isEmpty();
}

bool clsMtl::StoreValue(const QString& column, QVariant* value) {
  const Store store = StoreOf(column);
  if (!store) return false;
  *value = store(*this);
  return true;
}

clsMtl::Store clsMtl::StoreOf(const QString& column) {
  // A save asks for every column of every line: the lowered names are the shared ones, not a
  // new copy per call.
  const MtlColumn* c = mtlName(column).column;
  return c ? c->store : nullptr;
}
