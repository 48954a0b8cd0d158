#include "system/ReportLink.h"

#include <utility>

namespace mdlReport {
namespace {

ReportWindowFactory& RlFactory() {
  static ReportWindowFactory factory;
  return factory;
}

PrintWordFn& RlPrintWord() {
  static PrintWordFn printWord;
  return printWord;
}

}  // namespace

void SetReportWindowFactory(ReportWindowFactory factory) { RlFactory() = std::move(factory); }

std::unique_ptr<IReportWindow> NewReportWindow() { return RlFactory() ? RlFactory()() : nullptr; }

void SetPrintWord(PrintWordFn printWord) { RlPrintWord() = std::move(printWord); }

bool HasPrintWord() { return bool(RlPrintWord()); }

bool PrintWord(RecordsetPtr rs, RecordsetPtr rsSub) {
  if (!RlPrintWord()) return false;
  RlPrintWord()(std::move(rs), std::move(rsSub));
  return true;
}

}  // namespace mdlReport
