// Password change in both modes, adding users (duplicates, quotes, CJK names) and the older
// user list, on the shipped data file. Stored passwords are checked by decoding them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/mdlString.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "rights/dlgAddUser.h"
#include "rights/dlgPwd.h"
#include "rights/dlgUserSet.h"
#include "support/DialogFixture.h"

namespace {

// Fixture for the password and user dialogs. Its helpers write and read Sys_Users rows directly,
// and drive a dialog by registering a handler with the ModalDriver before ShowModal, because
// ShowModal comes back only once the dialog has closed.
class PwdDialogsTest : public DialogTest {
 protected:
  // Returns the column as stored, still encoded. A missing user fails the expectation but yields a
  // null QVariant, so the caller goes on without touching an empty recordset; ASSERT cannot be
  // used in a function that returns a value.
  QVariant storedPwd(const QString& name) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Pwd From Sys_Users Where Name =") + SqlStr(name));
    EXPECT_TRUE(rs && !rs->Eof()) << name.toStdString();
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
  }
  QString plainPwd(const QString& name) { return mdlString::DecodePwd(storedPwd(name).toString()); }
  void addUser(qint32 id, const QString& name, const QString& pwd) {
    // The id gets its own arg call, and the two texts go in together: the two-string form fills %2
    // and %3 in one pass, so a percent sign and digit inside a name or an encoded password is not
    // taken for a placeholder.
    exec(*gSys.DB, QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (%1, 0, %2, %3)")
                       .arg(id)
                       .arg(SqlStr(name), SqlStr(mdlString::EncodePwd(pwd))));
  }

  // Shows dlgPwd for `name` in `mode`, types the three boxes and presses OK; the dialog is
  // cancelled afterwards when it stayed open.
  int changePwd(ModalDriver& modal, const QString& name, int mode, const QString& oldPwd,
                const QString& newPwd, const QString& check) {
    dlgPwd dlg;
    dlg.Init(gSys.DB, name, mode);
    // The handler runs while ShowModal below is waiting, so capturing the parameters by reference
    // is sound: they outlive the call.
    modal.answerDialog(QStringLiteral("dlgPwd"), [&](QDialog* d) {
      auto* p = static_cast<dlgPwd*>(d);
      EXPECT_EQ(p->windowTitle(), QStringLiteral("修改密码") + name);
      // isVisibleTo asks about the label relative to the dialog, so the check depends on the
      // label's own state and not on whether the dialog is on screen.
      EXPECT_EQ(p->lblNote2->isVisibleTo(p), mode == 1);
      EXPECT_EQ(p->txtPwdNew->echoMode(), QLineEdit::Password);
      p->txtPwdOld->setText(oldPwd);
      p->txtPwdNew->setText(newPwd);
      p->txtPwdCheck->setText(check);
      p->cmdOK->click();
      // A refused OK leaves the dialog open, and ShowModal would then not return. Message boxes
      // raised by the OK click need their answers registered by the test beforehand.
      if (p->isVisible()) p->cmdCancel->click();
      return d->result();
    });
    ShowModal(&dlg);
    return dlg.ModalResult;
  }

  // The caller owns the dialog, so it can call Init first and read mstrUserName or mlngUserID
  // afterwards. The tests expect 1 for a stored user and 2 after a cancel, where changePwd gives 0
  // for a cancel.
  int runAddUser(ModalDriver& modal, dlgAddUser& dlg, const QString& name, const QString& pwd,
                 const QString& check) {
    modal.answerDialog(QStringLiteral("dlgAddUser"), [&](QDialog* d) {
      auto* a = static_cast<dlgAddUser*>(d);
      a->txtUserName->setText(name);
      a->txtPwdNew->setText(pwd);
      a->txtPwdCheck->setText(check);
      a->cmdOK->click();
      if (a->isVisible()) a->cmdCancel->click();
      return d->result();
    });
    ShowModal(&dlg);
    return dlg.ModalResult;
  }
};

const QString kSuccess = QStringLiteral("修改密码成功！");
const QString kWrongOld = QStringLiteral("原密码不正确！");
const QString kMismatch = QStringLiteral("校验密码必须和新密码一致！");

}  // namespace

TEST_F(PwdDialogsTest, PasswordChangeChecksTheOldPasswordAndTheConfirmation) {
  struct Case {
    const char* what;
    int mode;
    QString oldPwd, newPwd, check;
    QString message;     // the one message shown
    QString storedAfter;  // plain password stored afterwards
  };
  // Old passwords are compared with case but without surrounding blanks: "  old1 " matches old1,
  // while "OLD1" does not. The new password and its confirmation are trimmed as well, so " new1"
  // and "new1  " agree and new1 is what gets stored.
  const QList<Case> cases = {
      {"wrong old password", 0, "abc", "new1", "new1", kWrongOld, "old1"},
      {"old password in another case", 0, "OLD1", "new1", "new1", kWrongOld, "old1"},
      {"confirmation differs", 0, "old1", "new1", "new2", kMismatch, "old1"},
      {"blanks around old, new and confirmation", 0, "  old1 ", " new1", "new1  ", kSuccess, "new1"},
      {"both new boxes empty remove the password", 0, "old1", "", "  ", kSuccess, ""},
      {"administrator mode needs no old password", 1, "", "neu", "neu", kSuccess, "neu"},
      {"administrator mode still checks the confirmation", 1, "", "neu", "neU", kMismatch, "old1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The database lives on through the loop, so the user is made afresh; otherwise a case that
    // succeeds would leave its new password as the old one of the next case.
    exec(*gSys.DB, QStringLiteral("Delete From Sys_Users Where ID=50"));
    addUser(50, QStringLiteral("王五"), QStringLiteral("old1"));
    ModalDriver modal;
    // Accepts whatever message comes up, as often as it comes, so a wrong or additional one ends
    // up in the text comparison below instead of going unanswered.
    modal.on(QStringLiteral("any message"), [](const ModalRequest& r) { return r.kind == ModalKind::MsgBox; },
             [](const ModalRequest&) { ModalAnswer a; a.result = vbOK; return a; }).reusable();
    const int result = changePwd(modal, QStringLiteral("王五"), c.mode, c.oldPwd, c.newPwd, c.check);
    EXPECT_EQ(result, c.message == kSuccess ? 1 : 0);
    QStringList texts;
    // shown() also records the dlgPwd dialog itself, hence the filter. Comparing whole lists then
    // demands exactly one message.
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) texts << r.text;
    EXPECT_EQ(texts, QStringList{c.message});
    EXPECT_EQ(plainPwd(QStringLiteral("王五")), c.storedAfter);
    // Scrambled in the table, never the plain text (an empty password is stored empty).
    if (!c.storedAfter.isEmpty()) EXPECT_NE(storedPwd(QStringLiteral("王五")).toString(), c.storedAfter);
    else EXPECT_TRUE(storedPwd(QStringLiteral("王五")).toString().isEmpty());
  }
}

TEST_F(PwdDialogsTest, ANameWithAQuoteIsFoundAndOnlyThatUserChanges) {
  addUser(60, QStringLiteral("O'Neil"), QStringLiteral("p"));
  // This name is what would remain of O'Neil if the quote ended the SQL text early, so a badly
  // quoted update would show up here.
  addUser(61, QStringLiteral("O"), QStringLiteral("q"));
  ModalDriver modal;
  modal.answer(kSuccess, vbOK);
  EXPECT_EQ(changePwd(modal, QStringLiteral("O'Neil"), 0, "p", "x'y", "x'y"), 1);
  EXPECT_EQ(plainPwd(QStringLiteral("O'Neil")), QStringLiteral("x'y"));
  EXPECT_EQ(plainPwd(QStringLiteral("O")), QStringLiteral("q"));
}

TEST_F(PwdDialogsTest, AnUnknownUserIsNotReportedAsChanged) {
  ModalDriver modal;
  modal.answer(QStringLiteral("修改密码失败：用户nobody不存在。"), vbOK);
  // Mode 1 skips the old password, so the missing user is what stops the change. An SQL Update
  // that matches no row is not an error in itself.
  EXPECT_EQ(changePwd(modal, QStringLiteral("nobody"), 1, "", "a", "a"), 0);
  EXPECT_EQ(modal.shown().size(), 2u);  // the dialog and the failure
}

TEST_F(PwdDialogsTest, AFailedUpdateSaysSoAndKeepsTheOldPassword) {
  addUser(50, QStringLiteral("王五"), QStringLiteral("old1"));
  // The trigger fires only on updates of Pwd, so reading the row afterwards still works and shows
  // the value from before the attempt.
  exec(*gSys.DB, QStringLiteral("Create Trigger NoPwdChange Before Update Of Pwd On Sys_Users "
                                "Begin Select Raise(Abort, 'passwords are locked'); End"));
  ModalDriver modal;
  // Matched by its beginning only, because the database's own reason follows in the same message.
  modal.answer(QStringLiteral("修改密码失败："), vbOK, ModalDriver::Contains);
  EXPECT_EQ(changePwd(modal, QStringLiteral("王五"), 1, "", "new1", "new1"), 0);
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_TRUE(modal.shown().back().text.contains(QStringLiteral("passwords are locked")));
  EXPECT_EQ(plainPwd(QStringLiteral("王五")), QStringLiteral("old1"));
}

TEST_F(PwdDialogsTest, APasswordTheStoredFormCannotHoldIsRefusedWhenSet) {
  // The stored form is made of GBK bytes: these would come back with "?" in them.
  const QString refused[] = {QStringLiteral("ab😀"), QStringLiteral("한국"), QStringLiteral("naïve")};
  for (const QString& pwd : refused) {
    SCOPED_TRACE(pwd.toStdString());
    exec(*gSys.DB, QStringLiteral("Delete From Sys_Users Where ID=50"));
    addUser(50, QStringLiteral("王五"), QStringLiteral("old1"));
    ModalDriver modal;
    modal.answer(mdlString::UnstorablePwdText(), vbOK);
    EXPECT_EQ(changePwd(modal, QStringLiteral("王五"), 1, "", pwd, pwd), 0);
    EXPECT_EQ(plainPwd(QStringLiteral("王五")), QStringLiteral("old1"));

    // A second answer for the same text: the one above was for the change dialog, this one is for
    // the add dialog.
    modal.answer(mdlString::UnstorablePwdText(), vbOK);
    dlgAddUser dlg;
    EXPECT_EQ(runAddUser(modal, dlg, QStringLiteral("新人"), pwd, pwd), 2);
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Users Where Name='新人'"));
    EXPECT_EQ(rs->Value(0).toInt(), 0);
  }
  // Chinese text and the euro sign are GBK: stored and given back as typed.
  ModalDriver modal;
  // The last round of the loop left the user with old1, so this change starts from a known row.
  modal.answer(kSuccess, vbOK);
  EXPECT_EQ(changePwd(modal, QStringLiteral("王五"), 1, "", QStringLiteral("密码€1"), QStringLiteral("密码€1")), 1);
  EXPECT_EQ(plainPwd(QStringLiteral("王五")), QStringLiteral("密码€1"));
}

TEST_F(PwdDialogsTest, AddUserStoresTheScrambledPasswordUnderTheParentWithANewID) {
  ModalDriver modal;
  dlgAddUser dlg;
  dlg.Init(7);
  // Name and passwords are trimmed before use: " 秘密1" and "秘密1 " count as equal, and the name
  // loses its outer blanks but keeps its quote.
  EXPECT_EQ(runAddUser(modal, dlg, QStringLiteral("  张'三 "), QStringLiteral(" 秘密1"), QStringLiteral("秘密1 ")), 1);
  EXPECT_EQ(dlg.mstrUserName, QStringLiteral("张'三"));
  EXPECT_EQ(dlg.mlngGrade, 0);
  // The quote is doubled by hand, so this lookup does not rely on SqlStr, which the other helpers
  // use.
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID, ParentID From Sys_Users Where Name ='张''三'"));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(rs->Value(0).toInt(), dlg.mlngUserID);
  EXPECT_EQ(rs->Value(1).toInt(), 7);
  EXPECT_GT(dlg.mlngUserID, 1);
  EXPECT_EQ(plainPwd(QStringLiteral("张'三")), QStringLiteral("秘密1"));

  // An empty password is allowed and stored empty; the next user gets the next ID.
  dlgAddUser second;
  EXPECT_EQ(runAddUser(modal, second, QStringLiteral("李四"), QString(), QString()), 1);
  EXPECT_EQ(second.mlngUserID, dlg.mlngUserID + 1);
  EXPECT_TRUE(storedPwd(QStringLiteral("李四")).toString().isEmpty());
}

TEST_F(PwdDialogsTest, AddUserRefusesAnExistingNameAndADifferingConfirmation) {
  struct Case {
    const char* what;
    QString name, pwd, check, message;
  };
  const QList<Case> cases = {
      {"same name with blanks", " Admin ", "", "", "用户名Admin已经存在，请重新输入！"},
      {"same name in another case", "ADMIN", "", "", "用户名ADMIN已经存在，请重新输入！"},
      {"confirmation differs", "新人", "a", "b", kMismatch},
      {"empty name", "   ", "", "", "用户名不能为空，请输入用户名！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModalDriver modal;
    modal.answer(c.message, vbOK);
    dlgAddUser dlg;
    EXPECT_EQ(runAddUser(modal, dlg, c.name, c.pwd, c.check), 2);
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Users"));
    // The data file starts with a single user, so a count of 1 means the refused entry left no row
    // behind.
    EXPECT_EQ(rs->Value(0).toInt(), 1);
  }
}

TEST_F(PwdDialogsTest, UserListAddsDeletesAndAsksForASelection) {
  // This row fills UserName and Grade and leaves Name unset, unlike addUser; the list is expected
  // to show it by its UserName.
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_Users (ID, UserName, Grade) Values (70, 'old', 1)"));
  ModalDriver modal;
  dlgUserSet dlg;
  dlg.Init(gSys.DB);
  modal.answer(QStringLiteral("请选中删除的用户！"), vbOK);
  modal.answer(QStringLiteral("还未选择用户，请选择用户！"), vbOK);
  // Runs nested inside the dlgUserSet handler below, when that one clicks cmdAddUser, so it has to
  // be registered before the list is shown.
  modal.answerDialog(QStringLiteral("dlgAddUser"), [](QDialog* d) {
    auto* a = static_cast<dlgAddUser*>(d);
    a->txtUserName->setText(QStringLiteral("新人"));
    a->cmdOK->click();
    return d->result();
  });
  modal.answerDialog(QStringLiteral("dlgUserSet"), [](QDialog* d) {
    auto* u = static_cast<dlgUserSet*>(d);
    FlexGrid* g = u->grdUser;
    const int oldRow = g->Rows() - 1;
    EXPECT_EQ(g->TextMatrix(oldRow, 1), QStringLiteral("old"));
    EXPECT_EQ(g->TextMatrix(oldRow, 2), QStringLiteral("1"));
    // Row 0 counts as no selection, so the next two clicks bring up the two messages answered
    // above, in that order.
    g->SetRow(0);
    u->cmdDelUser->click();
    u->cmdEditPwd->click();
    u->cmdAddUser->click();
    EXPECT_EQ(g->TextMatrix(g->Rows() - 1, 1), QStringLiteral("新人"));
    EXPECT_EQ(g->TextMatrix(g->Rows() - 1, 2), QStringLiteral("0"));
    const int rows = g->Rows();
    // The added user is stored by Name, not UserName: deleting it finds no row, so the list
    // keeps it rather than showing a deletion that did not happen.
    g->SetRow(rows - 1);
    u->cmdDelUser->click();
    EXPECT_EQ(g->Rows(), rows);
    // The index is still valid, since the added user went in below this row. If oldRow is 2, the
    // new user is row 3 and rows is 4; deleting row 2 leaves 3.
    g->SetRow(oldRow);
    u->cmdDelUser->click();
    EXPECT_EQ(g->Rows(), rows - 1);
    u->cmdCancel->click();
    return d->result();
  });
  ShowModal(&dlg);
  // The grid alone does not prove a deletion, so both outcomes are read back from the table: the
  // old row is gone and the added one is still there.
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Users Where ID=70"));
  EXPECT_EQ(rs->Value(0).toInt(), 0);
  rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Users Where Name='新人'"));
  EXPECT_EQ(rs->Value(0).toInt(), 1);
}
