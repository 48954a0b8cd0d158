#pragma once
// Recoding the records of a list grid: a new Code or BarCode from a prefix and a running
// number, or the code copied between Code and CodeEx, with an optional old-against-new export.
//
// All rows are written in one transaction; the grid shows the new codes only after the commit.
// A failure rolls every row back, leaves the grid as it was and tells the user.
#include <QString>
#include <functional>

class DataLink;
class FlexGrid;
class QWidget;

namespace mdlDoc {

// The choices of the recode dialog.
struct ReCodeOptions {
  QString prefix = QStringLiteral("A");
  qint32 codeLen = 6;
  qint32 rule = 0;           // 0 prefix and number, 1 Code = CodeEx, 2 CodeEx = Code
  bool addIdRule2 = false;   // rule 1 value followed by "_" and the ID
  bool addIdRule3 = false;
  qint32 field = 0;          // rule 0: 0 Code, otherwise BarCode
  bool useStartNo = false;
  double startNo = 0;
  bool onlyEmpty = false;    // only rows whose field is empty
  qint32 range = 0;          // 0 all rows, otherwise the selected ones
  bool exportList = false;   // old-code column and export when done
};

// Shows the recode dialog; true when confirmed, with its choices in *options.
using ReCodeDialogFn = std::function<bool(ReCodeOptions& options)>;
void SetReCodeDialogFn(ReCodeDialogFn fn);
// Exports the grid to a spreadsheet (the user picks the file).
using ExportGridFn = std::function<void(QWidget* window, FlexGrid* grid)>;
void SetExportGridFn(ExportGridFn fn);

// The rows are written to db (none: gSys.DB), the database the grid's rows come from.
void ObjectReCode(FlexGrid* grid, const QString& strTable, DataLink* db = nullptr);

}  // namespace mdlDoc
