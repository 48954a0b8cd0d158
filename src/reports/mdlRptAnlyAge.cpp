// Receivable and payable ageing, contract plans by period and by month.
#include "reports/mdlRptAnlyAge.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVector>
#include <array>
#include <optional>

#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "system/mdlDbUtil.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/PartnerBills.h"
#include "system/SysGlobals.h"

namespace mdlRpt {

namespace {

const QString kPlanProgress = QStringLiteral("正在分析合同应收付款");

// A date of the window as a literal of the statement's dialect: "#...#" in the file's, "'...'"
// on the server; the text always "yyyy-MM-dd HH:mm:ss", as the data file keeps dates.
QString PlanLiteral(AnlyRun& run, const QDateTime& d) {
  const QString body = d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return run.dbType() == 1 ? QLatin1Char('\'') + body + QLatin1Char('\'') : QLatin1Char('#') + body + QLatin1Char('#');
}

// The window's date text read; fails the run when it is no date.
std::optional<QDateTime> PlanDate(AnlyRun& run, const QString& text) {
  bool ok = false;
  const QDateTime d = vb::CDate(text, &ok);
  if (!ok || !d.isValid()) {
    run.Fail(QStringLiteral("日期无效：") + text);
    return std::nullopt;
  }
  return d;
}

// "Where " and the condition, or nothing: a condition that begins with "and" follows "1=1".
QString PlanWhere(const QString& condition) {
  if (condition.trimmed().isEmpty()) return QStringLiteral(" ");
  return QStringLiteral(" Where 1=1 ") + JoinCondition(condition);
}

// The condition as the head of a WHERE clause, always ending in a conjunction that the next
// term completes.
QString PlanHead(const QString& condition) {
  return QStringLiteral("1=1 ") + JoinCondition(condition) + QStringLiteral(" And ");
}

// A statement with bound values, failing the run (logged) when the engine refuses it.
bool PlanBound(AnlyRun& run, const QString& sql, const QVariantList& values) {
  if (run.failed()) return false;
  if (run.db().ExecuteBound(sql, values)) return true;
  return run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
}

}  // namespace

// ---- receivable and payable ageing --------------------------------------------------------

int AgeBucket(qint64 age) {
  // Upper bounds, inclusive: an age on a border belongs to the younger bucket. Days3 takes
  // the age of 40 days alone.
  static constexpr qint64 kUpTo[] = {30, 39, 40, 90, 180, 270, 365, 731};
  for (int i = 0; i < 8; ++i)
    if (age <= kUpTo[i]) return i + 1;
  return 9;
}

bool AnlySFB(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlySFB"), QStringLiteral("正在进行应收帐应付帐分析"));
  const bool vendors = a.gridType == 82 || a.gridType == 192;
  const QString side = vendors ? QStringLiteral("Vender") : QStringLiteral("Customer");
  const QString w = run.WorkTable(QStringLiteral("Anly_SFB"));
  if (w.isEmpty()) return false;

  // Voided bills owe nothing. A bill with the partner's code counts under his present name, so
  // that a partner renamed since stays one partner.
  const QString partner = mdlPartner::PresentName(vendors ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer"),
                                                  side, QStringLiteral("JXC_IOCK."));
  const RecordsetPtr rs = run.Open(
      QStringLiteral("SELECT Code, ") + partner +
      QStringLiteral(" AS Partner, BillDate, SFKTimeLimit, (TotalPrice-YSFMoney) as WSFMoney From JXC_IOCK Where "
                     "OrderType In(") +
      (vendors ? QStringLiteral("31") : QStringLiteral("41")) + QStringLiteral(") And FlagE > -1 Order BY ") + partner +
      QStringLiteral(", BillDate, Code"));
  if (!rs) return false;

  struct PartnerAges {
    QString name;
    std::array<std::optional<double>, 9> days;
  };
  QVector<PartnerAges> partners;
  QHash<QString, int> rowOf;  // names compare without case in the data file, so here too
  const QDate today = mdlSystem::DateRangeNow().date();
  for (; !rs->Eof(); rs->MoveNext()) {
    bool ok = false;
    const QDateTime billDate = vb::CDate(rs->Value(QStringLiteral("BillDate")), &ok);
    if (!ok || !billDate.isValid())
      return run.Fail(QStringLiteral("单据[%1]没有单据日期，不能计算帐龄").arg(vb::CStr(rs->Value(QStringLiteral("Code")))));
    const QVariant term = rs->Value(QStringLiteral("SFKTimeLimit"));
    const QDate due = billDate.date().addDays(term.isNull() ? 0 : qint64(vb::Val(term)));
    const int bucket = AgeBucket(due.daysTo(today));
    const QString name = vb::CStr(rs->Value(QStringLiteral("Partner")));
    const QString key = name.toCaseFolded();
    auto it = rowOf.constFind(key);
    if (it == rowOf.constEnd()) {
      it = rowOf.insert(key, int(partners.size()));
      partners.append({name, {}});
    }
    const QVariant open = rs->Value(QStringLiteral("WSFMoney"));
    std::optional<double>& cell = partners[*it].days[size_t(bucket - 1)];
    cell = cell.value_or(0.0) + (open.isNull() ? 0.0 : vb::Val(open));
  }

  // The work table holds what the grid shows, so that printing and export read the same rows.
  QStringList marks;
  for (int i = 0; i < 11; ++i) marks << QStringLiteral("?");
  const QString insert = QStringLiteral("INSERT INTO %1 (OrderNo, %2, Days1, Days2, Days3, Days4, Days5, Days6, Days7, "
                                        "Days8, Days9) VALUES (%3)")
                             .arg(w, side, marks.join(QLatin1Char(',')));
  for (int i = 0; i < partners.size(); ++i) {
    QVariantList values{i + 1, partners[i].name};
    for (const std::optional<double>& d : partners[i].days) values << (d ? QVariant(*d) : QVariant());
    if (!PlanBound(run, insert, values)) return false;
  }
  return run.Finish(QStringLiteral("Select * From ") + w + QStringLiteral(" Order By OrderNo"), false, false);
}

// ---- contract plans by period ---------------------------------------------------------------

bool AnlyHTSFByPeriod(AnlyArgs& a) {
  AnlyRun run(a, QStringLiteral("AnlyHTSFByPeriod"), kPlanProgress);
  const std::optional<QDateTime> begin = PlanDate(run, a.beginDate);
  const std::optional<QDateTime> end = begin ? PlanDate(run, a.endDate) : std::nullopt;
  if (!begin || !end) return false;
  const QString b = PlanLiteral(run, *begin), e = PlanLiteral(run, *end);
  const QString days = run.dbType() == 1 ? QStringLiteral("DATEDIFF(day,") : QStringLiteral("DATEDIFF('d',");

  // The contract rows' range columns are written and listed in one transaction: a failure
  // leaves the rows as they were, and another user's run never lists half of this one.
  TransScope scope(run.db());
  if (!scope.Active()) return run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
  const QStringList steps = {
      QStringLiteral("Update HTB Set QJBeginDate=BeginDate ,QJEndDate=EndDate"),
      QStringLiteral("Update HTB Set QJBeginDate=") + b + QStringLiteral(" Where BeginDate<") + b,
      QStringLiteral("Update HTB Set QJEndDate=") + e + QStringLiteral(" Where EndDate>") + e,
      QStringLiteral("Update HTB Set Amount = ") + days + QStringLiteral("QJBeginDate,QJEndDate)  "),
      QStringLiteral("Update HTB Set CusVal1=Amount*Price"),
      QStringLiteral("Update HTB Set CusVal2 = ") + days + QStringLiteral("BeginDate,QJEndDate)  "),
      // The accrued money has a column of its own: SumYSFMoney is what was received or paid.
      QStringLiteral("Update HTB Set LJYSFMoney=CusVal2*Price"),
  };
  for (const QString& s : steps)
    if (!run.Exec(s)) return false;
  const QString sql = QStringLiteral("Select * From v_HTB") + PlanWhere(a.condition) +
                      mdlGridEx::BuildGridOrderBy(a.gridType, true, QString());
  if (!run.Finish(sql, a.showXJ != 0, a.showZJ != 0)) return false;
  if (!scope.Commit()) return run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
  return true;
}

// ---- contract plans by month ----------------------------------------------------------------

namespace {

struct PlanKind {
  QString group;     // the grouping fields
  QString key;       // the row key expression (NameX)
  bool perContract;  // one row per contract (4140)
  bool captions;     // the month columns are captioned with the range's months
  bool areaPrices;
  bool categoryPrices;
  bool needsProject;
};

// Texts joined with Nulls read as empty, so that a grouping with an empty field still has a key.
QString PlanKey(const QStringList& fields) {
  QStringList parts;
  for (const QString& f : fields) parts << QStringLiteral("COALESCE(%1,'')").arg(f);
  return parts.join(QStringLiteral("||")) + QStringLiteral("  As NameX");
}

std::optional<PlanKind> PlanKindOf(qint32 gridType) {
  const QStringList fourFields = {QStringLiteral("XMName"), QStringLiteral("GCLBCode"), QStringLiteral("GCLB"),
                                  QStringLiteral("Vender")};
  const QString four = fourFields.join(QLatin1Char(','));
  const QString project = QStringLiteral("XMName");
  switch (gridType) {
    case 4140: return PlanKind{QStringLiteral("Code"), PlanKey({QStringLiteral("Code")}), true, true, false, false, false};
    case 4141: return PlanKind{four, PlanKey(fourFields), false, false, true, false, true};
    case 4142: return PlanKind{project, PlanKey({project}), false, false, true, false, false};
    case 4143: return PlanKind{project, PlanKey({project}), false, false, true, true, false};
    case 4144:
      return PlanKind{QStringLiteral("XMName,Vender"), PlanKey({project, QStringLiteral("Vender")}), false, true, false,
                      false, false};
    case 4145: return PlanKind{four, PlanKey(fourFields), false, false, true, false, true};
    case 4146: return PlanKind{project, PlanKey({project}), false, false, true, false, false};
    default: return std::nullopt;
  }
}

// Runs the grouped query and writes each row's figure into the work row of its key.
bool PlanSetByKey(AnlyRun& run, const QString& w, const QString& query,
                  const std::function<QString(Recordset&)>& columnOf, const QString& valueField) {
  const RecordsetPtr rs = run.Open(query);
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString column = columnOf(*rs);
    if (column.isEmpty()) continue;
    const QVariant v = rs->Value(valueField);
    if (!PlanBound(run, QStringLiteral("Update %1 Set %2 = ? Where NameX = ?").arg(w, column),
                   {v.isNull() ? 0.0 : vb::Val(v), vb::CStr(rs->Value(QStringLiteral("NameX")))}))
      return false;
  }
  return true;
}

// The month columns shown for the range's months, captioned with year and month.
void PlanMonthCaptions(FlexGrid* g, int year, int month, int months) {
  if (!g) return;
  for (int k = 1; k <= 12; ++k) {
    const int c = g->ColIndex(QStringLiteral("YSFM") + QString::number(k));
    if (c > 0) g->SetColHidden(c, true);
  }
  for (int k = 1; k <= months && k <= 12; ++k) {
    const int c = g->ColIndex(QStringLiteral("YSFM") + QString::number(k));
    if (c <= 0) continue;
    const QString caption = QStringLiteral("付款计划\n%1年%2月").arg(year).arg(month + k - 1);
    for (int r = 0; r < 2 && r < g->FixedRows(); ++r) g->SetTextMatrix(r, c, caption);
    g->SetColHidden(c, false);
  }
}

// What keeps the user's choices from a run, for the user (not an error of the program); empty
// when they can be run.
QString PlanRefusal(const AnlyArgs& a, const PlanKind& kind) {
  if (kind.needsProject && a.projectName.trimmed().isEmpty()) return QStringLiteral("还未选定项目，请先选择项目!");
  bool okBegin = false, okEnd = false;
  const QDateTime begin = vb::CDate(a.beginDate, &okBegin), end = vb::CDate(a.endDate, &okEnd);
  if (!okBegin || !okEnd || !begin.isValid() || !end.isValid()) return {};  // said by the run
  // The months are the columns of one calendar year: a range over a year end would put two
  // years' months into one column.
  if (begin.date().year() != end.date().year()) return QStringLiteral("统计的起止日期必须在同一年内，请重新选择日期范围！");
  if (end < begin) return QStringLiteral("结束日期不能早于开始日期！");
  return {};
}

}  // namespace

bool AnlyHTSFByMonth(AnlyArgs& a) {
  const std::optional<PlanKind> kind = PlanKindOf(a.gridType);
  if (kind) {
    const QString refusal = PlanRefusal(a, *kind);
    if (!refusal.isEmpty()) {
      a.message = refusal;
      return false;
    }
  }
  AnlyRun run(a, QStringLiteral("AnlyHTSFByMonth"), kPlanProgress);
  if (!kind) return run.Fail(QStringLiteral("不是合同收付款分析项目：%1").arg(a.gridType));
  const QString projectName = a.projectName.trimmed();
  const std::optional<QDateTime> begin = PlanDate(run, a.beginDate);
  const std::optional<QDateTime> end = begin ? PlanDate(run, a.endDate) : std::nullopt;
  if (!begin || !end) return false;
  const int year = begin->date().year();
  const int month = begin->date().month();
  const int months = end->date().month() - month + 1;
  const QDate firstDay(year, month, 1);
  const QDate nextMonth = firstDay.addMonths(1);
  auto at = [&](const QDate& d) { return PlanLiteral(run, QDateTime(d, QTime(0, 0))); };

  if (a.gridType == 4141 && a.extra) {
    // The project's figures for the print.
    const RecordsetPtr p = run.Open(QStringLiteral("Select * From HT_XMB Where Name=") + SqlStr(projectName));
    if (!p) return false;
    if (!p->Eof())
      for (int i = 0; i < p->FieldCount(); ++i) a.extra->insert(p->Fields(i)->Name(), p->Value(i));
  }

  // The view of the per-contract listing reads the work table: it goes first.
  const QString view = QStringLiteral("v_") + mdlSystem::WorkTableName(QStringLiteral("HT_SFJHEx"), QString());
  run.db().Execute(QStringLiteral("Drop View If Exists ") + view);
  const QString w = run.WorkTable(QStringLiteral("HT_SFJHEx"));
  if (w.isEmpty()) return false;
  const QString head = PlanHead(a.condition);
  const QString K = kind->key, G = kind->group;

  PlanMonthCaptions(kind->captions ? a.grid : nullptr, year, month, months);

  if (kind->perContract) {
    if (!run.Exec(QStringLiteral(" Insert   Into   ") + w +
                  QStringLiteral("   (NameX,ID,ObjID,XMName,GCLBCode,GCLB,Vender,TotalPrice,BZRate,AuthMoney,AuthDiffMoney,"
                                 "SumWSFMoney,SumYSFMoney,SumCont)  Select ") +
                  K + QStringLiteral(" ,ID,ID,XMName,GCLBCode,GCLB,Vender,TotalPrice,BZRate,AuthMoney,AuthDiffMoney,"
                                     "SumWSFMoney,SumYSFMoney,SumCont From  HTB    Where ") +
                  head + QStringLiteral("  1=1")))
      return false;
  } else {
    // Contracts without a project belong to no grouping.
    if (!run.Exec(QStringLiteral(" Insert   Into   ") + w + QStringLiteral("   (NameX, ") + G +
                  QStringLiteral(" ,TotalPrice,AuthMoney,AuthDiffMoney,SumWSFMoney,SumYSFMoney,SumCont)  Select ") + K +
                  QStringLiteral("   , ") + G +
                  QStringLiteral(" ,Sum(TotalPrice),Sum(AuthMoney),Sum(AuthDiffMoney),Sum(SumWSFMoney),Sum(SumYSFMoney),"
                                 "Sum(SumCont) From  HTB    Where ") +
                  head + QStringLiteral("  XMName<>'' Group BY ") + G + QLatin1Char(' ')))
      return false;
  }

  // The plans of each month of the range.
  const QString monthOf = QStringLiteral("Month(YSDate)");
  if (!PlanSetByKey(run, w,
                    QStringLiteral("SELECT ") + K + QStringLiteral(", ") + G + QStringLiteral(" , ") + monthOf +
                        QStringLiteral(" AS LMonth, sum(YSMoney) AS YSM  From v_HT_SFJH Where ") + head +
                        QStringLiteral("  YSDate >= ") + PlanLiteral(run, *begin) + QStringLiteral("  And   YSDate <= ") +
                        PlanLiteral(run, *end) + QStringLiteral(" GROUP BY ") + G + QStringLiteral(" , ") + monthOf,
                    [&](Recordset& r) {
                      const int k = int(vb::Val(r.Value(QStringLiteral("LMonth")))) - month + 1;
                      return k >= 1 && k <= 12 ? QStringLiteral("YSFM") + QString::number(k) : QString();
                    },
                    QStringLiteral("YSM")))
    return false;
  QStringList monthSum;
  for (int k = 1; k <= 12; ++k) monthSum << QStringLiteral("YSFM") + QString::number(k);
  if (!run.Exec(QStringLiteral("Update  ") + w + QStringLiteral(" Set SumYSFM =") + monthSum.join(QLatin1Char('+'))) ||
      !run.Exec(QStringLiteral("Update  ") + w + QStringLiteral(" Set SumWSFMJ =SumWSFMoney-SumYSFM")))
    return false;

  // The plans of the first month by ten days: 1-10, 11-20, 21 to the month's end.
  const QDate tenDays[] = {firstDay, QDate(year, month, 11), QDate(year, month, 21), nextMonth};
  for (int j = 1; j <= 3; ++j) {
    const QString column = QStringLiteral("YSFD") + QString::number(j);
    if (!PlanSetByKey(run, w,
                      QStringLiteral("SELECT ") + K + QStringLiteral(", ") + G +
                          QStringLiteral(" ,  sum(YSMoney) AS YSM  From v_HT_SFJH Where ") + head +
                          QStringLiteral("  YSDate >= ") + at(tenDays[j - 1]) + QStringLiteral("  And   YSDate < ") +
                          at(tenDays[j]) + QStringLiteral(" GROUP BY ") + G,
                      [&](Recordset&) { return column; }, QStringLiteral("YSM")))
      return false;
  }

  // Received or paid, and contracts signed, in the first month (its end not included).
  const QString firstMonth = QStringLiteral(" >= ") + at(firstDay) + QStringLiteral("  And   %1 < ") + at(nextMonth);
  if (!PlanSetByKey(run, w,
                    QStringLiteral("Select ") + K + QLatin1Char(',') + G +
                        QStringLiteral(", Sum(SSMoney) As SFKMoney From v_HTSFB   Where ") + head +
                        QStringLiteral("  SSDate") + firstMonth.arg(QStringLiteral("SSDate")) +
                        QStringLiteral(" GROUP BY ") + G,
                    [](Recordset&) { return QStringLiteral("CurSFKMoney"); }, QStringLiteral("SFKMoney")) ||
      !PlanSetByKey(run, w,
                    QStringLiteral("Select ") + K + QLatin1Char(',') + G +
                        QStringLiteral(", Sum(TotalPrice) As CurQDMoney From HTB   Where ") + head +
                        QStringLiteral("  BillDate") + firstMonth.arg(QStringLiteral("BillDate")) +
                        QStringLiteral(" GROUP BY ") + G,
                    [](Recordset&) { return QStringLiteral("CurQDMoney"); }, QStringLiteral("CurQDMoney")))
    return false;

  for (const char* set : {" Set SumJDWSF = SumCont-SumYSFMoney", " Set SumGD1 = TotalPrice-AuthDiffMoney-SumYSFMoney",
                          " Set SumGD2 = SumWSFMoney-SumGD1", " Set SumGD3 = TotalPrice-AuthDiffMoney-SumWSFMoney",
                          " Set SumGD4 = SumCont-SumYSFMoney", " Set SumGD5 = SumWSFMoney-SumYSFM"})
    if (!run.Exec(QStringLiteral("Update ") + w + QLatin1String(set))) return false;

  if (kind->areaPrices) {
    const QString copy =
        run.dbType() == 1
            ? QStringLiteral("UPDATE A  Set A.GCJZMJ=B.GCJZMJ,A.GCKGJZMJ=B.GCKGJZMJ,A.GCJRMJ=B.GCJRMJ,A.GCKGJRMJ=B.GCKGJRMJ "
                             "From ") + w + QStringLiteral(" As A,HT_XMB As B Where A.XMName=B.Name")
            : QStringLiteral("UPDATE HT_XMB AS B INNER JOIN ") + w +
                  QStringLiteral(" AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ, A.GCJRMJ = B.GCJRMJ, A.GCKGJZMJ = "
                                 "B.GCKGJZMJ, A.GCKGJRMJ = B.GCKGJRMJ");
    // Prices per area only where the project has a saleable area; elsewhere they stay empty.
    if (!run.Exec(copy) ||
        !run.Exec(QStringLiteral("Update ") + w +
                  QStringLiteral("  Set DFPrice=TotalPrice/GCKGJZMJ,KSDBL=GCKGJRMJ/GCKGJZMJ  Where GCKGJZMJ>0")) ||
        !run.Exec(QStringLiteral("Update ") + w +
                  QStringLiteral("  Set  KSPrice = DFPrice * (1 + 1 - KSDBL) Where GCKGJZMJ>0")))
      return false;
  }

  if (kind->categoryPrices) {
    // Category "01" prices into Price1 ... Price10; other codes have no column.
    const RecordsetPtr rs =
        run.Open(QStringLiteral("Select XMName,GCLBCode,GCLB,Sum(TotalPrice) as SumTotalPrice From HTB  Where ") + head +
                 QStringLiteral("  1=1  GROUP BY XMName,GCLBCode,GCLB"));
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const int code = int(vb::Val(rs->Value(QStringLiteral("GCLBCode"))));
      if (code < 1 || code > 10) continue;
      if (!PlanBound(run,
                     QStringLiteral("Update %1 Set Price%2 = ? / GCKGJZMJ Where XMName = ? And GCKGJZMJ>0")
                         .arg(w)
                         .arg(code),
                     {vb::Val(rs->Value(QStringLiteral("SumTotalPrice"))),
                      vb::CStr(rs->Value(QStringLiteral("XMName")))}))
        return false;
    }
  }

  QString sql;
  if (kind->perContract) {
    if (!run.Exec(QStringLiteral("Create Temp View ") + view +
                  QStringLiteral(" As Select W.*, H.Code, H.Name, H.BillDate, H.BeginDate, H.EndDate From ") + w +
                  QStringLiteral(" W Left Join HTB H On H.ID = W.ObjID")))
      return false;
    sql = QStringLiteral("Select * From ") + view + QLatin1Char(' ');
  } else {
    const RecordsetPtr rs = run.Open(QStringLiteral("Select NameX From ") + w + QStringLiteral(" Order By NameX"));
    if (!rs) return false;
    int i = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      ++i;
      if (!PlanBound(run, QStringLiteral("Update %1 Set OrderNO = ?, ID = ? Where NameX = ?").arg(w),
                     {i, i, vb::CStr(rs->Value(0))}))
        return false;
    }
    sql = QStringLiteral("Select * From ") + w + QLatin1Char(' ');
  }
  return run.Finish(sql + mdlGridEx::BuildGridOrderBy(a.gridType, true, QString()), a.showXJ != 0, a.showZJ != 0);
}

// ---- dispatch ---------------------------------------------------------------------------------

AnlyProc AgeingAnalysisFor(qint32 gridType) {
  switch (gridType) {
    case 81: case 82: case 191: case 192: return &AnlySFB;
    case 4172: case 4173: return &AnlyHTSFByPeriod;
    default: break;
  }
  if (gridType >= 4140 && gridType <= 4146) return &AnlyHTSFByMonth;
  return nullptr;
}

}  // namespace mdlRpt
