// The bill header and its field panel: the fields show the header and take it back, with the
// lookups, the required choices and the warehouse and account rules of the kinds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <memory>

#include "bills/clsOrder.h"
#include "bills/mdlJxcPanel.h"
#include "bills_order/BillOpFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "support/TestFieldPanel.h"

namespace {

class HeaderPanelTest : public BillOpTest {
 protected:
  void SetUp() override {
    openDataFile(QStringLiteral("qx_order_panel"));
    gSys.UserName = QStringLiteral("录入员");
  }
  // A panel of the given fields (code, control type) in this order.
  ControlItems* panel(const std::vector<std::pair<const char*, int>>& fields) { return panel_.build(fields); }
  ControlItem* field(const char* code) { return panel_.field(code); }

  TestFieldPanel panel_;
};

TEST_P(HeaderPanelTest, FieldsShowTheHeaderAndTakeItBack) {
  exec("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供')");
  ControlItems* p = panel({{"Code", CtrlTextBox}, {"Remark", CtrlTextBox}, {"customercode", CtrlTextBox},
                           {"SKType", CtrlComboBox}, {"TotalPrice", CtrlTextBox}, {"TotalJF", CtrlTextBox},
                           {"SFKTimeLimit", CtrlTextBox}, {"BillMan", CtrlTextBox}, {"Vender", CtrlTextBox},
                           {"ZZCXType", CtrlComboBox}, {"YHMoney", CtrlTextBox}});
  clsOrder o;
  o.SetOrderType(31);
  o.Code = "RK-1";
  o.Remark = "备注";
  o.CustomerCode = "old";
  o.SKType = 1;
  o.TotalSumHK = 20;
  o.TotalPrice = 12.5;
  o.TotalJF = 3;
  o.SFKTimeLimit = 30;
  o.BillMan = "制单人";
  o.ZZCXType = -1;
  field("Code")->SetText("shown by the window");
  mdlJxc::LoadOrderToControls(p, &o);
  EXPECT_EQ(field("Code")->Text(), "shown by the window");
  EXPECT_EQ(field("Remark")->Text(), "备注");
  EXPECT_EQ(field("customercode")->Text(), "old");
  EXPECT_EQ(field("SKType")->cmbBox->currentData().toInt(), 1);
  EXPECT_EQ(field("TotalPrice")->Text(), "12.5");
  EXPECT_EQ(field("BillMan")->Text(), "制单人");
  EXPECT_EQ(field("ZZCXType")->cmbBox->currentIndex(), 1);
  EXPECT_EQ(field("YHMoney")->Text(), "7.5");

  field("Remark")->SetText("新备注");
  field("TotalPrice")->SetText("abc");  // no number: kept
  field("TotalJF")->SetText("１e2");    // full-width digits, an exponent
  field("SFKTimeLimit")->SetText("2.5");
  field("Vender")->SetText("甲供");
  field("ZZCXType")->cmbBox->setCurrentIndex(-1);
  field("YHMoney")->SetText("");  // no number: the totals stay
  ASSERT_TRUE(mdlJxc::SaveControlsToOrder(p, &o, notify()));
  EXPECT_EQ(o.Code, "RK-1");
  EXPECT_EQ(o.Remark, "新备注");
  EXPECT_DOUBLE_EQ(o.TotalPrice, 12.5);
  EXPECT_DOUBLE_EQ(o.TotalJF, 100);
  EXPECT_EQ(o.SFKTimeLimit, 2);
  EXPECT_EQ(o.BillMan, "录入员");
  EXPECT_EQ(o.Vender, "甲供");
  EXPECT_EQ(o.CustomerCode, "V1");  // the supplier's code, after the field that held another
  EXPECT_EQ(o.ZZCXType, -1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_P(HeaderPanelTest, ARequiredChoiceOrAKindRuleRefusesTheSave) {
  struct Case {
    const char* name;
    qint32 kind;
    std::vector<std::pair<const char*, int>> fields;
    const char* says;
  } cases[] = {
      {"no customer", 41, {{"Remark", CtrlTextBox}, {"Customer", CtrlTextBox}}, "请选择客户！"},
      {"receipt type in a text box", 81, {{"Remark", CtrlTextBox}, {"SKType", CtrlTextBox}}, "请选择收款类型"},
      {"no warehouse", 31, {{"Remark", CtrlTextBox}, {"InCK", CtrlTextBox}}, "请选择仓库！"},
      {"transfer within one warehouse", 57, {{"Remark", CtrlTextBox}}, "调入仓库同调出仓库相同，请重新选择！"},
      {"transfer within one account", 62, {{"Remark", CtrlTextBox}}, "转入帐户跟转出帐户不能相同，请重新选择！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    ControlItems* p = panel(c.fields);
    field("Remark")->SetText("先读");
    clsOrder o;
    o.SetOrderType(c.kind);
    EXPECT_FALSE(mdlJxc::SaveControlsToOrder(p, &o, notify()));
    EXPECT_EQ(messages, QStringList{c.says});
    EXPECT_EQ(o.Remark, "先读");  // fields before the refusing one are taken
  }
  clsOrder o;
  EXPECT_FALSE(mdlJxc::SaveControlsToOrder(nullptr, &o, notify()));
}

// A number field whose text is not wholly a number, or a number its column does not keep,
// refuses the save by name rather than store 0 or the text's first digits.
TEST_P(HeaderPanelTest, ANumberFieldThatIsNoNumberTheColumnKeepsRefusesTheSave) {
  // A text that is no number is told so; a number the column does not keep, that it is out of
  // range.
  const struct {
    const char* code;
    const char* typed;
    const char* says;
  } cases[] = {{"YUSFK", "NaN", "[NaN]不是数字，请重新输入！"},
               {"TotalJF", "12abc", "[12abc]不是数字，请重新输入！"},
               {"TotalJF", "0x10", "[0x10]不是数字，请重新输入！"},
               {"RealSFMoney", "12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！"},
               {"Cess", "1e400", "数字[1e400]超出范围，请重新输入！"},
               {"SFKTimeLimit", "3000000000", "数字[3000000000]超出范围，请重新输入！"}};
  for (const auto& [code, typed, says] : cases) {
    SCOPED_TRACE(code);
    messages.clear();
    ControlItems* p = panel({{"Remark", CtrlTextBox}, {code, CtrlTextBox}});
    field(code)->SetText(QString::fromUtf8(typed));
    clsOrder o;
    o.SetOrderType(31);
    o.YUSFK = 5;
    o.TotalJF = 5;
    o.RealSFMoney = 5;
    o.Cess = 5;
    o.SFKTimeLimit = 5;
    EXPECT_FALSE(mdlJxc::SaveControlsToOrder(p, &o, notify()));
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(says)});
    EXPECT_DOUBLE_EQ(o.YUSFK + o.TotalJF + o.RealSFMoney + o.Cess + o.SFKTimeLimit, 25);
  }
}

TEST_P(HeaderPanelTest, OneWarehouseFieldServesBothDirectionsOfKind55) {
  ControlItems* p = panel({{"InCK", CtrlTextBox}});
  clsOrder o;
  o.SetOrderType(55);
  o.InOutType = -1;
  field("InCK")->SetText("东库");
  ASSERT_TRUE(mdlJxc::SaveControlsToOrder(p, &o, notify()));
  EXPECT_EQ(o.OutCK, "东库");
  EXPECT_TRUE(o.InCK.isEmpty());
  field("InCK")->SetText("");
  mdlJxc::LoadOrderToControls(p, &o);
  EXPECT_EQ(field("InCK")->Text(), "东库");
  // Kind 58 with only the issuing warehouse: both hold it.
  clsOrder z;
  z.SetOrderType(58);
  z.OutCK = "西库";
  ControlItems* none = panel({});
  ASSERT_TRUE(mdlJxc::SaveControlsToOrder(none, &z, notify()));
  EXPECT_EQ(z.InCK, "西库");
}

INSTANTIATE_TEST_SUITE_P(Engines, HeaderPanelTest, ::testing::Values(Engine::File), EngineName);

TEST(RelOperCaption, EachKindsReferenceCommand) {
  const struct {
    qint32 kind;
    const char* caption;
    bool offered;
  } cases[] = {{1, "引用相关订单", false},  {2, "引用销售报价单", true},   {48, "引用销售报价单", true},
               {4, "引用物资需求单", false}, {7, "引用以往物资需求单", false}, {31, "引用采购订单", true},
               {101, "引用采购收货单", true}, {41, "引用销售订单", true},     {81, "引用销售出库单", true},
               {45, "引用代销单", true},      {51, "keep", true},             {99, "keep", false}};
  for (const auto& c : cases) {
    QString caption = "keep";
    EXPECT_EQ(mdlJxc::GetRelOperCaption(c.kind, caption), c.offered) << c.kind;
    EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.kind;
  }
}

}  // namespace
