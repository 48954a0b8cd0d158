/*
 * Splits an XML byte stream into start tags, end tags and text over one growing buffer. Next()
 * looks at the bytes at pos_, pulls in more through more() until the piece is whole, moves pos_
 * past it and leaves views of it in name_, tag_ and text_. Those views point into the buffer, so
 * they must be used or copied before the next call to Next(), which may move the bytes. The
 * skipping and text-collecting methods are loops over Next() and expect to be called right after a
 * start element. The first error is kept and ends the reading.
 */
#include "platform/files/XmlPull.h"

#include <QIODevice>
#include <cstring>

namespace qxfiles {

namespace {

constexpr qint64 kXpChunk = 256 * 1024;

bool XpSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view XpLocal(std::string_view qualified) {
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// UTF-8 in one to four bytes by the size of the code point. U+4E2D takes the three-byte branch:
// 0xE0|4, 0x80|0x38 and 0x80|0x2D give E4 B8 AD. XpEntity() has already refused surrogates and
// values above 0x10FFFF.
void XpAppendUtf8(std::string* out, char32_t cp) {
  if (cp < 0x80) {
    out->push_back(char(cp));
  } else if (cp < 0x800) {
    out->push_back(char(0xC0 | (cp >> 6)));
    out->push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(char(0xE0 | (cp >> 12)));
    out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(char(0xF0 | (cp >> 18)));
    out->push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(char(0x80 | (cp & 0x3F)));
  }
}

// One entity at the start of `s` (after its '&'); the characters it stood for appended, its
// length (up to and with ';') returned, 0 for an entity XML does not define.
size_t XpEntity(std::string_view s, std::string* out) {
  const size_t semi = s.find(';');
  // At most 12 characters may stand before the ';', so a stray '&' is not paired with a ';' far
  // behind it.
  if (semi == std::string_view::npos || semi == 0 || semi > 12) return 0;
  const std::string_view name = s.substr(0, semi);
  if (name[0] == '#') {
    char32_t cp = 0;
    const bool hex = name.size() > 1 && (name[1] == 'x');
    const size_t from = hex ? 2 : 1;
    if (from >= name.size()) return 0;
    for (size_t i = from; i < name.size(); ++i) {
      const char c = name[i];
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return 0;
      cp = cp * (hex ? 16 : 10) + char32_t(digit);
      // Checked after each digit: cp is at most 0x10FFFF before the next multiplication, so cp *
      // 16 + 15 still fits in 32 bits.
      if (cp > 0x10FFFF) return 0;
    }
    // Characters XML does not allow (NUL, most controls, surrogates) are no text.
    if ((cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD) || (cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE ||
        cp == 0xFFFF)
      return 0;
    XpAppendUtf8(out, cp);
    // For "#x4E2D;" the ';' is at 6, so 7 is returned and the caller goes on right behind it.
    return semi + 1;
  }
  static const struct {
    std::string_view name;
    char ch;
  } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& n : named)
    if (name == n.name) {
      out->push_back(n.ch);
      return semi + 1;
    }
  return 0;
}

// Text as written to its characters: entities resolved (when `entities`), "\r\n" and "\r" to
// "\n". False at an entity XML does not define.
bool XpDecode(std::string_view raw, bool entities, std::string* out) {
  size_t i = 0;
  while (i < raw.size()) {
    // Plain runs are copied in one append, up to a '\r' or, when entities count, an '&'. So
    // "a\r\nb&lt;c" is put together from "a", a newline, "b", "<" and "c".
    size_t stop = i;
    while (stop < raw.size() && raw[stop] != '\r' && !(entities && raw[stop] == '&')) ++stop;
    out->append(raw.data() + i, stop - i);
    if (stop == raw.size()) break;
    if (raw[stop] == '\r') {
      out->push_back('\n');
      i = stop + 1;
      if (i < raw.size() && raw[i] == '\n') ++i;
      continue;
    }
    const size_t used = XpEntity(raw.substr(stop + 1), out);
    // What was decoded before the bad entity stays in *out, so after false it holds no whole text.
    if (used == 0) return false;
    i = stop + 1 + used;
  }
  return true;
}

}  // namespace

// The device is kept as a plain pointer and must outlive the reader.
XmlPull::XmlPull(QIODevice* in) : in_(in) {}

bool XmlPull::fail(const QString& what) {
  if (error_.isEmpty()) error_ = QStringLiteral("%1（第 %2 字节附近）").arg(what).arg(consumed_ + qint64(pos_));
  return false;
}

// Reads one more chunk onto the buffer, first dropping what was read; false at the end.
bool XmlPull::more(size_t need) {
  // A loop, since one read may not be enough: the device may give less than asked, and a
  // byte-order mark is cut off or UTF-16 changes its length on the way to UTF-8.
  while (buf_.size() - pos_ < need) {
    if (atEnd_) return false;
    if (pos_ > 0) {
      // Drops what was already passed, so the buffer does not grow with the document. The contents
      // shift: offsets from pos_ stay right, while views and absolute positions taken earlier do
      // not.
      buf_.erase(0, pos_);
      consumed_ += qint64(pos_);
      pos_ = 0;
    }
    const size_t had = buf_.size();
    buf_.resize(had + size_t(kXpChunk));
    const qint64 got = in_->read(buf_.data() + had, kXpChunk);
    // Cut back to what really came; a failed read (-1) counts as no bytes.
    buf_.resize(had + size_t(qMax<qint64>(got, 0)));
    if (got < 0) readFailed_ = true;
    if (got <= 0) atEnd_ = true;
    if (!started_ && buf_.size() >= 3) {
      started_ = true;
      if (buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        buf_.erase(0, 3);
      } else if (buf_.compare(0, 2, "\xFF\xFE") == 0 || buf_.compare(0, 2, "\xFE\xFF") == 0) {
        // From here on buf_ holds UTF-8 as for other parts, so the parsing below needs no second
        // way.
        utf16_ = QStringDecoder(buf_[0] == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QByteArray rest = QString(utf16_.decode(QByteArrayView(buf_.data() + 2, qsizetype(buf_.size() - 2)))).toUtf8();
        buf_.assign(rest.constData(), size_t(rest.size()));
      }
    } else if (utf16_.isValid() && got > 0) {
      // The decoder keeps its state between calls, so a character split by the chunk border is
      // finished with the next chunk. The bytes before `had` are converted already and must not go
      // through again.
      const QByteArray text = QString(utf16_.decode(QByteArrayView(buf_.data() + had, qsizetype(got)))).toUtf8();
      buf_.resize(had);
      buf_.append(text.constData(), size_t(text.size()));
    }
  }
  return true;
}

XmlPull::Token XmlPull::Next() {
  if (!error_.isEmpty()) return Invalid;
  // The self-closing element was given as a start; its end follows without any reading, so name_
  // still holds its name.
  if (pendingEnd_) {
    pendingEnd_ = false;
    return EndElement;
  }
  // Finds `pattern` at or after pos_ + rel, reading more as needed; its offset from pos_.
  const auto find = [this](std::string_view pattern, size_t rel) -> size_t {
    for (;;) {
      const size_t at = buf_.find(pattern, pos_ + rel);
      if (at != std::string::npos) return at - pos_;
      const size_t have = buf_.size() - pos_;
      // Goes on where a match could still begin: with 100 bytes searched for "-->" that is 98, so
      // a pattern cut by the chunk border is found without a second scan of the rest.
      rel = have >= pattern.size() ? have - pattern.size() + 1 : 0;
      if (!more(have + 1)) return std::string::npos;
    }
  };
  for (;;) {
    if (!more(1)) {
      // The input may end once the root was seen and closed; before that, a device failure is told
      // apart from a document that stops early.
      if (depth_ > 0 || !rootSeen_) {
        fail(readFailed_ ? QStringLiteral("文件读取中断") : QStringLiteral("文档不完整"));
        return Invalid;
      }
      return EndDocument;
    }
    if (buf_[pos_] != '<') {
      size_t lt = find("<", 0);
      if (lt == std::string::npos) lt = buf_.size() - pos_;
      text_ = std::string_view(buf_).substr(pos_, lt);
      cdata_ = false;
      pos_ += lt;
      if (depth_ == 0) continue;  // white space around the root
      return Characters;
    }
    if (!more(2)) {
      fail(QStringLiteral("标记不完整"));
      return Invalid;
    }
    const char kind = buf_[pos_ + 1];
    if (kind == '/') {
      const size_t gt = find(">", 2);
      if (gt == std::string::npos) {
        fail(QStringLiteral("标记不完整"));
        return Invalid;
      }
      // gt counts from pos_: in "</row>" it is 5, so 5 - 2 = 3 characters, "row", are taken.
      std::string_view qualified = std::string_view(buf_).substr(pos_ + 2, gt - 2);
      while (!qualified.empty() && XpSpace(qualified.back())) qualified.remove_suffix(1);
      // Compared with the prefix, against the copy startTag() made; the short name is cut
      // afterwards.
      if (depth_ == 0 || open_[depth_ - 1] != qualified) {
        fail(QStringLiteral("结束标记与开始标记不符"));
        return Invalid;
      }
      --depth_;
      name_ = XpLocal(qualified);
      pos_ += gt + 1;
      return EndElement;
    }
    if (kind == '?') {
      // The XML declaration goes this way too, so an encoding named in it has no effect.
      const size_t end = find("?>", 2);
      if (end == std::string::npos) {
        fail(QStringLiteral("标记不完整"));
        return Invalid;
      }
      pos_ += end + 2;
      continue;
    }
    if (kind == '!') {
      // The result does not matter: a short comment at the end of the input may have fewer than 9
      // bytes, and substr takes what there is.
      more(9);
      const std::string_view head = std::string_view(buf_).substr(pos_, 9);
      if (head.substr(0, 4) == "<!--") {
        const size_t end = find("-->", 4);
        if (end == std::string::npos) {
          fail(QStringLiteral("注释不完整"));
          return Invalid;
        }
        pos_ += end + 3;
        continue;
      }
      if (head == "<![CDATA[") {
        const size_t end = find("]]>", 9);
        if (end == std::string::npos || depth_ == 0) {
          fail(QStringLiteral("CDATA 不完整"));
          return Invalid;
        }
        text_ = std::string_view(buf_).substr(pos_ + 9, end - 9);
        cdata_ = true;
        pos_ += end + 3;
        return Characters;
      }
      if (head.substr(0, 9) == "<!DOCTYPE" && depth_ == 0 && !rootSeen_) {
        // Skipped whole, its internal subset with it: its entities are not taken.
        const size_t i = tagEnd(9, true);
        if (i == std::string::npos) {
          fail(QStringLiteral("标记不完整"));
          return Invalid;
        }
        pos_ += i + 1;
        continue;
      }
      fail(QStringLiteral("无法识别的标记"));
      return Invalid;
    }
    return startTag();
  }
}

size_t XmlPull::tagEnd(size_t from, bool subset) {
  char quote = 0;
  int bracket = 0;
  for (size_t i = from;; ++i) {
    // i counts from pos_, because more() may move the bytes under the scan.
    if (pos_ + i >= buf_.size() && !more(i + 1)) return std::string::npos;
    const char c = buf_[pos_ + i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (subset && (c == '[' || c == ']')) {
      bracket += c == '[' ? 1 : -1;
    } else if (c == '>' && bracket <= 0) {
      return i;
    } else if (c == '<' && !subset) {
      // A '<' outside quotes means the tag was not closed; stopping here keeps the scan from
      // running on into later elements.
      return std::string::npos;
    }
  }
}

XmlPull::Token XmlPull::startTag() {
  const size_t i = tagEnd(1, false);
  if (i == std::string::npos) {
    fail(QStringLiteral("标记不完整"));
    return Invalid;
  }
  const std::string_view whole = std::string_view(buf_).substr(pos_ + 1, i - 1);
  pos_ += i + 1;
  const bool selfClosing = !whole.empty() && whole.back() == '/';
  const std::string_view body = selfClosing ? whole.substr(0, whole.size() - 1) : whole;
  size_t n = 0;
  while (n < body.size() && !XpSpace(body[n])) ++n;
  const std::string_view qualified = body.substr(0, n);
  if (qualified.empty()) {
    fail(QStringLiteral("标记不完整"));
    return Invalid;
  }
  if (depth_ == 0 && rootSeen_) {
    fail(QStringLiteral("文档的根元素之后还有内容"));
    return Invalid;
  }
  rootSeen_ = true;
  name_ = XpLocal(qualified);
  tag_ = body.substr(n);
  if (selfClosing) {
    // Not put on open_: its end comes from pendingEnd_ and has no name to compare.
    pendingEnd_ = true;
  } else {
    // open_ is not shrunk when elements end, so its strings are used again. The name is copied
    // because the buffer moves on before the end tag comes.
    if (open_.size() <= depth_) open_.emplace_back();
    open_[depth_].assign(qualified);
    ++depth_;
  }
  return StartElement;
}

bool XmlPull::Attr(std::string_view name, std::string_view* value, std::string* scratch) const {
  // The tag text is walked from its start on each call. The value is a view into the buffer, or
  // into *scratch once an entity had to be resolved, so reusing the scratch spoils an earlier
  // value. A malformed attribute on the way gives false as well.
  std::string_view s = tag_;
  for (;;) {
    size_t i = 0;
    while (i < s.size() && XpSpace(s[i])) ++i;
    if (i == s.size()) return false;
    size_t e = i;
    while (e < s.size() && s[e] != '=' && !XpSpace(s[e])) ++e;
    const std::string_view key = s.substr(i, e - i);
    while (e < s.size() && (XpSpace(s[e]) || s[e] == '=')) ++e;
    if (e == s.size()) return false;
    const char quote = s[e];
    if (quote != '"' && quote != '\'') return false;
    const size_t close = s.find(quote, e + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view raw = s.substr(e + 1, close - e - 1);
    if (key == name) {
      if (raw.find('&') == std::string_view::npos) {
        *value = raw;
        return true;
      }
      scratch->clear();
      if (!XpDecode(raw, true, scratch)) return false;
      *value = *scratch;
      return true;
    }
    s = s.substr(close + 1);
  }
}

void XmlPull::AppendText(std::string* out) {
  // A failure here reaches the loops below through the next Next(), which gives Invalid.
  if (!XpDecode(text_, !cdata_, out)) fail(QStringLiteral("无法识别的实体"));
}

bool XmlPull::SkipElement() {
  // Starts at 1 for the element the reader stands on, so the loop ends after taking that element's
  // own end tag.
  for (int depth = 1; depth > 0;) {
    switch (Next()) {
      case StartElement: ++depth; break;
      case EndElement: --depth; break;
      case Characters: break;
      default: return false;
    }
  }
  return true;
}

bool XmlPull::ReadElementText(std::string* out, bool childrenAllowed) {
  for (int depth = 1; depth > 0;) {
    switch (Next()) {
      case StartElement:
        if (!childrenAllowed) return fail(QStringLiteral("值中不应有子元素"));
        ++depth;
        break;
      case EndElement: --depth; break;
      case Characters: AppendText(out); break;
      default: return false;
    }
  }
  return error_.isEmpty();
}

bool XmlPull::ReadRichText(std::string* out) {
  for (int depth = 1; depth > 0;) {
    switch (Next()) {
      case StartElement:
        // ReadElementText() and SkipElement() take the end tag too, so depth does not count <t>
        // and <rPh>, just the elements around them.
        if (NameIs("t")) {
          if (!ReadElementText(out)) return false;
        } else if (NameIs("rPh")) {
          if (!SkipElement()) return false;  // phonetic hints are not shown in the cell
        } else {
          ++depth;
        }
        break;
      case EndElement: --depth; break;
      case Characters: break;
      default: return false;
    }
  }
  return error_.isEmpty();
}

}  // namespace qxfiles
