/*
 * Carries out equipment plans, works out their next date, copies group names into department
 * columns and changes the parent of selected grid rows. ExecEquipPlan turns one plan into a record
 * with lines and then moves the plan's dates, using GetDateNext for plans that repeat. The plan
 * run and the parent change each write inside one TransScope and report success after the commit,
 * while the department copy is a single statement. ProcSetParent gets the new parent from
 * SelParentID and updates the grid once the database has it.
 */
#include "objects/mdlObjectPlan.h"

#include <QIcon>
#include <QSet>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DbRaise.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "grid/mdlGridTree.h"
#include "trees/mdlIndex.h"
#include "system/mdlObjectPick.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kPlanSource = QStringLiteral("mdlDoc");

// The table, view and column names of one kind of plan, which go into the SQL as they stand. Both
// kinds share the code of ExecEquipPlan, so a further kind needs an entry and a case in
// PlanKindOf.
struct PlanKind {
  const char* planTable;
  const char* itemView;
  const char* itemText;
  const char* recordTable;
  const char* nameCol;
  const char* dateCol;
  const char* lineTable;
};

// Null for any other grid type, on which ExecEquipPlan returns false without a message. The
// entries are static, so the pointer stays valid.
const PlanKind* PlanKindOf(qint32 gridType) {
  static const PlanKind inspection{"Equip_DJJH", "v_Equip_DJJHD", "JYCont", "Equip_JYJLM",
                                   "DJName",     "JYDate",        "Equip_JYJLD"};
  static const PlanKind maintenance{"Equip_BYJH", "v_Equip_BYJHD", "BYCont", "Equip_BYM",
                                    "BYName",     "BYDate",        "Equip_BYD"};
  if (gridType == 6045) return &inspection;
  if (gridType == 6042) return &maintenance;
  return nullptr;
}

QString PlanText(Recordset* rs, const char* col) { return vb::CStr(rs->Value(QString::fromLatin1(col))); }

// ISO date, with the time only when it is not midnight.
QString PlanDateText(const QDateTime& d) {
  return d.time() == QTime(0, 0) ? vb::FormatDateYMD(d) : vb::FormatDateTimeYMDHMS(d);
}

}  // namespace

bool ExecEquipPlan(FlexGrid* /*grid*/, DataLink* db, qint32 lngGridType, qint32 lngPlanID,
                   const QDateTime& when) {
  const PlanKind* k = PlanKindOf(lngGridType);
  if (!k || !db) return false;
  const QString planTable = QString::fromLatin1(k->planTable);
  const QString recordTable = QString::fromLatin1(k->recordTable);
  const QString lineTable = QString::fromLatin1(k->lineTable);
  const QString execDate = vb::FormatDateTimeYMDHMS(when);
  return ErrorTrap(kPlanSource, QStringLiteral("ExecEquipPlan"), [&] {
    // Record, lines and plan dates belong together: an error before the commit must not leave a
    // record without its lines or a plan whose DateL did not move.
    TransScope t(*db);
    t.RaiseIfNotActive(kPlanSource);

    RecordsetPtr plan =
        OpenRsOrRaise(*db, QStringLiteral("Select * From ") + planTable + QStringLiteral(" Where ID=") +
                          QString::number(lngPlanID));
    // A plan deleted since the grid was loaded ends the run here, before anything is written.
    if (plan->Eof()) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("No plan ") + QString::number(lngPlanID));
    // A column the plan table lacks reads as empty.
    const QString jhType = PlanText(plan.get(), "JHType");
    const QString unit = PlanText(plan.get(), "PeriodUnit");
    const QString period = PlanText(plan.get(), "Period");
    const QString planName = PlanText(plan.get(), k->nameCol);
    // The needed texts were copied above, so the recordset can go before the writes start.
    plan.reset();

    const qint32 recordID = mdlIndex::GetNewID(*db, recordTable);
    // The record's ObjID is the plan's ID; in the lines below, PID is this record and ObjID comes
    // from the plan item.
    ExecuteOrRaise(*db, QStringLiteral("Insert Into ") + recordTable + QStringLiteral(" (ID, ") +
                      QString::fromLatin1(k->nameCol) + QStringLiteral(", ") + QString::fromLatin1(k->dateCol) +
                      QStringLiteral(", ObjID) Values (") + QString::number(recordID) + QStringLiteral(", ") +
                      SqlStr(planName) + QStringLiteral(", ") + SqlStr(execDate) + QStringLiteral(", ") +
                      QString::number(lngPlanID) + QStringLiteral(")"));

    RecordsetPtr items = OpenRsOrRaise(*db, QStringLiteral("Select * From ") + QString::fromLatin1(k->itemView) +
                                           QStringLiteral(" Where PID=") + QString::number(lngPlanID));
    // One call takes a run of IDs and returns the first: three items starting at 40 get 40, 41 and
    // 42. RecordCount sizes the run, so it must be the real row count. A plan without items still
    // gets its record, with no lines.
    qint32 lineID = mdlIndex::GetNewIDs(*db, lineTable, qint32(items->RecordCount()));
    for (; !items->Eof(); items->MoveNext(), ++lineID) {
      ExecuteOrRaise(*db, QStringLiteral("insert into ") + lineTable + QStringLiteral("(ID,PID,ObjID,ExecCont) Values(") +
                        QString::number(lineID) + QLatin1Char(',') + QString::number(recordID) + QLatin1Char(',') +
                        QString::number(static_cast<qint64>(vb::Val(items->Value(QStringLiteral("ObjID"))))) +
                        QLatin1Char(',') + SqlStr(PlanText(items.get(), k->itemText)) + QLatin1Char(')'));
    }
    items.reset();

    QString set = QStringLiteral("  Set  DateL=") + SqlStr(execDate);
    // Only this plan type gets a new DateN; for others the stored one stays.
    if (jhType == QStringLiteral("固定时间循环")) {
      // Counted from when, not from the old DateN: with period 7 and unit 日, a plan due on the 5th
      // but run on the 8th is next due on the 15th.
      const QVariant next = GetDateNext(when, vb::CLng(vb::Val(period)), unit);
      // GetDateNext hands back an invalid value for a unit or date it cannot use, and DateN then
      // becomes Null.
      set += QStringLiteral(", DateN=") +
             (next.isValid() ? SqlStr(PlanDateText(next.toDateTime())) : QStringLiteral("Null"));
    }
    ExecuteOrRaise(*db, QStringLiteral("Update ") + planTable + set + QStringLiteral(" Where ID =") +
                      QString::number(lngPlanID));
    t.CommitOrRaise(kPlanSource);
    // Shown after the commit, so the transaction is not held open while the box waits.
    MsgBox(QStringLiteral("执行成功!"), vbInformation);
  });
}

QVariant GetDateNext(const QVariant& date, qint32 period, const QString& unit) {
  QVariant result;
  ErrorTrap(kPlanSource, QStringLiteral("GetDateNext"), [&] {
    // Unit texts and their DateAdd interval codes; as in Visual Basic, m is months and n is
    // minutes. The match is exact, so an empty or unlisted unit raises an error and the result
    // stays invalid.
    static const QList<QPair<QString, QString>> steps{
        {QStringLiteral("年"), QStringLiteral("yyyy")}, {QStringLiteral("月"), QStringLiteral("m")},
        {QStringLiteral("日"), QStringLiteral("d")},    {QStringLiteral("小时"), QStringLiteral("h")},
        {QStringLiteral("分"), QStringLiteral("n")},    {QStringLiteral("秒"), QStringLiteral("s")}};
    QString interval;
    for (const auto& s : steps)
      if (s.first == unit) interval = s.second;
    if (interval.isEmpty()) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Unknown period unit: ") + unit);
    bool ok = false;
    const QDateTime from = vb::CDate(date, &ok);
    if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
    const QDateTime next = vb::DateAdd(interval, period, from, &ok);
    if (!ok) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Date out of range"));
    result = next;
  });
  return result;
}

void UpdateDeptByGroup(qint32 lMsgID, QWidget* frm, const QString& strTable) {
  ErrorTrap(kPlanSource, QStringLiteral("UpdateDeptByGroup"), [&] {
    // The update below covers the whole table and not a selection, so the right is tested before
    // anything else.
    if (mdlRights::IsNotValidOper(lMsgID, 6)) {
      MsgBox(QStringLiteral("用户") + gSys.UserName + QStringLiteral("需要有") + (frm ? frm->windowTitle() : QString()) +
                 QStringLiteral("操作【执行】权限,才能批量修改数据！") + QStringLiteral("\r\r") +
                 QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
             vbExclamation);
      return;
    }
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
    // Personnel keep their department in Department, equipment its using department.
    const QString upper = strTable.toUpper();
    // This also limits which tables are touched: another name leaves column empty and no statement
    // is built.
    QString column;
    if (upper == QStringLiteral("RS_EMPLOYEE")) column = QStringLiteral("Department");
    else if (upper == QStringLiteral("EQUIPMENT")) column = QStringLiteral("UseDepartment");
    bool done = false;
    if (!column.isEmpty()) {
      // One statement both engines accept (neither takes the other's UPDATE with a join).
      const QString view = QStringLiteral("v_") + strTable;
      // The WHERE keeps out rows the view does not show; the subquery would give Null for them and
      // wipe their department. The view must hold one row per ID, or there is no single GroupName
      // to take.
      done = db->Execute(QStringLiteral("UPDATE ") + strTable + QStringLiteral(" SET ") + column +
                         QStringLiteral(" = (SELECT B.GroupName FROM ") + view + QStringLiteral(" B WHERE B.ID = ") +
                         strTable + QStringLiteral(".ID) WHERE ID IN (SELECT ID FROM ") + view + QStringLiteral(")"));
    }
    if (done) MsgBox(QStringLiteral("批量修改成功！"), vbInformation);
    else MsgBox(db->LastError(), vbExclamation);
  });
}

void ProcSetParent(qint32 lMode, const QString& strTable, FlexGrid* grid, qint32 lngGridType) {
  if (!grid) return;
  ErrorTrap(kPlanSource, QStringLiteral("ProcSetParent"), [&] {
    if (grid->SelectedRows() == 0) return;
    if (grid->Rows() <= grid->FixedRows()) {
      MsgBox(QStringLiteral("没有选中行，无法设置或取消父节点!"), vbExclamation);
      return;
    }
    // strTable is joined into the statements as text, so it is tested before the first of them and
    // before the chooser opens.
    if (!IsPlainSqlName(strTable)) RaiseError(VbErr::AdoBadArgument, QStringLiteral("Bad table name: ") + strTable);
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
    // Mode 1 asks for a parent; any other mode uses 0, which clears it. SelParentID raises when
    // nothing is chosen, and the run then ends with no row changed.
    const qint32 parentID = lMode == 1 ? SelParentID(lngGridType) : 0;

    const int idCol = grid->ColIndex(QStringLiteral("ID"));
    if (idCol < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: ID"));
    // Row numbers are copied out so that the save and the grid update work on the same rows.
    QList<int> rows;
    QSet<qint32> ids;
    for (int i = 0; i < grid->SelectedRows(); ++i) {
      const int r = grid->SelectedRow(i);
      rows << r;
      ids.insert(static_cast<qint32>(vb::Val(grid->TextMatrix(r, idCol))));
    }

    // A record cannot become its own ancestor: walk up from the chosen parent.
    QSet<qint32> seen;
    // With record 5 selected and 9 chosen, whose parent is 5, the walk passes 9, meets 5 and
    // refuses. seen ends the walk on a loop already in the table, and a parent of 0 skips it.
    for (qint32 cur = parentID; cur > 0 && !seen.contains(cur);) {
      if (ids.contains(cur)) {
        MsgBox(QStringLiteral("选中的记录不能作为自己或其下级记录的子节点!"), vbExclamation);
        return;
      }
      seen.insert(cur);
      RecordsetPtr rs = OpenRsOrRaise(*db, QStringLiteral("Select ParentID From ") + strTable +
                                          QStringLiteral(" Where ID=") + QString::number(cur));
      cur = rs->Eof() ? 0 : static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("ParentID"))));
    }

    {
      // The selected rows change together or not at all, and the block closes the scope before the
      // grid is touched.
      TransScope t(*db);
      t.RaiseIfNotActive(kPlanSource);
      for (const int r : rows)
        ExecuteOrRaise(*db, QStringLiteral("Update ") + strTable + QStringLiteral(" Set ParentID=") +
                          QString::number(parentID) + QStringLiteral("  Where ID=") +
                          QString::number(static_cast<qint32>(vb::Val(grid->TextMatrix(r, idCol)))));
      t.CommitOrRaise(kPlanSource);
    }

    // The grid follows only what was saved.
    const int parentCol = grid->ColIndex(QStringLiteral("ParentID"));
    const int codeCol = grid->ColIndex(QStringLiteral("Code"));
    const QIcon icon = mdlGridEx::GridTreeIcon(lMode != 1);
    for (const int r : rows) {
      if (lMode == 1 && parentCol >= 0) grid->SetTextMatrix(r, parentCol, QString::number(parentID));
      // Levels and icons change in place and no row is moved, hence the advice to reopen the list.
      grid->SetRowOutlineLevel(r, lMode == 1 ? 1 : 0);
      if (codeCol >= 0) grid->SetCell(flexcpPicture, r, codeCol, icon);
    }
    MsgBox(lMode == 1 ? QStringLiteral("已经重新设置父节点，请重新打开后查看！")
                      : QStringLiteral("已经清除选中行的父节点了！"),
           vbInformation);
  });
}

}  // namespace mdlDoc
