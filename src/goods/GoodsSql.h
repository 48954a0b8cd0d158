#pragma once
// The statements of the goods window that are built from its state: the list query, the search
// condition, and the statements that carry goods data into related rows. Pure text builders, so
// that they can be read and checked apart from the window. Every text from a user or a record
// goes through the quoting helper; column names are checked to be plain names.
#include <QDate>
#include <QString>

namespace goodssql {

struct ListQuery {
  QString view = QStringLiteral("v_Pub_CJB");  // goods view with group code and name
  QString nodeIndexs;                          // IDs of the chosen group and its loaded sub-groups
  QString rightsFilter;                        // data-group condition on GroupID, "" for none
  bool showCK = false;                         // only goods with stock limits in a warehouse
  QString userCKList;                          // warehouses the user may see (quoted), "" = all
  QString orderBy = QStringLiteral(" Order By ID");
};

// The list query for the search condition W. A condition beginning with "and" follows
// " Where 1=1"; an empty condition limits the list to the chosen group. With showCK the stock
// limits decide the goods, and the search condition (or the group) still applies.
QString ListSql(const ListQuery& q, const QString& W);

// The search bar's condition. kind 1 (value): from the combo box when it is shown, else from
// the text box; kind 0 (date range) between the two dates, the start from 00:00:00 and the end
// to 23:59:59. "" when the bar yields no condition or the field is not a plain column name.
struct Search {
  qint32 kind = 1;
  QString field;
  bool comboShown = false;
  QString comboText;
  QString comboData;
  QString text;
  QDate start;
  QDate end;
  qint32 dbType = 0;
};
QString SearchCondition(const Search& s);

// The statements that carry a goods item's descriptive columns into the rows that copy them.
// BOM rows by component code; bill lines by goods code.
QString BomDescriptionSql(const QString& oldCode, const QString& code, const QString& name, const QString& model,
                          const QString& codeEx, const QString& unit, const QString& barCode);
QString BillLineDescriptionSql(const QString& table, const QString& code, const QString& name, const QString& model,
                               const QString& codeEx, const QString& brand, const QString& colour);
QString BillLineUnitSql(const QString& table, const QString& code, const QString& unit);

// "select * from <view> where <col> in (select <col> from <view> group by <col> having count>1)".
QString SameValueSql(const QString& view, const QString& column);

}  // namespace goodssql
