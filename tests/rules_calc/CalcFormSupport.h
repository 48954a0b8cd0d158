#pragma once
// A small form of the record input dialog for the formula tests: its table definition in the
// configuration (with the formula columns) and one text field per row.
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

struct CalcFormField {
  const char* code;
  bool numeric;   // only number keys go in
  int style = 0;  // 0 text box, 1 drop-down list
};

// The form of grid type gridType over `table`; FieldListCalc and FuncList as given.
inline void DefineCalcForm(qint32 gridType, const QString& table, const QString& caption,
                           std::initializer_list<CalcFormField> fields, const QString& fieldListCalc = {},
                           const QString& funcList = {}) {
  testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, "
                                       "Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, "
                                       "SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, MsgID, NeedAuth, "
                                       "TableView, GridTypeG, HasToolBar, ControlType, OrderNo, FieldListCalc, "
                                       "FuncList) Values (%1, %1, 0, 17, %2, %2, %3, 'RS_EmpGroup', 'GroupID', %4, "
                                       "3, 330, 2200, 1000, 100, 60, 0, '', 0, 0, %2, 0, 0, 0, 99, %5, %6)")
                            .arg(gridType)
                            .arg(SqlStr(table), SqlStr(caption))
                            .arg(int(fields.size()))
                            .arg(SqlStr(fieldListCalc), SqlStr(funcList)));
  int row = 0;
  for (const CalcFormField& f : fields) {
    ++row;
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, "
                                         "Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", "
                                         "DataType, DataFormat) Values (%1, %2, %2, %3, 2, '%4', '%4', '%4', %6, 1, "
                                         "2, 0, 0, 0, 0, %5, 0)")
                              .arg(gridType * 100 + row)
                              .arg(gridType)
                              .arg(row)
                              .arg(QString::fromLatin1(f.code))
                              .arg(f.numeric ? 1 : 0)
                              .arg(f.style));
  }
}
