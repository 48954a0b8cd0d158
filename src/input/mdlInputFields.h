#pragma once
// The field rules of the record input dialog that work on its field panel and its record
// alone: what a loaded record tells the dialog, the group lists of group fields, the password
// shown and stored, the columns a save completes and the defaults of a new record. The dialog
// hands its state in as plain values (the contexts below), so every rule can be run and
// checked without the window.
//
// Panel conventions: a field is found by its FieldName without regard to case; writing a field
// the panel lacks does nothing, reading one gives "". Record columns are read as text (a Null
// or a missing column reads as ""); numbers are the leading number of that text (vb::Val).
#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/db/Recordset.h"

class ControlItem;
class ControlItems;
class DataLink;

namespace mdlInputFields {

// ---- panel and record access ----------------------------------------------------------------
// Sets the field's Text; false when the panel has no such field.
bool SetField(ControlItems* panel, const QString& field, const QString& text);
QString FieldText(ControlItems* panel, const QString& field);
bool HasField(ControlItems* panel, const QString& field);
// Selects the entry of a combo field whose item data is id (the last one when several match),
// or the node of a tree drop-down with that id. Nothing for other control types.
void SelectById(ControlItem* item, qint32 id);

using ::HasRow;
// The column's value of the current row as text; "" for Null, a missing column or no row.
QString ColText(Recordset* rs, const QString& column);
double ColVal(Recordset* rs, const QString& column);
// Writes a column when the record has it; false when it does not or the value is refused.
bool SetCol(Recordset* rs, const QString& column, const QVariant& value);
// Each listed field takes the text of its column (field, column) of the current row; nothing
// without a row.
using FieldColumns = std::initializer_list<std::pair<const char*, const char*>>;
void SetFieldsFromColumns(ControlItems* panel, Recordset* rs, FieldColumns fieldsFromColumns);

// ---- records of other tables ----------------------------------------------------------------
// "Select * From <table> Where ID=<id>" on db (gSys.DB when null); null when the table is not
// a plain name or the query fails.
RecordsetPtr GetRsByID(qint64 id, DataLink* db, const QString& table);
// The current record as text, one "<caption>: <value>" line per column of the grid type's
// definition, each ending in CR LF: hidden columns only with flag 1, never the group name or the
// age; date columns as yyyy-MM-dd (a value that is no date as it is); carriage returns of a
// caption dropped. A column the record lacks is written to the error log and left out. ""
// for grid type 0, without a row, or when the definition cannot be read.
QString GetTextFromRs(qint32 gridType, Recordset* rs, qint32 flag = 0);
// The running hours booked for an equipment: the sum of Equip_YX.Period of its rows, without
// the row excludedID (0 without rows); raises when there is no data file or the query fails.
double EquipRunningHours(qint64 equipID, qint64 excludedID);
// The running hours (kind "ljyzhours") as above; 0 for any other kind or a failed query.
double CalcEquipTJ(const QString& kind, qint64 equipID, int year, int month, qint64 excludedID);

// A comma-separated list of user names with one more name: the name is added unless it is
// already one of the list's entries (whole entries, so "王" is added beside "王五").
QString AddNameToList(const QString& list, const QString& name);

// ---- load side -----------------------------------------------------------------------------
// Where the group lists of a dialog come from.
struct GroupListContext {
  QString TableName;   // the dialog's table
  QString TableGroup;  // its group table; empty: no group lists
  qint32 GridType = 0;
  qint32 MsgID = 0;
  DataLink* DbAdo = nullptr;  // the opener's database object, used for pub_cjgroup
};
// The group table a dialog lists (rs_ddgl lists the user or employee groups).
QString GroupListTable(const GroupListContext& ctx);
// Fills a group field's list once: a combo by ParentID and OrderNo, a tree drop-down as the
// tree; limited to the groups the user may see in the data-group tables. Errors go to the
// caller, before the list counts as loaded.
void LoadGroupList(ControlItem* item, const GroupListContext& ctx);

// Shows a stored password: the fields Pwd and PwdEx get the decoded password of the record's
// Pwd column whenever the record has a row (so a copy or an approval never carries the
// scrambled text into a save), and both fields hide what is typed.
void LoadPwdControl(ControlItems* panel, Recordset* rs);

// ---- save side -----------------------------------------------------------------------------
struct SaveRuleContext {
  qint32 ObjID = 0;       // owner record id (greater than 0 when known)
  qint32 PID = 0;         // parent id given by SetPID
  qint32 RelID = 0;       // related id given by SetRelID
  qint32 OperType = 0;
  qint32 GridType = 0;
  qint32 ShowSelObj = 0;
  QString DetailTag;      // txtDetail's Tag: the owner picked in the dialog
  // numbering of a BillCode the form does not show
  QString TableName, TableGroup, PreCode, CodeFormat, DateField;
  qint32 GroupID = 0;
};
// Completes a record the panel was just copied into (before its ID and the write).
void SaveSerialControl(Recordset* rs, ControlItems* panel, const SaveRuleContext& ctx);

// ---- new record ----------------------------------------------------------------------------
struct NewRecordContext {
  qint32 GridType = 0;
  qint32 OperType = 0;
  QString TableName;
  QString TableGroup;
  Recordset* AdoRs = nullptr;   // the recordset the opener handed over (no row for add)
  Recordset* Parent = nullptr;  // the owner record; may be null
  qint32* ObjID = nullptr;      // the dialog's owner id, written here
  std::function<void()> FillNextCodes;  // fresh Code, BillCode and BarCode in the panel
};
enum class PreLoadResult {
  Go,       // the load goes on
  Failed,   // the first defaults failed (logged); the load ends
  Refused,  // approval already ended (the user was told); the dialog must close
};
PreLoadResult PreLoadSerialControl(ControlItems* panel, NewRecordContext& ctx);

}  // namespace mdlInputFields
