// The header panel of the bill model: laid out from the kind's layout rows, and each field key
// in each kind of control shown from the header and read back into it, with the partner and
// employee lookups on names that carry quotes and the required choices told to the user.
#include <QComboBox>
#include <functional>

#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlTypes.h"

namespace {

// Gives each test a fixed receipt header and a one-field panel, so that whatever is shown or saved
// can be traced to that single field.
class OrderBindingTest : public OrderModelTest {
 protected:
  OrderBindingTest() : OrderModelTest(QStringLiteral("qx_model_bind")) {}

  // A header as a stored receipt holds it.
  static clsOrderPtr header() {
    // The values differ from a fresh bill's where it matters: an Agio of 0.8 shows whether a save
    // resets it, and BillMan differs from the signed-in 张三 so that a save replacing it is visible.
    auto o = std::make_shared<clsOrder>();
    o->SetOrderType(31);
    o->Code = QStringLiteral("RK1");
    o->Remark = QStringLiteral("备注");
    o->TotalPrice = 12.5;
    o->TotalJF = 3;
    o->BillMan = QStringLiteral("制单人");
    o->BillDate = QStringLiteral("2024-05-01");
    o->JHDate = QStringLiteral("2024-06-01");
    o->ZZCXType = 1;
    o->InCK = QStringLiteral("主仓");
    o->YSFMoney = 4;
    o->Agio = 0.8;
    return o;
  }
  // A model on the header with a panel of one field.
  ControlItem* oneField(const QString& code, int type) {
    // The load step is left out, so the test decides when LoadControls runs, after the field
    // exists. open also replaces the view and the model, which makes pointers from an earlier call
    // invalid.
    open(31, header(), false);
    ControlItems* items = view->NewCtrlItems();
    items->AddCtrl(type, code, code, 1200, 300, 2400, 300);
    // A label is looked up in its own list and not through Item, which counts from 1. Either way a
    // field that was not created comes back as null, and the caller asserts on that.
    if (type == CtrlLabel) return items->LabelItems().value(0);
    return items->Count() > 0 ? items->Item(1) : nullptr;
  }
};

// Each row loads the header into one field, types over it, saves, and checks the member and the
// message. Some keys are shown but not taken back: typing X1 into code leaves RK1, and sfkdate
// shows JHDate yet only jhdate changes it. Others are converted: 3.5 in sfktimelimit is saved as
// 4, and O'Neil公司 in customer yields the code C'1. A bad number is refused for totaljf, while
// totalprice keeps 12.5 without a word.
TEST_P(OrderBindingTest, KeysInEachKindOfControlAreShownAndReadBack) {
  exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C''1', 'O''Neil公司')");
  exec("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E''1', 'O''Hara')");
  using Member = std::function<QString(const clsOrder&)>;
  const Member remark = [](const clsOrder& o) { return o.Remark; };
  // Turns a pointer to a double member into a reader giving text. QString::number writes 10.0 as
  // "10" and 12.5 as "12.5", which is the form the saved column uses.
  auto num = [](double clsOrder::*m) { return Member([m](const clsOrder& o) { return QString::number(o.*m); }); };
  struct Case {
    const char* code;
    int type;
    const char* shown;  // the field after loading (nullptr: not looked at)
    const char* typed;  // put into the field before saving (nullptr: as loaded)
    Member member;
    const char* saved;  // the member after saving
    const char* says;   // the refusal ("" none)
  } cases[] = {
      {"remark", CtrlTextBox, "备注", "新", remark, "新", ""},
      {"REMARK", CtrlTextBox, "备注", "新", remark, "新", ""},
      {"remark", CtrlComboBox, "备注", "新", remark, "新", ""},
      {"remark", CtrlLabel, "", "新", remark, "备注", ""},
      {"remark", CtrlCommandButton, "", "新", remark, "备注", ""},
      {"remark", CtrlUpDown, nullptr, "5", remark, "备注", ""},
      {"code", CtrlTextBox, "", "X1", [](const clsOrder& o) { return o.Code; }, "RK1", ""},
      {"totalprice", CtrlTextBox, "12.5", "abc", num(&clsOrder::TotalPrice), "12.5", ""},
      {"totalprice", CtrlTextBox, "12.5", "7.25", num(&clsOrder::TotalPrice), "7.25", ""},
      // A number field takes the whole text as one number or refuses the save.
      {"totaljf", CtrlTextBox, "3", "abc", num(&clsOrder::TotalJF), "3", "[abc]不是数字，请重新输入！"},
      {"totaljf", CtrlTextBox, "3", "１e1", num(&clsOrder::TotalJF), "10", ""},
      {"agio", CtrlTextBox, "0.8", "12.5折", num(&clsOrder::Agio), "0.8", "[12.5折]不是数字，请重新输入！"},
      {"agiotype", CtrlTextBox, "", nullptr, num(&clsOrder::Agio), "1", ""},
      {"ysfmoney", CtrlTextBox, "", "9", num(&clsOrder::YSFMoney), "4", ""},
      {"sfktimelimit", CtrlTextBox, "0", "3.5", [](const clsOrder& o) { return QString::number(o.SFKTimeLimit); }, "4", ""},
      {"billman", CtrlTextBox, "制单人", "别人", [](const clsOrder& o) { return o.BillMan; }, "张三", ""},
      {"billdate", CtrlTextBox, "2024-05-01", "2030-01-01", [](const clsOrder& o) { return o.BillDate; }, "2024-05-01", ""},
      {"sfkdate", CtrlTextBox, "2024-06-01", "2030-01-01", [](const clsOrder& o) { return o.JHDate; }, "2024-06-01", ""},
      {"jhdate", CtrlTextBox, "2024-06-01", "2030-01-01", [](const clsOrder& o) { return o.JHDate; }, "2030-01-01", ""},
      {"zzcxtype", CtrlTextBox, nullptr, "0", [](const clsOrder& o) { return QString::number(o.ZZCXType); }, "1", ""},
      {"zzcxtype", CtrlComboBox, "拆卸单", nullptr, [](const clsOrder& o) { return QString::number(o.ZZCXType); }, "1", ""},
      {"sktype", CtrlTextBox, nullptr, "1", [](const clsOrder& o) { return QString::number(o.SKType); }, "0", "请选择收款类型"},
      {"customer", CtrlTextBox, "", "O'Neil公司", [](const clsOrder& o) { return o.CustomerCode; }, "C'1", ""},
      {"customer", CtrlTextBox, "", "", [](const clsOrder& o) { return o.Customer; }, "", "请选择客户！"},
      {"vender", CtrlTextBox, "", "无此供应商", [](const clsOrder& o) { return o.CustomerCode; }, "", ""},
      {"empman", CtrlTextBox, "", "O'Hara", [](const clsOrder& o) { return o.EmpCode; }, "E'1", ""},
      {"empman", CtrlComboBox, "", "O'Hara", [](const clsOrder& o) { return o.EmpCode; }, "E'1", ""},
      {"inck", CtrlTextBox, "主仓", "O'Neil仓", [](const clsOrder& o) { return o.InCK; }, "O'Neil仓", ""},
      {"inck", CtrlTextBox, "主仓", "", [](const clsOrder& o) { return o.InCK; }, "主仓", "请选择仓库！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " as control type " + std::to_string(c.type));
    // A fresh header, model and view for every row, so a value saved by one row cannot carry over
    // into the next.
    ControlItem* f = oneField(QString::fromUtf8(c.code), c.type);
    ASSERT_NE(f, nullptr);
    model->LoadControls();
    if (c.shown) EXPECT_EQ(f->Text(), QString::fromUtf8(c.shown));
    if (c.typed) f->SetText(QString::fromUtf8(c.typed));
    // Cleared after loading and typing, so only what SaveControls itself reports is compared
    // below.
    told.clear();
    const bool saved = model->SaveControls(*model->mcOrder);
    // An empty refusal text starts with the terminating zero, so the row expects the save to
    // succeed; any other text expects it to fail.
    EXPECT_EQ(saved, *c.says == 0);
    EXPECT_EQ(told.join("|"), QString::fromUtf8(c.says));
    // Checked after refusals too: an emptied inck is refused and the header still holds 主仓.
    EXPECT_EQ(c.member(*model->mcOrder), QString::fromUtf8(c.saved));
  }
}

// The fixture's model collects messages in told; one built without that callback has to show a
// real message box. The Customer field is left empty, which a save of kind 41 refuses.
TEST_P(OrderBindingTest, ARefusedChoiceIsAWarningBoxWithoutANotifier) {
  open(41, header(), false);
  mdlJxc::OrderModel quiet(*view);
  ControlItems* items = view->NewCtrlItems();
  items->AddCtrl(CtrlTextBox, QStringLiteral("Customer"), QStringLiteral("客户"), 1200, 300, 2400, 300);
  // The answer is queued before the save because a modal box blocks the call that opens it until
  // something closes it.
  modal.answer(QStringLiteral("请选择客户！"), vbOK);
  clsOrder o;
  // quiet has not been through Init, so the bill passed to SaveControls is built here and carries
  // the kind itself.
  o.SetOrderType(41);
  EXPECT_FALSE(quiet.SaveControls(o));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}

TEST_P(OrderBindingTest, ThePanelIsLaidOutFromTheKindsLayoutRows) {
  // The shipped rows for kind 31 are removed first, so the panel can hold only the fields inserted
  // next. The row for kind 33 is there to show that another kind's Customer field stays out.
  testdb::Exec(*gDbSys, "Delete From OrderField Where ObjID=31");
  testdb::Exec(*gDbSys,
               "Insert Into OrderField (ID, ObjID, Row, Col, Code, Title, Style, RowCount, ColCount) Values "
               "(9001, 31, 1, 1, 'Remark', '备注', 0, 1, 1), (9002, 31, 1, 3, 'InCK', '仓库', 0, 1, 1), "
               "(9003, 31, 2, 1, 'Vender', '供应商', 0, 1, 1), (9004, 33, 1, 1, 'Customer', '客户', 0, 1, 1)");
  storeBill(31, "RK1", "张三", "主仓");
  // storeBill sets no remark, so it is written straight into the table. It has to happen before
  // openBill, which hands over just the kind and the code; 到货 and 主仓 must then come from the
  // stored row.
  exec("Update JXC_IOCK Set Remark='到货' Where Code='RK1'");
  openBill(31, "RK1");
  ControlItems* items = view->CtrlItems();
  ASSERT_NE(items, nullptr);
  QStringList fields;
  for (ControlItem* it : items->Items()) fields << it->FieldName;
  // The order follows the layout: row 1 column 1, row 1 column 3, then row 2.
  EXPECT_EQ(fields, (QStringList{"Remark", "InCK", "Vender"}));
  // Showing the bill filled them.
  EXPECT_EQ(items->GetItem("Remark")->Text(), "到货");
  EXPECT_EQ(items->GetItem("InCK")->Text(), "主仓");
  // A new layout replaces the panel instead of adding to it.
  model->InitDynamicControl();
  // Three again, where adding to the old panel would give six. The panel is asked for anew because
  // NewCtrlItems destroys the previous ControlItems, so the earlier items pointer must not be used
  // here.
  EXPECT_EQ(view->CtrlItems()->Count(), 3);
}

// Runs every test above once per engine, so the quoted names and the layout rows are tried against
// both the file and the server database.
INSTANTIATE_TEST_SUITE_P(Engines, OrderBindingTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
