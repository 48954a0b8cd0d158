// Goods lookups: read-only queries that answer a flag, a number, a text or a new goods line.
// A query that cannot run gives the not-found answer, as before, but leaves a record in the
// error log so that a database failure is not mistaken for a missing item without a trace.
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "goods/mdlMtlDb.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace mdlMtl {

RecordsetPtr OpenMtlRs(const QString& sql, const QString& procedure) {
  DataLink* db = gSys.DB.get();
  RecordsetPtr rs = db ? db->OpenRs(sql, 2, 3, 3, 300) : nullptr;
  if (!rs)
    mdlMtl::LogMtlError(QStringLiteral("mdlMtl"), procedure, sql,
                  db ? db->LastError() : QStringLiteral("no data file is open"));
  return rs;
}

bool ExecMtl(const QString& sql, const QString& procedure) {
  DataLink* db = gSys.DB.get();
  if (db && db->Execute(sql)) return true;
  mdlMtl::LogMtlError(QStringLiteral("mdlMtl"), procedure, sql, db ? db->LastError() : QStringLiteral("no data file is open"));
  return false;
}

namespace {

// Lines of voided bills stay stored with EditFlag -1: the scanned-code lookups pass them over,
// as the stock does (data files before version 11 have no such column).
QString mtlLiveLine(const QString& alias = {}) {
  return gSys.DBVer > 10 ? QStringLiteral(" And Coalesce(") + alias + QStringLiteral("EditFlag,0)>-1") : QString();
}

// A name handed in by a caller stands in SQL only when it is a plain name.
bool mtlPlainNames(const QString& procedure, std::initializer_list<QString> names) {
  for (const QString& n : names)
    if (!IsPlainSqlName(n)) {
      mdlMtl::LogMtlError(QStringLiteral("mdlMtl"), procedure, n, QStringLiteral("not a table or column name"));
      return false;
    }
  return true;
}

bool mtlHasRow(const RecordsetPtr& rs) { return rs && rs->RecordCount() >= 1; }

clsMtlPtr mtlLineFrom(const QString& sql, const QString& procedure) {
  auto line = std::make_shared<clsMtl>();
  RecordsetPtr rs = OpenMtlRs(sql, procedure);
  if (mtlHasRow(rs)) {
    line->Serial(true, rs.get());
    line->MoneyType = mdlSystem::gMoneyType();
  }
  return line;
}

double mtlSum(const QString& sql, const QString& procedure) {
  RecordsetPtr rs = OpenMtlRs(sql, procedure);
  return mtlHasRow(rs) ? vb::Val(rs->Value(0)) : 0.0;
}

}  // namespace

bool IsExistMtlCode(const QString& code) {
  return mtlHasRow(OpenMtlRs(QStringLiteral("Select Name From Pub_CJB Where Code =") + SqlStr(code),
                             QStringLiteral("IsExistMtlCode")));
}

qint32 GetMtlAgioFlag(const QString& code) {
  RecordsetPtr rs = OpenMtlRs(QStringLiteral("Select AgioFlag From Pub_CJB Where Code =") + SqlStr(code),
                              QStringLiteral("GetMtlAgioFlag"));
  if (!mtlHasRow(rs)) return 0;
  bool ok = false;
  const qint32 flag = vb::CLng(vb::Val(rs->Value(QStringLiteral("AgioFlag"))), &ok);
  return ok ? flag : 0;
}

clsMtlPtr GetMtlFromDBByCode(const QString& value, qint32 businessType, const QString& customer,
                             const QString& column) {
  auto line = std::make_shared<clsMtl>();
  if (!mtlPlainNames(QStringLiteral("GetMtlFromDBByCode"), {column})) return line;
  RecordsetPtr rs = OpenMtlRs(QStringLiteral("Select * From v_PubCJB Where ") + column + QStringLiteral(" =") + SqlStr(value),
                              QStringLiteral("GetMtlFromDBByCode"));
  if (!mtlHasRow(rs)) return line;
  line->Serial(true, rs.get());
  // The line is not stored yet: marked before the last-price search, so that the search does
  // not leave out the bill line whose ID happens to equal the goods row's ID.
  line->SetField(QStringLiteral("ID"), QStringLiteral("-1"));
  if (businessType == 2) {
    switch (gSet.DftPriceType) {
      case 1:
        line->SalePrice = line->Price1;
        line->SetOriginPrice(line->SalePrice);
        break;
      case 2:
        line->SalePrice = line->Price2;
        line->SetOriginPrice(line->SalePrice);
        break;
      case 3:
        line->SetOriginPrice(line->SalePrice);
        if (!customer.isEmpty()) ResumeNext([&] { GetLastMtlPrice(customer, *line); });
        break;
      default:
        line->SetOriginPrice(line->SalePrice);
        break;
    }
  } else {
    line->SetOriginPrice(line->CostPrice);
  }
  line->MoneyType = mdlSystem::gMoneyType();
  return line;
}

void GetLastMtlPrice(const QString& customer, clsMtl& mtl) {
  RecordsetPtr rs = OpenMtlRs(
      QStringLiteral("Select top 1 * From v_cjio Where (OrderType=41 Or OrderType=44) And Customer =") +
          SqlStr(customer) + QStringLiteral(" and CLCode=") + SqlStr(mtl.Code) + QStringLiteral(" And Unit=") +
          SqlStr(mtl.Unit) + QStringLiteral(" And ID<>") + QString::number(mtl.ID) +
          QStringLiteral(" order by billdate desc "),
      QStringLiteral("GetLastMtlPrice"));
  if (!mtlHasRow(rs)) return;
  // The list price becomes the last sale price before the deal price is set, so that the deal
  // price stays the last one and the discount ratio follows from the two; set the other way
  // round, the new list price would be multiplied by a ratio worked out against the old one.
  mtl.SalePrice = vb::Val(rs->Value(QStringLiteral("Price")));
  mtl.SetOriginPrice(mtl.SalePrice);
  mtl.SetCJPrice(vb::Val(rs->Value(QStringLiteral("CJPrice"))));
  mtl.SetPrice(vb::Val(rs->Value(QStringLiteral("Price"))));
}

clsMtlPtr GetMtlByBarCode(const QString& barCode, const QString& table) {
  if (!mtlPlainNames(QStringLiteral("GetMtlByBarCode"), {table})) return std::make_shared<clsMtl>();
  return mtlLineFrom(QStringLiteral("Select * From ") + table + QStringLiteral(" Where BarCode =") + SqlStr(barCode) +
                         mtlLiveLine(),
                     QStringLiteral("GetMtlByBarCode"));
}

clsMtlPtr GetMtlByField(const QString& value, const QString& table, const QString& column) {
  if (!mtlPlainNames(QStringLiteral("GetMtlByField"), {table, column})) return std::make_shared<clsMtl>();
  // The first live line: a line of a voided bill brings nothing.
  return mtlLineFrom(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + column +
                         QStringLiteral(" =") + SqlStr(value) + mtlLiveLine() + QStringLiteral(" Order By ID"),
                     QStringLiteral("GetMtlByField"));
}

QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& mtl) {
  RecordsetPtr rs = OpenMtlRs(
      QStringLiteral("SELECT C.CusText1, C.CusText2, C.CusText3, C.CusText4, C.CusText5, C.ObjID, C.CLName, A.*"
                     " FROM JXC_IOCKCJBAnti AS A INNER JOIN JXC_IOCKCJB AS C ON (A.BillCode = C.BillCode And "
                     "A.CLCode=C.CLCode )  WHERE  C.IOType=1 And  A.AntiCode =") +
          SqlStr(antiCode) + mtlLiveLine(QStringLiteral("C.")),
      QStringLiteral("GetMtlCodeByAntiCode"));
  if (!mtlHasRow(rs)) return {};
  if (!mtl) mtl = std::make_shared<clsMtl>();
  mtl->Serial(true, rs.get());
  barCode = vb::CStr(rs->Value(QStringLiteral("BarCode")));
  return vb::CStr(rs->Value(QStringLiteral("CLCode")));
}

double GetSumAmountByBarCode(const QString& barCode, const QString& table, qint32 ioType) {
  if (!mtlPlainNames(QStringLiteral("GetSumAmountByBarCode"), {table})) return 0;
  return mtlSum(QStringLiteral("Select Sum(Amount*IOType) From ") + table + QStringLiteral(" Where BarCode =") +
                    SqlStr(barCode) + QStringLiteral("  And IOType=") + QString::number(ioType) + mtlLiveLine(),
                QStringLiteral("GetSumAmountByBarCode"));
}

double GetSumAmountByBarCodeEx(const QString& barCode, const QString& table) {
  if (!mtlPlainNames(QStringLiteral("GetSumAmountByBarCodeEx"), {table})) return 0;
  return mtlSum(QStringLiteral("Select Sum(Amount*IOType) From ") + table + QStringLiteral(" Where BarCode =") +
                    SqlStr(barCode) + mtlLiveLine(),
                QStringLiteral("GetSumAmountByBarCodeEx"));
}

}  // namespace mdlMtl
