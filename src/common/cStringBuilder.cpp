/*
 * Builds text in a padded buffer whose spare room takes later additions. Append, Insert and
 * TheString work out the byte size they need in 64 bits, refuse one beyond the limit, let growTo
 * make room, and only then write and move used_. Readers stop at used_, so whatever lies behind it
 * never shows.
 */
#include "common/cStringBuilder.h"

#include <algorithm>
#include <limits>

#include "common/ErrorTrap.h"
#include "common/Vb.h"

namespace {

constexpr qint64 kSbMaxBytes = std::numeric_limits<qint32>::max();

[[noreturn]] void sbSubscriptOutOfRange() {
  RaiseError(vb::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"),
             QStringLiteral("cStringBuilder"));
}

[[noreturn]] void sbOverflow() {
  RaiseError(vb::ErrOverflow, QStringLiteral("Overflow"), QStringLiteral("cStringBuilder"));
}

qint64 sbBytes(const QString& text) { return qint64(text.size()) * 2; }

}  // namespace

void cStringBuilder::ChunkSize(int characters) {
  // Doubled in 64 bits, since a large count would overflow int before the comparison.
  if (characters < 1 || qint64(characters) * 2 > kSbMaxBytes)
    RaiseError(vb::ErrInvalidProcCall, QStringLiteral("Invalid procedure call or argument"),
               QStringLiteral("cStringBuilder"));
  chunk_ = characters * 2;
}

QString cStringBuilder::toString() const {
  if (used_ == 0) return QString();
  return buffer_.left(used_ / 2);
}

void cStringBuilder::growTo(qint64 needed) {
  if (needed <= capacity_) return;
  qint64 cap = capacity_;
  // Whole chunks at once: the number of chunks that makes `needed` fit.
  cap += ((needed - cap + chunk_ - 1) / chunk_) * chunk_;
  // The limit applies to the rounded capacity, so a size that fits by itself can still fail here.
  // With 16384-byte chunks, 20000 bytes from empty give (20000 + 16383) / 16384 = 2 chunks, 32768
  // bytes. Raising before the resize leaves the text intact.
  if (cap > kSbMaxBytes) sbOverflow();
  buffer_.resize(cap / 2, QLatin1Char(' '));
  capacity_ = int(cap);
}

void cStringBuilder::TheString(const QString& text) {
  if (text.isEmpty()) {
    Clear();
    return;
  }
  const qint64 n = sbBytes(text);
  if (n > kSbMaxBytes) sbOverflow();
  growTo(n);
  // Overwrites in place; a longer old text leaves its tail behind used_.
  buffer_.replace(0, text.size(), text);
  used_ = int(n);
}

void cStringBuilder::Clear() {
  buffer_ = QString();
  used_ = 0;
  capacity_ = 0;
}

void cStringBuilder::Append(const QString& text) {
  if (text.isEmpty()) return;
  const qint64 needed = qint64(used_) + sbBytes(text);
  if (needed > kSbMaxBytes) sbOverflow();
  growTo(needed);
  buffer_.replace(used_ / 2, text.size(), text);
  used_ = int(needed);
}

void cStringBuilder::AppendNL(const QString& text) {
  Append(text);
  Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Insert(int index, const QString& text) {
  if (index < 0 || index > Length()) sbSubscriptOutOfRange();
  if (text.isEmpty()) return;
  const qint64 needed = qint64(used_) + sbBytes(text);
  if (needed > kSbMaxBytes) sbOverflow();
  growTo(needed);
  const int len = Length();
  // Move the tail forward (overlapping), then put the text in the gap.
  QChar* d = buffer_.data();
  // Copies from the end, because a forward copy would overwrite tail characters not yet moved.
  std::copy_backward(d + index, d + len, d + len + text.size());
  std::copy(text.cbegin(), text.cend(), d + index);
  used_ = int(needed);
}

void cStringBuilder::Remove(int index, int count) {
  const int len = Length();
  if (index < 0 || count < 0 || index > len || qint64(index) + count > len)
    sbSubscriptOutOfRange();
  if (count == 0) return;
  QChar* d = buffer_.data();
  std::copy(d + index + count, d + len, d + index);
  used_ -= count * 2;
}

int cStringBuilder::Find(const QString& toFind, int start, int compare) const {
  if (start < 1) start = 1;
  if (start > Length()) return 0;
  // The view ends at the text, so a search for blanks cannot match the padding.
  const QStringView text(buffer_.constData(), Length());
  const qsizetype pos = text.indexOf(toFind, start - 1,
                                     compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return pos < 0 ? 0 : int(pos) + 1;
}

void cStringBuilder::HeapMinimize() {
  // Spare room stays above zero, as a chunk goes only while more than one is spare: 49152 bytes
  // with 10000 used shrink to 16384.
  if (capacity_ - used_ <= chunk_) return;
  int cap = capacity_;
  while (cap - used_ > chunk_) cap -= chunk_;
  buffer_.truncate(cap / 2);
  buffer_.squeeze();
  capacity_ = cap;
}
