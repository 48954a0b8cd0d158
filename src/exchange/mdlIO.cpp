/*
 * Writes list grids to workbook or CSV files and converts workbooks between formats. WriteGridFile
 * is the core: it picks the columns, writes a caption row, fills the rows from a recordset or from
 * the grid's own cells, and commits only when no write has failed. The three export procedures put
 * dialogs around the writing, then offer to open the result or report and log the failure. Each
 * runs its body as a lambda inside ErrorTrap, so an early return leaves only the lambda and the
 * progress display is still switched off afterwards.
 */
#include "exchange/mdlIO.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "grid/mdlGridCsv.h"
#include "exchange/dlgExport.h"
#include "platform/db/Recordset.h"
#include "platform/files/clsExcel.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace {

const QString kIoSource = QStringLiteral("mdlIO");
// Serves both ways: WriteGridFile compares grid cells with this text to find masked columns, then
// writes the same text in place of the field's value.
const QString kIoMasked = QStringLiteral("*********");

const QString kIoAskOpenFile = QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！");
const QString kIoAskOpenFolder = QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！");

// Binary fields and invalid date-times become empty cells. A date-time at exactly midnight is
// reduced to its date, so 00:00:00.000 loses the time part while 08:30 is passed on unchanged.
QVariant IoFieldValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QByteArray: return {};
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return {};
      return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : v;
    }
    default: return v;
  }
}

void IoOfferFile(const QString& path) {
  if (MsgBox(kIoAskOpenFile, vbYesNo | vbQuestion) == vbYes) Shell::ShellOpen(path);
}

void IoOfferFolder(const QString& path) {
  if (MsgBox(kIoAskOpenFolder, vbYesNo | vbQuestion) == vbYes) Shell::ShellOpen(QFileInfo(path).absolutePath());
}

void IoReportFailure(const QString& procedure, const QString& error) {
  mdlFile::WriteErrorLog(kIoSource, procedure, QString(), error);
  MsgBox(QStringLiteral("导出失败！\r") + error, vbExclamation);
}

}  // namespace

namespace mdlIO {

using sysdlgexport::ExportColumns;
using sysdlgexport::GridCellValue;

bool WriteGridFile(FlexGrid* grid, Recordset* rs, const QString& path, qxfiles::SheetFileKind kind,
                   const QString& sheetName, QString* error) {
  QString dummy;
  // From here on error can be written through without a null check, whatever the caller passed.
  if (!error) error = &dummy;
  if (!grid) {
    *error = QStringLiteral("没有可导出的表格");
    return false;
  }
  const QList<int> cols = ExportColumns(grid);
  // The third argument is the number of header rows, and it must agree with the header written
  // below: 1 when the grid has fixed rows, otherwise 0.
  auto writer = qxfiles::NewSheetWriter(kind, sheetName, grid->FixedRows() > 0 ? 1 : 0);
  if (!writer->Open(path)) {
    *error = writer->LastError();
    return false;
  }
  if (grid->FixedRows() > 0) {
    QVariantList header;
    // Only the last fixed row holds the captions written here; with two fixed rows that is row 1,
    // and row 0 is left out.
    for (int c : cols) header << grid->TextMatrix(grid->FixedRows() - 1, c);
    writer->WriteRow(header);
  }
  // Columns the window masks for this user stay masked in the file.
  QList<bool> masked;
  for (int c : cols) {
    // A grid without data rows starts at false, so nothing counts as masked then. Otherwise one
    // cell that differs from the mask is enough to clear the flag for its column.
    bool all = grid->Rows() > grid->FixedRows();
    for (int r = grid->FixedRows(); all && r < grid->Rows(); ++r) all = grid->TextMatrix(r, c) == kIoMasked;
    masked << all;
  }

  bool ok = true;
  if (rs) {
    // Maps each exported column to a field index through the column key, ignoring case. A column
    // with no key or no matching field keeps -1 and gets empty cells; if several fields match, the
    // last one wins.
    QList<int> fieldOf;
    for (int c : cols) {
      int f = -1;
      const QString key = grid->ColKey(c);
      for (int i = 0; !key.isEmpty() && i < rs->FieldCount(); ++i)
        if (rs->Fields(i) && rs->Fields(i)->Name().compare(key, Qt::CaseInsensitive) == 0) f = i;
      fieldOf << f;
    }
    ProgressScope progress(QStringLiteral("正在导出数据"), rs->RecordCount());
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    QVariantList row;
    // One pass over the list's own query; the window keeps its page and current row.
    const bool read = rs->ForEachRow([&](const QVariantList& values) {
      row.clear();
      for (int i = 0; i < cols.size(); ++i)
        row << (masked[i] ? QVariant(kIoMasked)
                          : fieldOf[i] >= 0 && fieldOf[i] < values.size() ? IoFieldValue(values[fieldOf[i]]) : QVariant());
      ok = writer->WriteRow(row);
      progress.Step();
      // Lets the window repaint at most about every 200 ms, and only from the GUI thread. User
      // input is held back so that no click or key press can start another action while the
      // recordset is being read.
      if (sinceEvents.elapsed() > 200 && QThread::currentThread() == qApp->thread()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceEvents.restart();
      }
      return ok;
    });
    // A failed read takes its message from the recordset. When a row could not be written and no
    // message is set yet, the check after both branches takes the writer's message instead.
    if (!read) {
      ok = false;
      *error = rs->LastError();
    }
  } else {
    // Without a recordset only the rows present in the grid are written, and the loop stops at the
    // first row the writer refuses.
    ProgressScope progress(QStringLiteral("正在导出数据"), grid->Rows() - grid->FixedRows());
    QVariantList row;
    for (int r = grid->FixedRows(); ok && r < grid->Rows(); ++r) {
      row.clear();
      for (int c : cols) row << GridCellValue(grid, r, c);
      ok = writer->WriteRow(row);
      progress.Step();
    }
  }
  if (!ok) {
    if (error->isEmpty()) *error = writer->LastError();
    return false;  // the writer removes its temporary file
  }
  if (!writer->Commit()) {
    *error = writer->LastError();
    return false;
  }
  return true;
}

void ProcExport(QWidget* frm, FlexGrid* grid, const QString& strCaption, Recordset* rs) {
  ErrorTrap(kIoSource, QStringLiteral("ProcExport"), [&] {
    dlgExport dlg(frmMain::Widget());
    dlg.Init(1, frm, strCaption);
    ShowModal(&dlg);
    // Any result other than 1 ends the export without a message.
    if (dlg.mRet != 1) return;
    const QString path = dlg.TargetPath();
    QString error;
    bool ok = false;
    switch (dlg.mlngExportType) {
      case dlgExport::kExcel: {
        {
          // The inner block ends the wait cursor before the question about opening the file
          // appears.
          WaitCursor wait;
          ok = WriteGridFile(grid, rs, path, qxfiles::SheetFileKind::Xlsx, strCaption, &error);
        }
        if (ok) IoOfferFile(path);
        break;
      }
      case dlgExport::kCsv:
        ok = WriteGridFile(grid, rs, path, qxfiles::SheetFileKind::Csv, strCaption, &error);
        if (ok) IoOfferFolder(path);
        break;
      case dlgExport::kAccess: {
        CopyReport report;
        // ExportTables can return false with an empty error when it has already shown its own
        // message; that case leaves quietly below instead of reaching IoReportFailure.
        ok = ExportTables(frm, path, &error, &report);
        if (ok) IoOfferFolder(path);
        else if (error.isEmpty()) return;  // told the user already
        break;
      }
      default: return;
    }
    if (!ok) IoReportFailure(QStringLiteral("ProcExport"), error);
  });
  frmMain::SetProgressOff(QString());
}

void ProcExportExcel(QWidget* frm, FlexGrid* grid) {
  ErrorTrap(kIoSource, QStringLiteral("ProcExportExcel"), [&] {
    const QString title = frm ? frm->windowTitle() : QString();
    QString path = GetSaveFileName(QString(), QStringLiteral("Excel 文件(*.xlsx)|*.xlsx"), gSet.DftPathOutput,
                                   title + QStringLiteral(".xlsx"), 1, QStringLiteral("xlsx"));
    if (path.isEmpty() || !grid) return;
    // Forces the .xlsx extension, replacing only the last suffix: "list.2.csv" becomes
    // "list.2.xlsx" and "list" becomes "list.xlsx".
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
      path = QFileInfo(path).absolutePath() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx");
    QString error;
    bool ok = false;
    {
      WaitCursor wait;
      ok = WriteGridFile(grid, nullptr, path, qxfiles::SheetFileKind::Xlsx, title, &error);
      // The row height is read from the first data row, so the formatting step needs at least one.
      // If the workbook cannot be reopened, the export still counts as done, just without the
      // formatting.
      if (ok && grid->Rows() > grid->FixedRows()) {
        // Every written row gets the height of the grid's first data row.
        clsExcel book;
        if (book.OpenExcelBook(path, false)) {
          // The row number is handed on as a qint16, whose largest value is 32767. In a grid of
          // 40000 rows the later rows are written but not formatted.
          const int lastRow = qMin(grid->Rows(), 32767);
          // The column count is kept between 1 and 26: a grid of 40 columns passes 26.
          book.SetCellColorEx(1, 1, 1, lastRow, qMin(qMax(grid->Cols(), 1), 26));
          book.SetRowHeight(1, 1, qint16(lastRow), grid->RowHeight(grid->FixedRows()));
          // Failing to save the formatting does count as a failed export, unlike failing to reopen
          // the workbook.
          ok = book.CloseExcel(true);
          if (!ok) error = book.LastError();
        }
      }
    }
    if (!ok) {
      IoReportFailure(QStringLiteral("ProcExportExcel"), error);
      return;
    }
    IoOfferFile(path);
  });
  frmMain::SetProgressOff(QString());
}

QList<QVariantList> ColumnLayout(FlexGrid* grid, int col, int perRow) {
  QList<QVariantList> rows;
  if (!grid || col < 0) return rows;
  if (perRow < 1) perRow = 1;
  QVariantList current;
  for (int j = grid->FixedRows(); j < grid->Rows(); ++j) {
    // The empty value is the gap column after each cell, so three grid values take up six places
    // before trimming.
    current << GridCellValue(grid, j, col) << QVariant();
    // The break follows the grid's row index, not a count of values. With one fixed row, perRow 3
    // and data rows 1 to 7, the sheet rows hold 3, 3 and 1 values; with two fixed rows the first
    // sheet row would hold only grid rows 2 and 3.
    if (j % perRow == 0) {
      rows << current;
      current.clear();
    }
  }
  if (!current.isEmpty()) rows << current;
  // Drops the trailing gap and any empty values before it, so [a, empty, b, empty] becomes [a,
  // empty, b]. Gaps between values stay, and a row left with nothing still keeps its place.
  for (QVariantList& r : rows)
    while (!r.isEmpty() && !r.last().isValid()) r.removeLast();
  return rows;
}

void ProcExportColumn(QWidget* frm, FlexGrid* grid, const QString& strCaption) {
  ErrorTrap(kIoSource, QStringLiteral("ProcExportColumn"), [&] {
    if (!grid) return;
    dlgInput* input = dlgInput::Default();
    input->Init(9, grid->Tag());
    input->cmbField->clear();
    const int captionRow = grid->FixedRows() - 1;
    // Each entry reads "key|caption". The key comes first because the chosen column is found again
    // by the text before the first bar.
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
      input->cmbField->addItem(grid->ColKey(c) + u'|' + (captionRow >= 0 ? grid->TextMatrix(captionRow, c) : QString()));
    input->RegLoadCmbField();
    input->txtEdit->setText(QStringLiteral("3"));
    ShowModal(input);
    if (input->mRet != 1) {
      input->Unload();
      return;
    }
    const QString entry = input->cmbField->currentText();
    const int col = grid->ColIndex(entry.section(u'|', 0, 0));
    // The entry is rounded to a whole number, so 2.6 gives 3; zero and negative numbers give 1.
    int perRow = int(std::lround(vb::Val(input->txtEdit->text())));
    if (perRow <= 0) perRow = 1;
    // The column and the count have been copied out by now, so the input dialog can be unloaded
    // before the export dialog opens.
    input->Unload();
    if (col < 0) {
      MsgBox(QStringLiteral("请选择要导出的字段！"), vbExclamation);
      return;
    }

    dlgExport dlg(frmMain::Widget());
    dlg.Init(1, frm, strCaption);
    ShowModal(&dlg);
    if (dlg.mRet != 1) return;
    const QString path = dlg.TargetPath();
    QString error;
    // The CSV branch passes the whole grid to WriteGridFile; the chosen column and count per row
    // play no part in it.
    if (dlg.mlngExportType == dlgExport::kCsv) {
      if (!WriteGridFile(grid, nullptr, path, qxfiles::SheetFileKind::Csv, strCaption, &error)) {
        IoReportFailure(QStringLiteral("ProcExportColumn"), error);
        return;
      }
      IoOfferFolder(path);
      return;
    }
    if (dlg.mlngExportType != dlgExport::kExcel) {
      MsgBox(QStringLiteral("单列导出只能导出为 Excel 或 CSV 文件！"), vbExclamation);
      return;
    }
    WaitCursor wait;
    auto writer = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, strCaption, 0);
    bool ok = writer->Open(path);
    // After the first failed write the remaining rows are skipped and Commit is not reached, so
    // LastError still describes that failure.
    for (const QVariantList& row : ColumnLayout(grid, col, perRow))
      if (ok) ok = writer->WriteRow(row);
    if (ok) ok = writer->Commit();
    if (!ok) {
      IoReportFailure(QStringLiteral("ProcExportColumn"), writer->LastError());
      return;
    }
    IoOfferFile(path);
  });
  frmMain::SetProgressOff(QString());
}

QString ConvertedFileName(const QString& strFileName, const QString& strType) {
  const QFileInfo info(strFileName);
  const QString suffix = info.suffix();
  // The extra 1 removes the dot. "a.b.xls" keeps the stem "a.b", and a name without a suffix is
  // kept whole.
  const QString stem = suffix.isEmpty() ? strFileName : strFileName.left(strFileName.size() - suffix.size() - 1);
  // Only "xls", in any case, selects .xls; every other type, even an empty one, gives .xlsx.
  return stem + (strType.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".xls")
                                                                                  : QStringLiteral(".xlsx"));
}

bool ConvertExcelFile(const QString& strFileName, const QString& strType) {
  const QString target = ConvertedFileName(strFileName, strType);
  const bool toXls = strType.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
  const QString filter = toXls ? QStringLiteral("xls") : QStringLiteral("xlsx");
  QString output;
  // The output folder is the source's own folder, because ConvertedFileName expects the result
  // beside the source.
  const int code = Shell::RunProcess(QStringLiteral("soffice"),
                                     {QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                                      QStringLiteral("--outdir"), QFileInfo(strFileName).absolutePath(), strFileName},
                                     120000, &output);
  // Success is judged by the target file being there, not by the exit code. Code -1 only decides
  // which message the user sees when it is absent.
  if (code == -1 && !QFileInfo::exists(target)) {
    MsgBox(QStringLiteral("正在打开的是新版本的 Excel 文件，需要安装 LibreOffice 才能转换。"), vbExclamation);
    return false;
  }
  if (!QFileInfo::exists(target)) {
    MsgBox(QStringLiteral("文件转化失败"), vbExclamation);
    return false;
  }
  return true;
}

void ProcNoOp(QWidget* frm, FlexGrid* grid) {
  Q_UNUSED(frm);
  Q_UNUSED(grid);
}

}  // namespace mdlIO
