// The checkout of the venue mode: the payment options, the amount on account, the signed bill,
// the stored-value card check and the header checkout fields.
#include "venue/VenueMode.h"

namespace mdlHotel {

void VenueMode::CheckoutSetUp() {}
bool VenueMode::IsCanJZ() { return true; }
bool VenueMode::HeaderEnter(const QString& fieldName) {
  Q_UNUSED(fieldName);
  return false;
}
void VenueMode::CmdExitClick() {}

}  // namespace mdlHotel
