#pragma once
// Checks and fill-ins on a whole field panel: the not-null check the save paths run, the next
// due date of a periodic plan, and the employee named by a typed employee code.
#include <QString>

class ControlItems;

namespace mdlControl {

// True when no required field (NotNull 1) is empty. In panel order, an enabled text box whose
// text is blank, or an enabled combo box with no chosen entry and a blank text, is empty; other
// control types never are. The first empty field is named in a warning (its label's caption,
// then "不能为空") and takes the focus, and the answer is false. A failure of the check itself
// is logged and answers false: nothing unchecked goes on to be saved.
bool IsValidData(ControlItems* ctrls);

// DateN := DateL plus Period units of PeriodUnit ("年", "月", "日", "小时"), when DateL holds a
// date, Period a number above 0 (rounded to a whole number of units), the unit is known and
// the panel has DateN; otherwise nothing changes. A day past the end of the target month
// becomes its last day.
void CalcNextDate(ControlItems* ctrls);

// EmpMan and DepartMent (each when the panel has it) from the employee whose Code is sCode:
// the name and the current department (NewDepartMent). False, with nothing changed, when no
// employee has that code.
bool UpdateCtrlByEmpCode(ControlItems* ctrls, const QString& sCode);

}  // namespace mdlControl
