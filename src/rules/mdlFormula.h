#pragma once
// Form formulas: a table definition's formula list (DBTblList.FuncList) computes fields of a
// data-entry form from other fields while the user works. Nothing is written to the database
// here; the computed texts reach the record when the form is saved.
//
// The list is a sequence of items, each ended by ";" (the text after the last ";" is never
// read). Line breaks inside an item are dropped and names may be written in any case:
//
//   target = expression
//   target = expression where [field]='value'
//
// The expression uses numbers, + - * / ^, parentheses, the names of the form's numeric fields
// and the targets of earlier items. Each result becomes a parameter for the items after it and
// is written into the form's field named like the target, when there is one ("7.5", a third
// as 0.333333333333333). A conditioned item applies only while the named field shows exactly
// the text between the apostrophes (case counts, a blank after "=" is part of the value).
//
// "where" counts only as a word of its own. An item without "=", a condition without "=" or
// naming a field the form lacks ends the list there; what was written before stays. An
// expression that cannot be computed gives 0.
#include <QString>
#include <QStringList>

class ControlItems;
class Recordset;

namespace mdlFormula {

// Evaluates the whole list once on the panel. Every panel field whose column in rs is numeric
// (integers included) is a parameter, valued by the leading number of its text. fieldName (the
// field that triggered the call) does not change the result. A call made while the list is
// being evaluated (a written field raising its own events) returns at once.
void CalcFuncList(ControlItems* ctrls, Recordset* rs, const QString& fieldName, const QString& funcList);

// Checks a formula list before it is stored: each item must read as the evaluator reads it,
// name only fields of fieldNames (or targets of earlier items) and compute with the
// expression calculator; a condition must name a field of the list. "" when every item
// passes, else the first fault for the user, naming the item by its number and text.
QString CheckFuncList(const QString& funcList, const QStringList& fieldNames);

// Installs the form formulas and the grid formulas of saved records into the record input
// dialog's service hooks. Called once at start-up.
void RegisterFormulas();

}  // namespace mdlFormula
