#pragma once
// The user's data-group rights as SQL conditions, the warehouses the user may see, a second
// user's name and password check, and the rights item of a bill kind.
#include <QString>
#include <QtGlobal>

namespace mdlSystem {

// Warehouse names the user may see, each quoted as an SQL literal, joined by ","; "" when all
// warehouses are allowed. Set at login by GetUserCKList.
QString& gUserCKList();

// The condition that keeps only the groups of strTableName the user may see:
// strFieldName " In (<ids>,0)", or "" for no restriction. In the department tables a user
// refused operation 5 of item 1811 sees only his own department (with its parents when
// lngWithParents is 1). lngSoftID 0 means the running module; lngMsgID has no effect.
// Errors are raised to the caller.
QString GetGroupFilterSql(const QString& strTableName, const QString& strFieldName,
                          qint32 lngSoftID, qint32 lngMsgID, qint32 lngWithParents);

// "billman = '<user>'" when the user is refused operation 5 of lngMsgID, else "".
QString GetBillManFilter(qint32 lngGridType, qint32 lngMsgID);

// Fills gUserCKList from the user's warehouse rights; returns "".
QString GetUserCKList();

// True when a user strName exists and strPwd is his password; otherwise the warning is shown
// and false. When lngMsgID is not 0, blnOperOK receives whether that user holds lngOper of it.
bool CheckUserPwd(const QString& strName, const QString& strPwd, qint32 lngMsgID, qint32 lngOper,
                  bool& blnOperOK);

// The rights item of a bill kind, 0 for a kind without one.
qint32 GetOrderTypeMsgID(qint32 lngOrderType);

}  // namespace mdlSystem
