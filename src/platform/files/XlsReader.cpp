#include "platform/files/XlsReader.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <cstring>
#include <vector>

#include "common/Gbk.h"
#include "platform/files/WorkbookReader.h"

namespace qxfiles {

namespace {

// Little-endian numbers out of a byte block; 0 past its end.
quint32 XlrU8(QByteArrayView b, qsizetype at) { return at >= 0 && at < b.size() ? quint32(uchar(b[at])) : 0; }
quint32 XlrU16(QByteArrayView b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}
quint32 XlrU32(QByteArrayView b, qsizetype at) { return XlrU16(b, at) | XlrU16(b, at + 2) << 16; }
// `count` bytes from `at`, as many as the block holds.
QByteArrayView XlrBytes(QByteArrayView b, qsizetype at, qsizetype count) {
  if (at < 0 || at >= b.size() || count <= 0) return {};
  return b.sliced(at, qMin(count, b.size() - at));
}
double XlrF64(QByteArrayView b, qsizetype at) {
  double d = 0;
  if (at >= 0 && at + 8 <= b.size()) std::memcpy(&d, b.data() + at, sizeof d);
  return d;
}

constexpr quint32 kXlrEnd = 0xFFFFFFFE;
constexpr quint32 kXlrNone = 0xFFFFFFFF;

// The streams of a compound file's root storage.
class XlrCompound {
 public:
  // False for a file that is no compound file, or one whose structure is broken (Damaged).
  bool Open(const QByteArray& file) {
    file_ = file;
    if (!file_.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return false;
    damaged_ = true;  // until its table and directory are read
    if (file_.size() < 512) return false;
    shift_ = int(XlrU16(file_, 0x1E));
    if ((shift_ != 9 && shift_ != 12) || XlrU16(file_, 0x20) != 6) return false;
    miniCutoff_ = XlrU32(file_, 0x38);
    // Every walk below is bounded by the sectors the file holds (a last one cut short counts)
    // and stops at a sector it met before: a damaged or crafted file whose sectors name
    // themselves or one another costs what the file is, not what its numbers claim.
    const qint64 sectorSize = qint64(1) << shift_;
    sectors_ = quint32(qMin<qint64>((file_.size() - 1) / sectorSize, kXlrEnd - 1));  // the header takes the first
    // The sectors of the table: 109 in the header, more in a chain of their own. A table
    // sector past the file's end or named twice is passed over.
    std::vector<quint32> fatSectors;
    std::vector<bool> isFat(sectors_, false);
    const auto take = [&](quint32 s) {
      if (s >= sectors_ || isFat[s]) return;
      isFat[s] = true;
      fatSectors.push_back(s);
    };
    for (int i = 0; i < 109; ++i) take(XlrU32(file_, 0x4C + 4 * i));
    const int perSector = int(sectorSize / 4);
    std::vector<bool> extension(sectors_, false);
    for (quint32 difat = XlrU32(file_, 0x44); difat < sectors_ && !extension[difat];) {
      extension[difat] = true;
      const QByteArrayView sector = Sector(difat);
      for (int i = 0; i < perSector - 1 && 4 * i + 4 <= sector.size(); ++i) take(XlrU32(sector, 4 * i));
      difat = sector.size() == sectorSize ? XlrU32(sector, 4 * (perSector - 1)) : kXlrEnd;
    }
    // Entries a cut-short table sector lacks end their chains.
    fat_.reserve(fatSectors.size() * size_t(perSector));
    for (quint32 s : fatSectors) {
      const QByteArrayView sector = Sector(s);
      for (int i = 0; i < perSector; ++i) fat_.push_back(4 * i + 4 <= sector.size() ? XlrU32(sector, 4 * i) : kXlrEnd);
    }
    if (fat_.empty()) return false;
    // Directory entries of 128 bytes: name, type, siblings and child, first sector, size.
    dir_ = Chain(XlrU32(file_, 0x30), -1, fat_, shift_, file_, qint64(1) << shift_);
    if (dir_.size() < 128 || XlrU8(dir_, 66) != 5) return false;
    // The root's streams are its child and that child's siblings, a tree of entries.
    QList<quint32> pending{XlrU32(dir_, 76)};
    std::vector<bool> seen(size_t(dir_.size() / 128), false);
    while (!pending.isEmpty()) {
      const quint32 e = pending.takeLast();
      if (e >= seen.size() || seen[e]) continue;
      seen[e] = true;
      const qsizetype at = qsizetype(e) * 128;
      const int nameBytes = int(XlrU16(dir_, at + 64));
      if (XlrU8(dir_, at + 66) == 2 && nameBytes >= 2 && nameBytes <= 64)
        streams_.insert(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(dir_.constData() + at), nameBytes / 2 - 1).toLower(),
            e);
      pending << XlrU32(dir_, at + 68) << XlrU32(dir_, at + 72);
    }
    damaged_ = false;
    return true;
  }

  // Whether a file that Open refused is a compound file whose table or directory cannot be
  // read (a file cut short in its first sectors, a damaged or crafted one).
  bool Damaged() const { return damaged_; }

  bool Has(const QString& name) const { return streams_.contains(name.toLower()); }

  // The stream of that name in the root storage; empty when there is none.
  QByteArray Stream(const QString& name) const {
    const auto it = streams_.constFind(name.toLower());
    if (it == streams_.constEnd()) return {};
    const qsizetype at = qsizetype(it.value()) * 128;
    const quint32 start = XlrU32(dir_, at + 116);
    const qint64 size = XlrU32(dir_, at + 120);
    const qint64 base = qint64(1) << shift_;
    if (size >= miniCutoff_) return Chain(start, size, fat_, shift_, file_, base);
    // Small streams live in the mini stream, in 64-byte sectors with a table of their own.
    const QByteArray miniFatBytes = Chain(XlrU32(file_, 0x3C), -1, fat_, shift_, file_, base);
    std::vector<quint32> miniFat;
    for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(XlrU32(miniFatBytes, i));
    const QByteArray mini = Chain(XlrU32(dir_, 116), XlrU32(dir_, 120), fat_, shift_, file_, base);
    return Chain(start, size, miniFat, 6, mini, 0);
  }

 private:
  // Sector s as far as the file holds it (a last sector cut short gives what is there).
  QByteArrayView Sector(quint32 s) const {
    const qint64 size = qint64(1) << shift_;
    return XlrBytes(file_, size + qint64(s) * size, size);  // the header takes the first sector's room
  }

  // The bytes of a chain of sectors of 2^shift bytes in `data` (sector s at base + s * size),
  // cut to `size` (-1: the whole chain). The chain ends at a sector out of the table or the
  // data and at one it met before (a loop); a last sector the data holds only in part gives
  // that part (a file cut short).
  static QByteArray Chain(quint32 start, qint64 size, const std::vector<quint32>& table, int shift,
                          const QByteArray& data, qint64 base) {
    QByteArray out;
    const qint64 sectorSize = qint64(1) << shift;
    std::vector<bool> seen(table.size(), false);
    for (quint32 s = start; s < table.size() && !seen[s] && (size < 0 || out.size() < size); s = table[s]) {
      seen[s] = true;
      const QByteArrayView bytes = XlrBytes(data, base + qint64(s) * sectorSize, sectorSize);
      if (bytes.isEmpty()) break;
      out += bytes;
      if (bytes.size() < sectorSize) break;
    }
    if (size >= 0 && out.size() > size) out.truncate(qsizetype(size));
    return out;
  }

  QByteArray file_;
  QByteArray dir_;
  std::vector<quint32> fat_;
  QHash<QString, quint32> streams_;  // lower-case name, directory entry
  int shift_ = 9;
  quint32 sectors_ = 0;  // the sectors after the header, a last one cut short counted
  bool damaged_ = false;
  quint32 miniCutoff_ = 4096;
};

// The records of a workbook stream, one after the other.
class XlrRecords {
 public:
  XlrRecords(QByteArrayView stream, qsizetype at) : s_(stream), at_(at) {}
  qsizetype At() const { return at_; }
  // The next record; false at the stream's end.
  bool Next(quint32* type, QByteArrayView* body) {
    if (at_ < 0 || at_ + 4 > s_.size()) return false;
    *type = XlrU16(s_, at_);
    const qsizetype len = XlrU16(s_, at_ + 2);
    *body = s_.sliced(at_ + 4, qMin(len, s_.size() - at_ - 4));
    at_ += 4 + len;
    return true;
  }
  // The CONTINUE records that follow, each a piece of the record before them.
  QList<QByteArrayView> Continues() {
    QList<QByteArrayView> pieces;
    quint32 type = 0;
    QByteArrayView body;
    while (at_ + 4 <= s_.size() && XlrU16(s_, at_) == 0x003C && Next(&type, &body)) pieces << body;
    return pieces;
  }

 private:
  QByteArrayView s_;
  qsizetype at_;
};

// A record and its CONTINUE records read as one run of bytes, except that the characters of a
// BIFF8 text that run on into the next piece start there with a flags byte of their own (the
// width of the characters may change).
class XlrPieces {
 public:
  explicit XlrPieces(QList<QByteArrayView> pieces, qsizetype at = 0) : pieces_(std::move(pieces)), at_(at) {}
  bool Failed() const { return failed_; }
  quint32 U8() { return Byte(); }
  quint32 U16() {
    const quint32 lo = Byte();
    return lo | Byte() << 8;
  }
  quint32 U32() {
    const quint32 lo = U16();
    return lo | U16() << 16;
  }
  void Skip(qint64 n) {
    while (n > 0 && !failed_) {
      if (!Room()) return;
      const qint64 step = qMin<qint64>(n, pieces_[piece_].size() - at_);
      at_ += step;
      n -= step;
    }
  }
  // A BIFF8 text of `count` characters from its flags byte on; its formatting runs and
  // phonetic data are passed over.
  QString Text(int count) {
    const quint32 flags = U8();
    const quint32 runs = flags & 0x08 ? U16() : 0;
    const quint32 phonetic = flags & 0x04 ? U32() : 0;
    bool wide = flags & 0x01;
    QString out;
    out.reserve(qMin(count, 4096));
    for (int i = 0; i < count && !failed_; ++i) {
      if (piece_ < pieces_.size() && at_ == pieces_[piece_].size() && piece_ + 1 < pieces_.size()) {
        ++piece_;
        at_ = 0;
        wide = Byte() & 0x01;
      }
      out += QChar(char16_t(wide ? U16() : U8()));
    }
    if (failed_) out.chop(1);
    Skip(qint64(runs) * 4 + phonetic);
    return out;
  }

 private:
  // Whether a byte is left, moving on to the next piece at the end of one.
  bool Room() {
    while (piece_ < pieces_.size() && at_ >= pieces_[piece_].size()) {
      ++piece_;
      at_ = 0;
    }
    if (piece_ >= pieces_.size()) failed_ = true;
    return !failed_;
  }
  quint32 Byte() { return Room() ? quint32(uchar(pieces_[piece_][at_++])) : 0; }

  QList<QByteArrayView> pieces_;
  qsizetype piece_ = 0, at_ = 0;
  bool failed_ = false;
};

// A number packed in 30 bits: an integer or the high bits of a double, either divided by 100.
double XlrRk(quint32 rk) {
  double d = 0;
  if (rk & 2) {
    d = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&d, &bits, sizeof d);
  }
  return rk & 1 ? d / 100 : d;
}

QString XlrErrorText(int code) {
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

// What the workbook's globals say: its version, code page, date system, cell formats, shared
// texts and sheets.
struct XlrGlobals {
  int biff = 8;
  bool encrypted = false;
  bool date1904 = false;
  int codepage = 1252;
  QHash<int, QString> formats;
  QList<int> xfFormats;
  std::vector<NumberShown> xfShown;  // what each cell format shows its number as
  QStringList sst;
  struct Sheet {
    QString name;
    qsizetype offset = 0;
  };
  QList<Sheet> sheets;
  int sheetRecords = 0;  // every sheet the workbook names, chart sheets and modules too
};

// BIFF5 texts: bytes in the workbook's code page.
class XlrCodePage {
 public:
  explicit XlrCodePage(int codepage) : codepage_(codepage) {
    if (codepage == 936 || codepage == 1200) return;
    const QByteArray name =
        codepage == 10000 || codepage == 0x8000                     ? QByteArray("macintosh")
        : codepage == 932                                           ? QByteArray("Shift_JIS")
        : codepage == 949                                           ? QByteArray("windows-949")
        : codepage == 950                                           ? QByteArray("Big5")
        : (codepage >= 1250 && codepage <= 1258) || codepage == 874 ? "windows-" + QByteArray::number(codepage)
        : codepage == 367 || codepage == 0x8001 || codepage == 0    ? QByteArray("windows-1252")
                                                                    : "cp" + QByteArray::number(codepage);
    decoder_ = QStringDecoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder_.isValid()) decoder_ = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
  }
  QString Decode(QByteArrayView bytes) {
    if (codepage_ == 936) return FromGbk(bytes.toByteArray());
    if (codepage_ == 1200) return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    if (!decoder_.isValid()) return QString::fromLatin1(bytes);
    return decoder_.decode(bytes);
  }

 private:
  int codepage_;
  QStringDecoder decoder_;
};

bool XlrReadGlobals(QByteArrayView stream, XlrGlobals* g) {
  XlrRecords records(stream, 0);
  quint32 type = 0;
  QByteArrayView rec;
  if (!records.Next(&type, &rec) || type != 0x0809) return false;
  const quint32 version = XlrU16(rec, 0);
  if (version == 0x0500) g->biff = 5;
  else if (version == 0x0600) g->biff = 8;
  // BIFF5 format codes and sheet names, decoded once the code page is known.
  QList<QPair<int, QByteArray>> formats5;
  QList<QPair<QByteArray, qsizetype>> sheets5;
  while (records.Next(&type, &rec)) {
    if (type == 0x000A) break;
    switch (type) {
      case 0x002F: g->encrypted = true; return true;
      case 0x0042: g->codepage = int(XlrU16(rec, 0)); break;
      case 0x0022: g->date1904 = XlrU16(rec, 0) == 1; break;
      case 0x00E0: g->xfFormats << int(XlrU16(rec, 2)); break;
      case 0x041E:
        if (g->biff == 8) {
          XlrPieces text({rec}, 4);
          g->formats.insert(int(XlrU16(rec, 0)), text.Text(int(XlrU16(rec, 2))));
        } else {
          formats5 << qMakePair(int(XlrU16(rec, 0)), XlrBytes(rec, 3, XlrU8(rec, 2)).toByteArray());
        }
        break;
      case 0x0085: {
        ++g->sheetRecords;
        // Worksheets and macro sheets hold cells; chart sheets and modules do not.
        const quint32 kind = XlrU8(rec, 5);
        if (kind != 0 && kind != 1) break;
        const qsizetype offset = qsizetype(XlrU32(rec, 0));
        const int count = int(XlrU8(rec, 6));
        if (g->biff == 8) {
          XlrPieces text({rec}, 7);
          g->sheets << XlrGlobals::Sheet{text.Text(count), offset};
        } else {
          sheets5 << qMakePair(XlrBytes(rec, 7, count).toByteArray(), offset);
        }
        break;
      }
      case 0x00FC: {
        if (g->biff != 8) break;
        QList<QByteArrayView> pieces{rec};
        pieces += records.Continues();
        XlrPieces sst(pieces, 8);
        const quint32 unique = XlrU32(rec, 4);
        for (quint32 i = 0; i < unique; ++i) {
          const int count = int(sst.U16());
          if (sst.Failed()) break;
          g->sst << sst.Text(count);
          if (sst.Failed()) break;
        }
        break;
      }
      default: break;
    }
  }
  if (g->biff == 5) {
    XlrCodePage page(g->codepage);
    for (const auto& [id, code] : formats5) g->formats.insert(id, page.Decode(code));
    for (const auto& [name, offset] : sheets5) g->sheets << XlrGlobals::Sheet{page.Decode(name), offset};
  }
  g->xfShown.reserve(size_t(g->xfFormats.size()));
  for (int id : g->xfFormats) g->xfShown.push_back(NumberFormatShows(id, g->formats.value(id)));
  return true;
}

// Cells of a sheet are kept row by row; a workbook of more cell slots (with the empty ones
// between) than this is refused, as an .xlsx is.
constexpr qint64 kXlrMaxBookCells = 8000000;
constexpr int kXlrMaxCols = 16384;

class XlrSheetReader {
 public:
  // `unread`: the bytes of the stream the sheets may still take together. The sheets of a
  // workbook lie one after the other, so together they take the stream at the most; sheets
  // that point into one another (a damaged or crafted file) would read it again and again.
  XlrSheetReader(const XlrGlobals& g, XlrCodePage& page, qint64* cellSlots, qint64* unread)
      : g_(g), page_(page), slots_(cellSlots), unread_(unread) {}

  // False when the stream holds no whole sheet at `offset` (no BOF there, records that end
  // before its EOF) or the cells are past the limit (*tooBig).
  bool Read(QByteArrayView stream, qsizetype offset, SheetData* sheet, bool* tooBig) {
    sheet_ = sheet;
    XlrRecords records(stream, offset);
    quint32 type = 0;
    QByteArrayView rec;
    if (!records.Next(&type, &rec) || type != 0x0809) return false;
    int depth = 1;  // a chart inside the sheet comes between a BOF and an EOF of its own
    quint64 pendingString = ~quint64(0);
    qsizetype read = records.At();
    while (!tooBig_ && records.Next(&type, &rec)) {
      *unread_ -= records.At() - read;  // this record and the CONTINUE records taken before it
      read = records.At();
      if (*unread_ < 0) return false;
      if (type == 0x0809) ++depth;
      else if (type == 0x000A && --depth == 0) break;
      if (depth != 1) continue;
      const int row = int(XlrU16(rec, 0)), col = int(XlrU16(rec, 2)), xf = int(XlrU16(rec, 4));
      switch (type) {
        case 0x0203:  // NUMBER
          if (rec.size() >= 14) Number(row, col, xf, XlrF64(rec, 6));
          break;
        case 0x027E:  // RK
          if (rec.size() >= 10) Number(row, col, xf, XlrRk(XlrU32(rec, 6)));
          break;
        case 0x00BD:  // MULRK: a run of RK cells in one row
          for (qsizetype at = 4, c = col; at + 6 <= rec.size() - 2; at += 6, ++c)
            Number(row, int(c), int(XlrU16(rec, at)), XlrRk(XlrU32(rec, at + 2)));
          break;
        case 0x00FD:  // LABELSST
          if (rec.size() >= 10) Put(row, col, g_.sst.value(qsizetype(XlrU32(rec, 6))));
          break;
        case 0x0204:  // LABEL
        case 0x00D6:  // RSTRING
          Put(row, col, Text(QList<QByteArrayView>{rec}, 6));
          break;
        case 0x0205:  // BOOLERR
          if (rec.size() < 8) break;
          if (XlrU8(rec, 7)) Put(row, col, XlrErrorText(int(XlrU8(rec, 6))));
          else Put(row, col, XlrU8(rec, 6) != 0);
          break;
        case 0x0006:  // FORMULA, with the result the file keeps
          if (rec.size() < 20) break;
          if (XlrU16(rec, 12) != 0xFFFF) {
            Number(row, col, xf, XlrF64(rec, 6));
          } else if (XlrU8(rec, 6) == 0) {
            pendingString = quint64(row) << 16 | quint64(col);  // the text comes in the STRING record
          } else if (XlrU8(rec, 6) == 1) {
            Put(row, col, XlrU8(rec, 8) != 0);
          } else if (XlrU8(rec, 6) == 2) {
            Put(row, col, XlrErrorText(int(XlrU8(rec, 8))));
          }
          break;
        case 0x0207:  // STRING: the text result of the formula before it
          if (pendingString != ~quint64(0)) {
            QList<QByteArrayView> pieces{rec};
            pieces += records.Continues();
            Put(int(pendingString >> 16), int(pendingString & 0xFFFF), Text(pieces, 0));
            pendingString = ~quint64(0);
          }
          break;
        default: break;
      }
    }
    *tooBig = tooBig_;
    // Records that end before the sheet's EOF (a file cut short, a damaged stream): what was
    // read is not the whole sheet.
    return !tooBig_ && depth == 0;
  }

 private:
  // A text with its 16-bit count at `at`: BIFF8 characters, or BIFF5 bytes in the code page.
  QString Text(const QList<QByteArrayView>& pieces, qsizetype at) {
    const QByteArrayView first = pieces.value(0);
    const int count = int(XlrU16(first, at));
    if (g_.biff == 8) {
      XlrPieces text(pieces, at + 2);
      return text.Text(count);
    }
    return page_.Decode(XlrBytes(first, at + 2, count));
  }

  void Number(int row, int col, int xf, double d) {
    const bool known = xf >= 0 && size_t(xf) < g_.xfShown.size();
    Put(row, col, NumberAsShown(d, known ? g_.xfShown[size_t(xf)] : NumberShown::Number, g_.date1904));
  }

  void Put(int row, int col, const QVariant& value) {
    if (col >= kXlrMaxCols || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) return;
    QList<QVariantList>& rows = sheet_->rows;
    qint64 grow = qMax<qint64>(0, row + 1 - rows.size());
    grow += row < rows.size() ? qMax<qint64>(0, col + 1 - rows[row].size()) : col + 1;
    *slots_ += grow;
    if (*slots_ > kXlrMaxBookCells) {
      tooBig_ = true;
      return;
    }
    while (rows.size() <= row) rows << QVariantList();
    QVariantList& cells = rows[row];
    while (cells.size() <= col) cells << QVariant();
    cells[col] = value;
  }

  const XlrGlobals& g_;
  XlrCodePage& page_;
  qint64* slots_;
  qint64* unread_;
  SheetData* sheet_ = nullptr;
  bool tooBig_ = false;
};

QString XlrNotXls(const QString& path) { return QStringLiteral("不是有效的 Excel 文件（.xls）：%1").arg(path); }

QString XlrDamaged(const QString& path) {
  return QStringLiteral("文件已损坏，不是完整的 Excel 文件（.xls），不能读取：%1").arg(path);
}

QString XlrPasswordMessage(const QString& path) {
  return QStringLiteral("文件设有打开密码，不能读取，请在 Excel 中用密码打开、取消密码并保存后再导入：%1").arg(path);
}

}  // namespace

bool IsOldExcelStream(const QByteArray& head) {
  // The first record of a workbook is its BOF: Excel 2.1 0x0009, 3.0 0x0209, 4.0 0x0409, with
  // a few bytes of version and kind.
  const quint32 type = XlrU16(head, 0), len = XlrU16(head, 2);
  return (type == 0x0009 || type == 0x0209 || type == 0x0409) && len >= 4 && len <= 16;
}

bool ReadXlsBook(const QString& path, int rowsOf, WorkbookData* book, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("文件不存在或无法读取：%1").arg(path);
    return false;
  }
  if (f.size() > (qint64(512) << 20)) {
    *error = QStringLiteral("文件超过 512 MB，不是正常的 Excel 文件，不能读取：%1").arg(path);
    return false;
  }
  const QByteArray file = f.readAll();
  if (IsOldExcelStream(file.left(8))) {
    // Excel 2.1-4.0 wrote a sheet as bare records; the reader knows the formats from Excel 5.0 on.
    *error = QStringLiteral("当前导入Excel文件不是预期格式，请用Excel程序打开文件，重新保存一下再导入：%1").arg(path);
    return false;
  }
  XlrCompound cf;
  if (!cf.Open(file)) {
    *error = cf.Damaged() ? XlrDamaged(path) : XlrNotXls(path);
    return false;
  }
  // An .xlsx protected by a password is such a compound file too, its workbook encrypted inside.
  if (cf.Has(QStringLiteral("EncryptedPackage"))) {
    *error = XlrPasswordMessage(path);
    return false;
  }
  QByteArray stream = cf.Stream(QStringLiteral("Workbook"));
  const bool biff8Stream = !stream.isEmpty();
  if (!biff8Stream) stream = cf.Stream(QStringLiteral("Book"));
  XlrGlobals g;
  g.biff = biff8Stream ? 8 : 5;
  if (stream.isEmpty() || !XlrReadGlobals(stream, &g)) {
    *error = XlrNotXls(path);
    return false;
  }
  if (g.encrypted) {
    *error = XlrPasswordMessage(path);
    return false;
  }
  // Every workbook has a sheet; one whose records name none is damaged, not empty.
  if (g.sheetRecords == 0) {
    *error = XlrDamaged(path);
    return false;
  }
  XlrCodePage page(g.codepage);
  qint64 cellSlots = 0, unread = stream.size();
  for (int i = 0; i < g.sheets.size(); ++i) {
    SheetData sheet;
    sheet.name = g.sheets[i].name;
    if (rowsOf == kXlsAllSheets || rowsOf == i) {
      XlrSheetReader reader(g, page, &cellSlots, &unread);
      bool tooBig = false;
      if (!reader.Read(stream, g.sheets[i].offset, &sheet, &tooBig)) {
        *error = tooBig ? QStringLiteral("工作簿太大：单元格（连同其间的空单元格）超过 %1 个，不能读取：%2")
                              .arg(kXlrMaxBookCells)
                              .arg(path)
                        : QStringLiteral("文件已损坏，无法读完工作表“%1”：%2").arg(sheet.name, path);
        book->sheets.clear();
        return false;
      }
    }
    book->sheets << sheet;
  }
  return true;
}

}  // namespace qxfiles
