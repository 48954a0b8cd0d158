#pragma once
// Checks the bill operations run before they change a stored bill: whether a later bill refers
// to it (then it may not be changed, deleted or voided), and whether stock bills were entered
// after it while cost prices are averaged (then the user is told the costs will be recomputed).
//
// An edit, delete or void checks twice: before it asks the user, and again inside its
// transaction with the bill's header row held, since another client may have referenced,
// audited or executed the bill while the question was on screen. A save whose lines count
// against source bills holds their header rows as well, so that it and a change of the
// source run one after the other.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"

class clsOrder;
class DataLink;

namespace mdlJxc {

// Whether a later bill refers to the bill by its code: for kinds 31 and 41 a receipt or
// payment line settling it (sMsg names that bill, nothing more), for every kind a live stock
// line made from it (sMsg names the first such bill, a carriage return and the advice to
// delete it first). Failed when a query failed (written to the error log; sMsg says so): the
// bill counts as referenced, so the operation is refused rather than let through unchecked.
Stored IsHasYYEx(const clsOrder& cOrder, QString& sMsg);
// True when the bill is referenced or the check failed: the operation must stop.
bool IsHasYY(const clsOrder& cOrder, QString& sMsg);

// For saving an edited bill or deleting one (voiding true: voiding it): true when the bill may
// be changed; otherwise the refusal ("该单据已被引用，无法修改或删除！" or "…无法作废！", a
// carriage return and what IsHasYY found) goes to notify and the answer is false.
bool CheckOrderNotReferenced(const clsOrder& cOrder, bool voiding, const OrderNotify& notify);

// For a stock-in bill (InOutType 1, not kind 1) while GoodsPriceCalcType is above 0: true when
// JXC_IOCK holds a bill with a higher ID; sMsg then names the first one and says the cost
// prices will be recomputed. A failed query is logged and answers false: the warning is only
// information.
bool IsHasNextOrder(const clsOrder& cOrder, QString& sMsg);

// The operations that change a stored bill, for the texts of their refusals.
enum class OrderChange { Edit, Delete, Void };

// The refusal of an audited (checkFlag 1) or executed (flagE above 0) bill for the operation;
// empty when the state allows it (a void is allowed in any state). The texts end with a
// carriage return, where the reference text would follow.
QString OrderStateRefusal(qint32 checkFlag, qint32 flagE, OrderChange op);

// Inside the operation's transaction: holds the bill's header row until the transaction ends
// (FOR UPDATE on the server; the file's write transaction holds the whole file), reads the
// bill as stored into *stored and makes the checks again: gone, void (edit and void),
// referenced, audited or executed. False with the refusal, in the texts of the checks made
// before, told through notify; the caller then rolls back. With `heldRow`, the header row as
// read (the recordset on it), for BillRowsUnchanged to compare without reading it again.
bool HoldOrderForChange(DataLink& db, const clsOrder& bill, OrderChange op, clsOrder* stored,
                        const OrderNotify& notify, RecordsetPtr* heldRow = nullptr);

// The bill's own rows as stored, as one text: its header row and its line (or fee) rows, every
// column but those kept by other bills and by the mark operations (settled and returned money,
// the reference, audit and execution marks, the lines' void mark, executed and accepted
// quantities, cost prices). Two readings differ exactly when someone changed the bill itself in
// between. Yes with the text; No (an empty text) when the bill is not stored; Failed when a
// read failed (the link's LastError says why). With `lines`, the line rows read also come back
// as goods lines, in the order of their IDs. `header`, when given, is the bill's header row read
// already in the caller's transaction (the whole row, as HoldOrderForChange reads it). With
// `kept`, the line rows read also give the columns only other bills write, as
// ReadKeptLineColumns reads them.
struct KeptLineColumns;
Stored BillOwnRows(DataLink& db, qint32 kind, const QString& code, QString* rows, QList<clsMtlPtr>* lines = nullptr,
                   Recordset* header = nullptr, KeptLineColumns* kept = nullptr);
// The line columns of a bill that only other bills write (accepted, scrapped and requisitioned
// quantities, the delivery date of an order line), as stored, by goods code: a save rewrites the
// lines from the window's copies, read before those bills last wrote them. Those bills write
// them per goods code of the bill (every line of one goods item gets the same figures), so
// they are kept per goods code too: of two stored lines of one goods item the first (by ID)
// gives them.
struct KeptLineColumns {
  QString table;
  QString billCode;
  QStringList columns;
  QHash<QString, QVariantList> byCode;
};
// Inside a save, before its lines are written: false when the read failed (LastError says why).
bool ReadKeptLineColumns(DataLink& db, qint32 kind, const QString& code, KeptLineColumns* kept);
// After the lines are written: every line of a goods item the stored bill had gets that goods
// item's columns back (a line removed and entered again, or given another goods item, as much
// as one kept); lines of goods no stored line had keep what their new row holds. Goods items
// that keep the same values take them in one statement.
bool PutBackKeptLineColumns(DataLink& db, const KeptLineColumns& kept);

// A save refused because another user changed the bill since the window read it.
QString BillChangedText(const QString& code);
// A save refused because the bill has no lines.
QString BillWithoutLinesText();

// Inside a save of a stored bill, with its row held: false, the refusal told through notify,
// when the bill's own rows are no longer `read`, those the window read (another user saved the
// bill meanwhile), or cannot be read. Without rows to compare with it passes. The goods lines
// the comparison read go to `lines` (set only when it read them), for the save that follows,
// and with `lines`, their columns only other bills write to `kept` (filled exactly when `lines`
// is set), so that the save need not read them again.
// `header`: the header row the hold read (HoldOrderForChange's heldRow), else it is read here.
bool BillRowsUnchanged(DataLink& db, const clsOrder& work, const std::optional<QString>& read, const OrderNotify& notify,
                       std::optional<QList<clsMtlPtr>>* lines = nullptr, Recordset* header = nullptr,
                       KeptLineColumns* kept = nullptr);
// After a save's writes, in its transaction: the bill's own rows as the save left them, the
// window's next `read`. False when they cannot be read.
bool BillRowsWritten(DataLink& db, const clsOrder& work, std::optional<QString>* rows);

// A source bill the lines of a bill count against: its code and kind (a line's RelBillCode
// and RelOrderType).
using SourceBill = QPair<QString, qint32>;

// Inside a save, before the lines are written: holds the header rows of the source bills whose
// figures the lines change (orders and stock bills; kinds 4 and 7 keep theirs), each once, in
// one order common to every client. False with the refusal told through notify when one of
// them is void or cannot be read, or (mustExist) is gone. `heldOnly` are held in the same one
// order, and not checked: the bills the stored lines named before this change, whose figures the
// save, delete or void recounts too. On the server a bill held comes before the bills its lines
// name (else table and code decide), and with THAutoCalcDD the bills the held stock bills name
// are held as well: a return's recount reaches the orders behind the bills it returns.
bool HoldSourceOrders(DataLink& db, const QList<SourceBill>& sources, const OrderNotify& notify,
                      bool mustExist = true, const QList<SourceBill>& heldOnly = {});

}  // namespace mdlJxc
