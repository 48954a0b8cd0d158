/*
 * Runs ParseBarCodeByMode over patterns in which W marks the positions of the item code, N the
 * quantity and E the money, while F and C positions are skipped.
 */
#include <gtest/gtest.h>

#include "lists/mdlBarCode.h"
#include "system/mdlParm.h"

using namespace mdlSystem;

// Quantity and money are read in hundredths: 00150 gives 1.5 and 12345 gives 123.45. A field that
// is cut short or not numeric gives 0, but the code is still returned.
TEST(BarCodeTest, PatternsSplitTheCode) {
  struct Case {
    const char* mode;
    const char* barCode;
    const char* code;
    double quantity;
    double money;
  } cases[] = {
      {"", "2101234001509", "01234", 1.5, 0},  // empty: the default pattern
      {"FFWWWWWNNNNNC", "2101234001509", "01234", 1.5, 0},
      {"FFWWWWWEEEEEC", "2101234123459", "01234", 0, 123.45},
      {"FWWWWWWNNNNNC", "2012345000107", "012345", 0.1, 0},
      {"FFWWWWWNNNNNEEEEEC", "210123400250123459", "01234", 2.5, 123.45},
      {"FFWWWWWEEEEENNNNNC", "210123412345002509", "01234", 2.5, 123.45},
      {"FFWWWWWNNNNNC", "21012", "012", 0, 0},                        // shorter than the pattern
      {"FFWWWWWNNNNNC", "2101234001509999", "01234", 1.5, 0},         // longer: extra ignored
      {"FFWWWWWNNNNNC", "21ABCDEX1234C", "ABCDE", 0, 0},              // quantity not digits
      {"ffwwwwwnnnnnc", "2101234001509", "", 0, 0},                   // letters compared exactly
  };
  for (const Case& c : cases) {
    gParm.StrBarCodeMode = QString::fromLatin1(c.mode);
    QString code = "old";
    // Starting at -1 and "old" shows that all three outputs are overwritten even when nothing
    // matches.
    double quantity = -1, money = -1;
    ParseBarCodeByMode(QString::fromLatin1(c.barCode), code, quantity, money);
    EXPECT_EQ(code, c.code) << c.mode << " " << c.barCode;
    EXPECT_DOUBLE_EQ(quantity, c.quantity) << c.mode << " " << c.barCode;
    EXPECT_DOUBLE_EQ(money, c.money) << c.mode << " " << c.barCode;
  }
  gParm.StrBarCodeMode.clear();
  QString code;
  double q = 0, m = 0;
  ParseBarCodeByMode("x", code, q, m);
  EXPECT_EQ(gParm.StrBarCodeMode, kDftBarCodeMode);  // the default is kept
  // The pattern is a global and would otherwise carry over into later tests.
  ResetParmGlobals();
}
