// The venue window's hands-on paths: ">>" and "<<" move units between the left list and the
// bill of a merge or a split, F5 adds a consumption line, F7 saves the consumption and opens the
// checkout, and the window's own keys F8 ... F10 stay the window's.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "grid/mdlGridEx.h"
#include "system/SysGlobals.h"
#include "venue_window/VenueWindowFixture.h"

namespace {

// Drives a shown window as a user would, by choosing rows, clicking its buttons and pressing keys,
// and then reads the grids. Rows are looked up by code, because moving units changes their
// positions.
class VenueWindowMovesTest : public VenueWindowFixture {
 protected:
  // Looks at hidden rows too, and gives -1 when no data row has the code.
  static int rowOf(FlexGrid* g, const QString& code) {
    const int c = g->ColIndex(QStringLiteral("Code"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, c) == code) return r;
    return -1;
  }
  static void choose(FlexGrid* g, const QString& code) {
    const int r = rowOf(g, code);
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the old selection.
    ASSERT_GE(r, 0) << code.toStdString();
    g->SetRow(r);
    g->SetRowSel(r);
  }
  static void press(dlgOrder& w, Qt::Key key) {
    w.activateWindow();
    // The result is not checked: after at most a second the key is sent whether or not the
    // platform made the window active.
    QTest::qWaitForWindowActive(&w, 1000);
    QTest::keyClick(&w, key);
    QCoreApplication::processEvents();
  }
};

TEST_P(VenueWindowMovesTest, AMergeMovesOpenUnitsIntoTheBillAndBack) {
  for (const char* code : {"101", "102", "103"})
    openStay(QString::fromLatin1(code), QStringLiteral("KD") + QString::fromLatin1(code));
  dlgOrder& w = open(1167, room(QStringLiteral("101")));
  mdlHotel::VenueMode& v = mode(w);
  FlexGrid* left = w.grdLeft();
  // The unit the window was opened on takes the others in, so it is not offered itself.
  EXPECT_EQ(column(left, "Code"), (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
  EXPECT_EQ(v.cmdSelect[0]->text(), QStringLiteral(">>"));
  EXPECT_EQ(v.cmdSelect[1]->text(), QStringLiteral("<<"));
  EXPECT_TRUE(v.cmdSelect[0]->isVisible());
  EXPECT_TRUE(v.cmdSelect[1]->isVisible());
  EXPECT_FALSE(v.treeNavigate->isVisible());
  EXPECT_FALSE(w.lblFlag->isVisible());

  choose(left, QStringLiteral("102"));
  QTest::mouseClick(v.cmdSelect[0], Qt::LeftButton);
  EXPECT_EQ(column(w.grdPage(), "Code"), QStringList{QStringLiteral("102")});
  // Read without hidden rows. The row of 102 stays in the list and is only hidden, so "<<" can
  // show it again in its old place.
  EXPECT_EQ(column(left, "Code", true), QStringList{QStringLiteral("103")}) << "moved rows hide in the list";

  // "<<" acts on the row chosen in the bill, not on one in the left list.
  choose(w.grdPage(), QStringLiteral("102"));
  QTest::mouseClick(v.cmdSelect[1], Qt::LeftButton);
  EXPECT_TRUE(column(w.grdPage(), "Code").isEmpty());
  EXPECT_EQ(column(left, "Code", true), (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
}

TEST_P(VenueWindowMovesTest, ASplitListsMainUnitsWithTheirUnitsAndTakesOnlyMergedOnes) {
  for (const char* code : {"101", "102", "103"})
    openStay(QString::fromLatin1(code), QStringLiteral("KD") + QString::fromLatin1(code));
  // The only merge in the data, so 101 is a main unit with one member and 103 stands alone.
  merge(QStringLiteral("102"), QStringLiteral("101"));
  dlgOrder& w = open(1168, room(QStringLiteral("101")));
  mdlHotel::VenueMode& v = mode(w);
  FlexGrid* left = w.grdLeft();
  // 103 has nothing merged into it: only 101 with 102 can be split.
  EXPECT_EQ(column(left, "Code"), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
  EXPECT_FALSE(v.cmdSelect[1]->isVisible());
  ASSERT_TRUE(v.cmdSelect[0]->isVisible());

  choose(left, QStringLiteral("101"));
  QTest::mouseClick(v.cmdSelect[0], Qt::LeftButton);
  // 101 is in the list only to head its group; the click has to leave the bill empty.
  EXPECT_TRUE(column(w.grdPage(), "Code").isEmpty()) << "a main unit is not split off";

  choose(left, QStringLiteral("102"));
  QTest::mouseClick(v.cmdSelect[0], Qt::LeftButton);
  EXPECT_EQ(column(w.grdPage(), "Code"), QStringList{QStringLiteral("102")});
  // Hidden rows are counted here, so a split takes the row out of the left list, where a merge
  // hides it.
  EXPECT_EQ(column(left, "Code"), QStringList{QStringLiteral("101")});
}

TEST_P(VenueWindowMovesTest, TheLeftListIsNeverEditedAndItsButtonsDoNothingElsewhere) {
  openStay(QStringLiteral("101"), QStringLiteral("KD1"));
  openStay(QStringLiteral("102"), QStringLiteral("KD2"));
  dlgOrder& w = open(1165, room(QStringLiteral("101")));
  mdlHotel::VenueMode& v = mode(w);
  FlexGrid* left = w.grdLeft();
  // A deposit does not work with the left list, so a row is loaded by hand. With an empty list the
  // clicks would do nothing anyway and the test would prove nothing.
  mdlGridEx::LoadGridBySQL(left, gSys.DB.get(), QStringLiteral("Select * From Hotel Where Code='102'"));
  const int pageRows = w.grdPage()->Rows();
  left->SetRow(left->FixedRows());
  // Called directly rather than by mouse, so the handler itself is tested whatever the state of
  // the buttons.
  v.CmdSelectClick(0);
  v.CmdSelectClick(1);
  EXPECT_EQ(w.grdPage()->Rows(), pageRows);
  bool cancel = false;
  // The handler answers through the reference, so cancel is already set when emit returns,
  // provided the connection is direct.
  emit left->BeforeEdit(left->FixedRows(), 1, cancel);
  EXPECT_TRUE(cancel);
}

TEST_P(VenueWindowMovesTest, F5AddsAConsumptionLineAndF7SavesAndOpensTheCheckout) {
  openStay(QStringLiteral("101"), QStringLiteral("KD1"));
  addLine(QStringLiteral("KD1"), QStringLiteral("JD01"), 2, 5);
  dlgOrder& w = open(1164, room(QStringLiteral("101")));
  // F7 may delete the window, so it is watched through a QPointer and w is not touched after that
  // key.
  QPointer<dlgOrder> adding(&w);
  const int rows = w.grdPage()->Rows();
  press(w, Qt::Key_F5);
  EXPECT_EQ(w.grdPage()->Rows(), rows + 1);
  // The new line stays empty: the save passes over it.

  press(w, Qt::Key_F7);
  // processEvents does not carry out deleteLater, so the pending deletions are sent explicitly
  // before the window is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!adding || !adding->isVisible());
  dlgOrder* checkout = nullptr;
  // The program opened this checkout itself, so it has to be found among the visible top-level
  // windows by its command.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgOrder*>(top); d && d->isVisible() && d->Venue() && d->Model().GetMsgID() == 1166)
      checkout = d;
  ASSERT_TRUE(checkout);
  // Handed to the fixture, which deletes it in TearDown like the windows it opened itself.
  windows.push_back(checkout);
  EXPECT_EQ(checkout->Model().mlngOrderType, 2105);
  EXPECT_EQ(column(checkout->grdPage(), "Code"), QStringList{QStringLiteral("JD01")});
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueWindowMovesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
