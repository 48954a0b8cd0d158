// The readers of files users bring on arbitrary bytes: text decoding and CSV parsing, and the
// same bytes as a CSV file, an .xls compound file and an .xlsx zip through the import's reader.
#include <QFile>

#include "FuzzInput.h"
#include "platform/files/WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString notice;
  QList<QStringList> rows;
  int openLine = 0;
  qxfiles::ParseCsvChecked(qxfiles::DecodeTextBytes(bytes, &notice), &rows, &openLine);
  for (const QStringList& row : rows)
    for (const QString& field : row) qxfiles::CsvFieldText(field);
  for (const char* ext : {"csv", "xls", "xlsx"}) {
    const QString path = FuzzFile(data, size, ext);
    if (path.isEmpty()) continue;
    QStringList names;
    QString error;
    qxfiles::ReadSheetRows(path, 0, &names, [](int, QStringList&&) { return true; }, &error, &notice);
    qxfiles::WorkbookData book;
    qxfiles::ReadWorkbook(path, &book, &error);
    QFile::remove(path);
  }
  return 0;
}
