#pragma once
// Strings cut from a shared block: the many short texts of a page of rows cost an allocation
// per block instead of one each, and a block goes when the last text cut from it goes. A text
// is written in place (through the pointer Room gives) before it is read or copied; the block
// itself is never written where a text already stands.
#include <QString>
#include <algorithm>

namespace strblock {

// Where `units` units can be written at the end of *block: a new block of `newSize` units
// (at least `units`) when the one being filled is short. *used counts the units the caller
// has taken of the block so far; the caller adds what it takes.
inline char16_t* Room(QString* block, qsizetype* used, qsizetype units, qsizetype newSize) {
  if (block->isNull() || block->size() - *used < units) {
    *block = QString(std::max(newSize, units), Qt::Uninitialized);
    *used = 0;
  }
  return block->data_ptr().data() + *used;
}

// The `n` units written at `at` (from Room, in *block) as a string sharing the block.
inline QString Slice(QString* block, char16_t* at, qsizetype n) {
  QString::DataPointer& d = block->data_ptr();
  d.d_ptr()->ref();
  return QString(QString::DataPointer(d.d_ptr(), at, n));
}

}  // namespace strblock
