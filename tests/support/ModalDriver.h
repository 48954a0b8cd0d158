#pragma once
// Answers the modal seam in tests and keeps a transcript of what was shown.
//
//   ModalDriver modal;                         // installed for the test's lifetime
//   modal.answer("确定要退出系统吗？", vbYes);
//   modal.answerDialog("dlgInput", [](QDialog* d) { ...fill widgets...; return QDialog::Accepted;
//   });
//   ...run code...
//   ASSERT_EQ(modal.shown().size(), 2u);
//   EXPECT_EQ(modal.shown()[0].icon, vbQuestion);
//
// Each request takes the first answer, in the order given, that fits it and is not used up; an
// answer serves once unless marked reusable(). A request no answer fits is recorded, fails the
// test (naming its kind, title and text) and gets the cancel-like answer (CancelAnswer), so a
// test never hangs on a modal. When the driver goes, answers never used fail the test as well
// (see expectAllUsed / allowUnused).
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/ModalSeam.h"

class ModalDriver {
 public:
  enum MatchMode { Exact, Contains };

  class Rule {
   public:
    // Serve every fitting request, not only the first; never reported as unused.
    Rule& reusable(bool on = true) {
      reusable_ = on;
      return *this;
    }
    int uses() const { return uses_; }

   private:
    friend class ModalDriver;
    QString label_;
    std::function<bool(const ModalRequest&)> match_;
    std::function<ModalAnswer(const ModalRequest&)> reply_;
    bool reusable_ = false;
    int uses_ = 0;
  };

  ModalDriver();
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // A message box by its prompt; result is the button pressed (vbYes ...). Answering with a
  // button the box does not have fails the test.
  Rule& answer(const QString& text, int result, MatchMode mode = Exact);
  // An input box by its prompt; "" is what VB gives for cancel.
  Rule& answerInput(const QString& prompt, const QString& text, MatchMode mode = Exact);
  // A dialog shown with ShowModal, by class name or object name. The dialog is shown while
  // fill runs (as exec would show it); fill sets its widgets or clicks its buttons and returns
  // the result code ShowModal gives.
  Rule& answerDialog(const QString& name, std::function<int(QDialog*)> fill);
  // A single-file open or a save dialog, by its title or a text its filter contains ("" fits any);
  // path "" cancels. A multi-select open dialog answered this way gets the one file.
  Rule& answerFile(const QString& key, const QString& path);
  // A multi-select open dialog, as answerFile; an empty list cancels.
  Rule& answerFiles(const QString& key, const QStringList& paths);
  // The folder chooser by its caption ("" fits any); path "" cancels.
  Rule& answerFolder(const QString& caption, const QString& path);
  // The colour chooser by its title ("" fits any).
  Rule& answerColor(const QString& title, int vbColor);
  Rule& cancelColor(const QString& title = QString());
  // Anything else: a predicate and a reply.
  Rule& on(QString label, std::function<bool(const ModalRequest&)> match,
           std::function<ModalAnswer(const ModalRequest&)> reply);

  // Every request in the order it came, answered or not. Dialog pointers are valid only
  // while their dialogs live.
  const std::vector<ModalRequest>& shown() const { return shown_; }

  // Fails the test for every answer (not reusable) that no request used.
  void expectAllUsed();
  // The destructor does not check for unused answers.
  void allowUnused() { checkOnExit_ = false; }

 private:
  ModalAnswer handle(const ModalRequest& request);
  Rule& add(QString label, std::function<bool(const ModalRequest&)> match,
            std::function<ModalAnswer(const ModalRequest&)> reply);

  std::deque<Rule> rules_;  // a deque keeps the Rule& handed out valid
  std::vector<ModalRequest> shown_;
  ModalHandler previous_;
  bool checkOnExit_ = true;
};

// The handler the test main installs: any modal fails the test and is cancelled.
ModalAnswer FailUnansweredModal(const ModalRequest& request);
