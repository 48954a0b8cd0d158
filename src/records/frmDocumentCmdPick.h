#pragma once
// What a window implements to receive the choices of a record window opened as its chooser.
// A caller implements only the forms it takes; a record window hands a choice to the first of
// these the caller implements and to nothing else. Ordinary choices go to the caller's
// SetControlText (IControlTextReceiver, records/dlgTree.h).
#include <QString>
#include <QtGlobal>

// A technician chosen in the technician list (the bill window's venue lines).
class ITechnicianPickReceiver {
 public:
  virtual ~ITechnicianPickReceiver() = default;
  virtual void InsertMtlEx(const QString& code, const QString& name, const QString& orderNo) = 0;
};

// A room chosen in the room list.
class IRoomPickReceiver {
 public:
  virtual ~IRoomPickReceiver() = default;
  virtual void InsertMtlEx(const QString& code, const QString& name) = 0;
};

// A group chosen in a record window's group tree, for the open record input dialog: the group's
// ID, its name and the group table it belongs to.
class IGroupPickReceiver {
 public:
  virtual ~IGroupPickReceiver() = default;
  virtual void SetSelGroup(qint32 lID, const QString& sText, const QString& strTable) = 0;
};
