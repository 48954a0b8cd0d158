/*
 * Shows the users in a grid and lets the caller add, delete or change the password of one. Init
 * supplies the connection before the first show, which triggers Form_Load once; that restores the
 * window position, prepares the grade column and calls LoadUsers. The button handlers then edit
 * the grid row by row instead of reading the table again. They find cells through the column keys
 * set in BuildControls, so those keys and the column order used by LoadUsers belong together.
 */
#include "rights/dlgUserSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/dlgAddUser.h"
#include "rights/dlgPwd.h"
#include "system/mdlReg.h"

namespace {

QString UserSetText(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }

}  // namespace

dlgUserSet::dlgUserSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgUserSet"));
  BuildControls();
  connect(cmdAddUser, &QPushButton::clicked, this, [this] { cmdAddUser_Click(); });
  connect(cmdEditPwd, &QPushButton::clicked, this, [this] { cmdEditPwd_Click(); });
  connect(cmdDelUser, &QPushButton::clicked, this, [this] { cmdDelUser_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The position is saved only if the dialog was ever shown, as only then was one restored.
// ResumeNext matters here because an exception leaving a destructor would end the program.
dlgUserSet::~dlgUserSet() {
  if (loaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
}

// Column 0 and row 0 are fixed: a narrow margin and the headings. Data starts at row 1, with the
// name in column 1 and the grade in column 2.
void dlgUserSet::BuildControls() {
  setWindowTitle(QStringLiteral("用户设置"));
  grdUser = new FlexGrid(this);
  grdUser->setObjectName(QStringLiteral("grdUser"));
  grdUser->SetCols(3);
  grdUser->SetFixedCols(1);
  grdUser->SetFixedRows(1);
  grdUser->SetColWidth(0, 300);
  grdUser->SetColKey(1, QStringLiteral("UserName"));
  grdUser->SetTextMatrix(0, 1, QStringLiteral("用户名"));
  grdUser->SetColWidth(1, 2160);
  grdUser->SetColKey(2, QStringLiteral("Grade"));
  grdUser->SetTextMatrix(0, 2, QStringLiteral("用户级别"));
  grdUser->SetColWidth(2, 2130);
  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  cmdAddUser = button("cmdAddUser", QStringLiteral("增加用户"));
  cmdEditPwd = button("cmdEditPwd", QStringLiteral("修改密码"));
  cmdDelUser = button("cmdDelUser", QStringLiteral("删除用户"));
  cmdCancel = button("cmdCancel", QStringLiteral("关闭"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdAddUser, cmdEditPwd, cmdDelUser, cmdCancel}) buttons->addWidget(b);
  buttons->addStretch();
  auto* main = new QHBoxLayout(this);
  main->addWidget(grdUser, 1);
  main->addLayout(buttons);
}

void dlgUserSet::Init(std::shared_ptr<DataLink> db) { gDbAdo = std::move(db); }

void dlgUserSet::setVisible(bool visible) {
  // Unlike a load on each show, this keeps the grid as it is when the dialog is hidden and shown
  // again.
  if (visible && !loaded_) Form_Load();
  QDialog::setVisible(visible);
}

void dlgUserSet::Form_Load() {
  // Set before the loading steps, so a failure in them does not cause a second load at the next
  // show.
  loaded_ = true;
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
  // The cells hold the grade as a number; this list pairs 0 and 1 with the captions to display.
  ResumeNext([&] { grdUser->SetColComboList(2, QStringLiteral("#0;超级用户|#1;浏览用户")); });
  grdUser->SetRows(grdUser->FixedRows());
  LoadUsers();
}

// Without a connection or a recordset the grid keeps just its heading row, and no message is
// shown. Rows are collected first and handed to the grid in one call.
void dlgUserSet::LoadUsers() {
  if (!gDbAdo) return;
  RecordsetPtr rs = gDbAdo->OpenRs(QStringLiteral("Select * From Sys_Users"));
  if (!rs) return;
  QList<QStringList> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    // The three entries follow the grid's columns: margin, name, grade.
    QStringList row{QString(), QString(), QString()};
    // A row whose columns cannot be read keeps empty cells and the list goes on.
    ResumeNext([&] { row[1] = UserSetText(rs->Value(QStringLiteral("UserName"))); });
    ResumeNext([&] { row[2] = UserSetText(rs->Value(QStringLiteral("Grade"))); });
    rows << row;
  }
  grdUser->AddRows(rows);
}

void dlgUserSet::cmdAddUser_Click() {
  dlgAddUser dlg(this);
  ShowModal(&dlg);
  if (dlg.ModalResult != 1) return;
  // Row indexes start at 0, so the old row count is the index of the new last row: with a heading
  // and three users, r is 4 and the grid grows to 5 rows.
  const int r = grdUser->Rows();
  grdUser->SetRows(r + 1);
  grdUser->SetTextMatrix(r, grdUser->ColIndex(QStringLiteral("UserName")), dlg.mstrUserName);
  grdUser->SetTextMatrix(r, grdUser->ColIndex(QStringLiteral("Grade")), QString::number(dlg.mlngGrade));
}

void dlgUserSet::cmdDelUser_Click() {
  const int row = grdUser->Row();
  // With one fixed row, a current row of 0 or below means that no user is selected.
  if (row < grdUser->FixedRows()) {
    MsgBox(QStringLiteral("请选中删除的用户！"), vbExclamation);
    return;
  }
  if (!gDbAdo) return;
  const QString name = grdUser->TextMatrix(row, grdUser->ColIndex(QStringLiteral("UserName")));
  // Count and delete share this condition, so the check looks at the same rows that the delete
  // would remove.
  const QString where = QStringLiteral(" Where UserName =") + SqlStr(name);
  // The row leaves the list only when a user was really deleted.
  RecordsetPtr rs = gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Sys_Users") + where);
  if (!rs || rs->Eof() || vb::Val(rs->Value(0)) < 1) return;
  rs->Close();
  if (gDbAdo->Execute(QStringLiteral("Delete From Sys_Users") + where)) grdUser->RemoveItem(row);
}

void dlgUserSet::cmdEditPwd_Click() {
  const int row = grdUser->Row();
  if (row < grdUser->FixedRows()) {
    MsgBox(QStringLiteral("还未选择用户，请选择用户！"), vbExclamation);
    return;
  }
  dlgPwd dlg(this);
  // Mode 0 makes dlgPwd ask for the old password. Its result is not read, since the grid shows
  // nothing that a password change would alter.
  dlg.Init(gDbAdo, grdUser->TextMatrix(row, grdUser->ColIndex(QStringLiteral("UserName"))), 0);
  ShowModal(&dlg);
}
