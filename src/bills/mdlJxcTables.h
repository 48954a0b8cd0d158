#pragma once
// Bill kinds and their tables: the kind (OrderType) alone decides which header table holds a
// bill (one row per bill, named by Code) and which line table holds its lines (by BillCode).
// The kinds are rows of OrderList in the configuration database, whose ID is the kind.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/db/Recordset.h"

class clsOrder;
class DataLink;

namespace mdlJxc {

// The header table of a bill kind: JXC_Order below 20, JXC_IOCK from 21 to 59, the production,
// requisition and voucher tables for their kinds, JXC_SFB for every other kind above 60; empty
// for 20 and 60, which have none.
QString GetOrderTable(qint32 orderType);
// The line table of a bill kind; empty for 20, 60 and 4701 (production plans have no lines).
QString GetOrderDetailTable(qint32 orderType);

// What an operation does to a bill of a kind, for the tables whose new IDs it may take: adds it
// (a new header row) or rewrites it (its lines written again, some under new IDs).
enum class BillIdUse { Adds, Rewrites };
// The tables (ID column) whose new IDs an operation on a bill of the kind may take: the header
// table when it adds the bill, the line table. The stock rows a recount adds take their ID
// locks with the stock hold (mdlMtl::LockStock).
QStringList BillNewIdTables(qint32 orderType, BillIdUse use);
// The hold step's ID locks of the bills an operation writes (mdlIndex::HoldNewIdLocks of their
// BillNewIdTables, and of `more` tables it adds rows to besides), taken before the operation
// holds any row (its own bill's, sources, partners, stock, goods). Every bill operation that
// holds rows and then adds rows calls it first, with every bill it writes (a follow-up saved
// inside it too): taken in two calls, the locks would not keep their one order. On a file
// database it takes nothing. False (the engine's message in LastError) when the server refused.
bool HoldBillNewIdLocks(DataLink& db, const QList<std::pair<qint32, BillIdUse>>& bills, const QStringList& more = {});

// Gives the bill numbering (GetOrderCodeWithDept) the header table of each kind: called once
// when the bill rules are installed.
void InstallOrderTables();

// The OrderList row of the kind (ID) from the configuration database (gDbSys), column by
// column into the out-values in this order: ChildGridType, Caption, SoftID, InOutType,
// RelGridType (the number a text begins with), PreCode, RptFileName, ParentPath, Format. A
// value is written only when its column was read: a kind without a row changes none, a column
// the table lacks is passed over. ChildGridType, SoftID and InOutType must hold numbers: an
// empty or other value is written to the error log and ends the reading there (the values read
// before it stay). The result is always empty.
QString InitOrderInfo(qint32 ID, qint32& ChildGridType, QString& Caption, qint32& SoftID, qint32& InOutType,
                      QString& PreCode, QString& Format, qint32& RelGridType, QString& ParentPath,
                      QString& RptFileName);

// The answer to "is it stored": a failed question is neither yes nor no.
enum class Stored { No, Yes, Failed };

// Loads the bill of the kind whose code is cOrder.Code into cOrder (through its Serial). rs
// receives the recordset opened for it (null when none was opened). No: no such bill of that
// kind (a bill of another kind with the same code is not it), or the kind has no table.
// Failed: the header table could not be read (written to the error log).
Stored GetOrderInfo(clsOrder& cOrder, qint32 orderType, RecordsetPtr& rs);

// Loads only the audit and execution marks (CheckFlag, FlagE) of the bill of the kind whose
// code is cOrder.Code into cOrder, for the checks before an edit or delete that ask nothing
// else of the stored bill; the answers are GetOrderInfo's (the tables of other kinds than
// goods, order and money bills are read whole, as GetOrderInfo reads them).
Stored GetOrderState(clsOrder& cOrder, qint32 orderType);

// Whether the bill itself, cOrder.OrderType with cOrder.Code, is stored. An empty code or a
// kind without a table is No without a question.
Stored IsExistOrder(const clsOrder& cOrder);

// Whether any bill in the header table of the kind, whatever its kind (the kinds that share a
// table share its codes), holds the code, other than the row exceptID (the bill's own when it
// is saved again; 0 for none). The unique index on Code holds this against a second client.
Stored IsCodeTaken(qint32 orderType, const QString& code, qint32 exceptID = 0);

}  // namespace mdlJxc
