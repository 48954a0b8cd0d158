/*
 * Keeps the installed report window factory and Word output in function-local statics, so they
 * exist from the first call, whichever file makes it; callers get null or false while they are
 * empty.
 */
#include "system/ReportLink.h"

#include <utility>

#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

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

bool AddCompanyParms(QVariantMap& parms) {
  if (!gSys.DB) return false;
  RecordsetPtr info = gSys.DB->OpenRs(QStringLiteral("Select * From Sys_Info "));
  if (!info) return false;
  for (; !info->Eof(); info->MoveNext()) {
    const QString key = QStringLiteral("l_") + vb::CStr(info->Value(QStringLiteral("Code"))).toLower();
    // The first value wins: codes "Tel" and "TEL" both give "l_tel", and without the check insert
    // would replace the earlier text.
    if (!parms.contains(key)) parms.insert(key, vb::CStr(info->Value(QStringLiteral("Cont"))));
  }
  return true;
}

void SetReportWindowFactory(ReportWindowFactory factory) { RlFactory() = std::move(factory); }

// The first pair of brackets fetches the stored factory, the second runs it.
std::unique_ptr<IReportWindow> NewReportWindow() { return RlFactory() ? RlFactory()() : nullptr; }

void SetPrintWord(PrintWordFn printWord) { RlPrintWord() = std::move(printWord); }

bool HasPrintWord() { return bool(RlPrintWord()); }

bool PrintWord(RecordsetPtr rs, RecordsetPtr rsSub) {
  if (!RlPrintWord()) return false;
  RlPrintWord()(std::move(rs), std::move(rsSub));
  return true;
}

}  // namespace mdlReport
