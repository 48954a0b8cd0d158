#pragma once
// TEMP until venuedata lands mdlHotelYJ.h.
#include <QString>
#include "bills/mdlJxcOrder.h"
#include "venue/mdlHotelMember.h"
class clsHotel;
namespace mdlHotel {
bool HotelAddYJ(clsHotel& mHotel, const QString& stayBillCode, const mdlJxc::OrderNotify& notify);
}
