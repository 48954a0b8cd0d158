#pragma once
// Bills on paper: one bill printed straight on a report control of the calling window (no
// report window, no preview), and the template list of a bill kind for the bill window and the
// bill finder (the OrderDftRpt rows of the kind).
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class QComboBox;
class ReportSheet;

namespace mdlRpt {

// The bill as printing needs it: its kind and its code.
struct BillRef {
  qint32 OrderType = 0;
  QString Code;
};

// The header and the line table of a bill kind; empty for kinds without one.
QString GetOrderTable(qint32 orderType);
QString GetOrderDetailTable(qint32 orderType);

// The print data of a bill, for every printing of bills (the bill window, the bill finder,
// printing straight on a window's report control). The header row: the header table's row, for
// stock and order bills with the texts of its receipt, payment and refund kinds (SKTypeEx,
// FKTypeEx, TKTypeEx; empty when the kind has no Pub_SFType row). The lines in print order, or
// with mergeCode one summary line per goods item and price; empty when the kind has no line
// table. Table names that are no plain names raise (VbError).
QString OrderPrintSql(const BillRef& bill, const QString& headerTable);
QString OrderLinesPrintSql(const BillRef& bill, const QString& lineTable, bool mergeCode);

// The report parameters of a bill (keys in lower case). The bill rules install the full
// builder (partners, assembly lines); until then the company variables ("l_" codes of
// Sys_Info) are the parameters.
using BillParmBuilder = std::function<QVariantMap(const BillRef& bill, const QString& lineTable)>;
void SetBillParmBuilder(BillParmBuilder builder);
QVariantMap BuildBillParms(const BillRef& bill, const QString& lineTable);

// Prints the bill on ctl with the template: kind-1 templates get the header rows as main data
// and the lines as detail, every other kind the lines alone. A failure is written to the error
// log and told to the user; false then, and the calling loop goes on with its next bill.
bool PrintOrder(const BillRef& bill, ReportSheet* ctl, const QString& templatePath);

// Appends the kind's default templates to the box (OrderDftRpt, in OrderNo order), selects the
// remembered entry, then the one named currentName; adds currentName when the list is empty.
void LoadDefaultReportFiles(qint32 orderType, const QString& currentName, QComboBox* cmb);

}  // namespace mdlRpt
