#pragma once
// One icon of a window in the desktop's notification area: shown, kept up to date and removed
// again. The object keeps the notify-icon record and hands it to the shell whole (add, modify,
// delete); mouse events over the icon come back to the window as a SystrayCallbackEvent
// carrying the record's callback message.
#include <QByteArray>
#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QWidget;

// Sent to the icon's window when the user acts on the icon.
class SystrayCallbackEvent : public QEvent {
 public:
  SystrayCallbackEvent(quint32 message, QSystemTrayIcon::ActivationReason reason)
      : QEvent(EventType()), Message(message), Reason(reason) {}
  static QEvent::Type EventType();

  quint32 Message;  // the callback message of the record
  QSystemTrayIcon::ActivationReason Reason;
};

class CSystrayIcon : public QObject {
  Q_OBJECT

 public:
  // Which fields of the record a shell call carries.
  static constexpr quint32 NIF_MESSAGE = 1;
  static constexpr quint32 NIF_ICON = 2;
  static constexpr quint32 NIF_TIP = 4;
  // Shell operations.
  static constexpr quint32 NIM_ADD = 0;
  static constexpr quint32 NIM_MODIFY = 1;
  static constexpr quint32 NIM_DELETE = 2;
  // Tip: 64 bytes in the Chinese code page, the last one the terminating zero.
  static constexpr int kTipBytes = 64;
  static constexpr int kTipChars = 63;
  // The error number of a refusal because the desktop has no notification area.
  static constexpr qint32 kErrNotSupported = 50;

  struct NotifyIconData {
    quint32 cbSize = 0;
    QPointer<QWidget> hWnd;
    quint32 uID = 0;
    quint32 uFlags = 0;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    QByteArray szTip;  // GBK, at most kTipBytes - 1 bytes (the zero is not kept)
  };

  // The shell call: operation and record; true when done, else false with the error number.
  using ShellNotifyIcon = std::function<bool(quint32 dwMessage, const NotifyIconData& nid, qint32& lastError)>;
  // Tests: every shell call goes here while set; an empty function restores the desktop.
  static void SetShellForTests(ShellNotifyIcon shell);

  explicit CSystrayIcon(QObject* parent = nullptr);
  ~CSystrayIcon() override;  // a visible icon is removed

  // Fills the record; nothing is sent. Returns 0.
  qint32 Initialize(QWidget* hWnd, const QIcon& hIcon, const QString& sTip, quint32 uCallbackMessage);

  bool ShowIcon();
  bool HideIcon();
  bool Update();

  QIcon IconHandle() const { return nid_.hIcon; }
  void SetIconHandle(const QIcon& hIcon);
  QString TipText() const;
  void SetTipText(const QString& sTip);
  quint32 CallbackMessage() const { return nid_.uCallbackMessage; }
  void SetCallbackMessage(quint32 uMsg);
  void SetUpdateOnChange(bool bUpdate) { updateOnChange_ = bUpdate; }
  bool Visible() const { return visible_; }
  void SetVisible(bool bVisible);

  const NotifyIconData& Record() const { return nid_; }

  // The tip as the record holds it: the first 63 characters, shortened further (by whole
  // characters) until it fits 63 bytes in the Chinese code page.
  static QByteArray TipBytes(const QString& sTip);

 signals:
  void NotifyError(qint32 ErrorNumber);

 private:
  bool Send(quint32 dwMessage);
  void SendOne(quint32 flag);
  bool DesktopShell(quint32 dwMessage, qint32& lastError);

  NotifyIconData nid_;
  bool visible_ = false;
  bool updateOnChange_ = true;
  std::unique_ptr<QSystemTrayIcon> tray_;
  // What the desktop icon was last given: where and with which message its events go.
  QPointer<QWidget> shellWindow_;
  quint32 shellMessage_ = 0;
};
