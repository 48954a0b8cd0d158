#include "system/clsBinaryFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/ErrorTrap.h"
#include "common/Gbk.h"
#include "common/VbErrors.h"

namespace {

const QString kBinFileSource = QStringLiteral("clsBinaryFile");
const QByteArray kBinFileMagic = QByteArrayLiteral("Vantro DATA");
constexpr qint64 kBinOffHeaderText = 16;
constexpr qint64 kBinOffValue1 = 32;
constexpr qint64 kBinOffValue2 = 36;
constexpr qint64 kBinOffSectCount = 64;
constexpr qint64 kBinOffIndexPos = 68;
constexpr qint64 kBinOffScrambled = 192;
constexpr int kBinIndexEntry = 16;

}  // namespace

// Six lowercase letters and four digits; files written with another key do not unscramble.
const char* const clsBinaryFile::kXorKey = "qxrcds2025";

clsBinaryFile::clsBinaryFile() { sects_.resize(1); }

clsBinaryFile::~clsBinaryFile() {
  // A file still being written is finished; one whose header cannot be written is left
  // without its magic, so it is never taken for a complete file.
  if (IsOpening() && CloseFile() != 0) closeHandle();
}

bool clsBinaryFile::IsOpening() const { return file_ && file_->isOpen(); }

QByteArray clsBinaryFile::XorText(const QByteArray& bytes) {
  QByteArray out = bytes;
  const int keyLen = int(std::strlen(kXorKey));
  for (int i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ kXorKey[i % keyLen]);
  return out;
}

void clsBinaryFile::closeHandle() {
  if (file_) file_->close();
  file_.reset();
  writeFailed_ = false;
  backupPath_.clear();
  fileName_.clear();
  sectCount_ = 0;
  sects_.clear();
  sects_.resize(1);
}

qint32 clsBinaryFile::currentPosition() const {
  return IsOpening() ? qint32(file_->pos() + 1) : 0;
}

bool clsBinaryFile::seekTo(qint64 offset) {
  if (!IsOpening() || offset < 0) return false;
  if (!isLoading_ && offset > file_->size()) {
    // Gaps are zeros on every file system, not whatever seeking past the end leaves.
    if (!file_->seek(file_->size())) return noteWrite(false);
    const QByteArray zeros(offset - file_->size(), '\0');
    if (file_->write(zeros) != zeros.size()) return noteWrite(false);
  }
  const bool moved = file_->seek(offset);
  return isLoading_ ? moved : noteWrite(moved);
}

bool clsBinaryFile::writeBytes(const QByteArray& bytes) {
  if (!IsOpening() || isLoading_) return false;
  return noteWrite(file_->write(bytes) == bytes.size());
}

bool clsBinaryFile::noteWrite(bool ok) {
  // One failed step spoils the file: CloseFile reports it and never marks the file complete.
  if (!ok) writeFailed_ = true;
  return ok;
}

bool clsBinaryFile::flushWrites() {
  return noteWrite(file_->flush() && file_->error() == QFileDevice::NoError);
}

qint32 clsBinaryFile::abandonWrite() {
  // The broken file is this writer's own; the previous file, kept as its backup by
  // OpenFileForWrite, goes back in its place.
  const QString path = fileName_;
  const QString backup = backupPath_;
  closeHandle();
  QFile::remove(path);
  if (!backup.isEmpty())
    std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData());
  return kErrWriteFailed;
}

QByteArray clsBinaryFile::readBytes(qint64 count, bool* ok) {
  if (ok) *ok = false;
  if (!IsOpening() || count < 0 || count > file_->size() - file_->pos()) return {};
  QByteArray bytes = file_->read(count);
  if (bytes.size() != count) return {};
  if (ok) *ok = true;
  return bytes;
}

void clsBinaryFile::writeInt32(qint32 value) {
  char b[4];
  qToLittleEndian<qint32>(value, b);
  writeBytes(QByteArray(b, 4));
}

qint32 clsBinaryFile::readInt32(bool* ok) {
  bool got = false;
  const QByteArray b = readBytes(4, &got);
  if (ok) *ok = got;
  return got ? qFromLittleEndian<qint32>(b.constData()) : 0;
}

void clsBinaryFile::WriteShortText(const QByteArray& bytes) {
  // Callers have checked the length against the field; 255 is the most a length byte holds.
  const QByteArray text = bytes.left(255);
  writeBytes(QByteArray(1, char(quint8(text.size()))) + text);
}

QByteArray clsBinaryFile::ReadShortText() {
  bool ok = false;
  const QByteArray n = readBytes(1, &ok);
  if (!ok) return {};
  const int len = quint8(n[0]);
  return len ? readBytes(len) : QByteArray();
}

// ---- writing ----------------------------------------------------------------------------

qint32 clsBinaryFile::OpenFileForWrite(const QString& path) {
  if (IsOpening() && CloseFile() != 0) closeHandle();
  closeHandle();
  fileName_ = path;
  CaughtError err;
  const bool ran = TryRun([&] {
    if (path.isEmpty())
      RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error"), kBinFileSource);
    QString backup;
    if (QFileInfo::exists(path)) {
      backup = path.left(path.size() - 1) + QLatin1Char('$');
      // A path ending in "$" is its own backup name: keeping the file would mean deleting it.
      if (backup == path)
        RaiseError(VbErr::PathFileAccess,
                   QStringLiteral("Path/File access error: the file cannot be kept as ") + backup,
                   kBinFileSource);
      // The rename replaces an older backup in the same step, so it is lost only when the
      // previous file has taken its place.
      if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) != 0)
        RaiseError(VbErr::PermissionDenied,
                   QStringLiteral("Permission denied: %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                   kBinFileSource);
    }
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
      const QString reason = file_->errorString();
      file_.reset();
      if (!backup.isEmpty())
        std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData());
      RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error: ") + reason, kBinFileSource);
    }
    backupPath_ = backup;
    isLoading_ = false;
    sectCount_ = 0;
    sects_.clear();
    sects_.resize(1);
    indexPosition_ = 0;
    writeFailed_ = false;
    if (!seekTo(kBodyStart - 1) || !flushWrites())
      RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error: ") + file_->errorString(), kBinFileSource);
  }, &err);
  if (ran) return 0;
  if (file_) abandonWrite();
  fileName_ = path;
  return err.number;
}

void clsBinaryFile::AddSect(const QString& name, qint32 position) {
  const QByteArray bytes = ToGbk(name);
  if (bytes.size() > kMaxSectName)
    RaiseError(kErrNameTooLong,
               QStringLiteral("节名称“%1”超过%2个字节").arg(name).arg(kMaxSectName), kBinFileSource);
  if (position != 0 && position < kBodyStart)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("节的位置%1落在文件头内").arg(position), kBinFileSource);
  Sect s;
  s.name = name;
  if (position != 0) {
    s.position = position;
    seekTo(qint64(position) - 1);
  } else {
    s.position = currentPosition();
  }
  sects_.append(s);
  sectCount_ = qint32(sects_.size() - 1);
}

void clsBinaryFile::WriteBool(bool value) {
  char b[2];
  qToLittleEndian<qint16>(value ? qint16(-1) : qint16(0), b);
  writeBytes(QByteArray(b, 2));
}

void clsBinaryFile::WriteLong(qint32 value) { writeInt32(value); }

void clsBinaryFile::WriteDouble(double value) {
  char b[8];
  qToLittleEndian<double>(value, b);
  writeBytes(QByteArray(b, 8));
}

void clsBinaryFile::WriteString(const QString& value) { WriteBinary(ToGbk(value)); }

void clsBinaryFile::WriteBinary(const QByteArray& value) {
  writeInt32(qint32(value.size()));
  if (!value.isEmpty()) writeBytes(value);
}

void clsBinaryFile::WritePicture(const QImage& picture) {
  QByteArray bytes;
  if (!picture.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) bytes.clear();
  }
  WriteBinary(bytes);
}

void clsBinaryFile::WriteIndex() {
  // The index goes after everything written, also when a section was placed further on than
  // the last value.
  seekTo(file_->size());
  writeBytes(QByteArray(16, char(0xFF)));
  indexPosition_ = currentPosition();
  seekTo(kBinOffSectCount);
  writeInt32(sectCount_);
  seekTo(kBinOffIndexPos);
  writeInt32(indexPosition_);
  for (qint32 i = 1; i <= sectCount_; ++i) {
    QByteArray entry(kBinIndexEntry, '\0');
    const QByteArray name = ToGbk(sects_[i].name);
    entry[0] = char(quint8(name.size()));
    std::memcpy(entry.data() + 1, name.constData(), size_t(name.size()));
    qToLittleEndian<qint32>(sects_[i].position, entry.data() + 12);
    seekTo(qint64(indexPosition_ - 1) + qint64(kBinIndexEntry) * (i - 1));
    writeBytes(entry);
  }
}

qint32 clsBinaryFile::CloseFile() {
  if (IsOpening() && !isLoading_) {
    const QByteArray text = ToGbk(HeaderText);
    const QByteArray s1 = ToGbk(HeaderScrambled1);
    const QByteArray s2 = ToGbk(HeaderScrambled2);
    // Checked before anything is written: the caller may shorten the texts and close again.
    if (text.size() > kMaxHeaderText || s1.size() > kMaxScrambled || s2.size() > kMaxScrambled)
      return kErrHeaderTooLong;
    WriteIndex();
    seekTo(kBinOffHeaderText);
    WriteShortText(text);
    seekTo(kBinOffValue1);
    writeInt32(HeaderValue1);
    seekTo(kBinOffValue2);
    writeInt32(HeaderValue2);
    seekTo(kBinOffScrambled);
    WriteShortText(XorText(s2));
    WriteShortText(XorText(s1));
    // The magic marks the file complete: it goes in only after everything else is on disk.
    if (writeFailed_ || !flushWrites()) return abandonWrite();
    seekTo(0);
    writeBytes(kBinFileMagic);
    if (!flushWrites()) return abandonWrite();
  }
  closeHandle();
  return 0;
}

// ---- reading ----------------------------------------------------------------------------

bool clsBinaryFile::ReadIndex() {
  seekTo(kBinOffSectCount);
  const qint32 count = readInt32();
  seekTo(kBinOffIndexPos);
  const qint32 indexPos = readInt32();
  // A count or position that does not fit the file means the file is damaged; reading on
  // would size the table from garbage.
  if (count < 0 || indexPos < kBodyStart + 16 ||
      qint64(indexPos - 1) + qint64(kBinIndexEntry) * count > file_->size())
    return false;
  // The body ends with sixteen bytes 255 right before the index; a file cut short or written
  // only in part has something else there.
  seekTo(qint64(indexPos) - 17);
  if (readBytes(16) != QByteArray(16, char(0xFF))) return false;
  sectCount_ = count;
  indexPosition_ = indexPos;
  sects_.clear();
  sects_.resize(count + 1);
  for (qint32 i = 1; i <= count; ++i) {
    const qint64 at = qint64(indexPos - 1) + qint64(kBinIndexEntry) * (i - 1);
    seekTo(at);
    sects_[i].name = FromGbk(ReadShortText());
    seekTo(at + 12);
    sects_[i].position = readInt32();
    // A section starts in the body; an empty last one starts at its end.
    if (sects_[i].position < kBodyStart || sects_[i].position > indexPos - 16) return false;
  }
  return true;
}

qint32 clsBinaryFile::OpenFileForRead(const QString& path) {
  if (IsOpening() && CloseFile() != 0) closeHandle();
  closeHandle();
  fileName_ = path;
  CaughtError err;
  const bool ran = TryRun([&] {
    if (!QFileInfo::exists(path)) RaiseError(VbErr::FileNotFound, QStringLiteral("File not found"), kBinFileSource);
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadOnly))
      RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error: ") + file_->errorString(), kBinFileSource);
    isLoading_ = true;
    const QByteArray magic = readBytes(16);
    if (!magic.startsWith(kBinFileMagic))
      RaiseError(kErrBadType, QStringLiteral("文件类型错误"), kBinFileSource);
    seekTo(kBinOffHeaderText);
    HeaderText = FromGbk(ReadShortText());
    seekTo(kBinOffValue1);
    HeaderValue1 = readInt32();
    seekTo(kBinOffValue2);
    HeaderValue2 = readInt32();
    seekTo(kBinOffScrambled);
    HeaderScrambled2 = FromGbk(XorText(ReadShortText()));
    HeaderScrambled1 = FromGbk(XorText(ReadShortText()));
    if (!ReadIndex()) RaiseError(kErrBadType, QStringLiteral("文件类型错误"), kBinFileSource);
  }, &err);
  if (ran) return 0;
  closeHandle();
  isLoading_ = false;
  fileName_ = path;
  return err.number;
}

bool clsBinaryFile::GotoSect(const QString& name) {
  for (qint32 i = 1; i <= sectCount_; ++i) {
    if (sects_[i].name == name) {
      seekTo(qint64(sects_[i].position) - 1);
      return true;
    }
  }
  return false;
}

bool clsBinaryFile::IndexBlock(qint32 n) {
  if (n < 1 || n > sectCount_) return false;
  seekTo(qint64(sects_[n].position) - 1);
  return true;
}

QString clsBinaryFile::SectName(qint32 n) const {
  if (n < 1 || n > sectCount_) return {};
  return sects_[n].name;
}

bool clsBinaryFile::ReadBool() {
  bool ok = false;
  const QByteArray b = readBytes(2, &ok);
  return ok && qFromLittleEndian<qint16>(b.constData()) != 0;
}

qint32 clsBinaryFile::ReadLong() {
  bool ok = false;
  const qint32 v = readInt32(&ok);
  if (!ok) RaiseError(kErrPastEnd, QStringLiteral("Input past end of file"), kBinFileSource);
  return v;
}

double clsBinaryFile::ReadDouble() {
  bool ok = false;
  const QByteArray b = readBytes(8, &ok);
  return ok ? qFromLittleEndian<double>(b.constData()) : 0.0;
}

QString clsBinaryFile::ReadString() { return FromGbk(ReadBinary()); }

QByteArray clsBinaryFile::ReadBinary() {
  bool ok = false;
  const qint32 n = readInt32(&ok);
  if (!ok || n <= 0) return {};
  return readBytes(n);
}

QImage clsBinaryFile::ReadPicture() {
  const QByteArray bytes = ReadBinary();
  if (bytes.isEmpty()) return {};
  return QImage::fromData(bytes);
}
