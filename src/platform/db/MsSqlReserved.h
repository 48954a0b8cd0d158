#pragma once
// Words that PostgreSQL reserves for itself (its "reserved" and "reserved, can be function or
// type" key words): a table or column of one of these names must be written in double quotes.
// Kept free of Qt so that the schema generator (tools/qxmkdb) shares the one list.
#include <algorithm>
#include <iterator>
#include <string_view>

namespace mssql_reserved {

// Sorted, lower case.
inline constexpr std::string_view kPgReservedWords[] = {
    "all",          "analyse",      "analyze",           "and",
    "any",          "array",        "as",                "asc",
    "asymmetric",   "authorization", "binary",           "both",
    "case",         "cast",         "check",             "collate",
    "collation",    "column",       "concurrently",      "constraint",
    "create",       "cross",        "current_catalog",   "current_date",
    "current_role", "current_schema", "current_time",    "current_timestamp",
    "current_user", "default",      "deferrable",        "desc",
    "distinct",     "do",           "else",              "end",
    "except",       "false",        "fetch",             "for",
    "foreign",      "freeze",       "from",              "full",
    "grant",        "group",        "having",            "ilike",
    "in",           "initially",    "inner",             "intersect",
    "into",         "is",           "isnull",            "join",
    "lateral",      "leading",      "left",              "like",
    "limit",        "localtime",    "localtimestamp",    "natural",
    "not",          "notnull",      "null",              "offset",
    "on",           "only",         "or",                "order",
    "outer",        "overlaps",     "placing",           "primary",
    "references",   "returning",    "right",             "select",
    "session_user", "similar",      "some",              "symmetric",
    "table",        "tablesample",  "then",              "to",
    "trailing",     "true",         "union",             "unique",
    "user",         "using",        "variadic",          "verbose",
    "when",         "where",        "window",            "with",
};

// `lower` must already be in lower case.
inline bool IsPgReservedWord(std::string_view lower) {
  return std::binary_search(std::begin(kPgReservedWords), std::end(kPgReservedWords), lower);
}

// True when the name can stand unquoted in PostgreSQL and means itself folded to lower case:
// a letter (any script) or '_' first, then letters, digits, '_' or '$'; not a reserved word.
// `name` is UTF-8; bytes from 0x80 up count as letters, as PostgreSQL counts them.
inline bool IsPlainPgName(std::string_view name) {
  if (name.empty()) return false;
  std::string lower;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
    const bool digit = c >= '0' && c <= '9';
    if (i == 0 ? !letter : !(letter || digit || c == '$')) return false;
    lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  }
  return !IsPgReservedWord(lower);
}

// The name as our PostgreSQL databases spell it: plain names unquoted (they fold to lower
// case), any other name in double quotes with its ASCII letters lowered, so that both forms
// address the same object. UTF-8 in and out.
inline std::string PgIdentUtf8(std::string_view name) {
  if (IsPlainPgName(name)) return std::string(name);
  std::string out = "\"";
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') ch = static_cast<char>(c - 'A' + 'a');
    out += ch;
    if (ch == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace mssql_reserved
