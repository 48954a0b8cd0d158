// The design aids of the report window: pop-up entries, font boxes and the toolbars that follow
// the current cell.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <memory>
#include <QToolBar>

#include "platform/ui/ReportSheet.h"
#include "reports/mdlSheetAids.h"
#include "support/ModalDriver.h"

namespace {

// addAction given only a text leaves the object name empty, so the key is set as the name too. The
// bar owns the returned action.
QAction* SaButton(QToolBar& bar, const QString& key) {
  QAction* a = bar.addAction(key);
  a->setObjectName(key);
  return a;
}

}  // namespace

TEST(SheetAidsTest, PopupEntriesInOrderWithTheWrapTickOfTheCell) {
  ReportSheet sheet;
  sheet.SetRowCount(3);
  sheet.SetColumnCount(3);
  sheet.SetCurrentCell(1, 1);
  mdlSheetAids::AddPopupItems(sheet);
  const QList<SheetPopupItem> items = sheet.PopupItems();
  // An ASSERT, since the indexing below needs all ten items. A menu built from them has nine
  // actions: item 0 gets none, so item n is action n - 1, and item 2 is the first separator.
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items[0].type, 3);
  EXPECT_EQ(items[1].caption, QStringLiteral("设置取数向导"));
  EXPECT_EQ(items[2].command, QStringLiteral("1"));
  EXPECT_EQ(items[8].caption, QStringLiteral("设置用户自定义字符串"));
  EXPECT_EQ(items[9].type, 2);
  EXPECT_FALSE(items[9].tick);

  // A wrapping cell becomes current: the entry is added again, last, ticked.
  sheet.SetAutoWrap(2, 2, 2, 2, true);
  // Set before SyncToCell so that the buttons have a state to follow: alignment 3 goes with "Horz
  // Right", and the fixed header row, which belongs to the sheet and not to the cell, with
  // "SetRowLabel".
  sheet.SetHAlign(2, 2, 2, 2, 3);
  sheet.SetBold(2, 2, 2, 2, true);
  sheet.SetFixedHeaderRows(1);
  QToolBar tb, ex;
  QAction* right = SaButton(tb, QStringLiteral("Horz Right"));
  QAction* left = SaButton(tb, QStringLiteral("Horz Left"));
  QAction* bold = SaButton(tb, QStringLiteral("Bold"));
  QAction* italic = SaButton(tb, QStringLiteral("Italic"));
  QAction* rowLabel = SaButton(ex, QStringLiteral("SetRowLabel"));
  // Starts checked, because a new action is unchecked and the EXPECT_FALSE below would then pass
  // even if the sync never cleared it.
  left->setCheckable(true);
  left->setChecked(true);
  QComboBox size;
  size.setEditable(true);
  // The cell comes from the arguments; the test itself leaves the current cell at (1, 1). One box
  // is null, and the call must manage without it.
  mdlSheetAids::SyncToCell(sheet, 2, 2, {&tb, &ex}, nullptr, &size);
  EXPECT_TRUE(right->isChecked());
  EXPECT_FALSE(left->isChecked());
  EXPECT_TRUE(bold->isChecked());
  EXPECT_FALSE(italic->isChecked());
  EXPECT_TRUE(rowLabel->isChecked());
  const QList<SheetPopupItem> after = sheet.PopupItems();
  // Still ten: the unticked wrap entry was replaced. Eleven would mean that both were kept.
  ASSERT_EQ(after.size(), 10);
  EXPECT_EQ(after.last().caption, mdlSheetAids::AutoWrapCaption());
  EXPECT_TRUE(after.last().tick);
}

TEST(SheetAidsTest, FontSizeFromTheListInQuarterPointsOrAsTyped) {
  ReportSheet sheet;
  sheet.SetRowCount(2);
  sheet.SetColumnCount(2);
  sheet.SetSelection(1, 1, 2, 2);
  QComboBox size;
  // setEditText does nothing on a box that is not editable.
  size.setEditable(true);
  size.addItem(QStringLiteral("小五"), 36);
  size.addItem(QStringLiteral("四号"), 56);
  // Entry 1 carries 56, and 56 / 4 = 14 points.
  size.setCurrentIndex(1);
  mdlSheetAids::ApplyFontSize(sheet, &size);
  EXPECT_DOUBLE_EQ(sheet.CellFontSize(2, 2), 14.0);
  // Without a current entry there is no item data, so the typed text counts, as whole points and
  // not quarters. This comes before setEditText because changing the index also resets the edit
  // text.
  size.setCurrentIndex(-1);
  size.setEditText(QStringLiteral("11.5"));
  mdlSheetAids::ApplyFontSize(sheet, &size);
  EXPECT_DOUBLE_EQ(sheet.CellFontSize(1, 1), 11.5);
}

TEST(SheetAidsTest, PopupCommandsActOnTheSelection) {
  ModalDriver modal;
  ReportSheet sheet;
  sheet.SetRowCount(3);
  sheet.SetColumnCount(3);
  sheet.SetSelection(2, 1, 2, 3);
  mdlSheetAids::AddPopupItems(sheet);
  QWidget owner;
  // Declared after owner, so the menu is deleted first; a parent destroyed earlier would delete
  // its child menu, and the unique_ptr would delete it again.
  std::unique_ptr<QMenu> menu(mdlSheetAids::BuildPopupMenu(sheet, &owner));
  QStringList entries;
  for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(entries, (QStringList{"设置取数向导", "-", "设置单元字体", "设置单元时间格式", "设置单元数字显示格式", "-",
                                  "设置用户自定义数值", "设置用户自定义字符串", "设置文字自动换行"}));

  // The wrap entry toggles the selection and its tick follows.
  menu->actions().last()->trigger();
  EXPECT_TRUE(sheet.CellAutoWrap(2, 3));
  EXPECT_TRUE(sheet.PopupItems().last().tick);

  // Answers are queued before the command, which asks while it runs.
  modal.answerInput(QStringLiteral("设置用户自定义数值"), QStringLiteral("6"));
  EXPECT_TRUE(mdlSheetAids::RunPopupCommand(sheet, QStringLiteral("ChinaExcel.OnSetCellUserValue")));
  EXPECT_EQ(sheet.UserValue(2, 3), 6);
  // Text that is not an integer takes two answers, the input and then the message; the command
  // returns false and the earlier 6 stays.
  modal.answerInput(QStringLiteral("设置用户自定义数值"), QStringLiteral("六"));
  modal.answer(QStringLiteral("请输入一个整数！"), vbOK);
  EXPECT_FALSE(mdlSheetAids::RunPopupCommand(sheet, QStringLiteral("ChinaExcel.OnSetCellUserValue")));
  EXPECT_EQ(sheet.UserValue(2, 1), 6);
  modal.answerInput(QStringLiteral("设置用户自定义字符串"), QStringLiteral("[Code]"));
  EXPECT_TRUE(mdlSheetAids::RunPopupCommand(sheet, QStringLiteral("ChinaExcel.OnSetCellUserStringValue")));
  EXPECT_EQ(sheet.UserString(2, 2), QStringLiteral("[Code]"));
  modal.answerInput(QStringLiteral("小数位数"), QStringLiteral("2"));
  EXPECT_TRUE(mdlSheetAids::RunPopupCommand(sheet, QStringLiteral("ChinaExcel.OnSetCellShowStyle")));
  int kind = 0, decimals = 0;
  sheet.NumberFormat(2, 2, &kind, &decimals);
  EXPECT_EQ(decimals, 2);
  EXPECT_FALSE(mdlSheetAids::RunPopupCommand(sheet, QStringLiteral("ChinaExcel..OnStatWizard")));
}
