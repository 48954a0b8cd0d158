/*
 * Checks the SQL tokenizer and the helpers built on it by comparing text. Statements are split and
 * rendered as "Kind:text" lists, so a wrong border or a wrong kind shows in the same comparison.
 * Broken statements go through Tokenize, Join, Nest and Render, and through the translator, and
 * must come out unchanged. The last test covers quoting and unquoting of names and strings.
 */
#include <gtest/gtest.h>

#include "platform/db/AccessSql.h"
#include "platform/db/SqlTok.h"

using sqltok::Kind;

namespace {

// Leaves out Space tokens so that the expected lists stay readable; "a<>b" gives "Word:a Op:<>
// Word:b".
QString KindsOf(const QString& sql) {
  QStringList out;
  for (const sqltok::Token& t : sqltok::Tokenize(sql)) {
    if (t.kind == Kind::Space) continue;
    // Indexed by the numeric value of Kind, so the names must stand in the order of that enum. A
    // kind added or moved there needs the same change here.
    static const char* const names[] = {"Space", "Comment", "Word", "Bracket", "DQuote", "String",
                                        "Date",  "Number",  "Op",   "Punct",   "Other",  "Unterminated"};
    out << QString::fromLatin1(names[int(t.kind)]) + QLatin1Char(':') + t.text;
  }
  return out.join(QLatin1Char(' '));
}

}  // namespace

TEST(SqlTokTest, SplitsStatementsIntoTokensOfTheRightKind) {
  const struct {
    const char* sql;
    const char* kinds;
  } cases[] = {
      {"Select [Key], \"a \"\" b\", 'it''s' From T",
       "Word:Select Bracket:[Key] Punct:, DQuote:\"a \"\" b\" Punct:, String:'it''s' Word:From Word:T"},
      {"a<>b And c<=1.5e3 Or d>=.5",
       "Word:a Op:<> Word:b Word:And Word:c Op:<= Number:1.5e3 Word:Or Word:d Op:>= Number:.5"},
      {"x = #2024-5-1# + #5/1/2024 9:00 PM#", "Word:x Op:= Date:#2024-5-1# Op:+ Date:#5/1/2024 9:00 PM#"},
      // '#' that opens no date stays a single character.
      {"a # b #c#", "Word:a Other:# Word:b Other:# Word:c Other:#"},
      {"T.[x y].z(1)", "Word:T Punct:. Bracket:[x y] Punct:. Word:z Punct:( Number:1 Punct:)"},
      {"a -- note 'x\nb /* c */ d", "Word:a Comment:-- note 'x Word:b Comment:/* c */ Word:d"},
      {"人员.姓名 & a\\b Mod 2", "Word:人员 Punct:. Word:姓名 Op:& Word:a Op:\\ Word:b Word:Mod Number:2"},
      {"x = ? || @p", "Word:x Op:= Other:? Op:|| Word:@p"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KindsOf(QString::fromUtf8(c.sql)), QString::fromUtf8(c.kinds)) << c.sql;
}

TEST(SqlTokTest, UnterminatedTokensKeepTheTextAndMakeTheTranslatorPassItThrough) {
  const char* const cases[] = {
      "Select 'abc & x From T Where a = True",
      "Select [Name From T Where a = #2024-1-1#",
      "Select \"x From T Top 5",
      "Select a & b /* open comment",
      "Select (a & b From T",  // parenthesis that never closes
      "Select a & b) From T",  // one that never opened
      "",
      "'",
  };
  for (const char* c : cases) {
    const QString sql = QString::fromUtf8(c);
    const auto tokens = sqltok::Tokenize(sql);
    // Tokens keep their exact text, blanks and comments included, so joining them gives back the
    // input even when a quote never closes.
    EXPECT_EQ(sqltok::Join(tokens), sql);
    bool balanced = true;
    // Nesting must not lose or add a bracket either, whether one is left open or closes nothing.
    // Only the text is compared here, not the balanced flag.
    EXPECT_EQ(sqltok::Render(sqltok::Nest(tokens, &balanced)), sql);
    // The translator hands a broken statement back as a single unchanged entry. "Select a & b)
    // From T" therefore keeps its "&", and empty text gives a list of one empty string, not an
    // empty list.
    EXPECT_EQ(AccessSql::ToSqlite(sql), QStringList{sql}) << c;
  }
  EXPECT_FALSE(sqltok::IsComplete(sqltok::Tokenize(QStringLiteral("Select 'abc"))));
  EXPECT_EQ(sqltok::Tokenize(QStringLiteral("Select 'abc")).last().kind, Kind::Unterminated);
}

TEST(SqlTokTest, NamesAndStringsUnquote) {
  // The blanks between the three items are tokens too, which is why the items are found at 0, 2
  // and 4.
  const auto t = sqltok::Tokenize(QStringLiteral("[a]]b] \"c\"\"d\" 'e''f'"));
  EXPECT_EQ(sqltok::NameOf(t[0]), QStringLiteral("a]b"));
  EXPECT_EQ(sqltok::NameOf(t[2]), QStringLiteral("c\"d"));
  EXPECT_EQ(sqltok::StringValue(t[4]), QStringLiteral("e'f"));
  EXPECT_EQ(sqltok::QuoteName(QStringLiteral("c\"d")), QStringLiteral("\"c\"\"d\""));
  EXPECT_EQ(sqltok::QuoteString(QStringLiteral("e'f")), QStringLiteral("'e''f'"));
}
