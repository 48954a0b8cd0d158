// The filled report leaves the window: the preview pages, the printer (its dialog through the
// modal seam), a PDF file and an .xlsx workbook.
#include <QAction>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "common/ErrorTrap.h"
#include "platform/os/Shell.h"
#include "platform/os/clsPrint.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "system/SysSetting.h"

namespace {

const QString kOutSource = QStringLiteral("frmPreview");

// The page the sheet prints on, for a printer or the preview's page device.
QPageLayout PvPageLayout(const ReportSheet& sheet) {
  const SheetPageSetup s = sheet.PageSetup();
  return QPageLayout(QPageSize(s.paper), s.orientation,
                     QMarginsF(s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin), QPageLayout::Point);
}

// The file name a report is offered under: the template's name. (Its dialog starts in the work
// folder's output folder, where the program's other exports start.)
QString PvDefaultName(const QString& templateFile, const QString& ext) {
  const QString base = QFileInfo(templateFile).completeBaseName();
  return (base.isEmpty() ? QStringLiteral("报表") : base) + QLatin1Char('.') + ext;
}

}  // namespace

void frmPreview::RefreshPreview() {
  // A window that goes unseen (an export, a direct print) draws no preview pages.
  if (!prvRpt || runsHidden()) return;
  mPrinter->setPageLayout(PvPageLayout(*ExcelRpt));
  prvRpt->updatePreview();
}

void frmPreview::paintPreview(QPrinter* printer) {
  ErrorTrap(kOutSource, QStringLiteral("paintPreview"), [&] {
    printer->setPageLayout(PvPageLayout(*ExcelRpt));
    ExcelRpt->Print(printer);
  });
}

void frmPreview::PrintReport() {
  ErrorTrap(kOutSource, QStringLiteral("PrintReport"), [&] {
    QPrinter printer(QPrinter::HighResolution);
    // The program's printer (never the user's system-wide choice changed), or the sheet's own.
    const bool hasPrinter = clsPrint::Instance().ApplyTo(&printer);
    if (hasPrinter && !ExcelRpt->PrinterName().isEmpty()) printer.setPrinterName(ExcelRpt->PrinterName());
    if (!hasPrinter) {
      MsgBox(clsPrint::NoPrinterText(), vbExclamation);
      return;
    }
    printer.setDocName(windowTitle());
    printer.setPageLayout(PvPageLayout(*ExcelRpt));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (ShowModal(&dialog) != QDialog::Accepted) return;
    if (!ExcelRpt->Print(&printer)) {
      MsgBox(QStringLiteral("报表打印失败！"), vbExclamation);
      return;
    }
    mbPrinted = true;
  });
}

QString frmPreview::ExportPdf() {
  QString written;
  ErrorTrap(kOutSource, QStringLiteral("ExportPdf"), [&] {
    const QString file =
        GetSaveFileName(QStringLiteral("导出PDF"), QStringLiteral("PDF 文件(*.pdf)|*.pdf"), gSet.DftPathOutput,
                        PvDefaultName(mstrFileName, QStringLiteral("pdf")), 1, QStringLiteral("pdf"));
    if (file.isEmpty()) return;
    if (!ExcelRpt->ExportPdf(file)) {
      MsgBox(QStringLiteral("导出文件") + file + QStringLiteral("失败！\r") + ExcelRpt->LastError(), vbExclamation);
      return;
    }
    written = file;
    mbPrinted = true;
  });
  return written;
}

QString frmPreview::ExportExcel() {
  QString written;
  ErrorTrap(kOutSource, QStringLiteral("ExportExcel"), [&] {
    const QString file =
        GetSaveFileName(QStringLiteral("导出Excel"), QStringLiteral("Excel 文件(*.xlsx)|*.xlsx"), gSet.DftPathOutput,
                        PvDefaultName(mstrFileName, QStringLiteral("xlsx")), 1, QStringLiteral("xlsx"));
    if (file.isEmpty()) return;
    if (!ExcelRpt->ExportWorkbook(file)) {
      MsgBox(QStringLiteral("导出文件") + file + QStringLiteral("失败！\r") + ExcelRpt->LastError(), vbExclamation);
      return;
    }
    written = file;
    if (MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbYesNo | vbQuestion) == vbYes)
      Shell::ShellOpen(file);
  });
  return written;
}

void frmPreview::tbPreview_ButtonClick(const QString& key) {
  // A report whose data could not be laid in leaves the window neither printed nor written.
  if (mbFillFailed && key != QLatin1String("Exit")) {
    MsgBox(QStringLiteral("报表数据没有填入，不能打印或导出。"), vbExclamation);
    return;
  }
  if (key == QLatin1String("Print")) {
    PrintReport();
  } else if (key == QLatin1String("ExportPdf")) {
    ExportPdf();
  } else if (key == QLatin1String("ExportExcel")) {
    ExportExcel();
  } else if (key == QLatin1String("Exit")) {
    done(QDialog::Rejected);
  }
}
