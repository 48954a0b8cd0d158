#pragma once
// The venue billing parameters (hourly and full-day room billing), read by the venue bill
// window and the venue analysis and shown by the system settings dialog. Nothing writes them
// yet, so they hold empty texts and zeros.
#include <QString>
#include <array>

extern std::array<QString, 11> VenueBillingTexts;
extern std::array<qint32, 4> VenueBillingFlags;
