#pragma once
// GBK text: pinyin initials, and files from old installations written in the Chinese code page.
#include <QByteArray>
#include <QString>

// Text to GBK bytes; characters GBK cannot hold become '?'.
QByteArray ToGbk(const QString& text);

// GBK bytes to text; byte sequences that are not GBK become U+FFFD.
QString FromGbk(const QByteArray& bytes);

// GB18030 bytes (which hold GBK) to text, the same way.
QString FromGb18030(const QByteArray& bytes);
