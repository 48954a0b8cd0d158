// The statistics window's entry, its run, paging, date presets and settings commands.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldSearch.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "dictionaries/dlgTypeSet.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "reports/frmReport.h"
#include "reports/mdlEquipCost.h"
#include "reports/mdlRptAnly.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/frmDocumentCmdHooks.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }
// Null counts as 0, and Val reduces text to a number before CLng sees it.
qint32 Num(const QVariant& v) { return v.isNull() ? 0 : vb::CLng(QVariant(vb::Val(v))); }

}  // namespace

// The layouts whose date pickers may be used without a null test. Several methods index dtpStart
// and dtpEnd on the strength of this answer alone, so the list must match the frames that really
// have both pickers; -1, no layout, is refused.
bool frmReport::layoutHasPickers(qint32 k) const {
  return k == 0 || k == 2 || k == 3 || k == 4;
}

// ---- the entry -------------------------------------------------------------------------------

void frmReport::InitAnlyInfo(qint32 lAnlyType, bool bSwitchLayout) {
  // All optional boxes are hidden before the entry is read and then shown by its ID, so none is
  // left over from the entry before.
  const bool loaded = ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("InitAnlyInfo"), [&] {
    for (QCheckBox* b : {chkUnitHB, chkShowZero, chkQMShowZero, chkShowUnExec, chkShowSizeColor,
                         chkShowPiHao, chkNotShowDel, chkHideBF})
      b->setVisible(false);
    chkShowXJ->setVisible(true);
    chkShowZJ->setVisible(true);
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRs(QStringLiteral("Select * From ") + mstrTableName +
                                              QStringLiteral(" Where ID=") + QString::number(lAnlyType))
                             : nullptr;
    // A missing row and a failed query both leave an empty window, but only the failed query
    // raises and so reaches the message at the end.
    if (!rs || rs->RecordCount() < 1) {
      tabRpt->setCurrentIndex(1);
      tabRpt->tabBar()->setVisible(false);
      for (QGroupBox* f : frameSql) f->setVisible(false);
      if (!rs && gDbSys) RaiseError(VbErr::AdoFailed, gDbSys->LastError());
      return;
    }
    // A column the table does not have reads as null, which Num and Text turn into 0 and an empty
    // string.
    auto col = [&](const char* name) { return rs->HasField(QLatin1String(name)) ? rs->Value(QLatin1String(name)) : QVariant(); };
    mlngAnlyType = Num(col("ID"));
    mlngGridType = Num(col("GridType"));
    mstrSqlQuery = Text(col("SqlQuery"));
    mlngTblType = Num(col("tblType"));
    // Null becomes -1 and not 0, because 0 is a real layout with pickers.
    mlngSqlConType = rs->Value(QStringLiteral("SqlConType")).isNull() ? -1 : Num(col("SqlConType"));
    mlngShowPhoto = Num(col("ShowPhoto"));
    mstrRptFileName = Text(col("RptFileName"));
    mstrTblName = Text(col("TblName"));
    mstrDateCode = Text(col("DateCode"));
    mstrAnlyName = Text(col("Name"));
    mlngBuildType = Num(col("BuildType"));
    mlngIsTip = Num(col("IsTip"));
    mstrGroupCode = Text(col("GroupCode"));
    mstrChartType = QString::number(vb::Val(col("ChartType")));
    mlngShowXJ = Num(col("ShowXJ"));
    mlngShowZJ = Num(col("ShowZJ"));
    mlngTipDays = Num(col("TipDays"));
    chkShowXJ->setChecked(mlngShowXJ == 1);
    chkShowZJ->setChecked(mlngShowZJ == 1);
    chkShowZero->setChecked(mlngShowZero == 1);
    chkUnitHB->setChecked(mlngUnitHB == 1);
    showPageBar(false);
    mlngPaged = 0;
    const qint32 id = mlngAnlyType;
    if ((id >= 73 && id <= 76) || (id >= 183 && id <= 186) || id == 420 || id == 1603)
      for (QCheckBox* b : {chkUnitHB, chkQMShowZero, chkShowSizeColor, chkNotShowDel}) b->setVisible(true);
    if (id == 202 || id == 218 || id == 310) chkShowUnExec->setVisible(true);
    if (id == 405 || id == 413 || id == 415 || id == 1604) {
      chkShowZero->setVisible(true);
      chkShowSizeColor->setVisible(true);
      chkShowXJ->setVisible(false);
      chkShowZJ->setVisible(false);
    }
    if (id == 5026 || id == 5029 || id == 5035 || id == 5074) chkHideBF->setVisible(true);
    // Entry 5119 starts with the month so far, cut at the shift time: on the 15th with a shift
    // start of 02:00:00, from the 1st 02:00 to the 16th 02:00.
    if (id == 5119 && layoutHasPickers(mlngSqlConType)) {
      const QDate t = mdlSystem::DateRangeNow().date();
      const QTime s = QTime::fromString(mstrDayTimeStart, QStringLiteral("HH:mm:ss"));
      dtpStart[mlngSqlConType]->setDateTime(QDateTime(QDate(t.year(), t.month(), 1), s));
      dtpEnd[mlngSqlConType]->setDateTime(QDateTime(t.addDays(1), s));
    }
    // Makes LoadRsToGrid show the page bar for this entry even when the result fits on one page.
    if (id == 5313) mlngPaged = 1;
    mlngShowPiHao = 0;
    if (!mbShowNav) setWindowTitle(mstrAnlyName);
    if (mlngTipDays == 0) mlngTipDays = 30;
    // Templates: the entry's own list, the remembered position first.
    cmbFile->clear();
    cmbFile->setEditText(mstrRptFileName);
    RecordsetPtr files = gDbSys->OpenRs(QStringLiteral("Select * From AnlyDftRptFile Where ObjID=") +
                                        QString::number(lAnlyType) + QStringLiteral(" Order By OrderNo"));
    if (files)
      for (files->MoveFirst(); !files->Eof(); files->MoveNext())
        cmbFile->addItem(Text(files->Value(QStringLiteral("FileName"))), files->Value(QStringLiteral("ID")));
    if (cmbFile->count() > 0) {
      // Stored and read under the entry's own ID.
      const QVariant stored = mdlReg::GetSettingValue(QStringLiteral("frmReportcmbFile") + QString::number(mlngAnlyType), QVariant());
      int pos = stored.isNull() ? 0 : vb::CLng(QVariant(vb::Val(stored)));
      // The list may have become shorter since the position was stored: 5 with three templates
      // left gives 2, and a negative value gives 0.
      pos = qBound(0, pos, cmbFile->count() - 1);
      cmbFile->setCurrentIndex(pos);
      // A template from the list takes the place of the entry's own RptFileName, which remains in
      // force only when the list is empty.
      mstrRptFileName = cmbFile->currentText();
    }
    if (cmbFile->currentText().isEmpty()) cmbFile->setEditText(QStringLiteral("默认报表"));
    if (mstrRptFileName.isEmpty()) mstrRptFileName = cmbFile->currentText();
    if (bSwitchLayout) {
      for (QGroupBox* f : frameSql) f->setVisible(false);
      // An entry without a layout has -1 here, and all condition frames stay hidden.
      if (mlngSqlConType >= 0 && mlngSqlConType < frameSql.size()) frameSql[mlngSqlConType]->setVisible(true);
    }
    if (vb::Val(mstrChartType) != 0) {
      tabRpt->tabBar()->setVisible(true);
      // 2 draws bars, 3 lines, and any other value but 0 a pie; 0 hides the tab bar and keeps tab
      // 1 in front.
      msChartRpt->SetKind(vb::Val(mstrChartType) == 2 ? ChartView::Kind::Bar
                          : vb::Val(mstrChartType) == 3 ? ChartView::Kind::Line
                                                        : ChartView::Kind::Pie);
    } else {
      tabRpt->setCurrentIndex(1);
      tabRpt->tabBar()->setVisible(false);
    }
    if (mlngIsTip == 1 && layoutHasPickers(mlngSqlConType)) {
      // setDate changes the day only, so the time of day already in the picker stays.
      dtpStart[mlngSqlConType]->setDate(mdlSystem::DateRangeNow().date());
      dtpEnd[mlngSqlConType]->setDate(mdlSystem::DateRangeNow().date());
    }
    mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0);
    mdlGridEx::InitGridComboList(grdPage, QVariant(), false);
    txtSql->setPlainText(mstrSqlQuery);
    // Cleared along with the new text: a flag left from the previous entry would make the next
    // loss of focus write to this entry's row.
    mbSqlEdited = false;
    // A new field-condition panel for every entry.
    if (mCtrlItems) {
      mCtrlItems->Clear();
      delete mCtrlItems;
      // Set to null at once, since SetMtl, SetControlText and the condition builders test this
      // pointer before they use the panel.
      mCtrlItems = nullptr;
    }
    mCtrlItems = new ControlItems(this);
    mdlControl::InitDynamicControlSql(mCtrlItems, this, panelHost, mlngGridType, 2);
    // Connected only after the controls are in place, so building them does not reach the
    // handlers.
    connectPanel();
    panelHost->adjustSize();
    mbCondReady = true;
    // The previous entry's result does not belong to this one.
    clearResult();
  });
  if (!loaded) {
    // The trap may have ended the work before clearResult was reached, so the old rows are dropped
    // here as well.
    clearResult();
    MsgBox(QStringLiteral("统计项目没有能完全读出，原因已写入错误日志。"), vbExclamation);
  }
}

// ---- conditions ------------------------------------------------------------------------------

mdlAnlySql::DateInput frmReport::dateInput() const {
  // Gathers everything the date condition depends on into one plain structure, so that mdlAnlySql
  // needs no access to the window.
  mdlAnlySql::DateInput in;
  const int k = mlngSqlConType;
  in.sqlConType = k;
  in.dateCode = mstrDateCode;
  in.isTip = mlngIsTip;
  in.tipDays = mlngTipDays;
  in.dayTimeStart = mstrDayTimeStart;
  in.dbType = gSys.DB ? gSys.DB->DBType : gSys.DBType;
  in.today = mdlSystem::DateRangeNow().date();
  if (k >= 0 && k < frameSql.size()) {
    // Tested by pointer and not by layoutHasPickers: a layout may have pickers, a year box, a
    // period list or a mixture, and what it lacks keeps the structure's default.
    if (dtpStart[k]) {
      in.start = dtpStart[k]->dateTime();
      in.end = dtpEnd[k]->dateTime();
      // The display format decides whether the time of day counts; a picker without "HH" shows the
      // user a date only.
      in.pickerHasTime = dtpStart[k]->displayFormat().contains(QLatin1String("HH"));
    }
    if (txtYear[k]) in.yearText = txtYear[k]->text();
    if (cmbPeriod[k] && cmbPeriod[k]->currentIndex() >= 0) in.period = cmbPeriod[k]->currentData().toInt();
  }
  return in;
}

// Builds the part of the condition that does not depend on dates. A panel with a field it cannot
// turn into SQL yields a message and no SQL, and the callers must then stop.
mdlAnlySql::Built frmReport::GetUnExecCondition() {
  mdlAnlySql::Built b;
  if (mCtrlItems && mCtrlItems->Count() > 0) {
    // Takes the result still on show, or null before the first run, so conditions have to be built
    // before clearResult drops it.
    const mdlControl::SearchSqlResult r =
        mdlControl::BuildSearchSql(*mCtrlItems, mAdoRsResult.get(), chkSqlLike->isChecked() ? 1 : 0);
    if (!r.ok) {
      b.ok = false;
      b.message = r.message;
      return b;
    }
    b.sql = r.sql;
  }
  // The same three entries for which InitAnlyInfo shows the box. An order of 10 with 4 executed
  // stays in the list, one with 10 executed drops out.
  if (mlngShowUnExec == 1 && (mlngAnlyType == 202 || mlngAnlyType == 218 || mlngAnlyType == 310))
    b.sql += QStringLiteral(" And  Amount-AmountExec>0 ");
  return b;
}

mdlAnlySql::Built frmReport::BuildDateCondition() {
  qint32 quarter = 0;
  mdlAnlySql::Built d = mdlAnlySql::DateCondition(dateInput(), &quarter);
  if (!d.ok) return d;
  // Building the condition can change the window: a quarter reported by DateCondition is selected
  // in the list of layout 6. Code that reads the period must therefore run after this.
  if (quarter > 0 && mlngSqlConType == 6 && cmbPeriod[6])
    cmbPeriod[6]->setCurrentIndex(cmbPeriod[6]->findData(quarter));
  // A failure on either side is returned as it is, so a caller does not get half a condition
  // marked as good.
  const mdlAnlySql::Built u = GetUnExecCondition();
  if (!u.ok) return u;
  d.sql += u.sql;
  return d;
}

mdlAnlySql::Built frmReport::BuildAnlySql() {
  // Works on a copy; mstrSqlQuery must stay the entry's stored statement.
  QString t = mstrSqlQuery;
  // Both bounds are exclusive: grid types 7002 to 7999 use the merged departments.
  if (mlngGridType > 7001 && mlngGridType < 8000 && gSys.MergeDeptGroup == 1) t = mdlAnlySql::MergedDeptView(t);
  const mdlAnlySql::Built c = BuildDateCondition();
  if (!c.ok) return c;
  return mdlAnlySql::CompleteStatement(t, c.sql, mlngGridType);
}

// ---- running ---------------------------------------------------------------------------------

void frmReport::clearResult() {
  // Recordset, statement and page figures go together, because paging and the total row rely on
  // them describing the same result.
  mAdoRsResult.reset();
  mdictAnly.clear();
  mstrResultSql.clear();
  mlngCurPage = 0;
  mlngPageCount = 0;
  // Cuts the grid back to its heading rows; the columns remain.
  grdPage->SetRows(grdPage->FixedRows());
  msChartRpt->Clear();
  lblPageInfo->setText(mdlGridEx::PageInfoText(0, 0, 0));
}

void frmReport::showPageBar(bool show) { pageBar->setVisible(show); }

void frmReport::writePageInfo() {
  // A negative count is shown as 0.
  const long count = mAdoRsResult ? qMax(mAdoRsResult->RecordCount(), 0L) : 0;
  lblPageInfo->setText(mdlGridEx::PageInfoText(mlngCurPage, mlngPageCount, count));
}

void frmReport::LoadRsToGrid(qint32 lAnlyType) {
  // Without the right to this report nothing is touched, and an earlier result stays on show.
  if (!mdlRights::IsValidRptPerm(lAnlyType)) return;
  WaitCursor wait;
  mdictAnly.clear();
  // isVisibleTo asks whether the box would show within this window, so the answer holds even while
  // the window itself is hidden. A box hidden for this entry counts as unticked.
  mlngShowXJ = chkShowXJ->isVisibleTo(this) && chkShowXJ->isChecked() ? 1 : 0;
  mlngShowZJ = chkShowZJ->isVisibleTo(this) && chkShowZJ->isChecked() ? 1 : 0;
  // Declared outside the lambda so that the failure branch can log it; it stays empty when the
  // error came before the statement was complete.
  QString sql;
  CaughtError failure;
  const bool ran = TryRun([&] {
    if (mlngBuildType == 1) {
      // The built-in analyses (goods, money, contracts, hotel, equipment); a grid type none of
      // them knows leaves the result empty rather than the previous entry's rows.
      if (!runBuiltInAnalysis()) clearResult();
      return;
    }
    if (mstrSqlQuery.trimmed().isEmpty()) {
      clearResult();
      return;
    }
    const mdlAnlySql::Built built = BuildAnlySql();
    if (!built.ok) {
      // Never the statement without its conditions: nothing is shown.
      clearResult();
      MsgBox(built.message, vbExclamation);
      return;
    }
    sql = built.sql;
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    mlngPageSize = vb::CLng(QVariant(vb::Val(txtPageSize->text())));
    // Text that is not a number becomes 0 and ends here, which also keeps the division for the
    // page count from failing.
    if (mlngPageSize < 1) RaiseError(VbErr::AdoBadArgument, QStringLiteral("每页记录数必须大于0"));
    // A result that fits on one page (head counts, most lists) is read at once; a longer one
    // is counted in the database and read a page at a time, whatever its size. Its count, its
    // first page, its total and its chart are read from one state of the data, also while
    // others write.
    TransScope snapshot(*gSys.DB, TransScope::Snapshot{});
    RecordsetPtr rs;
    // One row more than a page tells the two cases apart. With a page size of 50, 51 rows come
    // back only if there is more than one page, and the set is then opened paged; 50 or fewer are
    // the whole result. An empty string from WithTop goes straight to the paged read.
    const QString firstPage = mdlAnlySql::WithTop(sql, mlngPageSize + 1);
    if (!firstPage.isEmpty()) {
      rs = gSys.DB->OpenRs(firstPage);
      if (rs && rs->RecordCount() > mlngPageSize) rs.reset();
    }
    if (!rs) rs = gSys.DB->OpenRsPaged(sql, mlngPageSize);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    // Set before loadResultPage, which reads the recordset and uses the statement for its total.
    mAdoRsResult = rs;
    mstrResultSql = sql;
    const long count = rs->RecordCount();
    // Rounds up: 101 rows at 50 a page make 3 pages, 100 make 2, and none make 0.
    mlngPageCount = qint32(count / mlngPageSize + (count % mlngPageSize ? 1 : 0));
    mlngCurPage = count > 0 ? 1 : 0;
    showPageBar(mlngPaged == 1 || mlngPageCount > 1);
    loadResultPage();
    if (vb::Val(mstrChartType) > 0) LoadCharToGrid(msChartRpt, mAdoRsResult.get());
    // Last, after page, total and chart have been read; an error on the way skips it and leaves
    // the end of the transaction to the scope's destructor.
    snapshot.Commit();
  }, &failure);
  // Also reached when a message was already shown inside the lambda; only a raised error goes on
  // to the log.
  if (ran) return;
  mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("lAnlyType=") + QString::number(lAnlyType),
                         failure.description);
  if (!sql.isEmpty()) mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("SQL=") + sql);
  // An error may have come after the recordset was set or some rows were loaded, so the partial
  // result is taken away before the message.
  clearResult();
  MsgBox(failure.description, vbExclamation);
}

bool frmReport::runGoodsAnalysis() {
  const qint32 k = mlngSqlConType;
  // k may be -1 and is used below as an index into the pickers, year boxes and period lists.
  const bool inLayout = k >= 0 && k < dtpStart.size();
  mdlRpt::AnlyArgs a;
  a.gridType = mlngGridType;
  // The analysis writes straight into these members, so clearResult has to run before it and not
  // after it.
  a.result = &mAdoRsResult;
  a.grid = grdPage;
  a.extra = &mdictAnly;
  if (inLayout && layoutHasPickers(k) && dtpStart[k] && dtpEnd[k]) {
    a.beginDate = mdlAnlySql::DateText(dtpStart[k]->dateTime());
    // A picker without a time of day means the whole last day.
    a.endDate = dtpEnd[k]->displayFormat().contains(QLatin1String("HH"))
                    ? mdlAnlySql::DateText(dtpEnd[k]->dateTime())
                    : mdlAnlySql::DateOnlyText(dtpEnd[k]->date()) + QStringLiteral(" 23:59:59");
  }
  const mdlAnlySql::Built cond = GetUnExecCondition();
  if (!cond.ok) {
    MsgBox(cond.message, vbExclamation);
    return false;
  }
  a.condition = cond.sql;
  if (mCtrlItems)
    if (ControlItem* project = mCtrlItems->GetItem(QStringLiteral("XMName"))) a.projectName = project->Text();
  // A date condition that cannot be built does not stop the run by itself; datedCondition then
  // stays empty. An entry with its own statement meets the same failure in BuildAnlySql below and
  // reports it.
  const mdlAnlySql::Built dated = BuildDateCondition();
  if (dated.ok) a.datedCondition = dated.sql;
  // An entry that brings its own statement hands it over completed as a list entry's is.
  if (!mstrSqlQuery.trimmed().isEmpty()) {
    const mdlAnlySql::Built entry = BuildAnlySql();
    if (!entry.ok) {
      MsgBox(entry.message, vbExclamation);
      return false;
    }
    a.entrySql = entry.sql;
  }
  a.today = mdlSystem::DateRangeNow().date();
  a.tipDays = mlngTipDays;
  // A box the entry does not show counts as unticked: a tick left from another entry must not
  // change what this one reads.
  auto ticked = [this](const QCheckBox* b) { return b->isVisibleTo(this) && b->isChecked() ? 1 : 0; };
  a.showSizeColor = ticked(chkShowSizeColor);
  a.showPiHao = ticked(chkShowPiHao);
  a.qmShowZero = ticked(chkQMShowZero);
  a.showZero = ticked(chkShowZero);
  a.unitMerge = ticked(chkUnitHB);
  a.goodsFields = mdlRpt::GoodsFieldList(a.showSizeColor != 0, a.showPiHao != 0);
  // LoadRsToGrid has just set these two from their boxes, so this method relies on being reached
  // through it.
  a.showXJ = mlngShowXJ;
  a.showZJ = mlngShowZJ;
  if (inLayout && txtYear[k]) a.year = txtYear[k]->text().trimmed();
  // Read after BuildDateCondition, which may have selected a quarter in this list.
  if (inLayout && cmbPeriod[k] && cmbPeriod[k]->currentIndex() >= 0) {
    a.period = cmbPeriod[k]->currentData().toInt();
    // The number alone is ambiguous: 2 may be February or the second quarter, and only the item's
    // caption tells which.
    a.periodIsQuarter = cmbPeriod[k]->currentText().contains(QStringLiteral("季度"));
  }
  // Everything that needs the old result or the window has been read by now, and nothing of the
  // new run is there yet to be lost.
  clearResult();
  if (!mdlRpt::RunGoodsAnalysis(a)) {
    MsgBox(a.message, vbExclamation);
    return false;
  }
  // A query here means that the rows are still to be read. A page size below 1 is raised to 1 on
  // this path instead of being refused.
  if (!a.pagedQuery.isEmpty()) {
    // The movement detail hands its query over to be read page by page, on this connection
    // (its work table is a TEMP table of it).
    mlngPageSize = qMax(1, vb::CLng(QVariant(vb::Val(txtPageSize->text()))));
    mAdoRsResult = gSys.DB->OpenRsPaged(a.pagedQuery, mlngPageSize);
    if (!mAdoRsResult) {
      MsgBox(QStringLiteral("统计失败：") + gSys.DB->LastError(), vbExclamation);
      return false;
    }
    mstrResultSql = a.pagedQuery;
    const long count = mAdoRsResult->RecordCount();
    mlngPageCount = qint32(count / mlngPageSize + (count % mlngPageSize ? 1 : 0));
    mlngCurPage = count > 0 ? 1 : 0;
    showPageBar(true);
    loadResultPage();
    return true;
  }
  const long count = mAdoRsResult ? mAdoRsResult->RecordCount() : 0;
  // No query was handed back, so the result counts as one single page. loadResultPage is not
  // called, as it would first empty the grid that was given to the analysis.
  mlngPageCount = count > 0 ? 1 : 0;
  mlngCurPage = mlngPageCount;
  writePageInfo();
  return true;
}

// Picks the analysis by grid type. False means there is no valid result, either because the type
// is unknown or because the run stopped, and LoadRsToGrid then clears the window.
bool frmReport::runBuiltInAnalysis() {
  if (mdlRpt::IsGoodsAnalysis(mlngGridType)) return runGoodsAnalysis();
  const bool asset = mlngGridType == 5117 || mlngGridType == 6097;
  if (mlngGridType != 6122 && !asset) return false;
  // The pickers are indexed without further tests below, so a layout that lacks them has to be
  // turned away here.
  if (!layoutHasPickers(mlngSqlConType)) {
    MsgBox(QStringLiteral("该统计项目没有日期条件，不能统计！"), vbExclamation);
    return false;
  }
  const mdlAnlySql::Built cond = GetUnExecCondition();
  if (!cond.ok) {
    MsgBox(cond.message, vbExclamation);
    return false;
  }
  const QString start = mdlAnlySql::DateText(dtpStart[mlngSqlConType]->dateTime());
  const QString end = mdlAnlySql::DateText(dtpEnd[mlngSqlConType]->dateTime());
  // Cleared only after the condition was built from the old result, and before the analysis fills
  // in the new one.
  clearResult();
  const bool ran = asset ? mdlRpt::AnlyEquipIO(mAdoRsResult, grdPage, start, end,
                                               mlngGridType == 5117 ? QStringLiteral("固定资产") : QStringLiteral("库存物资"),
                                               cond.sql, mlngShowXJ != 0, mlngShowZJ != 0)
                         : mdlRpt::AnlySBTJ(mAdoRsResult, grdPage, start, end, cond.sql);
  if (!ran) return false;
  const long count = mAdoRsResult ? mAdoRsResult->RecordCount() : 0;
  mlngPageCount = count > 0 ? 1 : 0;
  mlngCurPage = mlngPageCount;
  writePageInfo();
  return true;
}

// Shows page mlngCurPage of the result already open, without running the statement again. The
// callers set the current page, page count and page size first.
void frmReport::loadResultPage() {
  grdPage->SetRows(grdPage->FixedRows());
  writePageInfo();
  if (!mAdoRsResult || mlngCurPage < 1) return;
  const QVariant loaded = mdlGridEx::LoadGridByRsSum(grdPage, mAdoRsResult.get(), mlngShowXJ != 0, false, true,
                                                     mlngMegre, mlngCurPage, mlngPageSize);
  // Only an explicit false is a failure; an invalid value counts as loaded. After a failure no
  // total is added under the incomplete rows.
  if (loaded.isValid() && !loaded.toBool()) {
    mdlFile::WriteErrorLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("SQL=") + mstrResultSql);
    MsgBox(QStringLiteral("统计结果没有能全部读出，原因已写入错误日志。"), vbExclamation);
    return;
  }
  if (mlngShowZJ != 0) addTotalRow();
}

// The total of the whole result, asked of the database, under the rows of the page.
void frmReport::addTotalRow() {
  // No total under a page without data rows.
  if (!mAdoRsResult || !gSys.DB || grdPage->Rows() <= grdPage->FixedRows()) return;
  QStringList keys;
  QList<int> cols;
  for (int c = grdPage->FixedCols(); c < grdPage->Cols(); ++c) {
    const int type = grdPage->ColDataType(c);
    const QString key = grdPage->ColKey(c);
    if (type != 3 && type != 5) continue;
    // Adding up IDs has no meaning, and a grid column that the result does not contain could not
    // be summed by name.
    if (key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || !mAdoRsResult->HasField(key)) continue;
    keys << key;
    cols << c;
  }
  const int first = mdlGridEx::FirstVisibleCol(grdPage);
  // The row count before the new row is also that row's index: with 11 rows, 0 to 10, the total
  // goes to row 11.
  const int tot = grdPage->Rows();
  grdPage->SetRows(tot + 1);
  if (first > 0) grdPage->SetTextMatrix(tot, first, QStringLiteral("合计："));
  if (keys.isEmpty()) return;
  QVariantList sums;
  // A paged result does not hold all its rows here, so the database adds up the statement itself;
  // otherwise the rows are summed in place.
  if (mAdoRsResult->IsPaged()) {
    if (!gSys.DB->SumColumns(mstrResultSql, keys, &sums)) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  } else {
    // The whole result is at hand.
    QVector<double> totals(keys.size(), 0.0);
    // Leaves the recordset at its end; whoever reads it next has to begin with MoveFirst, as the
    // chart does.
    for (mAdoRsResult->MoveFirst(); !mAdoRsResult->Eof(); mAdoRsResult->MoveNext())
      for (int i = 0; i < keys.size(); ++i) totals[i] += vb::Val(mAdoRsResult->Value(keys[i]));
    for (double t : totals) sums << t;
  }
  // The label has precedence: if the first visible column is itself a sum column, its figure is
  // not written over the caption.
  for (int i = 0; i < cols.size() && i < sums.size(); ++i)
    if (cols[i] != first) grdPage->SetTextMatrix(tot, cols[i], vb::CStr(QVariant(vb::Val(sums[i]))));
}

// Draws one point for each row of the whole result, not just the page on show. It has its own
// trap, so a result without the needed columns costs the chart but not the grid.
void frmReport::LoadCharToGrid(ChartView* chart, Recordset* rs) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("LoadCharToGrid"), [&] {
    if (!chart) return;
    chart->Clear();
    if (vb::Val(mstrChartType) == 0 || !rs || rs->RecordCount() < 1) return;
    chart->SetTitle(mstrAnlyName);
    int i = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      ++i;
      if (!rs->HasField(QStringLiteral("SumCount")) || !rs->HasField(QStringLiteral("Name")))
        RaiseError(VbErr::ItemNotFound, QStringLiteral("统计结果没有 Name 或 SumCount 列"));
      const QString count = Text(rs->Value(QStringLiteral("SumCount")));
      // The running number keeps equal names apart: the first row reads like "1. Name[12]".
      chart->AddPoint(QString::number(i) + QStringLiteral(". ") + Text(rs->Value(QStringLiteral("Name"))) +
                          QLatin1Char('[') + count + QLatin1Char(']'),
                      vb::Val(count));
    }
  });
}

// ---- paging ----------------------------------------------------------------------------------

void frmReport::tbrPage_ButtonClick(const QString& key) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("tbrPage_ButtonClick"), [&] {
    if (!mAdoRsResult) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有统计结果"));
    if (mAdoRsResult->RecordCount() < 1) {
      MsgBox(QStringLiteral("无数据库记录"));
      // An empty result has no page to move to.
      mlngCurPage = 0;
      mlngPageCount = 0;
      writePageInfo();
      return;
    }
    // A key that matches none of the four leaves the page number alone, and the current page is
    // simply loaded again.
    const QString k = key.toLower();
    if (k == QLatin1String("first")) {
      mlngCurPage = 1;
    } else if (k == QLatin1String("pre")) {
      if (mlngCurPage <= 1) {
        MsgBox(QStringLiteral("已经是最前页了"), vbInformation);
        return;
      }
      --mlngCurPage;
    } else if (k == QLatin1String("next")) {
      // Stops at the last page, so mlngCurPage stays between 1 and mlngPageCount.
      if (mlngCurPage >= mlngPageCount) {
        MsgBox(QStringLiteral("已经是最末页了"), vbInformation);
        return;
      }
      ++mlngCurPage;
    } else if (k == QLatin1String("last")) {
      mlngCurPage = mlngPageCount;
    }
    const qint32 merge = mlngMegre;
    mlngMegre = 0;  // pages after a move are not merged
    // Reads from the open recordset; the conditions now in the window play no part until the next
    // run.
    loadResultPage();
    mlngMegre = merge;
  });
}

// ---- toolbar -----------------------------------------------------------------------------------

void frmReport::tbrTop_ButtonClick(const QString& key) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("tbrTop_ButtonClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("find")) {
      QTreeWidgetItem* nd = selectedNode();
      // A group has no statement to run. With the tree hidden the selection does not matter, and
      // the loaded entry is run.
      if (mbShowNav && nd && nd->childCount() > 0) {
        MsgBox(QStringLiteral("请选择 要查询的报表！"), vbExclamation);
        return;
      }
      LoadRsToGrid(mlngAnlyType);
    } else if (k == QLatin1String("export")) {
      if (DocServices().Export)
        DocServices().Export(this, grdPage, windowTitle(), nullptr);
      else
        MsgBox(QStringLiteral("本版本没有导出功能。"), vbInformation);
    } else if (k == QLatin1String("set")) {
      // Shown without blocking, so the dialog must live on the heap and delete itself when it is
      // closed.
      auto* dlg = new dlgTypeSet(::MainWindow() ? ::MainWindow()->Widget() : this);
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->InitEx(28, QString());
      dlg->show();
    } else if (k == QLatin1String("printpreview")) {
      ProcPrintPreview(0);
    } else if (k == QLatin1String("exit")) {
      close();
    }
  });
}

void frmReport::tbrTop_ButtonMenuClick(const QString& key) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("tbrTop_ButtonMenuClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("rptdesign")) {
      ProcPrintPreview(1);
    } else if (k == QLatin1String("dftrpt")) {
      auto* dlg = new dlgTypeSet(::MainWindow() ? ::MainWindow()->Widget() : this);
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      // Passes the current entry in the form of a tree key, such as "202K"; the "set" button
      // passes an empty string instead.
      dlg->InitEx(28, QString::number(mlngAnlyType) + QLatin1Char('K'));
      dlg->show();
    } else if (k == QLatin1String("setbc")) {
      setShiftTime();
    } else if (k == QLatin1String("settipdays")) {
      setTipDays();
    } else {
      // Every key not handled above is taken for a date preset and passed on with its case
      // unchanged.
      applyDatePreset(key);
    }
  });
}

void frmReport::setShiftTime() {
  const QString t = InputBox(QStringLiteral("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59"),
                             QStringLiteral("设置当班时间段"), mstrDayTimeStart)
                        .trimmed();
  // Cancelling or clearing the text leaves the stored shift time as it is.
  if (t.isEmpty()) return;
  QTime time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
  // Hours and minutes are enough, and a leading zero is optional: "2:30" is kept as "02:30:00".
  if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
  if (!time.isValid()) {
    MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), vbExclamation);
    return;
  }
  // Kept in the fixed form the presets and the conditions read.
  mstrDayTimeStart = time.toString(QStringLiteral("HH:mm:ss"));
  mdlReg::SaveSettingValue(QStringLiteral("DayTimeStart"), mstrDayTimeStart);
}

void frmReport::setTipDays() {
  const QString answer = InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"), QString::number(mlngTipDays));
  if (answer.isEmpty()) return;
  bool ok = false;
  const int days = answer.trimmed().toInt(&ok);
  // Raised here and reported by the trap in tbrTop_ButtonMenuClick; the old number of days stays.
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  mlngTipDays = days;
  // Stored for the current entry only. A stored 0 is read back as 30 when InitAnlyInfo loads the
  // entry again.
  gDbSys->Execute(QStringLiteral("update  ") + mstrTableName + QStringLiteral(" set TipDays=") + QString::number(mlngTipDays) +
                  QStringLiteral(" Where ID=") + QString::number(mlngAnlyType));
}

void frmReport::applyDatePreset(const QString& key) {
  // The same periods as the record windows' report menu: ends one second before the bound.
  const mdlSystem::DatePeriod period = mdlSystem::ReportMenuPeriod(key, mdlSystem::DateRangeNow(), mstrDayTimeStart);
  const QDateTime start = QDateTime::fromString(period.from, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QDateTime end = QDateTime::fromString(period.end, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The pickers are set before the run, because LoadRsToGrid takes its dates from them.
  if (layoutHasPickers(mlngSqlConType)) {
    dtpStart[mlngSqlConType]->setDateTime(start);
    dtpEnd[mlngSqlConType]->setDateTime(end);
  }
  QTreeWidgetItem* nd = selectedNode();
  // Without a selected entry the preset only moves the dates and runs nothing.
  if (!nd) return;
  if (nd->childCount() > 0) {
    MsgBox(QStringLiteral("请选择 要查询的报表！"), vbExclamation);
    return;
  }
  LoadRsToGrid(mlngAnlyType);
}

// ---- the SQL box -----------------------------------------------------------------------------

bool frmReport::eventFilter(QObject* watched, QEvent* event) {
  // Any key press in the box counts as an edit, while filling it from InitAnlyInfo does not.
  if (watched == txtSql && event->type() == QEvent::KeyPress) mbSqlEdited = true;
  if (watched == txtSql && event->type() == QEvent::FocusOut && mbSqlEdited && gDbSys) {
    // Written back only when it was edited, quoted as a value.
    QString text = txtSql->toPlainText();
    // Doubles each apostrophe so that the statement can stand inside a quoted value: Name='A' is
    // sent as Name=''A''.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (gDbSys->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral("  Set SqlQuery ='") + text +
                        QStringLiteral("' Where ID=") + QString::number(mlngAnlyType))) {
      // Taken over only after the write succeeded, so the next run uses the new statement. After a
      // failure the flag stays set, and the next loss of focus tries again.
      mstrSqlQuery = txtSql->toPlainText();
      mbSqlEdited = false;
    }
  }
  // The filter only watches; the event still goes on to the box.
  return QWidget::eventFilter(watched, event);
}
