#pragma once
// What the record window's command handler knows of each command before it runs it: the rights
// it asks itself (the operations it calls ask further rights of their own), the part of the
// system the command needs, and the toolbar keys that stand for commands.
#include <QString>
#include <QtGlobal>

namespace DocCmd {

// The rights asked by the handler itself.
enum class Gate {
  None,
  // Execute (6) of the window's item, which becomes 1133 when it is 0; refused with the
  // command's own text.
  ExecuteOwnText,
  // The operation of item 1133 with the shared message (the operation called asks the
  // window's item itself).
  Item1133,
  // The operation of item 1133 with the shared message, then the same operation of the
  // window's item when it is not 0.
  Item1133ThenWindow,
  // View (1) of both administration items 1073 and 1249, refused with the command's own text.
  AdminTest,
};

struct Rule {
  Gate gate = Gate::None;
  int oper = 0;  // the operation asked
};

// The rights rule of a command ID (Gate::None for the commands that ask nothing here).
Rule RuleOf(qint32 cmdId);

// The execute refusal of batch edit and import; user is the logged-in user's name, caption the
// window's caption.
QString ExecuteRefusalText(qint32 cmdId, const QString& user, const QString& caption);
// The administrator test's refusal: the shared denial text, or the text of group deletion.
QString AdminRefusalText(qint32 cmdId);

// The part of the system a command hands its work to, when that part is not the record window
// itself or an operation every build has.
enum class Needs {
  Nothing,
  RecordDialog,  // the record input dialog
  Export,
  ExportColumn,
  Import,
  ImportTable,
  Statistics,
  Designer,
  PropTab,       // the property-tab commands
  PropCopy,
  DftPic,
  OpenFile,      // attachment files opened from a grid row
  Approval,      // batch approval
  ProjectPick,   // the project picker of the asset lists
};

Needs NeedsOf(qint32 cmdId);
// True when the part the command needs is in this build.
bool IsInstalled(Needs needs);
// A command the record window can carry out in this build (commands it ignores count as
// available: they do nothing on purpose).
inline bool IsAvailable(qint32 cmdId) { return IsInstalled(NeedsOf(cmdId)); }

// The main toolbar's keys (lower case) and drop-down menu keys: the part each needs.
Needs NeedsOfToolKey(const QString& key);
Needs NeedsOfMenuKey(const QString& key);

}  // namespace DocCmd
