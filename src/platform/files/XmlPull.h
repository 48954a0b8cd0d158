#pragma once
// A small pull reader for the large XML parts of a workbook (a sheet's cells, its shared
// texts): UTF-8 bytes read from a device a chunk at a time and handed out as views, with no
// object per element, attribute or text. It knows what those parts use: elements (a prefix
// before ':' is dropped from names), attributes in single or double quotes, the five named
// entities and character references, CDATA, comments, processing instructions and a DOCTYPE
// (skipped, its entities not taken). Line ends are read as the XML rules say ("\r\n" and a lone
// "\r" become "\n"). A UTF-16 part (with its byte-order mark) is read as UTF-8. End tags must
// match their start tags and the document must end with its root closed; anything else is an
// error (Error() says where), after which Next() keeps returning Invalid.
//
//   XmlPull xml(&device);
//   while (xml.Next() != XmlPull::EndDocument && !xml.HasError()) ...
#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace qxfiles {

class XmlPull {
 public:
  enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };

  explicit XmlPull(QIODevice* in);

  Token Next();
  bool HasError() const { return !error_.isEmpty(); }
  QString Error() const { return error_; }
  // Whether the device failed to give its bytes (as opposed to bytes that are no XML).
  bool ReadFailed() const { return readFailed_; }

  // Of the current start or end element: its name without a prefix.
  std::string_view Name() const { return name_; }
  bool NameIs(std::string_view local) const { return name_ == local; }
  // An attribute of the current start element by its name as written (with its prefix, if
  // any), entities resolved into *scratch when it has any; false when absent.
  bool Attr(std::string_view name, std::string_view* value, std::string* scratch) const;
  // The current characters, entities resolved and line ends normalised, appended to *out (an
  // entity XML does not define is an error).
  void AppendText(std::string* out);
  // Skips to the end of the current start element (its children with it).
  bool SkipElement();
  // The texts inside the current start element, read to its end: all of them, or (whole =
  // false) only those in <t> elements outside <rPh> (a rich text's runs without its phonetic
  // hints). A child element is an error when childrenAllowed is false.
  bool ReadElementText(std::string* out, bool childrenAllowed = true);
  bool ReadRichText(std::string* out);

 private:
  // Reads until at least `need` bytes lie past pos_; false when the part ends first.
  bool more(size_t need);
  // The offset from pos_ of the '>' that ends the markup starting there (from `from` on),
  // outside quoted values and, for a DOCTYPE's subset, outside brackets; npos when there is none.
  size_t tagEnd(size_t from, bool subset);
  bool fail(const QString& what);
  Token startTag();

  QIODevice* in_;
  QStringDecoder utf16_;
  bool started_ = false;
  bool atEnd_ = false;
  bool readFailed_ = false;
  std::string buf_;
  size_t pos_ = 0;
  qint64 consumed_ = 0;  // bytes dropped from the front of buf_ (for error positions)
  QString error_;

  std::string_view name_;
  std::string_view tag_;   // the start tag's text after its name, for Attr
  std::string_view text_;  // the current characters as written
  bool cdata_ = false;
  bool pendingEnd_ = false;  // a self-closing element's end comes next
  std::vector<std::string> open_;
  size_t depth_ = 0;
  bool rootSeen_ = false;
};

}  // namespace qxfiles
