/*
 * Turns SQL text into statements and each statement into tokens, using two forward scanners that
 * share the same helpers for quotes and comments. ReadStatements loads a file and passes its text
 * to SplitStatements; Tokenize later rescans the text of one Statement. The helpers take an index
 * and return the one where scanning resumes, advancing the caller's line counter for the newlines
 * they pass. Malformed or unreadable input ends the scan with an InputError.
 */
#include "SqlScript.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace qxmkdb {

// A line of 0 or less leaves the number out: ("a.sql", 3, "x") reads "a.sql:3: error: x", and with
// 0 it reads "a.sql: error: x". The base class is built first, so the message uses file before it
// is moved away.
InputError::InputError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                         ": error: " + message),
      file_(std::move(file)),
      line_(line) {}

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

bool Token::is(const char* word) const { return kind == Word && EqualsNoCase(text, word); }

namespace {

// Skips a quoted run starting at text[i] (the opening quote); a doubled quote stays inside.
// Returns the index after the closing quote and counts the lines passed.
size_t SkipQuoted(const std::string& file, const std::string& text, size_t i, int& line) {
  const char quote = text[i];
  const int startLine = line;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    if (text[i] == quote) {
      // In 'it''s' the quote at index 3 is followed by another, so both are passed and the run
      // ends at index 6, returning 7.
      if (i + 1 < text.size() && text[i + 1] == quote) {
        ++i;
        continue;
      }
      return i + 1;
    }
  }
  throw InputError(file, startLine, std::string("unterminated ") +
                                        (quote == '\'' ? "string" : "quoted name"));
}

// Skips a comment starting at text[i] if there is one; returns i unchanged otherwise.
size_t SkipComment(const std::string& file, const std::string& text, size_t i, int& line) {
  if (text.compare(i, 2, "--") == 0) {
    while (i < text.size() && text[i] != '\n') ++i;
    // The newline is left for the caller, which counts it.
    return i;
  }
  if (text.compare(i, 2, "/*") == 0) {
    const int startLine = line;
    const size_t end = text.find("*/", i + 2);
    if (end == std::string::npos) throw InputError(file, startLine, "unterminated comment");
    for (size_t k = i; k < end; ++k)
      if (text[k] == '\n') ++line;
    return end + 2;
  }
  return i;
}

}  // namespace

std::vector<Statement> SplitStatements(const std::string& file, const std::string& text) {
  std::vector<Statement> out;
  int line = 1;
  size_t i = 0;
  size_t start = std::string::npos;  // first character of the current statement
  int startLine = 0;
  // Does nothing when no statement is open, which is how "; ;" yields no entries.
  auto finish = [&](size_t end) {
    if (start != std::string::npos) {
      size_t e = end;
      while (e > start && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
      out.push_back({file, startLine, text.substr(start, e - start)});
    }
    start = std::string::npos;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // Checked before a statement can open, so a leading comment does not set startLine and a ";"
    // inside a comment does not split.
    const size_t after = SkipComment(file, text, i, line);
    if (after != i) {
      i = after;
      continue;
    }
    if (c == ';') {
      finish(i);
      ++i;
      continue;
    }
    if (start == std::string::npos) {
      start = i;
      startLine = line;
    }
    if (c == '\'' || c == '"')
      i = SkipQuoted(file, text, i, line);
    else
      ++i;
  }
  finish(text.size());
  return out;
}

std::vector<Statement> ReadStatements(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path, 0, "cannot read the file");
  std::ostringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  // Left in place, the mark would become the start of the first statement's text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return SplitStatements(path, text);
}

std::vector<Token> Tokenize(const Statement& st) {
  std::vector<Token> out;
  const std::string& s = st.text;
  // The text begins at the statement's first token, so counting from its line gives line numbers
  // in the file.
  int line = st.line;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    const size_t after = SkipComment(st.file, s, i, line);
    if (after != i) {
      i = after;
      continue;
    }
    Token t;
    // Recorded before scanning, because a string can span lines and SkipQuoted moves the counter.
    t.line = line;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      t.kind = Token::Word;
      t.text = s.substr(i, j - i);
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      // Signs are not included: "-1.5" gives Punct "-" and then Number "1.5".
      size_t j = i;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
      t.kind = Token::Number;
      t.text = s.substr(i, j - i);
      i = j;
    } else if (c == '\'') {
      const size_t end = SkipQuoted(st.file, s, i, line);
      t.kind = Token::String;
      // For 'it''s', end is 7 and k runs from 1 to 5; the extra step at index 3 skips the second
      // quote, giving it's.
      for (size_t k = i + 1; k + 1 < end; ++k) {
        t.text += s[k];
        if (s[k] == '\'') ++k;  // '' stands for one quote
      }
      i = end;
    } else {
      // One character per token, so "<=" arrives as two.
      t.kind = Token::Punct;
      t.text = std::string(1, c);
      ++i;
    }
    out.push_back(std::move(t));
  }
  // A statement from SplitStatements has at least one real token, so with End the list holds two
  // or more; ReadRows relies on this when it reads t[1].
  Token end;
  end.kind = Token::End;
  end.line = line;
  out.push_back(end);
  return out;
}

}  // namespace qxmkdb
