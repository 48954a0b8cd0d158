#pragma once
// The venue analyses of the statistics window: guests by source and rooms by type with the
// venue's figures for the print (2146), consumption items and payment modes ranked by takings
// (2147), the stays of a period (2156) and each month of a year against the year before (2150).
// Each works in TEMP work tables of the connection and stops at the first failed statement.
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

// Guests by source into the grid, rooms by type into their own work table, and the venue's
// figures (room states, reservations, stays, guests by sex, party size and area) into
// *a.extra under their lower-case keys.
bool AnlyHotel(AnlyArgs& a);
// Payment modes of the period ranked by the amount charged, with a total row; consumption
// items of the stays ended in the period ranked the same way into their own work table.
bool AnlyHotelPHB(AnlyArgs& a);
// Room fees of the stays opened in the period and of those continuing into it, and the goods
// consumed in it, one row per stay and kind.
bool AnlyHotelDetail(AnlyArgs& a);
// The twelve months of the year against those of the year before (the clock's year for the
// statistics window).
bool AnlyHotelYear(AnlyArgs& a);
bool AnlyHotelYearOf(AnlyArgs& a, int year);

// The work tables the venue analyses fill (the grid's rows come from the first named).
inline constexpr const char* kHotelGuestTable = "Anly_Hotel_BKLY";
inline constexpr const char* kHotelRoomTable = "Anly_Hotel_FJLX";
inline constexpr const char* kHotelItemTable = "Anly_Hotel_PHB_I";
inline constexpr const char* kHotelPayTable = "Anly_Hotel_PHB_O";
inline constexpr const char* kHotelYearTable = "Anly_Hotel_Year";

}  // namespace mdlRpt
