// The venue kinds' header fields, laid out as the bill window lays them out, carry a venue unit
// there and back: every field is placed, the checkout shows the amounts it settles and reads the
// typed amount handed over back into the unit.
#include <gtest/gtest.h>

#include <QComboBox>

#include "fields/mdlFieldLayout.h"
#include "fields_xfer/XferFixture.h"
#include "venue/clsHotel.h"

namespace {

class VenuePanelTest : public FieldPanelTest {
 protected:
  // The kind's header fields as the bill window reads them.
  void layOut(int kind) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderListField Where ObjID=%1 Order By Row,Col").arg(kind));
    ASSERT_TRUE(rs && !rs->Eof()) << kind;
    mdlControl::InitControls(panel.get(), rs);
  }
  QStringList codes(int kind) {
    QStringList out;
    for (RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select Code From OrderField Where ObjID=%1").arg(kind));
         rs && !rs->Eof(); rs->MoveNext())
      out << rs->Value(0).toString();
    return out;
  }
  QString shown(const char* field) {
    ControlItem* item = panel->GetItem(QLatin1String(field));
    return item ? item->Text() : QStringLiteral("<none>");
  }
};

TEST_F(VenuePanelTest, EveryKindsHeaderFieldsArePlaced) {
  for (int kind : {2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2110, 2113, 2209}) {
    SCOPED_TRACE(kind);
    host = std::make_unique<QWidget>();
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
    layOut(kind);
    for (const QString& code : codes(kind)) EXPECT_TRUE(panel->GetItem(code)) << code.toStdString();
  }
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_F(VenuePanelTest, TheCheckoutShowsTheAmountsAndReadsTheAmountHandedOver) {
  layOut(2105);
  ASSERT_TRUE(errors.empty()) << errors.front().description.toStdString();
  clsHotel h;
  h.Code = QStringLiteral("101");
  h.Customer = QStringLiteral("张三");
  h.TotalSumHK = 320;
  h.TotalPrice = 300;
  h.YJMoney = 200;
  h.DJQMoney = 20;
  ASSERT_TRUE(h.SerialControls(true, panel.get()));
  EXPECT_EQ(shown("Code"), QStringLiteral("101"));
  EXPECT_EQ(shown("TotalSumHK"), QStringLiteral("320"));
  EXPECT_EQ(shown("YHMoney"), QStringLiteral("20"));
  EXPECT_EQ(shown("SSMoney"), QStringLiteral("80"));
  // The ways of payment are the shipped list, the first one chosen.
  ControlItem* mode = panel->GetItem(QStringLiteral("SKMode"));
  ASSERT_TRUE(mode && mode->cmbBox);
  EXPECT_GT(mode->cmbBox->count(), 1);
  EXPECT_EQ(mode->Text(), QStringLiteral("现金"));

  panel->GetItem(QStringLiteral("BKZFMoney"))->SetValue(QStringLiteral("100"));
  ASSERT_TRUE(h.SerialControls(false, panel.get())) << h.SerialControlsField().toStdString();
  EXPECT_DOUBLE_EQ(h.BKZFMoney, 100);
  EXPECT_DOUBLE_EQ(h.GetZLMoney(), 20);
  EXPECT_EQ(h.SKMode, QStringLiteral("现金"));
}

}  // namespace
