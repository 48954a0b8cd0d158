// The colour and size groups read after login.
#include <gtest/gtest.h>

#include <vector>

#include "bills/mdlJxc.h"
#include "support/DialogFixture.h"

namespace {

class ColorSizeDicTest : public DialogTest {
 protected:
  std::vector<ErrorRecord> errors;
  // Members are built in the order declared, so errors exists before the recorder is handed it and
  // is destroyed after it.
  ErrorRecorder recorder_{errors};
};

TEST_F(ColorSizeDicTest, GroupsHoldTheirMembersInOrderAndTheListNamesEachGroup) {
  // The rows go in against their OrderNo: group 7 has OrderNo 2 and group 3 has 1, so the expected
  // list starts with #3.
  exec(*gSys.DB, "Insert Into FZ_SizeGroup (ID, OrderNo, Name) Values (7, 2, '童装'), (3, 1, '成人')");
  exec(*gSys.DB, "Insert Into FZ_Size (ID, OrderNo, Code, Name) Values (11, 2, 'L', '大'), (12, 1, 'M', '中'),"
                 " (13, 3, 'XL', '特大')");
  exec(*gSys.DB, "Insert Into FZ_SizeRel (ObjID, ID) Values (3, 11), (3, 12), (7, 13)");
  mdlJxc::ColorSizeDict dict;
  QString list = "old";
  mdlJxc::InitColorSizeDic("Size", dict, list);
  EXPECT_EQ(list, "#3;成人|#7;童装");
  ASSERT_EQ(dict.size(), 2);
  // A group's key is its ID followed by K. Size 12 has OrderNo 1 and comes before size 11,
  // although 11 was inserted first.
  const QList<SizeGroupItem> adult = dict.value("3K");
  ASSERT_EQ(adult.size(), 2);
  EXPECT_EQ(adult[0].Key, "12K");
  EXPECT_EQ(adult[0].Code, "M");
  EXPECT_EQ(adult[1].Name, "大");
  EXPECT_EQ(dict.value("7K").size(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ColorSizeDicTest, AMissingTableIsLoggedAndLeavesNothing) {
  exec(*gSys.DB, "Drop Table FZ_ColorGroup");
  // Both outputs start filled, so finding them empty shows that the failed read cleared them.
  mdlJxc::ColorSizeDict dict{{"1K", {}}};
  QString list = "#1;旧";
  mdlJxc::InitColorSizeDic("Color", dict, list);
  EXPECT_TRUE(dict.isEmpty());
  EXPECT_TRUE(list.isEmpty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "InitColorSizeDic");
}

}  // namespace
