#pragma once
// The running module's parameters (its SoftParm row in the system configuration file) and the
// brand texts and build switches set once at start-up.
#include <QString>

// The columns of the module's SoftParm row kept for the run.
struct SoftParmInfo {
  QString Caption;           // product title; second part of the application title
  QString TableGroup;        // group table of the module's records
  QString StrIndex;          // index string of the module (dictionary editor)
  QString RoleStrIndex;      // root items of the module's rights tree
  QString StrGridListIndex;  // grid types of the module
  QString RptStrIndex;       // the module's reports
  QString TableColor;        // table of the module's state colours
  QString DftCfgFile;        // source of the one-time layout copy
  qint32 ColorObjID = 0;     // ObjID of the module's colour rows
  QString DBIDIndex;         // read only when gSys.CfgVer > 2
  QString CheckList;         // read only when gSys.CfgVer > 2
};

extern SoftParmInfo gSoft;
extern QString gBrandShort;   // "启序": first part of the application title
extern QString gBrandName;    // "启序软件": brand name inside messages
extern QString gBrandFolder;  // "启序软件": folder name of the default work folder
extern qint32 gHideBOM;       // 1 hides the bill-of-materials page and menu entries
extern qint32 gShowRelPlan;   // purchase-plan entry of the bill window's reference menu

namespace mdlSoftParm {

// Brand texts, build switches, the module number 17 and the application title. Runs first
// thing at start-up.
void InitBrand();

// The application title of earlier builds, whose default work folder an existing user's data
// file is in.
QString FormerAppTitle();

// Reads the SoftParm row of gSoftID from gDbSys into gSoft. Nothing happens for module 0.
// Ends the program (after one error-log line) when gDbSys is unset, the query fails or the row
// is missing. A missing column or an unreadable value keeps the member's previous value.
void InitSoftParm();

// Back to the process-start state (tests).
void ResetSoftParmState();

}  // namespace mdlSoftParm
