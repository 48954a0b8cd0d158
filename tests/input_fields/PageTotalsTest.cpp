// Totals of the page rows kept in the record's fields.
#include "InputFieldsFixture.h"

#include "input/mdlInputPage.h"

namespace {

using mdlInputPage::PageContext;

class PageTotalsTest : public InputFieldsTest {
 protected:
  PageContext ctx() { return PageContext{page, panel.get(), 0, 0, {}, {}}; }
  void twoRows() {
    pageColumns({"Code", "SumP", "Amount", "SumP1", "SumP2", "AmountEx", "MtlType"});
    addPageRow({"Code", "A1", "SumP", "10.5", "Amount", "2", "SumP1", "1", "SumP2", "3", "AmountEx", "1"});
    addPageRow({"Code", "A2", "SumP", "4", "Amount", "-1", "SumP1", "2", "SumP2", "", "AmountEx", "x"});
  }
};

TEST_F(PageTotalsTest, PlainTotalsSumEveryDataRow) {
  twoRows();
  addText({"TotalPrice", "TotalAmount", "TotalAmountEx", "TotalPriceBJ", "TotalPrice1", "TotalPrice2"});
  mdlInputPage::CalcPageTotals(ctx());
  EXPECT_EQ(text("TotalPrice"), "14.5");
  EXPECT_EQ(text("TotalAmount"), "1");
  EXPECT_EQ(text("TotalAmountEx"), "1");  // a text that is no number counts 0
  EXPECT_EQ(text("TotalPriceBJ"), "0");   // no such column
  // Without a funding source field the two split sums come straight from their columns.
  EXPECT_EQ(text("TotalPrice1"), "3");
  EXPECT_EQ(text("TotalPrice2"), "3");
}

TEST_F(PageTotalsTest, EmptyPageGivesZeros) {
  pageColumns({"Code", "SumP"});
  addText({"TotalPrice", "TotalPrice1"});
  mdlInputPage::CalcPageTotals(ctx());
  EXPECT_EQ(text("TotalPrice"), "0");
  EXPECT_EQ(text("TotalPrice1"), "0");
}

TEST_F(PageTotalsTest, FundingSourceAndKindChooseTheSplitFields) {
  struct Case {
    const char* source;
    const char* kind;
    QStringList filled;  // the split fields that get the sum; the rest stay empty
  };
  const Case cases[] = {
      {"上级调拨", "供应部队", {"TotalPrice1", "TotalPrice11"}},
      {"上级调拨", "自购", {"TotalPrice1", "TotalPrice12"}},
      {"本级自筹", "供应部队", {"TotalPrice2", "TotalPrice21"}},
      {"本级自筹", "", {"TotalPrice2", "TotalPrice22"}},
      {"其他", "供应部队", {}},
  };
  twoRows();
  const QStringList split{"TotalPrice1", "TotalPrice2", "TotalPrice11",
                          "TotalPrice12", "TotalPrice21", "TotalPrice22"};
  addText(split);
  add(1, "JFFrom")->cmbBox->addItems({"上级调拨", "本级自筹", "其他"});
  add(1, "LYType")->cmbBox->addItems({"供应部队", "自购", ""});
  for (const Case& c : cases) {
    panel->GetItem("JFFrom")->SetText(QString::fromUtf8(c.source));
    panel->GetItem("LYType")->SetText(QString::fromUtf8(c.kind));
    for (const QString& f : split) panel->GetItem(f)->SetText("stale");
    mdlInputPage::CalcPageTotals(ctx());
    for (const QString& f : split)
      EXPECT_EQ(text(f), c.filled.contains(f) ? "14.5" : "")
          << c.source << "/" << c.kind << " " << f.toStdString();
  }
}

TEST_F(PageTotalsTest, RepairPagesSplitLabourAndMaterialByMtlType) {
  pageColumns({"SumP", "SumP1", "SumP2", "MtlType"});
  addPageRow({"SumP", "5", "MtlType", "1", "SumP1", "1"});
  addPageRow({"SumP", "7", "MtlType", "2", "SumP2", "2"});
  addPageRow({"SumP", "11"});
  addText({"WXRGF", "WXCLF", "BYRGF", "BYCLF"});
  PageContext c = ctx();
  c.GridTypeC = 6051;
  mdlInputPage::CalcPageTotals(c);
  EXPECT_EQ(text("WXRGF"), "6");   // SumP1 1 + row with MtlType 1
  EXPECT_EQ(text("BYRGF"), "6");
  EXPECT_EQ(text("WXCLF"), "20");  // SumP2 2 + 7 + 11
  EXPECT_EQ(text("BYCLF"), "20");

  c.GridTypeC = 0;
  panel->GetItem("WXRGF")->SetText("");
  mdlInputPage::CalcPageTotals(c);
  EXPECT_EQ(text("WXRGF"), "");  // other pages leave them alone
}

}  // namespace
