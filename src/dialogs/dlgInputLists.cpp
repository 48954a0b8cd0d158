#include "dialogs/dlgInputLists.h"

#include "fields/mdlComboFill.h"

namespace inputlists {

void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore) {
  mdlControl::LoadComboListBySql(cmb, db, sql, textColumn, memoryKey, restore);
}

}  // namespace inputlists
