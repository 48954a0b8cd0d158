// Printing one bill straight on the calling window's report control.
#include <QFileInfo>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/os/clsPrint.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/mdlBillPrint.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlRpt {

namespace {

// Report kind 1: the header rows are the main data and the lines the detail.
constexpr qint32 kBpMainDetail = 1;

// Callers use the result without a test, so a failed open must not come back as null: it raises
// with the connection's own error text.
RecordsetPtr BpOpen(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  return rs;
}

// Reads everything from the data file before the control is touched, so a bill whose SQL fails
// raises while the control still holds its old template. Each step that fails raises, which leaves
// the reporting to PrintOrder alone.
void BpPrint(const BillRef& bill, ReportSheet& ctl, const QString& templatePath) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  DataLink& db = *gSys.DB;
  const QString header = GetOrderTable(bill.OrderType);
  const QString lines = GetOrderDetailTable(bill.OrderType);
  // Kinds 20 and 60, for instance, have no tables; they stop here, before an empty name gets into
  // the SQL.
  if (header.isEmpty())
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("单据类型") + QString::number(bill.OrderType) +
                                                QStringLiteral("没有单据表"));
  RecordsetPtr rsMain = BpOpen(db, OrderPrintSql(bill, header));
  // Stays null for a kind without a line table, such as 4701.
  RecordsetPtr rsLines;
  if (!lines.isEmpty()) rsLines = BpOpen(db, OrderLinesPrintSql(bill, lines, false));
  const QVariantMap parms = BuildBillParms(bill, lines);
  // A template that does not open would print whatever the control held before.
  if (!ctl.OpenTemplate(templatePath)) RaiseError(VbErr::FileNotFound, ctl.LastError());
  // The report kind is a value of the template, so it can be read only once the template is open.
  if (ctl.UserValue(1, 1) == kBpMainDetail)
    ctl.BindMainDetail(rsMain, rsLines);
  else
    ctl.Bind(rsLines);
  ctl.Fill();
  CalcRptUserValue(ctl, parms);
  const QString printer = clsPrint::Instance().CurrentPrinterName();
  if (printer.isEmpty()) RaiseError(VbErr::InvalidProcedureCall, clsPrint::NoPrinterText());
  ctl.SetPrinterName(printer);
  if (!ctl.Print()) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("打印机") + printer + QStringLiteral("没有完成打印"));
}

}  // namespace

bool PrintOrder(const BillRef& bill, ReportSheet* ctl, const QString& templatePath) {
  CaughtError err;
  const bool printed = TryRun(
      [&] {
        // The null test sits inside the trapped body, so a missing control is logged and shown
        // like any other failure.
        if (!ctl) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        BpPrint(bill, *ctl, templatePath);
      },
      &err);
  if (printed) return true;
  mdlFile::WriteErrorLog(QStringLiteral("mdlRpt"), QStringLiteral("PrintOrder"), QString(), err.description);
  MsgBox(QStringLiteral("单据[") + bill.Code + QStringLiteral("]没有打印：") + err.description, vbExclamation);
  return false;
}

}  // namespace mdlRpt
