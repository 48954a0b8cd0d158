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

// A table or column name that may stand in SQL text unquoted: letters (any script), digits and
// "_", not starting with a digit, 1 to 128 characters. Names read from settings, files or
// records are joined into statements only when they pass.
inline bool IsPlainSqlName(const QString& name) {
  if (name.isEmpty() || name.size() > 128 || name.at(0).isDigit()) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
  return true;
}
