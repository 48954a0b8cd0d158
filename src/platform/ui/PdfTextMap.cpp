#include "platform/ui/PdfTextMap.h"

#include <QFontDatabase>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace pdftextmap {

// ---- fonts -------------------------------------------------------------------------------------

namespace {

// The characters a user types, in the order they win a shared glyph: the common ideographs,
// extension A, the compatibility ideographs, the full-width forms.
QString PreferredCharacters() {
  const std::pair<int, int> ranges[] = {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}, {0xFF01, 0xFF5E}};
  QString s;
  for (const auto& [from, to] : ranges)
    for (int u = from; u <= to; ++u) s += QChar(char16_t(u));
  return s;
}

// Code points a shared glyph may be misnamed by: signs, radicals and strokes before the
// ideographs. Letters and digits are never renamed.
bool MayBeMisnamed(char32_t c) { return c >= 0x2000 && c < 0x3400; }

}  // namespace

SharedGlyphs::SharedGlyphs(const QList<QFont>& fonts) {
  const QString preferred = PreferredCharacters();
  QSet<QString> seen;
  for (const QFont& font : fonts) {
    // The font itself, and the font its fallback draws Chinese text with.
    for (const auto system : {QFontDatabase::Any, QFontDatabase::SimplifiedChinese}) {
      Face face{QRawFont::fromFont(font, system), {}};
      if (!face.raw.isValid()) continue;
      const QString key = face.raw.familyName() + QLatin1Char('|') + face.raw.styleName() + QLatin1Char('|') +
                          QString::number(face.raw.weight());
      if (seen.contains(key)) continue;
      seen.insert(key);
      const QList<quint32> glyphs = face.raw.glyphIndexesForString(preferred);
      for (qsizetype i = 0; i < glyphs.size() && i < preferred.size(); ++i)
        if (glyphs.at(i) != 0 && !face.preferred.contains(glyphs.at(i)))
          face.preferred.insert(glyphs.at(i), char32_t(preferred.at(i).unicode()));
      faces << face;
    }
  }
}

char32_t SharedGlyphs::Printed(char32_t mapped) const {
  if (!MayBeMisnamed(mapped)) return mapped;
  const QString text = QString::fromUcs4(&mapped, 1);
  for (const Face& face : faces) {
    const QList<quint32> glyphs = face.raw.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.front() == 0) continue;
    const auto it = face.preferred.constFind(glyphs.front());
    if (it != face.preferred.constEnd()) return it.value();
  }
  return mapped;
}

// ---- ToUnicode maps ----------------------------------------------------------------------------

namespace {

struct CMapToken {
  enum Kind { Hex, Open, Close, Word, Other } kind;
  QByteArray text;  // the digits of a hex string, the word itself
  qsizetype begin;
  qsizetype end;
};

bool IsCMapDelimiter(char c) { return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr; }

QList<CMapToken> CMapTokens(const QByteArray& s) {
  QList<CMapToken> out;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const char c = s.at(i);
    const qsizetype start = i;
    if (QChar::isSpace(uchar(c))) {
      ++i;
    } else if (c == '%') {
      while (i < n && s.at(i) != '\n' && s.at(i) != '\r') ++i;
    } else if (c == '<' && i + 1 < n && s.at(i + 1) == '<') {
      i += 2;
      out.append({CMapToken::Other, "<<", start, i});
    } else if (c == '>' && i + 1 < n && s.at(i + 1) == '>') {
      i += 2;
      out.append({CMapToken::Other, ">>", start, i});
    } else if (c == '<') {
      QByteArray digits;
      for (++i; i < n && s.at(i) != '>'; ++i)
        if (!QChar::isSpace(uchar(s.at(i)))) digits += s.at(i);
      i = std::min(i + 1, n);
      out.append({CMapToken::Hex, digits, start, i});
    } else if (c == '[' || c == ']') {
      ++i;
      out.append({c == '[' ? CMapToken::Open : CMapToken::Close, QByteArray(1, c), start, i});
    } else if (c == '(') {
      int depth = 0;
      for (; i < n; ++i) {
        if (s.at(i) == '\\') {
          ++i;
        } else if (s.at(i) == '(') {
          ++depth;
        } else if (s.at(i) == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
      out.append({CMapToken::Other, s.mid(start, i - start), start, i});
    } else {
      for (++i; i < n && !QChar::isSpace(uchar(s.at(i))) && !IsCMapDelimiter(s.at(i)); ++i) {
      }
      out.append({CMapToken::Word, s.mid(start, i - start), start, i});
    }
  }
  return out;
}

// A destination string: UTF-16 big-endian in hex digits.
bool Utf16FromHex(const QByteArray& hex, QString* out) {
  const QByteArray bytes = QByteArray::fromHex(hex);
  if (hex.isEmpty() || hex.size() % 4 != 0 || bytes.size() * 2 != hex.size()) return false;
  out->clear();
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    *out += QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
  return true;
}

QByteArray HexOfUtf16(const QString& s) {
  QByteArray out;
  for (const QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out;
}

// The mappings of a map's bfchar and bfrange sections, by source code, and where the sections
// stand in the text; false when they cannot be read.
struct CMapEntries {
  QMap<quint32, QString> map;
  int sourceDigits = 4;
  qsizetype first = -1;  // the count before the first section
  qsizetype last = -1;   // just after the last section's end word
};

bool ReadCMapEntries(const QList<CMapToken>& t, CMapEntries* e) {
  bool ok = true;
  auto source = [&](const CMapToken& tok) -> quint32 {
    e->sourceDigits = int(tok.text.size());
    bool read = false;
    const quint32 code = tok.text.toUInt(&read, 16);
    ok = ok && read && tok.kind == CMapToken::Hex;
    return code;
  };
  for (qsizetype i = 0; i < t.size() && ok; ++i) {
    if (t.at(i).kind != CMapToken::Word) continue;
    const bool chars = t.at(i).text == "beginbfchar", ranges = t.at(i).text == "beginbfrange";
    if (!chars && !ranges) continue;
    if (e->first < 0) e->first = i > 0 ? t.at(i - 1).begin : t.at(i).begin;
    const QByteArray endWord = chars ? "endbfchar" : "endbfrange";
    for (++i; ok && i < t.size() && t.at(i).text != endWord;) {
      if (chars) {
        if (i + 1 >= t.size() || t.at(i + 1).kind != CMapToken::Hex) return false;
        const quint32 src = source(t.at(i));
        QString dst;
        if (!ok || !Utf16FromHex(t.at(i + 1).text, &dst)) return false;
        e->map.insert(src, dst);
        i += 2;
        continue;
      }
      if (i + 2 >= t.size()) return false;
      const quint32 lo = source(t.at(i)), hi = source(t.at(i + 1));
      if (!ok || hi < lo || hi - lo > 0xFFFF) return false;
      if (t.at(i + 2).kind == CMapToken::Hex) {
        QString base;
        if (!Utf16FromHex(t.at(i + 2).text, &base)) return false;
        for (quint32 k = 0; k <= hi - lo; ++k) {
          QString dst = base;
          dst.back() = QChar(char16_t(base.back().unicode() + k));
          e->map.insert(lo + k, dst);
        }
        i += 3;
      } else if (t.at(i + 2).kind == CMapToken::Open) {
        qsizetype j = i + 3;
        for (quint32 k = 0; j < t.size() && t.at(j).kind == CMapToken::Hex; ++j, ++k) {
          QString dst;
          if (!Utf16FromHex(t.at(j).text, &dst)) return false;
          e->map.insert(lo + k, dst);
        }
        if (j >= t.size() || t.at(j).kind != CMapToken::Close) return false;
        i = j + 1;
      } else {
        return false;
      }
    }
    if (i >= t.size()) return false;
    e->last = t.at(i).end;
  }
  return ok && e->first >= 0;
}

}  // namespace

QByteArray RenameCMap(const QByteArray& cmap, const Rename& rename, bool* changed) {
  if (changed) *changed = false;
  CMapEntries e;
  if (!ReadCMapEntries(CMapTokens(cmap), &e)) return cmap;
  bool any = false;
  for (QString& dst : e.map) {
    const QList<uint> ucs = dst.toUcs4();
    if (ucs.size() != 1) continue;
    const char32_t to = rename(char32_t(ucs.front()));
    if (to == ucs.front()) continue;
    dst = QString::fromUcs4(&to, 1);
    any = true;
  }
  if (!any) return cmap;
  // At most 100 mappings a section, as the CMap format asks.
  QByteArrayList sections;
  for (auto it = e.map.cbegin(); it != e.map.cend();) {
    QByteArray section;
    int n = 0;
    for (; it != e.map.cend() && n < 100; ++it, ++n)
      section += '<' + QByteArray::number(it.key(), 16).rightJustified(e.sourceDigits, '0').toUpper() + "> <" +
                 HexOfUtf16(it.value()) + ">\n";
    sections << QByteArray::number(n) + " beginbfchar\n" + section + "endbfchar";
  }
  const QByteArray out = cmap.left(e.first) + sections.join('\n') + cmap.mid(e.last);
  if (changed) *changed = true;
  return out;
}

// ---- the file ----------------------------------------------------------------------------------

namespace {

// The end of the dictionary that opens at `at` ("<<"), nested dictionaries included; -1 when
// it does not close.
qsizetype DictEnd(const QByteArray& pdf, qsizetype at) {
  int depth = 0;
  for (qsizetype i = at; i + 1 < pdf.size(); ++i) {
    if (pdf.at(i) == '<' && pdf.at(i + 1) == '<') {
      ++depth;
      ++i;
    } else if (pdf.at(i) == '>' && pdf.at(i + 1) == '>') {
      ++i;
      if (--depth == 0) return i + 1;
    }
  }
  return -1;
}

// Where the last definition of object `num gen` begins ("num gen obj"); -1 when none.
qsizetype ObjectAt(const QString& text, int num, int gen) {
  const QRegularExpression re(QStringLiteral("(?<![0-9])%1\\s+%2\\s+obj\\b").arg(num).arg(gen));
  qsizetype at = -1;
  for (auto it = re.globalMatch(text); it.hasNext();) at = it.next().capturedStart();
  return at;
}

struct PdfStream {
  qsizetype dataAt = -1;
  qsizetype length = 0;
};

// The data of the unfiltered stream object `num gen`; dataAt -1 when it has none or is filtered.
PdfStream StreamOf(const QByteArray& pdf, const QString& text, int num, int gen) {
  PdfStream s;
  const qsizetype obj = ObjectAt(text, num, gen);
  if (obj < 0) return s;
  const qsizetype open = text.indexOf(QStringLiteral("<<"), obj);
  const qsizetype close = open < 0 ? -1 : DictEnd(pdf, open);
  if (close < 0) return s;
  const QString dict = text.mid(open, close - open);
  if (dict.contains(QStringLiteral("/Filter"))) return s;
  const auto m = QRegularExpression(QStringLiteral("/Length\\s+(\\d+)(?:\\s+(\\d+)\\s+R)?")).match(dict);
  if (!m.hasMatch()) return s;
  qsizetype length = m.captured(1).toLongLong();
  if (m.capturedLength(2) > 0) {
    const qsizetype at = ObjectAt(text, int(length), m.captured(2).toInt());
    if (at < 0) return s;
    const auto v = QRegularExpression(QStringLiteral("obj\\s+(\\d+)")).match(text, at);
    if (!v.hasMatch() || v.capturedStart() != text.indexOf(QStringLiteral("obj"), at)) return s;
    length = v.captured(1).toLongLong();
  }
  const auto begin = QRegularExpression(QStringLiteral("\\s*stream(\\r\\n|\\n)"))
                         .match(text, close, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption);
  if (!begin.hasMatch() || begin.capturedEnd() + length > pdf.size()) return s;
  s.dataAt = begin.capturedEnd();
  s.length = length;
  return s;
}

}  // namespace

namespace {

// Where the last definition of object `num gen` begins in the bytes; -1 when none.
qsizetype ObjectAtBytes(const QByteArray& pdf, int num, int gen) {
  const QByteArray head = QByteArray::number(num) + ' ' + QByteArray::number(gen) + " obj";
  for (qsizetype at = pdf.lastIndexOf(head); at >= 0; at = at > 0 ? pdf.lastIndexOf(head, at - 1) : -1)
    if (at == 0 || !std::isdigit(static_cast<unsigned char>(pdf.at(at - 1)))) return at;
  return -1;
}

// Where the part of the file the update needs begins: the first font naming a ToUnicode map or
// the first map, whichever comes first; -1 when no font names one.
qsizetype UpdateRegionStart(const QByteArray& pdf) {
  static const QByteArray kRef("/ToUnicode");
  qsizetype from = pdf.indexOf(kRef);
  if (from < 0) return -1;
  for (qsizetype at = from; at >= 0; at = pdf.indexOf(kRef, at + kRef.size())) {
    qsizetype i = at + kRef.size();
    while (i < pdf.size() && std::isspace(static_cast<unsigned char>(pdf.at(i)))) ++i;
    qsizetype j = i;
    while (j < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(j)))) ++j;
    const int num = pdf.mid(i, j - i).toInt();
    while (j < pdf.size() && std::isspace(static_cast<unsigned char>(pdf.at(j)))) ++j;
    qsizetype k = j;
    while (k < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(k)))) ++k;
    const int gen = pdf.mid(j, k - j).toInt();
    const qsizetype obj = ObjectAtBytes(pdf, num, gen);
    if (obj >= 0) from = std::min(from, obj);
  }
  // Back to the start of the object the first reference stands in.
  const qsizetype objStart = pdf.lastIndexOf(" obj", from);
  const qsizetype lineStart = objStart < 0 ? 0 : pdf.lastIndexOf('\n', objStart);
  return lineStart < 0 ? 0 : lineStart;
}

// The update for `part`, the end of a file of `fileSize` bytes (`endsWithNewline` its last
// byte): every object read must lie in `part`. *complete false when a map named there could not
// be read in it.
QByteArray UpdateOf(const QByteArray& part, qsizetype fileSize, bool endsWithNewline, const Rename& rename,
                    bool* complete) {
  *complete = true;
  const QString text = QString::fromLatin1(part);
  const qsizetype trailer = text.lastIndexOf(QStringLiteral("trailer"));
  const auto start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$")).match(text);
  if (trailer < 0 || !start.hasMatch() || start.capturedStart() < trailer) return {};
  const qsizetype open = text.indexOf(QStringLiteral("<<"), trailer);
  const qsizetype close = open < 0 ? -1 : DictEnd(part, open);
  if (close < 0) return {};
  const QString dict = text.mid(open, close - open);
  const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(dict);
  const auto root = QRegularExpression(QStringLiteral("/Root\\s+\\d+\\s+\\d+\\s+R")).match(dict);
  if (!size.hasMatch() || !root.hasMatch()) return {};

  // Each map once, however many fonts name it.
  QMap<QPair<int, int>, QByteArray> renamed;
  const QRegularExpression ref(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+(\\d+)\\s+R"));
  QSet<QPair<int, int>> seen;
  for (auto it = ref.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const QPair<int, int> key{m.captured(1).toInt(), m.captured(2).toInt()};
    if (seen.contains(key)) continue;
    seen.insert(key);
    const PdfStream s = StreamOf(part, text, key.first, key.second);
    if (s.dataAt < 0) {
      // Missing here, or filtered: only the whole file tells which.
      if (ObjectAt(text, key.first, key.second) < 0) *complete = false;
      continue;
    }
    bool changed = false;
    const QByteArray map = RenameCMap(part.mid(s.dataAt, s.length), rename, &changed);
    if (changed) renamed.insert(key, map);
  }
  if (renamed.isEmpty()) return {};

  QByteArray out;
  if (!endsWithNewline) out += '\n';
  QMap<QPair<int, int>, qsizetype> offsets;
  for (auto it = renamed.cbegin(); it != renamed.cend(); ++it) {
    offsets.insert(it.key(), fileSize + out.size());
    out += QByteArray::number(it.key().first) + ' ' + QByteArray::number(it.key().second) + " obj\n<< /Length " +
           QByteArray::number(it.value().size()) + " >>\nstream\n" + it.value() + "\nendstream\nendobj\n";
  }
  const qsizetype xref = fileSize + out.size();
  out += "xref\n";
  for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
    out += QByteArray::number(it.key().first) + " 1\n" +
           QByteArray::number(it.value()).rightJustified(10, '0') + ' ' +
           QByteArray::number(it.key().second).rightJustified(5, '0') + " n \n";
  out += "trailer\n<< /Size " + size.captured(1).toLatin1() + ' ' + root.captured(0).toLatin1();
  for (const char* key : {"/Info\\s+\\d+\\s+\\d+\\s+R", "/ID\\s*\\[[^\\]]*\\]"}) {
    const auto m = QRegularExpression(QString::fromLatin1(key)).match(dict);
    if (m.hasMatch()) out += ' ' + m.captured(0).toLatin1();
  }
  out += " /Prev " + start.captured(1).toLatin1() + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace

QByteArray RenamePdfUpdate(const QByteArray& pdf, const Rename& rename) {
  const qsizetype from = UpdateRegionStart(pdf);
  if (from < 0) return {};
  const bool newline = pdf.endsWith('\n');
  bool complete = true;
  // The region is a view of the file's own bytes, not a copy.
  const QByteArray part = QByteArray::fromRawData(pdf.constData() + from, pdf.size() - from);
  QByteArray update = UpdateOf(part, pdf.size(), newline, rename, &complete);
  if (!complete && from > 0) update = UpdateOf(pdf, pdf.size(), newline, rename, &complete);
  return update;
}

QByteArray RenamePdf(const QByteArray& pdf, const Rename& rename) {
  const QByteArray update = RenamePdfUpdate(pdf, rename);
  return update.isEmpty() ? pdf : pdf + update;
}

}  // namespace pdftextmap
