#pragma once
// The list fillers the general input dialog fills its lists with: lists by a field's name
// (mdlSystem::LoadCmbList) and lists by a query (mdlControl::LoadComboListBySql). Both belong
// to the lookup lists, which sit above the dialogs and install them here at start-up.
#include <QString>
#include <QtGlobal>
#include <functional>

class DataLink;
class QComboBox;

namespace inputlists {

using FieldListLoader = std::function<void(QComboBox* cmb, const QString& field, bool clear, qint32 parm)>;
using SqlListLoader = std::function<void(QComboBox* cmb, DataLink* db, const QString& sql,
                                         const QString& textColumn, const QString& memoryKey,
                                         bool restore)>;

// Installs the two fillers (empty functions remove them). Without them the lists stay empty.
void SetListLoaders(FieldListLoader byField, SqlListLoader bySql);

// mdlSystem::LoadCmbList through the installed filler.
void LoadCmbList(QComboBox* cmb, const QString& field, bool clear, qint32 parm);
// mdlControl::LoadComboListBySql through the installed filler.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore);

}  // namespace inputlists
