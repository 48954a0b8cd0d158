#pragma once
// The text a written PDF gives back to a reader's search and copy.
//
// Qt's PDF writer names each embedded glyph, in the font's ToUnicode map, by the lowest code
// point that the font maps to that glyph. CJK fonts share one glyph between an ideograph and
// its radical (工 and ⼯ U+2F2F, 页 and ⻚ U+2EDA, 户 and ⼾ U+2F3E) and between some full-width
// forms and other signs (～ and 〜 U+301C), and the radicals come first: a PDF of "员工" reads
// back as "员⼯", and a search for 员工 finds nothing. After the file is written, such names
// are replaced by the character that shares the glyph in the fonts the text was drawn with:
// the ideograph, or else the full-width form, which is what a user types.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <functional>

namespace pdftextmap {

// A name for a glyph: given the code point a ToUnicode map holds, the one to hold instead
// (the same code point when it stays).
using Rename = std::function<char32_t(char32_t)>;

// The characters that share glyphs in the fonts given (a font's fallback for Chinese text
// included).
class SharedGlyphs {
 public:
  explicit SharedGlyphs(const QList<QFont>& fonts);
  // For a code point that is neither an ideograph nor a full-width form: the ideograph (or
  // full-width form) drawn with the same glyph in the first font that maps both; otherwise the
  // code point itself.
  char32_t Printed(char32_t mapped) const;

 private:
  struct Face {
    QRawFont raw;
    QHash<quint32, char32_t> preferred;  // glyph -> the character a user types for it
  };
  QList<Face> faces;
};

// The ToUnicode CMap `cmap` with each entry that names one character renamed by `rename`, its
// entries written as single mappings; `cmap` itself when no entry changes (*changed false).
QByteArray RenameCMap(const QByteArray& cmap, const Rename& rename, bool* changed = nullptr);

// The PDF `pdf` with every unfiltered ToUnicode map renamed, the changed maps appended as an
// incremental update (the file's own bytes stay as written); `pdf` itself when no map changes
// or the file's layout is not one this reads (a cross-reference stream, a filtered map).
QByteArray RenamePdf(const QByteArray& pdf, const Rename& rename);

// What RenamePdf appends to `pdf`: the incremental update alone, empty when no map changes.
// Only the end of the file that holds the maps, the fonts naming them and the trailer is read
// as text, so that a large file (a long report) is not copied whole.
QByteArray RenamePdfUpdate(const QByteArray& pdf, const Rename& rename);

}  // namespace pdftextmap
