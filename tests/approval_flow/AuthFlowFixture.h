#pragma once
// A small approval world on a data file: users in groups with leaders, flows of one document
// type, and a record table carrying the approval columns.
//
//   groups   1 总部 (top)  ->  2 财务部, 3 工程部
//   users    孙总 leads 总部; 张三 and 李四 lead 财务部; 王五 and 赵六 work in 财务部;
//            王五一 in 工程部
//   flow 1   three steps: 初审 by 王五, 复审 by [本级领导], 终审 by [上级领导]
//   flow 2   two steps, both signed by 王五 or 张三 (two approvers who can race)
//   flow 3   one step: 核准 by 王五
//   records  T_AuthDoc rows 1 to 3, made by 赵六
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"

namespace authtest {

// A document type with no content checks of its own.
inline constexpr qint32 kDoc = 9201;
inline constexpr qint32 kThreeSteps = 1;
inline constexpr qint32 kRaceFlow = 2;
inline constexpr qint32 kOneStep = 3;
inline const QString kTable = QStringLiteral("T_AuthDoc");

// The record table: every approval column, or (full false) without AuthEdManList, FlowSDate
// and FlowEDate. dateType is the engine's name for a date and time column.
inline QString RecordTableDdl(const QString& table, const QString& dateType, bool full = true) {
  QString ddl = QStringLiteral("CREATE TABLE %1 (ID int PRIMARY KEY, Code varchar(50), Name varchar(50), "
                               "BillMan varchar(50), FlowID int, AuthStepNo int, AuthStepName varchar(50), "
                               "AuthStatus varchar(50), AuthResult varchar(50), AuthNote varchar(255), "
                               "AuthMan varchar(50), AuthTime %2, NextAuthMan varchar(255)")
                    .arg(table, dateType);
  if (full) ddl += QStringLiteral(", AuthEdManList varchar(255), FlowSDate %1, FlowEDate %1").arg(dateType);
  return ddl + QLatin1Char(')');
}

inline void SeedFlowWorld(DataLink& db) {
  const QStringList sql = {
      // The flows below replace the one the data file ships.
      "Delete From OA_FlowStep",
      "Delete From OA_FlowList",
      "Insert Into Sys_UGroup (ID, ParentID, Name) Values (1, 0, '总部')",
      "Insert Into Sys_UGroup (ID, ParentID, Name) Values (2, 1, '财务部')",
      "Insert Into Sys_UGroup (ID, ParentID, Name) Values (3, 1, '工程部')",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (101, '孙总', 1, 1)",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (102, '张三', 2, 1)",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (103, '李四', 2, 2)",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (104, '王五', 2, 0)",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (105, '赵六', 2, 0)",
      "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (106, '王五一', 3, 0)",
      "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (1, 9201, '三级审批', '[所有人]', 2)",
      "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (2, 9201, '两级审批', '赵六,王五一', 1)",
      "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (3, 9202, '一级审批', '[所有人]', 1)",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (1, 1, 1, '初审', '王五')",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (2, 1, 2, '复审', '[本级领导]')",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (3, 1, 3, '终审', '[上级领导]')",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (4, 2, 1, '经办', '王五,张三')",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (5, 2, 2, '复核', '王五,张三')",
      "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (6, 3, 1, '核准', '王五')",
  };
  for (const QString& s : sql) testdb::Exec(db, s);
}

inline void AddRecords(DataLink& db, const QString& table = kTable) {
  for (int id = 1; id <= 3; ++id)
    testdb::Exec(db, QStringLiteral("Insert Into %1 (ID, Code, Name, BillMan) Values (%2, 'D00%2', '单据%2', '赵六')")
                         .arg(table)
                         .arg(id));
}

// The record's history in its flow, oldest first:
// "StepNo|StepName|AuthStatus|AuthResult|AuthMan|AuthNote|NextAuthMan".
inline QStringList History(DataLink& db, qint32 objID, qint32 flowID = kThreeSteps) {
  return testdb::Rows(db, QStringLiteral("Select StepNo, StepName, AuthStatus, AuthResult, AuthMan, AuthNote, "
                                         "NextAuthMan From OA_AuthStep Where DBID=%1 And FlowID=%2 And ObjID=%3 "
                                         "Order By ID")
                              .arg(kDoc)
                              .arg(flowID)
                              .arg(objID));
}

// The record's state: "AuthStepNo|AuthStepName|AuthStatus|AuthResult|AuthMan|NextAuthMan".
inline QString RecordState(DataLink& db, qint32 objID, const QString& table = kTable) {
  const QStringList rows = testdb::Rows(db, QStringLiteral("Select AuthStepNo, AuthStepName, AuthStatus, AuthResult, "
                                                           "AuthMan, NextAuthMan From %1 Where ID=%2")
                                                .arg(table)
                                                .arg(objID));
  return rows.value(0);
}

}  // namespace authtest
