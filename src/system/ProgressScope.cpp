/*
 * Turns a position and a total into a whole percent and passes it to the main window only when
 * that number changes; a scope made silent neither switches the display on nor off.
 */
#include "system/ProgressScope.h"

#include <algorithm>

#include "system/MainLink.h"

ProgressScope::ProgressScope(const QString& caption, qint64 total, bool show)
    : show_(show), total_(total) {
  if (show_) {
    frmMain::SetProgressOn(caption);
    on_ = true;
  }
}

ProgressScope::~ProgressScope() {
  if (on_) frmMain::SetProgressOff();
}

int ProgressScope::PercentOf(qint64 done, qint64 total) {
  if (total <= 0 || done <= 0) return 0;
  if (done >= total) return 100;
  // Adding half the divisor rounds halves up in whole numbers: 1 of 8 gives (200 + 8) / 16 = 13.
  return static_cast<int>((done * 200 + total) / (2 * total));
}

void ProgressScope::SetTotal(qint64 total) {
  total_ = total;
  report();
}

void ProgressScope::Step(qint64 n) {
  pos_ += n;
  report();
}

void ProgressScope::SetPos(qint64 pos) {
  pos_ = pos;
  report();
}

void ProgressScope::Restart(const QString& caption, qint64 total) {
  total_ = total;
  pos_ = 0;
  // No percent equals -1, so the next report is sent even when it is 0.
  shown_ = -1;
  if (show_) {
    frmMain::SetProgressOn(caption);
    on_ = true;
  }
}

void ProgressScope::report() {
  if (!on_) return;
  const int pct = Percent();
  if (pct == shown_) return;
  shown_ = pct;
  frmMain::SetProgressValue(pct);
}
