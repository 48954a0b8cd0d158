// Filling a template: the data step chosen by the report kind, the parameter cells, the
// sub-tables, the control's layout of the bound data and the dynamic pictures.
#include <QStringList>
#include <QTabBar>

#include "attach/mdlAttach.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "objects/mdlObjectUtil.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/WaitCursor.h"
#include "reports/frmPreview.h"
#include "reports/mdlRptCode.h"
#include "system/ProgressScope.h"
#include "system/mdlParm.h"

namespace {

const QString kFillSource = QStringLiteral("ExcelRpt");

// Report kinds kept in the user value of cell (1,1).
constexpr qint32 kKindMainDetail = 1;
constexpr qint32 kKindGridPrint = 1000;
constexpr qint32 kKindNoData1 = 1001;
constexpr qint32 kKindNoData3 = 1003;

// Cell role: a dynamic picture whose filled text is the picture's stored path.
constexpr qint32 kRoleDynamicPicture = 1005;

}  // namespace

void frmPreview::PrintPreviewEx(bool PreviewMode, qint32 lOpentype, bool IsAfterPrintPreview) {
  Q_UNUSED(IsAfterPrintPreview);
  ErrorTrap(kFillSource, QStringLiteral("PrintPreviewEx"), [&] {
    if (lOpentype == 1) {
      ExcelRpt->RestoreSnapshot(mvRptBuf);
      ExcelRpt->SetPreviewMode(false);
      ExcelRpt->SetDesignMode(true);
      return;
    }
    if (lOpentype != 0) return;
    mbFillFailed = false;
    if (mbPrintPicture) {
      PrintPicture(PreviewMode, lOpentype, mPicChart);
      return;
    }
    mMissingSubFields.clear();
    if (!BuildRptData()) {
      mbFillFailed = true;
      return;
    }
    ErrorTrap(kFillSource, QStringLiteral("CalcRptUserValue"), [&] { mdlRpt::CalcRptUserValue(*ExcelRpt, mdicParms); });
    BuildSubRptList();
    BuildSubRptOtherList();

    WaitCursor wait;
    ProgressScope progress(QStringLiteral("正在加载报表数据，请稍侯！"), 100);
    ExcelRpt->SetPreviewMode(PreviewMode);
    progress.SetPos(30);
    ExcelRpt->SetDesignMode(false);
    ExcelRpt->Fill();
    FillCodeCells();
    progress.SetPos(50);
    progress.Restart(QStringLiteral("正在设置报表格式，请稍候！"), 100);
    progress.SetPos(100);
  });
  // Closing, also after an error: the pages show what the sheet now holds.
  ResumeNext([&] { RefreshPreview(); });
}

bool frmPreview::BuildRptData() {
  bool copied = true;
  const bool ran = ErrorTrap(kFillSource, QStringLiteral("BuildRptData"), [&] {
    const qint32 kind = ExcelRpt->UserValue(1, 1);
    if (kind == kKindNoData1 || kind == kKindNoData3) return;
    if (kind == kKindGridPrint) {
      // A failed copy has been told to the user; the report is not filled further.
      copied = ImportGridToSheet();
      return;
    }
    BindRecordsets();
  });
  return ran && copied;
}

void frmPreview::BindRecordsets() {
  if (ExcelRpt->UserValue(1, 1) == kKindMainDetail && mrs) {
    // The control pads the detail band itself, so the caller's recordset keeps its rows.
    ExcelRpt->SetMinRows(ExcelRpt->UserValue(1, 2));
    ExcelRpt->BindMainDetail(mrs, mrsSub);
    return;
  }
  ExcelRpt->SetMinRows(0);
  ExcelRpt->Bind(mrsSub);
}

void frmPreview::FillCodeCells() {
  for (int r = 1; r <= ExcelRpt->RowCount(); ++r) {
    for (int c = 1; c <= ExcelRpt->ColumnCount(); ++c) {
      if (ExcelRpt->UserValue(r, c) != kRoleDynamicPicture) continue;
      const QString p = ExcelRpt->CellText(r, c);
      if (gParm.ImgSaveMode == 1) {
        if (!p.isEmpty())
          ExcelRpt->SetCellPictureFromAddress(mdlString::UrlEncodeUtf8(mdlDoc::GetHttpUrl(p)), r, c, true, false);
      } else if (!p.isEmpty()) {
        ExcelRpt->SetCellPicture(r, c, mdlDraw::LocateStoredFile(p), 2);
      }
      ExcelRpt->SetCellText(r, c, QString());
    }
  }
  mdlRpt::CalcRptQRCode(*ExcelRpt, mrsSub.get());
}

namespace mdlRpt {

void CalcRptUserValue(ReportSheet& sheet, const QVariantMap& parms) {
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (int c = 1; c <= sheet.ColumnCount(); ++c) {
      const QString s = sheet.UserString(r, c).toLower().trimmed();
      if (!s.isEmpty()) {
        if (!s.contains(QLatin1Char('|'))) {
          if (parms.contains(s)) sheet.SetCellText(r, c, vb::CStr(parms.value(s)));
        } else {
          QString joined;
          for (const QString& part : s.split(QLatin1Char('|')))
            if (parms.contains(part)) joined += vb::CStr(parms.value(part));
          sheet.SetCellText(r, c, joined);
        }
      }
      const QString t = sheet.CellRawText(r, c).toLower().trimmed();
      if (!t.isEmpty() && parms.contains(t)) sheet.SetCellText(r, c, vb::CStr(parms.value(t)));
    }
  }
}

}  // namespace mdlRpt
