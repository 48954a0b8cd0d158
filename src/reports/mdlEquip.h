#pragma once
// Equipment procedures: the use state and plan dates kept up to date when repairs,
// inspections, plans and running records are saved, and the usage statistics per month,
// quarter and year (Equip_TJD, Equip_TJS, Equip_TJY). Every procedure runs its writes in one
// transaction: a failure keeps nothing of its run, is logged and is shown to the user.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace mdlRpt {

// "在修"/"在检" puts equipment in good order under repair; any other state brings equipment
// under repair (or without a state) back to good order. Other states (scrapped) stay.
bool UpdateEquipMentState(const QString& sState, qint32 lID);
// Marks the running records of the day sDate with the maintenance bill code (lMode 1: the
// day's repair record gives the code and level, handed back in sBYType).
bool UpdateEquipMentBYMark(qint32 lMode, qint32 lObjID, QString sBillCode, QString& sBYType, const QString& sDate);
// Copies the inspection plan's dates and period into the equipment.
bool UpdateEquipMentJYDate(qint32 lEquipID, qint32 lPlanID);
// Plan lID of sTable executed on sDate: a fixed-time plan moves on by one period (months
// and years clamp at the month's end), then its state follows. Ended plans stay as they are.
bool UpdatJHAllByID(const QString& sTable, const QString& sDate, qint32 lID);
// Recomputes JHState of plan lID from its next date (local calendar days) or its running
// hours. Ended plans (state 0) are never changed.
bool UndateJHState(const QString& sTable, qint32 lID);
// Running hours of the equipment since its last repair (Equip_WXJH) or inspection (any other
// table). A failed read raises VbError: it is never taken as 0 hours.
double GetRunHoursSinceExec(const QString& sTable, qint32 lObjID);

// One measure ("whdays", "ckdays", "sydays", "yzhours", "xclydays"; "ljyzhours" only
// computes) of one equipment for one month, stored with its derived counts and quarter and
// year totals. *ok (when given) is false when it failed; the value is then 0.
double CalcEquipTJ(const QString& sField, qint32 lObjID, qint32 lYear, qint32 lMonth, qint32 lYXID,
                   bool* ok = nullptr);
// Every equipment without a row for the month gets one, for a full month in good order.
// Months outside 1 to 12 are refused.
bool CalcEquipTJAll(qint32 lYear, qint32 lMonth, const QString& sCondition);
// "入库" or "出库": the stock state of the equipment at the date (no movement: "入库").
QString GetSBIOState(qint32 lObjID, const QDate& d);
// The quarter of a month, 0 for a month outside 1 to 12.
qint32 GetSeasonOfMonth(qint32 month);

// Gives the input pages these procedures, so that saving a repair, inspection, plan, usage or
// running record keeps the register and its statistics up to date (at start-up).
void InstallEquipLinks();

}  // namespace mdlRpt
