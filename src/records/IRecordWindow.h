#pragma once
// What the main window asks of a record window (object name "frmDocument"): its module, its
// rights item and approval state, and its command handler, to which the main window forwards
// the commands it does not finish itself. Kept below the main window so that the record window
// implements it without reaching up into the shell.
#include <QVariant>
#include <QtGlobal>

class IRecordWindow {
 public:
  virtual ~IRecordWindow() = default;
  virtual qint32 SoftID() const = 0;
  virtual qint32 GetMsgID() = 0;
  virtual qint32 GetAuthState() = 0;
  virtual void WinCmdMsg(qint32 iMsgID, const QVariant& wParam = QVariant(),
                         const QVariant& lParam = QVariant()) = 0;
};
