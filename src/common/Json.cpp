// The reader follows the stored texts' leniency rather than the JSON standard: comments and
// the characters "(" ")" are passed over between tokens, commas are optional, keys may be
// unquoted or single-quoted, and every problem becomes a line of the error text. It never
// raises and never loops: each step either consumes text or ends the container it is in.
#include "common/Json.h"

#include <charconv>
#include <cmath>

#include "common/Vb.h"
#include "common/cStringBuilder.h"

namespace JSON {

namespace {

thread_local QString tJsonErrors;

// Deeper nesting than this would exhaust the stack; the reader stops there instead.
constexpr int kJsonMaxDepth = 500;
// Characters of the text quoted in an error line. A line never quotes the whole rest of the
// text: a long text with many bad values would otherwise make an error text that grows with
// the square of its length.
constexpr int kJsonQuoted = 20;

const QString& jsonDupKeyDescription() {
  static const QString d =
      QStringLiteral("This key is already associated with an element of this collection");
  return d;
}

QString jsonErrDescription(int err) {
  return err == vb::ErrOverflow ? QStringLiteral("Overflow") : QStringLiteral("Type mismatch");
}

struct JsonReadFailure {
  QString description;
  bool stopsAll = false;  // the reading as a whole cannot go on
};

class JsonReader {
 public:
  explicit JsonReader(const QString& text) : s_(text), n_(text.size()) {}

  JsonValue top() {
    skip();
    if (pos_ < n_ && s_[pos_] == u'{') return readObject();
    if (pos_ < n_ && s_[pos_] == u'[') return readArray();
    tJsonErrors = QStringLiteral("Invalid JSON");
    return JsonValue();
  }

 private:
  void addLine(const QString& line) { tJsonErrors += line + QStringLiteral("\r\n"); }
  bool atEnd() const { return pos_ >= n_; }
  QString lastChars() const { return s_.right(kJsonQuoted); }
  QString nextChars() const { return s_.mid(pos_, kJsonQuoted); }
  QString posText() const { return QString::number(pos_ + 1); }

  // Moves over blanks, tabs, line breaks, "(" ")" and comments ("//" to the line end,
  // "/*" to "*/"). A lone "/" or "*" outside a comment is passed over like a blank.
  void skip() {
    bool start = false, comment = false, longComment = false;
    while (pos_ < n_) {
      const QChar c = s_[pos_];
      if (c == u'\r' || c == u'\n') {
        start = false;
        if (!longComment) comment = false;
      } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
        if (longComment) start = false;
      } else if (comment && !longComment) {
        // inside a line comment only the line end counts
      } else if (c == u'/') {
        if (!longComment && !start) {
          start = true;
        } else if (!longComment && start) {
          start = false;
          comment = true;
        } else if (longComment && start) {
          start = comment = longComment = false;
        }
      } else if (c == u'*') {
        if (longComment) {
          start = true;  // may close the comment
        } else if (start) {
          start = false;
          comment = longComment = true;
        } else {
          start = true;
        }
      } else if (comment) {
        start = false;
      } else {
        return;
      }
      ++pos_;
    }
  }

  JsonValue readValue() {
    skip();
    if (atEnd()) return readNumber();
    const QChar c = s_[pos_];
    if (c == u'{') return readObject();
    if (c == u'[') return readArray();
    if (c == u'"' || c == u'\'') return readString();
    if (c == u't' || c == u'f') return readBoolean();
    if (c == u'n') return readNull();
    return readNumber();
  }

  JsonValue readObject() {
    if (depth_ >= kJsonMaxDepth) throw JsonReadFailure{QStringLiteral("Out of stack space"), true};
    ++depth_;
    ++pos_;  // "{"
    JsonDictPtr dict = JsonDict::New();
    while (!aborted_) {
      skip();
      if (atEnd()) {
        addLine(QStringLiteral("Missing '}': ") + lastChars());
        break;
      }
      if (s_[pos_] == u'}') {
        ++pos_;
        break;
      }
      if (s_[pos_] == u',') {
        ++pos_;
        skip();
      }
      const QString key = readKey();
      try {
        const JsonValue value = readValue();
        if (!dict->Add(key, value)) throw JsonReadFailure{jsonDupKeyDescription()};
      } catch (const JsonReadFailure& f) {
        if (!aborted_) addLine(f.description + QStringLiteral(": ") + key);
        aborted_ = aborted_ || f.stopsAll;
        break;
      }
    }
    --depth_;
    return JsonValue(dict);
  }

  JsonValue readArray() {
    if (depth_ >= kJsonMaxDepth) throw JsonReadFailure{QStringLiteral("Out of stack space"), true};
    ++depth_;
    ++pos_;  // "["
    JsonListPtr list = JsonList::New();
    while (!aborted_) {
      skip();
      if (atEnd()) {
        addLine(QStringLiteral("Missing ']': ") + lastChars());
        break;
      }
      if (s_[pos_] == u']') {
        ++pos_;
        break;
      }
      if (s_[pos_] == u',') {
        ++pos_;
        skip();
      }
      const qsizetype before = pos_;
      try {
        const JsonValue value = readValue();
        // A misspelled true/false/null leaves the position where it was (its line is already
        // written); reading it again would never end, so the reading stops there, in this
        // array and in the containers around it.
        if (pos_ == before && !atEnd()) {
          aborted_ = true;
          break;
        }
        list->Add(value);
      } catch (const JsonReadFailure& f) {
        if (!aborted_) addLine(f.description + QStringLiteral(": ") + nextChars());
        aborted_ = aborted_ || f.stopsAll;
        break;
      }
    }
    --depth_;
    return JsonValue(list);
  }

  JsonValue readString() {
    const QChar quote = s_[pos_++];
    cStringBuilder sb;
    while (pos_ < n_) {
      // Copy the run of ordinary characters in one piece.
      qsizetype runEnd = pos_;
      while (runEnd < n_ && s_[runEnd] != quote && s_[runEnd] != u'\\') ++runEnd;
      if (runEnd > pos_) sb.Append(s_.mid(pos_, runEnd - pos_));
      pos_ = runEnd;
      if (pos_ >= n_) break;
      if (s_[pos_] == quote) {
        ++pos_;
        break;
      }
      // A backslash.
      ++pos_;
      if (pos_ >= n_) break;
      const QChar e = s_[pos_];
      switch (e.unicode()) {
        case u'"':
        case u'\\':
        case u'/':
        case u'\'':
          sb.Append(QString(e));
          ++pos_;
          break;
        case u'b':
          sb.Append(QString(QChar(8)));
          ++pos_;
          break;
        case u'f':
          sb.Append(QString(QChar(12)));
          ++pos_;
          break;
        case u'n':
          sb.Append(QString(QChar(10)));
          ++pos_;
          break;
        case u'r':
          sb.Append(QString(QChar(13)));
          ++pos_;
          break;
        case u't':
          sb.Append(QString(QChar(9)));
          ++pos_;
          break;
        case u'u': {
          ++pos_;
          const QString four = s_.mid(pos_, 4);
          uint code = 0;
          // Read as a hexadecimal number from the start: stops at the first non-digit.
          for (QChar h : four) {
            const int d = h >= u'0' && h <= u'9'   ? h.unicode() - u'0'
                          : h >= u'a' && h <= u'f' ? h.unicode() - u'a' + 10
                          : h >= u'A' && h <= u'F' ? h.unicode() - u'A' + 10
                                                   : -1;
            if (d < 0) break;
            code = code * 16 + uint(d);
          }
          sb.Append(QString(QChar(char16_t(code))));
          pos_ += four.size();
          break;
        }
        default:
          // Not an escape: the backslash is dropped, the character read again as it is.
          break;
      }
    }
    return JsonValue(sb.toString());
  }

  JsonValue readBoolean() {
    if (QStringView(s_).mid(pos_, 4) == u"true") {
      pos_ += 4;
      return JsonValue(true);
    }
    if (QStringView(s_).mid(pos_, 5) == u"false") {
      pos_ += 5;
      return JsonValue(false);
    }
    addLine(QStringLiteral("Invalid Boolean at position ") + posText() + QStringLiteral(" : ") +
            nextChars());
    return JsonValue(false);
  }

  JsonValue readNull() {
    if (QStringView(s_).mid(pos_, 4) == u"null") {
      pos_ += 4;
      return JsonValue::Null();
    }
    addLine(QStringLiteral("Invalid null value at position ") + posText() + QStringLiteral(" : ") +
            nextChars());
    return JsonValue();
  }

  JsonValue readNumber() {
    static const QString numberChars = QStringLiteral("+-0123456789.eE");
    const qsizetype start = pos_;
    while (pos_ < n_ && numberChars.contains(s_[pos_])) ++pos_;
    if (pos_ >= n_) return JsonValue();  // runs up to the end: no value
    int err = 0;
    const auto d = JsonDecimal::FromText(QStringView(s_).mid(start, pos_ - start), &err);
    if (!d) throw JsonReadFailure{jsonErrDescription(err)};
    return JsonValue(*d);
  }

  // Keys: quoted with either quote or not quoted; blanks, tabs and line breaks are dropped
  // even inside quotes; no escapes.
  QString readKey() {
    skip();
    bool inDouble = false, inSingle = false;
    QString key;
    while (pos_ < n_) {
      const QChar c = s_[pos_];
      if (c == u'"' || c == u'\'') {
        bool& inside = c == u'"' ? inDouble : inSingle;
        inside = !inside;
        ++pos_;
        if (!inside) {
          skip();
          if (atEnd() || s_[pos_] != u':') {
            addLine(QStringLiteral("Invalid Key at position ") + posText() + QStringLiteral(" : ") +
                    key);
            return key;
          }
        }
        continue;
      }
      ++pos_;
      if (c == u':') {
        if (!inDouble && !inSingle) return key;
        key += c;
        continue;
      }
      if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') continue;
      key += c;
    }
    return key;
  }

  const QString& s_;
  const qsizetype n_;
  qsizetype pos_ = 0;
  int depth_ = 0;
  bool aborted_ = false;
};

// ---- writer ------------------------------------------------------------------------------

void jsonWriteText(cStringBuilder& sb, const QString& s) {
  sb.Append(QStringLiteral("\""));
  qsizetype runStart = 0;
  auto flush = [&](qsizetype upTo) {
    if (upTo > runStart) sb.Append(s.mid(runStart, upTo - runStart));
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    QString esc;
    switch (c) {
      case u'"': esc = QStringLiteral("\\\""); break;
      case u'\\': esc = QStringLiteral("\\\\"); break;
      case 8: esc = QStringLiteral("\\b"); break;
      case 12: esc = QStringLiteral("\\f"); break;
      case 10: esc = QStringLiteral("\\n"); break;
      case 13: esc = QStringLiteral("\\r"); break;
      case 9: esc = QStringLiteral("\\t"); break;
      default:
        if (c < 32) esc = QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    if (esc.isEmpty()) continue;
    flush(i);
    sb.Append(esc);
    runStart = i + 1;
  }
  flush(s.size());
  sb.Append(QStringLiteral("\""));
}

// Shortest text that reads back as the same double.
QString jsonDoubleText(double d) {
  if (!std::isfinite(d)) return QStringLiteral("null");
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return QString::fromLatin1(buf, r.ptr - buf);
}

void jsonWrite(cStringBuilder& sb, const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Empty:
      return;
    case JsonValue::Kind::Null:
      sb.Append(QStringLiteral("null"));
      return;
    case JsonValue::Kind::Bool:
      sb.Append(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
      return;
    case JsonValue::Kind::Number:
      sb.Append(v.decimal().toString());
      return;
    case JsonValue::Kind::Double:
      sb.Append(jsonDoubleText(v.toDouble()));
      return;
    case JsonValue::Kind::Text:
      jsonWriteText(sb, v.toString());
      return;
    case JsonValue::Kind::Date:
      sb.Append(QStringLiteral("\"") + vb::CStr(v.toDateTime()) + QStringLiteral("\""));
      return;
    case JsonValue::Kind::Dict: {
      sb.Append(QStringLiteral("{"));
      bool first = true;
      for (const auto& [key, value] : *v.dict()) {
        if (!first) sb.Append(QStringLiteral(","));
        first = false;
        sb.Append(QStringLiteral("\"") + key + QStringLiteral("\":"));
        jsonWrite(sb, value);
      }
      sb.Append(QStringLiteral("}"));
      return;
    }
    case JsonValue::Kind::List:
    case JsonValue::Kind::Array: {
      sb.Append(QStringLiteral("["));
      bool first = true;
      auto each = [&](const JsonValue& e) {
        if (!first) sb.Append(QStringLiteral(","));
        first = false;
        jsonWrite(sb, e);
      };
      if (v.kind() == JsonValue::Kind::List)
        for (const JsonValue& e : *v.list()) each(e);
      else
        for (const JsonValue& e : v.array()) each(e);
      sb.Append(QStringLiteral("]"));
      return;
    }
  }
}

}  // namespace

JsonValue ParseJson(const QString& text) {
  tJsonErrors.clear();
  JsonReader reader(text);
  return reader.top();
}

QString ParseErrors() { return tJsonErrors; }

QString ToJsonText(const JsonValue& value) {
  cStringBuilder sb;
  jsonWrite(sb, value);
  return sb.toString();
}

}  // namespace JSON
