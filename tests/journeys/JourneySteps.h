#pragma once
// Steps several journeys share: the user switched through the login window, a user added in
// the rights window, keys typed where the keyboard focus is, and the check that a window
// lies on the screen.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class FlexGrid;
class ModalDriver;
class QDialog;
class QTabBar;
class QWidget;
class dlgCustomer;
class dlgOrder;
class dlgPerm;
class frmDocument;
class frmPreview;
class frmReport;
class QDate;
class QDateTime;
class QDateTimeEdit;

class ControlItems;

namespace journey {

// 文件 → 切换用户, answered in the login window with the user's name and password.
void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user,
                const QString& password = QString());

// The message a refused operation shows the user.
QString rightsDenial(const QString& user);

// In the open rights window: a new user under Admin, named in the add-user dialog.
void addUser(ModalDriver& modal, dlgPerm* perm, const QString& name);

// In the open rights window: a new user who may only view the records of the rights item (all
// cleared, then the item's view ticked), saved, and the window left. The item's row in the
// rights grid (-1 when the grid has none).
int addViewOnlyUser(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId);

// As addViewOnlyUser, with the rights of the item's columns (keys "R1" view, "R2" add, "R3"
// edit ...) ticked.
int addUserWithRights(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId,
                      const QStringList& rights);

// As addUserWithRights, for several items: each item (its number) with the rights ticked. The
// items' rows in the rights grid, in the order given (-1 for an item the grid has not).
QList<int> addUserWithItemRights(ModalDriver& modal, dlgPerm* perm, const QString& name,
                                 const QList<QPair<QString, QStringList>>& itemRights);

// Types the text key by key wherever the keyboard focus is at each key (an open calendar or
// list first), as a keyboard does.
void typeAtFocus(const QString& text);
void pressAtFocus(int key);

// Fails the test when the window (its frame) does not lie inside the available area of its
// screen: a window larger than the screen, or placed partly off it, hides what it shows.
void expectInsideScreen(QWidget* window);

// Chooses the required 在职状态 of a staff form with the mouse: the box is entered (its list
// fills then) and the entry picked from its list.
void chooseEmploymentState(ControlItems* items, const QString& state = QStringLiteral("在职"));

// True when the grid cell's text is shown whole in its column, not cut to "…".
bool cellShownWhole(FlexGrid* grid, int row, int col);

// The list's current record opened with 修改 and the report designer opened from its
// 打印 > 报表设置, where `design` works and closes it.
void designReportFrom(ModalDriver& modal, frmDocument* w, const std::function<void(frmPreview*)>& design);

// The grid's rows as a user reads them: the texts of the visible columns, "|"-joined.
QStringList shownRows(FlexGrid* grid);

// Clicks the tab with the text; true when it became the current one.
bool clickTab(QTabBar* bar, const QString& text);

// Clicks the line of the navigation pane's module bar with the caption; false (and a test
// failure) when the pane shows none.
bool clickModuleLine(QWidget* mainWindow, const QString& caption);

// The partners' window of the module ("供应商管理" from the 操作 menu, "客户管理" from the
// navigation pane) with every partner listed and the one whose name reads `partner` (in the
// column nameCaption) chosen; nullptr (and a test failure) when a step fails.
frmDocument* choosePartner(QWidget* mainWindow, const QString& module, const QString& nameCaption,
                           const QString& partner);

// 客户管理 from the navigation pane, every customer, the customer's row and its bill page of the
// caption; the customer list's window (null, after a failure of the test, when a step failed).
frmDocument* customerBillPage(QWidget* mainWindow, const QString& customer, const QString& page);

// The bill window a dialog answer got, with its header panel (a failure of the test when not).
dlgOrder* billWindow(QDialog* d);

// Two customers, 星光商贸 (KH0001) and 远东贸易 (KH0002), and three unpaid deliveries (销售出库单):
// XSCK0001 of 100 and XSCK0002 of 40 to 星光商贸, XSCK0003 of 80 to 远东贸易, dated on the days
// given, as the statements that put them into the data file.
QStringList customersWithDeliveries(const QDate& first, const QDate& second, const QDate& third);

// What a cashier saw while settling deliveries in a new receipt (addReceipt).
struct ReceiptSeen {
  QStringList listed;      // the picker's bills (单据编号)
  QStringList feeBills;    // the receipt's fee lines: their bills (源单编号) ...
  QStringList feeAmounts;  // ... and the amounts typed (本次结算)
  bool saved = false;      // 确定 saved the receipt
};
// In the customer's 收款单 page: 增加, 引用 with the bills picked (a click, then Ctrl+clicks)
// and 确定, each bill's amount typed into its fee line, and the receipt saved with 确定.
ReceiptSeen addReceipt(ModalDriver& modal, frmDocument* page,
                       std::initializer_list<std::pair<const char*, const char*>> billAmounts);

// The stored stock (JXC_CKCJB) of the goods in the warehouse, as the data file holds it.
double storedStock(const QString& dataFile, const char* warehouse, const char* code);

// The bill list an entry of the 操作 menu opens (调拨单, 盘点单 ...): its window, with every
// bill of the kind listed; null (and a test failure) when there is none.
dlgCustomer* openBillList(QWidget* mainWindow, const QString& entry);

// 操作 → 供应商管理, the group 所有, the vendor's row and the vendor's page with the caption:
// the vendors' record window (nullptr, with a test failure, when a step failed).
frmDocument* openVendorPage(QWidget* mainWindow, const QString& vendor, const QString& page);

// The control of a bill window's header field by its field name; nullptr when none.
QWidget* headerField(dlgOrder* bill, const char* name);

// Into the bill window's empty line grid: a click below the column titles, then Insert; false
// (and a test failure) when the grid has no 商品编码 column.
bool insertFirstLine(FlexGrid* grid);

// The warehouse chosen in a bill's header field: picked from the field's list when it offers
// it, typed otherwise.
void chooseWarehouse(QWidget* field, const QString& warehouse);
// Two warehouses, 一号仓 (01) and 二号仓 (02), as the statement that puts them into the data file.
QString warehouses();

// A delivery's head typed (customer and out warehouse) and its first line added by Insert; the
// line grid, null when the window has none.
FlexGrid* startDelivery(dlgOrder* bill, const QString& customer, const QString& warehouse);
// A stock-taking's warehouse chosen and its first line added by Insert; the line grid, null
// when a step failed.
FlexGrid* startStockTaking(dlgOrder* bill, const QString& warehouse);

// Enter as the window system delivers it: the press to the widget with the focus, the release
// to the one that has it then. A grid's cell editor closes on the press, so the grid gets the
// release and moves the cursor on (【编码】-【数量】 and the like) as it does for a user.
void pressEnter(QWidget* within);

// Each line-grid cell by its column's caption: a click, F2, the text and Enter.
void typeCells(FlexGrid* grid, int row, std::initializer_list<std::pair<const char*, const char*>> cells);

// A right click on the cell, then the entry of the context menu it opened; false when there was
// no menu or no such entry.
bool chooseFromCellMenu(QWidget* window, FlexGrid* grid, int row, int col, const QString& entry);

// A click on the small button at the right end of the cell under the column's caption.
void clickCellButton(FlexGrid* grid, int row, const QString& caption);
// The goods pop-up answered as a user does: the group "所有", then a double click on the goods
// of the name; title receives the pop-up's title (may be null).
void answerGoodsPopup(ModalDriver& modal, const QString& goodsName, QString* title = nullptr);
// The first line's goods picked from the pop-up of its code's button, then its cells typed.
void pickFirstLine(ModalDriver& modal, FlexGrid* grid, const QString& goodsName,
                   std::initializer_list<std::pair<const char*, const char*>> cells);
// Every message whose text starts with the prefix answered with OK, its texts appended to seen.
void collectMessages(ModalDriver& modal, const QString& prefix, QStringList* seen);

// 统计报表 on the main window's toolbar, then the group and the entry clicked in its tree; the
// statistics window (null, after a failure of the test, when a step failed).
frmReport* openStatsEntry(QWidget* mainWindow, const QString& group, const QString& entry);

// 打印 of the statistics window, the report window's 导出PDF answered with the file and the
// window closed; true when the file was written.
bool printStatsToPdf(ModalDriver& modal, frmReport* stats, const QString& pdf);

// A date and time typed into the picker as a user does who tabs into it: its first part is
// selected and each full part moves on to the next.
void typeDateTime(QDateTimeEdit* edit, const QDateTime& at);

// The report window that the next 打印 opens answered: 导出PDF into the file, then 关闭.
void exportNextPreviewToPdf(ModalDriver& modal, const QString& pdf);

// The two goods the bill journeys sell and buy (螺丝 LS01 and 螺母 LM01, in 个), as the
// statement that puts them into the data file.
QString screwAndNutGoods();
// The goods, the warehouses and the customer 星光商贸 (KH0001) with one delivery XSCK0001 of 10
// 螺丝 out of 一号仓, which a receipt CGSH0001 of 50 filled: 40 are left; as the statements that
// put them into the data file.
QStringList customerWithADelivery();

// The vendor 华南五金 (GYS0001), the two goods and his stored receipt CGSH0001 (采购收货单) into
// 一号仓: 10 螺丝 at 2 and 20 螺母 at 1, 40 in all, with the stock it brought, as the
// statements that put them into the data file.
QStringList storedReceipt();
// storedReceipt() put into the data file, the receipts' page of 华南五金 opened and the row of
// CGSH0001 in it: the vendors' window and the row ({nullptr, -1}, after a test failure, when a
// step failed).
std::pair<frmDocument*, int> openStoredReceipt(QWidget* mainWindow, const QString& dataFile);
}  // namespace journey
