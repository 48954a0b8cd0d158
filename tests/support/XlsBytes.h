#pragma once
// .xls files built record by record, so that a test holds exactly the records it is about: a
// workbook stream of Excel 97-2003 (BIFF8, stream "Workbook") or Excel 5.0/95 (BIFF5, stream
// "Book") in a compound file. Only what a reader needs is written (no fonts, no styles but the
// cell formats a test names); LibreOffice opens these files too.
//
//   xlsbytes::Book book;                       // BIFF8
//   book.globals += xlsbytes::Xf(book, 14);    // cell format 0: a date
//   book.sheets << xlsbytes::Sheet{"名单", xlsbytes::Number(0, 0, 0, 45000)};
//   xlsbytes::WriteFile(path, xlsbytes::Compound({{"Workbook", book.Stream()}}));
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstring>

namespace xlsbytes {

inline QByteArray U8(quint32 v) { return QByteArray(1, char(v & 0xFF)); }
inline QByteArray U16(quint32 v) { return U8(v) + U8(v >> 8); }
inline QByteArray U32(quint32 v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline QByteArray F64(double v) {
  QByteArray b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}
inline QByteArray Rec(quint32 type, const QByteArray& body) { return U16(type) + U16(quint32(body.size())) + body; }

// A BIFF8 text: its characters one byte each when they all fit, else UTF-16.
inline QByteArray Chars16(const QString& s) {
  bool wide = false;
  for (QChar ch : s) wide = wide || ch.unicode() > 0xFF;
  QByteArray out = U8(wide ? 1 : 0);
  for (QChar ch : s) out += wide ? U16(ch.unicode()) : U8(ch.unicode());
  return out;
}
inline QByteArray Text16(const QString& s) { return U16(quint32(s.size())) + Chars16(s); }  // 16-bit count
inline QByteArray Text8(const QString& s) { return U8(quint32(s.size())) + Chars16(s); }    // 8-bit count

struct Sheet {
  QString name;
  QByteArray cells;       // the records between the sheet's BOF and EOF
  QByteArray nameBytes;   // BIFF5: the name in the file's code page (else the Latin-1 of name)
  int kind = 0;           // 0 worksheet, 2 chart sheet
};

struct Book {
  int biff = 8;           // 8 or 5
  QByteArray globals;     // records after the globals' BOF (CODEPAGE, DATEMODE, FORMAT, XF, SST, FILEPASS ...)
  QList<Sheet> sheets;

  QByteArray Bof(quint32 kind) const {
    return biff == 8 ? Rec(0x0809, U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(0x0206))
                     : Rec(0x0809, U16(0x0500) + U16(kind) + U16(0x0DBB) + U16(0x07CC));
  }
  QByteArray SheetName(const Sheet& s) const {
    if (biff == 8) return Text8(s.name);
    const QByteArray bytes = s.nameBytes.isEmpty() ? s.name.toLatin1() : s.nameBytes;
    return U8(quint32(bytes.size())) + bytes;
  }
  QByteArray Stream() const {
    QByteArray head = Bof(0x0005) + globals;
    qsizetype at = head.size() + 4;  // the globals' EOF
    for (const Sheet& s : sheets) at += 4 + 6 + SheetName(s).size();
    QByteArray bodies;
    for (const Sheet& s : sheets) {
      head += Rec(0x0085, U32(quint32(at + bodies.size())) + U8(0) + U8(quint32(s.kind)) + SheetName(s));
      bodies += Bof(s.kind == 2 ? 0x0020 : 0x0010) + s.cells + Rec(0x000A, {});
    }
    return head + Rec(0x000A, {}) + bodies;
  }
};

// Cell formats: XF record pointing at number format `format`.
inline QByteArray Xf(const Book& b, int format) {
  return Rec(0x00E0, U16(0) + U16(quint32(format)) + QByteArray(b.biff == 8 ? 16 : 12, '\0'));
}
// A number format of the workbook's own (id from 164).
inline QByteArray Format(const Book& b, int id, const QString& code) {
  return Rec(0x041E, U16(quint32(id)) + (b.biff == 8 ? Text16(code) : U8(quint32(code.size())) + code.toLatin1()));
}
// The shared texts (BIFF8).
inline QByteArray Sst(const QStringList& texts) {
  QByteArray body = U32(quint32(texts.size())) + U32(quint32(texts.size()));
  for (const QString& t : texts) body += Text16(t);
  return Rec(0x00FC, body);
}

inline QByteArray Cell(int row, int col, int xf) { return U16(quint32(row)) + U16(quint32(col)) + U16(quint32(xf)); }
inline QByteArray Number(int row, int col, int xf, double v) { return Rec(0x0203, Cell(row, col, xf) + F64(v)); }
inline QByteArray LabelSst(int row, int col, int xf, int index) {
  return Rec(0x00FD, Cell(row, col, xf) + U32(quint32(index)));
}
// A text cell: BIFF8 as a 16-bit text, BIFF5 as its bytes in the file's code page.
inline QByteArray Label(int row, int col, int xf, const QString& text) {
  return Rec(0x0204, Cell(row, col, xf) + Text16(text));
}
inline QByteArray Label5(int row, int col, int xf, const QByteArray& bytes) {
  return Rec(0x0204, Cell(row, col, xf) + U16(quint32(bytes.size())) + bytes);
}
// A constant truth value (isError false) or error code (0x07 #DIV/0!, 0x0F #VALUE!, 0x2A #N/A).
inline QByteArray BoolErr(int row, int col, int xf, int value, bool isError) {
  return Rec(0x0205, Cell(row, col, xf) + U8(quint32(value)) + U8(isError ? 1 : 0));
}
// A formula cell with its stored result (the formula itself: a reference to A1).
inline QByteArray Formula(int row, int col, int xf, const QByteArray& result8) {
  const QByteArray tokens = U8(0x24) + U16(0) + U16(0);
  return Rec(0x0006, Cell(row, col, xf) + result8 + U16(0) + U32(0) + U16(quint32(tokens.size())) + tokens);
}
inline QByteArray FormulaNumber(int row, int col, int xf, double v) { return Formula(row, col, xf, F64(v)); }
// kind 1 truth value, 2 error code; a text result is FormulaText.
inline QByteArray FormulaOther(int row, int col, int xf, int kind, int value) {
  return Formula(row, col, xf, U8(quint32(kind)) + U8(0) + U8(quint32(value)) + U8(0) + U16(0) + U16(0xFFFF));
}
// A text result: the formula and the STRING record after it (BIFF8 text, or BIFF5 bytes).
inline QByteArray FormulaText(int row, int col, int xf, const QString& text) {
  return Formula(row, col, xf, U8(0) + QByteArray(5, '\0') + U16(0xFFFF)) + Rec(0x0207, Text16(text));
}
inline QByteArray FormulaText5(int row, int col, int xf, const QByteArray& bytes) {
  return Formula(row, col, xf, U8(0) + QByteArray(5, '\0') + U16(0xFFFF)) +
         Rec(0x0207, U16(quint32(bytes.size())) + bytes);
}

// Streams in a compound file of 512-byte sectors; each stream is padded to 4096 bytes, so that
// none lives in the mini stream.
inline QByteArray Compound(const QList<QPair<QString, QByteArray>>& streams) {
  constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
  QList<QByteArray> datas;
  quint32 dataSectors = 0;
  for (const auto& s : streams) {
    QByteArray d = s.second;
    if (d.size() < 4096) d += QByteArray(4096 - d.size(), '\0');
    if (d.size() % 512) d += QByteArray(512 - d.size() % 512, '\0');
    dataSectors += quint32(d.size() / 512);
    datas << d;
  }
  const quint32 entries = quint32(streams.size()) + 1;
  const quint32 dirSectors = (entries + 3) / 4;
  quint32 fatSectors = 1;
  while (fatSectors * 128 < fatSectors + dirSectors + dataSectors) ++fatSectors;
  QList<quint32> fat;
  for (quint32 i = 0; i < fatSectors; ++i) fat << kFatSect;
  const quint32 dirStart = quint32(fat.size());
  for (quint32 i = 0; i < dirSectors; ++i) fat << (i + 1 < dirSectors ? dirStart + i + 1 : kEnd);
  QList<quint32> starts;
  for (const QByteArray& d : datas) {
    const quint32 start = quint32(fat.size()), n = quint32(d.size() / 512);
    starts << start;
    for (quint32 i = 0; i < n; ++i) fat << (i + 1 < n ? start + i + 1 : kEnd);
  }
  while (fat.size() < qsizetype(fatSectors) * 128) fat << kFree;

  const auto entry = [&](const QString& name, int type, quint32 right, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    for (int i = 0; i < name.size(); ++i) {
      e[2 * i] = char(name[i].unicode() & 0xFF);
      e[2 * i + 1] = char(name[i].unicode() >> 8);
    }
    e.replace(64, 2, U16(quint32(2 * (name.size() + 1))));
    e[66] = char(type);
    e[67] = 1;
    e.replace(68, 12, U32(kNone) + U32(right) + U32(child));
    e.replace(116, 8, U32(start) + U32(size));
    return e;
  };
  QByteArray dir = entry(QStringLiteral("Root Entry"), 5, kNone, 1, kEnd, 0);
  for (int i = 0; i < streams.size(); ++i)
    dir += entry(streams[i].first, 2, i + 1 < streams.size() ? quint32(i + 2) : kNone, kNone, starts[i],
                 quint32(datas[i].size()));
  while (dir.size() < qsizetype(dirSectors) * 512) dir += QByteArray(128, '\0');

  QByteArray head("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  head += QByteArray(16, '\0') + U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9) + U16(6) + QByteArray(6, '\0');
  head += U32(0) + U32(fatSectors) + U32(dirStart) + U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(kEnd) + U32(0);
  for (quint32 i = 0; i < 109; ++i) head += U32(i < fatSectors ? i : kFree);
  QByteArray out = head;
  for (quint32 v : fat) out += U32(v);
  out += dir;
  for (const QByteArray& d : datas) out += d;
  return out;
}

// A crafted compound file of 2 KB whose sector table's extension names itself as its next
// sector: the header names sector 0 as the one table sector and sector 1 as the extension;
// sector 1 lists sector 0 127 times and then itself; sector 2, the directory, is empty. A
// reader that follows the extension wherever it leads adds sector 0's table on every pass.
inline QByteArray LoopingSectorTable() {
  constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
  QByteArray out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out += QByteArray(16, '\0') + U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9) + U16(6) + QByteArray(6, '\0');
  // directory sectors, table sectors, directory start, transaction, mini cutoff, mini table
  // start and size, extension start and size
  out += U32(0) + U32(1) + U32(2) + U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(1) + U32(1);
  out += U32(0);
  for (int i = 1; i < 109; ++i) out += U32(kFree);
  for (int i = 0; i < 128; ++i) out += U32(kEnd);  // sector 0: the table, every chain ends
  for (int i = 0; i < 127; ++i) out += U32(0);     // sector 1: the extension
  out += U32(1);
  return out + QByteArray(512, '\0');             // sector 2: the directory
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace xlsbytes
