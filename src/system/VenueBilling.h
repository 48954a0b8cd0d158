#pragma once
// The venue billing parameters (hourly and full-day room billing), the one place they are
// kept: the system settings dialog shows texts 0 to 8 and the flags, the venue checkout reads
// text 8 (the minutes a released unit stays in cleaning). Nothing writes them yet, so they hold
// empty texts and zeros.
#include <QString>
#include <array>

extern std::array<QString, 11> VenueBillingTexts;
extern std::array<qint32, 4> VenueBillingFlags;
