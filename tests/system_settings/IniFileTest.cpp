/*
 * Checks how clsIniFile reads and writes INI values, and what it leaves in ErrorMsg when something
 * goes wrong. SetUp writes a small file by hand and points the shared ini object at it with
 * SpecifyIni, which has to come before reads and writes. Other tests use their own instances to
 * cover a missing path, a new file and a folder that does not exist.
 */
#include <QDir>

#include "SettingsFixture.h"
#include "platform/os/IniProfile.h"
#include "system/clsIniFile.h"

namespace {

const QString kSec = QStringLiteral("SysInfo");

}  // namespace

class IniFileTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    path = install.file(QStringLiteral("test.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The values are chosen for the reading rules: an empty one, one with blanks around it, a
    // zero, a number and a word. The file is closed before ini uses it, so that the text is on
    // disk.
    f.write("[SysInfo]\n"
            "Empty=\n"
            "Padded=   a b   \n"
            "Zero=0\n"
            "Num=42\n"
            "Word=abc\n");
    f.close();
    ini.SpecifyIni(path, true);
  }

  QString path;
  clsIniFile ini;
};

TEST_F(IniFileTest, ReadStringExRules) {
  // The default is a QVariant because callers may pass numbers too; a default of 0 comes back as
  // the text "0".
  struct Case {
    const char* key;
    QVariant deflt;
    QString expected;
  } cases[] = {
      {"Empty", QStringLiteral("dft"), QStringLiteral("dft")},  // empty value: the default
      {"Missing", QStringLiteral("dft"), QStringLiteral("dft")},
      {"Missing", 0, QStringLiteral("0")},
      {"Padded", QStringLiteral("dft"), QStringLiteral("a b")},
      {"num", QStringLiteral("dft"), QStringLiteral("42")},  // keys without case
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadStringEx(QStringLiteral("sysinfo"), QString::fromLatin1(c.key), c.deflt),
              c.expected)
        << c.key;

  // ReadString has no default: an empty value and a missing key both read "".
  EXPECT_EQ(ini.ReadString(kSec, QStringLiteral("Empty")), QString());
  EXPECT_EQ(ini.ReadString(kSec, QStringLiteral("Missing")), QString());
  EXPECT_EQ(ini.ReadString(kSec, QStringLiteral("Word")), QStringLiteral("abc"));
}

TEST_F(IniFileTest, LongValuesAreCutToTheBuffers) {
  // 600 characters exceed both reading limits, so the two readers return different lengths, 255
  // and 511, for the same stored value.
  const QString longValue(600, u'x');
  ASSERT_TRUE(ini.WriteString(kSec, QStringLiteral("Long"), longValue));
  EXPECT_EQ(ini.ReadString(kSec, QStringLiteral("Long")).size(), 255);
  EXPECT_EQ(ini.ReadStringEx(kSec, QStringLiteral("Long"), QString()).size(), 511);
}

TEST_F(IniFileTest, ReadIntTellsZeroFromMissing) {
  // A marker text shows that a successful read leaves ErrorMsg alone. Since a missing key also
  // reads as 0, callers can tell the two apart only by the message, and should clear it before the
  // call.
  ini.ErrorMsg = QStringLiteral("earlier");
  EXPECT_EQ(ini.ReadInt(kSec, QStringLiteral("Zero")), 0);
  EXPECT_EQ(ini.ErrorMsg, QStringLiteral("earlier"));
  EXPECT_EQ(ini.ReadInt(kSec, QStringLiteral("Num")), 42);
  EXPECT_EQ(ini.ErrorMsg, QStringLiteral("earlier"));
  EXPECT_EQ(ini.ReadInt(kSec, QStringLiteral("Missing")), 0);
  EXPECT_EQ(ini.ErrorMsg, QStringLiteral("不能读取"));
}

TEST_F(IniFileTest, WithoutAFile) {
  clsIniFile none;
  // Without a path even the default is not used: the result is empty, and the reason is in
  // ErrorMsg.
  EXPECT_EQ(none.ReadStringEx(kSec, QStringLiteral("Num"), QStringLiteral("dft")), QString());
  EXPECT_EQ(none.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
  EXPECT_EQ(none.ReadString(kSec, QStringLiteral("Num")), QString());
  EXPECT_FALSE(none.WriteString(kSec, QStringLiteral("K"), QStringLiteral("v")));
  EXPECT_EQ(none.ErrorMsg, QStringLiteral("没有指定 INI 文件"));

  // Forced, the write is tried and fails for want of a file.
  none.SpecifyIni(QStringLiteral("   "), true);
  EXPECT_FALSE(none.WriteString(kSec, QStringLiteral("K"), QStringLiteral("v")));
  EXPECT_EQ(none.ErrorMsg, QStringLiteral("写入失败"));
}

TEST_F(IniFileTest, WritesCreateFileAndSectionAndAreSeenByOtherInstances) {
  // A path with blanks around it is used trimmed.
  const QString fresh = install.file(QStringLiteral("fresh.ini"));
  clsIniFile writer;
  writer.SpecifyIni(QStringLiteral("  ") + fresh + QStringLiteral("  "), true);
  EXPECT_EQ(writer.FilePath(), fresh);
  ASSERT_TRUE(writer.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1")));
  EXPECT_TRUE(writer.ErrorMsg.isEmpty());

  clsIniFile reader;
  reader.SpecifyIni(fresh, true);
  EXPECT_EQ(reader.ReadStringEx(QStringLiteral("dbset"), QStringLiteral("dbtype"), 0), QStringLiteral("1"));
  ASSERT_TRUE(writer.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBTYPE"), QStringLiteral("0")));
  // The reader had already read "1", so seeing 0 now shows that it does not hold on to earlier
  // values.
  EXPECT_EQ(reader.ReadInt(QStringLiteral("DBSet"), QStringLiteral("DBType")), 0);
  // Writing "DBTYPE" changed the existing entry: there is still one key, in its first spelling.
  EXPECT_EQ(IniProfile::Keys(fresh, QStringLiteral("DBSet")), QStringList{QStringLiteral("DBType")});
}

TEST_F(IniFileTest, AFailedWriteSaysSo) {
  clsIniFile ini2;
  // A write creates a missing file but not missing folders, so this one fails.
  ini2.SpecifyIni(install.file(QStringLiteral("no/such/folder/x.ini")), true);
  EXPECT_FALSE(ini2.WriteString(kSec, QStringLiteral("K"), QStringLiteral("v")));
  EXPECT_EQ(ini2.ErrorMsg, QStringLiteral("写入失败"));
}
