// The salary account sets in the grouped item editor: regenerating a set's salary columns from
// the salary sheet's grid definition, and the columns the salary sheets cannot do without.
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "grid/mdlGridEx.h"
#include "dictionaries/dlgTypeSetEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace {

// Rows of this table are the columns of the account sets, tied to their set by ObjID. AutoFillGrid
// replaces one set's rows as a whole, and SalaryColumnProtected tells whether a row in the grid
// may be deleted.
const QString kTseSalaryTable = QStringLiteral("GZ_ZTDetail");

// Sheet columns that hold texts; every other column of the definition holds an amount.
bool TseSalaryTextColumn(const QString& key) {
  // The lookup is case-sensitive, so the spelling must match the Key in GridDisp exactly:
  // "EmpCode" is a text, while "empcode" would be set up as an amount.
  static const QSet<QString> texts = {
      QStringLiteral("ID"),         QStringLiteral("GZDate"),     QStringLiteral("EmpCode"),
      QStringLiteral("EmpMan"),     QStringLiteral("IDCard"),     QStringLiteral("HeadShip"),
      QStringLiteral("TechPost"),   QStringLiteral("Department"), QStringLiteral("Func"),
      QStringLiteral("GZBankNumber"), QStringLiteral("Signer")};
  return texts.contains(key);
}

// Columns the salary months and their sheets are computed from.
bool TseSalaryProtected(const QString& code) {
  // Entries must be lower case, because the code is lowered before the lookup: "GZDate" is found
  // as "gzdate".
  static const QSet<QString> kept = {
      QStringLiteral("id"),           QStringLiteral("ztid"),         QStringLiteral("gzdate"),
      QStringLiteral("gzyear"),       QStringLiteral("gzmonth"),      QStringLiteral("qqdays"),
      QStringLiteral("hstxdays"),     QStringLiteral("gzdays"),       QStringLiteral("cqdays"),
      QStringLiteral("curmonqjdays"), QStringLiteral("curmontxdays"), QStringLiteral("empid"),
      QStringLiteral("empman"),       QStringLiteral("yfgz"),         QStringLiteral("sum"),
      QStringLiteral("sj")};
  return kept.contains(code.toLower());
}

// Holds one definition row in memory between the read from gDbSys and the write to Db(), so the
// two connections are not used in step. The order number stays a QVariant and is written as it was
// read.
struct TseSalaryColumn {
  QString key;
  QString caption;
  QVariant orderNo;
};

}  // namespace

// Works in three steps: read the definition, replace the set's rows, reload the page. A failed
// read ends it before the table is touched; a failed replacement still goes on to the reload.
void dlgTypeSetEx::AutoFillGrid() {
  if (MsgBox(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"),
             vbOKCancel | vbQuestion) != vbOK)
    return;
  const QString source = Source();
  const QString dispSql = QStringLiteral("Select * From GridDisp Where GridType =") + QString::number(mlngGridTypeCmb) +
                          QStringLiteral(" Order By OrderNo");
  // The definition is read before anything is deleted.
  QList<TseSalaryColumn> columns;
  // Values are copied into the list row by row, but a failure halfway leaves read false, so a
  // partial list is never stored. A definition without rows counts as read and leaves the set
  // without columns.
  const bool read = ErrorTrap(source, QStringLiteral("AutoFillGrid"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("gDbSys"));
    RecordsetPtr rs = gDbSys->OpenRs(dispSql);
    if (!rs) RaiseError(VbErr::AdoBadArgument, gDbSys->LastError());
    for (; !rs->Eof(); rs->MoveNext())
      columns << TseSalaryColumn{vb::CStr(rs->Value(QStringLiteral("Key"))),
                                 vb::CStr(rs->Value(QStringLiteral("Caption"))), rs->Value(QStringLiteral("OrderNo"))};
  }, dispSql);
  if (!read) {
    MsgBox(QStringLiteral("读取工资表的列设置失败，帐套的工资项目没有改变！"), vbOKOnly | vbExclamation);
    return;
  }
  // The old columns go and the new ones come in one transaction: a failing row leaves the
  // account set as it was.
  const bool stored = ErrorTrap(source, QStringLiteral("AutoFillGrid"), [&] {
    if (!Db()) RaiseError(VbErr::ObjectNotSet, QStringLiteral("DB"));
    DataLink& db = *Db();
    TransScope t(db);
    // Must come before the delete, which may only run inside an active transaction.
    t.RaiseIfNotActive(source);
    if (!db.Execute(QStringLiteral("Delete From ") + kTseSalaryTable + QStringLiteral(" Where ObjID=") +
                    QString::number(mlngCurTypeID)))
      RaiseError(VbErr::AdoBadArgument, db.LastError());
    // The condition matches no row: the recordset is opened only to supply the table's fields for
    // AddNew.
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + kTseSalaryTable + QStringLiteral(" Where 1=-1"));
    if (!rs) RaiseError(VbErr::AdoBadArgument, db.LastError());
    for (const TseSalaryColumn& c : columns) {
      rs->AddNew();
      rs->SetValue(QStringLiteral("ID"), mdlIndex::GetNewID(db, kTseSalaryTable));
      rs->SetValue(QStringLiteral("Code"), c.key);
      rs->SetValue(QStringLiteral("OrderNo"), c.orderNo);
      rs->SetValue(QStringLiteral("Name"), c.caption);
      rs->SetValue(QStringLiteral("ObjID"), mlngCurTypeID);
      rs->SetValue(QStringLiteral("Width"), 1005);
      // The kind decides three fields: "EmpMan" gets alignment 1, an empty format and no DataType,
      // while a key outside the list, such as "YFGZ", gets 7, "0.00" and 5.
      const bool text = TseSalaryTextColumn(c.key);
      rs->SetValue(QStringLiteral("Alignment"), text ? 1 : 7);
      rs->SetValue(QStringLiteral("Format"), text ? QString() : QStringLiteral("0.00"));
      if (!text) rs->SetValue(QStringLiteral("DataType"), 5);
      if (!rs->Update()) RaiseError(VbErr::AdoBadArgument, db.LastError());
    }
    // Every raise above skips this commit, so the delete and the inserts take effect only
    // together.
    t.CommitOrRaise(source);
  });
  if (!stored)
    MsgBox(QStringLiteral("自动填充数据失败，帐套原有的工资项目没有改变！"), vbOKOnly | vbExclamation);
  if (!Db()) return;
  // Page 0 also gets a joined column: Code "SJ" with Name "Tax" gives CodeName "SJ_Tax".
  const QString pick = mlngPageIndex == 0 ? QStringLiteral("Code+'_' +Name As CodeName, ") : QString();
  ResumeNext([&] {
    mdlGridEx::LoadGridBySQL(ActivePage(), Db(),
                             QStringLiteral("Select ") + pick + QStringLiteral("* From ") + kTseSalaryTable +
                                 QStringLiteral(" Where ObjID=") + QString::number(mlngCurTypeID));
  });
}

// Returns true when the row must stay, having already told the user so; the caller needs no
// message of its own. Without a Code column to the right of column 0 the code is empty and the row
// counts as unprotected.
bool dlgTypeSetEx::SalaryColumnProtected(FlexGrid* grid, int row) {
  const int colCode = grid->ColIndex(QStringLiteral("Code"));
  const int colName = grid->ColIndex(QStringLiteral("Name"));
  const QString code = colCode > 0 ? grid->TextMatrix(row, colCode) : QString();
  if (!TseSalaryProtected(code)) return false;
  const QString name = colName > 0 ? grid->TextMatrix(row, colName) : QString();
  MsgBox(QStringLiteral("字段[") + code + QStringLiteral("]") + name + QStringLiteral("不能删除！") + QLatin1Char('\r') +
             QStringLiteral("如果不想显示，可以取消显示钩钩!"),
         vbOKOnly | vbExclamation);
  return true;
}
