// Record delete on the shipped data file, on both engines: what a record's pages hold goes
// with it, down to the rows kept under those pages' rows.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "objects/mdlObjectDel.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

// Each test in this suite runs once per engine, with the parameter choosing which kind of data
// file SetUp opens. The globals are reset first, so the connection opened afterwards is the one in
// use.
class ObjectDelEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_objdel"));
    gSys.UserName = QStringLiteral("tom");
  }
  void TearDown() override {
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  QStringList ids(const char* table) {
    // Ordered by ID so that the result compares directly with a written list.
    return testdb::Column(*gSys.DB, QStringLiteral("Select ID From %1 Order By ID").arg(QString::fromLatin1(table)));
  }

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_P(ObjectDelEngineTest, ThePagesChildRowsGoWithTheRecord) {
  exec("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (1, 2, 'E1', 'a'), (2, 2, 'E2', 'b')");
  // Archive files of both employees, and their lendings (kept under the file's ID).
  exec("Insert Into RS_DAB (ID, ObjID, Code) Values (10, 1, 'F10'), (11, 1, 'F11'), (20, 2, 'F20')");
  // ObjID is 0 in these rows, so PID is the only link to the archive file. Deleting employee 1
  // must go through files 10 and 11 to reach lendings 100 and 101.
  exec("Insert Into RS_DAIO (ID, ObjID, PID) Values (100, 0, 10), (101, 0, 11), (200, 0, 20)");
  clsProp files;
  files.TableName = QStringLiteral("RS_DAB");
  files.ChildTableName = QStringLiteral("RS_DAIO");
  // The list holds plain pointers; the page object lives on the stack and must outlast the call.
  QList<clsProp*> pages{&files};
  FlexGrid grid;
  grid.SetRows(1);
  grid.SetCols(4);
  const char* keys[] = {"", "ID", "Code", "Name"};
  for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  grid.AddItem(QStringLiteral("1\t1\tE1\ta"));
  grid.SetRow(1);
  grid.SetIsSelected(1, true);
  ModalDriver modal;
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  mdlDoc::ObjectDel(0, 0, &grid, QStringLiteral("RS_Employee"), true, &pages, QString());
  // Employee 2 with file 20 and lending 200 is the control: nothing outside the chain of the
  // deleted record may go.
  EXPECT_EQ(ids("RS_Employee"), QStringList{"2"});
  EXPECT_EQ(ids("RS_DAB"), QStringList{"20"});
  EXPECT_EQ(ids("RS_DAIO"), QStringList{"200"});
  EXPECT_TRUE(errors.empty());
}

// The same expectations hold for both engines.
INSTANTIATE_TEST_SUITE_P(Engines, ObjectDelEngineTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);

}  // namespace
