// The SQL texts of a bill's header row and lines as its prints show them.
#include "common/ErrorTrap.h"
#include "platform/db/SqlQuote.h"
#include "reports/mdlBillPrint.h"

namespace mdlRpt {

namespace {

// Table names reach the SQL text as they are: only plain names.
const QString& BsTable(const QString& table) {
  if (!IsPlainSqlName(table)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + table);
  return table;
}

QString BsBillIs(const QString& column, const BillRef& bill) {
  return column + QStringLiteral(" =") + SqlStr(bill.Code);
}

bool BsIs(const QString& table, const char* name) {
  return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString OrderPrintSql(const BillRef& bill, const QString& headerTable) {
  const QString& h = BsTable(headerTable);
  if (bill.OrderType == 56)
    return QStringLiteral("SELECT ") + h + QStringLiteral(".*  FROM ") + h + QStringLiteral(" WHERE ") +
           BsBillIs(h + QStringLiteral(".Code"), bill) + QStringLiteral(";");
  if (h.startsWith(QStringLiteral("SC"), Qt::CaseInsensitive) || h.startsWith(QStringLiteral("CW"), Qt::CaseInsensitive))
    return QStringLiteral("SELECT ") + h + QStringLiteral(".*   FROM ") + h + QStringLiteral(" WHERE ") +
           BsBillIs(h + QStringLiteral(".Code"), bill);
  // Left joins: a kind without its Pub_SFType row prints the bill with an empty kind text
  // instead of no bill at all.
  return QStringLiteral("SELECT ") + h + QStringLiteral(".*, S.SKTypeEx,  F.FKTypeEx,T.TKTypeEx  FROM ((") + h +
         QStringLiteral(" LEFT JOIN Pub_SFType AS S ON ") + h +
         QStringLiteral(".SKType = S.SKType) LEFT JOIN Pub_SFType AS F ON ") + h +
         QStringLiteral(".FKType = F.FKType) LEFT JOIN Pub_SFType AS T ON ") + h +
         QStringLiteral(".TKType = T.TKType  WHERE (((") + h + QStringLiteral(".Code)=") + SqlStr(bill.Code) +
         QStringLiteral(")) ");
}

QString OrderLinesPrintSql(const BillRef& bill, const QString& lineTable, bool mergeCode) {
  if (lineTable.isEmpty()) return {};
  const QString& l = BsTable(lineTable);
  if (BsIs(l, "JXC_OrderCJB") || BsIs(l, "JXC_IOCKCJB")) {
    // The merged summary: the amount and the tax are the sums of the lines' cells.
    if (mergeCode)
      return QStringLiteral(
                 "Select CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice,Sum(Amount) As Amount,"
                 "Sum(OriginPrice*Amount) As SumHK,Sum(SumP) As SumP,Sum(SumCess) As SumCess  From  ") +
             l + QStringLiteral(" Where ") + BsBillIs(QStringLiteral("BillCode"), bill) +
             QStringLiteral("    Group By CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice Order By CLCode");
    // The goods view carries line columns of its own: every line column is named through J.
    const QString from = QStringLiteral(" FROM ") + l +
                         QStringLiteral(" AS J LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where ") +
                         BsBillIs(QStringLiteral("J.BillCode"), bill) + QStringLiteral("   ");
    QString sql;
    if (bill.OrderType == 56)
      sql = QStringLiteral("SELECT J.*,J.PDAmount-J.Amount As QMAmount, J.SumP-J.SumCess As SumHK, V.GroupName") + from;
    else
      sql = QStringLiteral("SELECT J.*,J.OriginPrice*J.Amount As SumHK, V.GroupName") + from;
    if (bill.OrderType == 58) sql += QStringLiteral(" And J.IsZZCX=0");
    if (bill.OrderType == 57) sql += QStringLiteral(" And J.IOType<0 ");
    return sql + QStringLiteral("  Order By J.OrderNo");
  }
  const QString source = BsIs(l, "JXC_SQDetail") ? QStringLiteral("v_JXC_SQDetail") : l;
  return QStringLiteral("SELECT * FROM  ") + source + QStringLiteral(" Where ") +
         BsBillIs(QStringLiteral("BillCode"), bill) + QStringLiteral(" Order By OrderNo  ");
}

}  // namespace mdlRpt
