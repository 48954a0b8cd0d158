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

// Table names reach the SQL text as they are: only plain names.
const QString& PrTable(const QString& table) {
  if (!IsPlainSqlName(table))
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + table);
  return table;
}

QString PrBillIs(const QString& column, const clsOrder& order) {
  return column + QStringLiteral(" =") + SqlStr(order.Code);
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

}  // namespace

QString OrderPrintSql(const clsOrder& order, const QString& headerTable, qint32 orderType) {
  const QString& h = PrTable(headerTable);
  if (orderType == 56)
    return QStringLiteral("SELECT ") + h + QStringLiteral(".*  FROM ") + h + QStringLiteral(" WHERE ") +
           PrBillIs(h + QStringLiteral(".Code"), order) + QStringLiteral(";");
  if (h.startsWith(QStringLiteral("SC"), Qt::CaseInsensitive) || h.startsWith(QStringLiteral("CW"), Qt::CaseInsensitive))
    return QStringLiteral("SELECT ") + h + QStringLiteral(".*   FROM ") + h + QStringLiteral(" WHERE ") +
           PrBillIs(h + QStringLiteral(".Code"), order);
  // Left joins: a kind without its Pub_SFType row prints the bill with an empty kind text
  // instead of no bill at all.
  return QStringLiteral("SELECT ") + h + QStringLiteral(".*, S.SKTypeEx,  F.FKTypeEx,T.TKTypeEx  FROM ((") + h +
         QStringLiteral(" LEFT JOIN Pub_SFType AS S ON ") + h + QStringLiteral(".SKType = S.SKType) LEFT JOIN Pub_SFType AS F ON ") +
         h + QStringLiteral(".FKType = F.FKType) LEFT JOIN Pub_SFType AS T ON ") + h +
         QStringLiteral(".TKType = T.TKType  WHERE (((") + h + QStringLiteral(".Code)=") + SqlStr(order.Code) +
         QStringLiteral(")) ");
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
  if (lineTable.isEmpty()) return {};
  const QString& l = PrTable(lineTable);
  if (l.compare(QStringLiteral("JXC_OrderCJB"), Qt::CaseInsensitive) == 0 ||
      l.compare(QStringLiteral("JXC_IOCKCJB"), Qt::CaseInsensitive) == 0) {
    // The merged summary: the tax and the amount are the sums of the lines' cells.
    if (options.MergeCode)
      return QStringLiteral(
                 "Select CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice,Sum(Amount) As Amount,"
                 "Sum(OriginPrice*Amount) As SumHK,Sum(SumP) As SumP,Sum(SumCess) As SumCess  From  ") +
             l + QStringLiteral(" Where ") + PrBillIs(QStringLiteral("BillCode"), order) +
             QStringLiteral("    Group By CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice Order By CLCode");
    // The goods view carries line columns of its own: every line column is named through J.
    const QString from = QStringLiteral(" FROM ") + l +
                         QStringLiteral(" AS J LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where ") +
                         PrBillIs(QStringLiteral("J.BillCode"), order) + QStringLiteral("   ");
    QString sql;
    if (orderType == 56)
      sql = QStringLiteral("SELECT J.*,J.PDAmount-J.Amount As QMAmount, J.SumP-J.SumCess As SumHK, V.GroupName") + from;
    else
      sql = QStringLiteral("SELECT J.*,J.OriginPrice*J.Amount As SumHK, V.GroupName") + from;
    if (orderType == 58) sql += QStringLiteral(" And J.IsZZCX=0");
    if (orderType == 57) sql += QStringLiteral(" And J.IOType<0 ");
    return sql + QStringLiteral("  Order By J.OrderNo");
  }
  const QString source = l.compare(QStringLiteral("JXC_SQDetail"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("v_JXC_SQDetail")
                             : l;
  return QStringLiteral("SELECT * FROM  ") + source + QStringLiteral(" Where ") +
         PrBillIs(QStringLiteral("BillCode"), order) + QStringLiteral(" Order By OrderNo  ");
}

bool BuildRptParm(QVariantMap& parms, const clsOrder& order, qint32 orderType, const QString& lineTable) {
  parms = QVariantMap();
  CaughtError err;
  bool queried = true;
  const bool ran = TryRun(
      [&] {
        if (!order.Vender.isEmpty() &&
            !PrAddFirstRow(parms, QStringLiteral("v_"), PrPartnerSql(QStringLiteral("Pub_Vender"), order.Vender))) {
          queried = false;
          return;
        }
        if (!order.Customer.isEmpty() &&
            !PrAddFirstRow(parms, QStringLiteral("c_"), PrPartnerSql(QStringLiteral("Pub_Customer"), order.Customer))) {
          queried = false;
          return;
        }
        if (!mdlReport::AddCompanyParms(parms)) {
          PrLog(AdoError::Failed, PrDb().LastError());
          queried = false;
          return;
        }
        if (orderType != 58) return;
        const QString& l = PrTable(lineTable);
        if (!PrAddFirstRow(parms, QStringLiteral("zz_"),
                           QStringLiteral("SELECT *,CJPrice*Amount As SumHK FROM  ") + l + QStringLiteral(" Where ") +
                               PrBillIs(QStringLiteral("BillCode"), order) + QStringLiteral("  And ") + l +
                               QStringLiteral(".IsZZCX=1"))) {
          queried = false;
          return;
        }
        parms.insert(QStringLiteral("zz_zzcxtype"),
                     order.ZZCXType == 0 ? QStringLiteral("组装单") : QStringLiteral("拆卸单"));
      },
      &err);
  if (ran) return queried;
  PrLog(err.number, err.description);
  return false;
}

void InstallBillPrint() {
  mdlRpt::SetBillParmBuilder([](const mdlRpt::BillRef& bill, const QString& lineTable) {
    // The partners come from the stored header; a bill not found still gets the company values.
    clsOrder order;
    order.SetOrderType(bill.OrderType);
    order.Code = bill.Code;
    const QString header = GetOrderTable(bill.OrderType);
    if (gSys.DB && IsPlainSqlName(header))
      if (RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + header + QStringLiteral(" Where Code=") +
                                            SqlStr(bill.Code));
          HasRow(rs.get()))
        order.Serial(true, rs.get());
    QVariantMap parms;
    BuildRptParm(parms, order, bill.OrderType, lineTable);
    return parms;
  });
}

}  // namespace mdlJxc
