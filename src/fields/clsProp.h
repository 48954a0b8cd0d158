#pragma once
// One property page of a record window: a tab under the list that shows the current record's
// field panel, child rows, a detail text, attachments or a rich-text remark. The pages come
// from TabPropM rows of the module, from the page table the module names (TabPropInfo), or
// from DBTblList rows; the record window keeps them keyed by key().
#include <QString>
#include <QtGlobal>

class Recordset;

class clsProp {
 public:
  qint32 ID = 0;
  qint32 TabIndex = 0;      // position among the window's pages, from 0
  QString TabCaption;
  qint32 TabData = 0;       // the tab's data value; picks a variant of a page
  bool TabVisible = false;
  qint32 GridType = 0;
  bool HasToolBar = false;
  qint32 GridChild = 0;     // grid type of the child-row grid; 0 for none
  QString TableName;
  QString ChildTableName;
  QString TableSubView;
  QString ViewName;         // read instead of TableName when not empty
  qint32 GridChildWidth = 0;
  qint32 ControlType = 0;   // 0 field panel, 4 detail text, 5 child rows, 6 files, 7 remark
  qint32 OrderType = 0;     // bill kind of the rows a child-row page lists
  QString SqlFieldList;     // select list, filled when the page is first loaded

  // TabIndex in decimal followed by "K" ("0K", "3K"); its numeric value is the tab index.
  QString key() const;

  // A page from the current row of a TabPropM or page-table (TabPropInfo) recordset. Texts are
  // the fields' texts (Null gives ""), numbers the leading number of the text (none gives 0),
  // flags the text read as a Boolean (unreadable gives false). TableSubView is not read.
  static clsProp FromPageRow(const Recordset& rs, qint32 tabIndex);
  // A page from the current row of a DBTblList recordset (a layout's form page): Caption,
  // TblName, TableSub, TableView and GridTypeC stand for the page columns; TabData and
  // GridChildWidth are 0 and TabVisible true whatever the row holds; OrderType is not read.
  static clsProp FromTblListRow(const Recordset& rs, qint32 tabIndex);
};
