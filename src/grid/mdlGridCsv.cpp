/*
 * Turns a grid's visible columns into CSV, as a string or as a file the user picks. GridCsvText
 * and ExportGridCsv both take their columns from ExportColumns and their data cells from
 * GridCellValue, so they select the same rows and values. The first joins the fields itself, the
 * second hands the values to a sheet writer.
 */
#include "grid/mdlGridCsv.h"

#include <QDateTime>
#include <QStringList>

#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"

namespace sysdlgexport {

QList<int> ExportColumns(FlexGrid* grid) {
  QList<int> cols;
  if (!grid) return cols;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (!grid->ColHidden(c)) cols << c;
  return cols;
}

QVariant GridCellValue(FlexGrid* grid, int row, int col) {
  const QString text = grid->TextMatrix(row, col);
  if (text.isEmpty()) return {};
  const int type = grid->ColDataType(col);
  if (IsFlexNumberType(type)) {
    QString plain = text;
    plain.remove(u',');
    bool ok = false;
    const double d = plain.trimmed().toDouble(&ok);
    if (ok) return d;
  } else if (type == flexDTDate) {
    // The first pattern that fits the whole text wins; 2024-3-5 fits only the last. A midnight
    // time is dropped, so 2024-03-05 00:00:00 becomes a plain date.
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d", "yyyy-M-d"}) {
      const QDateTime dt = QDateTime::fromString(text.trimmed(), QString::fromLatin1(pattern));
      if (dt.isValid()) return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
    }
  }
  return text;
}

QString GridCsvText(FlexGrid* grid) {
  QString out;
  if (!grid) return out;
  const QList<int> cols = ExportColumns(grid);
  for (int r = 0; r < grid->Rows(); ++r) {
    // Of the fixed rows only the caption row (the last one) is a header.
    if (r < grid->FixedRows() - 1) continue;
    QStringList fields;
    for (int c : cols)
      fields << (r < grid->FixedRows() ? qxfiles::CsvField(grid->TextMatrix(r, c))
                                       : qxfiles::CsvValue(GridCellValue(grid, r, c)));
    out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}

bool ExportGridCsv(FlexGrid* grid, const QString& strTitle) {
  if (!grid) return false;
  const QString path = GetSaveFileName(strTitle, QStringLiteral("CSV 文件(*.csv)|*.csv"), QString(),
                                       strTitle + QStringLiteral(".csv"), 1, QStringLiteral("csv"));
  if (path.isEmpty()) return false;
  auto writer = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Csv);
  bool ok = writer->Open(path);
  const QList<int> cols = ExportColumns(grid);
  // With two fixed rows this starts at row 1, the header; with none, qMax keeps the start at 0 and
  // every row is data.
  for (int r = qMax(grid->FixedRows() - 1, 0); ok && r < grid->Rows(); ++r) {
    QVariantList row;
    for (int c : cols) row << (r < grid->FixedRows() ? QVariant(grid->TextMatrix(r, c)) : GridCellValue(grid, r, c));
    ok = writer->WriteRow(row);
  }
  // Commit runs only when the open and every row succeeded; an earlier failure goes straight to
  // the message.
  if (!ok || !writer->Commit()) {
    MsgBox(QStringLiteral("导出失败：") + writer->LastError(), vbExclamation);
    return false;
  }
  MsgBox(QStringLiteral("已导出到：") + path, vbInformation);
  return true;
}

}  // namespace sysdlgexport
