#pragma once
// Helpers of the grid settings dialog that stand on their own: the test run of a grid type's
// formula list, and the checks on column names that go into ALTER TABLE.
#include <QString>

namespace mdlGridSetting {

// Test-runs the formula list (items each ended by ";"; the text after the last ";" is not an
// item) against the table on gSys.DB. A plain item is a SET clause (optionally with "where");
// it runs as "Update <table> Set <item> Where ID=<lID>". An item "UpdateRel(<owner>):<set>"
// runs on the owner table, its "[col]" references taken from the table's first row and its
// "Sum[col]" references as 0. Every statement runs inside a transaction that is rolled back, so
// the check never changes data. With bReport the result is shown: "公式完全正确" or
// "公式有错误：请仔细检查" and the failing statements. Returns the failure text ("" = correct).
QString CheckGridFunc(const QString& strTable, bool bReport, qint32 lGridType,
                      const QString& strFunc, qint32 lID);


// "[name]" ("]" doubled), which both SQL dialects of DataLink take as a quoted name.
QString QuoteIdentifier(const QString& name);

// The text of a number as SQL takes it: whole numbers without a decimal point.
QString SqlNumber(double value);

// The number of a cell or box text: its value when it is a number, else 0.
double NumberOfText(const QString& text);

}  // namespace mdlGridSetting
