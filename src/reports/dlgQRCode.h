#pragma once
// The code generator "二维码生成": a text drawn as a QR code, a Code 39 or a Code 128 symbol,
// and the bar-code picture saved as a file under "Image" of the program folder. The report
// designer opens it (ShowCodeGenerator); the same one program-wide instance, loaded and never
// shown, draws the Code 128 pictures of report cells (MakeBar128, Picture()).
//
//   dlgQRCode::ShowCodeGenerator(mainWindow);        // the designer's "条码样式查看"
//   dlgQRCode* d = dlgQRCode::Shared();               // drawing for report cells
//   d->Text1->setText(code);
//   if (d->MakeBar128()) CodePicture::SaveImage(d->Picture(), path, &error);
#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsQRCode;

class dlgQRCode : public QDialog {
  Q_OBJECT
 public:
  explicit dlgQRCode(QWidget* parent = nullptr);
  ~dlgQRCode() override;

  // The one instance, created (loaded, not shown) on first use.
  static dlgQRCode* Shared();
  // Init with the table "Equipment", shown modal over the owner; the dialog's Modal.
  static int ShowCodeGenerator(QWidget* owner);

  void Init(const QString& strTableName);
  void InitEx(const QString& strName);

  // Code 39 of the text into the picture box, with the options of Check1. False when nothing
  // scannable was drawn (empty text, or a character Code 39 cannot write, which the picture
  // then names).
  bool makeBC();
  // Code 128 of the text into the picture box (bars 60 pixels, the text under them). On a text
  // Code 128 cannot write the box is cleared, the information log records it and the result
  // is false; LastError() says why.
  bool MakeBar128();
  // The QR picture of the text with the chosen version, level, mask and encoding into Image1.
  // False, with Image1 emptied, when the text is empty, cannot be encoded or does not fit.
  bool MakeQRCode();

  // What the picture box and Image1 show.
  QImage Picture() const { return mBar; }
  QImage QrPicture() const { return mQr; }
  QString LastError() const { return mError; }

  qint32 Modal = 0;
  QString mstrTableName;
  QString mstrName;
  QString mstrCode;
  qint16 LineHight = 0;

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Picture1 = nullptr;
  QLabel* Image1 = nullptr;
  QComboBox* cmb1[4] = {};
  QGroupBox* Frame1 = nullptr;
  QCheckBox* Check1[3] = {};
  QGroupBox* Frame2 = nullptr;
  QLabel* lblRead = nullptr;
  QLabel* lblHint = nullptr;
  QPushButton* cmdCode39 = nullptr;
  QPushButton* cmdCode128 = nullptr;
  QPushButton* cmdQRCode = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdTest = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FillLists();
  void Text1_Change();
  // The user picked an encoding from the list: "ANSI" gets a warning.
  void cmbEncoding_Click(int index);
  void cmdCode39_Click();
  void cmdCode128_Click();
  void cmdQRCode_Click();
  void cmdSave_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void showBar(const QImage& image, bool valid);
  void showQr(const QImage& image);

  std::unique_ptr<clsQRCode> mQRCode;
  bool mLoaded = false;
  bool mBarValid = false;
  QImage mBar;
  QImage mQr;
  QString mError;
};
