#pragma once
// The text of a whole number, apart from Vb.h so that the few places that write many of them
// include it alone.
#include <QString>

namespace vb {

// The decimal text of a whole number, as CStr writes it. Small ones (0 to 4095: ages, years,
// group IDs, the row numbers of a page) share one string each, made once: a page of a list
// shows thousands of them, and each would otherwise allocate a string of its own.
QString WholeText(qlonglong n);

}  // namespace vb
