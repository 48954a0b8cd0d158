/*
 * Defines the single shared copy of the venue billing values.
 */
#include "system/VenueBilling.h"

std::array<QString, 11> VenueBillingTexts;
std::array<qint32, 4> VenueBillingFlags{};
