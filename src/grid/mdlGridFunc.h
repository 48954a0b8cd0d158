#pragma once
// Grid formulas: a grid type's formula list (GridList.FuncList) keeps computed columns up to
// date after a record of the type was saved. The list is a sequence of items, each ended by
// ";" (the text after the last ";" is never read); each item runs as its own statement, in
// order, so a later item sees what the earlier ones wrote.
//
// - A plain item is a SET clause for the saved record's own table, optionally with "where" and
//   a condition: "Amount=Qty*Price" runs as "Update T Set amount=qty*price Where ID=12",
//   "State='OK' where Flag=1" as "Update T Set state='OK' where flag=1   And ID=12". Names are
//   lower-cased, literals keep their case.
// - A relation item, "UpdateRel(Owner):assignments", updates the owner record of the saved
//   record: "[col]" stands for the saved record's value of col, "Sum[col]" for the sum of col
//   over the rows of the saved record's table that belong to the same owner (ObjID). Texts are
//   inserted with their apostrophes doubled; a text outside apostrophes is quoted, Null is
//   inserted as Null (inside apostrophes as nothing). A relation item with a reference to a column the record lacks is not
//   run: the user is told, as for a statement the database refuses.
//
// Formula texts may be written for either database dialect of the program: the functions of
// the other dialect that have a counterpart are rewritten (TranslateFormula). "/" divides as
// decimals on both engines, and a zero divisor refuses the statement on both.
//
// Applying never stops the list: a refused relation statement is shown to the user with the
// database's reason, a refused plain statement goes to the error log, and the next item runs.
// Each statement runs in its own savepoint, so a refused one leaves an enclosing save
// transaction usable. A caller inside a transaction passes failures: the relation messages are
// then collected there, for the caller to show once its transaction has ended, and not shown.
#include <QString>
#include <QtGlobal>

class DataLink;

namespace mdlGridFunc {

// Applies the formula list of the grid type (from the grid definition cache) to the saved
// record on gSys.DB. objID: the owner for relation items; 0 means the saved record's ObjID,
// which is then handed back. A grid type without a cached definition or list does nothing.
void UpdateGridFunc(const QString& table, qint32 id, qint32 gridType, const QString& unused, qint32& objID,
                    QString* failures = nullptr);

// The same for a given list and link.
void ApplyFuncList(DataLink& db, const QString& funcList, const QString& table, qint32 id, qint32& objID,
                   QString* failures = nullptr);

// Test-runs a formula text against the table: plain items address the record id, relation
// items the owner objID, references take the table's first row. Every statement is rolled back,
// so the check changes nothing. With report, the user is told "公式完全正确" or
// "公式有错误：请仔细检查" followed by the failures. Returns the failure text ("" when all ran).
QString CheckGridFunc(const QString& table, qint32 id, qint32 gridType, const QString& funcText,
                      qint32 objID, bool report = true);

// ---- building blocks ---------------------------------------------------------------------
// True for an item that starts with "UpdateRel".
bool IsRelationItem(const QString& item);
// The statement of a plain item for the record id (names lower-cased, literals kept; "where"
// counts only as a word outside literals).
QString PlainItemSql(const QString& table, const QString& item, qint32 id);
// Rewrites the functions of the other dialect into the one the link takes: dbType 0 (the
// stand-alone dialect) gets charindex, substring, datepart and convert in its own words;
// dbType 1 (the server dialect) gets Nz, UCase, LCase, Mid, InStr, Trim, Now, Date, CStr,
// CDbl, CLng, CInt, "&" and #date# literals in its own. The divisor of every "/" is wrapped
// to divide as decimals and to refuse 0: "(1.0*(x))" on the server, "qx_divisor(x)" on the
// file engine. Anything else passes unchanged.
QString TranslateFormula(const QString& text, int dbType);

}  // namespace mdlGridFunc
