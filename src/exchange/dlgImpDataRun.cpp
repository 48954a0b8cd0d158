// The import command of the import window: the checks before it, the run with its progress,
// the summary after it.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QToolBar>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "exchange/dlgImpData.h"
#include "exchange/mdlImpLinks.h"
#include "exchange/mdlImpRows.h"
#include "rules/mdlAfterSaveHT.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace {

const QString kImpRunWindow = QStringLiteral("dlgImpData");
const QString kImpNoData = QStringLiteral("无数据内容可导入！      ");
const QString kImpNoSelection = QStringLiteral("请选定数据内容，再导入！      ");
const QString kImpNoMatch = QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
const QString kImpAskSave = QStringLiteral("是否保存导入清单？");

// Marks the window busy for one run: the import command, its toolbar and closing wait.
class ImpBusy {
 public:
  // With a preview: the rows go in with the texts where the preview keeps them, so an edit
  // still open is taken in first and no cell of it can be edited until the import ends.
  ImpBusy(bool& flag, QToolBar* bar, FlexGrid* preview = nullptr) : flag_(flag), bar_(bar), preview_(preview) {
    flag_ = true;
    bar_->setEnabled(false);
    if (!preview_) return;
    preview_->FinishEditing();
    editable_ = preview_->Editable();
    preview_->SetEditable(flexEDNone);
  }
  ~ImpBusy() {
    flag_ = false;
    bar_->setEnabled(true);
    if (preview_) preview_->SetEditable(editable_);
  }

 private:
  bool& flag_;
  QToolBar* bar_;
  FlexGrid* preview_;
  int editable_ = flexEDNone;
};

}  // namespace

mdlImp::ImpOptions dlgImpData::Options() const {
  mdlImp::ImpOptions o;
  o.allRows = optRang[0]->isChecked();
  o.autoGroup = chkAutoGroup->isChecked();
  o.checkCode = chkCheck->isChecked();
  o.checkName = chkCheckName->isChecked();
  o.dftDate = chkDftDate->isChecked();
  o.mergeByCode = chkImpCol->isChecked();
  o.batchRows = mBatchRows;
  return o;
}

mdlImp::ImpHooks dlgImpData::Hooks(ProgressScope* progress) {
  mdlImp::ImpHooks h;
  h.ask = [](const QString& prompt) { return MsgBox(prompt, vbYesNo | vbQuestion) == vbYes; };
  h.tell = [](const QString& text, int icon) { MsgBox(text, icon); };
  // The windows repaint while the rows go in; the user's clicks wait for the end.
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  h.step = [progress, timer](qint64 handled) {
    progress->SetPos(handled);
    if (timer->elapsed() >= 100) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      timer->restart();
    }
  };
  return h;
}

void dlgImpData::CheckImportReady() {
  if (mbInseting) return;
  if (grdTbl->Cols() <= 1) {
    MsgBox(kImpNoData, vbExclamation);
    return;
  }
  if (optRang[1]->isChecked()) {
    grdTbl->SetIsSelected(1, false);
    if (mdlImp::ImportRows(grdTbl, false).isEmpty()) {
      MsgBox(kImpNoSelection, vbExclamation);
      return;
    }
  } else if (grdTbl->Rows() <= 2) {
    MsgBox(kImpNoData, vbExclamation);
    return;
  }
  ApplyMatchKeys();
  bool matched = false;
  for (int c = grdTbl->FixedCols(); c < grdTbl->Cols() && !matched; ++c) matched = !grdTbl->ColKey(c).isEmpty();
  if (!matched) {
    MsgBox(kImpNoMatch, vbExclamation);
    return;
  }
  // A titled column that feeds nothing would be dropped without a word: the user reads which
  // ones first and may go back to match them.
  if (mlImpType != 1) {
    const QStringList leftOut = LeftOutColumns();
    if (!leftOut.isEmpty() &&
        MsgBox(QStringLiteral("以下列没有匹配，不会导入：") + mdlImp::NamedColumns(leftOut) +
                   QStringLiteral("\r\r如需导入，请在第一行中下拉选择对应的列。是否继续导入？"),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
      return;
  }
  if (mlImpType == 1) ProcImpMtl();
  else if (mlImpType == 2) ProcImpProp();
  else ProcInsDataEx();
}

void dlgImpData::ApplyMatchKeys() {
  for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c) {
    grdTbl->SetColKey(c, TargetKey(grdTbl->TextMatrix(0, c)));
    ShowMatch(c);
  }
}

void dlgImpData::RunImport(const std::function<mdlImp::ImpReport(const mdlImp::ImpOptions&, const mdlImp::ImpHooks&)>& insert) {
  ImpBusy busy(mbInseting, tbrTop, grdTbl);
  const mdlImp::ImpOptions options = Options();
  ProgressScope progress(QStringLiteral("正在导入数据！"), mdlImp::ImportRows(grdTbl, options.allRows).size());
  mLastReport = insert(options, Hooks(&progress));
  mLastReport.leftOut = LeftOutColumns();
}

void dlgImpData::ProcInsDataEx() {
  if (mbInseting || !db()) return;
  mdlImp::RecordTarget target;
  target.db = db();
  target.table = mTable;
  target.groupTable = mTableGroup;
  target.groupValue = mlngGroupValue;
  RunImport([&](const mdlImp::ImpOptions& o, const mdlImp::ImpHooks& h) {
    return mdlImp::InsertRecords(grdTbl, target, o, h);
  });
  FinishImport(QStringLiteral("ProcInsDataEx"));
}

void dlgImpData::ProcImpProp() {
  if (mbInseting || !db()) return;
  mdlImp::DetailTarget target;
  target.db = db();
  target.table = mTable;
  target.ownerTable = mTableGroup;
  target.parentID = mlngParentID;
  target.groupValue = mlngGroupValue;
  QList<qint32> owners;
  RunImport([&](const mdlImp::ImpOptions& o, const mdlImp::ImpHooks& h) {
    return mdlImp::InsertDetails(grdTbl, target, o, h, &owners);
  });
  // The contracts' totals follow their new receipts and payments, once per contract.
  if (mTable == QLatin1String("HT_SFB") || mTable == QLatin1String("HT_KPGL"))
    for (qint32 owner : owners) ResumeNext([&] { mdlControl::UpdateJDFK(QStringLiteral("HTB"), owner); });
  // A member's balance, points and grade follow his imported payments and consumption bills,
  // once per member; a member whose totals fail keeps the ones he had (and the user is told).
  if (mTable.compare(QLatin1String("Mem_Pay"), Qt::CaseInsensitive) == 0 ||
      mTable.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
    for (qint32 owner : owners) ResumeNext([&] { mdlImp::UpdateMemberTotals(owner); });
  FinishImport(QStringLiteral("ProcImpProp"));
}

void dlgImpData::FinishImport(const QString& procedure) {
  const mdlImp::ImpReport& r = mLastReport;
  if (r.refusedWhole || r.rows.isEmpty()) return;
  if (r.stopped) mdlFile::WriteErrorLog(kImpRunWindow, procedure, QString(), r.stopReason);
  // Detail rows belong on the record's page, not in the list of records: the record window
  // reloads the record it shows.
  if (mlImpType == 2) {
    if (auto* doc = dynamic_cast<frmDocument*>(mfrmP); doc && r.imported > 0)
      ResumeNext([&] { doc->RefreshAfterProp(mTable); });
  } else {
    // The record window reads its list again, so that its page label, the new rows' group
    // names and the detail pane follow the import; other grids get the new rows added. Rows
    // placed at the current row are added first: their order follows their place.
    auto* doc = dynamic_cast<frmDocument*>(mfrmP);
    if (!doc || chkImpRowPos->isChecked()) ShowNewRows();
    if (doc && (r.imported > 0 || r.merged > 0)) {
      const qint32 first = r.newIds.isEmpty() ? 0 : r.newIds.first().first;
      ResumeNext([&] { doc->RefreshAfterImport(first); });
    }
  }
  OfferList();
}

void dlgImpData::ShowNewRows() {
  // A list grid shows a page of records: a large import is left to the list's next load
  // rather than piled into the page.
  constexpr qint64 kImpMostShown = 5000;
  if (!mGrid || mLastReport.imported > kImpMostShown || !IsPlainSqlName(mTable)) return;
  // Only the records this import wrote, by their IDs: never rows other users added meanwhile.
  const bool atRow = chkImpRowPos->isChecked() && mGrid->Row() >= mGrid->FixedRows();
  for (const auto& [first, last] : mLastReport.newIds) {
    RecordsetPtr rs = db()->OpenRs(QStringLiteral("Select * From %1 Where ID>=%2 And ID<=%3 Order By ID")
                                       .arg(mTable)
                                       .arg(first)
                                       .arg(last));
    if (!rs) continue;
    ResumeNext([&] { mdlGridEx::LoadGridByRs(mGrid, rs.get(), false, 0, false, atRow ? mGrid->Row() : 0); });
  }
  // Records merged into that the list shows: their rows take the new values.
  const int idCol = mGrid->ColIndex(QStringLiteral("ID"));
  for (const mdlImp::RowResult& r : mLastReport.rows) {
    if (r.outcome != mdlImp::RowOutcome::Merged || idCol < 0) continue;
    const int row = mGrid->FindRow(QString::number(r.id), mGrid->FixedRows(), idCol);
    if (row < 0) continue;
    RecordsetPtr rs = db()->OpenRs(QStringLiteral("Select * From %1 Where ID=%2").arg(mTable).arg(r.id));
    if (!rs || rs->Eof()) continue;
    for (int c = mGrid->FixedCols(); c < mGrid->Cols(); ++c)
      if (rs->HasField(mGrid->ColKey(c))) mGrid->SetTextMatrix(row, c, vb::CStr(rs->Value(mGrid->ColKey(c))));
  }
  // Inserted at the current row: every row's place becomes its record's order.
  if (atRow) {
    qint32 start = 0, end = 0;
    QString table = mTable;
    ResumeNext([&] { mdlGridEx::RefreshOrderNo(mGrid, start, end, true, db(), table); });
  }
}

void dlgImpData::OfferList() {
  const mdlImp::ImpReport& r = mLastReport;
  const bool clean = !r.stopped && r.skipped == 0 && r.refused == 0;
  const int icon = clean ? vbInformation : vbExclamation;
  if (MsgBox(r.Summary() + QStringLiteral("\r\r") + kImpAskSave, vbYesNo | icon | vbDefaultButton2) != vbYes) return;
  const QString path = GetSaveFileName(QStringLiteral("保存导入清单"), QStringLiteral("CSV 文件(*.csv)|*.csv"),
                                       gSet.DftPathOutput, QStringLiteral("导入清单.csv"), 1, QStringLiteral("csv"));
  if (path.isEmpty()) return;
  QSaveFile file(path);
  QByteArray bytes("\xEF\xBB\xBF");
  bytes += r.ListCsv().toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    MsgBox(QStringLiteral("导入清单保存失败：") + path + QStringLiteral("\r") + file.errorString(), vbExclamation);
}

// ---- goods lines ------------------------------------------------------------------------------

QList<ImpGoodsLine> dlgImpData::GoodsLines(const QList<int>& rows) const {
  // The line columns a row carries over; the rest of a line is the goods item's.
  static const QStringList kCarried = {QStringLiteral("Amount"),  QStringLiteral("Price"),    QStringLiteral("Remark"),
                                       QStringLiteral("Memos"),   QStringLiteral("XQDate"),   QStringLiteral("CusText1"),
                                       QStringLiteral("CusText2")};
  int codeCol = -1;
  QHash<QString, int> cols;
  for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c) {
    const QString key = grdTbl->ColKey(c);
    if (key.isEmpty()) continue;
    if (key.compare(QLatin1String("CLCode"), Qt::CaseInsensitive) == 0) codeCol = c;
    else if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0 && codeCol < 0) codeCol = c;
    for (const QString& k : kCarried)
      if (key.compare(k, Qt::CaseInsensitive) == 0 && !cols.contains(k)) cols.insert(k, c);
  }
  QList<ImpGoodsLine> lines;
  if (codeCol < 0) return lines;
  for (int row : rows) {
    ImpGoodsLine line;
    bool ok = false;
    line.number = grdTbl->TextMatrix(row, 0).toInt(&ok);
    if (!ok) line.number = row - 1;
    line.code = grdTbl->TextMatrix(row, codeCol).trimmed();
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) line.cells.insert(it.key(), grdTbl->TextMatrix(row, it.value()).trimmed());
    lines << line;
  }
  return lines;
}

namespace {

// The summary names the first few codes and rows of each kind and counts the rest: a file of
// 50,000 unknown codes gives a message a user can read, not one of 400 KB.
constexpr int kImpNamedInSummary = 10;

// Codes named once each, in the order met, the first few kept.
struct ImpNamedCodes {
  QSet<QString> seen;
  QStringList first;
  void Add(const QString& code) {
    if (seen.contains(code)) return;
    seen.insert(code);
    if (first.size() < kImpNamedInSummary) first << mdlImp::ShownText(code);
  }
  QString Text() const {
    QString text = first.join(QLatin1Char(','));
    if (seen.size() > first.size()) text += QStringLiteral(" 等%1个").arg(seen.size());
    return text;
  }
};

}  // namespace

QString dlgImpData::GoodsLineSummary(const QList<ImpGoodsLine>& lines, const QList<ImpLineResult>& results) {
  int added = 0, refusedCount = 0;
  ImpNamedCodes missing, twice;
  QStringList refused;
  for (int i = 0; i < lines.size() && i < results.size(); ++i) {
    const ImpGoodsLine& l = lines[i];
    switch (results[i].outcome) {
      case ImpLineResult::Added: ++added; break;
      case ImpLineResult::NoGoods:
        if (!l.code.isEmpty()) missing.Add(l.code);
        break;
      case ImpLineResult::OnLines: twice.Add(l.code); break;
      case ImpLineResult::Refused:
        if (++refusedCount <= kImpNamedInSummary)
          refused << QStringLiteral("第%1行 %2：%3").arg(l.number).arg(mdlImp::ShownText(l.code), results[i].reason);
        break;
    }
  }
  QString text = QStringLiteral("成功导入") + QString::number(added) + QStringLiteral("条记录!");
  if (!missing.seen.isEmpty())
    text += QStringLiteral("\r以下编码 ") + missing.Text() + QStringLiteral(" 在系统中的基本商品资料不存在，无法导入!");
  if (!twice.seen.isEmpty())
    text += QStringLiteral("\r以下编码 ") + twice.Text() + QStringLiteral(" 已经存在，不能重复导入!");
  for (const QString& r : refused) text += QStringLiteral("\r") + r;
  if (refusedCount > refused.size())
    text += QStringLiteral("\r共%1行未能导入，以上是前%2行").arg(refusedCount).arg(refused.size());
  return text;
}

void dlgImpData::ProcImpMtl() {
  auto* target = dynamic_cast<IImpLineTarget*>(mLineTarget.data());
  // The window the lines were for was closed meanwhile: nothing to hand them to.
  if (!target) {
    MsgBox(QStringLiteral("导入的目标窗口已经关闭，无法导入！"), vbExclamation);
    return;
  }
  if (!mField.isEmpty()) {
    target->GridImpMtlByBarCode(grdTbl);
    QCoreApplication::processEvents();
    return;
  }
  const QList<ImpGoodsLine> lines = GoodsLines(mdlImp::ImportRows(grdTbl, optRang[0]->isChecked()));
  if (lines.isEmpty()) {
    MsgBox(QStringLiteral("请在第一行中为商品编码列选择匹配，再导入！"), vbExclamation);
    return;
  }
  ImpLineOptions options;
  options.loadByCode = chkCodeAuto->isChecked();
  options.atRow = chkImpRowPos->isChecked();
  options.refuseExisting = chkCheck->isChecked();
  options.lineTable = mTable;
  options.ownerID = mlObjID;
  QList<ImpLineResult> results;
  {
    ImpBusy busy(mbInseting, tbrTop);
    results = target->ImportGoodsLines(lines, options);
  }
  MsgBox(GoodsLineSummary(lines, results), vbInformation);
}
