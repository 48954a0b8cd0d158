#include "dialogs/dlgBusyWait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/db/BusyWait.h"
#include "platform/ui/ModalSeam.h"

dlgBusyWait::dlgBusyWait(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgBusyWait"));
  setWindowTitle(AppTitle());
  // Only the button closes it: the wait must not end without the person asking.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint &
                 ~Qt::WindowContextHelpButtonHint);
  lblWait = new QLabel(mdlBusyWait::WaitText(), this);
  lblWait->setObjectName(QStringLiteral("lblWait"));
  lblWait->setWordWrap(true);
  cmdStop = new QPushButton(QStringLiteral("停止等待"), this);
  cmdStop->setObjectName(QStringLiteral("cmdStop"));
  connect(cmdStop, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdStop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblWait);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

namespace mdlBusyWait {

namespace {

// The hook: between the engine's sleeps the windows get their events (without the user's input
// until the notice is up: a click on the window that is saving must not start another save
// inside this one); once the notice is up it holds the other windows off itself.
class BusyWaitNotice final : public qxdb::BusyWaitHook {
 public:
  bool Waiting(int waitedMs) override {
    if (stopped_) return false;
    if (!notice_ && waitedMs >= kNoticeAfterMs) {
      notice_ = std::make_unique<dlgBusyWait>(QApplication::activeWindow());
      QObject::connect(notice_.get(), &QDialog::rejected, [this] { stopped_ = true; });
      ShowModeless(notice_.get());
      if (stopped_) return false;
    }
    QCoreApplication::processEvents(notice_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !stopped_;
  }

  void WaitEnded() override {
    if (notice_) notice_->hide();
    notice_.reset();
    stopped_ = false;
  }

 private:
  std::unique_ptr<dlgBusyWait> notice_;
  bool stopped_ = false;
};

BusyWaitNotice* gBusyWaitNotice = nullptr;

}  // namespace

QString WaitText() { return QStringLiteral("其他用户正在保存数据，正在等待其保存完成……"); }

void InstallBusyWaitNotice() {
  if (gBusyWaitNotice) return;
  gBusyWaitNotice = new BusyWaitNotice;
  qxdb::SetBusyWaitHook(gBusyWaitNotice);
}

void RemoveBusyWaitNotice() {
  if (!gBusyWaitNotice) return;
  qxdb::SetBusyWaitHook(nullptr);
  delete gBusyWaitNotice;
  gBusyWaitNotice = nullptr;
}

}  // namespace mdlBusyWait
