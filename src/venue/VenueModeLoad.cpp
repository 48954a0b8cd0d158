// The venue mode's loading per command (the branches of LoadOrderEx).
#include "venue/VenueMode.h"

namespace mdlHotel {}  // namespace mdlHotel
