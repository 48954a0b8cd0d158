#pragma once
// Search panels: condition fields for the searchable columns (GridDisp.SQLFlag = 1) of a grid
// type, laid out on a field panel, and the condition text read back from such a panel.
//
// A panel made here holds, per column Key: a label; for number columns two text boxes
// Key&"start" / Key&"end" tagged Key; for date columns a period combo Key (tagged Key, "所有")
// and two date fields Key&"start" / Key&"end" tagged Key; for other columns a combo Key whose
// first entry is "所有"; for the column "GroupID" a tree drop-down of the record kind's groups;
// and a "..." button after fields that have a lookup list.
//
// Positions and sizes are twips.
#include <QDate>
#include <QString>
#include <functional>

class ControlItem;
class ControlItems;
class QWidget;
class Recordset;

namespace mdlControl {

// Builds the search panel of a grid type on the host window (inside frame when given).
// Modes: 0 the advanced search dialog (metrics from the grid type's DBTblList row, two fields
// to a line), 1 a narrow panel of one field per line, 2 the statistics window's condition
// frame (three fields to a line). A grid type without search columns builds nothing and
// leaves the panel unbound. Errors are written to the error log (source "mdlControl").
void InitDynamicControlSql(ControlItems* panel, QWidget* host, QWidget* frame, qint32 gridType,
                           qint32 mode);
// The layouts of modes 0 and 2, and of mode 1, over an open recordset of column rows.
void InitControlsEx(ControlItems& panel, Recordset& rs, qint32 mode);
void InitControlsEx1(ControlItems& panel, Recordset& rs);

// The group table of the record kind of a grid type ("" when it has none).
QString GetGroupTableName(qint32 gridType);

// The condition text of a search panel, or why none could be built. Callers must look at ok:
// an empty text with ok means "no restriction", and a failed panel must never be run as one.
struct [[nodiscard]] SearchSqlResult {
  bool ok = true;
  QString sql;      // " and <condition>" per condition, in the panel's order; "" for none
  QString message;  // the message for the user when !ok
  QString field;    // the field code of the item that could not be read
};

// The conditions of a panel, for the record window's search bar, the statistics window and the
// advanced search. rs, when given, is a recordset of the searched table or view: only its
// column types are read, to tell number, date and text columns apart. matchMode 1 matches
// texts that contain the typed text; any other value the whole text. A combo whose column the
// recordset does not tell (no recordset, or a column it lacks) is matched as text, except the
// period combo of a date range, which gives no condition.
//
// Dates are written "#yyyy-MM-dd#" (an upper bound "<=#D#", a lower one ">=#D#"), numbers as
// the number the typed text begins with. Typed texts are quoted; a date field that holds no
// date and a combo on a number column that names none of its entries fail with a message
// naming the field.
// skip, when given, leaves out the items it answers true for.
using SearchSkip = std::function<bool(const ControlItem&)>;
SearchSqlResult BuildSearchSql(ControlItems& panel, Recordset* rs, qint32 matchMode, const SearchSkip& skip = {});
// As BuildSearchSql, and on failure shows its message (and puts the focus on the field).
SearchSqlResult GetSearchSql(ControlItems& panel, Recordset* rs, qint32 matchMode, const SearchSkip& skip = {});

// ---- the literal forms the conditions use ---------------------------------------------------
// "#yyyy-MM-dd#" whatever the database kind: callers that run the text on the server turn each
// "#" into "'" in their own query code.
QString SearchDateLiteral(const QDate& date);
// Up to 15 significant digits, a point, no trailing zeros ("100", "2.5").
QString SearchNumberLiteral(double value);

}  // namespace mdlControl
