/*
 * Stores named option values in the registry or an INI file, and keeps the entry lists of combo
 * boxes per window. The key paths set by InitRegKeys are the base of the option, deletion and
 * combo-box calls, so it has to run before them. GetRegValue and SetRegValue pick the store for
 * each value, while QueryRegLong, the deletions and the combo-box functions work on the registry
 * whatever the switch says. The state is process-wide, and the window-position code reads its part
 * of it.
 */
#include "system/mdlReg.h"

#include <QComboBox>
#include <QWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/os/Registry.h"
#include "system/SysGlobals.h"
#include "system/clsIniFile.h"

namespace mdlReg {

QString gRegKey;
QString gPostionKey;
QString gSettingKey;
QString gWzdFileKey;
QString gRecentFileKey;
qint32 gUseSettingIni = 0;
qint32 gUsePostionDB = 0;
std::shared_ptr<DataLink> gPostionDB;

void ResetRegState() {
  gRegKey.clear();
  gPostionKey.clear();
  gSettingKey.clear();
  gWzdFileKey.clear();
  gRecentFileKey.clear();
  gUseSettingIni = 0;
  gUsePostionDB = 0;
  gPostionDB.reset();
  gSettingIni.reset();
}

void InitRegKeys(const QString& strBase, const QString& strPostion, const QString& strSetting,
                 const QString& strWzdFile, const QString& strRecentFile) {
  gRegKey = strBase;
  gPostionKey = gRegKey + u'\\' + strPostion;
  gSettingKey = gRegKey + u'\\' + strSetting;
  gWzdFileKey = gRegKey + u'\\' + strWzdFile;
  gRecentFileKey = gRegKey + u'\\' + strRecentFile;
}

void SetSettingIni(const QString& strFile) {
  gUseSettingIni = 1;
  gSettingIni = std::make_shared<clsIniFile>();
  gSettingIni->SpecifyIni(strFile, true);
}

// Shares ownership, so the connection object lives at least until ResetRegState or the next call.
// The flag is set even for a null pointer: positions then take the database route, which leaves a
// window its start values and saves nothing.
void SetPostionDB(std::shared_ptr<DataLink> db) {
  gUsePostionDB = 1;
  gPostionDB = std::move(db);
}

namespace {

// Both the flag and the object are needed; with either one missing, options go to the registry.
bool settingsGoToIni(bool bForce) { return !bForce && gUseSettingIni == 1 && gSettingIni; }

// The base path may arrive with a trailing "\" ("SOFTWARE\Tavrix\" + name) or without.
QString regSubKey(const QString& key, const QString& sub) {
  return key.endsWith(u'\\') ? key + sub : key + u'\\' + sub;
}

}  // namespace

QVariant GetRegValue(qint32 /*lRoot*/, const QString& strKey, const QString& strName,
                     const QVariant& vDefault, bool bForce) {
  if (settingsGoToIni(bForce))
    return QVariant(gSettingIni->ReadStringEx(strKey, strName, vb::CStr(vDefault)));

  // Starts as the default, so a failed read, a missing value or another type all end in the same
  // answer.
  QVariant out = vDefault;
  ResumeNext([&] {
    const QVariant v = Registry::GetValue(strKey, strName);
    if (v.typeId() == QMetaType::QString) {
      QString s = v.toString();
      const qsizetype nul = s.indexOf(QChar(0));
      if (nul >= 0) s.truncate(nul);
      out = s;
    } else if (v.typeId() == QMetaType::Int) {
      out = v;
    }
  });
  return out;
}

bool SetRegValue(qint32 /*lRoot*/, const QString& strKey, const QString& strName,
                 const QVariant& vValue, bool bForce) {
  if (settingsGoToIni(bForce)) return gSettingIni->WriteString(strKey, strName, vb::CStr(vValue));
  bool written = false;
  ResumeNext([&] { written = Registry::SetValue(strKey, strName, vValue); });
  return written;
}

QVariant GetSettingValue(const QString& strName, const QVariant& vDefault) {
  return GetRegValue(HKEY_CURRENT_USER, gSettingKey, strName, vDefault, false);
}

bool SaveSettingValue(const QString& strName, const QVariant& vValue) {
  return SetRegValue(HKEY_CURRENT_USER, gSettingKey, strName, vValue, false);
}

// Ignores the INI switch and does not convert: a number stored as text gives the default. The
// window-position code relies on this to fall back for each measure separately.
qint32 QueryRegLong(const QString& strKey, const QString& strName, qint32 lDefault) {
  const QVariant v = Registry::GetValue(strKey, strName);
  return v.typeId() == QMetaType::Int ? v.toInt() : lDefault;
}

void DeleteSettingKey() {
  ResumeNext([] { Registry::DeleteKeyOnly(gSettingKey); });
}

void DeletePostionKey() {
  ResumeNext([] { DeleteRegTree(QString(), gPostionKey); });
}

bool DeleteRegTree(const QString& strParent, const QString& strKey) {
  const QString path = strParent.isEmpty() ? strKey : regSubKey(strParent, strKey);
  if (!Registry::KeyExists(path)) return false;
  // Enough for a key without subkeys, which ends the recursion.
  if (Registry::DeleteKeyOnly(path)) return true;
  // Subkeys first, one at a time, as the registry allows no deletion of a key that has any.
  for (;;) {
    // Listed anew on each pass, since the deletion before it changed the list.
    const QStringList subs = Registry::SubKeys(path);
    if (subs.isEmpty()) break;
    // A subkey that stays would be first in the list again, so stopping here prevents an endless
    // loop.
    if (!DeleteRegTree(path, subs.first())) break;
  }
  // A key that only existed through its subkeys is gone with them.
  return Registry::DeleteKeyOnly(path) || !Registry::KeyExists(path);
}

// ---- remembered combo-box entries ----------------------------------------------------------

namespace {

// The same key holds the window's registry position, so a combo box must not be named State, Left,
// Top, Width or Height, and DeletePostionKey removes these lists too.
QString comboMruKey(QWidget* frm) { return regSubKey(gPostionKey, FormName(frm)); }

}  // namespace

void SaveComboMRU(QWidget* frm, QComboBox* cmb) {
  QString text;
  for (int i = 0; i < cmb->count(); ++i) text += cmb->itemText(i) + u'\r';
  SetRegValue(HKEY_CURRENT_USER, comboMruKey(frm), cmb->objectName(), text, true);
}

void LoadComboMRU(QWidget* frm, QComboBox* cmb) {
  ResumeNext([&] {
    // The default 0 becomes the text "0", which has no carriage return and so adds no entry.
    const QString text =
        vb::CStr(GetRegValue(HKEY_CURRENT_USER, comboMruKey(frm), cmb->objectName(), 0, true));
    // Only pieces closed by a carriage return are entries; a trailing rest is not.
    qsizetype start = 0;
    // With "a\rb\r" the returns are found at 1 and 3, giving "a" and "b"; the search from 4 finds
    // none and ends the loop.
    for (;;) {
      const qsizetype cr = text.indexOf(u'\r', start);
      if (cr < 0) break;
      cmb->addItem(text.mid(start, cr - start));
      start = cr + 1;
    }
  });
}

void ClearComboMRU(QWidget* frm, QComboBox* cmb) {
  SetRegValue(HKEY_CURRENT_USER, comboMruKey(frm), cmb->objectName(), QString(""), true);
}

}  // namespace mdlReg
