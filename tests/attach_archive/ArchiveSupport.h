#pragma once
// The folder import dialog set up as a test needs it.
#include <QComboBox>

#include "attach/dlgDAImp.h"

// One category, "学历学位" kept in table, and that category chosen.
inline void ChooseImportCategory(dlgDAImp& dlg, const QString& table) {
  dlg.mCats = {{QStringLiteral("学历学位"), table}};
  dlg.cmbType->addItem(QStringLiteral("学历学位"), 0);
  dlg.cmbType->setCurrentIndex(0);
}
