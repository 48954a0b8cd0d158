/*
 * Builds the SQL that lists earlier bills or lines a new bill can be drawn from. RelOrderSourceOf
 * turns the bill's type into a RelOrderSource, and RelOrderListSql turns that source into a
 * statement. The user's filters are put together beforehand: RelOrderDateSql and RelOrderFieldSql
 * each give a fragment, RelOrderFilterSql joins them, and the result goes in as the filter
 * argument. RelOrderLineSql then reads one bill's lines, from the line table and grid type held in
 * the source. Nothing here runs a statement or keeps state, and an empty string means there is
 * nothing to run or add.
 */
#include "bills/RelOrderList.h"

#include <QStringList>

#include "platform/db/SqlQuote.h"
#include "system/PartnerBills.h"

namespace mdlJxc {

namespace {

// Table names double as selectors: RelOrderListSql compares a source's table with these texts to
// choose the form of its statement.
const QString kOrderTable = QStringLiteral("JXC_Order");
const QString kStockTable = QStringLiteral("JXC_IOCK");
const QString kOrderLines = QStringLiteral("JXC_OrderCJB");
const QString kStockLines = QStringLiteral("JXC_IOCKCJB");

QString kindSql(qint32 kind) { return QStringLiteral("(OrderType = %1)").arg(kind); }
// The parentheses matter, because the Or is joined to other conditions with And, which binds
// tighter.
QString kindSql(qint32 kind, qint32 other) {
  return QStringLiteral("(OrderType = %1 Or OrderType = %2)").arg(kind).arg(other);
}
// A partner's bills: by his code where a bill keeps one, so that a partner renamed since still
// finds the bills made under his former name; by his name where a bill keeps no code, or where
// the caller knows no code.
QString partnerSql(const char* column, const QString& code, const QString& name, const QString& kinds) {
  return mdlPartner::BillsOf(QString::fromLatin1(column), code, name) + QStringLiteral("    And ") + kinds;
}

// The condition must not be empty: RelOrderListSql writes it straight after an "And" for the
// tables used here. relKind is the one kind reported for the source, even where the condition
// admits two.
RelOrderSource bills(const QString& table, const QString& condition, qint32 relKind) {
  RelOrderSource s;
  s.listed = true;
  s.table = table;
  s.condition = condition;
  s.relKind = relKind;
  // Tables other than the stock one get the order lines, so a source with lines elsewhere must
  // replace lineTable, as type 71 does for JXC_SQD.
  s.lineTable = table == kStockTable ? kStockLines : kOrderLines;
  s.lineGridType = 120;
  // Stock bills are listed for what is still unpaid (the advance counting as paid); returns
  // take whole bills.
  s.unpaidOnly = table == kStockTable;
  return s;
}

// For listings with no line table or bill kind of their own; the fields not set here keep the
// struct's defaults. The condition may be empty, which the branches serving these tables allow
// for.
RelOrderSource rows(const QString& table, const QString& condition = {}) {
  RelOrderSource s;
  s.listed = true;
  s.table = table;
  s.condition = condition;
  return s;
}

// The production listings join a header with its lines. The join is a derived table with its
// columns named once, so the filters the user adds (BillDate, BillMan, CheckFlag ...) name the
// header's columns without ambiguity, and a row's Code is the bill's code.
const QString kOpenSalesLines = QStringLiteral(
    "Select * From (Select C.ID, C.BillCode, C.CLCode, C.CLName, C.XHType, C.Unit, C.Amount, C.AmountExec, "
    "C.Price, C.SumP, C.Remark, C.CusText5, M.ID As BillID, M.OrderType, M.Code, M.OrderCaption, M.BillDate, "
    "M.BillMan, M.CheckFlag, M.FlagE, M.FlagF, M.Customer, M.CustomerCode, C.Amount-C.YXDAmount As BCAmount "
    "From JXC_OrderCJB As C Inner Join JXC_Order AS M On C.BillCode=M.Code "
    "Where M.OrderType = 2 And (C.Amount-C.YXDAmount)>0) As L Where 1=1");
const QString kAcceptanceLines = QStringLiteral(
    "Select * From (Select C.ID, C.OrderType, C.Code, C.OrderCaption, C.BillDate, C.BillMan, C.CheckFlag, C.FlagE, "
    "C.FlagF, C.SCCJ, C.Remark, D.ID As LineID, D.CLCode, D.CLName, D.XHType, D.Unit, D.Amount, D.AmountExec, "
    "D.Price, D.SumP From SC_YSD As C Inner Join SC_YSDetail As D On C.Code = D.BillCode) As L Where FlagF=0");

}  // namespace

// relOrderType is read to choose between sources and is also written: type 71 sets it to 31 unless
// it came in as 101. Callers must therefore use its value after the call. A type without a case
// gives a default source.
RelOrderSource RelOrderSourceOf(qint32 orderType, qint32& relOrderType, const QString& vender, const QString& customer,
                                const QString& relTable, const QString& venderCode, const QString& customerCode) {
  auto byVender = [&](const QString& kinds) { return partnerSql("Vender", venderCode, vender, kinds); };
  auto byCustomer = [&](const QString& kinds) { return partnerSql("Customer", customerCode, customer, kinds); };
  // Workshop listings match SCCJ against the customer argument by name; the customer code plays no
  // part.
  const QString byWorkshop = QStringLiteral("SCCJ =") + SqlStr(customer) + QLatin1Char(' ');
  switch (orderType) {
    case -1: {
      // The record dialog's related table comes from the configuration; it is listed whole,
      // whatever table it is.
      if (!IsPlainSqlName(relTable)) return {};
      RelOrderSource s = rows(relTable);
      s.related = true;
      return s;
    }
    case 1:
      // Kinds 2 and 4 are listed whatever the vendor. Only the fallback to kind 5 is narrowed to
      // the vendor's bills.
      if (relOrderType == 2 || relOrderType == 4) return bills(kOrderTable, kindSql(relOrderType), relOrderType);
      if (relOrderType == 9)
        return bills(kOrderTable, QStringLiteral("AuthStatus ='办理审结' And ") + kindSql(9), 9);
      return bills(kOrderTable, byVender(kindSql(5)), 5);
    case 2:
    case 48:
      return bills(kOrderTable, byCustomer(kindSql(3)), 3);
    case 4:
    case 7:
      return bills(kOrderTable, kindSql(7), 7);
    case 5: {
      // Any nonzero related type means kind 4, not just 4 itself; zero means kind 7.
      const qint32 kind = relOrderType != 0 ? 4 : 7;
      return bills(kOrderTable, kindSql(kind), kind);
    }
    case 31:
      // Purchase plans are listed without a vendor; either way the lines come as from orders.
      if (relOrderType == 4) return bills(kOrderTable, kindSql(4), 1);
      return bills(kOrderTable, byVender(kindSql(1)), 1);
    case 33: {
      RelOrderSource s = bills(kStockTable, byVender(kindSql(31, 36)), 31);
      // Without unpaidOnly, settled bills stay listed and WSFMoney leaves YUSFK out. With
      // TotalPrice 100, YSFMoney 30, YTMoney 0 and YUSFK 70 the bill shows 70 here, while the
      // unpaid form computes 0 and drops it.
      s.unpaidOnly = false;
      return s;
    }
    case 41:
      return bills(kOrderTable, byCustomer(kindSql(2)), 2);
    case 42: {
      RelOrderSource s = bills(kStockTable, byCustomer(kindSql(41, 44)), 41);
      s.unpaidOnly = false;
      return s;
    }
    case 45:
      return bills(kStockTable, byCustomer(kindSql(43)), 43);
    case 51: {
      const qint32 kind = relOrderType == 6 || relOrderType == 11 ? relOrderType : 7;
      return bills(kOrderTable, kindSql(kind), kind);
    }
    case 71:
      if (relOrderType == 101) {
        // Both line settings are replaced: grid type 37 makes RelOrderLineSql leave out the
        // UnAmountExec column.
        RelOrderSource s = bills(QStringLiteral("JXC_SQD"), kindSql(101), 101);
        s.lineTable = QStringLiteral("v_JXC_SQDetail");
        s.lineGridType = 37;
        return s;
      }
      relOrderType = 31;
      return bills(kStockTable, byVender(kindSql(31)), 31);
    case 81:
      return bills(kStockTable, byCustomer(kindSql(41, 45)), 41);
    case 101:
      return bills(kStockTable, kindSql(31), 31);
    case 4702:
      // The order lines listed here are limited to open lines of kind 2 by the fixed join text, so
      // no condition is passed.
      return rows(relOrderType == 4701 ? QStringLiteral("SC_JHD") : kOrderLines);
    case 4703:
      return rows(QStringLiteral("SC_YSD"), byWorkshop);
    case 4704:
      return rows(QStringLiteral("SC_JGD"), byWorkshop);
    default:
      return {};
  }
}

// Each branch ends inside a Where clause, so everything added later can begin with "And". The
// filter itself must not begin with one, since it is put in here.
QString RelOrderListSql(const RelOrderSource& source, const QString& filter, const RelOrderListOptions& options) {
  if (!source.listed || !IsPlainSqlName(source.table)) return {};
  const QString& t = source.table;
  const QString& w = source.condition;
  QString sql;
  QString orderBy = QStringLiteral(" Order By ID");
  // Tested before the table names: a configured table may be JXC_Order itself, and with its empty
  // condition the branch for that table would end in a dangling "And".
  if (source.related) {
    sql = QStringLiteral("Select *  From ") + t + QStringLiteral(" Where 1=1");
  } else if (t == kOrderTable) {
    sql = QStringLiteral("Select *  From ") + t + QStringLiteral(" Where FlagF=0 And ") + w;
  } else if (t == kStockTable) {
    // The computed open amount stands before "*": of two same-named columns the first is read,
    // and the stored WSFMoney is never written.
    if (source.unpaidOnly)
      sql = QStringLiteral("Select (TotalPrice-YSFMoney-YTMoney-YUSFK) As  WSFMoney, *  From ") + t +
            QStringLiteral(" Where (TotalPrice-YSFMoney-YTMoney-YUSFK)>0 And FlagF=0 And ") + w;
    else
      sql = QStringLiteral("Select (TotalPrice-YSFMoney-YTMoney) As  WSFMoney, *  From ") + t +
            QStringLiteral(" Where  FlagF=0 And ") + w;
  } else if (t == QLatin1String("SC_JHD")) {
    sql = QStringLiteral("Select * ,(JHAmount-YXDAmount) As BCAmount From ") + t +
          QStringLiteral(" Where (JHAmount-YXDAmount)>0 And FlagE=0");
  } else if (t == QLatin1String("SC_YSD")) {
    sql = kAcceptanceLines + (w.isEmpty() ? QStringLiteral(" And 1=1") : QStringLiteral(" And ") + w);
  } else if (t == QLatin1String("SC_JGD")) {
    sql = QStringLiteral("Select *  From ") + t + QStringLiteral(" Where FlagF=0") +
          (w.isEmpty() ? QString() : QStringLiteral(" And ") + w);
  } else if (t == kOrderLines) {
    sql = kOpenSalesLines;
    // In this join ID is the line's own and BillID the header's, so ordering by BillID keeps a
    // bill's lines together.
    orderBy = QStringLiteral(" Order By BillID");
  } else if (t == QLatin1String("JXC_SQD")) {
    sql = QStringLiteral("Select *  From ") + t + QStringLiteral(" Where FlagF=0 And ") + w;
  } else {
    sql = QStringLiteral("Select *  From ") + t + QStringLiteral(" Where 1=1");
  }
  if (!filter.isEmpty()) sql += QStringLiteral(" And ") + filter;
  if (options.auditedOnly) sql += QStringLiteral(" And CheckFlag>0 ");
  // The FlagE and BillMan conditions go only to tables whose name starts with JXC, a related table
  // included; the audit condition above applies to every source.
  if (t.startsWith(QLatin1String("JXC"))) {
    if (options.dbVer > 10) sql += QStringLiteral(" And FlagE>-1 ");
    if (!options.billMan.isEmpty()) sql += QStringLiteral(" And BillMan=") + SqlStr(options.billMan);
  }
  return sql + orderBy;
}

QString RelOrderDateSql(const QString& dateCode, const QDate& from, const QDate& to) {
  if (dateCode.isEmpty() || !IsPlainSqlName(dateCode)) return {};
  // The bounds take in both end days to the second, so equal dates cover that one day from
  // 00:00:00 to 23:59:59.
  const QString s1 = from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  const QString s2 = to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
  // Quoted date texts on both engines: no "#" is ever rewritten in the statement.
  return QLatin1Char(' ') + dateCode + QStringLiteral(">= ") + SqlStr(s1) + QStringLiteral(" And ") + dateCode +
         QStringLiteral("<=") + SqlStr(s2) + QLatin1Char(' ');
}

// Every condition added starts with " And ", which RelOrderFilterSql relies on when joining. The
// order of the tests decides: data type first, then special keys, then the general text match.
// departmentRefused may be null and is cleared first.
QString RelOrderFieldSql(const QList<RelOrderFilterSlot>& fields, const RelOrderFilterContext& context,
                         bool* departmentRefused) {
  if (departmentRefused) *departmentRefused = false;
  QString out;
  for (const RelOrderFilterSlot& slot : fields) {
    // The text 所有 means "all", so such a slot adds no condition.
    if (!slot.visible || slot.text.isEmpty() || slot.text == QStringLiteral("所有")) continue;
    // Filter columns come from the grid definition: a key that is no plain name is passed over.
    const QString& k = slot.key;
    if (!IsPlainSqlName(k)) continue;
    const QString& v = slot.text;
    const QString lower = k.toLower();
    // Matches on the slot's data, not its text; data that is no number adds nothing. Fifteen
    // digits keep an id such as 1234567 whole, where the default six would write 1.23457e+06.
    auto byEntry = [&]() -> QString {
      bool ok = false;
      const double id = slot.data.toDouble(&ok);
      if (!slot.data.isValid() || !ok) return {};
      return QStringLiteral(" And ") + k + QLatin1Char('=') + QString::number(id, 'g', 15) + QStringLiteral("  ");
    };
    if (slot.dataType == 3 || slot.dataType == 5) {
      out += byEntry();
    } else if (slot.dataType == 11) {
      continue;
    } else if (lower == QLatin1String("groupid")) {
      out += byEntry();
    } else if (lower == QLatin1String("barcode") && context.codeRanges) {
      // The code is looked for between two columns: 1500 finds a row running from 1000 to 1999.
      // With codeRanges off, barcode is matched like other text.
      out += QStringLiteral(" And CusText1<=") + SqlStr(v) + QStringLiteral(" And  CusText2>=") + SqlStr(v);
    } else if (lower == QLatin1String("outdepartment")) {
      QString dept = v;
      // A department other than the user's own is replaced by the default, not dropped, and the
      // caller is told. The comparison is exact, so part of the own name also counts as different.
      if (!context.anyDepartment && !context.defaultDepartment.isEmpty() && v != context.defaultDepartment) {
        dept = context.defaultDepartment;
        if (departmentRefused) *departmentRefused = true;
      }
      out += QStringLiteral(" And ") + LikeContains(k, dept) + QLatin1Char(' ');
    } else if (v.contains(QLatin1Char(';'))) {
      // A list matches by containment even when partial is off: "A;B" finds rows containing
      // either. The parentheses keep the Or from loosening the other conditions.
      QStringList group;
      for (const QString& part : v.split(QLatin1Char(';'))) group << LikeContains(k, part);
      out += QStringLiteral(" And (") + group.join(QStringLiteral(" or  ")) + QLatin1Char(')');
    } else if (context.partial) {
      out += QStringLiteral(" And ") + LikeContains(k, v) + QLatin1Char(' ');
    } else {
      out += QStringLiteral(" And ") + k + QLatin1Char('=') + SqlStr(v) + QLatin1Char(' ');
    }
  }
  return out;
}

QString RelOrderFilterSql(const QString& dateSql, const QString& fieldSql) {
  // The date condition is required: without it the field conditions are dropped too.
  if (dateSql.isEmpty()) return {};
  QString out = dateSql;
  const QString f = fieldSql.trimmed();
  if (f.isEmpty()) return out;
  // Text from RelOrderFieldSql already brings its leading "And"; other text gets one here, so
  // there is exactly one between the parts.
  out += f.startsWith(QLatin1String("and"), Qt::CaseInsensitive) ? QStringLiteral("  ") : QStringLiteral(" And ");
  return out + f;
}

QString RelOrderLineSql(const QString& lineTable, qint32 lineGridType, const QString& billCode) {
  if (!IsPlainSqlName(lineTable)) return {};
  // In the bill's own order, as the bill window shows them and takes them over.
  const QString order = QStringLiteral(" Order By OrderNo, ID");
  // Other grid types also get the quantity still open: Amount 10 with AmountExec 4 gives
  // UnAmountExec 6.
  if (lineGridType == 37)
    return QStringLiteral("Select *   From ") + lineTable + QStringLiteral(" Where BillCode=") + SqlStr(billCode) + order;
  return QStringLiteral("Select * ,Amount-AmountExec As UnAmountExec From ") + lineTable +
         QStringLiteral(" Where BillCode=") + SqlStr(billCode) + order;
}

// For a run that stops partway: what names the item that failed, done counts those already taken
// over.
QString RelOrderStopText(const QString& what, int done) {
  return what + QStringLiteral("未能引用，已引用") + QString::number(done) + QStringLiteral("项，其余的没有引用！");
}

QString RelOrderDepartmentRefusal(const QString& userName) {
  return QStringLiteral("用户") + userName +
         QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

}  // namespace mdlJxc
