#pragma once
// The tables of a data file (contracts, equipment ...), on SQLite (the installation's data file)
// or on a PostgreSQL database made from the server edition's data-file script, as gSys.DB; and a
// field panel for the rules that read one.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

enum class HtDialect { Sqlite, Pg };

inline std::string HtDialectName(const ::testing::TestParamInfo<HtDialect>& info) {
  return info.param == HtDialect::Pg ? "Pg" : "Sqlite";
}

class HtTest : public ::testing::TestWithParam<HtDialect> {
 protected:
  void SetUp() override {
    if (GetParam() == HtDialect::Pg) {
      QX_REQUIRE_PG_SERVER();
      pg_ = std::make_unique<PgScratchDb>(QStringLiteral("qx_ht"), PgScratchDb::ShippedDataFile);
      ASSERT_EQ(pg_->error(), QString());
      gSys.DB = std::make_shared<DataLink>();
      PgServer::FromEnvironment().pointAt(*gSys.DB, pg_->name());
      ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
      gSys.DBType = 1;
    } else {
      install_ = std::make_unique<TempInstall>();
      testdb::OpenDataDb(*install_);
      gSys.DBType = 0;
    }
    gSys.DBVer = 0;
  }
  void TearDown() override {
    panel_.reset();
    host_.reset();
    gSys.DB.reset();
    gSys.DBType = 0;
  }

  DataLink& db() { return *gSys.DB; }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }
  void exec(std::initializer_list<const char*> sqls) {
    for (const char* sql : sqls) exec(QString::fromUtf8(sql));
  }
  // The rows of a query, cells as the program writes them ("700", "2021-06-30"), joined by "|".
  QStringList rows(const QString& sql) {
    QStringList out;
    RecordsetPtr rs = db().OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << ": " << db().LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << vb::CStr(rs->Value(i));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  QString row(const QString& sql) { return rows(sql).value(0); }

  // A panel holding text fields with the given texts.
  ControlItems* panel(const std::vector<std::pair<const char*, const char*>>& fields) {
    host_ = std::make_unique<QWidget>();
    panel_ = std::make_unique<ControlItems>();
    panel_->SetForm(host_.get());
    int top = 300;
    for (const auto& [code, text] : fields) {
      const QString name = QString::fromUtf8(code);
      panel_->AddCtrl(CtrlTextBox, name, name, 1200, top, 2400, 300, 0, 0, 0, 0);
      top += 300;
      for (ControlItem* it : panel_->Items())
        if (it->FieldName == name) it->SetText(QString::fromUtf8(text));
    }
    return panel_.get();
  }

 private:
  std::unique_ptr<TempInstall> install_;
  std::unique_ptr<PgScratchDb> pg_;
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<ControlItems> panel_;
};
