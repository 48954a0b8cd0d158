/*
 * Keeps the fields of an input panel consistent with one another: totals, day counts, derived
 * dates and identity-card data are worked out from what was typed and written back as text. Three
 * dispatchers pick the rule by the lower-cased field key, for a changed text, a changed date and
 * Enter. The two change dispatchers enter the field in a shared list while its rule runs, so a
 * write that sets off further rules can't come back to it through WriteTarget. A raised error ends
 * a rule midway, and whatever it had written by then stays on the panel. Work of the shared field
 * handlers goes through replaceable hooks.
 */
#include "input/mdlInputRules.h"
#include "input/mdlInputFields.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldCheck.h"
#include "fields/mdlFieldClick.h"
#include "lists/mdlAutoCalc.h"
#include "platform/ui/ModalSeam.h"

namespace inputrules {

// ---- values -----------------------------------------------------------------------------

double FieldNum(const ControlItems* ctrls, const QString& key) {
  ControlItem* item = ctrls ? ctrls->GetItem(key) : nullptr;
  return item ? vb::Val(item->Text()) : 0.0;
}

double StrictNum(const QString& text) {
  bool ok = false;
  const double v = vb::CDbl(text, &ok);
  // The blank test stands apart from ok, so an empty text raises whatever CDbl reports for it.
  if (!ok || vb::Trim(text).isEmpty())
    RaiseError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
  return v;
}

QString NumText(double value) { return vb::CStr(value); }

bool SetFieldText(ControlItems* ctrls, const QString& key, const QString& text) {
  return mdlInputFields::SetField(ctrls, key, text);
}

ControlItem* ItemOrRaise(ControlItems* ctrls, const QString& key) {
  ControlItem* item = ctrls ? ctrls->GetItem(key) : nullptr;
  if (!item) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set: ") + key);
  return item;
}

void SetFieldTextOrRaise(ControlItems* ctrls, const QString& key, const QString& text) {
  ItemOrRaise(ctrls, key)->SetText(text);
}

bool KeyIn(const QString& key, std::initializer_list<const char*> keys) {
  // The comparison is case-sensitive, so the entries must be lower case too; "GCDays" in a list
  // would not match a lowered key.
  for (const char* k : keys)
    if (key == QLatin1String(k)) return true;
  return false;
}

QDate DateOf(const QString& text) {
  if (vb::Trim(text).isEmpty() || !vb::IsDate(text)) return {};
  bool ok = false;
  // A time of day in the text is dropped here, so day counts work on whole days.
  const QDateTime dt = vb::CDate(text, &ok);
  return ok ? dt.date() : QDate();
}

QDate FieldDate(const ControlItems* ctrls, const QString& key) {
  ControlItem* item = ctrls ? ctrls->GetItem(key) : nullptr;
  const QDate d = item ? DateOf(item->Text()) : QDate();
  // A missing field and an unreadable text both arrive as an invalid date, so callers may use the
  // result without testing it.
  if (!d.isValid()) RaiseError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch: ") + key);
  return d;
}

// An invalid date gives an empty string, which would blank the field it is written to.
QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// ---- identity-card numbers -------------------------------------------------------------

QChar IdCardCheckDigit(const QString& first17) {
  static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static const char kCheck[] = "10X98765432";
  if (first17.size() != 17) return {};
  int sum = 0;
  for (int i = 0; i < 17; ++i) {
    const QChar c = first17.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    sum += (c.unicode() - '0') * kWeights[i];
  }
  // The remainder 0 to 10 indexes the eleven characters of kCheck. Seventeen ones give the sum
  // 100, remainder 1, so the check digit is "0".
  return QLatin1Char(kCheck[sum % 11]);
}

namespace {

// Accepts ASCII digits alone, unlike QChar::isDigit, because the digit arithmetic on the text
// subtracts '0'. An empty text passes, so the caller has to check the length first.
bool InputRulesAllDigits(const QString& s) {
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// The tests build on one another and the first fault ends the reading: the length makes the fixed
// positions valid, the digit test makes the date parts readable as numbers, and the check digit is
// compared last.
IdCardInfo ParseIdCard(const QString& id, const QDate& today) {
  IdCardInfo info;
  const QString s = id.trimmed().toUpper();
  if (s.size() != 15 && s.size() != 18) {
    info.fault = IdCardFault::Length;
    return info;
  }
  const bool longForm = s.size() == 18;
  const QString body = longForm ? s.left(17) : s;
  if (!InputRulesAllDigits(body) ||
      (longForm && !s.at(17).isDigit() && s.at(17) != QLatin1Char('X'))) {
    info.fault = IdCardFault::Characters;
    return info;
  }
  // Both forms hold the date from index 6. "19850709" in the long form and "850709" in the short
  // one both give 1985-07-09.
  const QDate birth = longForm ? QDate(s.mid(6, 4).toInt(), s.mid(10, 2).toInt(), s.mid(12, 2).toInt())
                               : QDate(1900 + s.mid(6, 2).toInt(), s.mid(8, 2).toInt(),
                                       s.mid(10, 2).toInt());
  // QDate itself rejects days such as February 30. The 1800 limit matters for the long form alone,
  // as the short one yields 1900 to 1999. Without a valid today the future test is skipped, and a
  // birth date equal to today is accepted.
  if (!birth.isValid() || birth.year() < 1800 || (today.isValid() && birth > today)) {
    info.fault = IdCardFault::BirthDate;
    return info;
  }
  if (longForm && IdCardCheckDigit(body) != s.at(17)) {
    info.fault = IdCardFault::CheckDigit;
    return info;
  }
  // Filled in after all tests have passed, so a faulty result keeps a null birth date and male
  // false.
  info.birth = birth;
  const int sexDigit = s.at(longForm ? 16 : 14).unicode() - '0';
  info.male = sexDigit % 2 == 1;
  return info;
}

QString IdCardFaultText(IdCardFault fault) {
  switch (fault) {
    case IdCardFault::None: return {};
    case IdCardFault::Length: return QStringLiteral("身份证号必须为18位");
    case IdCardFault::Characters:
      return QStringLiteral("身份证号只能由数字组成，18位号码的最后一位可以是X");
    case IdCardFault::BirthDate: return QStringLiteral("身份证号中的出生日期不正确");
    case IdCardFault::CheckDigit: return QStringLiteral("身份证号校验位不正确，请核对后重新输入");
  }
  return {};
}

bool ApplyIdCard(ControlItems* ctrls, const QString& id, const QDate& today) {
  // The whole number is judged before the first write, so a refused one can't leave the panel half
  // filled.
  const IdCardInfo info = ParseIdCard(id, today);
  if (info.fault != IdCardFault::None) {
    MsgBox(IdCardFaultText(info.fault), vbExclamation);
    return false;
  }
  SetFieldText(ctrls, QStringLiteral("sex"), info.male ? QStringLiteral("男") : QStringLiteral("女"));
  SetFieldText(ctrls, QStringLiteral("birthday"), DateText(info.birth));
  // Years count once the birthday is reached: born 2000-06-15, the age is 23 on 2024-06-14 and 24
  // a day later. This needs a valid today, although ParseIdCard does without one.
  SetFieldText(ctrls, QStringLiteral("Age"), QString::number(mdlSystem::CompletedYears(info.birth, today)));
  return true;
}

// ---- key filter ----------------------------------------------------------------------------

bool IsEditingKey(int keyAscii) {
  switch (keyAscii) {
    case 1:    // Ctrl+A select all
    case 3:    // Ctrl+C copy
    case 8:    // Backspace
    case 22:   // Ctrl+V paste
    case 24:   // Ctrl+X cut
    case 26:   // Ctrl+Z undo
    case 127:  // Delete, where the platform types it as a character
      return true;
    default: return false;
  }
}

// Judges one character without knowing the text around it, so "1.2.3" can still be typed and the
// rules reading the field have to cope with it.
bool NumericKeyPasses(int keyAscii) {
  if (IsEditingKey(keyAscii)) return true;
  if (keyAscii == '-') return true;
  return keyAscii >= 46 && keyAscii <= 58;  // . / 0-9 :
}

// ---- rules on a changed text ---------------------------------------------------------------

namespace {

// The fields whose change rules are running on a panel. A rule's write raises the target's own
// rules, and paired rules (years and months) would write back into the field being typed in:
// "1." typed into useyears would become "1" before the user reaches the decimals. A field whose
// rule is running is therefore never written by the rules it set off.
struct ActiveRule {
  // Compared by address and not dereferenced; it keeps equal keys on two panels from blocking each
  // other.
  const ControlItems* panel;
  QString key;
};
// One list serves all panels and is used as a stack: a rule set off by another rule's write adds
// its entry on top. It has no lock, so the rules must run on one thread.
QList<ActiveRule>& InputRulesActive() {
  static QList<ActiveRule> active;
  return active;
}

// Holds the entry for as long as the rule runs, also when the rule ends by a raised error. The
// destructor takes off the last entry without looking at it, so scopes must be strictly nested;
// keep them as local variables.
class InputRulesScope {
 public:
  InputRulesScope(const ControlItems* panel, const QString& key) {
    InputRulesActive().append({panel, key.toLower()});
  }
  ~InputRulesScope() { InputRulesActive().removeLast(); }
  InputRulesScope(const InputRulesScope&) = delete;
  InputRulesScope& operator=(const InputRulesScope&) = delete;
};

bool InputRulesIsActive(const ControlItems* panel, const QString& key) {
  const QString k = key.toLower();
  for (const ActiveRule& r : InputRulesActive())
    if (r.panel == panel && r.key == k) return true;
  return false;
}

// A target written when on the form (and not the field that set the rule off).
void WriteTarget(ControlItems* ctrls, const QString& key, const QString& text) {
  if (InputRulesIsActive(ctrls, key)) return;
  SetFieldText(ctrls, key, text);
}

// A target the rule writes without a presence test: a form without it ends the rule.
void WriteTargetOrRaise(ControlItems* ctrls, const QString& key, const QString& text) {
  if (InputRulesIsActive(ctrls, key)) return;
  SetFieldTextOrRaise(ctrls, key, text);
}

// The rate must be a whole valid number, and a missing or empty bzrate raises; the two amounts are
// read leniently. A positive authmoney replaces totalprice as the base: with totalprice 2000 and
// rate 5 the result is 100, and with authmoney 1500 it becomes 75.
void CommissionRule(ControlItems* ctrls) {
  ControlItem* rateItem = ctrls->GetItem(QStringLiteral("bzrate"));
  const double rate = StrictNum(rateItem ? rateItem->Text() : QString());
  const double base = FieldNum(ctrls, QStringLiteral("totalprice"));
  const double auth = FieldNum(ctrls, QStringLiteral("authmoney"));
  const double money = (auth > 0 ? auth : base) * rate / 100.0;
  WriteTargetOrRaise(ctrls, QStringLiteral("bzmoney"), NumText(money));
}

// Days from `from` to `to` into target, when the form has the target.
void DayCountRule(ControlItems* ctrls, const QString& target, const QString& from,
                  const QString& to, int extra) {
  // Tested before the dates are read, so a form without the target raises nothing over an empty
  // date.
  if (!mdlInputFields::HasField(ctrls, target)) return;
  const QDate a = FieldDate(ctrls, from);
  const QDate b = FieldDate(ctrls, to);
  // From March 1 to March 10 is 9 days, or 10 with extra 1. Dates in reverse order give a negative
  // count.
  WriteTarget(ctrls, target, QString::number(a.daysTo(b) + extra));
}

}  // namespace

void ApplyTextChangeRule(ControlItems* ctrls, const QString& keyIn) {
  if (!ctrls) return;
  const QString key = keyIn.toLower();
  // Must stand before the branches, since their writes can set off other rules at once. Typing 1.5
  // in useyears writes 18 to usemonths, whose own rule then finds useyears active and leaves it
  // alone.
  InputRulesScope scope(ctrls, key);
  auto num = [ctrls](const char* k) { return FieldNum(ctrls, QString::fromLatin1(k)); };
  if (key == QLatin1String("useyears")) {
    WriteTarget(ctrls, QStringLiteral("usemonths"), NumText(num("useyears") * 12));
  } else if (key == QLatin1String("usemonths")) {
    WriteTarget(ctrls, QStringLiteral("useyears"), NumText(num("usemonths") / 12));
  } else if (key == QLatin1String("period")) {
    // The handler does its own writing and not through WriteTarget, so the list of active fields
    // doesn't hold it back.
    CalcNextDate(ctrls);
  } else if (KeyIn(key, {"ssmoney1", "ssmoney2"})) {
    // Writing ssmoney sets off its own rule in turn, so editing either part also reruns the
    // payment plan.
    WriteTarget(ctrls, QStringLiteral("ssmoney"), NumText(num("ssmoney1") + num("ssmoney2")));
  } else if (KeyIn(key, {"ysmoney1", "ysmoney2"})) {
    WriteTarget(ctrls, QStringLiteral("ysmoney"), NumText(num("ysmoney1") + num("ysmoney2")));
  } else if (KeyIn(key, {"ycz", "ymz"})) {
    WriteTarget(ctrls, QStringLiteral("ljyz"), NumText(num("ymz") - num("ycz")));
  } else if (KeyIn(key, {"rkmoney", "yufumoney"})) {
    WriteTarget(ctrls, QStringLiteral("YINFUMoney"), NumText(num("rkmoney") - num("YUFUMoney")));
  } else if (key == QLatin1String("bzrate")) {
    CommissionRule(ctrls);
  } else if (key == QLatin1String("ssmoney")) {
    ApplyPaymentPlanRule(ctrls);
  }
}

// Works like the text rules, but a date that can't be read raises and leaves the target with its
// old value.
void ApplyDateChangeRule(ControlItems* ctrls, const QString& keyIn, qint32 gridType) {
  if (!ctrls) return;
  const QString key = keyIn.toLower();
  InputRulesScope scope(ctrls, key);
  if (KeyIn(key, {"begindate", "enddate"})) {
    DayCountRule(ctrls, QStringLiteral("GCDays"), QStringLiteral("begindate"),
                 QStringLiteral("enddate"), gridType == 4171 ? 1 : 0);
  } else if (KeyIn(key, {"jhkgdate", "jhwgdate"})) {
    DayCountRule(ctrls, QStringLiteral("GCDays"), QStringLiteral("jhkgdate"),
                 QStringLiteral("jhwgdate"), 0);
  } else if (key == QLatin1String("rzdate")) {
    const QDate d = FieldDate(ctrls, QStringLiteral("rzdate"));
    // addMonths falls back to the last day of a shorter month: 2023-11-30 gives 2024-02-29.
    WriteTarget(ctrls, QStringLiteral("syenddate"), DateText(d.addMonths(3)));
  } else if (key == QLatin1String("birthday")) {
    const QDate d = FieldDate(ctrls, QStringLiteral("birthday"));
    ControlItem* sex = ctrls->GetItem(QStringLiteral("sex"));
    const bool male = sex && sex->Text() == QStringLiteral("男");
    // A missing sex field, or any text other than "男", takes the 50 years. No branch here reacts
    // to sex, so a later change of it leaves txdate as it is until birthday changes.
    WriteTarget(ctrls, QStringLiteral("txdate"), DateText(d.addYears(male ? 60 : 50)));
  } else if (key == QLatin1String("datel")) {
    CalcNextDate(ctrls);
  } else if (KeyIn(key, {"monthl", "monthn"})) {
    DayCountRule(ctrls, QStringLiteral("ZDDays"), QStringLiteral("MonthL"),
                 QStringLiteral("MonthN"), 1);
  }
}

// ---- rules on Enter ------------------------------------------------------------------------

EnterRule ApplyEnterRule(ControlItems* ctrls, const QString& keyIn, const QDate& today) {
  if (!ctrls) return EnterRule::None;
  const QString key = keyIn.toLower();
  auto num = [ctrls](const char* k) { return FieldNum(ctrls, QString::fromLatin1(k)); };
  // Fields the form lacks are skipped silently. These writes bypass the list of active fields, so
  // they also reach the field in which Enter was pressed.
  auto put = [ctrls](const char* k, double v) {
    SetFieldText(ctrls, QString::fromLatin1(k), NumText(v));
  };
  // Does no work, but Done keeps the key from going on to the shared key handler.
  if (key == QLatin1String("customercode")) return EnterRule::Done;
  if (key == QLatin1String("empcode")) {
    ControlItem* item = ctrls->GetItem(key);
    UpdateCtrlByEmpCode(ctrls, item ? item->Text() : QString());
    return EnterRule::Done;
  }
  if (KeyIn(key, {"amount", "price"})) {
    const double sum = num("amount") * num("price");
    put("sump", sum);
    put("totalprice", sum);
    put("OriginValue", sum);
    return EnterRule::Done;
  }
  if (KeyIn(key, {"bqamount", "bqprice", "cqprice1", "cqprice2", "cqamount1", "cqamount2", "sykk",
                  "jcf"})) {
    put("bqsump", num("bqamount") * num("bqprice"));
    put("cqje1", num("cqamount1") * num("cqprice1"));
    put("cqje2", num("cqamount2") * num("cqprice2"));
    // The products are read back from the panel, so they must be written first, and one whose
    // field is missing counts as 0. Products of 100, 20 and 30 with sykk 15 and jcf 5 give 140.
    if (mdlInputFields::HasField(ctrls, QStringLiteral("sumjs")))
      put("sumjs", num("bqsump") + num("cqje1") + num("cqje2") - num("sykk") + num("jcf"));
    return EnterRule::Done;
  }
  if (KeyIn(key, {"wxdays", "dgdays"})) {
    // With zddays 30, dgdays 4 and wxdays 1 the result is 25; an empty zddays counts as 0 and
    // makes it negative.
    put("cqdays", num("zddays") - num("dgdays") - num("wxdays"));
    return EnterRule::Done;
  }
  if (KeyIn(key, {"idnumber", "idcard"})) {
    ControlItem* item = ctrls->GetItem(key);
    return ApplyIdCard(ctrls, item ? item->Text() : QString(), today) ? EnterRule::Done
                                                                      : EnterRule::Refused;
  }
  return EnterRule::None;
}

// ---- services --------------------------------------------------------------------------------

FieldServices& Services() {
  // One instance for the whole program, handed out by reference: a hook set here acts on every
  // panel, and emptying it brings the default back.
  static FieldServices services;
  return services;
}

void CalcFuncList(ControlItems* ctrls, Recordset* rs, const QString& key, const QString& funcList) {
  if (Services().CalcFuncList) Services().CalcFuncList(ctrls, rs, key, funcList);
}

// The shared field handlers answer unless a hook stands in for them.
void CtrlItemsClick(ControlItems* ctrls, ControlItem* item) {
  if (Services().CtrlItemsClick) Services().CtrlItemsClick(ctrls, item);
  else mdlControl::CtrlItems_Click(ctrls, item);
}

void CalcNextDate(ControlItems* ctrls) {
  if (Services().CalcNextDate) Services().CalcNextDate(ctrls);
  else mdlControl::CalcNextDate(ctrls);
}

void UpdateCtrlByEmpCode(ControlItems* ctrls, const QString& empCode) {
  if (Services().UpdateCtrlByEmpCode) Services().UpdateCtrlByEmpCode(ctrls, empCode);
  else mdlControl::UpdateCtrlByEmpCode(ctrls, empCode);
}

bool IsFormulaField(const QString& fieldListCalc, const QString& key) {
  if (key.isEmpty()) return false;
  // Splits at anything but letters of any script, digits and underscores: "price,
  // unit_price;amount" gives three names, and unit_price stays whole.
  static const QRegularExpression kSeparators(QStringLiteral("[^\\p{L}\\p{N}_]+"));
  const QStringList names = fieldListCalc.split(kSeparators, Qt::SkipEmptyParts);
  for (const QString& n : names)
    if (n.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace inputrules
