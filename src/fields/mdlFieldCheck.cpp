/*
 * Reads and fills fields of a whole panel through its ControlItems. IsValidData walks the panel
 * and stops at the first required field left empty, CalcNextDate derives one date field from three
 * others, and UpdateCtrlByEmpCode copies columns of an employee row into the panel. They share no
 * state and can be called in any order; a field the panel lacks is skipped.
 */
#include "fields/mdlFieldCheck.h"

#include <QComboBox>
#include <QDateTime>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldClickUtil.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace mdlControl {

namespace {

// A disabled field is never reported, since the user could not fill it in. Spaces alone count as
// empty.
bool CheckIsEmpty(const ControlItem* item) {
  switch (item->ControlType) {
    case CtrlTextBox: return vb::Trim(item->Text()).isEmpty() && item->Enabled();
    case CtrlComboBox:
      // A typed text that is no entry of the list counts as filled.
      return item->cmbBox && item->cmbBox->currentIndex() < 0 && vb::Trim(item->Text()).isEmpty() &&
             item->Enabled();
    default: return false;  // date pickers always hold a date; boxes and grids are never empty
  }
}

// The caption a warning names a field by: its label as shown (a required field's title and
// "*"), else its own caption or code, so a field laid out without a label is still named.
QString CheckCaption(ControlItems* ctrls, const ControlItem* item) {
  QString caption = fieldclick::LabelCaption(ctrls, item->FieldName);
  if (caption.isEmpty()) caption = item->Caption.isEmpty() ? item->FieldName : item->Caption;
  return caption;
}

}  // namespace

bool IsValidData(ControlItems* ctrls) {
  if (!ctrls) return true;
  bool valid = true;
  QString current;
  // Comes back false when the check failed part way; valid may still be true then, which is why
  // both are needed for the answer below.
  const bool ran = ErrorTrap(
      fieldclick::kSource, QStringLiteral("IsValidData"),
      [&] {
        const qint32 count = ctrls->Count();
        for (qint32 i = 1; i <= count; ++i) {
          ControlItem* item = ctrls->Item(i);
          if (!item || item->NotNull != 1) continue;
          current = item->FieldName;
          if (!CheckIsEmpty(item)) continue;
          // Set before the message, so the answer does not depend on whether the warning or the
          // focus change works.
          valid = false;
          ResumeNext([&] { MsgBox(CheckCaption(ctrls, item) + QStringLiteral("不能为空"), vbExclamation | vbOKOnly); });
          ResumeNext([&] { item->SetFocus(); });
          // Leaves only the lambda, so one warning is shown per check even when several fields are
          // empty.
          return;
        }
      },
      current);
  return ran && valid;
}

void CalcNextDate(ControlItems* ctrls) {
  if (!ctrls) return;
  const ControlItem* last = ctrls->GetItem(QStringLiteral("DateL"));
  const QString lastText = last ? last->Text() : QString();
  const ControlItem* unitItem = ctrls->GetItem(QStringLiteral("PeriodUnit"));
  const QString unit = unitItem ? unitItem->Text() : QString();
  const ControlItem* periodItem = ctrls->GetItem(QStringLiteral("Period"));
  const double period = periodItem ? vb::Val(periodItem->Text()) : 0.0;
  ControlItem* next = ctrls->GetItem(QStringLiteral("DateN"));
  // A missing or non-numeric Period was read as 0 and ends here, as does a blank DateL.
  if (!next || period <= 0 || !vb::IsDate(lastText)) return;
  bool ok = false;
  const QDateTime from = vb::CDate(lastText, &ok);
  if (!ok || !from.isValid()) return;
  // Whole units, as a date addition counts them.
  const int n = int(vb::CLng(period));
  QDateTime to;
  if (unit == QStringLiteral("年")) to = from.addYears(n);
  else if (unit == QStringLiteral("月")) to = from.addMonths(n);
  else if (unit == QStringLiteral("日")) to = from.addDays(n);
  else if (unit == QStringLiteral("小时")) to = from.addSecs(qint64(n) * 3600);
  else return;
  if (!to.isValid()) return;
  // A result at midnight is written as a date alone. 2024-01-31 plus 1 month gives 2024-02-29
  // without a time; 2024-03-01 plus 36 hours gives 2024-03-02 with 12:00:00.
  next->SetText(to.time() == QTime(0, 0) ? vb::FormatDateYMD(to) : vb::FormatDateTimeYMDHMS(to));
}

// found turns true only once a row was read and the fills were run, so an unknown code and a
// missing connection both answer false.
bool UpdateCtrlByEmpCode(ControlItems* ctrls, const QString& sCode) {
  if (!ctrls || !gSys.DB) return false;
  bool found = false;
  ResumeNext([&] {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where Code=") + SqlStr(sCode));
    if (!fieldclick::HasRow(rs.get())) return;
    fieldclick::Step([&] { fieldclick::SetIfPresent(ctrls, QStringLiteral("EmpMan"), fieldclick::Col(rs.get(), QStringLiteral("Name"))); });
    fieldclick::Step([&] {
      fieldclick::SetIfPresent(ctrls, QStringLiteral("DepartMent"), fieldclick::Col(rs.get(), QStringLiteral("NewDepartMent")));
    });
    found = true;
  });
  return found;
}

}  // namespace mdlControl
