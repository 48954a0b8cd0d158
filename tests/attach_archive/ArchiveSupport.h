#pragma once
// The folder import dialog set up as a test needs it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>

#include "attach/dlgDAImp.h"
#include "attach/dlgFtpUpLoadStore.h"
#include "support/ModalDriver.h"

// One category, "学历学位" kept in table, and that category chosen.
inline void ChooseImportCategory(dlgDAImp& dlg, const QString& table) {
  dlg.mCats = {{QStringLiteral("学历学位"), table}};
  dlg.cmbType->addItem(QStringLiteral("学历学位"), 0);
  dlg.cmbType->setCurrentIndex(0);
}

// Imports src into table through the dialog, into the folder dst or, when dst is empty, onto
// the FTP server; the closing message is answered.
inline void RunFolderImport(dlgDAImp& dlg, const QString& table, const QString& src, const QString& dst,
                            ModalDriver& modal) {
  ChooseImportCategory(dlg, table);
  dlg.chkUseFTP->setChecked(dst.isEmpty());
  dlg.txtSrcFolder[0]->setText(src);
  if (!dst.isEmpty()) dlg.txtSrcFolder[1]->setText(dst);
  modal.answer(QStringLiteral("导入完毕"), vbOK);
  dlg.cmdOk_Click();
}

// Dates the file back past the age at which an upload's ".part" file counts as cut off.
inline bool MakePartStale(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) &&
         f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * material::kStalePartSeconds),
                       QFileDevice::FileModificationTime);
}
