#pragma once
// The Word output of one record: the user picks a Word template, a copy of it is filled from
// the record and its detail rows and saved in the output folder, and the folder is offered.
//
// Template markup: "[field]" anywhere is the field's text, "{field}" a money field's amount in
// Chinese capital numerals. In the document's first table a row whose first cell holds "[PS]"
// followed by a table-definition number (DBTblList.ID) is the template of a detail section: it
// grows into one row per detail row (column 1 the sequence number, each other cell naming a
// detail field), and a later row holding "[PTotal]" becomes the section's totals ("合计：",
// each "Sum" cell the column's sum). ".docx" templates are filled here; ".doc" ones are first
// converted by LibreOffice when it is installed; ".rtf" and ".txt" ones are filled as text
// (record fields only).
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/db/Recordset.h"

namespace qxfiles {
class DocxDocument;
}

namespace mdlRpt {

// The whole output, as the print commands call it (rsSub may be null).
void PrintWord(RecordsetPtr rs, RecordsetPtr rsSub);

// Installs PrintWord as the program's Word output (system/ReportLink.h).
void InstallWordOutput();

// ---- the steps, for the output and its tests ----
// The output file: folder, the record's code made safe as a file name, "_", the template's
// base name and extension (".docx" for a ".doc" template, which is written converted).
QString WordOutputPath(const QString& folder, const QString& code, const QString& templatePath);

// The record layer: "[field]" and "{field}" of every field but the first. progress gets the
// share of fields done (0 to 1).
void FillWordFields(qxfiles::DocxDocument& doc, Recordset& rs, const std::function<void(double)>& progress = {});
// The same for a text template; rtf escapes the values for an RTF file.
void FillTextFields(QString& text, Recordset& rs, bool rtf);
// The detail layer: the section served by the caller's rows (when given), then every section
// by its own definition number.
void FillWordDetails(qxfiles::DocxDocument& doc, qint32 recordId, RecordsetPtr rsSub);

// One detail pass over the first table from startRow: the row the next pass starts at, -1
// when no further pass is needed, 0 when the document has no table. When detailRows is null
// the pass loads its section's rows itself and leaves them there.
int FillWordDetail(qxfiles::DocxDocument& doc, int startRow, qint32 recordId, RecordsetPtr& detailRows);
// The rows owned by the record in the table (or view) of a DBTblList row; null when that row
// is missing, names no usable table or the query fails.
RecordsetPtr GetDetailRecordset(qint32 recordId, qint32 definition);
// The sum of the field's leading numbers over all rows (empty and null count 0).
double SumRecordsetField(Recordset& rs, const QString& field);

}  // namespace mdlRpt
