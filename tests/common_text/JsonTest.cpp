// JSON reader and writer: the lenient reader's results and error lines, writer escapes, exact
// decimals, and texts that must end (never loop, never overflow the stack).
#include <gtest/gtest.h>

#include "common/Json.h"

using JSON::ParseErrors;
using JSON::ParseJson;
using JSON::ToJsonText;

namespace {
// Checks the JSON code mostly by round trip: ParseJson builds a value tree from lenient text,
// ToJsonText writes it back, and the two texts are compared. ParseErrors() describes the latest
// parse alone, so each test reads it before parsing again. Lists count from 1, both in Item() and
// in the [] shorthand. JsonDecimal::FromText is tested on its own and reports failure through an
// error number instead of ParseErrors().
const char* const kDupKey = "This key is already associated with an element of this collection";
}

TEST(Json, ReaderCasesWrittenBack) {
  // Each text is read, then written back; the written form shows what the reader built.
  struct Case {
    const char* text;
    const char* written;  // ToJsonText of the result ("" = nothing read)
    const char* errors;   // ParseErrors() afterwards, lines joined by CR LF
  };
  // The long message stays out of the table, where @DUP marks its place. The two duplicate cases
  // also show that keys match without regard to case and that the first value stays: {'a':1,'A':2}
  // keeps a = 1 and reports A.
  const QString dup = QString::fromLatin1(kDupKey);
  const Case cases[] = {
      {"[]", "[]", ""},
      {"{}", "{}", ""},
      {"  \r\n\t[1 2 3]", "[1,2,3]", ""},
      {"{'a':1 'b':2}", "{\"a\":1,\"b\":2}", ""},
      {"// lead\n[1, /* inner */ 2] // tail", "[1,2]", ""},
      {"( [1,(2)] )", "[1,2]", ""},
      {"[1 // a/b and a*b stay comment\n, 2]", "[1,2]", ""},
      {"[/* a ** b **/ 4]", "[4]", ""},
      // a comment runs to its end even when it holds "/" or "*" of its own
      {"[1, // see http://host/a\n 2, /* 2*3 / 2 */ 3]", "[1,2,3]", ""},
      {"[/* *\n/ */ 5]", "[5]", ""},
      {"{a:1}", "{\"a\":1}", ""},
      {"{'a':'x'}", "{\"a\":\"x\"}", ""},
      {"{\"first name\" : \"Li\"}", "{\"firstname\":\"Li\"}", ""},
      {"{'k:1':2}", "{\"k:1\":2}", ""},
      {"[true,false,null,'it''s']", "[true,false,null,\"it\",\"s\"]", ""},
      {"[\"a\\qb\", '\\'', \"\\/\"]", "[\"aqb\",\"'\",\"/\"]", ""},
      {"[\"\\u4e2d\", '\\u4E2D']", "[\"中\",\"中\"]", ""},
      {"[1.50, -0.0, +7, 1.5e2, .5, 2.]", "[1.5,0,7,150,0.5,2]", ""},
      {"[1] x", "[1]", ""},
      {"[[1,[2]],{'a':[{}]}]", "[[1,[2]],{\"a\":[{}]}]", ""},
      // errors
      {"x", "", "Invalid JSON"},
      {"", "", "Invalid JSON"},
      {"{'a':1,'a':2}", "{\"a\":1}", "@DUP: a\r\n"},
      {"{'a':1,'A':2}", "{\"a\":1}", "@DUP: A\r\n"},
      {"{'a':True}", "{}", "Type mismatch: a\r\n"},
      {"[1,]", "[1]", "Type mismatch: ]\r\n"},
      {"[1-2, 3]", "[]", "Type mismatch: , 3]\r\n"},
      {"[1.2.3]", "[]", "Type mismatch: ]\r\n"},
      {"[1e29]", "[]", "Overflow: ]\r\n"},
      {"{'a':1,}", "{\"a\":1,\"}\":}", "Missing '}': {'a':1,}\r\n"},
      {"[\"abc", "[\"abc\"]", "Missing ']': [\"abc\r\n"},
      {"[1, 2", "[1,]", "Missing ']': [1, 2\r\n"},
      {"{\"a\" 1}", "{\"a\":1}", "Invalid Key at position 6 : a\r\n"},
      {"[1, tru, 2]", "[1]", "Invalid Boolean at position 5 : tru, 2]\r\n"},
      {"[nul]", "[]", "Invalid null value at position 2 : nul]\r\n"},
      {"{'a':[tru], 'b':1}", "{\"a\":[]}", "Invalid Boolean at position 7 : tru], 'b':1}\r\n"},
      {"{'list':[1,2,3,4,5,6,7,8,9,10,11,12,13]", "{\"list\":[1,2,3,4,5,6,7,8,9,10,11,12,13]}",
       "Missing '}': 6,7,8,9,10,11,12,13]\r\n"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const JsonValue v = ParseJson(text);
    EXPECT_EQ(ToJsonText(v), QString::fromUtf8(c.written)) << c.text;
    QString errors = QString::fromUtf8(c.errors);
    errors.replace(QStringLiteral("@DUP"), dup);
    EXPECT_EQ(ParseErrors(), errors) << c.text;
    // A list counts as an object here too, so "[]" must give true. Only the texts from which
    // nothing was read ("x" and the empty one) give false; a text with errors still yields what
    // was built before them.
    EXPECT_EQ(v.isObject(), c.written[0] != '\0') << c.text;
  }
}

TEST(Json, ErrorLinesStayShortOnLongBadTexts) {
  // Each bad value quotes a few characters, never the rest of the text.
  QString text = QStringLiteral("{");
  // The text runs {k0:tx,k1:tx,... so the first bad value starts at position 5, after the brace,
  // the two-character key and the colon. Reading must go on after each bad value to report all
  // 5000.
  for (int i = 0; i < 5000; ++i) text += QStringLiteral("k%1:tx,").arg(i);
  text += u'}';
  ParseJson(text);
  const QStringList lines = ParseErrors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // Not an exact count, because the comma before the closing brace can add a line of its own, as
  // in {'a':1,}. Stopping here also protects lines[0] below.
  ASSERT_GE(lines.size(), 5000);
  EXPECT_EQ(lines[0], QStringLiteral("Invalid Boolean at position 5 : tx,k1:tx,k2:tx,k3:tx"));
  // The first line has 32 characters of message and 20 of quoted text, 52 in all. The text is
  // under 44,000 characters long, so a position has at most five digits and such a line reaches
  // 56.
  for (const QString& line : lines) ASSERT_LE(line.size(), 60) << line.toStdString();
}

TEST(Json, GridTextShapeAndLookups) {
  const JsonValue rows = ParseJson(
      QStringLiteral("[{\"Code\":\"A1\",\"Amount\":\"2\"},{\"code\":\"B2\",\"Note\":\"x\"}]"));
  ASSERT_TRUE(rows.isList());
  ASSERT_EQ(rows.list()->Count(), 2);
  const JsonDictPtr row1 = rows.list()->Item(1).dict();
  ASSERT_TRUE(row1);
  // Lookup ignores case, while Keys() below keeps the spelling and the order in which the keys
  // were read.
  EXPECT_EQ(row1->Item(QStringLiteral("CODE")).toString(), QStringLiteral("A1"));
  EXPECT_EQ(row1->Keys(), QStringList({QStringLiteral("Code"), QStringLiteral("Amount")}));
  EXPECT_TRUE(row1->Item(QStringLiteral("Note")).isEmpty());
  EXPECT_EQ(rows[2][QStringLiteral("Code")].toString(), QStringLiteral("B2"));
  // Positions outside 1..Count() give an empty value instead of raising; 0 is outside as well,
  // since the first row is Item(1).
  EXPECT_TRUE(rows.list()->Item(3).isEmpty());
  EXPECT_TRUE(rows.list()->Item(0).isEmpty());

  // The writer's grid form: one line, no blanks.
  JsonListPtr list = JsonList::New();
  JsonDictPtr row = JsonDict::New();
  row->Add(QStringLiteral("Name"), QStringLiteral("张三"));
  row->Add(QStringLiteral("Age"), QStringLiteral("30"));
  list->Add(row);
  EXPECT_EQ(ToJsonText(list), QStringLiteral("[{\"Name\":\"张三\",\"Age\":\"30\"}]"));
}

TEST(Json, TextsSurviveWriteAndRead) {
  // In C:\tmp\new the backslashes stand before t and n. Written unescaped, they would be read back
  // as a tab and a line feed, so this text fails if the writer forgets to double them.
  const QString texts[] = {
      QStringLiteral("say \"hi\" \\ C:\\tmp\\new"),
      QStringLiteral("tab\there\r\nnext line\n"),
      QString(QChar(1)) + QChar(31) + QChar(8) + QChar(12) + QStringLiteral("/中文'"),
      QString(),
  };
  for (const QString& t : texts) {
    JsonListPtr list = JsonList::New();
    list->Add(t);
    const QString written = ToJsonText(list);
    EXPECT_FALSE(written.contains(u'\n') || written.contains(u'\t') || written.contains(QChar(1)))
        << written.toStdString();
    const JsonValue back = ParseJson(written);
    EXPECT_EQ(ParseErrors(), QString());
    EXPECT_EQ(back[1].toString(), t);
  }
  JsonListPtr ctl = JsonList::New();
  ctl->Add(QString(QChar(1)) + QChar(0x1f));
  // Control characters without a short escape take four hex digits, padded with zeros and in lower
  // case.
  EXPECT_EQ(ToJsonText(ctl), QStringLiteral("[\"\\u0001\\u001f\"]"));
}

TEST(Json, WriterKinds) {
  JsonDictPtr d = JsonDict::New();
  d->Add(QStringLiteral("n"), JsonValue::Null());
  d->Add(QStringLiteral("b"), true);
  d->Add(QStringLiteral("i"), 42);
  d->Add(QStringLiteral("x"), 0.1 + 0.2);
  d->Add(QStringLiteral("big"), 1e20);
  d->Add(QStringLiteral("date"), QDateTime(QDate(2024, 1, 5), QTime(8, 30, 0)));
  // A time of exactly midnight is left out, so this value is written as a bare date, unlike the
  // one above.
  d->Add(QStringLiteral("day"), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
  d->Add(QStringLiteral("arr"), JsonValue::FromVariant(QVariantList{1, QStringLiteral("a")}));
  // An empty value writes its key and colon with nothing after them, whereas JsonValue::Null()
  // writes null.
  d->Add(QStringLiteral("empty"), JsonValue());
  EXPECT_EQ(ToJsonText(d),
            QStringLiteral("{\"n\":null,\"b\":true,\"i\":42,\"x\":0.30000000000000004,"
                           "\"big\":1e+20,\"date\":\"2024-01-05 08:30:00\",\"day\":\"2024-01-05\","
                           "\"arr\":[1,\"a\"],\"empty\":}"));

  // Written doubles read back as the same value.
  for (double x : {0.1 + 0.2, 1e20, -123.456, 1e-7, 7.0}) {
    JsonListPtr l = JsonList::New();
    l->Add(x);
    // EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place, so this is
    // slightly looser than bit equality.
    EXPECT_DOUBLE_EQ(ParseJson(ToJsonText(l))[1].toDouble(), x);
  }
}

TEST(Json, ExactDecimals) {
  struct Case {
    const char* text;
    const char* value;  // nullptr: no value
    int err;
  };
  // The largest value is 2^96 - 1, the 29-digit number ending in 335; one more gives error 6, and
  // text that is no number gives 13. Digits that do not fit are rounded away: 20 digits before the
  // point leave room for nine of the twelve places in 12345678901234567890.123456789012. A tie
  // goes to the even digit, so a final 5 after 0 drops to 0 and after 1 rises to 2.
  const Case cases[] = {
      {"0.1", "0.1", 0},
      {"-1.250", "-1.25", 0},
      {"79228162514264337593543950335", "79228162514264337593543950335", 0},
      {"79228162514264337593543950336", nullptr, 6},
      {"1e28", "10000000000000000000000000000", 0},
      {"-7.9228162514264337593543950335E28", "-79228162514264337593543950335", 0},
      // beyond 28 places: rounded, half to even
      {"0.00000000000000000000000000005", "0", 0},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002", 0},
      {"1.23456789012345678901234567891", "1.2345678901234567890123456789", 0},
      {"12345678901234567890.123456789012", "12345678901234567890.123456789", 0},
      {"1e-40", "0", 0},
      {"1E+3", "1000", 0},
      {".", nullptr, 13},
      {"1e", nullptr, 13},
      {"--1", nullptr, 13},
      {"1-2", nullptr, 13},
      {"", nullptr, 13},
  };
  for (const Case& c : cases) {
    // Starts at a number no case expects, so a failure that leaves err unset is noticed.
    int err = -1;
    const auto d = JsonDecimal::FromText(QString::fromLatin1(c.text), &err);
    if (c.value) {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(d->toString(), QString::fromLatin1(c.value)) << c.text;
    } else {
      EXPECT_FALSE(d.has_value()) << c.text;
      EXPECT_EQ(err, c.err) << c.text;
    }
  }
}

TEST(Json, HostileTextsEnd) {
  // Deep nesting stops with one line instead of exhausting the stack.
  const JsonValue deep = ParseJson(QString(200000, u'['));
  EXPECT_TRUE(deep.isList());
  // One line for 200,000 open brackets: the levels being left must not each add their own "Missing
  // ']'" line.
  EXPECT_EQ(ParseErrors().count(QStringLiteral("\r\n")), 1);
  EXPECT_TRUE(ParseErrors().startsWith(QStringLiteral("Out of stack space: ")));

  // Misspelled words and stray characters in every container position.
  const char* texts[] = {"[tru tru tru]", "{a:tru b:nul}", "[[[nul", "{{{{", "[,,,,]",
                         "{:::}", "['\\u", "[\"\\", "{'a", "[/*", "[//"};
  for (const char* t : texts) {
    ParseJson(QString::fromLatin1(t));
    // Only the return and the presence of some error are required; the wording for these texts is
    // left open.
    EXPECT_FALSE(ParseErrors().isEmpty()) << t;
  }
}
