/*
 * Holds the user's options and finds the default printer on first read, through a replaceable
 * lookup.
 */
#include "system/SysSetting.h"

#include <QPrinterInfo>
#include <utility>

SysSettings gSet;

void ResetSysSettings() { gSet = SysSettings{}; }

namespace {

PrinterOption::Lookup& defaultPrinterLookup() {
  static PrinterOption::Lookup lookup = [] { return QPrinterInfo::defaultPrinterName(); };
  return lookup;
}

}  // namespace

const QString& PrinterOption::Name() const {
  if (pending_) {
    // Cleared before the lookup, so an empty answer is kept too and not asked for again.
    pending_ = false;
    if (const Lookup& lookup = defaultPrinterLookup()) name_ = lookup();
  }
  return name_;
}

PrinterOption::Lookup PrinterOption::SetDefaultLookup(Lookup lookup) {
  // Handing back the old lookup lets a caller restore it afterwards.
  return std::exchange(defaultPrinterLookup(), std::move(lookup));
}
