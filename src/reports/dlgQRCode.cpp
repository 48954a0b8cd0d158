/*
 * Draws the text of Text1 as a Code 39, Code 128 or QR symbol and writes bar-code pictures to
 * files. The buttons lead to makeBC, MakeBar128 and MakeQRCode, which leave their picture in mBar
 * or mQr through showBar and showQr, and the reason for a failure in mError. The click handlers
 * show that reason, so the drawing methods can also be called without a message box. Saving takes
 * mBar only while mBarValid holds. cmdOK_Click works apart from this state: it draws straight from
 * the records of a table.
 */
#include "reports/dlgQRCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>

#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/files/Code128.h"
#include "platform/files/Code39.h"
#include "platform/files/CodePicture.h"
#include "platform/files/QrEncoder.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

// Becomes null by itself when the dialog is destroyed, for instance together with the window it
// was given as parent, and Shared then creates a new one.
QPointer<dlgQRCode> gQRCodeShared;

// The bar height argument of the Code 128 drawing: bars of 60 pixels.
constexpr int kQRCodeBar128Height = 6;

}  // namespace

// The controls must exist before the lists are filled and the signals connected.
dlgQRCode::dlgQRCode(QWidget* parent) : QDialog(parent) {
  BuildControls();
  FillLists();
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(cmdCode39, &QPushButton::clicked, this, [this] { cmdCode39_Click(); });
  connect(cmdCode128, &QPushButton::clicked, this, [this] { cmdCode128_Click(); });
  connect(cmdQRCode, &QPushButton::clicked, this, [this] { cmdQRCode_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // activated fires on the user's choice and not on setCurrentIndex, so setting the list from code
  // brings no warning.
  connect(cmb1[3], &QComboBox::activated, this, [this](int index) { cmbEncoding_Click(index); });
  mLoaded = true;
}

// Defined here because the header only forward-declares clsQRCode, and unique_ptr needs the full
// type to delete it.
dlgQRCode::~dlgQRCode() = default;

dlgQRCode* dlgQRCode::Shared() {
  if (!gQRCodeShared) gQRCodeShared = new dlgQRCode;
  return gQRCodeShared;
}

int dlgQRCode::ShowCodeGenerator(QWidget* owner) {
  dlgQRCode* d = Shared();
  QWidget* window = owner ? owner->window() : nullptr;
  // setParent without flags would turn the dialog into a plain child widget inside the window, so
  // its flags are passed along with Qt::Dialog.
  if (window && d->parentWidget() != window) d->setParent(window, d->windowFlags() | Qt::Dialog);
  d->Init(QStringLiteral("Equipment"));
  ShowModal(d);
  return d->Modal;
}

void dlgQRCode::Init(const QString& strTableName) {
  mstrTableName = strTableName;
  Modal = 2;
}

void dlgQRCode::InitEx(const QString& strName) {
  mstrName = strName;
  Modal = 2;
}

// MakeQRCode computes the encoder's arguments from list positions, so the order of the items must
// not change. The defaults are automatic version and mask, level M and UTF-8.
void dlgQRCode::FillLists() {
  QStringList versions{QStringLiteral("Automatic")};
  for (int v = 1; v <= 40; ++v) versions << QString::number(v);
  cmb1[0]->addItems(versions);
  cmb1[0]->setCurrentIndex(0);
  cmb1[1]->addItems({QStringLiteral("L - 7%"), QStringLiteral("M - 15%"), QStringLiteral("Q - 25%"),
                     QStringLiteral("H - 30%")});
  cmb1[1]->setCurrentIndex(1);
  QStringList masks{QStringLiteral("Automatic")};
  for (int m = 0; m <= 7; ++m) masks << QString::number(m);
  cmb1[2]->addItems(masks);
  cmb1[2]->setCurrentIndex(0);
  cmb1[3]->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-8")});
  cmb1[3]->setCurrentIndex(1);
}

void dlgQRCode::showEvent(QShowEvent* event) {
  // Done at each showing and not in the constructor, as the shared dialog is kept between uses.
  mdlReg::RestoreFormPosition(this, false);
  QDialog::showEvent(event);
}

void dlgQRCode::reject() {
  // Esc, the close button and Cancel all come through here. The position is saved before the base
  // class hides the window; an instance that is not on screen saves nothing.
  if (isVisible()) mdlReg::SaveFormPosition(this);
  QDialog::reject();
}

// ---- drawing --------------------------------------------------------------------------------

void dlgQRCode::showBar(const QImage& image, bool valid) {
  mBar = image;
  // An image can be shown without being valid, and cmdSave_Click then refuses to save it.
  mBarValid = valid && !image.isNull();
  Picture1->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void dlgQRCode::showQr(const QImage& image) {
  // Keeps the unscaled picture; the enlargement below is for display alone.
  mQr = image;
  if (image.isNull()) {
    Image1->clear();
    return;
  }
  // The picture holds one pixel a module; shown enlarged by a whole factor so modules stay
  // square.
  const int factor = std::max(1, 200 / std::max(1, image.width()));
  // A picture 29 pixels wide gets the factor 200 / 29 = 6 and shows at 174 pixels; one wider than
  // 100 keeps the factor 1.
  Image1->setPixmap(QPixmap::fromImage(image.scaled(image.size() * factor)));
}

bool dlgQRCode::makeBC() {
  if (LineHight == 0) LineHight = 50;
  Code39::Options options;
  options.lineHeight = LineHight;
  options.printOpt = Check1[0]->isChecked();
  options.addLabel = Check1[1]->isChecked();
  options.addCheck = Check1[2]->isChecked();
  bool valid = false;
  mError.clear();
  const QImage image = Code39::Draw(Text1->text(), options, &valid, &mError);
  // Empty text clears the box whatever Draw returned. For a character that cannot be written the
  // picture is still shown, but with valid false.
  showBar(Text1->text().isEmpty() ? QImage() : image, valid);
  return valid;
}

bool dlgQRCode::MakeBar128() {
  mError.clear();
  const QString text = Text1->text();
  const QImage image = Code128::DrawCode128(kQRCodeBar128Height, text, true, &mError);
  if (image.isNull()) {
    // Nothing half drawn is left behind: a partial symbol would scan as another text.
    showBar(QImage(), false);
    mdlFile::WriteInfoLog(this, QStringLiteral("MakeBar128"), text, mError);
    return false;
  }
  showBar(image, true);
  return true;
}

bool dlgQRCode::MakeQRCode() {
  // A list without a selection has index -1, which would give level 0 and mask -2, so nothing is
  // drawn.
  for (QComboBox* list : cmb1)
    if (list->currentIndex() < 0) return false;
  mError.clear();
  const QString text = Text1->text();
  const QString encoding = cmb1[3]->currentText();
  // Version takes the position as it is, with 0 for automatic. Level counts from 1, so "M - 15%"
  // at position 1 gives 2. Mask is shifted down: "Automatic" gives -1 and "0" gives 0.
  const int version = cmb1[0]->currentIndex();
  const int level = cmb1[1]->currentIndex() + 1;
  const int mask = cmb1[2]->currentIndex() - 1;
  QByteArray bytes;
  if (text.isEmpty()) {
    mError = tr("请输入条码数据。");
  } else if (!QrEncoder::TextBytes(text, encoding, bytes)) {
    mError = tr("文本中有 %1 编码无法表示的字符。").arg(encoding);
  }
  // mError, cleared above, doubles as the failure flag of both checks. The old symbol is removed
  // so that it cannot pass for the new text.
  if (!mError.isEmpty()) {
    showQr(QImage());
    return false;
  }
  if (!mQRCode) mQRCode = std::make_unique<clsQRCode>();
  // Non-ASCII text says its encoding, so that readers do not guess it (and never take
  // Chinese bytes for kanji).
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
  // Set on every call because the encoder is kept, so an earlier text's choice does not carry
  // over. The uchar cast above matters where char is signed: bytes from 0x80 up would be negative
  // and count as ASCII.
  mQRCode->SetEci(ascii ? -1 : encoding == QLatin1String("ANSI") ? 29 : 26);
  const QImage image = mQRCode->EncodeToPicture(bytes, version, level, mask);
  // The message counts bytes, not characters: three common Chinese characters are 9 bytes in UTF-8
  // and 6 in GBK.
  if (image.isNull())
    mError = version == 0
                 ? tr("数据太长，无法生成二维码（%1 字节）。").arg(bytes.size())
                 : tr("数据太长，版本 %1 容纳不下（%2 字节）。").arg(version).arg(bytes.size());
  showQr(image);
  return !image.isNull();
}

// ---- events ---------------------------------------------------------------------------------

void dlgQRCode::Text1_Change() {
  if (!mLoaded) return;
  // Each change of the text draws Code 39, also when code sets it, so MakeBar128 has to be called
  // after setText or the box holds the wrong symbol.
  makeBC();
}

void dlgQRCode::cmdCode39_Click() { makeBC(); }

void dlgQRCode::cmbEncoding_Click(int index) {
  // The symbol is right (GBK bytes with their ECI designator), but scanners ignore the
  // designator and read the bytes as another code page: the user hears it when choosing.
  if (cmb1[3]->itemText(index) != QLatin1String("ANSI")) return;
  MsgBox(QStringLiteral("ANSI（GBK）编码的中文二维码，手机等多数扫码软件会读成别的文字。"
                        "除非读码的程序只认 GBK，请选用 UTF-8。"),
         vbExclamation);
}

void dlgQRCode::cmdCode128_Click() {
  if (!MakeBar128()) MsgBox(mError, vbExclamation);
}

void dlgQRCode::cmdQRCode_Click() {
  // A false result without a text in mError stays silent.
  if (!MakeQRCode() && !mError.isEmpty()) MsgBox(mError, vbExclamation);
}

void dlgQRCode::cmdSave_Click() {
  if (!mBarValid) {
    MsgBox(mError.isEmpty() ? tr("请先生成条形码。") : mError, vbExclamation);
    return;
  }
  QString path, error;
  // PictureFile fills path for SaveImage, so the order matters; the first step that fails ends the
  // chain, and error is shown.
  if (!CodePicture::PictureFile(AppFile(QStringLiteral("Image")), Text1->text(), QStringLiteral(".jpg"),
                                path, &error) ||
      !CodePicture::SaveImage(mBar, path, &error))
    MsgBox(error, vbExclamation);
}

void dlgQRCode::cmdOK_Click() {
  // Every record's bar code as a Code 128 picture in the "Image" folder, named by the code.
  static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // The table name is joined into the SQL text, so only letters, digits and underscores pass, with
  // no digit first: "Equipment" does, an empty name does not.
  if (!gSys.DB || !plainName.match(mstrTableName).hasMatch()) {
    MsgBox(tr("没有可生成条码的数据表。"), vbExclamation);
    return;
  }
  const RecordsetPtr rs =
      gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Order By BarCode"));
  if (!rs) {
    MsgBox(tr("读取条码失败：%1").arg(gSys.DB->LastError()), vbExclamation);
    return;
  }
  const QString folder = AppFile(QStringLiteral("Image"));
  int written = 0;
  QStringList failed;
  // MoveFirst is tried only when there are rows; the loop ends at Eof or when a move fails.
  for (bool more = rs->RecordCount() > 0 && rs->MoveFirst(); more && !rs->Eof(); more = rs->MoveNext()) {
    const QString code = vb::Trim(rs->Value(QStringLiteral("BarCode")).toString());
    // Blank codes count neither as written nor as failed, so a table of blanks ends in the
    // "nothing to generate" message.
    if (code.isEmpty()) continue;
    QString path, error;
    const QImage image = Code128::DrawCode128(kQRCodeBar128Height, code, true, &error);
    // Each step runs only if the one before succeeded. A failure is noted with its code and the
    // loop goes on to the next record.
    if (!image.isNull() && CodePicture::PictureFile(folder, code, QStringLiteral(".jpg"), path, &error) &&
        CodePicture::SaveImage(image, path, &error))
      ++written;
    else
      failed << code + QStringLiteral("：") + error;
  }
  if (failed.isEmpty() && written == 0) {
    MsgBox(tr("没有需要生成的条码。"), vbInformation);
    return;
  }
  if (failed.isEmpty()) {
    MsgBox(QStringLiteral("生成成功！"), vbInformation);
    return;
  }
  // Keeps the message box short: with 25 failures it gives the count 25 but lists the first 10.
  const QStringList shown = failed.mid(0, 10);
  MsgBox(tr("已生成 %1 个条码图片，%2 个未生成：\n%3").arg(written).arg(failed.size()).arg(shown.join(u'\n')),
         vbExclamation);
}

void dlgQRCode::cmdCancel_Click() {
  Modal = 2;
  reject();
}
