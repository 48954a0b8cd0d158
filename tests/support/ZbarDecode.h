#pragma once
// Code pictures as a real reader sees them: zbarimg decodes a picture file. Tests that need it
// skip when zbarimg is missing, except on CI (CI=true), where its absence fails them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zbar {

// True when zbarimg is on the PATH.
bool Available();

// The data of the one symbol zbarimg finds in the file, as bytes (no character set
// conversion); symbology limits the search ("qrcode", "code128", "code39"; empty: any).
// Empty when nothing is found; *found tells an empty symbol from none.
QByteArray DecodeFile(const QString& path, const QString& symbology = {}, bool* found = nullptr);

// The same for a picture, written to a PNG file in a temporary folder first.
QByteArray Decode(const QImage& image, const QString& symbology = {}, bool* found = nullptr);

// The text of the symbol as plain zbarimg gives it (as a phone's scanner reads it): zbar
// decides the character set of byte segments itself.
QString DecodeText(const QImage& image, const QString& symbology = {}, bool* found = nullptr);

}  // namespace zbar

#define QX_REQUIRE_ZBAR()                                                          \
  do {                                                                             \
    if (!zbar::Available()) {                                                      \
      if (qgetenv("CI") == "true") FAIL() << "zbarimg is missing on CI";           \
      GTEST_SKIP() << "zbarimg is not installed";                                  \
    }                                                                              \
  } while (0)
