#pragma once
#include <QString>

// The one way a text from a user, a file or a record enters SQL text: quotes doubled.
// SqlEsc gives the escaped body (for code that writes the surrounding quotes itself, as in
// "Where Code='" + SqlEsc(code) + "'"); SqlStr gives the complete quoted literal. Doubling is
// all the quoting there is because both engines read a backslash in a literal as an ordinary
// character: the server's sessions are set so whatever its configuration (PgBackend).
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

// The body of a LIKE pattern matching text literally under ESCAPE '\' (no quotes doubled).
inline QString LikePatternBody(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar ch : text) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) out += QLatin1Char('\\');
    out += ch;
  }
  return out;
}

// "<field> like '%<text>%' ESCAPE '\'" with the text found literally.
inline QString LikeContains(const QString& field, const QString& text) {
  return field + QStringLiteral(" like ") + SqlStr(QLatin1Char('%') + LikePatternBody(text) + QLatin1Char('%')) +
         QStringLiteral(" ESCAPE '\\'");
}
