#include "platform/os/IniProfile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

#include "common/Gbk.h"

namespace IniProfile {

namespace {

// The file as lines, with what is needed to write it back the way it was.
struct IniText {
  QStringList lines;
  bool bom = false;
  QString eol = QStringLiteral("\n");
};

// The texts kept while a ReadOnceScope is alive.
struct ReadOnceState {
  QMutex mutex;
  int scopes = 0;
  QHash<QString, IniText> texts;
};

ReadOnceState& readOnce() {
  static ReadOnceState state;
  return state;
}

bool readIniFile(const QString& file, IniText* t);

// Reads the file; a missing file is an empty text. False when it exists but cannot be read.
bool loadIniText(const QString& file, IniText* t) {
  ReadOnceState& once = readOnce();
  QMutexLocker lock(&once.mutex);
  if (once.scopes == 0) {
    lock.unlock();
    return readIniFile(file, t);
  }
  const auto kept = once.texts.constFind(file);
  if (kept != once.texts.cend()) {
    *t = *kept;
    return true;
  }
  if (!readIniFile(file, t)) return false;
  once.texts.insert(file, *t);
  return true;
}

// The text now in the file, for the scope's readers.
void keepIniText(const QString& file, const IniText& t) {
  ReadOnceState& once = readOnce();
  QMutexLocker lock(&once.mutex);
  if (once.scopes > 0) once.texts.insert(file, t);
}

bool readIniFile(const QString& file, IniText* t) {
  QFile f(file);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  QString text;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    t->bom = true;
    text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    if (utf8.hasError()) text = FromGbk(bytes);
  }
  // CRLF only when every line feed has its carriage return. Lines split at the line end
  // itself, so a carriage return that ends a value in a file of LF lines (or that precedes
  // the CRLF) stays in the value and is written back as it was.
  const qsizetype lineFeeds = text.count(u'\n');
  if (lineFeeds > 0 && text.count(QLatin1String("\r\n")) == lineFeeds) t->eol = QStringLiteral("\r\n");
  t->lines = text.split(t->eol);
  if (!t->lines.isEmpty() && t->lines.back().isEmpty()) t->lines.removeLast();
  return true;
}

bool saveIniText(const QString& file, const IniText& t) {
  QString text;
  for (const QString& l : t.lines) {
    text += l;
    text += t.eol;
  }
  QByteArray bytes = text.toUtf8();
  if (t.bom) bytes.prepend("\xEF\xBB\xBF");
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return false;
  keepIniText(file, t);
  return true;
}

QString trimIniBlanks(const QString& s) {
  int b = 0, e = int(s.size());
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.mid(b, e - b);
}

// "[name]" lines. The name runs to the last "]".
bool iniSectionLine(const QString& line, QString* name) {
  const QString t = trimIniBlanks(line);
  if (!t.startsWith(u'[')) return false;
  int end = int(t.lastIndexOf(u']'));
  if (end < 1) end = int(t.size());
  if (name) *name = trimIniBlanks(t.mid(1, end - 1));
  return true;
}

// "key=value" lines (a line without "=" is a key without a value).
bool iniKeyLine(const QString& line, QString* key, QString* value) {
  const QString t = trimIniBlanks(line);
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
  const int eq = int(t.indexOf(u'='));
  if (eq < 0) {
    *key = t;
    if (value) value->clear();
  } else {
    *key = trimIniBlanks(t.left(eq));
    if (value) *value = trimIniBlanks(t.mid(eq + 1));
  }
  return !key->isEmpty();
}

bool sameIniName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first header of the section, or -1.
int findIniSection(const QStringList& lines, const QString& section) {
  const QString wanted = trimIniBlanks(section);
  QString name;
  for (int i = 0; i < lines.size(); ++i)
    if (iniSectionLine(lines[i], &name) && sameIniName(name, wanted)) return i;
  return -1;
}

// One past the last line of the section whose header is at `header`.
int iniSectionEnd(const QStringList& lines, int header) {
  int i = header + 1;
  while (i < lines.size() && !iniSectionLine(lines[i], nullptr)) ++i;
  return i;
}

int findIniKey(const QStringList& lines, int header, const QString& key, QString* value) {
  const QString wanted = trimIniBlanks(key);
  const int end = iniSectionEnd(lines, header);
  QString k;
  for (int i = header + 1; i < end; ++i)
    if (iniKeyLine(lines[i], &k, value) && sameIniName(k, wanted)) return i;
  return -1;
}

// The stored value (quotes removed), or nothing when the key is missing.
std::optional<QString> lookupIniValue(const QString& file, const QString& section, const QString& key) {
  IniText t;
  if (!loadIniText(file, &t)) return std::nullopt;
  const int header = findIniSection(t.lines, section);
  if (header < 0) return std::nullopt;
  QString value;
  if (findIniKey(t.lines, header, key, &value) < 0) return std::nullopt;
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

// The value as written after "=". A line feed (with the carriage return before it) would end
// the line: each is written as a blank. A bare carriage return ends no line and is kept; a
// value ending in one is quoted, or its carriage return would read as part of a CRLF line end.
QString iniStoredValue(const QString& value) {
  QString v = value;
  v.replace(QLatin1String("\r\n"), QLatin1String("  ")).replace(u'\n', u' ');
  if (v.endsWith(u'\r')) v = u'"' + v + u'"';
  return v;
}

QString cutToBuffer(const QString& s, int bufferSize) {
  if (bufferSize <= 1) return QStringLiteral("");
  return s.size() > bufferSize - 1 ? s.left(bufferSize - 1) : s;
}

}  // namespace

ReadOnceScope::ReadOnceScope() {
  ReadOnceState& once = readOnce();
  QMutexLocker lock(&once.mutex);
  ++once.scopes;
}

ReadOnceScope::~ReadOnceScope() {
  ReadOnceState& once = readOnce();
  QMutexLocker lock(&once.mutex);
  if (--once.scopes == 0) once.texts.clear();
}

std::optional<QString> Find(const QString& file, const QString& section, const QString& key) {
  return lookupIniValue(file, section, key);
}

QString ReadString(const QString& file, const QString& section, const QString& key,
                   const QString& deflt, int bufferSize) {
  const std::optional<QString> v = lookupIniValue(file, section, key);
  return cutToBuffer(v ? *v : deflt, bufferSize);
}

bool WriteString(const QString& file, const QString& section, const QString& key,
                 const QString& value) {
  const QString k = trimIniBlanks(key);
  const QString sec = trimIniBlanks(section);
  if (k.isEmpty() || sec.isEmpty()) return false;
  const QString v = iniStoredValue(value);
  IniText t;
  if (!loadIniText(file, &t)) return false;
  const int header = findIniSection(t.lines, sec);
  if (header < 0) {
    t.lines << QStringLiteral("[%1]").arg(sec) << k + u'=' + v;
  } else {
    QString storedKey;
    const int at = findIniKey(t.lines, header, k, nullptr);
    if (at >= 0) {
      iniKeyLine(t.lines[at], &storedKey, nullptr);
      t.lines[at] = storedKey + u'=' + v;
    } else {
      // After the section's last non-blank line, so blank lines between sections stay.
      int insertAt = iniSectionEnd(t.lines, header);
      while (insertAt > header + 1 && trimIniBlanks(t.lines[insertAt - 1]).isEmpty()) --insertAt;
      t.lines.insert(insertAt, k + u'=' + v);
    }
  }
  return saveIniText(file, t);
}

bool DeleteKey(const QString& file, const QString& section, const QString& key) {
  IniText t;
  if (!loadIniText(file, &t)) return false;
  const int header = findIniSection(t.lines, section);
  if (header < 0) return true;
  const int at = findIniKey(t.lines, header, key, nullptr);
  if (at < 0) return true;
  t.lines.removeAt(at);
  return saveIniText(file, t);
}

bool DeleteSection(const QString& file, const QString& section) {
  IniText t;
  if (!loadIniText(file, &t)) return false;
  const int header = findIniSection(t.lines, section);
  if (header < 0) return true;
  const int end = iniSectionEnd(t.lines, header);
  t.lines.erase(t.lines.begin() + header, t.lines.begin() + end);
  return saveIniText(file, t);
}

bool CreateSection(const QString& file, const QString& section) {
  const QString sec = trimIniBlanks(section);
  if (sec.isEmpty()) return false;
  IniText t;
  if (!loadIniText(file, &t)) return false;
  if (findIniSection(t.lines, sec) >= 0) return true;
  t.lines << QStringLiteral("[%1]").arg(sec);
  return saveIniText(file, t);
}

int ReadInt(const QString& file, const QString& section, const QString& key, int deflt) {
  const std::optional<QString> v = lookupIniValue(file, section, key);
  if (!v || v->isEmpty()) return deflt;
  const QString& s = *v;
  int i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  quint32 n = 0;  // wraps like the 32-bit conversion of the Windows call
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) n = n * 10 + quint32(s[i].unicode() - u'0');
  return negative ? int(0u - n) : int(n);
}

QStringList Sections(const QString& file) {
  IniText t;
  QStringList out;
  if (!loadIniText(file, &t)) return out;
  QString name;
  for (const QString& l : t.lines)
    if (iniSectionLine(l, &name) && !name.isEmpty() && !out.contains(name, Qt::CaseInsensitive)) out << name;
  return out;
}

QStringList Keys(const QString& file, const QString& section) {
  IniText t;
  QStringList out;
  if (!loadIniText(file, &t)) return out;
  const int header = findIniSection(t.lines, section);
  if (header < 0) return out;
  const int end = iniSectionEnd(t.lines, header);
  QString k;
  for (int i = header + 1; i < end; ++i)
    if (iniKeyLine(t.lines[i], &k, nullptr) && !out.contains(k, Qt::CaseInsensitive)) out << k;
  return out;
}

}  // namespace IniProfile
