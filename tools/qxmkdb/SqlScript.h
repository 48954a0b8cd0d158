#pragma once
// Reading SQL text files: splitting them into statements and statements into tokens, with the
// line of every piece kept so that errors can name the file and the line.

#include <stdexcept>
#include <string>
#include <vector>

namespace qxmkdb {

// An error in an input file, reported as "file:line: error: message" ("file: error: ..." when
// it concerns the whole file).
class InputError : public std::runtime_error {
 public:
  InputError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct Statement {
  std::string file;
  int line = 0;      // line of the statement's first token
  std::string text;  // without the closing ";" and without comments before the first token
};

// Splits SQL text into statements at the ";" outside quotes and comments ("--" to the end of
// the line, "/* ... */"). Empty statements are dropped; text after the last ";" is a statement.
std::vector<Statement> SplitStatements(const std::string& file, const std::string& text);

// Reads a whole file (a UTF-8 byte-order mark is dropped) and splits it.
std::vector<Statement> ReadStatements(const std::string& path);

struct Token {
  enum Kind { Word, Number, String, Punct, End };
  Kind kind = End;
  std::string text;  // a String token holds its value, quotes removed and '' undoubled
  int line = 0;

  // Case-insensitive keyword test of a Word token.
  bool is(const char* word) const;
};

// Tokens of one statement; the last one is End. Comments are skipped.
std::vector<Token> Tokenize(const Statement& st);

std::string Upper(std::string s);
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace qxmkdb
