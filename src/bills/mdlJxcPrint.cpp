// The print data and report parameters of a bill.
#include "bills/mdlJxcPrint.h"

#include "bills/clsOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "reports/mdlBillPrint.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

void PrLog(int number, const QString& description) {
  LogTrappedError(QStringLiteral("mdlJXC"), QStringLiteral("BuildRptParm"), QString(), number, description);
}

DataLink& PrDb() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  return *gSys.DB;
}

// Adds every field of the current row under prefix + its lower-case name; a key already there
// keeps its value.
void PrAddFields(QVariantMap& parms, const QString& prefix, Recordset& rs) {
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString key = prefix + rs.Fields(i)->Name().toLower();
    if (!parms.contains(key)) parms.insert(key, vb::CStr(rs.Value(i)));
  }
}

// The first row of sql into parms under prefix; false when the query fails.
bool PrAddFirstRow(QVariantMap& parms, const QString& prefix, const QString& sql) {
  DataLink& db = PrDb();
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) {
    PrLog(AdoError::Failed, db.LastError());
    return false;
  }
  if (HasRow(rs.get())) PrAddFields(parms, prefix, *rs);
  return true;
}

// The partner row of a bill: its columns, and its code and name again as CorpCode / CorpName.
QString PrPartnerSql(const QString& table, const QString& name) {
  return QStringLiteral("Select *,Code as CorpCode ,Name as CorpName From ") + table + QStringLiteral(" Where Name=") +
         SqlStr(name);
}

// The parameters in their order; false after a failed query (logged).
bool PrFill(QVariantMap& parms, const clsOrder& order, qint32 orderType, const QString& lineTable) {
  if (!order.Vender.isEmpty() &&
      !PrAddFirstRow(parms, QStringLiteral("v_"), PrPartnerSql(QStringLiteral("Pub_Vender"), order.Vender)))
    return false;
  if (!order.Customer.isEmpty() &&
      !PrAddFirstRow(parms, QStringLiteral("c_"), PrPartnerSql(QStringLiteral("Pub_Customer"), order.Customer)))
    return false;
  if (!mdlReport::AddCompanyParms(parms)) {
    PrLog(AdoError::Failed, PrDb().LastError());
    return false;
  }
  if (orderType != 58) return true;
  // The assembled product of an assembly bill.
  if (!IsPlainSqlName(lineTable)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + lineTable);
  if (!PrAddFirstRow(parms, QStringLiteral("zz_"),
                     QStringLiteral("SELECT *,CJPrice*Amount As SumHK FROM  ") + lineTable + QStringLiteral(" Where BillCode =") +
                         SqlStr(order.Code) + QStringLiteral("  And ") + lineTable + QStringLiteral(".IsZZCX=1")))
    return false;
  parms.insert(QStringLiteral("zz_zzcxtype"), order.ZZCXType == 0 ? QStringLiteral("组装单") : QStringLiteral("拆卸单"));
  return true;
}

}  // namespace

QString OrderPrintSql(const clsOrder& order, const QString& headerTable, qint32 orderType) {
  return mdlRpt::OrderPrintSql({orderType, order.Code}, headerTable);
}

RecordsetPtr GetOrderPrintSql(const clsOrder& order, const QString& headerTable, qint32 orderType) {
  const QString sql = OrderPrintSql(order, headerTable, orderType);
  DataLink& db = PrDb();
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

QString GetOrderLinesPrintSql(const clsOrder& order, qint32 orderType, const QString& lineTable,
                              const BillPrintOptions& options) {
  return mdlRpt::OrderLinesPrintSql({orderType, order.Code}, lineTable, options.MergeCode);
}

bool BuildRptParm(QVariantMap& parms, const clsOrder& order, qint32 orderType, const QString& lineTable) {
  parms = QVariantMap();
  bool filled = false;
  CaughtError err;
  if (TryRun([&] { filled = PrFill(parms, order, orderType, lineTable); }, &err)) return filled;
  PrLog(err.number, err.description);
  return false;
}

void InstallBillPrint() {
  mdlRpt::SetBillParmBuilder([](const mdlRpt::BillRef& bill, const QString& lineTable) {
    // The partners come from the stored header; a bill not found still gets the company values.
    clsOrder order;
    order.SetOrderType(bill.OrderType);
    order.Code = bill.Code;
    RecordsetPtr rs;
    GetOrderInfo(order, bill.OrderType, rs);
    QVariantMap parms;
    BuildRptParm(parms, order, bill.OrderType, lineTable);
    return parms;
  });
}

}  // namespace mdlJxc
