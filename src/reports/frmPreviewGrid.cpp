// The report window's grid print (report kind 1000), its picture print and the sheet's
// pop-up entries.
#include <QImage>
#include <QMenu>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesignView.h"
#include "reports/mdlGridPrint.h"
#include "reports/mdlSheetAids.h"

// A false result makes BuildRptData fail, so PrintPreviewEx sets mbFillFailed and
// tbPreview_ButtonClick then refuses to print or export.
bool frmPreview::ImportGridToSheet() {
  return mdlGridPrint::ImportGridToSheet(*ExcelRpt, mGrid.data(), mdicParms, mstrTitle);
}

QString frmPreview::MergeText(const QString& sText) { return mdlGridPrint::MergeText(sText); }

void frmPreview::SetPrintPicture(const QImage& picChart, qint32 lWidth, qint32 lHeight) {
  Q_UNUSED(lWidth);
  Q_UNUSED(lHeight);
  mPicChart = picChart;
  // A null image switches picture printing off again, and the next PrintPreviewEx goes back to
  // filling from data.
  mbPrintPicture = !picChart.isNull();
}

void frmPreview::PrintPicture(bool PreviewMode, qint32 lOpentype, const QImage& picChart) {
  if (!mdlGridPrint::LayPicture(*ExcelRpt, picChart))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("图片文件") + mdlGridPrint::PictureFile() + QStringLiteral("不能写入"));
  if (lOpentype != 0) {
    ExcelRpt->SetDesignMode(true);
    return;
  }
  ExcelRpt->SetPreviewMode(PreviewMode);
  ExcelRpt->SetDesignMode(false);
  ExcelRpt->Redraw();
}

void frmPreview::AddSheetPopupItems() {
  if (ExcelRpt->PopupItems().isEmpty()) mdlSheetAids::AddPopupItems(*ExcelRpt);
  // The design view shows the entries on a right click.
  if (!grdDesign || grdDesign->contextMenuPolicy() == Qt::CustomContextMenu) return;
  // The policy also marks the menu as connected: a second call returns above, so one right click
  // never opens two menus.
  grdDesign->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdDesign, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu* menu = mdlSheetAids::BuildPopupMenu(*ExcelRpt, grdDesign);
    // popup returns at once, so the menu cannot be freed here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scroll area Qt gives this position in viewport coordinates, hence the mapping through
    // the viewport.
    menu->popup(grdDesign->viewport()->mapToGlobal(pos));
  });
}
