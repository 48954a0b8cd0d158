/*
 * Turns one database row into one page description, returned by value. Both factories read columns
 * through the same three converters, which yield 0 or false for a value they cannot convert, so a
 * bad cell does not stop the page from being built. The recordset is only read at its current row;
 * moving it and numbering the pages is the caller's part.
 */
#include "fields/clsProp.h"

#include "common/Vb.h"
#include "platform/db/Recordset.h"

namespace clsprop_detail {

QString TextOf(const Recordset& rs, const char* field) {
  return vb::CStr(rs.Value(QString::fromLatin1(field)));
}

qint32 NumberOf(const Recordset& rs, const char* field) {
  bool ok = false;
  // The leading number is taken first, so "12abc" gives 12; a number CLng cannot convert leaves ok
  // false and becomes 0.
  const qint32 n = vb::CLng(vb::Val(rs.Value(QString::fromLatin1(field))), &ok);
  return ok ? n : 0;
}

bool FlagOf(const Recordset& rs, const char* field) {
  bool ok = false;
  const bool b = vb::CBool(rs.Value(QString::fromLatin1(field)), &ok);
  return ok && b;
}

}  // namespace clsprop_detail

// Computed from TabIndex on each call, so a page already stored under its key must keep its
// TabIndex.
QString clsProp::key() const { return QString::number(TabIndex) + QLatin1Char('K'); }

clsProp clsProp::FromPageRow(const Recordset& rs, qint32 tabIndex) {
  using namespace clsprop_detail;
  clsProp p;
  p.ID = NumberOf(rs, "ID");
  p.TabIndex = tabIndex;
  p.TabCaption = TextOf(rs, "TabCaption");
  p.TabData = NumberOf(rs, "TabData");
  p.TabVisible = FlagOf(rs, "TabVisible");
  p.GridType = NumberOf(rs, "GridType");
  p.HasToolBar = FlagOf(rs, "HasToolBar");
  p.GridChild = NumberOf(rs, "GridChild");
  p.TableName = TextOf(rs, "TableName");
  p.ChildTableName = TextOf(rs, "ChildTableName");
  p.ViewName = TextOf(rs, "ViewName");
  p.GridChildWidth = NumberOf(rs, "GridChildWidth");
  p.ControlType = NumberOf(rs, "ControlType");
  p.OrderType = NumberOf(rs, "OrderType");
  return p;
}

clsProp clsProp::FromTblListRow(const Recordset& rs, qint32 tabIndex) {
  using namespace clsprop_detail;
  clsProp p;
  p.ID = NumberOf(rs, "ID");
  p.TabIndex = tabIndex;
  p.TabCaption = TextOf(rs, "Caption");
  p.TabData = 0;
  p.TabVisible = true;
  p.GridType = NumberOf(rs, "GridType");
  p.HasToolBar = FlagOf(rs, "HasToolBar");
  p.GridChild = NumberOf(rs, "GridTypeC");
  p.TableName = TextOf(rs, "TblName");
  p.ChildTableName = TextOf(rs, "TableSub");
  p.TableSubView = TextOf(rs, "TableSubView");
  p.ViewName = TextOf(rs, "TableView");
  p.GridChildWidth = 0;
  p.ControlType = NumberOf(rs, "ControlType");
  return p;
}
