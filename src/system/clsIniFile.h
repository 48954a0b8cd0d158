#pragma once
// The one class through which the system reads and writes its INI files ("Config.ini",
// "SysInfo.ini", "web.ini"), with the Windows profile rules.
#include <QString>
#include <QVariant>

class clsIniFile {
 public:
  QString ErrorMsg;  // the last failure's text, or empty

  void SpecifyIni(const QVariant& FilePathName, bool bForce);
  bool WriteString(const QString& Section, const QString& Key, const QString& Value);
  QString ReadString(const QString& Section, const QString& Key);
  // The stored text, or Default when the key is missing or its value is empty.
  QString ReadStringEx(const QString& Section, const QString& Key, const QVariant& Default);
  qint32 ReadInt(const QString& Section, const QString& Key);

  QString FilePath() const { return filePath_; }

 private:
  bool noFile();
  QString filePath_;
  bool bForce_ = false;
};
