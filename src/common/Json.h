#pragma once
// Module JSON: a lenient JSON reader and a compact writer. The system keeps small grids as JSON
// text (an array with one object per row, keyed by column key, every value a text).
#include <QString>

#include "common/JsonValue.h"

namespace JSON {

// Reads a JSON text into a dictionary or collection. The reader skips comments, blanks and
// parentheses, accepts single quotes, unquoted keys and missing commas, and reports problems as
// lines of ParseErrors() instead of failing: it returns what it has built so far. A text that
// does not start with "{" or "[" gives the empty value and the error text "Invalid JSON".
JsonValue ParseJson(const QString& text);

// The error text of the last ParseJson: one line (ending in CR LF) per problem, or "".
QString ParseErrors();

// The JSON text of a value, without blanks or line breaks. Texts are escaped (quotes,
// backslashes, control characters); member names are written as they stand.
QString ToJsonText(const JsonValue& value);

}  // namespace JSON
