#include "grid/mdlGridEx.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "grid/GridDispCache.h"
#include "grid/GridRowValues.h"
#include "grid/clsGridDisp.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "common/VbErrors.h"
#include "system/mdlLanguage.h"
#include "system/mdlParm.h"

namespace {

const QString kGridLoadSource = QStringLiteral("mdlGridEx");

// A plain load of at least this many records builds its rows' texts on several threads.
constexpr long kParallelLoadRows = 20000;
constexpr long kParallelLoadBlock = 2000;

// Appends a row for every record from the current one to the end, numbered on from the grid's
// next row, and leaves the recordset at its end: the rows the record-by-record loop gives,
// packed as it packs them, but built in blocks on helper threads (and on this one while it
// waits), from the stored rows only. The rows reach the grid in order, `step` running once per
// row; rows appended before an error stay in the grid.
template <class Step>
void AppendRecordsInParallel(gridrow::RecordRows& rows, Recordset* rs, int fixedRows,
                             Step&& step) {
  const long first = rs->AbsolutePosition() - 1;
  const long count = rs->RecordCount() - first;
  if (first < 0 || count < 1) return;
  const int firstNumber = rows.NextRow() - fixedRows + 1;
  const int blocks = int((count + kParallelLoadBlock - 1) / kParallelLoadBlock);
  std::vector<std::vector<FlexRowTexts>> built(static_cast<size_t>(blocks));
  std::vector<char> ready(static_cast<size_t>(blocks), 0);
  std::mutex m;
  std::condition_variable readyChanged;
  std::atomic<int> next{0};
  std::exception_ptr failure;

  auto build = [&](int b) {
    std::vector<FlexRowTexts> list;
    const long from = long(b) * kParallelLoadBlock;
    const long to = std::min(count, from + kParallelLoadBlock);
    list.reserve(size_t(to - from));
    std::u16string units;
    std::vector<quint32> ends;
    FlexRowPool pool;
    for (long i = from; i < to; ++i)
      list.push_back(rows.StoredPacked(first + i, vb::WholeText(firstNumber + i), &units, &ends, &pool));
    {
      std::lock_guard lock(m);
      built[size_t(b)] = std::move(list);
      ready[size_t(b)] = 1;
    }
    readyChanged.notify_all();
  };
  auto work = [&] {
    try {
      for (int b; (b = next++) < blocks;) build(b);
    } catch (...) {
      {
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
      }
      readyChanged.notify_all();
    }
  };

  const int helpers =
      int(std::min<long>({long(std::thread::hardware_concurrency()) - 1, 5L, long(blocks) - 1}));
  std::vector<std::thread> threads;
  struct Joiner {  // no helper outlives the rows it reads, whatever happens here
    std::vector<std::thread>& threads;
    std::atomic<int>& next;
    int blocks;
    ~Joiner() {
      next = blocks;
      for (std::thread& t : threads) t.join();
    }
  } joiner{threads, next, blocks};
  for (int i = 0; i < helpers; ++i) threads.emplace_back(work);

  for (int b = 0; b < blocks; ++b) {
    for (;;) {
      {
        std::unique_lock lock(m);
        if (ready[size_t(b)] || failure) break;
      }
      const int mine = next++;
      if (mine < blocks) {
        build(mine);
        continue;
      }
      std::unique_lock lock(m);
      readyChanged.wait(lock, [&] { return ready[size_t(b)] || failure; });
      break;
    }
    std::vector<FlexRowTexts> list;
    {
      std::lock_guard lock(m);
      if (failure) std::rethrow_exception(failure);
      list = std::move(built[size_t(b)]);
    }
    for (FlexRowTexts& texts : list) {
      rows.Append(std::move(texts));
      step();
    }
  }
  rows.Flush();
  rs->Move(count);
}

bool GridSumIsSummableType(int dataType) { return dataType == 3 || dataType == 5; }

bool GridSumIsPriceKey(const QString& key) {
  const QString k = key.toLower();
  return k == QLatin1String("price") || k == QLatin1String("agio") ||
         k == QLatin1String("cjprice") || k == QLatin1String("originprice");
}

double GridSumCellNumber(FlexGrid* grid, int row, int col) {
  // A total reads every row's cell each time a line changes: a plain number is read in place.
  double v = 0;
  if (vb::ReadPlainNumber(grid->TextView(row, col), &v)) return v;
  return vb::Val(grid->TextMatrix(row, col));
}

QString GridSumNumberText(double v) { return vb::CStr(QVariant(v)); }

void GridSumAddIntoCell(FlexGrid* grid, int row, int col, double v) {
  grid->SetTextMatrix(row, col, GridSumNumberText(GridSumCellNumber(grid, row, col) + v));
}

// The data file's lookup lists (Pub_TypeList), keyed by list code in lower case, each with its
// drop-down text built on first use. Kept per opened data file: a different connection or
// data file builds them anew.
struct GridComboLookupEntry {
  QString tblName;
  QString text;
  bool built = false;
};
struct GridComboLookupState {
  const DataLink* db = nullptr;
  QString source;
  bool loaded = false;
  QHash<QString, GridComboLookupEntry> lists;
  QSet<QString> codes;  // every list's code in lower case, drop-down or not
  bool codesRead = false;  // the lists were read (a failed read knows no code)
};
GridComboLookupState& GridComboLookups() {
  static GridComboLookupState state;
  return state;
}

// "|" followed by "|" + name for each non-empty name; "" when the query fails.
QString GridComboDetailText(DataLink* db, const QString& code, const QString& table) {
  QString sql;
  if (!table.isEmpty()) {
    if (!IsPlainSqlName(table)) return {};
    sql = QStringLiteral("Select *  From ") + table + QStringLiteral(" Order By OrderNo");
  } else {
    sql = QStringLiteral("Select Pub_TypeDetail.Name From Pub_TypeDetail Inner Join Pub_TypeList "
                         "On Pub_TypeDetail.ObjID = Pub_TypeList.ID Where Pub_TypeList.Code =") +
          SqlStr(code) + QStringLiteral(" Order By Pub_TypeDetail.OrderNo");
  }
  RecordsetPtr rs = db->OpenRs(sql);
  if (!rs) return {};
  QString text = QStringLiteral("|");
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString name = vb::CStr(rs->Value(QStringLiteral("Name")));
    if (!name.isEmpty()) text += QLatin1Char('|') + name;
  }
  rs->Close();
  return text;
}

// The lookup lists of the current data file, read once for it.
GridComboLookupState& GridComboLookupsRead() {
  GridComboLookupState& st = GridComboLookups();
  DataLink* db = gSys.DB.get();
  if (!st.loaded || st.db != db || (db && st.source != db->DBSource)) {
    st = GridComboLookupState();
    st.db = db;
    st.loaded = true;
    if (db) {
      st.source = db->DBSource;
      RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From Pub_TypeList Order By ID"));
      const bool readNoDrop = gSys.DBVer >= 13;
      for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString code = vb::CStr(rs->Value(QStringLiteral("Code"))).toLower();
        st.codes.insert(code);
        if (readNoDrop && vb::Val(rs->Value(QStringLiteral("NotDropDown"))) != 0) continue;
        if (st.lists.contains(code)) continue;  // the first row wins
        GridComboLookupEntry e;
        e.tblName = vb::CStr(rs->Value(QStringLiteral("tblName"))).trimmed();
        st.lists.insert(code, e);
      }
      st.codesRead = rs != nullptr;
    }
  }
  return st;
}

// The drop-down text of the lookup list with the name; false when the data file has none.
bool GridComboLookupText(const QString& name, QString* text) {
  GridComboLookupState& st = GridComboLookupsRead();
  DataLink* db = gSys.DB.get();
  auto it = st.lists.find(name);
  if (it == st.lists.end() || !db) return false;
  if (!it->built) {
    it->text = GridComboDetailText(db, name, it->tblName);
    it->built = true;
  }
  *text = it->text;
  return true;
}

}  // namespace

namespace mdlGridEx {

// ---- preparing -----------------------------------------------------------------------------

void PrepareGrid(FlexGrid* grid, qint32 lGridType, bool bCaption, qint32 lMsgID) {
  if (lGridType == 0 || !grid) return;
  const QString key = GridDispKey(lGridType);
  clsGridDispPtr disp;
  ResumeNext([&] {
    disp = GridDispCache.Item(key);
    if (!disp) {
      disp = std::make_shared<clsGridDisp>();
      disp->SetFixRows(1);
      disp->SetRowHeightMin(300);
      GridDispCache.Add(key, disp);
    }
  });
  ResumeNext([&] {
    if (disp && disp->Count() == 0) disp->CreatePage(lGridType);
  });
  ResumeNext([&] {
    if (disp) disp->SetFixColWidth(0);
  });
  ResumeNext([&] {
    if (disp) disp->LoadToGrid(grid, bCaption);
  });
  ResumeNext([&] { grid->SetTag(QString::number(lGridType)); });
  ResumeNext([&] {
    mdlReg::ApplyFormLanguage(grid, grid->objectName() + QString::number(lGridType),
                              QStringLiteral("网格设置") + QString::number(lGridType));
  });
  ResumeNext([&] { HideCostColumns(grid, QStringLiteral("CostPrice")); });
  ResumeNext([&] { HideCryptColumns(grid, lGridType, lMsgID); });
}

void HideCostColumns(FlexGrid* grid, const QString& strKey) {
  if (!grid) return;
  ResumeNext([&] {
    if (!mdlRights::IsNotValidOper(1245, 6)) return;
    for (const QString& k : {strKey, QStringLiteral("SumCost")}) {
      const int c = grid->ColIndex(k);
      if (c > 0) grid->SetColHidden(c, true);
    }
  });
}

void HideCryptColumns(FlexGrid* grid, qint32 lGridType, qint32 lMsgID) {
  if (!grid) return;
  ResumeNext([&] {
    if (!mdlRights::IsNotValidOper(lMsgID, 11)) return;
    const QString value = mdlSystem::GetParmValue(
        QStringLiteral("fieldcrypt") + QString::number(lGridType), QString());
    const QStringList keys = value.split(QLatin1Char('|'));
    // The text after the last bar is not a key (empty in a well-formed value).
    for (int i = 0; i + 1 < keys.size(); ++i) {
      const int c = grid->ColIndex(keys[i]);
      if (c > 0) grid->SetColHidden(c, true);
    }
  });
}

void InitGridComboList(FlexGrid* grid, const QVariant& /*unused*/, bool bEditItem) {
  if (!grid) return;
  ErrorTrap(kGridLoadSource, QStringLiteral("InitGridComboList"), [&] {
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
      const QString k = grid->ColKey(c).toLower();
      QString list;
      QString lookup = k;
      if (k == QLatin1String("olddepartment") || k == QLatin1String("newdepartment")) {
        lookup = QStringLiteral("department");
      } else if (k == QLatin1String("idclass")) {
        lookup = QStringLiteral("certtype");
      } else if (k == QLatin1String("sex")) {
        list = QStringLiteral("男|女");
      } else if (k == QLatin1String("checkflag")) {
        list = QStringLiteral("#1;已审核|#0;未审核");
      } else if (k == QLatin1String("useflag")) {
        list = QStringLiteral("可用|不可用");
      } else if (k == QLatin1String("zzstate")) {
        list = QStringLiteral("#1;离职|#0;在职");
      } else if (k == QLatin1String("ygstyle")) {
        list = QStringLiteral("#0;临时工|#1;正式员工|#2;离休|#3;退休|");
      } else if (k == QLatin1String("htsftype")) {
        list = QStringLiteral("#1;收款|#-1;付款");
      } else if (k == QLatin1String("htsftypeex")) {
        list = QStringLiteral("收款|付款");
      } else if (k == QLatin1String("state")) {
        list = QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
      } else if (k == QLatin1String("jhtype")) {
        list = QStringLiteral("#0;固定时间循环|#1;按运转时间循环|#2;单次计划");
      } else if (k == QLatin1String("jhstate")) {
        list = QStringLiteral(
            "#0;结束|#1;有效|#2;已过期计划|#3;今日计划|#4;明日计划|#5;30日内计划|#6;更长时间计划|"
            "#7;超过运转小时");
      } else if (k == QLatin1String("clcode") || k == QLatin1String("customer") ||
                 k == QLatin1String("vender")) {
        continue;
      } else if (k == QLatin1String("mtltype")) {
        grid->SetColComboList(
            c, QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;"
                              "费用杂费类"));
        continue;
      }
      // A configured lookup list takes precedence over the built-in one.
      QString configured;
      if (GridComboLookupText(lookup, &configured)) list = configured;
      if (list.isEmpty()) continue;
      if (!list.startsWith(QLatin1Char('|'))) list.prepend(QLatin1Char('|'));
      if (list == QLatin1String("|")) list.clear();
      if (bEditItem) list += QStringLiteral("|      编辑...|");
      grid->SetColComboList(c, list);
    }
  });
}

void ResetGridComboLists() { GridComboLookups() = GridComboLookupState(); }

bool MayHaveTypeList(const QString& code) {
  const GridComboLookupState& st = GridComboLookupsRead();
  return !st.codesRead || st.codes.contains(code.toLower());
}

void InitGridStyle(FlexGrid* grid) {
  if (!grid) return;
  grid->SetWordWrap(true);
  grid->SetRowHeightMin(300);
  grid->SetEditable(flexEDKbdMouse);
}

// ---- loading rows --------------------------------------------------------------------------

bool LoadGridBySQL(FlexGrid* grid, DataLink* db, const QString& strSQL, bool bClear,
                   qint32 lLevel, bool bNode) {
  bool loaded = false;
  const bool ran = ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridBySQL"), [&] {
    if (!db) gridrow::RaiseNoObject();
    RecordsetPtr rs = db->OpenRs(strSQL, 2, 3, 3, 300);
    if (!rs) {
      LogTrappedError(kGridLoadSource, QStringLiteral("LoadGridBySQL"),
                      QStringLiteral("[数据库应该升级]") + strSQL, AdoError::Failed,
                      db->LastError());
      // The rows of an earlier load must not stand as the answer to this query.
      if (bClear && grid) ResumeNext([&] { grid->SetRows(grid->FixedRows()); });
      return;
    }
    ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, [&] {
      loaded = LoadGridByRs(grid, rs.get(), bClear, lLevel, bNode, 0, 0, 0);
    });
    rs->Close();
  });
  return ran && loaded;
}

bool LoadGridByRs(FlexGrid* grid, Recordset* rs, bool bClear, qint32 lLevel, bool bNode,
                  qint32 lInsertPos, qint32 lPage, qint32 lPageSize) {
  ProgressScope progress(QStringLiteral("开始加载数据"), 0, !bNode);
  bool loaded = false;
  const bool ran = ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRs"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    const long count = rs->RecordCount();
    if (bClear) grid->SetRows(grid->FixedRows());
    if (count < 1) {
      loaded = true;  // nothing to load is a complete load
      return;
    }
    progress.SetTotal(count);
    // A page that cannot be reached must not load the whole recordset in its place.
    if (lPageSize != 0) {
      rs->SetPageSize(lPageSize);
      if (!rs->SetAbsolutePage(lPage))
        RaiseError(rs->LastErrorNumber(), rs->LastError(), kGridLoadSource);
    } else {
      rs->MoveFirst();
    }
    // The row store is sized once for the whole load instead of growing (and moving every row
    // it holds) as batches arrive.
    if (lInsertPos < 1 && lPageSize == 0) grid->ReserveRows(grid->Rows() + int(count));
    gridrow::RecordRows rows(grid, rs);
    const int fixedRows = grid->FixedRows();
    const bool markRows = bNode || lLevel != 0;
    auto mark = [&](int r) {
      if (!markRows) return;
      grid->SetIsSubtotal(r, bNode);
      grid->SetRowOutlineLevel(r, lLevel);
    };
    if (lInsertPos < 1 && lPageSize == 0 && !markRows && count >= kParallelLoadRows) {
      try {
        AppendRecordsInParallel(rows, rs, fixedRows, [&] { progress.Step(); });
      } catch (...) {
        ResumeNext([&] { rows.Flush(); });
        throw;
      }
      FitRowNumberColumn(grid);
      loaded = true;
      return;
    }
    gridrow::ForEachRecord(rs, rows, [&] {
      if (lInsertPos < 1) {
        const int r = rows.AppendRecord(vb::WholeText(rows.NextRow() - fixedRows + 1));
        if (markRows) {  // node rows come few at a time: marked as they arrive
          rows.Flush();
          mark(r);
        }
      } else {
        const int r = NewGridRow(grid, true);
        grid->SetRowTexts(r, rows.Texts(QString::number(r - fixedRows + 1)));
        mark(r);
      }
      progress.Step();
      return true;
    });
    FitRowNumberColumn(grid);
    loaded = true;
  });
  return ran && loaded;
}

void LoadGridByRsEx(FlexGrid* grid, Recordset* rs, bool bClear) {
  ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRsEx"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    if (bClear) grid->SetRows(grid->FixedRows());
    gridrow::RecordRows rows(grid, rs);
    const int firstCol = grid->FixedCols();
    const QString keyField = firstCol < grid->Cols() ? grid->ColKey(firstCol) : QString();
    const bool hasKeyField = !keyField.isEmpty() && rs->HasField(keyField);
    QSet<QString> seen;
    gridrow::ForEachRecord(rs, rows, [&] {
      const QString value = hasKeyField ? vb::CStr(rs->Value(keyField)) : QString();
      if (!seen.contains(value + QLatin1Char('K'))) {
        seen.insert(value + QLatin1Char('K'));
        // numbered by the row's index, not counted from the first data row
        rows.Append(rows.Texts(vb::WholeText(rows.NextRow())));
      }
      return true;
    });
    rs->MoveFirst();
  });
}

qint32 NewGridRow(FlexGrid* grid, bool bBelow) {
  if (!grid) return 0;
  int index = 0;
  ResumeNext([&] {
    if (grid->Row() < 0) grid->SetRow(0);
    const int cur = grid->Row();
    const int height = (cur == 0) ? 0 : grid->RowHeight(cur);
    const int fixedRows = grid->FixedRows();
    const bool hasData = grid->Rows() > fixedRows;
    if (hasData && cur >= fixedRows) {
      index = bBelow ? cur + 1 : cur;
    } else {
      index = fixedRows;
      if (hasData && grid->Cols() > 1 &&
          grid->Cell(flexcpBackColor, fixedRows, 1).toInt() == flexSysColorInfoBackground)
        index = fixedRows + 1;
    }
    grid->AddItem(QString(), index);
    grid->SetRow(index);
    if (height > 0) grid->SetRowHeight(index, height);
  });
  return index;
}

void NumberGridRows(FlexGrid* grid) {
  if (!grid) return;
  ResumeNext([&] {
    const int fixedRows = grid->FixedRows();
    for (int r = fixedRows; r < grid->Rows(); ++r)
      grid->SetTextMatrix(r, 0, QString::number(r - fixedRows + 1));
  });
}

void FitRowNumberColumn(FlexGrid* grid) {
  if (!grid) return;
  ResumeNext([&] {
    const int digits = int(QString::number(grid->Rows()).size());
    if (digits > 0) grid->SetColWidth(0, 125 * digits + 125);
  });
}

QString PageInfoText(qint32 lCurPage, qint32 lPageCount, long lRecordCount) {
  return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(lCurPage).arg(lPageCount).arg(lRecordCount);
}

void ShowPageInfo(Recordset* rs, qint32 lPageSize, qint32& lPageCount, qint32 lCurPage,
                  QLabel* label) {
  const long count = rs ? qMax(rs->RecordCount(), 0L) : 0;
  if (lPageSize <= 0) return;  // no page size, no pages: the caller's count stays
  lPageCount = qint32(count / lPageSize + (count % lPageSize != 0 ? 1 : 0));
  if (label) label->setText(PageInfoText(lCurPage, lPageCount, count));
}

// ---- sub-totals and totals -----------------------------------------------------------------

qint32 FirstVisibleCol(FlexGrid* grid) {
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (!grid->ColHidden(c)) return c;
  return 0;
}

namespace {
// The ratio columns of a total row, recomputed from the row's own totals (`total` gives the
// total of a column by index) in the order PerSumLR, PerAmount, PerSumPrice. A column that a
// formula names and that is missing skips that formula: the cell keeps its sum.
template <class TotalOf>
void GridSumRecomputeRatios(FlexGrid* grid, int tot, TotalOf total) {
  const SkipErrors skip{VbErr::BadIndex, VbErr::ItemNotFound};
  auto col = [&](const char* key) { return grid->ColIndex(QLatin1String(key)); };
  ResumeNext(skip, [&] {
    const int per = col("PerSumLR"), lr = col("SumLR"), real = col("SumRealPrice");
    if (per <= 0 || lr <= 0 || real <= 0) return;
    const double d = total(real);
    if (d != 0) grid->SetTextMatrix(tot, per, GridSumNumberText(total(lr) * 100 / d));
  });
  for (const auto& [perKey, preKey, incKey] :
       {std::tuple{"PerAmount", "PreAmount", "IncAmount"},
        std::tuple{"PerSumPrice", "PreSumPrice", "IncSumPrice"}}) {
    ResumeNext(skip, [&] {
      const int per = col(perKey), pre = col(preKey), inc = col(incKey);
      if (per <= 0 || pre <= 0 || inc <= 0) return;
      const double d = total(pre);
      grid->SetTextMatrix(tot, per, d == 0 ? QStringLiteral("100")
                                           : GridSumNumberText(total(inc) * 100 / d));
    });
  }
}
}  // namespace

QVariant LoadGridByRsSum(FlexGrid* grid, Recordset* rs, bool bSubTotal, bool bTotal,
                         bool bClear, qint32 lMergeMode, qint32 lPage, qint32 lPageSize) {
  WaitCursor wait;
  QVariant result;
  const bool ran = ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRsSum"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    grid->SetMergeCells(lMergeMode == 1 ? flexMergeRestrictColumns : flexMergeFixedOnly);
    const QString groupKey = grid->Cols() > 1 ? grid->ColKey(1) : QString();
    const bool groupIsField = !groupKey.isEmpty() && rs->HasField(groupKey);
    if (bClear) grid->SetRows(grid->FixedRows());
    const int firstVisible = FirstVisibleCol(grid);
    gridrow::RecordRows rows(grid, rs);
    const int cols = grid->Cols();
    const int fixedRows = grid->FixedRows();
    // Summable columns that are fields of the recordset; none without a sub-total or total row.
    std::vector<int> sumCols;
    if (bSubTotal || bTotal)
      for (int c = grid->FixedCols(); c < cols; ++c)
        if (rows.Filled(c) && GridSumIsSummableType(grid->ColDataType(c))) sumCols.push_back(c);

    // No rows: asked without the total, which a list counted ahead has only later.
    if (rs->Eof() && rs->Bof()) return;
    rs->MoveFirst();
    if (lPageSize != 0) {
      const long first = long(lPage - 1) * long(lPageSize);
      // Rows numbered one after another (no sub-total rows between them) are built as the
      // window holding the page is read, when the move reads one: the first page is in the
      // window the list was opened with.
      if (bSubTotal || first == 0) {
        rs->Move(first);
      } else {
        const auto building = rows.PrebuildWhileRead(first, lPageSize, rows.NextRow() - fixedRows + 1);
        rs->Move(first);
      }
    }

    // The sums are kept as numbers while the records are read, from the records' values:
    // the rows' texts are never read back. Rows the grid held before (no clearing) belong to
    // the first group and to the total, read from their cells.
    std::vector<double> groupSum(size_t(cols), 0.0), totalSum(size_t(cols), 0.0);
    for (int r = fixedRows; r < grid->Rows(); ++r) {
      const bool subRow = grid->RowData(r).toInt() == 1;
      for (int c : sumCols) {
        const double v = GridSumCellNumber(grid, r, c);
        groupSum[size_t(c)] += v;
        if (!bSubTotal || subRow) totalSum[size_t(c)] += v;
      }
    }

    auto numberTexts = [&](const std::vector<double>& sums) {
      QStringList texts;
      for (int c = 0; c < cols; ++c) texts << QString();
      for (int c : sumCols) texts[c] = GridSumNumberText(sums[size_t(c)]);
      return texts;
    };
    // Closes the running group with a sub-total row; the label goes in after the sums.
    auto closeGroup = [&](bool numbered) {
      QStringList texts = numberTexts(groupSum);
      if (numbered) texts[0] = vb::WholeText(rows.NextRow());
      texts[firstVisible] = QStringLiteral("小计：");
      const int sub = rows.Append(texts);
      rows.Flush();
      grid->SetRowData(sub, 1);
      for (int c : sumCols) totalSum[size_t(c)] += groupSum[size_t(c)];
      std::fill(groupSum.begin(), groupSum.end(), 0.0);
    };

    QString prevGroup = QStringLiteral("\r");
    long loaded = 0;
    gridrow::ForEachRecord(rs, rows, [&] {
      if (bSubTotal) {
        QString group = prevGroup;
        if (groupIsField) group = vb::CStr(rs->Value(groupKey));
        if (group != prevGroup && prevGroup != QLatin1String("\r")) closeGroup(true);
        prevGroup = group;
      }
      rows.AppendRecord(vb::WholeText(rows.NextRow() - fixedRows + 1));
      for (int c : sumCols) {
        const double v = rows.Number(c);
        groupSum[size_t(c)] += v;
        if (!bSubTotal) totalSum[size_t(c)] += v;
      }
      ++loaded;
      return !(lPageSize >= 2 && loaded >= lPageSize);
    });
    if (grid->Rows() == fixedRows) return;
    if (bSubTotal) closeGroup(false);
    if (bTotal && grid->Rows() > fixedRows) {
      // The label goes in first: a summed first visible column shows its sum instead.
      QStringList texts = numberTexts(totalSum);
      if (texts[firstVisible].isEmpty()) texts[firstVisible] = QStringLiteral("合计：");
      const int tot = rows.Append(texts);
      rows.Flush();
      GridSumRecomputeRatios(grid, tot, [&](int c) {
        return std::find(sumCols.begin(), sumCols.end(), c) != sumCols.end()
                   ? totalSum[size_t(c)]
                   : GridSumCellNumber(grid, tot, c);
      });
    }
    FitRowNumberColumn(grid);
    result = true;
  });
  if (!ran) result = false;
  return result;
}

namespace {
// Adds the summable columns of rows FixedRows .. total-1 into the total row (only sub-total
// rows when bGroup). No recordset here: the numbers are the rows' stored cells.
void GridSumSumIntoTotalRow(FlexGrid* grid, int tot, bool bGroup, bool skipPrices) {
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    if (!GridSumIsSummableType(grid->ColDataType(c))) continue;
    if (skipPrices && GridSumIsPriceKey(grid->ColKey(c))) continue;
    double sum = 0;
    for (int r = grid->FixedRows(); r < tot; ++r) {
      if (bGroup && grid->RowData(r).toInt() != 1) continue;
      sum += GridSumCellNumber(grid, r, c);
    }
    GridSumAddIntoCell(grid, tot, c, sum);
  }
}

void GridSumZeroSummableCells(FlexGrid* grid, int row, bool skipPrices) {
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (GridSumIsSummableType(grid->ColDataType(c)) && !(skipPrices && GridSumIsPriceKey(grid->ColKey(c))))
      grid->SetTextMatrix(row, c, QStringLiteral("0"));
}
}  // namespace

void AddGridTotalRowByRs(FlexGrid* grid, Recordset* /*rs*/, bool bGroup) {
  if (!grid) gridrow::RaiseNoObject();
  const int firstVisible = FirstVisibleCol(grid);
  grid->SetRows(grid->Rows() + 1);
  const int tot = grid->Rows() - 1;
  grid->SetTextMatrix(tot, firstVisible, QStringLiteral("合计："));
  GridSumSumIntoTotalRow(grid, tot, bGroup, false);
}

void AddGridTotalRowEx(FlexGrid* grid, bool bGroup, bool bNewRow) {
  if (!grid) gridrow::RaiseNoObject();
  const int firstVisible = FirstVisibleCol(grid);
  if (!bNewRow) {
    // Reusing the last row is only sound when it is already the total row: a data row would be
    // overwritten with totals.
    const int last = grid->Rows() - 1;
    if (last < grid->FixedRows() ||
        grid->TextMatrix(last, firstVisible) != QStringLiteral("合计："))
      bNewRow = true;
  }
  if (bNewRow) grid->SetRows(grid->Rows() + 1);
  const int tot = grid->Rows() - 1;
  GridSumZeroSummableCells(grid, tot, true);
  grid->SetTextMatrix(tot, firstVisible, QStringLiteral("合计："));
  GridSumSumIntoTotalRow(grid, tot, bGroup, true);
}

void RefreshGridTotalRow(FlexGrid* grid) {
  if (!grid) gridrow::RaiseNoObject();
  if (grid->Rows() <= grid->FixedRows()) return;
  const int firstVisible = FirstVisibleCol(grid);
  if (grid->TextMatrix(grid->Rows() - 1, firstVisible) != QStringLiteral("合计："))
    grid->SetRows(grid->Rows() + 1);
  const int tot = grid->Rows() - 1;
  GridSumZeroSummableCells(grid, tot, true);
  grid->SetIsSubtotal(tot, true);
  grid->SetTextMatrix(tot, firstVisible, QStringLiteral("合计："));
  GridSumSumIntoTotalRow(grid, tot, false, true);
}

void AddGridTotalRow(FlexGrid* grdList, FlexGrid* grdTotal) {
  if (!grdList || !grdTotal) return;
  int stockIO = -1;
  ResumeNext([&] { stockIO = grdList->ColIndex(QStringLiteral("StockIO")); });
  const int lastCol = qMin(grdList->Cols(), grdTotal->Cols()) - 1;
  ResumeNext([&] {
    if (grdTotal->Rows() < 1) grdTotal->SetRows(1);
  });
  for (int c = grdList->FixedCols(); c <= lastCol; ++c)
    ResumeNext([&] { grdTotal->SetTextMatrix(0, c, QStringLiteral("0")); });
  if (grdList->Rows() <= grdList->FixedRows()) return;
  ResumeNext([&] {
    const int fv = FirstVisibleCol(grdList);
    if (fv > 0) grdTotal->SetTextMatrix(0, fv, QStringLiteral("合计："));
  });
  for (int c = grdList->FixedCols(); c <= lastCol; ++c) {
    ResumeNext([&] {
      if (!GridSumIsSummableType(grdList->ColDataType(c)) || GridSumIsPriceKey(grdList->ColKey(c))) return;
      double sum = 0;
      for (int r = grdList->FixedRows(); r < grdList->Rows(); ++r) {
        if (grdList->RowOutlineLevel(r) != 0) continue;
        double v = GridSumCellNumber(grdList, r, c);
        // A stock direction turns quantities and amounts into movements.
        if (stockIO > 0) v *= GridSumCellNumber(grdList, r, stockIO);
        sum += v;
      }
      GridSumAddIntoCell(grdTotal, 0, c, sum);
    });
  }
  ResumeNext([&] {
    const int rate = grdTotal->ColIndex(QStringLiteral("SumLRRate"));
    if (rate <= 0) return;
    const int lr = grdTotal->ColIndex(QStringLiteral("SumLR"));
    const int cost = grdTotal->ColIndex(QStringLiteral("SumCost"));
    const double costTotal = cost > 0 ? GridSumCellNumber(grdTotal, 0, cost) : 0;
    const double lrTotal = lr > 0 ? GridSumCellNumber(grdTotal, 0, lr) : 0;
    if (costTotal != 0) grdTotal->SetTextMatrix(0, rate, GridSumNumberText(lrTotal * 100 / costTotal));
  });
  ResumeNext([&] { grdTotal->SetColWidth(0, grdList->ColWidth(0)); });
}

}  // namespace mdlGridEx
