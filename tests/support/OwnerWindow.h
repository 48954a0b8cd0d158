#pragma once
// A main window for tests that only owns pop-ups: it opens no data file and ignores progress.
// Register it with SetMainWindow(&owner) and remove it with SetMainWindow(nullptr).
#include <QString>
#include <QWidget>

#include "system/MainLink.h"

class TestOwnerWindow : public IMainWindow {
 public:
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString&) override {}
  void SetProgressValue(int) override {}
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override {}
  QWidget* Widget() override { return &widget; }
  QWidget widget;
};
