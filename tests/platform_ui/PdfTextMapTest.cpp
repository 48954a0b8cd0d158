// Renaming the entries of a PDF's ToUnicode map: single entries, linear ranges and listed
// ranges are read alike, only the entries renamed change, and a map that cannot be read or
// needs no change is given back as it was.
#include <gtest/gtest.h>

#include "platform/ui/PdfTextMap.h"

namespace {

const QByteArray kHead =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
const QByteArray kTail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// 工's radical to 工, 页's to 页; everything else stays.
char32_t PtmIdeograph(char32_t c) { return c == 0x2F2F ? 0x5DE5 : c == 0x2EDA ? 0x9875 : c; }

TEST(PdfTextMapTest, RenamesSingleAndRangedEntries) {
  const struct {
    const char* sections;
    const char* expected;  // the single entries written, or "" when the map stays as it was
  } cases[] = {
      {"1 beginbfchar\n<0003> <2F2F>\nendbfchar\n", "<0003> <5DE5>\n"},
      {"1 beginbfrange\n<0001> <0003> <2F2E>\nendbfrange\n", "<0001> <2F2E>\n<0002> <5DE5>\n<0003> <2F30>\n"},
      {"2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<5458> <2F2F> <0041> <2EDA> ]\nendbfrange\n"
       "1 beginbfchar\n<0010> <D840DC00>\nendbfchar\n",
       "<0000> <0000>\n<0001> <5458>\n<0002> <5DE5>\n<0003> <0041>\n<0004> <9875>\n<0010> <D840DC00>\n"},
      {"1 beginbfchar\n<0003> <5DE5>\nendbfchar\n", ""},            // nothing to rename
      {"1 beginbfchar\n<0003> <2F2F>\n", ""},                        // a section that does not end
      {"1 beginbfrange\n<0003> <0001> <2F2F>\nendbfrange\n", ""},   // a range running backwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sections);
    const QByteArray map = kHead + c.sections + kTail;
    bool changed = true;
    const QByteArray out = pdftextmap::RenameCMap(map, PtmIdeograph, &changed);
    const QByteArray expected = QByteArray(c.expected);
    EXPECT_EQ(changed, !expected.isEmpty());
    if (expected.isEmpty()) {
      EXPECT_EQ(out, map);
    } else {
      const int n = int(expected.count('\n'));
      EXPECT_EQ(out, kHead + QByteArray::number(n) + " beginbfchar\n" + expected + "endbfchar\n" + kTail);
    }
  }
}

}  // namespace
