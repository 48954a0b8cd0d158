#include "grid/mdlGridCsv.h"

#include <QFile>
#include <QStringList>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"

namespace {

QString GridCsvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

namespace sysdlgexport {

QString GridCsvText(FlexGrid* grid) {
  QString out;
  if (!grid) return out;
  QList<int> cols;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (!grid->ColHidden(c)) cols << c;
  for (int r = 0; r < grid->Rows(); ++r) {
    // Of the fixed rows only the caption row (the last one) is a header.
    if (r < grid->FixedRows() - 1) continue;
    QStringList fields;
    for (int c : cols) fields << GridCsvField(grid->TextMatrix(r, c));
    out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}

bool ExportGridCsv(FlexGrid* grid, const QString& strTitle) {
  if (!grid) return false;
  const QString path = GetSaveFileName(strTitle, QStringLiteral("CSV 文件(*.csv)|*.csv"), QString(),
                                       strTitle + QStringLiteral(".csv"), 1, QStringLiteral("csv"));
  if (path.isEmpty()) return false;
  QFile file(path);
  QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + GridCsvText(grid).toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    MsgBox(QStringLiteral("导出失败：") + path + QStringLiteral("\r") + file.errorString(), vbExclamation);
    return false;
  }
  file.close();
  MsgBox(QStringLiteral("已导出到：") + path, vbInformation);
  return true;
}

}  // namespace sysdlgexport
