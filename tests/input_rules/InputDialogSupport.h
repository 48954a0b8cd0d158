#pragma once
// The record input dialog opened on the staff form or on a small form of the test's own (grid
// type 7990 over the table T_InputRules of the data file), shown offscreen as a user would see
// it, with the modal seam answered by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "input/dlgInputEx.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/TestRights.h"

class InputDialogTest : public DialogTest {
 protected:
  static constexpr qint32 kGridType = 7990;
  static constexpr qint32 kMsgID = 7990;

  InputDialogTest() {
    gSys.UserName = QStringLiteral("张三");
    mdlRights::ResetRights();
  }
  ~InputDialogTest() override {
    dialog.reset();
    mdlRights::ResetRights();
  }

  struct FieldDef {
    const char* code;
    int style = 0;      // 0 text, 1 drop-down, 2 date, 3 check box
    int dataType = 0;   // 1 number
    int notNull = 0;    // a date field that is not required is a text box
    int hasButton = 0;  // 1 lookup button
  };

  // The test form: one field per row; the table has ID, GroupID, Code, Name, BillMan and a
  // text column per field.
  void layout(std::initializer_list<FieldDef> fields, const QString& tableGroup = QStringLiteral("RS_EmpGroup"),
              const QString& table = QStringLiteral("T_InputRules"), qint32 gridType = kGridType) {
    QString columns = QStringLiteral("ID INT PRIMARY KEY, GroupID INT DEFAULT 0, BillMan VARCHAR(255)");
    QStringList have = {QStringLiteral("id"), QStringLiteral("groupid"), QStringLiteral("billman")};
    int row = 0;
    for (const FieldDef& f : fields) {
      const QString code = QString::fromLatin1(f.code);
      ++row;
      exec(*gDbSys, QStringLiteral("INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, "
                                   "Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", "
                                   "DataType, DataFormat) VALUES (%1, %2, %2, %3, 2, '%4', '%4', '%4', %5, 1, 2, "
                                   "%6, 0, 0, %7, %8, 0)")
                                .arg(gridType * 100 + row)
                                .arg(gridType)
                                .arg(row)
                                .arg(code)
                                .arg(f.style)
                                .arg(f.hasButton)
                                .arg(f.notNull)
                                .arg(f.dataType));
      if (have.contains(code.toLower())) continue;
      have << code.toLower();
      columns += QStringLiteral(", ") + code + QStringLiteral(" VARCHAR(255)");
    }
    if (!have.contains(QStringLiteral("code"))) columns += QStringLiteral(", Code VARCHAR(255)");
    // A shipped table of that name is made again with the columns of the form.
    if (gSys.DB->IsExistTable(table)) exec(*gSys.DB, QStringLiteral("Drop Table ") + table);
    exec(*gSys.DB, QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + columns + QLatin1Char(')'));
    exec(*gDbSys, QStringLiteral("INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, "
                                 "TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, "
                                 "SpaceRowHeight, AutoCode, PreCode, MsgID, NeedAuth, TableView, GridTypeG, "
                                 "HasToolBar, ControlType, OrderNo) VALUES (%1, %1, 0, 17, '%5', "
                                 "'%5', '规则测试', '%2', 'GroupID', %3, 3, 330, 2200, 1000, 100, 60, 0, "
                                 "'', %4, 0, '%5', 0, 0, 0, 99)")
                              .arg(gridType)
                              .arg(tableGroup)
                              .arg(row)
                              .arg(kMsgID)
                              .arg(table));
  }

  // Opens the dialog on the record with that ID (none for an add) of the table.
  dlgInputEx& open(qint32 operType, qint32 id = 0, qint32 gridType = kGridType,
                   const QString& table = QStringLiteral("T_InputRules"), const QString& group = QStringLiteral("RS_EmpGroup"),
                   qint32 parentID = 0, Recordset* rsParent = nullptr, const std::function<void(dlgInputEx&)>& before = {}) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                      QString::number(id));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    dialog = std::make_unique<dlgInputEx>();
    dialog->Init(operType, gridType, parentID, nullptr, rs, QString(), rsParent, group,
                 gridType == 7001 ? 1192 : kMsgID);
    if (before) before(*dialog);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->mCtrlItems) << "the form was not built";
    return *dialog;
  }

  ControlItem* field(const QString& key) const { return dialog->mCtrlItems->GetItem(key); }
  QString text(const QString& key) const {
    ControlItem* item = field(key);
    return item ? item->Text() : QStringLiteral("<missing>");
  }
  QLineEdit* box(const QString& key) const {
    ControlItem* item = field(key);
    return item ? item->txtBox.data() : nullptr;
  }

  // The key as a user types it into the focused widget w.
  static void type(QWidget* w, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, m, text);
    QApplication::sendEvent(w, &release);
  }
  static void typeText(QWidget* w, const QString& s) {
    for (QChar c : s) type(w, 0, QString(c));
  }
  static void enter(QWidget* w) { type(w, Qt::Key_Return, QStringLiteral("\r")); }
  // Gives w the focus as a click would and lets the focus events run.
  void focus(QWidget* w) {
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  bool save() {
    bool saved = false;
    saved = dialog->ProcSave(false);
    QApplication::processEvents();
    return saved;
  }

  ModalDriver modal;
  std::unique_ptr<dlgInputEx> dialog;
};
