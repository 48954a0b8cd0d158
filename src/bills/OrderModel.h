#pragma once
// The bill window without its widgets: the state of one open bill of one kind and the
// operations on it (set-up, header binding, showing, lines from the picker and from source
// bills, save checks and saving, audit, execute, reference, review and navigation). It works
// through one IOrderView, so the window and the tests drive the same code.
//
// Messages for the user go to the notifier given at construction (without one, to the goods and
// bill notifier, grid/MtlNotifier.h); questions go through the modal seam
// (platform/ui/ModalSeam.h). Each operation that writes opens one transaction for all of it.
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "bills/IOrderView.h"
#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcCheck.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "grid/clsMtl.h"

class ControlItems;
class FlexGrid;
class IBillOwner;
class Recordset;
class clsHotel;

namespace mdlJxc {

// Page types of the bill kinds (mlngPropType).
enum : qint32 {
  kPropNone = 0,
  kPropGoods = 1,
  kPropFee = 2,
  kPropVenue = 3,  // rows of venue units
  kPropVoucher = 4,
};

class OrderModel {
 public:
  explicit OrderModel(IOrderView& view, OrderNotify notify = {});
  OrderModel(const OrderModel&) = delete;
  OrderModel& operator=(const OrderModel&) = delete;

  IOrderView& View() { return view_; }
  // Tells the user (the notifier given, or the goods and bill notifier).
  void Tell(const QString& message) const;
  // Tells the user that an operation went well (an information box rather than a warning).
  void Inform(const QString& message) const;
  // The value of a column on rs's current row; a column rs lacks raises error 3265.
  static QVariant Column(Recordset& rs, const QString& name);

  // ---- Set-up and the window's interface -----------------------------------------------
  qint32 mRet = 0;         // 2 after Init; 1 once the bill was saved from the window
  qint32 mlngRelOper = 0;  // follow-up flag of the venue mode
  IBillOwner* mfrmParent = nullptr;  // the window whose list row the approval step refreshes

  void SetParentForm(IBillOwner* frmParent) { mfrmParent = frmParent; }
  void SetNeedAuth(qint32 lNeedAuth) { mlngNeedAuth = lNeedAuth; }
  void SetMsgID(qint32 lRoleID) { mlngMsgID = lRoleID; }
  void SetSeeMode(qint32 lSeeMode) { mlngSeeMode = lSeeMode; }
  qint32 GetMsgID() const { return mlngMsgID; }
  // The rights item every command of the window asks: the item of the bill kind shown, however
  // the window was opened (a follow-up, the finder, a reference, a list) and whatever bill it
  // moved to; the item given by SetMsgID only for kinds without one of their own (the venue
  // kinds). An item left at 0 would let every operation through.
  qint32 RightsItem() const;
  void SetModal() { mlngModal = 1; }

  // Opens the model on the bill kind lngID (its OrderList row) and the caller's bill (null: a
  // new bill when the window loads). Reads nothing from the data file.
  void Init(clsOrderPtr cOrder, qint32 lngID, qint32 lngModal, qint32 lngObjID, const QString& strMsg);
  // The kind's OrderList row from the configuration database into the outputs and the kind's
  // state; always "".
  QString InitOrderInfo(qint32 lngID, qint32& lngOrderType, qint32& lGridType, qint32& lGridTypeC,
                        QString& sCaption, qint32& lngBusinessType, qint32& lngOutType, QString& sPreCode,
                        qint32& lRelGridType, QString& strParentPath, QString& strRptFileName);
  // The page type of a bill kind (kProp...).
  static qint32 GetPropType(qint32 lngOrderType);
  // Which lines the bill takes, by its page type: fee lines (2), goods lines (1 or 3); a bill
  // of any other page type takes neither from Insert, the line toolbar or the goods picker.
  bool TakesFeeLines() const { return mlngPropType == kPropFee; }
  bool TakesGoodsLines() const { return mlngPropType == kPropGoods || mlngPropType == 3; }
  // (Re)builds the header field panel from the kind's layout rows.
  void InitDynamicControl();
  // Copies between a field panel and the current row of rs (bLoad: row to panel); false when
  // rs has no current row or a step failed.
  static bool SerialOrderEx(ControlItems* items, Recordset* rs, bool bLoad);
  // Commands 5 (bar-code box) and 6 (quantity cell of the current line); others do nothing.
  void SetInputFocus(qint32 lCmdID);

  // The model's half of the window's load step: the lower grid's type, the header panel, the
  // bill (a new one when there is none) and the toolbar state.
  void OnLoad();
  // Re-reads the bill (or starts a new one) and shows it.
  void LoadOrder();

  // The header totals from the goods lines (SumP, SumHK, SumJF) / from the fee lines'
  // BCSFMoney (TotalPrice, YHMoney, RealSFMoney), then shown by the view.
  void CalcOrderMtlPrice();
  void CalcOrderFeePrice(const QString& sKey = {});
  // The fee line of a fee-grid row, from its cells by column key.
  static void GetFeeFromGridByRow(FlexGrid* grd, int row, clsFee& fee);

  // ---- Header field binding --------------------------------------------------------------
  // The header in the panel and back (with the header checks; a refused check tells why).
  void LoadControls();
  // A new bill's empty warehouse fields show the user's default warehouse when their list
  // offers it.
  void ShowDefaultWarehouse();
  bool SaveControls(clsOrder& cOrder);

  // ---- Showing a bill --------------------------------------------------------------------
  // Shows the bill: boxes, state labels, locks, header panel and lines. Always false.
  bool LoadUIFromOrder(clsOrderPtr cOrder);
  void SetOrderLock(bool bLock);
  // The state labels' 未收付款 of a receipt or delivery: its open amount in red, or 无欠款;
  // hidden for the other kinds.
  void ShowOpenAmount(const clsOrder& o);
  // Empties the number, the header and the line grid of a bill that left the window.
  void ClearShownBill();
  void ShowAuditState();
  // The lines of the bill into grd, by the kind's page type.
  void LoadProp(clsOrder& cOrder, FlexGrid* grd);

  // ---- Navigation ------------------------------------------------------------------------
  // 0 first, 1 previous, 2 next, 3 last bill of the kind, in the order of the header rows' ID.
  void FindOrder(qint32 lType);
  // Reads the shown bill afresh from the data file and shows it as stored; the window's edits
  // go. A bill gone meanwhile is told and left as shown.
  void ReopenBill();

  // ---- The window state ------------------------------------------------------------------
  clsOrderPtr mcOrder;     // the bill shown and edited: the caller's object itself
  clsOrderPtr mcOrderOld;  // copy taken when the bill is loaded and shown
  bool mbChanged = false;
  // Set by a window that is never shown (a bill page's delete): no other bill is looked for
  // after the delete.
  bool mbStayAfterDelete = false;
  qint32 mlngOperType = 0;  // 2 new bill, 3 editing a stored one
  qint32 mlngID = 0;        // the kind's OrderList key
  qint32 mlngOrderType = 0;
  qint32 mlngBusinessType = 0;
  qint32 mlGridType = 0;
  qint32 mlGridTypeC = 0;
  qint32 mlDetailGridType = 0;  // 92 for kind 9 (approval steps), else 90 (code rows)
  qint32 mlngSoftID = 0;
  qint32 mlRelGridType = 0;
  QString mstrCaption;
  qint32 mlngOutType = 0;
  QString mstrParentPath;
  QString mstrRptFileName;
  QString mstrTableGroup;
  QString mstrTableGroupEx;
  QString mstrTable;
  QString mstrTableProp;
  QString mstrTableSubView;
  QString mstrPreCode;
  QString mstrFormat;
  QString mstrMsg;
  qint32 mlngViewOpen = 0;
  qint32 mlngNeedAuth = 0;
  qint32 mlngMsgID = 0;
  qint32 mlngModal = 0;
  qint32 mlngObjID = 0;
  qint32 mlngOrderID = 0;
  qint32 mlngPropType = 0;
  qint32 mlngBarCodeMode = 0;
  qint32 mlngSeeMode = 0;  // 0 normal, 1 view, 2 find
  clsMtlPtr mcHeadMtl;     // the goods item last put into the header fields
  bool mbHotelMode = false;
  std::shared_ptr<clsHotel> mcHotel;
  // The venue unit's share of the goods totals: it takes the bill's total and list total, works
  // out what the guest hands over and the change, and shows them in the header. The venue layer
  // registers it; bills know the unit only by name.
  using HotelTotalsFn = std::function<void(clsHotel& hotel, double totalPrice, double totalSumHK, ControlItems* items)>;
  static HotelTotalsFn& HotelTotals();
  // Writes an operation-log row for the venue unit (its code and caption); registered likewise.
  using HotelLogFn = std::function<void(clsHotel& hotel, const QString& action)>;
  static HotelLogFn& HotelLog();
  // Gives the venue units of the line grid's rows one value for a column and rewrites their
  // totals row (CalcMtlRow on venue lines); registered likewise.
  using HotelRowsValueFn = std::function<void(FlexGrid* grd, FlexGrid* sum, const QString& key, double value)>;
  static HotelRowsValueFn& HotelRowsValue();
  qint32 mlngQuickPick = 0;  // 1: the next picked goods item goes to the quick-entry boxes
  bool mbNeedCalc = false;   // lines were imported: the save recomputes them
  bool mbAutoPiHao = false;  // lines numbered with batch numbers: the save numbers them again
  // Lines whose batch number the user typed after the numbering: the numbering passes them over.
  QList<clsMtlPtr> mTypedPiHao;
  // A line added to a numbered bill takes the next free number at once (nothing otherwise).
  void NumberNewLine(int row);
  bool mbSaved = false;
  // The last save added a bill: a new one, or a stored one saved under a number no bill held
  // (the stored bill stays as it was). An owner's list then lists it beside the others.
  bool mbSaveAdded = false;
  bool mbCKEdited = false;   // a warehouse field of a stored bill was clicked
  qint32 mlngShowTMInput = 0;
  // The bill's own rows as stored when this window read or last wrote them (BillOwnRows); an
  // edit-save finding them changed was overtaken by another user and is refused. Unset for a
  // bill not stored yet.
  std::optional<QString> mReadRows;
  // Takes mReadRows from the data file for the bill about to be read: read before the bill
  // itself, so that a change coming in between refuses a save rather than being lost.
  void ReadBillRows(const QString& code);
  // Goods lines removed from the line grid and not saved yet; the save recounts their stock.
  QList<clsMtlPtr> mRemovedLines;

  // ---- Lines from the picker and from source bills ---------------------------------------
  void SetMtl(clsMtl& tMtl);
  void InsertMtl(const clsMtl& tMtl, bool bAddRow = true);
  // The discount of a line built from a goods item, as the picker gives it: the goods item's
  // discount permission and, in venue mode, the venue unit's discount. A goods row's own Agio
  // (0 for goods entered in the goods window) never prices a line.
  void TakeGoodsAgio(clsMtl& line) const;
  // A stock-taking line's book stock in the header's warehouse, this bill left out; a count not
  // typed yet takes the book stock.
  void TakeBookStock(clsMtl& line, int row);
  // 计算当前库存 of a stock-taking: every line's book stock in the warehouse as it stands now,
  // this bill left out, with the difference's money and the bill's totals following it.
  void TakeCurrentBookStock(const QString& warehouse);
  void ReplaceMtl(const clsMtl& tMtl);
  void ProcAddDelMtl(qint32 lType);
  bool InsertRelOrderInfo(FlexGrid* grdSrc);
  bool InsertMtlByRelOrder(const QString& sCode, qint32 lngOrderType, const QString& sCLCode = {}, qint32 lID = 0);
  bool InsertFeeBySQD(const QString& sCode, qint32 lngOrderType);
  bool InsertFeeByRelOrder(const QString& sCode, qint32 lngOrderType);
  // Set when a reference was refused with a message (the bill or line is referenced already).
  bool mbRelRefused = false;
  void ProcAddDelFee(qint32 lType);
  // (helpers of this section below this line)
  // The venue unit's discount (its Agio; 0 counts as none), given with mcHotel by the venue mode.
  double mdHotelAgio = 0;
  // The venue save, given by the venue mode of the window: ProcSaveOrder of a venue bill runs it.
  std::function<bool()> mVenueSave;
  // A new fee line of the source kind, filled from the row's cells, as the row's data.
  void addFeeLineOfRow(FlexGrid* grd, int row, qint32 relOrderType);
  // Fee lines from the rows of the query (one per row, refused when the grid already refers to
  // sCode); the "YSFMoney" cell takes the column paidColumn.
  bool insertFeeRows(const QString& proc, const QString& sql, const QString& sCode, qint32 relOrderType,
                     const QString& paidColumn);

  // ---- Save checks and saving ------------------------------------------------------------
  bool CheckOrderBeforeSave(clsOrder& cOrder);
  bool IsValidMtl();
  bool ProcSaveOrder(bool bAddNew);
  void ProcOrder(qint32 OperType, bool bCheck);
  // storedBefore: the bill as stored before an edit-save, whose partner's totals are
  // recomputed too when the bill moved to another partner. storedLines: its line rows as the
  // save read them already in its transaction (else they are read here).
  bool SaveProp(clsOrder& cOrder, FlexGrid* grd, const clsOrder* storedBefore = nullptr,
                const QList<clsMtlPtr>* storedLines = nullptr);
  bool SavePDCJB(clsOrder& cOrder, FlexGrid* grd, const QString& strCK);
  void SerailMtl(clsOrder& cOrder, bool bLoad);
  // The voucher lines of the bill (page type 4) into grd, as the save writes them.
  void LoadVoucherLines(clsOrder& cOrder, FlexGrid* grd);
  // (helpers of this section below this line)
  // The header totals from the line grid into cOrder (goods: SumP, SumHK, SumJF; fees:
  // BCSFMoney), rounded once to MoneyLen.
  void SaveTotalsFromLines(clsOrder& cOrder);
  // IsValidMtl on the bill being saved; with `notes` the stock reminders go there instead of
  // being told.
  bool IsValidMtlFor(clsOrder& cOrder, QStringList* notes);
  // The add and the edit-save of the copy `work` in one transaction each; on success the
  // window's bill takes the copy's values, on failure nothing changes. `notes`: reminders of
  // the checks, told after the commit.
  bool SaveNewOrder(const clsOrderPtr& work, const QStringList& notes);
  // The save's first step inside its transaction, before any row is held: the ID locks of the
  // tables the operation `use` on `work` adds rows to (HoldBillNewIdLocks): its header when it
  // adds the bill, its lines, a requisition made with it, its anti-counterfeit codes.
  bool SaveHoldNewIds(DataLink& db, const clsOrder& work, BillIdUse use);
  bool SaveNewOrderIn(clsOrder& work, const OrderNotify& notify);
  bool EditSaveOrder(const clsOrderPtr& work, bool bCheck, const QStringList& notes);
  // False (told) when the bill, here or as stored (its state as SaveEndChecks read it), is
  // audited or executed.
  bool SaveStateAllows(const clsOrder& work, OrderChange op, const clsOrder& stored);
  void SaveTellNotes(QStringList told);
  void SaveTakeOver(const clsOrderPtr& work);
  // The operations 2 (new bill), 4 (delete) and 9 (void) of ProcOrder.
  void ProcNewOrder();
  void ProcDeleteOrder();
  void ProcVoidOrder();
  // The bill stored and not referenced (told when not); *stored takes its stored state.
  bool SaveEndChecks(clsOrder& work, bool voiding, clsOrder* stored);
  bool SaveEndOrder(clsOrder& work, bool voiding);
  // The product row of an assembly bill from the header panel, inside the caller's
  // transaction; true when there is none to write.
  bool SerailMtlWrite(clsOrder& cOrder);

  // ---- Audit, execute, reference and review ----------------------------------------------
  void ProcAudit(qint32 lType);
  void ProcExec(qint32 lType);
  void ProcRelFlag(qint32 lType);
  void ProcAuth(qint32 lType);
  void SaveAuthInfo();
  // (helpers of this section below this line)

  // ---- Totals, fee rows, discount tools and code-row quantities ----------------------------
  // The sum of a column field "Sum"+sKey shows; the sum of column sKey of the line grid.
  void GetMtlColSum(const QString& sKey);
  // The line's Agio from a discount list "group:ratio;..." (its goods group named exactly in
  // an entry), else dAgio. An entry without its closing ";" counts as no entry.
  static void UpdateMtlAgio(clsMtl& cMtl, double dAgio, const QString& strAgioList);
  // "Agio": asks for one ratio and gives it to the selected goods lines.
  void ProcBacthEdit(const QString& sField);
  // The quantity of the first goods line of the code: the sum of the code rows' quantities.
  void UpdateMtlAmountByDetail(const QString& sCode);
 private:
  void loadLines(clsOrder& cOrder, FlexGrid* grd);

  IOrderView& view_;
  OrderNotify notify_;
};

}  // namespace mdlJxc
