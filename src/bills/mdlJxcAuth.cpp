// A bill's approval history into its step grid.
#include "bills/mdlJxcAuth.h"

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/MainLink.h"

namespace mdlJxc {

namespace {

QString AuthText(const Recordset& rs, const QString& column) {
  const QVariant v = rs.Value(column);
  return v.isNull() ? QString() : vb::CStr(v);
}

}  // namespace

bool LoadOrderAuth(FlexGrid* grid, qint32 lDBID, const clsOrder& cOrder) {
  if (!grid) return false;
  const bool ran = ErrorTrap(
      QStringLiteral("mdlJXC"), QStringLiteral("LoadOrderAuth"),
      [&] {
        if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("select * from OA_AuthStep Where  DBID=") + QString::number(lDBID) +
                                          QStringLiteral(" And FlowID=") + QString::number(cOrder.FlowID) +
                                          QStringLiteral(" and ObjID=") + QString::number(cOrder.ID) +
                                          QStringLiteral(" order by ID"));
        if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
        grid->SetRows(grid->FixedRows());
        // The approval flow keeps a step's opinion in AuthNote; a step table of its own with an
        // AuthCont column is read as it is.
        const QString opinion = rs->HasField(QStringLiteral("AuthCont")) ? QStringLiteral("AuthCont") : QStringLiteral("AuthNote");
        struct Cell {
          int col;
          QString column;
        };
        const auto col = [&](const char* key) { return grid->ColIndex(QLatin1String(key)); };
        // The opinion and the decision are shown only from the second column on.
        const Cell cells[] = {{col("AuthMan"), QStringLiteral("AuthMan")},
                              {col("AuthTime"), QStringLiteral("AuthTime")},
                              {col("AuthCont") > 0 ? col("AuthCont") : -1, opinion},
                              {col("AuthResult") > 0 ? col("AuthResult") : -1, QStringLiteral("AuthResult")}};
        const int billCol = col("BillCode");
        for (; !rs->Eof(); rs->MoveNext()) {
          const int row = grid->Rows();
          grid->SetRows(row + 1);
          if (billCol >= 0) grid->SetTextMatrix(row, billCol, cOrder.Code);
          for (const Cell& c : cells)
            if (c.col >= 0 && rs->HasField(c.column)) grid->SetTextMatrix(row, c.col, AuthText(*rs, c.column));
        }
      },
      QStringLiteral("cOrder"));
  frmMain::SetProgressOff();
  return ran;
}

}  // namespace mdlJxc
