/*
 * Checks Code 128 and Code 39 bar codes at three depths: the symbol values and module patterns,
 * the exact pixels of the drawn picture, and the text that a ZBar reader gets back from it. Text
 * becomes symbol values, then bar widths, then an image, and the tests enter that path at each
 * stage. The last group covers what happens to a finished picture: its file name is checked and
 * joined to a folder, and the image is written in the format its extension asks for. Failure cases
 * start from filled-in outputs, so they also prove that stale results are cleared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "platform/files/Code128.h"
#include "platform/files/Code39.h"
#include "platform/files/CodePicture.h"
#include "support/ZbarDecode.h"

namespace {

// The middle threshold gives a yes or no answer whatever pixel format the image has, and tolerates
// greys that are not exactly 0 or 255.
bool bcBlack(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

}  // namespace

// In set B a symbol's value is its ASCII code less 32, so A is 33. Start C is 105, start B is 104,
// and 99 switches from B to C, where one symbol holds two digits. An odd run writes its first
// digit in B: 12345 gives 17, then 99, 23, 45. Four digits between letters stay in B, as A1234B
// shows, because switching there and back would save nothing.
TEST(Code128Test, CodeSetsAndCheckSymbol) {
  struct Case {
    QString text;
    QVector<int> values;  // start .. last data symbol; the check follows
  } cases[] = {
      {"12345678", {105, 12, 34, 56, 78}},
      {"12345", {104, 17, 99, 23, 45}},
      {"AB12", {104, 33, 34, 17, 18}},
      {"A1234B", {104, 33, 17, 18, 19, 20, 34}},
      {"A12345", {104, 33, 17, 99, 23, 45}},
      {"AB", {104, 33, 34}},
      {"~ a", {104, 94, 0, 65}},
  };
  for (const Case& c : cases) {
    QVector<int> values;
    QString error;
    ASSERT_TRUE(Code128::Symbols(c.text, values, &error)) << c.text.toStdString();
    QVector<int> expected = c.values;
    // The start symbol enters the sum unweighted, and each later symbol is weighted by its
    // position, counted from 1. Starting the loop at 0 would drop the start value.
    int sum = expected[0];
    for (int i = 1; i < expected.size(); ++i) sum += i * expected[i];
    expected.append(sum % 103);
    EXPECT_EQ(values, expected) << c.text.toStdString();
  }
  // Worked by hand as a guard on the loop above: 104 + 1 * 33 + 2 * 34 = 205, and 205 mod 103 is
  // 102. A null error pointer is accepted.
  QVector<int> ab;
  ASSERT_TRUE(Code128::Symbols(QStringLiteral("AB"), ab, nullptr));
  EXPECT_EQ(ab.back(), 102);
}

// Two values sharing a pattern would be indistinguishable to a reader, so every pattern is
// compared with those before it. The stop pattern is outside the loop because it has 13 modules.
TEST(Code128Test, PatternsAreElevenModulesAndDistinct) {
  QStringList seen;
  for (int v = 0; v <= 105; ++v) {
    const QString p = Code128::Pattern(v);
    EXPECT_EQ(p.size(), 11) << v;
    EXPECT_FALSE(seen.contains(p)) << v;
    seen << p;
  }
  EXPECT_EQ(Code128::Pattern(0), QStringLiteral("11011001100"));
  EXPECT_EQ(Code128::Pattern(104), QStringLiteral("11010010000"));
  EXPECT_EQ(Code128::Pattern(105), QStringLiteral("11010011100"));
  EXPECT_EQ(Code128::Pattern(99), QStringLiteral("10111011110"));
  EXPECT_EQ(Code128::Pattern(Code128::kStop), QStringLiteral("1100011101011"));
}

// Start, four digit pairs and check make 6 symbols of 11 modules, and the stop adds 13, 79 in all
// at one pixel each. Bars therefore fill x = 12 to 90 of the 102 columns, which leaves 11 blank
// columns on the right.
TEST(Code128Test, PictureGeometry) {
  QString error;
  const QImage plain = Code128::DrawCode128(6, QStringLiteral("12345678"), false, &error);
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(plain.size(), QSize(102, 80));
  // Start C begins with a bar at x = 12, from y = 10 for 60 pixels.
  EXPECT_FALSE(bcBlack(plain, 11, 30));
  EXPECT_TRUE(bcBlack(plain, 12, 10));
  EXPECT_TRUE(bcBlack(plain, 12, 69));
  EXPECT_FALSE(bcBlack(plain, 12, 70));
  EXPECT_FALSE(bcBlack(plain, 12, 9));
  // The stop pattern ends with its termination bar: 11 * 6 + 13 modules from x = 12.
  EXPECT_TRUE(bcBlack(plain, 12 + 11 * 6 + 13 - 1, 30));
  EXPECT_FALSE(bcBlack(plain, 12 + 11 * 6 + 13, 30));

  // The label's height depends on the default font of the machine, so it is measured here rather
  // than written as a number.
  const QImage withText = Code128::DrawCode128(6, QStringLiteral("12345678"), true, &error);
  EXPECT_EQ(withText.height(), QFontMetrics(QFont()).height() + 85);
}

// One unsupported character refuses the whole text. Where the case names a character, the message
// must contain it, so that the user can find it in a long text.
TEST(Code128Test, RefusesWhatItCannotWrite) {
  struct Case {
    QString text;
    QString named;
  } cases[] = {{QString(), QString()},
               {QString::fromUtf8("AB张三"), QString::fromUtf8("张")},
               {QStringLiteral("tab\there"), QString()},
               {QString::fromUtf8("café"), QString::fromUtf8("é")}};
  for (const Case& c : cases) {
    QString error;
    // Filled beforehand, so that an Encode which fails without clearing its output is caught.
    QVector<int> widths{1, 2};
    EXPECT_FALSE(Code128::Encode(c.text, widths, &error)) << c.text.toStdString();
    EXPECT_TRUE(widths.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    if (!c.named.isEmpty()) {
      EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    }
    // No partial symbol that a scanner could read as something else.
    EXPECT_TRUE(Code128::DrawCode128(6, c.text, true, nullptr).isNull());
  }
}

// Each text is read back from both drawing paths: the finished picture of DrawCode128, and
// BarImage fed with the widths from Encode. The cases include odd and even digit runs and runs
// between letters, where a wrong code set switch would change the text.
TEST(Code128Test, ReaderGetsTheText) {
  QX_REQUIRE_ZBAR();
  QString ascii;
  // All 95 printable ASCII characters, from space to tilde, in one symbol.
  for (char16_t c = 32; c <= 126; ++c) ascii += QChar(c);
  const QString cases[] = {QStringLiteral("12345678"), QStringLiteral("12345"),
                           QStringLiteral("AB12"), QStringLiteral("A1234B"),
                           QStringLiteral("A12345"), QStringLiteral("EQ-2024-000017"),
                           QStringLiteral("00998877665544332211"), ascii};
  for (const QString& text : cases) {
    const QImage pic = Code128::DrawCode128(6, text, true, nullptr);
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(zbar::Decode(pic.scaled(pic.size() * 2), QStringLiteral("code128")), text.toLatin1())
        << text.toStdString();
    QVector<int> widths;
    ASSERT_TRUE(Code128::Encode(text, widths, nullptr));
    EXPECT_EQ(zbar::Decode(CodePicture::BarImage(widths, 2, 60, 10, text), QStringLiteral("code128")),
              text.toLatin1());
  }
}

// Lower case is accepted, and the start and stop characters bring abc to five. The fifth begins at
// 20 + 4 * 16 = 84 and its bars cover 15 pixels, so the last black column is 98; the sixteenth
// pixel is the gap between characters.
TEST(Code39Test, DrawingGeometry) {
  bool valid = false;
  QString error;
  Code39::Options o;
  const QImage abc = Code39::Draw(QStringLiteral("abc"), o, &valid, &error);
  EXPECT_TRUE(valid);
  EXPECT_FALSE(bcBlack(abc, 19, 20));
  EXPECT_TRUE(bcBlack(abc, 20, 1));
  EXPECT_TRUE(bcBlack(abc, 20, 57)) << "bars reach LineHight + 8 without the label";
  EXPECT_FALSE(bcBlack(abc, 20, 58));
  EXPECT_TRUE(bcBlack(abc, 98, 20)) << "last bar of five 16-pixel characters";
  for (int x = 99; x < abc.width(); ++x) EXPECT_FALSE(bcBlack(abc, x, 20)) << x;

  // With this option the fifth character begins at 20 + 4 * 21 = 104 and column 122 lies in its
  // last bar. The picture has to grow with the symbol, or that bar would be cut off.
  o.printOpt = true;
  const QImage wide = Code39::Draw(QStringLiteral("abc"), o, &valid, &error);
  EXPECT_TRUE(bcBlack(wide, 20 + 4 * 21 + 18, 20)) << "21 pixels a character";
  EXPECT_GE(wide.width(), 20 + 5 * 21 + 10) << "the box holds the whole symbol";

  // The check character is the sum of the character values modulo 43: A, B and C are 10, 11 and
  // 12, which gives 33, the value of X.
  EXPECT_EQ(Code39::WithCheck(QStringLiteral("ABC")), QStringLiteral("ABCX"));
}

TEST(Code39Test, InvalidOrEmptyTextDrawsNoBars) {
  for (const QString& text : {QStringLiteral("A_B"), QString::fromUtf8("设备"), QString()}) {
    // Starts true so that the test sees Draw set it to false.
    bool valid = true;
    QString error;
    const QImage pic = Code39::Draw(text, {}, &valid, &error);
    EXPECT_FALSE(valid) << text.toStdString();
    EXPECT_FALSE(error.isEmpty());
    for (int x = 0; x < pic.width(); ++x) ASSERT_FALSE(bcBlack(pic, x, 45)) << "no bar at " << x;
  }
  // The valid pointer may be null while the error is still reported, and the message names the
  // refused character.
  QString error;
  Code39::Draw(QStringLiteral("A_B"), {}, nullptr, &error);
  EXPECT_TRUE(error.contains(u'_'));
}

TEST(Code39Test, ReaderGetsTheText) {
  QX_REQUIRE_ZBAR();
  // The reader returns a check character as part of the data, so it appears in the expected text
  // when the last option is on. For A1B2C3 the values 10, 1, 11, 2, 12 and 3 add up to 39, which
  // is the dollar sign.
  struct Case {
    QString text;
    Code39::Options options;
    QByteArray expected;
  } cases[] = {
      {QStringLiteral("abc"), {}, "ABC"},
      {QStringLiteral("EQ-2024 $/+%."), {}, "EQ-2024 $/+%."},
      {QStringLiteral("abc"), {50, false, false, true}, "ABCX"},
      {QStringLiteral("A1B2C3"), {40, true, true, true}, "A1B2C3" + Code39::WithCheck("A1B2C3").right(1).toLatin1()},
  };
  for (const Case& c : cases) {
    const QImage pic = Code39::Draw(c.text, c.options, nullptr, nullptr);
    EXPECT_EQ(zbar::Decode(pic.scaled(pic.size() * 2), QStringLiteral("code39")), c.expected)
        << c.text.toStdString();
  }
}

// A name has to be one usable path component: separators of either kind, a bare "..", blank names,
// control characters and names too long for a file system are refused. Leading dots followed by
// other text are an ordinary name and pass.
TEST(CodePictureTest, PictureFileStaysInItsFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Image"));
  const QString bad[] = {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("../x"),
                         QStringLiteral("..\\..\\x"), QStringLiteral("/etc/passwd"), QString(),
                         QStringLiteral("   "), QStringLiteral("a\nb"), QString(300, u'x')};
  for (const QString& name : bad) {
    // The preset path shows that a refusal empties it, so a caller cannot go on to write to an old
    // location.
    QString path = QStringLiteral("unchanged"), error;
    EXPECT_FALSE(CodePicture::PictureFile(folder, name, QStringLiteral(".jpg"), path, &error))
        << name.toStdString();
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(error.isEmpty());
  }
  QString path, error;
  ASSERT_TRUE(CodePicture::PictureFile(folder, QString::fromUtf8("..设备 01"), QStringLiteral(".jpg"), path, &error));
  EXPECT_EQ(path, folder + QString::fromUtf8("/..设备 01.jpg"));
  EXPECT_TRUE(QDir(folder).exists()) << "the folder is made when missing";
  // What Linux file names hold is accepted: codes often carry ":" or "*".
  ASSERT_TRUE(CodePicture::PictureFile(folder, QStringLiteral("SN:42*A|B"), QStringLiteral(".png"), path, &error));
  EXPECT_EQ(path, folder + QStringLiteral("/SN:42*A|B.png"));
}

// The first bytes of the file are compared, since a PNG saved under a .jpg name would still open
// in many viewers. The .JPEG case shows that the extension is matched without regard to case.
TEST(CodePictureTest, SavedContentMatchesTheExtension) {
  QTemporaryDir dir;
  QVector<int> widths;
  ASSERT_TRUE(Code128::Encode(QStringLiteral("SAVE-1"), widths, nullptr));
  const QImage pic = CodePicture::BarImage(widths, 2, 50, 10);
  struct Case {
    const char* name;
    QByteArray magic;
  } cases[] = {{"a.jpg", "\xFF\xD8\xFF"}, {"b.JPEG", "\xFF\xD8\xFF"}, {"c.png", "\x89PNG"}, {"d.bmp", "BM"}};
  for (const Case& c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    QString error;
    ASSERT_TRUE(CodePicture::SaveImage(pic, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(c.magic.size()) == c.magic) << c.name;
  }
  // An unknown extension leaves no file behind. A missing folder is an error here, unlike in
  // PictureFile, which creates it.
  QString error;
  EXPECT_FALSE(CodePicture::SaveImage(pic, dir.filePath(QStringLiteral("e.txt")), &error));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("e.txt"))));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(CodePicture::SaveImage(pic, dir.filePath(QStringLiteral("no/such/f.png")), &error));
  EXPECT_FALSE(CodePicture::SaveImage(QImage(), dir.filePath(QStringLiteral("f.png")), &error));
}

// JPEG is lossy and blurs sharp edges, and these bars are as narrow as one pixel, so reading the
// saved file shows that enough contrast survives.
TEST(CodePictureTest, SavedJpegStillScans) {
  QX_REQUIRE_ZBAR();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Bar12345.jpg"));
  ASSERT_TRUE(CodePicture::SaveImage(Code128::DrawCode128(6, QStringLiteral("12345"), true, nullptr), file, nullptr));
  EXPECT_EQ(zbar::DecodeFile(file, QStringLiteral("code128")), QByteArray("12345"));
}
