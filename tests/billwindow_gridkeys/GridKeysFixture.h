#pragma once
// A bill window on a data file of either engine, opened on a new bill of a kind as when shown,
// for the line grid's keys, pickers and row events: presses on cells as a mouse gives them.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "billwindow/dlgOrder.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "platform/ui/FlexGrid.h"

class GridKeysWindowTest : public OrderWindowFixture {
 protected:
  GridKeysWindowTest() : OrderWindowFixture(QStringLiteral("qx_gridkeys")) {}

  // A new bill of the kind in a new window, set up as when shown; with `shown` it is shown (and
  // set up by its first showing), so that its cells have places on the screen.
  dlgOrder& openShown(qint32 kind, qint32 modal = 0, bool shown = false) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, modal, 0, QString());
    if (!shown) {
      win->Form_Load();
      return *win;
    }
    win->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    QApplication::processEvents();
    return *win;
  }

  // A press of the mouse button on the line grid's cell: at its right end (on the cell button)
  // or in its middle.
  void pressCell(int row, const char* key, bool atRightEnd, Qt::MouseButton button = Qt::LeftButton) {
    FlexGrid* g = win->grdPage();
    const int col = g->ColIndex(QString::fromLatin1(key));
    ASSERT_GE(col, 0) << key;
    g->ShowCell(row, col);
    QApplication::processEvents();
    const int left = FlexGrid::TwipsToPixels(g->ColPos(col));
    const int width = FlexGrid::TwipsToPixels(g->ColWidth(col));
    const int x = atRightEnd ? left + width - 4 : left + width / 2;
    const QPoint inGrid(x, FlexGrid::TwipsToPixels(g->RowPos(row)) + FlexGrid::TwipsToPixels(g->RowHeight(row)) / 2);
    QWidget* under = g->childAt(inGrid);
    ASSERT_TRUE(under) << "no cell " << key << " at " << inGrid.x() << "," << inGrid.y();
    const QPoint at = under->mapFrom(g, inGrid);
    QTest::mousePress(under, button, {}, at);
    QTest::mouseRelease(under, button, {}, at);
    QApplication::processEvents();
  }

  QString cell(int row, const char* key) const {
    return win->grdPage()->TextMatrix(row, win->grdPage()->ColIndex(QString::fromLatin1(key)));
  }

  // Types into a box as a user does and leaves it with the key (Enter, Tab).
  static void typeBox(QLineEdit* box, const QString& text, Qt::Key leave = Qt::Key_Return) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, leave);
  }

  std::unique_ptr<dlgOrder> win;
};
