// The pop-up code list: Enter and double click choose, Escape, losing the focus and the exit
// button dismiss; the window takes its grid's size.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "dialogs/popBillCode.h"
#include "support/DialogFixture.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Three matching rows under a header row, the first data row current, as the grid engine
// leaves it.
void Fill(popBillCode& pop) {
  FlexGrid* g = pop.grdPage;
  g->SetRows(1);
  g->SetCols(3);
  g->SetColKey(1, QStringLiteral("Code"));
  g->SetColKey(2, QStringLiteral("Name"));
  g->AddRows({{"", "C001", "螺丝"}, {"", "C002", "螺母"}, {"", "C003", "垫片"}});
  g->SetRow(1);
  g->SetCol(1);
}

void DoubleClickCell(FlexGrid* g, int row, int col) {
  QApplication::processEvents();
  QTableView* view = g->View();
  const QPointF at = view->visualRect(view->model()->index(row, col)).center();
  const QPointF global = view->viewport()->mapToGlobal(at);
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
    QMouseEvent e(t, at, global, Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &e);
  }
}

struct Outcome {
  int result;
  int row;
  bool visible;
};

// Shows the list, runs the user's action, and reports ModalResult, the current row and whether
// the window is still up.
Outcome RunPop(popBillCode& pop, std::function<void(popBillCode&)> act) {
  ModalDriver modal;
  bool stillVisible = true;
  modal.answerDialog(QStringLiteral("popBillCode"), [&](QDialog* dlg) {
    auto& p = *static_cast<popBillCode*>(dlg);
    EXPECT_EQ(p.ModalResult, 2);  // nothing chosen yet, whatever the last showing gave
    act(p);
    stillVisible = p.isVisible();
    return p.result();
  });
  ShowModal(&pop);
  return {pop.ModalResult, pop.grdPage->Row(), stillVisible};
}

}  // namespace

using PopCodeListTest = DialogTest;

TEST_F(PopCodeListTest, EnterAndDoubleClickChooseTheCurrentRowEscapeAndFocusLossDismiss) {
  struct Case {
    const char* what;
    std::function<void(popBillCode&)> act;
    int result;
    int row;
  };
  auto keyToGrid = [](int qtKey) { return [=](popBillCode& p) { key(p.grdPage->View(), qtKey); }; };
  const std::vector<Case> cases = {
      {"Enter after moving down",
       [](popBillCode& p) {
         key(p.grdPage->View(), Qt::Key_Down);
         key(p.grdPage->View(), Qt::Key_Return);
       },
       1, 2},
      {"Enter on the header row", [](popBillCode& p) {
         p.grdPage->SetRow(0);
         key(p.grdPage->View(), Qt::Key_Return);
       }, 1, 0},
      {"Enter with the focus off the grid", [](popBillCode& p) { key(&p, Qt::Key_Enter); }, 1, 1},
      {"double click", [](popBillCode& p) { DoubleClickCell(p.grdPage, 3, 2); }, 1, 3},
      {"Escape after moving down",
       [](popBillCode& p) {
         key(p.grdPage->View(), Qt::Key_Down);
         key(p.grdPage->View(), Qt::Key_Escape);
       },
       2, 2},
      {"Escape", keyToGrid(Qt::Key_Escape), 2, 1},
      {"focus lost",
       [](popBillCode& p) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&p, &deactivate);
       },
       2, 1},
      {"exit button", [](popBillCode& p) { p.cmdExit->click(); }, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    popBillCode pop;
    Fill(pop);
    const Outcome o = RunPop(pop, c.act);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.row, c.row);
    EXPECT_FALSE(o.visible);
  }
}

TEST_F(PopCodeListTest, ShownAgainAfterAChoiceStartsWithNothingChosenAndUnloadingForgetsTheChoice) {
  popBillCode pop;
  Fill(pop);
  ASSERT_EQ(RunPop(pop, [](popBillCode& p) { key(p.grdPage->View(), Qt::Key_Return); }).result, 1);
  // A second showing that ends without a choice reports none.
  EXPECT_EQ(RunPop(pop, [](popBillCode& p) {
              QEvent deactivate(QEvent::WindowDeactivate);
              QApplication::sendEvent(&p, &deactivate);
            }).result,
            2);
  ASSERT_EQ(RunPop(pop, [](popBillCode& p) { key(p.grdPage->View(), Qt::Key_Return); }).result, 1);
  pop.Unload();
  EXPECT_EQ(pop.ModalResult, 2);
  // Hiding itself after a choice is no loss of focus.
  QEvent deactivate(QEvent::WindowDeactivate);
  ASSERT_EQ(RunPop(pop, [&](popBillCode& p) {
              key(p.grdPage->View(), Qt::Key_Return);
              QApplication::sendEvent(&p, &deactivate);
            }).result,
            1);
}

TEST_F(PopCodeListTest, TheWindowTakesTheSizeOfItsGrid) {
  popBillCode pop;
  EXPECT_EQ(pop.size(), QSize(FlexGrid::TwipsToPixels(9012), FlexGrid::TwipsToPixels(3492)));
  pop.grdPage->resize(300, 120);
  RunPop(pop, [](popBillCode& p) {
    EXPECT_EQ(p.size(), QSize(300, 120));
    EXPECT_EQ(p.grdPage->geometry(), QRect(0, 0, 300, 120));
    key(p.grdPage->View(), Qt::Key_Escape);
  });
}
