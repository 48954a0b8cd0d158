// The pickers in the cells of the input dialog's grids, their context menus and the row
// pictures of the panel's grid fields, worked through the shown dialog.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "approval/mdlInputPagesPick.h"
#include "fields_click/ClickFixture.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridOper.h"
#include "approval/dlgExec.h"
#include "system/mdlObjectPick.h"
#include "support/InputPagesFixture.h"

namespace {

// An empty QVariant yields a null QImage, so callers test isNull() for a cell without a picture.
// The pixmap is converted because QImage compares by content, whereas QPixmap offers no such
// comparison.
QImage PictureOf(FlexGrid* g, int row, int col) {
  const QVariant v = g->Cell(flexcpPicture, row, col);
  return v.isNull() ? QImage() : v.value<QPixmap>().toImage();
}

// Built on the first call, not as a global, because a QPixmap may only be created once the
// application object exists. Being static, it is drawn once and shared by the tests.
const QImage& Raised() {
  static const QImage img = mdlInputPagesPick::CellButtonPicture(false).toImage();
  return img;
}
const QImage& Pressed() {
  static const QImage img = mdlInputPagesPick::CellButtonPicture(true).toImage();
  return img;
}

}  // namespace

// Fixture for tests that work a shown input dialog. The helpers row(), col(), picks(), popup() and
// choose() go through dlg, so they may only be used while the dialog is open and dlg is set. An
// answer for a modal dialog has to be queued before the press or menu command that opens it.
class PagePickTest : public InputPagesTest {
 protected:
  PagePickTest() {
    mdlDoc::SetRecordPickerFactory([this] { return std::make_unique<ClickRecordPicker>(pickerSetUp); });
  }
  // The installed factory captures this fixture, so it is taken out again before the fixture dies;
  // otherwise a later picker would write into a destroyed object.
  ~PagePickTest() override { mdlDoc::SetRecordPickerFactory({}); }

  // A new bill whose page grid has the given text columns and `rows` empty data rows; fill
  // works the shown dialog, which is cancelled afterwards.
  void withPage(const QStringList& cols, int rows, const Fill& fill) {
    // The same key list is passed twice, so a test finds its columns under the names it gave to
    // withPage.
    defineBill(0, cols, cols);
    openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
      dlg = d;
      d->resize(1200, 900);
      // SetRows counts the header rows too, so the fixed rows are added to the number of data rows
      // wanted.
      d->grdPage->SetRows(d->grdPage->FixedRows() + rows);
      // Lets the new size and rows take effect before fill works out cell positions from the
      // visible layout.
      QApplication::processEvents();
      fill(d);
      d->CancelInput();
    });
    // The dialog is finished here, so the pointer is cleared to keep the helpers from reaching a
    // closed dialog.
    dlg = nullptr;
  }

  // Answers the next user picker by picking the names, one after another.
  void picks(const QStringList& names) {
    // The handler runs later, when the picker opens, so names is captured by value. The mode has
    // to be read inside it, because it is back to 0 once the picker has closed. Each name reaches
    // the cell through SetControlText while the picker is open, which is why returning Rejected
    // loses no pick.
    modal.answerDialog(QStringLiteral("frmPicker"), [this, names](QDialog*) {
      seenMode = dlg->mlngSelUserMode;
      for (const QString& n : names) dlg->SetControlText(n, n, 0);
      return int(QDialog::Rejected);
    });
  }

  // A mouse press (and release) over a cell of a shown grid: in its left part, or within the
  // cell button's width at its right edge.
  static void press(FlexGrid* g, int row, int col, bool atRightEdge, Qt::MouseButton button = Qt::LeftButton) {
    // Only data rows are scrolled into view; header rows lie in the fixed part.
    if (row >= g->FixedRows()) g->ShowCell(row, col);
    QApplication::processEvents();
    QTableView* v = g->View();
    // visualRect gives viewport coordinates, which is why the events below go to the viewport and
    // not to the view itself. A hidden or scrolled-out cell gives an empty rectangle. The
    // assertion then leaves only this helper, and the calling test runs on with its failure
    // recorded.
    const QRect rect = v->visualRect(v->model()->index(row, col));
    ASSERT_FALSE(rect.isEmpty()) << row << "," << col;
    // Three pixels inside the chosen edge: a cell starting at x 100 and 80 wide has its right edge
    // at 179, so the press lands at 103 or at 176.
    const QPointF at(atRightEdge ? rect.right() - 3 : rect.left() + 3, rect.center().y());
    const QPointF global = v->viewport()->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    // sendEvent delivers synchronously: a picker opened by the press is answered and closed before
    // the release is built and sent.
    QApplication::sendEvent(v->viewport(), &down);
    // On a release the set of buttons still held is empty, while the button that caused the event
    // is still named.
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &up);
  }

  // The entries of the context menu shown last, as "ID caption".
  QStringList menuEntries() {
    QStringList out;
    // Without a popup the list stays empty, so a comparison with expected entries fails instead of
    // crashing.
    if (QMenu* m = popup())
      for (QAction* a : m->actions()) out << QString::number(a->property("CmdID").toInt()) + ' ' + a->text();
    return out;
  }
  // Found by object name among the dialog's direct children, so a test can make an old menu
  // invisible to this lookup by clearing its name.
  QMenu* popup() { return dlg->findChild<QMenu*>(QStringLiteral("Popup"), Qt::FindDirectChildrenOnly); }
  void choose(int id) {
    QMenu* m = popup();
    ASSERT_TRUE(m);
    // The loop ends with the first matching entry, so the menu is not touched again after its
    // command has run. The failure below is reached only if no entry carries the ID.
    for (QAction* a : m->actions())
      if (a->property("CmdID").toInt() == id) return a->trigger();
    ADD_FAILURE() << "no entry " << id;
  }

  // Data rows count from 1: with one header row, row(1) is grid row 1 and row(2) is grid row 2.
  int row(int dataRow) const { return dlg->grdPage->FixedRows() + dataRow - 1; }
  int col(const char* key) const { return dlg->grdPage->ColIndex(QString::fromLatin1(key)); }

  dlgInputEx* dlg = nullptr;
  // Starts at -1, which differs from the idle mode 0, so a picker that never opened is noticed.
  qint32 seenMode = -1;
  QStringList pickerSetUp;  // how the user pickers were set up
};

TEST_F(PagePickTest, AUserListCellOpensThePickerFromItsButtonOnly) {
  withPage({QStringLiteral("Name"), QStringLiteral("UserListSee")}, 2, [&](dlgInputEx* d) {
    FlexGrid* g = d->grdPage;
    ASSERT_TRUE(g->isVisible());
    const int c = col("UserListSee");
    // The driver's list keeps growing, so the checks compare against a count taken beforehand.
    const size_t start = modal.shown().size();

    // The left part of the cell only raises the button.
    press(g, row(2), c, false);
    EXPECT_EQ(modal.shown().size(), start);
    EXPECT_EQ(PictureOf(g, row(2), c), Raised());
    // The current field is kept in lower case, although the column key is spelt UserListSee.
    EXPECT_EQ(d->mstrCurField, QStringLiteral("userlistsee"));
    EXPECT_EQ(g->Row(), row(2));

    // The button opens the picker; while it is open the button is down.
    QImage during;
    // The pressed picture exists only while the picker is open, so it is copied in the handler and
    // compared after the press returns.
    modal.answerDialog(QStringLiteral("frmPicker"), [&](QDialog*) {
      seenMode = d->mlngSelUserMode;
      during = PictureOf(g, row(1), c);
      d->SetControlText(QStringLiteral("A"), QStringLiteral("A"), 1);
      d->SetControlText(QStringLiteral("B"), QStringLiteral("B"), 2);
      return int(QDialog::Rejected);
    });
    press(g, row(1), c, true);
    // The user list, several picks in one go.
    EXPECT_EQ(pickerSetUp, QStringList({"InitEx 533 DBTblList", "Mul 1"}));
    EXPECT_EQ(seenMode, 1);
    EXPECT_EQ(during, Pressed());
    EXPECT_EQ(g->TextMatrix(row(1), c), QStringLiteral("A,B"));
    EXPECT_TRUE(PictureOf(g, row(1), c).isNull());
    EXPECT_EQ(d->mlngSelUserMode, 0);
    // The raised button of the other row stays until its own button is pressed.
    EXPECT_EQ(PictureOf(g, row(2), c), Raised());

    // A header cell and a cell of another column open nothing.
    const size_t before = modal.shown().size();
    // Row 0 is the header, and the Name column has no picker; both are pressed at the right edge,
    // where a button would be.
    press(g, 0, c, true);
    press(g, row(1), col("Name"), true);
    EXPECT_EQ(modal.shown().size(), before);
    EXPECT_EQ(g->TextMatrix(row(1), c), QStringLiteral("A,B"));
  });
}

TEST_F(PagePickTest, PickedNamesJoinTheListOnceEach) {
  const struct {
    const char* key;
    const char* start;
    QStringList picked;
    const char* result;
  } cases[] = {
      {"UserListSee", "A,B", {"C"}, "A,B,C"},
      {"UserListPerm", "", {"C"}, "C"},
      {"AuthManList", "A", {"C", "C"}, "A,C"},
      // A name inside a longer one is no entry of the list.
      {"UserListPerm", "AB", {"A"}, "AB,A"},
  };
  // Each case opens its own dialog. For AuthManList, start "A" takes the first C as "A,C" and the
  // second C changes nothing. For start "AB", picking A must compare whole entries: a plain
  // substring search would find A in "AB" and drop it.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key + std::string(" ") + k.start);
    withPage({QString::fromLatin1(k.key)}, 1, [&](dlgInputEx* d) {
      const int c = d->grdPage->ColIndex(QString::fromLatin1(k.key));
      d->grdPage->SetTextMatrix(row(1), c, QString::fromLatin1(k.start));
      picks(k.picked);
      press(d->grdPage, row(1), c, true);
      EXPECT_EQ(d->grdPage->TextMatrix(row(1), c), QString::fromLatin1(k.result));
    });
  }
}

TEST_F(PagePickTest, AFailingPickerStillEndsTheUserMode) {
  withPage({QStringLiteral("UserListSee")}, 1, [&](dlgInputEx* d) {
    const int c = col("UserListSee");
    // The return type is spelt out because the body has no return statement from which int could
    // be deduced. The pick comes before the error, so it must survive in the cell although the
    // picker fails.
    modal.answerDialog(QStringLiteral("frmPicker"), [&](QDialog*) -> int {
      d->SetControlText(QStringLiteral("A"), QStringLiteral("A"), 1);
      RaiseError(VbErr::ObjectNotSet, QStringLiteral("picker failed"));
    });
    press(d->grdPage, row(1), c, true);
    EXPECT_EQ(d->mlngSelUserMode, 0);
    EXPECT_EQ(d->grdPage->TextMatrix(row(1), c), QStringLiteral("A"));
    EXPECT_TRUE(PictureOf(d->grdPage, row(1), c).isNull());
  });
  // The error is caught and logged by the grid's mouse handler, so it does not leave the press,
  // and mode and button picture are still reset.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("grdPage_BeforeMouseDown"));
  EXPECT_EQ(errors.back().number, VbErr::ObjectNotSet);
}

TEST_F(PagePickTest, ACheckListCellTakesTheDecidedListAndItsOutcome) {
  // Two undecided items. In the second case both fail, and NoPass collects each name followed by a
  // space, giving "A B ".
  const QString list = QStringLiteral(R"([{"Name":"A","Result":""},{"Name":"B","Result":""}])");
  const struct {
    const char* a;
    const char* b;
    bool ok;
    const char* result;
    const char* noPass;
  } cases[] = {
      {"通过", "通过", true, "通过", ""},
      {"不通过", "不通过", true, "不通过", "A B "},
      {"通过", "通过", false, "old", "old"},  // cancelled: nothing changes
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.a) + k.b + (k.ok ? " ok" : " cancel"));
    withPage({QStringLiteral("ExecCont"), QStringLiteral("Result"), QStringLiteral("NoPass")}, 1,
             [&](dlgInputEx* d) {
               FlexGrid* g = d->grdPage;
               g->SetTextMatrix(row(1), col("ExecCont"), list);
               g->SetTextMatrix(row(1), col("Result"), QStringLiteral("old"));
               g->SetTextMatrix(row(1), col("NoPass"), QStringLiteral("old"));
               modal.answerDialog(QStringLiteral("dlgExec"), [&](QDialog* shown) {
                 auto* exec = dynamic_cast<dlgExec*>(shown);
                 EXPECT_TRUE(exec);
                 if (!exec) return int(QDialog::Rejected);
                 FlexGrid* items = exec->grdPage;
                 const int r = items->ColIndex(QStringLiteral("Result"));
                 // The first item sits directly below the header rows, the second one row further
                 // down.
                 items->SetTextMatrix(items->FixedRows(), r, QString::fromUtf8(k.a));
                 items->SetTextMatrix(items->FixedRows() + 1, r, QString::fromUtf8(k.b));
                 (k.ok ? exec->cmdOK : exec->cmdCancel)->click();
                 // Hands back the result the clicked button set, so the caller can tell OK from
                 // cancel.
                 return exec->result();
               });
               press(g, row(1), col("ExecCont"), true);
               EXPECT_EQ(g->TextMatrix(row(1), col("Result")), QString::fromUtf8(k.result));
               EXPECT_EQ(g->TextMatrix(row(1), col("NoPass")), QString::fromUtf8(k.noPass));
               const QString cellText = g->TextMatrix(row(1), col("ExecCont"));
               // After OK the cell text is checked by a fragment only, since the list is written
               // anew; after cancelling it must equal the old text exactly.
               if (k.ok)
                 EXPECT_TRUE(cellText.contains(QStringLiteral(R"("Name":"A","Result":")") + QString::fromUtf8(k.a)))
                     << cellText.toStdString();
               else
                 EXPECT_EQ(cellText, list);
             });
  }
}

TEST_F(PagePickTest, ACheckListRowWithoutAnOutcomeColumnStillTakesTheRest) {
  withPage({QStringLiteral("ExecCont"), QStringLiteral("NoPass")}, 1, [&](dlgInputEx* d) {
    FlexGrid* g = d->grdPage;
    // The only item is left undecided, and after OK it still counts as not passed, hence the
    // expected "A ".
    g->SetTextMatrix(row(1), col("ExecCont"), QStringLiteral(R"([{"Name":"A","Result":""}])"));
    modal.answerDialog(QStringLiteral("dlgExec"), [&](QDialog* shown) {
      auto* exec = static_cast<dlgExec*>(shown);
      exec->cmdOK->click();
      return exec->result();
    });
    press(g, row(1), col("ExecCont"), true);
    EXPECT_EQ(g->TextMatrix(row(1), col("NoPass")), QStringLiteral("A "));
    EXPECT_TRUE(g->TextMatrix(row(1), col("ExecCont")).contains(QStringLiteral("\"Name\":\"A\"")));
  });
  // Searches all records, so other logged errors do not matter; the context names the column that
  // could not be found.
  const bool logged = std::any_of(errors.begin(), errors.end(), [](const ErrorRecord& e) {
    return e.procedure == QStringLiteral("grdPage_BeforeMouseDown") && e.context == QStringLiteral("Result");
  });
  EXPECT_TRUE(logged);
}

TEST_F(PagePickTest, EachGridOffersItsOwnMenuAndTheEntriesRunTheirCommands) {
  withPage({QStringLiteral("Name")}, 1, [&](dlgInputEx* d) {
    press(d->grdPage, row(1), col("Name"), false, Qt::RightButton);
    EXPECT_EQ(menuEntries(), QStringList({"1124 插入", "1126 删除", "3 显示隐藏列"}));
    // Changed while the dialog is open: the second right click shows the extra entry, so the menu
    // is put together at each click.
    d->mlngGridType = 5036;
    press(d->grdPage, row(1), col("Name"), false, Qt::RightButton);
    EXPECT_EQ(menuEntries(), QStringList({"1124 插入", "1126 删除", "3 显示隐藏列", "-4 自动盘点资产"}));

    // The column settings of each grid, by its own grid type.
    QList<qint32> types;
    // The answer is reusable because two settings dialogs follow, one for the page grid and one
    // for the step grid; types gathers both in that order.
    modal.answerDialog(QStringLiteral("dlgGridSet"), [&](QDialog* shown) {
      types << static_cast<dlgGridSet*>(shown)->EditedGridType();
      return int(QDialog::Rejected);
    }).reusable();
    choose(3);
    // The step grid's signal is emitted directly, with 2 standing for the right button, so no cell
    // has to be visible.
    emit d->grdAuth->MouseDown(2, 0, 0, 0);
    EXPECT_EQ(menuEntries(), QStringList({"4 显示隐藏列"}));
    choose(4);
    EXPECT_EQ(types, QList<qint32>({kLineType, 95}));

    // A left click shows no menu.
    popup()->setObjectName(QString());
    // The old menu has lost its object name just before, so popup() could only find one newly made
    // by this click.
    press(d->grdPage, row(1), col("Name"), false);
    EXPECT_FALSE(popup());
  });
}

// The panel's grid fields: rows with the operation column's pictures, as the panel loads them.
class PanelGridTest : public PagePickTest {
 protected:
  // Builds a grid with one header row and one fixed column, fills it with one row per name and
  // then adds the operation column. By index the grids lie 150 pixels apart and are 140 high, so
  // they do not overlap.
  FlexGrid* panelGrid(dlgInputEx* d, int index, const QStringList& names) {
    FlexGrid* g = d->GridMain(index);
    g->SetRows(1);
    g->SetCols(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetColKey(1, QStringLiteral("Name"));
    // Editing is allowed on the grid itself, so the check that clicks open no editor does not pass
    // merely because the grid is read-only.
    g->SetEditable(flexEDKbdMouse);
    QStringList items;
    // Names a and b become [{"Name":"a"},{"Name":"b"}]. They are inserted without escaping, so a
    // name must not contain quotes or backslashes.
    for (const QString& n : names) items << QStringLiteral("{\"Name\":\"%1\"}").arg(n);
    mdlGridEx::LoadGridByJson(g, QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']'));
    mdlGridEx::GridAddOperMoveCol(g);
    g->setGeometry(0, index * 150, 500, 140);
    g->show();
    QApplication::processEvents();
    return g;
  }
  static QStringList names(FlexGrid* g) {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QStringLiteral("Name")));
    return out;
  }
  // Looks up the key in the given panel grid, whereas col() always asks the page grid.
  static int opCol(FlexGrid* g, const char* key) { return g->ColIndex(QString::fromLatin1(key)); }
};

TEST_F(PanelGridTest, RowPicturesMoveAndDeleteRowsAndNoClickStartsAnEdit) {
  withPage({QStringLiteral("Name")}, 0, [&](dlgInputEx* d) {
    FlexGrid* g = panelGrid(d, 0, {"a", "b", "c"});
    FlexGrid* other = panelGrid(d, 1, {"x", "y"});

    // With the header in row 0, row 2 holds b. Moving it up gives b, a, c; row 2 is then a, and
    // moving that down gives b, c, a, which leaves a in row 3 for the deletion.
    press(g, 2, opCol(g, "moveup"), false);
    EXPECT_EQ(names(g), QStringList({"b", "a", "c"}));
    press(g, 2, opCol(g, "movedown"), false);
    EXPECT_EQ(names(g), QStringList({"b", "c", "a"}));

    // The delete picture works on its own grid, also after a right click on another one.
    press(other, 1, 1, false, Qt::RightButton);
    EXPECT_EQ(d->mintGridMainIndex, 1);
    // Matched by its beginning only, because the message goes on with the rows to be deleted.
    modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
    press(g, 3, opCol(g, "delete"), false);
    EXPECT_EQ(names(g), QStringList({"b", "c"}));
    EXPECT_EQ(names(other), QStringList({"x", "y"}));

    // Clicking a cell twice makes its row current but never opens an editor.
    press(g, 1, opCol(g, "Name"), false);
    press(g, 1, opCol(g, "Name"), false);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_FALSE(g->IsEditing());
  });
}

TEST_F(PanelGridTest, TheMenuDeleteRemovesTheSelectedRowsOfTheGridRightClicked) {
  defineBill();
  // The stored line L1 is there to show at the end that deleting panel rows leaves the bill's own
  // lines alone.
  storeBill(5, QStringLiteral("B005"), {{{QStringLiteral("Code"), QStringLiteral("L1")}}});
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    // This test opens a stored bill without withPage, so it sets and clears dlg itself.
    dlg = d;
    FlexGrid* first = panelGrid(d, 0, {"a", "b"});
    FlexGrid* second = panelGrid(d, 1, {"x", "y", "z"});
    // Selects rows 2 to 3, that is y and z; the right click falls inside the selection and must
    // keep both rows.
    second->Select(2, 1, 3, 1);
    press(second, 2, 1, false, Qt::RightButton);
    EXPECT_EQ(menuEntries(), QStringList({"5 删除"}));
    modal.answer(QStringLiteral("删除下列行："), vbNo, ModalDriver::Contains);
    choose(5);
    EXPECT_EQ(names(second), QStringList({"x", "y", "z"}));
    // Selected again, so the second attempt does not depend on what the refused deletion left
    // selected.
    second->Select(2, 1, 3, 1);
    modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
    choose(5);
    EXPECT_EQ(names(second), QStringList({"x"}));
    EXPECT_EQ(names(first), QStringList({"a", "b"}));
    d->CancelInput();
  });
  dlg = nullptr;
  EXPECT_EQ(rows(QStringLiteral("Select Code From T_BillLine")), QStringList({"L1"}));
}

TEST_F(PagePickTest, TheApproverCellOfTheStepGridCollectsPickedUsers) {
  withPage({QStringLiteral("Name")}, 0, [&](dlgInputEx* d) {
    FlexGrid* g = d->grdAuth;
    g->SetRows(2);
    g->SetCols(3);
    g->SetFixedRows(1);
    g->SetColKey(1, QStringLiteral("AuthManList"));
    g->SetColKey(2, QStringLiteral("AuthNote"));
    g->SetTextMatrix(1, 1, QStringLiteral("A"));

    // Only the approver lists get the ellipsis button.
    g->Select(1, 2);
    ASSERT_TRUE(g->EditCell());
    EXPECT_TRUE(g->ColComboList(2).isEmpty());
    g->FinishEditing(true);

    g->Select(1, 1);
    // The column's combo list is read only after editing has begun on the cell.
    ASSERT_TRUE(g->EditCell());
    EXPECT_EQ(g->ColComboList(1), QStringLiteral("..."));
    // Starting from "A", B is appended, A is already listed and C follows, so the order is A, B,
    // C.
    picks({"B", "A", "C"});
    g->PressCellButton();
    // The step grid's approver cell uses mode 3, while the page grid's user list used mode 1.
    EXPECT_EQ(seenMode, 3);
    EXPECT_EQ(d->mlngSelUserMode, 0);
    // An editor still open could hold text not yet in the cell, so it is closed before the cell is
    // read.
    if (g->IsEditing()) g->FinishEditing();
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("A,B,C"));
    // A picked user never becomes a page row.
    EXPECT_EQ(dataRows(d), 0);
  });
}
