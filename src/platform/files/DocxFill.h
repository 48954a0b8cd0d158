#pragma once
// Filling a Word document (".docx") without Word: the zip of XML parts is read into memory,
// the main document, its headers and its footers are parsed into a light tree of ours, and
// placeholders are replaced and table rows copied in that tree; Save writes a new zip with the
// changed parts and every other part as it was.
//
// Word splits one typed "[Name]" over several runs as soon as spelling marks, a change of
// format or an edit touch part of it; placeholders are therefore found in the text of a whole
// paragraph and the replacement is written into the run where the placeholder begins, the
// rest of the placeholder cut out of the runs that held it.
//
// Text templates (".txt", ".rtf") are filled as text by the helpers at the end.
// Nothing throws: failures are false with *error.
#include <QByteArray>
#include <QString>
#include <memory>

namespace qxfiles {

struct DocxData;

// A package's entries are held inflated: a template inflating past these is refused.
constexpr qint64 kDocxMaxInflated = qint64(256) << 20;
// A parsed part takes many times its bytes.
constexpr qint64 kDocxMaxXmlPart = qint64(32) << 20;

class DocxDocument {
 public:
  DocxDocument();
  ~DocxDocument();
  DocxDocument(const DocxDocument&) = delete;
  DocxDocument& operator=(const DocxDocument&) = delete;

  // Reads the file; false with *error (naming the file) when it is not a Word document (no
  // word/document.xml, XML that does not parse or nests too deep) or inflates past the caps.
  bool Load(const QString& path, QString* error);
  // Writes the document to path through a temporary file beside it, replacing an existing one.
  bool Save(const QString& path, QString* error) const;

  // Replaces every occurrence of placeholder (letter case ignored) in the document, its
  // headers and its footers by value; the inserted text is not searched again, so a value that
  // holds its own placeholder is written once. Gives the number of occurrences replaced.
  int ReplaceAll(const QString& placeholder, const QString& value);

  // ---- the first table of the document (rows and columns count from 1) ----
  bool HasTable() const;
  int RowCount() const;
  // The columns of the table's grid; the most cells of a row when the table has no grid.
  int ColumnCount() const;
  // The cell's text without paragraph breaks, trimmed at both ends; "" outside the table.
  QString CellText(int row, int col) const;
  // Replaces the cell's text, keeping the look of its first paragraph and run. False outside
  // the table.
  bool SetCellText(int row, int col, const QString& text);
  // Inserts count copies of row `like` after row `after` (0 puts them first). False when
  // either row is outside the table.
  bool InsertRowCopies(int after, int like, int count);

  // The text of the document body, paragraphs and table rows one per line, cells separated by
  // tabs: what a reader sees, for checks.
  QString BodyText() const;

 private:
  std::unique_ptr<DocxData> d_;
};

// ---- text templates --------------------------------------------------------------------
// Replaces every occurrence of placeholder (letter case ignored) in text by value, the inserted
// text not searched again; gives the number replaced.
int ReplaceAllText(QString& text, const QString& placeholder, const QString& value);
// Text as it stands in an RTF file: "\", "{" and "}" escaped, characters beyond ASCII as
// "\uN?", line breaks as "\line".
QString RtfEscape(const QString& text);

// A text file read for filling: its text and how to write it back as it came (UTF-8 with or
// without a byte-order mark, or GB18030); RTF files keep their bytes one to one.
struct TextTemplate {
  QString text;
  enum class Encoding { Utf8, Utf8Bom, Gb18030, Latin1 } encoding = Encoding::Utf8;
};
bool LoadTextTemplate(const QString& path, bool rtf, TextTemplate* out, QString* error);
// Writes through a temporary file beside path, replacing an existing one.
bool SaveTextTemplate(const QString& path, const TextTemplate& tpl, QString* error);

}  // namespace qxfiles
