#pragma once
// The values of the JSON reader and writer: text, exact decimal numbers, Booleans, null, the
// empty value, dates, ordered dictionaries (members by name, compared without case) and
// collections (elements numbered from 1). Dictionaries and collections are shared by
// reference, as the callers expect of containers read from a text.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class JsonDict;
class JsonList;
using JsonDictPtr = std::shared_ptr<JsonDict>;
using JsonListPtr = std::shared_ptr<JsonList>;

// An exact decimal: a 96-bit integer with a decimal scale of 0 to 28 places.
class JsonDecimal {
 public:
  JsonDecimal() = default;
  static JsonDecimal FromInt(qint64 value);
  // Reads an optional sign, digits with at most one ".", and an optional exponent ("e"/"E",
  // sign, digits). Without a value, errNumber is 13 (type mismatch: not a number) or 6
  // (overflow: beyond 96 bits). Digits past the 28th decimal place are rounded half to even.
  static std::optional<JsonDecimal> FromText(QStringView text, int* errNumber = nullptr);

  bool IsNegative() const { return neg_; }
  bool IsZero() const { return lo_ == 0 && hi_ == 0; }
  int Scale() const { return scale_; }
  // "." as decimal point, no exponent, no trailing zeros in the fraction: 1.50 gives "1.5".
  QString toString() const;
  double toDouble() const;

  friend bool operator==(const JsonDecimal& a, const JsonDecimal& b) {
    return a.toString() == b.toString();
  }

 private:
  quint64 lo_ = 0;   // low 64 bits of the 96-bit integer
  quint32 hi_ = 0;   // high 32 bits
  quint8 scale_ = 0;
  bool neg_ = false;
  friend struct JsonDecimalAccess;
};

class JsonValue {
 public:
  // Double holds numbers built by callers from floating-point values; the reader gives
  // Number (exact decimal). Array is a plain one-dimensional array (written like a
  // collection).
  enum class Kind { Empty, Null, Bool, Number, Double, Text, Date, Dict, List, Array };

  JsonValue() = default;  // the empty value
  JsonValue(bool b) : kind_(Kind::Bool), b_(b) {}
  JsonValue(int n) : JsonValue(JsonDecimal::FromInt(n)) {}
  JsonValue(qint64 n) : JsonValue(JsonDecimal::FromInt(n)) {}
  JsonValue(double d) : kind_(Kind::Double), d_(d) {}
  JsonValue(const JsonDecimal& n) : kind_(Kind::Number), n_(n) {}
  JsonValue(const QString& s) : kind_(Kind::Text), s_(s) {}
  JsonValue(const char* utf8) : kind_(Kind::Text), s_(QString::fromUtf8(utf8)) {}
  JsonValue(const QDateTime& dt) : kind_(Kind::Date), dt_(dt) {}
  JsonValue(JsonDictPtr d);
  JsonValue(JsonListPtr l);

  static JsonValue Null();
  static JsonValue Array(std::vector<JsonValue> elements);
  // From a variant: an invalid (null) variant is null, a list a plain array, numbers,
  // texts, Booleans and dates as such; anything else is the empty value.
  static JsonValue FromVariant(const QVariant& v);

  Kind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Number || kind_ == Kind::Double; }
  bool isDict() const { return kind_ == Kind::Dict; }
  bool isList() const { return kind_ == Kind::List; }
  bool isObject() const { return isDict() || isList(); }

  // The value as text, as VB's CStr gives it: a text itself, a number in its default form
  // ("." decimal point), "True"/"False", a date as "yyyy-MM-dd[ HH:mm:ss]"; null, the empty
  // value and containers give "".
  QString toString() const;
  double toDouble() const;
  bool toBool() const;
  QDateTime toDateTime() const { return dt_; }
  const JsonDecimal& decimal() const { return n_; }
  // Scalars as a variant (numbers as double); containers and the empty value as an invalid
  // variant.
  QVariant toVariant() const;

  JsonDictPtr dict() const { return kind_ == Kind::Dict ? dict_ : nullptr; }
  JsonListPtr list() const { return kind_ == Kind::List ? list_ : nullptr; }
  const std::vector<JsonValue>& array() const;

  // Member of a dictionary (without case) or 1-based element of a collection; the empty
  // value when this is no such container or there is no such member.
  JsonValue operator[](const QString& key) const;
  JsonValue operator[](int index1) const;

 private:
  Kind kind_ = Kind::Empty;
  bool b_ = false;
  double d_ = 0;
  JsonDecimal n_;
  QString s_;
  QDateTime dt_;
  JsonDictPtr dict_;
  JsonListPtr list_;
  std::shared_ptr<std::vector<JsonValue>> array_;
};

// An object: members in the order they were added, names compared without case.
class JsonDict {
 public:
  static JsonDictPtr New() { return std::make_shared<JsonDict>(); }

  int Count() const { return int(members_.size()); }
  bool Exists(const QString& key) const { return index_.contains(key.toCaseFolded()); }
  // The member's value; the empty value when there is none.
  JsonValue Item(const QString& key) const;
  // Adds a member; false (nothing changed) when the name is already present.
  bool Add(const QString& key, const JsonValue& value);
  // Replaces the member's value, or adds the member at the end.
  void Set(const QString& key, const JsonValue& value);
  bool Remove(const QString& key);
  QStringList Keys() const;

  using Member = std::pair<QString, JsonValue>;
  std::vector<Member>::const_iterator begin() const { return members_.cbegin(); }
  std::vector<Member>::const_iterator end() const { return members_.cend(); }

 private:
  std::vector<Member> members_;
  QHash<QString, int> index_;  // case-folded name -> position in members_
};

// An array: elements numbered from 1.
class JsonList {
 public:
  static JsonListPtr New() { return std::make_shared<JsonList>(); }

  int Count() const { return int(items_.size()); }
  // Element i (1 to Count); the empty value outside that range.
  JsonValue Item(int index1) const;
  void Add(const JsonValue& value) { items_.push_back(value); }
  // Removes element i (1 to Count); false outside that range.
  bool Remove(int index1);

  std::vector<JsonValue>::const_iterator begin() const { return items_.cbegin(); }
  std::vector<JsonValue>::const_iterator end() const { return items_.cend(); }

 private:
  std::vector<JsonValue> items_;
};
