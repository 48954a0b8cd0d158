#include "platform/files/WorkbookWriter.h"

#include "platform/files/XlsxLib.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/WorkbookReader.h"

namespace qxfiles {

QString WriteFailureText(const QString& path, const QString& reason) {
  return QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(path), reason);
}

namespace {

// A temporary file's name carries its maker: ".<target>~qxpart-<host>-<pid>-XXXXXX". A process
// killed while writing leaves it behind; the next write into the folder removes it once that
// process is gone. A file made on another host, or by a process still running, is left alone.
const QString kWbwTempMark = QStringLiteral("~qxpart-");

QString WbwHostTag() {
  static const QString tag = QString::fromLatin1(
      QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
  return tag;
}

bool WbwProcessGone(qint64 pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void WbwSweepLeftovers(const QString& folder) {
  static const QRegularExpression name(QStringLiteral("^\\..*~qxpart-([0-9a-f]{8})-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
  const QDir dir(folder);
  const QStringList entries =
      dir.entryList({QStringLiteral(".*") + kWbwTempMark + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries) {
    const QRegularExpressionMatch m = name.match(entry);
    if (!m.hasMatch() || m.captured(1) != WbwHostTag()) continue;
    const qint64 pid = m.captured(2).toLongLong();
    if (pid != QCoreApplication::applicationPid() && WbwProcessGone(pid)) QFile::remove(dir.filePath(entry));
  }
}

}  // namespace

QString TempPathBeside(const QString& target, QString* error) {
  const QFileInfo info(target);
  const QString folder = info.absolutePath();
  if (!QFileInfo(folder).isDir()) {
    if (error) *error = WriteFailureText(target, QStringLiteral("文件夹不存在"));
    return QString();
  }
  WbwSweepLeftovers(folder);
  QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".") + info.fileName() + kWbwTempMark + WbwHostTag() +
                                            QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) +
                                            QStringLiteral("-XXXXXX")));
  temp.setAutoRemove(false);
  if (!temp.open()) {
    if (error) *error = WriteFailureText(target, temp.errorString());
    return QString();
  }
  const QString path = temp.fileName();
  temp.close();
  return path;
}

// A temporary file is made readable by its owner only; the finished file gets the mode of the
// file it replaces, or that of any new file (0666 less the umask), so that others sharing the
// folder can open the export.
void GiveTargetMode(const QString& temp, const QString& target) {
  struct stat st {};
  mode_t mode;
  if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::chmod(QFile::encodeName(temp).constData(), mode);
}

bool ReplaceWithTemp(const QString& temp, const QString& target, QString* error) {
  GiveTargetMode(temp, target);
  if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) return true;
  const QString reason = QString::fromLocal8Bit(std::strerror(errno));
  QFile::remove(temp);
  if (error) *error = WriteFailureText(target, reason);
  return false;
}

namespace {

int WbwRenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

NewFilePlacers& WbwPlacers() {
  static NewFilePlacers placers{WbwRenameNoReplace, ::link};
  return placers;
}

// The errors of a call the file system does not have.
bool WbwUnsupported(int code) { return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP || code == ENOTSUP; }

}  // namespace

NewFilePlacers SetNewFilePlacersForTests(NewFilePlacers placers) {
  if (!placers.renameNoReplace) placers.renameNoReplace = WbwRenameNoReplace;
  if (!placers.link) placers.link = ::link;
  return std::exchange(WbwPlacers(), std::move(placers));
}

NewFilePlaced PlaceNewFile(const QString& temp, const QString& target, QString* error) {
  GiveTargetMode(temp, target);
  const QByteArray from = QFile::encodeName(temp);
  const QByteArray to = QFile::encodeName(target);
  const NewFilePlacers& calls = WbwPlacers();
  int result = calls.renameNoReplace(from.constData(), to.constData());
  if (result != 0 && WbwUnsupported(errno)) {
    // A file system without the non-replacing rename: a second hard link, which fails just as
    // well where the name is taken, and the temporary name dropped.
    result = calls.link(from.constData(), to.constData());
    if (result == 0) {
      ::unlink(from.constData());
    } else if (WbwUnsupported(errno) || errno == EPERM) {
      // Without hard links either (FAT and some FUSE file systems): a plain rename while no
      // file has the name. A file made in the moment between would be replaced; such a file
      // system offers nothing better, and without this no file could be made there at all.
      struct stat st {};
      if (::lstat(to.constData(), &st) == 0)
        errno = EEXIST;
      else if (errno == ENOENT)
        result = ::rename(from.constData(), to.constData());
    }
  }
  if (result == 0) return NewFilePlaced::Made;
  const int reason = errno;
  ::unlink(from.constData());
  if (reason == EEXIST) return NewFilePlaced::Taken;
  if (error) *error = WriteFailureText(target, QString::fromLocal8Bit(std::strerror(reason)));
  return NewFilePlaced::Failed;
}

TempBeside::~TempBeside() {
  if (!path_.isEmpty()) QFile::remove(path_);
}

bool TempBeside::Replace() {
  const QString temp = std::exchange(path_, QString());
  return !temp.isEmpty() && ReplaceWithTemp(temp, target_, &error_);
}

NewFilePlaced TempBeside::PlaceNew() {
  const QString temp = std::exchange(path_, QString());
  return temp.isEmpty() ? NewFilePlaced::Failed : PlaceNewFile(temp, target_, &error_);
}

namespace {

// A text a spreadsheet would run as a formula, and one that starts with the guard itself (so
// that taking the guard off on reading gives back exactly the text written).
bool WbwNeedsGuard(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\'';
}

}  // namespace

QString CsvField(const QString& text, bool guardFormula) {
  QString out = text;
  if (guardFormula && IsCsvNumberText(out)) out = QStringLiteral("=\"") + out + QLatin1Char('"');
  else if (guardFormula && WbwNeedsGuard(out)) out.prepend(u'\'');
  if (out.contains(u',') || out.contains(u'"') || out.contains(u'\n') || out.contains(u'\r')) {
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    out = QLatin1Char('"') + out + QLatin1Char('"');
  }
  return out;
}

QString CsvValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    case QMetaType::Bool:
      return CellText(value);  // a negative number stays a number
    default:
      return CsvField(value.toString());
  }
}

namespace {

class WbwCsvWriter final : public SheetWriter {
 public:
  bool Open(const QString& path) override {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly)) {
      error_ = WriteFailureText(path, file_.errorString());
      return false;
    }
    buffer_.resize(kFlushAt + 4096);
    put("\xEF\xBB\xBF", 3);
    return true;
  }
  bool WriteRow(const QVariantList& cells) override {
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (i) put(',');
      appendValue(cells[i]);
    }
    put("\r\n", 2);
    ++rows_;
    return used_ < kFlushAt || flush();
  }
  bool Commit() override {
    if (!flush()) return false;
    if (!file_.commit()) {
      error_ = WriteFailureText(file_.fileName(), file_.errorString());
      return false;
    }
    return true;
  }

 private:
  // The bytes of a row go into a plain buffer written out once it holds this many: a list of a
  // million records is written at the speed of its reading, each byte stored in place.
  static constexpr size_t kFlushAt = size_t(1) << 16;

  bool flush() {
    if (used_ == 0) return true;
    if (file_.write(buffer_.data(), qint64(used_)) != qint64(used_)) {
      error_ = WriteFailureText(file_.fileName(), file_.errorString());
      file_.cancelWriting();
      return false;
    }
    used_ = 0;
    startWriteBack();
    return true;
  }
  // Room for n more bytes at the end of the buffer (a long text grows it).
  char* room(size_t n) {
    if (used_ + n > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, used_ + n));
    return buffer_.data() + used_;
  }
  void put(char c) {
    *room(1) = c;
    ++used_;
  }
  void put(const char* bytes, size_t n) {
    std::memcpy(room(n), bytes, n);
    used_ += n;
  }
  void put(const QByteArray& bytes) { put(bytes.constData(), size_t(bytes.size())); }
  // The file's bytes go to the disk a few megabytes at a time while the rest is made, so that
  // the commit's sync waits for the last of them only rather than for the whole file.
  void startWriteBack() {
    const int fd = file_.handle();
    if (fd < 0 || !file_.flush()) return;
    const qint64 end = file_.pos();
    if (end - writtenBack_ < (qint64(1) << 20)) return;
    ::sync_file_range(fd, writtenBack_, end - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = end;
  }
  // The bytes of one value, as CsvValue gives it, without a text in between.
  void appendValue(const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::UnknownType: return;
      // Whole numbers go to the buffer as they are; a list's ID and count columns are most of
      // its values.
      case QMetaType::Int: appendNumber(*static_cast<const int*>(v.constData())); return;
      case QMetaType::UInt: appendNumber(*static_cast<const uint*>(v.constData())); return;
      case QMetaType::LongLong: appendNumber(*static_cast<const qlonglong*>(v.constData())); return;
      case QMetaType::ULongLong: appendNumber(*static_cast<const qulonglong*>(v.constData())); return;
      case QMetaType::QDate: appendDate(*static_cast<const QDate*>(v.constData()), QTime(0, 0)); return;
      case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        appendDate(dt.date(), dt.time());
        return;
      }
      case QMetaType::QString: appendText(*static_cast<const QString*>(v.constData())); return;
      default: put(CsvValue(v).toUtf8());
    }
  }

  // "yyyy-MM-dd", and " HH:mm:ss" after it unless the time is midnight.
  void appendDate(const QDate& d, const QTime& t) {
    const bool withTime = t.msecsSinceStartOfDay() != 0;
    const int y = d.year();
    if (y < 0 || y > 9999) {
      char digits[48];
      put(digits, size_t(withTime ? std::snprintf(digits, sizeof digits, "%04d-%02d-%02d %02d:%02d:%02d", y, d.month(),
                                                  d.day(), t.hour(), t.minute(), t.second())
                                  : std::snprintf(digits, sizeof digits, "%04d-%02d-%02d", y, d.month(), d.day())));
      return;
    }
    char* text = room(19);
    auto two = [text](int at, int n) {
      text[at] = char('0' + n / 10);
      text[at + 1] = char('0' + n % 10);
    };
    two(0, y / 100);
    two(2, y % 100);
    text[4] = '-';
    two(5, d.month());
    text[7] = '-';
    two(8, d.day());
    if (withTime) {
      text[10] = ' ';
      two(11, t.hour());
      text[13] = ':';
      two(14, t.minute());
      text[16] = ':';
      two(17, t.second());
    }
    used_ += withTime ? 19 : 10;
  }

  template <typename Number>
  void appendNumber(Number n) {
    char* digits = room(24);
    used_ += size_t(std::to_chars(digits, digits + 24, n).ptr - digits);
  }

  // A text, quoted and guarded as CsvField does it, encoded straight into the buffer.
  void appendText(const QString& text) {
    if (text.isEmpty()) return;
    if (IsCsvNumberText(text)) {
      // CsvField's ="0001", quoted as a field: "=""0001""" (its quotes doubled).
      put("\"=\"\"", 4);
      appendUtf8(text, true);
      put("\"\"\"", 3);
      return;
    }
    const bool guard = WbwNeedsGuard(text);
    bool quote = false;
    for (const QChar ch : text) {
      const char16_t u = ch.unicode();
      if (u == u',' || u == u'"' || u == u'\n' || u == u'\r') {
        quote = true;
        break;
      }
    }
    if (quote) put('"');
    if (guard) put('\'');
    appendUtf8(text, quote);
    if (quote) put('"');
  }

  // The text in UTF-8 as QString::toUtf8 gives it (a lone surrogate as "?"), each quote doubled
  // when quoted.
  void appendUtf8(const QString& text, bool quoted) {
    char* const start = room(size_t(text.size()) * 3);  // a unit takes at most 3 bytes, a quote 2
    char* out = start;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end) {
      char32_t c = *p++;
      if (c < 0x80) {
        if (quoted && c == u'"') *out++ = '"';
        *out++ = char(c);
        continue;
      }
      if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
      else if (c >= 0xD800 && c < 0xE000) {
        *out++ = '?';  // a lone surrogate
        continue;
      }
      if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
      } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
      } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
      }
      *out++ = char(0x80 | (c & 0x3F));
    }
    used_ += size_t(out - start);
  }

  QSaveFile file_;
  std::vector<char> buffer_;  // bytes not yet written, used_ of them
  size_t used_ = 0;
  qint64 writtenBack_ = 0;  // the bytes handed to the disk so far
};

lxw_datetime WbwDateTime(const QDateTime& dt) {
  lxw_datetime out{};
  out.year = dt.date().year();
  out.month = dt.date().month();
  out.day = dt.date().day();
  out.hour = dt.time().hour();
  out.min = dt.time().minute();
  out.sec = dt.time().second() + dt.time().msec() / 1000.0;
  return out;
}

class WbwXlsxWriter final : public SheetWriter {
 public:
  WbwXlsxWriter(const QString& sheetName, int headerRows) : sheetName_(sheetName), headerRows_(headerRows) {}
  ~WbwXlsxWriter() override {
    if (book_) X->lxw_workbook_free(book_);  // dropped unfinished: nothing is written
    if (!temp_.isEmpty()) QFile::remove(temp_);
  }
  bool Open(const QString& path) override {
    target_ = path;
    if (!X) {
      error_ = WriteFailureText(path, XlsxLib::Error());
      return false;
    }
    temp_ = TempPathBeside(path, &error_);
    if (temp_.isEmpty()) return false;
    tempBytes_ = QFile::encodeName(temp_);
    tmpDir_ = QFile::encodeName(QFileInfo(temp_).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir_.data();
    options.use_zip64 = LXW_TRUE;
    book_ = X->workbook_new_opt(tempBytes_.constData(), &options);
    if (!book_) {
      error_ = WriteFailureText(path, QStringLiteral("无法创建工作簿"));
      return false;
    }
    dateFmt_ = X->workbook_add_format(book_);
    X->format_set_num_format(dateFmt_, "yyyy-mm-dd");
    dateTimeFmt_ = X->workbook_add_format(book_);
    X->format_set_num_format(dateTimeFmt_, "yyyy-mm-dd hh:mm:ss");
    timeFmt_ = X->workbook_add_format(book_);
    X->format_set_num_format(timeFmt_, "hh:mm:ss");
    return newSheet();
  }
  bool WriteRow(const QVariantList& cells) override {
    if (row_ >= LXW_ROW_MAX) {
      if (!newSheet()) return false;
      for (const QVariantList& h : header_) writeCells(h);
    }
    if (header_.size() < headerRows_) header_ << cells;
    writeCells(cells);
    ++rows_;
    return true;
  }
  bool Commit() override {
    const lxw_error err = X->workbook_close(book_);
    book_ = nullptr;
    if (err != LXW_NO_ERROR) {
      error_ = WriteFailureText(target_, QString::fromUtf8(X->lxw_strerror(err)) + QStringLiteral("（") +
                                             QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("）"));
      return false;
    }
    const QString temp = temp_;
    temp_.clear();
    return ReplaceWithTemp(temp, target_, &error_);
  }

 private:
  bool newSheet() {
    ++sheetNo_;
    QString name = sheetName_.left(31);
    if (name.isEmpty()) name = QStringLiteral("Sheet1");
    if (sheetNo_ > 1) name = name.left(26) + QStringLiteral("(%1)").arg(sheetNo_);
    // Sheet names may not hold these characters.
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
    const QByteArray utf8 = name.toUtf8();
    sheet_ = X->workbook_add_worksheet(book_, utf8.constData());
    if (!sheet_) {
      error_ = WriteFailureText(target_, QStringLiteral("无法添加工作表"));
      return false;
    }
    row_ = 0;
    return true;
  }
  void writeCells(const QVariantList& cells) {
    for (int c = 0; c < cells.size() && c < LXW_COL_MAX; ++c) {
      const QVariant& v = cells[c];
      const lxw_col_t col = lxw_col_t(c);
      switch (v.typeId()) {
        case QMetaType::UnknownType: break;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
          X->worksheet_write_number(sheet_, row_, col, v.toDouble(), nullptr);
          break;
        case QMetaType::Bool: X->worksheet_write_boolean(sheet_, row_, col, v.toBool(), nullptr); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
          const QDateTime when = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
          // Spreadsheets count days from 1900-01-01: an earlier date has no serial (a negative
          // one shows as ####, serial 0 as the day before) and is written as the text a reader
          // shows for it.
          if (when.date() < QDate(1900, 1, 1)) {
            const QByteArray text = CellText(v).toUtf8();
            if (!text.isEmpty()) X->worksheet_write_string(sheet_, row_, col, text.constData(), nullptr);
            break;
          }
          lxw_datetime dt = WbwDateTime(when);
          X->worksheet_write_datetime(sheet_, row_, col, &dt,
                                   when.time().msecsSinceStartOfDay() == 0 ? dateFmt_ : dateTimeFmt_);
          break;
        }
        case QMetaType::QTime:
          X->worksheet_write_number(sheet_, row_, col, v.toTime().msecsSinceStartOfDay() / 86400000.0, timeFmt_);
          break;
        default: {
          const QByteArray text = XlsxLiteralText(v.toString()).toUtf8();
          if (!text.isEmpty()) X->worksheet_write_string(sheet_, row_, col, text.constData(), nullptr);
        }
      }
    }
    ++row_;
  }

  const XlsxLib* X = XlsxLib::Get();
  QString sheetName_;
  int headerRows_ = 1;
  QList<QVariantList> header_;
  QString target_, temp_;
  QByteArray tempBytes_, tmpDir_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* dateFmt_ = nullptr;
  lxw_format* dateTimeFmt_ = nullptr;
  lxw_format* timeFmt_ = nullptr;
  lxw_row_t row_ = 0;
  int sheetNo_ = 0;
};

}  // namespace

std::unique_ptr<SheetWriter> NewSheetWriter(SheetFileKind kind, const QString& sheetName, int headerRows) {
  if (kind == SheetFileKind::Csv) return std::make_unique<WbwCsvWriter>();
  return std::make_unique<WbwXlsxWriter>(sheetName, headerRows);
}

}  // namespace qxfiles
