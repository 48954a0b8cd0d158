#pragma once
// Lets GoogleTest print Qt values readably (UTF-8) in failure messages. Included by every
// test file through the test programs' precompiled header.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toUtf8().constData() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  for (int i = 0; i < l.size(); ++i) *os << (i ? ", " : "") << '"' << l[i].toUtf8().constData() << '"';
  *os << ']';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "QByteArray(" << b.toHex().constData() << ')'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
  if (v.isNull()) *os << "Null(" << v.typeName() << ')';
  else *os << v.typeName() << '(' << v.toString().toUtf8().constData() << ')';
}
QT_END_NAMESPACE
