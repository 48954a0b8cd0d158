#pragma once
// A temporary installation with its data file open, a host window with a field panel and a
// page grid, and the trapped errors recorded.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "system/SysGlobals.h"

class InputFieldsTest : public DialogTest {
 protected:
  InputFieldsTest() {
    mdlRights::ResetRights();
    host = std::make_unique<QWidget>();
    host->setObjectName(QStringLiteral("frmHost"));
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
    page = new FlexGrid(host.get());
  }
  ~InputFieldsTest() override {
    panel.reset();
    host.reset();
    mdlRights::ResetRights();
  }

  void exec(const QString& sql) { DialogTest::exec(*gSys.DB, sql); }
  RecordsetPtr open(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return rs;
  }

  // One field of the panel (control type as the layout gives it).
  ControlItem* add(int ctrlType, const QString& code) {
    panel->AddCtrl(ctrlType, code, code, 1200, 300 * (panel->Count() + 1), 2400, 300);
    ControlItem* item = panel->GetItem(code);
    EXPECT_TRUE(item) << code.toStdString();
    return item;
  }
  void addText(const QStringList& codes) {
    for (const QString& c : codes) add(0, c);
  }
  QString text(const QString& field) const {
    ControlItem* item = panel->GetItem(field);
    return item ? item->Text() : QStringLiteral("<none>");
  }

  // The page grid with one fixed row and the given column keys.
  void pageColumns(const QStringList& keys) {
    page->SetFixedCols(0);
    page->SetCols(keys.size());
    page->SetFixedRows(1);
    page->SetRows(1);
    for (int c = 0; c < keys.size(); ++c) page->SetColKey(c, keys[c]);
  }
  int addPageRow(const QStringList& keysAndValues) {
    page->AddItem(QString());
    const int row = page->Rows() - 1;
    for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
      page->SetTextMatrix(row, page->ColIndex(keysAndValues[i]), keysAndValues[i + 1]);
    return row;
  }
  QString cell(int row, const QString& key) const {
    const int c = page->ColIndex(key);
    return c >= 0 ? page->TextMatrix(row, c) : QStringLiteral("<none>");
  }

  std::unique_ptr<QWidget> host;
  std::unique_ptr<ControlItems> panel;
  FlexGrid* page = nullptr;  // owned by host
};
