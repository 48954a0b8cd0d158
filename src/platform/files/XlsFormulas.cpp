#include "platform/files/XlsFormulas.h"

#include <QFile>
#include <QList>
#include <cstring>

#include "platform/files/WorkbookReader.h"

namespace qxfiles {

namespace {

// Little-endian numbers out of a byte block; 0 past its end.
quint32 XlfU16(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}
quint32 XlfU32(const QByteArray& b, qsizetype at) { return XlfU16(b, at) | XlfU16(b, at + 2) << 16; }

constexpr quint32 kXlfEnd = 0xFFFFFFFE;

// The compound file's sectors and its table of sector chains, enough to read one stream.
class XlfCompound {
 public:
  bool Open(const QByteArray& file) {
    file_ = file;
    if (!file_.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || file_.size() < 512) return false;
    shift_ = int(XlfU16(file_, 0x1E));
    miniShift_ = int(XlfU16(file_, 0x20));
    if ((shift_ != 9 && shift_ != 12) || miniShift_ != 6) return false;
    miniCutoff_ = XlfU32(file_, 0x38);
    // The sectors of the table: 109 in the header, more in a chain of their own.
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const quint32 s = XlfU32(file_, 0x4C + 4 * i);
      if (s < kXlfEnd) fatSectors << s;
    }
    quint32 difat = XlfU32(file_, 0x44);
    const int perSector = (1 << shift_) / 4;
    for (int guard = 0; difat < kXlfEnd && guard < 100000; ++guard) {
      const QByteArray sector = Sector(difat);
      if (sector.isEmpty()) return false;
      for (int i = 0; i < perSector - 1; ++i) {
        const quint32 s = XlfU32(sector, 4 * i);
        if (s < kXlfEnd) fatSectors << s;
      }
      difat = XlfU32(sector, 4 * (perSector - 1));
    }
    for (quint32 s : fatSectors) {
      const QByteArray sector = Sector(s);
      if (sector.isEmpty()) return false;
      for (int i = 0; i < perSector; ++i) fat_.push_back(XlfU32(sector, 4 * i));
    }
    // Directory entries of 128 bytes: name, type, first sector, size.
    const QByteArray dir = Chain(XlfU32(file_, 0x30), -1, fat_, shift_, file_, 512);
    if (dir.size() < 128) return false;
    rootStart_ = XlfU32(dir, 116);
    rootSize_ = XlfU32(dir, 120);
    miniFatStart_ = XlfU32(file_, 0x3C);
    dir_ = dir;
    return true;
  }

  // The stream of that name in the root storage; empty when there is none.
  QByteArray Stream(const QString& name) {
    for (qsizetype at = 0; at + 128 <= dir_.size(); at += 128) {
      const int nameBytes = int(XlfU16(dir_, at + 64));
      if (uchar(dir_[at + 66]) != 2 || nameBytes < 2 || nameBytes > 64) continue;
      const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir_.constData() + at), nameBytes / 2 - 1);
      if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
      const quint32 start = XlfU32(dir_, at + 116);
      const qint64 size = XlfU32(dir_, at + 120);
      if (size >= miniCutoff_) return Chain(start, size, fat_, shift_, file_, 512);
      // Small streams live in the mini stream, in 64-byte sectors with a table of their own.
      const QByteArray miniFatBytes = Chain(miniFatStart_, -1, fat_, shift_, file_, 512);
      std::vector<quint32> miniFat;
      for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(XlfU32(miniFatBytes, i));
      const QByteArray mini = Chain(rootStart_, rootSize_, fat_, shift_, file_, 512);
      return Chain(start, size, miniFat, miniShift_, mini, 0);
    }
    return {};
  }

 private:
  QByteArray Sector(quint32 s) const {
    const qint64 at = 512 + (qint64(s) << shift_);
    if (at + (1 << shift_) > file_.size()) return {};
    return file_.mid(at, 1 << shift_);
  }

  // The bytes of a chain of sectors of 2^shift bytes in `data` (sector s at base + s * size),
  // cut to `size` (-1: the whole chain). A chain that runs out of the data or loops ends there.
  static QByteArray Chain(quint32 start, qint64 size, const std::vector<quint32>& table, int shift,
                          const QByteArray& data, qint64 base) {
    QByteArray out;
    const qint64 sectorSize = qint64(1) << shift;
    for (quint32 s = start; s < kXlfEnd && s < table.size() && (size < 0 || out.size() < size);
         s = table[s]) {
      const qint64 at = base + qint64(s) * sectorSize;
      if (at + sectorSize > data.size() || out.size() > qint64(table.size()) * sectorSize) break;
      out += data.mid(at, sectorSize);
    }
    if (size >= 0 && out.size() > size) out.truncate(qsizetype(size));
    return out;
  }

  QByteArray file_;
  QByteArray dir_;
  std::vector<quint32> fat_;
  int shift_ = 9;
  int miniShift_ = 6;
  quint32 miniCutoff_ = 4096;
  quint32 rootStart_ = kXlfEnd;
  qint64 rootSize_ = 0;
  quint32 miniFatStart_ = kXlfEnd;
};

// A text of a record: `count` characters, 8-bit or 16-bit as the flags byte says.
QString XlfChars(const QByteArray& b, qsizetype at, int count) {
  const int flags = at < b.size() ? uchar(b[at]) : 0;
  ++at;
  if (flags & 0x08) at += 2;  // rich text: a run count before the characters
  if (flags & 0x04) at += 4;  // phonetic data: its size
  QString out;
  for (int i = 0; i < count; ++i) {
    if (flags & 0x01) {
      if (at + 2 > b.size()) break;
      out += QChar(char16_t(XlfU16(b, at)));
      at += 2;
    } else {
      if (at >= b.size()) break;
      out += QChar(char16_t(uchar(b[at])));
      at += 1;
    }
  }
  return out;
}

QString XlfErrorText(int code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
  }
}

}  // namespace

bool ReadXlsFormulaValues(const QString& path, QHash<QString, XlsFormulaCells>* bySheet) {
  bySheet->clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(512) << 20)) return false;
  XlfCompound cf;
  if (!cf.Open(f.readAll())) return false;
  const QByteArray wb = cf.Stream(QStringLiteral("Workbook"));
  if (wb.size() < 8 || XlfU16(wb, 0) != 0x0809) return false;

  // The workbook's globals: date system, formats, cell styles, sheets.
  bool date1904 = false;
  QHash<int, QString> formats;
  QList<int> xfFormats;
  QList<QPair<QString, quint32>> sheets;
  qsizetype at = 0;
  while (at + 4 <= wb.size()) {
    const quint32 type = XlfU16(wb, at), len = XlfU16(wb, at + 2);
    const QByteArray rec = wb.mid(at + 4, len);
    at += 4 + len;
    if (type == 0x000A) break;  // end of the globals
    if (type == 0x0022) date1904 = XlfU16(rec, 0) == 1;
    else if (type == 0x041E) formats.insert(int(XlfU16(rec, 0)), XlfChars(rec, 4, int(XlfU16(rec, 2))));
    else if (type == 0x00E0) xfFormats << int(XlfU16(rec, 2));
    else if (type == 0x0085) sheets << qMakePair(XlfChars(rec, 7, int(XlfU16(rec, 6) & 0xFF)), XlfU32(rec, 0));
  }
  const auto isDate = [&](int xf) {
    if (xf < 0 || xf >= xfFormats.size()) return false;
    const int id = xfFormats[xf];
    return IsDateNumberFormat(id, formats.value(id));
  };

  for (const auto& [name, offset] : sheets) {
    XlsFormulaCells cells;
    qsizetype p = offset;
    quint64 pendingString = ~quint64(0);  // a text result comes in the STRING record after it
    if (XlfU16(wb, p) != 0x0809) continue;
    while (p + 4 <= wb.size()) {
      const quint32 type = XlfU16(wb, p), len = XlfU16(wb, p + 2);
      const QByteArray rec = wb.mid(p + 4, len);
      p += 4 + len;
      if (type == 0x000A) break;
      if (type == 0x0207 && pendingString != ~quint64(0)) {
        cells.insert(pendingString, XlfChars(rec, 2, int(XlfU16(rec, 0))));
        pendingString = ~quint64(0);
        continue;
      }
      if (type != 0x0006 || rec.size() < 20) continue;
      const quint64 key = quint64(XlfU16(rec, 0)) << 16 | XlfU16(rec, 2);
      const int xf = int(XlfU16(rec, 4));
      if (XlfU16(rec, 12) == 0xFFFF) {
        switch (uchar(rec[6])) {
          case 0: pendingString = key; break;
          case 1: cells.insert(key, uchar(rec[8]) != 0); break;
          case 2: cells.insert(key, XlfErrorText(uchar(rec[8]))); break;
          default: cells.insert(key, QString()); break;
        }
        continue;
      }
      double d = 0;
      std::memcpy(&d, rec.constData() + 6, sizeof d);
      cells.insert(key, isDate(xf) ? DateFromSerial(date1904 ? d + 1462 : d) : QVariant(d));
    }
    bySheet->insert(name, cells);
  }
  return true;
}

bool CompoundFileHasStream(const QString& path, const QString& name) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(512) << 20)) return false;
  XlfCompound cf;
  return cf.Open(f.readAll()) && !cf.Stream(name).isEmpty();
}

}  // namespace qxfiles
