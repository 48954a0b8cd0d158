// The fee line's row transfer.
#include "bills/clsFee.h"

#include <QDateTime>
#include <QHash>
#include <limits>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"

namespace {

// Each row pairs a column with one function per direction, so Serial needs a single lookup whether
// it loads or stores. Both pointers must be set in a new row, because Serial calls them without a
// null check.
struct FeeColumn {
  const char* name;  // lower case
  // False when the text cannot be loaded (a whole number outside 32 bits).
  bool (*load)(clsFee&, const QString&);
  QVariant (*value)(const clsFee&);
};

// *out is written only on success, so a refused text leaves the member as it was. The bounds are
// passed as doubles, which hold each 32-bit whole number exactly.
bool feeWhole(const QString& t, qint32* out) {
  double r = 0;
  if (!Decimal::Whole(vb::Val(t), double(std::numeric_limits<qint32>::min()),
                      double(std::numeric_limits<qint32>::max()), &r))
    return false;
  *out = static_cast<qint32>(r);
  return true;
}

#define F_WHOLE(col, m) \
  {col, [](clsFee& f, const QString& t) { return feeWhole(t, &f.m); }, [](const clsFee& f) { return QVariant(f.m); }}
#define F_NUM(col, m)                                                                     \
  {col, [](clsFee& f, const QString& t) { f.m = vb::Val(t); return true; }, \
   [](const clsFee& f) { return QVariant(f.m); }}
#define F_TEXT(col, m)                                                               \
  {col, [](clsFee& f, const QString& t) { f.m = t; return true; }, \
   [](const clsFee& f) { return QVariant(f.m); }}

const FeeColumn kFeeColumns[] = {
    F_WHOLE("id", ID),
    F_TEXT("billcode", BillCode),
    F_TEXT("relbillcode", RelBillCode),
    {"relbilldate",
     [](clsFee& f, const QString& t) {
       // A text that is no date, an empty one included, becomes the current date and time. The
       // member is therefore filled once this column has loaded.
       f.RelBillDate = vb::IsDate(t) ? t : vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
       return true;
     },
     // An empty date is stored as Null: no engine takes an empty text as a date.
     [](const clsFee& f) { return f.RelBillDate.isEmpty() ? QVariant() : QVariant(f.RelBillDate); }},
    F_NUM("reltotalprice", RelTotalPrice),
    F_WHOLE("relordertype", RelOrderType),
    F_NUM("ysfmoney", YSFMoney),
    F_NUM("wsfmoney", WSFMoney),
    F_NUM("ytmoney", YTMoney),
    F_NUM("bcsfmoney", BCSFMoney),
    F_NUM("bcjhmoney", BCJHMoney),
    F_TEXT("remark", Remark),
    F_TEXT("memos", Memos),
    F_TEXT("feetype", FeeType),
    F_TEXT("feename", FeeName),
};

#undef F_WHOLE
#undef F_NUM
#undef F_TEXT

// Built once, on first use. The stored pointers stay valid because kFeeColumns is static; if two
// rows had the same name, the later one would replace the earlier.
const QHash<QString, const FeeColumn*>& feeColumnIndex() {
  static const QHash<QString, const FeeColumn*> index = [] {
    QHash<QString, const FeeColumn*> h;
    for (const FeeColumn& c : kFeeColumns) h.insert(QString::fromLatin1(c.name), &c);
    return h;
  }();
  return index;
}

}  // namespace

// Error() is cleared before the null check, so a null rs answers false with an empty Error().
bool clsFee::Serial(bool bLoad, Recordset* rs) {
  mError.clear();
  if (!rs) return false;
  const auto& index = feeColumnIndex();
  auto fail = [&](const QString& column, const QString& description) {
    mError = column + QStringLiteral(": ") + description;
    mdlMtl::LogMtlError(QStringLiteral("clsFee."), QStringLiteral("Serial"), QStringLiteral("sFiled=") + column,
                        description);
    return false;
  };
  const int n = rs->FieldCount();
  for (int i = 0; i < n; ++i) {
    ::Field* f = rs->Fields(i);
    if (!f) continue;
    const QString colName = f->Name();
    // A name outside the table yields a null pointer, so a query may bring extra columns without
    // harm.
    const FeeColumn* c = index.value(colName.toLower());
    if (!c) continue;
    if (bLoad) {
      const QString text = rs->ValueText(i);
      if (!c->load(*this, text)) return fail(colName, QStringLiteral("数值超出整数范围: ") + text);
      continue;
    }
    const QVariant v = c->value(*this);
    // The column is asked before the value is set, so the message names the reason; LastError()
    // covers a failure that shows only while setting.
    const QString refusal = mdlMtl::ColumnRefusal(f, v);
    if (!refusal.isEmpty()) return fail(colName, refusal);
    if (!f->SetValue(v)) return fail(colName, rs->LastError());
  }
  return true;
}
