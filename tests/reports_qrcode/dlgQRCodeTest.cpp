/*
 * Drives the bar code and QR code dialog as a user would, by typing, picking list entries and
 * clicking buttons, then checks the pictures drawn, the message boxes raised and the image files
 * left on disk. Symbols are proved by reading them back, with the zbar scanner or module by
 * module, rather than by comparing them with stored images. An expected message box has to be
 * queued on the modal driver before the click that raises it. Where zbar is not available the bar
 * code tests leave out the scan and still check the rest.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Gbk.h"
#include "platform/files/CodePicture.h"
#include "platform/files/QrEncoder.h"
#include "reports/dlgQRCode.h"
#include "support/DialogFixture.h"
#include "support/ZbarDecode.h"

namespace {

class QRCodeDialogTest : public DialogTest {
 protected:
  void type(const QString& text) { dlg.Text1->setText(text); }
  // A log that cannot be opened reads as an empty string, so a missing entry shows up as a failed
  // contains check.
  QString infoLog() const {
    QFile f(install.file(QStringLiteral("Log/LogInfo.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Sorted by name, so tests can compare the whole list whatever order the files were written in.
  // Subfolders are not listed.
  QStringList imageFiles() const {
    return QDir(install.file(QStringLiteral("Image"))).entryList(QDir::Files, QDir::Name);
  }

  // Declared before the dialog, so the driver is constructed first and outlives it.
  ModalDriver modal;
  dlgQRCode dlg;
};

}  // namespace

TEST_F(QRCodeDialogTest, ListsStartAsTheUserExpects) {
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("二维码生成"));
  // "Automatic" plus the 40 QR versions, so a list index above 0 is the version number itself.
  EXPECT_EQ(dlg.cmb1[0]->count(), 41);
  EXPECT_EQ(dlg.cmb1[0]->currentText(), QStringLiteral("Automatic"));
  EXPECT_EQ(dlg.cmb1[1]->currentText(), QStringLiteral("M - 15%"));
  // "Automatic" plus the eight masks 0 to 7, so mask n stands at index n + 1.
  EXPECT_EQ(dlg.cmb1[2]->count(), 9);
  EXPECT_EQ(dlg.cmb1[2]->currentText(), QStringLiteral("Automatic"));
  EXPECT_EQ(itemsOf(dlg.cmb1[3]), (QStringList{QStringLiteral("ANSI"), QStringLiteral("UTF-8")}));
  EXPECT_EQ(dlg.cmb1[3]->currentText(), QStringLiteral("UTF-8"));
  dlg.Init(QStringLiteral("Equipment"));
  EXPECT_EQ(dlg.Modal, 2);
  EXPECT_EQ(dlg.mstrTableName, QStringLiteral("Equipment"));
}

TEST_F(QRCodeDialogTest, QrPictureFollowsTheListsAndScans) {
  QX_REQUIRE_ZBAR();
  // The first case reads as automatic version, level H, mask 3 and UTF-8; the last fixes version 5
  // and mask 7.
  struct Case {
    QString text;
    int version, level, mask, encoding;  // list indexes
  } cases[] = {
      {QString::fromUtf8("王五 南京市鼓楼区中山路1号"), 0, 3, 4, 1},
      {QString::fromUtf8("王五 南京市鼓楼区中山路1号"), 0, 1, 0, 0},
      {QStringLiteral("EQ-2024-0001"), 5, 0, 8, 1},
  };
  for (const Case& c : cases) {
    type(c.text);
    dlg.cmb1[0]->setCurrentIndex(c.version);
    dlg.cmb1[1]->setCurrentIndex(c.level);
    dlg.cmb1[2]->setCurrentIndex(c.mask);
    dlg.cmb1[3]->setCurrentIndex(c.encoding);
    dlg.cmdQRCode->click();
    const QImage pic = dlg.QrPicture();
    ASSERT_FALSE(pic.isNull());
    if (c.version > 0) {
      // A symbol is 4 * version + 17 modules wide, drawn at one pixel a module with a quiet zone
      // of 4 on both sides: version 5 gives 37 + 8 = 45 pixels.
      EXPECT_EQ(pic.width(), 4 * c.version + 17 + 8);
    }
    // UTF-8 as a scanner reads it; ANSI symbols hold GBK bytes, which scanners misread (the
    // list warns when a user picks it), so only their bytes are checked.
    if (c.encoding == 0)
      EXPECT_EQ(FromGbk(zbar::Decode(pic.scaled(pic.size() * 4), QStringLiteral("qrcode"))), c.text);
    else
      EXPECT_EQ(zbar::DecodeText(pic.scaled(pic.size() * 4), QStringLiteral("qrcode")), c.text);
  }
  // The ANSI case raises no warning here, because setCurrentIndex does not emit the activated
  // signal that a user's pick does.
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(QRCodeDialogTest, PickingAnsiWarnsThatScannersMisreadIt) {
  modal.answer(QStringLiteral("ANSI（GBK）编码的中文二维码"), vbOK, ModalDriver::Contains);
  dlg.cmb1[3]->setCurrentIndex(0);
  // Changing the index from code does not emit activated, so the test emits it to reach the
  // warning.
  emit dlg.cmb1[3]->activated(0);  // as the list reports a user's choice
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(modal.shown()[0].text.contains(QStringLiteral("UTF-8")));
  dlg.cmb1[3]->setCurrentIndex(1);
  emit dlg.cmb1[3]->activated(1);
  EXPECT_EQ(modal.shown().size(), 1u) << "UTF-8 needs no warning";
}

TEST_F(QRCodeDialogTest, ListsReachTheEncoderAsVersionLevelAndMask) {
  // "Automatic", "H - 30%" and the mask entry "3" (list index 4): level H and mask 3 stand in the
  // symbol's format word, read here from the picture round the top-left finder.
  type(QStringLiteral("MASK3"));
  dlg.cmb1[1]->setCurrentIndex(3);
  dlg.cmb1[2]->setCurrentIndex(4);
  dlg.cmdQRCode->click();
  const QImage pic = dlg.QrPicture();
  ASSERT_EQ(pic.width(), 21 + 8) << "automatic: the smallest version";
  // Row and column count from the symbol's top-left module; the 4 skips the quiet zone.
  auto dark = [&](int r, int c) { return qGray(pic.pixel(4 + c, 4 + r)) < 128 ? 1 : 0; };
  int word = 0;
  // The 15 format bits run along row 8 to the corner, then up column 8, most significant bit
  // first. Column 6 and row 6 are skipped because they hold the timing patterns: 6 + 1 + 1 + 1 + 6
  // bits.
  for (int c = 0; c <= 5; ++c) word = word << 1 | dark(8, c);
  word = word << 1 | dark(8, 7);
  word = word << 1 | dark(8, 8);
  word = word << 1 | dark(7, 8);
  for (int r = 5; r >= 0; --r) word = word << 1 | dark(r, 8);
  const int data = 0b10 << 3 | 3;  // level H, mask 3
  // The five data bits 10011 are followed by their ten BCH check bits, 0111000010, and the whole
  // is XORed with the standard's fixed format mask. The word expected in the picture is therefore
  // 001100111010000.
  EXPECT_EQ(word, (data << 10 | clsQRCode::BchRemainder(data, 0x537, 1 << 10, 10)) ^ 0x5412);
}

TEST_F(QRCodeDialogTest, QrRefusalsSayWhyAndShowNoPicture) {
  // Level M stays selected throughout. Version 1 then holds 14 bytes, so 40 do not fit, and 3000
  // bytes exceed even version 40. The emoji has no GBK code.
  struct Case {
    QString text;
    int version, encoding;
    QString message;
  } cases[] = {
      {QString(), 0, 1, QStringLiteral("请输入条码数据。")},
      {QString(40, u'x'), 1, 1, QStringLiteral("数据太长，版本 1 容纳不下（40 字节）。")},
      {QString(3000, u'x'), 0, 1, QStringLiteral("数据太长，无法生成二维码（3000 字节）。")},
      {QString::fromUtf8("价格 😀"), 0, 0, QStringLiteral("文本中有 ANSI 编码无法表示的字符。")},
  };
  for (const Case& c : cases) {
    // A good symbol is drawn first, so the null picture after the refusal proves that the old one
    // was cleared. The lists are reset because the previous case may have left a fixed version or
    // ANSI selected.
    type(QStringLiteral("OK"));
    dlg.cmb1[0]->setCurrentIndex(0);
    dlg.cmb1[3]->setCurrentIndex(1);
    dlg.cmdQRCode->click();
    ASSERT_FALSE(dlg.QrPicture().isNull());
    type(c.text);
    dlg.cmb1[0]->setCurrentIndex(c.version);
    dlg.cmb1[3]->setCurrentIndex(c.encoding);
    modal.answer(c.message, vbOK);
    dlg.cmdQRCode->click();
    EXPECT_TRUE(dlg.QrPicture().isNull()) << c.message.toStdString();
    EXPECT_TRUE(dlg.Image1->pixmap().isNull());
  }
}

TEST_F(QRCodeDialogTest, Code128RefusesTextOutsideItsSetAndLogsIt) {
  type(QString::fromUtf8("AB张三"));
  modal.answer(QString::fromUtf8("字符“张”不能用 Code128 条码表示。"), vbOK);
  dlg.cmdCode128->click();
  EXPECT_TRUE(dlg.Picture().isNull()) << "no partial symbol is left to save";
  EXPECT_TRUE(infoLog().contains(QString::fromUtf8("MakeBar128(AB张三)"))) << infoLog().toStdString();
  // Saving now has nothing scannable to save.
  modal.answer(QString::fromUtf8("字符“张”不能用 Code128 条码表示。"), vbOK);
  // Saving tries the symbol again and meets the same refusal, hence the second queued answer.
  dlg.cmdSave->click();
  EXPECT_TRUE(imageFiles().isEmpty());
}

TEST_F(QRCodeDialogTest, SaveWritesAJpegInsideTheImageFolder) {
  type(QStringLiteral("EQ-0042"));
  dlg.cmdCode128->click();
  ASSERT_FALSE(dlg.Picture().isNull());
  dlg.cmdSave->click();
  ASSERT_EQ(imageFiles(), QStringList{QStringLiteral("EQ-0042.jpg")});
  QFile f(install.file(QStringLiteral("Image/EQ-0042.jpg")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(3) == QByteArray("\xFF\xD8\xFF")) << "JPEG content for a .jpg name";
  if (zbar::Available()) {
    EXPECT_EQ(zbar::DecodeFile(f.fileName(), QStringLiteral("code128")), QByteArray("EQ-0042"));
  }

  // Names that would leave the folder, or hold a separator, are refused; nothing is written.
  for (const QString& name : {QStringLiteral("../../X"), QStringLiteral(".."), QStringLiteral("A/B")}) {
    type(name);
    modal.answer(QStringLiteral("不能作为文件名"), vbOK, ModalDriver::Contains);
    dlg.cmdSave->click();
  }
  EXPECT_EQ(imageFiles(), QStringList{QStringLiteral("EQ-0042.jpg")});
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("X.jpg"))));
  // The file list does not show subfolders, so a folder made for "A/B" has to be looked for
  // separately.
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("Image/A"))));
}

TEST_F(QRCodeDialogTest, Code39PreviewFollowsTheText) {
  type(QStringLiteral("abc"));
  EXPECT_FALSE(dlg.Picture().isNull()) << "typing redraws the Code 39 symbol";
  // With this box ticked the symbol gains a modulo 43 check character. The text is read as
  // capitals: A, B and C count 10 + 11 + 12 = 33, which is X, so the scan gives ABCX.
  dlg.Check1[2]->setChecked(true);
  dlg.cmdCode39->click();
  if (zbar::Available()) {
    const QImage pic = dlg.Picture();
    EXPECT_EQ(zbar::Decode(pic.scaled(pic.size() * 2), QStringLiteral("code39")), QByteArray("ABCX"));
  }
  type(QStringLiteral("A_B"));
  modal.answer(QString::fromUtf8("字符“_”不能用 Code39 条码表示。"), vbOK);
  dlg.cmdSave->click();
  EXPECT_TRUE(imageFiles().isEmpty());
}

TEST_F(QRCodeDialogTest, BatchWritesEveryRecordsBarCode) {
  exec(*gSys.DB, QStringLiteral("Delete From EquipMent"));
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, BarCode) Values (1, 'EQ002')"));
  // The blanks round this code must not reach the file name, which is expected as EQ001.jpg.
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, BarCode) Values (2, ' EQ001 ')"));
  exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, BarCode) Values (3, '')"));
  dlg.Init(QStringLiteral("Equipment"));
  modal.answer(QStringLiteral("生成成功！"), vbOK);
  dlg.cmdOK->click();
  EXPECT_EQ(imageFiles(), (QStringList{QStringLiteral("EQ001.jpg"), QStringLiteral("EQ002.jpg")}));

  // A code that cannot be drawn is named, not reported as made.
  exec(*gSys.DB, QString::fromUtf8("Insert Into EquipMent (ID, BarCode) Values (4, '设备9')"));
  // The empty bar code of record 3 counts neither as made nor as failed, so four records give 2
  // and 1. The two good codes are written again over their existing files.
  modal.answer(QString::fromUtf8("已生成 2 个条码图片，1 个未生成：\n设备9：字符“设”不能用 Code128 条码表示。"), vbOK);
  dlg.cmdOK->click();

  exec(*gSys.DB, QStringLiteral("Delete From EquipMent"));
  modal.answer(QStringLiteral("没有需要生成的条码。"), vbOK);
  dlg.cmdOK->click();
}
