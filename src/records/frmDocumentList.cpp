// The record window's list: the start of the window (Form_Load) and the one list query
// (LoadMainRSToGrid), opened as a paged recordset of which one page is in the grid. Every
// way of showing records (group, search, refresh, paging, approval states) ends here.
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTreeWidget>
#include <utility>

#include "approval/mdlAuthBatch.h"
#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "grid/GridDispCache.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridTree.h"
#include "lists/mdlAutoCalc.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace {

// The views whose lists always carried the data-group filter on their GroupID column.
bool DocListIsDataGroupView(const QString& view) {
  static const QStringList kViews = {
      QStringLiteral("v_pub_customer"), QStringLiteral("v_equipmentex"),
      QStringLiteral("v_member"),       QStringLiteral("v_htb"),
      QStringLiteral("v_rs_employee"),  QStringLiteral("v_rs_employeeex"),
      QStringLiteral("v_pub_cjb"),      QStringLiteral("v_equipment"),
      QStringLiteral("v_rs_dab"),       QStringLiteral("v_ht_gcb")};
  return kViews.contains(view.toLower());
}

// The significant tokens of a condition (blanks and comments left out).
QVector<sqltok::Token> DocListWords(const QString& text) {
  QVector<sqltok::Token> words;
  for (const sqltok::Token& t : sqltok::Tokenize(text))
    if (!sqltok::IsBlank(t)) words << t;
  return words;
}

// True when the condition begins with the word And, in any case ("and(" too, never "android").
bool DocListStartsWithAnd(const QString& cond) {
  const QVector<sqltok::Token> words = DocListWords(cond);
  return !words.isEmpty() && sqltok::IsWord(words.first(), "and");
}

// True when the text is a whole statement of its own: it begins with the word Select.
bool DocListIsStatement(const QString& cond) {
  const QVector<sqltok::Token> words = DocListWords(cond);
  return !words.isEmpty() && sqltok::IsWord(words.first(), "select");
}

// True when the condition holds an Or outside parentheses, literals and names: an And added
// after it would bind to its last part only, so the condition is bracketed first.
bool DocListHasTopLevelOr(const QString& cond) {
  int depth = 0;
  for (const sqltok::Token& t : sqltok::Tokenize(cond)) {
    if (t.kind == sqltok::Kind::Punct && t.text == QLatin1String("(")) ++depth;
    if (t.kind == sqltok::Kind::Punct && t.text == QLatin1String(")")) --depth;
    if (depth == 0 && sqltok::IsWord(t, "or")) return true;
  }
  return false;
}

constexpr int kDocListFindField = 65532;

// The statement as the current data file takes it: the server wants its date literals quoted.
QString DocListForDb(const QString& sql) {
  return gSys.DB && gSys.DB->DBType == 1 ? frmDocument::ServerDateLiterals(sql) : sql;
}

}  // namespace

QString frmDocument::ServerDateLiterals(const QString& sql) {
  QVector<sqltok::Token> tokens = sqltok::Tokenize(sql);
  bool changed = false;
  for (sqltok::Token& t : tokens) {
    if (t.kind != sqltok::Kind::Date) continue;
    t.text = QLatin1Char('\'') + t.text.mid(1, t.text.size() - 2) + QLatin1Char('\'');
    changed = true;
  }
  return changed ? sqltok::Join(tokens) : sql;
}

// ---- start of the window ------------------------------------------------------------------

void frmDocument::Form_Load() {
  ErrorTrap(objectName(), QStringLiteral("Form_Load"), [&] {
    // 1.
    mbLoaded = false;
    mDbAdo = gSys.DB.get();
    // 2.
    InitDisp();
    // 3.
    treeNavigate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // 4. F3 puts the cursor into the search field.
    if (!findChild<QShortcut*>(QStringLiteral("F3"))) {
      auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
      f3->setObjectName(QStringLiteral("F3"));
      f3->setContext(Qt::WidgetWithChildrenShortcut);
      connect(f3, &QShortcut::activated, this, [this] { WinCmdMsg(kDocListFindField); });
    }
    // 5. The user's data-group rights of the module's group table.
    mdlRights::InitUserRptPermEx(mdlRights::GetGroupPermMsgID(mstrTableGroup), gSys.UserID);
    // 6.
    mdlSystem::ProcAutoCalc(mstrTableName, false);
    // 7. Without a group tree the list is loaded at once: the newest rows when no caller
    // condition narrows it.
    if (!mbShowNav) {
      mstrNodeIndexs.clear();
      LoadMainRSToGrid(QString(), mstrSqlCont.isEmpty() ? 50 : 0);
    }
    // 8.
    mbLoaded = true;
    setWindowTitle(mstrCaption);
  });
}

// ---- the list query ----------------------------------------------------------------------

DataLink* frmDocument::listDb() const { return mDbAdo ? mDbAdo : gSys.DB.get(); }

QString frmDocument::listRightsFilter() {
  // Grid type 6082 lists only the user's own bills unless he may audit.
  if (mlngGridType == 6082) return mdlSystem::GetBillManFilter(mlngGridType, mlngMsgID);
  // The approval list shows what waits for the user, whatever group it is in.
  if (mlngAuthState == 1) return QString();
  if (DocListIsDataGroupView(mstrViewName))
    return mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("GroupID"), 0, mlngMsgID, 0);
  // Every other list of a module with data groups is narrowed the same way, on the column that
  // holds the record's group: a user must not see records of groups hidden from him in any
  // list of the module.
  if (mstrTableGroup.isEmpty()) return QString();
  QString column = mstrParentKey;
  if (column.isEmpty()) column = mstrTGField;
  if (column.isEmpty()) column = QStringLiteral("GroupID");
  if (!mstrViewName.isEmpty() || column.contains(QLatin1Char('.')))
    return mdlSystem::GetGroupFilterSql(mstrTableGroup, column, 0, mlngMsgID, 0);
  return mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("M.") + column, 0, mlngMsgID, 0);
}

// A list read straight from its table still names each record's group as GroupName (the
// staff list's 部门), by a sub-query rather than a join, so that the conditions of the search
// and of the tree keep naming the table's own columns unqualified.
QString frmDocument::listGroupNameColumn(const QString& source) const {
  if (mstrTableGroup.isEmpty() || !IsPlainSqlName(mstrTableGroup) || !IsPlainSqlName(source) ||
      source.compare(mstrTableName, Qt::CaseInsensitive) != 0 ||
      mstrParentKey.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) != 0)
    return QString();
  return QStringLiteral(", (Select %1.Name From %1 Where %1.ID=%2.GroupID) As GroupName").arg(mstrTableGroup, source);
}

QString frmDocument::BuildListSql(const QString& strCont, qint32 lTop) {
  const QString source = mstrViewName.isEmpty() ? mstrTableName : mstrViewName;
  const QString limit = lTop > 0 ? QStringLiteral("Top ") + QString::number(lTop) : QString();

  // Query head: the records joined to their groups when the table is listed, else the source.
  QString head;
  QString alias;
  if (!mstrTableGroup.isEmpty() && mstrViewName.isEmpty()) {
    alias = QStringLiteral("M");
    const QString join = mstrTableGroup + QStringLiteral("  As G RIGHT Join   ") + mstrTableName;
    if (mstrTGField == QLatin1String("ObjID"))
      head = QStringLiteral("Select G.Code As ObjCode,G.Name As ObjName, M.* From ") + join +
             QStringLiteral(" As M On G.ID=M.ObjID ");
    else if (mstrTGField == QLatin1String("GroupID"))
      head = QStringLiteral("Select G.Code As GroupCode,G.Name As GroupName, M.* From ") + join +
             QStringLiteral(" As M On G.ID=M.GroupID ");
    else
      head = QStringLiteral("Select G.Code As GroupCode,G.Name As GroupName, M.* From ") + join +
             QStringLiteral(" As M On G.ID=M.") + mstrTGField + QStringLiteral(" ");
  } else {
    head = QStringLiteral("Select ") + limit + QStringLiteral(" *") + listGroupNameColumn(source) +
           QStringLiteral(" From ") + source;
  }

  // The condition of the caller, or the selected groups, or none: all. A condition of blanks
  // alone is no condition; the search for everything (1=1) lists all, whatever groups are
  // selected, without a condition.
  const QString cont = strCont.trimmed();
  QString conditions;
  const bool everything = cont == QLatin1String("1=1");
  if (!cont.isEmpty() && !everything) {
    conditions = DocListStartsWithAnd(cont) ? QStringLiteral(" 1=1 ") + cont : cont;
  } else if (cont.isEmpty() && !mstrNodeIndexs.isEmpty()) {
    conditions = mstrParentKey + QStringLiteral(" In (") + mstrNodeIndexs + QStringLiteral(")");
  }

  // Further conditions: the caller's own and the user's data rights.
  QStringList extras;
  if (!mstrSqlCont.trimmed().isEmpty()) extras << mstrSqlCont;
  const QString rights = listRightsFilter();
  if (!rights.isEmpty()) extras << rights;

  // A whole statement keeps its own order; the further conditions go into its WHERE clause,
  // before its ORDER BY.
  if (DocListIsStatement(conditions)) {
    QString sql = cont;
    for (const QString& extra : extras)
      sql = mdlGridEx::AddSqlCondition(sql, QStringLiteral("(") + extra + QStringLiteral(") "));
    return sql;
  }

  if (!extras.isEmpty() && DocListHasTopLevelOr(conditions))
    conditions = QStringLiteral("(") + conditions + QStringLiteral(")");
  for (const QString& extra : extras)
    conditions += (conditions.isEmpty() ? QString() : QStringLiteral(" and ")) + extra;

  // A list of every record has no Where at all: under a condition that always holds (1=1)
  // SQLite steps through every row to count the list, where it counts a bare table from its
  // pages, in two thirds of the time on a large table.
  QString sql = conditions.isEmpty() ? head : head + QStringLiteral(" Where ") + conditions;
  if (lTop > 0)
    sql += alias.isEmpty() ? QStringLiteral(" Order By ID desc")
                           : QStringLiteral(" Order By ") + alias + QStringLiteral(".ID desc");
  else
    sql += mdlGridEx::BuildGridOrderBy(mlngGridType, true, alias);
  return sql;
}

bool frmDocument::LoadMainRSToGrid(const QString& strCont, qint32 lTop) {
  WaitCursor wait;
  ProgressScope progress(QStringLiteral("正在加载数据"));
  clearListAndRecord();
  grdPage->SetRedraw(false);

  QString sql;
  CaughtError failure;
  const SkipErrors skip{VbErr::ItemNotFound, VbErr::BadIndex};
  const bool ok = TryRun([&] {
    mstrLastCont = strCont;
    sql = BuildListSql(strCont, lTop);
    mstrLastListSql = sql;
    // 12. Date literals on the server.
    sql = DocListForDb(sql);
    // 14. Rows per page: at least 10.
    mlngPageSize = vb::CLng(QVariant(vb::Val(txtPageSize->text())));
    if (mlngPageSize < 10) mlngPageSize = 10;
    mlngPageNo = 1;
    // 13. The list as a paged recordset: counted apart, read a window at a time. A data file
    // counts it on a second connection meanwhile, so the count overlaps the page, the grid and
    // the record shown below; the page information, which needs the total, comes after them.
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    RecordsetPtr rs = gSys.DB->OpenRsPaged(sql, mlngPageSize, DataLink::PagedCount::Ahead);
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, gSys.DB->LastError());
    const RecordsetPtr before = std::exchange(mAdoRsPage, rs);
    // 15. One page into the grid.
    if (mlngShowTree == 1) mstrTreeSql = sql;
    loadPageRows();
    // 18. The page was read from the database just now: its first row stands for the record.
    ResumeNext(skip, [&] {
      const QScopedValueRollback fresh(mbPageRowsFresh, true);
      if (grdPage->Rows() > grdPage->FixedRows()) {
        grdPage->SetRow(grdPage->FixedRows());
        grdPage->ShowCell(grdPage->FixedRows(), grdPage->Col());
      }
    });
    // A list whose rows could not be counted is not shown, as when its query fails.
    if (!rs->FinishCount()) {
      mAdoRsPage = before;
      clearListAndRecord();
      RaiseError(VbErr::AdoConnectionFailed, rs->LastError());
    }
    // 16.
    ResumeNext(skip, [&] {
      mdlGridEx::ShowPageInfo(mAdoRsPage.get(), mlngPageSize, mlngPageCount, mlngPageNo, lblPageInfo);
    });
    // 17. Totals of the whole list, not of the page.
    if (mlngShowSum == 1) ResumeNext(skip, [&] { fillListTotals(); });
    // 19.
    ResumeNext(skip, [&] { maskCryptColumns(); });
    // 20.
    grdPage->SetRedraw(true);
    ResumeNext(skip, [&] { mdlGridEx::GridSetColor(grdPage, mlngGridType); });
    // 21. The batch-approval check columns, prepared for the list's state filter.
    if (mlngAuthBatch == 1) mdlDoc::InitGridAuthCols(mlngAuthState, grdPage, mlngGridType, mstrTableName, mstrNavText);
    // 22.
    ResumeNext(skip, [&] { grdSum->SetColWidth(0, grdPage->ColWidth(0)); });
    // The columns a user may edit in the list are learnt with the list, while the file answers
    // it (a column added since shows at the next load): a cell's editor then opens on the first
    // key without asking the file, which another copy may be holding for its write.
    ResumeNext(skip, [&] {
      if (listCellsEditable()) readListColumns();
    });
  }, &failure);
  grdPage->SetRedraw(true);
  // The opening's action ends with its first list; the next load asks the rights afresh.
  if (mbLoaded) mOpeningRights.reset();
  if (ok) return true;
  // The statement (which may be as long as the user's search text) and the engine's words
  // go to the log; the user is told that the list could not be read.
  mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql, failure.description);
  MsgBox(QStringLiteral("查询错误，列表的记录没有能读出，原因已写入错误日志。"), vbExclamation);
  return false;
}

void frmDocument::countListSoon(const QString& strCont) {
  if (!gSys.DB) return;
  ResumeNext([&] { gSys.DB->CountListSoon(DocListForDb(BuildListSql(strCont, 0))); });
}

void frmDocument::clearListAndRecord() {
  // 2. The property panel shows the record of the list's current row: none now.
  mPropDispShown = {};
  ResumeNext([&] {
    grdProp->SetRows(grdProp->FixedRows());
    grdPropPic->SetRows(grdPropPic->FixedRows());
    lstProp->clear();
  });
  // 4.
  mlngCurID = -1;
  mRecordShape.reset();
  grdPage->SetRows(grdPage->FixedRows());
}

bool frmDocument::loadPageRows() {
  if (mlngShowTree == 1) {
    mdlGridEx::LoadGridIndexEx(mlngGridCollapsed, mstrViewName, grdPage, mDbAdo, mAdoRsPage.get(), mstrTreeSql,
                               QStringLiteral("ParentID"), QStringLiteral("ID"), mlngPageNo, mlngPageSize);
    return true;
  }
  return mdlGridEx::LoadGridByRsSum(grdPage, mAdoRsPage.get(), false, false, true, 0, mlngPageNo, mlngPageSize)
      .toBool();
}

void frmDocument::RecountList() {
  if (!mAdoRsPage || !gSys.DB || mlngPageSize < 1) return;
  ErrorTrap(objectName(), QStringLiteral("RecountList"), [&] {
    RecordsetPtr rs = gSys.DB->OpenRsPaged(DocListForDb(mstrLastListSql), mlngPageSize);
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, gSys.DB->LastError());
    mAdoRsPage = rs;
    mdlGridEx::ShowPageInfo(mAdoRsPage.get(), mlngPageSize, mlngPageCount, mlngPageNo, lblPageInfo);
    if (mlngShowSum == 1) fillListTotals();
  });
}

void frmDocument::RefreshAfterImport(qint32 firstNewId) {
  if (mAdoRsPage) LoadMainRSToGrid(mstrLastCont, 0);
  ErrorTrap(objectName(), QStringLiteral("RefreshAfterImport"), [&] {
    const int col = grdPage->ColIndex(QStringLiteral("ID"));
    int row = firstNewId > 0 && col >= 0 ? grdPage->FindRow(QString::number(firstNewId), grdPage->FixedRows(), col) : -1;
    if (row < 0) row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) return;
    // The detail pane shows the current row's record, whether or not the row moves.
    if (grdPage->Row() != row) grdPage->SetRow(row);
    else showRowInPages(row);
    grdPage->ShowCell(row, grdPage->Col() >= 0 ? grdPage->Col() : grdPage->FixedCols());
  });
}

void frmDocument::withRecount(const std::function<void()>& command) {
  const int before = grdPage ? grdPage->Rows() : 0;
  command();
  if (grdPage && grdPage->Rows() != before) RecountList();
}

void frmDocument::txtPageSize_KeyPress(int& keyAscii) {
  if (keyAscii != 13 || !mAdoRsPage) return;
  LoadMainRSToGrid(mstrLastCont, 0);
}

bool frmDocument::ShowListPage(qint32 lPage) {
  if (!mAdoRsPage || mlngPageSize < 1) return false;
  if (lPage < 1) lPage = 1;
  if (mlngPageCount > 0 && lPage > mlngPageCount) lPage = mlngPageCount;
  WaitCursor wait;
  mlngPageNo = lPage;
  mlngCurID = -1;
  grdPage->SetRedraw(false);
  const long windowsRead = mAdoRsPage->WindowsRead();
  // A tree page that fails to load is passed over.
  const bool ok = mlngShowTree == 1 ? ResumeNext([&] { loadPageRows(); }) : loadPageRows();
  ResumeNext([&] {
    mdlGridEx::ShowPageInfo(mAdoRsPage.get(), mlngPageSize, mlngPageCount, mlngPageNo, lblPageInfo);
  });
  ResumeNext([&] {
    // Rows kept from an earlier visit may be old: only rows read now stand for the record.
    const QScopedValueRollback fresh(mbPageRowsFresh, mAdoRsPage && mAdoRsPage->WindowsRead() != windowsRead);
    if (grdPage->Rows() > grdPage->FixedRows()) grdPage->SetRow(grdPage->FixedRows());
  });
  ResumeNext([&] { maskCryptColumns(); });
  grdPage->SetRedraw(true);
  ResumeNext([&] { mdlGridEx::GridSetColor(grdPage, mlngGridType); });
  return ok || mAdoRsPage->RecordCount() == 0;
}

// The totals row: "合计：" and the sum of each summable column over every record of the list,
// asked of the database in one aggregate query.
void frmDocument::fillListTotals() {
  if (!mAdoRsPage || !gSys.DB) return;
  if (grdPage->ColIndex(QStringLiteral("StockIO")) > 0) {
    // Stock movements are weighted row by row: the page's own rows are summed.
    mdlGridEx::AddGridTotalRow(grdPage, grdSum);
    return;
  }
  if (grdSum->Rows() < 1) grdSum->SetRows(1);
  QStringList keys;
  QList<int> cols;
  const int lastCol = qMin(grdPage->Cols(), grdSum->Cols()) - 1;
  for (int c = grdPage->FixedCols(); c <= lastCol; ++c) {
    grdSum->SetTextMatrix(0, c, QString());
    const int type = grdPage->ColDataType(c);
    const QString key = grdPage->ColKey(c);
    const QString lower = key.toLower();
    if (type != 3 && type != 5) continue;
    if (lower == QLatin1String("id") || lower == QLatin1String("price") ||
        lower == QLatin1String("agio") || lower == QLatin1String("cjprice") ||
        lower == QLatin1String("originprice"))
      continue;
    if (!mAdoRsPage->HasField(key)) continue;
    keys << key;
    cols << c;
  }
  const int first = mdlGridEx::FirstVisibleCol(grdPage);
  if (first > 0) grdSum->SetTextMatrix(0, first, QStringLiteral("合计："));
  QVariantList sums;
  if (!keys.isEmpty()) {
    const QString sql = DocListForDb(mstrLastListSql);
    if (!gSys.DB->SumColumns(sql, keys, &sums))
      RaiseError(VbErr::AdoConnectionFailed, gSys.DB->LastError());
  }
  for (int i = 0; i < cols.size() && i < sums.size(); ++i)
    if (cols[i] != first)
      grdSum->SetTextMatrix(0, cols[i], vb::CStr(QVariant(vb::Val(sums[i]))));
  grdSum->SetColWidth(0, grdPage->ColWidth(0));
}

// Columns the user may not read are shown as stars ("Key|Key|": the piece after the last "|"
// is not a key).
void frmDocument::maskCryptColumns() {
  if (!mdlRights::IsNotValidOper(mlngMsgID, PermOper::Secret)) return;
  if (!mbCryptFieldsRead) readCryptFields();
  if (mstrCryptFields.isEmpty()) return;
  const QStringList pieces = mstrCryptFields.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < pieces.size(); ++i) {
    const QString key = pieces[i];
    if (key.size() <= 1) continue;
    const int col = grdPage->ColIndex(key);
    if (col < 0) continue;
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
      grdPage->SetTextMatrix(r, col, QStringLiteral("*********"));
  }
}
