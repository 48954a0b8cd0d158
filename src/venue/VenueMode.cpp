// The venue mode's frame: opening (InitEx), the set-up on load, the common start and end of the
// loading, the confirm path, the keys and the left list.
#include "venue/VenueMode.h"

#include "bills/dlgOrder.h"
#include "venue/clsHotel.h"

namespace mdlHotel {

VenueMode::VenueMode(dlgOrder& window) : w_(window) {}
VenueMode::~VenueMode() = default;

void VenueMode::InitEx(const HotelPtr& hotel, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) {
  Q_UNUSED(orderType);
  Q_UNUSED(modal);
  Q_UNUSED(objID);
  Q_UNUSED(msg);
  mSrcHotel = hotel;
  mHotel = hotel ? hotel->Clone() : nullptr;
}

void VenueMode::SetKDModal(qint32 lType) { mlngKDModal = lType; }

void VenueMode::InitHotelForm() {
  LinesSetUp();
  CheckoutSetUp();
  LoadOrderEx();
}

bool VenueMode::LoadOrderEx() { return false; }

void VenueMode::RefreshOwnerList() {}

bool VenueMode::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  Q_UNUSED(key);
  Q_UNUSED(modifiers);
  return false;
}

void VenueMode::LeftRowChanged(int row) { Q_UNUSED(row); }

void VenueMode::Closing() {}

void InstallVenueMode() {
  mdlJxc::VenueModeFactory() = [](dlgOrder& window) -> std::unique_ptr<mdlJxc::IVenueMode> {
    return std::make_unique<VenueMode>(window);
  };
}

}  // namespace mdlHotel
