// The code rows of a bill between its code grid and JXC_IOCKCJBAnti.
#include "bills/mdlJxcCodes.h"

#include <QStringList>
#include <QVariantList>
#include <cmath>

#include "bills/clsOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"

namespace mdlJxc {

namespace {

const QString kCodesTable = QStringLiteral("JXC_IOCKCJBAnti");
// The grid keys of a code row besides "BillCode", in the order they are written.
const char* const kCodesKeys[] = {"CLCode", "BarCode", "AntiCode", "Amount"};

// A row's quantity as the column stores it: an empty cell is 0, any other text must be a number
// as a whole (the database would store "abc" as text in a stand-alone file and refuse it on a
// server).
bool CodesAmount(const QString& text, double* value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *value = 0;
    return true;
  }
  bool ok = false;
  *value = t.toDouble(&ok);
  return ok && std::isfinite(*value);
}

}  // namespace

bool OwnsCodeRows(const clsOrder& cOrder) {
  // A delete by an empty code would take the rows of every bill stored without one. The rows
  // are the stock lines' (the scan finds a code's goods through them), and a number is unique
  // only within one header table: the stock bills' is the one their code names.
  return !cOrder.Code.isEmpty() &&
         GetOrderDetailTable(cOrder.OrderType()).compare(QLatin1String("JXC_IOCKCJB"), Qt::CaseInsensitive) == 0;
}

QString CodesTable() { return kCodesTable; }

bool SaveDetail(FlexGrid* grid, const clsOrder& cOrder, const CodesNotify& notify) {
  const CodesNotify tell = notify ? notify : CodesNotify(mdlMtl::MtlNotify);
  const auto refuse = [&](const QString& message) {
    tell(message);
    return false;
  };
  if (!OwnsCodeRows(cOrder)) return true;
  if (!grid) return refuse(QStringLiteral("没有防伪码列表，防伪码没有保存！"));
  if (!gSys.DB) return refuse(QStringLiteral("没有打开数据文件，防伪码没有保存！"));

  // Every row is checked before the old rows are touched.
  int cols[4];
  for (int k = 0; k < 4; ++k) {
    cols[k] = grid->ColIndex(QLatin1String(kCodesKeys[k]));
    if (cols[k] < 0)
      return refuse(QStringLiteral("防伪码列表缺少列[") + QLatin1String(kCodesKeys[k]) +
                    QStringLiteral("]，防伪码没有保存！"));
  }
  QList<QVariantList> rows;
  const int last = grid->Rows();
  for (int r = grid->FixedRows(); r < last; ++r) {
    double amount = 0;
    const QString amountText = grid->TextMatrix(r, cols[3]);
    if (!CodesAmount(amountText, &amount))
      return refuse(QStringLiteral("防伪码[") + grid->TextMatrix(r, cols[2]) + QStringLiteral("]的数量[") + amountText +
                    QStringLiteral("]不是数字，防伪码没有保存！"));
    rows.append({cOrder.Code, grid->TextMatrix(r, cols[0]), grid->TextMatrix(r, cols[1]),
                 grid->TextMatrix(r, cols[2]), amount});
  }

  DataLink& db = *gSys.DB;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        TransScope trans(db);
        trans.RaiseIfNotActive();
        if (!db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode=?"), {cOrder.Code}))
          RaiseError(AdoError::Failed, db.LastError());
        // The IDs are taken inside the transaction: no other client gets them meanwhile.
        qint32 id = rows.isEmpty() ? 0 : mdlIndex::GetNewIDs(db, kCodesTable, qint32(rows.size()));
        for (QVariantList& row : rows) {
          row.prepend(id++);
          if (!db.ExecuteBound(QStringLiteral("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, "
                                              "Amount) Values (?, ?, ?, ?, ?, ?)"),
                               row))
            RaiseError(AdoError::Failed, db.LastError());
        }
        trans.CommitOrRaise();
      },
      &err);
  if (ran) return true;
  return ReportRuleFailure(tell, QStringLiteral("SaveDetail"), QStringLiteral("cOrder"), err.description,
                           QStringLiteral("单据[") + cOrder.Code + QStringLiteral("]的防伪码没有保存：") +
                               err.description);
}

bool LoadDetail(FlexGrid* grid, const clsOrder& cOrder) {
  if (!grid) return false;
  grid->SetRows(grid->FixedRows());
  if (!OwnsCodeRows(cOrder)) return true;
  return ErrorTrap(
      QStringLiteral("mdlJXC"), QStringLiteral("LoadDetail"),
      [&] {
        if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_IOCKCJBAnti Where BillCode=") +
                                          SqlStr(cOrder.Code) + QStringLiteral(" Order By ID"));
        if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
        const int billCol = grid->ColIndex(QStringLiteral("BillCode"));
        for (; !rs->Eof(); rs->MoveNext()) {
          const int row = grid->Rows();
          grid->SetRows(row + 1);
          if (billCol >= 0) grid->SetTextMatrix(row, billCol, cOrder.Code);
          for (const char* key : kCodesKeys) {
            const int col = grid->ColIndex(QLatin1String(key));
            const QVariant v = rs->Value(QLatin1String(key));
            if (col >= 0) grid->SetTextMatrix(row, col, v.isNull() ? QString() : vb::CStr(v));
          }
        }
      },
      QStringLiteral("cOrder"));
}

}  // namespace mdlJxc
