/*
 * Forwards list filling to two process-wide functions kept in function-local statics, which are
 * therefore constructed on first use whatever the start-up order.
 */
#include "dialogs/dlgInputLists.h"

#include <utility>

namespace inputlists {

namespace {

FieldListLoader& ByField() {
  static FieldListLoader loader;
  return loader;
}

SqlListLoader& BySql() {
  static SqlListLoader loader;
  return loader;
}

}  // namespace

void SetListLoaders(FieldListLoader byField, SqlListLoader bySql) {
  ByField() = std::move(byField);
  BySql() = std::move(bySql);
}

void LoadCmbList(QComboBox* cmb, const QString& field, bool clear, qint32 parm) {
  // With no filler installed the combo is left untouched, even when clear is true.
  if (ByField()) ByField()(cmb, field, clear, parm);
}

void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore) {
  if (BySql()) BySql()(cmb, db, sql, textColumn, memoryKey, restore);
}

}  // namespace inputlists
