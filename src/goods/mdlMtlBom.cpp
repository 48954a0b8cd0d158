// Bills of materials: the cycle check before a bill of materials is saved, and the expansion of
// goods lines into the lines of their components.
#include <QGuiApplication>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace mdlMtl {

namespace {

const QString kBomSource = QStringLiteral("mdlMtl");

QString bomExpansionSql(const QString& parentCode) {
  return QStringLiteral(
             " SELECT B.Remark As BRowLevel , B.Amount As BomAmount,B.CusText1,B.CusText2,"
             " C.Code,C.CodeEx,C.BarCode, C.Name,C.XHType,C.Unit,C.FZUnit,C.SName,C.SizeEx,C.Color,C.MtlType,C.GroupID,C.GG,C.PinPai, "
             " C.CostPrice,C.UpAmount,C.DownAmount,C.BuyPrice,C.SalePrice,C.UseDate,C.ProductArea,C.BookInDate,"
             " C.ColorGroupID , c.SizeGroupID, c.IsZZCX "
             " FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code = C.Code "
             " Where B.ParentCode=") +
         SqlStr(parentCode) + QStringLiteral("  Order By B.OrderNo");
}

// The component lines of one parent: loaded from the row, priced at cost, the quantity per
// parent unit times the parent's quantity.
std::vector<clsMtlPtr> bomComponents(const QString& parentCode, double parentAmount) {
  RecordsetPtr rs = gSys.DB->OpenRs(bomExpansionSql(parentCode));
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  std::vector<clsMtlPtr> lines;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    line->SetOriginPrice(line->CostPrice);
    line->SetAmount(vb::Val(rs->Value(QStringLiteral("BomAmount"))) * parentAmount);
    lines.push_back(line);
  }
  return lines;
}

struct BomPointer {
  BomPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BomPointer() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

bool IsValidBOMCode(const QString& code, const QString&, const QString& chain, QString& found) {
  ErrorTrap(kBomSource, QStringLiteral("IsValidBOMCode"), [&] {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From SC_BOM Where  ParentCode=") + SqlStr(code));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    const QStringList above = chain.split(QLatin1Char(','));
    QStringList components;
    for (; !rs->Eof(); rs->MoveNext()) components << vb::CStr(rs->Value(QStringLiteral("Code")));
    for (const QString& c : components) {
      if (above.contains(c))
        found += QStringLiteral("\r") + chain + QLatin1Char(',') + c;
      else
        IsValidBOMCode(c, code, chain + QLatin1Char(',') + code, found);
    }
  });
  return found.isEmpty();
}

bool IsValidBOM(FlexGrid* grid, const QString& parentCode) {
  if (!grid) return false;
  QString found;
  const bool ran = ErrorTrap(kBomSource, QStringLiteral("IsValidBOM"), [&] {
    const int c = grid->ColIndex(QStringLiteral("Code"));
    if (c < 0) RaiseError(VbErr::BadIndex, QStringLiteral("the grid has no column \"Code\""));
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
      const QString code = grid->TextMatrix(row, c);
      // A goods item among its own components is the shortest cycle of all.
      if (code == parentCode) {
        found += QStringLiteral("\r") + parentCode + QLatin1Char(',') + code;
        continue;
      }
      IsValidBOMCode(code, parentCode, parentCode, found);
    }
  });
  if (!ran) return false;
  if (found.isEmpty()) return true;
  MtlNotify(QStringLiteral("该物料清单存在循环引用问题！") + found.replace(QLatin1Char(','), QStringLiteral("->")));
  return false;
}

void ProcBacthEdit(FlexGrid* grid) {
  if (!grid) return;
  BomPointer pointer;
  ErrorTrap(kBomSource, QStringLiteral("ProcBacthEdit"), [&] {
    // Components in the order of their parents; a list rather than a dictionary keyed by code
    // and counter, whose keys could collide ("A1"+"0" and "A"+"10").
    std::vector<clsMtlPtr> added;
    std::vector<int> expanded;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
      const clsMtlPtr parent = MtlOfRowData(grid->RowData(row));
      if (!parent) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row %1 holds no goods line").arg(row));
      const auto lines = bomComponents(parent->Code, parent->Amount());
      if (lines.empty()) continue;
      expanded.push_back(row);
      added.insert(added.end(), lines.begin(), lines.end());
    }
    if (added.empty()) return;
    // Only the expanded lines go, last first; rows the user had selected stay.
    for (auto it = expanded.rbegin(); it != expanded.rend(); ++it) grid->RemoveItem(*it);
    for (const clsMtlPtr& line : added) {
      grid->SetRows(grid->Rows() + 1);
      UpdateMtlToGrid(grid, line, grid->Rows() - 1, true);
    }
  });
}

void ProcBacthEditEx(FlexGrid* grid, const clsMtl& mtl, bool) {
  if (!grid) return;
  BomPointer pointer;
  ErrorTrap(kBomSource, QStringLiteral("ProcBacthEditEx"), [&] {
    const auto lines = bomComponents(mtl.Code, mtl.Amount());
    if (lines.empty()) return;
    grid->SetRows(grid->FixedRows());
    qint32 id = -1;
    for (const clsMtlPtr& line : lines) {
      line->ID = id--;
      grid->SetRows(grid->Rows() + 1);
      UpdateMtlToGrid(grid, line, grid->Rows() - 1, true);
    }
  });
}

}  // namespace mdlMtl
