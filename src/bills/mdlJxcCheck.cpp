// Reference and later-bill checks before a stored bill is changed.
#include "bills/mdlJxcCheck.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "bills/clsOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kCheckSource = QStringLiteral("mdlJXC");

RecordsetPtr checkOpen(const QString& sql) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
  return rs;
}

// "caption:code" of the first row.
QString checkNamed(Recordset& rs) {
  return vb::CStr(rs.Value(QStringLiteral("OrderCaption"))) + QLatin1Char(':') + vb::CStr(rs.Value(QStringLiteral("Code")));
}

}  // namespace

Stored IsHasYYEx(const clsOrder& cOrder, QString& sMsg) {
  sMsg.clear();
  Stored found = Stored::No;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        const QString code = SqlStr(cOrder.Code);
        const qint32 kind = cOrder.OrderType();
        RecordsetPtr rs;
        if (kind == 31 || kind == 41) {
          // The fee line's source bill, not the header's (which links an advance bill to its order).
          // A voided receipt or payment, or a voided row, settles nothing and holds nothing. The
          // fee rows come first, then the lines: both asked in one query, one round trip.
          rs = checkOpen(
              QStringLiteral("Select Part, OrderCaption, Code From (SELECT 1 AS Part, S.ID AS RowID, S.OrderCaption, S.Code "
                             "FROM JXC_SFB AS S INNER JOIN JXC_SFDetail AS D ON S.Code = D.BillCode Where D.RelBillCode=") +
              code + QStringLiteral(" And S.FlagE>-1") +
              (gSys.DBVer > 10 ? QStringLiteral(" And D.EditFlag>-1") : QString()) +
              QStringLiteral(" Union All Select 2, ID, OrderCaption, Code From v_cjio Where RelBillCode=") + code +
              QStringLiteral(") AS R Order By Part, RowID"));
          if (HasRow(rs.get()) && vb::Val(rs->Value(0)) == 1) {
            sMsg = checkNamed(*rs);
            found = Stored::Yes;
            return;
          }
        } else {
          rs = checkOpen(QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode=") + code +
                         QStringLiteral(" Order By ID"));
        }
        if (HasRow(rs.get())) {
          sMsg += checkNamed(*rs);
          found = Stored::Yes;
        }
        if (!sMsg.isEmpty())
          sMsg += QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
      },
      &err);
  if (ran) return found;
  LogTrappedError(kCheckSource, QStringLiteral("IsHasYY"), QStringLiteral("cOrder"), err.number, err.description);
  sMsg = QStringLiteral("无法检查该单据是否已被引用：") + err.description;
  return Stored::Failed;
}

bool IsHasYY(const clsOrder& cOrder, QString& sMsg) { return IsHasYYEx(cOrder, sMsg) != Stored::No; }

bool CheckOrderNotReferenced(const clsOrder& cOrder, bool voiding, const OrderNotify& notify) {
  QString sMsg;
  const Stored found = IsHasYYEx(cOrder, sMsg);
  if (found == Stored::No) return true;
  QString text;
  if (found == Stored::Yes)
    text = (voiding ? QStringLiteral("该单据已被引用，无法作废！") : QStringLiteral("该单据已被引用，无法修改或删除！")) +
           QLatin1Char('\r') + sMsg;
  else
    text = (voiding ? QStringLiteral("无法作废：") : QStringLiteral("无法修改或删除：")) + sMsg;
  if (notify) notify(text);
  return false;
}

bool IsHasNextOrder(const clsOrder& cOrder, QString& sMsg) {
  sMsg.clear();
  if (cOrder.InOutType != 1 || cOrder.OrderType() == 1 || gParm.GoodsPriceCalcType <= 0) return false;
  bool found = false;
  ErrorTrap(kCheckSource, QStringLiteral("IsHasNextOrder"), [&] {
    RecordsetPtr rs = checkOpen(QStringLiteral("Select OrderCaption, Code From JXC_IOCK Where ID>") +
                                QString::number(cOrder.ID) + QStringLiteral(" Order By ID"));
    if (!HasRow(rs.get())) return;
    sMsg = checkNamed(*rs) + QStringLiteral("\r采用加权平均价计算方法，后面有相关的出入库单号，将会重新计算成本价！");
    found = true;
  }, QStringLiteral("cOrder"));
  return found;
}

QString OrderStateRefusal(qint32 checkFlag, qint32 flagE, OrderChange op) {
  if (op == OrderChange::Void) return {};
  if (checkFlag == 1) return QStringLiteral("该单据已被审核，无法修改或删除，请先反审！") + QLatin1Char('\r');
  if (flagE > 0)
    return (op == OrderChange::Edit ? QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！")
                                    : QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！")) +
           QLatin1Char('\r');
  return {};
}

namespace {

bool checkDbFail(const OrderNotify& notify, const QString& proc, const QString& code, DataLink& db) {
  return ReportDbFailure(notify, proc, code, db.LastError());
}

}  // namespace

bool HoldOrderForChange(DataLink& db, const clsOrder& bill, OrderChange op, clsOrder* stored,
                        const OrderNotify& notify, RecordsetPtr* heldRow) {
  const QString proc = QStringLiteral("HoldOrder");
  const QString table = GetOrderTable(bill.OrderType());
  if (table.isEmpty() || !IsPlainSqlName(table))
    return ReportRuleFailure(notify, proc, bill.Code, table, QStringLiteral("单据类型%1没有单据表！").arg(bill.OrderType()));
  stored->SetOrderType(bill.OrderType());
  stored->Code = bill.Code;
  RecordsetPtr rs;
  Stored found = Stored::Failed;
  if (db.OnServer()) {
    // The row is held and read in one statement: one round trip, not two.
    rs = db.OpenRsBound(QStringLiteral("Select * From ") + table + QStringLiteral(" Where OrderType=? And Code=? For Update"),
                        {bill.OrderType(), bill.Code});
    if (!rs) return checkDbFail(notify, proc, bill.Code, db);
    found = HasRow(rs.get()) ? Stored::Yes : Stored::No;
    if (found == Stored::Yes) stored->Serial(true, rs.get());
  } else {
    found = GetOrderInfo(*stored, bill.OrderType(), rs);
  }
  if (found == Stored::Failed) return checkDbFail(notify, proc, bill.Code, db);
  if (heldRow) *heldRow = rs;
  if (found == Stored::No) {
    notify(op == OrderChange::Delete ? QStringLiteral("单据还未增加到数据库，无法删除！")
           : op == OrderChange::Void ? QStringLiteral("单据还未增加到数据库，无法作废！")
                                     : QStringLiteral("单据[%1]不存在，可能已被删除！").arg(bill.Code.left(100)));
    return false;
  }
  if (op != OrderChange::Delete && stored->FlagE < 0) {
    notify(QStringLiteral("该单据已经作废，不能进行此操作！"));
    return false;
  }
  if (!CheckOrderNotReferenced(*stored, op == OrderChange::Void, notify)) return false;
  const QString refusal = OrderStateRefusal(stored->CheckFlag, stored->FlagE, op);
  if (refusal.isEmpty()) return true;
  notify(refusal);
  return false;
}

namespace {

// Columns of a bill's rows that change without the bill being edited: what other bills settle,
// return, execute or accept against it (a processing bill's accepted and scrapped quantities,
// written by its acceptance bills; a plan's quantity put into processing, by its processing
// bills; an order line's delivery date, by the receipts against it), the cost prices later
// stock bills average, and the marks that their own operations write column by column.
bool checkKeptElsewhere(const QString& lowered, bool header) {
  static const QSet<QString> headerColumns = {
      QStringLiteral("ysfmoney"),  QStringLiteral("ytmoney"),  QStringLiteral("wsfmoney"), QStringLiteral("flagf"),
      QStringLiteral("flage"),     QStringLiteral("checkflag"), QStringLiteral("authman"), QStringLiteral("authdate"),
      QStringLiteral("syamount"),  QStringLiteral("fpamount"), QStringLiteral("yxdamount")};
  static const QSet<QString> lineColumns = {QStringLiteral("amountexec"), QStringLiteral("costprice"),
                                            QStringLiteral("lyamount"),   QStringLiteral("syamount"),
                                            QStringLiteral("fpamount"),   QStringLiteral("yxdamount"),
                                            QStringLiteral("editflag"),   QStringLiteral("sjjhdate")};
  return (header ? headerColumns : lineColumns).contains(lowered);
}

// Of those, the line columns the save of a bill rewrites from the window's lines although only
// other bills write them: put back as stored after the lines are written.
bool checkPutBackAfterSave(const QString& lowered) {
  static const QSet<QString> columns = {QStringLiteral("lyamount"), QStringLiteral("syamount"),
                                        QStringLiteral("fpamount"), QStringLiteral("yxdamount"),
                                        QStringLiteral("sjjhdate")};
  return columns.contains(lowered);
}

// Takes the columns of line rows that only other bills write (checkPutBackAfterSave), row by
// row, into a KeptLineColumns: their names from the recordset, the values by the row's goods
// code, the first row of a goods code (rows come in the order of their IDs) giving them.
class checkKeptReader {
 public:
  checkKeptReader(Recordset& rs, KeptLineColumns* kept) : kept_(kept), code_(rs.FieldIndex(QStringLiteral("CLCode"))) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QString name = rs.Fields(i)->Name();
      if (!checkPutBackAfterSave(name.toLower()) || !IsPlainSqlName(name)) continue;
      kept_->columns << name;
      fields_.push_back(i);
    }
  }
  // The current row's values.
  void add(Recordset& rs) {
    if (code_ < 0 || fields_.empty()) return;
    const QVariant code = rs.Value(code_);
    if (code.isNull()) return;
    const QString key = code.toString();
    if (kept_->byCode.contains(key)) return;
    QVariantList values;
    for (int f : fields_) values << rs.Value(f);
    kept_->byCode.insert(key, values);
  }

 private:
  KeptLineColumns* kept_;
  int code_;
  std::vector<int> fields_;
};

// Appends the rows of rs, each field but the kept ones, to *out; with `lines`, each row also
// as a goods line; with `keptLines`, each row's columns that only other bills write.
void checkAppendRows(Recordset& rs, bool header, QString* out, QList<clsMtlPtr>* lines = nullptr,
                     KeptLineColumns* keptLines = nullptr) {
  // Whether a column is kept elsewhere, by its name as read: the same few names every time.
  thread_local QHash<QString, bool> kept[2];
  std::vector<int> fields;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString name = rs.Fields(i)->Name();
    auto it = kept[header].constFind(name);
    if (it == kept[header].constEnd()) it = kept[header].insert(name, checkKeptElsewhere(name.toLower(), header));
    if (!it.value()) fields.push_back(int(i));
  }
  std::optional<checkKeptReader> keptReader;
  if (keptLines) keptReader.emplace(rs, keptLines);
  QStringList texts;
  for (; HasRow(&rs); rs.MoveNext()) {
    if (keptReader) keptReader->add(rs);
    texts.clear();
    rs.AppendValueTexts(fields, 0, &texts);
    out->append(texts.join(QChar(31)));
    out->append(QChar(30));
    if (lines) {
      auto line = std::make_shared<clsMtl>();
      line->Serial(true, &rs);
      lines->append(line);
    }
  }
}

}  // namespace

Stored BillOwnRows(DataLink& db, qint32 kind, const QString& code, QString* rows, QList<clsMtlPtr>* lines,
                   Recordset* header, KeptLineColumns* kept) {
  rows->clear();
  const QString table = GetOrderTable(kind);
  const QString lineTable = GetOrderDetailTable(kind);
  if (kept) *kept = KeptLineColumns{lineTable, code, {}, {}};
  if (table.isEmpty() || !IsPlainSqlName(table) || (!lineTable.isEmpty() && !IsPlainSqlName(lineTable))) return Stored::Failed;
  // The bill's row of its kind, as GetOrderInfo reads it: a row the hold read already serves.
  RecordsetPtr head;
  if (!header) {
    head = db.OpenRsBound(QStringLiteral("Select * From ") + table + QStringLiteral(" Where OrderType=? And Code=?"),
                          {kind, code});
    if (!head) return Stored::Failed;
    header = head.get();
  }
  if (!HasRow(header)) return Stored::No;
  checkAppendRows(*header, true, rows);
  if (lineTable.isEmpty()) return Stored::Yes;
  RecordsetPtr rs =
      db.OpenRsBound(QStringLiteral("Select * From ") + lineTable + QStringLiteral(" Where BillCode=? Order By ID"), {code});
  if (!rs) return Stored::Failed;
  checkAppendRows(*rs, false, rows, lines, kept);
  return Stored::Yes;
}

bool BillRowsUnchanged(DataLink& db, const clsOrder& work, const std::optional<QString>& read, const OrderNotify& notify,
                       std::optional<QList<clsMtlPtr>>* lines, Recordset* header, KeptLineColumns* kept) {
  if (!read) return true;
  QString now;
  QList<clsMtlPtr> stored;
  const Stored s = BillOwnRows(db, work.OrderType(), work.Code, &now, lines ? &stored : nullptr, header, lines ? kept : nullptr);
  if (s == Stored::Failed) return checkDbFail(notify, QStringLiteral("BillRows"), work.Code, db);
  if (s == Stored::No) {
    notify(QStringLiteral("单据[%1]不存在，可能已被删除！").arg(work.Code.left(100)));
    return false;
  }
  if (lines) *lines = std::move(stored);
  if (now == *read) return true;
  notify(BillChangedText(work.Code));
  return false;
}

bool BillRowsWritten(DataLink& db, const clsOrder& work, std::optional<QString>* rows) {
  QString now;
  if (BillOwnRows(db, work.OrderType(), work.Code, &now) != Stored::Yes) return false;
  *rows = now;
  return true;
}

bool ReadKeptLineColumns(DataLink& db, qint32 kind, const QString& code, KeptLineColumns* kept) {
  kept->columns.clear();
  kept->byCode.clear();
  const QString lineTable = GetOrderDetailTable(kind);
  kept->table = lineTable;
  kept->billCode = code;
  if (lineTable.isEmpty()) return true;
  if (!IsPlainSqlName(lineTable)) return false;
  RecordsetPtr rs =
      db.OpenRsBound(QStringLiteral("Select * From ") + lineTable + QStringLiteral(" Where BillCode=? Order By ID"), {code});
  if (!rs) return false;
  checkKeptReader reader(*rs, kept);
  for (; HasRow(rs.get()); rs->MoveNext()) reader.add(*rs);
  return true;
}

bool PutBackKeptLineColumns(DataLink& db, const KeptLineColumns& kept) {
  if (kept.columns.isEmpty() || kept.byCode.isEmpty()) return true;
  // Goods items that keep the same values (most often every item of a bill: none set yet) take
  // them back in one statement, not one each: values of one type and equal, so each line is
  // written exactly what its goods item kept.
  auto same = [](const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (a[i].metaType() != b[i].metaType() || a[i] != b[i]) return false;
    return true;
  };
  QList<std::pair<QVariantList, QStringList>> groups;
  for (auto it = kept.byCode.cbegin(); it != kept.byCode.cend(); ++it) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return same(g.first, it.value()); });
    if (group == groups.end()) group = groups.insert(groups.end(), {it.value(), {}});
    group->second << it.key();
  }
  QStringList sets;
  for (const QString& column : kept.columns) sets << column + QStringLiteral("=?");
  const QString update = QStringLiteral("Update ") + kept.table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                         QStringLiteral(" Where BillCode=? And CLCode In (");
  // A statement carries a limited number of values: more goods items go in parts.
  constexpr qsizetype kCodesPerStatement = 10000;
  for (auto& [values, codes] : groups) {
    codes.sort();
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerStatement) {
      QStringList marks;
      QVariantList params = values;
      params << kept.billCode;
      for (const QString& code : codes.mid(from, kCodesPerStatement)) {
        marks << QStringLiteral("?");
        params << code;
      }
      if (!db.ExecuteBound(update + marks.join(QLatin1Char(',')) + QLatin1Char(')'), params)) return false;
    }
  }
  return true;
}

QString BillChangedText(const QString& code) {
  return QStringLiteral("单据[%1]在打开后已被其他用户修改，本次修改没有保存！请重新打开单据后再修改。").arg(code.left(100));
}

QString BillWithoutLinesText() { return QStringLiteral("单据没有数据，将无法保存！"); }

bool HoldSourceOrders(DataLink& db, const QList<SourceBill>& sources, const OrderNotify& notify,
                      bool mustExist, const QList<SourceBill>& heldOnly) {
  const QString proc = QStringLiteral("HoldSourceOrders");
  struct Held {
    QString table;
    bool checked = false;
  };
  QMap<QString, Held> held;  // by table and code: the order every client holds them in
  auto add = [&held](const QList<SourceBill>& list, bool checked) {
    for (const SourceBill& s : list) {
      if (s.first.isEmpty() || s.second == 4 || s.second == 7) continue;
      const QString table = GetOrderTable(s.second);
      if (table.compare(QStringLiteral("JXC_Order"), Qt::CaseInsensitive) != 0 &&
          table.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) != 0)
        continue;
      Held& h = held[table.toLower() + QChar(31) + s.first];
      h.table = table;
      h.checked = h.checked || checked;
    }
  };
  add(sources, true);
  add(heldOnly, false);
  // The order the rows are held in: by table and code, except that a bill comes before the
  // bills its lines name. An edit holds its own row before its sources; a follow-up that holds
  // its source with the bills made from it earlier must hold those first too, whatever their
  // codes, or it and an edit of one of them wait for each other in a circle.
  QList<QString> order = held.keys();
  if (db.OnServer()) {
    QStringList stockBills;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
      if (it.value().table.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) == 0)
        stockBills << SqlStr(it.key().section(QChar(31), 1));
    if (!stockBills.isEmpty()) {
      RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Distinct BillCode, RelBillCode, RelOrderType From JXC_IOCKCJB Where "
                                                 "BillCode In (") +
                                  stockBills.join(QLatin1Char(',')) + QStringLiteral(") And RelBillCode <> ''"));
      if (!rs) return checkDbFail(notify, proc, QStringLiteral("JXC_IOCKCJB"), db);
      QMultiHash<QString, QString> names;  // a held stock bill's key -> the keys of the bills it names
      QList<SourceBill> behind;
      for (; !rs->Eof(); rs->MoveNext()) {
        const SourceBill named{rs->Value(1).toString(), qint32(vb::Val(rs->Value(2)))};
        names.insert(QStringLiteral("jxc_iock") + QChar(31) + rs->Value(0).toString(),
                     GetOrderTable(named.second).toLower() + QChar(31) + named.first);
        behind.append(named);
      }
      // A return's recount reaches the orders behind the bills it returns: they are held here
      // too. Held first by that recount, after the partner's row, they would wait in a circle
      // with a delivery of the same order holding the order first.
      if (gParm.THAutoCalcDD == 1) add(behind, false);
      // In table and code order, each bill after the held bills that name it (and before them,
      // the bills naming those): the one order moves only what it must.
      const QList<QString> keys = held.keys();
      QList<QString> sorted;
      QSet<QString> placed;
      std::function<void(const QString&)> place = [&](const QString& key) {
        if (placed.contains(key)) return;
        placed.insert(key);
        for (const QString& namer : keys)
          if (names.contains(namer, key)) place(namer);
        sorted << key;
      };
      for (const QString& key : keys) place(key);
      order = sorted;
    }
  }
  for (const QString& key : std::as_const(order)) {
    const Held& h = held[key];
    const QString code = key.section(QChar(31), 1);
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select FlagE From ") + h.table + QStringLiteral(" Where Code=") +
                                SqlStr(code) + (db.OnServer() ? QStringLiteral(" For Update") : QString()));
    if (!rs) return checkDbFail(notify, proc, code, db);
    if (!h.checked) continue;
    if (!HasRow(rs.get())) {
      if (!mustExist) continue;
      notify(QStringLiteral("源单据[%1]已不存在，可能已被删除，不能保存！").arg(code.left(100)));
      return false;
    }
    if (vb::Val(rs->Value(0)) < 0) {
      notify(QStringLiteral("源单据[%1]已经作废，不能保存！").arg(code.left(100)));
      return false;
    }
  }
  return true;
}

}  // namespace mdlJxc
