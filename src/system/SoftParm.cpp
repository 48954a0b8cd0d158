/*
 * Sets the brand texts and module number, then loads that module's configuration row over the
 * defaults. InitBrand has to run before InitSoftParm, which returns at once while gSoftID is 0.
 * The application title is put together in InitBrand, so a Caption read later from the row changes
 * gSoft but not the title.
 */
#include "system/SoftParm.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

SoftParmInfo gSoft;
QString gBrandShort;
QString gBrandName;
QString gBrandFolder;
qint32 gHideBOM = 0;
qint32 gShowRelPlan = 0;

namespace mdlSoftParm {

namespace {

const QString kSoftParmLogSource = QStringLiteral("mdlSoftPram");

// Never returns, which is why InitSoftParm can use gDbSys and rs right after its checks without
// another branch. The log line is written first, as nothing runs here after EndProgram.
[[noreturn]] void EndOnSoftParmUnreadable(const QString& description) {
  LogTrappedError(kSoftParmLogSource, QStringLiteral("InitSoftParm"), QString(), 0, description);
  EndProgram();
}

// A text column: Null reads as the empty text; a missing column keeps the member.
void ReadSoftParmText(Recordset& rs, const char* column, QString& member) {
  if (Field* f = rs.Fields(QString::fromLatin1(column))) member = vb::CStr(f->Value());
}

// A number column: the value of its leading number rounded half to even, 0 for Null or empty;
// a missing column or a value out of range keeps the member.
void ReadSoftParmNumber(Recordset& rs, const char* column, qint32& member) {
  Field* f = rs.Fields(QString::fromLatin1(column));
  if (!f) return;
  bool ok = false;
  // Val takes the leading number and CLng rounds it: "2.5" gives 2 and "3.5" gives 4. When the
  // result does not fit, ok stays false and the member is left alone.
  const qint32 v = vb::CLng(QVariant(vb::Val(vb::CStr(f->Value()))), &ok);
  if (ok) member = v;
}

}  // namespace

void InitBrand() {
  gHideBOM = 1;
  gShowRelPlan = 0;
  gBrandShort = QStringLiteral("启序");
  gBrandName = QStringLiteral("启序软件");
  gBrandFolder = QStringLiteral("启序软件");
  gBrandCorp = gBrandName;
  gSoft.Caption = QStringLiteral("人事档案管理系统");
  gSoftID = 17;
  SetAppTitle(gBrandShort + gSoft.Caption);
}

QString FormerAppTitle() { return gBrandShort + QStringLiteral("zazuzuzi"); }

void InitSoftParm() {
  if (gSoftID == 0) return;
  const QString id = QString::number(gSoftID);
  if (!gDbSys) EndOnSoftParmUnreadable(QStringLiteral("gDbSys 错误数据库访问出错！") + id);
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("select *  From SoftParm where SoftID= ") + id, 2, 3, 3, 300);
  if (!rs) EndOnSoftParmUnreadable(QStringLiteral("rs 为空 数据库访问出错！") + id + gDbSys->LastError());
  if (rs->RecordCount() < 1) EndOnSoftParmUnreadable(QStringLiteral("无法读取软件配置信息"));
  rs->MoveFirst();
  // A Null Caption blanks the text InitBrand set; only a missing column keeps it.
  ReadSoftParmText(*rs, "Caption", gSoft.Caption);
  ReadSoftParmText(*rs, "TableGroup", gSoft.TableGroup);
  ReadSoftParmText(*rs, "StrIndex", gSoft.StrIndex);
  ReadSoftParmText(*rs, "RoleStrIndex", gSoft.RoleStrIndex);
  ReadSoftParmText(*rs, "StrGridListIndex", gSoft.StrGridListIndex);
  ReadSoftParmText(*rs, "RptStrIndex", gSoft.RptStrIndex);
  ReadSoftParmText(*rs, "TableColor", gSoft.TableColor);
  ReadSoftParmText(*rs, "DftCfgFile", gSoft.DftCfgFile);
  ReadSoftParmNumber(*rs, "ColorObjID", gSoft.ColorObjID);
  // gSys.CfgVer must be filled before this point; at 2 or below both members keep their previous
  // text.
  if (gSys.CfgVer > 2) {
    ReadSoftParmText(*rs, "DBIDIndex", gSoft.DBIDIndex);
    ReadSoftParmText(*rs, "CheckList", gSoft.CheckList);
  }
  rs->Close();
}

// Leaves gSoftID and gBrandCorp, which InitBrand also sets, to ResetSysGlobals.
void ResetSoftParmState() {
  gSoft = SoftParmInfo{};
  gBrandShort.clear();
  gBrandName.clear();
  gBrandFolder.clear();
  gHideBOM = 0;
  gShowRelPlan = 0;
}

}  // namespace mdlSoftParm
