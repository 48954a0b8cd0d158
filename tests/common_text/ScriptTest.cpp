// The JSON script evaluator: texts and commands, variables across calls, the modal commands,
// nesting limit, and the scripts that must raise or show a parser error.
#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "system/JsonScript.h"
#include "support/ModalDriver.h"

// Runs scripts through cJSONScript::Eval and checks the text they produce. An array joins the
// texts of its items, an object runs each of its keys as a command, and a key that is no known
// command turns into a <%NAME(values)%> text. Variables belong to the evaluator, so they outlive a
// single Eval. Commands that show a box need their answers prepared in a ModalDriver beforehand.
// Unreadable JSON shows a box and yields nothing, while readable JSON of the wrong shape raises
// VbError.
TEST(JsonScript, ProducesTexts) {
  struct Case {
    const char* script;
    const char* result;
  };
  // Comparisons work on text and ignore case: Abc equals aBC, and 10 is not greater than 9 because
  // "1" sorts before "9". A variable set to empty text counts as missing, so get falls back to its
  // default.
  const Case cases[] = {
      {"['a','b']", "ab"},
      {"[null]", "null"},
      {"[]", ""},
      {"['<%x%>', 'a,b']", "<%x%>a,b"},
      {"[[1, true, null, 'x', 2.50]]", "1truenullx2.5"},
      {"[{'set':{'name':'n','value':'5'}},{'get':{'name':'n'}}]", "5"},
      {"[{'get':{'name':'missing','default':'d'}}]", "d"},
      {"[{'set':{'name':'n','value':''}},{'get':{'name':'n','default':'d'}}]", "d"},
      {"[{'if':{'value1':'Abc','value2':'aBC','type':'EQ','true':'T','false':'F'}}]", "T"},
      {"[{'if':{'value1':'10','value2':'9','type':'gt','true':'T','false':'F'}}]", "F"},
      {"[{'if':{'value1':'b','value2':'a','type':'gte','true':'T','false':'F'}}]", "T"},
      {"[{'if':{'value1':'a','value2':'a','type':'lt','true':'T','false':'F'}}]", "F"},
      {"[{'if':{'value1':'a','value2':'a','type':'ne','true':'T','false':'F'}}]", "F"},
      {"[{'switch':{'case':'B','default':'none','items':[{'case':'a','return':'A!'},"
       "{'case':'b','return':'B!'}]}}]",
       "B!"},
      {"[{'switch':{'case':'z','default':'none','items':[{'case':'a','return':'A!'}]}}]", "none"},
      {"[{'sum':{'x':'1','y':'2'}}]", "<%SUM(1,2)%>"},
      {"[{'Total':'a'}]", "<%TOTAL(a)%>"},
      {"[{'RETURN':'as is'}, {'x':'1','y':'2'}]", "as is<%X(1)%><%Y(2)%>"},
      {"[{'if':{'value1':{'get':{'name':'v'}},'value2':'','type':'eq',"
       "'true':{'return':'empty'},'false':'set'}}]",
       "empty"},
  };
  for (const Case& c : cases) {
    // A new evaluator for each case, because a variable set by one script would still be there for
    // the next.
    cJSONScript script;
    EXPECT_EQ(script.Eval(QString::fromUtf8(c.script)), QString::fromUtf8(c.result)) << c.script;
  }
}

TEST(JsonScript, VariablesLiveAcrossEvalCalls) {
  cJSONScript script;
  EXPECT_EQ(script.Eval(QStringLiteral("[{'set':{'name':'who','value':'Li'}}]")), QString());
  EXPECT_EQ(script.Eval(QStringLiteral("['Hi ',{'get':{'name':'who'}}]")), QStringLiteral("Hi Li"));
  // Unlike the compared values, variable names are case-sensitive: WHO does not find who, so the
  // default is returned.
  EXPECT_EQ(script.Eval(QStringLiteral("[{'get':{'name':'WHO','default':'?'}}]")),
            QStringLiteral("?"));
}

TEST(JsonScript, ModalCommands) {
  ModalDriver modal;
  modal.answerInput(QStringLiteral("Your name?"), QStringLiteral("Wang"));
  modal.answer(QStringLiteral("Hello"), vbOK);
  cJSONScript script;
  // The switch default runs first and always: its input box shows although a case matches.
  const QString out = script.Eval(QStringLiteral(
      "[{'alert':{'message':'Hello','title':'T'}},"
      "{'switch':{'default':{'input':{'prompt':'Your name?','title':'Ask','default':'x'}},"
      "'case':'a','items':[{'case':'A','return':'matched'}]}}]"));
  EXPECT_EQ(out, QStringLiteral("matched"));
  // Boxes are listed in the order shown, alert first, although the input's answer was prepared
  // first. The typed "Wang" appears nowhere in the result, since the matching case replaces the
  // default.
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].title, QStringLiteral("T"));
  EXPECT_EQ(modal.shown()[0].icon, vbInformation);
  EXPECT_EQ(modal.shown()[1].title, QStringLiteral("Ask"));
  EXPECT_EQ(modal.shown()[1].defaultText, QStringLiteral("x"));

  modal.answerInput(QStringLiteral("Again?"), QStringLiteral("typed"));
  EXPECT_EQ(script.Eval(QStringLiteral("[{'input':{'prompt':'Again?'}}, '!']")),
            QStringLiteral("typed!"));
}

TEST(JsonScript, ParserErrorShowsAndGivesNothing) {
  ModalDriver modal;
  modal.answer(QStringLiteral("Type mismatch: ]\r\n"), vbOK);
  modal.answer(QStringLiteral("Invalid JSON"), vbOK);
  cJSONScript script;
  // The reader can still build a partial list from such a text, but none of it is run: the leading
  // 'a' must not appear in the result.
  EXPECT_EQ(script.Eval(QStringLiteral("['a',]")), QString());
  EXPECT_EQ(script.Eval(QStringLiteral("text")), QString());
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].title, QStringLiteral("Parser Error"));
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}

TEST(JsonScript, NestingLimit) {
  // 45 nested arrays around a text: the calls beyond 41 give the error text in its place.
  QString deep = QString(45, u'[') + QStringLiteral("'x'") + QString(45, u']');
  cJSONScript script;
  // The error text replaces only the part that is too deep. The outer array carries on with its
  // next item, so "after" still follows.
  EXPECT_EQ(script.Eval(QStringLiteral("[") + deep + QStringLiteral(", 'after']")),
            QStringLiteral("ERROR: Nesting level exceeded.after"));
  QString ok = QString(40, u'[') + QStringLiteral("'x'") + QString(40, u']');
  EXPECT_EQ(script.Eval(ok), QStringLiteral("x"));
}

TEST(JsonScript, ScriptsThatRaise) {
  // Numbers and booleans raise directly in the script's own array, though an array nested inside
  // it accepts them as text. The others give a command the wrong shape, such as an alert without
  // its object.
  const char* scripts[] = {
      "[1]",
      "[true]",
      "[{'alert':5}]",
      "[{'x':null}]",
      "[{'switch':{'case':'a'}}]",
      "[{'return':{'a':'b'}}]",
      "[{'switch':{'case':'a','items':['a']}}]",
  };
  // One evaluator serves all the scripts on purpose: nesting levels left over from a raise would
  // add up and push the 40 arrays at the end past the limit.
  cJSONScript script;
  for (const char* s : scripts) {
    EXPECT_THROW(script.Eval(QString::fromLatin1(s)), VbError) << s;
  }
  // The evaluator is usable again afterwards: the nesting count went back to 0.
  EXPECT_EQ(script.Eval(QString(40, u'[') + QStringLiteral("'x'") + QString(40, u']')),
            QStringLiteral("x"));
}
