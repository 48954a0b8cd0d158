// The venue mode's printing: consumption tickets by the printer of their goods group.
#include "venue/VenueMode.h"

namespace mdlHotel {

void VenueMode::PrintPreviewEx(bool saveFirst) { Q_UNUSED(saveFirst); }

}  // namespace mdlHotel
