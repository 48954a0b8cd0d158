/*
 * Checks how IniProfile reads, changes and creates ini files, each test in a temporary folder of
 * its own. Most tests start from a shared sample text with awkward entries, call IniProfile on the
 * file, then compare the values read back or the exact bytes on disk. The bytes matter because a
 * write may change only its own entry: other lines, the byte order mark and the line ends have to
 * survive. The last test covers the read-once scope, where reads may differ from the file on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "common/Gbk.h"
#include "platform/os/IniProfile.h"

namespace {

// A missing file and an empty one both give no bytes.
QByteArray readIniBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion returns from this helper only; the calling test goes on, with the failure
// recorded.
void writeIniBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Each line serves a reading rule: blanks around key and value, quotes that protect blanks, a
// second "=" in a value, an empty value, a number with letters after it, and a section name that
// returns in another case with a different SkinType.
const char kIniSample[] =
    "; settings\n"
    "[Setting]\n"
    "  SkinType = 0 \n"
    "Name=  Zhang San  \n"
    "Quoted=\"  spaced  \"\n"
    "Formula=a=b\n"
    "Empty=\n"
    "\n"
    "[SOFTWARE\\Tavrix\\qxrecords\\Setting]\n"
    "SkinColor=Blue\n"
    "[DBSet]\n"
    "DBType=1\n"
    "Port=5432abc\n"
    "Neg=-12\n"
    "[setting]\n"
    "SkinType=9\n";

}  // namespace

class IniProfileTest : public ::testing::Test {
 protected:
  // Every test gets a newly written file, so changes made by one are not seen by the next. The
  // folder is removed together with the fixture.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath(QStringLiteral("Config.ini"));
    writeIniBytes(file, kIniSample);
  }
  QTemporaryDir dir;
  QString file;
};

// Section and key names match without regard to case, outer blanks are dropped, and one pair of
// quotes is taken off while the blanks inside it stay.
TEST_F(IniProfileTest, ReadsByTheProfileRules) {
  struct Case {
    const char* section;
    const char* key;
    // Counts the terminating null as the Windows call does, so at most bufferSize - 1 characters
    // come back: size 5 cuts "Zhang San" to "Zhan" and size 1 leaves nothing. The default is cut
    // too: "dflt" with size 3 gives "df".
    int bufferSize;
    const char* expected;
  } cases[] = {
      {"Setting", "SkinType", 256, "0"},  // first section of a name wins
      {"SETTING", "name", 256, "Zhang San"},
      {"Setting", "Quoted", 256, "  spaced  "},
      {"Setting", "Formula", 256, "a=b"},
      {"Setting", "Empty", 256, ""},  // present and empty: not the default
      {"Setting", "Missing", 256, "dflt"},
      {"Nowhere", "Name", 256, "dflt"},
      {"software\\tavrix\\QXRECORDS\\setting", "skincolor", 256, "Blue"},
      {"Setting", "Name", 5, "Zhan"},
      {"Setting", "Name", 1, ""},
      {"Setting", "Missing", 3, "df"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniProfile::ReadString(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QStringLiteral("dflt"), c.bufferSize),
              QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;

  // 300 characters with a buffer of 256 come back as 255, with 512 complete; the first read
  // therefore cuts the result, not the stored value.
  const QString longValue(300, u'x');
  ASSERT_TRUE(IniProfile::WriteString(file, QStringLiteral("Setting"), QStringLiteral("Long"), longValue));
  EXPECT_EQ(IniProfile::ReadString(file, QStringLiteral("Setting"), QStringLiteral("Long"), {}, 256), longValue.left(255));
  EXPECT_EQ(IniProfile::ReadString(file, QStringLiteral("Setting"), QStringLiteral("Long"), {}, 512), longValue);
  EXPECT_EQ(IniProfile::ReadString(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("S"), QStringLiteral("k"),
                                   QStringLiteral("d"), 256),
            QStringLiteral("d"));
  // Reading must not create the file.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.ini"))));
}

// Leading digits count and the rest is ignored, so "5432abc" gives 5432, while text without a
// number gives 0. An empty value gives the default 7, unlike ReadString, which returns it as
// empty.
TEST_F(IniProfileTest, ReadIntAsGetPrivateProfileInt) {
  struct Case {
    const char* section;
    const char* key;
    int expected;
  } cases[] = {
      {"DBSet", "DBType", 1}, {"DBSet", "Port", 5432}, {"DBSet", "Neg", -12},
      {"Setting", "Name", 0},  // not a number
      {"Setting", "Empty", 7}, {"Setting", "Missing", 7}, {"Nowhere", "x", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniProfile::ReadInt(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key), 7), c.expected)
        << c.section << "/" << c.key;
}

TEST_F(IniProfileTest, WritingKeepsEveryOtherLine) {
  // Changes the first [Setting] only; the later [setting] keeps its 9. The line is written anew
  // without its blanks, but the key keeps the file's spelling: "  SkinType = 0 " becomes
  // "SkinType=2".
  ASSERT_TRUE(IniProfile::WriteString(file, QStringLiteral("setting"), QStringLiteral("SKINTYPE"), QStringLiteral("2")));
  // The new key goes after the last entry of its section, ahead of the blank line. Its blanks are
  // stored as given and dropped on reading, as the check after the comparison shows.
  ASSERT_TRUE(IniProfile::WriteString(file, QStringLiteral("Setting"), QStringLiteral("NewKey"), QStringLiteral(" v ")));
  // The line feed is stored as a blank; otherwise "b" would stand as a line of its own.
  ASSERT_TRUE(IniProfile::WriteString(file, QStringLiteral("DBSet"), QStringLiteral("Multi"), QStringLiteral("a\nb")));
  // An unknown section is added at the end of the file.
  ASSERT_TRUE(IniProfile::WriteString(file, QStringLiteral("New\\Section"), QStringLiteral("k"), QStringLiteral("值")));
  EXPECT_EQ(QString::fromUtf8(readIniBytes(file)),
            QStringLiteral("; settings\n"
                           "[Setting]\n"
                           "SkinType=2\n"
                           "Name=  Zhang San  \n"
                           "Quoted=\"  spaced  \"\n"
                           "Formula=a=b\n"
                           "Empty=\n"
                           "NewKey= v \n"
                           "\n"
                           "[SOFTWARE\\Tavrix\\qxrecords\\Setting]\n"
                           "SkinColor=Blue\n"
                           "[DBSet]\n"
                           "DBType=1\n"
                           "Port=5432abc\n"
                           "Neg=-12\n"
                           "Multi=a b\n"
                           "[setting]\n"
                           "SkinType=9\n"
                           "[New\\Section]\n"
                           "k=值\n"));
  EXPECT_EQ(IniProfile::ReadString(file, QStringLiteral("Setting"), QStringLiteral("NewKey"), {}, 256), QStringLiteral("v"));

  // [Setting] and [setting] count as one section, listed once in the spelling that comes first.
  EXPECT_EQ(IniProfile::Sections(file),
            (QStringList{QStringLiteral("Setting"), QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting"),
                         QStringLiteral("DBSet"), QStringLiteral("New\\Section")}));
  EXPECT_EQ(IniProfile::Keys(file, QStringLiteral("dbset")),
            (QStringList{QStringLiteral("DBType"), QStringLiteral("Port"), QStringLiteral("Neg"), QStringLiteral("Multi")}));

  ASSERT_TRUE(IniProfile::DeleteKey(file, QStringLiteral("DBSET"), QStringLiteral("port")));
  // Deleting a key that is not there counts as success.
  EXPECT_TRUE(IniProfile::DeleteKey(file, QStringLiteral("DBSet"), QStringLiteral("NotThere")));
  ASSERT_TRUE(IniProfile::DeleteSection(file, QStringLiteral("software\\tavrix\\qxrecords\\setting")));
  // The default -1 shows that the key is gone; DBType next to it must still be there.
  EXPECT_EQ(IniProfile::ReadInt(file, QStringLiteral("DBSet"), QStringLiteral("Port"), -1), -1);
  EXPECT_EQ(IniProfile::ReadInt(file, QStringLiteral("DBSet"), QStringLiteral("DBType"), -1), 1);
  EXPECT_FALSE(IniProfile::Sections(file).contains(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting")));
  EXPECT_TRUE(IniProfile::ReadString(file, QStringLiteral("Setting"), QStringLiteral("Formula"), {}, 256) == QStringLiteral("a=b"));
}

TEST_F(IniProfileTest, CreatesTheFileAndKeepsBomAndLineEnds) {
  const QString fresh = dir.filePath(QStringLiteral("Fresh.ini"));
  ASSERT_TRUE(IniProfile::WriteString(fresh, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
  EXPECT_EQ(readIniBytes(fresh), QByteArray("[S]\nk=v\n"));

  const QString windows = dir.filePath(QStringLiteral("Windows.ini"));
  // The byte order mark stands directly before the first section, which must be found in spite of
  // it. The added line takes CRLF from the lines already there, where the new file above got a
  // plain LF.
  writeIniBytes(windows, "\xEF\xBB\xBF[S]\r\nk=v\r\n");
  ASSERT_TRUE(IniProfile::WriteString(windows, QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral("w")));
  EXPECT_EQ(readIniBytes(windows), QByteArray("\xEF\xBB\xBF[S]\r\nk=v\r\nk2=w\r\n"));
  EXPECT_EQ(IniProfile::ReadString(windows, QStringLiteral("S"), QStringLiteral("k"), {}, 256), QStringLiteral("v"));
}

TEST_F(IniProfileTest, ReadsGbkFilesAndRewritesThemAsUtf8) {
  const QString old = dir.filePath(QStringLiteral("Old.ini"));
  // The file holds GBK bytes, so reading it as UTF-8 would find neither the section nor the key.
  writeIniBytes(old, ToGbk(QStringLiteral("[设置]\n名称=张三\n")));
  EXPECT_EQ(IniProfile::ReadString(old, QStringLiteral("设置"), QStringLiteral("名称"), {}, 256), QStringLiteral("张三"));
  ASSERT_TRUE(IniProfile::WriteString(old, QStringLiteral("设置"), QStringLiteral("单位"), QStringLiteral("总部")));
  // The write converts the old lines as well; a file with both encodings could not be read as
  // either.
  EXPECT_EQ(readIniBytes(old), QStringLiteral("[设置]\n名称=张三\n单位=总部\n").toUtf8());
}

TEST_F(IniProfileTest, WriteFailsWhereTheFolderCannotBeWritten) {
  // A "folder" that is a plain file cannot be written by anyone.
  const QString notAFolder = dir.filePath(QStringLiteral("plain"));
  writeIniBytes(notAFolder, "x");
  EXPECT_FALSE(IniProfile::WriteString(notAFolder + QStringLiteral("/Config.ini"), QStringLiteral("S"),
                                       QStringLiteral("k"), QStringLiteral("v")));
  // Missing folders are not created on the way.
  EXPECT_FALSE(IniProfile::WriteString(dir.filePath(QStringLiteral("no/such/Config.ini")), QStringLiteral("S"),
                                       QStringLiteral("k"), QStringLiteral("v")));

  // A read-only folder; permissions do not bind root, so only other users see this part.
  if (geteuid() != 0) {
    const QString ro = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(ro));
    const QString inRo = ro + QStringLiteral("/Config.ini");
    writeIniBytes(inRo, "[S]\nk=v\n");
    // Both are closed to writing: the folder so that no new file can be put in it, the file so
    // that it cannot be changed in place.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(inRo, QFile::ReadOwner);
    EXPECT_FALSE(IniProfile::WriteString(inRo, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    // The failed write must leave the old value readable.
    EXPECT_EQ(IniProfile::ReadString(inRo, QStringLiteral("S"), QStringLiteral("k"), {}, 256), QStringLiteral("v"));
    // Opened again so that the temporary folder can be deleted. The checks above do not end the
    // test when they fail, so this is reached in that case too.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

TEST_F(IniProfileTest, BareCarriageReturnsSurviveLaterWrites) {
  // Section names and values holding a carriage return without a line feed, written into a
  // file with LF or CRLF line ends; a later write of another key must leave them readable.
  const struct {
    const char* section;
    const char* value;
  } cases[] = {
      {"A\rB", "v"}, {"A\r", "v"}, {"\rA", "v"},
      {"S", "a\rb"}, {"S", "a\r"}, {"S", "\ra"}, {"S", "a\r\rb"},
  };
  // An empty file, one with LF and one with CRLF. Only the last two hold [First], which stands for
  // content that was there before.
  for (const char* start : {"", "[First]\nx=1\n", "[First]\r\nx=1\r\n"}) {
    for (const auto& c : cases) {
      // The same name is used in every round; writing the start text cuts off what the round
      // before left.
      const QString f = dir.filePath(QStringLiteral("cr.ini"));
      writeIniBytes(f, start);
      const QString section = QString::fromUtf8(c.section), value = QString::fromUtf8(c.value);
      // Names the combination in a failure message, since the loops run 21 of them through the
      // same checks.
      const auto where = [&] { return (start + QByteArray(" / ") + c.section + " / " + c.value).toStdString(); };
      ASSERT_TRUE(IniProfile::WriteString(f, section, QStringLiteral("k"), value)) << where();
      // Find returns an optional with the value uncut, so a missing key differs from an empty one
      // and a carriage return at the end can be compared.
      EXPECT_EQ(IniProfile::Find(f, section, QStringLiteral("k")), value) << where();
      // Two more writes, one to another section and one to the same section, because a carriage
      // return that survived its own write could still be taken for a line end when the file is
      // parsed again.
      ASSERT_TRUE(IniProfile::WriteString(f, QStringLiteral("Later"), QStringLiteral("k2"), QStringLiteral("w")));
      ASSERT_TRUE(IniProfile::WriteString(f, section, QStringLiteral("k3"), QStringLiteral("w")));
      EXPECT_EQ(IniProfile::Find(f, section, QStringLiteral("k")), value) << where();
      EXPECT_EQ(IniProfile::Find(f, section, QStringLiteral("k3")), QStringLiteral("w")) << where();
      EXPECT_TRUE(IniProfile::Sections(f).contains(section)) << where();
      // *start is the null character for the empty start text, where x must be missing.
      EXPECT_EQ(IniProfile::Find(f, QStringLiteral("First"), QStringLiteral("x")),
                *start ? std::optional<QString>(QStringLiteral("1")) : std::nullopt) << where();
    }
  }
  // A value a file already holds with carriage returns at its end (no line end after it)
  // keeps every one of them through writes of other keys.
  const QString f = dir.filePath(QStringLiteral("held.ini"));
  // The first line ends in LF alone, so the carriage return before the second LF belongs to the
  // value of k, which is "a\r". The value of v ends the file with two carriage returns and no line
  // end.
  writeIniBytes(f, "[S]\nk=a\r\nv=x\r\r");
  const std::optional<QString> held = IniProfile::Find(f, QStringLiteral("S"), QStringLiteral("v"));
  EXPECT_EQ(held, QStringLiteral("x\r\r"));
  // Three writes for two carriage returns: losing one at each write would show by the end.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(IniProfile::WriteString(f, QStringLiteral("S"), QStringLiteral("n%1").arg(i), QStringLiteral("w")));
  EXPECT_EQ(IniProfile::Find(f, QStringLiteral("S"), QStringLiteral("v")), held);
  EXPECT_EQ(IniProfile::Find(f, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("a\r"));
}

// While a read-once scope lives, a file is read once and the program's own writes stay visible;
// when the scope ends, reads go to the file again.
TEST_F(IniProfileTest, ReadOnceScopeReadsEachFileOnceAndKeepsItsOwnWrites) {
  {
    // The block sets the life of the scope; the checks after it depend on its having ended.
    IniProfile::ReadOnceScope once;
    EXPECT_EQ(IniProfile::ReadString(file, "DBSet", "DBType", "", 255), "1");
    // Another hand changes the file: the scope goes on with the text it read.
    writeIniBytes(file, "[DBSet]\nDBType=7\n");
    // Still the sample's 1, although the file now says 7.
    EXPECT_EQ(IniProfile::ReadString(file, "DBSet", "DBType", "", 255), "1");
    // Its own writes are read back, and reach the file.
    ASSERT_TRUE(IniProfile::WriteString(file, "Setting", "SkinType", "3"));
    EXPECT_EQ(IniProfile::ReadInt(file, "Setting", "SkinType", -1), 3);
    // Read past IniProfile, straight from disk, to show that the write did not stay in memory.
    EXPECT_TRUE(readIniBytes(file).contains("SkinType=3"));
    {
      IniProfile::ReadOnceScope nested;
      // An inner scope goes on with the text of the outer one, including the write made there.
      EXPECT_EQ(IniProfile::ReadInt(file, "Setting", "SkinType", -1), 3);
    }
    // A missing file read once stays missing for the scope, and is made by a write.
    const QString other = dir.filePath("Other.ini");
    EXPECT_EQ(IniProfile::ReadString(other, "A", "B", "none", 255), "none");
    ASSERT_TRUE(IniProfile::WriteString(other, "A", "B", "made"));
    // The write must replace the remembered absence, or this read would still give "none".
    EXPECT_EQ(IniProfile::ReadString(other, "A", "B", "none", 255), "made");
  }
  writeIniBytes(file, "[DBSet]\nDBType=7\n");
  // The text kept by the scope had DBType=1, so 7 can only come from the file.
  EXPECT_EQ(IniProfile::ReadString(file, "DBSet", "DBType", "", 255), "7");
}
