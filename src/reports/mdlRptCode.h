#pragma once
// Code pictures of a filled report: every cell marked as a QR-code cell (user value 6) or a
// bar-code cell (user value 5) becomes a picture of its code, written under the work folder's
// "Image/BarQRCode" and placed in the cell, whose text is then emptied.
//
// A QR cell encodes its text, or its user string when it has one; "[Field]" placeholders in
// that text take the values of the detail record the cell stands for (field names compare
// without case). QR cells take the detail records one after the other in the order the cells
// are visited (row by row); a numeric cell text with a user string picks the record of that
// ID instead. A bar-code cell encodes its text as Code 128.
//
// The template's settings cells ((1,1), (1,2), (2,1), (2,2)) are never code cells: their user
// values are the report's settings.
//
// File names come from cell texts and records: they are cleaned so that every picture stays
// inside the picture folder. A cell whose code cannot be drawn keeps its text.
#include <QString>

class Recordset;
class ReportSheet;

namespace mdlRpt {

inline constexpr int kQrCodeCell = 6;
inline constexpr int kBarCodeCell = 5;

// The folder of the code pictures: the work folder's "Image/BarQRCode".
QString CodePictureFolder();

// A file name (without folder or extension) made from a text: path separators, characters a
// file name cannot hold and leading dots replaced, long texts shortened with a hash.
QString SafePictureName(const QString& text);

// Turns the code cells of the filled sheet into pictures. A placeholder cell without a record
// to take (past the last record, an ID that is not there) ends the pass: the error log gets one
// entry and the cells not yet visited keep their texts.
void CalcRptQRCode(ReportSheet& ctl, Recordset* rs);

}  // namespace mdlRpt
