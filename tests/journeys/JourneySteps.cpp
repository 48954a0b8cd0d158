/*
 * Builds the longer steps of a journey out of the basic clicks and key presses: managing users and
 * their rights, opening partner, bill and report windows, filling bill grids, and exporting
 * previews. A dialog runs inside the click that opens it, so its answer is handed to the
 * ModalDriver before that click; where one dialog opens another, the inner answer is armed
 * beforehand or inside the outer handler. Steps pass on what they reached as a window, a row or a
 * flag, with null, -1 or false when the way there broke off. The SQL texts fill the data file with
 * records whose codes, names and amounts have to agree with each other.
 */
#include "journeys/JourneySteps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <vector>

#include "journeys/Journey.h"
#include "support/GridRows.h"
#include "rights/dlgAddUser.h"
#include "admin/dlgPerm.h"
#include "billwindow/dlgOrder.h"
#include "finder/dlgRelOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/popParms.h"
#include "input/dlgInputEx.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "reports/frmReport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"

namespace journey {

// The login answer is armed first because the menu entry opens the login window and comes back
// only after it has been dealt with.
void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user, const QString& password) {
  answerLogin(modal, user, password);
  chooseMenu(mainWindow, {QStringLiteral("文件"), QStringLiteral("切换用户")});
}

// The whole text is rebuilt around the user's name, including the two carriage returns between the
// sentences, so that a comparison with the shown message can be exact.
QString rightsDenial(const QString& user) {
  return QStringLiteral("用户") + user + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r") +
         QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// The dialog's handler runs during the last click, when the button opens dlgAddUser. The name is
// captured by value, so the handler does not depend on the caller's string.
void addUser(ModalDriver& modal, dlgPerm* perm, const QString& name) {
  EXPECT_TRUE(clickTreeItem(perm->treeUser, QStringLiteral("Admin")));
  modal.answerDialog(QStringLiteral("dlgAddUser"), [name](QDialog* a) {
    auto* add = static_cast<dlgAddUser*>(a);
    typeInto(add->txtUserName, name);
    click(add->cmdOK);
    return a->result();
  });
  clickToolButton(perm->tbrTop, QStringLiteral("增加用户"));
}

// The user is left with the single right R1 on the one item; the result is that item's row, or -1
// when the rights list does not show it.
int addViewOnlyUser(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId) {
  return addUserWithRights(modal, perm, name, msgId, {QStringLiteral("R1")});
}

// Wraps the one item into a list of one and takes its row out again; the -1 in value() also covers
// an empty result.
int addUserWithRights(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId,
                      const QStringList& rights) {
  return addUserWithItemRights(modal, perm, name, {{msgId, rights}}).value(0, -1);
}

// Gives one row per entry of itemRights, in the same order, so a caller can match them by
// position. The rights become stored only through 保存, and the window is left with 退出 afterwards.
QList<int> addUserWithItemRights(ModalDriver& modal, dlgPerm* perm, const QString& name,
                                 const QList<QPair<QString, QStringList>>& itemRights) {
  addUser(modal, perm, name);
  EXPECT_TRUE(clickTreeItem(perm->treeUser, name));
  // A new user may do everything by default: all is cleared, then the rights ticked.
  clickToolButton(perm->tblSel, QStringLiteral("全清"));
  QList<int> rows;
  // An item is found by its id in column 0, below the fixed rows. An id that is not listed keeps
  // row at -1: nothing is ticked for it, no failure is raised here, and the caller sees the -1 in
  // the result.
  for (const auto& [msgId, rights] : itemRights) {
    int row = -1;
    for (int r = perm->grdPage->FixedRows(); r < perm->grdPage->Rows(); ++r)
      if (perm->grdPage->TextMatrix(r, 0) == msgId) row = r;
    if (row > 0)
      for (const QString& right : rights) clickGridCell(perm->grdPage, row, perm->grdPage->ColIndex(right));
    rows << row;
  }
  // Saving confirms with this message, so its answer has to wait before 保存 is clicked.
  modal.answer(QStringLiteral("已经成功保存！"), vbOK);
  clickToolButton(perm->tblSel, QStringLiteral("保存"));
  clickToolButton(perm->tblSel, QStringLiteral("退出"));
  return rows;
}

// Passing no widget makes QTest send the key to whatever holds the keyboard at that moment. The
// target is looked up anew for each character, and settle() runs in between, so when one key opens
// an editor or moves the focus, the next character lands in the new place. For "1" a real key
// click is sent; for "１" an event with the text but no known key.
void typeAtFocus(const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80 && ch.isPrint()) {
      QTest::keyClick(static_cast<QWidget*>(nullptr), ch.toLatin1());
    } else {
      // A character no key of the keyboard gives (a full-width digit), as an input method hands
      // it over.
      QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    settle();
  }
}

void pressAtFocus(int key) {
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key));
  settle();
}

// The assertion leaves only this function, so a caller goes on after a missing ZZState field. It
// works here because the function returns void; helpers with a result use EXPECT or ADD_FAILURE
// and return early instead.
void chooseEmploymentState(ControlItems* items, const QString& state) {
  ControlItem* item = items ? items->GetItem(QStringLiteral("ZZState")) : nullptr;
  ASSERT_TRUE(item && item->cmbBox);
  QComboBox* box = item->cmbBox;
  click(box);
  // The click that gives the box the focus may also have opened its list. pickComboItem opens the
  // list itself, so an open one is closed first; otherwise its click would meet the popup instead
  // of the box.
  if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_TRUE(pickComboItem(box, state));
  EXPECT_EQ(box->currentText(), state);
}

void expectInsideScreen(QWidget* window) {
  ASSERT_TRUE(window);
  QWidget* top = window->window();
  // Pending layout and move events have to run before the geometry is read, or the check would
  // measure a position the window is about to leave.
  settle();
  const QScreen* screen = top->screen();
  ASSERT_TRUE(screen);
  // The available area leaves out space the desktop reserves, such as a task bar, and the frame
  // below includes the title bar, so a window whose title lies off the screen fails even if its
  // contents fit.
  const QRect area = screen->availableGeometry();
  const QRect frame = top->frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << top->objectName().toStdString() << " at " << frame.x() << "," << frame.y()
                                    << " " << frame.width() << "x" << frame.height() << " on a screen area of "
                                    << area.width() << "x" << area.height();
}

// The last click opens the input dialog, whose print menu opens the preview, so the two handlers
// run nested inside that click. Both capture by reference, which relies on the windows appearing
// before this function returns. The design callback does its work on the open preview; its closing
// result is then passed on.
void designReportFrom(ModalDriver& modal, frmDocument* w, const std::function<void(frmPreview*)>& design) {
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* rpt = qobject_cast<frmPreview*>(d);
    if (!rpt) return int(QDialog::Rejected);
    design(rpt);
    return rpt->result();
  });
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    chooseFromButtonMenu(dlg->tbrTop, QStringLiteral("Print"), QStringLiteral("报表设置"));
    // The input dialog was opened only to reach the report settings, so it is left with 取消 and not
    // confirmed.
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));
}

QStringList shownRows(FlexGrid* grid) { return testgrid::ShownRows(grid); }

bool clickModuleLine(QWidget* mainWindow, const QString& caption) {
  QWidget* pane = findByName(mainWindow, QStringLiteral("paneDoc"));
  EXPECT_TRUE(pane);
  QAbstractButton* line = pane ? buttonByText(pane, caption) : nullptr;
  EXPECT_TRUE(line) << caption.toStdString();
  if (!line) return false;
  click(line);
  return true;
}

// Takes the first tab with the text. The result is true only if that tab is the current one after
// the click, so a page that refuses to change gives false, as does an unknown text. No test
// failure is raised for either; callers add their own message.
bool clickTab(QTabBar* bar, const QString& text) {
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i) == text) {
      // A tab beyond the bar's width is brought into sight with the bar's arrow buttons, as a
      // person does.
      for (int step = 0; step < bar->count() && !bar->rect().contains(bar->tabRect(i)); ++step) {
        // The direction is worked out again at each step because an arrow click shifts the tab
        // rectangles. With a bar ending at x = 299 and a tab ending at 430, the right arrow is
        // clicked; a tab cut off at the left takes the left arrow. The step count is bounded by
        // the number of tabs, so a tab wider than the bar cannot loop forever.
        const bool right = bar->tabRect(i).right() > bar->rect().right();
        QToolButton* arrow = nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
          if (b->isVisible() && b->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow)) arrow = b;
        if (!arrow) break;
        click(arrow);
      }
      clickAt(bar, bar->tabRect(i).center());
      return bar->currentIndex() == i;
    }
  return false;
}

// Compares the text's width in the cell widget's font with the column's width less the margins: a
// column of 80 pixels has room for 76, so a text of 76 passes and one of 77 does not. A cell
// without a widget counts as not shown.
bool cellShownWhole(FlexGrid* grid, int row, int col) {
  const GridSpot spot = gridCell(grid, row, col);
  if (!spot.widget) return false;
  // The grid paints a cell's text 2 pixels in from either edge.
  const int room = FlexGrid::TwipsToPixels(grid->ColWidth(col)) - 4;
  return QFontMetrics(spot.widget->font()).horizontalAdvance(grid->TextMatrix(row, col)) <= room;
}

// Customers are reached through their line in the navigation pane, other partner modules through
// the 操作 menu. The returned window has the partner's row clicked, so callers can go straight to
// the pages that belong to it; nullptr means a step on the way failed.
frmDocument* choosePartner(QWidget* mainWindow, const QString& module, const QString& nameCaption,
                           const QString& partner) {
  if (module == QStringLiteral("客户管理")) {
    QWidget* pane = findByName(mainWindow, QStringLiteral("paneDoc"));
    QAbstractButton* line = pane ? buttonByText(pane, module) : nullptr;
    if (!line) {
      ADD_FAILURE() << "no line " << module.toStdString() << " in the navigation pane";
      return nullptr;
    }
    click(line);
  } else if (!chooseMenu(mainWindow, {QStringLiteral("操作"), module})) {
    return nullptr;
  }
  auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  if (!partners) {
    ADD_FAILURE() << "no partners' window after " << module.toStdString();
    return nullptr;
  }
  frmDocument* w = partners->Doc();
  // The list is switched to the group 所有 before the search, so the partner is not missed because
  // another group was highlighted.
  if (!clickTreeItem(w->treeGroup, QStringLiteral("所有"))) return nullptr;
  const int row = gridRow(w->grdPage, nameCaption, partner);
  if (row < 0) {
    ADD_FAILURE() << "no partner " << partner.toStdString();
    return nullptr;
  }
  clickGridCell(w->grdPage, row, gridCol(w->grdPage, nameCaption));
  return w;
}

// A missing row gives a null value and so 0, which cannot be told apart from a stored amount of 0.
double storedStock(const QString& dataFile, const char* warehouse, const char* code) {
  return fileValue(dataFile, QStringLiteral("Select Amount From JXC_CKCJB Where CKName='%1' And CLCode='%2'")
                                 .arg(QString::fromUtf8(warehouse), QString::fromUtf8(code)))
      .toDouble();
}

dlgCustomer* openBillList(QWidget* mainWindow, const QString& entry) {
  if (!chooseMenu(mainWindow, {QStringLiteral("操作"), entry})) return nullptr;
  // Several dlgCustomer windows may be up at once, since bill lists and partner lists share the
  // class. The window is therefore picked by a title containing the menu entry, and not by its
  // class alone.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* list = qobject_cast<dlgCustomer*>(w); list && list->isVisible() && list->windowTitle().contains(entry))
      return list;
  ADD_FAILURE() << "no list window " << entry.toStdString();
  return nullptr;
}

// Gives the window only when the vendor's page really came to the front, so a caller may use
// grdProp as that page's list without checking the tab again.
frmDocument* openVendorPage(QWidget* mainWindow, const QString& vendor, const QString& page) {
  if (!chooseMenu(mainWindow, {QStringLiteral("操作"), QStringLiteral("供应商管理")})) return nullptr;
  auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  EXPECT_TRUE(vendors) << "no vendors window";
  if (!vendors) return nullptr;
  frmDocument* w = vendors->Doc();
  if (!clickTreeItem(w->treeGroup, QStringLiteral("所有"))) return nullptr;
  const QString nameCaption = QStringLiteral("供应商名称");
  clickGridCell(w->grdPage, gridRow(w->grdPage, nameCaption, vendor), gridCol(w->grdPage, nameCaption));
  const bool shown = clickTab(w->TabPropEx, page);
  EXPECT_TRUE(shown) << "no page " << page.toStdString();
  return shown ? w : nullptr;
}

frmDocument* customerBillPage(QWidget* mainWindow, const QString& customer, const QString& page) {
  frmDocument* w = choosePartner(mainWindow, QStringLiteral("客户管理"), QStringLiteral("客户名称"), customer);
  if (!w) return nullptr;
  if (!clickTab(w->TabPropEx, page)) {
    ADD_FAILURE() << "no page " << page.toStdString();
    return nullptr;
  }
  return w;
}

// Checks the type and the header panel together, so a caller that gets a pointer may use
// CtrlItems() without a further test.
dlgOrder* billWindow(QDialog* d) {
  auto* bill = qobject_cast<dlgOrder*>(d);
  if (!bill || !bill->CtrlItems()) ADD_FAILURE() << "no bill window with a header panel";
  return bill && bill->CtrlItems() ? bill : nullptr;
}

// The dates go to the three deliveries in order, each stored at midnight: 2024-05-02 becomes
// '2024-05-02 00:00:00'. 星光商贸 has the first two, 100 and 40, together 140; 远东贸易 has the third, 80.
// ObjID and CustomerCode repeat the customer's ID and Code, so they have to change together.
QStringList customersWithDeliveries(const QDate& first, const QDate& second, const QDate& third) {
  const QString day = QStringLiteral("yyyy-MM-dd 00:00:00");
  return {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸'), "
                         "(2, 1, 'KH0002', '远东贸易')"),
          QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                         "InOutType, FlagE, FlagF, CheckFlag, TotalPrice, YSFMoney, YTMoney, YUSFK, BillMan, BillDate) "
                         "Values (1, 41, 1, 'XSCK0001', '销售出库单', '星光商贸', 'KH0001', -1, 0, 0, 1, 100, 0, 0, 0, "
                         "'Admin', '%1'), "
                         "(2, 41, 1, 'XSCK0002', '销售出库单', '星光商贸', 'KH0001', -1, 0, 0, 1, 40, 0, 0, 0, "
                         "'Admin', '%2'), "
                         "(3, 41, 2, 'XSCK0003', '销售出库单', '远东贸易', 'KH0002', -1, 0, 0, 1, 80, 0, 0, 0, "
                         "'Admin', '%3')")
              .arg(first.toString(day), second.toString(day), third.toString(day))};
}

// One click on Add runs the whole receipt: the bill window's handler arms the picker's, opens it,
// and then works on the lines it brought back. What was seen at each stage is kept in the result,
// so after an early stop the caller can tell from the empty fields how far it got.
ReceiptSeen addReceipt(ModalDriver& modal, frmDocument* page,
                       std::initializer_list<std::pair<const char*, const char*>> billAmounts) {
  ReceiptSeen seen;
  const std::vector<std::pair<const char*, const char*>> bills(billAmounts);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    // Armed inside the bill's handler, since the picker opens from the bill's own relorder button
    // below.
    modal.answerDialog(QStringLiteral("dlgRelOrder"), [&](QDialog* p) {
      auto* picker = qobject_cast<dlgRelOrder*>(p);
      if (!picker) return 0;
      seen.listed = gridColumn(picker->grdPage, QStringLiteral("单据编号"));
      const int col = gridCol(picker->grdPage, QStringLiteral("单据编号"));
      bool first = true;
      for (const auto& [code, amount] : bills) {
        const int row = gridRow(picker->grdPage, QStringLiteral("单据编号"), QString::fromUtf8(code));
        // A code the picker does not list ends the picking before 确定, so no bill is taken over;
        // the codes it did show are already in seen.listed.
        if (row < 0) return 0;
        // A plain click starts a new selection, so only the first bill gets one. The others are
        // clicked with Ctrl held to add to it: for XSCK0001 and XSCK0002 a second plain click
        // would leave just XSCK0002 marked.
        if (first) {
          clickGridCell(picker->grdPage, row, col);
        } else {
          const GridSpot spot = gridCell(picker->grdPage, row, col);
          if (!seenOrFail(spot.widget, spot.pos)) return 0;
          QTest::mouseClick(spot.widget, Qt::LeftButton, Qt::ControlModifier, spot.pos);
          settle();
        }
        first = false;
      }
      clickToolButton(picker->tbrPropEx, QStringLiteral("确定"));
      clickToolButton(picker->tbrPropEx, QStringLiteral("取消"));
      return 0;
    });
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    FlexGrid* fees = bill->grdPage();
    // Read before the amounts are typed, so it shows which bills the picker handed over. The rows
    // are then found by bill code, because the grid's order need not be the order of billAmounts.
    seen.feeBills = gridColumn(fees, QStringLiteral("源单编号"));
    for (const auto& [code, amount] : bills)
      typeCells(fees, gridRow(fees, QStringLiteral("源单编号"), QString::fromUtf8(code)), {{"本次结算", amount}});
    // Read back from the grid after typing, so it holds what the cells kept, which may differ from
    // the text that was typed.
    seen.feeAmounts = gridColumn(fees, QStringLiteral("本次结算"));
    // The bill window of a partner's page saves with 确定 and hands the receipt to the page.
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    seen.saved = clickWindowToolButton(bill, QStringLiteral("确定"));
    return 0;
  });
  EXPECT_TRUE(clickToolButton(page->tbrPropEx, QStringLiteral("Add")));
  return seen;
}

// A missing bill, panel or item gives nullptr without a test failure, so that callers can treat a
// field as optional.
QWidget* headerField(dlgOrder* bill, const char* name) {
  ControlItem* it = bill && bill->CtrlItems() ? bill->CtrlItems()->GetItem(QLatin1String(name)) : nullptr;
  return it ? it->mCtrl.data() : nullptr;
}

// Meant for a grid that has no lines yet: the click goes 60 pixels below the middle of the 商品编码
// title, for example from (45, 10) to (45, 70), where a filled grid would have a row.
bool insertFirstLine(FlexGrid* grid) {
  const GridSpot title = gridCell(grid, 0, gridCol(grid, QStringLiteral("商品编码")));
  if (!title.widget) {
    ADD_FAILURE() << "no title cell 商品编码";
    return false;
  }
  // The empty area under the titles, in whichever of the grid's views lies there.
  clickInGrid(grid, title.widget->mapTo(grid, title.pos) + QPoint(0, 60));
  // The click may have given the focus to one of the grid's inner views, so the key goes to the
  // widget that holds it now.
  pressKey(focused(grid), Qt::Key_Insert);
  return true;
}

// Handles three kinds of field: a plain edit is typed into, a combo box listing the warehouse is
// picked from, and another combo box is typed into.
void chooseWarehouse(QWidget* field, const QString& warehouse) {
  auto* combo = qobject_cast<QComboBox*>(field);
  if (!combo) {
    typeInto(field, warehouse);
    return;
  }
  // The list fills when the field first takes the focus: a click into it, then the warehouse
  // picked from its list.
  click(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
  // Asked only after the click above; before it the list could still be empty and a listed
  // warehouse would wrongly be typed.
  if (combo->findText(warehouse) >= 0) {
    pickComboItem(combo, warehouse);
    return;
  }
  // A field that takes typing and does not list the warehouse.
  typeInto(field, warehouse);
}

// The bills and stock rows of the other SQL texts refer to a warehouse by its name, so 一号仓 must be
// spelled the same there.
QString warehouses() {
  return QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (1, 1, '01', '一号仓'), (2, 2, '02', '二号仓')");
}

// Header fields the bill does not have are skipped. The grid comes back with its first line
// inserted and ready for pickFirstLine, or nullptr when the line could not be made.
FlexGrid* startDelivery(dlgOrder* bill, const QString& customer, const QString& warehouse) {
  if (QWidget* field = headerField(bill, "Customer")) typeInto(field, customer);
  if (QWidget* field = headerField(bill, "OutCK")) chooseWarehouse(field, warehouse);
  FlexGrid* grid = bill->grdPage();
  return insertFirstLine(grid) ? grid : nullptr;
}

// Stock-taking keeps its warehouse in InCK, where a delivery uses OutCK.
FlexGrid* startStockTaking(dlgOrder* bill, const QString& warehouse) {
  chooseWarehouse(headerField(bill, "InCK"), warehouse);
  FlexGrid* grid = bill->grdPage();
  return insertFirstLine(grid) ? grid : nullptr;
}

// The button sits at the cell's right edge, so the click goes 4 pixels inside it. In a column 100
// pixels wide the middle is at 50 and half the width is 50, which puts the click at 50 + 46 = 96.
// The point is mapped to the grid because the button may belong to another widget than the cell.
void clickCellButton(FlexGrid* grid, int row, const QString& caption) {
  const int col = gridCol(grid, caption);
  ASSERT_GE(col, 0) << caption.toStdString();
  const GridSpot middle = gridCell(grid, row, col);
  ASSERT_TRUE(middle.widget);
  const int halfWidth = FlexGrid::TwipsToPixels(grid->ColWidth(col)) / 2;
  clickInGrid(grid, middle.widget->mapTo(grid, middle.pos) + QPoint(halfWidth - 4, 0));
}

// FixedRows() is the index of the first row below the titles. The goods are chosen before the
// cells are typed, so the typed values are the last word on that line.
void pickFirstLine(ModalDriver& modal, FlexGrid* grid, const QString& goodsName,
                   std::initializer_list<std::pair<const char*, const char*>> cells) {
  answerGoodsPopup(modal, goodsName);
  clickCellButton(grid, grid->FixedRows(), QStringLiteral("商品编码"));
  typeCells(grid, grid->FixedRows(), cells);
}

// The handler runs after this function has returned, when the pop-up opens. The name is therefore
// captured by value, and a title pointer must stay valid until then; it may be left null when the
// heading is of no interest.
void answerGoodsPopup(ModalDriver& modal, const QString& goodsName, QString* title) {
  modal.answerDialog(QStringLiteral("popParms"), [goodsName, title](QDialog* d) {
    auto* pop = static_cast<popParms*>(d);
    if (title) *title = pop->lblTil->text();
    clickTreeItem(pop->treeGroup, QStringLiteral("所有"));
    const int row = gridRow(pop->grdPage, QStringLiteral("名称"), goodsName);
    if (row < 0) {
      ADD_FAILURE() << "no " << goodsName.toStdString() << " in the pop-up";
      return 0;
    }
    // The double click both chooses the goods and ends the pop-up, which is why the dialog's
    // result is read only afterwards.
    doubleClickGridCell(pop->grdPage, row, gridCol(pop->grdPage, QStringLiteral("名称")));
    return d->result();
  });
}

// The focus is looked up separately for press and release. If the press moves it to the next cell
// or field, the release arrives there, as it does with a real keyboard, and a reaction to a stray
// release shows up.
void pressEnter(QWidget* within) {
  QTest::keyPress(focused(within), Qt::Key_Return);
  settle();
  QTest::keyRelease(focused(within), Qt::Key_Return);
  settle();
}

// F2 opens the cell's editor and moves the focus into it, so the focus is asked for again before
// typing. The closing Enter commits the text before the next cell is clicked.
void typeCells(FlexGrid* grid, int row, std::initializer_list<std::pair<const char*, const char*>> cells) {
  for (const auto& [caption, text] : cells) {
    clickGridCell(grid, row, gridCol(grid, QString::fromUtf8(caption)));
    pressKey(focused(grid), Qt::Key_F2);
    typeInto(focused(grid), QString::fromUtf8(text), true);
  }
}

// False with no failure of its own when the menu or a usable entry is missing, so a journey can
// also check that an entry is hidden or disabled. The menu is then still open.
bool chooseFromCellMenu(QWidget* window, FlexGrid* grid, int row, int col, const QString& entry) {
  const GridSpot spot = gridCell(grid, row, col);
  if (!spot.widget || !seenOrFail(spot.widget, spot.pos)) return false;
  QTest::mouseClick(spot.widget, Qt::RightButton, Qt::NoModifier, spot.pos);
  settle();
  QMenu* menu = nullptr;
  // The window can hold several menus named Popup, including hidden ones, so the visible one is
  // taken.
  for (QMenu* m : window->findChildren<QMenu*>(QStringLiteral("Popup")))
    if (m->isVisible()) menu = m;
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    if (a->text() != entry || !a->isVisible() || !a->isEnabled()) continue;
    clickAt(menu, menu->actionGeometry(a).center());
    settle();
    return true;
  }
  return false;
}

// The rule is reusable: it answers OK to each message starting with the prefix and appends the
// text in the order shown. The list is written to later, so it must live as long as messages can
// still come.
void collectMessages(ModalDriver& modal, const QString& prefix, QStringList* seen) {
  modal
      .on(
          prefix, [prefix](const ModalRequest& r) { return r.text.startsWith(prefix); },
          [seen](const ModalRequest& r) {
            *seen << r.text;
            ModalAnswer a;
            a.result = vbOK;
            return a;
          })
      .reusable();
}

frmReport* openStatsEntry(QWidget* mainWindow, const QString& group, const QString& entry) {
  EXPECT_TRUE(clickWindowToolButton(mainWindow, QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  EXPECT_NE(stats, nullptr);
  if (!stats) return nullptr;
  // The group is clicked before the entry is looked up, and if the group is missing the entry is
  // not tried.
  const bool opened = clickTreeItem(stats->treeGroup, group) && clickTreeItem(stats->treeGroup, entry);
  EXPECT_TRUE(opened) << group.toStdString() << " → " << entry.toStdString();
  return opened ? stats : nullptr;
}

// The result only says that the file exists after printing, so pdf should name a file that was not
// there before.
bool printStatsToPdf(ModalDriver& modal, frmReport* stats, const QString& pdf) {
  exportNextPreviewToPdf(modal, pdf);
  EXPECT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("打印")));
  return QFileInfo::exists(pdf);
}

// Focus by Tab starts the edit at its first section, and the digits then run on from section to
// section without separators: 2024-05-06 10:00:00 is typed as 20240506100000. The edit has to show
// year, month, day, hour, minute and second in that order.
void typeDateTime(QDateTimeEdit* edit, const QDateTime& at) {
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(edit, at.toString(QStringLiteral("yyyyMMddHHmmss")));
  settle();
}

// Arms the answer and returns; the export happens when the next preview opens. The path is copied
// for that reason, while the driver is held by reference and has to outlive the preview.
void exportNextPreviewToPdf(ModalDriver& modal, const QString& pdf) {
  modal.answerDialog(QStringLiteral("frmPreview"), [&modal, pdf](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    if (!preview) return int(QDialog::Rejected);
    // The file question comes up while 导出PDF is being clicked, so its answer is armed just before.
    modal.answerFile(QString(), pdf);
    clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
}

// The bill lines below use these codes and prices: 10 螺丝 make 30 at the sale price of 3 and 20 at
// the cost price of 2.
QString screwAndNutGoods() {
  return QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                        "(9001, 'LS01', '螺丝', '个', 2, 3), (9002, 'LM01', '螺母', '个', 1, 2)");
}

// The records are written before the vendors' window opens, so its lists already find them when
// they load. The row belongs to grdProp; a failure gives a null window and -1.
std::pair<frmDocument*, int> openStoredReceipt(QWidget* mainWindow, const QString& dataFile) {
  execFile(dataFile, storedReceipt());
  frmDocument* w = openVendorPage(mainWindow, QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  if (!w) return {nullptr, -1};
  const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("CGSH0001"));
  // Covers both a bill that is not found, -1, and a hit among the title rows.
  if (row < w->grdProp->FixedRows()) {
    ADD_FAILURE() << "CGSH0001 is not listed";
    return {nullptr, -1};
  }
  return {w, row};
}

// The figures belong together: 50 螺丝 received at 2 make 100, 10 delivered at 3 make 30, and 50 -
// 10 leaves the stock of 40. Changing an amount means changing its line total, the bill's total
// and the stock row too. The lines hang on their bills by BillCode.
QStringList customerWithADelivery() {
  return {screwAndNutGoods(), warehouses(),
          QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸')"),
          QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                         "InCK, OutCK, InOutType, FlagE, FlagF, CheckFlag, TotalPrice, BillMan, BillDate) Values "
                         "(1, 41, 1, 'XSCK0001', '销售出库单', '星光商贸', 'KH0001', '', '一号仓', -1, 0, 0, 0, 30, "
                         "'Admin', '2024-05-02 00:00:00'), "
                         "(2, 31, 0, 'CGSH0001', '采购收货单', '', '', '一号仓', '', 1, 0, 0, 0, 100, "
                         "'Admin', '2024-05-01 00:00:00')"),
          QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, "
                         "OrderNo, Price, SumP, EditFlag) Values (1, 'XSCK0001', 'LS01', '螺丝', '个', 10, -1, "
                         "'一号仓', 1, 3, 30, 0), (2, 'CGSH0001', 'LS01', '螺丝', '个', 50, 1, '一号仓', 1, 2, 100, 0)"),
          QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 40)")};
}

// The two lines, 10 at 2 and 20 at 1, come to 20 each and so to the bill's total of 40; the stock
// rows hold the same 10 and 20, as if this receipt were the only movement.
QStringList storedReceipt() {
  return {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
          screwAndNutGoods(),
          QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, Vender, CustomerCode, "
                         "ObjID, FlagE, CheckFlag, TotalPrice, TotalSumHK, BillMan, BillDate) Values (1, 'CGSH0001', 31, "
                         "'采购收货单', 1, '一号仓', '华南五金', 'GYS0001', 1, 0, 0, 40, 40, 'Admin', '2024-05-06 10:00:00')"),
          QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                         "OriginPrice, Agio, CJPrice, Price, SumP, EditFlag) Values "
                         "(1, 'CGSH0001', 'LS01', '螺丝', '个', 10, 1, '一号仓', 1, 2, 1, 2, 2, 20, 0), "
                         "(2, 'CGSH0001', 'LM01', '螺母', '个', 20, 1, '一号仓', 2, 1, 1, 1, 1, 20, 0)"),
          QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 10), "
                         "(2, '一号仓', 'LM01', 20)")};
}

}  // namespace journey
