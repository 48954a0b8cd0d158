#pragma once
// Reminders: the plan states of the maintenance and inspection plans by the days left to their
// next date, and the marks of the reminder entries (AnlyList.IsTip = 1) whose query finds rows
// due now: the entry's own date condition with its reminder days, on the current data file.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QTreeWidget;

namespace mdlRpt {

// The marks: key the entry's ID followed by "K", value "*". They belong to the data file they
// were found on: opening another data file clears them.
QHash<QString, QString>& TipMarkDict();

// The plan state of a fixed-time plan due in d calendar days (negative: overdue).
qint32 PlanStateOfDays(qint64 d);

// Recomputes JHState of every active plan of the table ("Equip_WXJH" or "Equip_JYJH") by the
// local calendar days to DateN, then marks the plan statistics (root entry 38). False when it
// failed; the failure has been shown to the user and logged.
bool RefreshReminders(const QString& planTable);

// Walks the entries below parentId (the root level restricted to idList when parentId is 0 and
// the list is not empty) and marks each reminder entry whose query finds a due row. Entries
// whose query could not be run are listed in *failed (their names) and lose their marks.
void MarkTipEntries(qint32 parentId, const QString& idList, QStringList* failed = nullptr);

// Appends "[*]" to the tree nodes of the marked entries.
void ShowTipMarks(QTreeWidget* tree);

// Installs the main window's reminder entries (timer, command 1156, commands 1203 and 1204).
void InstallReminders();

}  // namespace mdlRpt
