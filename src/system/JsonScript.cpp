/*
 * Evaluates a script by mutual recursion: Eval parses the text and hands containers to
 * ExecCommand, which passes each member of an object to execMember, which in turn evaluates the
 * command's fields through ExecCommand. Commands can therefore be nested in any field evaluated
 * this way. The recursion shares variables_ and depth_, and variables_ also survives from one Eval
 * to the next, so the order in which fields are evaluated can change the result.
 */
#include "system/JsonScript.h"

#include "common/ErrorTrap.h"
#include "common/Json.h"
#include "common/Vb.h"
#include "common/cStringBuilder.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Tested before the count is raised, so depths 0 to 40 pass and the 42nd nested call gets the
// error text.
constexpr int kScriptMaxDepth = 40;

[[noreturn]] void scriptTypeMismatch() {
  RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("cJSONScript"));
}

[[noreturn]] void scriptObjectRequired() {
  RaiseError(VbErr::ObjectRequired, QStringLiteral("Object required"),
             QStringLiteral("cJSONScript"));
}

// A scalar's text as a parameter or case label; containers cannot be texts.
QString scriptScalarText(const JsonValue& v) {
  if (v.isNull())
    RaiseError(VbErr::InvalidUseOfNull, QStringLiteral("Invalid use of Null"),
               QStringLiteral("cJSONScript"));
  if (v.isObject() || v.kind() == JsonValue::Kind::Array) scriptTypeMismatch();
  return v.toString();
}

// A command's fields: the members of its object value; a text value has none.
JsonValue scriptField(const JsonValue& commandValue, const QString& field) {
  return commandValue.isDict() ? commandValue.dict()->Item(field) : JsonValue();
}

// Lowers the count on an exception too; otherwise a command that raises an error would leave
// depth_ too high for the evaluator's next script.
struct ScriptDepthGuard {
  explicit ScriptDepthGuard(int& d) : depth(d) { ++depth; }
  ~ScriptDepthGuard() { --depth; }
  int& depth;
};

}  // namespace

QString cJSONScript::Eval(const QString& script) {
  const JsonValue top = JSON::ParseJson(script);
  const QString errors = JSON::ParseErrors();
  if (!errors.isEmpty() || !top.isObject()) {
    MsgBox(errors, vbExclamation, QStringLiteral("Parser Error"));
    return QString();
  }
  if (top.isDict()) return ExecCommand(top);  // a single command object

  cStringBuilder sb;
  for (const JsonValue& element : *top.list()) {
    switch (element.kind()) {
      case JsonValue::Kind::Null:
        sb.Append(QStringLiteral("null"));
        break;
      case JsonValue::Kind::Date:
      case JsonValue::Kind::Text:
        sb.Append(element.toString());
        break;
      case JsonValue::Kind::Dict:
      case JsonValue::Kind::List:
        sb.Append(ExecCommand(element));
        break;
      // Stricter than ExecCommand, which accepts numbers and Booleans: [true] raises the error
      // here, while [[true]] gives "true".
      default:
        scriptTypeMismatch();
    }
  }
  return sb.toString();
}

QString cJSONScript::ExecCommand(const JsonValue& value) {
  if (depth_ > kScriptMaxDepth) return QStringLiteral("ERROR: Nesting level exceeded.");
  ScriptDepthGuard guard(depth_);

  switch (value.kind()) {
    case JsonValue::Kind::Null:
      return QStringLiteral("null");
    case JsonValue::Kind::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Date:
    case JsonValue::Kind::Text:
      return value.toString();
    case JsonValue::Kind::List: {
      cStringBuilder sb;
      for (const JsonValue& e : *value.list()) sb.Append(ExecCommand(e));
      return sb.toString();
    }
    case JsonValue::Kind::Dict: {
      cStringBuilder sb;
      for (const auto& [name, member] : *value.dict()) sb.Append(execMember(name, member));
      return sb.toString();
    }
    case JsonValue::Kind::Array:
      return QString();
    default:  // numbers and the empty value
      // A decimal comma becomes a point, so 1.5 gives the same text under either notation.
      return value.toString().replace(u',', u'.');
  }
}

QString cJSONScript::execMember(const QString& name, const JsonValue& value) {
  if (!value.isDict() && !value.isText()) scriptTypeMismatch();
  const QString command = name.toLower();
  // field gives the raw value, evalField its evaluated text. Nothing is evaluated until the lambda
  // is called, so a branch not taken shows no dialog and sets no variable.
  auto field = [&](const char* f) { return scriptField(value, QString::fromLatin1(f)); };
  auto evalField = [&](const char* f) { return ExecCommand(field(f)); };

  if (command == QLatin1String("alert")) {
    const QString message = evalField("message");
    const QString title = evalField("title");
    MsgBox(message, vbInformation, title);
    return QString();
  }
  if (command == QLatin1String("input")) {
    const QString prompt = evalField("prompt");
    const QString title = evalField("title");
    const QString deflt = evalField("default");
    return InputBox(prompt, title, deflt);
  }
  if (command == QLatin1String("switch")) {
    // The default runs first and always, even when a case matches.
    const QString deflt = evalField("default");
    const QString selected = evalField("case").toLower();
    const JsonValue items = field("items");
    if (!items.isList()) scriptObjectRequired();
    // The first matching item wins, compared without regard to case; the "return" of the other
    // items is not evaluated.
    for (const JsonValue& item : *items.list()) {
      if (!item.isDict()) scriptObjectRequired();
      if (scriptScalarText(item.dict()->Item(QStringLiteral("case"))).toLower() == selected)
        return ExecCommand(item.dict()->Item(QStringLiteral("return")));
    }
    return deflt;
  }
  if (command == QLatin1String("set")) {
    const QString varName = scriptScalarText(field("name"));
    // The evaluated text is stored, so a later "get" doesn't run the commands again. Names are
    // case-sensitive, and setting a name twice replaces its value.
    variables_.insert(varName, evalField("value"));
    return QString();
  }
  if (command == QLatin1String("get")) {
    const QString varName = scriptScalarText(field("name"));
    const auto it = variables_.constFind(varName);
    const QString text = ExecCommand(it == variables_.cend() ? JsonValue() : JsonValue(*it));
    // A variable set to an empty text gives the default as well, not only one that was never set.
    return text.isEmpty() ? evalField("default") : text;
  }
  if (command == QLatin1String("if")) {
    const QString v1 = evalField("value1");
    const QString v2 = evalField("value2");
    const QString type = field("type").toString().toLower();  // anything else: not true
    bool holds = false;
    // Only "eq" ignores case. The others compare texts character by character, not as numbers:
    // "10" is "lt" than "9" because '1' sorts before '9'.
    if (type == QLatin1String("eq"))
      holds = v1.compare(v2, Qt::CaseInsensitive) == 0;
    else if (type == QLatin1String("gt"))
      holds = v1.compare(v2) > 0;
    else if (type == QLatin1String("lt"))
      holds = v1.compare(v2) < 0;
    else if (type == QLatin1String("gte"))
      holds = v1.compare(v2) >= 0;
    else if (type == QLatin1String("lte"))
      holds = v1.compare(v2) <= 0;
    return evalField(holds ? "true" : "false");
  }
  if (command == QLatin1String("return")) {
    if (!value.isText()) scriptTypeMismatch();
    return value.toString();
  }

  // Anything else is a placeholder for the caller to fill.
  QString params;
  // Parameters are taken as they stand, without running commands in them, and an object's keys are
  // dropped: "foo" with {"a":"x","b":"y"} gives <%FOO(x,y)%>. A null or nested container among
  // them raises an error.
  if (value.isText()) {
    params = value.toString();
  } else {
    QStringList parts;
    for (const auto& [key, v] : *value.dict()) parts << scriptScalarText(v);
    params = parts.join(u',');
  }
  return QStringLiteral("<%") + name.toUpper() + u'(' + params + QStringLiteral(")%>");
}
