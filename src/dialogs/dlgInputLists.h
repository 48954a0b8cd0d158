#pragma once
// The table-list filler the general input dialog fills its lists with (the field panel's,
// fields/mdlComboFill.h). Lists by field name come from mdlSystem::LoadCmbList
// (lists/mdlCmbList.h).
#include <QString>

class DataLink;
class QComboBox;

namespace inputlists {

// mdlControl::LoadComboListBySql (fields/mdlComboFill.h) under the name the dialogs use.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore);

}  // namespace inputlists
