// The goods library file (".mtl": goods groups, goods and bills of materials of one data file)
// and the printouts of the goods window through report templates.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlComboFill.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"

namespace {

// Moves goods groups, goods and bills of materials between the window's database and a library
// file, and prints goods through report templates. Saving and importing both run LibReplace, with
// source and target swapped, so the target gets the whole set of tables or keeps what it had.
// Opening a library copies nothing: it points mDB at the file, and the window's later reads and
// writes through mDB follow. Both print commands begin with printStart, which must set mdicParms
// and mstrParentPath before templatePath builds the template's path.
const QString kFilesSource = QStringLiteral("frmGoods");
const QString kMtlFilter = QStringLiteral("商品库文件(*.mtl)|*.mtl");
// The tables a library file carries, in the order they are written.
const QStringList& LibTables() {
  // LibReplace walks this list twice, first to delete and then to copy, so a table named here is
  // both emptied and refilled, on saving as well as on importing.
  static const QStringList t = {QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")};
  return t;
}

// Returns an empty pointer when the file can't be opened, and the callers stop on it. The link is
// shared because ProcOpenDBFile keeps it in mLibDB after the call; saving and importing let it go
// on return.
std::shared_ptr<DataLink> LibOpen(const QString& path) {
  auto db = std::make_shared<DataLink>();
  db->DBType = 0;
  db->DBSource = path;
  if (!db->Open()) return {};
  return db;
}

// Copies every row of the table from source to target, column by column by name. Rows the
// target refuses are named in `refused` ("table ID"); nothing else is left out.
void LibCopyTable(DataLink& source, DataLink& target, const QString& table, QStringList& refused) {
  RecordsetPtr from = source.OpenRs(QStringLiteral("Select * From ") + table);
  if (!from) RaiseError(AdoError::Failed, source.LastError());
  // The condition matches no row: this recordset is opened for the target's column names and for
  // adding rows, not for reading.
  RecordsetPtr to = target.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
  if (!to) RaiseError(AdoError::Failed, target.LastError());
  // Holds the source's field index with the column name for the columns both tables have. A column
  // that the target lacks is skipped, so files with differing table layouts can still be copied.
  QList<QPair<int, QString>> shared;
  for (int i = 0; i < from->FieldCount(); ++i) {
    const QString name = from->Fields(i)->Name();
    if (to->HasField(name)) shared.append({i, name});
  }
  while (!from->Eof()) {
    to->AddNew();
    for (const auto& [i, name] : shared) to->SetValue(name, from->Value(i));
    // A refused row is noted and its pending insert cancelled, so the loop goes on and collects
    // the other refused rows for the message as well. LibReplace gives up the whole copy
    // afterwards if the list has an entry.
    if (!to->Update()) {
      refused << table + QLatin1Char(' ') + from->Value(QStringLiteral("ID")).toString();
      to->CancelUpdate();
    }
    from->MoveNext();
  }
}

// Replaces the goods tables of target by those of source in one transaction; false (nothing
// changed) when a statement failed or a row was refused.
bool LibReplace(DataLink& source, DataLink& target, QStringList& refused, QString& error) {
  // The early returns below count on this scope ending without Commit to take back the deletes and
  // inserts done so far.
  TransScope t(target);
  if (!t.Active()) {
    error = target.LastError();
    return false;
  }
  // The old rows go from all the tables before the first copy starts, so the copied rows can't
  // collide with old ones that have the same ID.
  for (const QString& table : LibTables()) {
    if (!target.Execute(QStringLiteral("Delete From ") + table)) {
      error = target.LastError();
      return false;
    }
  }
  // LibCopyTable raises when a table can't be opened. The trap turns that into false, so the
  // caller gets an error text and the transaction still ends here.
  bool copied = ErrorTrap(kFilesSource, QStringLiteral("CopyRsData"), [&] {
    for (const QString& table : LibTables()) LibCopyTable(source, target, table, refused);
  });
  if (!copied) {
    error = QStringLiteral("复制数据失败");
    return false;
  }
  // error stays empty on this path. The callers test refused first and then show the row names
  // instead of the error text.
  if (!refused.isEmpty()) return false;
  if (!t.Commit()) {
    error = target.LastError();
    return false;
  }
  return true;
}

// Keeps the message short: 12 refused rows give the first 10 and a line with "...", while exactly
// 10 are shown without it.
QString LibRefusedText(const QStringList& refused) {
  QStringList shown = refused.mid(0, 10);
  if (refused.size() > 10) shown << QStringLiteral("...");
  return shown.join(QLatin1Char('\r'));
}

}  // namespace

void frmGoods::ProcSaveDBFile(const QString& given) {
  QString path = given;
  if (path.isEmpty())
    path = GetSaveFileName(QString(), kMtlFilter, gSet.DftPathOutput, QStringLiteral("导出商品库.mtl"), 1, QStringLiteral("mtl"));
  if (path.isEmpty() || !mDB) return;
  ErrorTrap(kFilesSource, QStringLiteral("ProcSaveDBFile"), [&] {
    // A new library starts as a copy of the template, because LibReplace only deletes and inserts
    // rows and needs the tables to be there. In an existing file just the tables of LibTables are
    // replaced.
    if (!QFileInfo::exists(path) && !QFile::copy(mdlMtl::PriceFileTemplatePath(), path))
      RaiseError(VbErr::PathFileAccess, QStringLiteral("模板文件复制失败: ") + path);
    // A copy of a read-only template can be read-only itself, so the owner's write permission is
    // added before the file is opened for writing.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    WaitCursor wait;
    std::shared_ptr<DataLink> file = LibOpen(path);
    if (!file) return;
    QStringList refused;
    QString error;
    // The window's database is the source and the file the target; ProcImpMtlFile passes them the
    // other way round.
    if (!LibReplace(*mDB, *file, refused, error)) {
      MsgBox(refused.isEmpty() ? QStringLiteral("保存失败：") + error
                               : QStringLiteral("保存失败，下列记录没有能写入：\r") + LibRefusedText(refused),
             vbExclamation);
      return;
    }
    MsgBox(QStringLiteral("保存成功!"), vbExclamation);
  });
}

void frmGoods::ProcOpenDBFile(const QString& given) {
  QString path = given;
  if (path.isEmpty()) path = GetOpenFileName(QString(), kMtlFilter, mdlMtl::PriceFileTemplatePath(), 1, QStringLiteral("mtl"));
  if (path.isEmpty()) return;
  ErrorTrap(kFilesSource, QStringLiteral("ProcOpenDBFile"), [&] {
    std::shared_ptr<DataLink> file = LibOpen(path);
    // Nothing in the window has been changed up to here, so a file that doesn't open leaves the
    // former database in use.
    if (!file) return;
    // From here on everything the window reads and writes is the library file's.
    mLibDB = file;
    // mDB is a plain pointer and owns nothing. mLibDB must hold the link for as long as mDB points
    // to it.
    mDB = mLibDB.get();
    mdlSystem::CreateGroupView(*mDB, mstrTableGroup, mstrTableName, mstrViewName, QStringLiteral("GroupID"));
    // Drops what belonged to the former database. With -1 as the current group,
    // treeGroup_NodeClick loads the list even if the clicked group has the same ID as the one
    // chosen before.
    mCurGroupIndex = -1;
    mstrNodeIndexs.clear();
    mAdoRsPage.reset();
    grdPage->SetRows(grdPage->FixedRows());
    loadTreeTop();
  });
}

void frmGoods::ProcImpMtlFile(const QString& given) {
  if (!mdlRights::AdminCheck()) {
    MsgBox(QStringLiteral("需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"), vbExclamation);
    return;
  }
  QString path = given;
  if (path.isEmpty()) path = GetOpenFileName(QString(), kMtlFilter, gSet.DftPathOutput + QLatin1Char('/'), 1, QStringLiteral("mtl"));
  // The path may come from the caller instead of the dialog, so it is checked here that the file
  // exists before the target is touched.
  if (path.isEmpty() || !QFileInfo::exists(path) || !mDB) return;
  ErrorTrap(kFilesSource, QStringLiteral("ProcImpMtlFile"), [&] {
    WaitCursor wait;
    std::shared_ptr<DataLink> file = LibOpen(path);
    if (!file) return;
    QStringList refused;
    QString error;
    if (!LibReplace(*file, *mDB, refused, error)) {
      MsgBox(refused.isEmpty() ? QStringLiteral("导入失败，数据没有改变：") + error
                               : QStringLiteral("导入失败，数据没有改变。下列记录不能导入：\r") + LibRefusedText(refused),
             vbExclamation);
      return;
    }
    // The tree and the list aren't read again here and still show the old goods, which is why the
    // message asks the user to reopen the window.
    MsgBox(QStringLiteral("导入成功，请退出该界面后，再重新开启！"), vbExclamation);
  });
}

// ---- printing ------------------------------------------------------------------------------

QString frmGoods::templatePath(const QString& name) const {
  // Any folder and the last suffix of name are dropped: "a/Label.v2.rpt" becomes "Label.v2.tab" in
  // the mstrParentPath folder under DftPathRpt.
  return QDir(gSet.DftPathRpt).filePath(mstrParentPath + QLatin1Char('/') + QFileInfo(name).completeBaseName() +
                                        QStringLiteral(".tab"));
}

// False means that the right was refused or no database is open, and the caller then stops.
// Unreadable company data is raised instead, for the ErrorTrap of the print command to catch.
// mdicParms is emptied first so that no value of an earlier print stays in it.
bool frmGoods::printStart() {
  mdicParms.clear();
  if (refusedMsg(7)) return false;
  if (!gSys.DB) return false;
  QVariantMap company;
  if (!mdlReport::AddCompanyParms(company)) RaiseError(AdoError::Failed, gSys.DB->LastError());
  for (auto it = company.cbegin(); it != company.cend(); ++it) mdicParms.insert(it.key(), it.value().toString());
  mstrParentPath = QStringLiteral("仓库管理");
  return true;
}

void frmGoods::ProcPrintPreview(qint32 mode, qint32 direct) {
  ErrorTrap(kFilesSource, QStringLiteral("ProcPrintPreview"), [&] {
    if (!printStart()) return;
    const QString path = templatePath(mstrPropTitle);
    if (!QFileInfo::exists(path)) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"), vbExclamation);
      return;
    }
    if (!hasListRow()) {
      MsgBox(QStringLiteral("没有选择要打印的商品！"), vbExclamation);
      return;
    }
    clsMtlPtr line = rowMtl(grdPage, grdPage->Row(), false);
    mAdoRsCur = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_CJB Where ID=") + QString::number(line->ID));
    mcPropMtl = line;
    RecordsetPtr main;
    RecordsetPtr detail;
    // With mlngPropGridType at 0 or below, both recordsets stay empty. Otherwise the goods row is
    // the main record, and on tab 2 its components, in OrderNo order, are the detail.
    if (mlngPropGridType > 0) {
      main = mAdoRsCur;
      if (mlngCurTab == 2)
        detail = gSys.DB->OpenRs(QStringLiteral("Select * From SC_BOM Where ParentCode=") + SqlStr(line->Code) +
                                 QStringLiteral(" Order By OrderNo"));
    }
    // Without component rows the report gets the goods row as its detail too.
    if (!detail) detail = main;
    std::unique_ptr<IReportWindow> w = mdlReport::NewReportWindow();
    if (!w) return;
    w->Init(mode, path, gSys.DB->ConnectString(), main, detail);
    if (mode == 0) w->SetDirectToPrint(direct);
    QVariantMap parms;
    for (auto it = mdicParms.cbegin(); it != mdicParms.cend(); ++it) parms.insert(it.key(), it.value());
    w->SetParms(parms, QString(), nullptr);
    ShowModal(w->Dialog());
  });
}

void frmGoods::ProcPrintMain(qint32 mode, qint32 direct) {
  ErrorTrap(kFilesSource, QStringLiteral("ProcPrintMain"), [&] {
    if (!printStart()) return;
    // The fallback name stays in mstrRptFile, so later prints use it until another template is
    // chosen.
    if (mstrRptFile.isEmpty()) mstrRptFile = QStringLiteral("商品条码标签");
    const QString path = templatePath(mstrRptFile);
    if (!QFileInfo::exists(path)) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"), vbExclamation);
      return;
    }
    QStringList ids;
    for (int i = 0; i < grdPage->SelectedRows(); ++i) {
      clsMtlPtr line = rowMtl(grdPage, grdPage->SelectedRow(i), false);
      // Rows without a positive ID are left out: selected rows with the IDs 5, 0 and 9 give the
      // list "5,9".
      if (line && line->ID > 0) ids << QString::number(line->ID);
    }
    // Nothing chosen prints nothing, rather than whatever an earlier print left.
    if (ids.isEmpty()) {
      MsgBox(QStringLiteral("没有选择要打印的商品！"), vbExclamation);
      return;
    }
    mcPropMtl = rowMtl(grdPage, grdPage->Row(), false);
    mAdoRsCur = gSys.DB->OpenRs(QStringLiteral("Select * From v_Pub_Cjb Where ID In ( ") + ids.join(QLatin1Char(',')) +
                                    QStringLiteral(" )"),
                                2, 3, 3, 300);
    if (!mAdoRsCur) RaiseError(AdoError::Failed, gSys.DB->LastError());
    std::unique_ptr<IReportWindow> w = mdlReport::NewReportWindow();
    if (!w) return;
    w->Init(mode, path, gSys.DB->ConnectString(), mAdoRsCur, mAdoRsCur);
    if (mode == 0) w->SetDirectToPrint(direct);
    QVariantMap parms;
    for (auto it = mdicParms.cbegin(); it != mdicParms.cend(); ++it) parms.insert(it.key(), it.value());
    w->SetParms(parms, QString(), nullptr);
    ShowModal(w->Dialog());
  });
}

// The three steps have a ResumeNext each, so a failed list load doesn't keep the last one from
// running. That step reads the combo's text back, because loading the list may have changed it,
// and mstrRptFile must agree with what the user sees.
void frmGoods::LoadDftRpt() {
  ResumeNext([&] { cmbFile->setEditText(mstrRptFile); });
  ResumeNext([&] {
    mdlControl::LoadComboListBySql(cmbFile, gDbSys.get(),
                                   QStringLiteral("Select * From DBTblDftRpt Where ObjID= ") + QString::number(mlngGridType) +
                                       QStringLiteral("  Order By OrderNo"),
                                   QStringLiteral("FileName"),
                                   QStringLiteral("frmGoodscmbFile") + QString::number(mlngGridType), true);
  });
  ResumeNext([&] { mstrRptFile = cmbFile->currentText(); });
}
