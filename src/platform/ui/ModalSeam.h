#pragma once
// The one way the system asks the user something modally: message boxes, input boxes, modal
// dialogs, file and folder choosers and the colour chooser. The program shows Qt dialogs; when a
// handler is installed (the tests), every call goes to the handler instead, which answers it and
// may record what was asked.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// ---- VB's MsgBox constants ---------------------------------------------------------------
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;

inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// ---- the calls ---------------------------------------------------------------------------
// The caption used when a caller passes none; empty until the start-up sets it, and then
// QApplication::applicationName() stands in.
void SetAppTitle(const QString& title);
QString AppTitle();

// VB's MsgBox: buttons = buttons | icon | default button, as VB adds them. Returns vbOK ...
// vbNo. Escape or closing the box answers as MsgBoxEscapeResult says.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// VB's InputBox: the typed text, or "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& deflt = QString());

// Shows the dialog modally and returns its result code (QDialog::Accepted / Rejected or what
// the dialog passed to done()); the caller then reads the dialog's own result members.
int ShowModal(QDialog* dialog);

// Shows a dialog that stays up while the caller's work goes on (a notice whose button stops the
// work), keeping the other windows from input until it is closed; the caller watches its
// rejected() signal and closes it when the work is over. With a handler installed the handler
// is asked, as for ShowModal, what the person does while it is up: Rejected closes it as its
// cancel button would (rejected() is emitted), any other answer leaves it up. Returns the answer
// (QDialog::Accepted when it was shown).
int ShowModeless(QDialog* dialog);

// File dialogs. The filter is a VB common-dialog filter: "description|pattern|description|
// pattern ...", several patterns in one entry separated by ";". filterIndex is 1-based.
// defaultExt (without the dot) is appended to a typed name that has no extension.
// All give "" (or an empty list) when cancelled.
QString GetOpenFileName(const QString& title, const QString& filter, const QString& initDir = {},
                        int filterIndex = 1, const QString& defaultExt = {});
QStringList GetOpenFileNames(const QString& title, const QString& filter,
                             const QString& initDir = {}, int filterIndex = 1,
                             const QString& defaultExt = {});
// overwritePrompt: the dialog itself asks before an existing file is chosen.
QString GetSaveFileName(const QString& title, const QString& filter, const QString& initDir = {},
                        const QString& defaultName = {}, int filterIndex = 1,
                        const QString& defaultExt = {}, bool overwritePrompt = true);

// A folder chooser opened at startDir (when given); the folder without a trailing separator,
// or "" when cancelled.
QString BrowseForFolder(const QString& caption, const QString& startDir = {});

// The colour chooser, opened at vbColor; on OK vbColor takes the choice and the result is
// true; on cancel vbColor is left as it was and the result is false.
bool ChooseColor(int& vbColor, const QString& title = QString());

// ---- helpers -----------------------------------------------------------------------------
// A VB filter as Qt name filters, one per entry: "Excel 文件(*.xls)|*.xls" gives
// "Excel 文件(*.xls)"; a description whose brackets do not list the entry's patterns keeps its
// text and gets the patterns appended, since Qt takes the patterns from the last brackets.
// Windows' "*.*" becomes "*", which on Linux also lists names without a dot.
QStringList VbFilterToQtFilters(const QString& vbFilter);

// VB colours are 0x00BBGGRR; system colours (0x80000000 | index) are read from the
// application's palette.
QColor FromVbColor(int vbColor);
int ToVbColor(const QColor& color);

// The results of a box's buttons in VB's order: {vbYes, vbNo} for vbYesNo.
QList<int> MsgBoxButtonResults(int buttons);

// The answer of a box closed without a choice: vbOK for OK only, vbNo for Yes/No, vbAbort for
// Abort/Retry/Ignore (no Cancel there; Abort is its escape), vbCancel otherwise.
int MsgBoxEscapeResult(int buttons);

// ---- the replaceable handler -------------------------------------------------------------
enum class ModalKind { MsgBox, InputBox, Dialog, OpenFile, OpenFiles, SaveFile, Folder, Color };
const char* ModalKindName(ModalKind kind);

// What a call asks. Fields that a kind does not use stay empty.
struct ModalRequest {
  ModalKind kind = ModalKind::MsgBox;
  QString title;          // the caption as shown (MsgBox/InputBox: the app title when none given)
  QString text;           // MsgBox/InputBox prompt
  int style = 0;          // MsgBox: the whole VB style
  int buttons = 0;        // MsgBox: vbOKOnly ... vbRetryCancel
  int icon = 0;           // MsgBox: 0, vbCritical, vbQuestion, vbExclamation or vbInformation
  int defaultButton = 1;  // MsgBox: 1, 2 or 3
  QString defaultText;    // InputBox default text; SaveFile default file name
  QString filter;         // file dialogs: the VB filter as passed
  int filterIndex = 1;    // file dialogs
  QString defaultExt;     // file dialogs
  QString initDir;        // file dialogs and Folder: the start folder
  bool overwritePrompt = false;  // SaveFile
  int color = 0;                 // Color: the starting colour (VB)
  QDialog* dialog = nullptr;     // Dialog: the dialog itself (valid during the call only)
  QString className;             // Dialog: metaObject()->className()
  QString objectName;            // Dialog: objectName()
};

// A handler's answer. result: MsgBox the vb constant, Dialog the result code, Color nonzero when
// a colour was chosen. text: InputBox text, the chosen file or folder ("" = cancelled).
// files: OpenFiles. color: Color, VB colour.
struct ModalAnswer {
  int result = 0;
  QString text;
  QStringList files;
  int color = 0;
};

using ModalHandler = std::function<ModalAnswer(const ModalRequest&)>;

// Installs a handler (an empty one restores the Qt dialogs) and returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// The answer that stands for "closed without a choice": escape result, "", Rejected, no colour.
ModalAnswer CancelAnswer(const ModalRequest& request);
