// Which bills reference source bills, the header checks before the reference picker opens, the
// source kind it is given, and the batch numbers' text.
#include <gtest/gtest.h>

#include "bills/OrderRefs.h"
#include "bills_model/FakeOrderView.h"
#include "fields/ControlItem.h"
#include "fields/ControlTypes.h"

namespace {

// Both lists are samples: a kind in neither is left unchecked, and each failure prints the kind it
// failed for.
TEST(RefsKindTest, OnlyTheListedKindsReference) {
  for (qint32 kind : {1, 2, 4, 5, 7, 9, 31, 33, 41, 42, 45, 48, 51, 71, 81, 101, 4702, 4703, 4704})
    EXPECT_TRUE(mdlJxc::IsRelOrderKind(kind)) << kind;
  // 6, 11 and 4701 are refused here although CheckRelOrder hands them out below as source kinds.
  // Being a source does not let a bill reference others, while 9 can do both.
  for (qint32 kind : {0, 3, 6, 11, 44, 56, 57, 60, 2000, 4701, 5101})
    EXPECT_FALSE(mdlJxc::IsRelOrderKind(kind)) << kind;
}

// The number is padded with zeros on the left and never cut: 42 becomes "00000042", while
// 123456789 keeps its nine digits.
TEST(RefsPiHaoTextTest, EightDigitsAtLeast) {
  EXPECT_EQ(mdlJxc::PiHaoText(1), "00000001");
  EXPECT_EQ(mdlJxc::PiHaoText(42), "00000042");
  EXPECT_EQ(mdlJxc::PiHaoText(99999999), "99999999");
  EXPECT_EQ(mdlJxc::PiHaoText(123456789), "123456789");
}

// A header panel of text fields "field=text" (a field named "*x" is a button).
class RefsCheckPanel {
 public:
  // Each entry is split at its first "=", and the controls are stacked 300 apart in the order
  // given, which matters where two fields share a name.
  explicit RefsCheckPanel(const QStringList& fields) {
    ControlItems* items = view_.NewCtrlItems();
    int top = 300;
    for (const QString& f : fields) {
      const QString name = f.section(QLatin1Char('='), 0, 0);
      const bool button = name.startsWith(QLatin1Char('*'));
      const QString field = button ? name.mid(1) : name;
      // Two fields of one name need two control names.
      const QString code = items->Item(field) ? field + QString::number(top) : field;
      // The control name must be unique while the field name may repeat. For {"Customer=甲",
      // "Customer=乙"} the first control is named "Customer"; the second, at top 600, becomes
      // "Customer600", and both carry the field Customer.
      items->AddCtrl(button ? CtrlCommandButton : CtrlTextBox, code, field, 1200, top, 2400, 300);
      // Items count from 1, so the index Count() is the control just added.
      ControlItem* item = items->Item(items->Count());
      item->FieldName = field;
      // Everything after the first "=" is the text, so "Vender=" makes a field that exists but is
      // empty, which CheckRelOrder treats differently from no field at all.
      if (!button) item->SetText(f.section(QLatin1Char('='), 1));
      top += 300;
    }
  }
  ControlItems* items() { return view_.CtrlItems(); }

 private:
  FakeOrderView view_;
};

// The rows also fix which source wins: one chosen from the menu, then the caption, then the
// workshop field. Kind 4702 with an empty sccj gives 4701, with the caption "引用生产订单" 6, and with a
// chosen 2 it stays 2.
TEST(RefsCheckTest, PartnerFieldsAndTheSourceKind) {
  struct Case {
    const char* what;
    // kind is the bill's own kind; relType is the source chosen from the menu, 0 when none was
    // chosen.
    qint32 kind, relType;
    QStringList fields;
    const char* caption;
    // expected
    const char* refusal;
    const char* field;  // the field the user is sent to
    qint32 type;
    const char* vender;
    const char* customer;
  } cases[] = {
      {"a receipt needs its vendor", 31, 0, {"Vender="}, "", "请选择供应商！", "Vender", 0, "", ""},
      {"a source chosen from the menu needs none", 31, 4, {"Vender="}, "", "", "", 4, "", ""},
      {"the vendor filters", 31, 0, {"Vender=供应商甲"}, "", "", "", 0, "供应商甲", ""},
      {"orders take no vendor", 1, 0, {"Vender="}, "", "", "", 0, "", ""},
      {"requirements take no vendor", 5, 0, {"Vender=甲"}, "", "", "", 0, "", ""},
      {"a payment takes it even empty", 71, 0, {"Vender="}, "", "", "", 0, "", ""},
      {"a payment filters by it", 71, 0, {"Vender=供应商乙"}, "", "", "", 0, "供应商乙", ""},
      {"a delivery needs its customer", 41, 0, {"Customer="}, "", "请选择客户！", "Customer", 0, "", ""},
      {"for every source but sales orders", 41, 9, {"Customer="}, "", "请选择客户！", "Customer", 9, "", ""},
      {"sales orders need no customer", 41, 2, {"Customer="}, "", "", "", 2, "", ""},
      {"the customer filters", 41, 0, {"Customer=客户甲"}, "", "", "", 0, "", "客户甲"},
      {"a later field of one name wins", 41, 0, {"Customer=甲", "Customer=乙"}, "", "", "", 0, "", "乙"},
      {"a button is no field", 31, 0, {"*Vender", "Vender=供应商甲"}, "", "", "", 0, "供应商甲", ""},
      {"a field name in another case", 31, 0, {"VENDER="}, "", "请选择供应商！", "VENDER", 0, "", ""},
      {"no partner fields: empty filters", 4702, 0, {"Remark=x"}, "", "", "", 0, "", ""},
      {"a workshop makes the default source plans", 4702, 0, {"sccj="}, "", "", "", 4701, "", ""},
      {"returns need their workshop", 4703, 0, {"sccj="}, "", "请选择生产车间！", "sccj", 0, "", ""},
      {"the workshop filters", 4704, 0, {"sccj=一车间"}, "", "", "", 4701, "", "一车间"},
      {"a source chosen keeps its kind over the workshop", 4702, 2, {"sccj="}, "", "", "", 2, "", ""},
      // The button's caption names the default source.
      {"production orders", 1, 0, {}, "引用生产订单", "", "", 6, "", ""},
      {"requisitions", 1, 0, {}, "引用采购申请单", "", "", 9, "", ""},
      {"material requisitions", 1, 0, {}, "引用领料申请单", "", "", 11, "", ""},
      {"another caption", 1, 0, {}, "引用相关订单", "", "", 0, "", ""},
      {"the caption over the workshop", 4702, 0, {"sccj="}, "引用生产订单", "", "", 6, "", ""},
      {"a source chosen keeps its kind over the caption", 1, 2, {}, "引用采购申请单", "", "", 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The panel is declared before the result because r.field points to one of its controls and is
    // read further down.
    RefsCheckPanel panel(c.fields);
    const mdlJxc::RelOrderCheck r =
        mdlJxc::CheckRelOrder(panel.items(), c.kind, c.relType, QString::fromUtf8(c.caption));
    EXPECT_EQ(r.open, QString::fromUtf8(c.refusal).isEmpty());
    EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
    // The name is read from the control found, so a field matched in another case comes back as
    // "VENDER". An opening check leaves the pointer null.
    EXPECT_EQ(r.field ? r.field->FieldName : QString(), QString::fromUtf8(c.field));
    // After a refusal the picker does not open, so the type and filters in the refused rows are
    // not compared.
    if (!r.open) continue;
    EXPECT_EQ(r.relType, c.type);
    EXPECT_EQ(r.vender, QString::fromUtf8(c.vender));
    EXPECT_EQ(r.customer, QString::fromUtf8(c.customer));
  }
  // No header panel at all: empty filters.
  const mdlJxc::RelOrderCheck none = mdlJxc::CheckRelOrder(nullptr, 31, 0, QString());
  // Kind 31 with an empty Vender field is refused above; without a field to fill in there is
  // nothing to demand, so the check passes.
  EXPECT_TRUE(none.open);
  EXPECT_TRUE(none.vender.isEmpty());
}

}  // namespace
