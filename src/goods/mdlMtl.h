#pragma once
// The goods module: goods lines between grid rows and line objects, the row recalculation after
// an edit, goods lookups, warehouse stock and stock checks, goods master writes, bills of
// materials and price-list files. The line itself is clsMtl (grid/clsMtl.h).
//
// Every text from a user, a grid or a record enters SQL through the quoting helper; table and
// column names handed in by callers must be plain names.
#include <QHash>
#include <array>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"

class DataLink;
class FlexGrid;

namespace mdlMtl {

// ---- grid rows ----
// Writes the line into the row by column key, binds it as the row data, marks the row's state
// by back colours and, with bRecalc, recalculates the derived columns. False when no line is
// given, the row is not a row of the grid, or an error ended the writing.
bool UpdateMtlToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bRecalc);
// Reads the row into the line (45 keys; OrderNo becomes the row index).
void UpdateGridRowToMtl(FlexGrid* grid, qint32 row, clsMtl* mtl);
// Reads the basic columns only; the grid must carry Code, Name, Amount, XHType, Unit and
// ProductArea.
void UpdateGridRowToMtlEx(FlexGrid* grid, qint32 row, clsMtl* mtl);
// Empties the grid and fills it from the query, one new saved line per record.
bool LoadMtlRsToGrid(FlexGrid* grid, DataLink* db, const QString& sql);
// Writes the line's quantity, auxiliary units, prices and sums into the row's cells.
void UpdateTailGridByRow(FlexGrid* grid, qint32 row);

// ---- lookups (gSys.DB) ----
bool IsExistMtlCode(const QString& code);
qint32 GetMtlAgioFlag(const QString& code);
// A new line from v_PubCJB by the column's value, priced for the business type; its Code is
// empty when nothing was found.
clsMtlPtr GetMtlFromDBByCode(const QString& value, qint32 businessType, const QString& customer,
                             const QString& column);
void GetLastMtlPrice(const QString& customer, clsMtl& mtl);
clsMtlPtr GetMtlByBarCode(const QString& barCode, const QString& table);
clsMtlPtr GetMtlByField(const QString& value, const QString& table, const QString& column);
QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& mtl);
double GetSumAmountByBarCode(const QString& barCode, const QString& table, qint32 ioType);
double GetSumAmountByBarCodeEx(const QString& barCode, const QString& table);

// ---- stock (gSys.DB) ----
// The stock check of one line before a bill is saved: the negative-stock refusal and the limit
// warning go to the notifier (grid/MtlNotifier.h).
bool IsValidMtlEx(const QString& ckName, clsMtl& mtl, qint32 direction);
// What that check reads for the lines of one bill going out of one warehouse, read for all of
// them at once (on a server one round trip each, however many lines): the stock the other bills
// leave of each goods item and its stored limits (up, down), by lower-case code.
struct StockOutFigures {
  QHash<QString, double> others;
  QHash<QString, QPair<double, double>> limits;
};
// Reads them for the codes; false (logged) when a query failed.
bool ReadStockOutFigures(const QString& ckName, const QStringList& codes, const QString& billCode, StockOutFigures* out);
// The same check of one line going out (direction -1) with the figures read before.
bool IsValidMtlEx(const QString& ckName, clsMtl& mtl, qint32 direction, const StockOutFigures& figures);
// The text that refuses a line which would leave the warehouse with newStock < 0 after the
// other bills' stock others.
QString NegativeStockText(const clsMtl& mtl, const QString& ckName, double others, double newStock);
void InitCKInfo();
// The warehouse names of the list, in their order.
QStringList CKInfoNames();
QString GetCKAmountInfo(clsMtl& mtl, bool refresh, qint32 kind = 0);
QString GetMtlKCInfoText(clsMtl& mtl, bool refresh);
// Recounts the stored stock of the line's goods in the warehouse from all movements (bill
// kinds 41, 44 and 51; others change nothing). False, with the error logged, when a statement
// failed; the stored row is then as it was.
bool ReCalcCKKC(const QString& ckName, clsMtl& mtl, qint32 billKind);
// The same for many lines at once (the lines of a bill, or every goods item of a recount), each
// with its warehouse: the figures come from one grouped sum and the stored rows are rewritten by
// set statements, in one transaction. Lines whose warehouse and code were already named count
// once; stored rows of the named warehouses and codes are all brought up to date.
bool ReCalcCKKC(const QList<QPair<QString, clsMtl*>>& lines, qint32 billKind);

// ---- stock of a bill being saved: inside the caller's transaction, on the link given ----
// The stock of each warehouse and goods item of the lines (and of their batches) recounted from
// all movements, whatever the bill kind; the lines learn the figure (CurCkSumAmount) and the
// item's limits there. False, with the error logged, when a statement failed.
// With `figures`, the stored rows the recount read back (amount, upper and lower limit), for
// the stock check that follows in the same transaction: it then need not read them again. A
// pair whose row the recount had to add or merge is left out.
using StockFigures = QHash<QString, std::array<double, 3>>;
bool RecountStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, StockFigures* figures = nullptr);
// Keeps other clients from moving the stock of the lines' warehouses and goods until the
// caller's transaction ends; every writer of movements takes it before it recounts, so the
// last recount sees every movement and a stock check sees the stock it protects. On the server
// the stored rows are locked (FOR UPDATE) in the order of warehouse, code and batch, together
// with a lock of the transaction per warehouse and code that stands for a row not stored yet;
// where the recount will add a stock row (a pair or batch without its one row), the stock
// table's ID lock follows (mdlIndex::HoldNewIdLocks: only where the login may not draw from its
// counter). A file database's transaction holds the whole file from its begin. False when a
// lock could not be taken (logged).
bool LockStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines);
// Keeps other clients from writing the goods rows (Pub_CJB) of the codes until the caller's
// transaction ends: on the server they are locked in the order of their codes, after the
// stock rows of the same operation (LockStock). True at once on a file database.
bool LockGoodsRows(DataLink& db, const QStringList& codes);
// One bill operation's stock and goods rows, locked once before its first write: the rows of
// the lines it writes and of those it leaves (a line removed, a warehouse changed) together,
// in the one order of every client. Locked in two rounds, two clerks moving bills between the
// same warehouses in opposite directions would each hold what the other waits for. While the
// hold lives (within the caller's transaction), LockStock and LockGoodsRows on the same link
// take nothing again for what it holds; what it does not hold they lock as ever.
class StockHold {
 public:
  explicit StockHold(DataLink& db);
  ~StockHold();
  StockHold(const StockHold&) = delete;
  StockHold& operator=(const StockHold&) = delete;
  // The stock rows of the pairs, then the goods rows of `goods` (empty: none). False when a
  // lock could not be taken (logged).
  bool Lock(const QList<QPair<QString, clsMtl*>>& pairs, const QStringList& goods);

  struct Rows;  // what a hold holds

 private:
  Rows* outer_ = nullptr;  // the hold of the operation this one runs inside, if any
};
// A new ID of the table (mdlIndex::GetNewID of its ID column), for a row inserted in the
// caller's transaction. On the server the table's counter holds no lock, so it may come before
// or after LockStock; where the login may not draw from the counter, it takes the table's ID
// lock, which the operation has taken already: a bill's tables before its first hold
// (mdlIndex::HoldNewIdLocks), the stock tables with the stock (LockStock). Raises (for the
// caller's error trap) when the database fails.
qint32 NewRowId(DataLink& db, const QString& table);
// The stock check of a whole bill after its lines were written and the stock recounted, under
// LockStock: the lines of one goods item in one warehouse count together (IOType x Amount). A
// warehouse and item from which the bill takes stock is refused when its stored stock is below
// zero (unless AllowZeroKC or a service item: MtlType 1, 2, 6) and warned about at its limits;
// the texts go to the notifier. False when refused or the stock could not be read (logged).
// `figures` (from RecountStock, nothing written to the stock rows since) stand for the stored
// rows when they hold every pair the check needs.
bool IsValidBillStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, const StockFigures* figures = nullptr);

// The book quantity of a stock-taking line into the line and the row (the stored stock is not
// written).
void UpdateCKKC(FlexGrid* grid, const QString& ckName, clsMtl& mtl, qint32 row, const QString& billCode);
// UpdateCKKC on every line of the grid; the movements of the bill billCode (none when empty)
// are left out.
void UpdateCKKCAll(FlexGrid* grid, const QString& ckName, const QString& billCode = {});
inline void UpdatePHByMtl(FlexGrid*, const QString&, clsMtl*, qint32, qint32, const QString&) {}
inline void UpdateMtlGridJS(FlexGrid*, qint32) {}

// ---- goods master writes (gSys.DB) ----
// Adds the goods item under the line's code or rewrites the first row with that code (its ID
// is kept). False when a column was refused or the write failed; nothing is then committed.
bool AddEditMtl(clsMtl& mtl, qint32 lngOperType);
// The same through fifteen master-data columns into any table. Columns the table lacks are
// named in the error log; a table without "Code" or without most of the fifteen is refused
// (false, nothing written).
bool AddEditRsMtl(clsMtl& mtl, qint32 lngOperType, const QString& strTable);

// ---- bills of materials (gSys.DB) ----
bool IsValidBOM(FlexGrid* grid, const QString& parentCode);
bool IsValidBOMCode(const QString& code, const QString& parent, const QString& chain, QString& found);
void ProcBacthEdit(FlexGrid* grid);
void ProcBacthEditEx(FlexGrid* grid, const clsMtl& mtl, bool unused = false);

// ---- price-list file ----
// Mode 1 imports prices from a file the user opens; any other mode exports the grid's lines
// into a file the user names (written under a temporary name and renamed when complete).
void LoadProp(FlexGrid* grid, qint32 mode);
// The same with the file given (the dialogs' part done by the caller).
bool ExportPriceFile(FlexGrid* grid, const QString& path);
bool ImportPriceFile(FlexGrid* grid, const QString& path);
// The template of price-list files, "Data/qxMtl.mtl" of the data base folder.
QString PriceFileTemplatePath();

}  // namespace mdlMtl
