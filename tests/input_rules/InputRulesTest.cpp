// The field rules of the record dialog on a bare field panel: identity-card numbers, ages, the
// numeric key filter, the change rules and the Enter rules.
#include <QDate>

#include "platform/ui/FlexGrid.h"
#include "input_rules/InputRulesSupport.h"
#include "support/InstallDbs.h"

using inputrules::IdCardFault;

namespace {

// The rules take today as an argument, so a fixed date keeps the expected ages and the "after
// today" case independent of the day on which the tests run.
const QDate kToday(2026, 6, 15);

// One number with its expected outcome. For a faulty number birth stays an invalid QDate, and male
// carries no meaning and is not compared.
struct IdCase {
  const char* id;
  IdCardFault fault;
  QDate birth;
  bool male;
};

}  // namespace

// The sex comes from the 17th of 18 digits or the last of 15, odd for a man. Surrounding blanks
// and a small x are accepted. The order of the checks matters as well: 110101202701010011 also
// ends in a wrong check digit, yet the future birthday is the fault reported.
TEST(IdCardTest, ValidNumbersGiveBirthAndSexFaultyOnesNeither) {
  const IdCase cases[] = {
      {"11010519491231002X", IdCardFault::None, QDate(1949, 12, 31), false},
      {"11010519491231002x", IdCardFault::None, QDate(1949, 12, 31), false},
      {" 11010519491231002X ", IdCardFault::None, QDate(1949, 12, 31), false},
      {"11010119851203003X", IdCardFault::None, QDate(1985, 12, 3), true},
      {"110101198512030048", IdCardFault::None, QDate(1985, 12, 3), false},
      {"320106200002291230", IdCardFault::None, QDate(2000, 2, 29), true},
      // 15 digits: yyMMdd of the 1900s, sex in the last digit.
      {"110105851203003", IdCardFault::None, QDate(1985, 12, 3), true},
      {"110105491231002", IdCardFault::None, QDate(1949, 12, 31), false},
      // Faults.
      {"110101198512030049", IdCardFault::CheckDigit, {}, false},
      {"11010119851203003", IdCardFault::Length, {}, false},
      {"1101011985120300", IdCardFault::Length, {}, false},
      {"", IdCardFault::Length, {}, false},
      {"440304198502300012", IdCardFault::BirthDate, {}, false},   // 30 February
      {"110101202701010011", IdCardFault::BirthDate, {}, false},   // after today
      {"110105851303003", IdCardFault::BirthDate, {}, false},      // month 13
      {"1101011985A203003X", IdCardFault::Characters, {}, false},
      {"11010119851203003Y", IdCardFault::Characters, {}, false},
      {"11010585120300X", IdCardFault::Characters, {}, false},     // X ends only 18 digits
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.id);
    const auto info = inputrules::ParseIdCard(QString::fromLatin1(c.id), kToday);
    EXPECT_EQ(info.fault, c.fault);
    EXPECT_EQ(info.birth, c.birth);
    // The sex is looked at for accepted numbers alone, since a refused number gives none.
    if (c.fault == IdCardFault::None) EXPECT_EQ(info.male, c.male);
  }
}

// The 17 digits are multiplied by fixed weights, and the sum modulo 11 selects the check
// character. For 11010119851203004 the sum is 147, the remainder 4 and the character 8. Remainder
// 2 gives X, which is why the result is a character and not a number.
TEST(IdCardTest, CheckDigitFollowsTheWeightedSum) {
  EXPECT_EQ(inputrules::IdCardCheckDigit(QStringLiteral("11010519491231002")), QLatin1Char('X'));
  EXPECT_EQ(inputrules::IdCardCheckDigit(QStringLiteral("11010119851203004")), QLatin1Char('8'));
  EXPECT_EQ(inputrules::IdCardCheckDigit(QStringLiteral("32010619990101001")), QLatin1Char('1'));
  // Anything but exactly 17 digits gives a null character: first 16 digits, then 17 characters
  // ending in a letter.
  EXPECT_TRUE(inputrules::IdCardCheckDigit(QStringLiteral("1101051949123100")).isNull());
  EXPECT_TRUE(inputrules::IdCardCheckDigit(QStringLiteral("1101051949123100A")).isNull());
}

TEST(KeyFilterTest, NumbersTakeDigitsSignsSeparatorsAndEditingKeys) {
  // Besides the visible characters, the control codes of the editing keys must pass: 8 Backspace,
  // 3 copy, 22 paste, 24 cut, 1 select all, 26 undo and 127 delete.
  for (int k : {int('0'), int('5'), int('9'), int('.'), int('/'), int(':'), int('-'), 8, 3, 22, 24, 1, 26, 127})
    EXPECT_TRUE(inputrules::NumericKeyPasses(k)) << k;
  // Enter, Tab and Escape (13, 9 and 27) are no number input and are refused here. So are plus and
  // comma, which means that 1,000 cannot be typed with its separator.
  for (int k : {int('a'), int('Z'), int(' '), int('+'), int(','), 13, 9, 27, 0x4E2D /* 中 */})
    EXPECT_FALSE(inputrules::NumericKeyPasses(k)) << k;
}

// A plain substring search would find price inside unitprice, so the list has to be split into
// names first. Case is ignored, and a trailing separator or extra blanks do no harm.
TEST(FormulaFieldTest, WholeNamesOnlyWithAnySeparator) {
  EXPECT_TRUE(inputrules::IsFormulaField(QStringLiteral("Amount,Price"), QStringLiteral("price")));
  EXPECT_TRUE(inputrules::IsFormulaField(QStringLiteral("amount|price|"), QStringLiteral("Price")));
  EXPECT_TRUE(inputrules::IsFormulaField(QStringLiteral("amount;  price"), QStringLiteral("PRICE")));
  EXPECT_FALSE(inputrules::IsFormulaField(QStringLiteral("unitprice"), QStringLiteral("price")));
  EXPECT_FALSE(inputrules::IsFormulaField(QString(), QStringLiteral("price")));
}

TEST_F(InputRulesTest, IdCardEnterFillsSexBirthdayAndAge) {
  texts({"idnumber", "sex", "birthday", "Age"});
  ModalDriver modal;
  set("idnumber", QStringLiteral("11010119851203003X"));
  // The rule is asked for as IDNumber while the field is called idnumber: names are matched
  // without regard to case.
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("IDNumber"), kToday), inputrules::EnterRule::Done);
  EXPECT_EQ(get("birthday"), QStringLiteral("1985-12-03"));
  EXPECT_EQ(get("sex"), QStringLiteral("男"));
  // 2026 - 1985 is 41, but the birthday in December is still to come, so 40 years are completed.
  EXPECT_EQ(get("Age"), QStringLiteral("40"));

  set("idnumber", QStringLiteral("110105491231002"));  // the old 15-digit form
  inputrules::ApplyEnterRule(&panel, QStringLiteral("idnumber"), kToday);
  // Fifteen digits hold a two-digit year, so 491231 is read as 1949-12-31. The last digit, 2, is
  // even and gives a woman.
  EXPECT_EQ(get("birthday"), QStringLiteral("1949-12-31"));
  EXPECT_EQ(get("sex"), QStringLiteral("女"));
  EXPECT_EQ(get("Age"), QStringLiteral("76"));

  // Ages are completed years: the 26th birthday counts on its day, not the day before.
  set("idnumber", QStringLiteral("320106200006151235"));
  inputrules::ApplyEnterRule(&panel, QStringLiteral("idnumber"), kToday);
  EXPECT_EQ(get("Age"), QStringLiteral("26"));
  set("idnumber", QStringLiteral("320106200006161249"));
  inputrules::ApplyEnterRule(&panel, QStringLiteral("idnumber"), kToday);
  EXPECT_EQ(get("Age"), QStringLiteral("25"));
  EXPECT_EQ(get("sex"), QStringLiteral("女"));
  // None of the four valid numbers may have brought up a message.
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(InputRulesTest, TheStaffFormsIdCardFieldTakesTheSameRule) {
  texts({"IDCard", "Sex", "Birthday", "Age"});
  set("IDCard", QStringLiteral("11010119851203003X"));
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("IDCard"), kToday), inputrules::EnterRule::Done);
  EXPECT_EQ(get("Birthday"), QStringLiteral("1985-12-03"));
  EXPECT_EQ(get("Sex"), QStringLiteral("男"));
}

TEST_F(InputRulesTest, FaultyIdCardIsRefusedAndLeavesTheDerivedFields) {
  // The derived fields are filled beforehand, so the test notices a refused number that empties
  // them as well as one that writes to them.
  texts({"idnumber", "sex", "birthday", "Age"});
  set("sex", QStringLiteral("男"));
  set("birthday", QStringLiteral("1970-01-01"));
  set("Age", QStringLiteral("56"));
  const struct {
    const char* id;
    const char* message;
  } cases[] = {
      {"110101198512030049", "身份证号校验位不正确，请核对后重新输入"},
      {"440304198502300012", "身份证号中的出生日期不正确"},
      {"1101011985A203003X", "身份证号只能由数字组成，18位号码的最后一位可以是X"},
      {"1101011985120300", "身份证号必须为18位"},
  };
  // Each case has a driver of its own, so the list of shown messages starts empty and the count of
  // one belongs to this number.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ModalDriver modal;
    modal.answer(QString::fromUtf8(c.message), vbOK);
    set("idnumber", QString::fromLatin1(c.id));
    EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("idnumber"), kToday),
              inputrules::EnterRule::Refused);
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
    EXPECT_EQ(get("birthday"), QStringLiteral("1970-01-01"));
    EXPECT_EQ(get("sex"), QStringLiteral("男"));
    EXPECT_EQ(get("Age"), QStringLiteral("56"));
  }
}

// Writing the birthday sets off the retirement rule, which reads the sex at that moment. The field
// starts as 女 and the number is a man's: with the sex written first, 60 years give 2045-12-03; the
// other way round the rule would still see a woman and give 2035-12-03.
TEST_F(InputRulesTest, IdCardSexIsWrittenBeforeTheBirthdaySoTheRetirementDateFollowsIt) {
  texts({"idnumber", "sex", "txdate"});
  // birthday has to be a date field, because the panel's change handler sends plain text fields to
  // the text rules and the retirement date would not be worked out.
  dateTexts({"birthday"});
  set("sex", QStringLiteral("女"));
  ModalDriver modal;
  set("idnumber", QStringLiteral("11010119851203003X"));  // a man
  inputrules::ApplyEnterRule(&panel, QStringLiteral("idnumber"), kToday);
  EXPECT_EQ(get("txdate"), QStringLiteral("2045-12-03"));
}

// Years times 12 give months, and months divided by 12 give years. A value written by the rule is
// itself a change of the other field, so the rule must not answer it by writing back to the field
// being typed in.
TEST_F(InputRulesTest, YearsAndMonthsFollowEachOtherWithoutOverwritingTheTypedField) {
  auto* years = text(QStringLiteral("useyears"));
  text(QStringLiteral("usemonths"));
  set("useyears", QStringLiteral("1.5"));
  EXPECT_EQ(get("usemonths"), QStringLiteral("18"));
  set("usemonths", QStringLiteral("30"));
  EXPECT_EQ(get("useyears"), QStringLiteral("2.5"));

  // Typed a key at a time: "2." must not turn into "2" before the decimals arrive.
  years->clear();
  // After "2." the months become 24. Were that carried back, the years would read 2, and the
  // remaining keys would make 225 instead of 2.25.
  for (QChar c : QStringLiteral("2.25")) years->insert(QString(c));
  EXPECT_EQ(years->text(), QStringLiteral("2.25"));
  EXPECT_EQ(get("usemonths"), QStringLiteral("27"));

  set("useyears", QStringLiteral("abc"));
  // Text that is no number counts as 0 for the months, while the typed text itself is left alone.
  EXPECT_EQ(get("usemonths"), QStringLiteral("0"));
  EXPECT_EQ(get("useyears"), QStringLiteral("abc"));
}

TEST_F(InputRulesTest, SumsAndDifferencesOfMoneyFields) {
  // ssmoney2 is left out on purpose. The other fields form three groups: YINFUMoney is rkmoney
  // less YUFUMoney, ljyz is ymz less ycz, and ysmoney is the sum of its two parts.
  texts({"ssmoney1", "ssmoney", "rkmoney", "YUFUMoney", "YINFUMoney", "ycz", "ymz", "ljyz",
         "ysmoney1", "ysmoney2", "ysmoney"});
  set("ssmoney1", QStringLiteral("100"));  // no ssmoney2 on the form: it counts 0
  EXPECT_EQ(get("ssmoney"), QStringLiteral("100"));
  set("rkmoney", QStringLiteral("500"));
  set("YUFUMoney", QStringLiteral("200"));
  EXPECT_EQ(get("YINFUMoney"), QStringLiteral("300"));
  set("ymz", QStringLiteral("100"));
  set("ycz", QStringLiteral("80"));
  EXPECT_EQ(get("ljyz"), QStringLiteral("20"));
  set("ysmoney1", QStringLiteral("0.1"));
  set("ysmoney2", QStringLiteral("0.2"));
  EXPECT_EQ(get("ysmoney"), QStringLiteral("0.3"));  // 15 significant digits, no float noise
  set("ycz", QStringLiteral("120"));
  // A negative difference is kept and not cut off at 0: 100 - 120 = -20.
  EXPECT_EQ(get("ljyz"), QStringLiteral("-20"));
}

// The commission is a percentage of authmoney, and of totalprice when authmoney is 0: 5% of 2000
// is 100, then 5% of 3000 is 150.
TEST_F(InputRulesTest, CommissionTakesTheSettledAmountBeforeTheTotal) {
  texts({"totalprice", "authmoney", "bzrate", "bzmoney"});
  set("totalprice", QStringLiteral("3000"));
  set("authmoney", QStringLiteral("2000"));
  set("bzrate", QStringLiteral("5"));
  EXPECT_EQ(get("bzmoney"), QStringLiteral("100"));
  set("authmoney", QStringLiteral("0"));
  set("bzrate", QStringLiteral("5.0"));
  // The rate is entered as 5.0 because a QLineEdit reports no change when it is given the text it
  // already holds; a second 5 would not run the rule.
  EXPECT_EQ(get("bzmoney"), QStringLiteral("150"));
  set("bzrate", QString());  // no rate: the amount stays as it was
  EXPECT_EQ(get("bzmoney"), QStringLiteral("150"));
  set("bzrate", QStringLiteral("5x"));
  // A rate that is no number leaves the amount alone, unlike the years above, where such text
  // counts as 0.
  EXPECT_EQ(get("bzmoney"), QStringLiteral("150"));
}

TEST_F(InputRulesTest, DateRulesCountDaysAndAddCalendarMonths) {
  texts({"GCDays", "ZDDays", "syenddate", "txdate", "sex"});
  dateTexts({"begindate", "enddate", "MonthL", "MonthN", "rzdate", "birthday"});
  set("begindate", QStringLiteral("2020-01-01"));
  set("enddate", QStringLiteral("2020-01-31"));
  EXPECT_EQ(get("GCDays"), QStringLiteral("30"));
  // The change handler reads gridType anew at each change, so the switch takes effect in the
  // middle of the test. Under 4171 the first day counts too: 31 days of difference become 32.
  gridType = 4171;
  set("enddate", QStringLiteral("2020-02-01"));
  EXPECT_EQ(get("GCDays"), QStringLiteral("32"));
  gridType = 0;
  set("enddate", QStringLiteral("2019-12-31"));
  // An end before the beginning gives a negative count, not 0.
  EXPECT_EQ(get("GCDays"), QStringLiteral("-1"));
  set("enddate", QStringLiteral("2019-12-3x"));  // not a date: the count stays
  EXPECT_EQ(get("GCDays"), QStringLiteral("-1"));

  set("MonthL", QStringLiteral("2020-02-01"));
  set("MonthN", QStringLiteral("2020-02-29"));
  // ZDDays includes both the first and the last day, even with gridType at 0: 28 days apart, 29
  // counted.
  EXPECT_EQ(get("ZDDays"), QStringLiteral("29"));

  set("rzdate", QStringLiteral("2020-11-30"));
  // Three calendar months are added, and a day that the target month lacks falls back to its last
  // one: 30 November leads to 28 February, and 31 January to 30 April.
  EXPECT_EQ(get("syenddate"), QStringLiteral("2021-02-28"));
  set("rzdate", QStringLiteral("2021-01-31"));
  EXPECT_EQ(get("syenddate"), QStringLiteral("2021-04-30"));

  set("sex", QStringLiteral("男"));
  set("birthday", QStringLiteral("1970-05-20"));
  // 60 years for a man and 50 for a woman. The sex is set before the birthday because the rule
  // runs when the birthday changes.
  EXPECT_EQ(get("txdate"), QStringLiteral("2030-05-20"));
  set("sex", QStringLiteral("女"));
  set("birthday", QStringLiteral("1968-02-29"));
  // 2018 has no 29 February, so the date falls back to the 28th.
  EXPECT_EQ(get("txdate"), QStringLiteral("2018-02-28"));
}

TEST_F(InputRulesTest, RetirementWithoutASexFieldIsFiftyYears) {
  texts({"txdate"});
  dateTexts({"birthday"});
  set("birthday", QStringLiteral("1970-05-20"));
  // Without the field the rule counts as it does for a woman: 1970 + 50 = 2020.
  EXPECT_EQ(get("txdate"), QStringLiteral("2020-05-20"));
}

TEST_F(InputRulesTest, EnterRulesMultiplyAndTotal) {
  // cqamount2 and cqprice2 are missing here, so that their product cqje2 has to come out as 0.
  texts({"amount", "price", "sump", "totalprice", "bqamount", "bqprice", "cqamount1", "cqprice1",
         "sykk", "jcf", "bqsump", "cqje1", "cqje2", "sumjs", "zddays", "dgdays", "wxdays",
         "cqdays"});
  set("amount", QStringLiteral("3"));
  set("price", QStringLiteral("2.5"));
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("Amount"), kToday), inputrules::EnterRule::Done);
  EXPECT_EQ(get("sump"), QStringLiteral("7.5"));
  EXPECT_EQ(get("totalprice"), QStringLiteral("7.5"));

  set("bqamount", QStringLiteral("10"));
  set("bqprice", QStringLiteral("2"));
  set("cqamount1", QStringLiteral("3"));
  set("cqprice1", QStringLiteral("5"));
  set("sykk", QStringLiteral("4"));
  set("jcf", QStringLiteral("1"));
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("bqprice"), kToday), inputrules::EnterRule::Done);
  EXPECT_EQ(get("bqsump"), QStringLiteral("20"));
  EXPECT_EQ(get("cqje1"), QStringLiteral("15"));
  EXPECT_EQ(get("cqje2"), QStringLiteral("0"));
  // The total is 20 + 15 + 0, less sykk 4, plus jcf 1, which makes 32.
  EXPECT_EQ(get("sumjs"), QStringLiteral("32"));

  set("zddays", QStringLiteral("22"));
  set("dgdays", QStringLiteral("2"));
  set("wxdays", QStringLiteral("1"));
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("wxdays"), kToday), inputrules::EnterRule::Done);
  // The other two day counts are taken off zddays: 22 - 2 - 1 = 19.
  EXPECT_EQ(get("cqdays"), QStringLiteral("19"));

  // Done says that a rule exists for the name, even though this form has no customercode field.
  // None is the answer for a name without any rule.
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("customercode"), kToday), inputrules::EnterRule::Done);
  EXPECT_EQ(inputrules::ApplyEnterRule(&panel, QStringLiteral("remark"), kToday), inputrules::EnterRule::None);
}

TEST_F(InputRulesTest, CommissionRowsFollowAnUnbrokenRunOfFields) {
  texts({"JSVal1", "JSVal2", "JSVal4"});
  set("JSVal1", QStringLiteral("10"));
  set("JSVal2", QStringLiteral("0"));
  set("JSVal4", QStringLiteral("7"));  // after the gap at JSVal3: never read
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetFixedCols(0);
  // Row 0 holds the headings, so the first commission row is row 1.
  grid.SetRows(1);
  grid.SetColKey(0, QStringLiteral("TCField"));
  grid.SetColKey(1, QStringLiteral("TCType"));
  grid.SetColKey(2, QStringLiteral("TCJE"));

  inputrules::GridCalcField(&panel, &grid);
  // JSVal2 is 0 and gets no new row, and the run of fields ends at the missing JSVal3. That leaves
  // the heading and the row of JSVal1.
  ASSERT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("JSVal1"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("JSVal1"));  // the field's caption
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("10"));

  // An existing row is rewritten, also with a value of 0; rows are never removed.
  set("JSVal1", QStringLiteral("0"));
  set("JSVal2", QStringLiteral("2.5"));
  inputrules::GridCalcField(&panel, &grid);
  // The row of JSVal1 is found again and rewritten in place, while JSVal2, now above 0, is added
  // below it. Running the rule twice therefore makes no double rows.
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("0"));
  EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("JSVal2"));
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2.5"));
}

TEST_F(InputRulesTest, PaymentPlanGivesWhatIsStillOpen) {
  testdb::Exec(*gSys.DB, QStringLiteral(
      "Create Table If Not Exists HT_SFJH (ID Integer Primary Key, ObjID Integer, SFKName Text, "
      "YSMoney Double, YiShouMoney Double)"));
  testdb::Exec(*gSys.DB, QStringLiteral(
      "Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, YiShouMoney) Values "
      "(7, 1, '首付', 1000, 300), (8, 1, '尾款', 500, 0)"));
  panel.AddCtrl(CtrlComboBox, QStringLiteral("SFKName"), QString(), 0, 0, 1500, 300);
  texts({"YSMoney", "YiShouMoney", "ssmoney", "WSFMoney"});
  auto* cmb = qobject_cast<FieldComboBox*>(panel.GetItem(QStringLiteral("SFKName"))->cmbBox.data());
  // The second argument is the ID of the plan's row in HT_SFJH, by which the rule finds the
  // amounts of the chosen entry.
  cmb->AddItem(QStringLiteral("首付"), 7);
  cmb->AddItem(QStringLiteral("尾款"), 8);

  set("ssmoney", QStringLiteral("200"));  // no plan chosen yet: nothing is written
  EXPECT_EQ(get("WSFMoney"), QString());

  // After the choice, ssmoney is given a different amount, 250 instead of 200, so that its change
  // rule runs again, this time with a plan to look up.
  cmb->SetListIndex(0);
  set("ssmoney", QStringLiteral("250"));
  EXPECT_EQ(get("YSMoney"), QStringLiteral("1000"));
  EXPECT_EQ(get("YiShouMoney"), QStringLiteral("300"));
  // What is still open is the planned amount less what was received before and the amount now
  // entered: 1000 - 300 - 250 = 450.
  EXPECT_EQ(get("WSFMoney"), QStringLiteral("450"));
}
