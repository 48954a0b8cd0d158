// Reading scanned texts without a data file: pasted lists, weighing labels and the units of
// pack codes.
#include <gtest/gtest.h>

#include "bills/OrderScan.h"

namespace {

using mdlJxc::ParseScanList;
using mdlJxc::ScanSeparator;

QString ScanListText(const mdlJxc::ScanList& list) {
  QStringList out;
  for (const mdlJxc::ScanEntry& e : list.entries) out << e.code + QLatin1Char(':') + QString::number(e.amount);
  return out.join(QLatin1Char('|'));
}

TEST(ScanParse, ListsSplitAtEveryLineEndAndTheChosenSeparator) {
  struct Case {
    const char* text;
    const char* sep;
    const char* entries;
  };
  const Case cases[] = {
      {"A", "Tab键", "A:1"},
      {"A\nB\t2\r\nA\t5", "Tab键", "A:1|B:2|A:5"},
      // Lines pasted on this system end in LF alone; a scanner sends CR.
      {"A\nB\rC\r\n", "Tab键", "A:1|B:1|C:1"},
      // With the comma chosen, a Tab belongs to the code.
      {"A\t5", "逗号", "A\t5:1"},
      {"A,5\n B , 2.5 ", "逗号", "A:5|B:2.5"},
      // Empty lines (an Enter on an empty box) are no entries.
      {"", "Tab键", ""},
      {"\n  \r\n", "Tab键", ""},
      // A stored separator other than the two choices is looked for as it stands.
      {"A;3", ";", "A:3"},
  };
  for (const Case& c : cases) {
    const mdlJxc::ScanList list = ParseScanList(QString::fromUtf8(c.text), ScanSeparator(QString::fromUtf8(c.sep)));
    EXPECT_EQ(ScanListText(list), QString::fromUtf8(c.entries)) << c.text;
    EXPECT_EQ(list.badLine, 0) << c.text;
  }
}

TEST(ScanParse, ABadQuantityStopsTheListAtItsLine) {
  struct Case {
    const char* text;
    const char* entries;
    int badLine;
    const char* badText;
    const char* rest;
  };
  const Case cases[] = {
      {"A\t2\nB\tx\nC", "A:2", 2, "x", "B\tx\nC"},
      {"A\t", "", 1, "", "A\t"},
      {"\nA\t1\r\nB\t1.2.3", "A:1", 3, "1.2.3", "B\t1.2.3"},
  };
  for (const Case& c : cases) {
    const mdlJxc::ScanList list = ParseScanList(QString::fromUtf8(c.text), QStringLiteral("\t"));
    EXPECT_EQ(ScanListText(list), QString::fromUtf8(c.entries)) << c.text;
    EXPECT_EQ(list.badLine, c.badLine) << c.text;
    EXPECT_EQ(list.badText, QString::fromUtf8(c.badText)) << c.text;
    EXPECT_EQ(list.rest, QString::fromUtf8(c.rest)) << c.text;
  }
}

TEST(ScanParse, OnlyACodeAsLongAsThePatternIsAWeighingLabel) {
  struct Case {
    const char* code;
    const char* pattern;
    bool label;
    const char* goods;
    double amount, money;
  };
  const Case cases[] = {
      {"2100123002505", "FFWWWWWNNNNNC", true, "00123", 2.50, 0},
      {"2100123012345", "", true, "00123", 12.34, 0},
      {"2100777001005", "FFWWWWWEEEEEC", true, "00777", 0, 1.00},
      // A goods code typed into the box is no label, whatever its characters 3 to 7 are.
      {"0012345", "FFWWWWWNNNNNC", false, "", 0, 0},
      {"210012300250", "FFWWWWWNNNNNC", false, "", 0, 0},
      {"21001230025051", "FFWWWWWNNNNNC", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    mdlJxc::WeighLabel w;
    EXPECT_EQ(mdlJxc::ParseWeighLabel(QString::fromLatin1(c.code), QString::fromLatin1(c.pattern), w), c.label) << c.code;
    if (!c.label) continue;
    EXPECT_EQ(w.code, QString::fromLatin1(c.goods)) << c.code;
    EXPECT_DOUBLE_EQ(w.amount, c.amount) << c.code;
    EXPECT_DOUBLE_EQ(w.money, c.money) << c.code;
  }
}

TEST(ScanParse, PackCodesCountTheirUnitsByLengthAndPrefix) {
  struct Case {
    const char* code;
    double anti, exIn, exOut;
    const char* group;
  };
  const Case cases[] = {
      {"12345678", 48, 48, 48, ""},
      {"92345678", 48, 20, 48, ""},
      {"82345678", 48, 48, 20, ""},
      {"123456789", 96, 0, 0, ""},
      {"1100000001", 12, 36, 36, ""},
      {"2100000001", 12, 36, 36, ""},
      {"1200000001", 12, 24, 24, ""},
      {"2200000001", 12, 24, 24, ""},
      {"3100000001", 12, 12, 12, ""},
      {"31000000011", 12, 0, 0, ""},
      {"912345678900", 0, 5, 5, ""},
      {"812345678900", 0, 12, 12, ""},
      {"812345678901", 0, 1, 1, "812345678900"},
      {"1234567", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const QString s = QString::fromLatin1(c.code);
    EXPECT_EQ(mdlJxc::PackQtyAnti(s), c.anti) << c.code;
    EXPECT_EQ(mdlJxc::PackQtyEx(s, true), c.exIn) << c.code;
    EXPECT_EQ(mdlJxc::PackQtyEx(s, false), c.exOut) << c.code;
    EXPECT_EQ(mdlJxc::PackGroupCode(s), QString::fromLatin1(c.group)) << c.code;
  }
}

}  // namespace
