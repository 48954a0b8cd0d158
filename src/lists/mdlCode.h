#pragma once
// Codes proposed for new records and bills: a prefix, a date part chosen by a format name and a
// counter that continues from the highest stored code of the same stem, checked for uniqueness.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace mdlSystem {

// The next free code of column strField of strTable. strPreCode may hold "[deptcode]" (any
// case): the prefix is then the Code of row lngGroupID of strTableGroup. strFormat is a format
// name ("yyyymmdd", "yymmdd", "yyyy0000", "yyyymm0000", "yyyymmdd_", "_yyyymmdd_" ...) or a
// counter pattern ("0000"). An empty strDate becomes today; a date not starting with a digit is
// rewritten as yyyy-mm-dd; both are written back. "" after a failure (logged).
QString GetOrderCode(const QString& strField, const QString& strTable, const QString& strTableGroup,
                     qint32 lngGroupID, const QString& strPreCode, const QString& strFormat,
                     QString& strDate, const QString& strDateField = {});

// Lets go of the server's hold on a code GetOrderCode handed out and that was not used, so
// that it is handed out again. Nothing happens on a stand-alone file, which holds no codes.
void ReleaseOrderCode(const QString& strField, const QString& strTable, const QString& strCode);

// The header table of a bill kind; set by the bill module (nothing set: no table, no code).
std::function<QString(qint32)>& OrderTableResolver();

// The next Code of a bill kind's header table, "[deptcode]"/"[DeptCode]" in the prefix
// replaced by the user's department code.
QString GetOrderCodeWithDept(qint32 lngOrderType, const QString& strPreCode, const QString& strFormat,
                             QString& strDate);

// Counts the reserved bill number of a bill kind up (lngDir 1) or down; never below 0.
void UpdateOrderCodeFlag(qint32 lngOrderType, qint32 lngDir);

}  // namespace mdlSystem
