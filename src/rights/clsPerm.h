#pragma once
// One right of one rights owner on one rights item.
#include <QString>

class clsPerm {
 public:
  qint32 UserID = 0;     // the rights owner
  qint32 PermID = 0;     // not filled by this system
  QString UserName;      // not filled by this system
  QString RoleID;        // Sys_Roles.ID of the item as text (empty on report and data-group entries)
  QString RoleName;      // not filled by this system
  QString PermString;    // one character per operation ("A" allowed), or "|id|id|" for reports
  QString PermStringEx;  // not filled by this system
  qint32 MsgID = 0;      // the rights item number

  // Owner, "K", item: 3K1073.
  QString key() const;
  // True when the character at 1-based position lOper is "A"; beyond the end is false.
  // A position below 1 raises VB error 5 (invalid procedure call).
  bool IsValidOper(int lOper) const;
  // True when "|" + id + "|" occurs in PermString.
  bool IsValidRpt(int rptId) const;
  // IsValidOper for the operation named by the key's last character ("...4" asks position 4).
  bool IsValidOperByKey(const QString& strOper) const;
};
