// The finder's printing through the kind's report template: the list report of the rows
// listed, one report of the goods lines of the chosen bills, and the chosen bills printed one
// by one.
#include <QAction>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QStringList>
#include <QToolBar>

#include "billwindow/BillWidgets.h"
#include "bills/clsOrder.h"
#include "finder/dlgFindOrder.h"
#include "bills/mdlJxcPrint.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/mdlBillPrint.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kFinderPrintSource = QStringLiteral("dlgFindOrder");
const QString kNoSelection = QStringLiteral("请选中要打印的单据！");

// Report kind 1 in cell (1,1) of a template: a main/detail report.
constexpr qint32 kMainDetailReport = 1;

// The list's period as the report reads it: a day alone starts at 00:00:00 and ends at
// 23:59:59; a moment set with its time by a period key is taken as it is.
QDateTime fpStart(const QDateTimeEdit* d) {
  const QDateTime v = d->dateTime();
  return v.time() == QTime(0, 0) ? QDateTime(v.date(), QTime(0, 0)) : v;
}
QDateTime fpEnd(const QDateTimeEdit* d) {
  const QDateTime v = d->dateTime();
  return v.time() == QTime(0, 0) ? QDateTime(v.date(), QTime(23, 59, 59)) : v;
}

QString fpText(const QDateTime& v) { return v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

RecordsetPtr fpOpen(const QString& sql) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  return rs;
}

QString fpConnect() { return gSys.DB ? gSys.DB->ConnectString() : QString(); }

// The codes of the selected rows in selection order.
QStringList fpSelectedCodes(FlexGrid* grid) {
  QStringList codes;
  const int col = grid->ColIndex(QStringLiteral("Code"));
  if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: Code"));
  for (int i = 0; i < grid->SelectedRows(); ++i) {
    const int row = grid->SelectedRow(i);
    if (row >= grid->FixedRows()) codes << grid->TextMatrix(row, col);
  }
  return codes;
}

}  // namespace

void dlgFindOrder::PrintSetUp() {
  ChinaExcel1 = new ReportSheet(this);
  ChinaExcel1->setObjectName(QStringLiteral("ChinaExcel1"));
  // The print entries of the toolbar's drop-down are this section's; the query's handler of
  // the drop-down leaves them alone.
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"PrintList", [this] { ProcPrintPreview(0); }},
      {"PrintAll", [this] { PrintOrderList(grdPage, 1, 0); }},
      {"PrintSel", [this] { PrintOrderList(grdPage, 0, 0); }},
      {"PrintSet", [this] { PrintOrderList(grdPage, 0, 1); }},
  };
  for (const auto& [key, run] : entries)
    if (QAction* item = mdlJxc::BillBarMenuItem(tbrTop, QStringLiteral("PrintPreview"), QString::fromLatin1(key)))
      connect(item, &QAction::triggered, this, run);
}

QString dlgFindOrder::PrintTemplatePath() const { return mdlJxc::BillTemplatePath(mstrParentPath, mstrRptFile); }

void dlgFindOrder::ShowReportWindow(QDialog* dlg) {
  if (!dlg) return;
  QWidget* main = frmMain::Widget();
  if (main && dlg->parentWidget() != main) dlg->setParent(main, dlg->windowFlags() | Qt::Dialog);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->show();
}

void dlgFindOrder::ProcPrintPreview(qint32 lViewType) {
  ErrorTrap(kFinderPrintSource, QStringLiteral("ProcPrintPreview"), [&] {
    const QString path = PrintTemplatePath();
    const QDateTime start = fpStart(dtpStart);
    const QDateTime end = fpEnd(dtpEnd);

    mRsParm = fpOpen(QStringLiteral("Select * From Anly_SqlContent"));
    // A row of this copy only: it is never written back.
    mRsParm->AddNew();
    mRsParm->SetValue(QStringLiteral("BeginDate"), start.isValid() ? start : QDateTime::currentDateTime());
    mRsParm->SetValue(QStringLiteral("EndDate"), end.isValid() ? end : QDateTime::currentDateTime());
    mRsParm->SetValue(QStringLiteral("BillMan"), gSys.UserName);

    QVariantMap parms;
    parms.insert(QStringLiteral("begindate"), fpText(start));
    parms.insert(QStringLiteral("enddate"), end);
    parms.insert(QStringLiteral("billman"), gSys.UserName);
    mdlReport::AddCompanyParms(parms);

    // The rows the list shows, read again by the list's own query.
    RecordsetPtr rows = mstrSql.isEmpty() ? RecordsetPtr() : fpOpen(mstrSql);
    if (!QFileInfo(path).isFile()) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), vbExclamation);
      return;
    }
    std::unique_ptr<IReportWindow> window = mdlReport::NewReportWindow();
    if (!window) return;
    window->Init(lViewType, path, fpConnect(), mRsParm, rows);
    window->SetParms(parms, QString(), grdPage);
    ShowReportWindow(window.release()->Dialog());
  });
}

void dlgFindOrder::PrintOrderList(FlexGrid* grid, qint32 lSelAll, qint32 lMode) {
  if (!grid) return;
  ErrorTrap(kFinderPrintSource, QStringLiteral("PrintOrderList"), [&] {
    const QString path = PrintTemplatePath();
    const bool found = QFileInfo(path).isFile();
    if (!found)
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
             vbExclamation);
    // Off again on every way out, an error included.
    ProgressScope progress(QStringLiteral("开始套打"));
    if (lSelAll == 1) mdlGridEx::GridSelectAll(grid);

    std::unique_ptr<IReportWindow> window;
    if (lMode == 0) {
      // Without its template there is nothing to print; the user was told above.
      if (!found) return;
      if (!ChinaExcel1->OpenTemplate(path)) RaiseError(VbErr::FileNotFound, ChinaExcel1->LastError());
      if (ChinaExcel1->UserValue(1, 1) == kMainDetailReport) {
        MsgBox(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"), vbExclamation);
        return;
      }
      const QStringList codes = fpSelectedCodes(grid);
      if (codes.isEmpty()) {
        MsgBox(kNoSelection, vbExclamation);
        return;
      }
      QStringList quoted;
      for (const QString& code : codes) quoted << SqlStr(code);
      RecordsetPtr lines = fpOpen(QStringLiteral("Select * From v_cjio Where BillCode In (") +
                                  quoted.join(QLatin1Char(',')) + QStringLiteral(") Order By BillCode,OrderNo"));
      // An empty header gives the company entries and no partner's.
      QVariantMap parms;
      mdlJxc::BuildRptParm(parms, clsOrder(), mlngOrderType, mdlRpt::GetOrderDetailTable(mlngOrderType));
      window = mdlReport::NewReportWindow();
      if (!window) return;
      window->Init(0, path, fpConnect(), nullptr, lines);
      window->SetParms(parms, QString(), nullptr);
    } else {
      window = mdlReport::NewReportWindow();
      if (!window) return;
      window->Init(1, path, fpConnect(), nullptr, nullptr);
    }
    ShowReportWindow(window.release()->Dialog());
  });
}

void dlgFindOrder::PrintOrderListEx(FlexGrid* grid, qint32 lSelAll) {
  if (!grid) return;
  ErrorTrap(kFinderPrintSource, QStringLiteral("PrintOrderListEx"), [&] {
    const QString path = PrintTemplatePath();
    if (!QFileInfo(path).isFile())
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
             vbExclamation);
    ProgressScope progress(QStringLiteral("开始套打"));
    if (lSelAll == 1) mdlGridEx::GridSelectAll(grid);
    const QStringList codes = fpSelectedCodes(grid);
    if (codes.isEmpty()) {
      MsgBox(kNoSelection, vbExclamation);
      return;
    }
    progress.SetTotal(codes.size());
    // A bill that does not print is told by PrintOrder; the others still print.
    for (const QString& code : codes) {
      mdlRpt::PrintOrder({mlngOrderType, code}, ChinaExcel1, path);
      progress.Step();
    }
  });
}
