// The venue mode's printing: the venue bill's ticket in the window's print, the kitchen printer
// around it, and the consumption tickets by the printer of their goods group.
#include "venue/VenueMode.h"

#include <QFileInfo>
#include <QSet>

#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcPrint.h"
#include "common/ErrorTrap.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/os/clsPrint.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "venue/clsHotel.h"

namespace mdlHotel {

namespace {

const QString kVpSource = QStringLiteral("dlgOrder");
// The window whose print switches to the kitchen printer or prints the grouped tickets: adding
// consumption to a stay.
constexpr qint32 kVpAddConsumption = 1164;

// Hands out a reference because it raises when no data file is open, so callers need no null check
// but must be ready for the error to unwind through them.
DataLink& VpDb() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  return *gSys.DB;
}

// A null recordset becomes a raised error carrying the link's LastError, so callers use the result
// without testing it.
RecordsetPtr VpOpen(const QString& sql) {
  RecordsetPtr rs = VpDb().OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, VpDb().LastError());
  return rs;
}

// The IDs of the rows of rs.
QList<qint32> VpIds(Recordset& rs) {
  QList<qint32> ids;
  // Rows without an ID column give an empty list, which VpMarkPrinted and PrintMarkLines both take
  // as nothing to do.
  if (!rs.HasField(QStringLiteral("ID"))) return ids;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids << rs.Value(QStringLiteral("ID")).toInt();
  return ids;
}

// PrintFlag = 1 on the rows of the IDs, all or none.
void VpMarkPrinted(const QString& table, const QList<qint32>& ids) {
  if (ids.isEmpty()) return;
  // A table name cannot be bound as a parameter like the ID; it is joined into the SQL text, so it
  // has to pass this check first.
  if (!IsPlainSqlName(table)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名不合法：") + table);
  DataLink& db = VpDb();
  TransScope t(db);
  if (!t.Active()) RaiseError(AdoError::Failed, db.LastError());
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set PrintFlag=1 Where ID=?");
  for (qint32 id : ids)
    if (!db.ExecuteBound(sql, {id})) RaiseError(AdoError::Failed, db.LastError());
  if (!t.Commit()) RaiseError(AdoError::Failed, db.LastError());
}

// The stay's rows not printed yet that belong to a goods group, with the group of their goods
// (the goods' GroupID): rooms are charged on the bill and have no ticket.
QString VpTicketRows(const QString& billCode) {
  // The text starts at FROM: callers put a select list before it and further And or Group By parts
  // after it, using the aliases X and G. MIN picks one group when a goods code occurs several
  // times in Pub_CJB: a code in groups 3 and 5 prints under 3 only, where a plain join would list
  // the line twice. Goods without a group drop out at the inner join.
  return QStringLiteral(" FROM Hotel_XFMX X INNER JOIN Pub_CJGroup G ON G.ID = (SELECT MIN(C.GroupID) FROM Pub_CJB C "
                        "WHERE C.Code = X.CLCode) Where X.BillCode=") +
         SqlStr(billCode) + QStringLiteral(" And X.PrintFlag=0 And X.MtlType<>2");
}

// NULL and '' count as one "no printer" group. The select, the grouping and the filter in
// PrintTickets must share this expression: a NULL would never match the "=" comparison, and its
// lines would get no ticket.
const QString kVpPrinterOf = QStringLiteral("Coalesce(G.DftPrint,'')");

// A file name from a text that may hold characters a file name cannot.
QString VpFilePart(QString text) {
  // Each listed character becomes one underscore, so "\\srv\bar" turns into "__srv_bar".
  static const QString bad = QStringLiteral("\\/:*?\"<>|");
  for (QChar& c : text)
    if (bad.contains(c)) c = u'_';
  return text;
}

// Prints the ticket of one printer name: to that printer when this computer has it, else to a
// PDF file the user names. True when it went out.
bool VpPrintTicket(ReportSheet& sheet, const QString& printer, const QString& billCode, const QStringList& groups) {
  // A named printer that fails to print ends in false without falling back to PDF; the file is
  // offered only when the name is empty or not among this computer's printers.
  if (!printer.isEmpty() && clsPrint::Instance().PrinterNames().contains(printer)) {
    sheet.SetPrinterName(printer);
    if (sheet.Print()) return true;
    MsgBox(QStringLiteral("消费单未能在打印机[%1]上打印：%2").arg(printer, sheet.LastError()), vbExclamation);
    return false;
  }
  const QString label = printer.isEmpty() ? groups.join(QStringLiteral("、")) : printer;
  const QString file =
      GetSaveFileName(QStringLiteral("保存消费单：") + label, QStringLiteral("PDF 文件(*.pdf)|*.pdf"), gSet.DftPathOutput,
                      VpFilePart(billCode + u'_' + label) + QStringLiteral(".pdf"), 1, QStringLiteral("pdf"));
  // Leaving the file dialog without a name counts as not printed, so the lines stay due for the
  // next run.
  if (file.isEmpty()) return false;
  if (sheet.ExportPdf(file)) return true;
  MsgBox(QStringLiteral("导出文件") + file + QStringLiteral("失败！\r") + sheet.LastError(), vbExclamation);
  return false;
}

}  // namespace

// Prints one ticket per printer name and marks its rows before going on to the next. `printed` may
// be null; otherwise it gains only IDs whose mark is already stored, so it stays right even if a
// later ticket raises.
void VenueMode::PrintTickets(const QString& billCode, const QString& templatePath, const RecordsetPtr& header,
                             QList<qint32>* printed) {
  const QString rows = VpTicketRows(billCode);
  RecordsetPtr printers = VpOpen(QStringLiteral("SELECT ") + kVpPrinterOf + QStringLiteral(" As DftPrint") + rows +
                                 QStringLiteral(" Group By ") + kVpPrinterOf + QStringLiteral(" Order By Min(X.ID)"));
  QStringList names;
  for (; !printers->Eof(); printers->MoveNext()) names << printers->Value(0).toString();
  for (const QString& printer : names) {
    // GroupName must stay the first column, since the loop below reads it as Value(0).
    RecordsetPtr detail = VpOpen(QStringLiteral("SELECT G.Name As GroupName, ") + kVpPrinterOf +
                                 QStringLiteral(" As DftPrint, X.*") + rows + QStringLiteral(" And ") + kVpPrinterOf +
                                 QStringLiteral("=") + SqlStr(printer) + QStringLiteral(" Order By X.ID"));
    QStringList groups;
    for (detail->MoveFirst(); !detail->Eof(); detail->MoveNext())
      if (!groups.contains(detail->Value(0).toString())) groups << detail->Value(0).toString();
    // Taken from the very rows being printed, so a line another client adds meanwhile is not
    // marked without having been on a ticket.
    const QList<qint32> ids = VpIds(*detail);
    // The loops above leave the recordset at its end; it is rewound before the sheet is bound to
    // it.
    detail->MoveFirst();

    ReportSheet sheet;
    if (!sheet.OpenTemplate(templatePath)) {
      MsgBox(QStringLiteral("打开报表文件出错!\r") + sheet.LastError(), vbExclamation);
      // Every ticket uses the same template, so the remaining printers are not tried; tickets
      // already out keep their marks.
      return;
    }
    // A main/detail template heads the rows with the unit's record.
    if (sheet.UserValue(1, 1) == 1 && header)
      sheet.BindMainDetail(header, detail);
    else
      sheet.Bind(detail);
    sheet.Fill();
    // A failed or declined ticket keeps PrintFlag 0 and is picked up again next time, while the
    // other printers still get theirs.
    if (!VpPrintTicket(sheet, printer, billCode, groups)) continue;
    VpMarkPrinted(QStringLiteral("Hotel_XFMX"), ids);
    if (printed) *printed << ids;
  }
}

void VenueMode::PrintPreviewEx(bool saveFirst) {
  mdlJxc::OrderModel& m = w_.Model();
  // Declared outside the trap so that the grid lines of tickets that went out before an error are
  // still marked at the end.
  QList<qint32> printed;
  ErrorTrap(kVpSource, QStringLiteral("ProcPrintPreviewEx"), [&] {
    if (mdlRights::IsNotValidOperMsg(m.mlngMsgID, PermOper::Print)) return;
    if (!mHotel || mHotel->BillCode.isEmpty()) return;
    // The tickets are read from Hotel_XFMX, not from the grid, so lines just typed in must be
    // stored first.
    if (saveFirst && !PrintSaveRows()) return;
    const QString path = mdlJxc::BillTemplatePath(m.mstrParentPath, m.mstrRptFileName);
    if (!QFileInfo(path).isFile()) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
             vbExclamation);
      return;
    }
    PrintTickets(mHotel->BillCode, path, PrintHeader(), &printed);
  });
  PrintMarkLines(printed);
}

void VenueMode::PrintStarting(bool newOnly) {
  mPrintSwitched = false;
  if (w_.Model().mlngMsgID != kVpAddConsumption) return;
  // The kitchen printer setting wins over grouped tickets; with both set, PrintPreviewEx is not
  // called from here.
  if (gSet.PrintAfter == 1) {
    clsPrint& print = clsPrint::Instance();
    // The current default has to be read before the switch, as PrintEnded restores this name. If
    // the switch fails, mPrintSwitched stays false and PrintEnded leaves the default alone.
    mPrintRestore = print.GetDftPrintName();
    mPrintSwitched = print.SetPrinterAsDefault(gSet.PrinterDftNameAfter);
  } else if (gSet.PrintByType == 1) {
    PrintPreviewEx(newOnly);
  }
}

void VenueMode::PrintEnded() {
  if (!mPrintSwitched) return;
  mPrintSwitched = false;
  clsPrint::Instance().SetPrinterAsDefault(mPrintRestore);
}

// Collects the window's current state for the print SQL builders. Without a working unit, the
// stay's fields keep their defaults.
mdlJxc::VenuePrintUnit VenueMode::PrintUnit() {
  mdlJxc::OrderModel& m = w_.Model();
  mdlJxc::VenuePrintUnit u;
  u.MsgID = m.mlngMsgID;
  u.Saved = m.mbSaved;
  if (mHotel) {
    clsHotel& h = *mHotel;
    u.Code = h.Code;
    u.BillCode = h.BillCode;
    u.FlagF = h.FlagF;
    u.BeginDate = h.BeginDate;
    u.ChildCodes = h.GetChildCodeList();
    u.TotalSumHK = h.TotalSumHK;
    u.TotalPrice = h.TotalPrice;
    u.YJMoney = h.YJMoney;
    u.DJQMoney = h.DJQMoney;
    u.BKZFMoney = h.BKZFMoney;
    u.GZMoney = h.GZMoney;
    u.YHMoney = h.YHMoney();
    u.SSMoney = h.SSMoney();
    u.ZLMoney = h.GetZLMoney();
  }
  // The working unit may have received a new BillCode since the window opened, as LoadDeposit
  // does; the source unit still names the stay it was opened for.
  if (mSrcHotel) u.OpenedBillCode = mSrcHotel->BillCode;
  if (FlexGrid* left = w_.grdLeft()) {
    const int col = left->ColIndex(QStringLiteral("BillCode"));
    // One entry per row, repeats included: units of one opening share a bill code.
    for (int r = left->FixedRows(); col >= 0 && r < left->Rows(); ++r) u.LeftBillCodes << left->TextMatrix(r, col);
  }
  if (FlexGrid* page = w_.grdPage()) {
    const int col = page->ColIndex(QStringLiteral("Code"));
    for (int r = page->FixedRows(); col > 0 && r < page->Rows(); ++r) u.LineCodes << page->TextMatrix(r, col);
  }
  return u;
}

RecordsetPtr VenueMode::PrintHeader() {
  return VpOpen(mdlJxc::VenueOrderPrintSql(PrintUnit(), w_.Model().mstrTable));
}

QString VenueMode::PrintLinesSql(bool newOnly, bool byGroup) {
  // Raises instead of returning an SQL text, because lines that were not stored would be missing
  // from the print.
  if (newOnly && !PrintSaveRows()) RaiseError(AdoError::Failed, QStringLiteral("消费明细未能保存，不能打印新增加的消费"));
  return mdlJxc::VenueOrderLinesPrintSql(PrintUnit(), w_.Model().mstrTableProp, newOnly, byGroup);
}

void VenueMode::PrintDone(const RecordsetPtr& lines) {
  if (!lines) return;
  const QList<qint32> ids = VpIds(*lines);
  // The table is marked before the grid, so an error here leaves the grid lines unmarked as well.
  VpMarkPrinted(w_.Model().mstrTableProp, ids);
  PrintMarkLines(ids);
}

bool VenueMode::PrintSaveRows() {
  // No unit or no bill code means nothing to store, which counts as success and lets the print go
  // on.
  if (!mHotel || mHotel->BillCode.isEmpty()) return true;
  DataLink& db = VpDb();
  TransScope t(db);
  if (!t.Active()) return false;
  if (!SaveXFMX(w_.grdPage(), mHotel.get(), mstrHotelTable)) return false;
  return t.Commit();
}

// Brings the line objects behind the grid into step with the table without reloading it. Rows that
// carry no goods line are passed over.
void VenueMode::PrintMarkLines(const QList<qint32>& ids) {
  FlexGrid* page = w_.grdPage();
  if (!page || ids.isEmpty()) return;
  const QSet<qint32> printed(ids.cbegin(), ids.cend());
  for (int r = page->FixedRows(); r < page->Rows(); ++r)
    if (clsMtlPtr line = mdlMtl::MtlOfRowData(page->RowData(r)); line && printed.contains(line->ID)) line->PrintFlag = 1;
}

}  // namespace mdlHotel
