#pragma once
// Helpers of the grid settings dialog that stand on their own: names and numbers that go into
// its ALTER TABLE and UPDATE statements. (The formula check is mdlGridFunc::CheckGridFunc.)
#include <QString>

namespace mdlGridSetting {

// "[name]" ("]" doubled), which both SQL dialects of DataLink take as a quoted name.
QString QuoteIdentifier(const QString& name);

// The text of a number as SQL takes it: whole numbers without a decimal point.
QString SqlNumber(double value);

// The number of a cell or box text: its value when it is a number, else 0.
double NumberOfText(const QString& text);

}  // namespace mdlGridSetting
