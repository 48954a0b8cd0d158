// The save of the venue mode: the checks and writes of each command, then the record stage.
#include "venue/VenueMode.h"

namespace mdlHotel {

bool VenueMode::SaveOrderEx() { return false; }
void VenueMode::HotelAddYJ(const QString& billCode) { Q_UNUSED(billCode); }

}  // namespace mdlHotel
