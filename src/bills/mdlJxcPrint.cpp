// The print data and report parameters of a bill.
#include "bills/mdlJxcPrint.h"

#include <QFileInfo>

#include "bills/clsOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "reports/mdlBillPrint.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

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

// The size-matrix work table: a TEMP table of this connection, made for one print and dropped
// as soon as its rows are read (the recordset holds them), so no other user ever sees it.
const QString kSizeTable = QStringLiteral("JXC_PrintCM");

class PrSizeTable {
 public:
  PrSizeTable(DataLink& db, const QString& lineTable, int sizeCols) : db_(db) {
    QString cols;
    for (int k = 1; k <= sizeCols; ++k)
      cols += QStringLiteral(", Cast(Null As Double Precision) As M") + QString::number(k);
    if (!db_.Execute(QStringLiteral("Create Temp Table ") + kSizeTable + QStringLiteral(" AS Select J.*") + cols +
                     QStringLiteral(", Cast(0 As Double Precision) As PerJS From ") + lineTable +
                     QStringLiteral(" AS J Where 1=0")))
      RaiseError(AdoError::Failed, db_.LastError());
    made_ = true;
  }
  ~PrSizeTable() {
    if (made_) ResumeNext([&] { db_.Execute(QStringLiteral("Drop Table ") + kSizeTable); });
  }
  PrSizeTable(const PrSizeTable&) = delete;
  PrSizeTable& operator=(const PrSizeTable&) = delete;

 private:
  DataLink& db_;
  bool made_ = false;
};

// The value of a work-table column for the line: its size quantity for "M<k>", PerJS, else
// what the line stores there (Null for what it does not store or what the column refuses).
QVariant PrSizeValue(Field* f, const SizeMatrixLine& l) {
  const QString name = f->Name();
  if (name.compare(QLatin1String("PerJS"), Qt::CaseInsensitive) == 0) return l.Line->PerJS();
  if (name.size() > 1 && name.at(0).toUpper() == QLatin1Char('M')) {
    bool isSize = false;
    const int k = name.mid(1).toInt(&isSize);
    if (isSize && k >= 1) return k <= l.Sizes.size() ? QVariant(l.Sizes.at(k - 1)) : QVariant();
  }
  QVariant v;
  if (l.Line->StoreValue(name, &v)) return mdlMtl::ColumnRefusal(f, v).isEmpty() ? v : QVariant();
  // A column the line object has no member for: the value it was read with (the assembly mark
  // IsZZCX); numbers it never had are 0, as the line table's defaults.
  const bool number = f->Type() != AdoType::VarWChar && f->Type() != AdoType::LongVarWChar &&
                      f->Type() != AdoType::Date && f->Type() != AdoType::LongVarBinary;
  if (!l.Line->HasField(name)) return number ? QVariant(0) : QVariant();
  const QString text = l.Line->Field(name);
  if (number) return vb::Val(text);
  return text.isEmpty() ? QVariant() : QVariant(text);
}

// A money value of a venue unit as a plain decimal number (120.5, 0).
QString PrNum(double v) { return QString::number(v, 'g', 15); }

void PrCheckName(const QString& table) {
  if (!IsPlainSqlName(table)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + table);
}

// The bills of a merged checkout, in parentheses so that a condition joined to it holds for
// each of them; empty for none.
QString PrBillList(const QStringList& billCodes) {
  QStringList each;
  for (const QString& code : billCodes)
    if (!code.isEmpty()) each << QStringLiteral(" BillCode = ") + SqlStr(code);
  return each.isEmpty() ? QString() : QLatin1Char('(') + each.join(QStringLiteral(" OR")) + QLatin1Char(')');
}

// " From <table> Where <table>.Code='<unit>' And " as the venue tickets select the unit's row.
QString PrUnitRow(const QString& table, const QString& unitCode) {
  return table + QStringLiteral(".*  FROM ") + table + QStringLiteral(" WHERE ") + table + QStringLiteral(".Code=") +
         SqlStr(unitCode) + QStringLiteral(" And ");
}

}  // namespace

QString BillTemplatePath(const QString& parentPath, const QString& rptFileName) {
  const QString base = QFileInfo(QString(rptFileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
  return PathJoin({gSet.DftPathRpt, parentPath, base + QStringLiteral(".tab")});
}

bool MarkBillExecuted(const QString& headerTable, const QString& code) {
  DataLink& db = PrDb();
  if (!IsPlainSqlName(headerTable)) return false;
  return db.ExecuteBound(QStringLiteral("Update ") + headerTable + QStringLiteral(" Set FlagE =1 Where Code=?"), {code});
}

RecordsetPtr SizeMatrixRows(const QString& billCode, qint32 orderType, const QString& lineTable,
                            const QList<SizeMatrixLine>& lines) {
  DataLink& db = PrDb();
  if (!IsPlainSqlName(lineTable)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + lineTable);
  int sizeCols = kSizeMatrixMinCols;
  for (const SizeMatrixLine& l : lines) sizeCols = qMax(sizeCols, int(l.Sizes.size()));
  PrSizeTable table(db, lineTable, sizeCols);

  RecordsetPtr shape = db.OpenRs(QStringLiteral("Select * From ") + kSizeTable);
  if (!shape) RaiseError(AdoError::Failed, db.LastError());
  QStringList names, marks;
  std::vector<int> written;
  for (int i = 0; i < shape->FieldCount(); ++i) {
    const QString name = shape->Fields(i)->Name();
    if (!IsPlainSqlName(name)) continue;
    written.push_back(i);
    names << name;
    marks << QStringLiteral("?");
  }
  const QString insert = QStringLiteral("Insert Into ") + kSizeTable + QStringLiteral(" (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) +
                         QLatin1Char(')');
  for (const SizeMatrixLine& l : lines) {
    if (!l.Line) continue;
    QVariantList values;
    for (int i : written) values << PrSizeValue(shape->Fields(i), l);
    if (!db.ExecuteBound(insert, values)) RaiseError(AdoError::Failed, db.LastError());
  }

  // Pub_CJB has BillCode, IOType and OriginPrice too: the line's own are meant.
  QString sql = QStringLiteral("SELECT J.*,J.OriginPrice*J.Amount As SumHK, V.GroupName FROM ") + kSizeTable +
                QStringLiteral(" AS J LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where J.BillCode =") +
                SqlStr(billCode) + QStringLiteral("   ");
  if (orderType == 58) sql += QStringLiteral(" And J.IsZZCX=0");
  if (orderType == 57) sql += QStringLiteral(" And J.IOType<0 ");
  sql += QStringLiteral("  Order By J.OrderNo");
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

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

QString VenueOrderPrintSql(const VenuePrintUnit& u, const QString& headerTable) {
  const QString stay = QStringLiteral("Hotel_BKKD");
  const QString ownBill = QStringLiteral("BillCode =") + SqlStr(u.BillCode);
  if (u.MsgID == 1164)
    return QStringLiteral("SELECT  ") + SqlStr(u.ChildCodes) + QStringLiteral(" As CodeList, ") + PrUnitRow(stay, u.Code) +
           ownBill;
  if (u.MsgID == 1165) {
    const QString deposits = QStringLiteral("Hotel_YJGL");
    return QStringLiteral("SELECT  ") + SqlStr(u.ChildCodes) + QStringLiteral(" As CodeList,TotalPrice As YJMoney, ") +
           PrUnitRow(deposits, u.Code) + ownBill;
  }
  if (u.MsgID == 1166 && u.FlagF == 3) {
    // A checkout with no bill listed settles the unit's own.
    QString bills = PrBillList(u.LeftBillCodes);
    if (bills.isEmpty()) bills = ownBill;
    return QStringLiteral("SELECT ") + PrNum(u.GZMoney) + QStringLiteral(" As GZMoney , ") + PrNum(u.ZLMoney) +
           QStringLiteral(" As ZLMoney ,") + PrNum(u.YHMoney) + QStringLiteral(" As YHMoney ,") + PrNum(u.YJMoney) +
           QStringLiteral(" As YJMoney , ") + PrNum(u.BKZFMoney) + QStringLiteral(" As BKZFMoney,") + PrUnitRow(stay, u.Code) +
           bills;
  }
  if (u.MsgID == 1166 && u.Saved) {
    PrCheckName(headerTable);
    return QStringLiteral("SELECT ") + PrNum(u.GZMoney) + QStringLiteral(" As GZMoney , ") + SqlStr(u.BeginDate) +
           QStringLiteral("  As BeginDate, ") + PrNum(u.ZLMoney) + QStringLiteral(" As ZLMoney ,") + PrNum(u.YJMoney) +
           QStringLiteral(" As YJMoney , ") + PrNum(u.BKZFMoney) + QStringLiteral(" As BKZFMoney ,") +
           PrUnitRow(headerTable, u.Code) + ownBill;
  }
  if (u.MsgID == 1166)
    return QStringLiteral("SELECT ") + PrNum(u.DJQMoney) + QStringLiteral(" As DJQMoney ,") + PrNum(u.SSMoney) +
           QStringLiteral(" As SSMoney , ") + PrNum(u.TotalSumHK) + QStringLiteral(" As TotalSumHK ,") +
           PrNum(u.TotalPrice) + QStringLiteral(" As TotalPrice ,") + PrNum(u.ZLMoney) + QStringLiteral(" As ZLMoney ,") +
           PrNum(u.YHMoney) + QStringLiteral(" As YHMoney , ") + PrNum(u.YJMoney) + QStringLiteral(" As YJMoney ,") +
           PrNum(u.BKZFMoney) + QStringLiteral(" As BKZFMoney,") + PrUnitRow(stay, u.Code) + QStringLiteral("BillCode =") +
           SqlStr(u.OpenedBillCode);
  PrCheckName(headerTable);
  return QStringLiteral("SELECT ") + PrNum(u.YJMoney) + QStringLiteral(" As YJMoney ,  ") + SqlStr(u.LineCodes.join(u',')) +
         QStringLiteral(" As CodeList, ") + PrUnitRow(headerTable, u.Code) + ownBill;
}

QString VenueOrderLinesPrintSql(const VenuePrintUnit& u, const QString& lineTable, bool newOnly, bool byGroup) {
  PrCheckName(lineTable);
  const QString billCode = u.OpenedBillCode.isEmpty() ? u.BillCode : u.OpenedBillCode;
  QString where;
  if (u.MsgID == 1166) where = PrBillList(u.LeftBillCodes);
  if (where.isEmpty()) where = QStringLiteral("BillCode =") + SqlStr(billCode) + QStringLiteral("  ");
  QString sql = QStringLiteral("SELECT *,OriginPrice*Amount As SumHK,Amount * (OriginPrice - Price) As SumYH FROM  ") +
                lineTable + QStringLiteral(" Where ") + where + QStringLiteral("   ");
  // Rooms are charged on the bill, never on a ticket of new consumption.
  if (newOnly) sql += QStringLiteral(" And PrintFlag=0 And MtlType<>2 ");
  sql += byGroup ? QStringLiteral("  Order By GroupName,OrderNo ") : QStringLiteral("  Order By OrderNo ");
  return sql;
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
