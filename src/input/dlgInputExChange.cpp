// Field change rules of the record input dialog: a field whose text changed derives the fields
// that depend on it, and the record counts as changed.
#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlTypes.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputRules.h"

namespace {

// Errors the rules expect of half-typed input (a text that is not yet a number or a date, a
// target the form lacks): they end the rule silently. Anything else is a fault worth a log line.
bool ChangeIsExpectedError(int number) {
  return number == VbErr::TypeMismatch || number == VbErr::ObjectNotSet || number == VbErr::BadIndex ||
         number == VbErr::AdoNoCurrentRecord;
}

}  // namespace

void dlgInputEx::mCtrlItems_Change(ControlItem* item) {
  if (!mbElcInit || !item) return;
  // The text changed, so the record did, whatever the rules below make of the new text.
  mbChanged = true;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (item->ControlTypeEx == 0)
          inputrules::ApplyTextChangeRule(mCtrlItems, item->FieldName);
        else if (item->ControlTypeEx == kCtrlExDateAsText)
          inputrules::ApplyDateChangeRule(mCtrlItems, item->FieldName, mlngGridType);
      },
      &err);
  if (!ran && !ChangeIsExpectedError(err.number))
    LogTrappedError(QStringLiteral("dlgInputEx"), QStringLiteral("mCtrlItems_Change"), item->FieldName,
                    err.number, err.description);
}

void dlgInputEx::GridCalcField(ControlItems* ctrls, FlexGrid* Grid) {
  ErrorTrap(QStringLiteral("dlgInputEx"), QStringLiteral("GridCalcField"),
            [&] { inputrules::GridCalcField(ctrls, Grid); });
}
