// Warehouse stock: the stock check of a stock-out line, the stock texts of a goods item, the
// recount of the stored stock from the movements and the book quantities of stock-taking lines.
//
// The stored stock (JXC_CKCJB.Amount) is never adjusted by a line's quantity: every recount sums
// all movements of the goods in the warehouse again and overwrites the stored figure.
#include <QHash>
#include <QList>
#include <QSet>
#include <QPair>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "goods/mdlMtlDb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"
#include "system/mdlParm.h"

namespace mdlMtl {

namespace {

const QString kStockSource = QStringLiteral("mdlMtl");

// CKInfoDict: the warehouses (code, name) in their order, filled once per run.
QList<QPair<QString, QString>>& ckInfoDict() {
  static QList<QPair<QString, QString>> dict;
  return dict;
}

// A stored figure written into SQL: every digit of the double, so that it equals the sum the
// engine computes from the movements.
QString stockNum(double v) { return QString::number(v, 'g', 17); }

QString stockWhere(const QString& ckName, const QString& code) {
  return QStringLiteral(" Where CKName =") + SqlStr(ckName) + QStringLiteral(" And CLCode =") + SqlStr(code);
}

}  // namespace

bool IsValidMtlEx(const QString& ckName, clsMtl& mtl, qint32 direction) {
  if (direction == 1) return true;
  QString sql;
  bool valid = false;
  ErrorTrap(
      kStockSource, QStringLiteral("IsValidMtlEx"),
      [&] {
        sql = QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjio Where CkName=") + SqlStr(ckName) +
              QStringLiteral(" And CLCode=") + SqlStr(mtl.Code) + QStringLiteral(" And BillCode <>") + SqlStr(mtl.BillCode);
        RecordsetPtr rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        const double others = rs->RecordCount() > 0 ? vb::Val(rs->Value(QStringLiteral("SumAmount"))) : 0.0;
        sql = QStringLiteral("Select * From JXC_CKCJB") + stockWhere(ckName, mtl.Code) + QLatin1Char(' ');
        rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        double up = 0, down = 0;
        if (rs->RecordCount() > 0) {
          up = vb::Val(rs->Value(QStringLiteral("UpAmount")));
          down = vb::Val(rs->Value(QStringLiteral("DownAmount")));
        }
        const double newStock = others + direction * mtl.Amount();
        mtl.CurCkSumAmount = newStock;
        mtl.UpAmount = up;
        mtl.DownAmount = down;
        const QString warning = mtl.GetWarnMsg(ckName);
        const bool exempt = mtl.MtlType == 1 || mtl.MtlType == 2 || mtl.MtlType == 6 || gParm.AllowZeroKC != 0;
        if (!exempt && newStock < 0) {
          const QString cr = QStringLiteral("\r");
          MsgBox(QStringLiteral("  商品[") + mtl.Code + QStringLiteral("  ") + mtl.name + QStringLiteral("]在仓库 [") +
                     ckName + QStringLiteral("]中当前库存为 [ ") + Decimal::NumText(others) +
                     QStringLiteral("],将出现负库存") + Decimal::NumText(newStock) + QStringLiteral("小于零!") + cr + cr +
                     QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！") +
                     cr + cr +
                     QStringLiteral("您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！"),
                 vbOKOnly | vbExclamation);
          return;
        }
        if (!warning.isEmpty()) MsgBox(warning, vbOKOnly | vbExclamation);
        valid = true;
      },
      sql);
  return valid;
}

void InitCKInfo() {
  auto& dict = ckInfoDict();
  dict.clear();
  ErrorTrap(kStockSource, QStringLiteral("InitCKInfo"), [&] {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_CK Order By OrderNo"));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString name = vb::CStr(rs->Value(QStringLiteral("Name")));
      for (const auto& entry : dict)
        if (entry.second == name) RaiseError(VbErr::KeyInUse, QStringLiteral("warehouse %1 twice").arg(name));
      dict.append({vb::CStr(rs->Value(QStringLiteral("Code"))), name});
    }
  });
}

QStringList CKInfoNames() {
  QStringList names;
  for (const auto& entry : ckInfoDict()) names << entry.second;
  return names;
}

QString GetCKAmountInfo(clsMtl& mtl, bool refresh, qint32 kind) {
  const bool batch = kind == 1;
  QString& cache = batch ? mtl.CKPHAmountInfo : mtl.CKAmountInfo;
  if (!refresh && !cache.isEmpty()) return cache;
  QString text;
  const bool ok = ErrorTrap(kStockSource, QStringLiteral("GetCKAmountInfo"), [&] {
    if (ckInfoDict().isEmpty()) InitCKInfo();
    QStringList terms;
    for (const auto& entry : ckInfoDict()) terms << QStringLiteral("CKName=") + SqlStr(entry.second);
    const QString sql = QStringLiteral("Select * From ") + (batch ? QStringLiteral("JXC_CKCJBPH") : QStringLiteral("JXC_CKCJB")) +
                        QStringLiteral(" Where  (") + terms.join(QStringLiteral(" Or ")) + QStringLiteral(") And CLCode = ") +
                        SqlStr(mtl.Code) + QLatin1Char(' ');
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    const QString eol = QStringLiteral("\r\n");
    text = mtl.Code + QLatin1Char('|') + mtl.name + eol;
    for (; !rs->Eof(); rs->MoveNext()) {
      const double amount = vb::Val(rs->Value(QStringLiteral("Amount")));
      if (amount == 0) continue;
      text += QStringLiteral("仓库:") + vb::CStr(rs->Value(QStringLiteral("CKName")));
      if (batch) text += QStringLiteral("|批号:") + vb::CStr(rs->Value(QStringLiteral("PiHao")));
      text += QStringLiteral("|当前库存：") + Decimal::NumText(amount) + eol;
    }
  });
  if (!ok) return {};
  cache = text;
  return text;
}

QString GetMtlKCInfoText(clsMtl& mtl, bool refresh) {
  mtl.CKAmountInfo = GetCKAmountInfo(mtl, refresh, 0);
  const QString batch = mtl.CKPHAmountInfo.trimmed();
  if (!batch.isEmpty() && mtl.CKPHAmountInfo != mtl.Code + QLatin1Char('|') + mtl.name + QStringLiteral("\r\n"))
    return mtl.CKPHAmountInfo;
  return mtl.CKAmountInfo;
}

namespace {

// The stored figure of one batch of the goods in the warehouse: the sum of that batch's
// movements, in one row (duplicates merged). Raises on a failing statement.
void recountBatch(DataLink& db, const QString& ckName, const QString& code, const QString& piHao) {
  const QString where = stockWhere(ckName, code) + QStringLiteral(" And PiHao =") + SqlStr(piHao);
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjkc") + where);
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  const QString amount = stockNum(rs->RecordCount() > 0 ? vb::Val(rs->Value(0)) : 0.0);
  rs = db.OpenRs(QStringLiteral("Select ID From JXC_CKCJBPH") + where);
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  bool ok = true;
  if (rs->RecordCount() == 1) {
    ok = db.Execute(QStringLiteral("Update JXC_CKCJBPH Set Amount = ") + amount + where);
  } else {
    if (rs->RecordCount() > 1) ok = db.Execute(QStringLiteral("Delete From JXC_CKCJBPH") + where);
    const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("JXC_CKCJBPH"));
    ok = ok && db.Execute(QStringLiteral("Insert Into JXC_CKCJBPH (ID, CKName, CLCode, PiHao, Amount) Values (") +
                          QString::number(id) + QLatin1Char(',') + SqlStr(ckName) + QLatin1Char(',') + SqlStr(code) +
                          QLatin1Char(',') + SqlStr(piHao) + QLatin1Char(',') + amount + QLatin1Char(')'));
  }
  if (!ok) RaiseError(VbErr::AdoFailed, db.LastError());
}

}  // namespace

bool ReCalcCKKC(const QString& ckNameIn, clsMtl& mtl, qint32 billKind) {
  const QString ckName = vb::Trim(ckNameIn);
  if (billKind != 41 && billKind != 44 && billKind != 51) return true;
  DataLink& db = *gSys.DB;
  return ErrorTrap(kStockSource, QStringLiteral("ReCalcCKKC"), [&] {
    // The sum, the check for the stored row and its rewrite form one unit, so that a failure
    // leaves the stored row as it was and the new ID is taken where the row is inserted.
    TransScope t(db);
    t.RaiseIfNotActive(kStockSource);
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjkc Where CkName=") +
                                SqlStr(ckName) + QStringLiteral(" And CLCode=") + SqlStr(mtl.Code) + QLatin1Char(' '));
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    const double stock = rs->RecordCount() > 0 ? vb::Val(rs->Value(QStringLiteral("SumAmount"))) : 0.0;
    mtl.CurCkSumAmount = stock;
    const QString where = stockWhere(ckName, mtl.Code);
    rs = db.OpenRs(QStringLiteral("Select ID, UpAmount, DownAmount From JXC_CKCJB") + where);
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    const QString amount = stockNum(stock);
    if (rs->RecordCount() == 1) {
      if (!db.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount =  ") + amount + where))
        RaiseError(VbErr::AdoFailed, db.LastError());
    } else {
      // Duplicates are replaced by one row; the limits one of them carried stay with it.
      double up = 0, down = 0;
      for (; !rs->Eof(); rs->MoveNext()) {
        if (up == 0) up = vb::Val(rs->Value(QStringLiteral("UpAmount")));
        if (down == 0) down = vb::Val(rs->Value(QStringLiteral("DownAmount")));
      }
      if (rs->RecordCount() > 1 && !db.Execute(QStringLiteral("Delete From  JXC_CKCJB ") + where))
        RaiseError(VbErr::AdoFailed, db.LastError());
      const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("JXC_CKCJB"));
      if (!db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, GG, UpAmount, DownAmount) Values (") +
                      QString::number(id) + QLatin1Char(',') + SqlStr(ckName) + QLatin1Char(',') + SqlStr(mtl.Code) +
                      QLatin1Char(',') + amount + QStringLiteral(",'1',") + stockNum(up) + QLatin1Char(',') +
                      stockNum(down) + QLatin1Char(')')))
        RaiseError(VbErr::AdoFailed, db.LastError());
    }
    // A line of a batch keeps the batch's stored figure right as well.
    if (!vb::Trim(mtl.PiHao).isEmpty()) recountBatch(db, ckName, mtl.Code, mtl.PiHao);
    t.CommitOrRaise(kStockSource);
  });
}

namespace {

QString stockInList(const QStringList& values) {
  QStringList quoted;
  quoted.reserve(values.size());
  for (const QString& v : values) quoted << SqlStr(v);
  return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Names and codes compare without case in the data file, and so in these keys.
QString stockKey(const QString& ck, const QString& code) { return (ck + QChar(0x1F) + code).toLower(); }

}  // namespace

bool ReCalcCKKC(const QList<QPair<QString, clsMtl*>>& lines, qint32 billKind) {
  if (billKind != 41 && billKind != 44 && billKind != 51) return true;
  QStringList warehouses, codes;
  QSet<QString> seenWarehouses, seenCodes;
  QHash<QString, QList<clsMtl*>> byPair;
  struct StockPair {
    QString ck, code, key;
  };
  std::vector<StockPair> pairs;  // in the order of the lines
  byPair.reserve(lines.size());
  seenCodes.reserve(lines.size());
  for (const auto& [ck, line] : lines) {
    if (!line) continue;
    const QString name = vb::Trim(ck);
    const QString lowerName = name.toLower(), lowerCode = line->Code.toLower();
    if (!seenWarehouses.contains(lowerName)) {
      seenWarehouses.insert(lowerName);
      warehouses << name;
    }
    if (!seenCodes.contains(lowerCode)) {
      seenCodes.insert(lowerCode);
      codes << line->Code;
    }
    const QString key = lowerName + QChar(0x1F) + lowerCode;
    QList<clsMtl*>& same = byPair[key];
    if (same.isEmpty()) pairs.push_back({name, line->Code, key});
    same << line;
  }
  if (byPair.isEmpty()) return true;
  DataLink& db = *gSys.DB;
  return ErrorTrap(kStockSource, QStringLiteral("ReCalcCKKC"), [&] {
    TransScope t(db);
    t.RaiseIfNotActive(kStockSource);
    const QString filter = QStringLiteral(" CKName In ") + stockInList(warehouses) + QStringLiteral(" And CLCode In ") +
                           stockInList(codes);
    // Every stored row of the named warehouses and codes takes the sum of its movements.
    if (!db.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount = Coalesce((Select Sum(V.Amount*V.IOType) "
                                   "From v_cjkc V Where V.CKName = JXC_CKCJB.CKName And V.CLCode = JXC_CKCJB.CLCode), 0) "
                                   "Where") + filter))
      RaiseError(VbErr::AdoFailed, db.LastError());
    // The lines learn their figures from the rows just written; the rows also tell which pairs
    // have no stored row yet and which have more than one.
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Where") + filter);
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    QSet<QString> stored;
    QHash<QString, QPair<QString, QString>> duplicated;  // key -> warehouse and code as stored
    stored.reserve(int(rs->RecordCount()));
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString key = stockKey(rs->Value(0).toString(), rs->Value(1).toString());
      if (stored.contains(key)) duplicated.insert(key, qMakePair(rs->Value(0).toString(), rs->Value(1).toString()));
      stored.insert(key);
      const auto found = byPair.constFind(key);
      if (found == byPair.cend()) continue;
      for (clsMtl* line : *found) line->CurCkSumAmount = rs->Value(2).toDouble();
    }
    rs.reset();
    // Rare cases go the single way: duplicated rows are merged into one that keeps their limits,
    // and a missing row is added with its figure.
    for (const StockPair& pair : pairs) {
      const QString& key = pair.key;
      if (stored.contains(key) && !duplicated.contains(key)) continue;
      clsMtl probe;
      probe.Code = pair.code;
      if (!ReCalcCKKC(pair.ck, probe, billKind)) RaiseError(VbErr::AdoFailed, QStringLiteral("ReCalcCKKC"));
      for (clsMtl* line : byPair.value(key)) line->CurCkSumAmount = probe.CurCkSumAmount;
      duplicated.remove(key);
    }
    // The batches the lines carry.
    QSet<QString> batches;
    for (const auto& [ck, line] : lines) {
      if (!line || line->PiHao.isEmpty() || vb::Trim(line->PiHao).isEmpty()) continue;
      const QString name = vb::Trim(ck);
      if (batches.contains(stockKey(name, line->Code) + QChar(0x1F) + line->PiHao.toLower())) continue;
      batches.insert(stockKey(name, line->Code) + QChar(0x1F) + line->PiHao.toLower());
      recountBatch(db, name, line->Code, line->PiHao);
    }
    // Duplicates of pairs no line named.
    for (const auto& [ck, code] : std::as_const(duplicated)) {
      clsMtl probe;
      probe.Code = code;
      if (!ReCalcCKKC(ck, probe, billKind)) RaiseError(VbErr::AdoFailed, QStringLiteral("ReCalcCKKC"));
    }
    t.CommitOrRaise(kStockSource);
  });
}

void UpdateCKKC(FlexGrid* grid, const QString& ckName, clsMtl& mtl, qint32 row, const QString& billCode) {
  ErrorTrap(kStockSource, QStringLiteral("UpdateCKKC"), [&] {
    QString sql = QStringLiteral("Select Sum(IOType*Amount) As SumAmount From v_cjkc Where CKName =") + SqlStr(ckName) +
                  QStringLiteral(" And CLCode = ") + SqlStr(mtl.Code) + QLatin1Char(' ');
    if (!billCode.isEmpty()) sql += QStringLiteral(" And BillCode<>") + SqlStr(billCode);
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->RecordCount() < 1) return;
    const double stock = vb::Val(rs->Value(QStringLiteral("SumAmount")));
    if (!gSys.DB->Execute(QStringLiteral("Update JXC_CKCJB  Set Amount =") + stockNum(stock) +
                          stockWhere(ckName, mtl.Code) + QLatin1Char(' ')))
      RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    auto col = [&](const char* key) {
      const int c = grid ? grid->ColIndex(QString::fromLatin1(key)) : -1;
      return c > 0 ? c : -1;
    };
    if (const int c = col("QMAmount"); c > 0) {
      mtl.QMAmount = stock;
      grid->SetTextMatrix(row, c, Decimal::NumText(stock));
    }
    if (mtl.PDAmount == 0) mtl.PDAmount = stock;
    if (const int c = col("PDAmount"); c > 0) grid->SetTextMatrix(row, c, Decimal::NumText(mtl.PDAmount));
    mtl.SetAmount(mtl.PDAmount - mtl.QMAmount);
    if (const int c = col("Amount"); c > 0) grid->SetTextMatrix(row, c, Decimal::NumText(mtl.Amount()));
  });
}

void UpdateCKKCAll(FlexGrid* grid, const QString& ckName) {
  if (!grid) return;
  ErrorTrap(kStockSource, QStringLiteral("UpdateCKKCAll"), [&] {
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
      const clsMtlPtr line = MtlOfRowData(grid->RowData(row));
      if (!line) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row %1 holds no goods line").arg(row));
      UpdateCKKC(grid, ckName, *line, row, QString());
    }
  });
}

}  // namespace mdlMtl
