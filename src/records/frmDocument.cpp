// The record window's configuration: Init by module number (its SoftParm row), InitEx by a
// definition row, InitDBTbl (the DBTblList row of the grid type), and the small setters and
// getters callers use between configuration and load.
#include "records/frmDocument.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace {

// One configuration column and the member it fills, as text (Null gives "") or as a number (the
// leading number of the column's text, rounded half to even); a column without a member is
// not read.
struct DocCfgField {
  const char* column;
  QString* text = nullptr;
  qint32* number = nullptr;
};

// Reads the fields, in order, from the first row of a configuration query. A missing column
// leaves its member as it was, as a missing row or a failed query leaves them all: the
// configuration steps skip what they cannot read. True when the row was found.
bool DocCfgRead(const QString& sql, std::initializer_list<DocCfgField> fields) {
  bool found = false;
  ResumeNext([&] {
    if (!gDbSys) return;
    RecordsetPtr rs = gDbSys->OpenRs(sql, 2, 3, 3, 300);
    if (!rs || rs->RecordCount() < 1) return;
    rs->MoveFirst();
    found = true;
    for (const DocCfgField& f : fields) {
      const QString name = QString::fromLatin1(f.column);
      if ((!f.text && !f.number) || !rs->HasField(name)) continue;
      const QVariant v = rs->Value(name);
      const QString text = v.isNull() ? QString() : v.toString();
      if (f.text)
        *f.text = text;
      else
        *f.number = vb::CLng(QVariant(vb::Val(text)));
    }
  });
  return found;
}

}  // namespace

void frmDocument::Init(qint32 lType, QWidget* frmP) {
  mlngSoftID = lType;
  mfrmParent = frmP;
  if (frmP) mlngGridType = lType + 10;
  if (mlngSoftID == 0) return;
  clearDefinition();
  const bool found =
      DocCfgRead(QStringLiteral("select *  From SoftParm where SoftID= ") + QString::number(mlngSoftID),
                 {{"Caption", &mstrCaption},
                  {"TableGroup", &mstrTableGroup},
                  {"TableName", &mstrTableName},
                  {"ViewName", &mstrViewName},
                  {"ParentKey", &mstrParentKey},
                  {"GridType", nullptr, &mlngGridType},
                  {"StrNavIndex", &mstrStrNavIndex}});
  if (!found)
    refuseDefinition(QStringLiteral("模块") + QString::number(lType) + QStringLiteral("没有定义，无法打开！"));
  finishConfig(true);
}

void frmDocument::InitEx(qint32 lType, QString& strTable, QWidget* frmP) {
  mlngSoftID = lType;
  mfrmParent = frmP;
  if (frmP) mlngGridType = lType + 10;
  if (mlngSoftID == 0) return;
  if (strTable.isEmpty()) strTable = QStringLiteral("TypeList");
  clearDefinition();
  // Callers spell the definition tables in any case; the columns read follow the table.
  QString table = strTable;
  for (const char* known : {"DBTblList", "OrderList", "TypeList"})
    if (table.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) table = QString::fromLatin1(known);
  // The table name comes from the calling code, never from a user.
  const QString sql = QStringLiteral("Select *  From ") + table + QStringLiteral(" where ID= ") + QString::number(lType);
  // The definition tables name their columns differently; the list and bill definitions share
  // theirs.
  const bool tblList = table == QLatin1String("DBTblList");
  const bool orderList = table == QLatin1String("OrderList");
  bool found = false;
  if (tblList || orderList)
    found = DocCfgRead(sql, {{"Name", &mstrCaption},
                             {"TableGroup", &mstrTableGroup},
                             {"OrderType", nullptr, orderList ? &mlngOrderType : nullptr},
                             {"Caption", &mstrCaption},
                             {"TGField", &mstrParentKey},
                             {"tblName", &mstrTableName},
                             {"TableView", &mstrViewName},
                             {"TGField", &mstrTGField},
                             {"StrNavIndex", orderList ? &mstrStrNavIndex : nullptr},
                             {"GridType", nullptr, &mlngGridType},
                             {"GridTypeG", nullptr, &mlngGridTypeG},
                             {"PropIDList", &mstrPropIDList}});
  else
    found = DocCfgRead(sql, {{"Name", &mstrCaption},
                             {"TableGroup", &mstrTableGroup},
                             {"ParentKey", &mstrParentKey},
                             {"TableName", &mstrTableName},
                             {"ViewName", &mstrViewName},
                             {"GridType", nullptr, &mlngGridType},
                             {"GridTypeG", nullptr, &mlngGridTypeG},
                             {"PropIDList", &mstrPropIDList}});
  if (found)
    mstrDefTable = table;
  else
    refuseDefinition(table + QStringLiteral("中没有编号为") + QString::number(lType) +
                     QStringLiteral("的定义，无法打开！"));
  finishConfig(false);
}

// A new configuration starts from nothing: what a missing row cannot fill stays empty instead
// of showing the table of the window's previous use.
void frmDocument::clearDefinition() {
  mbDefined = true;
  mstrCaption.clear();
  mstrTableGroup.clear();
  mstrTableName.clear();
  mstrViewName.clear();
  mstrParentKey.clear();
  mstrTGField.clear();
  mstrStrNavIndex.clear();
  mstrPropIDList.clear();
  mstrDefTable.clear();
  mlngGridTypeG = 0;
  mlngOrderType = 0;
}

void frmDocument::refuseDefinition(const QString& message) {
  mbDefined = false;
  mlngGridType = 0;
  MsgBox(message, vbExclamation);
}

// What both configurations set whatever their row held, then the grid type's DBTblList row.
void frmDocument::finishConfig(bool showNav) {
  mstrTabPropTable = QStringLiteral("TabPropInfo");
  mbShowNav = showNav;
  mbShowProp = true;
  mstrSqlCont.clear();
  mlngHideToolBar = 0;
  if (mbDefined) InitDBTbl();
}

void frmDocument::SetCaption(const QString& caption) { mstrCaption = caption; }

QVariant frmDocument::InitDBTbl() {
  mlngGridTypeDB = mlngGridType;
  if (gSys.CfgVer < 2) return QVariant();
  DocCfgRead(QStringLiteral("select *  From DBTblList where GridType= ") + QString::number(mlngGridType),
             {{"StrNavIndex", &mstrStrNavIndex},
              {"MsgID", nullptr, &mlngMsgID},
              // A table whose records go through approval flows is listed by approval state.
              {"NeedAuth", nullptr, &mlngNeedAuth},
              {"RptFileName", &mstrRptFileName},
              {"TGField", &mstrTGField},
              {"PropIDList", &mstrPropIDList}});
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
