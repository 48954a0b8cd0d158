/*
 * Stands in for the user at modal windows: a handler installed for the driver's lifetime takes
 * each request, records it and looks for a rule that fits. The answer functions each build a rule
 * from a label, a predicate and a reply, and add() appends it to the list that handle() searches
 * from the front. A rule's use count decides both whether it may serve again and whether it is
 * reported as unused at the end. The lambdas copy their arguments, so callers may pass
 * temporaries.
 */
#include "support/ModalDriver.h"

namespace modaldriver {

std::string Utf8(const QString& s) { return s.toStdString(); }

// Builds the text for failure messages, adding what a rule could match on for that kind: the
// prompt of a message box, the class and object name of a dialog, the filter of a file dialog.
std::string Describe(const ModalRequest& r) {
  std::string d = ModalKindName(r.kind);
  d += " \"" + Utf8(r.title) + "\"";
  switch (r.kind) {
    case ModalKind::MsgBox:
    case ModalKind::InputBox:
      d += ": \"" + Utf8(r.text) + "\"";
      break;
    case ModalKind::Dialog:
      d += " " + Utf8(r.className) + " \"" + Utf8(r.objectName) + "\"";
      break;
    case ModalKind::OpenFile:
    case ModalKind::OpenFiles:
    case ModalKind::SaveFile:
      d += " filter \"" + Utf8(r.filter) + "\"";
      break;
    default:
      break;
  }
  return d;
}

bool TextFits(const QString& want, const QString& text, ModalDriver::MatchMode mode) {
  return mode == ModalDriver::Contains ? text.contains(want) : text == want;
}

bool IsFileKind(ModalKind k) {
  return k == ModalKind::OpenFile || k == ModalKind::OpenFiles || k == ModalKind::SaveFile;
}

// The title must equal the key exactly, while the filter need only contain it in any case: "XLS"
// fits a filter with "*.xls".
bool FileKeyFits(const QString& key, const ModalRequest& r) {
  return key.isEmpty() || r.title == key || r.filter.contains(key, Qt::CaseInsensitive);
}

}  // namespace modaldriver

ModalAnswer FailUnansweredModal(const ModalRequest& request) {
  ADD_FAILURE() << "unanswered modal: " << modaldriver::Describe(request);
  return CancelAnswer(request);
}

// The handler captures this, which is why the driver can be neither copied nor assigned. The
// handler it displaces is kept, so drivers may nest if they end in reverse order.
ModalDriver::ModalDriver() {
  previous_ = SetModalHandler([this](const ModalRequest& r) { return handle(r); });
}

ModalDriver::~ModalDriver() {
  // Put back before the check, so that no request can reach a driver that is going away.
  SetModalHandler(std::move(previous_));
  // After a fatal failure the unused answers are only noise.
  if (checkOnExit_ && !::testing::Test::HasFatalFailure()) expectAllUsed();
}

void ModalDriver::expectAllUsed() {
  for (Rule& rule : rules_) {
    // A reusable rule may go unused without failing the test.
    if (rule.reusable_ || rule.uses_ > 0) continue;
    ADD_FAILURE() << "modal answer never used: " << modaldriver::Utf8(rule.label_);
    rule.reusable_ = true;  // reported once
  }
}

ModalAnswer ModalDriver::handle(const ModalRequest& request) {
  shown_.push_back(request);
  for (Rule& rule : rules_) {
    // A one-time rule that has served is passed over, so two equal rules answer the first and the
    // second request in turn.
    if (!rule.reusable_ && rule.uses_ > 0) continue;
    if (!rule.match_(request)) continue;
    // Counted before the reply runs, because a dialog's fill may open another modal and re-enter
    // this function; a one-time rule must not be offered again there.
    ++rule.uses_;
    return rule.reply_(request);
  }
  return FailUnansweredModal(request);
}

ModalDriver::Rule& ModalDriver::add(QString label, std::function<bool(const ModalRequest&)> match,
                                    std::function<ModalAnswer(const ModalRequest&)> reply) {
  // The rule is built in place in the deque, so the reference returned stays valid when later
  // rules are added, and a caller can still chain reusable() or read uses().
  Rule& rule = rules_.emplace_back();
  rule.label_ = std::move(label);
  rule.match_ = std::move(match);
  rule.reply_ = std::move(reply);
  return rule;
}

ModalDriver::Rule& ModalDriver::on(QString label, std::function<bool(const ModalRequest&)> match,
                                   std::function<ModalAnswer(const ModalRequest&)> reply) {
  return add(std::move(label), std::move(match), std::move(reply));
}

ModalDriver::Rule& ModalDriver::answer(const QString& text, int result, MatchMode mode) {
  return add(
      QStringLiteral("MsgBox \"%1\"").arg(text),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::MsgBox && modaldriver::TextFits(text, r.text, mode);
      },
      [=](const ModalRequest& r) {
        // A wrong button is reported but still returned, so the code under test carries on with
        // that result.
        if (!MsgBoxButtonResults(r.buttons).contains(result))
          ADD_FAILURE() << "answer " << result << " is not a button of " << modaldriver::Describe(r)
                        << " (buttons " << r.buttons << ")";
        ModalAnswer a;
        a.result = result;
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerInput(const QString& prompt, const QString& text,
                                            MatchMode mode) {
  return add(
      QStringLiteral("InputBox \"%1\"").arg(prompt),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::InputBox && modaldriver::TextFits(prompt, r.text, mode);
      },
      [=](const ModalRequest&) {
        ModalAnswer a;
        a.text = text;
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerDialog(const QString& name,
                                             std::function<int(QDialog*)> fill) {
  return add(
      QStringLiteral("Dialog %1").arg(name),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::Dialog && (r.className == name || r.objectName == name);
      },
      [=](const ModalRequest& r) {
        // Shown while it is filled, so that its show-time code has run and its widgets report
        // themselves visible, as under exec.
        r.dialog->show();
        ModalAnswer a;
        // The result is what fill returns; clicking a button inside the dialog does not set it.
        a.result = fill(r.dialog);
        // A button clicked by fill may have closed the dialog already.
        if (r.dialog->isVisible()) r.dialog->hide();
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerFile(const QString& key, const QString& path) {
  return add(
      QStringLiteral("file dialog \"%1\"").arg(key),
      [=](const ModalRequest& r) {
        return modaldriver::IsFileKind(r.kind) && modaldriver::FileKeyFits(key, r);
      },
      [=](const ModalRequest&) {
        ModalAnswer a;
        a.text = path;
        // The rule also fits multi-select requests, which read the list, so a path goes into both
        // fields. With an empty path the list stays empty too, which means cancel.
        if (!path.isEmpty()) a.files = QStringList{path};
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerFiles(const QString& key, const QStringList& paths) {
  return add(
      QStringLiteral("multi-select file dialog \"%1\"").arg(key),
      [=](const ModalRequest& r) {
        // Narrower than answerFile: single-file and save dialogs are left for other rules.
        return r.kind == ModalKind::OpenFiles && modaldriver::FileKeyFits(key, r);
      },
      [=](const ModalRequest&) {
        ModalAnswer a;
        a.files = paths;
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerFolder(const QString& caption, const QString& path) {
  return add(
      QStringLiteral("folder \"%1\"").arg(caption),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::Folder && (caption.isEmpty() || r.title == caption);
      },
      [=](const ModalRequest&) {
        ModalAnswer a;
        a.text = path;
        return a;
      });
}

ModalDriver::Rule& ModalDriver::answerColor(const QString& title, int vbColor) {
  return add(
      QStringLiteral("colour \"%1\"").arg(title),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::Color && (title.isEmpty() || r.title == title);
      },
      [=](const ModalRequest&) {
        ModalAnswer a;
        // A result of 1 marks the colour as chosen; the cancelling rule leaves the answer to
        // CancelAnswer instead.
        a.result = 1;
        a.color = vbColor;
        return a;
      });
}

ModalDriver::Rule& ModalDriver::cancelColor(const QString& title) {
  return add(
      QStringLiteral("colour \"%1\" (cancel)").arg(title),
      [=](const ModalRequest& r) {
        return r.kind == ModalKind::Color && (title.isEmpty() || r.title == title);
      },
      [](const ModalRequest& r) { return CancelAnswer(r); });
}
