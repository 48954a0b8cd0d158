/*
 * Turns the rights held by mdlRights into SQL conditions and answers a few related questions about
 * users and bill kinds. GetGroupFilterSql is the centre: it maps a table to its rights base,
 * fetches the permitted IDs and builds an In list, with a separate path for the department tables.
 * GetUserCKList uses it to fill the shared warehouse list. The current owner in gSys must be set
 * before these filters are asked, because mdlRights looks the rights up under that owner.
 */
#include "rights/mdlGroupFilter.h"

#include "system/SysDbRaise.h"

#include <QRegularExpression>
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace mdlSystem {

namespace groupfilter_detail {

// Gives 0 when CLng reports through ok that the number cannot be converted.
qint32 WholeNumber(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(vb::CStr(v)), &ok);
  return ok ? n : 0;
}

// The IDs of the parents of group id in table, nearest first, up to the top of the tree.
QStringList ParentIds(const QString& table, qint32 id) {
  QStringList ids;
  // Holds the visited IDs, starting with the group itself, so a ring such as 3 -> 5 -> 3 ends the
  // walk instead of repeating forever.
  QSet<qint32> seen{id};
  qint32 current = id;
  for (;;) {
    RecordsetPtr rs = OpenCurrentOrRaise(QStringLiteral("Select ParentID From ") + table +
                                  QStringLiteral(" Where ID=") + QString::number(current));
    if (rs->Eof()) break;
    const qint32 parent = WholeNumber(rs->Value(0));
    if (parent == 0 || seen.contains(parent)) break;
    // A parent ID that points at no row ends the walk and stays out of the list.
    RecordsetPtr exists = OpenCurrentOrRaise(QStringLiteral("Select ID From ") + table +
                                      QStringLiteral(" Where ID=") + QString::number(parent));
    if (exists->Eof()) break;
    ids << QString::number(parent);
    seen.insert(parent);
    current = parent;
  }
  return ids;
}

}  // namespace groupfilter_detail

// Returns a reference to one string, so GetUserCKList writes, and mdlRights::ResetRights clears,
// the same list that readers see.
QString& gUserCKList() {
  static QString list;
  return list;
}

QString GetGroupFilterSql(const QString& strTableName, const QString& strFieldName,
                          qint32 lngSoftID, qint32 /*lngMsgID*/, qint32 lngWithParents) {
  using namespace groupfilter_detail;
  // A table without a rights base gives 0, which leaves the list empty and this first part without
  // a restriction.
  const qint32 base = mdlRights::GetGroupPermMsgID(strTableName);
  const QString list = base == 0 ? QString() : mdlRights::GetPermGroupIDList(base, lngSoftID);
  QString r;
  if (!list.isEmpty() && list.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0) {
    // The list comes from the rights tables; only a list of numbers may enter SQL text.
    static const QRegularExpression kIdList(QStringLiteral("^-?\\d+(,-?\\d+)*$"));
    // A list "3,5" for field ID becomes "ID In (3,5,0)". Text that is not a list of whole numbers
    // restricts the result to ID 0 instead of lifting the restriction.
    r = kIdList.match(list).hasMatch() ? strFieldName + QStringLiteral(" In (") + list + QStringLiteral(",0)")
                                       : strFieldName + QStringLiteral(" In (0)");
  }
  const QString table = strTableName.toLower();
  // The table name is joined into the statements here and in ParentIds without quoting, which is
  // why IsPlainSqlName must accept it first.
  if ((table == QLatin1String("sys_ugroup") || table == QLatin1String("v_equipmentex")) &&
      mdlRights::IsNotValidOper(1811, 5) && IsPlainSqlName(strTableName)) {
    RecordsetPtr rs = OpenCurrentOrRaise(QStringLiteral("select * from ") + strTableName +
                                  QStringLiteral(" Where Name =") + SqlStr(gSys.DeptName));
    // A restriction already built from the rights tables takes precedence; the department is used
    // only when there is none.
    if (!rs->Eof() && r.isEmpty()) {
      const qint32 id = WholeNumber(rs->Value(QStringLiteral("ID")));
      QStringList ids;
      if (lngWithParents == 1) ids = ParentIds(strTableName, id);
      // Department 7 below 3, itself below 1, gives "3,1,7,0" with parents and "7,0" without.
      ids << QString::number(id);
      r = strFieldName + QStringLiteral(" In (") + ids.join(QLatin1Char(',')) + QStringLiteral(",0)");
    }
  }
  return r;
}

QString GetBillManFilter(qint32 /*lngGridType*/, qint32 lngMsgID) {
  // The answer comes from the loaded rights, where an item that has no entry counts as allowed and
  // so gives no condition.
  if (mdlRights::IsNotValidOper(lngMsgID, 5))
    return QStringLiteral("billman = ") + SqlStr(gSys.UserName);
  return QString();
}

QString GetUserCKList() {
  const QString r = GetGroupFilterSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0);
  QStringList names;
  // An empty condition means no restriction, so no names are read and the shared list becomes
  // empty.
  if (!r.isEmpty()) {
    RecordsetPtr rs = OpenCurrentOrRaise(QStringLiteral("Select * From JXC_CK where ") + r +
                                                      QStringLiteral("  Order By OrderNo"));
    for (; !rs->Eof(); rs->MoveNext()) names << SqlStr(vb::CStr(rs->Value(QStringLiteral("Name"))));
  }
  // Reached only when the queries succeeded; a raised error leaves the previous list in place.
  gUserCKList() = names.join(QLatin1Char(','));
  return QString();
}

bool CheckUserPwd(const QString& strName, const QString& strPwd, qint32 lngMsgID, qint32 lngOper,
                  bool& blnOperOK) {
  RecordsetPtr rs = OpenCurrentOrRaise(
      QStringLiteral("Select * From Sys_Users Where Name =") + SqlStr(strName) + QStringLiteral(" "));
  const QString warning =
      QStringLiteral("用户") + strName + QStringLiteral("不存在或者密码错误！请重新输入");
  // Eof is tested first because there is no row to read Pwd from otherwise. Both cases share one
  // warning, so it does not tell which of them applied.
  if (rs->Eof() || mdlString::DecodePwd(vb::CStr(rs->Value(QStringLiteral("Pwd")))) != strPwd) {
    MsgBox(warning, vbExclamation);
    return false;
  }
  // blnOperOK keeps the caller's value when no item is asked for or the password check failed. The
  // named user's rights are read from the database, as he need not be the one logged in.
  if (lngMsgID != 0)
    blnOperOK = mdlRights::IsUserValidOper(groupfilter_detail::WholeNumber(rs->Value(QStringLiteral("ID"))),
                                           lngMsgID, lngOper);
  return true;
}

// Several kinds can share an item: 3, 41 and 48 all give 1084.
qint32 GetOrderTypeMsgID(qint32 lngOrderType) {
  switch (lngOrderType) {
    case 1: return 1221;
    case 2: return 1083;
    case 3: case 41: case 48: return 1084;
    case 4: return 1605;
    case 9: return 1611;
    case 31: return 1381;
    case 33: return 1080;
    case 35: return 1079;
    case 36: return 1081;
    case 42: return 1086;
    case 43: return 1087;
    case 44: return 1089;
    case 45: return 1088;
    case 51: return 1090;
    case 52: return 1047;
    case 53: return 1091;
    case 54: return 1049;
    case 55: return 1051;
    case 56: return 1382;
    case 57: return 1094;
    case 58: return 1092;
    case 71: return 1082;
    case 81: return 1085;
    case 101: return 1612;
    case 2451: return 1602;
    case 4701: return 1420;
    case 4702: return 1423;
    case 4703: return 1425;
    case 4704: return 1424;
    default: return 0;
  }
}

}  // namespace mdlSystem
