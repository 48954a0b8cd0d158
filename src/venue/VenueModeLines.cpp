// Consumption lines of the venue mode: the tree of units or goods, what a picker hands over,
// returns and gifts of a line, the venue line rules and the clock.
#include "venue/VenueMode.h"

namespace mdlHotel {

void VenueMode::LinesSetUp() {}
void VenueMode::InsertMtlEx(const QString& code, const QString& name, const QVariant& param) {
  Q_UNUSED(code);
  Q_UNUSED(name);
  Q_UNUSED(param);
}
void VenueMode::ProcReturnXF() {}
void VenueMode::ProcGiftXF() {}
void VenueMode::ValidateLine(int row, int col, QString& text, bool& cancel) {
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(text);
  Q_UNUSED(cancel);
}

}  // namespace mdlHotel
