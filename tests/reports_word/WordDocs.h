#pragma once
// Small Word documents written by the tests themselves: the XML of a body, written into a
// .docx beside the parts a document needs, and read back entry by entry.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace worddocs {

inline QString Esc(const QString& s) { return s.toHtmlEscaped(); }

// A run; bold gives it properties of its own, as Word does when part of a word is formatted.
inline QString Run(const QString& text, bool bold = false) {
  return QStringLiteral("<w:r>") + (bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString()) +
         QStringLiteral("<w:t xml:space=\"preserve\">") + Esc(text) + QStringLiteral("</w:t></w:r>");
}
// A paragraph of runs, each piece its own run (alternately plain and bold).
inline QString Para(const QStringList& pieces) {
  QString runs;
  for (int i = 0; i < pieces.size(); ++i) runs += Run(pieces[i], i % 2 == 1);
  return QStringLiteral("<w:p>") + runs + QStringLiteral("</w:p>");
}
// A table: each row a list of cell texts; a cell text is split into runs at "|"; one starting
// with "*" is one bold run.
inline QString Table(const QList<QStringList>& rows) {
  QString xml = QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid>");
  const int cols = rows.isEmpty() ? 0 : int(rows[0].size());
  for (int i = 0; i < cols; ++i) xml += QStringLiteral("<w:gridCol w:w=\"1500\"/>");
  xml += QStringLiteral("</w:tblGrid>");
  for (const QStringList& r : rows) {
    xml += QStringLiteral("<w:tr>");
    for (const QString& c : r)
      xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/></w:tcPr>") +
             (c.startsWith(QLatin1Char('*')) ? QStringLiteral("<w:p>") + Run(c.mid(1), true) + QStringLiteral("</w:p>")
                                             : Para(c.split(QLatin1Char('|')))) +
             QStringLiteral("</w:tc>");
    xml += QStringLiteral("</w:tr>");
  }
  return xml + QStringLiteral("</w:tbl>");
}

inline QByteArray Document(const QString& body) {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>") +
          body + QStringLiteral("<w:sectPr/></w:body></w:document>"))
      .toUtf8();
}

inline bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdCreate)) return false;
  for (const auto& [name, bytes] : entries) {
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) return false;
    f.write(bytes);
    f.close();
  }
  zip.close();
  return zip.getZipError() == 0;
}

// A .docx with the body, an optional header part and extra parts kept as they are.
inline bool WriteDocx(const QString& path, const QString& body, const QString& headerBody = {},
                      const QList<QPair<QString, QByteArray>>& extra = {}) {
  QList<QPair<QString, QByteArray>> entries;
  entries << qMakePair(
      QStringLiteral("[Content_Types].xml"),
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                 "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                 "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
                 "</Types>"));
  entries << qMakePair(QStringLiteral("_rels/.rels"),
                       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                  "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
  entries << qMakePair(QStringLiteral("word/document.xml"), Document(body));
  if (!headerBody.isEmpty())
    entries << qMakePair(QStringLiteral("word/header1.xml"),
                         (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                         "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                                         "main\">") +
                          headerBody + QStringLiteral("</w:hdr>"))
                             .toUtf8());
  entries << extra;
  return WriteZip(path, entries);
}

// One entry of a zip; empty when missing.
inline QByteArray ReadEntry(const QString& path, const QString& name) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name)) return {};
  QuaZipFile f(&zip);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline QStringList EntryNames(const QString& path) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdUnzip)) return {};
  return zip.getFileNameList();
}

}  // namespace worddocs
