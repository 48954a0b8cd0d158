// Goods lines written into grid rows and read back, and the recalculation of a row.
#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

class MtlGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetParmGlobals();
    gParm.MoneyLen = 2;
  }
  void TearDown() override { ResetParmGlobals(); }
  // A goods-line grid (the fixture's unless another is given) with the given keys in columns
  // 1.., `headers` fixed rows and one data row.
  void shape(const QStringList& keys, int headers = 1, FlexGrid* g = nullptr) {
    if (!g) g = &grid;
    g->SetCols(keys.size() + 1);
    g->SetFixedCols(1);
    g->SetFixedRows(headers);
    g->SetRows(headers + 1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c + 1, keys[c]);
  }
  QString cell(int row, const char* key) { return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key))); }
  void setCell(int row, const char* key, const char* text) {
    grid.SetTextMatrix(row, grid.ColIndex(QString::fromLatin1(key)), QString::fromUtf8(text));
  }

  FlexGrid grid;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(MtlGridTest, WritingAndReadingARowGoesThroughTheLinesMembers) {
  shape({"Code", "CLCode", "Name", "Amount", "QMAmount", "Price", "SalePrice", "OriginPrice", "CJPrice", "Agio",
         "ID", "Cess", "Remark", "Other"},
        2);
  auto line = std::make_shared<clsMtl>();
  line->Code = QStringLiteral("A01");
  line->name = QStringLiteral("螺丝");
  line->SetAmount(12);
  line->PDAmount = 10;
  line->SetOriginPrice(0.1 + 0.2);
  line->Cess = 13;
  line->SalePrice = 1234.5;
  line->ID = 4;
  setCell(2, "Other", "keep");
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, line, 2, false));
  EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("1"));
  EXPECT_EQ(cell(2, "CLCode"), QStringLiteral("A01"));
  EXPECT_EQ(cell(2, "Amount"), QStringLiteral("12"));
  EXPECT_EQ(cell(2, "QMAmount"), QStringLiteral("-2"));
  EXPECT_EQ(cell(2, "OriginPrice"), QStringLiteral("0.3"));
  EXPECT_EQ(cell(2, "SalePrice"), QStringLiteral("1234.5"));
  EXPECT_EQ(cell(2, "Cess"), QString());  // written by the recalculation only
  EXPECT_EQ(cell(2, "Other"), QStringLiteral("keep"));
  EXPECT_EQ(mdlMtl::MtlOfRowData(grid.RowData(2)), line);

  // Reading back: CLCode over Code, Name over CLName-less rows, "Price" into SalePrice, Agio last,
  // OrderNo from the row index; ID only when positive.
  setCell(2, "Code", "OLD");
  setCell(2, "CLCode", "NEW");
  setCell(2, "Price", "11.3");
  setCell(2, "CJPrice", "99");
  setCell(2, "Agio", "0.5");
  setCell(2, "OriginPrice", "8");
  setCell(2, "Amount", "1 2abc");
  setCell(2, "ID", "-5");
  clsMtl back;
  back.ID = 77;
  mdlMtl::UpdateGridRowToMtl(&grid, 2, &back);
  EXPECT_EQ(back.Code, QStringLiteral("NEW"));
  EXPECT_EQ(back.name, QStringLiteral("螺丝"));
  EXPECT_EQ(back.SalePrice, 11.3);
  EXPECT_EQ(back.CJPrice(), 4);
  EXPECT_EQ(back.Amount(), 12);
  EXPECT_EQ(back.OrderNo, 2);
  EXPECT_EQ(back.ID, 77);
  struct IdCase {
    const char* text;
    qint32 id;
  } ids[] = {{"", 77}, {"0", 77}, {"12.5", 12}, {"13.5", 14}};
  for (const IdCase& c : ids) {
    back.ID = 77;
    setCell(2, "ID", c.text);
    mdlMtl::UpdateGridRowToMtl(&grid, 2, &back);
    EXPECT_EQ(back.ID, c.id) << c.text;
  }
  EXPECT_TRUE(errors.empty());
}

// The writer finds its columns once per layout: a grid whose keys change, and another grid in
// between, get each line in the columns they have at the time.
TEST_F(MtlGridTest, LinesGoWhereTheGridsKeysAreWhenWritten) {
  shape({"Code", "Amount", "Remark"});
  auto line = std::make_shared<clsMtl>();
  line->Code = QStringLiteral("A01");
  line->SetAmount(3);
  line->SetCJPrice(2);
  line->Remark = QStringLiteral("r");
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, line, 1, true));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("A01"));
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("3"));

  FlexGrid other;
  shape({"SumP", "Code"}, 1, &other);
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&other, line, 1, true));
  EXPECT_EQ(other.TextMatrix(1, 1), QStringLiteral("6"));
  EXPECT_EQ(other.TextMatrix(1, 2), QStringLiteral("A01"));

  grid.SetColKey(1, QStringLiteral("SumP"));
  grid.SetColPosition(3, 2);  // Remark before Amount
  for (int c = 1; c < grid.Cols(); ++c) grid.SetTextMatrix(1, c, QString());
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, line, 1, true));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("6"));
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("r"));
  EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("3"));
  clsMtl back;
  grid.SetTextMatrix(1, 3, QStringLiteral("5"));
  mdlMtl::UpdateGridRowToMtl(&grid, 1, &back);
  EXPECT_EQ(back.Amount(), 5);
  EXPECT_EQ(back.Remark, QStringLiteral("r"));
  EXPECT_TRUE(back.Code.isEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MtlGridTest, RowsOutsideTheGridAndMissingColumnsAreReported) {
  shape({"Code", "Amount"});
  auto line = std::make_shared<clsMtl>();
  EXPECT_FALSE(mdlMtl::UpdateMtlToGrid(&grid, nullptr, 1, false));
  EXPECT_FALSE(mdlMtl::UpdateMtlToGrid(&grid, line, 5, true));  // no row 5: nothing written, no yes
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("UpdateMtlToGrid"));

  // The short read needs its six columns; it stops at the first one missing.
  errors.clear();
  setCell(1, "Code", "A01");
  clsMtl shortRead;
  mdlMtl::UpdateGridRowToMtlEx(&grid, 1, &shortRead);
  EXPECT_EQ(shortRead.Code, QStringLiteral("A01"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("UpdateGridRowToMtlEx"));
  EXPECT_EQ(errors[0].context, QStringLiteral("1"));
}

TEST_F(MtlGridTest, RowMarksShowTheLinesState) {
  shape({"Code", "Name", "Unit", "Amount", "Remark"});
  auto colour = [&](int col) { return grid.Cell(flexcpBackColor, 1, col).toInt(); };
  const int plain = colour(1);
  struct Case {
    bool saved;
    double amount;
    int editFlag;
    int first, last;  // colours of columns 0 and 5
  } cases[] = {
      {false, 1, 0, 0x3AE480, plain},
      {false, -1, 0, int(0x80000010u), plain},
      {true, -1, 1, 0x3AE480, 0x3AE480},
      {true, 2, 0, plain, plain},
  };
  for (const Case& c : cases) {
    grid.SetRows(1);
    grid.SetRows(2);
    auto line = std::make_shared<clsMtl>();
    line->IsSaved = c.saved;
    line->SetAmount(c.amount);
    line->EditFlag = c.editFlag;
    ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, line, 1, false));
    EXPECT_EQ(colour(1), c.first) << c.amount;
    EXPECT_EQ(colour(5), c.last) << c.amount;
  }
}

TEST_F(MtlGridTest, RecalculationWritesDerivedColumnsInTheirForms) {
  shape({"Amount", "UBAmount", "UAmount1", "UAmount2", "Price", "SumCess", "SumP", "SumPrice", "ExpDate"});
  auto line = std::make_shared<clsMtl>();
  line->SetFZUnit(QStringLiteral("箱=12=144"));
  line->SetAmount(300);
  line->SetCJPrice(1.23456);
  line->Cess = 0;
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, line, 1, true));
  EXPECT_EQ(cell(1, "UBAmount"), QStringLiteral("0"));
  EXPECT_EQ(cell(1, "UAmount1"), QStringLiteral("1"));
  EXPECT_EQ(cell(1, "UAmount2"), QStringLiteral("2"));
  EXPECT_EQ(cell(1, "Price"), QStringLiteral("1.2346"));
  EXPECT_EQ(cell(1, "SumP"), QStringLiteral("370.37"));
  EXPECT_EQ(cell(1, "SumPrice"), QStringLiteral("370.37"));
  EXPECT_EQ(cell(1, "SumCess"), QStringLiteral("0"));
  EXPECT_EQ(cell(1, "ExpDate"), QString());
  EXPECT_TRUE(line->IsNeedCalcUnit);

  // Halves go to the even neighbour: the price at 4 places, the money at MoneyLen.
  auto halves = std::make_shared<clsMtl>();
  halves->SetAmount(100);
  halves->SetCJPrice(0.00125);
  ASSERT_TRUE(mdlMtl::UpdateMtlToGrid(&grid, halves, 1, true));
  EXPECT_EQ(cell(1, "Price"), QStringLiteral("0.0012"));
  EXPECT_EQ(cell(1, "SumPrice"), QStringLiteral("0.12"));
  EXPECT_EQ(cell(1, "SumP"), QStringLiteral("0.12"));

  // A row without a line changes nothing and leaves one record with its index.
  grid.SetRows(3);
  grid.SetTextMatrix(2, 1, QStringLiteral("x"));
  mdlMtl::UpdateTailGridByRow(&grid, 2);
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("x"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].context, QStringLiteral("2"));
}

}  // namespace
