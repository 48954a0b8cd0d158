// The venue unit's transfer to and from a table row, the header panel and a grid row, and its
// working copy.
#include "venue/clsHotel.h"

bool clsHotel::Serial(bool, Recordset*) { return false; }
bool clsHotel::SerialControls(bool, ControlItems*) { return true; }
void clsHotel::SerialGridRow(bool, FlexGrid*, qint32) {}
std::shared_ptr<clsHotel> clsHotel::Clone() const { return std::make_shared<clsHotel>(); }
