/*
 * Runs callables through the error trap and checks what comes out: the returned bool, and the
 * records that reach the installed sink. Records are captured in a vector by a guard object, so a
 * test reads their fields after the trap has returned. The sink is state shared by the whole
 * program, so a test that replaces it has to put the former one back before it ends. Within a
 * trap, ResumeNext decides which errors are swallowed on the spot and which travel on to the trap.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/ErrorTrap.h"

namespace {

// Installs a capturing sink for one test and restores the previous one afterwards.
class CapturedErrors {
 public:
  CapturedErrors() {
    // The lambda holds this, so the object must stay at one address while its sink is installed.
    // SetErrorSink hands back the sink it replaces, and the destructor needs that value.
    previous_ = SetErrorSink([this](const ErrorRecord& r) { records.push_back(r); });
  }
  ~CapturedErrors() { SetErrorSink(previous_); }
  std::vector<ErrorRecord> records;

 private:
  ErrorSink previous_;
};

}  // namespace

TEST(ErrorTrap, ReportsOneRecordAndReturnsFalse) {
  CapturedErrors log;
  bool after = false;
  EXPECT_FALSE(ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("LoadList"), [&] {
    RaiseError(3265, QStringLiteral("Item not found"), QStringLiteral("Recordset"));
    after = true;
  }, QStringLiteral("SELECT * FROM t")));
  EXPECT_FALSE(after);
  ASSERT_EQ(log.records.size(), 1u);
  const ErrorRecord& r = log.records[0];
  EXPECT_EQ(r.source, QStringLiteral("frmMain"));
  EXPECT_EQ(r.procedure, QStringLiteral("LoadList"));
  EXPECT_EQ(r.context, QStringLiteral("SELECT * FROM t"));
  EXPECT_EQ(r.number, 3265);
  EXPECT_EQ(r.description, QStringLiteral("Item not found"));

  int runs = 0;
  // A callable that ends normally gives true and adds no record, so the count below is still 1
  // from the first call.
  EXPECT_TRUE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.records.size(), 1u);
}

TEST(ErrorTrap, CatchesEveryKindOfException) {
  CapturedErrors log;
  EXPECT_FALSE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [] { throw std::runtime_error("boom"); }));
  EXPECT_FALSE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [] { std::vector<int>().at(3); }));
  // An int carries no message, so only its number is checked: 51 for an unknown type, against 5
  // for runtime_error and 9 for the out_of_range thrown by at(3).
  EXPECT_FALSE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [] { throw 42; }));
  ASSERT_EQ(log.records.size(), 3u);
  EXPECT_EQ(log.records[0].number, 5);
  EXPECT_EQ(log.records[0].description, QStringLiteral("boom"));
  EXPECT_EQ(log.records[1].number, 9);
  EXPECT_EQ(log.records[2].number, 51);
}

TEST(ErrorTrap, ResumeNextSkipsOnlyTheListedNumbers) {
  CapturedErrors log;
  std::vector<int> steps;
  EXPECT_FALSE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [&] {
    // 381 is in the list, so the error ends here with false and step 1 still runs.
    EXPECT_FALSE(ResumeNext(SkipErrors{3265, 381}, [] { RaiseError(381, QStringLiteral("bad index")); }));
    steps.push_back(1);
    EXPECT_TRUE(ResumeNext(SkipErrors{3265}, [&] { steps.push_back(2); }));
    // Without a list nothing is let through, not even a standard exception.
    EXPECT_FALSE(ResumeNext([] { throw std::runtime_error("anything"); }));
    steps.push_back(3);
    // 13 is not listed, so the exception leaves ResumeNext, skips step 4 and becomes the only
    // record of the outer trap.
    ResumeNext(SkipErrors{3265, 381}, [] { RaiseError(13, QStringLiteral("Type mismatch")); });
    steps.push_back(4);  // not reached: error 13 goes to the trap
  }));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].number, 13);

  try {
    RaiseError(3265, QStringLiteral("x"));
  } catch (const VbError& e) {
    EXPECT_TRUE(IsErr(e, {381, 3265}));
    EXPECT_FALSE(IsErr(e, {381}));
  }
}

TEST(ErrorTrap, LogTrappedErrorAndAFailingSink) {
  {
    // The inner scope ends the capture first, so the sink saved below is the one from before the
    // test.
    CapturedErrors log;
    LogTrappedError(QStringLiteral("mdlData"), QStringLiteral("OpenDb"), QStringLiteral("a.sys"), -1,
                    QStringLiteral("cannot open"));
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].context, QStringLiteral("a.sys"));
    EXPECT_EQ(log.records[0].number, -1);
  }
  // A sink that throws must not let the exception out of the trap.
  const ErrorSink previous = SetErrorSink([](const ErrorRecord&) { throw std::runtime_error("sink"); });
  EXPECT_NO_THROW(EXPECT_FALSE(ErrorTrap(QStringLiteral("m"), QStringLiteral("p"), [] { RaiseError(5, QStringLiteral("x")); })));
  SetErrorSink(previous);
}
