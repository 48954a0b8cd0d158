/*
 * Exercises a registry that is kept in an ini file, where a whole key path serves as one section
 * name and the values are its entries. Tests write through one call and read back through another,
 * or look at the store file directly with IniProfile, so both the interface and the stored form
 * are checked. They cover value types, exact texts, spelling of paths, deletion of key trees and
 * the VB-style settings, which are a fixed branch of the same store.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/os/IniProfile.h"
#include "platform/os/Registry.h"
#include "support/TempInstall.h"

namespace {

const QString kSettingKey = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting");

}  // namespace

// GoogleTest builds a new fixture object for each test, so each one gets its own TempInstall, made
// before the body runs and destroyed after it.
class RegistryTest : public ::testing::Test {
 protected:
  TempInstall install{false};
};

TEST_F(RegistryTest, StoreLivesInTheUserConfigFolder) {
  EXPECT_EQ(Registry::StoreFile(), install.configPath() + QStringLiteral("/qxrecords/registry.ini"));
  EXPECT_FALSE(QFile::exists(Registry::StoreFile()));
  ASSERT_TRUE(Registry::SetString(kSettingKey, QStringLiteral("SkinColor"), QStringLiteral("Blue")));
  EXPECT_TRUE(QFile::exists(Registry::StoreFile()));
  // The full path with its backslashes is a single section; no sections are made for the parent
  // keys.
  EXPECT_EQ(IniProfile::Sections(Registry::StoreFile()), QStringList{kSettingKey});
}

TEST_F(RegistryTest, KeepsStringsAndDwordsApart) {
  // Whole numbers that fit 32 bits come back as qint32 and the rest as text: 5000000000 is above
  // 2147483647, so it returns as a string. Booleans become -1 and 0, and the text "5" stays a text
  // although it looks like a number.
  struct Case {
    QVariant written;
    QVariant readBack;
  } cases[] = {
      {QVariant(true), QVariant(qint32(-1))},
      {QVariant(false), QVariant(qint32(0))},
      {QVariant(5), QVariant(qint32(5))},
      {QVariant(qlonglong(-7)), QVariant(qint32(-7))},
      {QVariant(qlonglong(5000000000)), QVariant(QStringLiteral("5000000000"))},
      {QVariant(2.5), QVariant(QStringLiteral("2.5"))},
      {QVariant(QStringLiteral("5")), QVariant(QStringLiteral("5"))},
      {QVariant(QDateTime(QDate(2024, 1, 5), QTime(13, 0))), QVariant(QStringLiteral("2024-01-05 13:00:00"))},
  };
  // Every round overwrites the same value, so a write must replace the stored type along with the
  // content. The type check after the loop relies on the last row, a date, being stored as text.
  for (const Case& c : cases) {
    ASSERT_TRUE(Registry::SetValue(kSettingKey, QStringLiteral("V"), c.written)) << c.written.toString().toStdString();
    const QVariant got = Registry::GetValue(kSettingKey, QStringLiteral("V"));
    // QVariants of different numeric types can compare equal, so the type is checked on its own.
    EXPECT_EQ(got.typeId(), c.readBack.typeId()) << c.written.toString().toStdString();
    EXPECT_EQ(got, c.readBack) << c.written.toString().toStdString();
  }
  EXPECT_EQ(Registry::TypeOf(kSettingKey, QStringLiteral("V")), Registry::ValueType::String);
  ASSERT_TRUE(Registry::SetDword(kSettingKey, QStringLiteral("V"), -1));
  EXPECT_EQ(Registry::TypeOf(kSettingKey, QStringLiteral("V")), Registry::ValueType::Dword);
  // The dword reads as signed, giving -1 and not 4294967295.
  EXPECT_EQ(Registry::GetString(kSettingKey, QStringLiteral("V")), QStringLiteral("-1"));

  // Null writes nothing, but the key is there afterwards.
  EXPECT_FALSE(Registry::SetValue(QStringLiteral("SOFTWARE\\Tavrix\\Other"), QStringLiteral("N"), QVariant()));
  EXPECT_TRUE(Registry::KeyExists(QStringLiteral("SOFTWARE\\Tavrix\\Other")));
  // The key now exists, yet the value that was not written reads as an invalid variant.
  EXPECT_FALSE(Registry::GetValue(QStringLiteral("SOFTWARE\\Tavrix\\Other"), QStringLiteral("N")).isValid());
}

TEST_F(RegistryTest, TextsComeBackExactly) {
  // Texts that a line-based store could easily change: outer blanks, quotes, control characters
  // and the ini file's own signs. In the path, \n is a backslash and a letter, not a line break,
  // and the text starting with dword: must not return as a number.
  const QString texts[] = {
      QStringLiteral("Admin\r\rGuest\r"),  // remembered combo entries
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("C:\\path\\n"),
      QStringLiteral("\"quoted\""),
      QStringLiteral("dword:00000001"),
      QStringLiteral("line1\nline2\tx"),
      QStringLiteral("中文; [x] = y"),
      QString(),
  };
  for (const QString& t : texts) {
    ASSERT_TRUE(Registry::SetString(kSettingKey, QStringLiteral("T"), t));
    const QVariant got = Registry::GetValue(kSettingKey, QStringLiteral("T"));
    EXPECT_EQ(got.typeId(), QMetaType::QString);
    // A null QString equals an empty one, so the last row asks only for a value of string type
    // without characters.
    EXPECT_EQ(got.toString(), t) << t.toStdString();
  }
}

TEST_F(RegistryTest, KeyPathsAndNamesIgnoreCaseAndRoot) {
  ASSERT_TRUE(Registry::SetString(QStringLiteral("HKEY_CURRENT_USER\\") + kSettingKey, QStringLiteral("SkinType"),
                                  QStringLiteral("1")));
  // Written with a root prefix and read without it, in other case and with a trailing backslash:
  // both spellings must lead to one key.
  EXPECT_EQ(Registry::GetString(QStringLiteral("software\\tavrix\\QXRECORDS\\setting\\"), QStringLiteral("skintype")),
            QStringLiteral("1"));
  // The key exists but the value does not, so the caller's default is returned.
  EXPECT_EQ(Registry::GetString(QStringLiteral("HKCU\\") + kSettingKey, QStringLiteral("Missing"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_FALSE(Registry::GetValue(QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("x")).isValid());
  // Names are listed as they were written, although lookups ignore case.
  EXPECT_EQ(Registry::ValueNames(kSettingKey), QStringList{QStringLiteral("SkinType")});

  ASSERT_TRUE(Registry::DeleteValue(kSettingKey, QStringLiteral("SKINTYPE")));
  EXPECT_FALSE(Registry::GetValue(kSettingKey, QStringLiteral("SkinType")).isValid());
  // Removing the last value leaves an empty key behind, and that still counts as existing.
  EXPECT_TRUE(Registry::KeyExists(kSettingKey));

  // Binary values are of a type the system does not read.
  ASSERT_TRUE(IniProfile::WriteString(Registry::StoreFile(), kSettingKey, QStringLiteral("Bin"), QStringLiteral("hex:01,02")));
  EXPECT_FALSE(Registry::GetValue(kSettingKey, QStringLiteral("Bin")).isValid());
  // GetValue returns an invalid variant both for an unreadable entry and for an absent one; TypeOf
  // is what tells them apart.
  EXPECT_EQ(Registry::TypeOf(kSettingKey, QStringLiteral("Bin")), Registry::ValueType::Other);
  EXPECT_EQ(Registry::TypeOf(kSettingKey, QStringLiteral("None")), Registry::ValueType::Missing);
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubkeys) {
  const QString root = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Postion");
  ASSERT_TRUE(Registry::SetDword(root, QStringLiteral("Top"), 1));
  ASSERT_TRUE(Registry::SetDword(root + QStringLiteral("\\frmMain"), QStringLiteral("Left"), 2));
  ASSERT_TRUE(Registry::SetString(root + QStringLiteral("\\frmLogin\\Deep"), QStringLiteral("cboUser"), QStringLiteral("a\r")));
  // This key shares the text of root as a prefix but is not below it. A delete that compared
  // prefixes without the separating backslash would take it along.
  ASSERT_TRUE(Registry::SetString(root + QStringLiteral("X"), QStringLiteral("Sibling"), QStringLiteral("kept")));
  ASSERT_TRUE(Registry::SetString(kSettingKey, QStringLiteral("Keep"), QStringLiteral("yes")));

  // Direct children only: frmLogin appears although just frmLogin\Deep was written, and Deep
  // itself does not appear.
  EXPECT_EQ(Registry::SubKeys(root), (QStringList{QStringLiteral("frmMain"), QStringLiteral("frmLogin")}));
  EXPECT_TRUE(Registry::KeyExists(root + QStringLiteral("\\FRMLOGIN")));  // implied by its subkey
  // Five keys were written below qxrecords, yet its name is listed once.
  EXPECT_EQ(Registry::SubKeys(QStringLiteral("SOFTWARE\\Tavrix")), QStringList{QStringLiteral("qxrecords")});

  // The refusal must also leave the key untouched, which the next check shows.
  EXPECT_FALSE(Registry::DeleteKeyOnly(root));  // still has subkeys
  EXPECT_TRUE(Registry::KeyExists(root));
  ASSERT_TRUE(Registry::DeleteKey(root));
  EXPECT_FALSE(Registry::KeyExists(root));
  EXPECT_FALSE(Registry::KeyExists(root + QStringLiteral("\\frmLogin\\Deep")));
  // Deleting a key that is already gone reports false.
  EXPECT_FALSE(Registry::DeleteKey(root));
  EXPECT_EQ(Registry::GetString(root + QStringLiteral("X"), QStringLiteral("Sibling")), QStringLiteral("kept"));
  EXPECT_EQ(Registry::GetString(kSettingKey, QStringLiteral("Keep")), QStringLiteral("yes"));
  // A value inside the key is no obstacle here; only subkeys are.
  EXPECT_TRUE(Registry::DeleteKeyOnly(root + QStringLiteral("X")));
  EXPECT_FALSE(Registry::KeyExists(root + QStringLiteral("X")));
}

TEST_F(RegistryTest, VbSettingFunctions) {
  const QString app = QStringLiteral("qxrecords");
  EXPECT_EQ(Registry::GetSetting(app, QStringLiteral("Options"), QStringLiteral("Last"), QStringLiteral("none")),
            QStringLiteral("none"));
  ASSERT_TRUE(Registry::SaveSetting(app, QStringLiteral("Options"), QStringLiteral("Last"), QStringLiteral("2024")));
  ASSERT_TRUE(Registry::SaveSetting(app, QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("v")));
  // Application and section become two path levels under the fixed VB branch, so the ordinary
  // calls can read the setting.
  EXPECT_EQ(Registry::GetString(QStringLiteral("Software\\VB and VBA Program Settings\\qxrecords\\Options"),
                                QStringLiteral("Last")),
            QStringLiteral("2024"));
  // Section and name ignore case here as well.
  EXPECT_EQ(Registry::GetSetting(app, QStringLiteral("options"), QStringLiteral("LAST")), QStringLiteral("2024"));

  EXPECT_TRUE(Registry::DeleteSetting(app, QStringLiteral("Options"), QStringLiteral("Last")));
  EXPECT_FALSE(Registry::DeleteSetting(app, QStringLiteral("Options"), QStringLiteral("Last")));
  // Without a default argument a missing setting reads as an empty text.
  EXPECT_EQ(Registry::GetSetting(app, QStringLiteral("Options"), QStringLiteral("Last")), QString());
  // Given the application alone, the whole branch goes, including the section Other that still
  // held a value.
  EXPECT_TRUE(Registry::DeleteSetting(app));
  EXPECT_FALSE(Registry::KeyExists(QStringLiteral("Software\\VB and VBA Program Settings\\qxrecords\\Other")));
}
