#pragma once
// Shared procedures of venue billing: the bill kind of a venue command, the totals of a stay and
// of a merged group, consumption lines between the database and the line grid, the
// minimum-charge make-up line, the technician rota and the timing of a line.
//
// The writers run inside the caller's transaction (the venue save opens one for the whole save)
// and never begin or commit one themselves, so a failure part-way leaves the stay as it was once
// the caller rolls back. Each answers false after a failure, with the reason in the error log
// (source "mdlHotel") and, where the user must know, a message to the notifier
// (grid/MtlNotifier.h). Every text from a user, a grid or a record enters SQL bound or quoted;
// table names handed in must be plain names.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class DataLink;
class FlexGrid;
class clsHotel;
class ControlItems;

namespace mdlHotel {

using HotelPtr = std::shared_ptr<clsHotel>;

// Settlement states and texts the rules compare with.
inline const QString kMinConsumeName = QStringLiteral("最低消费补差价");
inline const QString kCallByRota = QStringLiteral("轮单");
inline const QString kJsFree = QStringLiteral("闲");
inline const QString kJsBusy = QStringLiteral("忙");
// A stay's settlement states (JSState) and the way of payment of a free stay.
inline const QString kJsOnAccount = QStringLiteral("挂账");
inline const QString kJsFreeOfCharge = QStringLiteral("免费");
inline const QString kJsReturned = QStringLiteral("退单");
inline const QString kJsSettled = QStringLiteral("已结账");

// The venue bill kind of a venue command (1162 ... 1194) under the running module (gSoftID);
// hotelFlag non-zero forces the hotel kinds (21xx). 0 for any other command.
qint32 GetHotelOrderType(qint32 msgID, qint32 hotelFlag);

// Rewrites TotalSumHK and TotalPrice of the stay's record from its consumption lines
// (v_HotelXF); copies them into `hotel` when one is given. A stay without lines gets 0 and 0.
// A code several units were opened under keeps them on its first stay (the lowest ID), and its
// other stays get 0.
bool CalcHotel(const QString& billCode, clsHotel* hotel);
// The totals of the unit's merged group (units of the window's unit table in state 1: the
// unit, its main unit and every unit merged into either) into hotel's YJMoney, TotalPrice
// (rounded to cents) and TotalSumHK, each bill code of the group counted once; with
// recalcEach every stay of the group is recomputed first (CalcHotel).
bool CalcHotels(clsHotel& hotel, bool recalcEach, const QString& unitTable);

// Appends the stay's consumption lines of `table` (a table or view) to the grid as saved lines,
// in their OrderNo order; `clear` empties the grid first. From "v_HotelXF", a line with an
// XFDate takes XFRemark as its remark.
bool LoadPropMtlRs(FlexGrid* grid, const QString& table, const QString& billCode, bool clear);
// Hides every line of the grid that belongs to another stay; an empty code shows all lines.
// Stops at the first subtotal row.
void UpdateGridShow(FlexGrid* grid, const QString& billCode);

// A new unit from the first row whose codeColumn holds `code`: `tableOrSql` is a unit table or
// view, or a complete SELECT with a WHERE clause (any letter case) to which the code test is
// added. Null when no row matches or the query fails.
HotelPtr GetHotelByCode(const QString& code, const QString& tableOrSql, const QString& codeColumn);
// Appends one grid row per unit of the query (read through `db`), its price derived. The grid
// is not cleared.
bool LoadHotelInfo(FlexGrid* grid, DataLink& db, const QString& sql);

// The stay's make-up line: MinConsume - TotalPrice as one line named "最低消费补差价" under the
// unit's code, replacing an earlier one (always with a new ID).
bool AddMinConsumeRow(const clsHotel& hotel);
bool DelMinConsumeRow(const clsHotel& hotel);
// The checkout's minimum-charge rule, where the running module has one (21, 22, 24, 29): the
// old make-up line goes, the group total is recomputed without it, and when that total is
// below the unit's minimum the difference is booked again and the group recomputed. So the
// make-up is never taken from a total that already holds it.
bool ApplyMinConsume(clsHotel& hotel, const QString& unitTable);
bool RunsMinConsume();

// The technician is called: a call by rota ("轮单") moves him to the end of the rota (the
// positions behind `position` close the gap), and he is marked busy. False, with a message,
// when he is busy already (another stay called him) or a statement fails.
bool SetJSBusy(const QString& code, qint32 position, const QString& callKind);
// A busy technician becomes free.
bool SetJSFree(const QString& code);

// Rewrites the stay's consumption lines from the grid (each line a new row, OrderNo its grid
// position, PrintFlag as the line carries it: 1 once its ticket printed), calls the technicians of lines new to the stay
// (once per technician, however often the lines are written before they are reloaded), opens
// under the stay every free unit of `hotelTable` named on a room line, and recomputes the stay.
// Runs inside the caller's transaction: a failure leaves the old lines once it rolls back.
bool SaveXFMX(FlexGrid* grid, const clsHotel* hotel, const QString& hotelTable);

// Stops (stopFlag 1) or restarts (0) the timing of the grid's current line after the user
// confirms; a technician line also sets the technician free. Its own operation: one
// transaction.
bool ProcEditStopJS(FlexGrid* grid, qint32 stopFlag);

// The venue window that follows a save: an opening (1162) leads to adding consumption (1164),
// adding consumption to the checkout (1166); 0 after any other command.
qint32 NextVenueCommand(qint32 msgID);
// Opens the next venue window for the unit: the bill window registers the opener (command,
// unit, bill kind); nothing happens without one, for a null unit or a command without a next.
// The unit's share of the bill's goods totals: its total and list total, then the amount
// handed over and the change (nothing handed over when the guest is owed money), shown in the
// header panel when there is one.
void ApplyBillTotals(clsHotel& hotel, double totalPrice, double totalSumHK, ControlItems* items);
// The totals row of unit rows: besides the summed columns, what the units charge a day at list
// and at deal price (goods lines leave prices out of their totals).
void UnitTotalsRow(FlexGrid* grd, FlexGrid* sum);
// Every unit row of the line grid takes the value of a header column: "Cess" its tax rate,
// "Agio" its discount (its price follows, shown in the row's Price cell); the rows' cells of the
// column show the value and the totals row follows. Other columns change nothing.
void ApplyRowsValue(FlexGrid* grd, FlexGrid* sum, const QString& key, double value);
// Hands ApplyBillTotals and ApplyRowsValue to the bill model.
void InstallBillTotals();

using VenueWindowOpener = std::function<void(qint32 msgID, const HotelPtr& hotel, qint32 orderType)>;
VenueWindowOpener& HotelWindowOpener();
void ShowHotelOrder(qint32 msgID, const HotelPtr& hotel);

// "yyyy-MM-dd HH:mm:ss" of the venue clock (the unit's settable clock).
QString NowText();

// A hook called after each write statement of the venue procedures and saves, with the number
// of statements written so far in the current save (tests stop a save there).
using StatementHook = std::function<void(int count)>;
StatementHook& VenueStatementHook();
void ResetStatementCount();

}  // namespace mdlHotel
