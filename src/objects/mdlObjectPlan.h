#pragma once
// Operations of a record window that change many rows at once: executing an equipment
// inspection or maintenance plan, the date step of a plan, the department of every record set
// from its group, and the parent of the selected rows of a tree table.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class DataLink;
class FlexGrid;
class QWidget;

namespace mdlDoc {

// Executes the plan planID of the list grid type (6045 inspection plans, 6042 maintenance
// plans): one record dated `when`, one line per plan item with consecutive IDs, and the plan's
// DateL moved to `when` (DateN = `when` plus the period for a plan of type "固定时间循环"), all
// in one transaction. True when it was saved ("执行成功!" shown); false, with nothing written,
// for another grid type or a failure (logged).
bool ExecEquipPlan(FlexGrid* grid, DataLink* db, qint32 lngGridType, qint32 lngPlanID,
                   const QDateTime& when = QDateTime::currentDateTime());

// The date (a date or date text) plus period steps of the unit "年", "月", "日", "小时", "分"
// or "秒" (months and years keep the day, moved back to a shorter month's last day). Another
// unit or a date that cannot be read is logged and gives an empty value.
QVariant GetDateNext(const QVariant& date, qint32 period, const QString& unit);

// Sets the department of every record of "RS_Employee" (Department) or "Equipment"
// (UseDepartment) to the name of its group (the view "v_" + table, column GroupName). Needs
// the execute right (6) of lMsgID; the window's caption names it in the refusal.
void UpdateDeptByGroup(qint32 lMsgID, QWidget* frm, const QString& strTable);

// Mode 1: the selected rows of the grid get a parent picked among the top-level records of the
// grid type's definition; mode 0: their parent is cleared. All rows in one transaction; a
// parent that is one of the selected records, or below one, is refused and nothing changes.
void ProcSetParent(qint32 lMode, const QString& strTable, FlexGrid* grid, qint32 lngGridType);

}  // namespace mdlDoc
