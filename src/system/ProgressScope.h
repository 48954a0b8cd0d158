#pragma once
// The main window's progress display for one long piece of work: on with its caption when
// made, off when it goes (also on an early return or an error). The percent is worked out here
// with one rounding rule, and sent to the display only when it moves.
//
//   ProgressScope p(QStringLiteral("开始加载数据"), rowCount);
//   for (...) { ...; p.Step(); }
#include <QString>

class ProgressScope {
 public:
  // `show` false makes a silent scope (a loader that shows progress only sometimes).
  explicit ProgressScope(const QString& caption, qint64 total = 0, bool show = true);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void SetTotal(qint64 total);
  qint64 Total() const { return total_; }
  qint64 Pos() const { return pos_; }
  // Advances by n steps, or to a position.
  void Step(qint64 n = 1);
  void SetPos(qint64 pos);
  // A new caption for the next stage; the percent starts again at 0.
  void Restart(const QString& caption, qint64 total);

  int Percent() const { return PercentOf(pos_, total_); }
  // done/total as a whole percent from 0 to 100, halves rounded up; 0 when total is not positive.
  static int PercentOf(qint64 done, qint64 total);

 private:
  void report();

  bool show_ = true;
  bool on_ = false;
  qint64 total_ = 0;
  qint64 pos_ = 0;
  int shown_ = -1;
};
