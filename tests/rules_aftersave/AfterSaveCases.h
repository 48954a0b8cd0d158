#pragma once
// The after-save rules against the shipped data-file tables, the same cases on the stand-alone
// file and on the server: rows are set up, one saved record's rule runs, and the related
// table's row is read back.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/Vb.h"
#include "rules/mdlAfterSave.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"

namespace aftersavetest {

struct RuleCase {
  const char* name;
  QStringList setup;      // statements run before the rule
  QString table;          // the saved table as the caller passes it
  qint32 objID = 0;
  qint32 id = 0;
  QString query;          // reads the related row back
  QStringList expected;   // its rows
};

// Tables that other parts of the program bring with their own screens (the staff dossier pages
// and the contract module), made here with the columns the rules use when the data file has
// none yet. Neutral types; toServer maps them for the server.
inline QStringList OwnedElsewhere() {
  return {
      QStringLiteral("RS_DAB (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, Code VARCHAR(50), ZCIOType VARCHAR(50), "
                     "JYManL VARCHAR(255), JYDate DATETIME)"),
      QStringLiteral("RS_DAIO (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, JCDate DATETIME, ZCIOType VARCHAR(50), "
                     "EmpMan VARCHAR(255))"),
      QStringLiteral("RS_DDGL (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, DDDate DATETIME, NewDepartment VARCHAR(255), "
                     "NewHeadShip VARCHAR(255), NewGroupID INT, NewGWType VARCHAR(255))"),
      QStringLiteral("RS_KQB (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, TXDate DATETIME, JBDays DOUBLE, "
                     "TXDays DOUBLE)"),
      QStringLiteral("HTB (ID INT PRIMARY KEY, Code VARCHAR(255), AuthResult VARCHAR(255), FlowState VARCHAR(255), "
                     "FlowCurStep INT DEFAULT 0, AuthManList VARCHAR(255), BGDate DATETIME, GDCode VARCHAR(255), "
                     "GDDate DATETIME, ZLList VARCHAR(255))"),
  };
}

inline QString ToServerTypes(QString ddl) {
  ddl.replace(QStringLiteral(" DATETIME"), QStringLiteral(" timestamp(0)"));
  ddl.replace(QStringLiteral(" DOUBLE"), QStringLiteral(" double precision"));
  ddl.replace(QStringLiteral(" VARCHAR(255)"), QStringLiteral(" citext"));
  ddl.replace(QStringLiteral(" VARCHAR(50)"), QStringLiteral(" citext"));
  ddl.replace(QStringLiteral(" INT"), QStringLiteral(" integer"));
  return ddl;
}

// "yyyy-MM-dd 00:00:00" of a date.
inline QString Day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

inline std::vector<RuleCase> Cases() {
  const QDate thisMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  const QDate lastMonth = thisMonth.addMonths(-1);
  return {
      // Top-ups 1000 (points 510); a card-paid bill 300 of kind 47 (30 points out), a cash bill
      // 200 of kind 46 (20 points in); a card-paid venue bill 50 under the member's code and one
      // under another code. Points of exactly 500 stay below the grade of 500.
      {"member totals and grade",
       {QStringLiteral("Insert Into Member (ID, Code, MemGrade, YHAgio, TotalJE) Values (1, 'M1', '旧', 0.5, 9)"),
        QStringLiteral("Insert Into Mem_Grade (ID, Name, Data, Agio) Values (1, '普通', 0, 1), (2, '银卡', 500, 0.95), "
                       "(3, '金卡', 1000, 0.9)"),
        QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 600, 300), (2, 1, 400, 210)"),
        QStringLiteral("Insert Into JXC_IOCK (ID, ObjID, InOutType, TotalPrice, SKMode, OrderType, TotalJF) Values "
                       "(1, 1, -1, 300, '储值卡扣除', 47, 30), (2, 1, -1, 200, '现金', 46, 20)"),
        QStringLiteral("Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, SKMode) Values (1, 'M1', 50, '储值卡扣除'), "
                       "(2, 'M2', 999, '储值卡扣除')")},
       QStringLiteral("mem_pay"),
       1,
       2,
       QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK, YHAgio, MemGrade From Member Where ID=1"),
       {QStringLiteral("650|500|550|350|1|普通")}},
      // A member without any rows: every total 0; no grade lies below 0, so the grade stays.
      {"member without rows",
       {QStringLiteral("Insert Into Member (ID, Code, MemGrade, YHAgio, TotalJE, TotalJF, TotalXF, TotalXFCZK) "
                       "Values (2, 'M9', '银卡', 0.95, 5, 6, 7, 8)")},
       QStringLiteral("HOTEL_SFB"),
       2,
       0,
       QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK, YHAgio, MemGrade From Member Where ID=2"),
       {QStringLiteral("0|0|0|0|0.95|银卡")}},
      {"customer stock",
       {QStringLiteral("Insert Into Pub_Customer (ID, Code) Values (5, 'C5')"),
        QStringLiteral("Insert Into Crm_Stock (ID, ObjID, StockIO, SVal1, SVal2, SVal3) Values (1, 5, 5, 10, 1, 2), "
                       "(2, 5, -2, 10, 0, 0), (3, 6, 1, 99, 99, 99)")},
       QStringLiteral("Crm_Stock"),
       5,
       1,
       QStringLiteral("Select CrmVal1, CrmVal2, CrmVal3 From Pub_Customer Where ID=5"),
       {QStringLiteral("30|5|10")}},
      // The last stock row gone: the customer holds nothing.
      {"customer stock all deleted",
       {QStringLiteral("Insert Into Pub_Customer (ID, Code, CrmVal1, CrmVal2, CrmVal3) Values (7, 'C7', 4, 5, 6)")},
       QStringLiteral("CRM_STOCK"),
       7,
       0,
       QStringLiteral("Select CrmVal1, CrmVal2, CrmVal3 From Pub_Customer Where ID=7"),
       {QStringLiteral("0|0|0")}},
      {"approval state",
       {QStringLiteral("Insert Into HTB (ID, Code) Values (9, 'HT9')"),
        QStringLiteral("Insert Into OA_AUTH (ID, ObjID, AuthDate, AuthResult, FlowState, FlowCurStep) Values "
                       "(1, 9, '2026-02-01 00:00:00', '同意', '已完成', 2), (2, 9, '2026-01-01 00:00:00', '退回', "
                       "'审批中', 1), (3, 8, '2026-03-01 00:00:00', '否决', 'x', 5)")},
       QStringLiteral("OA_AUTH"),
       9,
       2,
       QStringLiteral("Select AuthResult, FlowState, FlowCurStep From HTB Where ID=9"),
       {QStringLiteral("同意|已完成|2")}},
      {"reviewers",
       {QStringLiteral("Insert Into HTB (ID, Code) Values (10, 'HT10')"),
        QStringLiteral("Insert Into HT_SCS (ID, ObjID, EmpMan1, EmpMan2) Values (1, 10, '张三', 'O''Neil')")},
       QStringLiteral("HT_SCS"),
       10,
       1,
       QStringLiteral("Select AuthManList From HTB Where ID=10"),
       {QStringLiteral("张三|O'Neil|||||")}},
      {"change and archive dates",
       {QStringLiteral("Insert Into HTB (ID, Code) Values (11, 'HT11')"),
        QStringLiteral("Insert Into HT_CBG (ID, ObjID, BGDate) Values (1, 11, '2026-01-05 00:00:00'), "
                       "(2, 11, '2026-04-30 00:00:00')"),
        QStringLiteral("Insert Into HT_GD (ID, ObjID, GDDate, GDCode) Values (1, 11, '2025-12-31 00:00:00', 'GD-2'), "
                       "(2, 11, '2025-06-01 00:00:00', 'GD-1')")},
       QStringLiteral("HT_CBG"),
       11,
       1,
       QStringLiteral("Select BGDate, GDCode, GDDate From HTB Where ID=11"),
       {QStringLiteral("2026-04-30||")}},
      {"archive code and date",
       {},
       QStringLiteral("ht_gd"),
       11,
       1,
       QStringLiteral("Select BGDate, GDCode, GDDate From HTB Where ID=11"),
       {QStringLiteral("2026-04-30|GD-2|2025-12-31")}},
      // The last archiving row deleted: the contract keeps what it showed.
      {"archive rows all deleted",
       {QStringLiteral("Insert Into HTB (ID, Code, GDCode, GDDate) Values (13, 'HT13', 'GD-9', '2024-01-02 00:00:00')")},
       QStringLiteral("HT_GD"),
       13,
       0,
       QStringLiteral("Select GDCode, GDDate From HTB Where ID=13"),
       {QStringLiteral("GD-9|2024-01-02")}},
      {"document list in code order",
       {QStringLiteral("Insert Into HTB (ID, Code, ZLList) Values (12, 'HT12', 'old')"),
        QStringLiteral("Insert Into HT_ZLZW (ID, ObjID, ZLCode) Values (1, 12, 'B2'), (2, 12, 'A1'), (3, 12, 'C3')"),
        QStringLiteral("Insert Into HT_SBZL (ID, ObjID, ZLCode) Values (1, 12, 'Z9')")},
       QStringLiteral("ht_zlzw"),
       12,
       3,
       QStringLiteral("Select ZLList From HTB Where ID=12"),
       {QStringLiteral("A1,B2,C3")}},
      {"equipment documents change nothing",
       {},
       QStringLiteral("HT_SBZL"),
       12,
       1,
       QStringLiteral("Select ZLList From HTB Where ID=12"),
       {QStringLiteral("A1,B2,C3")}},
      // The latest transfer has no group: the employee's group becomes 0.
      {"staff transfer",
       {QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (31, 4, 'E31', '王五')"),
        QStringLiteral("Insert Into RS_DDGL (ID, ObjID, DDDate, NewDepartment, NewHeadShip, NewGroupID, NewGWType) "
                       "Values (1, 31, '2026-01-01 00:00:00', '财务部', '会计', 3, '管理'), "
                       "(2, 31, '2026-05-01 00:00:00', '人事部', '经理', NULL, '技术')")},
       QStringLiteral("RS_DDGL"),
       31,
       1,
       QStringLiteral("Select NewDepartMent, HeadShip, GroupID, GWType From RS_Employee Where ID=31"),
       {QStringLiteral("人事部|经理|0|技术")}},
      // Only this month's rows count, whichever row was saved; half days stay half days.
      {"compensatory days of the month",
       {QStringLiteral("Insert Into RS_Employee (ID, Code, Name, HSTxDays) Values (32, 'E32', '赵六', 9)"),
        QStringLiteral("Insert Into RS_KQB (ID, ObjID, TXDate, JBDays, TXDays) Values (1, 32, '%1', 3, 1), "
                       "(2, 32, '%1', 0, 0.5), (3, 32, '%2', 10, 0), (4, 33, '%1', 7, 0)")
            .arg(Day(thisMonth), Day(lastMonth))},
       QStringLiteral("rs_kqb"),
       32,
       3,
       QStringLiteral("Select HSTxDays From RS_Employee Where ID=32"),
       {QStringLiteral("1.5")}},
      // A lending and a later return: the file shows the return as it is.
      {"archive lending",
       {QStringLiteral("Insert Into RS_DAB (ID, Code) Values (41, 'DA41')"),
        QStringLiteral("Insert Into RS_DAIO (ID, ObjID, JCDate, ZCIOType, EmpMan) Values "
                       "(1, 41, '2026-03-01 00:00:00', '借出', '钱七'), (2, 41, '2026-03-09 00:00:00', '归还', '孙八')")},
       QStringLiteral("RS_DAIO"),
       41,
       1,
       QStringLiteral("Select ZCIOType, JYManL, JYDate From RS_DAB Where ID=41"),
       {QStringLiteral("归还|孙八|2026-03-09")}},
      {"last contact",
       {QStringLiteral("Insert Into Pub_Customer (ID, Code) Values (51, 'C51')"),
        QStringLiteral("Insert Into CRM_NOTE (ID, ObjID, RelDate) Values (1, 51, '2026-02-02 00:00:00'), "
                       "(2, 51, '2026-02-20 00:00:00')")},
       QStringLiteral("CRM_NOTE"),
       51,
       1,
       // Stored with its time, as every date is, so that it compares equal to such a text.
       QStringLiteral("Select Count(*) From Pub_Customer Where ID=51 And LastRelDate='2026-02-20 00:00:00'"),
       {QStringLiteral("1")}},
      {"service dates",
       {QStringLiteral("Insert Into Crm_SaleSvc (ID, Code) Values (61, 'S61')"),
        QStringLiteral("Insert Into CRM_SALEBY (ID, ObjID, BYDate1) Values (1, 61, '2026-01-10 00:00:00'), "
                       "(2, 61, '2026-07-10 00:00:00')"),
        QStringLiteral("Insert Into CRM_SALEBY2 (ID, ObjID, BYDate2) Values (1, 61, '2025-11-11 00:00:00')")},
       QStringLiteral("CRM_SALEBY"),
       61,
       2,
       QStringLiteral("Select BYDate1, BYDate2 From Crm_SaleSvc Where ID=61"),
       {QStringLiteral("2026-07-10|")}},
      {"second service date",
       {},
       QStringLiteral("crm_saleby2"),
       61,
       1,
       QStringLiteral("Select BYDate1, BYDate2 From Crm_SaleSvc Where ID=61"),
       {QStringLiteral("2026-07-10|2025-11-11")}},
      {"vendor grading",
       {QStringLiteral("Insert Into Pub_Vender (ID, Code) Values (71, 'V71')"),
        QStringLiteral("Insert Into VEN_GRADE (ID, ObjID, GradeDate, Grade0, Grade1, Grade2, Grade3, Grade4) Values "
                       "(1, 71, '2026-06-01 00:00:00', 1, 2, 3, 4, 5.5), (2, 71, '2025-06-01 00:00:00', 50, 50, 0, 0, 0)")},
       QStringLiteral("VEN_GRADE"),
       71,
       1,
       QStringLiteral("Select SumGrade, LastGradeDate From Pub_Vender Where ID=71"),
       {QStringLiteral("15.5|2026-06-01")}},
      // Names that are no rule's: nothing happens, blanks around a name included.
      {"names without a rule",
       {QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (81, 'E81', '周九', '原部门')"),
        QStringLiteral("Insert Into RS_DDGL (ID, ObjID, DDDate, NewDepartment) Values (9, 81, '2026-01-01 00:00:00', "
                       "'新部门')")},
       QStringLiteral(" RS_DDGL"),
       81,
       9,
       QStringLiteral("Select NewDepartMent From RS_Employee Where ID=81"),
       {QStringLiteral("原部门")}},
  };
}

// Creates what OwnedElsewhere lists when the data file lacks it.
inline void EnsureOwnedElsewhere(DataLink& db, bool server) {
  for (const QString& ddl : OwnedElsewhere()) {
    const QString name = ddl.section(QLatin1Char(' '), 0, 0);
    if (db.IsExistTable(name)) continue;
    testdb::Exec(db, QStringLiteral("Create Table ") + (server ? ToServerTypes(ddl) : ddl));
  }
}

// The rows of a query as "a|b|c" texts, values as the program writes them (dates "yyyy-MM-dd").
inline QStringList Read(DataLink& db, const QString& sql) {
  QStringList out;
  RecordsetPtr rs = db.OpenRs(sql);
  EXPECT_TRUE(rs) << db.LastError().toStdString();
  if (!rs) return out;
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs->FieldCount(); ++i) cells << vb::CStr(rs->Value(i));
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

// Runs every case in order on db (the cases use distinct owners).
inline void RunCases(DataLink& db) {
  for (const RuleCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : c.setup) testdb::Exec(db, sql);
    AfterSaveArgs a;
    a.table = c.table;
    a.objID = c.objID;
    a.id = c.id;
    QString why;
    EXPECT_TRUE(mdlAfterSave::ProcAfterSave(db, a, why)) << why.toStdString();
    EXPECT_EQ(Read(db, c.query), c.expected);
  }
}

}  // namespace aftersavetest
