#pragma once
// The field rules of the record input dialog that need nothing of the dialog but its field
// panel: how the rules read and write numbers and dates, the identity-card number, the key
// filter of numeric fields, and the rules run when a field's text changes or Enter is pressed
// in it. The dialog gates them (nothing runs before its layout is up) and marks the record as
// changed; the functions here only look at the panel.
//
// Panel conventions: fields are found by key without regard to case. A number is the leading
// number of a field's text ("." the decimal point, 0 when there is none, 0 for a field the
// form lacks); numbers are written as plain decimal text with at most 15 significant digits.
// Rules that need a strict number or a date raise a VbError (type mismatch) when the text is
// not one; the dialog's error trap ends the event there, as the rules expect.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

class ControlItem;
class ControlItems;
class FlexGrid;
class Recordset;

namespace inputrules {

// ---- values -----------------------------------------------------------------------------
// The leading number of the field's text; 0 when the panel lacks the field.
double FieldNum(const ControlItems* ctrls, const QString& key);
// The text as a number as a whole; raises type mismatch for anything else (the empty text too).
double StrictNum(const QString& text);
// Plain decimal text, at most 15 significant digits, no trailing zeros ("18", "1.5", "-3").
QString NumText(double value);
// Writes the field's text when the panel has the field; false when it lacks it.
bool SetFieldText(ControlItems* ctrls, const QString& key, const QString& text);
// Writes the field's text; raises "object not set" when the panel lacks the field.
void SetFieldTextOrRaise(ControlItems* ctrls, const QString& key, const QString& text);
// The panel's field; raises "object not set" when the panel lacks it.
ControlItem* ItemOrRaise(ControlItems* ctrls, const QString& key);
// True when key (already lower case) is one of keys.
bool KeyIn(const QString& key, std::initializer_list<const char*> keys);
// The field's text as a date; raises type mismatch when it is not one or the field is missing.
QDate FieldDate(const ControlItems* ctrls, const QString& key);
// A text as a date; an invalid date when it does not read as one.
QDate DateOf(const QString& text);
// How dates are written into fields: "yyyy-MM-dd".
QString DateText(const QDate& date);

// ---- identity-card numbers -------------------------------------------------------------
enum class IdCardFault {
  None,
  Length,      // neither 15 nor 18 characters
  Characters,  // not digits (18 digits may end in X)
  BirthDate,   // the date part is no date, or lies in the future
  CheckDigit,  // the 18th character does not match the first 17
};

struct IdCardInfo {
  IdCardFault fault = IdCardFault::None;
  QDate birth;        // valid only without a fault
  bool male = false;  // odd sequence digit
};

// Reads a 15- or 18-digit identity-card number (blanks around it ignored, "x" read as "X").
// A 15-digit number holds the birth date as yyMMdd of the 1900s and the sex in its last digit;
// an 18-digit one holds yyyyMMdd, the sex in its 17th digit and a check digit (ISO 7064
// MOD 11-2) in its last place.
IdCardInfo ParseIdCard(const QString& id, const QDate& today);
// The check digit for the first 17 digits ("0"-"9" or "X"); a null QChar when they are not 17
// digits.
QChar IdCardCheckDigit(const QString& first17);
// The message telling the user what is wrong with the number; "" for no fault.
QString IdCardFaultText(IdCardFault fault);
// The Enter rule of an identity-card field (keyed "idnumber", or "IDCard" as on the staff
// form): a valid number fills sex, birthday and Age in completed years (each when on the
// form); a faulty one is refused with a warning naming the fault and leaves them as they were. Sex is written before the birthday, so that rules on the birthday (the
// retirement date) read the sex of this number. True when the number was valid.
bool ApplyIdCard(ControlItems* ctrls, const QString& id, const QDate& today);

// ---- the key filter of numeric fields --------------------------------------------------
// True when a key typed into a numeric text box goes through: digits, ".", "/", ":", the
// minus sign, and the editing keys (Backspace, Delete, select all, copy, cut, paste, undo).
bool NumericKeyPasses(int keyAscii);
// True for the editing control characters above (not Enter, not Tab).
bool IsEditingKey(int keyAscii);

// ---- rules on a changed text -----------------------------------------------------------
// The text rules of a field (a field that is no date text box), by its key in lower case;
// nothing for a key without a rule. Errors are raised (see above).
void ApplyTextChangeRule(ControlItems* ctrls, const QString& key);
// The date rules of a date field shown as a text box. gridType 4171 counts GCDays inclusively.
void ApplyDateChangeRule(ControlItems* ctrls, const QString& key, qint32 gridType);
// The payment-plan rule of "ssmoney": the plan row chosen in SFKName (HT_SFJH by ID) gives
// YSMoney and YiShouMoney; WSFMoney is what is still open after this receipt.
void ApplyPaymentPlanRule(ControlItems* ctrls);

// Commission fields JSVal1, JSVal2 ... into the grid's TCField / TCType / TCJE rows: a positive
// value adds a row when its key has none; an existing row is rewritten. Stops at the first
// JSVal field the form lacks.
void GridCalcField(ControlItems* ctrls, FlexGrid* grid);

// ---- rules on Enter ----------------------------------------------------------------------
// The Enter rules of products, sums and day counts and of the identity card, by the field key
// in lower case.
enum class EnterRule {
  None,     // the key has no rule of its own: the shared key handler takes it
  Done,     // the rule ran
  Refused,  // the field's text was refused (the user was told): the focus stays
};
EnterRule ApplyEnterRule(ControlItems* ctrls, const QString& key, const QDate& today);

// ---- services of the formula engine and the shared field handlers ----------------------
// The form formulas and the click rules shared by every field panel live with the formula
// engine. A hook set here stands in for them (tests); CalcFuncList does nothing until the
// formula engine installs itself, the others run the shared field handlers
// (fields/mdlFieldClick.h, fields/mdlFieldCheck.h).
struct FieldServices {
  // Form formulas of the table (FuncList) for the field key; the record as loaded.
  std::function<void(ControlItems*, Recordset*, const QString& key, const QString& funcList)>
      CalcFuncList;
  // The shared click rules of field panels.
  std::function<void(ControlItems*, ControlItem*)> CtrlItemsClick;
  // DateN from DateL, Period and PeriodUnit.
  std::function<void(ControlItems*)> CalcNextDate;
  // EmpMan and DepartMent from the employee with the code.
  std::function<void(ControlItems*, const QString& empCode)> UpdateCtrlByEmpCode;
};
FieldServices& Services();

void CalcFuncList(ControlItems* ctrls, Recordset* rs, const QString& key, const QString& funcList);
void CtrlItemsClick(ControlItems* ctrls, ControlItem* item);
void CalcNextDate(ControlItems* ctrls);
void UpdateCtrlByEmpCode(ControlItems* ctrls, const QString& empCode);

// True when the key is one of the fields that run the form formulas: the list is the table's
// FieldListCalc, field names in free text with any separator; the key must equal a whole name
// (case ignored), so "price" does not run the formulas listed for "unitprice".
bool IsFormulaField(const QString& fieldListCalc, const QString& key);

}  // namespace inputrules
