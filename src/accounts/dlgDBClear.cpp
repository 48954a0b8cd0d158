/*
 * Lets an administrator tick groups of tables and empties them together. ShowDBClear passes the
 * connection through Init, then LoadForm checks the rights and reads the groups; the window is
 * shown only if that succeeds. Row i of the list stands for entries_[i], so both must be filled in
 * the same order. The clearing runs in one transaction, which an error raised in DeleteArrTable
 * keeps from being committed.
 */
#include "accounts/dlgDBClear.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"


dlgDBClear::dlgDBClear(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDBClear"));
  setWindowTitle(QStringLiteral("数据清除"));
  lstTable = new QListWidget(this);
  lstTable->setObjectName(QStringLiteral("lstTable"));
  cmdOK = new QPushButton(QStringLiteral("清  除"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("关  闭"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(lstTable);
  outer->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void dlgDBClear::Init(std::shared_ptr<DataLink> db) { db_ = std::move(db); }

QList<QPair<QString, QString>> dlgDBClear::ParseTableList(const QString& tableList) {
  QList<QPair<QString, QString>> entries;
  const QStringList pieces = tableList.split(QLatin1Char(';'));
  // Stops before the last piece, which is the text after the final ";". "A:T1|T2;B:T3;" splits
  // into three pieces, the last one empty, and gives the entries (A, T1|T2) and (B, T3).
  for (int i = 0; i + 1 < pieces.size(); ++i) {
    const QString& piece = pieces[i];
    const int colon = piece.indexOf(QLatin1Char(':'));
    if (colon < 0)
      entries.append({QString(), piece});
    else
      entries.append({piece.left(colon), piece.mid(colon + 1)});
  }
  return entries;
}

bool dlgDBClear::LoadForm() {
  // Failing either of the two checks is enough to be refused.
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    MsgBox(mdlRights::AdminOnlyText(), vbExclamation);
    return false;
  }
  entries_.clear();
  lstTable->clear();
  QString tableList;
  // Without a system database or a matching row, tableList stays empty and the window opens with
  // an empty list.
  ResumeNext([&] {
    if (!gDbSys) return;
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From SoftParm Where SoftID=") + QString::number(gSoftID));
    if (rs && !rs->Eof()) tableList = rs->Value(QStringLiteral("TableList")).toString();
  });
  entries_ = ParseTableList(tableList);
  for (const auto& entry : entries_) {
    auto* item = new QListWidgetItem(entry.first, lstTable);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Rows start unticked, so nothing is cleared that the user did not choose.
    item->setCheckState(Qt::Unchecked);
  }
  mdlReg::RestoreFormPosition(this, false);
  return true;
}

void dlgDBClear::DeleteArrTable(const QString& strTable) {
  for (const QString& name : strTable.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    // ExecuteEx reports failure by returning false. Turning that into a raised error stops the
    // loop; otherwise the remaining tables would be processed and the transaction committed.
    if (!db_->ExecuteEx(name, 600))
      RaiseError(VbErr::AdoBadArgument, db_->LastError(), QStringLiteral("dlgDBClear"));
  }
}

bool dlgDBClear::cmdOK_Click() {
  if (MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
             vbOKCancel | vbQuestion) != vbOK)
    return false;
  if (!db_) return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString failure;
  // All ticked groups are emptied together or not at all: a table that cannot be emptied
  // rolls every group back, and the user is told instead of being shown a success.
  const bool ran = ErrorTrap(QStringLiteral("dlgDBClear"), QStringLiteral("cmdOK_Click"), [&] {
    // The scope lives inside the trapped block, so an error in any step leaves it before
    // CommitOrRaise is reached.
    TransScope t(*db_);
    t.RaiseIfNotActive(QStringLiteral("dlgDBClear"));
    for (int i = 0; i < lstTable->count() && i < entries_.size(); ++i) {
      if (lstTable->item(i)->checkState() != Qt::Checked) continue;
      DeleteArrTable(entries_[i].second);
      // Written on the same connection within the transaction, one log entry for every ticked
      // group.
      mdlDoc::AddLogInfoEx(*db_, QStringLiteral("数据清理"), QStringLiteral("数据清理"), QStringLiteral("删除"), false);
    }
    t.CommitOrRaise(QStringLiteral("dlgDBClear"));
  });
  // The error text is taken right after the block, before the connection is used for anything
  // else.
  if (!ran) failure = db_->LastError();
  // Restored on both outcomes and before the message boxes, which would otherwise appear under the
  // wait cursor.
  QGuiApplication::restoreOverrideCursor();
  if (!ran) {
    MsgBox(QStringLiteral("清除数据失败！") + (failure.isEmpty() ? QString() : QStringLiteral("\n") + failure),
           vbExclamation);
    return false;
  }
  MsgBox(QStringLiteral("清除数据成功！"), vbInformation);
  return true;
}

void dlgDBClear::done(int r) {
  mdlReg::SaveFormPosition(this);
  QDialog::done(r);
}

namespace mdlAccounts {
void ShowDBClear(QWidget* owner) {
  // A local object, so the window lives until ShowModal returns or is dropped at once when
  // LoadForm refuses.
  dlgDBClear dlg(owner);
  dlg.Init(gSys.DB);
  if (!dlg.LoadForm()) return;
  ShowModal(&dlg);
}
}  // namespace mdlAccounts
