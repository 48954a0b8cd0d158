#pragma once
// File and folder choosers, path helpers, text files, and the error and information logs.
// Paths are this system's paths ("/" separated); texts written the Windows way with "\" are
// accepted as well where a helper splits or joins paths.
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace mdlFile {

// ---- file dialogs (through the modal seam) -----------------------------------------------
// Save dialog set up by a file-type key ("xls", "mdb", "bak" ...: filter, default extension and
// start folder). strPath ending with a separator names the start folder; otherwise its name
// part is proposed and its folder is the start folder. An empty title shows "另存为...".
// Returns the chosen file, or "" when cancelled or when the user declines to overwrite a
// read-only file.
QString ShowSaveDialog(const QString& strPath, const QString& strKey, const QString& strTitle = {});

// Open dialog set up by a file-type key (title, filter, start folder). The report keys ("rpt",
// "tab", "fmt") start in strRptPath when one is given. With bMultiSel and several files chosen
// the answer is the folder, then each file name, separated by NUL characters; with one file its
// full name; "" when cancelled.
QString ShowOpenDialog(const QString& strPath, const QString& strKey, bool bMultiSel = false,
                       const QString& strRptPath = {});
// As above; the key is handed back in lower case.
QString ShowOpenDialog(const QString& strPath, QString& strKey, bool bMultiSel = false,
                       const QString& strRptPath = {});

// Folder choosers; the folder without a trailing separator, or "" when cancelled. The owner is
// accepted for the callers' sake; the seam parents the chooser itself.
QString BrowseForFolder(QWidget* owner, const QString& strTitle);
QString BrowseFolderEx(QWidget* owner, const QString& strStartFolder);

// ---- paths -------------------------------------------------------------------------------
// folder + name with one separator between them (none added when the folder ends with one);
// an empty folder gives "/" + name.
QString JoinPath(const QString& strFolder, const QString& strName);
// JoinPath, then the result created as a folder tree. Raises VbError 75 when a folder cannot
// be created.
QString MakeFilePath(const QString& strFolder, const QString& strName);
// Creates the folder and its missing parents; raises VbError 75 when one cannot be created.
void CreateFolderTree(const QString& strPath);
// The parent folder: one trailing separator removed, the last piece dropped. "" stands for the
// program folder. "/a/b" and "/a/b/" give "/a"; "/a" gives "/" (the root, as "C:\A" gives the
// drive); "/" gives "". "\" counts as a separator too ("\\server\share\dir" gives
// "\\server\share").
QString GetParentPath(const QString& strPath = {});
// The system directory: the folder of the system's own programs ("/usr/bin"), at most 256
// characters; "" when there is none.
QString GetSystemDir();
// Copies a shipped file (a template) to `to` where no file has that name: written under a
// temporary name of this process beside it (its folder made where missing), made writable by
// its owner, handed to `prepare` (when given) under that name, and given the name in a step
// that never replaces a file. A copy cut short leaves nothing under the name, and two
// processes making the same file at once end with one complete file that both may open.
// The disk is not waited for: the copy can be made again from the template, and the start
// that makes it should not stand still for it. True when `to` holds a file now, made here or
// meanwhile by another process; false when `prepare` refused the copy (nothing is placed) or
// the copy could not be made (*error: the file and the system's reason).
bool CopyNewFile(const QString& from, const QString& to,
                 const std::function<bool(const QString& part)>& prepare = {}, QString* error = nullptr);
// Writes the text and a CR LF (UTF-8), appending or replacing; true when written.
bool WriteTextFile(const QString& strText, const QString& strPath, bool bAppend);

// ---- the error and information logs ------------------------------------------------------
// The program's version as the log records show it ("1.0.0").
QString AppVersionText();

// The error being handled (VB's Err): the logger writes its number and, when the caller
// passes no description, its description; writing a record clears it. Error traps set it.
void SetCurrentError(int number, const QString& description);
void ClearCurrentError();
int CurrentErrorNumber();
QString CurrentErrorDescription();

// One record appended to "Log/ErrorOper.log" under the program folder:
//   "<title>.Ver:<version> <yyyy-MM-dd> <HH:mm:ss> <source><procedure>(<context>) Err(<n>):<desc>"
// A source object is named by its class name followed by "."; a source text is written as
// passed. Never raises and never shows anything; a record that cannot be written is lost.
void WriteErrorLog(const QObject* source, const QString& strProc, const QString& strContext = {},
                   const QString& strDesc = {});
void WriteErrorLog(const QString& source, const QString& strProc, const QString& strContext = {},
                   const QString& strDesc = {});
// The same record appended to "Log/LogInfo.log".
void WriteInfoLog(const QObject* source, const QString& strProc, const QString& strContext = {},
                  const QString& strDesc = {});
void WriteInfoLog(const QString& source, const QString& strProc, const QString& strContext = {},
                  const QString& strDesc = {});

// The record text without its quotes (what the two loggers write).
QString BuildLogRecord(const QString& sourceText, const QString& strProc,
                       const QString& strContext, const QString& strDesc);

// Makes every error trapped through common/ErrorTrap.h land in the error log. Start-up calls it
// once. A trap's source that names a window or class (anything not beginning with "mdl") gets
// the "." an object source gets; module names are written as passed.
void InstallErrorLogSink();

}  // namespace mdlFile
