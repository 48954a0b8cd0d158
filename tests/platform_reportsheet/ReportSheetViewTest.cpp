// The design view: clicks pick the current cell and the selection, typing edits the cell, and
// nothing is edited outside design mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/ReportSheetView.h"
#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetViewTest = SheetTest;

void SvtClick(QWidget* w, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(w, &release);
}

void SvtKey(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

TEST_F(SheetViewTest, ClicksSelectAndTypingEditsTheCell) {
  open(kStaffListTab);
  sheet.SetDesignMode(true);
  ReportSheetView view(&sheet);
  view.resize(600, 300);
  view.show();
  QList<QList<int>> moved;
  QObject::connect(&sheet, &ReportSheet::CurrentCellChanged, [&](int r, int c) { moved.append({r, c}); });

  int row = 0, col = 0;
  ASSERT_TRUE(view.CellAt(view.CellRect(2, 2).center(), &row, &col));
  EXPECT_EQ(QList<int>({row, col}), QList<int>({2, 2}));
  SvtClick(view.viewport(), view.CellRect(2, 2).center());
  SvtClick(view.viewport(), view.CellRect(4, 3).center(), Qt::ShiftModifier);
  EXPECT_EQ(moved, QList<QList<int>>({{2, 2}}));
  int r1, c1, r2, c2;
  sheet.Selection(&r1, &c1, &r2, &c2);
  EXPECT_EQ(QList<int>({r1, c1, r2, c2}), QList<int>({2, 2, 4, 3}));

  // Typing on the current cell opens the editor with that character; Enter stores the text and
  // moves down. A text beginning with "=" becomes a formula.
  SvtClick(view.viewport(), view.CellRect(2, 1).center());
  SvtKey(&view, Qt::Key_X, QStringLiteral("工"));
  auto* editor = view.viewport()->findChild<QLineEdit*>(QStringLiteral("txtSheetCell"));
  ASSERT_TRUE(editor && editor->isVisible());
  editor->setText(editor->text() + QStringLiteral("号"));
  SvtKey(editor, Qt::Key_Return);
  EXPECT_EQ(sheet.CellText(2, 1), "工号");
  EXPECT_EQ(sheet.CurrentRow(), 3);
  SvtKey(&view, Qt::Key_F2);
  editor->setText(QStringLiteral("=1+2"));
  SvtKey(editor, Qt::Key_Return);
  EXPECT_EQ(sheet.Formula(3, 1), "=1+2");
  EXPECT_EQ(sheet.CellText(3, 1), "3");

  // Outside design mode the view only shows.
  sheet.SetDesignMode(false);
  SvtKey(&view, Qt::Key_Up);
  SvtKey(&view, Qt::Key_Z, QStringLiteral("z"));
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(sheet.CellText(3, 1), "3");
}

}  // namespace
