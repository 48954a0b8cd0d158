#pragma once
// A date range chosen in a combo box ("本年至今" ...) written into the two date fields of a
// field panel; the ranges themselves are lists/mdlDateRange.h.
#include <QString>

class ControlItems;
class QComboBox;

namespace mdlSystem {

// The combo's text as a range name into the panel's two fields (found by key, else by field
// name). Raises to the caller when the name is unknown; nothing is written then.
void SetDateRange(ControlItems* panel, QComboBox* cmb, const QString& startField,
                  const QString& endField);

}  // namespace mdlSystem
