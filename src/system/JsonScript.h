#pragma once
// A small script language written as JSON: an array of texts and command objects ("alert",
// "input", "switch", "set", "get", "if", "return"; any other member name becomes a placeholder
// "<%NAME(parameters)%>" for the caller to replace). The result is the concatenated text of
// the elements. Variables live as long as the evaluator.
#include <QHash>
#include <QString>

#include "common/JsonValue.h"

class cJSONScript {
 public:
  // Runs a script. A text the JSON reader cannot read without errors shows its error text
  // ("Parser Error") and gives "". An element that is a number or a Boolean, a command whose
  // value is neither an object nor a text, a "switch" without items and a "return" that is
  // not a text raise a VbError to the caller.
  QString Eval(const QString& script);
  // The text of one value; more than 41 nested calls give "ERROR: Nesting level exceeded.".
  QString ExecCommand(const JsonValue& value);

 private:
  QString execMember(const QString& name, const JsonValue& value);

  QHash<QString, QString> variables_;
  int depth_ = 0;
};
