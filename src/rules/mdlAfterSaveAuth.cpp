// After-save rules of a contract's approval, review, change, archive and document summaries.
// Each reads the contract's child rows and writes the summary into the contract (HTB); a
// contract without such rows keeps the summary it had.
#include <QStringList>

#include "rules/mdlAfterSave.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave {

// The approval state of the latest approval row.
bool Rule_OA_AUTH(AfterSaveRun& r) {
  return CopyLatest(r, QStringLiteral("oa_auth"), QStringLiteral("AuthDate"), QStringLiteral("HTB"),
                    {{"AuthResult", "AuthResult"}, {"FlowState", "FlowState"}, {"FlowCurStep", "FlowCurStep"}});
}

// The seven reviewers, "|" between them, an empty name as an empty entry.
bool Rule_HT_SCS(AfterSaveRun& r) {
  if (!r.CheckName(r.Table())) return false;
  RecordsetPtr rs = r.Open(QStringLiteral("Select Top 1 * From ") + r.Table() + QStringLiteral(" Where ObjID=") +
                           QString::number(r.ObjID()) + QLatin1Char(' '));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  QStringList names;
  for (int i = 1; i <= 7; ++i) names << RsText(rs.get(), QStringLiteral("EmpMan") + QString::number(i));
  return r.Exec(QStringLiteral("Update HTB Set AuthManList=") + SqlStr(names.join(QLatin1Char('|'))) +
                WhereID(r.ObjID()));
}

// The date of the latest change.
bool Rule_HT_CBG(AfterSaveRun& r) {
  return CopyLatest(r, r.Table(), QStringLiteral("BGDate"), QStringLiteral("HTB"), {{"BGDate", "BGDate"}});
}

// The code and date of the latest archiving.
bool Rule_HT_GD(AfterSaveRun& r) {
  return CopyLatest(r, r.Table(), QStringLiteral("GDDate"), QStringLiteral("HTB"),
                    {{"GDCode", "GDCode"}, {"GDDate", "GDDate"}});
}

// The document codes in code order, "," between them.
bool Rule_HT_ZLZW(AfterSaveRun& r) {
  if (!r.CheckName(r.Table())) return false;
  RecordsetPtr rs = r.Open(QStringLiteral("Select * From ") + r.Table() + QStringLiteral(" Where ObjID=") +
                           QString::number(r.ObjID()) + QStringLiteral(" Order  By ZLCode"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << RsText(rs.get(), QStringLiteral("ZLCode"));
  return r.Exec(QStringLiteral("Update HTB Set ZLList=") + SqlStr(codes.join(QLatin1Char(','))) + WhereID(r.ObjID()));
}

// Equipment documents of a contract are kept as they are; nothing depends on them.
bool Rule_HT_SBZL(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave
