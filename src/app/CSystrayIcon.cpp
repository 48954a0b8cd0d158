/*
 * Keeps one notify-icon record and applies it to the desktop. Showing, hiding and updating go
 * through Send, which calls the test function when one is set and otherwise DesktopShell, where
 * the record drives a QSystemTrayIcon. The setters change the record and, while update-on-change
 * is on, push just the changed field. User actions on the icon travel the other way, as an event
 * posted to the window.
 */
#include "app/CSystrayIcon.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/Gbk.h"

namespace {

// One function shared by all icon objects, created on first use.
CSystrayIcon::ShellNotifyIcon& SystrayTestShell() {
  static CSystrayIcon::ShellNotifyIcon shell;
  return shell;
}

constexpr quint32 kSystrayAllFlags = CSystrayIcon::NIF_MESSAGE | CSystrayIcon::NIF_ICON | CSystrayIcon::NIF_TIP;
constexpr quint32 kSystrayRecordSize = 88;

}  // namespace

QEvent::Type SystrayCallbackEvent::EventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

void CSystrayIcon::SetShellForTests(ShellNotifyIcon shell) { SystrayTestShell() = std::move(shell); }

CSystrayIcon::CSystrayIcon(QObject* parent) : QObject(parent) {}

CSystrayIcon::~CSystrayIcon() { HideIcon(); }

QByteArray CSystrayIcon::TipBytes(const QString& sTip) {
  // Whole characters only: a pair of surrogates counts as one.
  QList<QString> chars;
  for (qsizetype i = 0; i < sTip.size() && chars.size() < kTipChars; ++i) {
    if (sTip.at(i).isHighSurrogate() && i + 1 < sTip.size() && sTip.at(i + 1).isLowSurrogate()) {
      chars.append(sTip.mid(i, 2));
      ++i;
    } else {
      chars.append(QString(sTip.at(i)));
    }
  }
  QByteArray bytes;
  for (const QString& c : chars) {
    const QByteArray b = ToGbk(c);
    // Stops at the first character that does not fit. With two-byte characters, 31 make 62 bytes;
    // the 32nd would make 64, over the limit of 63, so it is dropped whole.
    if (bytes.size() + b.size() > kTipBytes - 1) break;
    bytes += b;
  }
  return bytes;
}

qint32 CSystrayIcon::Initialize(QWidget* hWnd, const QIcon& hIcon, const QString& sTip, quint32 uCallbackMessage) {
  nid_.cbSize = kSystrayRecordSize;
  nid_.hWnd = hWnd;
  nid_.uID = 1;
  nid_.uFlags = kSystrayAllFlags;
  nid_.uCallbackMessage = uCallbackMessage;
  nid_.hIcon = hIcon;
  nid_.szTip = TipBytes(sTip);
  visible_ = false;
  updateOnChange_ = true;
  return 0;
}

bool CSystrayIcon::ShowIcon() {
  if (visible_) return false;
  const bool ok = Send(NIM_ADD);
  if (ok) visible_ = true;
  return ok;
}

bool CSystrayIcon::HideIcon() {
  if (!visible_) return false;
  const bool ok = Send(NIM_DELETE);
  if (ok) visible_ = false;
  return ok;
}

bool CSystrayIcon::Update() {
  if (!visible_) return false;
  return Send(NIM_MODIFY);
}

void CSystrayIcon::SetIconHandle(const QIcon& hIcon) {
  nid_.hIcon = hIcon;
  if (updateOnChange_) SendOne(NIF_ICON);
}

QString CSystrayIcon::TipText() const { return FromGbk(nid_.szTip); }

void CSystrayIcon::SetTipText(const QString& sTip) {
  nid_.szTip = TipBytes(sTip);
  if (updateOnChange_) SendOne(NIF_TIP);
}

void CSystrayIcon::SetCallbackMessage(quint32 uMsg) {
  nid_.uCallbackMessage = uMsg;
  if (updateOnChange_) SendOne(NIF_MESSAGE);
}

void CSystrayIcon::SetVisible(bool bVisible) {
  if (bVisible)
    ShowIcon();
  else
    HideIcon();
}

void CSystrayIcon::SendOne(quint32 flag) {
  // Does nothing while the icon is hidden; the record keeps the new value. Restoring the full
  // flags afterwards lets the next ShowIcon send every field.
  nid_.uFlags = flag;
  Update();
  nid_.uFlags = kSystrayAllFlags;
}

bool CSystrayIcon::Send(quint32 dwMessage) {
  qint32 lastError = 0;
  const bool ok = SystrayTestShell() ? SystrayTestShell()(dwMessage, nid_, lastError) : DesktopShell(dwMessage, lastError);
  if (!ok) emit NotifyError(lastError);
  return ok;
}

bool CSystrayIcon::DesktopShell(quint32 dwMessage, qint32& lastError) {
  // Handled before the availability check, so hiding succeeds even if the notification area is
  // gone or no icon was ever created.
  if (dwMessage == NIM_DELETE) {
    if (tray_) tray_->hide();
    return true;
  }
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    lastError = kErrNotSupported;
    return false;
  }
  if (!tray_) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
      // shellWindow_ is a QPointer and turns null when the window is destroyed, so late clicks are
      // dropped. The posted event belongs to Qt's queue, which deletes it.
      if (shellWindow_) QCoreApplication::postEvent(shellWindow_, new SystrayCallbackEvent(shellMessage_, r));
    });
  }
  const quint32 flags = nid_.uFlags;
  shellWindow_ = nid_.hWnd;
  if (flags & NIF_MESSAGE) shellMessage_ = nid_.uCallbackMessage;
  if (flags & NIF_ICON) tray_->setIcon(nid_.hIcon);
  if (flags & NIF_TIP) tray_->setToolTip(FromGbk(nid_.szTip));
  if (dwMessage == NIM_ADD) tray_->show();
  return true;
}
