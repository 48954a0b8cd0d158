/*
 * Resolves the combo's text to a period and writes its two ends into the panel, each on its own,
 * so a missing field does not stop the other.
 */
#include "fields/mdlFieldDateRange.h"

#include <QComboBox>

#include "common/ErrorTrap.h"
#include "fields/ControlItems.h"
#include "lists/mdlDateRange.h"

namespace mdlSystem {

void SetDateRange(ControlItems* panel, QComboBox* cmb, const QString& startField,
                  const QString& endField) {
  if (!cmb) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置"));
  // Runs before the panel check, so an unknown name raises even without a panel.
  const DatePeriod p = DateRangePeriod(cmb->currentText(), DateRangeNow());
  if (!panel) return;
  auto item = [panel](const QString& name) {
    ControlItem* it = panel->Item(name);
    return it ? it : panel->GetItem(name);
  };
  if (ControlItem* it = item(startField)) it->SetText(p.from);
  if (ControlItem* it = item(endField)) it->SetText(p.end);
}

}  // namespace mdlSystem
