#pragma once
// The per-user registry (HKEY_CURRENT_USER) as the system uses it, kept in one INI-format file
// "<config folder>/qxrecords/registry.ini" (config folder: $XDG_CONFIG_HOME, else
// $HOME/.config). One section per key path, e.g. [SOFTWARE\Tavrix\qxrecords\Setting]; key paths
// and value names are matched without regard to case; a leading "HKEY_CURRENT_USER\" or
// "HKCU\" is dropped. Subkeys are the sections whose path continues the key's path; creating a
// key creates its parents implicitly.
//
// Values keep their registry type: on disk a REG_DWORD is "dword:xxxxxxxx" (hex, as in .reg
// files) and a REG_SZ is "sz:" followed by the text with "\" , CR, LF, NUL and trailing blanks
// escaped, so every text comes back exactly. A value without a known prefix (hand-edited)
// reads as a string; "hex..." values are binary, another type the system treats as missing.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Registry {

enum class ValueType { Missing, String, Dword, Other };

bool SetString(const QString& keyPath, const QString& name, const QString& value);
bool SetDword(const QString& keyPath, const QString& name, qint32 value);

// As the system writes a variant: booleans (True as -1), 8/16/32-bit integers (and 64-bit
// ones that fit 32 bits) become REG_DWORD; doubles, dates and texts become REG_SZ holding their
// text form (vb::CStr). Anything else (Null, invalid) writes no value but creates the key, and
// gives false.
bool SetValue(const QString& keyPath, const QString& name, const QVariant& value);

// A REG_SZ value as a QString, a REG_DWORD as a qint32; an invalid QVariant when the key or
// value is missing or of another type.
QVariant GetValue(const QString& keyPath, const QString& name);
ValueType TypeOf(const QString& keyPath, const QString& name);

// A string value, or a DWORD's decimal text; deflt when missing.
QString GetString(const QString& keyPath, const QString& name, const QString& deflt = {});

bool DeleteValue(const QString& keyPath, const QString& name);
// Creates the key (and so its parents). True when it exists afterwards.
bool CreateKey(const QString& keyPath);
// Deletes the key with all its subkeys. False when the key does not exist.
bool DeleteKey(const QString& keyPath);
// Deletes the key alone, as a single registry key deletion does: false when it does not exist
// or still has subkeys.
bool DeleteKeyOnly(const QString& keyPath);

QStringList ValueNames(const QString& keyPath);
QStringList SubKeys(const QString& keyPath);  // immediate subkey names
bool KeyExists(const QString& keyPath);

// The key path as stored: root prefix dropped, "/" as "\", no doubled or outer "\".
QString NormaliseKeyPath(const QString& keyPath);

// The file that holds the store.
QString StoreFile();

// VB's GetSetting / SaveSetting / DeleteSetting, under
// "Software\VB and VBA Program Settings\<appName>\<section>".
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& deflt = {});
bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& setting);
// With an empty key the whole section goes; with an empty section too, the application's key.
bool DeleteSetting(const QString& appName, const QString& section = {}, const QString& key = {});

}  // namespace Registry
