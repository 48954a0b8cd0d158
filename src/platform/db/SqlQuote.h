#pragma once
#include <QString>

// The one way a text from a user, a file or a record enters SQL text: quotes doubled.
// SqlEsc gives the escaped body (for code that writes the surrounding quotes itself, as in
// "Where Code='" + SqlEsc(code) + "'"); SqlStr gives the complete quoted literal.
inline QString SqlEsc(const QString& text) {
  QString s = text;
  s.replace(QLatin1Char('\''), QLatin1String("''"));
  return s;
}

inline QString SqlStr(const QString& text) {
  return QLatin1Char('\'') + SqlEsc(text) + QLatin1Char('\'');
}
