// File dialogs set up by file-type keys, folder choosers and path helpers.
#include "system/mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include <system_error>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Paths.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"

namespace mdlFile {

namespace filedlg_detail {

// The default folders a key may start in (user options read at start-up).
enum class StartFolder { None, Work, Output, Backup, Rpt, Mtl, Photo };

// The options are read on each call, so a folder changed in gSet counts from the next dialog on.
// None falls out of the switch to the empty string, which leaves the dialog without a default
// folder.
QString startFolderPath(StartFolder f) {
  switch (f) {
    case StartFolder::Work:
      return gSet.DftPathWork;
    case StartFolder::Output:
      return gSet.DftPathOutput;
    case StartFolder::Backup:
      return gSet.DftPathBackup;
    case StartFolder::Rpt:
      return gSet.DftPathRpt;
    case StartFolder::Mtl:
      return gSet.DftPathMtl;
    case StartFolder::Photo:
      return gSet.DftPathPhoto;
    case StartFolder::None:
      break;
  }
  return QString();
}

// Filled by brace lists in member order, so a reordered or inserted member changes what the two
// tables below mean. saveSetup leaves the title empty because ShowSaveDialog takes its title from
// the caller.
struct KeySetup {
  QString title;
  QString filter;
  StartFolder folder = StartFolder::None;
};

// Begins with "|" because it is appended to an entry: kGrdFilter becomes
// "设计样式文件(*.grd)|*.grd|所有文件(*.*)|*.*", label and pattern in turn. It must stay above the constants
// that use it, since they are initialised in order of definition.
const QString kAllFiles = QStringLiteral("|所有文件(*.*)|*.*");
const QString kGrdFilter = QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles;
const QString kMdbFilter = QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAllFiles;
const QString kXlsFilter = QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles;
const QString kRptFilter = QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles;
const QString kBakFilter = QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles;
const QString kMtlFilter = QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles;
const QString kPicFilter =
    QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAllFiles;

// Ignores case, so saveSetup takes a key as the caller wrote it; openSetup compares exactly
// instead.
bool isKey(const QString& key, const char* name) {
  return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

KeySetup saveSetup(const QString& key) {
  if (isKey(key, "grd")) return {{}, kGrdFilter, StartFolder::Work};
  if (isKey(key, "mdb")) return {{}, kMdbFilter, StartFolder::Work};
  if (isKey(key, "csv"))
    return {{}, QStringLiteral("电子表格文件(*.csv)|*.csv") + kAllFiles, StartFolder::Output};
  if (isKey(key, "xls")) return {{}, kXlsFilter, StartFolder::Output};
  if (isKey(key, "rpt") || isKey(key, "tab")) return {{}, kRptFilter, StartFolder::Rpt};
  if (isKey(key, "bak")) return {{}, kBakFilter, StartFolder::Backup};
  if (isKey(key, "bmp"))
    return {{}, QStringLiteral("位图文件(*.bmp)|*.bmp") + kAllFiles, StartFolder::Backup};
  if (isKey(key, "txt"))
    return {{}, QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles, StartFolder::Backup};
  if (isKey(key, "mtl")) return {{}, kMtlFilter, StartFolder::Mtl};
  // An unknown key is no error: the dialog then has no filter and no default folder.
  return {};
}

// key must be in lower case.
KeySetup openSetup(const QString& key) {
  const QString open = QStringLiteral("打开");
  if (key == u"exe")
    return {QStringLiteral("选用应用程序"), QStringLiteral("应用程序(*.exe)|*.exe") + kAllFiles,
            StartFolder::None};
  if (key == u"grd") return {open, kGrdFilter, StartFolder::Work};
  if (key == u"bmp")
    return {open, QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg"),
            StartFolder::Work};
  if (key == u"mdb") return {QStringLiteral("Access数据库"), kMdbFilter, StartFolder::Work};
  if (key == u"lb_mdb")
    return {QStringLiteral("鲁班算量接口"), QStringLiteral("鲁班算量接口(*.mdb)|*.mdb") + kAllFiles,
            StartFolder::Output};
  if (key == u"yd_mdb")
    return {QStringLiteral("易达招投标接口"),
            QStringLiteral("易达招投标接口(*.mdb)|*.mdb") + kAllFiles, StartFolder::Output};
  if (key == u"xls") return {QStringLiteral("电子表格文件"), kXlsFilter, StartFolder::Work};
  if (key == u"xlsx")
    return {QStringLiteral("电子表格文件"),
            QStringLiteral("电子表格文件Excel(*.xls;*.xlsx)|*.xls;*.xlsx;"), StartFolder::Work};
  if (key == u"sys")
    return {open, QStringLiteral("系统文件(*.sys)|*.sys") + kAllFiles, StartFolder::Work};
  if (key == u"mtl") return {QStringLiteral("商品价格文件"), kMtlFilter, StartFolder::Mtl};
  // The entry's text says INI files; its pattern is that of the system files.
  if (key == u"ini") return {open, QStringLiteral("INI文件(*.ini)|*.sys") + kAllFiles, StartFolder::Work};
  if (key == u"txt")
    return {QStringLiteral("文本文件"), QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles + kAllFiles,
            StartFolder::Backup};
  if (key == u"rtf")
    return {open, QStringLiteral("RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAllFiles,
            StartFolder::Work};
  if (key == u"doc")
    return {open,
            QStringLiteral("Word97-2003文档(*.doc)|*.doc|Word 文档(*.docx)|*.docx|"
                           "RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") +
                kAllFiles,
            StartFolder::None};
  if (key == u"xls_mdb")
    return {open, QStringLiteral("电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb"),
            StartFolder::Work};
  if (key == u"rpt" || key == u"tab" || key == u"fmt") return {open, kRptFilter, StartFolder::Rpt};
  if (key == u"bak") return {QStringLiteral("选用备份文件"), kBakFilter, StartFolder::Backup};
  if (key == u"jpg")
    return {QStringLiteral("选用图片文件"), QStringLiteral("图片文件(*.jpg)|*.jpg") + kAllFiles,
            StartFolder::Photo};
  if (key == u"pic") return {QStringLiteral("选用图片文件"), kPicFilter, StartFolder::Photo};
  if (key == u"picex") return {QStringLiteral("选用图片文件"), kPicFilter, StartFolder::None};
  // An unknown key still gets the general title, with no filter and no default folder.
  return {open, QString(), StartFolder::None};
}

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The caller's path split into a start folder and a file name: a path ending with a separator
// is a folder; otherwise the name part and the folder before it (empty when there is none).
void splitDialogPath(const QString& path, QString* folder, QString* name) {
  // The empty test comes first because back() must not be called on an empty string. "/a/b/" gives
  // folder "/a/b" and an empty name.
  if (!path.isEmpty() && isSeparator(path.back())) {
    *folder = path.left(path.size() - 1);
    // "/" alone would be cut to nothing, and the callers take an empty folder as "none given" and
    // use the key's default; the root is put back to prevent that.
    if (folder->isEmpty()) *folder = QStringLiteral("/");
    name->clear();
    return;
  }
  // The index is signed: an empty path starts at -1, skips the loop and yields two empty strings.
  // "/a/b.xls" gives "/a" and "b.xls", "/b.xls" gives "/" and "b.xls", and "b.xls" gives an empty
  // folder.
  qsizetype cut = path.size() - 1;
  while (cut >= 0 && !isSeparator(path[cut])) --cut;
  *name = path.mid(cut + 1);
  *folder = cut < 0 ? QString() : (cut == 0 ? QStringLiteral("/") : path.left(cut));
}

// Looks at the owner's write bit, not at whether this process could write the file. A missing file
// or a folder counts as not read-only, so a new name brings up no question.
bool isReadOnlyFile(const QString& file) {
  const QFileInfo fi(file);
  return fi.exists() && fi.isFile() && !(fi.permissions() & QFileDevice::WriteOwner);
}

}  // namespace filedlg_detail

QString ShowSaveDialog(const QString& strPath, const QString& strKey, const QString& strTitle) {
  namespace fd = filedlg_detail;
  // Declared outside the lambda: a return in there ends only the lambda, and the function still
  // hands back what chosen holds by then.
  QString chosen;
  ResumeNext([&] {
    const fd::KeySetup setup = fd::saveSetup(strKey);
    QString folder, name;
    fd::splitDialogPath(strPath, &folder, &name);
    // A folder in the caller's path wins; the key's default only fills the gap.
    if (folder.isEmpty()) folder = fd::startFolderPath(setup.folder);
    const QString title = strTitle.isEmpty() ? QStringLiteral("另存为...") : strTitle;
    chosen = GetSaveFileName(title, setup.filter, folder, name, 1, strKey, true);
    // A cancelled dialog, a new name or a writable file needs no question, so the choice stands as
    // it is.
    if (chosen.isEmpty() || !fd::isReadOnlyFile(chosen)) return;
    const int answer = MsgBox(QStringLiteral("[") + chosen + QStringLiteral("]是一个只读文件,是否强行覆盖它?"),
                              vbYesNo | vbQuestion, AppTitle());
    // Anything but Yes counts as a refusal, and the caller sees the same empty result as for a
    // cancelled dialog.
    if (answer != vbYes) {
      chosen.clear();
      return;
    }
    // "Force" means the caller can then write it: the file loses its read-only mark.
    QFile::setPermissions(chosen, QFile::permissions(chosen) | QFileDevice::WriteOwner);
  });
  return chosen;
}

QString ShowOpenDialog(const QString& strPath, QString& strKey, bool bMultiSel,
                       const QString& strRptPath) {
  strKey = strKey.toLower();
  // The cast selects the const overload. Without it the call would pick this same function again
  // and recurse without end.
  return ShowOpenDialog(strPath, static_cast<const QString&>(strKey), bMultiSel, strRptPath);
}

QString ShowOpenDialog(const QString& strPath, const QString& strKey, bool bMultiSel,
                       const QString& strRptPath) {
  namespace fd = filedlg_detail;
  QString chosen;
  ResumeNext([&] {
    // Lowered here too, because callers can reach this overload directly and openSetup matches
    // lower-case keys only.
    const QString key = strKey.toLower();
    const fd::KeySetup setup = fd::openSetup(key);
    QString folder, name;
    fd::splitDialogPath(strPath, &folder, &name);
    if (folder.isEmpty()) folder = fd::startFolderPath(setup.folder);
    const bool reportKey = key == u"rpt" || key == u"tab" || key == u"fmt";
    // For report keys strRptPath overrides both the folder in strPath and the key's default, so
    // this must come after the line that fills in the default.
    if (reportKey && !strRptPath.isEmpty()) folder = strRptPath;
    if (!bMultiSel) {
      chosen = GetOpenFileName(setup.title, setup.filter, folder, 1, key);
      return;
    }
    const QStringList files = GetOpenFileNames(setup.title, setup.filter, folder, 1, key);
    if (files.size() == 1) {
      chosen = files.first();
    } else if (files.size() > 1) {
      // The multiple-choice answer: the folder, then every file name, NUL-separated.
      QStringList parts{QFileInfo(files.first()).absolutePath()};
      // "/d/a.xls" and "/d/b.xls" become "/d", "a.xls", "b.xls" with a NUL between them. The
      // folder is taken from the first file alone, so the format only fits files chosen from one
      // folder.
      for (const QString& f : files) parts << QFileInfo(f).fileName();
      chosen = parts.join(QChar(0));
    }
  });
  return chosen;
}

QString BrowseForFolder(QWidget* /*owner*/, const QString& strTitle) {
  QString folder;
  // The leading :: calls the global chooser, not this namespace's function of the same name.
  ResumeNext([&] { folder = ::BrowseForFolder(strTitle); });
  return folder;
}

QString BrowseFolderEx(QWidget* /*owner*/, const QString& strStartFolder) {
  QString folder;
  ResumeNext([&] { folder = ::BrowseForFolder(QString(), strStartFolder); });
  return folder;
}

// ---- paths -------------------------------------------------------------------------------

QString JoinPath(const QString& strFolder, const QString& strName) {
  // An empty folder is handled first, as back() below needs at least one character. Only the
  // folder's end is examined: "/a" with "/b" gives "/a//b".
  if (strFolder.isEmpty()) return QStringLiteral("/") + strName;
  if (filedlg_detail::isSeparator(strFolder.back())) return strFolder + strName;
  return strFolder + u'/' + strName;
}

QString MakeFilePath(const QString& strFolder, const QString& strName) {
  const QString path = JoinPath(strFolder, strName);
  // The whole path becomes a folder, its last piece included, so strName must be a folder's name;
  // a file could not be created under that name afterwards.
  CreateFolderTree(path);
  return path;
}

void CreateFolderTree(const QString& strPath) {
  // The loop after this drops every trailing separator but keeps the last character, so "/a//"
  // becomes "/a" while "/" stays the root.
  QString path = strPath;
  while (path.size() > 1 && filedlg_detail::isSeparator(path.back())) path.chop(1);
  // The empty path has to stop here, since GetParentPath would take it for the program folder.
  if (path.isEmpty() || QFileInfo(path).isDir()) return;
  const QString parent = GetParentPath(path);
  // Parents are made first, by recursion: with only "/a" present, "/a/b/c" makes "/a/b" and then
  // itself. The test against path keeps a path that is its own parent from recursing forever.
  if (!parent.isEmpty() && parent != path && !QFileInfo(parent).isDir()) CreateFolderTree(parent);
  // mkdir also fails when another process has made the folder in the meantime, so an error is
  // raised only if there is still no folder. A plain file of that name does raise it.
  if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
    RaiseError(VbErr::PathFileAccess, QStringLiteral("路径/文件访问错误: ") + path, QStringLiteral("mdlFile"));
}

QString GetParentPath(const QString& strPath) {
  QString path = strPath.isEmpty() ? AppInfo::Path() : strPath;
  // Works on the text alone and never asks the disk. Just one separator goes, so "/" becomes empty
  // and ends in the empty result below.
  if (!path.isEmpty() && filedlg_detail::isSeparator(path.back())) path.chop(1);
  qsizetype cut = path.size() - 1;
  while (cut >= 0 && !filedlg_detail::isSeparator(path[cut])) --cut;
  if (cut < 0) return QString();
  // "/a" has the root as its parent, as "C:\A" has its drive.
  if (cut == 0) return path.left(1) == u"/" ? QStringLiteral("/") : QString();
  // The separator itself is left out: in "/a/b" the last one is at index 2, which gives "/a", and
  // "C:\A" gives "C:".
  return path.left(cut);
}

QString GetSystemDir() {
  // The folder of the system's own programs, as the system directory is elsewhere.
  QString dir;
  // The order is the preference: "/bin" is tried only when "/usr/bin" is no folder.
  for (const char* candidate : {"/usr/bin", "/bin"}) {
    if (QFileInfo(QString::fromLatin1(candidate)).isDir()) {
      dir = QString::fromLatin1(candidate);
      break;
    }
  }
  if (dir.size() <= 1) return QString();
  return dir.left(256);
}

namespace {

// Copies the bytes of `from` over the file `to` with plain reads and writes, so that a write
// that fails gives its own reason ("No space left on device", "File too large"):
// std::filesystem::copy_file turns a short write into "Input/output error".
bool MfCopyBytes(const QByteArray& from, const QByteArray& to, QString* reason) {
  // Takes the code as an argument so that errno is read at the failing call, before anything else
  // can change it. It returns false so that callers can report and leave in one statement.
  const auto failed = [reason](int code) {
    *reason = QString::fromLocal8Bit(std::strerror(code));
    return false;
  };
  const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failed(errno);
  // There is no O_CREAT, so the target must exist already; its old contents are dropped.
  const int out = ::open(to.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    // Saved before close, which may set errno itself.
    const int code = errno;
    ::close(in);
    return failed(code);
  }
  std::vector<char> block(1 << 16);
  int code = 0;
  for (;;) {
    const ssize_t got = ::read(in, block.data(), block.size());
    // A read interrupted by a signal has moved no data and is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file and leaves code at 0, which means success; only a negative
    // result is an error.
    if (got <= 0) {
      if (got < 0) code = errno;
      break;
    }
    // A short write is followed by the next, which tells why the disk took no more.
    for (ssize_t done = 0; done < got && !code;) {
      // If 40000 of 65536 bytes are taken, the next round offers the remaining 25536 from offset
      // 40000. A write that takes nothing is turned into EIO, as the loop would otherwise never
      // end.
      const ssize_t put = ::write(out, block.data() + done, size_t(got - done));
      if (put > 0)
        done += put;
      else if (put == 0)
        code = EIO;
      else if (errno != EINTR)
        code = errno;
    }
    // The failed write ended only the inner loop; this one leaves the reading loop as well.
    if (code) break;
  }
  ::close(in);
  // Some file systems report a failed write only at close, so its result counts too. An earlier
  // error is kept, being the actual cause.
  if (::close(out) != 0 && !code) code = errno;
  return code ? failed(code) : true;
}

}  // namespace

bool CopyNewFile(const QString& from, const QString& to, const std::function<bool(const QString& part)>& prepare,
                 QString* error) {
  namespace fs = std::filesystem;
  // error may be null, so each failure path tests it before writing the text.
  const auto fail = [error, &to](const std::error_code& ec) {
    if (error) *error = qxfiles::WriteFailureText(to, QString::fromLocal8Bit(ec.message()));
    return false;
  };
  std::error_code ec;
  // The overload with an error_code reports through ec instead of throwing, and folders that
  // already exist are no error.
  fs::create_directories(fs::path(QFile::encodeName(QFileInfo(to).absolutePath()).toStdString()), ec);
  if (ec) return fail(ec);
  qxfiles::TempBeside part(to);
  if (!part.Ok()) {
    if (error) *error = part.Error();
    return false;
  }
  const fs::path partPath(QFile::encodeName(part.Path()).toStdString());
  QString reason;
  if (!MfCopyBytes(QFile::encodeName(from), QFile::encodeName(part.Path()), &reason)) {
    // The message names `to`, the file the caller asked for, rather than the temporary one being
    // written.
    if (error) *error = qxfiles::WriteFailureText(to, reason);
    return false;
  }
  // Adds the owner's bits to those already there and leaves the others alone. It comes before
  // prepare, which may need to write to the copy.
  fs::permissions(partPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  // Runs before the file gets its final name, so a refused copy never appears under `to`. A
  // refusal leaves *error untouched, unlike the other failures.
  if (prepare && !prepare(part.Path())) return false;
  // Every outcome but Failed is a success, including the one where another process placed its file
  // first.
  if (part.PlaceNew() != qxfiles::NewFilePlaced::Failed) return true;
  if (error) *error = part.Error();
  return false;
}

bool WriteTextFile(const QString& strText, const QString& strPath, bool bAppend) {
  QFile f(strPath);
  const QIODevice::OpenMode mode =
      QIODevice::WriteOnly | (bAppend ? QIODevice::Append : QIODevice::Truncate);
  // Folders are not created here: a missing one makes open fail and the result false.
  if (!f.open(mode)) return false;
  // The CR LF is spelled out and the file is opened without Text mode, so line ends inside strText
  // are written as they stand. An empty text still writes two bytes.
  const QByteArray bytes = (strText + QStringLiteral("\r\n")).toUtf8();
  // Compared in bytes, not characters: "中" takes three bytes in UTF-8, five with the line end.
  const bool ok = f.write(bytes) == bytes.size();
  f.close();
  // QFile buffers its writes, so a full disk may show only when close flushes them; the error is
  // therefore read after close, together with the earlier result.
  return ok && f.error() == QFileDevice::NoError;
}

}  // namespace mdlFile
