/*
 * Exercises the option and list storage behind mdlReg, checking each result both through mdlReg
 * and directly in the registry store or in Config.ini. Every test calls initKeys() first, which
 * leaves the key paths in mdlReg's globals. Options go to the registry until SetSettingIni names a
 * file; after that the same save and read calls work on the file. Combo box lists, forced values
 * and the key deletions stay with the registry even then, so several tests switch first and then
 * check that the file is untouched.
 */
#include <QComboBox>
#include <QDialog>

#include "SettingsFixture.h"
#include "platform/os/IniProfile.h"
#include "platform/os/Registry.h"
#include "system/clsIniFile.h"

namespace {

// Serves both as a registry key and as a section name, because the INI file uses the full key path
// as its section header.
const QString kSettingSection = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting");
const QString kPostionKey = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Postion");

// Keeps the order and any empty entries, so comparing two lists also catches a lost blank or a
// changed order.
QStringList comboItems(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
  return out;
}

}  // namespace

class SettingsLayerTest : public SettingsTest {
 protected:
  QString configIni() const { return install.file(QStringLiteral("Config.ini")); }
  // Redirects later option calls only: it creates no file and carries over nothing already saved
  // in the registry.
  void switchToIni() { mdlReg::SetSettingIni(configIni()); }
};

TEST_F(SettingsLayerTest, KeyPaths) {
  initKeys();
  EXPECT_EQ(mdlReg::gRegKey, QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"));
  EXPECT_EQ(mdlReg::gPostionKey, kPostionKey);
  EXPECT_EQ(mdlReg::gSettingKey, kSettingSection);
  EXPECT_EQ(mdlReg::gWzdFileKey, QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\WzdFile"));
  EXPECT_EQ(mdlReg::gRecentFileKey, QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\RecentFile"));
}

// Whole numbers and booleans come back as qint32, with true as -1 and false as 0. Text and
// fractions come back as strings, so 2.5 is read as "2.5".
TEST_F(SettingsLayerTest, BeforeTheSwitchOptionsLiveInTheRegistryWithTheirTypes) {
  initKeys();
  struct Case {
    const char* name;
    QVariant written;
    QVariant readBack;
  } cases[] = {
      {"SkinType", 5, qint32(5)},
      {"AutoLog", true, qint32(-1)},
      {"KeyEnter", false, qint32(0)},
      {"SkinColor", QStringLiteral("Blue"), QStringLiteral("Blue")},
      {"Ratio", 2.5, QStringLiteral("2.5")},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(mdlReg::SaveSettingValue(QString::fromLatin1(c.name), c.written)) << c.name;
    const QVariant got = mdlReg::GetSettingValue(QString::fromLatin1(c.name), 0);
    // The type is compared separately because QVariant's == can treat different numeric types as
    // equal.
    EXPECT_EQ(got.typeId(), c.readBack.typeId()) << c.name;
    EXPECT_EQ(got, c.readBack) << c.name;
  }
  // A missing option gives the default unchanged in kind, and is not written.
  const QVariant missing = mdlReg::GetSettingValue(QStringLiteral("Nothing"), 7);
  EXPECT_EQ(missing.typeId(), QMetaType::Int);
  EXPECT_EQ(missing.toInt(), 7);
  EXPECT_EQ(Registry::TypeOf(kSettingSection, QStringLiteral("Nothing")), Registry::ValueType::Missing);
  EXPECT_FALSE(QFile::exists(configIni()));
}

TEST_F(SettingsLayerTest, RegistryValuesOfOtherKindsGiveTheDefault) {
  initKeys();
  ASSERT_TRUE(Registry::CreateKey(kSettingSection));
  // Writes straight into the registry's store file to plant a value that is neither text nor a
  // whole number. The read then has to fall back to the caller's default.
  ASSERT_TRUE(IniProfile::WriteString(Registry::StoreFile(), kSettingSection, QStringLiteral("Bin"),
                                      QStringLiteral("hex:01,02")));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("Bin"), QStringLiteral("dft")), QVariant(QStringLiteral("dft")));
  // A text is read up to its first NUL.
  ASSERT_TRUE(Registry::SetString(kSettingSection, QStringLiteral("Nul"),
                                  QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("Nul"), 0), QVariant(QStringLiteral("ab")));
  // Null stores nothing and says so.
  EXPECT_FALSE(mdlReg::SaveSettingValue(QStringLiteral("NullValue"), QVariant()));
}

// In the file everything is text, so true is stored as "True" instead of -1, and even a numeric
// default such as 0 is returned as "0".
TEST_F(SettingsLayerTest, AfterTheSwitchOptionsAreTextsInConfigIni) {
  initKeys();
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("Before"), 1));  // still the registry
  switchToIni();

  // Reading never creates the file.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("SkinFile"), 0), QVariant(QStringLiteral("0")));
  EXPECT_FALSE(QFile::exists(configIni()));
  // The registry value written before the switch is not seen any more.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("Before"), 9), QVariant(QStringLiteral("9")));

  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("SkinType"), 5));
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("AutoLog"), true));
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("SkinColor"), QStringLiteral("Blue")));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("SkinType"), 0), QVariant(QStringLiteral("5")));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("AutoLog"), 0), QVariant(QStringLiteral("True")));
  // Carriage returns are dropped so that only content and order count. The whole file is compared,
  // which also proves that the earlier "Before" value was not copied into it.
  EXPECT_EQ(readAll(configIni()).remove(u'\r'),
            QStringLiteral("[SOFTWARE\\Tavrix\\qxrecords\\Setting]\nSkinType=5\nAutoLog=True\nSkinColor=Blue\n"));
  EXPECT_EQ(Registry::TypeOf(kSettingSection, QStringLiteral("SkinType")), Registry::ValueType::Missing);

  // Empty and padded values as the profile rules read them.
  ASSERT_TRUE(IniProfile::WriteString(configIni(), kSettingSection, QStringLiteral("SkinFile"), QString()));
  // An empty entry counts as missing, so the default 0 is returned, as text.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("SkinFile"), 0), QVariant(QStringLiteral("0")));
  ASSERT_TRUE(IniProfile::WriteString(configIni(), kSettingSection, QStringLiteral("SkinFile"),
                                      QStringLiteral("  3  ")));
  // Blanks around the value are trimmed on reading: "  3  " gives "3".
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("SkinFile"), 0), QVariant(QStringLiteral("3")));
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("Long"), QString(600, u'y')));
  // All 600 characters are passed to the save, but a read returns at most 511 of them.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("Long"), 0).toString().size(), 511);
}

TEST_F(SettingsLayerTest, ASaveThatCannotBeWrittenReportsFailure) {
  initKeys();
  // The parent folder does not exist, so the file cannot be created. The caller learns of it
  // twice: from the false result and from the text left in ErrorMsg.
  mdlReg::SetSettingIni(install.file(QStringLiteral("missing-folder/Config.ini")));
  EXPECT_FALSE(mdlReg::SaveSettingValue(QStringLiteral("SkinType"), 1));
  EXPECT_EQ(gSettingIni->ErrorMsg, QStringLiteral("写入失败"));
}

TEST_F(SettingsLayerTest, TheForceFlagKeepsValuesInTheRegistry) {
  initKeys();
  switchToIni();
  // The last argument, true, bypasses the redirection to the file. The value therefore keeps its
  // number type in the registry, while the plain read in the file finds nothing and returns its
  // default.
  ASSERT_TRUE(mdlReg::SetRegValue(mdlReg::HKEY_CURRENT_USER, mdlReg::gSettingKey, QStringLiteral("Forced"), 3, true));
  EXPECT_EQ(mdlReg::GetRegValue(mdlReg::HKEY_CURRENT_USER, mdlReg::gSettingKey, QStringLiteral("Forced"), 0, true), QVariant(qint32(3)));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("Forced"), 0), QVariant(QStringLiteral("0")));
  EXPECT_FALSE(QFile::exists(configIni()));
}

TEST_F(SettingsLayerTest, RememberedComboEntries) {
  initKeys();
  switchToIni();  // lists stay in the registry after the switch
  QDialog frm;
  // The object names form the storage address: the form's name is the subkey under kPostionKey and
  // the combo box's name is the value in it.
  frm.setObjectName(QStringLiteral("frmLogin"));
  QComboBox cmb(&frm);
  cmb.setObjectName(QStringLiteral("cmbUser"));
  cmb.addItems({QStringLiteral("Admin"), QString(), QStringLiteral("张三")});
  mdlReg::SaveComboMRU(&frm, &cmb);
  const QString key = kPostionKey + QStringLiteral("\\frmLogin");
  // Each entry is followed by its own carriage return, so the empty second entry shows up as two
  // returns in a row.
  EXPECT_EQ(Registry::GetValue(key, QStringLiteral("cmbUser")),
            QVariant(QStringLiteral("Admin\r\r张三\r")));
  EXPECT_FALSE(QFile::exists(configIni()));

  // Loading appends, so a second load doubles the entries.
  QComboBox again(&frm);
  // The same object name as cmb makes this second box read the list that cmb stored.
  again.setObjectName(QStringLiteral("cmbUser"));
  mdlReg::LoadComboMRU(&frm, &again);
  EXPECT_EQ(comboItems(again), comboItems(cmb));
  mdlReg::LoadComboMRU(&frm, &again);
  EXPECT_EQ(again.count(), 6);

  // A trailing piece without its carriage return is no entry.
  ASSERT_TRUE(Registry::SetString(key, QStringLiteral("cmbUser"), QStringLiteral("A\rB")));
  QComboBox cut(&frm);
  cut.setObjectName(QStringLiteral("cmbUser"));
  mdlReg::LoadComboMRU(&frm, &cut);
  EXPECT_EQ(comboItems(cut), QStringList{QStringLiteral("A")});

  // Clearing stores the empty list and leaves the combo box alone.
  mdlReg::ClearComboMRU(&frm, &cut);
  // The value remains, holding empty text, which differs from a value that was never stored.
  EXPECT_EQ(Registry::GetValue(key, QStringLiteral("cmbUser")), QVariant(QString()));
  EXPECT_EQ(cut.count(), 1);
  QComboBox none(&frm);
  none.setObjectName(QStringLiteral("cmbOther"));  // never stored
  mdlReg::LoadComboMRU(&frm, &none);
  // Neither a missing list nor an empty one adds an entry, so cut still holds just its "A" from
  // before.
  mdlReg::LoadComboMRU(&frm, &cut);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(cut.count(), 1);
}

TEST_F(SettingsLayerTest, FirstRunDeletionsTouchTheRegistryOnly) {
  initKeys();
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("InRegistry"), 1));
  ASSERT_TRUE(Registry::SetDword(kPostionKey + QStringLiteral("\\frmMain"), QStringLiteral("State"), 2));
  // A key nested one level deeper shows that the deletion of kPostionKey takes the whole tree with
  // it.
  ASSERT_TRUE(Registry::SetDword(kPostionKey + QStringLiteral("\\frmMain\\Deep"), QStringLiteral("X"), 1));
  ASSERT_TRUE(Registry::SetString(kPostionKey + QStringLiteral("\\frmLogin"), QStringLiteral("cmbUser"),
                                  QStringLiteral("a\r")));
  switchToIni();
  // Saved after the switch, so it lives in Config.ini and must survive both deletions below.
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("SkinType"), 1));

  mdlReg::DeleteSettingKey();
  mdlReg::DeletePostionKey();
  EXPECT_FALSE(Registry::KeyExists(kSettingSection));
  EXPECT_FALSE(Registry::KeyExists(kPostionKey));
  EXPECT_FALSE(Registry::KeyExists(kPostionKey + QStringLiteral("\\frmMain\\Deep")));
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("SkinType"), 0), QVariant(QStringLiteral("1")));

  // The setting key is deleted alone: with a subkey it stays. A missing tree is no success.
  ASSERT_TRUE(Registry::SetDword(kSettingSection + QStringLiteral("\\Sub"), QStringLiteral("X"), 1));
  mdlReg::DeleteSettingKey();
  EXPECT_TRUE(Registry::KeyExists(kSettingSection + QStringLiteral("\\Sub")));
  // The tree went with DeletePostionKey above, so there is nothing left to delete and the result
  // is false.
  EXPECT_FALSE(mdlReg::DeleteRegTree(QString(), kPostionKey));
  // Unlike DeleteSettingKey, this removes the key together with its "Sub" subkey.
  EXPECT_TRUE(mdlReg::DeleteRegTree(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Setting")));
  EXPECT_FALSE(Registry::KeyExists(kSettingSection));
}
