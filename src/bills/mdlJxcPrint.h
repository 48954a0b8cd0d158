#pragma once
// What printing a bill needs besides its template: the header row (the template's main data),
// the SQL text of its lines (the detail data) and the report parameters (partner, company and
// assembly values by lower-case key). The caller opens the line text, hands all three to the
// report window and marks printed rows; nothing of that is done here.
//
// The venue tickets (open-bill record, deposits, settlement, the venue lines) come with the
// venue window.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class clsOrder;

namespace mdlJxc {

// The bill window's print options.
struct BillPrintOptions {
  bool MergeCode = false;  // chkMergeCode: one summary line per goods item and price
};

// The header row of the bill: its header table's row, for stock and order bills with the texts
// of its receipt, payment and refund kinds (SKTypeEx, FKTypeEx, TKTypeEx; empty when the kind
// has no Pub_SFType row). Raises (VbError) when the query fails or the table name is not a
// plain name.
QString OrderPrintSql(const clsOrder& order, const QString& headerTable, qint32 orderType);
RecordsetPtr GetOrderPrintSql(const clsOrder& order, const QString& headerTable, qint32 orderType);

// The SQL text of the bill's lines in print order (empty when the kind has no line table).
// Raises when the table name is not a plain name.
QString GetOrderLinesPrintSql(const clsOrder& order, qint32 orderType, const QString& lineTable,
                              const BillPrintOptions& options = {});

// Replaces parms by the bill's report parameters: "v_"/"c_" + column of its vendor's and
// customer's row, "l_" + code of the company variables (Sys_Info), and for assembly bills
// (kind 58) "zz_" + column of the assembled product's line and "zz_zzcxtype". Of keys that
// differ only in case the first stays. False when a query failed (written to the error log);
// the keys added before stay.
bool BuildRptParm(QVariantMap& parms, const clsOrder& order, qint32 orderType, const QString& lineTable);

// Makes BuildRptParm the parameters of every bill the report module prints.
void InstallBillPrint();

}  // namespace mdlJxc
