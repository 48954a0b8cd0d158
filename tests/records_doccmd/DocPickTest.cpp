// The record window as a chooser: the single pick through mAdoRs, the rows handed to the
// caller's SetControlText, technicians and rooms, a group for the open record dialog; the member
// card's password; the combined approval list's rows opened in the record dialog.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "common/CmdIds.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "records/frmDocumentCmdPick.h"
#include "trees/mdlIndexNodes.h"
#include "records_doccmd/DocCmdFixture.h"

namespace {

// A window that opened the chooser; it takes every form of hand-over and notes each.
class DocPickCaller : public QWidget,
                      public IControlTextReceiver,
                      public ITechnicianPickReceiver,
                      public IRoomPickReceiver {
 public:
  // The rows arrive as code, name and ID, so the employee in row 1 is noted as A001|张三|1.
  void SetControlText(const QString& key, const QString& text, qint32 id) override {
    got << QStringLiteral("%1|%2|%3").arg(key, text).arg(id);
  }
  // The two InsertMtlEx overloads differ just in the order number. The prefixes tech and room tell
  // in the notes which interface the chooser used.
  void InsertMtlEx(const QString& code, const QString& name, const QString& orderNo) override {
    got << QStringLiteral("tech|%1|%2|%3").arg(code, name, orderNo);
  }
  void InsertMtlEx(const QString& code, const QString& name) override {
    got << QStringLiteral("room|%1|%2").arg(code, name);
  }
  QStringList got;
};

// A dialog that notes when it is hidden (a chooser shown in it ends its modal loop so).
class DocPickHost : public QDialog {
 public:
  // Qt routes hide() and the closing of a dialog through setVisible(false), so overriding this one
  // method catches the different ways a chooser may end its host.
  void setVisible(bool visible) override {
    if (!visible) ++hides;
    QDialog::setVisible(visible);
  }
  int hides = 0;
};

// Counts the close requests a window gets.
class DocCloseCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Close) ++closes;
    // Returning false lets the event travel on, so the window still handles its close request and
    // the count does not alter the behaviour.
    return false;
  }
  int closes = 0;
};

}  // namespace

// The fixture's own doc was initialised without a caller; tests that need a receiver build a
// second window here.
class DocPickTest : public DocCmdTest {
 protected:
  // A chooser opened by `caller` over the same employees.
  std::unique_ptr<frmDocument> chooser(QWidget* caller, const QStringList& extraKeys = {}) {
    auto w = std::make_unique<frmDocument>();
    w->Init(17, caller);
    // Filled after Init because the tests rely on fixed columns: ID, Code and Name in 1 to 3, then
    // the extra keys from column 4 on, whose cells start empty.
    fillList(w.get(), extraKeys);
    return w;
  }
};

TEST_F(DocPickTest, SinglePickHandsTheCurrentRecordOverThroughMAdoRs) {
  DocPickHost host;
  // The chooser sits inside a dialog as its child; a completed pick is seen by that dialog being
  // hidden.
  doc->setParent(&host);
  doc->SetSelState(1);
  // On the heading row nothing is chosen: the pick must warn, keep the host open and leave mAdoRs
  // null.
  doc->grdPage->SetRow(0);
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("还未选择项目，请先选中然后双击确认！"), vbOK);
    doc->ProcSelInsert(0);
  }
  EXPECT_EQ(host.hides, 0);
  EXPECT_EQ(doc->mAdoRs, nullptr);

  // Row 3 is the employee with ID 3, so mAdoRs must hold that single record once the host is
  // hidden.
  doc->grdPage->SetRow(3);
  doc->WinCmdMsg(CmdId::PickInsert);
  EXPECT_EQ(host.hides, 1);
  ASSERT_NE(doc->mAdoRs, nullptr);
  EXPECT_EQ(doc->mAdoRs->RecordCount(), 1);
  EXPECT_EQ(doc->mAdoRs->Value(QStringLiteral("Name")).toString(), QStringLiteral("王五"));
  // The host is a local and would delete its child windows when it goes out of scope, while the
  // fixture still owns doc. Detaching prevents a double deletion.
  doc->setParent(nullptr);
}

TEST_F(DocPickTest, ChosenRowsGoToTheCallerOnceAndLeaveTheList) {
  DocPickCaller caller;
  auto w = chooser(&caller);
  DocCloseCounter counter;
  w->installEventFilter(&counter);
  // With 1 the chooser stays open after a hand-over, and with 0 further down it closes after one.
  w->SetMulInsert(1);
  FlexGrid* g = w->grdPage;
  // List box selection allows rows that are not adjacent: 1, 3 and 4 are marked and row 2 is left
  // out.
  g->SetSelectionMode(flexSelectionListBox);
  g->SetRow(3);
  for (int r : {1, 3, 4}) g->SetIsSelected(r, true);
  w->ProcSelInsert(0);
  EXPECT_EQ(caller.got, (QStringList{QStringLiteral("A001|张三|1"), QStringLiteral("A003|王五|3"),
                                     QStringLiteral("A004|赵六|4")}));
  // The rows handed over are removed, which leaves the heading and one employee, so the same
  // person cannot be picked twice.
  ASSERT_EQ(g->Rows(), 2);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("Name"))), QStringLiteral("李四"));
  EXPECT_EQ(counter.closes, 0);  // more picks may follow

  // One pick per opening: the chooser closes after the hand-over.
  w->SetMulInsert(0);
  // The remaining employee stood in row 2 and has moved up to row 1, yet the hand-over still
  // carries ID 2.
  g->SetRow(1);
  w->ProcSelInsert(0);
  EXPECT_EQ(caller.got.last(), QStringLiteral("A002|李四|2"));
  EXPECT_EQ(counter.closes, 1);
}

TEST_F(DocPickTest, TechniciansAndRoomsAreHandedOverOnlyWhenFree) {
  DocPickCaller caller;
  // The module decides which column holds the state and which receiver method is called. An empty
  // warning means that no box may appear, an empty got that nothing may be handed over.
  struct Case {
    const char* name;
    qint32 module;
    const char* state;  // JSState for technicians, State for rooms
    QString warning;
    QString got;
  };
  const Case cases[] = {
      {"busy technician", 262, "忙", QStringLiteral("只有处于闲状态的技师才能够上钟！"), QString()},
      {"free technician", 262, "闲", QString(), QStringLiteral("tech|A002|李四|2")},
      {"occupied room", 264, "1", QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), QString()},
      {"free room", 264, "0", QString(), QStringLiteral("room|A002|李四")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caller.got.clear();
    auto w = chooser(&caller, {QStringLiteral("OrderNo"), QStringLiteral("JSState"), QStringLiteral("State")});
    // The window is initialised as module 17 and switched afterwards, so the same employee list
    // serves as technicians (262) or rooms (264).
    w->SetSoftID(c.module);
    w->SetMulInsert(1);
    FlexGrid* g = w->grdPage;
    // The order number ends up as the last field of tech|A002|李四|2; the room hand-over does not
    // carry it.
    g->SetTextMatrix(2, g->ColIndex(QStringLiteral("OrderNo")), QStringLiteral("2"));
    g->SetTextMatrix(2, g->ColIndex(c.module == 262 ? QStringLiteral("JSState") : QStringLiteral("State")),
                     QString::fromUtf8(c.state));
    // Other rows selected as well: only the current row counts.
    g->Select(1, 1, 3, 1);
    g->SetRow(2);
    ModalDriver modal;
    // An answer is registered just for the refused rows, so a warning for a free technician or
    // room meets a box nobody expects.
    if (!c.warning.isEmpty()) modal.answer(c.warning, vbOK);
    w->ProcSelInsert(0);
    EXPECT_EQ(caller.got, c.got.isEmpty() ? QStringList() : QStringList{c.got});
  }
}

namespace {

// Takes the place of an open record dialog: a dialog that also implements IGroupPickReceiver.
class DocGroupDialog : public QDialog, public IGroupPickReceiver {
 public:
  void SetSelGroup(qint32 id, const QString& text, const QString& table) override {
    got << QStringLiteral("%1|%2|%3").arg(id).arg(text, table);
  }
  QStringList got;
};

}  // namespace

TEST_F(DocPickTest, ChosenGroupGoesToTheOpenRecordDialog) {
  DocPickCaller caller;
  auto w = chooser(&caller);
  // The tag of the tree names the group table, and it reaches the receiver as the third field.
  SetControlTag(w->treeGroup, QStringLiteral("RS_EmpGroup"));
  auto* node = new QTreeWidgetItem(w->treeGroup, QStringList{QStringLiteral("人事部")});
  // The node key is the group ID followed by K, so 12K must be handed over as 12.
  mdlIndex::SetNodeKey(node, QStringLiteral("12K"));
  w->treeGroup->setCurrentItem(node);
  DocGroupDialog dlg;
  // The dialog is never passed to the chooser, which has to find it among the open windows; it
  // must therefore be shown before the command runs.
  dlg.show();
  w->WinCmdMsg(CmdId::PickGroup);
  EXPECT_EQ(dlg.got, QStringList{QStringLiteral("12|人事部|RS_EmpGroup")});

  // A window that no caller opened hands nothing over.
  dlg.got.clear();
  // The fixture's window gets the same tag, node and current item, so the missing caller is the
  // one difference that can hold the group back.
  SetControlTag(doc->treeGroup, QStringLiteral("RS_EmpGroup"));
  auto* own = new QTreeWidgetItem(doc->treeGroup, QStringList{QStringLiteral("人事部")});
  mdlIndex::SetNodeKey(own, QStringLiteral("12K"));
  doc->treeGroup->setCurrentItem(own);
  doc->WinCmdMsg(CmdId::PickGroup);
  doc->WinCmdMsg(CmdId::PickInsert);
  EXPECT_TRUE(dlg.got.isEmpty());
  // The rows are still the heading and four employees: without a caller PickInsert does not take
  // any out of the list either.
  EXPECT_EQ(doc->grdPage->Rows(), 5);
}

// ---- member cards -----------------------------------------------------------------------

class DocCardTest : public DocCmdTest {
 protected:
  // The table and the SoftParm row for module 3 must be in place before Init(3). Any SoftParm row
  // already there for that module is deleted first, so the inserted one is the one found.
  DocCardTest() {
    exec(*gSys.DB, QStringLiteral("Create Table T_Member (ID INT PRIMARY KEY, Code VARCHAR(20), "
                                  "Name VARCHAR(20), pwd VARCHAR(20), UseFlag VARCHAR(10))"));
    exec(*gDbSys, QStringLiteral("Delete From SoftParm Where SoftID=3"));
    exec(*gDbSys, QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableName, ViewName) "
                                 "Values (3, '会员', 3001, 'T_Member', 'T_Member')"));
    // The operator's password, which the tests type for a card that has none of its own.
    gSys.UserPwd = QStringLiteral("op1");
    members = std::make_unique<frmDocument>();
    members->Init(3, nullptr);
    FlexGrid* g = members->grdPage;
    g->SetRows(1);
    // Column 0 has no key, which puts UseFlag in column 4, the column the loss test reads back.
    g->SetCols(5);
    const char* keys[] = {"", "ID", "Code", "Name", "UseFlag"};
    for (int c = 1; c < 5; ++c) g->SetColKey(c, QString::fromLatin1(keys[c]));
  }
  ~DocCardTest() override { members.reset(); }

  // Adds the card to the table and to the list. Tests number their cards from 1 in the order
  // added, so card n stands in row n and its ID can serve as the row.
  void card(int id, const char* pwd, const char* flag) {
    exec(*gSys.DB, QStringLiteral("Insert Into T_Member (ID, Code, Name, pwd, UseFlag) Values (%1, 'K%1', 'm%1', '%2', '%3')")
                       .arg(id).arg(QString::fromUtf8(pwd), QString::fromUtf8(flag)));
    members->grdPage->AddItem(QStringLiteral("%1\t%1\tK%1\tm%1\t%2").arg(id).arg(QString::fromUtf8(flag)));
  }
  // The password dialog answered with the entry (confirmed).
  static void typePassword(ModalDriver& modal, const QString& entry, QString* prompt = nullptr) {
    // The answer runs later, when a command opens the dialog, so entry and the prompt pointer are
    // captured by value. The string behind prompt must live until then.
    modal.answerDialog(QStringLiteral("dlgInput"), [entry, prompt](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      EXPECT_EQ(in->windowTitle(), QStringLiteral("请输入密码"));
      EXPECT_EQ(in->txtEdit->echoMode(), QLineEdit::Password);
      if (prompt) *prompt = in->lblInput->text();
      in->txtEdit->setText(entry);
      in->cmdOK->click();
      return d->result();
    });
  }
  // Reads the flag from the table, so a change made in the list alone does not pass.
  QString flagOf(int id) {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select UseFlag From T_Member Where ID=%1").arg(id)).toString();
  }

  std::unique_ptr<frmDocument> members;
};

TEST_F(DocCardTest, CardLossNeedsTheCardsPasswordOrTheOperatorsForACardWithout) {
  struct Case {
    const char* name;
    const char* pwd;
    const char* entry;
    bool accepted;
  };
  // The entry 12 against 123 shows that a partial match is refused. The last row shows that an
  // empty stored password is not matched by an empty entry: the operator's op1 is needed.
  const Case cases[] = {
      {"the card's password", "123", "123", true},
      {"a wrong password", "123", "12", false},
      {"an empty entry is no password", "123", "", false},
      {"a card without password: the operator's", "", "op1", true},
      {"a card without password: empty entry", "", "", false},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new usable card per case keeps an accepted loss from affecting the next one.
    card(++id, c.pwd, "可用");
    members->grdPage->SetRow(id);
    ModalDriver modal;
    typePassword(modal, QString::fromUtf8(c.entry));
    if (!c.accepted) modal.answer(QStringLiteral("密码错误，请重新输入！"), vbOK);
    members->WinCmdMsg(CmdId::CardLoss);
    // An accepted loss turns 可用 into 不可用, and a refused one leaves the flag alone. Table and list
    // cell are both compared, as they must not drift apart.
    const QString expected = c.accepted ? QStringLiteral("不可用") : QStringLiteral("可用");
    EXPECT_EQ(flagOf(id), expected);
    EXPECT_EQ(members->grdPage->TextMatrix(id, 4), expected);
  }
}

TEST_F(DocCardTest, CardStateChangesOnlyFromTheOtherStateOnTheRowShown) {
  card(1, "1", "不可用");
  card(2, "2", "可用");
  card(3, "3", "不可用");
  // mAdoRs still holds another member: the row the user sees is the one asked and written.
  members->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Member Where ID=2"));
  ModalDriver modal;
  members->grdPage->SetRow(1);
  QString prompt;
  // The password is right in this step, so what stops the command is the state: card 1 is already
  // reported lost.
  typePassword(modal, QStringLiteral("1"), &prompt);
  modal.answer(QStringLiteral("该卡已经挂失!"), vbOK);
  members->WinCmdMsg(CmdId::CardLoss);
  members->grdPage->SetRow(2);
  typePassword(modal, QStringLiteral("2"));
  modal.answer(QStringLiteral("该卡还未挂失!"), vbOK);
  members->WinCmdMsg(CmdId::CardLossCancel);
  // Card 3 is lost and its password fits, so the cancellation goes through without a message and
  // sets it to 可用.
  members->grdPage->SetRow(3);
  typePassword(modal, QStringLiteral("3"));
  members->WinCmdMsg(CmdId::CardLossCancel);
  // The prompt names K1 and m1, the row shown, although mAdoRs held member 2 at the time.
  EXPECT_EQ(prompt, QStringLiteral("会员卡号:K1  会员姓名：m1\r\n\r\n注意密码为空则默认是当前登陆操作员的密码"));
  EXPECT_EQ(flagOf(1), QStringLiteral("不可用"));
  EXPECT_EQ(flagOf(2), QStringLiteral("可用"));
  EXPECT_EQ(flagOf(3), QStringLiteral("可用"));
}

TEST_F(DocCardTest, CardCommandsAskNothingOutsideTheMembersModule) {
  ModalDriver modal;  // no password dialog
  // A record is loaded on purpose: the commands must stop because the module is 17, not because
  // there is no current record.
  doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=1"));
  doc->WinCmdMsg(CmdId::CardLoss);
  doc->WinCmdMsg(CmdId::CardLossCancel);
  EXPECT_FALSE(doc->CheckMemCardPwd());
}

// ---- the combined approval list ---------------------------------------------------------

namespace {

// The record dialog: notes how it is set up and what record it is given, and saves nothing.
class DocFakeRecordDialog : public IRecordDialog {
 public:
  // The notes live in the test's own list, so they can be read after the dialog has been
  // destroyed.
  explicit DocFakeRecordDialog(QStringList* log) : log_(log) {}
  // Hands out a member, so the dialog lives as long as this object and the receiver of the pointer
  // must not delete it.
  QDialog* Dialog() override { return &dlg_; }
  void SetDbAdo(DataLink*) override {}
  void Init(qint32 oper, qint32 gridType, qint32 parentId, FlexGrid*, RecordsetPtr rs, const QString&,
            Recordset*, const QString& tableGroup, qint32 msgId) override {
    // A null or empty recordset is noted as an empty name, so a record that was not found shows in
    // the log instead of crashing the test.
    const QString name = rs && rs->RecordCount() > 0 ? rs->Value(QStringLiteral("Name")).toString() : QString();
    *log_ << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(oper).arg(gridType).arg(parentId).arg(name, tableGroup).arg(msgId);
  }
  void SetNeedAuth(qint32) override {}
  void SetPID(qint32) override {}
  void SetRelID(qint32) override {}
  void SetShowSelObj(qint32) override {}
  qint32 Ret() const override { return 2; }

 private:
  QDialog dlg_;
  QStringList* log_;
};

}  // namespace

TEST_F(DocCmdTest, ApprovalRowOpensItsRecordUnderItsTablesRights) {
  QStringList log;
  mdlDoc::SetRecordDialogFactory([&] { return std::make_unique<DocFakeRecordDialog>(&log); });
  FlexGrid* g = doc->grdPage;
  g->SetRows(1);
  g->SetCols(3);
  g->SetColKey(1, QStringLiteral("ObjID"));
  g->SetColKey(2, QStringLiteral("DBID"));
  // The first field fills column 0, then ObjID is 3 and DBID 7001: the row points to record 3 of
  // list 7001.
  g->AddItem(QStringLiteral("1\t3\t7001"));
  g->SetRow(1);
  ModalDriver modal;
  // The dialog returned by Dialog() is a plain QDialog, hence the class name; the answer ends it
  // at once.
  modal.answerDialog(QStringLiteral("QDialog"), [](QDialog*) { return 0; }).reusable();
  doc->ProcAuthZH(5, g);
  // Operation 5, list 7001, no parent (-1), the name from record 3, then the group table and
  // rights item 1192 that belong to list 7001.
  EXPECT_EQ(log, QStringList{QStringLiteral("5|7001|-1|王五|RS_EmpGroup|1192")});

  // A user who may not approve records of that table does not get the record.
  log.clear();
  // The refused operation is the same 5 that was passed to ProcAuthZH, on the item of the row's
  // table. The log must stay empty, as the dialog is not even initialised.
  RefuseOper(1192, 5);
  modal.answer(mdlRights::DenialText(), vbOK);
  doc->ProcAuthZH(5, g);
  EXPECT_TRUE(log.isEmpty());
}
