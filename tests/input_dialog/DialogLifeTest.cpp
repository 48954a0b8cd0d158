// Building the record input dialog from its configuration, its calling contract, the close
// question and the rights on single fields.
#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "InputExFixture.h"
#include "common/Vb.h"
#include "support/TestRights.h"

namespace {

// The tests run dlgInputEx through its whole life: set up by Init, loaded by show, then saved,
// cancelled or closed. Rows in gDbSys (DBTblList, DBTblField) describe the dialog and rows in
// gSys.DB are the records it edits, so both must be in place before a dialog opens. Some tests
// hold the dialog themselves through shown(); others hand a callback to openStaff or openRecord
// and check the result, which is 1 after a save and 2 when nothing was saved. Message boxes are
// answered through modal, with the answer queued before the step that raises the box.
class DialogLifeTest : public InputExTest {
 protected:
  // An ID that no row has, such as -1, gives an open recordset without a row. The add tests use
  // this to hand the dialog a table but no record.
  RecordsetPtr recordOf(const QString& table, qint32 id) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                      QString::number(id) + QStringLiteral(" Order By ID"));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return rs;
  }
  // A dialog set up as an opener does it, and loaded by showing it.
  std::unique_ptr<dlgInputEx> shown(qint32 op, qint32 gridType, const QString& table, qint32 id, qint32 parent = 0,
                                    const QString& flag = {}) {
    auto d = std::make_unique<dlgInputEx>();
    d->Init(op, gridType, parent, grid.get(), recordOf(table, id), QString(), nullptr, QString(), 1192);
    // An empty flag skips the setter, so the caption then depends on op and parent alone.
    if (!flag.isEmpty()) d->SetCaptionFlag(flag);
    d->show();
    return d;
  }
  void staffRow() {
    // Later tests repeat ID 7, the code, the name and the IDCard text, so a change here must be
    // made there too. RZDate is left out; the test that saves this row fills it in first.
    exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, IDCard, Sex) Values "
                                  "(7, 2, 'YG0007', '李四', '110101199001011234', '男')"));
  }
};

TEST_F(DialogLifeTest, CaptionFollowsTheOperationTheViewModeAndTheFlag) {
  staffRow();
  struct Case {
    qint32 op, parent;
    const char* flag;
    const char* caption;
  };
  // The view mode is parent -3, but it changes the caption only when op is 0: op 0 gives 员工档案查看
  // without an underscore, while Edit with -3 keeps 员工档案_修改. A flag replaces the suffix of the
  // operation, so Edit with 浏览 gives 员工档案_浏览. With op 0 and parent 0 the general title 增加对象窗口
  // stays.
  const Case cases[] = {
      {RecordOperType::Add, 0, "", "员工档案_增加"},     {RecordOperType::CopyAdd, 0, "", "员工档案_增加"},
      {RecordOperType::Edit, 0, "", "员工档案_修改"},    {RecordOperType::Approve, 0, "", "员工档案_审批"},
      {0, -3, "", "员工档案查看"},                       {RecordOperType::Edit, -3, "", "员工档案_修改"},
      {RecordOperType::Edit, 0, "浏览", "员工档案_浏览"}, {0, 0, "", "增加对象窗口"},
  };
  for (const Case& c : cases) {
    // Adding starts from a recordset without a row; the other operations get the row with ID 7
    // from staffRow().
    auto d = shown(c.op, 7001, QStringLiteral("RS_Employee"), c.op == RecordOperType::Add ? -1 : 7, c.parent,
                   QString::fromUtf8(c.flag));
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption)) << c.op << " " << c.parent << " " << c.flag;
    // A view-only dialog offers no OK.
    EXPECT_EQ(d->TopButton(QStringLiteral("OK"))->isVisible(), c.parent != -3);
    d->CancelInput();
  }
}

TEST_F(DialogLifeTest, ALayoutWithoutFieldsIsReportedUnlessTheDialogOnlyShows) {
  // The table entry exists but no DBTblField row refers to it, which makes the layout known but
  // empty.
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, AutoCode) "
                               "Values (9002, 9002, 'RS_Employee', '空表', 0)"));
  staffRow();
  // One answer is queued for two dialogs. The edit dialog uses it up; the view dialog, opened with
  // parent -3, must raise no box, which the count of 1 at the end proves.
  modal.answer(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"), vbOK);
  auto edit = shown(RecordOperType::Edit, 9002, QStringLiteral("RS_Employee"), 7);
  EXPECT_FALSE(edit->mCtrlItems);
  EXPECT_EQ(edit->windowTitle(), QStringLiteral("增加对象窗口"));
  edit->CancelInput();
  auto view = shown(RecordOperType::Edit, 9002, QStringLiteral("RS_Employee"), 7, -3);
  EXPECT_FALSE(view->mCtrlItems);
  view->CancelInput();
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(DialogLifeTest, ConfigurationColumnsAreReadByTheConfigurationVersion) {
  // RelField is set to two blanks on purpose: both versions below still end with PID, so blank
  // text does not count as a field name.
  defineItemTable(9001, QStringLiteral("Update DBTblList Set MsgID=55, RelField='  ', TableMain='RS_Employee', "
                                       "TableView='v_T_Item', ShowExec=1 Where ID=9001"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C1', '螺丝')"));
  struct Case {
    qint32 version;
    qint32 msgID;
    const char* tableMain;
    const char* tableView;
  };
  // Version 0 ignores the values written above: mlngMsgID stays at the 1192 that shown() passes to
  // Init, and the view name stays empty. Version 7 takes 55 and v_T_Item from the row.
  for (const Case& c : {Case{0, 1192, "T_Group", ""}, Case{7, 55, "RS_Employee", "v_T_Item"}}) {
    // The version must be set before the dialog is made, because it decides which columns are read
    // while the dialog is set up and loaded.
    gSys.CfgVer = c.version;
    auto d = shown(RecordOperType::Edit, 9001, QStringLiteral("T_Item"), 1);
    EXPECT_EQ(d->mlngMsgID, c.msgID) << c.version;
    EXPECT_EQ(d->mstrRelField, QStringLiteral("PID"));
    EXPECT_EQ(d->mstrTableMain, QString::fromLatin1(c.tableMain));
    EXPECT_EQ(d->mstrTableView, QString::fromLatin1(c.tableView));
    EXPECT_EQ(d->mlngShowExec, c.version >= 4 ? 1 : 0);
    d->CancelInput();
  }
}

TEST_F(DialogLifeTest, TheScrollBarComesWithMoreThanTwentyLayoutRows) {
  // 20 and 21 lie on the two sides of the limit: the bar must be hidden at the first and shown at
  // the second.
  for (int rowsWanted : {20, 21}) {
    // Both rounds use the same IDs, so the layout of the round before is removed first.
    exec(*gDbSys, QStringLiteral("Delete From DBTblList Where ID=9001"));
    exec(*gDbSys, QStringLiteral("Delete From DBTblField Where ObjID=9001"));
    defineItemTable(9001);
    // Each pass adds one field in a layout row of its own. For 21 rows the loop runs from 4 to 21
    // and adds 18 fields, the last with ID 900121 in row 21.
    for (int r = 4; r <= rowsWanted; ++r)
      exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                                   "RowCount, ColCount) Values (%1, 9001, 9001, %2, 2, 'F%2', 'F%2', 'F%2', 0, 1, 1)")
                                .arg(900100 + r)
                                .arg(r));
    auto d = shown(RecordOperType::Add, 9001, QStringLiteral("T_Item"), -1);
    EXPECT_EQ(d->VScrollFrame->isVisible(), rowsWanted > 20) << rowsWanted;
    if (rowsWanted > 20) EXPECT_EQ(d->VScrollFrame->maximum(), rowsWanted);
    d->CancelInput();
  }
}

TEST_F(DialogLifeTest, InitPresetsAndOwnerCallbacks) {
  // No recordset: nothing to edit, nothing saved yet.
  dlgInputEx none;
  none.Init(RecordOperType::Add, 7001, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
  EXPECT_FALSE(none.mAdoRs);
  EXPECT_EQ(none.mRet, 2);
  // A stock-out note brings its child page; its rows are not shown beside a navigation column.
  dlgInputEx out;
  // The grid type 6027 alone brings these settings; no configuration row is written for it here.
  out.Init(RecordOperType::Add, 6027, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
  EXPECT_EQ(out.mstrTableSub, QStringLiteral("Equip_IOD"));
  EXPECT_EQ(out.mstrTableSubView, QStringLiteral("v_Equip_IOD"));
  EXPECT_EQ(out.mlngGridTypeC, 6028);
  EXPECT_EQ(out.mlngPropType, 6);
  EXPECT_FALSE(out.mbShowNav);
  // A record not yet submitted is approved as a new submission.
  exec(*gSys.DB, QStringLiteral("Create Table T_Flow (ID INT PRIMARY KEY, AuthStatus VARCHAR(50), ParentID INT)"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Flow (ID, AuthStatus) Values (1, '未提交/未通过'), (2, '审核中')"));
  // The status text decides: record 1 with 未提交/未通过 gives 0, record 2 with 审核中 gives 1.
  for (qint32 id : {1, 2}) {
    dlgInputEx approve;
    approve.Init(RecordOperType::Approve, 9001, 0, nullptr, recordOf(QStringLiteral("T_Flow"), id), QString(), nullptr,
                 QString(), 0);
    EXPECT_EQ(approve.mlngAuthing, id == 1 ? 0 : 1);
  }
  // The attachment folder of the record: the table's folder and the owner's code.
  exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name) Values (9, 1, 'D09', '后勤')"));
  RecordsetPtr owner = recordOf(QStringLiteral("RS_EmpGroup"), 9);
  dlgInputEx withOwner;
  // Init takes the owner as a bare pointer, so the recordset stays with this test. The variable
  // owner lives to the end of the test and thus outlasts the GetRelPath call below.
  withOwner.Init(RecordOperType::Add, 7001, 9, nullptr, nullptr, QString(), owner.get(), QString(), 0);
  withOwner.mstrParentPath = QStringLiteral("Files");
  // The parent path and the owner's Code are joined with a backslash: Files and D09 give
  // Files\D09. Without an owner, as for none below, the path stays Files with no separator added.
  EXPECT_EQ(withOwner.GetRelPath(), QStringLiteral("Files\\D09"));
  none.mstrParentPath = QStringLiteral("Files");
  EXPECT_EQ(none.GetRelPath(), QStringLiteral("Files"));
  // SetPID on a recordset without a row keeps the ID only.
  RecordsetPtr empty = recordOf(QStringLiteral("T_Flow"), -1);
  dlgInputEx child;
  child.Init(RecordOperType::Add, 9001, 0, nullptr, empty, QString(), nullptr, QString(), 0);
  child.SetPID(5);
  EXPECT_EQ(child.mlngPID, 5);
}

TEST_F(DialogLifeTest, TheCloseQuestionSavesOrDropsChangedInput) {
  // Yes saves and the save ends the dialog; No closes without saving.
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYes);
  EXPECT_EQ(openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("YG0001"));
              type(d, "Name", QStringLiteral("张三"));
              pickGroup(d, 2);
              field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
              // close() returns false even though the save worked, because the save has already
              // ended the dialog and the close itself is turned down. The visibility check that
              // follows tells this case from a refused save.
              EXPECT_FALSE(d->close());
              EXPECT_FALSE(d->isVisible());
            }),
            1);
  // A Yes whose save is refused keeps the dialog and its input, and the next close asks again.
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYes);
  modal.answer(QStringLiteral("编号*不能为空"), vbOK);
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
  EXPECT_EQ(openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
              type(d, "Code", QString());
              type(d, "Name", QStringLiteral("李四"));
              EXPECT_FALSE(d->close());
              EXPECT_TRUE(d->isVisible());
              EXPECT_EQ(text(d, "Name"), QStringLiteral("李四"));
              // No lets the close through, so here close() returns true and the result is 2.
              EXPECT_TRUE(d->close());
            }),
            2);
  // Cancel and an unchanged dialog never ask.
  EXPECT_EQ(openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
              type(d, "Name", QStringLiteral("王五"));
              d->TopButton(QStringLiteral("Cancel"))->trigger();
            }),
            2);
  EXPECT_EQ(openStaff(RecordOperType::Add, [&](dlgInputEx* d) { EXPECT_TRUE(d->close()); }, false), 2);
  // Of the three names typed, only 张三 came through a successful save; 李四 was dropped by No and 王五
  // by Cancel.
  EXPECT_EQ(rows(QStringLiteral("Select Name From RS_Employee")), QStringList{QStringLiteral("张三")});
}

TEST_F(DialogLifeTest, PassingThroughAFieldLeavesTheDialogUnchanged) {
  staffRow();
  listRow(7, QStringLiteral("YG0007"));
  openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
    for (const char* name : {"Name", "IDCard", "Tel"}) {
      QWidget* w = field(d, name)->txtBox;
      // The events are sent straight to the text box, so its focus handling runs at once, whether
      // or not the window is active.
      QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
      QApplication::sendEvent(w, &in);
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(w, &out);
    }
    // A field that writes its own text back on losing focus must not count as a change, or the
    // close below would raise the question.
    EXPECT_FALSE(d->mbChanged);
    EXPECT_TRUE(d->close());
  });
}

TEST_F(DialogLifeTest, SecretFieldsAreMaskedAndStrictFieldsLockedForUsersWithoutTheRight) {
  staffRow();
  listRow(7, QStringLiteral("YG0007"));
  // The grid type is part of each Code, so these lists apply to 7001 alone. The field names in
  // Value each end with a bar.
  exec(*gSys.DB, QStringLiteral("Insert Into Pub_ParmSet (Code, Value) Values ('fieldcrypt7001', 'IDCard|Sex|'), "
                                "('fieldstrict7001', 'Name|')"));
  RefuseOper(1192, 10);
  // Secret fields refused as well (the entry refuses one operation each time it is made).
  mdlRights::UserPermDict()[QStringLiteral("%1K1192").arg(gSys.PermUserID)].PermString[10] = QLatin1Char('X');
  EXPECT_EQ(openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
              ControlItem* id = field(d, "IDCard");
              EXPECT_EQ(id->txtBox->echoMode(), QLineEdit::Password);
              EXPECT_FALSE(id->txtBox->isEnabled());
              // Masking affects the display alone: Text() still returns the real number, and the
              // save further down depends on that. A combo box has no such echo mode, so Sex is
              // hidden instead.
              EXPECT_EQ(id->Text(), QStringLiteral("110101199001011234"));
              EXPECT_FALSE(field(d, "Sex")->cmbBox->isVisible());
              EXPECT_FALSE(field(d, "Name")->txtBox->isEnabled());
              pickGroup(d, 2);
              field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
              ok(d);
            }),
            1);
  // The masked value is saved as it was, never as stars.
  EXPECT_EQ(rows(QStringLiteral("Select IDCard, Sex, Name From RS_Employee")),
            QStringList{QStringLiteral("110101199001011234|男|李四")});
  // Strict fields stay open for a new record.
  openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    // Rights and field lists are the same as in the edit above; only the operation differs.
    EXPECT_TRUE(field(d, "Name")->txtBox->isEnabled());
    d->CancelInput();
  });
}

TEST_F(DialogLifeTest, ARecordNeedingAFlowIsNotAddedByAUserWhoMayStartNone) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set NeedAuth=1 Where ID=9001"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C1', '螺丝')"));
  modal.answer(QStringLiteral("用户admin无发起流程权限，请联系管理员开通"), vbOK);
  auto add = shown(RecordOperType::Add, 9001, QStringLiteral("T_Item"), -1);
  // Pending events run before the checks, so that work the load leaves to the event loop has had
  // its effect.
  QApplication::processEvents();
  EXPECT_FALSE(add->isVisible());
  EXPECT_EQ(add->mRet, 2);
  EXPECT_EQ(add->mlngNoFlowRight, 1);
  // Editing the same table opens normally.
  modal.answer(QStringLiteral("用户admin无发起流程权限，请联系管理员开通"), vbOK);
  auto edit = shown(RecordOperType::Edit, 9001, QStringLiteral("T_Item"), 1);
  QApplication::processEvents();
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(field(edit.get(), "Name")->Text(), QStringLiteral("螺丝"));
  edit->CancelInput();
}

TEST_F(DialogLifeTest, TheOwnerButtonIsCaptionedByTheOwnerTable) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set TableMain='RS_Employee' Where ID=9001"));
  auto d = std::make_unique<dlgInputEx>();
  d->Init(RecordOperType::Add, 9001, 0, nullptr, recordOf(QStringLiteral("T_Item"), -1), QString(), nullptr, QString(),
          0);
  // The button is asked for before the dialog is shown, and its caption comes from TableMain:
  // RS_Employee gives 选择人员.
  d->SetShowSelObj(1);
  d->show();
  EXPECT_TRUE(d->cmdSelObj->isVisible());
  EXPECT_EQ(d->cmdSelObj->text(), QStringLiteral("选择人员"));
  d->CancelInput();
}

// Two layouts save into the same table but fill the group columns of the grid differently: 9001
// names its group field in TGField, 9003 names a view that already joins the group. The grid row
// must look the same for both.
TEST_F(DialogLifeTest, TheSavedRowIsReadBackWithItsGroupOrFromTheView) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set TGField='GroupID' Where ID=9001"));
  defineItemTable(9003, QStringLiteral("Update DBTblList Set TableView='v_T_Item' Where ID=9003"));
  // The field IDs are built from the grid type so that they do not clash: 90014 for 9001 and 90034
  // for 9003.
  for (qint32 gridType : {9001, 9003})
    exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                                 "RowCount, ColCount) Values (%1, %2, %2, 4, 2, 'GroupID', 'GroupID', '分组', 11, 1, 1)")
                              .arg(gridType * 10 + 4)
                              .arg(gridType));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Group (ID, ParentID, Code, Name) Values (4, 0, 'G4', '五金')"));
  // The view names its columns GroupName and GroupCode like the grid's column keys. The left join
  // keeps items without a group in the view.
  exec(*gSys.DB, QStringLiteral("Create View v_T_Item As Select I.*, G.Name As GroupName, G.Code As GroupCode "
                                "From T_Item I Left Join T_Group G On G.ID = I.GroupID"));
  grid->SetCols(7);
  grid->SetColKey(5, QStringLiteral("GroupCode"));
  grid->SetColKey(6, QStringLiteral("Qty"));
  int n = 0;
  for (qint32 gridType : {9001, 9003}) {
    ++n;
    EXPECT_EQ(openRecord(RecordOperType::Add, gridType, QStringLiteral("T_Item"), [&](dlgInputEx* d) {
                pickGroup(d, 4);
                type(d, "Code", QStringLiteral("C%1").arg(n));
                type(d, "Name", QStringLiteral("螺丝%1").arg(n));
                type(d, "Qty", QStringLiteral("12"));
                ok(d);
              }),
              1);
    // Row 0 is the header, so the n-th save must stand in row n, and one save must add exactly one
    // row.
    ASSERT_EQ(grid->Rows(), 1 + n);
    EXPECT_EQ(grid->TextMatrix(n, grid->ColIndex("GroupCode")), QStringLiteral("G4")) << gridType;
    EXPECT_EQ(grid->TextMatrix(n, grid->ColIndex("GroupName")), QStringLiteral("五金")) << gridType;
    EXPECT_EQ(grid->TextMatrix(n, grid->ColIndex("Qty")), QStringLiteral("12")) << gridType;
  }
  // Both layouts write to T_Item, so the IDs run on from 1 to 2 across the two dialogs.
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Qty From T_Item Order By ID")),
            (QStringList{QStringLiteral("1|C1|12"), QStringLiteral("2|C2|12")}));
}

TEST_F(DialogLifeTest, UnloadingKeepsTheOptionsAndTheLeftColumnWidth) {
  {
    // The inner block matters: the dialog is destroyed at its end, and the stored settings are
    // read after that.
    auto d = shown(RecordOperType::Add, 7001, QStringLiteral("RS_Employee"), -1);
    d->chkAddType->setChecked(true);
    d->chkCheckCode->setChecked(false);
    d->CancelInput();
  }
  // Both options were set against the defaults passed here. A setting that was never stored would
  // read as 0 for AddType and 1 for the code check, and both checks would fail.
  EXPECT_EQ(vb::Val(mdlReg::GetSettingValue(QStringLiteral("AddType7001"), 0)), 1);
  EXPECT_EQ(vb::Val(mdlReg::GetSettingValue(QStringLiteral("dlgInputExCheckCode7001"), 1)), 0);
  EXPECT_EQ(testdb::Rows(*gDbSys, QStringLiteral("Select State From RegPostion Where Name='dlgInputExelcTop7001'")),
            QStringList{QStringLiteral("1")});
  // The next dialog of the grid type starts with the kept option.
  auto again = shown(RecordOperType::Add, 7001, QStringLiteral("RS_Employee"), -1);
  EXPECT_TRUE(again->chkAddType->isChecked());
  again->CancelInput();
}

TEST_F(DialogLifeTest, TheFloatingDatePickerWritesOnlyADateTheUserPicks) {
  openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    // A widget gets the keyboard focus only in an active window, and the setFocus call below
    // relies on that.
    QApplication::setActiveWindow(d);
    // This names the field that the picker writes to.
    d->mstrSelField = QStringLiteral("Birthday");
    // Placed over the field and given its value: the field is not written.
    d->dtPickMain->show();
    d->dtPickMain->setDateTime(QDateTime(QDate(1980, 1, 2), QTime(0, 0)));
    EXPECT_EQ(text(d, "Birthday"), QString());
    // The user changes the date in the picker.
    d->dtPickMain->setFocus();
    d->dtPickMain->setDateTime(QDateTime(QDate(1985, 3, 4), QTime(0, 0)));
    // The field receives the date alone, as year-month-day with leading zeros; the time part is
    // dropped.
    EXPECT_EQ(text(d, "Birthday"), QStringLiteral("1985-03-04"));
    // Enter closes it.
    key(d->dtPickMain, Qt::Key_Return);
    EXPECT_FALSE(d->dtPickMain->isVisible());
    d->CancelInput();
  });
}

}  // namespace
