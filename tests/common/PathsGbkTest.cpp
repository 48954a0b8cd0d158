/*
 * Checks that path pieces written with Windows separators join into one slash-separated path, and
 * that text survives the trip to GBK bytes and back, with a substitute for whatever has no
 * counterpart.
 */
#include <gtest/gtest.h>

#include "common/AppInfo.h"
#include "common/Gbk.h"
#include "common/Paths.h"

TEST(Paths, JoinsWithOneSeparator) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {"/app", "Log\\ErrorOper.log", "/app/Log/ErrorOper.log"},
      {"/app/", "\\Data\\qxLan.sys", "/app/Data/qxLan.sys"},
      {"/app//", "//Data//x", "/app/Data/x"},
      {"/app", "", "/app"},
      {"", "a\\b", "a/b"},
      {"/", "x", "/x"},
      {"rel\\dir", "f.txt", "rel/dir/f.txt"},
      {"/odd\\name", "f", "/odd\\name/f"},  // a backslash in a real folder name is kept
      {"/app", "Data\\QXLan.SYS", "/app/Data/QXLan.SYS"},
  };
  // Backslashes turn into slashes in the second piece and in a relative first piece, but an
  // absolute first piece keeps them. Letter case is untouched.
  for (const Case& c : cases)
    EXPECT_EQ(PathJoin(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.expected))
        << c.a << " + " << c.b;
  EXPECT_EQ(PathJoin({QStringLiteral("/a/"), QStringLiteral("B\\c\\"), QStringLiteral("d.TXT")}),
            QStringLiteral("/a/B/c/d.TXT"));

  // The application path is shared state, so it is cleared again at the end of the test.
  AppInfo::SetPath(QStringLiteral("/opt/qx"));
  EXPECT_EQ(AppFile(QStringLiteral("Log\\ErrorOper.log")), QStringLiteral("/opt/qx/Log/ErrorOper.log"));
  AppInfo::SetPath(QString());
}

TEST(Gbk, ConvertsAndReplacesWhatItCannot) {
  EXPECT_EQ(ToGbk(QStringLiteral("中")), QByteArray("\xD6\xD0"));
  EXPECT_EQ(FromGbk(QByteArray("\xD6\xD0")), QStringLiteral("中"));
  const QString mixed = QStringLiteral("姓名=张三; Name=Zhang");
  EXPECT_EQ(FromGbk(ToGbk(mixed)), mixed);
  // The emoji takes two UTF-16 units, yet one question mark replaces the pair.
  EXPECT_EQ(ToGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
  // The literal is split because A is a hex digit and would otherwise join the escape.
  EXPECT_EQ(FromGbk(QByteArray("\xFF" "A")), QStringLiteral("\uFFFDA"));
  EXPECT_EQ(FromGbk(QByteArray("A\xD6")), QStringLiteral("A\uFFFD"));  // cut short
  EXPECT_TRUE(ToGbk(QString()).isEmpty());
  EXPECT_TRUE(FromGbk(QByteArray()).isEmpty());
}
