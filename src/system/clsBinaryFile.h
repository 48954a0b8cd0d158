#pragma once
// clsBinaryFile: the sectioned data file "Vantro DATA".
//
// Layout (offsets from the start of the file; positions stored in the file are 1-based; all
// integers little-endian; texts in GBK):
//   0    16  magic "Vantro DATA" (rest zero)
//   16   16  HeaderText as a short text (length byte + bytes, at most 15 bytes)
//   32    4  HeaderValue1          36  4  HeaderValue2
//   64    4  SectCount             68  4  index position (1-based)
//   192      HeaderScrambled2, then HeaderScrambled1, each scrambled, as short texts
//   1024     the body: the sections' values in the order they were written
//   end of body: sixteen bytes 0xFF, then the index, 16 bytes per section: name as a short
//   text (at most 11 bytes), start position (32-bit) at byte 12 of the entry.
// Values carry no type tag: reader and writer agree on the order and types of a section.
//
// A writer: OpenFileForWrite, then per section AddSect and its writes, then CloseFile, which
// writes the index and the header. The magic is written last, so a file whose writing was
// never finished, or whose writing failed anywhere, is refused by OpenFileForRead (1101).
//
// Errors: OpenFileForRead/OpenFileForWrite return the error number (0 on success). Section
// names and header texts longer than their fields are refused (AddSect raises 1102, CloseFile
// returns 1103 and leaves the file open for writing) rather than overlapping the next field.
// ReadLong raises 62 past the end of the file; every other read gives 0, False, "" or an empty
// array when it fails.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <memory>

class QFile;

class clsBinaryFile {
 public:
  // The error numbers of this class.
  static constexpr qint32 kErrBadType = 1101;       // "文件类型错误"
  static constexpr qint32 kErrNameTooLong = 1102;   // a section name over 11 bytes
  static constexpr qint32 kErrHeaderTooLong = 1103; // a header text over its field
  static constexpr qint32 kErrPastEnd = 62;         // "Input past end of file"
  static constexpr qint32 kErrWriteFailed = 57;     // "Device I/O error": a write failed
  // Field limits in bytes of GBK.
  static constexpr int kMaxHeaderText = 15;
  static constexpr int kMaxScrambled = 255;
  static constexpr int kMaxSectName = 11;
  // The first position of the body (1-based).
  static constexpr qint32 kBodyStart = 1025;

  clsBinaryFile();
  ~clsBinaryFile();
  clsBinaryFile(const clsBinaryFile&) = delete;
  clsBinaryFile& operator=(const clsBinaryFile&) = delete;

  // Header members: set before CloseFile of a file being written, filled by OpenFileForRead.
  QString HeaderText;
  qint32 HeaderValue1 = 0;
  qint32 HeaderValue2 = 0;
  QString HeaderScrambled1;
  QString HeaderScrambled2;

  // Closes an open file first (a file being written gets its index and header). When path
  // exists it is kept as the path with its last character replaced by "$" (replacing an older
  // such file); an existing path that itself ends in "$" is refused (75), since keeping it would
  // delete it. Returns 0, or the error number.
  qint32 OpenFileForWrite(const QString& path);
  // Starts a section. Position 0: the section starts at the current position; otherwise the
  // file moves to that position (at least kBodyStart). Raises 1102 for a name of more than 11
  // bytes and 5 for a position inside the header; the section is not added then.
  void AddSect(const QString& name, qint32 position = 0);

  void WriteBool(bool value);
  void WriteLong(qint32 value);
  void WriteDouble(double value);
  void WriteString(const QString& value);
  void WriteBinary(const QByteArray& value);
  // The picture as a bitmap file.
  void WritePicture(const QImage& picture);

  // Writing: index and header, then the file is closed; 1103 (file still open for writing)
  // when a header text is too long for its field; 57 when any write of this file failed (a
  // full disk): the broken file is removed and the previous file, if one was kept as "$",
  // put back. Reading: closes the file. Returns 0 when the file is closed.
  qint32 CloseFile();

  // Closes an open file first. Returns 0, 1101 for a file that is not of this type, or the
  // error number of a missing or unreadable file (53, 75); no file is open after a failure.
  qint32 OpenFileForRead(const QString& path);
  // Moves to the section with exactly this name (case counts); false when there is none.
  bool GotoSect(const QString& name);
  // Moves to section n (1 to SectCount); false for any other number.
  bool IndexBlock(qint32 n);
  // The name of section n; "" for a number outside the table.
  QString SectName(qint32 n) const;

  bool ReadBool();
  qint32 ReadLong();
  double ReadDouble();
  QString ReadString();
  QByteArray ReadBinary();
  // A null image when the bytes are no picture.
  QImage ReadPicture();

  qint32 SectCount() const { return sectCount_; }
  QString FileName() const { return fileName_; }
  bool IsLoading() const { return isLoading_; }
  bool IsOpening() const;

  // The scrambling of the two header texts: the GBK bytes XORed with the key, repeated. The
  // same call scrambles and unscrambles.
  static QByteArray XorText(const QByteArray& bytes);
  // The key the scrambled header texts are written with.
  static const char* const kXorKey;

 private:
  struct Sect {
    QString name;
    qint32 position = 0;
  };

  void closeHandle();
  bool seekTo(qint64 offset);  // extends a file being written with zeros when needed
  bool writeBytes(const QByteArray& bytes);
  bool noteWrite(bool ok);  // remembers a failed write step
  bool flushWrites();
  qint32 abandonWrite();    // after a failed write: the file removed, the previous one back
  QByteArray readBytes(qint64 count, bool* ok = nullptr);
  void writeInt32(qint32 value);
  qint32 readInt32(bool* ok = nullptr);
  void WriteShortText(const QByteArray& bytes);
  QByteArray ReadShortText();
  void WriteIndex();
  bool ReadIndex();
  qint32 currentPosition() const;

  std::unique_ptr<QFile> file_;
  QString fileName_;
  qint32 indexPosition_ = 0;
  qint32 sectCount_ = 0;
  QVector<Sect> sects_;  // entry 0 stays empty
  bool isLoading_ = false;
  bool writeFailed_ = false;
  QString backupPath_;  // the previous file, kept under the "$" name by this writer
};
