// Our QR symbols as a real reader sees them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "common/Gbk.h"
#include "platform/files/CodePicture.h"
#include "platform/files/QrEncoder.h"
#include "support/ZbarDecode.h"

namespace {

QString qrdThousand() {
  QString s;
  for (int i = 1; s.size() < 1000; ++i) s += QStringLiteral("第%1行: line %1, 数量 %2; ").arg(i).arg(i * 7);
  return s.left(1000);
}

QString qrdLetters(int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += QChar(u'a' + i % 26);
  return s;
}

}  // namespace

TEST(QrDecodeTest, TextComesBackAsTyped) {
  QX_REQUIRE_ZBAR();
  struct Case {
    const char* what;
    QString text;
    QString encoding;
    int level;  // 0 L .. 3 H
  } cases[] = {
      {"digits", QStringLiteral("31415926535897932384626433832795028841971"), "UTF-8", 1},
      {"upper-case alphanumerics", QStringLiteral("HELLO WORLD $%*+-./: 2024"), "UTF-8", 0},
      {"mixed ASCII", QStringLiteral("Order #42: 3 x widget (blue) <ok> ~ {a|b} 'q' \"x\""), "UTF-8", 2},
      {"name", QString::fromUtf8("张三丰"), "UTF-8", 3},
      {"address", QString::fromUtf8("北京市海淀区中关村大街27号 邮编100080 电话010-62345678"), "UTF-8", 1},
      {"name, ANSI", QString::fromUtf8("李四"), "ANSI", 1},
      {"address, ANSI", QString::fromUtf8("上海市浦东新区世纪大道100号"), "ANSI", 2},
      {"1,000 characters", qrdThousand(), "UTF-8", 1},
      {"largest text of version 40-L", qrdLetters(2953), "UTF-8", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QrMatrix m;
    QString error;
    ASSERT_TRUE(QrEncoder::Encode(c.text, c.encoding, c.level, 0, m, &error)) << error.toStdString();
    bool found = false;
    const QImage picture = CodePicture::QrImage(m, 3, 4);
    if (c.encoding == QLatin1String("ANSI")) {
      // Readers take GBK byte segments for another code page whatever the designator says (the
      // code dialog warns of it): only the bytes are checked here.
      EXPECT_EQ(FromGbk(zbar::Decode(picture, QStringLiteral("qrcode"), &found)), c.text);
    } else {
      // As a scanner reads it, with its own character set handling.
      EXPECT_EQ(zbar::DecodeText(picture, QStringLiteral("qrcode"), &found), c.text);
    }
    EXPECT_TRUE(found);
  }
}

TEST(QrDecodeTest, EveryLevelAndMaskDecodes) {
  QX_REQUIRE_ZBAR();
  const QByteArray data = QString::fromUtf8("设备编号 EQ-2024-0001 / 会议室投影仪").toUtf8();
  for (int level = 1; level <= 4; ++level)
    for (int mask = 0; mask <= 7; ++mask) {
      clsQRCode q;
      q.SetEci(26);
      QrMatrix m;
      ASSERT_TRUE(q.EncodeToMatrix(data, 0, level, mask, m));
      bool found = false;
      EXPECT_EQ(zbar::Decode(CodePicture::QrImage(m, 3, 4), QStringLiteral("qrcode"), &found), data)
          << "level " << level << " mask " << mask;
    }
  // The picture the dialog shows: one pixel per module, enlarged as a viewer would.
  clsQRCode q;
  const QImage pic = q.EncodeToPicture("PICTURE 1234", 0, 3, 5);
  EXPECT_EQ(zbar::Decode(pic.scaled(pic.size() * 4)), QByteArray("PICTURE 1234"));
}

TEST(QrDecodeTest, LargeVersionsDecode) {
  QX_REQUIRE_ZBAR();
  // The segmentation mixes numeric, alphanumeric and byte runs in one large symbol.
  QByteArray data;
  for (int i = 0; data.size() < 1200; ++i)
    data += QByteArray::number(i * 7919) + " ITEM-" + QByteArray::number(i) + " price=" + QByteArray::number(i * 3) + "; ";
  for (int level = 1; level <= 4; ++level) {
    QrMatrix m;
    ASSERT_TRUE(QrEncoder::Encode(data, level - 1, 0, m, nullptr));
    EXPECT_EQ(zbar::Decode(CodePicture::QrImage(m, 3, 4), QStringLiteral("qrcode")), data)
        << "level " << level << ", version " << m.version;
  }
}

TEST(QrDecodeTest, RefusedInputMakesNoSymbol) {
  QrMatrix m;
  QString error;
  EXPECT_FALSE(QrEncoder::Encode(qrdLetters(2954), "UTF-8", 0, 0, m, &error));
  EXPECT_TRUE(m.IsNull());
  EXPECT_TRUE(error.contains(QStringLiteral("数据太长"))) << error.toStdString();

  error.clear();
  EXPECT_FALSE(QrEncoder::Encode(QString(), "UTF-8", 1, 0, m, &error));
  EXPECT_FALSE(error.isEmpty());

  // A character GBK cannot hold would come out as "?": refused instead.
  error.clear();
  EXPECT_FALSE(QrEncoder::Encode(QString::fromUtf8("价格 😀"), "ANSI", 1, 0, m, &error));
  EXPECT_TRUE(m.IsNull());
  EXPECT_TRUE(error.contains(QStringLiteral("ANSI"))) << error.toStdString();

  // A minimum version is honoured; data that need more get more.
  ASSERT_TRUE(QrEncoder::Encode(QStringLiteral("ABC"), "UTF-8", 1, 5, m, &error));
  EXPECT_EQ(m.version, 5);
  ASSERT_TRUE(QrEncoder::Encode(qrdLetters(300), "UTF-8", 1, 5, m, &error));
  EXPECT_EQ(m.version, 13);
}
