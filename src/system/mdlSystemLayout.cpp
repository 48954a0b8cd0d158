#include "system/mdlSystemLayout.h"

#include <memory>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DbRaise.h"
#include "platform/db/AdoTypes.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/WaitCursor.h"
#include "system/GridDispLink.h"
#include "system/ProgressScope.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"

namespace {

// The fixed password of data files (accepted by the data layer, not used for encryption).
const char* const kLayoutDataFilePwd = "mqbrel_907188";

enum class LayoutCopyMode { Plain, Convert, WithID };

// 1 number, 2 date, 3 yes/no, 0 text and all others, by ADO field type.
bool LayoutIsBinaryType(int type) { return type == 128 || type == 204 || type == 205; }

// "" false; "True"/"False" or a number (non-zero true); a text that reads as neither, false.
bool LayoutTextToBool(const QString& text) {
  if (text.isEmpty()) return false;
  bool ok = false;
  const bool b = vb::CBool(text, &ok);
  return ok && b;
}

// The value written by the converting copies, by the class of the source field.
QVariant LayoutConvertValue(int sourceType, const QVariant& value) {
  // Binary values have no text form; they are copied as they are.
  if (LayoutIsBinaryType(sourceType)) return value;
  const QString text = vb::CStr(value);
  switch (adotypes::GetFieldTypeClass(sourceType)) {
    case 1:
      if (text.isEmpty()) return QVariant();
      return QVariant(vb::Val(text));
    case 2:
      return vb::IsDate(text) ? QVariant(text) : QVariant();
    case 3:
      return QVariant(LayoutTextToBool(text));
    default:
      return QVariant(text);
  }
}

bool LayoutCopyRows(Recordset* src, Recordset* dst, LayoutCopyMode mode, const QString& skip,
                    qint32* nextID) {
  if (!src || !dst) return false;
  const long n = src->RecordCount();
  if (n < 0) return true;
  ProgressScope progress(QStringLiteral("开始复制数据"), n);

  // The target field of each source field, found once by name.
  const int count = src->FieldCount();
  std::vector<QString> names(count);
  std::vector<int> types(count);
  std::vector<bool> copied(count);
  for (int k = 0; k < count; ++k) {
    Field* f = src->Fields(k);
    names[k] = f->Name();
    types[k] = f->Type();
    copied[k] = dst->HasField(names[k]) &&
                !(mode == LayoutCopyMode::Plain && !skip.isEmpty() &&
                  names[k].compare(skip, Qt::CaseInsensitive) == 0);
  }

  bool all = true;
  while (!src->Eof()) {
    if (!dst->AddNew()) {
      all = false;
      break;
    }
    for (int k = 0; k < count; ++k) {
      if (!copied[k]) continue;
      const QVariant v = src->Value(k);
      // A value the target refuses leaves that field empty; the row is still written.
      dst->SetValue(names[k], mode == LayoutCopyMode::Plain ? v : LayoutConvertValue(types[k], v));
    }
    if (mode == LayoutCopyMode::WithID) dst->SetValue(QStringLiteral("ID"), *nextID);
    if (dst->Update()) {
      if (mode == LayoutCopyMode::WithID) ++*nextID;
    } else {
      dst->CancelUpdate();
      all = false;
    }
    src->MoveNext();
    progress.Step();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return all;
}

// Every layout of one table pair in the module's default configuration file.
void LayoutImportTable(DataLink& source, const QString& listTable, const QString& detailTable,
                       const QString& keyColumn, const QString& listKey) {
  bool exists = false;
  if (!source.IsExistTableEx(listTable, exists)) RaiseError(AdoError::Failed, source.LastError());
  if (!exists) return;  // the file carries no layouts of this kind
  RecordsetPtr list = OpenRsOrRaise(source, QStringLiteral("Select * From ") + listTable);
  for (; !list->Eof(); list->MoveNext()) {
    // One layout at a time, each replaced whole; a failure undoes the caller's transaction.
    const qint32 key = static_cast<qint32>(vb::Val(list->Value(listKey)));
    const auto& copy = mdlSystem::GridDisp().copy;
    if (!copy || !copy(1, key, listTable, detailTable, keyColumn, source))
      RaiseError(AdoError::Failed,
                 QStringLiteral("layout %1 of %2 could not be copied").arg(key).arg(listTable));
  }
}

}  // namespace

namespace mdlSystem {

bool CopyRsData(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget, const QString& vSkipField) {
  return LayoutCopyRows(rsSource.get(), rsTarget.get(), LayoutCopyMode::Plain, vSkipField, nullptr);
}

bool CopyRsDataEx(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget, const QVariant&) {
  return LayoutCopyRows(rsSource.get(), rsTarget.get(), LayoutCopyMode::Convert, QString(), nullptr);
}

bool CopyRsDataByID(const RecordsetPtr& rsSource, const RecordsetPtr& rsTarget, qint32& lNextID) {
  return LayoutCopyRows(rsSource.get(), rsTarget.get(), LayoutCopyMode::WithID, QString(), &lNextID);
}

bool DBUpdateTableSysToAdo(DataLink* dbSource, const QString& sTable) {
  bool done = false;
  ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("DBUpdateTableSysToAdo"),
      [&] {
        if (!dbSource) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no source database"));
        RecordsetPtr source = dbSource->OpenRs(QStringLiteral("Select * From ") + sTable);
        if (!source) RaiseError(AdoError::Failed, dbSource->LastError());
        if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
        DataLink& db = *gSys.DB;
        // Emptying and refilling is one transaction: the table never ends up half filled.
        TransScope trans(db);
        trans.RaiseIfNotActive();
        if (!mdlSystem::DBAdoDelTable(gSys, sTable)) RaiseError(AdoError::Failed, db.LastError());
        RecordsetPtr target = db.OpenRs(QStringLiteral("Select * From ") + sTable);
        if (!target) RaiseError(AdoError::Failed, db.LastError());
        ProgressScope progress(QStringLiteral("开始更新数据库配置"));
        if (!mdlSystem::CopyRsData(source, target, QString()))
          RaiseError(AdoError::Failed,
                     QStringLiteral("not every row of %1 could be written").arg(sTable));
        trans.CommitOrRaise();
        done = true;
      },
      sTable);
  return done;
}

void DBSysInit() {
  std::unique_ptr<WaitCursor> wait;
  ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("DBSysInit"), [&] {
    if (!gDbSys) return;
    DataLink& cfg = *gDbSys;
    RecordsetPtr info = cfg.OpenRs(QStringLiteral("Select * From SysInfo"));
    if (!info) return;
    const bool hasRow = !info->Eof();
    if (hasRow && vb::Val(info->Value(QStringLiteral("ValueF"))) == 1) return;
    info->Close();
    wait = std::make_unique<WaitCursor>();

    // Without a row the mark could not be stored and the copy would run at every start.
    const QString mark = hasRow ? QStringLiteral("Update SysInfo Set ValueF=1")
                                : QStringLiteral("Insert Into SysInfo (ValueF) Values (1)");

    const QString cfgFile = gSoft.DftCfgFile.trimmed();
    if (cfgFile.isEmpty()) {
      // The module has no default layouts: there is nothing to copy.
      if (!cfg.Execute(mark)) RaiseError(AdoError::Failed, cfg.LastError());
      return;
    }
    // The module's default configuration file lies in the data folder of this installation.
    DataLink source;
    source.DBType = 0;
    source.DBSource = SysDataFile(cfgFile);
    source.DBPwd = QString::fromLatin1(kLayoutDataFilePwd);
    if (!source.Open()) RaiseError(AdoError::Failed, source.LastError());

    TransScope trans(cfg);
    trans.RaiseIfNotActive();
    LayoutImportTable(source, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                      QStringLiteral("GridType"), QStringLiteral("GridType"));
    LayoutImportTable(source, QStringLiteral("OrderList"), QStringLiteral("OrderField"),
                      QStringLiteral("ObjID"), QStringLiteral("ID"));
    LayoutImportTable(source, QStringLiteral("DBTblList"), QStringLiteral("DBTblField"),
                      QStringLiteral("ObjID"), QStringLiteral("ID"));
    // Marked done together with the copy, so that a copy that fails is tried again.
    if (!cfg.Execute(mark)) RaiseError(AdoError::Failed, cfg.LastError());
    trans.CommitOrRaise();
    source.Close();
  });
}

namespace {

// The set-up of a data file just made, on its own connection; false with the reason.
bool initMtl(DataLink& db, QString* error) {
  // A new data file starts without the company's mobile number.
  if (!db.Open() || !db.Execute(QStringLiteral("Update Sys_Info Set Cont='' Where Code='Mobile'"))) {
    *error = db.LastError();
    return false;
  }
  return true;
}

}  // namespace

bool InitMtlFile(const QString& path, QString* error) {
  DataLink db;
  db.DBType = 0;
  db.DBSource = path;
  db.DBPwd = QString::fromLatin1(kLayoutDataFilePwd);
  return initMtl(db, error);
}

bool DBInitMtl(const QString& sSource, const QString& sUser, const QString& sDBName) {
  bool done = false;
  ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("DBInitMtl"), [&] {
    QString error;
    if (gSys.DBType == 1) {
      DataLink db;
      db.DBType = 1;
      db.DBSource = sSource;
      db.DBName = sDBName;
      db.DBUser = sUser;
      db.DBPwd = gSys.DBPwd;
      if (!initMtl(db, &error)) RaiseError(AdoError::Failed, error);
    } else if (!InitMtlFile(sSource, &error)) {
      RaiseError(AdoError::Failed, error);
    }
    done = true;
  });
  return done;
}

}  // namespace mdlSystem
