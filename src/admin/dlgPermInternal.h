#pragma once
// Helpers shared by the files of the rights window.
#include <QString>
#include <functional>

#include "platform/db/Recordset.h"

class DataLink;
class dlgPerm;
class QTreeWidget;

namespace perm_detail {
// The rows of the query; raises VbError with the engine's message when it cannot be read.
RecordsetPtr OpenOrRaise(DataLink& db, const QString& sql);
void ExecOrRaise(DataLink& db, const QString& sql);
QString TextOf(const QVariant& v);
// Gives every node of the tree a check box (the loaders add plain nodes).
void MakeCheckable(QTreeWidget* tv);
// Group-rights mode shows only the user tree, the group tree and the selection toolbar.
void ShrinkForGroupSet(dlgPerm* dlg, bool shrink);
// True when the user may open the rights window (view on 1073 and 1249 in the tables).
bool IsAdministrator(qint32 userId);
// The message of the guard that keeps one administrator.
QString LastAdministratorText();
// True when some user of Sys_Users is an administrator by the tables.
bool AnyAdministrator(DataLink& db);
// Runs `change` (statements that raise on failure) in one transaction and commits it; when the
// change would leave no administrator where there was one, shows the guard's message, rolls
// it back and returns false.
bool CommitKeepingAnAdministrator(DataLink& db, const QString& source, const std::function<void()>& change);
}  // namespace perm_detail
