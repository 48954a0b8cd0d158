// The bill kinds as the configuration ships them, read column by column.
#include <gtest/gtest.h>

#include "bills/mdlJxcTables.h"
#include "support/DialogFixture.h"

namespace {

class OrderKindTest : public DialogTest {
 protected:
  struct Info {
    qint32 childGridType = -7, softID = -7, inOutType = -7, relGridType = -7;
    QString caption = "c", preCode = "p", format = "f", parentPath = "pp", rptFileName = "r";
  };
  static Info read(qint32 id) {
    Info in;
    mdlJxc::InitOrderInfo(id, in.childGridType, in.caption, in.softID, in.inOutType, in.preCode, in.format,
                          in.relGridType, in.parentPath, in.rptFileName);
    return in;
  }
};

TEST_F(OrderKindTest, EveryKindTheRulesNameHasItsRow) {
  const Info receipt = read(31);
  EXPECT_EQ(receipt.caption, "采购收货单");
  EXPECT_EQ(receipt.childGridType, 121);
  EXPECT_EQ(receipt.inOutType, 1);
  EXPECT_EQ(receipt.softID, 0);
  EXPECT_EQ(receipt.relGridType, 208);  // the reference picker lists orders
  EXPECT_EQ(receipt.preCode, "CGSH");
  EXPECT_EQ(receipt.format, "yyyymmdd");
  EXPECT_EQ(read(41).inOutType, -1);
  for (qint32 kind : {1, 2, 6, 31, 33, 41, 42, 51, 56, 57, 58, 71, 81, 101, 4701, 4702, 4703, 4704, 5101}) {
    const Info i = read(kind);
    EXPECT_NE(i.caption, "c") << kind;
    EXPECT_FALSE(i.caption.isEmpty()) << kind;
    EXPECT_FALSE(i.preCode.isEmpty()) << kind;
  }
  // The row's ID is its kind.
  EXPECT_EQ(testdb::Scalar(*gDbSys, "Select Count(*) From OrderList Where ID <> OrderType").toInt(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(OrderKindTest, AValueIsWrittenOnlyWhenItsColumnWasRead) {
  // No row: nothing changes.
  const Info none = read(9999);
  EXPECT_EQ(none.childGridType, -7);
  EXPECT_EQ(none.caption, "c");
  EXPECT_EQ(none.rptFileName, "r");
  EXPECT_TRUE(errors.empty());

  // An empty grid type ends the reading at once; an empty picker grid reads as 0.
  exec(*gDbSys, "Insert Into OrderList (ID, OrderType, Caption, ChildGridType, SoftID, InOutType, RelGridType, PreCode, "
                "Format) Values (9001, 9001, '甲', NULL, 3, 1, 5, 'JA', 'yymmdd'), "
                "(9002, 9002, '乙', 7, 3, 1, NULL, 'YI', 'yymmdd'), (9003, 9003, '丙', 7, 3, 1, '12abc', 'BI', NULL), "
                "(9004, 9004, '丁', 7, 2.5, 'x', 1, 'DI', '')");
  const Info empty = read(9001);
  EXPECT_EQ(empty.childGridType, -7);
  EXPECT_EQ(empty.caption, "c");
  EXPECT_EQ(empty.format, "f");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "InitOrderInfo");
  errors.clear();
  const Info relNull = read(9002);
  EXPECT_EQ(relNull.relGridType, 0);
  EXPECT_EQ(relNull.preCode, "YI");
  EXPECT_EQ(read(9003).relGridType, 12);
  EXPECT_TRUE(read(9003).format.isEmpty());
  EXPECT_TRUE(errors.empty());
  // A half goes to the even neighbour; a word where a number belongs stops the reading there.
  const Info half = read(9004);
  EXPECT_EQ(half.softID, 2);
  EXPECT_EQ(half.inOutType, -7);
  EXPECT_EQ(half.preCode, "p");
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();

  // A configuration without the Format column gives the other values.
  exec(*gDbSys, "Alter Table OrderList Drop Column Format");
  const Info noFormat = read(31);
  EXPECT_EQ(noFormat.caption, "采购收货单");
  EXPECT_EQ(noFormat.rptFileName, "采购单据");
  EXPECT_EQ(noFormat.format, "f");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
