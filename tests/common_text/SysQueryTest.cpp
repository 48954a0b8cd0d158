// The font combo boxes: the 30 sizes with their quarter points, the default selection and its
// single notification, and appending after what a box already holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>

#include "common/SysQuery.h"

// Checks how the two font combo boxes are filled: entries are appended to whatever the box holds,
// then a default is selected. Each size carries its value in quarter points as item data, which
// keeps sizes such as 7.5 points whole (30).
TEST(SysQuery, FontSizeComboTableAndSelection) {
  QComboBox box;
  int notified = 0;
  QObject::connect(&box, &QComboBox::currentIndexChanged, [&](int) { ++notified; });
  mdlSystem::LoadFontSizeCombo(&box);

  const char* texts[] = {"初号", "小初", "一号", "小一", "二号", "小二", "三号", "小三",
                         "四号", "小四", "五号", "小五", "六号", "小六", "8",    "9"};
  // Values are neither sorted nor unique: 小五 and "9" both carry 36, so the data alone does not
  // identify an entry.
  const int quarters[] = {168, 144, 105, 96, 87, 72, 63, 60, 57, 48, 42, 36, 30, 27, 32, 36};
  ASSERT_EQ(box.count(), 30);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(box.itemText(i), QString::fromUtf8(texts[i])) << i;
    EXPECT_EQ(box.itemData(i).toInt(), quarters[i]) << i;
  }
  for (int i = 16; i < 30; ++i) {
    const int pt = 10 + 2 * (i - 16);
    EXPECT_EQ(box.itemText(i), QString::number(pt));
    EXPECT_EQ(box.itemData(i).toInt(), pt * 4);
  }
  EXPECT_EQ(box.itemText(29), QStringLiteral("36"));
  EXPECT_EQ(box.currentIndex(), 11);
  EXPECT_EQ(box.currentText(), QStringLiteral("小五"));
  // Qt selects the first item added to an empty, non-editable box by itself; that change must not
  // reach listeners, only the final selection.
  EXPECT_EQ(notified, 1);
}

TEST(SysQuery, CombosAppendAfterExistingItems) {
  QComboBox sizes;
  sizes.addItems({QStringLiteral("a"), QStringLiteral("b")});
  int notified = 0;
  QObject::connect(&sizes, &QComboBox::currentIndexChanged, [&](int) { ++notified; });
  mdlSystem::LoadFontSizeCombo(&sizes);
  EXPECT_EQ(sizes.count(), 32);
  // Two earlier items shift the sizes, so index 11 is now size entry 9, 小四, instead of 小五.
  EXPECT_EQ(sizes.currentIndex(), 11);  // of the whole list
  EXPECT_EQ(sizes.currentText(), QStringLiteral("小四"));
  EXPECT_EQ(notified, 1);

  QComboBox fonts;
  fonts.setEditable(true);
  fonts.addItem(QStringLiteral("first"));
  mdlSystem::LoadFontCombo(&fonts);
  EXPECT_EQ(fonts.itemText(0), QStringLiteral("first"));
  EXPECT_EQ(fonts.count(), 1 + QFontDatabase::families().size());
  EXPECT_EQ(fonts.currentText(), QStringLiteral("宋体"));
}
