#pragma once
// The settings layer and the window positions.
//
// Options are named values under a registry-style key path below HKEY_CURRENT_USER
// ("SOFTWARE\Tavrix\qxrecords\Setting"). Before SetSettingIni they go to the registry store
// (platform/os/Registry.h); after it to "Config.ini" through gSettingIni, where the key path is
// the section and the option name the key. Remembered combo-box entries always stay in the
// registry. Window positions are rows of RegPostion in the database handed to SetPostionDB, or
// registry keys below gPostionKey before that.
#include <QString>
#include <QVariant>
#include <memory>

class DataLink;
class QComboBox;
class QWidget;

namespace mdlReg {

// The only registry root the system uses; other roots are treated as this one.
inline constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001u);

// ---- state (process-wide; set once at start-up) ------------------------------------------
extern QString gRegKey;         // "SOFTWARE\Tavrix\" + the executable name
extern QString gPostionKey;     // gRegKey + "\Postion"
extern QString gSettingKey;     // gRegKey + "\Setting"
extern QString gWzdFileKey;     // gRegKey + "\WzdFile"
extern QString gRecentFileKey;  // gRegKey + "\RecentFile"
extern qint32 gUseSettingIni;   // 1: options go to gSettingIni ("Config.ini")
extern qint32 gUsePostionDB;    // 1: window positions go to RegPostion of gPostionDB
extern std::shared_ptr<DataLink> gPostionDB;

// Back to the process-start state (no key paths, registry routes). For tests.
void ResetRegState();

// ---- settings layer ----------------------------------------------------------------------
void InitRegKeys(const QString& strBase, const QString& strPostion, const QString& strSetting,
                 const QString& strWzdFile, const QString& strRecentFile);
// Switches every non-forced option read and write to the INI file at strFile.
void SetSettingIni(const QString& strFile);
void SetPostionDB(std::shared_ptr<DataLink> db);

// One value: the INI route when bForce is off and the switch is made, else the registry.
// Registry route: a REG_SZ as text (cut at its first NUL), a REG_DWORD as a 32-bit number,
// anything else (or missing) the default as handed in. INI route: always text; the stored text
// trimmed, or the default's text when the key is missing or empty.
QVariant GetRegValue(qint32 lRoot, const QString& strKey, const QString& strName,
                     const QVariant& vDefault, bool bForce);
// True when the value was stored. A value of no storable kind (Null, invalid) stores nothing in
// the registry (the key is created) and gives false.
bool SetRegValue(qint32 lRoot, const QString& strKey, const QString& strName,
                 const QVariant& vValue, bool bForce);

QVariant GetSettingValue(const QString& strName, const QVariant& vDefault);
// True when the option was written; false when the file or registry could not be written.
bool SaveSettingValue(const QString& strName, const QVariant& vValue);

// The value under an open key when it is a REG_DWORD, else the default.
qint32 QueryRegLong(const QString& strKey, const QString& strName, qint32 lDefault);

// First-run deletions, registry only. DeleteSettingKey removes the key alone (it fails, and
// nothing happens, when the key has subkeys); DeletePostionKey removes the whole tree.
void DeleteSettingKey();
void DeletePostionKey();
// Deletes strKey below strParent ("" = the root) with all its subkeys; true when it is gone.
bool DeleteRegTree(const QString& strParent, const QString& strKey);

// Remembered combo-box entries: registry key gPostionKey\<window name>, value <combo name>,
// the entries each followed by one carriage return.
void SaveComboMRU(QWidget* frm, QComboBox* cmb);
// Appends the stored entries (the combo box is not emptied first).
void LoadComboMRU(QWidget* frm, QComboBox* cmb);
// Stores the empty list; the combo box keeps its entries.
void ClearComboMRU(QWidget* frm, QComboBox* cmb);

// ---- window positions (measures in twips, 15 to a pixel) ---------------------------------
// The name a window's records are kept under: its object name (the design name, "frmOption"),
// or its class name when it has none.
QString FormName(const QWidget* frm);

// Restores the window from the record of its name (+ suffix). A nonzero left/top/width/
// height/state is the value used for a window without a record; 0 stands for the window's
// current value. With bKeepPlace only the size and state are restored.
void RestoreFormPosition(QWidget* frm, bool bKeepPlace, qint32 lLeft = 0, qint32 lTop = 0,
                         qint32 lWidth = 0, qint32 lHeight = 0, qint32 lState = 0);
void RestoreFormPositionEx(QWidget* frm, const QString& strSuffix, bool bKeepPlace,
                           qint32 lLeft = 0, qint32 lTop = 0, qint32 lWidth = 0,
                           qint32 lHeight = 0, qint32 lState = 0);
void LoadPostionFromDB(QWidget* frm, const QString& strSuffix, bool bKeepPlace, qint32 lLeft,
                       qint32 lTop, qint32 lWidth, qint32 lHeight, qint32 lState);
// RestoreFormPositionEx in two halves, for a window placed before its first show, so that it
// is laid out once at its own size: the place, size and state alone, then, once its controls
// are made, the passes that follow a restore (captions; fonts on the database route).
void PlaceFormEx(QWidget* frm, const QString& strSuffix, bool bKeepPlace);
void RunFormPassesEx(QWidget* frm, const QString& strSuffix);

// Saves the window's state, and its place and size when it is in the normal state. True when
// the record was stored.
bool SaveFormPosition(QWidget* frm);
bool SaveFormPositionEx(QWidget* frm, const QString& strSuffix);
bool SavePostionToDB(QWidget* frm, const QString& strSuffix);

}  // namespace mdlReg
