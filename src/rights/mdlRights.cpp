/*
 * Works out what a user may do from the item defaults in Sys_Roles and the owner's own rows in
 * Sys_Permission. LoadUserPermission fills a dictionary keyed by owner and item: defaults first,
 * then the owner's rows over them, then the report entry and the warehouse list. IsNotValidOper
 * and IsValidRptPerm answer from that dictionary, while IsUserValidOper and GetPermString query
 * the database. PermHold lets repeated row lookups share one result, and RightsChanged makes such
 * remembered rows stale.
 */
#include "rights/mdlRights.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <cmath>
#include <memory>
#include <optional>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

namespace mdlRights {

namespace {

// Source text of the loaders' error-log records.
const QString kRightsSource = QStringLiteral("mdlSystem");

// A function-local static is built on first use, so the order in which source files are
// initialised does not matter.
PermDict& permDict() {
  static PermDict dict;
  return dict;
}

// A column read as a whole number: its leading number, 0 for Null, empty or no number.
qint32 numberOf(const QVariant& v) {
  if (v.isNull()) return 0;
  const double d = vb::Val(v);
  // Values beyond the 32-bit range become 0 before the cast: 3000000000 gives 0, while 2.5 is
  // rounded to 3.
  if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) return 0;
  return qint32(std::llround(d));
}

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

DataLink& currentDb() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  return *gSys.DB;
}

// A query the loaders cannot do without: a failure becomes the error their trap records.
RecordsetPtr openOrRaise(const QString& sql) { return OpenRsOrRaise(currentDb(), sql); }

// A query whose failure counts as "no row".
RecordsetPtr openQuiet(const QString& sql) {
  // Null covers both a missing connection and a query that gave no recordset, so callers test the
  // pointer before the row count.
  if (!gSys.DB) return nullptr;
  return gSys.DB->OpenRs(sql);
}

// The module's root folders as SQL list text. The list comes from the configuration; anything
// but whole numbers in it is refused rather than put into the statement.
QString rootFolderList() {
  const QString list = gSoft.RoleStrIndex.trimmed();
  if (list.isEmpty()) return QString();
  QStringList ids;
  // Each part is parsed and written back as a number: "1, 2" becomes "1,2". An empty part, as in
  // "1,,2", does not parse and raises the error.
  for (const QString& part : list.split(QLatin1Char(','))) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (!ok) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid rights root list: ") + list);
    ids << QString::number(id);
  }
  return ids.join(QLatin1Char(','));
}

QString ownerText() { return QString::number(gSys.PermUserID); }

// Walks one level of the tree. A row with a code is an item and gets a dictionary entry; a row
// without a code but with an ID is a folder and is passed to enterFolder. Rows with neither are
// skipped.
void addDefaultEntries(const RecordsetPtr& rs, void (*enterFolder)(qint32)) {
  while (!rs->Eof()) {
    const qint32 code = numberOf(rs->Value(QStringLiteral("Code")));
    const qint32 id = numberOf(rs->Value(QStringLiteral("ID")));
    if (code != 0) {
      clsPerm perm;
      perm.UserID = gSys.PermUserID;
      perm.PermString = textOf(rs->Value(QStringLiteral("PermString")));
      // RoleID keeps the ID of the Sys_Roles row, while MsgID holds its Code, the number that the
      // checks ask for.
      perm.RoleID = QString::number(id);
      perm.MsgID = code;
      // The first item read keeps the entry.
      const QString k = perm.key();
      if (!permDict().contains(k)) permDict().insert(k, perm);
    } else if (id != 0) {
      enterFolder(id);
    }
    rs->MoveNext();
  }
}

// Recurses through addDefaultEntries, which calls back here for each subfolder; every level has
// its own trap.
void rolesUnder(qint32 parentId) {
  ErrorTrap(kRightsSource, QStringLiteral("InitUserRolesByParent"), [&] {
    RecordsetPtr rs = openOrRaise(QStringLiteral(" SELECT R.*") +
                                  QStringLiteral(" FROM Sys_Roles As R ") +
                                  QStringLiteral(" Where R.ParentID =") + QString::number(parentId));
    addDefaultEntries(rs, &rolesUnder);
  });
}

void permissionsUnder(qint32 parentId) { InitUserPermission(parentId); }

// The base of a data-group rights table (k / 10 + 1) x 100000.
struct GroupBase {
  // Entries with fewer than four names leave null pointers in the rest, which the search must
  // skip. Names are written in lower case because the search lowers the name it is given.
  const char* names[4];
  qint32 base;
};

const GroupBase kGroupBases[] = {
    {{"jxc_ck"}, 102000},
    {{"pub_cjgroup", "pub_cjb"}, 105000},
    {{"pub_vengroup", "pub_vender"}, 110000},
    {{"pub_cusgroup", "pub_customer"}, 120000},
    {{"sys_ugroup"}, 130000},
    {{"ht_group", "htb", "ht_gcb", "ht_gcgroup"}, 140000},
    {{"equip_group", "equipment"}, 150000},
    {{"rs_empgroup", "rs_employee"}, 170000},
    {{"hotel_group", "hotel"}, 310000},
    {{"cy_group", "cy_table"}, 320000},
    {{"ht_filegroup"}, 330000},
    {{"rs_dagroup", "rs_dab"}, 370000},
    {{"oa_flowgroup"}, 380000},
    {{"yl_spgroup", "yl_sp"}, 2740000},
};

const QString kDenialTail =
    QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// The owner's PermString for the role, none without a row (defined with PermHold below).
std::optional<QString> PermRow(qint32 ownerId, qint32 roleId);

}  // namespace

// ---- the dictionary ------------------------------------------------------------------------

PermDict& UserPermDict() { return permDict(); }

// Empties the dictionary and the warehouse list and also starts a new generation, so rows
// remembered under a live PermHold are not used afterwards.
void ResetRights() {
  RightsChanged();
  permDict().clear();
  mdlSystem::gUserCKList().clear();
}

// ---- loading -------------------------------------------------------------------------------

qint32 GetPermUserID(qint32 userId, qint32& IsTemp, QString& AuthName) {
  // The user owns his own rights unless a lookup below finds another owner. The early returns
  // leave IsTemp and AuthName as the caller set them.
  qint32 result = userId;
  // Older data files have no owner columns.
  if (gSys.DBVer <= 13) return result;
  const QString id = QString::number(userId);
  // With permission groups in use, the owner is the group in PermID. IsTemp is not read on this
  // path.
  if (gSys.UsePermGroup != 0) {
    RecordsetPtr rs = openQuiet(
        QStringLiteral("SELECT S.PermID,  U.Name AS UserAuthName") +
        QStringLiteral("   FROM Sys_Users AS S LEFT JOIN Sys_PermGroup AS U ON S.PermID = U.ID Where S.ID=") + id);
    if (!rs || rs->RecordCount() < 1) return result;
    const qint32 permId = numberOf(rs->Value(QStringLiteral("PermID")));
    if (permId == 0) return result;
    AuthName = textOf(rs->Value(QStringLiteral("UserAuthName")));
    return permId;
  }
  RecordsetPtr rs = openQuiet(
      QStringLiteral("SELECT S.IsTemp, S.ID, S.UserAuthID, U.Name AS UserAuthName") +
      QStringLiteral("   FROM Sys_Users AS S LEFT JOIN Sys_Users AS U ON S.UserAuthID = U.ID Where S.ID=") + id);
  if (!rs || rs->RecordCount() < 1) return result;
  const qint32 authId = numberOf(rs->Value(QStringLiteral("UserAuthID")));
  // A user can borrow the rights of another: user 12 with UserAuthID 5 is checked under owner 5. A
  // 0 means that he uses his own.
  if (authId != 0) {
    result = authId;
    AuthName = textOf(rs->Value(QStringLiteral("UserAuthName")));
  }
  IsTemp = numberOf(rs->Value(QStringLiteral("IsTemp")));
  return result;
}

qint32 GetPermUserID(qint32 userId) {
  qint32 isTemp = 0;
  QString authName;
  return GetPermUserID(userId, isTemp, authName);
}

// The order of steps matters. PermUserID comes first because it is part of each dictionary key,
// and InitUserRoles must precede InitUserPermission, which only changes entries that already
// exist.
void LoadUserPermission(int lngParentID) {
  RightsChanged();
  permDict().clear();
  gSys.PermUserID = GetPermUserID(gSys.UserID);
  InitUserRoles();
  InitUserPermission(lngParentID);
  InitUserRptPerm();
  GetUserCKList();
}

void InitUserRoles() {
  ErrorTrap(kRightsSource, QStringLiteral("InitUserRoles"), [&] {
    QString sql = QStringLiteral(" SELECT R.*") + QStringLiteral(" FROM Sys_Roles As R ");
    const QString roots = rootFolderList();
    // Without configured roots the query returns the whole table, so items inside folders are met
    // again when their folder is entered; the entry stored first stays.
    if (!roots.isEmpty()) sql += QStringLiteral(" Where R.ParentID In ( ") + roots + QStringLiteral(")");
    RecordsetPtr rs = openOrRaise(sql);
    addDefaultEntries(rs, &rolesUnder);
  });
}

void InitUserRolesByParent(qint32 parentId) { rolesUnder(parentId); }

void InitUserPermission(qint32 lngParentID) {
  ErrorTrap(kRightsSource, QStringLiteral("InitUserPermission"), [&] {
    QString sql =
        QStringLiteral(" SELECT R.ParentID,R.ID, R.Code, R.Name, P.PermString,P.RoleID,P.UserID ") +
        QStringLiteral(" FROM Sys_Roles AS R LEFT JOIN Sys_Permission AS P ON R.ID = P.RoleID ");
    // Parent 0 stands for the configured roots, or for the whole table when none are configured.
    if (lngParentID == 0) {
      const QString roots = rootFolderList();
      if (!roots.isEmpty()) sql += QStringLiteral(" Where R.ParentID In ( ") + roots + QStringLiteral(") ");
    } else {
      sql += QStringLiteral(" Where  R.ParentID = ") + QString::number(lngParentID);
    }
    RecordsetPtr rs = openOrRaise(sql);
    QList<qint32> folders;
    while (!rs->Eof()) {
      const qint32 code = numberOf(rs->Value(QStringLiteral("Code")));
      const qint32 id = numberOf(rs->Value(QStringLiteral("ID")));
      if (code != 0) {
        // Owner 5 and code 1811 give the key "5K1811". The checks build it in the same way, so
        // this form and clsPerm::key have to agree.
        const QString k = ownerText() + QLatin1Char('K') + QString::number(code);
        const QVariant owner = rs->Value(QStringLiteral("UserID"));
        // A row without a Sys_Permission match (Null owner) never counts as the owner's row,
        // also when the owner's ID is 0.
        auto it = permDict().find(k);
        // The join returns the rows of all users, and only the current owner's may replace a
        // default. His row replaces it even when its PermString is Null, which leaves the entry
        // with empty text.
        if (it != permDict().end() && !owner.isNull() && numberOf(owner) == gSys.PermUserID)
          it->PermString = textOf(rs->Value(QStringLiteral("PermString")));
      } else if (id != 0 && !folders.contains(id)) {
        // The outer join lists a folder once per row pointing at it; entering it once is enough.
        folders << id;
      }
      rs->MoveNext();
    }
    // Subfolders are entered only after the loop has finished reading this level.
    for (qint32 folder : folders) permissionsUnder(folder);
  });
}

void InitUserRptPerm() {
  ErrorTrap(kRightsSource, QStringLiteral("InitUserRptPerm"), [&] {
    // Report rights sit under the module number plus 100000: module 82 uses 100082. IsValidRptPerm
    // looks for the same number.
    const qint32 msgId = gSoftID + 100000;
    RecordsetPtr rs = openOrRaise(QStringLiteral("Select * From Sys_Permission Where UserID=") + ownerText() +
                                  QStringLiteral(" And RoleID=") + QString::number(msgId));
    if (rs->RecordCount() < 1) return;
    clsPerm perm;
    perm.UserID = gSys.PermUserID;
    perm.MsgID = msgId;
    perm.PermString = textOf(rs->Value(QStringLiteral("PermString")));
    permDict().insert(perm.key(), perm);  // replaces an entry of the same key
  });
}

// Loads the row of any user's owner for a given base, going through PermRow so that a live
// PermHold can answer it. The entry carries that owner's ID, whereas the checks look under
// gSys.PermUserID.
void InitUserRptPerm(qint32 lngBase, qint32 lngUserID) {
  ErrorTrap(kRightsSource, QStringLiteral("InitUserRptPerm"), [&] {
    const qint32 owner = GetPermUserID(lngUserID);
    const qint32 msgId = lngBase + gSoftID;
    const std::optional<QString> row = PermRow(owner, msgId);
    // Without a row the dictionary stays as it was; an older entry is not removed.
    if (!row) return;
    clsPerm perm;
    perm.UserID = owner;
    perm.MsgID = msgId;
    perm.PermString = *row;
    permDict().insert(perm.key(), perm);
  });
}

// ---- checks --------------------------------------------------------------------------------

bool IsNotValidOper(qint32 msgId, int oper) {
  const auto it = permDict().constFind(ownerText() + QLatin1Char('K') + QString::number(msgId));
  // Items outside the module's rights tree are allowed.
  if (it == permDict().constEnd()) return false;
  return !it->IsValidOper(oper);
}

QString DenialText() {
  return QStringLiteral("用户") + gSys.UserName +
         QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
         kDenialTail;
}

QString AdminOnlyText() {
  return QStringLiteral(
      "您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

// True means refused and already reported, so the caller only has to stop.
bool IsNotValidOperMsg(qint32 msgId, int oper) {
  if (!IsNotValidOper(msgId, oper)) return false;
  MsgBox(DenialText(), vbOKOnly | vbExclamation);
  return true;
}

bool IsValidRptPerm(qint32 rptId) {
  const auto it = permDict().constFind(ownerText() + QLatin1Char('K') + QString::number(gSoftID + 100000));
  // A missing entry means refused here, the opposite of IsNotValidOper, where an unknown item is
  // allowed.
  const bool allowed = it != permDict().constEnd() && it->IsValidRpt(rptId);
  if (!allowed)
    MsgBox(QStringLiteral("用户") + gSys.UserName +
               QStringLiteral("没有对该报表查询的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
               kDenialTail,
           vbOKOnly | vbExclamation);
  return allowed;
}

// Queries the tables because the dictionary holds the rights loaded for the login, while userId
// may be somebody else. The answer starts as false and stays so when a query fails or the item
// does not exist.
bool IsUserValidOper(qint32 userId, qint32 msgId, int oper) {
  bool allowed = false;
  ResumeNext([&] {
    const qint32 owner = GetPermUserID(userId);
    RecordsetPtr rs = openQuiet(
        QStringLiteral("SELECT R.Code, R.Name, P.UserID, P.RoleID, P.PermString") +
        QStringLiteral("  FROM Sys_Roles AS R INNER JOIN Sys_Permission AS P ON R.ID = P.RoleID ") +
        QStringLiteral(" Where  UserID=") + QString::number(owner) + QStringLiteral(" and Code='") +
        QString::number(msgId) + QStringLiteral("'"));
    if (!rs) return;
    // What is in force for the owner, as the login and the rights window have it: his row for
    // the item, or without one the item's default.
    if (rs->RecordCount() < 1) {
      // A code can occur more than once in the tree, so the order decides which default is read:
      // the first by parent, then by order number.
      rs = openQuiet(QStringLiteral("SELECT PermString FROM Sys_Roles Where Code='") + QString::number(msgId) +
                     QStringLiteral("' Order By ParentID, OrderNo"));
      if (!rs || rs->RecordCount() < 1) return;
    }
    clsPerm perm;
    perm.PermString = textOf(rs->Value(QStringLiteral("PermString")));
    allowed = perm.IsValidOper(oper);
  });
  return allowed;
}

// The rows asked under the outermost PermHold alive, valid for one generation of the rights.
struct PermMemo {
  quint64 generation = 0;
  // The optional also records that no row exists, so a repeated question about a missing row needs
  // no second query.
  QHash<QPair<qint32, qint32>, std::optional<QString>> rows;  // (owner, role) -> PermString
};

namespace {

// Starts at 1, above the 0 of a fresh PermMemo, so a memo that has not been stamped never looks
// current.
quint64& rightsGeneration() {
  static quint64 generation = 1;
  return generation;
}

// Points at the memo of the outermost PermHold, or is null when none is alive. It does not own the
// memo.
PermMemo*& currentMemo() {
  static PermMemo* memo = nullptr;
  return memo;
}

// The owner's PermString for the role as the table holds it now; none without a row.
std::optional<QString> ReadPermRow(qint32 ownerId, qint32 roleId) {
  RecordsetPtr rs = openOrRaise(QStringLiteral("Select * From Sys_Permission Where UserID=") +
                                QString::number(ownerId) + QStringLiteral(" And RoleID=") +
                                QString::number(roleId));
  // No row and a row with empty text are different results here; GetPermString later treats them
  // alike.
  if (rs->RecordCount() < 1) return std::nullopt;
  return textOf(rs->Value(QStringLiteral("PermString")));
}

// ReadPermRow, answered from the operation's rows while a PermHold is alive.
std::optional<QString> PermRow(qint32 ownerId, qint32 roleId) {
  PermMemo* memo = currentMemo();
  if (!memo) return ReadPermRow(ownerId, roleId);
  // Rights changed since the rows were stored, so all of them are dropped and the memo continues
  // with the new generation.
  if (memo->generation != rightsGeneration()) {
    memo->rows.clear();
    memo->generation = rightsGeneration();
  }
  const auto it = memo->rows.constFind({ownerId, roleId});
  if (it != memo->rows.constEnd()) return *it;
  const std::optional<QString> row = ReadPermRow(ownerId, roleId);
  memo->rows.insert({ownerId, roleId}, row);
  return row;
}

}  // namespace

// Only the outermost hold creates a memo; a nested one finds it in place, leaves owned_ empty and
// shares it. The outermost hold must therefore outlive the nested ones.
PermHold::PermHold() {
  if (!currentMemo()) {
    owned_ = std::make_unique<PermMemo>();
    owned_->generation = rightsGeneration();
    currentMemo() = owned_.get();
  }
}
PermHold::~PermHold() {
  // The shared pointer is cleared in the body, before the member owned_ is destroyed, so it never
  // refers to a deleted memo. A nested hold owns nothing and leaves it alone.
  if (owned_) currentMemo() = nullptr;
}

// Has to follow a change to the rights rows made while a PermHold is alive; otherwise PermRow goes
// on answering with the rows it remembers. The dictionary is not touched.
void RightsChanged() { ++rightsGeneration(); }

QString GetPermString(qint32 ownerId, qint32 roleId) {
  const QString text = PermRow(ownerId, roleId).value_or(QString());
  // No row and empty text both mean no restriction, expressed as "all", which GetGroupFilterSql
  // recognises.
  return text.isEmpty() ? QStringLiteral("all") : text;
}

QString GetPermGroupIDList(qint32 lngBase, qint32 softId) {
  if (lngBase == 0) return QString();
  // The row's number is the table's base plus the module: base 102000 in module 5 gives 102005.
  // Module 0 stands for the running one.
  const qint32 roleId = lngBase + (softId == 0 ? gSoftID : softId);
  QString text = GetPermString(gSys.PermUserID, roleId);
  // Stored lists are separated by bars. "|3|5|" becomes ",3,5," and, with one comma taken from
  // each end, "3,5"; "all" passes through unchanged.
  text.replace(QLatin1Char('|'), QLatin1Char(','));
  if (text.startsWith(QLatin1Char(','))) text.remove(0, 1);
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  return text;
}

// The comparison ignores case, so "JXC_CK" finds 102000. An unknown table gives 0, which
// GetPermGroupIDList turns into an empty list.
qint32 GetGroupPermMsgID(const QString& tableName) {
  const QString name = tableName.toLower();
  for (const GroupBase& g : kGroupBases)
    for (const char* n : g.names)
      if (n && name == QLatin1String(n)) return g.base;
  return 0;
}

qint32 GetPropPageMsgID(qint32 pageId, qint32 controlType, qint32 gridType) {
  // In these two modules each page has its own item: page 3 in module 82 gives 300 + 200000 + 82 =
  // 200382.
  if (gSoftID == 82 || gSoftID == 38) return pageId * 100 + 200000 + gSoftID;
  // These control types use the grid's item, the same number that GetGridMsgID returns; other
  // types have none and give 0.
  if (controlType == 5 || controlType == 6) return gridType + 10000;
  return 0;
}

qint32 GetGridMsgID(qint32 gridType) { return gridType + 10000; }

// Both items must allow operation 1; a refusal of either one is enough to fail.
bool AdminCheck() { return !IsNotValidOper(1073, 1) && !IsNotValidOper(1249, 1); }

// ---- warehouse list ------------------------------------------------------------------------

QString GetUserCKList() {
  // One list for the stock functions and the warehouse lookup list; a data file without
  // warehouses leaves it empty, quietly, as before.
  ResumeNext([] { mdlSystem::GetUserCKList(); });
  return QString();
}

// Returns a copy, so callers cannot change the shared list through it.
QString UserCKList() { return mdlSystem::gUserCKList(); }

}  // namespace mdlRights
