// The record window's configuration: Init by module number (its SoftParm row), InitEx by a
// definition row, InitDBTbl (the DBTblList row of the grid type), and the small setters and
// getters callers use between configuration and load.
#include "records/frmDocument.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace {

// A configuration column as text (Null gives ""); a missing column leaves the member as it
// was, as a missing row does: the configuration steps skip what they cannot read.
void DocCfgText(const RecordsetPtr& rs, const char* column, QString& member) {
  const QString name = QString::fromLatin1(column);
  if (!rs || !rs->HasField(name)) return;
  const QVariant v = rs->Value(name);
  member = v.isNull() ? QString() : v.toString();
}

// A configuration number: the leading number of the column's text, rounded half to even.
void DocCfgNumber(const RecordsetPtr& rs, const char* column, qint32& member) {
  const QString name = QString::fromLatin1(column);
  if (!rs || !rs->HasField(name)) return;
  const QVariant v = rs->Value(name);
  member = vb::CLng(QVariant(vb::Val(v.isNull() ? QString() : v.toString())));
}

// The first row of a configuration query, or nullptr when it failed or found none.
RecordsetPtr DocCfgRow(const QString& sql) {
  if (!gDbSys) return nullptr;
  RecordsetPtr rs = gDbSys->OpenRs(sql, 2, 3, 3, 300);
  if (!rs || rs->RecordCount() < 1) return nullptr;
  rs->MoveFirst();
  return rs;
}

}  // namespace

void frmDocument::Init(qint32 lType, QWidget* frmP) {
  mlngSoftID = lType;
  mfrmParent = frmP;
  if (frmP) mlngGridType = lType + 10;
  if (mlngSoftID == 0) return;
  ResumeNext([&] {
    RecordsetPtr rs = DocCfgRow(QStringLiteral("select *  From SoftParm where SoftID= ") +
                                QString::number(mlngSoftID));
    if (!rs) return;
    DocCfgText(rs, "Caption", mstrCaption);
    DocCfgText(rs, "TableGroup", mstrTableGroup);
    DocCfgText(rs, "TableName", mstrTableName);
    DocCfgText(rs, "ViewName", mstrViewName);
    DocCfgText(rs, "ParentKey", mstrParentKey);
    DocCfgNumber(rs, "GridType", mlngGridType);
    DocCfgText(rs, "StrNavIndex", mstrStrNavIndex);
  });
  finishConfig(true);
}

void frmDocument::InitEx(qint32 lType, QString& strTable, QWidget* frmP) {
  mlngSoftID = lType;
  mfrmParent = frmP;
  if (frmP) mlngGridType = lType + 10;
  if (mlngSoftID == 0) return;
  if (strTable.isEmpty()) strTable = QStringLiteral("TypeList");
  const QString table = strTable;
  ResumeNext([&] {
    // The table name comes from the calling code, never from a user.
    RecordsetPtr rs = DocCfgRow(QStringLiteral("Select *  From ") + table +
                                QStringLiteral(" where ID= ") + QString::number(lType));
    if (!rs) return;
    DocCfgText(rs, "Name", mstrCaption);
    DocCfgText(rs, "TableGroup", mstrTableGroup);
    mstrDefTable = table;
    if (table == QLatin1String("DBTblList")) {
      DocCfgText(rs, "Caption", mstrCaption);
      DocCfgText(rs, "TGField", mstrParentKey);
      DocCfgText(rs, "tblName", mstrTableName);
      DocCfgText(rs, "TableView", mstrViewName);
      DocCfgText(rs, "TGField", mstrTGField);
    } else if (table == QLatin1String("OrderList")) {
      DocCfgNumber(rs, "OrderType", mlngOrderType);
      DocCfgText(rs, "Caption", mstrCaption);
      DocCfgText(rs, "TGField", mstrParentKey);
      DocCfgText(rs, "tblName", mstrTableName);
      DocCfgText(rs, "TableView", mstrViewName);
      DocCfgText(rs, "TGField", mstrTGField);
      DocCfgText(rs, "StrNavIndex", mstrStrNavIndex);
    } else {
      DocCfgText(rs, "ParentKey", mstrParentKey);
      DocCfgText(rs, "TableName", mstrTableName);
      DocCfgText(rs, "ViewName", mstrViewName);
    }
    DocCfgNumber(rs, "GridType", mlngGridType);
    DocCfgNumber(rs, "GridTypeG", mlngGridTypeG);
    DocCfgText(rs, "PropIDList", mstrPropIDList);
  });
  finishConfig(false);
}

// What both configurations set whatever their row held, then the grid type's DBTblList row.
void frmDocument::finishConfig(bool showNav) {
  mstrTabPropTable = QStringLiteral("TabPropInfo");
  mbShowNav = showNav;
  mbShowProp = true;
  mstrSqlCont.clear();
  mlngHideToolBar = 0;
  InitDBTbl();
}

void frmDocument::SetCaption(const QString& caption) { mstrCaption = caption; }

QVariant frmDocument::InitDBTbl() {
  mlngGridTypeDB = mlngGridType;
  if (gSys.CfgVer < 2) return QVariant();
  ResumeNext([&] {
    RecordsetPtr rs = DocCfgRow(QStringLiteral("select *  From DBTblList where GridType= ") +
                                QString::number(mlngGridType));
    if (!rs) return;
    DocCfgText(rs, "StrNavIndex", mstrStrNavIndex);
    DocCfgNumber(rs, "MsgID", mlngMsgID);
    DocCfgText(rs, "RptFileName", mstrRptFileName);
    DocCfgText(rs, "TGField", mstrTGField);
    DocCfgText(rs, "PropIDList", mstrPropIDList);
  });
  return QVariant();
}

QString frmDocument::GetTableGroup() const { return mstrTableGroup; }
qint32 frmDocument::GetGridTye() const { return mlngGridType; }
QString frmDocument::GetTableName() const { return mstrTableName; }

QString frmDocument::GetTablePropList() const {
  QString list;
  for (const clsProp* prop : mColProp) {
    const QString name = prop ? prop->TableName : QString();
    if (list.isEmpty())
      list = name;
    else
      list += QStringLiteral("|") + name;
  }
  return list;
}

void frmDocument::SetSqlCont(const QString& strCont) { mstrSqlCont = strCont; }
void frmDocument::SetGroupList(const QString& strGroupList) { mstrGroupList = strGroupList; }
void frmDocument::SetAuthState(qint32 lAuthState) { mlngAuthState = lAuthState; }
void frmDocument::SetAuthStateZH(qint32 lAuthStateZH) { mlngAuthStateZH = lAuthStateZH; }
void frmDocument::SetAuthAuthBatch(qint32 lAuthBatch) { mlngAuthBatch = lAuthBatch; }
void frmDocument::SetBrowState(qint32 lBrowState) { mlngBrowState = lBrowState; }
void frmDocument::SetSelState(qint32 lSelState) { mlngSelState = lSelState; }
void frmDocument::SetNeedAuth(qint32 lNeedAuth) { mlngNeedAuth = lNeedAuth; }
void frmDocument::SetHideToolBar(qint32 lHideToolBarTop) { mlngHideToolBar = lHideToolBarTop; }
void frmDocument::SetHideTreeGroup(qint32 lHideTreeGroup) { mlngHideTreeGroup = lHideTreeGroup; }
void frmDocument::SetShowSelObj(qint32 lHideTreeGroup) { mlngShowSelObj = lHideTreeGroup; }
qint32 frmDocument::GetShowSelObj() { return mlngShowSelObj; }
void frmDocument::SetPropID(qint32 lPropID) { mlngPropID = lPropID; }
void frmDocument::SetShowToolBar(qint32 lShowToolBarTop) { mlngShowToolBar = lShowToolBarTop; }
void frmDocument::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }
qint32 frmDocument::GetMsgID() { return mlngMsgID; }
qint32 frmDocument::GetAuthState() { return mlngAuthState; }
void frmDocument::SetShowProp(bool bShow) { mbShowProp = bShow; }
void frmDocument::SetShowNav(bool bShow) { mbShowNav = bShow; }
void frmDocument::SetShowTree(qint32 bShow) { mlngShowTree = bShow; }
void frmDocument::SetParm(const QString& sCaption) { mstrCaption = sCaption; }
void frmDocument::SetLoadAll(qint32 lLoadAll) { mlngLoadAll = lLoadAll; }
void frmDocument::SetMulInsert(qint32 lngIsMulInsert) { mlngMulInsert = lngIsMulInsert; }
void frmDocument::SetSoftID(qint32 lSoftID) { mlngSoftID = lSoftID; }
qint32 frmDocument::SoftID() const { return mlngSoftID; }
FlexGrid* frmDocument::GetActiveGrid() { return grdPage; }
