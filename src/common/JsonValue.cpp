/*
 * Holds the decimal arithmetic and the value containers behind the JSON reader and writer. The
 * reader turns number text into a JsonDecimal with FromText, giving a 96-bit whole number with a
 * sign and a decimal scale of 0 to 28, and the writer turns it back with toString. JsonValue
 * carries one kind of content, and its conversions switch on kind_, falling back to an empty or
 * zero result where a kind has no counterpart. JsonDict pairs an ordered member list with an index
 * by case-folded key, and the two must change together.
 */
#include "common/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Vb.h"

using JsonU128 = unsigned __int128;

struct JsonDecimalAccess {
  static JsonU128 mant(const JsonDecimal& d) { return (JsonU128(d.hi_) << 64) | d.lo_; }
  // Callers check m against kJsonDecLimit first, since the cast to 32 bits drops whatever lies
  // above bit 95. Zero loses its sign here, so "-1e-30", which rounds to zero, prints as "0".
  static JsonDecimal make(JsonU128 m, int scale, bool neg) {
    JsonDecimal d;
    d.lo_ = quint64(m);
    d.hi_ = quint32(m >> 64);
    d.scale_ = quint8(scale);
    d.neg_ = neg && m != 0;
    return d;
  }
};

namespace {

constexpr JsonU128 kJsonDecLimit = JsonU128(1) << 96;
constexpr int kJsonDecMaxScale = 28;
constexpr int kJsonDecMaxDigits = 29;  // 2^96 has 29 decimal digits

// Whole-number text of up to 38 digits.
JsonU128 jsonDigitsValue(const QString& digits) {
  JsonU128 v = 0;
  for (QChar c : digits) v = v * 10 + JsonU128(c.unicode() - u'0');
  return v;
}

}  // namespace

JsonDecimal JsonDecimal::FromInt(qint64 value) {
  const bool neg = value < 0;
  // Adding 1 before negating keeps the lowest qint64 in range: -9223372036854775808 becomes
  // 9223372036854775807, and the last 1 is added in 128 bits.
  const JsonU128 m = neg ? JsonU128(-(value + 1)) + 1 : JsonU128(value);
  return JsonDecimalAccess::make(m, 0, neg);
}

// The whole text must be one number, without blanks: ".5" and "5." pass, while "", "." and "1e"
// are a type mismatch. The reader's readNumber throws on a failure and words its error line from
// errNumber.
std::optional<JsonDecimal> JsonDecimal::FromText(QStringView text, int* errNumber) {
  auto fail = [&](int err) -> std::optional<JsonDecimal> {
    if (errNumber) *errNumber = err;
    return std::nullopt;
  };
  if (errNumber) *errNumber = 0;
  qsizetype i = 0;
  const qsizetype n = text.size();
  bool neg = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) neg = text[i++] == u'-';
  QString digits;
  qint64 exp10 = 0;
  bool anyDigit = false;
  // isDigit() also accepts digits of other scripts; the limit of 128 keeps those out, because
  // jsonDigitsValue subtracts '0' from each character.
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
    digits += text[i++];
    anyDigit = true;
  }
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
      digits += text[i++];
      --exp10;
      anyDigit = true;
    }
  }
  if (!anyDigit) return fail(vb::ErrTypeMismatch);
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool expNeg = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) expNeg = text[i++] == u'-';
    if (i >= n) return fail(vb::ErrTypeMismatch);
    qint64 e = 0;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
      // The cap stops a long run of exponent digits from overflowing e.
      e = std::min<qint64>(e * 10 + (text[i++].unicode() - u'0'), 1000000);
    }
    exp10 += expNeg ? -e : e;
  }
  if (i != n) return fail(vb::ErrTypeMismatch);

  // Leading zeros carry nothing.
  qsizetype lead = 0;
  while (lead < digits.size() && digits[lead] == u'0') ++lead;
  digits.remove(0, lead);
  // Zero ends here whatever its exponent, so "0e99" is not an overflow. After this the first digit
  // is nonzero, and the digit count shows the size of the number.
  if (digits.isEmpty()) return JsonDecimal();

  if (exp10 >= 0) {
    // Checked before the zeros are added, so a huge exponent builds no huge string and the value
    // fits in 128 bits. "12e3" passes with 2 + 3 digits and becomes 12000.
    if (digits.size() + exp10 > kJsonDecMaxDigits) return fail(vb::ErrOverflow);
    digits += QString(qsizetype(exp10), u'0');
    const JsonU128 m = jsonDigitsValue(digits);
    if (m >= kJsonDecLimit) return fail(vb::ErrOverflow);
    return JsonDecimalAccess::make(m, 0, neg);
  }

  // value = digits * 10^exp10 with exp10 < 0: drop digits from the end (rounding) until the
  // scale is at most 28 and the integer fits in 96 bits.
  qint64 scale = -exp10;
  qint64 cut = std::max<qint64>(0, scale - kJsonDecMaxScale);
  const qint64 len = digits.size();
  if (len - cut > kJsonDecMaxDigits) cut = len - kJsonDecMaxDigits;
  // A negative scale would mean that digits before the decimal point had to go, which is an
  // overflow and not a rounding.
  if (scale - cut < 0) return fail(vb::ErrOverflow);
  // Each pass rounds afresh from the original digits, so an earlier rounding never feeds into a
  // later one.
  for (;;) {
    const qint64 keep = len - cut;
    JsonU128 m = keep > 0 ? jsonDigitsValue(digits.left(keep)) : 0;
    // The dropped part: (cut - len) zeros in front of all digits when cut exceeds len.
    int first = 0;
    bool sticky = false;
    if (cut > 0) {
      if (keep >= 0) {
        first = digits[keep].unicode() - u'0';
        for (qsizetype k = keep + 1; k < len && !sticky; ++k) sticky = digits[k] != u'0';
      } else {
        first = 0;
        // All digits lie below the last kept place, behind at least one zero, so the value rounds
        // to 0: "1e-30" has scale 30, cut 2 and keep -1.
        sticky = true;
      }
    }
    // Rounds half to even: "1.5e-28" and "2.5e-28" both end as 2 at scale 28, while a nonzero
    // digit after the 5 (sticky) rounds up.
    if (first > 5 || (first == 5 && (sticky || (m & 1)))) ++m;
    if (m < kJsonDecLimit) return JsonDecimalAccess::make(m, int(scale - cut), neg);
    if (scale - cut == 0) return fail(vb::ErrOverflow);
    // 29 digits can still exceed 96 bits, so one more decimal is given up. "9." followed by 28
    // nines fails at scale 28, then rounds to 10^28 at scale 27, which prints as "10".
    ++cut;
  }
}

QString JsonDecimal::toString() const {
  JsonU128 m = JsonDecimalAccess::mant(*this);
  QString digits;
  do {
    digits.prepend(QChar(u'0' + int(m % 10)));
    m /= 10;
  } while (m != 0);
  // Leaves at least one digit before the point: 5 at scale 3 becomes "0005", split into "0" and
  // "005".
  if (digits.size() <= scale_) digits.prepend(QString(scale_ - digits.size() + 1, u'0'));
  QString intPart = digits.left(digits.size() - scale_);
  QString frac = digits.mid(digits.size() - scale_);
  while (frac.endsWith(u'0')) frac.chop(1);
  QString out = neg_ ? QStringLiteral("-") : QString();
  out += intPart;
  if (!frac.isEmpty()) out += u'.' + frac;
  return out;
}

double JsonDecimal::toDouble() const { return std::strtod(toString().toLatin1().constData(), nullptr); }

// ---- JsonValue ---------------------------------------------------------------------------

JsonValue::JsonValue(JsonDictPtr d) : kind_(d ? Kind::Dict : Kind::Empty), dict_(std::move(d)) {}
// A null pointer gives Empty, so operator[] can use list_ without a check once kind_ is List.
// kind_ has to be initialised before l is moved from, which depends on the order the members are
// declared in.
JsonValue::JsonValue(JsonListPtr l) : kind_(l ? Kind::List : Kind::Empty), list_(std::move(l)) {}

JsonValue JsonValue::Null() {
  JsonValue v;
  v.kind_ = Kind::Null;
  return v;
}

JsonValue JsonValue::Array(std::vector<JsonValue> elements) {
  JsonValue v;
  v.kind_ = Kind::Array;
  v.array_ = std::make_shared<std::vector<JsonValue>>(std::move(elements));
  return v;
}

// An invalid or null variant becomes Null, written as "null"; a type not listed becomes Empty, for
// which jsonWrite writes nothing.
JsonValue JsonValue::FromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Null();
  switch (v.typeId()) {
    case QMetaType::Bool:
      return JsonValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return JsonValue(qint64(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
        return JsonValue(qint64(v.toULongLong()));
      // Above the qint64 range the number goes on as a double, which may lose its last digits.
      return JsonValue(v.toDouble());
    case QMetaType::Double:
    case QMetaType::Float:
      return JsonValue(v.toDouble());
    case QMetaType::QString:
      return JsonValue(v.toString());
    case QMetaType::QByteArray:
      return JsonValue(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QDateTime:
      return JsonValue(v.toDateTime());
    case QMetaType::QDate:
      return JsonValue(v.toDate().startOfDay());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      std::vector<JsonValue> items;
      for (const QVariant& e : v.toList()) items.push_back(FromVariant(e));
      return Array(std::move(items));
    }
    default:
      return JsonValue();
  }
}

QString JsonValue::toString() const {
  switch (kind_) {
    case Kind::Text:
      return s_;
    case Kind::Number:
      return n_.toString();
    case Kind::Double:
      return vb::CStr(d_);
    case Kind::Bool:
      return b_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
      return vb::CStr(dt_);
    default:
      return QString();
  }
}

double JsonValue::toDouble() const {
  switch (kind_) {
    case Kind::Number:
      return n_.toDouble();
    case Kind::Double:
      return d_;
    case Kind::Bool:
      // True counts as -1, as in Visual Basic.
      return b_ ? -1 : 0;
    case Kind::Text:
      return vb::Val(s_);
    case Kind::Date:
      return vb::ToOleDate(dt_);
    default:
      return 0;
  }
}

bool JsonValue::toBool() const {
  switch (kind_) {
    case Kind::Bool:
      return b_;
    case Kind::Text:
      return vb::CBool(s_);
    default:
      return toDouble() != 0;
  }
}

QVariant JsonValue::toVariant() const {
  switch (kind_) {
    case Kind::Text:
      return s_;
    case Kind::Number:
      // Decimals leave as doubles, so digits beyond double precision are lost; toString keeps
      // them.
      return n_.toDouble();
    case Kind::Double:
      return d_;
    case Kind::Bool:
      return b_;
    case Kind::Date:
      return dt_;
    default:
      return QVariant();
  }
}

const std::vector<JsonValue>& JsonValue::array() const {
  // Other kinds share this one empty vector, so callers can loop over the result without testing
  // the kind.
  static const std::vector<JsonValue> none;
  return kind_ == Kind::Array && array_ ? *array_ : none;
}

JsonValue JsonValue::operator[](const QString& key) const {
  return kind_ == Kind::Dict ? dict_->Item(key) : JsonValue();
}

JsonValue JsonValue::operator[](int index1) const {
  // Works for List alone; an Array value gives Empty here and is read through array().
  return kind_ == Kind::List ? list_->Item(index1) : JsonValue();
}

// ---- JsonDict / JsonList -----------------------------------------------------------------

JsonValue JsonDict::Item(const QString& key) const {
  const auto it = index_.constFind(key.toCaseFolded());
  return it == index_.cend() ? JsonValue() : members_[size_t(it.value())].second;
}

// Keys differing only in case collide: after "Name", adding "name" returns false and leaves the
// first member as it was. The reader reports that as a duplicate key.
bool JsonDict::Add(const QString& key, const JsonValue& value) {
  const QString folded = key.toCaseFolded();
  if (index_.contains(folded)) return false;
  index_.insert(folded, int(members_.size()));
  members_.emplace_back(key, value);
  return true;
}

// Replacing a value keeps the member's place and the spelling of its first key.
void JsonDict::Set(const QString& key, const JsonValue& value) {
  const auto it = index_.constFind(key.toCaseFolded());
  if (it == index_.cend())
    Add(key, value);
  else
    members_[size_t(it.value())].second = value;
}

bool JsonDict::Remove(const QString& key) {
  const auto it = index_.constFind(key.toCaseFolded());
  if (it == index_.cend()) return false;
  members_.erase(members_.begin() + it.value());
  // Members behind the erased one have moved down by one, so their stored positions are stale and
  // the index is rebuilt.
  index_.clear();
  for (int i = 0; i < int(members_.size()); ++i)
    index_.insert(members_[size_t(i)].first.toCaseFolded(), i);
  return true;
}

QStringList JsonDict::Keys() const {
  QStringList keys;
  keys.reserve(qsizetype(members_.size()));
  for (const Member& m : members_) keys << m.first;
  return keys;
}

JsonValue JsonList::Item(int index1) const {
  // Positions count from 1, so 0 is out of range and gives Empty.
  if (index1 < 1 || index1 > Count()) return JsonValue();
  return items_[size_t(index1 - 1)];
}

bool JsonList::Remove(int index1) {
  if (index1 < 1 || index1 > Count()) return false;
  // Later items move down by one, so a loop that removes by position should run from the end.
  items_.erase(items_.begin() + (index1 - 1));
  return true;
}
