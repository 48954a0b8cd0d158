// The chunked string builder: growth in whole chunks, inserts and removals with their range
// errors, search limited to the text, and giving back spare room.
#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "common/cStringBuilder.h"

namespace {

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace

TEST(StringBuilder, GrowsInWholeChunks) {
  cStringBuilder sb;
  EXPECT_EQ(sb.Length(), 0);
  EXPECT_EQ(sb.Capacity(), 0);
  EXPECT_EQ(sb.ChunkSize(), 8192);
  EXPECT_EQ(sb.toString(), QString());

  sb.Append(QStringLiteral("x"));
  EXPECT_EQ(sb.Capacity(), 8192);
  sb.Append(QString(8192, u'y'));
  EXPECT_EQ(sb.Length(), 8193);
  EXPECT_EQ(sb.Capacity(), 16384);
  sb.Append(QString());
  EXPECT_EQ(sb.Length(), 8193);
  sb.AppendNL(QStringLiteral("z"));
  EXPECT_TRUE(sb.toString().endsWith(QStringLiteral("yz\r\n")));

  cStringBuilder big;
  big.Append(QString(3 * 8192 + 1, u'a'));
  EXPECT_EQ(big.Capacity(), 4 * 8192);

  sb.Clear();
  EXPECT_EQ(sb.Length(), 0);
  EXPECT_EQ(sb.Capacity(), 0);
  EXPECT_EQ(sb.toString(), QString());

  // TheString never shrinks the capacity; an empty text clears.
  big.TheString(QStringLiteral("short"));
  EXPECT_EQ(big.toString(), QStringLiteral("short"));
  EXPECT_EQ(big.Capacity(), 4 * 8192);
  big.TheString(QString());
  EXPECT_EQ(big.Capacity(), 0);

  EXPECT_EQ(errorOf([&] { sb.ChunkSize(0); }), 5);
  EXPECT_EQ(sb.ChunkSize(), 8192);
  sb.ChunkSize(4);
  sb.Append(QStringLiteral("abcde"));
  EXPECT_EQ(sb.Capacity(), 8);
}

TEST(StringBuilder, InsertAndRemove) {
  cStringBuilder sb;
  sb.Append(QStringLiteral("world"));
  sb.Insert(0, QStringLiteral("hello "));
  sb.Insert(sb.Length(), QStringLiteral("!"));
  sb.Insert(5, QStringLiteral(","));
  EXPECT_EQ(sb.toString(), QStringLiteral("hello, world!"));

  EXPECT_EQ(errorOf([&] { sb.Insert(sb.Length() + 1, QStringLiteral("x")); }), 9);
  EXPECT_EQ(errorOf([&] { sb.Insert(-1, QStringLiteral("x")); }), 9);
  EXPECT_EQ(errorOf([&] { sb.Remove(-1, 1); }), 9);
  EXPECT_EQ(errorOf([&] { sb.Remove(0, -1); }), 9);
  EXPECT_EQ(errorOf([&] { sb.Remove(10, 4); }), 9);
  EXPECT_EQ(sb.toString(), QStringLiteral("hello, world!"));

  sb.Remove(3, 0);
  sb.Remove(5, 1);
  EXPECT_EQ(sb.toString(), QStringLiteral("hello world!"));
  sb.Remove(5, sb.Length() - 5);
  EXPECT_EQ(sb.toString(), QStringLiteral("hello"));

  // An insert longer than a chunk into a nearly full buffer grows by as many chunks as needed.
  cStringBuilder near;
  near.Append(QString(8190, u'a'));
  near.Insert(4, QString(2 * 8192, u'b'));
  EXPECT_EQ(near.Capacity(), 3 * 8192);
  EXPECT_EQ(near.Length(), 8190 + 2 * 8192);
  EXPECT_EQ(near.toString().left(6), QStringLiteral("aaaabb"));
  EXPECT_EQ(near.toString().mid(4 + 2 * 8192 - 1, 2), QStringLiteral("ba"));
  EXPECT_TRUE(near.toString().endsWith(QStringLiteral("aaa")));
}

TEST(StringBuilder, FindAndHeapMinimize) {
  cStringBuilder sb;
  sb.Append(QStringLiteral("abcABC"));
  EXPECT_EQ(sb.Find(QStringLiteral("C")), 6);
  EXPECT_EQ(sb.Find(QStringLiteral("c"), 4), 0);
  EXPECT_EQ(sb.Find(QStringLiteral("c"), 4, 1), 6);
  EXPECT_EQ(sb.Find(QStringLiteral("b"), -3), 2);
  // The spare room (blanks) is never searched, even after text was removed from it.
  EXPECT_EQ(sb.Find(QStringLiteral("C ")), 0);
  sb.Remove(3, 3);
  EXPECT_EQ(sb.Find(QStringLiteral("A")), 0);

  cStringBuilder big;
  big.Append(QString(10 * 8192, u'x'));
  const int before = big.Capacity();
  big.Remove(100, big.Length() - 100);
  EXPECT_EQ(big.Capacity(), before);
  big.HeapMinimize();
  EXPECT_EQ(big.Capacity(), 8192);
  EXPECT_EQ(big.toString(), QString(100, u'x'));
  big.HeapMinimize();
  EXPECT_EQ(big.Capacity(), 8192);
}
