// Price-list files: the lines of a bill's line grid exported into a ".mtl" file (a SQLite copy
// of the template "Data/qxMtl.mtl" holding Pub_CJPrice), and their prices taken back into the
// lines of another bill, matched by goods code and unit.
//
// An export is written into a temporary file beside the target and renamed over it only when
// every row is in, so a failure part-way never leaves a half-written price list.
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlMtl {

namespace {

const QString kPriceSource = QStringLiteral("mdlMtl");

std::unique_ptr<DataLink> priceFileLink(const QString& path) {
  auto link = std::make_unique<DataLink>();
  link->DBType = 0;
  link->DBSource = path;
  if (!link->Open()) RaiseError(VbErr::AdoFailed, link->LastError());
  return link;
}

QString priceKey(const clsMtl& l) { return l.Code + l.Unit + QLatin1Char('K'); }

clsMtlPtr priceRowLine(FlexGrid* grid, int row) {
  clsMtlPtr line = MtlOfRowData(grid->RowData(row));
  if (!line) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row %1 holds no goods line").arg(row));
  return line;
}

// Writes the grid's lines into the price list at `path`, which already holds Pub_CJPrice.
void writePriceRows(FlexGrid* grid, const QString& path) {
  std::unique_ptr<DataLink> link = priceFileLink(path);
  TransScope t(*link);
  t.RaiseIfNotActive(kPriceSource);
  if (!link->Execute(QStringLiteral("Delete From Pub_CJPrice"))) RaiseError(VbErr::AdoFailed, link->LastError());
  RecordsetPtr rs = link->OpenRs(QStringLiteral("Select * From Pub_CJPrice"));
  if (!rs) RaiseError(VbErr::AdoFailed, link->LastError());
  qint32 id = 0;
  for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
    const clsMtlPtr line = priceRowLine(grid, row);
    if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError());
    // The file's own row key; the line's ID is the bill's and is stored in no key.
    const qint32 lineId = line->ID;
    line->ID = ++id;
    const bool stored = line->Serial(false, rs.get());
    line->ID = lineId;
    if (!stored)
      RaiseError(VbErr::AdoFailed, QStringLiteral("字段内容无法保存: ") + line->SerialErrors().join(QStringLiteral(", ")));
    if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
  }
  rs->Close();
  t.CommitOrRaise(kPriceSource);
  link->Close();
}

}  // namespace

QString PriceFileTemplatePath() { return SysDataFile(QStringLiteral("qxMtl.mtl")); }

bool ExportPriceFile(FlexGrid* grid, const QString& path) {
  if (!grid) return false;
  const QString part = path + QStringLiteral(".part");
  const bool ok = ErrorTrap(
      kPriceSource, QStringLiteral("LoadProp"),
      [&] {
        if (path.isEmpty()) RaiseError(VbErr::FileNotFound, QStringLiteral("no file was chosen"));
        QFile::remove(part);
        // An existing price list keeps its other tables: it is the starting point of the copy.
        const QString source = QFileInfo::exists(path) ? path : PriceFileTemplatePath();
        if (!QFile::copy(source, part)) RaiseError(VbErr::PathFileAccess, QStringLiteral("cannot copy %1 to %2").arg(source, part));
        QFile(part).setPermissions(QFile(part).permissions() | QFileDevice::WriteOwner);
        writePriceRows(grid, part);
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
          RaiseError(VbErr::PathFileAccess, QStringLiteral("cannot rename %1 to %2").arg(part, path));
      },
      path);
  if (!ok) {
    QFile::remove(part);
    return false;
  }
  MtlNotify(QStringLiteral("已经成功导出！"));
  return true;
}

bool ImportPriceFile(FlexGrid* grid, const QString& path) {
  if (!grid) return false;
  const bool ok = ErrorTrap(
      kPriceSource, QStringLiteral("LoadProp"),
      [&] {
        if (path.isEmpty() || !QFileInfo::exists(path)) RaiseError(VbErr::FileNotFound, QStringLiteral("no file %1").arg(path));
        QHash<QString, clsMtlPtr> prices;
        {
          std::unique_ptr<DataLink> link = priceFileLink(path);
          RecordsetPtr rs = link->OpenRs(QStringLiteral("Select * From Pub_CJPrice"));
          if (!rs) RaiseError(VbErr::AdoFailed, link->LastError());
          for (; !rs->Eof(); rs->MoveNext()) {
            auto line = std::make_shared<clsMtl>();
            line->Serial(true, rs.get());
            if (!prices.contains(priceKey(*line))) prices.insert(priceKey(*line), line);
          }
          link->Close();
        }
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
          const clsMtlPtr line = priceRowLine(grid, row);
          if (const clsMtlPtr file = prices.value(priceKey(*line))) {
            line->CostPrice = file->CostPrice;
            line->SalePrice = file->SalePrice;
            line->SetCJPrice(file->CJPrice());
            line->UpdatePrice(file->Price());
          }
          UpdateTailGridByRow(grid, row);
        }
      },
      path);
  if (ok) MtlNotify(QStringLiteral("已经成功导入！"));
  return ok;
}

void LoadProp(FlexGrid* grid, qint32 mode) {
  if (mode == 1)
    ImportPriceFile(grid, mdlFile::ShowOpenDialog(QString(), QStringLiteral("mtl")));
  else
    ExportPriceFile(grid, mdlFile::ShowSaveDialog(QString(), QStringLiteral("mtl")));
}

}  // namespace mdlMtl
