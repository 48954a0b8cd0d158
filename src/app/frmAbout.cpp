/*
 * Fills an about box with the title, version, home page and support numbers from the program's
 * global settings, and makes a plain label behave as a link. The constructor builds the controls
 * and then calls Form_Load for the texts. The label's mouse events come in through the event
 * filter, which turns the link look on and opens the address; mouse moves that reach the dialog
 * turn the look off again. linkHot_ holds the current look.
 */
#include "app/frmAbout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "system/mdlShell.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"


frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  // Without tracking, move events would arrive only while a button is held down, and the link look
  // would not follow the plain movement of the mouse.
  setMouseTracking(true);

  lblVersion = new QLabel(this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblUrl = new QLabel(this);
  lblUrl->setObjectName(QStringLiteral("lblUrl"));
  lblUrl->setMouseTracking(true);
  lblUrl->setCursor(Qt::PointingHandCursor);
  lblUrl->installEventFilter(this);
  lblTelePhone = new QLabel(this);
  lblTelePhone->setObjectName(QStringLiteral("lblTelePhone"));
  lblNotice = new QLabel(
      QStringLiteral("警告：本计算机程序受著作权法和国际条约保护。未经授权擅自复制或传播本程序的"
                     "全部或部分，将受到民事和刑事处罚。"),
      this);
  lblNotice->setObjectName(QStringLiteral("lblNotice"));
  lblNotice->setWordWrap(true);
  cmdClose = new QPushButton(QStringLiteral("确定"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblVersion);
  layout->addWidget(lblUrl);
  layout->addWidget(lblTelePhone);
  layout->addWidget(lblNotice);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  layout->addLayout(buttons);
  resize(420, 220);
  setLinkHot(false);
  Form_Load();
}

void frmAbout::Form_Load() {
  setWindowTitle(QStringLiteral("关于 ") + AppTitle());
  lblVersion->setText(QStringLiteral("版本：") + mdlFile::AppVersionText() + QStringLiteral(" 小版本号：") +
                      QString::number(gMinorVersion));
  lblUrl->setText(gSys.Url);
  // Only the contacts that are set; none at all leaves the line empty.
  QStringList contacts;
  if (!gSys.TelePhone.isEmpty()) contacts << QStringLiteral("技术支持电话：") + gSys.TelePhone;
  if (!gSys.Mobile.isEmpty()) contacts << QStringLiteral("手机：") + gSys.Mobile;
  lblTelePhone->setText(contacts.join(QStringLiteral("    ")));
  // Placed where it was last put; the place is not saved when the box closes.
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
}

void frmAbout::setLinkHot(bool hot) {
  linkHot_ = hot;
  lblUrl->setStyleSheet(hot ? QStringLiteral("color: #ff0000; text-decoration: underline;")
                            : QStringLiteral("color: #000000; text-decoration: none;"));
}

// Acts only on a change of state, so the style sheet is not set anew with every mouse move.
void frmAbout::lblUrl_MouseMove() {
  if (!linkHot_) setLinkHot(true);
}

void frmAbout::Form_MouseMove() {
  if (linkHot_) setLinkHot(false);
}

void frmAbout::lblUrl_MouseDown() {
  // A copy: the label itself keeps its text.
  QString address = lblUrl->text();
  // An address of blanks counts as empty, but one that has text is passed on untrimmed.
  if (address.trimmed().isEmpty()) return;
  mdlSystem::GoWebURL(address);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblUrl) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) lblUrl_MouseMove();
    else if (event->type() == QEvent::MouseButtonPress) lblUrl_MouseDown();
  }
  // The event is only observed: the base class decides, so the label still gets its own mouse
  // handling.
  return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
  Form_MouseMove();
  QDialog::mouseMoveEvent(event);
}
