#pragma once
// The record input dialog on a temporary installation: the shipped configuration and data file,
// the dialog registered for the record operations, a caller's list grid, and helpers that fill
// the dialog's fields through their widgets while the modal seam shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectAddEdit.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/InstallDbs.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class InputExTest : public DialogTest {
 protected:
  InputExTest() {
    ResetParmGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    gSys.DeptName = QStringLiteral("人事部");
    mdlDoc::RegisterRecordInputDialog();
    exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                  "(2, 1, 0, 'D01', '人事部'), (3, 1, 1, 'D02', '财务部')"));
    mdlSystem::InitSysComboList(gSys.DB.get());
    grid = std::make_unique<FlexGrid>();
    grid->SetRows(1);
    grid->SetCols(5);
    const char* keys[] = {"", "ID", "Code", "Name", "GroupName"};
    for (int c = 1; c < 5; ++c) grid->SetColKey(c, QString::fromLatin1(keys[c]));
  }
  ~InputExTest() override {
    grid.reset();
    mdlDoc::SetRecordDialogFactory({});
    mdlDoc::SetRecordPagesFactory({});
    mdlDoc::SetRecordAfterSave(nullptr);
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetSysSettings();
    ResetParmGlobals();
  }

  using Fill = std::function<void(dlgInputEx*)>;

  // Opens a record of `table` through the record operations, lets fill work the dialog while
  // it is shown, and answers the dialog's mRet.
  qint32 openRecord(qint32 operType, qint32 gridType, const QString& table, const Fill& fill, qint32 parentID = 0) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      auto* dlg = dynamic_cast<dlgInputEx*>(d);
      EXPECT_TRUE(dlg);
      if (dlg) fill(dlg);
      return d->result();
    });
    mdlDoc::ObjectAddEditArgs a;
    a.lngOperType = operType;
    a.lngGridType = gridType;
    a.strTable = table;
    a.lParentID = parentID;
    a.grid = grid.get();
    a.lMsgID = 1192;
    return mdlDoc::ObjectAddEdit(a);
  }
  // 在职状态 is required: stored staff carry one, as an office keeps them, and a new one gets
  // 在职 chosen before the test's own input.
  qint32 openStaff(qint32 operType, const Fill& fill, bool chooseState = true) {
    if (operType != RecordOperType::Add)
      exec(*gSys.DB, QStringLiteral("Update RS_Employee Set ZZState='在职' Where ZZState Is Null Or ZZState=''"));
    return openRecord(operType, 7001, QStringLiteral("RS_Employee"), [&](dlgInputEx* d) {
      if (operType == RecordOperType::Add && chooseState) choose(d, "ZZState", QStringLiteral("在职"));
      fill(d);
    });
  }
  // The list row of a staff member, made current, as the list window has it.
  void listRow(qint32 id, const QString& code) {
    grid->AddItem(QStringLiteral("\t") + QString::number(id) + QStringLiteral("\t") + code);
    grid->SetRow(grid->Rows() - 1);
  }

  static ControlItem* field(dlgInputEx* d, const char* name) {
    ControlItem* item = d->mCtrlItems ? d->mCtrlItems->GetItem(QString::fromLatin1(name)) : nullptr;
    EXPECT_TRUE(item) << name;
    return item;
  }
  // Types into a text field (a one-line box or a remark box) as the user does.
  static void type(dlgInputEx* d, const char* name, const QString& text) {
    ControlItem* item = field(d, name);
    if (!item) return;
    if (item->txtBox)
      item->txtBox->setText(text);
    else if (item->txtBoxMul)
      item->txtBoxMul->setPlainText(text);
    else
      ADD_FAILURE() << name << " is no text field";
  }
  // Gives a combo field the focus (its list loads then) and chooses the entry.
  static void choose(dlgInputEx* d, const char* name, const QString& entry) {
    ControlItem* item = field(d, name);
    if (!item || !item->cmbBox) {
      ADD_FAILURE() << name << " is no combo field";
      return;
    }
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(item->cmbBox, &in);
    const int i = item->cmbBox->findText(entry);
    ASSERT_GE(i, 0) << name << ": " << entry.toStdString();
    item->cmbBox->setCurrentIndex(i);
  }
  // Chooses a department of the group tree. The load-side rules fill the tree when the record
  // loads; where they have not, the tree is filled here as they fill it.
  static void pickGroup(dlgInputEx* d, qint32 id) {
    ControlItem* group = field(d, "GroupID");
    if (!group || !group->cmbTree) return;
    if (group->cmbTree->ItemCount() == 0) {
      group->cmbTree->setProperty("Tag", d->mstrTableGroup);
      mdlIndex::LoadIndexAllEx(group->cmbTree, *gSys.DB, 1, 0);
      group->IsLoadList = true;
    }
    const int i = group->cmbTree->FindKey(QString::number(id) + QStringLiteral("K"));
    ASSERT_GT(i, 0) << id;
    group->cmbTree->SetSelectedIndex(i);
  }
  static void ok(dlgInputEx* d) { d->TopButton(QStringLiteral("OK"))->trigger(); }
  static QString text(dlgInputEx* d, const char* name) {
    ControlItem* item = field(d, name);
    return item ? item->Text() : QString();
  }

  // A small configured table T_Item (Code, a ten-character Name, GroupID of T_Group, Qty) with its
  // layout row `gridType` in the configuration: Code and Name required.
  void defineItemTable(qint32 gridType, const QString& extra = {}) {
    exec(*gSys.DB, QStringLiteral("Create Table If Not Exists T_Group (ID INT PRIMARY KEY, ParentID INT, OrderNo INT, "
                                  "Code VARCHAR(20), Name VARCHAR(50))"));
    exec(*gSys.DB, QStringLiteral("Create Table If Not Exists T_Item (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, "
                                  "Code VARCHAR(20), Name VARCHAR(10), Qty INT DEFAULT 0, Note TEXT)"));
    exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, TableGroup, TGField, Rows, Cols, "
                                 "RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, "
                                 "MsgID, NeedAuth, TableView) Values (%1, %1, 'T_Item', '物品', 'T_Group', '', 3, 2, "
                                 "330, 2200, 1000, 100, 60, 0, '', 0, 0, '')")
                              .arg(gridType));
    addLayoutField(gridType, 1, QStringLiteral("Code"), QStringLiteral("编码"), true);
    addLayoutField(gridType, 2, QStringLiteral("Name"), QStringLiteral("名称"), true);
    addLayoutField(gridType, 3, QStringLiteral("Qty"), QStringLiteral("数量"));
    if (!extra.isEmpty()) exec(*gDbSys, extra);
  }
  // One text field of layout `gridType` in its second column at layout row `row` (its ID
  // gridType * 10 + row).
  void addLayoutField(qint32 gridType, int row, const QString& field, const QString& title, bool notNull = false) {
    exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                                 "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) "
                                 "Values (%1, %2, %2, %3, 2, '%4', '%4', '%5', 0, 1, 1, 0, 0, 0, %6, 0, 0)")
                      .arg(gridType * 10 + row)
                      .arg(gridType)
                      .arg(row)
                      .arg(field, title)
                      .arg(notNull ? 1 : 0));
  }
  qint32 openItem(qint32 operType, qint32 gridType, const Fill& fill) {
    return openRecord(operType, gridType, QStringLiteral("T_Item"), fill);
  }

  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  QVariant scalar(const QString& sql) { return testdb::Scalar(*gSys.DB, sql); }

  ModalDriver modal;
  std::unique_ptr<FlexGrid> grid;
};
