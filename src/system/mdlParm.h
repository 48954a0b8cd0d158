#pragma once
// The parameters of the current data file (table Pub_ParmSet): read at login into gParmDict and
// into the fixed members of gParm (and a few gSys switches), read and written one code at a
// time by the rest of the system.
#include <QHash>
#include <QString>
#include <QVariant>

class DataLink;
class Recordset;

// The parameters the business code tests, filled by LoadParmSet.
struct DataFileParms {
  double Cess = 0;
  qint32 NeedAudit = 0;
  qint32 AuditSame = 0;
  qint32 AllowSameMakeOrder = 0;
  qint32 OnlySeeMe = 0;
  qint32 YYCheck = 0;
  qint32 DelState = 0;
  qint32 PrintOne = 0;
  qint32 PrintFlagAuth = 0;
  qint32 PrintExec = 0;
  qint32 AllowZeroKC = 0;
  qint32 AllowFKCJZ = 0;
  qint32 THAutoCalcDD = 0;
  qint32 GoodsPriceCalcType = 0;
  qint32 AutoBuildLLD = 0;
  QString StrBarCodeMode;
  qint32 AmountLen = 0;
  qint32 MoneyLen = 0;
  qint32 ZDDays = 0;
  qint32 WHDays = 0;
  qint32 UseZRDaysLY = 0;
  qint32 UseZRDaysWH = 0;
  qint32 ImgSaveMode = 0;
  QString ServerFTP;
  QString ServerHTTP;
  QString FtpUser;
  QString FtpPwd;
  qint32 ImgPath = 0;
  QString ServerSharePath;
  QString SoftVerPath;
  qint32 SoftVerDB = 0;
  QString SoftVerUser;
  QString SoftVerPwd;
  QString UseServerShare;  // the number as its decimal text ("0", "1" ...)
  qint32 FileSaveToDB = 0;
};

extern DataFileParms gParm;
// Code (exact, case included) -> value text: the rows with ParentID 0 or more of the current
// data file, an empty entry for every code the login read found without a row, and the codes
// written through SetParmValue since.
extern QHash<QString, QString> gParmDict;

// Back to the process-start state (empty dictionary, zero members).
void ResetParmGlobals();

// A money figure as the bills keep it: rounded to MoneyLen places (2 when none is set), a half
// to the even neighbour. Every figure a bill stores is rounded once by this, where it is set.
namespace mdlSystem {
double StoredMoney(double value);
}

namespace mdlSystem {

// Reads Pub_ParmSet of gSys.DB into gParmDict, gParm and the gSys switches. A data file whose
// table is empty first receives the template's rows (or the default rows).
void LoadParmSet();

// The dictionary's value for the code. A code the dictionary lacks is looked up in the table;
// only when the table has no row either is the default written as the code's value.
QString GetParmValue(const QString& Code, const QVariant& Default = QVariant());
// The stored value of the code's first row (also rows with ParentID -1), read fresh from the
// table; Default when there is no row.
QVariant GetParmValueDB(const QString& Code, const QVariant& Default = QVariant());
// GetParmValueDB read once per session: the value read first is answered again until the next
// login's read (LoadParmSet) or until this program writes the code (SetParmValue,
// SetParmValueEx). For a window's design settings read at every opening, which change only when
// the window's own design commands write them.
QVariant GetParmValueKept(const QString& Code, const QVariant& Default = QVariant());
// The code's value read from the table now (as GetParmValueDB), and kept from then on for
// GetParmValueKept and the dictionary: for a setting another workstation may change during a
// session (a column an administrator protects), read once where a window is set up, so that
// the window's own later reads of it agree with what the file holds.
QVariant RefreshParmValueKept(const QString& Code, const QVariant& Default = QVariant());
// Writes the code into the current data file and the dictionary.
void SetParmValue(const QString& Code, const QVariant& Value);
// Writes the code into the given data file's table only (no dictionary).
void SetParmValueEx(DataLink* db, const QString& Code, const QVariant& Value);
// Creates Pub_ParmSet when it is missing, or writes the default rows into the existing table.
void CreateParmSetTable();
// Appends one row with these three columns to an open recordset and stores it.
void InitParmSetRows(Recordset* rs, qint32 ParentID, const QString& Code, const QVariant& Value);
// 28 to 31. Year and month must fit 16 bits (VB error 6, Overflow, otherwise).
int GetDaysOfMonth(int Year, int Month);

}  // namespace mdlSystem
