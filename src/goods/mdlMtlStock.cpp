// Warehouse stock: the stock check of a stock-out line, the stock texts of a goods item, the
// recount of the stored stock from the movements and the book quantities of stock-taking lines.
//
// The stored stock (JXC_CKCJB.Amount) is never adjusted by a line's quantity: every recount sums
// all movements of the goods in the warehouse again and overwrites the stored figure.
#include <QHash>
#include <array>
#include <QMap>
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

QString NegativeStockText(const clsMtl& mtl, const QString& ckName, double others, double newStock) {
  const QString cr = QStringLiteral("\r");
  return QStringLiteral("  商品[") + mtl.Code + QStringLiteral("  ") + mtl.name + QStringLiteral("]在仓库 [") + ckName +
         QStringLiteral("]中当前库存为 [ ") + Decimal::NumText(others) + QStringLiteral("],将出现负库存") +
         Decimal::NumText(newStock) + QStringLiteral("小于零!") + cr + cr +
         QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！") + cr +
         cr + QStringLiteral("您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！");
}

namespace {

QString stockInList(const QStringList& values);

// The line's figures after it went out of the warehouse, its refusal or limit warning told.
bool stockOutCheck(const QString& ckName, clsMtl& mtl, qint32 direction, double others, double up, double down) {
  const double newStock = others + direction * mtl.Amount();
  mtl.CurCkSumAmount = newStock;
  mtl.UpAmount = up;
  mtl.DownAmount = down;
  const QString warning = mtl.GetWarnMsg(ckName);
  const bool exempt = mtl.MtlType == 1 || mtl.MtlType == 2 || mtl.MtlType == 6 || gParm.AllowZeroKC != 0;
  if (!exempt && newStock < 0) {
    MtlNotify(NegativeStockText(mtl, ckName, others, newStock));
    return false;
  }
  if (!warning.isEmpty()) MtlNotify(warning);
  return true;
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
        valid = stockOutCheck(ckName, mtl, direction, others, up, down);
      },
      sql);
  return valid;
}

bool ReadStockOutFigures(const QString& ckName, const QStringList& codes, const QString& billCode, StockOutFigures* out) {
  out->others.clear();
  out->limits.clear();
  if (codes.isEmpty()) return true;
  QString sql;
  return ErrorTrap(
      kStockSource, QStringLiteral("IsValidMtlEx"),
      [&] {
        const QString in = stockInList(codes);
        sql = QStringLiteral("Select CLCode, Sum(Amount*IOType) as SumAmount From v_cjio Where CkName=") + SqlStr(ckName) +
              QStringLiteral(" And CLCode In ") + in + QStringLiteral(" And BillCode <>") + SqlStr(billCode) +
              QStringLiteral(" Group By CLCode");
        RecordsetPtr rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        for (; !rs->Eof(); rs->MoveNext()) out->others[rs->Value(0).toString().toLower()] += vb::Val(rs->Value(1));
        sql = QStringLiteral("Select CLCode, UpAmount, DownAmount From JXC_CKCJB Where CKName =") + SqlStr(ckName) +
              QStringLiteral(" And CLCode In ") + in;
        rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        // The first stored row of each item, as the check of one line reads it.
        for (; !rs->Eof(); rs->MoveNext()) {
          const QString key = rs->Value(0).toString().toLower();
          if (!out->limits.contains(key)) out->limits.insert(key, {vb::Val(rs->Value(1)), vb::Val(rs->Value(2))});
        }
      },
      sql);
}

bool IsValidMtlEx(const QString& ckName, clsMtl& mtl, qint32 direction, const StockOutFigures& figures) {
  if (direction == 1) return true;
  const QString key = mtl.Code.toLower();
  const QPair<double, double> limits = figures.limits.value(key, {0.0, 0.0});
  return stockOutCheck(ckName, mtl, direction, figures.others.value(key, 0.0), limits.first, limits.second);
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
    // A data file without warehouses holds no stock to list.
    text = mtl.Code + QLatin1Char('|') + mtl.name + QStringLiteral("\r\n");
    if (terms.isEmpty()) return;
    const QString sql = QStringLiteral("Select * From ") + (batch ? QStringLiteral("JXC_CKCJBPH") : QStringLiteral("JXC_CKCJB")) +
                        QStringLiteral(" Where  (") + terms.join(QStringLiteral(" Or ")) + QStringLiteral(") And CLCode = ") +
                        SqlStr(mtl.Code) + QLatin1Char(' ');
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    const QString eol = QStringLiteral("\r\n");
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

qint32 NewRowId(DataLink& db, const QString& table) { return mdlIndex::GetNewID(db, table, QStringLiteral("ID")); }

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
    const qint32 id = NewRowId(db, QStringLiteral("JXC_CKCJBPH"));
    ok = ok && db.Execute(QStringLiteral("Insert Into JXC_CKCJBPH (ID, CKName, CLCode, PiHao, Amount) Values (") +
                          QString::number(id) + QLatin1Char(',') + SqlStr(ckName) + QLatin1Char(',') + SqlStr(code) +
                          QLatin1Char(',') + SqlStr(piHao) + QLatin1Char(',') + amount + QLatin1Char(')'));
  }
  if (!ok) RaiseError(VbErr::AdoFailed, db.LastError());
}

}  // namespace

namespace {

bool recountKind(qint32 billKind) { return billKind == 41 || billKind == 44 || billKind == 51; }

// The stored figure of the goods in the warehouse from all its movements, in one row: duplicates
// are replaced by one row that keeps the limits one of them carried; a missing row is added.
// The line learns the figure and the limits. Raises on a failing statement.
void recountOne(DataLink& db, const QString& ckName, clsMtl& mtl) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjkc Where CkName=") +
                              SqlStr(ckName) + QStringLiteral(" And CLCode=") + SqlStr(mtl.Code) + QLatin1Char(' '));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  const double stock = rs->RecordCount() > 0 ? vb::Val(rs->Value(QStringLiteral("SumAmount"))) : 0.0;
  mtl.CurCkSumAmount = stock;
  const QString where = stockWhere(ckName, mtl.Code);
  rs = db.OpenRs(QStringLiteral("Select ID, UpAmount, DownAmount From JXC_CKCJB") + where);
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  const QString amount = stockNum(stock);
  double up = 0, down = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    if (up == 0) up = vb::Val(rs->Value(QStringLiteral("UpAmount")));
    if (down == 0) down = vb::Val(rs->Value(QStringLiteral("DownAmount")));
  }
  mtl.UpAmount = up;
  mtl.DownAmount = down;
  if (rs->RecordCount() == 1) {
    if (!db.Execute(QStringLiteral("Update JXC_CKCJB Set GG='1', Amount =  ") + amount + where))
      RaiseError(VbErr::AdoFailed, db.LastError());
  } else {
    if (rs->RecordCount() > 1 && !db.Execute(QStringLiteral("Delete From  JXC_CKCJB ") + where))
      RaiseError(VbErr::AdoFailed, db.LastError());
    const qint32 id = NewRowId(db, QStringLiteral("JXC_CKCJB"));
    if (!db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, GG, UpAmount, DownAmount) Values (") +
                    QString::number(id) + QLatin1Char(',') + SqlStr(ckName) + QLatin1Char(',') + SqlStr(mtl.Code) +
                    QLatin1Char(',') + amount + QStringLiteral(",'1',") + stockNum(up) + QLatin1Char(',') +
                    stockNum(down) + QLatin1Char(')')))
      RaiseError(VbErr::AdoFailed, db.LastError());
  }
  // A line of a batch keeps the batch's stored figure right as well.
  if (!vb::Trim(mtl.PiHao).isEmpty()) recountBatch(db, ckName, mtl.Code, mtl.PiHao);
}

QString stockInList(const QStringList& values) {
  QStringList quoted;
  quoted.reserve(values.size());
  for (const QString& v : values) quoted << SqlStr(v);
  return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Names and codes compare without case in the data file, and so in these keys.
QString stockKey(const QString& ck, const QString& code) { return (ck + QChar(0x1F) + code).toLower(); }

}  // namespace

namespace {
bool recountStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, bool everyCode,
                  StockFigures* figures = nullptr);
}  // namespace

bool ReCalcCKKC(const QString& ckNameIn, clsMtl& mtl, qint32 billKind) {
  if (!recountKind(billKind)) return true;
  return RecountStock(*gSys.DB, {{ckNameIn, &mtl}});
}

bool ReCalcCKKC(const QList<QPair<QString, clsMtl*>>& lines, qint32 billKind) {
  if (!recountKind(billKind)) return true;
  return recountStock(*gSys.DB, lines, true);
}

bool RecountStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, StockFigures* figures) {
  return recountStock(db, lines, false, figures);
}

namespace {

// everyCode: the stored rows of every named code in every named warehouse are recounted (the
// goods window's recount); otherwise only the pairs the lines name, the ones a bill locked.
bool recountStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, bool everyCode,
                  StockFigures* figures) {
  QStringList warehouses;
  QSet<QString> seenWarehouses;
  QHash<QString, QList<clsMtl*>> byPair;
  struct StockPair {
    QString ck, code, key;
  };
  std::vector<StockPair> pairs;  // in the order of the lines
  byPair.reserve(lines.size());
  for (const auto& [ck, line] : lines) {
    if (!line) continue;
    const QString name = vb::Trim(ck);
    const QString lowerName = name.toLower(), lowerCode = line->Code.toLower();
    if (!seenWarehouses.contains(lowerName)) {
      seenWarehouses.insert(lowerName);
      warehouses << name;
    }
    const QString key = lowerName + QChar(0x1F) + lowerCode;
    QList<clsMtl*>& same = byPair[key];
    if (same.isEmpty()) pairs.push_back({name, line->Code, key});
    same << line;
  }
  if (byPair.isEmpty()) return true;
  return ErrorTrap(kStockSource, QStringLiteral("ReCalcCKKC"), [&] {
    // The sums, the checks for the stored rows and their rewrites form one unit, so that a
    // failure leaves the stored rows as they were and new IDs are taken where rows are inserted.
    TransScope t(db);
    t.RaiseIfNotActive(kStockSource);
    // One pair alone goes the direct way on a data file. A server waits a round trip for each
    // statement, and the set-based recount below takes fewer of them and reads the figures the
    // stock check needs, so there a bill of one line costs what a bill of many does.
    if (pairs.size() == 1 && !db.OnServer()) {
      clsMtl& first = *byPair.value(pairs.front().key).front();
      recountOne(db, pairs.front().ck, first);
      for (clsMtl* line : byPair.value(pairs.front().key)) {
        line->CurCkSumAmount = first.CurCkSumAmount;
        line->UpAmount = first.UpAmount;
        line->DownAmount = first.DownAmount;
        if (line != &first && !vb::Trim(line->PiHao).isEmpty() && line->PiHao.toLower() != first.PiHao.toLower())
          recountBatch(db, pairs.front().ck, line->Code, line->PiHao);
      }
      t.CommitOrRaise(kStockSource);
      return;
    }
    // Per warehouse, exactly the goods named there: rows of pairs this transaction did not lock
    // stay untouched. Warehouses that name the same goods share one filter, so that the goods
    // window's recount of every code in every warehouse sums the movements in one pass, not one
    // pass per warehouse.
    QList<QStringList> codeSets;     // the goods of each filter, in the order first named
    QList<QStringList> warehouseSets;  // the warehouses sharing those goods
    QHash<QString, int> setOfCodes;    // the goods' keys -> index into codeSets
    for (const QString& ck : std::as_const(warehouses)) {
      QStringList codesHere, keysHere;
      QSet<QString> seen;
      for (const StockPair& pair : pairs)
        if ((everyCode || pair.ck.compare(ck, Qt::CaseInsensitive) == 0) && !seen.contains(pair.code)) {
          seen.insert(pair.code);
          codesHere << pair.code;
          keysHere << pair.code.toLower();
        }
      keysHere.sort();
      const QString setKey = keysHere.join(QChar(0x1F));
      const auto found = setOfCodes.constFind(setKey);
      if (found != setOfCodes.cend()) {
        warehouseSets[*found] << ck;
        continue;
      }
      setOfCodes.insert(setKey, int(codeSets.size()));
      codeSets << codesHere;
      warehouseSets << QStringList{ck};
    }
    QStringList filters;
    // On a server each rewrite hands back the rows it wrote, as the read below would give them:
    // no round trip of their own for them.
    const bool returning = db.OnServer();
    std::vector<RecordsetPtr> written;
    for (qsizetype i = 0; i < codeSets.size(); ++i) {
      const QString filter = QStringLiteral(" CKName In ") + stockInList(warehouseSets.at(i)) +
                             QStringLiteral(" And CLCode In ") + stockInList(codeSets.at(i));
      filters << QLatin1Char('(') + filter + QLatin1Char(')');
      // Every stored row of the pairs takes the sum of its movements (0 without any), each row
      // summing its own through the movements' index. A grouped sum joined back to the rows
      // reads the same lines on SQLite, but the server hashes every bill header for it: a
      // bill's ten pairs then cost a pass over all headers instead of their few hundred lines.
      const QString update = QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = Coalesce((Select Sum(V.Amount*V.IOType) "
                                            "From v_cjkc V Where V.CKName = JXC_CKCJB.CKName And V.CLCode = "
                                            "JXC_CKCJB.CLCode), 0) Where") +
                             filter;
      if (returning) {
        written.push_back(db.OpenRsBound(update + QStringLiteral(" Returning CKName, CLCode, Amount, UpAmount, DownAmount"), {}));
        if (!written.back()) RaiseError(VbErr::AdoFailed, db.LastError());
      } else if (!db.ExecuteBound(update, {})) {
        RaiseError(VbErr::AdoFailed, db.LastError());
      }
    }
    // The lines learn their figures and limits from the rows just written; the rows also tell
    // which pairs have no stored row yet and which have more than one.
    if (!returning) {
      written.push_back(db.OpenRs(QStringLiteral("Select CKName, CLCode, Amount, UpAmount, DownAmount From JXC_CKCJB Where ") +
                                  filters.join(QStringLiteral(" Or "))));
      if (!written.back()) RaiseError(VbErr::AdoFailed, db.LastError());
    }
    QSet<QString> stored;
    QHash<QString, QPair<QString, QString>> duplicated;  // key -> warehouse and code as stored
    StockFigures read;
    for (RecordsetPtr& rs : written) {
      for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = stockKey(rs->Value(0).toString(), rs->Value(1).toString());
        if (stored.contains(key)) duplicated.insert(key, qMakePair(rs->Value(0).toString(), rs->Value(1).toString()));
        stored.insert(key);
        if (figures) read.insert(key, {vb::Val(rs->Value(2)), vb::Val(rs->Value(3)), vb::Val(rs->Value(4))});
        const auto found = byPair.constFind(key);
        if (found == byPair.cend()) continue;
        for (clsMtl* line : *found) {
          line->CurCkSumAmount = rs->Value(2).toDouble();
          line->UpAmount = vb::Val(rs->Value(3));
          line->DownAmount = vb::Val(rs->Value(4));
        }
      }
    }
    written.clear();
    const QSet<QString> everDuplicated(duplicated.keyBegin(), duplicated.keyEnd());
    // Rare cases go the single way: duplicated rows are merged into one that keeps their limits,
    // and a missing row is added with its figure.
    for (const StockPair& pair : pairs) {
      const QString& key = pair.key;
      if (stored.contains(key) && !duplicated.contains(key)) continue;
      clsMtl probe;
      probe.Code = pair.code;
      recountOne(db, pair.ck, probe);
      for (clsMtl* line : byPair.value(key)) {
        line->CurCkSumAmount = probe.CurCkSumAmount;
        line->UpAmount = probe.UpAmount;
        line->DownAmount = probe.DownAmount;
      }
      duplicated.remove(key);
    }
    // The batches the lines carry.
    QSet<QString> batches;
    for (const auto& [ck, line] : lines) {
      if (!line || vb::Trim(line->PiHao).isEmpty()) continue;
      const QString name = vb::Trim(ck);
      const QString batchKey = stockKey(name, line->Code) + QChar(0x1F) + line->PiHao.toLower();
      if (batches.contains(batchKey)) continue;
      batches.insert(batchKey);
      recountBatch(db, name, line->Code, line->PiHao);
    }
    // Duplicates of pairs no line named.
    for (const auto& [ck, code] : std::as_const(duplicated)) {
      clsMtl probe;
      probe.Code = code;
      recountOne(db, ck, probe);
    }
    t.CommitOrRaise(kStockSource);
    // The rows as read back, of the pairs no later statement rewrote.
    if (figures)
      for (const StockPair& pair : pairs)
        if (read.contains(pair.key) && stored.contains(pair.key) && !everDuplicated.contains(pair.key))
          figures->insert(pair.key, read.value(pair.key));
  });
}

using HeldRows = StockHold::Rows;

}  // namespace

// What the StockHold of the operation running on this thread holds: its link, its stock pairs
// (stockKey) and its goods codes (lower case).
struct StockHold::Rows {
  DataLink* db = nullptr;
  QSet<QString> stock, goods;
};

namespace {

thread_local HeldRows* tHeld = nullptr;

const HeldRows* heldOn(const DataLink& db) { return tHeld && tHeld->db == &db ? tHeld : nullptr; }

}  // namespace

StockHold::StockHold(DataLink& db) {
  // An operation runs one hold at a time; one made inside another (a follow-up saved within a
  // save) starts empty and gives the outer one back when it ends.
  outer_ = tHeld;
  tHeld = new HeldRows;
  tHeld->db = &db;
}

StockHold::~StockHold() {
  delete tHeld;
  tHeld = outer_;
}

bool StockHold::Lock(const QList<QPair<QString, clsMtl*>>& pairs, const QStringList& goods) {
  HeldRows* held = tHeld;
  tHeld = nullptr;  // the rows are locked here, not skipped as held
  const bool ok = LockStock(*held->db, pairs) && LockGoodsRows(*held->db, goods);
  tHeld = held;
  if (!ok) return false;
  for (const auto& [ck, line] : pairs)
    if (line) held->stock.insert(stockKey(vb::Trim(ck), line->Code));
  for (const QString& code : goods) held->goods.insert(code.toLower());
  return true;
}

bool LockGoodsRows(DataLink& db, const QStringList& codes) {
  if (!db.OnServer()) return true;
  QMap<QString, QString> sorted;  // by code without case, each once
  const HeldRows* held = heldOn(db);
  for (const QString& code : codes)
    if (!code.isEmpty() && !(held && held->goods.contains(code.toLower()))) sorted.insert(code.toLower(), code);
  if (sorted.isEmpty()) return true;
  return ErrorTrap(kStockSource, QStringLiteral("LockGoodsRows"), [&] {
    // A statement carries at most 65,535 values: more items are locked in parts, in code order.
    constexpr qsizetype kItemsPerStatement = 10000;
    const QStringList all = sorted.values();
    for (qsizetype from = 0; from < all.size(); from += kItemsPerStatement) {
      QStringList marks;
      QVariantList values;
      for (const QString& code : all.mid(from, kItemsPerStatement)) {
        marks << QStringLiteral("?");
        values << code;
      }
      if (!db.ExecuteBound(QStringLiteral("Select ID From Pub_CJB Where Code In (") + marks.join(QLatin1Char(',')) +
                               QStringLiteral(") Order By Code, ID For Update"),
                           values))
        RaiseError(VbErr::AdoFailed, db.LastError());
    }
  });
}

bool LockStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines) {
  // A file database's transaction holds the write lock of the whole file from its begin.
  if (!db.OnServer()) return true;
  QMap<QString, QPair<QString, QString>> pairs;  // sorted by key: the one order of every client
  const HeldRows* held = heldOn(db);
  for (const auto& [ck, line] : lines) {
    if (!line) continue;
    const QString name = vb::Trim(ck);
    const QString key = stockKey(name, line->Code);
    if (!(held && held->stock.contains(key))) pairs.insert(key, qMakePair(name, line->Code));
  }
  if (pairs.isEmpty()) return true;
  return ErrorTrap(kStockSource, QStringLiteral("LockStock"), [&] {
    // A pair without a stored row yet has no row to lock: a lock of the transaction on the
    // pair's name stands for it. The locks are taken in the order of their numbers, so two
    // clients never wait for each other in a circle, not even when two names share a number.
    QStringList values;
    QVariantList keys;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
      values << QStringLiteral("(?)");
      keys << QVariant(it.key());
    }
    if (!db.ExecuteBound(QStringLiteral("Select Count(pg_advisory_xact_lock(h)) From (Select Distinct hashtext(k) As h "
                                        "From (Values ") + values.join(QLatin1Char(',')) +
                             QStringLiteral(") As v(k) Order By h) As s"),
                         keys))
      RaiseError(VbErr::AdoFailed, db.LastError());
    // The stored rows themselves, in the order of warehouse, code and batch. The warehouses and
    // codes find the rows through their index (the columns compare without case); the pairs
    // then keep exactly the rows named, as only rows that pass every condition are locked.
    QVariantList params;
    // One mark and value per name, names told apart without case as the columns compare.
    auto distinct = [&](auto part) {
      QStringList marks;
      QSet<QString> seen;
      for (const auto& pair : std::as_const(pairs)) {
        const QString& v = part(pair);
        if (seen.contains(v.toLower())) continue;
        seen.insert(v.toLower());
        marks << QStringLiteral("?");
        params << QVariant(v);
      }
      return marks;
    };
    const QStringList nameMarks = distinct([](const QPair<QString, QString>& p) -> const QString& { return p.first; });
    const QStringList codeMarks = distinct([](const QPair<QString, QString>& p) -> const QString& { return p.second; });
    params += keys;
    const QString named = QStringLiteral(" Where CKName In (") + nameMarks.join(QLatin1Char(',')) +
                          QStringLiteral(") And CLCode In (") + codeMarks.join(QLatin1Char(',')) +
                          QStringLiteral(") And lower(CKName) || chr(31) || lower(CLCode) In (Select lower(k) From (Values ") +
                          values.join(QLatin1Char(',')) + QStringLiteral(") As v(k))");
    RecordsetPtr rows = db.OpenRsBound(QStringLiteral("Select CKName, CLCode From JXC_CKCJB") + named +
                                           QStringLiteral(" Order By CKName, CLCode, ID For Update"),
                                       params);
    if (!rows) RaiseError(VbErr::AdoFailed, db.LastError());
    // The recount that follows adds a row where a pair has none, and merges a pair's rows into
    // a new one where it has several.
    QHash<QString, int> stored;
    for (; !rows->Eof(); rows->MoveNext()) ++stored[stockKey(rows->Value(0).toString(), rows->Value(1).toString())];
    rows->Close();
    QStringList adds;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
      if (stored.value(it.key()) != 1) {
        adds << QStringLiteral("JXC_CKCJB");
        break;
      }
    rows = db.OpenRsBound(QStringLiteral("Select CKName, CLCode, PiHao From JXC_CKCJBPH") + named +
                              QStringLiteral(" Order By CKName, CLCode, PiHao, ID For Update"),
                          params);
    if (!rows) RaiseError(VbErr::AdoFailed, db.LastError());
    // A batch's rows, counted by its name as typed and without case, as either may be how the
    // column compares.
    QHash<QString, int> batches;
    for (; !rows->Eof(); rows->MoveNext()) {
      const QString key = stockKey(rows->Value(0).toString(), rows->Value(1).toString()) + QChar(0x1F);
      const QString piHao = rows->Value(2).toString();
      ++batches[key + piHao];
      if (piHao.toLower() != piHao) ++batches[key + piHao.toLower()];
    }
    rows->Close();
    for (const auto& [ck, line] : lines) {
      if (!line || vb::Trim(line->PiHao).isEmpty()) continue;
      const QString key = stockKey(vb::Trim(ck), line->Code);
      if (!pairs.contains(key)) continue;
      const QString batch = key + QChar(0x1F);
      if (batches.value(batch + line->PiHao) != 1 || batches.value(batch + line->PiHao.toLower()) != 1) {
        adds << QStringLiteral("JXC_CKCJBPH");
        break;
      }
    }
    // Their new IDs: a login that may not draw from the tables' counters reads the largest plus
    // one under the table's ID lock, held to commit. It is taken here, with the stock it stands
    // for and before the goods rows, in every operation's one order; an operation whose pairs
    // all have their one row takes none, and the clerks' operations do not queue behind it.
    if (!adds.isEmpty() && !mdlIndex::HoldNewIdLocks(db, adds)) RaiseError(VbErr::AdoFailed, db.LastError());
  });
}

bool IsValidBillStock(DataLink& db, const QList<QPair<QString, clsMtl*>>& lines, const StockFigures* figures) {
  struct Group {
    QString ck;
    clsMtl* first = nullptr;
    double bill = 0;  // what this bill's lines move
    bool exempt = true;
  };
  QList<QString> order;
  QHash<QString, Group> groups;
  for (const auto& [ck, line] : lines) {
    if (!line) continue;
    const QString key = stockKey(vb::Trim(ck), line->Code);
    Group& g = groups[key];
    if (!g.first) {
      g.first = line;
      g.ck = vb::Trim(ck);
      order << key;
    }
    g.bill += line->IOType * line->Amount();
    if (!(line->MtlType == 1 || line->MtlType == 2 || line->MtlType == 6)) g.exempt = false;
  }
  // Only what the bill takes out can be refused or warned about; stock that comes in passes, as
  // a stock-in line always has.
  QStringList outWarehouses, outCodes;
  for (auto it = order.begin(); it != order.end();) {
    const Group& g = groups.value(*it);
    if (g.bill >= 0) {
      it = order.erase(it);
      continue;
    }
    outWarehouses << g.ck;
    outCodes << g.first->Code;
    ++it;
  }
  if (order.isEmpty()) return true;
  StockFigures stored;  // key -> amount, upper and lower limit
  bool known = figures != nullptr;
  for (const QString& key : std::as_const(order))
    if (known && !figures->contains(key)) known = false;
  if (known) stored = *figures;
  const bool read = known || ErrorTrap(kStockSource, QStringLiteral("IsValidMtlEx"), [&] {
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select CKName, CLCode, Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName In ") +
                                stockInList(outWarehouses) + QStringLiteral(" And CLCode In ") + stockInList(outCodes));
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    for (; !rs->Eof(); rs->MoveNext())
      stored.insert(stockKey(rs->Value(0).toString(), rs->Value(1).toString()),
                    {vb::Val(rs->Value(2)), vb::Val(rs->Value(3)), vb::Val(rs->Value(4))});
  });
  if (!read) return false;
  bool valid = true;
  for (const QString& key : std::as_const(order)) {
    const Group& g = groups.value(key);
    clsMtl& mtl = *g.first;
    const std::array<double, 3> row = stored.value(key, {0, 0, 0});
    const double newStock = row[0];
    mtl.CurCkSumAmount = newStock;
    mtl.UpAmount = row[1];
    mtl.DownAmount = row[2];
    const QString warning = mtl.GetWarnMsg(g.ck);
    if (!g.exempt && gParm.AllowZeroKC == 0 && newStock < 0) {
      MtlNotify(NegativeStockText(mtl, g.ck, newStock - g.bill, newStock));
      valid = false;
      continue;
    }
    if (!warning.isEmpty()) MtlNotify(warning);
  }
  return valid;
}

void UpdateCKKC(FlexGrid* grid, const QString& ckName, clsMtl& mtl, qint32 row, const QString& billCode) {
  ErrorTrap(kStockSource, QStringLiteral("UpdateCKKC"), [&] {
    QString sql = QStringLiteral("Select Sum(IOType*Amount) As SumAmount From v_cjkc Where CKName =") + SqlStr(ckName) +
                  QStringLiteral(" And CLCode = ") + SqlStr(mtl.Code) + QLatin1Char(' ');
    if (!billCode.isEmpty()) sql += QStringLiteral(" And BillCode<>") + SqlStr(billCode);
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->RecordCount() < 1) return;
    // The book quantity of the line only: the stored stock is the recount's to write, from all
    // movements, and a figure that leaves a bill out is no stock.
    const double stock = vb::Val(rs->Value(QStringLiteral("SumAmount")));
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

void UpdateCKKCAll(FlexGrid* grid, const QString& ckName, const QString& billCode) {
  if (!grid) return;
  ErrorTrap(kStockSource, QStringLiteral("UpdateCKKCAll"), [&] {
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
      const clsMtlPtr line = MtlOfRowData(grid->RowData(row));
      if (!line) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row %1 holds no goods line").arg(row));
      UpdateCKKC(grid, ckName, *line, row, billCode);
    }
  });
}

}  // namespace mdlMtl
