#pragma once
// The user's rights: loading them at login into the process-wide dictionary and the checks
// every command asks before it runs.
//
// A rights string has one character per operation position: "A" allowed, anything else
// ("X" refused, "S" not applicable, or a position past the end) refused. Positions:
// 1 view, 2 add, 3 edit, 4 delete, 5 audit, 6 execute, 7 print, 9 the rights window's
// select-all box, 10 strict fields, 11 secret fields.
#include <QHash>
#include <QString>
#include <memory>

#include "rights/clsPerm.h"

// Operation positions of a rights string.
namespace PermOper {
inline constexpr int View = 1;
inline constexpr int Add = 2;
inline constexpr int Edit = 3;
inline constexpr int Delete = 4;
inline constexpr int Audit = 5;
inline constexpr int Execute = 6;
inline constexpr int Print = 7;
inline constexpr int SelectAll = 9;
inline constexpr int Strict = 10;
inline constexpr int Secret = 11;
}  // namespace PermOper

namespace mdlRights {

// ---- the dictionary ------------------------------------------------------------------------
// UserPermDict: key "<owner>K<MsgID>" -> right. Empty before the first login.
using PermDict = QHash<QString, clsPerm>;
PermDict& UserPermDict();
// Empties the dictionary and the cached warehouse list (tests, new login).
void ResetRights();

// ---- loading (at login and after the rights window saves) ---------------------------------
// Rebuilds UserPermDict and gSys.PermUserID for gSys.UserID. Callers pass 0.
void LoadUserPermission(int lngParentID = 0);
// The rights owner of a user: his permission group (permission-group mode), else the template
// user he borrows from, else himself. IsTemp / AuthName are set only where found.
qint32 GetPermUserID(qint32 userId, qint32& IsTemp, QString& AuthName);
qint32 GetPermUserID(qint32 userId);
void InitUserRoles();
void InitUserRolesByParent(qint32 parentId);
void InitUserPermission(qint32 lngParentID);
// The report-rights entry of the rights owner (RoleID gSoftID + 100000).
void InitUserRptPerm();
// One Sys_Permission row (RoleID lngBase + gSoftID) of lngUserID's rights owner into the
// dictionary, replacing an entry with the same key.
void InitUserRptPerm(qint32 lngBase, qint32 lngUserID);
// The same, under the name the record and partner windows use.
inline void InitUserRptPermEx(qint32 lngBase, qint32 lngUserID) { InitUserRptPerm(lngBase, lngUserID); }

// ---- checks --------------------------------------------------------------------------------
// True when the logged-in user is refused operation `oper` of item `msgId`. An item with no
// entry (not in the module's rights tree) is allowed. oper < 1 raises VB error 5.
bool IsNotValidOper(qint32 msgId, int oper);
// As IsNotValidOper; on a refusal it first shows the shared denial message.
bool IsNotValidOperMsg(qint32 msgId, int oper);
// The shared denial message text for the logged-in user.
QString DenialText();
// The text administration windows show when AdminCheck fails.
QString AdminOnlyText();
// True when the report is allowed; on a refusal it first shows the report denial message.
bool IsValidRptPerm(qint32 rptId);
// True when the user's rights owner holds the right according to the tables: his row for the
// item, or the item's default when he has none.
bool IsUserValidOper(qint32 userId, qint32 msgId, int oper);
// ---- rights read once per operation -------------------------------------------------------
// While a PermHold is alive (a window opening), GetPermString and InitUserRptPerm(base, user)
// ask each rights row once and answer it again from what they read; nested holds share the
// outermost one's rows. A hold never outlives the operation that made it.
// They are dropped when it ends, when the rights change in this program (RightsChanged) or
// when another user logs in, so a change made meanwhile elsewhere counts from the next
// operation on, as without a hold.
struct PermMemo;
class PermHold {
 public:
  PermHold();
  ~PermHold();
  PermHold(const PermHold&) = delete;
  PermHold& operator=(const PermHold&) = delete;

 private:
  std::unique_ptr<PermMemo> owned_;
};
// To be called after the rights rows or a user's rights owner are written: the rows kept by
// an operation in progress are read again on their next use.
void RightsChanged();
// The owner's Sys_Permission string for the RoleID, or "all" when none or empty.
QString GetPermString(qint32 ownerId, qint32 roleId);
// "" for base 0, "all" when every group is allowed, else the allowed group IDs joined by ",".
QString GetPermGroupIDList(qint32 lngBase, qint32 softId = 0);
// The data-group rights base of a group table (0 = no data-group rights).
qint32 GetGroupPermMsgID(const QString& tableName);
// The rights item of a property page (0 = none, always allowed): ID*100+200000+gSoftID in the
// modules 82 and 38; GridType+10000 for child-row grid (5) and attachment (6) pages.
qint32 GetPropPageMsgID(qint32 pageId, qint32 controlType, qint32 gridType);
template <class Prop>
qint32 GetPropPageMsgID(const Prop& prop) {
  return GetPropPageMsgID(prop.ID, prop.ControlType, prop.GridType);
}
// grid type + 10000.
qint32 GetGridMsgID(qint32 gridType);
// True when view is allowed on both 1073 and 1249.
bool AdminCheck();

// ---- warehouse list of the user's data-group rights ---------------------------------------
// Recomputes the list of warehouses (names of JXC_CK rows, quoted, comma-joined; empty when
// all are allowed) kept for the stock functions. Returns "" as its callers expect.
QString GetUserCKList();
// The list computed last.
QString UserCKList();

}  // namespace mdlRights
