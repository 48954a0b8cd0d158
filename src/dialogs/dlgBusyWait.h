#pragma once
// The notice a save shows while it waits for another copy of the program that holds the data
// file for a write, and the wait's hook that shows it: the windows stay painted while the
// engine waits, the notice comes up after about a second, and its button stops the wait (the
// save then fails as busy, nothing of it written, and its window keeps what was typed). The
// notice closes by itself as soon as the file is free.
#include <QDialog>

class QLabel;
class QPushButton;

class dlgBusyWait : public QDialog {
  Q_OBJECT
 public:
  explicit dlgBusyWait(QWidget* parent = nullptr);

  QLabel* lblWait = nullptr;
  QPushButton* cmdStop = nullptr;
};

namespace mdlBusyWait {

// How long a wait goes on before the notice comes up: a short write of the other copy passes
// unnoticed.
constexpr int kNoticeAfterMs = 1000;

// The notice's text.
QString WaitText();

// Installs the hook for the program's data-file connections (once; later calls do nothing).
void InstallBusyWaitNotice();
// Takes it away again (tests that installed it).
void RemoveBusyWaitNotice();

}  // namespace mdlBusyWait
