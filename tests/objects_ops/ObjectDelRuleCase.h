#pragma once
// A delete whose owner rule fails, on either engine (gSys.DB): the rule runs inside the
// record's transaction, writes, then fails; the record, its log row and what the rule wrote
// stay as they were, the grid keeps the row, and the user is told the rule's reason.
#include <gtest/gtest.h>

#include "objects/mdlObjectDel.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

namespace objdelcase {

inline void DeleteWithAFailingRule(ModalDriver& modal) {
  DataLink& db = *gSys.DB;
  testdb::Exec(db, "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (71, 'E71', '张三', '财务部')");
  testdb::Exec(db, "Insert Into RS_DDGL (ID, ObjID, OldDepartment, NewDepartment) Values (72, 71, '销售部', '财务部')");
  FlexGrid grid;
  grid.SetRows(1);
  grid.SetCols(4);
  const char* keys[] = {"", "ID", "Code", "Name"};
  for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  grid.AddItem(QStringLiteral("\t72\t\t"));
  grid.SetRow(1);
  grid.SetIsSelected(1, true);
  const QString reason = QStringLiteral("保存后更新相关记录失败（RS_DDGL）：不行");
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("删除失败，该记录及其相关数据均未删除：\r") + reason, vbOK);
  int runs = 0;
  mdlDoc::ObjectDel(0, 0, &grid, QStringLiteral("RS_DDGL"), true, nullptr, QString(), [&](QString& why) {
    ++runs;
    EXPECT_EQ(testdb::Rows(db, "Select Count(*) From RS_DDGL Where ID=72"), QStringList{"0"}) << "runs after the row went";
    EXPECT_TRUE(db.Execute(QStringLiteral("Update RS_Employee Set NewDepartMent='销售部' Where ID=71")));
    why = reason;
    return false;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(testdb::Rows(db, "Select Count(*) From RS_DDGL Where ID=72"), QStringList{"1"});
  EXPECT_EQ(testdb::Rows(db, "Select NewDepartMent From RS_Employee Where ID=71"), QStringList{"财务部"});
  EXPECT_EQ(testdb::Rows(db, "Select Count(*) From Sys_Log Where Operation='删除'"), QStringList{"0"});
  EXPECT_EQ(grid.Rows(), 2);
}

}  // namespace objdelcase
