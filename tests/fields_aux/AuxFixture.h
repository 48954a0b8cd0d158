#pragma once
// A temporary installation with the settings keys of a started program, the configuration
// file open as gDbSys and the shipped data file open as gSys.DB. Trapped errors are recorded.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class FieldsAuxTest : public ::testing::Test {
 protected:
  FieldsAuxTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"),
                        QStringLiteral("RecentFile"));
    oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    gDbSys = openLink(QStringLiteral("qxcfg.sys"));
    gSys.DB = openLink(QStringLiteral("qxrecordsData.sys"));
  }
  ~FieldsAuxTest() override {
    mdlGridEx::ResetGridDispCache();
    SetErrorSink(oldSink_);
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlReg::ResetRegState();
  }

  std::shared_ptr<DataLink> openLink(const QString& file) {
    auto link = std::make_shared<DataLink>();
    link->DBSource = install.dataPath() + QLatin1Char('/') + file;
    EXPECT_TRUE(link->Open()) << link->LastError().toStdString();
    return link;
  }

  static void exec(DataLink& db, const QString& sql) {
    ASSERT_TRUE(db.Execute(sql)) << sql.toStdString() << ": " << db.LastError().toStdString();
  }

  // The rows of a query as "a|b|c" texts, one per row.
  static QStringList rows(DataLink& db, const QString& sql) {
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

  static QStringList itemsOf(const QComboBox* cmb) {
    QStringList items;
    for (int i = 0; i < cmb->count(); ++i) items << cmb->itemText(i);
    return items;
  }
  static QList<int> dataOf(const QComboBox* cmb) {
    QList<int> out;
    for (int i = 0; i < cmb->count(); ++i) out << cmb->itemData(i).toInt();
    return out;
  }

  // The error log of the installation ("" when nothing was written).
  QString errorLog() const {
    QFile f(install.file(QStringLiteral("Log/ErrorOper.log")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;

 private:
  ErrorSink oldSink_;
};
