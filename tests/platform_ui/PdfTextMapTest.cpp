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

// A file of pages (filler standing for their content), a font naming its ToUnicode map, the
// map, and the trailer; the map before or after the font, pages between them or not.
QByteArray PtmFile(bool mapFirst, int fillerBetween) {
  const QByteArray map = kHead + "1 beginbfchar\n<0003> <2F2F>\nendbfchar\n" + kTail;
  const QByteArray mapObj = "5 0 obj\n<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map +
                            "\nendstream\nendobj\n";
  const QByteArray fontObj = "4 0 obj\n<< /Type /Font /ToUnicode 5 0 R >>\nendobj\n";
  const QByteArray filler = "3 0 obj\n<< /Length 10 >>\nstream\n" + QByteArray(200000, 'x') + "\nendstream\nendobj\n";
  QByteArray pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + filler;
  pdf += mapFirst ? mapObj : fontObj;
  for (int i = 0; i < fillerBetween; ++i) pdf += filler;
  pdf += mapFirst ? fontObj : mapObj;
  pdf += "xref\n0 6\ntrailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n12345\n%%EOF\n";
  return pdf;
}

TEST(PdfTextMapTest, TheUpdateReadsOnlyTheEndOfTheFileAndPointsAtItsOwnBytes) {
  for (const bool mapFirst : {false, true})
    for (const int between : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "map first " << mapFirst << ", pages between " << between);
      const QByteArray pdf = PtmFile(mapFirst, between);
      const QByteArray update = pdftextmap::RenamePdfUpdate(pdf, PtmIdeograph);
      ASSERT_FALSE(update.isEmpty());
      EXPECT_EQ(pdftextmap::RenamePdf(pdf, PtmIdeograph), pdf + update);
      EXPECT_TRUE(update.contains("<0003> <5DE5>"));
      // The appended map's cross-reference entry gives its place in the whole file.
      const QByteArray whole = pdf + update;
      const qsizetype xref = update.indexOf("xref\n5 1\n");
      ASSERT_GE(xref, 0);
      const qsizetype at = update.mid(xref + 9, 10).toLongLong();
      EXPECT_EQ(whole.mid(at, 7), QByteArray("5 0 obj"));
      EXPECT_EQ(whole.lastIndexOf("5 0 obj"), at);
      EXPECT_TRUE(update.contains("/Prev 12345"));
    }
  // Nothing to rename, or no map at all: no update.
  EXPECT_TRUE(pdftextmap::RenamePdfUpdate(PtmFile(false, 0), [](char32_t c) { return c; }).isEmpty());
  EXPECT_TRUE(pdftextmap::RenamePdfUpdate("%PDF-1.4\ntrailer\n<< /Size 1 /Root 1 0 R >>\nstartxref\n9\n%%EOF\n",
                                          PtmIdeograph)
                  .isEmpty());
}

}  // namespace
