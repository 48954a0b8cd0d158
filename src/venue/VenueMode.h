#pragma once
// The venue mode of the bill window: the controller that a bill window opened with InitEx on a
// venue unit hands its venue paths to (bills/IVenueMode.h). It holds the working unit and the
// venue state of the window, builds the venue-only widgets into the window and drives the
// window's widgets and model.
//
// Its members are defined by concern, each in its own file and its own section below:
//   the window frame: opening, loading per command, confirm, keys, left list   VenueMode.cpp,
//                                                                              VenueModeLoad.cpp
//   consumption lines, the unit tree, picks, return, gift, clock              VenueModeLines.cpp
//   checkout options, the card check, the header checkout fields             VenueModeCheckout.cpp
//   the save of each command                                                 VenueModeSave.cpp
//   tickets and the venue print                                              VenueModePrint.cpp
#include <QPointer>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <memory>

#include "bills/IVenueMode.h"
#include "grid/clsMtl.h"
#include "venue/mdlHotel.h"

class dlgOrder;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace mdlJxc {
struct VenuePrintUnit;
}

namespace mdlHotel {

class VenueMode : public mdlJxc::IVenueMode {
 public:
  explicit VenueMode(dlgOrder& window);
  ~VenueMode() override;

  dlgOrder& Window() { return w_; }

  // ---- The venue state of the window (26.108's members) -------------------------------------
  HotelPtr mHotel;            // the working unit: a clone of the unit passed in
  HotelPtr mSrcHotel;         // the unit as the caller passed it; never changed
  qint32 mlngKDModal = 0;     // the open-bill mode (the unit's IsHotel as received)
  QString mstrUnitName;       // "房间", "餐桌" or "手牌"
  QString mstrHotelTable;     // "Hotel", "YL_Hotel", "CY_Table" or "YL_SP"
  qint32 mlngLeftList = 0;    // 1: the left list holds the stays of the bill (checkout)

  // ---- Widgets the mode builds into the window (BuildWidgets, at construction) ---------------
  // Left of the line grid, in place of the window's left list (elcGrid column 0): the tree of
  // units or goods, the left list grdLeft and the transfer buttons "<<" and ">>".
  QWidget* frameLeft = nullptr;
  QTreeWidget* treeNavigate = nullptr;
  std::array<QPushButton*, 2> cmdSelect{};
  // In the header beside lblFlag: the clock and the hint of a move to another unit.
  QLabel* lblDate = nullptr;
  QLabel* lblTipMsg = nullptr;
  QTimer* Timer1 = nullptr;  // 1000 ms, started by the lines' set-up
  // The checkout's controls, in the window's frameFkType and frameQD (filled by CheckoutSetUp):
  // 0 "签单", 1 "挂账", 2 "免费", 3 "退单", 4 "退押金", 5 "开发票".
  std::array<QCheckBox*, 6> chkFkType{};
  QWidget* FrameGZ = nullptr;  // "请输入挂账金额"
  QLineEdit* txtGZMoney = nullptr;
  QLineEdit* txtUser = nullptr;
  QLineEdit* txtPwd = nullptr;
  QLineEdit* txtQDMoney = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdExit = nullptr;

  // ---- The window frame (window: VenueMode.cpp, VenueModeLoad.cpp) ---------------------------
  void InitEx(const HotelPtr& hotel, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) override;
  void SetKDModal(qint32 lType) override;
  void InitHotelForm() override;
  void RefreshOwnerList() override;
  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
  void LeftRowChanged(int row) override;
  void Closing() override;
  // Loads the unit for the command; always false (its caller ignores it).
  bool LoadOrderEx();
  // (helpers of this section below this line)
  qint32 mlngFlagF = 0;  // the unit's FlagF as the window received it
  // The command's branch of the loading (VenueModeLoad.cpp).
  void LoadForCommand(qint32 msgID);
  // The guest, start and deposit of the unit's stay into the unit and its source, when the
  // unit was handed over without them.
  void LoadStayOfUnit();
  // The unit into the header panel.
  void ShowUnitInHeader();
  // lblFlag's text and font size (points).
  void SetFlagLabel(const QString& text, int fontSize);
  // The next bill code of `table` (the kind's header table when empty) for the window's kind.
  QString NewBillCode(const QString& table = {});
  // The left list's and the transfer buttons' events, and the keys F5 and F7.
  void LeftListSetUp();
  // A node of the left list opened (state 0): its children are read on the first opening.
  void LeftNodeExpanded(int row, int state);
  // The transfer buttons: 0 from the left list into the bill, 1 back, by command.
  void CmdSelectClick(int index);
  // The tree column and the left list shown or hidden (the column goes when both are).
  void SetLeftList(bool tree, bool list);
  // The unit tree from its group table: the top level only, or the top with its first node open.
  void LoadUnitTree(bool topOnly);
  // The consumption buttons of tbrRelOper (1164 adds consumption, 1180 sells at once).
  void AddConsumptionButtons(bool addingConsumption);
  // The checkout's left list: the open unit rootID with the units under it.
  void LoadCheckoutGroup(const QString& table, qint32 rootID, bool merged);
  void LoadOpening();
  void LoadReservation();
  void LoadConsumption();
  void LoadDeposit();
  void LoadCheckout();
  void LoadMerge();
  void LoadSplit();
  void LoadUnitChange();
  void LoadFastFood();
  void LoadExpense();

  // ---- Consumption lines and the unit tree (lines: VenueModeLines.cpp) -----------------------
  void InsertMtlEx(const QString& code, const QString& name, const QVariant& param) override;
  void ProcReturnXF() override;
  void ProcGiftXF() override;
  void ValidateLine(int row, int col, QString& text, bool& cancel) override;
  // Builds the tree of units or goods and the clock into the window (called by InitHotelForm).
  void LinesSetUp();
  // The pending pick of a double-clicked item: "js" a technician for a service, "fj" a room for
  // a room charge; mCurMtl is the item every picked technician or room gets a copy of.
  QString mstrSelKey;
  clsMtlPtr mCurMtl;
  // The tree: a group's items and sub-groups load at its first expansion; a double click adds
  // the item (a goods line, or a unit row to an opening or a booking).
  void TreeExpand(QTreeWidgetItem* node);
  void TreeDblClick();
  // The clock: lblDate shows the time while the date box is hidden.
  void TimerTick();
  // The technician picker of a service item (the technician list, free ones handed back).
  void OpenTechnicianPicker();
  // A goods line appended to the grid, the totals row and the header totals recomputed.
  void AppendLine(const clsMtl& line);

  // ---- Checkout (checkout: VenueModeCheckout.cpp) -------------------------------------------
  bool IsCanJZ() override;
  bool HeaderEnter(const QString& fieldName) override;
  void CmdExitClick() override;
  // Builds the payment options, the on-account and signed-bill frames (called by InitHotelForm).
  void CheckoutSetUp();
  // The handlers of the payment boxes, the amount on account and the signed-bill frame. They
  // are connected to the controls' changes, so a box ticked or an amount set by code runs them
  // exactly as a click or a key does.
  void chkFkType_Click(int index, bool ticked);
  void txtGZMoney_Change();
  void cmdOK_Click();
  // Shows the boxes and frames as the checkout rules have them (after a load changed the unit).
  void CheckoutRefresh();
  // The rules behind the boxes (venue/VenueCheckout.h), working on mHotel.
  std::shared_ptr<class CheckoutOptions> mCheckout;
  bool mbCheckoutBusy = false;  // a handler runs: the controls it sets do not call it again
  bool CheckoutReady();
  void CheckoutShow();
  void CheckoutShowControls();
  void CheckoutWidenSigned();

  // ---- Save (save: VenueModeSave.cpp) -------------------------------------------------------
  // The save of the window's command: the command's checks and questions (nothing is written
  // when one refuses), the header panel into mHotel, then one transaction with the command's
  // own writes and the record stage. True when that transaction committed.
  bool SaveOrderEx() override;
  void HotelAddYJ(const QString& billCode) override;
  // (helpers of this section below this line)
  // The code an opening, a deposit or a checkout was saved under: saved again, the window
  // writes under the same code instead of taking another.
  QString mstrSavedCode;

  // ---- Printing (print: VenueModePrint.cpp) -------------------------------------------------
  // The grouped consumption tickets: one per printer of the goods groups of the stay's rows
  // not printed yet (rooms left out), each to its printer, or to a PDF file where the group
  // names no printer of this computer; a ticket's rows are marked printed once it printed.
  void PrintPreviewEx(bool saveFirst) override;
  void PrintStarting(bool newOnly) override;
  void PrintEnded() override;
  RecordsetPtr PrintHeader() override;
  QString PrintLinesSql(bool newOnly, bool byGroup) override;
  void PrintDone(const RecordsetPtr& lines) override;
  // The unit and the window as the print data reads them.
  mdlJxc::VenuePrintUnit PrintUnit();
  // The tickets of the stay billCode from the template, the header row bound as the main
  // record of a main/detail template; the IDs of the rows of each ticket that printed are
  // appended to printed as it prints (a failure part-way keeps the earlier tickets' marks).
  static void PrintTickets(const QString& billCode, const QString& templatePath, const RecordsetPtr& header,
                           QList<qint32>* printed);
  // Saves the consumption rows of the window's stay (their own transaction); false when it
  // failed.
  bool PrintSaveRows();
  // The line objects of the grid whose rows are printed take the mark too, so a later save of
  // the lines keeps it.
  void PrintMarkLines(const QList<qint32>& ids);
  QString mPrintRestore;       // the printer before the kitchen printer was switched in
  bool mPrintSwitched = false;

 private:
  void BuildWidgets();
  dlgOrder& w_;
};

// The word for a unit and its table under the running module (by the unit's IsHotel).
struct UnitKind {
  QString name;
  QString table;
};
UnitKind UnitKindFor(qint32 softID, qint32 isHotel);

// Registers the venue mode's maker with the bill window (mdlJxc::VenueModeFactory) and the
// opener of the next venue window (HotelWindowOpener).
void InstallVenueMode();

// Opens the venue window of the command on the unit as the opener does: closes the venue window
// it opened before, makes a bill window over the main window in venue mode for the unit and the
// command's kind (GetHotelOrderType), gives it the command and shows it. The window deletes
// itself on close.
dlgOrder* OpenVenueWindow(qint32 msgID, const HotelPtr& hotel);

}  // namespace mdlHotel
