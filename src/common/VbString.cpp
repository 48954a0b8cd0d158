// VB string functions, 1-based. Where VB raises "invalid procedure call" for a start below 1
// or a negative length, these clamp instead: they also run inside SQLite functions, where an
// exception must not pass.
#include "common/Vb.h"

namespace vb {

namespace {
Qt::CaseSensitivity vbStrCase(int compare) {
  return compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}
}  // namespace

QString Mid(const QString& s, int start, int length) {
  if (start < 1) start = 1;
  if (start > s.size()) return QString();
  if (length < 0) return s.mid(start - 1);
  return s.mid(start - 1, length);
}

QString Left(const QString& s, int length) { return length <= 0 ? QString() : s.left(length); }

QString Right(const QString& s, int length) { return length <= 0 ? QString() : s.right(length); }

int InStr(int start, const QString& s1, const QString& s2, int compare) {
  if (start < 1) start = 1;
  if (s1.isEmpty()) return 0;
  if (start > s1.size()) return 0;
  if (s2.isEmpty()) return start;
  return int(s1.indexOf(s2, start - 1, vbStrCase(compare))) + 1;
}

int InStr(const QString& s1, const QString& s2, int compare) { return InStr(1, s1, s2, compare); }

int InStrRev(const QString& s1, const QString& s2, int start, int compare) {
  if (s1.isEmpty()) return 0;
  if (start == -1 || start == 0) start = int(s1.size());
  if (start < 0 || start > s1.size()) return 0;
  if (s2.isEmpty()) return start;
  // The match has to end at or before position start.
  const int from = start - int(s2.size());
  if (from < 0) return 0;
  return int(s1.lastIndexOf(s2, from, vbStrCase(compare))) + 1;
}

QString LTrim(const QString& s) {
  int b = 0;
  while (b < s.size() && s[b] == u' ') ++b;
  return s.mid(b);
}

QString RTrim(const QString& s) {
  int e = int(s.size());
  while (e > 0 && s[e - 1] == u' ') --e;
  return s.left(e);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Replace(const QString& s, const QString& find, const QString& with, int compare) {
  if (find.isEmpty()) return s;
  QString r = s;
  return r.replace(find, with, vbStrCase(compare));
}

QStringList Split(const QString& s, const QString& delimiter) {
  if (s.isEmpty()) return {};
  if (delimiter.isEmpty()) return {s};
  return s.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }
QString Space(int n) { return n > 0 ? QString(n, u' ') : QString(); }
QString String(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

}  // namespace vb
