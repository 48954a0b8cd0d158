#pragma once
// The line pages of bills without goods lines: fee lines of receipts, payments and other fee
// bills, voucher lines, and the advance receipt or payment bill of an order.
//
// These run inside the caller's transaction and never begin or commit one: a bill's old lines
// are deleted and its grid rows appended in the same operation, so a failure part-way (the
// caller rolls back) leaves the old lines in place. Each answers false after a failure, with
// the reason in the error log and a message to `notify`.
#include <QString>
#include <QtGlobal>

#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcRel.h"

class DataLink;
class FlexGrid;
class clsFee;
class clsOrder;

namespace mdlJxc {

// Rewrites the bill's fee lines in `table` from the grid: each row from FixedRows on holds its
// clsFee as row data; each column's key names the line column it fills (keys the table lacks
// are passed over). A number cell may carry thousands separators ("1,234.50"); a date cell
// must hold a date or nothing. Every line that settles an earlier bill brings that bill's
// settled money up to date, and so does every old line that settled a bill no new line names
// (a row removed or pointed elsewhere no longer pays it).
bool SaveFee(const QString& billCode, const FlexGrid& grid, qint32 orderType, const QString& table,
             const OrderNotify& notify = {});
// The bills the stored fee lines of the bill settle (code and kind), in their stored order.
// False when the table cannot be read (LastError of the link tells why).
bool FeeSettledBills(DataLink& db, const QString& billCode, const QString& table, QList<RelSource>* settled);
// Rewrites the voucher lines of the bill in `table` from the grid, cells as for SaveFee.
bool SaveCWDetail(const QString& billCode, const FlexGrid& grid, qint32 orderType, const QString& table,
                  const OrderNotify& notify = {});
// Rewrites the bill's single fee line from `fee` (its BillCode and ID are set here).
bool AddFee(const QString& billCode, clsFee& fee, qint32 orderType, const QString& table,
            const OrderNotify& notify = {});
// Turns the advance amount (YUSFK) of a purchase order (kind 1) into a payment bill (71) or
// that of a sales order (2) into a receipt bill (81), with one fee line; an earlier advance
// bill of the order is replaced. dateText dates the new bill's code. False, with nothing
// written, for any other kind and whenever a step fails.
bool BuildAdvanceOrder(const clsOrder& order, const QString& dateText, const OrderNotify& notify = {});

}  // namespace mdlJxc
