#pragma once
// Collects text piece by piece without copying the whole text at every append: a UTF-16 buffer
// larger than the text that grows in whole chunks. Sizes are kept in bytes internally (two per
// UTF-16 code unit); the public members count characters (code units).
#include <QString>

class cStringBuilder {
 public:
  cStringBuilder() = default;

  int Length() const { return used_ / 2; }
  int Capacity() const { return capacity_ / 2; }
  int ChunkSize() const { return chunk_ / 2; }
  // Raises error 5 for a size below 1 (growth would be impossible) and keeps the old size.
  void ChunkSize(int characters);

  QString toString() const;
  // Replaces the whole text; the capacity never shrinks here (an empty text clears all).
  void TheString(const QString& text);
  void Clear();

  void Append(const QString& text);
  void AppendByVal(QString text) { Append(text); }
  void AppendNL(const QString& text);
  // Inserts before the character at index (0 = first; Length() = append). Error 9 when the
  // index lies outside 0..Length().
  void Insert(int index, const QString& text);
  void InsertByVal(int index, QString text) { Insert(index, text); }
  // Removes count characters from index on. Error 9 when the range is not inside the text.
  void Remove(int index, int count);
  // 1-based position of the first match at or after start (below 1 = from the first
  // character) within the text built so far, or 0. compare 1 ignores case.
  int Find(const QString& toFind, int start = 1, int compare = 0) const;
  // Gives back spare room beyond one chunk, a chunk at a time; the text is untouched.
  void HeapMinimize();

 private:
  // Grows by whole chunks until `needed` bytes fit; error 6 when that passes 32 bits.
  void growTo(qint64 needed);

  QString buffer_;        // capacity_ / 2 code units; the text is the first used_ / 2
  int chunk_ = 16384;     // bytes
  int used_ = 0;          // bytes
  int capacity_ = 0;      // bytes
};
