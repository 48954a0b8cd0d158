#include "grid/mdlGridEx.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <cmath>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/GridRowValues.h"
#include "grid/clsGridDisp.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/mdlLanguage.h"
#include "system/mdlParm.h"

namespace {

const QString kGridLoadSource = QStringLiteral("mdlGridEx");

// A recordset field per grid column: the field's index, or -1 when the column has no field.
// Matched once per load; names compare without case, the first equal field wins.
std::vector<int> MatchGridColsToFields(FlexGrid* grid, Recordset* rs) {
  std::vector<int> fieldOf(size_t(qMax(grid->Cols(), 0)), -1);
  const int nFields = rs->FieldCount();
  QStringList names;
  names.reserve(nFields);
  for (int f = 0; f < nFields; ++f) {
    Field* fld = rs->Fields(f);
    names << (fld ? fld->Name().toLower() : QString());
  }
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c).toLower();
    if (key.isEmpty()) continue;
    const int f = names.indexOf(key);
    if (f >= 0) fieldOf[size_t(c)] = f;
  }
  return fieldOf;
}

// Wait cursor for the length of a load.
class GridLoadWaitCursor {
 public:
  GridLoadWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~GridLoadWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  GridLoadWaitCursor(const GridLoadWaitCursor&) = delete;
  GridLoadWaitCursor& operator=(const GridLoadWaitCursor&) = delete;
};

bool GridSumIsSummableType(int dataType) { return dataType == 3 || dataType == 5; }

bool GridSumIsPriceKey(const QString& key) {
  const QString k = key.toLower();
  return k == QLatin1String("price") || k == QLatin1String("agio") ||
         k == QLatin1String("cjprice") || k == QLatin1String("originprice");
}

double GridSumCellNumber(FlexGrid* grid, int row, int col) {
  return vb::Val(grid->TextMatrix(row, col));
}

QString GridSumNumberText(double v) { return vb::CStr(QVariant(v)); }

void GridSumAddIntoCell(FlexGrid* grid, int row, int col, double v) {
  grid->SetTextMatrix(row, col, GridSumNumberText(GridSumCellNumber(grid, row, col) + v));
}

// Columns of the grid's definition whose totals are averages (GridDisp.TotalFunc "Avg").
QSet<int> GridSumAverageColumns(FlexGrid* grid) {
  QSet<int> cols;
  bool ok = false;
  const int type = grid->Tag().trimmed().toInt(&ok);
  if (!ok || type == 0) return cols;
  const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(type));
  if (!disp) return cols;
  for (const clsGridColPtr& c : *disp) {
    if (c->TotalFunc.trimmed().compare(QLatin1String("Avg"), Qt::CaseInsensitive) != 0) continue;
    const int idx = grid->ColIndex(c->key);
    if (idx > 0) cols.insert(idx);
  }
  return cols;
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

// The drop-down text of the lookup list with the name; false when the data file has none.
bool GridComboLookupText(const QString& name, QString* text) {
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
        if (readNoDrop && vb::Val(rs->Value(QStringLiteral("NotDropDown"))) != 0) continue;
        const QString code = vb::CStr(rs->Value(QStringLiteral("Code"))).toLower();
        if (st.lists.contains(code)) continue;  // the first row wins
        GridComboLookupEntry e;
        e.tblName = vb::CStr(rs->Value(QStringLiteral("tblName"))).trimmed();
        st.lists.insert(code, e);
      }
    }
  }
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
    ResumeNext(SkipErrors{381, 3265}, [&] {
      loaded = LoadGridByRs(grid, rs.get(), bClear, lLevel, bNode, 0, 0, 0);
    });
    rs->Close();
  });
  return ran && loaded;
}

bool LoadGridByRs(FlexGrid* grid, Recordset* rs, bool bClear, qint32 lLevel, bool bNode,
                  qint32 lInsertPos, qint32 lPage, qint32 lPageSize) {
  if (!bNode) frmMain::SetProgressOn(QStringLiteral("开始加载数据"));
  const bool ran = ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRs"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    const long count = rs->RecordCount();
    if (bClear) grid->SetRows(grid->FixedRows());
    if (count < 1) return;
    if (lPageSize != 0) {
      rs->SetPageSize(lPageSize);
      rs->SetAbsolutePage(lPage);
    } else {
      rs->MoveFirst();
    }
    const std::vector<int> fieldOf = MatchGridColsToFields(grid, rs);
    const int cols = grid->Cols();
    const int fixedRows = grid->FixedRows();
    long loaded = 0;
    int lastPercent = -1;
    auto progress = [&] {
      ++loaded;
      if (bNode) return;
      const int pct = int(std::nearbyint(double(loaded) * 100.0 / double(count)));
      if (pct != lastPercent) {
        lastPercent = pct;
        frmMain::SetProgressValue(pct);
      }
    };
    auto rowTexts = [&](int number) {
      QStringList texts;
      texts.reserve(cols);
      texts << QString::number(number);
      for (int c = 1; c < cols; ++c)
        texts << (fieldOf[size_t(c)] >= 0 ? rs->ValueText(fieldOf[size_t(c)]) : QString());
      return texts;
    };
    auto markRows = [&](int first, int last) {
      if (!bNode && lLevel == 0) return;
      for (int r = first; r <= last; ++r) {
        grid->SetIsSubtotal(r, bNode);
        grid->SetRowOutlineLevel(r, lLevel);
      }
    };

    if (lInsertPos < 1) {
      // Appended in batches: one grid operation per batch rather than per row.
      constexpr int kBatch = 2000;
      QList<QStringList> batch;
      batch.reserve(kBatch);
      auto flush = [&] {
        if (batch.isEmpty()) return;
        const int first = grid->Rows();
        grid->AddRows(batch);
        markRows(first, grid->Rows() - 1);
        batch.clear();
        batch.reserve(kBatch);
      };
      int nextRow = grid->Rows();
      try {
        while (!rs->Eof()) {
          batch << rowTexts(nextRow - fixedRows + 1);
          ++nextRow;
          progress();
          rs->MoveNext();
          if (batch.size() >= kBatch) flush();
        }
      } catch (...) {
        // Rows read before an error stay in the grid.
        ResumeNext([&] { flush(); });
        throw;
      }
      flush();
    } else {
      while (!rs->Eof()) {
        const int r = NewGridRow(grid, true);
        grid->SetRowTexts(r, rowTexts(r - fixedRows + 1));
        markRows(r, r);
        progress();
        rs->MoveNext();
      }
    }
    FitRowNumberColumn(grid);
  });
  if (!bNode) frmMain::SetProgressOff(QString());
  return ran;
}

void LoadGridByRsEx(FlexGrid* grid, Recordset* rs, bool bClear) {
  ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRsEx"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    if (bClear) grid->SetRows(grid->FixedRows());
    const std::vector<int> fieldOf = MatchGridColsToFields(grid, rs);
    const int cols = grid->Cols();
    const int firstCol = grid->FixedCols();
    const QString keyField = firstCol < cols ? grid->ColKey(firstCol) : QString();
    const bool hasKeyField = !keyField.isEmpty() && rs->HasField(keyField);
    QSet<QString> seen;
    while (!rs->Eof()) {
      const QString value = hasKeyField ? vb::CStr(rs->Value(keyField)) : QString();
      const QString mark = value + QLatin1Char('K');
      if (!seen.contains(mark)) {
        seen.insert(mark);
        const int r = grid->Rows();
        QStringList texts;
        texts << QString::number(r);
        for (int c = 1; c < cols; ++c)
          texts << (fieldOf[size_t(c)] >= 0 ? rs->ValueText(fieldOf[size_t(c)]) : QString());
        grid->AddRows({texts});
      }
      rs->MoveNext();
    }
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

QVariant LoadGridByRsSum(FlexGrid* grid, Recordset* rs, bool bSubTotal, bool bTotal,
                         bool bClear, qint32 lMergeMode, qint32 lPage, qint32 lPageSize) {
  GridLoadWaitCursor wait;
  QVariant result;
  const SkipErrors skip{381, 3265};
  const bool ran = ErrorTrap(kGridLoadSource, QStringLiteral("LoadGridByRsSum"), [&] {
    if (!grid || !rs) gridrow::RaiseNoObject();
    grid->SetMergeCells(lMergeMode == 1 ? flexMergeRestrictColumns : flexMergeFixedOnly);
    const QString groupKey = grid->Cols() > 1 ? grid->ColKey(1) : QString();
    const bool groupIsField = !groupKey.isEmpty() && rs->HasField(groupKey);
    if (bClear) grid->SetRows(grid->FixedRows());
    const int firstVisible = FirstVisibleCol(grid);
    const std::vector<int> fieldOf = MatchGridColsToFields(grid, rs);
    const int cols = grid->Cols();
    const int fixedRows = grid->FixedRows();
    // Summable columns that are fields of the recordset.
    std::vector<int> sumCols;
    for (int c = grid->FixedCols(); c < cols; ++c)
      if (fieldOf[size_t(c)] >= 0 && GridSumIsSummableType(grid->ColDataType(c))) sumCols.push_back(c);
    const QSet<int> avgCols = GridSumAverageColumns(grid);

    int groupStart = fixedRows;
    if (rs->RecordCount() < 1) return;
    rs->MoveFirst();
    if (lPageSize != 0) rs->Move(long(lPage - 1) * long(lPageSize));

    // Ratio columns recomputed from a sub-total or total row's own sums (a sum of
    // percentages means nothing).
    auto recomputeRatios = [&](int tot) {
      auto col = [&](const char* key) { return grid->ColIndex(QLatin1String(key)); };
      ResumeNext(skip, [&] {
        const int per = col("PerSumLR"), lr = col("SumLR"), real = col("SumRealPrice");
        if (per > 0 && lr > 0 && real > 0) {
          const double d = GridSumCellNumber(grid, tot, real);
          if (d != 0) grid->SetTextMatrix(tot, per, GridSumNumberText(GridSumCellNumber(grid, tot, lr) * 100 / d));
        }
      });
      ResumeNext(skip, [&] {
        const int per = col("PerAmount"), pre = col("PreAmount"), inc = col("IncAmount");
        if (per > 0 && pre > 0 && inc > 0) {
          const double d = GridSumCellNumber(grid, tot, pre);
          grid->SetTextMatrix(tot, per,
                              d == 0 ? QStringLiteral("100")
                                     : GridSumNumberText(GridSumCellNumber(grid, tot, inc) * 100 / d));
        }
      });
      ResumeNext(skip, [&] {
        const int per = col("PerSumPrice"), pre = col("PreSumPrice"), inc = col("IncSumPrice");
        if (per > 0 && pre > 0 && inc > 0) {
          const double d = GridSumCellNumber(grid, tot, pre);
          grid->SetTextMatrix(tot, per,
                              d == 0 ? QStringLiteral("100")
                                     : GridSumNumberText(GridSumCellNumber(grid, tot, inc) * 100 / d));
        }
      });
    };

    // Closes the group of rows groupStart .. Rows-1 with a sub-total row.
    auto closeGroup = [&](bool numbered) {
      const int lastData = grid->Rows() - 1;
      grid->SetRows(grid->Rows() + 1);
      const int sub = grid->Rows() - 1;
      for (int c : sumCols) {
        double sum = 0;
        for (int r = groupStart; r <= lastData; ++r) sum += GridSumCellNumber(grid, r, c);
        const int n = lastData - groupStart + 1;
        if (avgCols.contains(c)) sum = n > 0 ? sum / n : 0;
        GridSumAddIntoCell(grid, sub, c, sum);
      }
      recomputeRatios(sub);
      grid->SetRowData(sub, 1);
      grid->SetTextMatrix(sub, 0, numbered ? QString::number(sub) : QString());
      grid->SetTextMatrix(sub, firstVisible, QStringLiteral("小计："));
      groupStart = sub + 1;
    };

    QString prevGroup = QStringLiteral("\r");
    long loaded = 0;
    while (!rs->Eof()) {
      if (bSubTotal) {
        QString group = prevGroup;
        if (groupIsField) group = vb::CStr(rs->Value(groupKey));
        if (group != prevGroup && prevGroup != QLatin1String("\r")) closeGroup(true);
        prevGroup = group;
      }
      const int r = grid->Rows();
      QStringList texts;
      texts.reserve(cols);
      texts << QString::number(r - fixedRows + 1);
      for (int c = 1; c < cols; ++c)
        texts << (fieldOf[size_t(c)] >= 0 ? rs->ValueText(fieldOf[size_t(c)]) : QString());
      grid->AddRows({texts});
      grid->SetRowData(r, 0);
      ++loaded;
      rs->MoveNext();
      if (lPageSize >= 2 && loaded >= lPageSize) break;
    }
    if (grid->Rows() == fixedRows) return;
    if (bSubTotal) closeGroup(false);
    if (bTotal && grid->Rows() > fixedRows) {
      const int lastRow = grid->Rows() - 1;
      grid->SetRows(grid->Rows() + 1);
      const int tot = grid->Rows() - 1;
      grid->SetTextMatrix(tot, firstVisible, QStringLiteral("合计："));
      for (int c : sumCols) {
        double sum = 0;
        if (avgCols.contains(c)) {
          // An average is taken over the records, never over sub-total rows.
          int n = 0;
          for (int r = fixedRows; r <= lastRow; ++r) {
            if (grid->RowData(r).toInt() == 1) continue;
            sum += GridSumCellNumber(grid, r, c);
            ++n;
          }
          sum = n > 0 ? sum / n : 0;
        } else {
          for (int r = fixedRows; r <= lastRow; ++r) {
            if (bSubTotal && grid->RowData(r).toInt() != 1) continue;
            sum += GridSumCellNumber(grid, r, c);
          }
        }
        GridSumAddIntoCell(grid, tot, c, sum);
      }
      recomputeRatios(tot);
    }
    FitRowNumberColumn(grid);
    result = true;
  });
  if (!ran) result = false;
  return result;
}

namespace {
// Adds the summable columns of rows FixedRows .. total-1 into the total row (only sub-total
// rows when bGroup). An "Avg" column gets the mean of the record rows instead.
void GridSumSumIntoTotalRow(FlexGrid* grid, int tot, bool bGroup, bool skipPrices) {
  const QSet<int> avgCols = GridSumAverageColumns(grid);
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    if (!GridSumIsSummableType(grid->ColDataType(c))) continue;
    if (skipPrices && GridSumIsPriceKey(grid->ColKey(c))) continue;
    double sum = 0;
    if (avgCols.contains(c)) {
      int n = 0;
      for (int r = grid->FixedRows(); r < tot; ++r) {
        if (grid->RowData(r).toInt() == 1) continue;
        sum += GridSumCellNumber(grid, r, c);
        ++n;
      }
      grid->SetTextMatrix(tot, c, GridSumNumberText(n > 0 ? sum / n : 0));
      continue;
    }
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
  const QSet<int> avgCols = GridSumAverageColumns(grdList);
  for (int c = grdList->FixedCols(); c <= lastCol; ++c) {
    ResumeNext([&] {
      if (!GridSumIsSummableType(grdList->ColDataType(c)) || GridSumIsPriceKey(grdList->ColKey(c))) return;
      const bool avg = avgCols.contains(c);
      double sum = 0;
      int n = 0;
      for (int r = grdList->FixedRows(); r < grdList->Rows(); ++r) {
        if (grdList->RowOutlineLevel(r) != 0) continue;
        double v = GridSumCellNumber(grdList, r, c);
        // A stock direction turns quantities and amounts into movements; an average of
        // the column's values is not weighted.
        if (stockIO > 0 && !avg) v *= GridSumCellNumber(grdList, r, stockIO);
        sum += v;
        ++n;
      }
      if (avg) sum = n > 0 ? sum / n : 0;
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
