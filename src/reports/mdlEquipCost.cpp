/*
 * Computes equipment costs, asset bill summaries, the movement register and missing user log rows,
 * with the database work of each procedure inside one RunProc call. Text dates, ID lists and
 * conditions are turned into SQL pieces by the small helpers first, and a piece that cannot be
 * read raises an error that RunProc catches and reports. The two analyses empty the caller's
 * recordset and grid at the start, build their result inside the transaction and hand it over only
 * after the commit. Loading the grid therefore comes last, outside the transaction.
 */
#include "reports/mdlEquipCost.h"

#include "grid/mdlGridEx.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlEquipDb.h"
#include "rights/mdlGroupFilter.h"
#include "system/MainLink.h"
#include "system/mdlNewID.h"

namespace mdlRpt {

using namespace equipdb;

namespace {

// Raises instead of returning an invalid date, so it has to be called inside a RunProc body. The
// label in what ends up in the message the user reads. A time of day in the text is dropped,
// because the callers add the day's start or end themselves.
QDate DateText(const QString& text, const char* what) {
  bool ok = false;
  const QDateTime d = vb::CDate(QVariant(text), &ok);
  if (!ok || !d.isValid())
    RaiseError(VbErr::TypeMismatch, QStringLiteral("%1[%2]不是有效的日期").arg(QLatin1String(what), text), Source());
  return d.date();
}

// Only numbers go into "In (...)".
QString IdList(const QString& list) {
  QStringList ids;
  // Empty parts are skipped and blanks trimmed: "12, 7,,3" gives "12,7,3". A single part that is
  // not a number refuses the whole list, and an empty list gives an empty text, which the caller
  // must test before building "In ()".
  for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("单据ID[%1]不是数字").arg(part), Source());
    ids << QString::number(id);
  }
  return ids.join(QLatin1Char(','));
}

// The fixed header rows stay. A null grid is accepted, since the analyses can also run for their
// recordset alone.
void ClearGrid(FlexGrid* grid) {
  if (grid) grid->SetRows(grid->FixedRows());
}

// The per-connection work table: a TEMP table that no other user or connection sees.
QString TempWorkTable(const QString& name, const QString& columns) {
  // A temp table lives as long as its connection, so a second run would meet the table of the
  // first and the Create would fail. On the first run there is nothing to drop, which is why a
  // failure here is ignored while a failed Create raises.
  ResumeNext([&] { Db().Execute(QStringLiteral("Drop Table ") + name); });
  if (!Db().Execute(QStringLiteral("Create Temp Table ") + name + QStringLiteral(" (") + columns + QStringLiteral(")")))
    RaiseError(AdoError::Failed, Db().LastError(), Source());
  return name;
}

}  // namespace

// Accepts a condition with or without its leading "and": both "X=1" and "and X=1" come out as one
// further term. The result has to follow an existing term of the WHERE clause, which is why
// AnlyEquipIO starts its clause with "1=1".
QString AndCondition(const QString& sCondition) {
  const QString c = sCondition.trimmed();
  if (c.isEmpty()) return QString();
  if (c.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) return QStringLiteral("  ") + c;
  return QStringLiteral(" and ") + c;
}

// ---- equipment cost analysis -----------------------------------------------------------------

bool AnlySBTJ(RecordsetPtr& rs, FlexGrid* grid, const QString& sStart, const QString& sEnd, const QString& sCondition) {
  // Emptied before anything can fail, so a failed run leaves no figures of an earlier period on
  // show.
  rs.reset();
  ClearGrid(grid);
  frmMain::SetProgressOn(QStringLiteral("正在进行设备统计"));
  RecordsetPtr result;
  const bool ran = RunProc(QStringLiteral("AnlySBTJ"), QStringLiteral("设备统计"), [&] {
    // Both the first and the last day of the period count, whole.
    const QString a = DayStart(DateText(sStart, "起始日期")), b = DayEnd(DateText(sEnd, "终止日期"));
    // This goes into the sub-select of each sum, where it limits the rows that are added up. The
    // closing Select does not repeat it.
    const QString cond = AndCondition(sCondition);
    // Every run starts from empty figures: equipment without rows in the period shows 0.
    Exec(QStringLiteral("Update EquipMent Set LJYZHours=0, InMoney=0, OutMoney=0"));
    // Fills one EquipMent column from one table in two steps. Equipment with rows in the table
    // gets their sum for the period; if none of those rows fall in the period the sum is Null, and
    // the second statement turns it into 0. Without that step the balance computed from the
    // columns would be Null as well.
    auto sum = [&](const QString& column, const QString& expr, const QString& table, const QString& dateColumn) {
      Exec(QStringLiteral("Update EquipMent Set ") + column + QStringLiteral("=(Select Sum(") + expr + QStringLiteral(") From ") + table +
           QStringLiteral(" Where ObjID=EquipMent.ID") + cond + QStringLiteral(" And ") + dateColumn + QStringLiteral(">=") + a +
           QStringLiteral(" And ") + dateColumn + QStringLiteral("<=") + b + QStringLiteral(") Where ID In (Select ObjID From ") +
           table + QStringLiteral(")"));
      Exec(QStringLiteral("Update EquipMent Set ") + column + QStringLiteral("=0 Where ") + column + QStringLiteral(" is null"));
    };
    sum(QStringLiteral("LJYZHours"), QStringLiteral("LJYZHours"), QStringLiteral("Equip_Days"), QStringLiteral("MonthN"));
    sum(QStringLiteral("InMoney"), QStringLiteral("YZMoney"), QStringLiteral("Equip_Days"), QStringLiteral("MonthN"));
    sum(QStringLiteral("OutMoney"), QStringLiteral("ZJF+GPSF+RYFY+RANYOU+WXF+RHYF+WXHJXF+WXCLF"), QStringLiteral("Equip_FY"),
        QStringLiteral("TJDate"));
    // Income 1000 and costs 600 give YKMoney 400 and PerYK 0.4. The InMoney>0 filter also keeps
    // the division from meeting a zero income.
    result = Open(QStringLiteral("Select * , InMoney-OutMoney As YKMoney,(InMoney-OutMoney)/InMoney As PerYK From  EquipMent Where InMoney>0 Order By Code, ID"));
  });
  // RunProc reports a failure by its return value, so the progress display is switched off after a
  // failed run too.
  frmMain::SetProgressOff();
  if (!ran) return false;
  rs = result;
  if (grid) mdlGridEx::LoadGridByRsSum(grid, rs.get(), false, true, true, 0, 0, 0);
  return true;
}

bool UpdateEquipSumZJF(qint32 lObjID) {
  return RunProc(QStringLiteral("UpdateEquipSumZJF"), QStringLiteral("折旧累计"), [&] {
    // The sum is taken afresh from the detail rows instead of being added to the stored value, so
    // running it again after a detail was changed or deleted gives the right total. Details of
    // 100, 100 and 50 store 250; equipment without details stores 0.
    const double sum = FirstNumber(QStringLiteral("Select Sum(CurMonthZJVal) as SumZJVal From Equip_ZJDetail Where ObjID=") +
                                   QString::number(lObjID));
    Exec(QStringLiteral("Update EquipMent Set SumZJVal=") + Number(sum) + QStringLiteral(" Where ID=") + QString::number(lObjID));
  });
}

// ---- asset bill summary ----------------------------------------------------------------------

QString SummarizeAssetBills(qint32 lGridType, const QString& sSource, const QString& sBillTable, const QString& sIDList) {
  // Stays empty when the body returns early, which still counts as a successful run. When a write
  // fails after the code was set, the clear behind RunProc empties it again, so the caller gets no
  // number whose row was rolled back.
  QString code;
  RunProc(QStringLiteral("SummarizeAssetBills"), QStringLiteral("资产单据汇总"), [&] {
    struct Kind {
      const char *table, *source, *sums;
    };
    // The bill kinds that can be summarized, each with the view its callers may name and its own
    // sum columns. Some tables hold a finished amount in SumP, others need quantity times price. A
    // new kind needs a row here, and its table must have the grouping columns used below as well
    // as CWCode.
    static const Kind kinds[] = {
        {"EquipMent", "v_EquipMentEx", ",Sum(AmountDJ) As TotalAmount,Sum(AmountDJ*Price) As TotalPrice From "},
        {"Equip_ZCIO", "v_Equip_ZCIO", ",Sum(AmountEx) As TotalAmount,Sum(AmountEx*Price)  As TotalPrice From "},
        {"Equip_ZCCZ", "v_Equip_ZCCZ", ",Sum(BJMoney) As TotalBJMoney,Sum(AmountEx) As TotalAmount,Sum(SumP) As TotalPrice From "},
        {"Equip_ZCBG", "v_Equip_ZCBG", ",Sum(AmountEx) As TotalAmount,Sum(SumP) As TotalPrice From "},
        {"Equip_FS", "Equip_FS", ",Sum(AmountEx) As TotalAmount,Sum(AmountEx*Price) As TotalPrice From "}};
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
      if (sBillTable.trimmed().compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0) kind = &k;
    // The bills are summed from their own table: the views named by the callers list the
    // bill tables' rows as they are.
    const QString src = sSource.trimmed();
    // Table and source must belong to the same row of the list; a known table with the view of
    // another kind is refused.
    if (!kind || (src.compare(QLatin1String(kind->source), Qt::CaseInsensitive) != 0 &&
                  src.compare(QLatin1String(kind->table), Qt::CaseInsensitive) != 0))
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("没有这样的资产单据：") + sBillTable + QLatin1Char('/') + sSource, Source());
    // Takes the spelling from the list, not the caller's. The next comparison is case sensitive
    // and would otherwise miss "equip_zcbg".
    const QString table = QLatin1String(kind->table);
    const bool change = table == QLatin1String("Equip_ZCBG");
    const QString ids = IdList(sIDList);
    if (ids.isEmpty()) return;
    QString caption, tblName;
    // Caption and table name only describe the summary row. When the system database or the entry
    // is not there they stay blank and the summary is still written.
    if (gDbSys) {
      RecordsetPtr d = gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where GridType=") + QString::number(lGridType));
      if (d && !d->Eof()) {
        caption = TextOf(Col(d, QStringLiteral("Caption")));
        tblName = TextOf(Col(d, QStringLiteral("tblName")));
      }
    }
    // Used for both the Select list and the Group By, which have to agree. Change bills also carry
    // the departments before the change, so those take part in the grouping.
    const QString g = change ? QStringLiteral("EquipAddType,LYType, OldDepartMent,OldUseDepartMent, DepartMent,UseDepartMent,AccountType,LBSubject")
                             : QStringLiteral("EquipAddType,LYType, DepartMent,UseDepartMent,AccountType,LBSubject");
    RecordsetPtr rs = Open(QStringLiteral("Select ") + g + QLatin1String(kind->sums) + QLatin1String(kind->table) +
                           QStringLiteral(" Where ID In (") + ids + QStringLiteral(") Group By ") + g);
    // Nothing summed: no summary row.
    if (rs->Eof()) return;
    const double total = NumOf(Col(rs, QStringLiteral("TotalPrice")));
    const QString source = TextOf(Col(rs, QStringLiteral("EquipAddType")));
    const bool army = TextOf(Col(rs, QStringLiteral("LYType"))) == QStringLiteral("供应部队");
    // Splits the total by source, then by LYType. A total of 5000 from "上级调拨" with "供应部队" sets p1
    // and p11 to 5000 and leaves the rest 0. With a source other than the two named here all six
    // stay 0 and only TotalPrice carries the amount.
    double p1 = 0, p2 = 0, p11 = 0, p12 = 0, p21 = 0, p22 = 0;
    if (source == QStringLiteral("上级调拨")) {
      p1 = total;
      (army ? p11 : p12) = total;
    } else if (source == QStringLiteral("本级自筹")) {
      p2 = total;
      (army ? p21 : p22) = total;
    }
    // The row's number is taken under the writer lock of this transaction, so the code is the
    // row's own, never another user's row added meanwhile.
    const qint32 id = mdlIndex::GetNewID(Db(), QStringLiteral("Equip_LSM"));
    code = QString::number(id);
    // Gives a column of the summed row as a quoted SQL text with its quotes escaped; Null becomes
    // ''.
    auto text = [&](const char* name) {
      return QLatin1Char('\'') + SqlEsc(TextOf(Col(rs, QLatin1String(name)))) + QLatin1Char('\'');
    };
    // The values follow the column list by position, so a column added to one must be added at the
    // same place in the other. ID and CWCode receive the same number: 57 gives ID 57 and CWCode
    // '57'.
    Exec(QStringLiteral("Insert Into Equip_LSM (ID, BillMan, TotalPrice, TotalAmount, TotalPrice1, TotalPrice2, TotalPrice11, "
                        "TotalPrice12, TotalPrice21, TotalPrice22, DBID, OrderCaption, tblName, ObjIDList, EquipAddType, LYType, "
                        "DepartMent, UseDepartMent, AccountType, LBSubject, OldDepartMent, OldUseDepartMent, BillDate, CWCode) Values (") +
         code + QStringLiteral(",'") + SqlEsc(gSys.UserName) + QStringLiteral("',") + Number(total) + QLatin1Char(',') +
         Number(NumOf(Col(rs, QStringLiteral("TotalAmount")))) + QLatin1Char(',') + Number(p1) + QLatin1Char(',') + Number(p2) +
         QLatin1Char(',') + Number(p11) + QLatin1Char(',') + Number(p12) + QLatin1Char(',') + Number(p21) + QLatin1Char(',') +
         Number(p22) + QLatin1Char(',') + QString::number(lGridType) + QStringLiteral(",'") + SqlEsc(caption) + QStringLiteral("','") +
         SqlEsc(tblName) + QStringLiteral("','") + ids + QStringLiteral("',") + text("EquipAddType") + QLatin1Char(',') + text("LYType") +
         QLatin1Char(',') + text("DepartMent") + QLatin1Char(',') + text("UseDepartMent") + QLatin1Char(',') + text("AccountType") +
         QLatin1Char(',') + text("LBSubject") + QLatin1Char(',') + (change ? text("OldDepartMent") : QStringLiteral("''")) +
         QLatin1Char(',') + (change ? text("OldUseDepartMent") : QStringLiteral("''")) + QLatin1Char(',') +
         DateLit(QDateTime::currentDateTime()) + QStringLiteral(",'") + code + QStringLiteral("')"));
    // Links the bills to the summary row through the same code. It shares the transaction with the
    // insert, so neither is kept without the other. A CWCode the bills had before is overwritten.
    Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set CWCode='") + code + QStringLiteral("' Where ID In (") + ids +
         QStringLiteral(")"));
  }) || (code.clear(), false);
  return code;
}

// ---- asset register --------------------------------------------------------------------------

bool AnlyEquipIO(RecordsetPtr& rs, FlexGrid* grid, const QString& sStart, const QString& sEnd, const QString& sKind,
                 const QString& sCondition, bool bSubTotal, bool bTotal) {
  rs.reset();
  ClearGrid(grid);
  frmMain::SetProgressOn(QStringLiteral("正在进行库存物资登记分析"));
  RecordsetPtr result;
  const bool ran = RunProc(QStringLiteral("AnlyEquipIO"), QStringLiteral("资产登记"), [&] {
    const QString a = DayStart(DateText(sStart, "起始日期")), b = DayEnd(DateText(sEnd, "终止日期"));
    // Only this exact text selects the single running balance; any other kind is balanced per
    // item.
    const bool fixed = sKind == QStringLiteral("固定资产");
    // The movements with their item: one source for both kinds, told apart by EquipType.
    const QString view = QStringLiteral(
        "(Select Z.ID, M.Vender, M.EmpMan, M.BuyDate, Z.DepartMent As Department, Z.UseDepartMent, Z.SumMary, Z.BillDate, "
        "M.SJSubject, Z.LBSubject, Z.EquipType, Z.LYType, Z.ZCIOType, M.Code, M.Name, M.BarCode, M.XHType, M.BGMan, M.Unit, "
        "Z.Price, Z.SumP, Z.AccountType, Z.GroupID, Z.AmountEx, Z.Amount1, Z.SumP1, Z.Amount2, Z.SumP2, Z.AuthStatus "
        "From Equip_ZCIO Z Inner Join EquipMent M On M.ID = Z.ObjID) V");
    const QString dt = Db().DBType == 1 ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    // The date type stands in two places as %1, and the single arg call fills both.
    const QString work = TempWorkTable(
        QStringLiteral("Anly_EquipIO"),
        QStringLiteral("ID INT, NameX VARCHAR(255), Vender VARCHAR(255), EmpMan VARCHAR(50), BuyDate %1, "
                       "Department VARCHAR(255), UseDepartMent VARCHAR(255), SumMary VARCHAR(255), BillDate %1, "
                       "SJSubject VARCHAR(255), LBSubject VARCHAR(255), EquipType VARCHAR(255), LYType VARCHAR(50), "
                       "ZCIOType VARCHAR(50), Code VARCHAR(255), Name VARCHAR(255), BarCode VARCHAR(255), XHType VARCHAR(255), "
                       "BGMan VARCHAR(50), Unit VARCHAR(50), Price DOUBLE PRECISION, SumP DOUBLE PRECISION, "
                       "AccountType VARCHAR(255), GroupID INT, AmountEx DOUBLE PRECISION, Amount1 DOUBLE PRECISION, "
                       "SumP1 DOUBLE PRECISION, Amount2 DOUBLE PRECISION, SumP2 DOUBLE PRECISION, MemoF VARCHAR(255), "
                       "Amount3 DOUBLE PRECISION, SumP3 DOUBLE PRECISION").arg(dt));
    // One list serves the insert columns and the select columns, so their order cannot drift
    // apart. Each name in it must exist in the view above and in the work table.
    const QString c = QStringLiteral("Vender,EmpMan,BuyDate,Department,UseDepartMent,SumMary,BillDate,SJSubject,LBSubject,EquipType,"
                                     "LYType,ZCIOType,Code,Name,BarCode,XHType,BGMan,Unit,Price,SumP,AccountType,GroupID,AmountEx,"
                                     "Amount1,SumP1,Amount2,SumP2");
    QString w = QStringLiteral("1=1") + AndCondition(sCondition) + QStringLiteral(" And EquipType='") + SqlEsc(sKind) +
                QStringLiteral("' And AuthStatus='办理审结'");
    const QString group = mdlSystem::GetGroupFilterSql(QStringLiteral("EquipMent"), QStringLiteral("GroupID"), 0, 0, 0);
    if (!group.isEmpty()) w += QStringLiteral(" And ") + group;
    // The engines join texts with different operators, "+" for DBType 1 and "&" otherwise. NameX
    // joins name and type, as in "Pump_A200", so the same name with another type counts as another
    // item.
    Exec(QStringLiteral("Insert Into ") + work + QStringLiteral(" (ID, NameX,") + c + QStringLiteral(") Select ID, Name") +
         (Db().DBType == 1 ? QStringLiteral("+") : QStringLiteral("&")) + QStringLiteral("'_'") +
         (Db().DBType == 1 ? QStringLiteral("+") : QStringLiteral("&")) + QStringLiteral("XHType As NameX,") + c +
         QStringLiteral(" From ") + view + QStringLiteral(" Where ") + w + QStringLiteral(" And BillDate >= ") + a +
         QStringLiteral(" And BillDate <= ") + b);
    // The running balances depend on this order: rows of one item stand together, by date, and the
    // ID settles movements of the same moment.
    RecordsetPtr rows = Open(QStringLiteral("Select * From ") + work + QStringLiteral(" Order By NameX, BillDate, ID"));
    double qty = 0, value = 0;
    QString item;
    bool first = true;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
      const QString name = TextOf(Col(rows, QStringLiteral("NameX")));
      const double dq = NumOf(Col(rows, QStringLiteral("Amount1"))) - NumOf(Col(rows, QStringLiteral("Amount2")));
      const double dv = NumOf(Col(rows, QStringLiteral("SumP1"))) - NumOf(Col(rows, QStringLiteral("SumP2")));
      // Fixed assets carry one balance; stock materials start again at each item.
      if (first || (!fixed && name != item)) {
        // Movements of +10 and -4 for item A and +3 for item B give 10, 6, 3 for materials and 10,
        // 6, 9 for fixed assets.
        qty = dq;
        value = dv;
      } else {
        qty += dq;
        value += dv;
      }
      first = false;
      item = name;
      // Missing parts leave their separators in place, so a row without date, buyer and vendor
      // gets "__".
      const QString memo = TextOf(Col(rows, QStringLiteral("BuyDate"))).left(10) + QLatin1Char('_') +
                           TextOf(Col(rows, QStringLiteral("EmpMan"))) + QLatin1Char('_') + TextOf(Col(rows, QStringLiteral("Vender")));
      Exec(QStringLiteral("Update ") + work + QStringLiteral(" Set Amount3=") + Number(qty) + QStringLiteral(", SumP3=") + Number(value) +
           QStringLiteral(", MemoF='") + SqlEsc(memo) + QStringLiteral("' Where ID=") + QString::number(qint64(NumOf(Col(rows, QStringLiteral("ID"))))));
    }
    // Read again because the first recordset was opened before the balances were written. The
    // order must be the same as in the loop, or the balances would not follow from row to row. The
    // work table is left in place and dropped by the next run.
    result = Open(QStringLiteral("Select * From ") + work + QStringLiteral(" Order By NameX, BillDate, ID"));
  });
  frmMain::SetProgressOff();
  if (!ran) return false;
  rs = result;
  if (grid) mdlGridEx::LoadGridByRsSum(grid, rs.get(), bSubTotal, bTotal, true, 0, 0, 0);
  return true;
}

// ---- user operation statistics ---------------------------------------------------------------

bool InitUserOper(qint32 lYear, qint32 lMonth, const QString&) {
  frmMain::SetProgressOn(QString());
  const bool ran = RunProc(QStringLiteral("InitUserOper"), QStringLiteral("未上线用户初始化"), [&] {
    // Checked before the month is used to build a date for the log rows.
    if (lMonth < 1 || lMonth > 12)
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("月份[%1]不在1到12之间").arg(lMonth), Source());
    if (lYear < 1 || lYear > 9999) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("年份[%1]无效").arg(lYear), Source());
    const QString y = QString::number(lYear), m = QString::number(lMonth);
    // Year and month are filtered inside the sub-select, before the join. In an outer WHERE they
    // would remove the users without a log row, the very ones looked for. Grouping by name gives
    // users of the same name one row between them.
    RecordsetPtr rs = Open(QStringLiteral("SELECT U.Name, L.TJYear, L.TJMonth, L.LoginUserName, Sum(L.FlagL) AS SumCount, Sum(L.FlagO) AS SumOper ") +
                           QStringLiteral(" FROM Sys_Users AS U LEFT JOIN (Select * From Sys_Log  WHERE TJYear=") + y +
                           QStringLiteral(" AND TJMonth=") + m + QStringLiteral(") AS L ON U.Name = L.LoginUserName ") +
                           QStringLiteral(" GROUP BY U.Name, L.TJYear, L.TJMonth, L.LoginUserName "));
    // Placeholder rows are dated at the start of the month's first day.
    const QString occur = DayStart(QDate(lYear, lMonth, 1));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      // Null here means that the join found no log row for the user. The inserted placeholder
      // carries the name, so a second run for the same month adds nothing.
      if (!Col(rs, QStringLiteral("LoginUserName")).isNull()) continue;
      Exec(QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, OccurTime) Values ('") +
           SqlEsc(TextOf(Col(rs, QStringLiteral("Name")))) + QStringLiteral("',") + y + QLatin1Char(',') + m + QLatin1Char(',') +
           occur + QLatin1Char(')'));
    }
  });
  frmMain::SetProgressOff();
  return ran;
}

// Does nothing with either text and touches no data.
void ProcDocReportNoOp(const QString&, const QString&) {}

}  // namespace mdlRpt
