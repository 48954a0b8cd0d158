#pragma once
// What printing a bill needs besides its template: the header row (the template's main data),
// the SQL text of its lines (the detail data) and the report parameters (partner, company and
// assembly values by lower-case key). The caller opens the line text, hands all three to the
// report window and marks printed rows; nothing of that is done here.
//
// The venue tickets (open-bill record, deposits, settlement, the venue lines) are built from
// what the venue window hands over (VenuePrintUnit).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include "grid/clsMtl.h"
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

// The template file of a bill kind: <report folder>/<kind's sub-folder>/<base name>.tab, where
// the base name is the template name without folder and extension ("D:\A\B.xls" and "B" are
// both looked for as B.tab). An empty sub-folder adds nothing.
QString BillTemplatePath(const QString& parentPath, const QString& rptFileName);

// Sets FlagE = 1 on the bill's header row (the code bound, never spliced into the text). False
// when the table name is not a plain name or the update failed (the data file's LastError).
bool MarkBillExecuted(const QString& headerTable, const QString& code);

// One line of a size-matrix print: the goods line and its quantity in each size column, in the
// grid's column order.
struct SizeMatrixLine {
  clsMtlPtr Line;
  QList<double> Sizes;
};

// The least number of size columns M1, M2, ... a size-matrix print offers, so that a template
// laid out for a larger size group still finds its columns (empty) on a bill with fewer sizes.
inline constexpr int kSizeMatrixMinCols = 20;

// The bill's lines as the size-matrix templates read them: every column of the line table
// (as the line stores them), M1..Mn with the size quantities (n at least kSizeMatrixMinCols;
// sizes a line has not are Null), PerJS, SumHK (the line amount at the origin price) and the
// goods group's GroupName. Only lines of billCode are given, in OrderNo order; kind 58 leaves
// out the assembled product (IsZZCX), kind 57 gives only outgoing lines (IOType below 0).
// The rows are built for this print in a work table that only this connection sees and that
// is gone when the rows are read, so prints on other workstations never meet them. Raises
// (VbError) when a statement fails or a table name is not plain.
RecordsetPtr SizeMatrixRows(const QString& billCode, qint32 orderType, const QString& lineTable,
                            const QList<SizeMatrixLine>& lines);

// ---- The venue bill's print data -----------------------------------------------------------
// What a venue window hands to its print data: the rights item of the window (1164 the unit's
// open-bill record, 1165 its deposits, 1166 the settlement, any other a plain venue bill), the
// working unit's values and the bill code of the unit as the window was opened.
struct VenuePrintUnit {
  qint32 MsgID = 0;
  bool Saved = false;         // the window saved the venue bill
  QString Code;               // the working unit
  QString BillCode;
  QString OpenedBillCode;     // the unit as the window was opened with it
  qint32 FlagF = 0;           // 3: a merged bill
  QString BeginDate;
  QString ChildCodes;         // the units merged under the unit, comma-separated
  double TotalSumHK = 0;
  double TotalPrice = 0;
  double YJMoney = 0;
  double DJQMoney = 0;
  double BKZFMoney = 0;
  double GZMoney = 0;
  double YHMoney = 0;
  double SSMoney = 0;
  double ZLMoney = 0;
  QStringList LeftBillCodes;  // the bills of a merged checkout (the left list's rows)
  QStringList LineCodes;      // the codes of the line grid's rows
};

// The header row of a venue ticket: the stay record (1164), the deposit records (1165), the
// settlement with its money (1166) or the venue bill's header row with the unit's deposit and
// the codes of its lines. Codes are quoted; a merged checkout names the unit's row of one of
// its bills. Raises when the table name is not a plain name.
QString VenueOrderPrintSql(const VenuePrintUnit& unit, const QString& headerTable);
// The consumption rows of the venue bill (a settlement: of every bill of the checkout), with
// SumHK at list prices and the discount SumYH; newOnly keeps the rows not printed yet, rooms
// left out; byGroup orders by goods group first. Raises when the table name is not plain.
QString VenueOrderLinesPrintSql(const VenuePrintUnit& unit, const QString& lineTable, bool newOnly, bool byGroup);

}  // namespace mdlJxc
