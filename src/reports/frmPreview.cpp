// The report window's set-up by its callers and its life cycle: loading, opening a template and
// carrying out the caller's choice (preview, design, direct print, export), unloading.
#include "reports/frmPreview.h"
#include "platform/os/clsPrint.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabBar>
#include <QTimer>
#include <memory>

#include "common/ErrorTrap.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/WaitCursor.h"
#include "system/ReportLink.h"
#include "system/mdlReg.h"

namespace {

const QString kPreviewSource = QStringLiteral("frmPreview");

// VB's vbCr, which the window's messages break their lines with.
const QString kCr = QStringLiteral("\r");

}  // namespace

frmPreview::frmPreview(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPreview"));
  ExcelRpt = new ReportSheet(this);
  ExcelRpt->setObjectName(QStringLiteral("ExcelRpt"));
  buildControls();
  buildDesignControls();
}

frmPreview::~frmPreview() {
  // The preview widget paints on the printer: it goes first.
  delete prvRpt;
  prvRpt = nullptr;
}

// ---- set-up ------------------------------------------------------------------------------

void frmPreview::Init(qint32 lPriViewType, const QString& sFileName, const QString& sDBSource, RecordsetPtr rs,
                      RecordsetPtr rsSub) {
  mlngViewType = lPriViewType;
  mstrFileName = sFileName;
  mstrDBSource = sDBSource;
  mrs = std::move(rs);
  mrsSub = std::move(rsSub);
  mlngLoaded = 0;
  mbDesignTouched = false;
  mlngDirectToPrint = 0;
  mlngExportExcel = 0;
  mbPrintPicture = false;
  mbPrinted = false;
}

void frmPreview::SetExportExcel(qint32 lngExportExcel, const QString& strExcelFile) {
  mlngExportExcel = lngExportExcel;
  mstrExcelFile = strExcelFile;
}

void frmPreview::AddParm(const QString& sKey, const QVariant& sValue) {
  mdicParms.insert(sKey.toLower(), sValue);
}

void frmPreview::SetParms(const QVariantMap& dicParms, const QString& strTitle, FlexGrid* grid) {
  mdicParms = dicParms;
  mstrTitle = strTitle;
  mGrid = grid;
}

void frmPreview::SetDatabaseSource(const QString& sDBSource) { ExcelRpt->SetConnection(sDBSource); }

void frmPreview::SetDataRSSub(RecordsetPtr rsSub2, RecordsetPtr rsSub3) {
  mrsSub2 = std::move(rsSub2);
  mrsSub3 = std::move(rsSub3);
}

void frmPreview::SetRecordset(RecordsetPtr rs) { ExcelRpt->Bind(std::move(rs)); }

void frmPreview::SetMainSubRecordSet(RecordsetPtr rsMain, RecordsetPtr rsSub) {
  ExcelRpt->BindMainDetail(std::move(rsMain), std::move(rsSub));
}

// ---- life cycle --------------------------------------------------------------------------

bool frmPreview::runsHidden() const {
  return mlngExportExcel == 1 || (mlngDirectToPrint != 0 && mlngViewType == 0);
}

// Showing the window loads it. An export or a direct print loads without ever showing it, so
// that neither flashes the window; it then unloads itself.
void frmPreview::setVisible(bool visible) {
  if (visible && mlngLoaded == 0 && !mbLoading) {
    Form_Load();
    if (mbGoesUnseen) return;
  }
  QDialog::setVisible(visible);
}

void frmPreview::Form_Load() {
  mbLoading = true;
  mbGoesUnseen = false;
  mbUnloaded = false;
  ResumeNext([&] { Timer1->stop(); });
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
  ResumeNext([&] { AddSheetPopupItems(); });
  ResumeNext([&] { OpenRptFile(mstrFileName, mlngViewType, false); });
  mlngLoaded = 1;
  ResumeNext([&] { LoadPropDisp(mlngViewType); });
  mbLoading = false;
}

void frmPreview::OpenRptFile(const QString& sFileName, qint32 lOpentype, bool bReOpenFile) {
  Q_UNUSED(bReOpenFile);
  WaitCursor wait;
  ErrorTrap(
      kPreviewSource, QStringLiteral("OpenRptFile"),
      [&] {
        if (lOpentype == -1) lOpentype = tabRpt->currentIndex();
        AdjustRptChange(lOpentype);
        if (lOpentype == 1 && !designAskToSave()) return;
        if (sFileName.isEmpty()) return;
        if (!QFileInfo(sFileName).isFile()) {
          MsgBox(QStringLiteral("报表文件") + sFileName + QStringLiteral("不存在!") + kCr +
                     QStringLiteral("请拷贝相应的文件拷贝到报表格式目录下"),
                 vbInformation);
          return;
        }
        setMainSubCheck();
        const QString ext = QFileInfo(sFileName).suffix().toUpper();
        bool opened = false;
        if (ext == QLatin1String("TAB")) {
          opened = ExcelRpt->OpenTemplate(sFileName);
        } else if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX")) {
          opened = ExcelRpt->OpenWorkbook(sFileName, 0);
        } else {
          // Nothing else is a template: nothing is filled, printed or written.
          return;
        }
        if (!opened) {
          // A damaged template is named to the user, who could otherwise not tell why the
          // report stays empty.
          const QString reason = ExcelRpt->LastError();
          MsgBox(QStringLiteral("打开报表文件出错!") + kCr + sFileName + (reason.isEmpty() ? QString() : kCr + reason),
                 vbExclamation);
          RaiseError(10002, QStringLiteral("打开报表文件出错!"));
        }
        mstrFileName = sFileName;
        setMainSubCheck();
        ExcelRpt->SetConnection(mstrDBSource);
        // The template file is only read: the opened sheet is never written back to it.
        ExcelRpt->TakeSnapshot(mvRptBuf);
        PrintPreviewEx(false, lOpentype);
        // A report whose data could not be laid in is neither written nor printed.
        if (mbFillFailed) return;
        if (mlngExportExcel == 1) {
          bool unload = false;
          if (ExcelRpt->ExportWorkbook(mstrExcelFile)) {
            if (MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbYesNo | vbQuestion) ==
                vbYes) {
              Shell::ShellOpen(mstrExcelFile);
              mbDesignTouched = false;
              unload = true;
            }
          } else {
            MsgBox(QStringLiteral("导出文件") + mstrExcelFile + QStringLiteral("失败！") + kCr + ExcelRpt->LastError(),
                   vbExclamation);
          }
          if (unload) {
            // The window was never shown: it goes once the question is answered.
            mbGoesUnseen = true;
            QTimer::singleShot(0, this, [this] {
              if (!mbUnloaded) done(QDialog::Accepted);
            });
            return;
          }
          // 否, or a file that could not be written: the window stays with the filled report.
          mlngExportExcel = 0;
          RefreshPreview();
          return;
        }
        if (lOpentype == 0 && mlngDirectToPrint != 0) {
          if (ExcelRpt->PrinterName().isEmpty()) ExcelRpt->SetPrinterName(clsPrint::Instance().CurrentPrinterName());
          if (!ExcelRpt->Print()) {
            MsgBox(QStringLiteral("没有可用的打印机，报表未能打印！"), vbExclamation);
            // The window stays, showing what could not be printed.
            mlngDirectToPrint = 0;
            RefreshPreview();
            return;
          }
          mbPrinted = true;
          mbGoesUnseen = true;
          QDialog::setVisible(false);
          Timer1->start();
        }
      },
      QString::number(tabRpt->currentIndex()));
}

void frmPreview::Timer1_Timer() {
  if (mlngDirectToPrint == 1 && mlngLoaded == 1 && mlngViewType == 0) {
    Timer1->stop();
    if (!mbUnloaded) done(QDialog::Accepted);
  }
}

int frmPreview::exec() {
  if (mlngLoaded == 0 && !mbLoading) Form_Load();
  if (mbGoesUnseen) {
    Timer1->stop();
    if (!mbUnloaded) done(QDialog::Accepted);
    return result();
  }
  return QDialog::exec();
}

void frmPreview::done(int r) {
  // A save that failed or was cancelled keeps the window and its edits.
  if (!designAskToSave()) return;
  Form_Unload();
  QDialog::done(r);
}

void frmPreview::Form_Unload() {
  if (mbUnloaded) return;
  mbUnloaded = true;
  Timer1->stop();
  if (!mbGoesUnseen) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  mbDesignTouched = false;
}

// ---- the main/detail check box -----------------------------------------------------------

void frmPreview::setMainSubCheck() {
  mbSettingCheck = true;
  chkMainSub->setChecked(ExcelRpt->UserValue(1, 1) == 1);
  mbSettingCheck = false;
}

void frmPreview::chkMainSub_Click() {
  if (mbSettingCheck || mlngLoaded != 1) return;
  MsgBox(QStringLiteral("对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！"),
         vbOKOnly | vbExclamation);
  ExcelRpt->SetUserValue(1, 1, 1, 1, chkMainSub->isChecked() ? 1 : 0);
}

// ---- registration ------------------------------------------------------------------------

namespace mdlRpt {

void InstallReportWindow() {
  mdlReport::SetReportWindowFactory([] { return std::make_unique<frmPreview>(); });
}

}  // namespace mdlRpt
