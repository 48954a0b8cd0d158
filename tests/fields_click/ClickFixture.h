#pragma once
// A temporary installation with its data file open as gSys.DB and its configuration file as
// gDbSys, a host window with a field panel, stand-ins for the picker windows that note how
// they were set up, and the trapped errors recorded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldEvents.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlObjectPick.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

// A host window with a rights item, as the record and partner windows are.
class ClickHost : public QWidget, public IFieldPanelMsgID {
 public:
  qint32 GetMsgID() const override { return 1701; }
};

// The record picker: notes its set-up.
class ClickRecordPicker : public QDialog, public IRecordPicker {
 public:
  explicit ClickRecordPicker(QStringList& log) : log_(log) { setObjectName(QStringLiteral("frmPicker")); }
  QDialog* Dialog() override { return this; }
  void Init(qint32 t, QWidget*) override { log_ << QStringLiteral("Init %1").arg(t); }
  void InitEx(qint32 id, const QString& tbl, QWidget*) override { log_ << QStringLiteral("InitEx %1 %2").arg(id).arg(tbl); }
  void SetShowNav(bool) override {}
  void SetShowProp(bool) override {}
  void SetHideToolBar(qint32) override {}
  void SetMulInsert(qint32 v) override { log_ << QStringLiteral("Mul %1").arg(v); }
  void SetSqlCont(const QString&) override {}
  void SetParm(const QString& s) override { log_ << QStringLiteral("Caption %1").arg(s); }
  void SetSelState(qint32) override {}
  void SetBrowState(qint32) override {}
  void SetShowTree(qint32) override {}
  Recordset* SelectedRs() override { return nullptr; }

 private:
  QStringList& log_;
};

// The goods window as a picker.
class ClickGoodsPicker : public QDialog, public IGoodsPicker {
 public:
  explicit ClickGoodsPicker(QStringList& log) : log_(log) { setObjectName(QStringLiteral("frmPicker")); }
  QDialog* Dialog() override { return this; }
  void Init(qint32 t, QWidget*, void*) override { log_ << QStringLiteral("Goods %1").arg(t); }
  void SetEditTextBox() override { log_ << QStringLiteral("EditTextBox"); }

 private:
  QStringList& log_;
};

// What the dictionary window answers once the user closes it.
struct DictAnswer {
  qint32 result = 1;       // 1 chosen, 2 cancelled
  QString node;            // the selected tree node's text; "" none
  QStringList columns;     // grid column keys (ID, Name ...)
  QList<QStringList> rows; // grid rows
  int current = 0;         // current data row (0-based)
  QList<int> selected;     // selected data rows (0-based)
};

// The dictionary window: notes its set-up and answers as told.
class ClickDictPicker : public QDialog, public IDictPicker {
 public:
  ClickDictPicker(QStringList& log, const DictAnswer& answer) : log_(log), answer_(answer) {
    setObjectName(QStringLiteral("dlgTypeSet"));
    grid_ = new FlexGrid(this);
  }
  QDialog* Dialog() override { return this; }
  void Init(const QString& key, DataLink*, const QString& table, bool) override {
    log_ << QStringLiteral("Dict %1 %2").arg(key, table);
  }
  void SetParentInfo(QWidget*, ControlItem* item) override {
    log_ << QStringLiteral("Parent %1").arg(item ? item->FieldName : QStringLiteral("-"));
  }
  qint32 ModalResult() const override { return answer_.result; }
  QString CurrentName() const override { return {}; }
  void SetReadMode() override { log_ << QStringLiteral("ReadMode"); }
  void SetMulInsert(qint32 v) override { log_ << QStringLiteral("MulInsert %1").arg(v); }
  void SetGridShowTree(qint32 v) override {
    tree_ = v;
    log_ << QStringLiteral("Tree %1").arg(v);
  }
  qint32 GetGridShowTree() const override { return tree_; }
  bool SelectedTreeText(QString* text) const override {
    if (answer_.node.isEmpty()) return false;
    *text = answer_.node;
    return true;
  }
  FlexGrid* grdPage() override {
    grid_->SetFixedRows(1);
    grid_->SetFixedCols(1);
    grid_->SetCols(int(answer_.columns.size()) + 1);
    grid_->SetRows(int(answer_.rows.size()) + 1);
    for (int c = 0; c < answer_.columns.size(); ++c) grid_->SetColKey(c + 1, answer_.columns[c]);
    for (int r = 0; r < answer_.rows.size(); ++r)
      for (int c = 0; c < answer_.rows[r].size(); ++c) grid_->SetTextMatrix(r + 1, c + 1, answer_.rows[r][c]);
    if (!answer_.rows.isEmpty()) grid_->SetRow(answer_.current + 1);
    for (int s : answer_.selected) grid_->SetIsSelected(s + 1, true);
    return grid_;
  }

 private:
  QStringList& log_;
  DictAnswer answer_;
  qint32 tree_ = 0;
  FlexGrid* grid_ = nullptr;
};

class FieldClickTest : public ::testing::Test {
 protected:
  FieldClickTest() {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    testdb::OpenInstallDbs(install);
    host = std::make_unique<ClickHost>();
    host->setObjectName(QStringLiteral("frmHost"));
    host->resize(900, 700);
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
    mdlDoc::SetRecordPickerFactory([this] { return std::make_unique<ClickRecordPicker>(opened); });
    mdlDoc::SetGoodsPickerFactory([this] { return std::make_unique<ClickGoodsPicker>(opened); });
    mdlDoc::SetDictPickerFactory([this] { return std::make_unique<ClickDictPicker>(opened, dict); });
    modal.answerDialog(QStringLiteral("frmPicker"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
    modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
  }
  ~FieldClickTest() override {
    mdlDoc::SetRecordPickerFactory({});
    mdlDoc::SetGoodsPickerFactory({});
    mdlDoc::SetDictPickerFactory({});
    panel.reset();
    host.reset();
    mdlRights::ResetRights();
    ResetParmGlobals();
    ResetSysSettings();
    ResetSysGlobals();
  }

  void exec(const QString& sql, DataLink* db = nullptr) { testdb::Exec(db ? *db : *gSys.DB, sql); }

  // One field of the panel (with its label "<code>:" when asked); the item made for it.
  ControlItem* add(int ctrlType, const QString& code, int notNull = 0, bool label = false) {
    const int top = 300 * (panel->Count() + 1);
    if (label) panel->AddCtrl(CtrlLabel, code, code + (notNull ? QStringLiteral("*") : QString()), 0, top, 1100, 300);
    panel->AddCtrl(ctrlType, code, code, 1200, top, 2400, 300, 0, 0, notNull, 0);
    ControlItem* item = nullptr;
    for (ControlItem* it : panel->Items())
      if (it->ControlType == ctrlType && it->FieldName == code) item = it;
    EXPECT_TRUE(item) << code.toStdString();
    return item;
  }
  // A combo field holding entries (text, item data).
  ControlItem* combo(const QString& code, const QList<QPair<QString, int>>& entries = {}) {
    ControlItem* item = add(CtrlComboBox, code);
    for (const auto& [text, data] : entries) item->cmbBox->addItem(text, data);
    item->cmbBox->setCurrentIndex(-1);
    return item;
  }
  // The lookup button beside a field (made on first use).
  ControlItem* button(const QString& code, const QString& caption = QStringLiteral("...")) {
    for (ControlItem* it : panel->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName == code) {
        it->cmdButton->setText(caption);
        return it;
      }
    const int top = 300 * (panel->Count() + 1);
    panel->AddCtrl(CtrlCommandButton, code, caption, 3700, top, 350, 300);
    for (ControlItem* it : panel->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName == code) return it;
    ADD_FAILURE() << "no button " << code.toStdString();
    return nullptr;
  }
  void click(ControlItem* item) { mdlControl::CtrlItems_Click(panel.get(), item); }
  // Chooses an entry without raising the panel's click (the test clicks itself).
  void choose(ControlItem* item, int index) {
    QSignalBlocker block(item->cmbBox);
    item->cmbBox->setCurrentIndex(index);
  }
  QString text(const QString& code) {
    ControlItem* item = panel->GetItem(code);
    return item ? item->Text() : QStringLiteral("<none>");
  }
  QStringList entries(const QString& code) {
    QStringList list;
    if (ControlItem* item = panel->GetItem(code))
      for (int i = 0; i < item->cmbBox->count(); ++i) list << item->cmbBox->itemText(i);
    return list;
  }

  TempInstall install;
  std::unique_ptr<ClickHost> host;
  std::unique_ptr<ControlItems> panel;
  std::vector<ErrorRecord> errors;
  QStringList opened;  // what the pickers were asked to do
  DictAnswer dict;     // how the dictionary window answers
  ModalDriver modal;

 private:
  ErrorRecorder recorder_{errors};
};
