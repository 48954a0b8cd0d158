#pragma once
// Rights of the logged-in user as tests set them.
#include <QString>
#include <initializer_list>

#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

// Puts the user's rights dictionary back as it was when it was made, when it goes: a test that
// refuses rights leaves them as it found them.
class RightsRestorer {
 public:
  RightsRestorer() : saved_(mdlRights::UserPermDict()) {}
  ~RightsRestorer() { mdlRights::UserPermDict() = saved_; }
  RightsRestorer(const RightsRestorer&) = delete;
  RightsRestorer& operator=(const RightsRestorer&) = delete;

 private:
  mdlRights::PermDict saved_;
};

// Refuses one operation (1-based position in the permission string) of a rights item to the
// logged-in user; every other operation of the item stays allowed.
inline void RefuseOper(int msgId, int oper) {
  clsPerm p;
  p.MsgID = msgId;
  p.PermString = QStringLiteral("AAAAAAAAAAA");
  p.PermString[oper - 1] = QLatin1Char('X');
  mdlRights::UserPermDict().insert(QStringLiteral("%1K%2").arg(gSys.PermUserID).arg(msgId), p);
}

// The same for several operations of one item at once.
inline void RefuseOpers(int msgId, std::initializer_list<int> opers) {
  for (int oper : opers) {
    const QString key = QStringLiteral("%1K%2").arg(gSys.PermUserID).arg(msgId);
    if (!mdlRights::UserPermDict().contains(key)) {
      RefuseOper(msgId, oper);
      continue;
    }
    mdlRights::UserPermDict()[key].PermString[oper - 1] = QLatin1Char('X');
  }
}

// The statistics window's user: Admin (user 1), allowed the report entries of the list
// ("|73|413|"), the personnel module's report rights item.
inline void AllowReports(const QString& entries) {
  gSoftID = 17;
  gSys.PermUserID = 1;
  gSys.UserName = QStringLiteral("Admin");
  clsPerm rpt;
  rpt.UserID = 1;
  rpt.MsgID = 100017;
  rpt.PermString = entries;
  mdlRights::UserPermDict().insert(QStringLiteral("1K100017"), rpt);
}
