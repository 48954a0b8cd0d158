// The sectioned data file: the bytes written at their offsets, values read back by section,
// refused files and refused over-long names and header texts.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#include "common/ErrorTrap.h"
#include "common/Gbk.h"
#include "support/FileSizeLimit.h"
#include "system/clsBinaryFile.h"

namespace {

class BinaryFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  static QByteArray bytesOf(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
  }
  static qint32 int32At(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
  }
  static void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // The key applied by hand: byte i of the text XOR key byte i mod 10.
  static QByteArray scrambled(const QString& text) {
    QByteArray b = ToGbk(text);
    const QByteArray key = QByteArray(clsBinaryFile::kXorKey);
    for (int i = 0; i < b.size(); ++i) b[i] = char(b[i] ^ key[i % key.size()]);
    return b;
  }
  QTemporaryDir dir;
};

TEST_F(BinaryFileTest, KeyIsSixLowercaseLettersAndFourDigits) {
  const QByteArray key(clsBinaryFile::kXorKey);
  ASSERT_EQ(key.size(), 10);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(key[i] >= 'a' && key[i] <= 'z') << i;
  for (int i = 6; i < 10; ++i) EXPECT_TRUE(key[i] >= '0' && key[i] <= '9') << i;
}

TEST_F(BinaryFileTest, FileWithoutSectionsHasHeaderAndIndexAtTheirOffsets) {
  const QString file = path("empty.dat");
  {
    clsBinaryFile bf;
    ASSERT_EQ(bf.OpenFileForWrite(file), 0);
    EXPECT_TRUE(bf.IsOpening());
    EXPECT_FALSE(bf.IsLoading());
    bf.HeaderText = QStringLiteral("Hdr");
    bf.HeaderValue1 = 7;
    bf.HeaderValue2 = -2;
    bf.HeaderScrambled1 = QStringLiteral("公司名称");
    bf.HeaderScrambled2 = QStringLiteral("abc");
    EXPECT_EQ(bf.CloseFile(), 0);
    EXPECT_FALSE(bf.IsOpening());
    EXPECT_TRUE(bf.FileName().isEmpty());
  }
  const QByteArray b = bytesOf(file);
  ASSERT_EQ(b.size(), 1040);
  EXPECT_EQ(b.left(11), QByteArray("Vantro DATA"));
  EXPECT_EQ(b.mid(11, 5), QByteArray(5, '\0'));
  EXPECT_EQ(b.mid(16, 4), QByteArray("\x03Hdr", 4));
  EXPECT_EQ(int32At(b, 32), 7);
  EXPECT_EQ(int32At(b, 36), -2);
  EXPECT_EQ(int32At(b, 64), 0);
  EXPECT_EQ(int32At(b, 68), 1041);
  // Scrambled2 first, then Scrambled1, each a length byte and the XORed GBK bytes.
  const QByteArray s2 = scrambled(QStringLiteral("abc"));
  const QByteArray s1 = scrambled(QStringLiteral("公司名称"));
  ASSERT_EQ(s1.size(), 8);
  EXPECT_EQ(quint8(b[192]), 3);
  EXPECT_EQ(b.mid(193, 3), s2);
  EXPECT_EQ(quint8(b[196]), 8);
  EXPECT_EQ(b.mid(197, 8), s1);
  EXPECT_EQ(b.mid(1024, 16), QByteArray(16, char(0xFF)));

  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(file), 0);
  EXPECT_TRUE(rd.IsLoading());
  EXPECT_EQ(rd.FileName(), file);
  EXPECT_EQ(rd.HeaderText, QStringLiteral("Hdr"));
  EXPECT_EQ(rd.HeaderValue1, 7);
  EXPECT_EQ(rd.HeaderValue2, -2);
  EXPECT_EQ(rd.HeaderScrambled1, QStringLiteral("公司名称"));
  EXPECT_EQ(rd.HeaderScrambled2, QStringLiteral("abc"));
  EXPECT_EQ(rd.SectCount(), 0);
  EXPECT_FALSE(rd.IndexBlock(1));
  EXPECT_FALSE(rd.GotoSect(QString()));
}

TEST_F(BinaryFileTest, SectionsAreIndexedAndReadBackInAnyOrder) {
  const QString file = path("data.dat");
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  {
    clsBinaryFile bf;
    ASSERT_EQ(bf.OpenFileForWrite(file), 0);
    bf.AddSect(QStringLiteral("A"));
    bf.WriteLong(-5);
    bf.WriteString(QStringLiteral("张三"));
    bf.WriteBool(true);
    bf.AddSect(QStringLiteral("B"));
    bf.WriteDouble(2.5);
    bf.WriteString(QString());
    bf.WriteBinary(QByteArray("\x00\x01\x02", 3));
    bf.AddSect(QStringLiteral("节C"));
    bf.WriteBool(false);
    bf.WritePicture(picture);
    bf.WriteLong(99);
    EXPECT_EQ(bf.SectCount(), 3);
    ASSERT_EQ(bf.CloseFile(), 0);
  }
  const QByteArray b = bytesOf(file);
  // Section A's values from offset 1024: -5, the counted GBK text, True as -1.
  EXPECT_EQ(int32At(b, 1024), -5);
  EXPECT_EQ(int32At(b, 1028), 4);
  EXPECT_EQ(b.mid(1032, 4), ToGbk(QStringLiteral("张三")));
  EXPECT_EQ(b.mid(1036, 2), QByteArray("\xFF\xFF", 2));
  // Section B starts at position 1039: 8 bytes of double, an empty text as a count of 0.
  EXPECT_EQ(qFromLittleEndian<double>(b.constData() + 1038), 2.5);
  EXPECT_EQ(int32At(b, 1046), 0);
  EXPECT_EQ(int32At(b, 1050), 3);
  // The index after the sixteen 0xFF bytes that close the body.
  const qint32 indexPos = int32At(b, 68);
  EXPECT_EQ(int32At(b, 64), 3);
  EXPECT_EQ(b.mid(indexPos - 17, 16), QByteArray(16, char(0xFF)));
  EXPECT_EQ(indexPos - 1 + 48, b.size());
  const struct {
    QByteArray name;
    qint32 position;
  } expected[] = {{"A", 1025}, {"B", 1039}, {ToGbk(QStringLiteral("节C")), 1058}};
  for (int i = 0; i < 3; ++i) {
    const int at = indexPos - 1 + 16 * i;
    EXPECT_EQ(quint8(b[at]), expected[i].name.size()) << i;
    EXPECT_EQ(b.mid(at + 1, expected[i].name.size()), expected[i].name) << i;
    EXPECT_EQ(b.mid(at + 1 + expected[i].name.size(), 11 - expected[i].name.size()),
              QByteArray(11 - expected[i].name.size(), '\0')) << i;
    EXPECT_EQ(int32At(b, at + 12), expected[i].position) << i;
  }

  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(file), 0);
  ASSERT_EQ(rd.SectCount(), 3);
  EXPECT_EQ(rd.SectName(3), QStringLiteral("节C"));
  EXPECT_EQ(rd.SectName(0), QString());
  EXPECT_EQ(rd.SectName(4), QString());
  EXPECT_FALSE(rd.IndexBlock(0));
  EXPECT_FALSE(rd.GotoSect(QStringLiteral("a")));  // names compare with case

  ASSERT_TRUE(rd.GotoSect(QStringLiteral("节C")));
  EXPECT_FALSE(rd.ReadBool());
  const QImage back = rd.ReadPicture();
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), picture.size());
  EXPECT_EQ(back.pixel(2, 1), picture.pixel(2, 1));
  EXPECT_EQ(rd.ReadLong(), 99);

  ASSERT_TRUE(rd.GotoSect(QStringLiteral("A")));
  EXPECT_EQ(rd.ReadLong(), -5);
  EXPECT_EQ(rd.ReadString(), QStringLiteral("张三"));
  EXPECT_TRUE(rd.ReadBool());

  ASSERT_TRUE(rd.IndexBlock(2));
  EXPECT_EQ(rd.ReadDouble(), 2.5);
  EXPECT_EQ(rd.ReadString(), QString());
  EXPECT_EQ(rd.ReadBinary(), QByteArray("\x00\x01\x02", 3));
  EXPECT_EQ(rd.CloseFile(), 0);
  EXPECT_FALSE(rd.IsOpening());
}

TEST_F(BinaryFileTest, SectionPlacedAtAGivenPositionAndReadsPastTheEnd) {
  const QString file = path("placed.dat");
  {
    clsBinaryFile bf;
    ASSERT_EQ(bf.OpenFileForWrite(file), 0);
    bf.AddSect(QStringLiteral("far"), 2001);
    bf.WriteLong(42);
    ASSERT_EQ(bf.CloseFile(), 0);
  }
  const QByteArray b = bytesOf(file);
  EXPECT_EQ(b.mid(1024, 976), QByteArray(976, '\0'));  // the gap is zeros
  EXPECT_EQ(int32At(b, 2000), 42);
  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(file), 0);
  ASSERT_TRUE(rd.GotoSect(QStringLiteral("far")));
  EXPECT_EQ(rd.ReadLong(), 42);
  // The index follows; reading on past the end of the file: ReadLong raises, others give 0/"".
  ASSERT_TRUE(rd.IndexBlock(1));
  rd.ReadLong();
  EXPECT_EQ(rd.ReadString().size(), 0);  // the 0xFF count reads as -1: empty
  CaughtError err;
  EXPECT_FALSE(TryRun([&] {
    for (int i = 0; i < 100; ++i) rd.ReadLong();
  }, &err));
  EXPECT_EQ(err.number, 62);
  EXPECT_EQ(rd.ReadDouble(), 0.0);
  EXPECT_FALSE(rd.ReadBool());
  EXPECT_TRUE(rd.ReadBinary().isEmpty());
  EXPECT_TRUE(rd.ReadPicture().isNull());
}

TEST_F(BinaryFileTest, FileOfAnotherTypeOrMissingIsRefused) {
  const QString other = path("other.dat");
  writeFile(other, QByteArray("Vantro DAT\0", 11) + QByteArray(2000, '\0'));
  const QString shortFile = path("short.dat");
  writeFile(shortFile, QByteArray("Vantro"));
  // The magic is right but the index lies beyond the end of the file.
  QByteArray damaged(1040, '\0');
  std::memcpy(damaged.data(), "Vantro DATA", 11);
  qToLittleEndian<qint32>(5, damaged.data() + 64);
  qToLittleEndian<qint32>(1041, damaged.data() + 68);
  const QString damagedFile = path("damaged.dat");
  writeFile(damagedFile, damaged);

  const struct {
    QString file;
    qint32 error;
  } cases[] = {{other, 1101}, {shortFile, 1101}, {damagedFile, 1101}, {path("missing.dat"), 53}};
  for (const auto& c : cases) {
    clsBinaryFile rd;
    EXPECT_EQ(rd.OpenFileForRead(c.file), c.error) << c.file.toStdString();
    EXPECT_FALSE(rd.IsOpening()) << c.file.toStdString();
    EXPECT_EQ(rd.FileName(), c.file);
    EXPECT_EQ(rd.SectCount(), 0);
  }
}

TEST_F(BinaryFileTest, TextsAtTheirLimitsSurviveAndLongerOnesAreRefused) {
  const QString file = path("limits.dat");
  clsBinaryFile bf;
  ASSERT_EQ(bf.OpenFileForWrite(file), 0);
  // Section names: 11 bytes go in, 12 are refused (GBK counts two bytes for a Chinese character).
  bf.AddSect(QStringLiteral("abcdefghijk"));
  bf.WriteLong(1);
  bf.AddSect(QStringLiteral("人事档案A"));  // 9 bytes
  bf.WriteLong(2);
  for (const QString& name : {QStringLiteral("abcdefghijkl"), QStringLiteral("人事档案资料")}) {
    CaughtError err;
    EXPECT_FALSE(TryRun([&] { bf.AddSect(name); }, &err)) << name.toStdString();
    EXPECT_EQ(err.number, 1102);
  }
  EXPECT_EQ(bf.SectCount(), 2);
  CaughtError err;
  EXPECT_FALSE(TryRun([&] { bf.AddSect(QStringLiteral("hdr"), 100); }, &err));
  EXPECT_EQ(err.number, 5);

  // Header texts: one byte over a field and the file is not closed; shortened, it is.
  bf.HeaderText = QStringLiteral("0123456789abcdef");  // 16 bytes
  bf.HeaderScrambled1 = QString(255, QLatin1Char('x'));
  bf.HeaderScrambled2 = QString(255, QLatin1Char('y'));
  EXPECT_EQ(bf.CloseFile(), 1103);
  EXPECT_TRUE(bf.IsOpening());
  bf.HeaderText = QStringLiteral("0123456789abcde");  // 15 bytes
  bf.HeaderScrambled2 = QString(128, QChar(0x6863));  // 256 bytes of GBK
  EXPECT_EQ(bf.CloseFile(), 1103);
  bf.HeaderScrambled2 = QString(255, QLatin1Char('y'));
  ASSERT_EQ(bf.CloseFile(), 0);

  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(file), 0);
  EXPECT_EQ(rd.HeaderText, QStringLiteral("0123456789abcde"));
  EXPECT_EQ(rd.HeaderScrambled1, QString(255, QLatin1Char('x')));
  EXPECT_EQ(rd.HeaderScrambled2, QString(255, QLatin1Char('y')));
  ASSERT_EQ(rd.SectCount(), 2);
  ASSERT_TRUE(rd.GotoSect(QStringLiteral("人事档案A")));
  EXPECT_EQ(rd.ReadLong(), 2);
  ASSERT_TRUE(rd.GotoSect(QStringLiteral("abcdefghijk")));
  EXPECT_EQ(rd.ReadLong(), 1);
}

TEST_F(BinaryFileTest, RewritingKeepsThePreviousFileAsDollarCopy) {
  const QString file = path("data.dat");
  const QString backup = path("data.da$");
  writeFile(backup, "oldest");
  writeFile(file, "previous");
  clsBinaryFile bf;
  ASSERT_EQ(bf.OpenFileForWrite(file), 0);
  bf.AddSect(QStringLiteral("S"));
  bf.WriteLong(3);
  ASSERT_EQ(bf.CloseFile(), 0);
  EXPECT_EQ(bytesOf(backup), QByteArray("previous"));
  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(file), 0);
  EXPECT_EQ(rd.SectCount(), 1);
}

TEST_F(BinaryFileTest, APathEndingInDollarIsNeverDeleted) {
  const QString file = path("data.da$");
  writeFile(file, "keep me");
  clsBinaryFile bf;
  EXPECT_NE(bf.OpenFileForWrite(file), 0);
  EXPECT_FALSE(bf.IsOpening());
  EXPECT_EQ(bytesOf(file), QByteArray("keep me"));
  // A new file of such a name is written as any other.
  const QString fresh = path("new.da$");
  ASSERT_EQ(bf.OpenFileForWrite(fresh), 0);
  bf.AddSect(QStringLiteral("S"));
  bf.WriteLong(5);
  ASSERT_EQ(bf.CloseFile(), 0);
  ASSERT_EQ(bf.OpenFileForRead(fresh), 0);
  EXPECT_EQ(bf.SectCount(), 1);
}

// A write that does not reach the disk is reported by CloseFile; the broken file is never
// left to pass as complete, and the previous file is back in its place.
TEST_F(BinaryFileTest, AFullDiskIsReportedAndLeavesNoFileThatReads) {
  const QString file = path("full.dat");
  writeFile(file, "previous");
  clsBinaryFile bf;
  qint32 closed = 0;
  {
    FileSizeLimit full(4096);
    ASSERT_TRUE(full.Active());
    ASSERT_EQ(bf.OpenFileForWrite(file), 0);
    bf.AddSect(QStringLiteral("Big"));
    bf.WriteBinary(QByteArray(20000, 'b'));
    bf.WriteLong(7);
    closed = bf.CloseFile();
  }
  EXPECT_EQ(closed, clsBinaryFile::kErrWriteFailed);
  EXPECT_FALSE(bf.IsOpening());
  EXPECT_EQ(bytesOf(file), QByteArray("previous"));
  EXPECT_FALSE(QFileInfo::exists(path("full.da$")));

  // A file whose body was not written in full before its index is refused by the reader.
  const QString whole = path("whole.dat");
  ASSERT_EQ(bf.OpenFileForWrite(whole), 0);
  bf.AddSect(QStringLiteral("A"));
  bf.WriteString(QStringLiteral("x"));
  bf.AddSect(QStringLiteral("B"));
  bf.WriteLong(1);
  ASSERT_EQ(bf.CloseFile(), 0);
  const QByteArray b = bytesOf(whole);
  const QString cut = path("cut.dat");
  // Index and header are intact; the body's end marker is not.
  QByteArray truncated = b;
  std::memset(truncated.data() + int32At(b, 68) - 17, 0, 16);
  writeFile(cut, truncated);
  clsBinaryFile rd;
  EXPECT_EQ(rd.OpenFileForRead(cut), clsBinaryFile::kErrBadType);
  EXPECT_EQ(rd.OpenFileForRead(whole), 0);
}

TEST_F(BinaryFileTest, OpeningAnotherFileFinishesTheOneBeingWritten) {
  const QString first = path("first.dat");
  const QString second = path("second.dat");
  clsBinaryFile bf;
  ASSERT_EQ(bf.OpenFileForWrite(first), 0);
  bf.HeaderText = QStringLiteral("one");
  bf.AddSect(QStringLiteral("S"));
  bf.WriteLong(11);
  ASSERT_EQ(bf.OpenFileForWrite(second), 0);  // first gets its index and header
  bf.AddSect(QStringLiteral("T"));
  bf.WriteLong(22);
  ASSERT_EQ(bf.OpenFileForRead(first), 0);  // and so does second
  EXPECT_EQ(bf.HeaderText, QStringLiteral("one"));
  ASSERT_TRUE(bf.GotoSect(QStringLiteral("S")));
  EXPECT_EQ(bf.ReadLong(), 11);

  clsBinaryFile rd;
  ASSERT_EQ(rd.OpenFileForRead(second), 0);
  ASSERT_TRUE(rd.GotoSect(QStringLiteral("T")));
  EXPECT_EQ(rd.ReadLong(), 22);

  // A file left by an object that goes away while writing is finished too.
  const QString third = path("third.dat");
  {
    clsBinaryFile w;
    ASSERT_EQ(w.OpenFileForWrite(third), 0);
    w.AddSect(QStringLiteral("U"));
    w.WriteLong(33);
  }
  ASSERT_EQ(rd.OpenFileForRead(third), 0);
  ASSERT_TRUE(rd.GotoSect(QStringLiteral("U")));
  EXPECT_EQ(rd.ReadLong(), 33);

  // One whose header cannot be written is left without the magic: never taken as complete.
  const QString fourth = path("fourth.dat");
  {
    clsBinaryFile w;
    ASSERT_EQ(w.OpenFileForWrite(fourth), 0);
    w.HeaderText = QString(20, QLatin1Char('h'));
    w.AddSect(QStringLiteral("V"));
    w.WriteLong(44);
  }
  EXPECT_EQ(rd.OpenFileForRead(fourth), 1101);
}

TEST_F(BinaryFileTest, WritingToAFolderThatDoesNotExistFails) {
  clsBinaryFile bf;
  const QString file = path("no/such/folder/x.dat");
  EXPECT_NE(bf.OpenFileForWrite(file), 0);
  EXPECT_FALSE(bf.IsOpening());
  EXPECT_EQ(bf.FileName(), file);
  EXPECT_NE(bf.OpenFileForWrite(QString()), 0);
}

}  // namespace
