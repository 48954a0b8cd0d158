// TEMP
#include "venue/mdlHotelDeps.h"
namespace mdlHotel {
// Weak, so a strong HotelAddYJ linked alongside wins without a duplicate-symbol error.
__attribute__((weak)) bool HotelAddYJ(clsHotel&, const QString&, const mdlJxc::OrderNotify&) { return true; }
}
