#pragma once
// The entry layout of a field panel: labelled controls placed on the twips raster that the
// rows of one layout give (DBTblList metrics repeated on every DBTblField row, or the bill
// layouts' OrderListField rows with their OrderList metrics).
#include <QString>
#include <QtGlobal>
#include <memory>

class ControlItems;
class DataLink;
class QComboBox;
class Recordset;

namespace mdlControl {

// Lays the fields of rs (positioned on its first record, ordered by Row, Col) out on the
// panel, which SetForm has bound to its host and frame. Sets the panel's RowHeight and rows.
// A field that cannot be laid out (a Style, Row, Col, RowCount or ColCount that is not a whole
// number, a code placed twice) is reported and left out; the other fields are laid out. Only
// a source without records or without usable metrics stops the layout (error log
// "mdlControl" / "InitControls"). rs is left at its end.
void InitControls(ControlItems* ctrls, Recordset* rs);
inline void InitControls(ControlItems* ctrls, const std::shared_ptr<Recordset>& rs) {
  InitControls(ctrls, rs.get());
}

// The rows InitControls lays out for one DBTblList layout (its DBTblField rows by Row, Col,
// each with the layout's metrics), holding only the columns InitControls reads: the layout's
// other columns, repeated on every field row, cost a panel's opening more than its fields. A
// configuration file that lacks one of these columns gets every column of both tables, as
// InitControls passes over what is missing. nullptr when neither query runs.
std::shared_ptr<Recordset> OpenLayoutRows(DataLink& db, qint32 layoutId);

// The set-up a combo box gets when the layout creates it: "zzcxtype" is filled at once from
// its lookup list; "department" shows the user's department when the data file's UseDftDept
// is 1 (result 1 for a department field, also when the parameter is off); other codes are
// left empty (their lists load on first focus) and give 0. Codes are matched through their
// standard lookup name. Raises nothing.
qint32 InitCmbByField(QComboBox* cmb, const QString& sField);

}  // namespace mdlControl
