// Dates and Singles of an Access file read from the bytes a row stores: the library's own text
// of a date before 1900 or in the year 9999 is no date, and of a Single carries digits the
// Single does not hold.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QtEndian>

#include <cmath>
#include <limits>

#include "platform/files/AccessFile.h"

using namespace qxfiles;

namespace {

QByteArray AsvDouble(double d) {
  QByteArray b(8, '\0');
  qToLittleEndian(d, b.data());
  return b;
}

QByteArray AsvFloat(float f) {
  QByteArray b(4, '\0');
  qToLittleEndian(f, b.data());
  return b;
}

}  // namespace

TEST(AccessStoredValues, DatesReadAsStoredBeforeAndAfterTheLibrarysRange) {
  // Stored days since 1899-12-30; before it the whole part counts back and the fraction is
  // still the time of day.
  const struct {
    double stored;
    const char* expected;  // empty: Null
  } cases[] = {
      {0.0, "1899-12-30 00:00:00"},
      {-1.25, "1899-12-29 06:00:00"},
      {-36522.0, "1800-01-01 00:00:00"},
      {-304324.375, "1066-10-14 09:00:00"},
      {46371.5625, "2026-12-15 13:30:00"},
      {2958465.999988426, "9999-12-31 23:59:59"},
      {2958466.0, ""},  // past 9999-12-31
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = AsvDouble(c.stored);
    const QVariant v = AccessStoredDate(bytes.constData(), bytes.size());
    if (*c.expected == '\0') {
      EXPECT_TRUE(v.isNull()) << c.stored;
      continue;
    }
    ASSERT_EQ(v.typeId(), QMetaType::QDateTime) << c.stored;
    EXPECT_EQ(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QLatin1String(c.expected)) << c.stored;
  }
  EXPECT_TRUE(AccessStoredDate(AsvDouble(1.0).constData(), 4).isNull());
}

TEST(AccessStoredValues, ASingleComesAsTheNumberItsDigitsShow) {
  const struct {
    float stored;
    double expected;
  } cases[] = {
      {0.15f, 0.15}, {0.1f, 0.1}, {-2.5f, -2.5}, {123.45f, 123.45}, {16777216.0f, 16777216.0},
      {3.4028235e38f, 3.4028235e38}, {1e-30f, 1e-30}, {0.0f, 0.0},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = AsvFloat(c.stored);
    const QVariant v = AccessStoredSingle(bytes.constData(), bytes.size());
    ASSERT_EQ(v.typeId(), QMetaType::Double) << c.expected;
    EXPECT_EQ(v.toDouble(), c.expected);  // exactly: 0.15, not 0.15000000596046448
  }
  EXPECT_TRUE(AccessStoredSingle(AsvFloat(std::numeric_limits<float>::infinity()).constData(), 4).isNull());
  EXPECT_TRUE(AccessStoredSingle(AsvFloat(std::nanf("")).constData(), 4).isNull());
  EXPECT_TRUE(AccessStoredSingle(AsvFloat(1.0f).constData(), 2).isNull());
}
