// A receiving clerk opens a stored receipt of twenty lines and ticks 辅助输入 to scan: the entry
// bar comes above the lines and the line grid keeps its room less the bar's, so that several
// lines stay in view, in a window as large as the journeys' screen (1440x900) and in one as
// small as a 1024x768 screen leaves, and also after the header was dragged taller (as a window
// comes back with the splits it was left with).
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>

#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillEntryBarJourney : public JourneyTest {
 protected:
  // The lines a person sees in the grid: its first scrolled row to the last one (even partly)
  // in view.
  static int linesInView(FlexGrid* grid) {
    settle();
    return grid->BottomRow() - grid->TopRow() + 1;
  }
  // The stored receipt with eighteen more lines, so that the grid has more lines than it shows.
  static QStringList twentyLines() {
    QStringList sql = storedReceipt();
    QStringList values;
    for (int i = 3; i <= 20; ++i)
      values << QStringLiteral("(%1, 'CGSH0001', 'LS01', '螺丝', '个', 1, 1, '一号仓', %1, 2, 1, 2, 2, 2, 0)").arg(i);
    sql << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                          "OriginPrice, Agio, CJPrice, Price, SumP, EditFlag) Values ") +
               values.join(QStringLiteral(", "));
    return sql;
  }

  struct Seen {
    int linesBefore = 0, linesAfter = 0;
    int gridBefore = 0, gridAfter = 0, bar = 0;
    bool barShown = false;
  };
  // The handle under the header dragged down by the mouse by dy pixels, as a clerk makes room
  // for a taller header (and as the window comes back the next time).
  static void dragHeaderHandle(dlgOrder* bill, int dy) {
    QSplitterHandle* handle = bill->elcMain->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, dy * step / 4)),
                       QPointF(handle->mapToGlobal(from + QPoint(0, dy * step / 4))), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy));
    settle();
  }

  // The receipt opened with 修改 in a window of the size (the header dragged down by headerDrag
  // first), 辅助输入 ticked and unticked again with the mouse; what the clerk saw with the bar.
  Seen tickEntryBar(frmDocument* w, int listRow, const QSize& size, int headerDrag = 0) {
    Seen seen;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      d->resize(size);
      d->move(0, 0);
      if (headerDrag) dragHeaderHandle(bill, headerDrag);
      FlexGrid* grid = bill->grdPage();
      seen.linesBefore = linesInView(grid);
      seen.gridBefore = grid->height();
      QTest::mouseClick(bill->chkShowFZInPut, Qt::LeftButton);
      seen.linesAfter = linesInView(grid);
      seen.gridAfter = grid->height();
      seen.barShown = bill->txtBarCode->isVisible();
      seen.bar = bill->frameInput->height();
      QTest::mouseClick(bill->chkShowFZInPut, Qt::LeftButton);
      clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    clickGridCell(w->grdProp, listRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
    EXPECT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
    return seen;
  }
};

TEST_F(BillEntryBarJourney, TheLineGridKeepsSeveralLinesInViewWithTheEntryBar) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), twentyLines());
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  const int listRow = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("CGSH0001"));
  ASSERT_GE(listRow, w->grdProp->FixedRows());

  // The window as large as the screen leaves, then as large as a 1024x768 screen would leave.
  for (const QSize& size : {QSize(1440, 860), QSize(1024, 728)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    const Seen seen = tickEntryBar(w, listRow, size);
    EXPECT_TRUE(seen.barShown);
    EXPECT_GE(seen.linesAfter, 5);
    // The grid gives up the bar's height and the splitter handle's, no more.
    EXPECT_GE(seen.gridAfter, seen.gridBefore - seen.bar - 8) << seen.gridBefore << " " << seen.bar;
    EXPECT_LE(seen.linesBefore - seen.linesAfter, seen.bar / 20 + 2);
  }

  // The header given most of the room: with the bar the grid still shows several lines.
  const Seen squeezed = tickEntryBar(w, listRow, QSize(1024, 728), 110);
  EXPECT_TRUE(squeezed.barShown);
  EXPECT_GE(squeezed.linesAfter, 5) << squeezed.linesBefore;
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
