/*
 * Carries layout rows between the system configuration gDbSys and a style file opened as a
 * database of its own. GridDispImpExp handles the layouts of one window and GridDispExpList a
 * whole list of grid types; both open one transaction on the destination and call
 * GridDispImpExpSingle for each layout through StyleCopyPair. That function works in a transaction
 * nested in the caller's, traps its own errors and answers with a bool, so a false result must be
 * passed up through the transaction body to undo the whole run.
 */
#include "grid/mdlGridStyle.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <functional>
#include <memory>
#include <optional>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "platform/db/DbRaise.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/mdlNewID.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlSystemLayout.h"

namespace {

const QString kStyleSource = QStringLiteral("mdlGridEx");
const QString kStyleTemplate = QStringLiteral("style.grd");

// The style file as a database; nullptr when the path is empty or cannot be opened.
std::unique_ptr<DataLink> StyleOpenFile(const QString& path) {
  // Tested before Open, so a folder or a missing path does not reach the database layer.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
  auto db = std::make_unique<DataLink>();
  db->DBType = 0;
  db->DBSource = path;
  if (!db->Open()) return nullptr;
  return db;
}

// The template in the Data folder, or "" after telling the user it is missing.
QString StyleTemplatePath() {
  const QString tpl = SysDataFile(kStyleTemplate);
  if (!QFileInfo(tpl).isFile()) {
    MsgBox(QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！"), vbExclamation);
    return {};
  }
  return tpl;
}

// Asks for the export target and makes it from the template when it is new; an existing file
// is used as it is (it keeps the styles it holds). "" when cancelled or not made.
QString StyleExportTarget(const QString& tpl, const QString& suggested) {
  const QString target = mdlFile::ShowSaveDialog(suggested, QStringLiteral("grd"));
  if (target.isEmpty()) return {};
  if (!QFileInfo::exists(target) && !QFile::copy(tpl, target))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("cannot create ") + target);
  // QFile::copy carries the template's permissions over, so a read-only template would otherwise
  // give a file the export cannot write.
  QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
  return target;
}

// Names a list table, its detail table and the key field of the detail rows. The list row is found
// by the same field, except that "ObjID" there means the list's own ID.
struct StyleTablePair {
  const char* list;
  const char* detail;
  const char* keyField;
};
constexpr StyleTablePair kStyleGridPair{"GridList", "GridDisp", "GridType"};
constexpr StyleTablePair kStyleOrderPair{"OrderList", "OrderField", "ObjID"};
constexpr StyleTablePair kStyleTblPair{"DBTblList", "DBTblField", "ObjID"};

// Key 0 comes back as true, so the && chains of the callers pass over a layout that was not asked
// for and go on to the next.
bool StyleCopyPair(int direction, qint32 key, const StyleTablePair& p, DataLink& file) {
  return mdlGridEx::GridDispImpExpSingle(direction, key, QString::fromLatin1(p.list),
                                         QString::fromLatin1(p.detail),
                                         QString::fromLatin1(p.keyField), file);
}

// Runs body in one transaction of db; body returns false or raises to undo everything.
bool StyleInTransaction(DataLink& db, const std::function<bool()>& body) {
  TransScope trans(db);
  trans.RaiseIfNotActive();
  // Leaving without CommitOrRaise is what undoes the work; an exception takes the same way out.
  if (!body()) return false;
  trans.CommitOrRaise();
  return true;
}

}  // namespace

namespace mdlGridEx {

bool GridDispImpExpSingle(int iDirection, qint32 lKey, const QString& strListTable,
                          const QString& strDetailTable, const QString& strKeyField,
                          DataLink& other) {
  if (lKey == 0) return true;
  if (iDirection != 1 && iDirection != -1) return true;
  // Turns true only when the copy ran through or had nothing to do, so an error trapped below
  // leaves it false and stops the caller's transaction.
  bool done = false;
  ErrorTrap(kStyleSource, QStringLiteral("GridDispImpExpSingle"), [&] {
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("the system configuration is not open"));
    DataLink& source = iDirection == 1 ? other : *gDbSys;
    DataLink& dest = iDirection == 1 ? *gDbSys : other;
    const QString key = QString::number(lKey);
    // With key 7 an order layout reads OrderList by ID= 7 and OrderField by ObjID=7, while a grid
    // layout uses GridType for both tables.
    const bool byObj = strKeyField.compare(QStringLiteral("ObjID"), Qt::CaseInsensitive) == 0;
    const QString listSql = QStringLiteral("Select * From ") + strListTable + QStringLiteral(" Where ") +
                            (byObj ? QStringLiteral("ID") : strKeyField) + QStringLiteral("= ") + key;
    const QString detailSql = QStringLiteral("Select * From ") + strDetailTable + QStringLiteral(" Where ") +
                              strKeyField + QStringLiteral("=") + key;

    RecordsetPtr from = OpenRsOrRaise(source, listSql);
    if (from->Eof()) {
      // Nothing of this key to copy. An export of a key the configuration lacks is a failure;
      // an import leaves the configuration's rows of the key as they are.
      if (iDirection == -1)
        RaiseError(AdoError::Failed, QStringLiteral("%1 %2 does not exist").arg(strListTable, key));
      // The return leaves only the lambda; without done set, an import would count the absent
      // layout as a failure and roll back the others.
      done = true;
      return;
    }
    // Read the source's detail rows before anything is deleted, so a source that cannot give
    // them leaves the destination untouched.
    RecordsetPtr rows = OpenRsOrRaise(source, detailSql);

    done = StyleInTransaction(dest, [&] {
      RecordsetPtr to = OpenRsOrRaise(dest, listSql);
      // An existing list row is overwritten in place; one is added only when the key is absent.
      if (to->Eof() && !to->AddNew()) RaiseError(AdoError::Failed, to->LastError());
      for (int k = 0; k < from->FieldCount(); ++k) {
        const QString name = from->Fields(k)->Name();
        // Fields are matched by name: a column only the source has is skipped, and one only the
        // destination has keeps its value.
        if (to->HasField(name)) to->SetValue(name, from->Value(k));
      }
      if (!to->Update()) RaiseError(AdoError::Failed, to->LastError());
      to->Close();

      // Old detail rows go as a whole, so a layout shrinking from 12 rows to 9 keeps no 3
      // leftovers. The target is opened afterwards and so starts empty.
      if (!dest.Execute(QStringLiteral("Delete From ") + strDetailTable + QStringLiteral(" Where ") +
                        strKeyField + QStringLiteral("= ") + key))
        RaiseError(AdoError::Failed, dest.LastError());
      RecordsetPtr target = OpenRsOrRaise(dest, detailSql);
      bool ok;
      if (iDirection == -1) {
        ok = mdlSystem::CopyRsData(rows, target, QString());  // the file keeps the IDs
      } else if (strDetailTable.compare(QStringLiteral("GridDisp"), Qt::CaseInsensitive) == 0) {
        ok = mdlSystem::CopyRsData(rows, target, QStringLiteral("ID"));  // numbered by the table
      } else {
        // Asks for as many new IDs as there are source rows, since the file's own may already
        // belong to rows of another key in the configuration.
        qint32 next = mdlIndex::GetNewIDs(dest, strDetailTable, qint32(rows->RecordCount()));
        ok = mdlSystem::CopyRsDataByID(rows, target, next);
      }
      // Raised instead of returning false, so that the rollback also leaves its reason in the log.
      if (!ok)
        RaiseError(AdoError::Failed,
                   QStringLiteral("not every row of %1 %2 could be written").arg(strDetailTable, key));
      return true;
    });
    from->Close();
    rows->Close();
  }, strListTable + QStringLiteral(" ") + QString::number(lKey));
  return done;
}

void GridDispImpExp(int iDirection, FlexGrid* grid, qint32 lGridType, qint32 lOrderKey,
                    qint32 lTblKey) {
  if (iDirection != 1 && iDirection != -1) return;
  ErrorTrap(kStyleSource, QStringLiteral("GridDispImpExp"), [&] {
    if (iDirection == 1) {
      std::unique_ptr<DataLink> file =
          StyleOpenFile(mdlFile::ShowOpenDialog(QString(), QStringLiteral("grd")));
      if (!file) return;
      if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("the system configuration is not open"));
      // Spans up to three layouts: when the second fails, && skips the third and the false result
      // also undoes the first, although its nested transaction had finished.
      const bool ok = StyleInTransaction(*gDbSys, [&] {
        return StyleCopyPair(1, lGridType, kStyleGridPair, *file) &&
               StyleCopyPair(1, lOrderKey, kStyleOrderPair, *file) &&
               StyleCopyPair(1, lTblKey, kStyleTblPair, *file);
      });
      file->Close();
      if (!ok) {
        MsgBox(QStringLiteral("导入失败，设计样式没有改变！"), vbExclamation);
        return;
      }
      // Comes after the commit, so the grid is refreshed only from an import that went through.
      // Bill and entry layouts are not reloaded here, hence the advice to reopen the window.
      if (lGridType != 0) ReloadGridDisp(grid, lGridType, 0);
      QString msg = QStringLiteral("成功导入");
      if (lOrderKey != 0 || lTblKey != 0)
        msg += QStringLiteral(", 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！");
      MsgBox(msg, vbExclamation);
      return;
    }

    // Export: the file carries the column widths shown on screen.
    if (grid && lGridType != 0) SaveGridColWidths(grid, lGridType);
    const QString tpl = StyleTemplatePath();
    if (tpl.isEmpty()) return;
    const QString target = StyleExportTarget(tpl, QString::number(lGridType));
    std::unique_ptr<DataLink> file = StyleOpenFile(target);
    if (!file) return;
    // The transaction is on the file this time: after a failure an existing file keeps the styles
    // it held, and a newly made one remains as a copy of the template.
    const bool ok = StyleInTransaction(*file, [&] {
      return StyleCopyPair(-1, lGridType, kStyleGridPair, *file) &&
             StyleCopyPair(-1, lOrderKey, kStyleOrderPair, *file) &&
             StyleCopyPair(-1, lTblKey, kStyleTblPair, *file);
    });
    file->Close();
    if (!ok) {
      MsgBox(QStringLiteral("导出失败！"), vbExclamation);
      return;
    }
    MsgBox(QStringLiteral("成功导出！"), vbInformation);
  });
}

void GridDispExpList(int iDirection, const QString& strCondition) {
  if (iDirection != 1 && iDirection != -1) return;
  // Declared outside the trap but filled only after the file dialog, so the busy cursor does not
  // show while the user chooses a file.
  std::unique_ptr<WaitCursor> wait;
  ErrorTrap(kStyleSource, QStringLiteral("GridDispImpExp"), [&] {
    if (iDirection == 1) {
      std::unique_ptr<DataLink> file =
          StyleOpenFile(mdlFile::ShowOpenDialog(QString(), QStringLiteral("grd")));
      if (!file) return;
      if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("the system configuration is not open"));
      wait = std::make_unique<WaitCursor>();
      const bool ok = StyleInTransaction(*gDbSys, [&] {
        RecordsetPtr list = OpenRsOrRaise(*file, QStringLiteral("Select * From GridList"));
        for (; !list->Eof(); list->MoveNext()) {
          const qint32 type = static_cast<qint32>(vb::Val(list->Value(QStringLiteral("GridType"))));
          // The first grid type that fails ends the loop and undoes those already imported; a
          // GridType that reads as 0 is passed over as done.
          if (!StyleCopyPair(1, type, kStyleGridPair, *file)) return false;
        }
        return true;
      });
      file->Close();
      if (!ok) {
        wait.reset();
        MsgBox(QStringLiteral("导入失败，设计样式没有改变！"), vbExclamation);
      }
      return;
    }

    const QString tpl = StyleTemplatePath();
    if (tpl.isEmpty()) return;
    if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("the system configuration is not open"));
    // A cancelled dialog gives an empty path, which StyleOpenFile turns into null, so the one test
    // below covers both a cancel and a file that will not open.
    std::unique_ptr<DataLink> file = StyleOpenFile(StyleExportTarget(tpl, QString()));
    if (!file) return;
    wait = std::make_unique<WaitCursor>();
    QString sql = QStringLiteral("Select * From GridList");
    const QString cond = strCondition.trimmed();
    // "and GridType>5" becomes "Where 1=1 and GridType>5", and "GridType>5" becomes "Where
    // GridType>5". The leading word is recognised in lower case only.
    if (!cond.isEmpty())
      sql += cond.left(3) == QStringLiteral("and") ? QStringLiteral(" Where 1=1 ") + cond
                                                   : QStringLiteral(" Where ") + cond;
    RecordsetPtr list = OpenRsOrRaise(*gDbSys, sql);
    const long count = list->RecordCount();
    // Held in an optional so that it can be ended by hand before the closing message instead of at
    // the end of the lambda.
    std::optional<ProgressScope> progress(std::in_place, QStringLiteral("开始导出"), count);
    const bool ok = StyleInTransaction(*file, [&] {
      for (; !list->Eof(); list->MoveNext()) {
        const qint32 type = static_cast<qint32>(vb::Val(list->Value(QStringLiteral("GridType"))));
        if (!StyleCopyPair(-1, type, kStyleGridPair, *file)) return false;
        progress->Step();
      }
      return true;
    });
    file->Close();
    progress.reset();
    wait.reset();
    MsgBox(ok ? QStringLiteral("成功导出！") : QStringLiteral("导出失败！"), ok ? vbInformation : vbExclamation);
  });
}

}  // namespace mdlGridEx
