// The shared click handler: lookup keys, list choices and check boxes.
#include <QDateTime>

#include "common/Vb.h"

#include "fields_click/ClickFixture.h"
#include "lists/mdlDict.h"

namespace {

// Checks the mapping from field codes to lookup keys, then what a click on a combo or check box
// does to the other fields of its panel. The fixture's constructor seeds lookup tables; a test
// lays out the dependent fields, chooses an entry, sends the click, then reads the entries, text,
// Tag or enabled state the rule left. Targets go on the panel before the click, since a rule
// writes to the fields it finds there. Failures logged during a click gather in errors, so an
// empty list is part of the expected result. gSys and YHTypeDict live outside the panel.
TEST(FieldLookupKeys, EveryCodeOfTheTableAndNothingElse) {
  // Mapped codes match in any case and give a lower-case key: "ReqMan", "REQMAN" and "reqman"
  // become "empman".
  const std::pair<const char*, const char*> cases[] = {
      {"ReqMan", "empman"},         {"REQMAN", "empman"},         {"reqman", "empman"},
      {"EmpMan", "empman"},         {"PZMan", "empman"},          {"LinkMan", "bgman"},
      {"BGMan", "bgman"},           {"NewBGMan", "bgman"},        {"Y_CorpName", "vender"},
      {"JSDW", "vender"},           {"Vender", "vender"},         {"SKCorp", "vender"},
      {"J_CorpName", "customer"},   {"KPCorp", "customer"},       {"Customer", "customer"},
      {"NewDepartMent", "department"}, {"FKDepartment", "department"},
      {"OldProjName", "projname"},  {"SGAddress", "address"},     {"Address", "address"},
      {"OldGWType", "gwtype"},      {"JYKnowledge", "knowledge"}, {"NewTeam", "useteam"},
      // Keys that are no codes of their own come back as given, case and all.
      {"Department", "Department"}, {"department", "department"}, {"ProjName", "ProjName"},
      {"GWType", "GWType"},         {"UseTeam", "UseTeam"},       {"Knowledge", "Knowledge"},
      {"", ""},                     {"Tel", "Tel"},               {"CorpCity", "CorpCity"},
  };
  // The code is streamed into the message so a failing row can be told apart; EXPECT lets the
  // remaining rows run.
  for (const auto& [code, key] : cases)
    EXPECT_EQ(fieldxfer::GetStdFieldName(QString::fromUtf8(code)), QString::fromUtf8(key)) << code;
}

// Adds lookup rows with fixed IDs to the panel fixture. The expected values in the tests below
// depend on these IDs, names and order numbers, so a change here must be carried through to them.
class ClickRulesTest : public FieldClickTest {
 protected:
  // Tables are emptied before they are filled, so rows already in the database cannot mix into the
  // expected lists.
  ClickRulesTest() {
    // AreaCity is reached through gDbSys, unlike the other tables here, which use the default
    // connection of exec.
    exec(QStringLiteral("Delete From AreaCity"), gDbSys.get());
    // OrderNo runs against the IDs on purpose: city 12 has order 1 and city 11 has order 2, so a
    // list sorted by ID would fail. The row with ObjID 2 belongs to another province and must stay
    // out.
    exec(QStringLiteral("Insert Into AreaCity (PostCode, ID, ObjID, OrderNo, City) Values "
                        "('310000', 11, 1, 2, '杭州'), ('315000', 12, 1, 1, '宁波'), ('210000', 21, 2, 1, '南京')"),
         gDbSys.get());
    exec(QStringLiteral("Delete From Sys_UGroup"));
    // ParentID 0 marks a top group; groups 3 and 4 hang under group 1, and group 2 has no
    // children.
    exec(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (1, 0, '总部'), (2, 0, '分部'), "
                        "(3, 1, '财务处'), (4, 1, '人事处')"));
    exec(QStringLiteral("Delete From Pub_TypeDetail"));
    // ObjID separates the kinds of entry: 1 holds departments, 2 the entry used by the GCLB test.
    // The doubled apostrophe is SQL quoting for a single one in the stored name.
    exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (7, 1, 'D07', '财务处'), "
                        "(8, 1, 'D08', 'O''Neil部'), (9, 2, 'G09', '土建')"));
    exec(QStringLiteral("Delete From RS_Employee"));
    // GroupID refers to the Sys_UGroup rows above: two employees belong to group 3 and one to
    // group 4.
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, NewDepartMent, Tel) Values "
                        "(1, 3, 'E01', '张三', '财务处', '8801'), (2, 3, 'E02', '李四', '财务处', '8802'), "
                        "(3, 4, 'E03', '王五', '人事处', '8803')"));
    // No drop comes before this, so the database must not hold a view of that name yet. AuthGrade
    // is the constant 1 for every employee.
    exec(QStringLiteral("Create View v_RS_Employee As Select ID, GroupID, Name, 1 As AuthGrade From RS_Employee"));
  }

  // A combo field with the entry text chosen (item data id), clicked.
  ControlItem* clickChoice(const QString& code, const QString& choice, int id) {
    // A field already on the panel is reused, so a second call for the same code adds to its list;
    // otherwise the combo is made here.
    ControlItem* item = panel->GetItem(code);
    if (!item) item = combo(code);
    item->cmbBox->addItem(choice, id);
    // The new entry is chosen by position, not by text, so a repeated text still selects the item
    // with the data just given. With one entry present, the second lands at index 1 and that index
    // is chosen.
    choose(item, item->cmbBox->count() - 1);
    click(item);
    return item;
  }
};

TEST_F(ClickRulesTest, ProvinceListsItsCitiesAndACityGivesThePostCode) {
  // The item data 1 is what ties the province to the cities with ObjID 1.
  ControlItem* province = combo(QStringLiteral("CorpProvince"), {{QStringLiteral("浙江"), 1}});
  ControlItem* city = combo(QStringLiteral("CorpCity"));
  add(CtrlTextBox, QStringLiteral("CorpPost"));
  choose(province, 0);
  click(province);
  // Ascending OrderNo decides the order, 1 before 2, and the city of province 2 is absent.
  EXPECT_EQ(entries(QStringLiteral("CorpCity")), (QStringList{"宁波", "杭州"}));
  EXPECT_EQ(city->cmbBox->currentIndex(), -1);  // no remembered city chosen

  // Index 1 is the city with OrderNo 2, whose row carries post code 310000.
  choose(city, 1);
  click(city);
  EXPECT_EQ(text(QStringLiteral("CorpPost")), QStringLiteral("310000"));

  // Without a province text the post code stays.
  panel->GetItem(QStringLiteral("CorpPost"))->SetText(QString());
  // The city is still chosen, so a lookup that ignored the blank province would write 310000 into
  // the field just emptied.
  province->cmbBox->setEditText(QString());
  click(city);
  EXPECT_EQ(text(QStringLiteral("CorpPost")), QString());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, FirstLevelGroupRefillsTheSecondAndNoChoiceMeansTheTop) {
  ControlItem* first = combo(QStringLiteral("DeptFirst"), {{QStringLiteral("总部"), 1}});
  combo(QStringLiteral("DeptSecond"));
  // Item data 1 selects the rows with ParentID 1, which are groups 3 and 4.
  choose(first, 0);
  click(first);
  EXPECT_EQ(entries(QStringLiteral("DeptSecond")), (QStringList{"财务处", "人事处"}));
  // With index -1 there is no item data, and the rule falls back to ParentID 0, giving groups 1
  // and 2.
  choose(first, -1);
  click(first);
  EXPECT_EQ(entries(QStringLiteral("DeptSecond")), (QStringList{"总部", "分部"}));
  EXPECT_TRUE(errors.empty());
}

// The department's code is found by name, not by item data: the data passed is 3, while the
// matching Pub_TypeDetail row has ID 7.
TEST_F(ClickRulesTest, DepartmentFillsItsCodeAndWithGroupsTheCustodians) {
  combo(QStringLiteral("BGMan"));
  add(CtrlTextBox, QStringLiteral("deptcode"));
  // A variant code is a department too.
  clickChoice(QStringLiteral("NewDepartMent"), QStringLiteral("财务处"), 3);
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D07"));
  EXPECT_TRUE(entries(QStringLiteral("BGMan")).isEmpty());

  // Turning groups on makes the same click also fill BGMan, which stayed empty in the step before.
  gSys.UseGroup = 1;
  clickChoice(QStringLiteral("NewDepartMent"), QStringLiteral("人事处"), 4);
  // Item data 4 is the group here, and a single employee has GroupID 4.
  EXPECT_EQ(entries(QStringLiteral("BGMan")), QStringList{"王五"});
  // The refilled list is marked as loaded by the rule itself.
  EXPECT_TRUE(panel->GetItem(QStringLiteral("BGMan"))->IsLoadList);
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D07"));  // no entry of that name

  // A name with an apostrophe is looked up as it is.
  clickChoice(QStringLiteral("NewDepartMent"), QStringLiteral("O'Neil部"), 1);
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D08"));
  EXPECT_TRUE(errors.empty());
}

// With groups on, the department rule needs BGMan, which is not laid out. The code is written
// before the missing field stops the rule, so deptcode is filled and one error is logged as well.
TEST_F(ClickRulesTest, ARequiredTargetTheLayoutLacksEndsTheClickInTheLog) {
  gSys.UseGroup = 1;
  add(CtrlTextBox, QStringLiteral("deptcode"));
  clickChoice(QStringLiteral("Department"), QStringLiteral("财务处"), 3);
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D07"));
  // ASSERT stops the test here when the count is wrong, because the next lines index errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlControl"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("CtrlItems_Click"));
  // The context is the lower-case key, although the field was laid out as "Department".
  EXPECT_EQ(errors[0].context, QStringLiteral("department"));
}

TEST_F(ClickRulesTest, EquipmentTypeListsItsSubTypes) {
  exec(QStringLiteral("Create Table Equip_TypeX (ID INT PRIMARY KEY, EquipType VARCHAR(50), Name VARCHAR(50))"));
  exec(QStringLiteral("Insert Into Equip_TypeX Values (1, '车辆', '轿车'), (2, '车辆', '货车'), (3, '机床', '车床')"));
  ControlItem* sub = combo(QStringLiteral("equiptypex"));
  // Both types are passed with data 0, so the text alone must pick the sub types: rows 1 and 2
  // match, row 3 belongs to another type.
  clickChoice(QStringLiteral("EquipType"), QStringLiteral("车辆"), 0);
  EXPECT_EQ(entries(QStringLiteral("equiptypex")), (QStringList{"轿车", "货车"}));
  EXPECT_TRUE(sub->IsLoadList);
  // A blank type matches none of the rows, so the list is emptied, yet it still counts as loaded.
  clickChoice(QStringLiteral("EquipType"), QString(), 0);
  EXPECT_TRUE(entries(QStringLiteral("equiptypex")).isEmpty());
  EXPECT_TRUE(sub->IsLoadList);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, StatesSwitchFieldsOnAndOff) {
  // These fields are shared by all rows of the table below, so the state left by one row is the
  // starting point of the next.
  for (const char* f : {"wxenddate", "LZDate", "DateL", "PeriodUnit", "Period", "BYType"})
    add(CtrlTextBox, QString::fromLatin1(f));
  // Rows come in pairs with opposite results, so a rule that did nothing would fail one of the
  // two. For instance, the second WXState row leaves wxenddate off, and the first WXType row must
  // switch it on again. Both WXState rows and both WXType rows carry data 0, which leaves the text
  // to decide.
  const struct {
    const char* code;
    const char* choice;
    int data;
    std::vector<std::pair<const char*, bool>> enabled;
  } cases[] = {
      {"WXState", "已结束", 0, {{"wxenddate", true}}},
      {"WXState", "维修中", 0, {{"wxenddate", false}}},
      {"ZZState", "离职", 1, {{"LZDate", true}}},
      {"ZZState", "在职", 0, {{"LZDate", false}}},
      {"JHType", "一次", 2, {{"DateL", false}, {"PeriodUnit", false}, {"Period", false}}},
      {"JHType", "定期", 1, {{"DateL", true}, {"PeriodUnit", true}, {"Period", true}}},
      {"WXType", "保养", 0, {{"BYType", true}, {"wxenddate", true}}},
      {"WXType", "大修", 0, {{"BYType", false}, {"wxenddate", false}}},
  };
  for (const auto& c : cases) {
    // Names the code and choice in a failure, since the same field is checked under several rows.
    SCOPED_TRACE(std::string(c.code) + " " + c.choice);
    clickChoice(QString::fromLatin1(c.code), QString::fromUtf8(c.choice), c.data);
    for (const auto& [field, on] : c.enabled)
      EXPECT_EQ(panel->GetItem(QString::fromLatin1(field))->Enabled(), on) << field;
  }
  EXPECT_TRUE(errors.empty());
}

// Unlike BGMan in the department rule, LZDate is optional: its absence is passed over without a
// log entry.
TEST_F(ClickRulesTest, AStateChosenOnAFormWithoutALeavingDateLogsNothing) {
  clickChoice(QStringLiteral("ZZState"), QStringLiteral("离职"), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, MemberGradeDiscountAndCardKinds) {
  exec(QStringLiteral("Drop Table If Exists Mem_Grade"));
  exec(QStringLiteral("Create Table Mem_Grade (ID INT PRIMARY KEY, Name VARCHAR(50), Data DOUBLE, Agio DOUBLE)"));
  exec(QStringLiteral("Insert Into Mem_Grade Values (1, '金卡', 1000, 0.85)"));
  exec(QStringLiteral("Delete From Mem_YHType"));
  exec(QStringLiteral("Insert Into Mem_YHType (ID, Name, YHType, Agio, OrderNo) Values (1, '九折', 1, 0.9, 1), "
                      "(2, '八折', 2, 0.8, 2), (3, '十次', 3, 1, 3)"));
  // The dictionary outlives a single panel, so it is cleared before this test's entry goes in.
  mdlSystem::YHTypeDict().Clear();
  // The entry carries the same name and the same 0.8 as row 2 of Mem_YHType.
  mdlSystem::YHTypeDict().Add(QStringLiteral("K2"), clsCalcParm{QStringLiteral("K2"), QStringLiteral("八折"), {}, {}, 0.8});
  add(CtrlTextBox, QStringLiteral("yhagio"));
  add(CtrlTextBox, QStringLiteral("pwd"));

  ControlItem* grade = clickChoice(QStringLiteral("MemGrade"), QStringLiteral("金卡"), 1);
  EXPECT_EQ(vb::CStr(grade->Tag()), QStringLiteral("0.85"));
  EXPECT_EQ(text(QStringLiteral("yhagio")), QStringLiteral("0.85"));
  // No Mem_Grade row fits this choice, so the discount falls back to 1 instead of keeping the
  // previous 0.85.
  clickChoice(QStringLiteral("MemGrade"), QStringLiteral("已删除"), 99);
  EXPECT_EQ(text(QStringLiteral("yhagio")), QStringLiteral("1"));

  ControlItem* kinds = combo(QStringLiteral("yhtype"));
  clickChoice(QStringLiteral("MemCardType"), QStringLiteral("储值卡"), 0);
  // This card takes the kinds with YHType 1 and 2; the next one takes YHType 3.
  EXPECT_EQ(entries(QStringLiteral("yhtype")), (QStringList{"九折", "八折"}));
  clickChoice(QStringLiteral("MemCardType"), QStringLiteral("计次卡"), 0);
  EXPECT_EQ(entries(QStringLiteral("yhtype")), QStringList{"十次"});
  EXPECT_TRUE(kinds->Enabled());
  // A card of this type has no kinds: the list is emptied and switched off, and so is the password
  // field.
  clickChoice(QStringLiteral("MemCardType"), QStringLiteral("折扣卡"), 0);
  EXPECT_TRUE(entries(QStringLiteral("yhtype")).isEmpty());
  EXPECT_FALSE(kinds->cmbBox->isEnabled());
  EXPECT_FALSE(panel->GetItem(QStringLiteral("pwd"))->Enabled());

  // The list was just emptied, so the entry added here is its sole one. Choosing a kind puts its
  // discount, 0.8, in the field's Tag.
  clickChoice(QStringLiteral("yhtype"), QStringLiteral("八折"), 2);
  EXPECT_EQ(vb::CStr(kinds->Tag()), QStringLiteral("0.8"));
  EXPECT_TRUE(errors.empty());
}

// A refill that chooses its remembered entry raises the dependent field's click before the
// outer click returns; the host passes it on as well.
TEST_F(ClickRulesTest, NestedClicksOfARefilledListAreHandled) {
  exec(QStringLiteral("Delete From Mem_YHType"));
  exec(QStringLiteral("Insert Into Mem_YHType (ID, Name, YHType, Agio, OrderNo) Values (4, '九五折', 1, 0.95, 1)"));
  mdlSystem::YHTypeDict().Clear();
  mdlSystem::YHTypeDict().Add(QStringLiteral("K4"), clsCalcParm{QStringLiteral("K4"), QStringLiteral("九五折"), {}, {}, 0.95});
  // Routes the panel's own signal to the handler, as a host form would. The panel is the sender,
  // so the connection ends when it is destroyed.
  QObject::connect(panel.get(), &ControlItems::Click,
                   [this](ControlItem* item) { mdlControl::CtrlItems_Click(panel.get(), item); });
  ControlItem* kinds = combo(QStringLiteral("yhtype"));
  ControlItem* card = combo(QStringLiteral("MemCardType"), {{QStringLiteral("储值卡"), 0}});
  card->cmbBox->setCurrentIndex(0);  // raises the click through the host
  EXPECT_EQ(kinds->cmbBox->currentText(), QStringLiteral("九五折"));
  // MemCardType was the field changed by hand; a Tag of 0.95 shows that the click of yhtype was
  // handled too.
  EXPECT_EQ(vb::CStr(kinds->Tag()), QStringLiteral("0.95"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, LookedUpRowsFillTheirFields) {
  exec(QStringLiteral("Drop Table HT_SFJH"));  // the shipped table, made again as this test needs it
  // The money and date columns other than YSMoney are text, so a row can hold a value such as
  // 'abc' that is no number.
  exec(QStringLiteral("Create Table HT_SFJH (ID INT PRIMARY KEY, HTSFType INT, YSMoney DOUBLE, WSFMoney VARCHAR(20), "
                      "YSDate VARCHAR(20), YiShouMoney VARCHAR(20))"));
  exec(QStringLiteral("Insert Into HT_SFJH Values (5, 2, 1200.5, 'abc', '2024-03-01', '300')"));
  // The data file's accounts are this one alone.
  exec(QStringLiteral("Delete From Pub_Bank"));
  exec(QStringLiteral("Insert Into Pub_Bank (ID, Code, Name, BankAccount) Values (1, 'ICBC', '工商银行', '6222-0001')"));
  for (const char* f : {"flowname", "DBName", "YSMoney", "WSFMoney", "YSDate", "YiShouMoney", "GCLBCode", "custom3",
                        "NewDepartMent"})
    add(CtrlTextBox, QString::fromLatin1(f));
  // Both account fields are combos because each is clicked in turn and is the target of the other.
  combo(QStringLiteral("AccountCode"));
  combo(QStringLiteral("AccountName"));

  clickChoice(QStringLiteral("FlowID"), QStringLiteral("采购流程"), 3);
  EXPECT_EQ(text(QStringLiteral("flowname")), QStringLiteral("采购流程"));
  clickChoice(QStringLiteral("DBID"), QStringLiteral("合同"), 4);
  EXPECT_EQ(text(QStringLiteral("DBName")), QStringLiteral("合同"));

  // The plan is found by its item data 5; its text occurs nowhere in the table. HTSFType, here 2,
  // goes into the Tag.
  ControlItem* plan = clickChoice(QStringLiteral("SFKName"), QStringLiteral("首付款"), 5);
  EXPECT_EQ(vb::CStr(plan->Tag()), QStringLiteral("2"));
  EXPECT_EQ(text(QStringLiteral("YSMoney")), QStringLiteral("1200.5"));
  EXPECT_EQ(text(QStringLiteral("WSFMoney")), QStringLiteral("0"));  // no number in the text
  EXPECT_EQ(text(QStringLiteral("YSDate")), QStringLiteral("2024-03-01"));
  EXPECT_EQ(text(QStringLiteral("YiShouMoney")), QStringLiteral("300"));

  clickChoice(QStringLiteral("AccountCode"), QStringLiteral("ICBC"), 1);
  EXPECT_EQ(text(QStringLiteral("AccountName")), QStringLiteral("工商银行"));
  // The way back is not symmetric: choosing a name writes the BankAccount column into AccountCode,
  // not the Code column.
  clickChoice(QStringLiteral("AccountName"), QStringLiteral("工商银行"), 1);
  EXPECT_EQ(text(QStringLiteral("AccountCode")), QStringLiteral("6222-0001"));

  clickChoice(QStringLiteral("GCLB"), QStringLiteral("土建"), 9);
  EXPECT_EQ(text(QStringLiteral("GCLBCode")), QStringLiteral("G09"));
  // The same name under another ID is no match.
  clickChoice(QStringLiteral("GCLB"), QStringLiteral("土建"), 7);
  // G09 is left from the click before, so a failed match neither clears nor replaces the code. Row
  // 7 exists but has another name.
  EXPECT_EQ(text(QStringLiteral("GCLBCode")), QStringLiteral("G09"));

  clickChoice(QStringLiteral("LRMan"), QStringLiteral("王五"), 3);
  EXPECT_EQ(text(QStringLiteral("custom3")), QStringLiteral("8803"));
  EXPECT_EQ(text(QStringLiteral("NewDepartMent")), QStringLiteral("人事处"));
  // An unknown employee leaves the phone and department of the previous choice in place and logs
  // nothing.
  clickChoice(QStringLiteral("LRMan"), QStringLiteral("O'Brien"), 0);
  EXPECT_EQ(text(QStringLiteral("custom3")), QStringLiteral("8803"));
  EXPECT_TRUE(errors.empty());

  // A plan that is gone ends the click in the log.
  clickChoice(QStringLiteral("SFKName"), QStringLiteral("尾款"), 6);
  // The missing plan 6 counts as an error, unlike the unknown employee above, and the amounts of
  // plan 5 stay.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].context, QStringLiteral("sfkname"));
  EXPECT_EQ(text(QStringLiteral("YSMoney")), QStringLiteral("1200.5"));
}

TEST_F(ClickRulesTest, ProjectNameFillsTheContractAndPeriodTheNextDate) {
  exec(QStringLiteral("Drop Table HTB"));  // the shipped table, made again as this test needs it
  exec(QStringLiteral("Create Table HTB (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), Custom1 VARCHAR(20))"));
  exec(QStringLiteral("Insert Into HTB Values (3, 'HT-003', '大桥工程', '甲方')"));
  add(CtrlTextBox, QStringLiteral("htcode"));
  add(CtrlTextBox, QStringLiteral("Custom1"));
  // Data 0 fits no contract ID, so the row is found by name.
  clickChoice(QStringLiteral("NewProjName"), QStringLiteral("大桥工程"), 0);
  EXPECT_EQ(text(QStringLiteral("htcode")), QStringLiteral("HT-003"));
  EXPECT_EQ(text(QStringLiteral("Custom1")), QStringLiteral("甲方"));

  add(CtrlTextBox, QStringLiteral("DateL"))->SetText(QStringLiteral("2024-01-31"));
  add(CtrlTextBox, QStringLiteral("Period"))->SetText(QStringLiteral("1"));
  add(CtrlTextBox, QStringLiteral("DateN"));
  // One month after January 31 would be February 31, which is cut back to the last day, the 29th
  // in the leap year 2024.
  clickChoice(QStringLiteral("PeriodUnit"), QStringLiteral("月"), 0);
  EXPECT_EQ(text(QStringLiteral("DateN")), QStringLiteral("2024-02-29"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, CheckBoxesMatchTheirOwnCode) {
  for (const char* f : {"EndDate", "PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate",
                        "JHEndDate", "LZDate"})
    add(CtrlTextBox, QString::fromLatin1(f));
  ControlItem* days = add(CtrlCheckBox, QStringLiteral("UseDaysFlag"));
  ControlItem* corp = add(CtrlCheckBox, QStringLiteral("WXCorpType"));
  ControlItem* state = add(CtrlCheckBox, QStringLiteral("zzstate"));
  // Checking first and clearing second makes each box drive its fields in both directions.
  for (int v : {1, 0}) {
    SCOPED_TRACE(v);
    days->SetValue(v);
    click(days);
    EXPECT_EQ(panel->GetItem(QStringLiteral("EndDate"))->Enabled(), v == 1);
    corp->SetValue(v);
    click(corp);
    // WXCorpType works inversely on these seven: checked switches them off, cleared switches them
    // on, while JHEndDate follows the box.
    for (const char* f : {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"})
      EXPECT_EQ(panel->GetItem(QString::fromLatin1(f))->Enabled(), v != 1) << f;
    EXPECT_EQ(panel->GetItem(QStringLiteral("JHEndDate"))->Enabled(), v == 1);
    state->SetValue(v);
    click(state);
    // The combo rule for ZZState would switch LZDate off for the cleared state; a check box with
    // that code leaves it on in both passes.
    EXPECT_TRUE(panel->GetItem(QStringLiteral("LZDate"))->Enabled());
  }
  // A check box is not mapped to a lookup key: "EmpMan" as a box has no rule.
  add(CtrlTextBox, QStringLiteral("custom3"));
  ControlItem* box = add(CtrlCheckBox, QStringLiteral("EmpMan"));
  box->SetValue(1);
  click(box);
  EXPECT_EQ(text(QStringLiteral("custom3")), QString());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickRulesTest, OtherControlsAndUnlistedKeysChangeNothing) {
  add(CtrlTextBox, QStringLiteral("deptcode"));
  for (int type : {CtrlTextBox, CtrlDTPicker, CtrlImageCombo}) {
    // The type number keeps the three names distinct on the panel; the shared code is set
    // afterwards through FieldName.
    ControlItem* item = add(type, QStringLiteral("Department%1").arg(type), type == CtrlDTPicker ? 1 : 0);
    item->FieldName = QStringLiteral("Department");
    click(item);
  }
  // A combo is a control type the handler serves, so here it is the key without a rule that makes
  // the click do nothing.
  clickChoice(QStringLiteral("Remark"), QStringLiteral("x"), 1);
  EXPECT_EQ(text(QStringLiteral("deptcode")), QString());
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
