// The controls of the code generator.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/dlgQRCode.h"

namespace {

// Returns the widget in its own type, so creating, naming and assigning fit in one expression.
// Controls of an array share one object name and are told apart by the "Index" property, as the
// four "cmb1" lists are with 0 to 3; a single control gets no such property.
template <class W>
W* QRCodeNamed(W* w, const char* name, int index = -1) {
  w->setObjectName(QString::fromLatin1(name));
  if (index >= 0) w->setProperty("Index", index);
  return w;
}

QPushButton* QRCodeButton(const char* name, const QString& caption) {
  return QRCodeNamed(new QPushButton(caption), name);
}

}  // namespace

// Must run before any other method touches a control. The widgets are created without a parent and
// pass to the dialog when the layouts are joined under root at the end, so one left out of the
// layouts would be neither shown nor deleted with it.
void dlgQRCode::BuildControls() {
  setObjectName(QStringLiteral("dlgQRCode"));
  setWindowTitle(QStringLiteral("二维码生成"));

  Label1 = QRCodeNamed(new QLabel(QStringLiteral("输入条码数据:")), "Label1");
  Text1 = QRCodeNamed(new QLineEdit, "Text1");
  Text1->setMinimumWidth(320);

  Picture1 = QRCodeNamed(new QLabel, "Picture1");
  Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture1->setMinimumSize(320, 90);
  Picture1->setAutoFillBackground(true);
  QPalette white = Picture1->palette();
  // The Window role is the colour autoFillBackground paints, so both settings are needed for a
  // white ground behind the symbols.
  white.setColor(QPalette::Window, Qt::white);
  Picture1->setPalette(white);
  Image1 = QRCodeNamed(new QLabel, "Image1");
  Image1->setAlignment(Qt::AlignCenter);
  // The same 200 pixels that showQr enlarges small symbols towards.
  Image1->setMinimumSize(200, 200);
  Image1->setAutoFillBackground(true);
  Image1->setPalette(white);

  // The order follows the cmb1 positions used by FillLists and MakeQRCode: version, level, mask,
  // encoding.
  const char* const listLabels[4] = {"版本:", "纠错等级:", "掩模:", "编码:"};
  auto* lists = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    cmb1[i] = QRCodeNamed(new QComboBox, "cmb1", i);
    lists->addWidget(new QLabel(QString::fromUtf8(listLabels[i])), i, 0);
    lists->addWidget(cmb1[i], i, 1);
  }

  Frame1 = QRCodeNamed(new QGroupBox(QStringLiteral("设置")), "Frame1");
  // makeBC reads these by position: 0 sets printOpt, 1 addLabel and 2 addCheck.
  const char* const checks[3] = {"印刷优化", "添加标志", "添加校验字符"};
  auto* frameLayout = new QVBoxLayout(Frame1);
  for (int i = 0; i < 3; ++i) {
    Check1[i] = QRCodeNamed(new QCheckBox(QString::fromUtf8(checks[i])), "Check1", i);
    frameLayout->addWidget(Check1[i]);
  }
  Frame2 = QRCodeNamed(new QGroupBox(QStringLiteral("读取到的条形码的值:")), "Frame2");
  lblRead = QRCodeNamed(new QLabel, "lblRead");
  (new QVBoxLayout(Frame2))->addWidget(lblRead);
  lblHint = QRCodeNamed(new QLabel(QStringLiteral("识别条码时,请把鼠标移动到bmp图像的前面单击!")), "lblHint");

  cmdCode39 = QRCodeButton("cmdCode39", QStringLiteral("生成Code39"));
  cmdCode128 = QRCodeButton("cmdCode128", QStringLiteral("生成Code128"));
  cmdQRCode = QRCodeButton("cmdQRCode", QStringLiteral("生成"));
  cmdSave = QRCodeButton("cmdSave", QStringLiteral("保存图片"));
  cmdTest = QRCodeButton("cmdTest", QStringLiteral("测试"));
  cmdOK = QRCodeButton("cmdOK", QStringLiteral("生成(&Y)"));
  cmdCancel = QRCodeButton("cmdCancel", QStringLiteral("取消(&C)"));
  // Push buttons in a QDialog are auto-default, so Enter in the text field would otherwise click
  // one of them.
  for (QPushButton* b : {cmdCode39, cmdCode128, cmdQRCode, cmdSave, cmdTest, cmdOK, cmdCancel})
    b->setAutoDefault(false);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(Label1);
  textRow->addWidget(Text1, 1);

  auto* barButtons = new QHBoxLayout;
  barButtons->addWidget(cmdCode39);
  barButtons->addWidget(cmdCode128);
  barButtons->addWidget(cmdSave);
  barButtons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(textRow);
  // The stretch gives spare height to the picture and leaves the rows around it at their own size.
  left->addWidget(Picture1, 1);
  left->addLayout(barButtons);
  left->addWidget(Frame1);
  left->addWidget(Frame2);
  left->addWidget(lblHint);

  auto* right = new QVBoxLayout;
  right->addWidget(Image1, 1);
  right->addLayout(lists);
  right->addWidget(cmdQRCode);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmdTest);
  // Pushes the last two buttons to the right edge and leaves cmdTest at the left.
  bottom->addStretch();
  bottom->addWidget(cmdOK);
  bottom->addWidget(cmdCancel);

  // Creating the layout on the dialog installs it, and the nested layouts added next bring their
  // widgets into the dialog.
  auto* root = new QVBoxLayout(this);
  root->addLayout(columns, 1);
  root->addLayout(bottom);
}
