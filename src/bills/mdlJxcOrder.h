#pragma once
// Saving, deleting and voiding a bill header, and the partner data kept in step with the
// bills (a vendor's last receipt date, a partner's running totals).
//
// These run inside the caller's transaction (the bill operation's TransScope) and never begin
// or commit one. Each answers false after a failure: the reason goes to the error log and, for
// the user, a message to `notify` (without one, to the goods and bill notifier,
// grid/MtlNotifier.h); the caller then rolls its operation back. A bill is the row
// of its kind with its code: edit, delete and void never reach a bill of another kind that
// happens to carry the same code.
#include <QList>
#include <QStringList>
#include <QString>
#include <QtGlobal>
#include <functional>

class DataLink;
class Recordset;
class clsOrder;

namespace mdlJxc {

// Where a rule tells the user why an operation failed (the bill window shows it; tests collect it).
using OrderNotify = std::function<void(const QString& message)>;

// A failure of a bill rule: written to the error log (source "mdlJXC", the procedure, the
// context) and `message` told to the user through `notify` or, without one, the notifier. Always false, for `return ReportRuleFailure(...)`.
bool ReportRuleFailure(const OrderNotify& notify, const QString& proc, const QString& context,
                       const QString& description, const QString& message);
// A statement of a bill rule the database refused: the engine's text (message and statement)
// to the error log, and the user told the reason in his words (the disk is full, the file
// cannot be written, another user is saving, the database refused it). Always false.
bool ReportDbFailure(const OrderNotify& notify, const QString& proc, const QString& context, const QString& engine);
// What the user reads after "保存失败：" and the like: the texts the rules told, each in the
// user's words and once; when none was told, or when the engine's text `engine` tells a full
// disk, a file that cannot be written or another user's write, that reason (the caller has
// logged it).
QString FailureTold(const QStringList& told, const QString& engine);

// How often a bill operation is tried in all when the server gives its transaction up in a
// deadlock or a serialization failure with another client's (SQLSTATE 40P01, 40001).
inline constexpr int kConflictTries = 4;
// After an operation's transaction on db rolled back: true, after a short pause of a random
// length that grows with the tries, when the server gave it up for another client's sake and
// the operation, tried `tried` times, is to run again whole (nothing of the try kept).
bool RunAgainAfterConflict(DataLink& db, int tried);
// The engine's text of the conflict that made the last transaction on db fail, for FailureTold
// (which then gives the user the busy text); `engine` when there was none.
QString ConflictOr(DataLink& db, const QString& engine);

// AddEditOrder with operation 2 / 3.
bool AddOrder(clsOrder& cOrder, const OrderNotify& notify = {});
// heldRow: the bill's row as HoldOrderForChange read and held it in this transaction (its
// recordset, at any position); the row is then rewritten through it on a server instead of
// being read again.
bool EditOrder(clsOrder& cOrder, const OrderNotify& notify = {}, Recordset* heldRow = nullptr);
// Operation 2 inserts a new header row (a new ID, taken here) and refuses a code the header
// table already holds; any other operation rewrites the row of the bill's kind and code. A
// value the header table cannot take refuses the save. On success cOrder.ID holds the row's
// ID, the vendor's last receipt date follows and a log row is written.
bool AddEditOrder(clsOrder& cOrder, qint32 lngOperType, const OrderNotify& notify = {}, Recordset* heldRow = nullptr);

// Recomputes TotalJE, TotalYSFMoney and TotalWSFMoney of the bill's vendor (kinds 31, 33, 71)
// or customer (41, 42, 48, 81) from all their bills; other kinds change nothing. The partner's
// row is held first (FOR UPDATE on the server), so that two clients saving bills of one partner
// sum one after the other: run it inside the operation's transaction, after its other writes.
bool UpdateCrmInfoByOrder(const clsOrder& cOrder, const OrderNotify& notify = {});
// The same for the partners of several bills (a bill moved to another partner: the bill as
// stored before and as saved), each once, held in one order common to every client.
bool UpdateCrmInfoByOrders(const QList<const clsOrder*>& bills, const OrderNotify& notify = {});
// On the server, holds the rows of the bills' partners (those UpdateCrmInfoByOrders recomputes)
// to the end of the transaction, in the order of their keys. Every writer takes them before it
// locks stock rows (LockStock), so a save and a delete or void of bills of one partner and the
// same goods never wait for each other in a circle. True at once on a file database.
bool HoldCrmPartners(const QList<const clsOrder*>& bills, const OrderNotify& notify = {});
// Kinds 31 and 36: the vendor's LastRKDate becomes the bill's date unless it already holds a
// later one.
bool UpdateVenderCus(const clsOrder& cOrder, const OrderNotify& notify = {});

// Deletes the bill's header row, its lines and its approval opinions. heldID: the ID of the
// header row the caller holds in its transaction, which is then not looked up again (0: it is).
bool DelOrder(clsOrder& cOrder, const OrderNotify& notify = {}, qint32 heldID = 0);
// Marks the bill void in its header row and on its lines; cOrder.FlagE becomes -1 once stored.
bool VoidOrder(clsOrder& cOrder, const OrderNotify& notify = {}, qint32 heldID = 0);

}  // namespace mdlJxc
