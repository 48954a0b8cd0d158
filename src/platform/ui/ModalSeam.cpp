/*
 * Puts up message boxes, input boxes, file, folder and colour pickers and whole dialogs, any of
 * which an installed handler can answer in place of the user. A call packs its arguments into a
 * ModalRequest and offers it to the handler; the Qt dialog appears only when no handler is set. On
 * the way, VB codes for buttons, icons, filters and colours are turned into Qt's and the results
 * back again. The handler and the application title are process-wide, so setting either affects
 * every later call.
 */
#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>

namespace modalseam {

// Built on first use, so code that runs during static initialization can already reach it;
// HandlerStore() works the same way.
QString& AppTitleStore() {
  static QString title;
  return title;
}

ModalHandler& HandlerStore() {
  static ModalHandler handler;
  return handler;
}

// Answers through the installed handler, when there is one.
bool AskHandler(const ModalRequest& request, ModalAnswer& answer) {
  const ModalHandler handler = HandlerStore();  // a copy: the handler may replace itself
  // False means nobody was asked and answer is untouched. A handler that cancels still yields
  // true, so the caller does not go on to show a Qt dialog.
  if (!handler) return false;
  answer = handler(request);
  return true;
}

QString TitleOrApp(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

QMessageBox::StandardButton QtButtonOf(int vbResult) {
  switch (vbResult) {
    case vbOK:
      return QMessageBox::Ok;
    case vbCancel:
      return QMessageBox::Cancel;
    case vbAbort:
      return QMessageBox::Abort;
    case vbRetry:
      return QMessageBox::Retry;
    case vbIgnore:
      return QMessageBox::Ignore;
    case vbYes:
      return QMessageBox::Yes;
    case vbNo:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

// Inverts QtButtonOf by trying each code, so the mapping is written down once. A new code has to
// lie between vbOK and vbNo to be found. Buttons without a code give 0, which ShowQtMessageBox
// treats as no choice.
int VbResultOf(QMessageBox::StandardButton button) {
  for (int r = vbOK; r <= vbNo; ++r)
    if (QtButtonOf(r) == button) return r;
  return 0;
}

QMessageBox::Icon QtIconOf(int vbIcon) {
  // Compared as whole values, not bit by bit: vbExclamation (0x30) contains the bits of both
  // vbCritical (0x10) and vbQuestion (0x20).
  switch (vbIcon) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int ShowQtMessageBox(const ModalRequest& r) {
  QString text = r.text;
  // VB texts break lines with CR LF, and some with a lone CR: both show as a line break.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // Has to follow the CR LF pass: run first, it would turn one CR LF into two line breaks.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox box(QtIconOf(r.icon), r.title, text, QMessageBox::NoButton, DialogParent());
  const QList<int> results = MsgBoxButtonResults(r.buttons);
  for (int res : results) box.addButton(QtButtonOf(res));
  // The buttons must be added before this, since Qt looks the default up among them. defaultButton
  // is 1-based: 2 in a Yes/No/Cancel box picks No, and a number outside the list falls back to the
  // first button.
  box.setDefaultButton(QtButtonOf(results.value(r.defaultButton - 1, results.first())));
  // Escape and the window's close button then count as this button, for instance No in a Yes/No
  // box.
  box.setEscapeButton(box.button(QtButtonOf(MsgBoxEscapeResult(r.buttons))));
  box.exec();
  const int result = box.clickedButton() ? VbResultOf(box.standardButton(box.clickedButton())) : 0;
  // A box that ended without a click still returns a code from its own button set.
  return result ? result : MsgBoxEscapeResult(r.buttons);
}

QStringList ShowQtFileDialog(const ModalRequest& r) {
  QFileDialog dlg(DialogParent(), r.title, r.initDir);
  const QStringList filters = VbFilterToQtFilters(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // filterIndex is 1-based; 0 or a number past the end selects the first filter.
    dlg.selectNameFilter(filters.value(r.filterIndex - 1, filters.first()));
  }
  if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(r.defaultExt);
  if (r.kind == ModalKind::SaveFile) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    if (!r.defaultText.isEmpty()) dlg.selectFile(r.defaultText);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(r.kind == ModalKind::OpenFiles ? QFileDialog::ExistingFiles
                                                   : QFileDialog::ExistingFile);
  }
  if (dlg.exec() != QDialog::Accepted) return {};
  return dlg.selectedFiles();
}

ModalRequest FileRequest(ModalKind kind, const QString& title, const QString& filter,
                         const QString& initDir, int filterIndex, const QString& defaultExt) {
  ModalRequest r;
  r.kind = kind;
  r.title = title;
  r.filter = filter;
  r.initDir = initDir;
  r.filterIndex = filterIndex;
  r.defaultExt = defaultExt;
  return r;
}

// A handler returns several files in files but a single one in text; both become a list here.
// Empty text means cancelled and gives an empty list, just as a dismissed Qt dialog does.
QStringList ChooseFiles(const ModalRequest& r) {
  ModalAnswer a;
  if (!AskHandler(r, a)) return ShowQtFileDialog(r);
  if (r.kind == ModalKind::OpenFiles) return a.files;
  return a.text.isEmpty() ? QStringList() : QStringList{a.text};
}

}  // namespace modalseam

void SetAppTitle(const QString& title) { modalseam::AppTitleStore() = title; }

QString AppTitle() {
  // The fallback is read at each call, so a later change of the application name shows up as long
  // as no title is set.
  return modalseam::AppTitleStore().isEmpty() ? QCoreApplication::applicationName()
                                              : modalseam::AppTitleStore();
}

const char* ModalKindName(ModalKind kind) {
  switch (kind) {
    case ModalKind::MsgBox:
      return "MsgBox";
    case ModalKind::InputBox:
      return "InputBox";
    case ModalKind::Dialog:
      return "Dialog";
    case ModalKind::OpenFile:
      return "OpenFile";
    case ModalKind::OpenFiles:
      return "OpenFiles";
    case ModalKind::SaveFile:
      return "SaveFile";
    case ModalKind::Folder:
      return "Folder";
    case ModalKind::Color:
      return "Color";
  }
  return "?";
}

// Returns the handler it replaces, so a caller can install its own for a while and then put the
// old one back. An empty handler brings the Qt dialogs back.
ModalHandler SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(modalseam::HandlerStore());
  modalseam::HandlerStore() = std::move(handler);
  return previous;
}

// Looks at the low four bits only, so a full style value works too. The order matters, as default
// button numbers count along it. The list is never empty, which ShowQtMessageBox relies on when it
// calls first().
QList<int> MsgBoxButtonResults(int buttons) {
  switch (buttons & 0xF) {
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    default:
      return {vbOK};
  }
}

// The result has to be among those MsgBoxButtonResults gives for the same buttons, because
// ShowQtMessageBox looks up the button it stands for. A new button set needs a case in both.
int MsgBoxEscapeResult(int buttons) {
  switch (buttons & 0xF) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
      return vbCancel;
    case vbAbortRetryIgnore:
      return vbAbort;
    case vbYesNo:
      return vbNo;
    default:
      return vbOK;
  }
}

ModalAnswer CancelAnswer(const ModalRequest& request) {
  ModalAnswer a;
  if (request.kind == ModalKind::MsgBox)
    a.result = MsgBoxEscapeResult(request.buttons);
  else if (request.kind == ModalKind::Dialog)
    a.result = QDialog::Rejected;
  // Hands the requested colour back, so a caller that copies it changes nothing.
  if (request.kind == ModalKind::Color) a.color = request.color;
  return a;
}

// Splits the VB style into its parts. For 0x124 the low digit 4 is vbYesNo, 0x20 is the question
// icon, and (0x124 >> 8) & 3 is 1, which makes button 2, No, the default.
int MsgBox(const QString& prompt, int buttons, const QString& title) {
  ModalRequest r;
  r.kind = ModalKind::MsgBox;
  r.title = modalseam::TitleOrApp(title);
  r.text = prompt;
  r.style = buttons;
  // A button set beyond vbRetryCancel becomes a plain OK box.
  r.buttons = (buttons & 0xF) <= vbRetryCancel ? (buttons & 0xF) : vbOKOnly;
  r.icon = buttons & 0x70;
  const int count = int(MsgBoxButtonResults(r.buttons).size());
  // Clamped to the buttons present: a style asking for the fourth button of a Yes/No box gets the
  // second.
  r.defaultButton = qBound(1, ((buttons >> 8) & 0x3) + 1, count);
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) return a.result;
  return modalseam::ShowQtMessageBox(r);
}

QString InputBox(const QString& prompt, const QString& title, const QString& deflt) {
  ModalRequest r;
  r.kind = ModalKind::InputBox;
  r.title = modalseam::TitleOrApp(title);
  r.text = prompt;
  r.defaultText = deflt;
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) return a.text;
  QInputDialog dlg(modalseam::DialogParent());
  dlg.setWindowTitle(r.title);
  dlg.setLabelText(prompt);
  dlg.setTextValue(deflt);
  // Cancel gives an empty string, so isEmpty() alone does not tell it from an accepted empty
  // entry.
  return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
}

namespace {

// What ShowModal and ShowModeless ask a handler about a dialog.
ModalRequest ModalDialogRequest(QDialog* dialog) {
  ModalRequest r;
  r.kind = ModalKind::Dialog;
  r.title = dialog->windowTitle();
  // The handler gets the live dialog, so it can read or fill its widgets before answering.
  r.dialog = dialog;
  // The run-time class name, not QDialog; a class without Q_OBJECT reports its nearest base that
  // has it.
  r.className = QString::fromLatin1(dialog->metaObject()->className());
  r.objectName = dialog->objectName();
  return r;
}

}  // namespace

int ShowModal(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  const ModalRequest r = ModalDialogRequest(dialog);
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) {
    // The dialog is not run here, so its result is set by hand to make result() agree with the
    // returned value. Neither accept() nor reject() is called on this path.
    dialog->setResult(a.result);
    return a.result;
  }
  return dialog->exec();
}

// Returns as soon as the dialog is up, so Accepted means shown, not confirmed, and the caller must
// keep the dialog alive afterwards.
int ShowModeless(QDialog* dialog) {
  if (!dialog) return QDialog::Rejected;
  const ModalRequest r = ModalDialogRequest(dialog);
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) {
    // Only a rejection is passed on to the dialog, through its own reject(); with any other answer
    // it is left as it was, not shown.
    if (a.result == QDialog::Rejected) dialog->reject();
    return a.result;
  }
  // Set before show(), because Qt does not apply a new modality to a window already visible. Other
  // windows are blocked though this call does not wait.
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return QDialog::Accepted;
}

QString GetOpenFileName(const QString& title, const QString& filter, const QString& initDir,
                        int filterIndex, const QString& defaultExt) {
  // On cancel the list is empty and value(0) gives an empty string.
  return modalseam::ChooseFiles(modalseam::FileRequest(ModalKind::OpenFile, title, filter, initDir,
                                                       filterIndex, defaultExt))
      .value(0);
}

QStringList GetOpenFileNames(const QString& title, const QString& filter, const QString& initDir,
                             int filterIndex, const QString& defaultExt) {
  return modalseam::ChooseFiles(modalseam::FileRequest(ModalKind::OpenFiles, title, filter, initDir,
                                                       filterIndex, defaultExt));
}

QString GetSaveFileName(const QString& title, const QString& filter, const QString& initDir,
                        const QString& defaultName, int filterIndex, const QString& defaultExt,
                        bool overwritePrompt) {
  ModalRequest r =
      modalseam::FileRequest(ModalKind::SaveFile, title, filter, initDir, filterIndex, defaultExt);
  r.defaultText = defaultName;
  r.overwritePrompt = overwritePrompt;
  return modalseam::ChooseFiles(r).value(0);
}

QString BrowseForFolder(const QString& caption, const QString& startDir) {
  ModalRequest r;
  r.kind = ModalKind::Folder;
  r.title = caption;
  r.initDir = startDir;
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) return a.text;
  return QFileDialog::getExistingDirectory(modalseam::DialogParent(), caption, startDir,
                                           QFileDialog::ShowDirsOnly);
}

// vbColor is both the starting colour and the result, and it changes only when true is returned.
bool ChooseColor(int& vbColor, const QString& title) {
  ModalRequest r;
  r.kind = ModalKind::Color;
  r.title = title;
  r.color = vbColor;
  ModalAnswer a;
  if (modalseam::AskHandler(r, a)) {
    // A handler must set a nonzero result to accept; a colour alone counts as cancelled.
    if (!a.result) return false;
    vbColor = a.color;
    return true;
  }
  const QColor chosen =
      QColorDialog::getColor(FromVbColor(vbColor), modalseam::DialogParent(), title);
  if (!chosen.isValid()) return false;
  vbColor = ToVbColor(chosen);
  return true;
}

// Reads description|patterns pairs: "Text (*.txt)|*.txt|All|*.*" gives "Text (*.txt)" and "All
// (*)".
QStringList VbFilterToQtFilters(const QString& vbFilter) {
  static const QRegularExpression kPatternSep(QStringLiteral("[;\\s]+"));
  QStringList out;
  const QStringList parts = vbFilter.split(QLatin1Char('|'));
  // A last description without patterns is dropped. An empty filter splits into one part, so the
  // result is empty and the file dialog gets no name filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    const QStringList vbPatterns = parts[i + 1].split(kPatternSep, Qt::SkipEmptyParts);
    if (vbPatterns.isEmpty()) continue;
    // "*.*" is every file on Windows; on Linux that needs "*" (names without a dot too).
    QStringList patterns;
    for (const QString& p : vbPatterns)
      patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    const QString list = patterns.join(QLatin1Char(' '));
    if (desc.isEmpty()) {
      out << list;
      continue;
    }
    // The last parenthesis, since a description may hold others before its pattern list.
    const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && desc.endsWith(QLatin1Char(')'))) {
      const QStringList shown =
          desc.mid(open + 1, desc.size() - open - 2).split(kPatternSep, Qt::SkipEmptyParts);
      // Compared with the patterns as given, before "*.*" became "*", so "All (*.*)" is recognized
      // and rewritten as "All (*)". Other text in parentheses stays: "Reports (old)" with *.rpt
      // becomes "Reports (old) (*.rpt)".
      if (shown.join(QLatin1Char('|'))
              .compare(vbPatterns.join(QLatin1Char('|')), Qt::CaseInsensitive) == 0) {
        out << desc.left(open) + QLatin1Char('(') + list + QLatin1Char(')');
        continue;
      }
    }
    out << desc + QLatin1String(" (") + list + QLatin1Char(')');
  }
  return out;
}

QColor FromVbColor(int vbColor) {
  const quint32 c = quint32(vbColor);
  // The top bit marks a system colour, with its index in the low byte: 0x8000000F is index 15, the
  // Button role. Indexes past the table use Window. The order of the table is therefore fixed.
  if (c & 0x80000000u) {
    // Windows system colour indexes, as the nearest palette roles.
    static const QPalette::ColorRole kRoles[] = {QPalette::Button,
                                                 QPalette::Window,
                                                 QPalette::Highlight,
                                                 QPalette::Mid,
                                                 QPalette::Window,
                                                 QPalette::Base,
                                                 QPalette::Shadow,
                                                 QPalette::WindowText,
                                                 QPalette::Text,
                                                 QPalette::HighlightedText,
                                                 QPalette::Window,
                                                 QPalette::Window,
                                                 QPalette::Dark,
                                                 QPalette::Highlight,
                                                 QPalette::HighlightedText,
                                                 QPalette::Button,
                                                 QPalette::Dark,
                                                 QPalette::PlaceholderText,
                                                 QPalette::ButtonText,
                                                 QPalette::WindowText,
                                                 QPalette::Light,
                                                 QPalette::Shadow,
                                                 QPalette::Midlight,
                                                 QPalette::ToolTipText,
                                                 QPalette::ToolTipBase};
    const quint32 index = c & 0xFFu;
    const QPalette::ColorRole role = index < std::size(kRoles) ? kRoles[index] : QPalette::Window;
    return QGuiApplication::palette().color(QPalette::Active, role);
  }
  // Red is in the lowest byte: 0xFF8000 has red 0, green 128 and blue 255.
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int ToVbColor(const QColor& color) {
  // Red 0x10, green 0x20 and blue 0x30 give 0x302010. Alpha is dropped and the top byte stays 0,
  // so a system colour that went through FromVbColor comes back as a plain one.
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}
