// The tree drop-down as the user meets it: a list dropped down for the first time indents each
// entry by its depth and picks the entry clicked; typed text stays as typed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/ImageCombo.h"

namespace {

// The left edge of what is drawn in a row of the list (the first column darker than the
// background), or -1.
int InkLeft(const QImage& image, const QRect& row) {
  const QRgb back = image.pixel(row.right() - 1, row.center().y());
  for (int x = row.left(); x < row.right(); ++x)
    for (int y = row.top() + 1; y < row.bottom(); ++y)
      if (qGray(image.pixel(x, y)) + 60 < qGray(back)) return x;
  return -1;
}

}  // namespace

TEST(ImageComboList, TheFirstDropDownIndentsByDepthAndPicksTheClickedEntry) {
  QWidget window;
  auto* tree = new ImageCombo(&window);
  tree->setGeometry(10, 10, 240, 24);
  tree->AddItem(QStringLiteral("1K"), QStringLiteral("总部"), 0);
  tree->AddItem(QStringLiteral("2K"), QStringLiteral("销售部"), 1);
  tree->AddItem(QStringLiteral("3K"), QStringLiteral("华东区"), 2);
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(tree->SelectedIndex(), 0);  // adding entries picks none

  tree->showPopup();
  QApplication::processEvents();
  QAbstractItemView* list = tree->view();
  ASSERT_TRUE(list->isVisible());
  const QImage shown = list->viewport()->grab().toImage();
  std::vector<int> left;
  for (int i = 0; i < 3; ++i) left.push_back(InkLeft(shown, list->visualRect(list->model()->index(i, 0))));
  ASSERT_GE(left[0], 0);
  EXPECT_GE(left[1] - left[0], 10);  // one level deeper, one indent further right
  EXPECT_GE(left[2] - left[1], 10);

  const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
  QApplication::processEvents();
  EXPECT_EQ(tree->SelectedIndex(), 3);
  EXPECT_EQ(tree->currentText(), QStringLiteral("华东区"));

  // A text typed is not completed to the entry that begins with it.
  tree->lineEdit()->clear();
  tree->lineEdit()->insert(QStringLiteral("华"));
  EXPECT_EQ(tree->currentText(), QStringLiteral("华"));
  EXPECT_EQ(tree->lineEdit()->completer(), nullptr);
}
