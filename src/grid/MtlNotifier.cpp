#include "grid/MtlNotifier.h"

#include "platform/ui/ModalSeam.h"

namespace mdlMtl {

namespace {

MtlNotifier& currentNotifier() {
  // Each thread its own: a save on a worker's connection collects its own messages.
  thread_local MtlNotifier notifier;
  return notifier;
}

}  // namespace

void MtlNotify(const QString& text) {
  if (const MtlNotifier& n = currentNotifier()) {
    n(text);
    return;
  }
  MsgBox(text, vbOKOnly | vbExclamation);
}

void MtlInform(const QString& text) {
  if (const MtlNotifier& n = currentNotifier()) {
    n(text);
    return;
  }
  MsgBox(text, vbOKOnly | vbInformation);
}

MtlNotifierScope::MtlNotifierScope(MtlNotifier notifier) : previous_(std::move(currentNotifier())) {
  currentNotifier() = std::move(notifier);
}

MtlNotifierScope::~MtlNotifierScope() { currentNotifier() = std::move(previous_); }

}  // namespace mdlMtl
