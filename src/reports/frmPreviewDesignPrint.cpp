// The design mode's printing commands: the print preview of the template as it stands in the
// designer, the page set-up and the printer set-up.
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"

namespace {

QPageLayout PdpLayout(const SheetPageSetup& s) {
  return QPageLayout(QPageSize(s.paper), s.orientation,
                     QMarginsF(s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin), QPageLayout::Point);
}

}  // namespace

void frmPreview::designPrintPreview() {
  // The preview shows the template as it stands in the designer, filled; afterwards the
  // designer holds the unfilled template again, so that a save never stores the filled report.
  QVariant design;
  ExcelRpt->TakeSnapshot(design);
  const bool modified = ExcelRpt->IsModified();
  PrintPreviewEx(true, 0);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PdpLayout(ExcelRpt->PageSetup()));
  QPrintPreviewDialog dlg(&printer, this);
  dlg.setObjectName(QStringLiteral("dlgPrintPreview"));
  dlg.setWindowTitle(QStringLiteral("启序打印预览"));
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { ExcelRpt->Print(p); });
  ShowModal(&dlg);
  ExcelRpt->RestoreSnapshot(design);
  ExcelRpt->SetPreviewMode(false);
  ExcelRpt->SetDesignMode(true);
  ExcelRpt->SetModified(modified);
}

void frmPreview::designPageSetup() {
  SheetPageSetup setup = ExcelRpt->PageSetup();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PdpLayout(setup));
  QPageSetupDialog dlg(&printer, this);
  if (ShowModal(&dlg) != QDialog::Accepted) return;
  const QPageLayout layout = printer.pageLayout();
  const QMarginsF m = layout.margins(QPageLayout::Point);
  setup.paper = layout.pageSize().id();
  setup.orientation = layout.orientation();
  setup.leftMargin = m.left();
  setup.topMargin = m.top();
  setup.rightMargin = m.right();
  setup.bottomMargin = m.bottom();
  ExcelRpt->SetPageSetup(setup);
}

void frmPreview::designPrinterSetup() {
  QPrinter printer(QPrinter::HighResolution);
  if (!ExcelRpt->PrinterName().isEmpty()) printer.setPrinterName(ExcelRpt->PrinterName());
  QPrintDialog dlg(&printer, this);
  if (ShowModal(&dlg) != QDialog::Accepted) return;
  ExcelRpt->SetPrinterName(printer.printerName());
}
