#pragma once
// A list grid printed through a report template (report kind 1000), and a picture (a chart)
// laid into a sheet. The report window calls these from its fill; they work on the window's
// report control and the grid the caller handed over.
//
// The grid copy: the grid's visible columns, packed from sheet column 1 with their widths, go
// under the template's first header row (the user value of cell (2,1), at least 3); the grid's
// fixed rows become header rows (equal captions merged across and down, centred), its data rows
// are inserted under them so that the template's rows below (totals, signatures) move down,
// each data cell formatted by its column's format, and the copied table is framed.
#include <QImage>
#include <QString>
#include <QVariantMap>

class FlexGrid;
class ReportSheet;

namespace mdlGridPrint {

// The row of the sheet where the header starts: the user value of cell (2,1), at least 3.
int FirstHeaderRow(const ReportSheet& sheet);

// The number format of a grid column in the sheet: kind and decimals.
struct NumFormat {
  int kind;
  int decimals;
};
NumFormat ColumnNumFormat(int dataType, const QString& format);

// A header caption "x<CR>x" (the same text on both sides of the first carriage return) is x;
// anything else is itself.
QString MergeText(const QString& sText);

// Copies the grid into the sheet. The title, when not empty, becomes (or replaces) the
// parameter "rpttitle". True when the copy ran to the end; false after an error, which is
// written to the error log and shown to the user (the caller then prints nothing). A grid
// without rows copies nothing and answers true; no grid answers true.
bool ImportGridToSheet(ReportSheet& sheet, FlexGrid* grid, QVariantMap& parms, const QString& title);

// Where the picture print keeps its picture file: "tm!!!~~~~p.jpg" in the program folder.
QString PictureFile();
// Saves the picture to PictureFile and lays it over cell (2,2) of a sheet of 25 rows and 2
// columns. False when the picture cannot be written (the sheet is then left alone).
bool LayPicture(ReportSheet& sheet, const QImage& picture);

}  // namespace mdlGridPrint
