#pragma once
// The page grid of the record input dialog as the record sees it: the totals of its rows kept
// in panel fields, and equipment rows added from a picked or scanned record. The dialog hands
// its page grid, panel and kinds in a PageContext, so the rules run without the window.
#include <QString>
#include <QtGlobal>
#include <functional>

class ControlItems;
class DataLink;
class FlexGrid;
class Recordset;

namespace mdlInputPage {

struct PageContext {
  FlexGrid* Page = nullptr;        // grdPage
  ControlItems* Panel = nullptr;   // the field panel
  qint32 GridType = 0;             // the dialog's kind of record
  qint32 GridTypeC = 0;            // the page's kind of rows
  QString TableRel;                // where picked page rows are read from
  // Recomputes one new row's differences and sums (the dialog's page service).
  std::function<void(FlexGrid*, int)> CalcRow;
};

// Writes the totals of the page rows into the panel's total fields, split by the funding
// source (JFFrom) and supply kind (LYType) where the form has them.
void CalcPageTotals(const PageContext& ctx);

// Appends the current row of rs to the page as an equipment row, with the amounts of its kind
// of page, unless the page already lists its Code or it is scrapped equipment of a demand
// plan (the user is told). amount: in, what the caller brings (a scanned or counted amount);
// out, the amount moved. True when a row was added; the page totals are then recomputed.
bool InsertSBFromRs(const PageContext& ctx, Recordset* rs, double& amount);

// A picked record as a page row: nothing when a row has the same Code, else the row lID of
// the relation table through InsertSBFromRs; the totals are recomputed in any case.
void AddPageRowByID(const PageContext& ctx, const QString& key, qint32 lID);

}  // namespace mdlInputPage
