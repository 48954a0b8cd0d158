/*
 * Rates plans by the days left to their next date and marks the reminder entries that have
 * something due now. A refresh writes the plan states in one transaction, commits, and then walks
 * the AnlyList entries depth first, running the queries of reminder entries and noting hits in a
 * shared dictionary. The tree display reads that dictionary later, so a walk must have filled it
 * before marks can appear. Both the walk and the display first drop marks left from another data
 * file.
 */
#include "reports/mdlRemind.h"

#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "reports/frmReport.h"
#include "reports/mdlAnlySql.h"
#include "system/MainLink.h"
#include "system/RemindLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace mdlRpt {

namespace {

const QString kSource = QStringLiteral("mdlRpt");

// The data file the marks were found on.
QString& MarkedFile() {
  static QString file;
  return file;
}

QString CurrentFile() {
  // With no file open the text is empty, which equals the initial value of MarkedFile, so nothing
  // is cleared then.
  if (!gSys.DB) return QString();
  return QString::number(gSys.DB->DBType) + QLatin1Char('|') + gSys.DB->DBSource + QLatin1Char('|') +
         gSys.DB->DBName;
}

// Marks of another data file say nothing about this one.
void ForgetOtherFile() {
  const QString now = CurrentFile();
  if (MarkedFile() == now) return;
  TipMarkDict().clear();
  MarkedFile() = now;
}

// Only numbers go into the statement.
QString NumberList(const QString& list) {
  QStringList ids;
  // Empty pieces are skipped, so "38,,40" gives "38,40"; an empty list gives empty text, which
  // MarkTipEntries takes as no restriction.
  for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
    ids << QString::number(vb::CLng(QVariant(vb::Val(part))));
  return ids.join(QLatin1Char(','));
}

struct Entry {
  qint32 id = 0;
  qint32 isTip = 0;
  qint32 sqlConType = -1;
  qint32 tipDays = 30;
  qint32 gridType = 0;
  QString name, sql, dateCode;
};

// The entry's query with its reminder date condition, as the reminder window runs it today.
mdlAnlySql::Built DueStatement(const Entry& e) {
  const QDate today = mdlSystem::DateRangeNow().date();
  const QString shift =
      mdlReg::GetSettingValue(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
  // The day runs from the shift start to one second before the next one: with 08:00:00 it covers
  // today 08:00:00 to tomorrow 07:59:59. A setting that does not parse falls back to midnight.
  QTime s = QTime::fromString(shift, QStringLiteral("HH:mm:ss"));
  if (!s.isValid()) s = QTime(0, 0);
  mdlAnlySql::DateInput in;
  in.sqlConType = e.sqlConType;
  in.dateCode = e.dateCode;
  in.isTip = 1;
  in.tipDays = e.tipDays;
  in.start = QDateTime(today, s);
  in.end = QDateTime(today.addDays(1), s).addSecs(-1);
  in.dayTimeStart = s.toString(QStringLiteral("HH:mm:ss"));
  in.yearText = QString::number(today.year());
  in.today = today;
  in.dbType = gSys.DB ? gSys.DB->DBType : gSys.DBType;
  const mdlAnlySql::Built d = mdlAnlySql::DateCondition(in);
  if (!d.ok) return d;
  return mdlAnlySql::CompleteStatement(e.sql, d.sql, e.gridType);
}

// 1 when the entry finds a due row, 0 when none, -1 when its query could not be run.
int HasDueRows(const Entry& e) {
  if (!gSys.DB) return -1;
  const mdlAnlySql::Built b = DueStatement(e);
  if (!b.ok) {
    LogTrappedError(kSource, QStringLiteral("MarkTipEntries"), e.sql, 0, b.message);
    return -1;
  }
  // One row answers the question, in any order; a statement with its own limit is run as it is.
  const mdlAnlySql::Parts parts = mdlAnlySql::SplitStatement(b.sql);
  // The statement is put together again from its base, where and group parts alone. If no limited
  // form comes back, or it cannot be opened, the full statement is tried, so a failure is reported
  // for the full one.
  const QString top = mdlAnlySql::WithTop(parts.base + QLatin1Char(' ') + parts.where + parts.groupBy, 1);
  RecordsetPtr rs = top.isEmpty() ? nullptr : gSys.DB->OpenRs(top);
  if (!rs) rs = gSys.DB->OpenRs(b.sql);
  if (!rs) {
    LogTrappedError(kSource, QStringLiteral("MarkTipEntries"), b.sql, 0, gSys.DB->LastError());
    return -1;
  }
  return rs->RecordCount() > 0 ? 1 : 0;
}

}  // namespace

QHash<QString, QString>& TipMarkDict() {
  static QHash<QString, QString> marks;
  return marks;
}

// These bands must match the SQL bands in RefreshReminders: 31 days gives 6, 30 and 2 give 5, 1
// gives 4, 0 gives 3 and -1 gives 2.
qint32 PlanStateOfDays(qint64 d) {
  if (d > 30) return 6;
  if (d >= 2) return 5;
  if (d == 1) return 4;
  if (d == 0) return 3;
  return 2;
}

// Recurses into the children of each row read, whether or not the row is a reminder itself, so the
// ParentID links must form a tree. The idList is passed down unchanged but restricts the query at
// parentId 0 alone. Errors raised here go up to the caller, while an entry whose query fails is
// recorded and the walk goes on.
void MarkTipEntries(qint32 parentId, const QString& idList, QStringList* failed) {
  ForgetOtherFile();
  if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统配置库没有打开"), kSource);
  QString sql = QStringLiteral("Select * From AnlyList Where ParentID = ") + QString::number(parentId);
  const QString ids = NumberList(idList);
  if (parentId == 0 && !ids.isEmpty()) sql += QStringLiteral(" And ID In (") + ids + QStringLiteral(") ");
  RecordsetPtr rs = gDbSys->OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoFailed, gDbSys->LastError(), kSource);
  QList<Entry> entries;
  auto num = [&](const char* name, qint32 dft) {
    const QVariant v = rs->HasField(QLatin1String(name)) ? rs->Value(QLatin1String(name)) : QVariant();
    return v.isNull() ? dft : vb::CLng(QVariant(vb::Val(v)));
  };
  auto text = [&](const char* name) {
    const QVariant v = rs->HasField(QLatin1String(name)) ? rs->Value(QLatin1String(name)) : QVariant();
    return v.isNull() ? QString() : vb::CStr(v);
  };
  // The rows are copied out first, so the recursive calls below do not depend on the position of
  // this recordset.
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    Entry e;
    e.id = num("ID", 0);
    e.isTip = num("IsTip", 0);
    e.sqlConType = num("SqlConType", -1);
    e.tipDays = num("TipDays", 30);
    // A stored 0 counts as not set and gives 30 days, as a null does.
    if (e.tipDays == 0) e.tipDays = 30;
    e.gridType = num("GridType", 0);
    e.name = text("Name");
    e.sql = text("SQLQuery");
    e.dateCode = text("DateCode");
    entries << e;
  }
  for (const Entry& e : entries) {
    if (e.isTip == 1 && !e.sql.trimmed().isEmpty()) {
      const QString key = QString::number(e.id) + QLatin1Char('K');
      const int due = HasDueRows(e);
      // The old mark goes first, so that both no hit (0) and a failed query (-1) leave the entry
      // unmarked.
      TipMarkDict().remove(key);
      if (due > 0) TipMarkDict().insert(key, QStringLiteral("*"));
      if (due < 0 && failed) *failed << e.name;
    }
    MarkTipEntries(e.id, idList, failed);
  }
}

void ShowTipMarks(QTreeWidget* tree) {
  ForgetOtherFile();
  if (!tree) return;
  const QList<QTreeWidgetItem*> nodes = mdlIndex::AllNodes(tree);
  for (QTreeWidgetItem* nd : nodes) {
    const auto it = TipMarkDict().constFind(mdlIndex::NodeKey(nd));
    if (it == TipMarkDict().constEnd()) continue;
    // The mark is appended to the present caption, so the tree needs freshly loaded texts: a
    // second call on the same nodes would give "[*][*]".
    nd->setText(0, nd->text(0) + QLatin1Char('[') + it.value() + QLatin1Char(']'));
  }
}

bool RefreshReminders(const QString& planTable) {
  const QString t = planTable.trimmed();
  QString failure;
  QStringList failed;
  const bool ran = ErrorTrap(kSource, QStringLiteral("RefreshReminders"), [&] {
    // The name is joined into the Update text below, so nothing but these two tables is let
    // through.
    if (t.compare(QLatin1String("Equip_WXJH"), Qt::CaseInsensitive) != 0 &&
        t.compare(QLatin1String("Equip_JYJH"), Qt::CaseInsensitive) != 0)
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("没有这样的计划表：") + t, kSource);
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"), kSource);
    frmMain::SetProgressOn(QStringLiteral("开始更新计划ID"));
    // The bands count local calendar days from today (the user's clock, on both engines):
    // d days ahead means today + d <= DateN < today + d + 1.
    const QDate today = mdlSystem::DateRangeNow().date();
    auto day = [&](int d) {
      return QStringLiteral("#") + mdlAnlySql::DateText(today.addDays(d).startOfDay()) + QStringLiteral("#");
    };
    // Plans with state 0 stay untouched. The bands do not overlap and none writes 0, so the order
    // of the updates does not matter; a null DateN fits no band and keeps its state.
    const QString active = QStringLiteral(" Where JHState<>0 And ");
    // With today 10 March, a DateN on 9 April is 30 days ahead and gets 5, one on 10 April is 31
    // days ahead and gets 6.
    const QStringList clauses = {
        QStringLiteral(" Set JHState=6") + active + QStringLiteral("DateN>=") + day(31),
        QStringLiteral(" Set JHState=5") + active + QStringLiteral("DateN>=") + day(2) + QStringLiteral(" And DateN<") + day(31),
        QStringLiteral(" Set JHState=4") + active + QStringLiteral("DateN>=") + day(1) + QStringLiteral(" And DateN<") + day(2),
        QStringLiteral(" Set JHState=3") + active + QStringLiteral("DateN>=") + day(0) + QStringLiteral(" And DateN<") + day(1),
        QStringLiteral(" Set JHState=2") + active + QStringLiteral("DateN<") + day(0)};
    // All five bands or none: a half-done refresh would show stale states as current.
    TransScope trans(*gSys.DB);
    trans.RaiseIfNotActive(kSource);
    int step = 0;
    for (const QString& clause : clauses) {
      const QString sql = mdlAnlySql::ForEngine(QStringLiteral("Update ") + t + clause, gSys.DB->DBType);
      if (!gSys.DB->Execute(sql)) RaiseError(VbErr::AdoFailed, gSys.DB->LastError(), kSource);
      if (++step < 5) frmMain::SetProgressValue(step * 20);
    }
    // Committed before the marking, so the entry queries see the new states and a failure while
    // marking does not undo them.
    trans.CommitOrRaise(kSource);
    MarkTipEntries(0, QStringLiteral("38"), &failed);
  }, t);
  // Reached after success and after a trapped error alike, so a failure does not leave the
  // progress display on.
  frmMain::SetProgressOff();
  if (!ran) {
    MsgBox(QStringLiteral("计划提醒没有能更新，原因已写入错误日志。"), vbExclamation);
    return false;
  }
  // The plan states are already committed here; false tells that the marks are incomplete.
  if (!failed.isEmpty()) {
    MsgBox(QStringLiteral("以下提醒项目没有能查询，原因已写入错误日志：\n") + failed.join(QLatin1Char('\n')),
           vbExclamation);
    return false;
  }
  return true;
}

void InstallReminders() {
  RemindServices().ShowRemind = [] { ShowRemind(); };
  RemindServices().OpenRemindWindow = [] { OpenRemindWindow(QStringLiteral("TipList")); };
  // The report opens even when the refresh returned false, after its message was shown. A table
  // name other than Equip_WXJH opens 6036.
  RemindServices().OpenPlans = [](const QString& table) {
    RefreshReminders(table);
    ShowPlanReport(table.compare(QLatin1String("Equip_WXJH"), Qt::CaseInsensitive) == 0 ? 6032 : 6036);
  };
}

}  // namespace mdlRpt
