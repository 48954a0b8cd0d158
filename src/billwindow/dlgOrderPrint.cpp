// Printing and exporting the bill through its report template: the checks, the data and
// parameters handed to the report window, the template chosen in cmbFile and the size-matrix
// lines.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QScopeGuard>

#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcPrint.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "rights/mdlRights.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

const QString kPrintSource = QStringLiteral("dlgOrder");

enum : qint32 { kPrintPreview = 0, kPrintDesign = 1, kPrintExcel = 2, kPrintWord = 3 };

// The box layout that holds w, searched below layout.
QBoxLayout* prLayoutOf(QLayout* layout, QWidget* w) {
  if (!layout) return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(w) >= 0) return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* found = prLayoutOf(layout->itemAt(i)->layout(), w)) return found;
  return nullptr;
}

// The size columns of the line grid: from the first column whose title begins with "尺码" to
// the one before "SizeEx" (to the last column without one). None when no title begins so.
std::pair<int, int> prSizeColumns(FlexGrid* grid) {
  if (grid->Rows() < 1) return {-1, -2};
  int first = -1;
  for (int c = grid->FixedCols(); c < grid->Cols() && first < 0; ++c)
    if (grid->TextMatrix(0, c).startsWith(QStringLiteral("尺码"))) first = c;
  if (first < 0) return {-1, -2};
  const int sizeEx = grid->ColIndex(QStringLiteral("SizeEx"));
  return {first, sizeEx > first ? sizeEx - 1 : grid->Cols() - 1};
}

}  // namespace

void dlgOrder::PrintSetUp() {
  chkPrintCM = new QCheckBox(QStringLiteral("打印尺码"));
  chkPrintCM->setObjectName(QStringLiteral("chkPrintCM"));
  if (QBoxLayout* box = prLayoutOf(chkMergeCode->parentWidget() ? chkMergeCode->parentWidget()->layout() : nullptr,
                                   chkMergeCode))
    box->insertWidget(box->indexOf(chkMergeCode) + 1, chkPrintCM);
  const QString& lines = model_->mstrTableProp;
  // Only goods lines of trade and stock bills have size columns to print.
  chkPrintCM->setVisible(lines == QLatin1String("JXC_IOCKCJB") || lines == QLatin1String("JXC_OrderCJB"));
  // The load fills the list and sets its position: that too names the template printed.
  connect(cmbFile, &QComboBox::currentIndexChanged, this, [this](int) { cmbFile_Click(); });
}

void dlgOrder::cmbFile_Click() {
  if (cmbFile->currentIndex() < 0) return;
  model_->mstrRptFileName = cmbFile->currentText();
  // The user's choice is remembered for the kind; the load's own setting is no choice.
  if (mbEventsOn)
    mdlReg::SaveSettingValue(
        mdlReg::FormName(cmbFile->window()) + cmbFile->objectName() + QString::number(model_->mlngOrderType),
        cmbFile->currentIndex());
}

std::shared_ptr<Recordset> dlgOrder::GetSubRsEx() {
  mdlJxc::OrderModel& m = *model_;
  RecordsetPtr rs;
  ErrorTrap(kPrintSource, QStringLiteral("GetSubRsEx"), [&] {
    FlexGrid* grid = grdPage_;
    const auto [first, last] = prSizeColumns(grid);
    QList<mdlJxc::SizeMatrixLine> lines;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(r));
      if (!line) continue;
      mdlJxc::SizeMatrixLine l{line, {}};
      for (int c = first; c >= 0 && c <= last; ++c) l.Sizes << vb::Val(grid->TextMatrix(r, c));
      lines << l;
    }
    rs = mdlJxc::SizeMatrixRows(m.mcOrder ? m.mcOrder->Code : QString(), m.mlngOrderType, m.mstrTableProp, lines);
  });
  return rs;
}

void dlgOrder::printMarkExecuted() {
  mdlJxc::OrderModel& m = *model_;
  if (!mdlJxc::MarkBillExecuted(m.mstrTable, m.mcOrder->Code)) {
    // The bill stays as it is stored; the user must know that it did not become executed.
    MsgBox(QStringLiteral("单据已打印，但未能改为执行状态：") + (gSys.DB ? gSys.DB->LastError() : QString()),
           vbExclamation);
    return;
  }
  m.mcOrder->FlagE = 1;
  m.ShowAuditState();
}

void dlgOrder::ProcPrintPreview(qint32 printType, qint32 direct, qint32 mergeCode, qint32 flag) {
  mdlJxc::OrderModel& m = *model_;
  // A venue window prints its unit's ticket; flag (only the consumption rows not printed yet)
  // has nothing to do outside the venue mode.
  mdlJxc::IVenueMode* venue = m.mbHotelMode ? venue_.get() : nullptr;
  QString lastSql;
  ErrorTrap(
      kPrintSource, QStringLiteral("ProcPrintPreview"),
      [&] {
        if (mdlRights::IsNotValidOperMsg(m.RightsItem(), PermOper::Print)) return;
        if (!m.mcOrder && !venue) return;
        const clsOrder blank;
        const clsOrder& order = m.mcOrder ? *m.mcOrder : blank;
        bool markWhenPrinted = false;
        // A venue ticket is no trade bill: its header row has no executed state to check or set.
        if (printType == kPrintPreview && m.mcOrder && !venue) {
          if (order.FlagE > 0 && gParm.PrintOne == 1 &&
              !mdlRights::AdminCheck()) {
            MsgBox(QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"), vbExclamation);
            return;
          }
          // Marked once the report was printed, not when it was merely shown.
          markWhenPrinted = order.FlagE >= 0 && gParm.PrintExec == 1;
        }

        // The venue print's printer goes back however the print ends.
        auto venueEnd = qScopeGuard([venue] {
          if (venue) venue->PrintEnded();
        });
        if (venue) venue->PrintStarting(flag == 1);
        mdlJxc::BuildRptParm(mParmDict, order, m.mlngOrderType, m.mstrTableProp);
        RecordsetPtr header;
        if (venue) {
          header = venue->PrintHeader();
        } else {
          lastSql = mdlJxc::OrderPrintSql(order, m.mstrTable, m.mlngOrderType);
          header = mdlJxc::GetOrderPrintSql(order, m.mstrTable, m.mlngOrderType);
        }
        const bool sizes = (m.mstrTableProp == QLatin1String("JXC_IOCKCJB") ||
                            m.mstrTableProp == QLatin1String("JXC_OrderCJB")) &&
                           chkPrintCM->isChecked();
        RecordsetPtr lines;
        if (printType != kPrintDesign) {
          if (sizes) {
            lines = GetSubRsEx();
          } else {
            mlPrintGroup = chkPrintGroup->isChecked() ? 1 : 0;
            mdlJxc::BillPrintOptions options;
            options.MergeCode = mergeCode == 1;
            lastSql = venue ? venue->PrintLinesSql(flag == 1, mlPrintGroup == 1)
                            : mdlJxc::GetOrderLinesPrintSql(order, m.mlngOrderType, m.mstrTableProp, options);
            if (!lastSql.isEmpty()) {
              lines = gSys.DB->OpenRs(lastSql);
              if (!lines) RaiseError(AdoError::Failed, gSys.DB->LastError());
            }
            if (!lines) lines = header;
          }
        }

        const QString path = mdlJxc::BillTemplatePath(m.mstrParentPath, m.mstrRptFileName);
        if (!QFileInfo(path).isFile()) {
          MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                 vbExclamation);
          return;
        }
        if (printType == kPrintWord) {
          mdlReport::PrintWord(header, lines);
          return;
        }
        // A damaged template is named here, before the report window: it would name it too, but
        // then open empty. Design still opens it, so that it can be made anew.
        if (printType != kPrintDesign) {
          ReportSheet probe;
          const QString ext = QFileInfo(path).suffix().toUpper();
          const bool opened = ext == QLatin1String("TAB")                                ? probe.OpenTemplate(path)
                              : ext == QLatin1String("XLS") || ext == QLatin1String("XLSX") ? probe.OpenWorkbook(path)
                                                                                           : true;
          if (!opened) {
            MsgBox(QStringLiteral("打开报表文件出错!\r") + path + u'\r' + probe.LastError(), vbExclamation);
            return;
          }
        }
        QString excelFile;
        if (printType == kPrintExcel) {
          excelFile = GetSaveFileName(QStringLiteral("导出Excel"), QStringLiteral("Excel 文件(*.xlsx)|*.xlsx"),
                                      gSet.DftPathOutput, order.Code + QStringLiteral(".xlsx"), 1, QStringLiteral("xlsx"));
          if (excelFile.isEmpty()) return;
          if (QFileInfo(excelFile).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
            excelFile = QFileInfo(excelFile).absolutePath() + u'/' + QFileInfo(excelFile).completeBaseName() +
                        QStringLiteral(".xlsx");
        }
        std::unique_ptr<IReportWindow> window = mdlReport::NewReportWindow();
        if (!window) return;
        auto* preview = dynamic_cast<frmPreview*>(window.get());
        window->Init(printType == kPrintDesign ? 1 : 0, path, gSys.DB->ConnectString(), header, lines);
        if (printType == kPrintPreview) window->SetDirectToPrint(direct);
        if (printType == kPrintExcel && preview) preview->SetExportExcel(1, excelFile);
        window->SetParms(mParmDict, QString(), nullptr);
        QDialog* dlg = window->Dialog();
        if (dlg->parentWidget() != this) dlg->setParent(this, dlg->windowFlags() | Qt::Dialog);
        ShowModal(dlg);
        if (markWhenPrinted && preview && preview->Printed()) printMarkExecuted();
        if (venue && printType == kPrintPreview && preview && preview->Printed() && lines != header)
          venue->PrintDone(lines);
      },
      lastSql);
}
