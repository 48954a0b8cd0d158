/*
 * Opens the database files of a temporary installation into the globals gDbSys and gSys.DB, and
 * gives tests short calls for running SQL over a link. Program state sits in globals shared by the
 * whole test process, so the reset and clear functions put it back between tests. Failed opens and
 * queries are reported with EXPECT, so these helpers go on and still return a value.
 */
#include "support/InstallDbs.h"

#include "platform/db/Recordset.h"
#include "grid/GridDispCache.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace testdb {

// The link is returned even when Open failed, so the caller gets a non-null pointer and the test
// runs on.
std::shared_ptr<DataLink> OpenInstallFile(const TempInstall& install, const QString& file) {
  auto link = std::make_shared<DataLink>();
  link->DBSource = install.dataPath() + QLatin1Char('/') + file;
  EXPECT_TRUE(link->Open()) << file.toStdString() << ": " << link->LastError().toStdString();
  return link;
}

void OpenSysDb(const TempInstall& install) { gDbSys = OpenInstallFile(install, QStringLiteral("qxcfg.sys")); }

void OpenDataDb(const TempInstall& install) {
  gSys.DB = OpenInstallFile(install, QStringLiteral("qxrecordsData.sys"));
}

void OpenInstallDbs(const TempInstall& install) {
  OpenSysDb(install);
  OpenDataDb(install);
}

void ResetProgramState() {
  ResetSysGlobals();
  ResetSysSettings();
  ResetParmGlobals();
  mdlReg::ResetRegState();
  mdlGridEx::ResetGridDispCache();
  mdlRights::ResetRights();
  // The keys go in after ResetRegState, so that the reset cannot undo them.
  InitProgramRegKeys();
}

void ClearProgramState() {
  mdlRights::ResetRights();
  mdlGridEx::ResetGridDispCache();
  mdlReg::ResetRegState();
  ResetParmGlobals();
  ResetSysSettings();
  ResetSysGlobals();
}

void InitProgramRegKeys() {
  mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                      QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
}

void RemoveExampleGoods(DataLink& db) {
  Exec(db, QStringLiteral("Delete From Pub_CJB Where ID Between 2101 And 2199"));
  Exec(db, QStringLiteral("Delete From Pub_CJGroup Where ID Between 2101 And 2199"));
}

// ASSERT_TRUE returns from this function only; the caller runs on unless it checks
// HasFatalFailure.
void Exec(DataLink& db, const QString& sql) {
  ASSERT_TRUE(db.Execute(sql)) << sql.toStdString() << ": " << db.LastError().toStdString();
}

// A row with the cells 7 and Oak becomes "7|Oak". A failed query and one without rows both give an
// empty list, but only the failure is reported.
QStringList Rows(DataLink& db, const QString& sql) {
  QStringList out;
  RecordsetPtr rs = db.OpenRs(sql);
  EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.LastError().toStdString();
  if (!rs) return out;
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Value(i).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

QStringList Column(DataLink& db, const QString& sql) {
  QStringList out;
  RecordsetPtr rs = db.OpenRs(sql);
  EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.LastError().toStdString();
  for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
  return out;
}

QVariant Scalar(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.LastError().toStdString();
  if (!rs || rs->Eof()) return {};
  return rs->Value(0);
}

}  // namespace testdb

// The sink holds a reference to the vector, so the vector must outlive the recorder. Nested
// recorders must end in reverse order, since each puts back the sink it found.
ErrorRecorder::ErrorRecorder(std::vector<ErrorRecord>& into)
    : old_(SetErrorSink([&into](const ErrorRecord& r) { into.push_back(r); })) {}

ErrorRecorder::~ErrorRecorder() { SetErrorSink(old_); }
