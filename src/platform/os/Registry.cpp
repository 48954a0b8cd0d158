#include "platform/os/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include "common/AppInfo.h"
#include "common/Vb.h"
#include "platform/os/IniProfile.h"

namespace Registry {

namespace {

// The registry's unnamed default value, spelled as .reg files do.
QString regValueKey(const QString& name) { return name.isEmpty() ? QStringLiteral("@") : name; }

QString escapeRegText(const QString& s) {
  int trailing = int(s.size());
  while (trailing > 0 && s[trailing - 1] == u' ') --trailing;
  QString out;
  out.reserve(s.size() + 8);
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'\\') out += QLatin1String("\\\\");
    else if (c == u'\r') out += QLatin1String("\\r");
    else if (c == u'\n') out += QLatin1String("\\n");
    else if (c == u'\t') out += QLatin1String("\\t");
    else if (c == QChar(0)) out += QLatin1String("\\0");
    else if (c == u' ' && i >= trailing) out += QLatin1String("\\s");
    else out += c;
  }
  return out;
}

QString unescapeRegText(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const QChar c = s[++i];
    switch (c.unicode()) {
      case 'r': out += u'\r'; break;
      case 'n': out += u'\n'; break;
      case 't': out += u'\t'; break;
      case '0': out += QChar(0); break;
      case 's': out += u' '; break;
      default: out += c; break;
    }
  }
  return out;
}

bool ensureRegStoreFolder() { return QDir().mkpath(QFileInfo(StoreFile()).absolutePath()); }

bool sameOrBelowKey(const QString& section, const QString& key) {
  return section.compare(key, Qt::CaseInsensitive) == 0 ||
         section.startsWith(key + u'\\', Qt::CaseInsensitive);
}

QString vbSettingsKey(const QString& appName, const QString& section) {
  QString key = QStringLiteral("Software\\VB and VBA Program Settings\\") + appName;
  if (!section.isEmpty()) key += u'\\' + section;
  return key;
}

}  // namespace

QString NormaliseKeyPath(const QString& keyPath) {
  QString p = keyPath.trimmed();
  p.replace(u'/', u'\\');
  for (const QLatin1String root : {QLatin1String("HKEY_CURRENT_USER"), QLatin1String("HKCU")}) {
    if (p.compare(root, Qt::CaseInsensitive) == 0) return QString();
    if (p.startsWith(root + QLatin1String("\\"), Qt::CaseInsensitive)) {
      p = p.mid(root.size() + 1);
      break;
    }
  }
  QString out;
  out.reserve(p.size());
  for (QChar c : p) {
    if (c == u'\\' && (out.isEmpty() || out.endsWith(u'\\'))) continue;
    out += c;
  }
  while (out.endsWith(u'\\')) out.chop(1);
  return out;
}

QString StoreFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
      if (const passwd* pw = getpwuid(getuid())) home = QString::fromLocal8Bit(pw->pw_dir);
    }
    config = home + QStringLiteral("/.config");
  }
  return QDir::cleanPath(config + u'/' + AppInfo::ExeName() + QStringLiteral("/registry.ini"));
}

bool SetString(const QString& keyPath, const QString& name, const QString& value) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty() || !ensureRegStoreFolder()) return false;
  return IniProfile::WriteString(StoreFile(), key, regValueKey(name), QStringLiteral("sz:") + escapeRegText(value));
}

bool SetDword(const QString& keyPath, const QString& name, qint32 value) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty() || !ensureRegStoreFolder()) return false;
  return IniProfile::WriteString(StoreFile(), key, regValueKey(name),
                                 QStringLiteral("dword:%1").arg(quint32(value), 8, 16, QLatin1Char('0')));
}

bool SetValue(const QString& keyPath, const QString& name, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    CreateKey(keyPath);
    return false;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      return SetDword(keyPath, name, value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return SetDword(keyPath, name, qint32(value.toLongLong()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: {
      bool ok = false;
      const qlonglong n = value.toLongLong(&ok);
      if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return SetDword(keyPath, name, qint32(n));
      return SetString(keyPath, name, vb::CStr(value));
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return SetString(keyPath, name, vb::CStr(value));
    default:
      CreateKey(keyPath);
      return false;
  }
}

ValueType TypeOf(const QString& keyPath, const QString& name) {
  const QVariant v = GetValue(keyPath, name);
  if (v.typeId() == QMetaType::QString) return ValueType::String;
  if (v.typeId() == QMetaType::Int) return ValueType::Dword;
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty()) return ValueType::Missing;
  return IniProfile::Find(StoreFile(), key, regValueKey(name)) ? ValueType::Other : ValueType::Missing;
}

QVariant GetValue(const QString& keyPath, const QString& name) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty()) return QVariant();
  const std::optional<QString> found = IniProfile::Find(StoreFile(), key, regValueKey(name));
  if (!found) return QVariant();
  const QString& raw = *found;
  if (raw.startsWith(QLatin1String("sz:"), Qt::CaseInsensitive)) return unescapeRegText(raw.mid(3));
  if (raw.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    bool ok = false;
    const quint32 u = raw.mid(6).trimmed().toUInt(&ok, 16);
    return ok ? QVariant(qint32(u)) : QVariant();
  }
  if (raw.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) && raw.contains(u':')) {
    const QString tag = raw.left(raw.indexOf(u':'));
    if (tag.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0 ||
        tag.startsWith(QLatin1String("hex("), Qt::CaseInsensitive))
      return QVariant();  // binary and other types
  }
  return QString(raw);
}

QString GetString(const QString& keyPath, const QString& name, const QString& deflt) {
  const QVariant v = GetValue(keyPath, name);
  if (!v.isValid()) return deflt;
  return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

bool DeleteValue(const QString& keyPath, const QString& name) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty()) return false;
  if (!QFileInfo::exists(StoreFile())) return true;
  return IniProfile::DeleteKey(StoreFile(), key, regValueKey(name));
}

bool CreateKey(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty() || !ensureRegStoreFolder()) return false;
  if (KeyExists(key)) return true;
  return IniProfile::CreateSection(StoreFile(), key);
}

bool DeleteKey(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty() || !KeyExists(key)) return false;
  bool ok = true;
  for (const QString& s : IniProfile::Sections(StoreFile()))
    if (sameOrBelowKey(s, key)) ok = IniProfile::DeleteSection(StoreFile(), s) && ok;
  return ok;
}

bool DeleteKeyOnly(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty() || !KeyExists(key) || !SubKeys(key).isEmpty()) return false;
  return IniProfile::DeleteSection(StoreFile(), key);
}

QStringList ValueNames(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  QStringList names;
  if (key.isEmpty()) return names;
  for (const QString& k : IniProfile::Keys(StoreFile(), key))
    names << (k == QLatin1String("@") ? QString() : k);
  return names;
}

QStringList SubKeys(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  QStringList out;
  for (const QString& s : IniProfile::Sections(StoreFile())) {
    const QString path = NormaliseKeyPath(s);
    QString rest;
    if (key.isEmpty()) rest = path;
    else if (path.startsWith(key + u'\\', Qt::CaseInsensitive)) rest = path.mid(key.size() + 1);
    else continue;
    const QString child = rest.section(u'\\', 0, 0);
    if (!child.isEmpty() && !out.contains(child, Qt::CaseInsensitive)) out << child;
  }
  return out;
}

bool KeyExists(const QString& keyPath) {
  const QString key = NormaliseKeyPath(keyPath);
  if (key.isEmpty()) return false;
  for (const QString& s : IniProfile::Sections(StoreFile()))
    if (sameOrBelowKey(NormaliseKeyPath(s), key)) return true;
  return false;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& deflt) {
  return GetString(vbSettingsKey(appName, section), key, deflt);
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& setting) {
  if (appName.isEmpty() || section.isEmpty() || key.isEmpty()) return false;
  return SetString(vbSettingsKey(appName, section), key, setting);
}

bool DeleteSetting(const QString& appName, const QString& section, const QString& key) {
  if (appName.isEmpty()) return false;
  if (section.isEmpty()) return DeleteKey(vbSettingsKey(appName, QString()));
  if (key.isEmpty()) return DeleteKey(vbSettingsKey(appName, section));
  if (TypeOf(vbSettingsKey(appName, section), key) == ValueType::Missing) return false;
  return DeleteValue(vbSettingsKey(appName, section), key);
}

}  // namespace Registry
