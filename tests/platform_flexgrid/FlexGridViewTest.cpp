// Merged cells, and the grid as the user sees it: a shown grid (offscreen) with its views,
// editors, keys and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "platform/ui/FlexGrid.h"

namespace flexview {

struct Range {
  int r1, c1, r2, c2;
  bool operator==(const Range& o) const { return r1 == o.r1 && c1 == o.c1 && r2 == o.r2 && c2 == o.c2; }
};

void PrintTo(const Range& r, std::ostream* os) { *os << "(" << r.r1 << "," << r.c1 << ")-(" << r.r2 << "," << r.c2 << ")"; }

Range Merged(const FlexGrid& g, int r, int c) {
  Range out{};
  g.GetMergedRange(r, c, out.r1, out.c1, out.r2, out.c2);
  return out;
}

// Two header rows as a prepared grid has them, and three data rows.
//   row 0:  | 基本 | 基本 | 年龄 | 合计 | 合计 | 备注
//   row 1:  | 姓名 | 性别 | 年龄 | 合计 | 合计 |
void HeaderGrid(FlexGrid& g) {
  g.SetCols(7);
  g.SetRows(2);
  g.SetFixedRows(2);
  g.SetRowTexts(0, {"", "基本", "基本", "年龄", "合计", "合计", "备注"});
  g.SetRowTexts(1, {"", "姓名", "性别", "年龄", "合计", "合计", ""});
  g.AddRows({{"1", "a", "x", "1", "1", "1", "same"}, {"2", "a", "x", "1", "1", "1", "same"}, {"3", "b", "x", "1", "1", "1", "same"}});
  for (int r = 0; r < 2; ++r) g.SetMergeRow(r, true);
  for (int c = 0; c < g.Cols(); ++c) g.SetMergeCol(c, true);
}

TEST(FlexGridMerge, SeveralFixedRowsMergeEqualNeighbours) {
  FlexGrid g;
  HeaderGrid(g);
  g.SetMergeCells(flexMergeFixedOnly);
  EXPECT_EQ(Merged(g, 0, 2), (Range{0, 1, 0, 2}));  // across the columns of a row
  EXPECT_EQ(Merged(g, 1, 1), (Range{1, 1, 1, 1}));
  EXPECT_EQ(Merged(g, 1, 3), (Range{0, 3, 1, 3}));  // down a column
  EXPECT_EQ(Merged(g, 1, 5), (Range{0, 4, 1, 5}));  // both ways: one block
  EXPECT_EQ(Merged(g, 0, 6), (Range{0, 6, 0, 6}));  // an empty cell merges with nothing
  // data cells do not merge in this mode, equal as they are
  EXPECT_EQ(Merged(g, 2, 6), (Range{2, 6, 2, 6}));
  // nor do rows that may not merge
  g.SetMergeRow(0, false);
  EXPECT_EQ(Merged(g, 0, 2), (Range{0, 2, 0, 2}));
  g.SetMergeCells(flexMergeNever);
  EXPECT_EQ(Merged(g, 1, 3), (Range{1, 3, 1, 3}));
}

TEST(FlexGridMerge, RestrictedColumnsMergeOnlyWithinTheGroupOnTheirLeft) {
  FlexGrid g;
  HeaderGrid(g);
  g.SetMergeCells(flexMergeRestrictColumns);
  EXPECT_EQ(Merged(g, 2, 1), (Range{2, 1, 3, 1}));  // a, a
  EXPECT_EQ(Merged(g, 3, 2), (Range{2, 2, 3, 2}));  // x, x beside a, a
  EXPECT_EQ(Merged(g, 4, 2), (Range{4, 2, 4, 2}));  // x beside b: a group of its own
  // the header rows stay apart from the data rows
  EXPECT_EQ(Merged(g, 1, 3), (Range{0, 3, 1, 3}));
  g.SetMergeCells(flexMergeFree);
  EXPECT_EQ(Merged(g, 4, 2), (Range{2, 2, 4, 2}));
}

// A grid shown offscreen, its pending view updates done.
struct ShownGrid {
  FlexGrid g;
  ShownGrid() {
    g.resize(600, 400);
    g.show();
    settle();
  }
  void settle() { QApplication::processEvents(); }
  QTableView* view() { return g.View(); }
  QWidget* editor() { return g.findChild<QWidget*>("flexGridEditor"); }
  void key(QWidget* to, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
  }
  void click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    settle();
    const QRect rect = view()->visualRect(view()->model()->index(row, col));
    const QPointF at = rect.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, mods);
    QApplication::sendEvent(view()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(view()->viewport(), &release);
  }
};

TEST(FlexGridView, TheViewShowsMergedHeadersHiddenRowsAndSizes) {
  ShownGrid s;
  HeaderGrid(s.g);
  s.g.SetMergeCells(flexMergeFixedOnly);
  s.g.SetColWidth(2, 1500);
  s.g.SetColHidden(6, true);
  s.g.SetRowHeight(3, 600);
  s.g.SetRowHidden(4, true);
  s.settle();
  QTableView* v = s.view();
  ASSERT_EQ(v->model()->rowCount(), 5);
  EXPECT_EQ(v->columnSpan(0, 1), 2);
  EXPECT_EQ(v->rowSpan(0, 3), 2);
  EXPECT_EQ(v->rowSpan(0, 4), 2);
  EXPECT_EQ(v->columnSpan(0, 4), 2);
  EXPECT_EQ(v->columnWidth(2), 100);
  EXPECT_TRUE(v->isColumnHidden(6));
  EXPECT_EQ(v->rowHeight(3), 40);
  EXPECT_TRUE(v->isRowHidden(4));
  // a header text that changes splits the merge at the next refresh
  s.g.SetTextMatrix(0, 2, "其他");
  s.settle();
  EXPECT_EQ(v->columnSpan(0, 1), 1);
}

// A sheet of 200,000 columns (a wide CSV in the import window) is laid out in moments: each
// column's width was set on every view, each setting costing all the columns, some 30 s here.
// A hidden column shown again gets its width.
TEST(FlexGridView, ManyColumnsAreLaidOutAndChangesReachTheView) {
  ShownGrid s;
  s.settle();
  s.g.SetRedraw(false);
  s.g.SetFixedCols(1);
  s.g.SetRows(2);
  s.g.SetCols(200000);
  for (int c = 0; c < s.g.Cols(); ++c) s.g.SetColWidth(c, c % 2 ? 900 : 1200);
  s.g.SetColHidden(7, true);
  s.g.SetRedraw(true);
  s.settle();
  QTableView* v = s.view();
  EXPECT_EQ(v->columnWidth(199998), 80);
  EXPECT_EQ(v->columnWidth(199999), 60);
  EXPECT_TRUE(v->isColumnHidden(7));
  s.g.SetColHidden(7, false);
  s.g.SetColWidth(8, 1500);
  s.settle();
  EXPECT_FALSE(v->isColumnHidden(7));
  EXPECT_EQ(v->columnWidth(7), 60);
  EXPECT_EQ(v->columnWidth(8), 100);
}

// The last column or row brought into view where the rest leaves room after it: the view
// scrolls by pixels and stops at the end, short of the left column (top row) the grid aimed
// for. A cell's position is where the view shows it, so that what is laid over the cell (a
// date editor) covers it and a click at it lands in it.
TEST(FlexGridView, CellPositionsAreWhereTheViewShowsTheCells) {
  ShownGrid s;
  s.g.resize(300, 200);
  s.g.SetRows(30);
  s.g.SetCols(8);
  s.g.SetFixedCols(1);
  s.g.SetFrozenCols(1);
  s.g.SetRowHeightMin(300);
  for (int c = 0; c < s.g.Cols(); ++c) s.g.SetColWidth(c, c < 2 ? 600 : 1100);
  s.settle();
  QTableView* v = s.view();
  const QPoint origin = v->viewport()->mapTo(&s.g, QPoint(0, 0));
  const struct {
    int row, col;
  } cells[] = {{1, 7}, {29, 7}, {29, 2}, {1, 2}, {15, 5}};
  for (const auto& c : cells) {
    s.g.ShowCell(c.row, c.col);
    s.settle();
    const QRect shown = v->visualRect(v->model()->index(c.row, c.col)).translated(origin);
    EXPECT_EQ(FlexGrid::TwipsToPixels(s.g.Cell(flexcpLeft, c.row, c.col).toInt()), shown.left())
        << c.row << "," << c.col;
    EXPECT_EQ(FlexGrid::TwipsToPixels(s.g.Cell(flexcpTop, c.row, c.col).toInt()), shown.top())
        << c.row << "," << c.col;
  }
  // A frozen column stays where it is, however far the rest scrolled.
  EXPECT_EQ(FlexGrid::TwipsToPixels(s.g.Cell(flexcpLeft, 15, 1).toInt()), origin.x() + 40);
}

TEST(FlexGridView, RedrawOffHoldsTheViewUntilItIsOnAgain) {
  ShownGrid s;
  s.g.SetRows(1);
  s.settle();
  s.g.SetRedraw(false);
  QList<QStringList> rows;
  for (int i = 0; i < 500; ++i) rows << QStringList{QString::number(i + 1), "x"};
  s.g.AddRows(rows);
  s.settle();
  EXPECT_EQ(s.view()->model()->rowCount(), 1);
  s.g.SetRedraw(true);  // at once, without waiting for the event loop
  EXPECT_EQ(s.view()->model()->rowCount(), 501);
}

TEST(FlexGridView, CollapsedNodesHideTheirRowsInTheView) {
  ShownGrid s;
  s.g.SetRows(1);
  s.g.SetCols(3);
  s.g.SetOutlineCol(1);
  s.g.SetOutlineBar(flexOutlineBarCompleteLeaf);
  s.g.AddRows({{"", "A"}, {"", "A1"}, {"", "B"}});
  for (int r : {1, 2, 3}) s.g.SetIsSubtotal(r, true);
  s.g.SetRowOutlineLevel(2, 1);
  s.g.SetIsCollapsed(1, flexOutlineCollapsed);
  s.settle();
  EXPECT_TRUE(s.view()->isRowHidden(2));
  EXPECT_FALSE(s.view()->isRowHidden(3));
  s.g.SetIsCollapsed(1, flexOutlineExpanded);
  s.settle();
  EXPECT_FALSE(s.view()->isRowHidden(2));
}

TEST(FlexGridView, TheEditorCommitsOnEnterAndCancelsOnEscape) {
  ShownGrid s;
  s.g.SetRows(3);
  s.g.SetCols(3);
  s.g.SetTextMatrix(1, 1, "old");
  s.g.SetEditable(flexEDKbdMouse);
  std::vector<int> keys;
  int afterEdits = 0;
  QObject::connect(&s.g, &FlexGrid::KeyPress, [&](int& k) { keys.push_back(k); });
  QObject::connect(&s.g, &FlexGrid::AfterEdit, [&](int, int) { ++afterEdits; });
  s.g.Select(1, 1);
  ASSERT_TRUE(s.g.EditCell());
  auto* edit = qobject_cast<QLineEdit*>(s.editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "old");
  edit->setText("typed");
  EXPECT_EQ(s.g.EditText(), "typed");
  s.key(edit, Qt::Key_Return, "\r");
  s.settle();
  EXPECT_EQ(s.g.TextMatrix(1, 1), "typed");
  EXPECT_FALSE(s.g.IsEditing());
  EXPECT_EQ(afterEdits, 1);
  EXPECT_EQ(keys, std::vector<int>{13});  // Enter goes on to the grid's key handlers
  EXPECT_EQ(s.editor(), nullptr);

  ASSERT_TRUE(s.g.EditCell());
  auto* again = qobject_cast<QLineEdit*>(s.editor());
  ASSERT_NE(again, nullptr);
  again->setText("dropped");
  s.key(again, Qt::Key_Escape, "\x1b");
  s.settle();
  EXPECT_EQ(s.g.TextMatrix(1, 1), "typed");
  EXPECT_EQ(afterEdits, 1);
}

TEST(FlexGridView, AnOpenEditorSurvivesRowsAddedAbove) {
  // The view's reset for the new row takes the editor down; the edit and its text stay.
  ShownGrid s;
  s.g.SetRows(3);
  s.g.SetCols(3);
  s.g.SetTextMatrix(2, 1, "old");
  s.g.Select(2, 1);
  ASSERT_TRUE(s.g.EditCell());
  qobject_cast<QLineEdit*>(s.editor())->setText("half typed");
  s.g.AddItem("\tinserted", 1);
  s.settle();
  ASSERT_TRUE(s.g.IsEditing());
  EXPECT_EQ(s.g.EditRow(), 3);
  auto* edit = qobject_cast<QLineEdit*>(s.editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "half typed");
  EXPECT_TRUE(s.g.FinishEditing());
  EXPECT_EQ(s.g.TextMatrix(3, 1), "half typed");
  EXPECT_EQ(s.g.TextMatrix(1, 1), "inserted");
}

TEST(FlexGridView, ADropDownListEditsWithItsEntries) {
  ShownGrid s;
  s.g.SetRows(2);
  s.g.SetCols(2);
  s.g.SetTextMatrix(1, 1, "4");
  s.g.SetColComboList(1, "#1;左对齐|#4;居中|#7;右对齐");
  s.g.Select(1, 1);
  ASSERT_TRUE(s.g.EditCell());
  auto* combo = qobject_cast<QComboBox*>(s.editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), "居中");
  combo->setCurrentIndex(2);
  EXPECT_TRUE(s.g.FinishEditing());
  EXPECT_EQ(s.g.TextMatrix(1, 1), "7");
  // a value the list does not hold survives an edit in which nothing was picked
  s.g.SetTextMatrix(1, 1, "9");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last editor is gone
  ASSERT_TRUE(s.g.EditCell());
  combo = qobject_cast<QComboBox*>(s.editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(s.g.FinishEditing());
  EXPECT_EQ(s.g.TextMatrix(1, 1), "9");
}

TEST(FlexGridView, TypingIntoTheGridStartsAnEditUnlessAHandlerTakesTheKey) {
  ShownGrid s;
  s.g.SetRows(3);
  s.g.SetCols(3);
  s.g.SetEditable(flexEDKbdMouse);
  s.g.Select(2, 2);
  bool swallow = true;
  QObject::connect(&s.g, &FlexGrid::KeyPress, [&](int& k) {
    if (swallow) k = 0;
  });
  s.key(s.view(), Qt::Key_A, "a");
  EXPECT_FALSE(s.g.IsEditing());
  swallow = false;
  s.key(s.view(), Qt::Key_A, "a");
  ASSERT_TRUE(s.g.IsEditing());
  EXPECT_EQ(s.g.EditText(), "a");
  EXPECT_TRUE(s.g.FinishEditing());
  EXPECT_EQ(s.g.TextMatrix(2, 2), "a");
  // arrows move the current cell
  s.key(s.view(), Qt::Key_Up);
  EXPECT_EQ(s.g.Row(), 1);
  s.key(s.view(), Qt::Key_Left);
  EXPECT_EQ(s.g.Col(), 1);
}

// A handler that opens its own editor over the cell instead of the grid's (a date editor) gets
// the key that opened the edit as the first of what is typed; the handlers know it was a key.
// An edit opened otherwise, or refused without an editor of its own, hands no key on.
TEST(FlexGridView, TheKeyThatOpensAHandlersOwnEditorIsItsFirstKey) {
  ShownGrid s;
  s.g.SetRows(3);
  s.g.SetCols(3);
  s.g.SetEditable(flexEDKbdMouse);
  auto* own = new QLineEdit(&s.g);
  own->hide();
  bool ownEditor = true;
  QStringList opening;
  QObject::connect(&s.g, &FlexGrid::BeforeEdit, [&](int, int, bool&) { opening << s.g.EditOpeningKey(); });
  QObject::connect(&s.g, &FlexGrid::StartEdit, [&](int, int, bool& cancel) {
    opening << s.g.EditOpeningKey();
    cancel = true;
    if (!ownEditor) return;
    own->clear();
    own->show();
    own->setFocus();
  });
  s.g.Select(1, 1);
  s.view()->setFocus();
  s.key(s.view(), Qt::Key_1, "1");
  EXPECT_FALSE(s.g.IsEditing());
  EXPECT_EQ(own->text(), "1");
  for (const QString typed : {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("0")})
    s.key(own, Qt::Key(typed.at(0).unicode()), typed);
  EXPECT_EQ(own->text(), "1990");
  EXPECT_EQ(opening, (QStringList{"1", "1"}));
  EXPECT_EQ(s.g.EditOpeningKey(), QString());

  // Opened by F2, nothing is handed on and the handlers hear of no key.
  own->hide();
  s.view()->setFocus();
  opening.clear();
  s.key(s.view(), Qt::Key_F2);
  EXPECT_EQ(own->text(), QString());
  EXPECT_EQ(opening, (QStringList{"", ""}));

  // Refused without an editor of its own: the key goes nowhere.
  ownEditor = false;
  own->hide();
  own->setText("kept");
  s.view()->setFocus();
  s.key(s.view(), Qt::Key_5, "5");
  EXPECT_EQ(own->text(), "kept");
  EXPECT_FALSE(s.g.IsEditing());
}

TEST(FlexGridView, ClicksMoveTheCurrentCellAndTickCheckBoxes) {
  ShownGrid s;
  s.g.SetRows(4);
  s.g.SetCols(3);
  s.g.SetColDataType(2, flexDTBoolean);
  s.g.SetTextMatrix(2, 2, "False");
  s.g.SetEditable(flexEDKbdMouse);
  int clicks = 0;
  QObject::connect(&s.g, &FlexGrid::Click, [&] { ++clicks; });
  s.click(3, 1);
  EXPECT_EQ(s.g.Row(), 3);
  EXPECT_EQ(s.g.Col(), 1);
  EXPECT_EQ(s.g.MouseRow(), 3);
  EXPECT_EQ(clicks, 1);
  s.click(2, 2);
  EXPECT_EQ(s.g.TextMatrix(2, 2), "True");
  // a read-only grid only moves
  s.g.SetEditable(flexEDNone);
  s.click(2, 2);
  EXPECT_EQ(s.g.TextMatrix(2, 2), "True");
}

TEST(FlexGridView, ClickingTheOutlineButtonTogglesTheNode) {
  ShownGrid s;
  s.g.SetRows(1);
  s.g.SetCols(2);
  s.g.SetColWidth(1, 3000);
  s.g.SetOutlineCol(1);
  s.g.SetOutlineBar(flexOutlineBarCompleteLeaf);
  s.g.AddRows({{"", "A"}, {"", "A1"}});
  s.g.SetIsSubtotal(1, true);
  s.g.SetIsSubtotal(2, true);
  s.g.SetRowOutlineLevel(2, 1);
  std::vector<int> states;
  QObject::connect(&s.g, &FlexGrid::AfterCollapse, [&](int, int state) { states.push_back(state); });
  s.settle();
  const QRect cell = s.view()->visualRect(s.view()->model()->index(1, 1));
  const QPointF at(cell.left() + 2 + 4, cell.center().y());  // the button at the node's indent
  QMouseEvent press(QEvent::MouseButtonPress, at, s.view()->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(s.view()->viewport(), &press);
  EXPECT_EQ(states, std::vector<int>{flexOutlineCollapsed});
  EXPECT_TRUE(s.g.RowHidden(2));
}

TEST(FlexGridView, AMouseDownHandlerMayReloadTheGrid) {
  ShownGrid s;
  s.g.SetRows(10);
  s.g.SetCols(3);
  s.g.SetOutlineBar(flexOutlineBarCompleteLeaf);
  s.g.SetEditable(flexEDKbdMouse);
  int downs = 0;
  QObject::connect(&s.g, &FlexGrid::BeforeMouseDown, [&](int, int, double, double, bool&) { s.g.SetRows(2); });
  QObject::connect(&s.g, &FlexGrid::MouseDown, [&](int, int, double, double) { ++downs; });
  s.click(8, 2);
  EXPECT_EQ(s.g.Rows(), 2);
  EXPECT_EQ(s.g.Row(), 1);
  EXPECT_EQ(downs, 1);
}

}  // namespace flexview

namespace flexview {

// A dialog that holds a grid whose view has the keyboard focus is deleted: the focus leaves
// the view while the grid goes, and nothing may reach the grid's freed parts on the way (run
// under AddressSanitizer this fails as a heap use after free when the order is wrong).
TEST(FlexGridLifetime, DeletingADialogWithAFocusedGridIsClean) {
  for (const bool editing : {false, true}) {
    auto* dlg = new QDialog;
    auto* grid = new FlexGrid(dlg);
    grid->SetCols(3);
    grid->SetRows(4);
    grid->SetTextMatrix(1, 1, QStringLiteral("a"));
    grid->SetEditable(flexEDKbdMouse);
    dlg->resize(300, 200);
    dlg->show();
    QApplication::setActiveWindow(dlg);
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->View()->hasFocus());
    if (editing) {
      grid->SetRow(1);
      grid->SetCol(1);
      grid->EditCell();
    }
    QCoreApplication::processEvents();
    delete dlg;
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
  }
}

}  // namespace flexview

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace flexview {

// A grid on a page the user has not opened yet (another page of a stack) and one in a collapsed
// pane: each shows its cells, takes clicks and keeps its place in the tab order once the user
// reaches it, and takes the room in its page it would have taken from the start.
TEST(FlexGridShown, AGridOnAPageOpenedLaterShowsItsCellsAndKeepsItsTabPlace) {
  QWidget window;
  window.resize(500, 400);
  auto* outer = new QVBoxLayout(&window);
  auto* stack = new QStackedWidget;
  outer->addWidget(stack);
  stack->addWidget(new QWidget);
  // The page twice: its grid's view made at once (as a grid shown from the start has it) and
  // made when the page is first shown.
  struct Page {
    QWidget* page = new QWidget;
    QLineEdit* before = new QLineEdit;
    FlexGrid* grid = new FlexGrid;
    QLineEdit* after = new QLineEdit;
  };
  Page early, late;
  for (Page* p : {&early, &late}) {
    auto* box = new QVBoxLayout(p->page);
    box->addWidget(p->before);
    box->addWidget(p->grid);
    box->addWidget(p->after);
    p->grid->SetRows(4);
    p->grid->SetCols(3);
    p->grid->SetTextMatrix(2, 1, QStringLiteral("乙"));
    stack->addWidget(p->page);
  }
  early.grid->View();
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  EXPECT_TRUE(late.grid->findChildren<QTableView*>().isEmpty());  // nothing made for a page not shown

  for (Page* p : {&early, &late}) {
    stack->setCurrentWidget(p->page);
    QApplication::processEvents();
    ASSERT_FALSE(p->grid->findChildren<QTableView*>().isEmpty());
    EXPECT_TRUE(p->grid->View()->isVisible());
    EXPECT_EQ(p->grid->View()->geometry(), p->grid->rect());
    // the cell a click lands on is the cell shown there
    QTableView* v = p->grid->View();
    const QPointF at = v->visualRect(v->model()->index(2, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, v->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &press);
    EXPECT_EQ(p->grid->Row(), 2);
    EXPECT_EQ(p->grid->Text(), QStringLiteral("乙"));
    // Tab goes from the box before the grid into it, and from the grid on to the box after it.
    auto tab = [] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(QApplication::focusWidget(), &press);
    };
    p->before->setFocus();
    QApplication::processEvents();
    tab();
    EXPECT_TRUE(v->hasFocus());
    tab();
    EXPECT_TRUE(p->after->hasFocus());
  }
  EXPECT_EQ(late.grid->geometry(), early.grid->geometry());
  EXPECT_EQ(late.grid->sizeHint(), early.grid->sizeHint());
  EXPECT_EQ(late.grid->minimumSizeHint(), early.grid->minimumSizeHint());
}

TEST(FlexGridShown, AGridInACollapsedPaneShowsItsCellsWhenThePaneOpens) {
  QSplitter split(Qt::Vertical);
  auto* top = new FlexGrid;
  auto* bottom = new FlexGrid;
  split.addWidget(top);
  split.addWidget(bottom);
  split.setSizes({1, 0});
  bottom->SetRows(2);
  bottom->SetCols(3);
  bottom->SetTextMatrix(1, 2, QStringLiteral("合计"));
  split.resize(400, 300);
  split.show();
  QApplication::processEvents();
  ASSERT_EQ(bottom->height(), 0);
  split.setSizes({200, 100});
  QApplication::processEvents();
  ASSERT_GT(bottom->height(), 0);
  QTableView* v = bottom->View();
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->geometry(), bottom->rect());
  EXPECT_EQ(v->model()->index(1, 2).data().toString(), QStringLiteral("合计"));
  EXPECT_TRUE(v->visualRect(v->model()->index(1, 2)).intersects(v->viewport()->rect()));
}

}  // namespace flexview

namespace flexview {

// The header row and the fixed column stay in place over cells scrolled under them, whether the
// user scrolls the list or the program brings a row into view: a click where the header shows
// lands on the header, at the top and before any scroll as after it.
TEST(FlexGridShown, TheHeaderStaysOverScrolledCells) {
  for (const bool byUser : {true, false}) {
    ShownGrid s;
    s.g.resize(300, 200);
    s.g.SetCols(6);
    s.g.SetFixedCols(1);
    s.g.SetRows(1);
    s.g.SetRowTexts(0, {"", "姓名", "部门", "年龄", "电话", "备注"});
    QList<QStringList> rows;
    for (int i = 1; i <= 80; ++i) rows << QStringList{QString::number(i), QStringLiteral("员工%1").arg(i), "", "", "", ""};
    s.g.AddRows(rows);
    for (int c = 0; c < s.g.Cols(); ++c) s.g.SetColWidth(c, 1500);
    s.settle();
    // Where the header's 姓名 and the first row's number show, in the grid.
    const QPoint header(FlexGrid::TwipsToPixels(s.g.Cell(flexcpLeft, 0, 1).toInt()) + 5,
                        FlexGrid::TwipsToPixels(s.g.Cell(flexcpTop, 0, 1).toInt()) + 5);
    const QPoint number(FlexGrid::TwipsToPixels(s.g.Cell(flexcpLeft, 1, 0).toInt()) + 5,
                        FlexGrid::TwipsToPixels(s.g.Cell(flexcpTop, 1, 0).toInt()) + 5);
    auto clickAt = [&](const QPoint& at) {
      QWidget* w = s.g.childAt(at);
      ASSERT_NE(w, nullptr);
      const QPointF local = w->mapFrom(&s.g, at);
      QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(w, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(w, &release);
      s.settle();
    };
    clickAt(header);
    EXPECT_EQ(s.g.MouseRow(), 0);
    EXPECT_EQ(s.g.MouseCol(), 1);
    if (byUser) {
      s.view()->verticalScrollBar()->setValue(s.view()->verticalScrollBar()->maximum() / 2);
      s.view()->horizontalScrollBar()->setValue(s.view()->horizontalScrollBar()->maximum());
    } else {
      s.g.SetTopRow(40);
      s.g.SetLeftCol(4);
    }
    s.settle();
    ASSERT_GT(s.g.TopRow(), 20) << byUser;
    clickAt(header);
    EXPECT_EQ(s.g.MouseRow(), 0) << byUser;
    EXPECT_EQ(s.g.MouseCol(), s.g.LeftCol()) << byUser;
    // the fixed column's number is that of the row shown beside it (the user's scroll may leave
    // the top row partly under the header)
    clickAt(number);
    EXPECT_EQ(s.g.MouseCol(), 0) << byUser;
    EXPECT_GE(s.g.MouseRow(), s.g.TopRow()) << byUser;
    EXPECT_LE(s.g.MouseRow(), s.g.TopRow() + 1) << byUser;
  }
}

}  // namespace flexview
namespace flexview {

// Under the program's style sheet, which colours every item view, the parts that stay in place
// over scrolled cells keep the grid's own background, as the cells' view does.
TEST(FlexGridShown, TheFixedPartsKeepTheGridsBackgroundUnderAStyleSheet) {
  struct SheetGuard {
    QString before = qApp->styleSheet();
    ~SheetGuard() { qApp->setStyleSheet(before); }
  } guard;
  qApp->setStyleSheet(QStringLiteral("QAbstractItemView { background-color: white; }"));
  ShownGrid s;
  s.g.resize(300, 200);
  s.g.SetCols(6);
  s.g.SetFixedCols(1);
  s.g.SetFrozenCols(1);
  s.g.SetRows(3);
  for (int c = 0; c < s.g.Cols(); ++c) s.g.SetColWidth(c, 1500);
  s.g.SetBackColorBkg(0x808080);
  s.settle();
  s.g.SetLeftCol(4);
  s.settle();
  const QList<QTableView*> views = s.g.findChildren<QTableView*>();
  ASSERT_EQ(views.size(), 4);  // the cells' view and the three laid over it
  for (QTableView* v : views) {
    EXPECT_TRUE(v->isVisible()) << v->geometry().width();
    EXPECT_EQ(v->viewport()->palette().color(QPalette::Base), QColor(0x80, 0x80, 0x80));
  }
}

}  // namespace flexview
