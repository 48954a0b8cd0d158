#pragma once
// One column of a grid definition, as read from a GridDisp row.
#include <QString>
#include <QtGlobal>
#include <memory>

class clsGridCol {
 public:
  QString key;        // GridDisp.Key: the record field shown, and the grid column's key
  QString name;       // carried, never filled
  QString Caption;    // header text
  qint32 Width = 0;   // twips
  qint32 DataType = 0;   // grid column data type: 0 automatic, 8 text, 5 number, 11 yes/no, 7 date
  qint32 Alignment = 0;  // 1 left, 4 centre, 7 right
  QString Format;        // display format handed to the grid column
  bool Hidden = false;
  qint32 OrderNo = 0;  // carried, never filled: the display order is the list order
  qint32 SqlNo = 0;    // place in the default sort order; 0 or below: not sorted on
  qint32 SQLFlag = 0;  // 1: offered as a search field
  qint32 FlagC = 0;    // carried, never filled
  QString TotalFunc;   // "Sum" / "Avg"; read only from newer configuration files
};

using clsGridColPtr = std::shared_ptr<clsGridCol>;
