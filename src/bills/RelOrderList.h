#pragma once
// What the reference picker lists and how it filters, without a window: the source bills a bill
// of one kind may take over (or the rows of a record dialog's related table), the statement that
// lists them, the date and field filters the user sets, and the lines of one listed bill.
//
// Texts the user or a header field brings (partner names, filter values, the bill maker) enter
// the statements quoted; names from the configuration (tables, date and filter columns) only
// when they are plain names.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace mdlJxc {

// The candidates of one caller.
struct RelOrderSource {
  bool listed = false;    // false: the caller's kind has no source bills
  QString table;          // the table listed
  QString condition;      // its condition (may be empty)
  qint32 relKind = 0;     // the source kind the lines are handed over with
  QString lineTable;      // the lines of a listed bill ("" none)
  qint32 lineGridType = 0;  // the grid of those lines (0: no line list)
  bool unpaidOnly = false;  // stock bills: only those with an unpaid remainder
  bool related = false;     // the record dialog's related table
};

// The candidates for a caller of kind orderType (-1: the record dialog, whose related table is
// relTable). relOrderType is the source kind the caller asked for; kind 71 rewrites it to 31
// unless it asked for payment applications (101). A partner's bills are those with his code
// (venderCode, customerCode) and those without a code that carry his name; without a code, the
// bills of his name.
RelOrderSource RelOrderSourceOf(qint32 orderType, qint32& relOrderType, const QString& vender,
                                const QString& customer, const QString& relTable,
                                const QString& venderCode = QString(), const QString& customerCode = QString());

// What the listing adds besides the user's filter.
struct RelOrderListOptions {
  bool auditedOnly = false;  // the data file lists audited bills only
  qint32 dbVer = 0;          // structure version: above 10 voided bills are left out
  QString billMan;           // the bill maker chosen ("" all)
};

// The statement listing the candidates of source (empty when it lists nothing), with the filter
// text (from RelOrderFilterSql) added.
QString RelOrderListSql(const RelOrderSource& source, const QString& filter, const RelOrderListOptions& options);

// The date range on dateCode from the start of `from` to the end of `to` ("" when dateCode is
// empty or no plain column name).
QString RelOrderDateSql(const QString& dateCode, const QDate& from, const QDate& to);

// One filter slot as the user left it.
struct RelOrderFilterSlot {
  bool visible = false;
  QString key;        // the column key
  QString text;       // the text shown
  qint32 dataType = 0;  // the list grid's data type of the column (3, 5 numbers, 11 yes/no)
  QVariant data;      // the selected entry's data (invalid when the text matches no entry)
};

struct RelOrderFilterContext {
  bool partial = false;          // "模糊查询" ticked
  bool codeRanges = false;       // bar codes are matched against code ranges (CusText1..CusText2)
  bool anyDepartment = false;    // the user may filter by any department
  QString defaultDepartment;     // the user's own department
};

// The field filters, in slot order, each " And ..." (a slot whose condition cannot be built is
// passed over). *departmentRefused is set when a department filter fell back to the user's own
// department.
QString RelOrderFieldSql(const QList<RelOrderFilterSlot>& fields, const RelOrderFilterContext& context,
                         bool* departmentRefused = nullptr);

// The date range followed by the field filters. Without a date range (a related table without a
// date column) nothing is filtered, the field filters neither.
QString RelOrderFilterSql(const QString& dateSql, const QString& fieldSql);

// The lines of the listed bill with the code (application lines for grid type 37, else with
// their open quantity "UnAmountExec").
QString RelOrderLineSql(const QString& lineTable, qint32 lineGridType, const QString& billCode);

// The message that ends a hand-over at the row `what` after `done` rows went over.
QString RelOrderStopText(const QString& what, int done);

// The message of a department filter the user may not set.
QString RelOrderDepartmentRefusal(const QString& userName);

}  // namespace mdlJxc
