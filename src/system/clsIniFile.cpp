#include "system/clsIniFile.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/os/IniProfile.h"

namespace {
// The profile functions' buffers, counted with their terminating NUL as the Windows calls do.
constexpr int kIniReadStringBuffer = 256;
constexpr int kIniReadStringExBuffer = 512;
}  // namespace

void clsIniFile::SpecifyIni(const QVariant& FilePathName, bool bForce) {
  filePath_ = vb::Trim(vb::CStr(FilePathName));
  bForce_ = bForce;
}

bool clsIniFile::noFile() {
  if (filePath_.isEmpty()) {
    ErrorMsg = QStringLiteral("没有指定 INI 文件");
    return true;
  }
  ErrorMsg.clear();
  return false;
}

bool clsIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value) {
  bool written = false;
  ResumeNext([&] {
    const bool missing = noFile();
    if (missing && !bForce_) return;
    if (IniProfile::WriteString(filePath_, Section, Key, Value)) written = true;
    else ErrorMsg = QStringLiteral("写入失败");
  });
  return written;
}

QString clsIniFile::ReadString(const QString& Section, const QString& Key) {
  QString out;
  ResumeNext([&] {
    if (noFile()) return;
    out = IniProfile::ReadString(filePath_, Section, Key, QString(), kIniReadStringBuffer);
  });
  return out;
}

QString clsIniFile::ReadStringEx(const QString& Section, const QString& Key,
                                 const QVariant& Default) {
  QString out;
  ResumeNext([&] {
    if (noFile()) return;
    QString v = IniProfile::ReadString(filePath_, Section, Key, QString(), kIniReadStringExBuffer);
    if (v.isEmpty()) {
      // Missing and empty are the same to the callers: both give the default as handed in.
      out = Default.isNull() ? QString() : vb::CStr(Default);
      return;
    }
    v.replace(QChar(0), u' ');
    out = vb::Trim(v);
  });
  return out;
}

qint32 clsIniFile::ReadInt(const QString& Section, const QString& Key) {
  qint32 out = 0;
  ResumeNext([&] {
    const int n = IniProfile::ReadInt(filePath_, Section, Key, 0);
    if (n == 0) {
      // A second read with another default tells a stored 0 from a missing key.
      if (IniProfile::ReadInt(filePath_, Section, Key, 1) == 1) ErrorMsg = QStringLiteral("不能读取");
      return;
    }
    out = n;
  });
  return out;
}
