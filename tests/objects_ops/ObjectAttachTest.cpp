// Attachment addresses and list helpers over a small data file: duplicate rows, the default
// print photo, opening an attachment, and the equipment issued to a project.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "objects/mdlObjectUtil.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

using namespace mdlDoc;

namespace {

class ObjectAttachTest : public ::testing::Test {
 protected:
  ObjectAttachTest() {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    // Addresses are collected instead of being opened on the machine running the tests. The
    // launcher captures this fixture, so the destructor has to remove it.
    Shell::SetLauncherForTests([this](const QString& what, const QStringList&) {
      opened << what;
      return true;
    });
  }
  ~ObjectAttachTest() override {
    Shell::SetLauncherForTests({});
    ResetSysGlobals();
  }
  // A picture grid with a header row and one attachment row.
  void fillAttachments() {
    grid.SetRows(1);
    grid.SetCols(4);
    const char* keys[] = {"", "FilePath", "FileName", "FileExt"};
    for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
    // Cells follow the keys after an empty column 0: path, name, extension. The quote in the name
    // checks that the value reaches the database and the address unchanged.
    grid.AddItem(QStringLiteral("\t2020/img\tO'Neil\tjpg"));
  }

  TempInstall install;
  DataLink* db = nullptr;
  FlexGrid grid;
  QStringList opened;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

TEST_F(ObjectAttachTest, SameRowsListsEveryRepeatedValueButNeverNull) {
  testdb::Exec(*db, "Create Table T_Dup (ID INT, Name VARCHAR(20))");
  // Three groups matter: a, a and A repeat, the two empty strings repeat, and the two NULLs must
  // not count as equal. The single b is left out.
  testdb::Exec(*db, "Insert Into T_Dup Values (1,'a'),(2,'a'),(3,'b'),(4,NULL),(5,NULL),(6,''),(7,''),(8,'A')");
  grid.SetRows(1);
  grid.SetCols(3);
  grid.SetColKey(1, QStringLiteral("ID"));
  grid.SetColKey(2, QStringLiteral("Name"));
  FindSameRows(QStringLiteral("Name"), &grid, QStringLiteral("T_Dup"));
  const int col = grid.ColIndex(QStringLiteral("ID"));
  ASSERT_GE(col, 0);
  QStringList ids;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) ids << grid.TextMatrix(r, col);
  // Sorted so that the check does not depend on the order of the rows; the IDs have one digit, so
  // text order equals number order.
  std::sort(ids.begin(), ids.end());
  // Names compare without case here, so "A" repeats "a".
  EXPECT_EQ(ids, QStringList({"1", "2", "6", "7", "8"}));

  // A column name that is not a plain name is never put into the statement.
  FindSameRows(QStringLiteral("Name) or (1=1"), &grid, QStringLiteral("T_Dup"));
  // The refused column name is passed over silently, with no error recorded.
  EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectAttachTest, DefaultPhotoIsTheCurrentAttachmentRow) {
  testdb::Exec(*db, "Create Table T_Pic (ID INT, ImgUrl VARCHAR(80))");
  testdb::Exec(*db, "Insert Into T_Pic Values (5, 'old')");
  fillAttachments();
  grid.SetRow(0);
  // With the header row current there is no attachment to take, so the old address must survive.
  SetImgUrl(5, &grid, QStringLiteral("T_Pic"));
  EXPECT_EQ(testdb::Column(*db, "Select ImgUrl From T_Pic"), QStringList({"old"})) << "header row: nothing";
  grid.SetRow(1);
  SetImgUrl(5, &grid, QStringLiteral("T_Pic"));
  // The stored value is path, slash, name, dot and extension, without the server part.
  EXPECT_EQ(testdb::Column(*db, "Select ImgUrl From T_Pic"), QStringList({"2020/img/O'Neil.jpg"}));
}

TEST_F(ObjectAttachTest, AddressesOnTheAttachmentServer) {
  struct Case {
    const char* server;
    const char* want;
  } cases[] = {
      {"srv/att/", "http://srv/att/2020/a.jpg"},
      {"HTTP://Srv", "HTTP://Srv/2020/a.jpg"},  // a scheme in capitals is not doubled
      {"https://srv", "https://srv/2020/a.jpg"},
      {"", "http:///2020/a.jpg"},
  };
  for (const Case& c : cases) {
    mdlSystem::SetParmValue(QStringLiteral("ServerHTTP"), QString::fromLatin1(c.server));
    EXPECT_EQ(GetHttpUrl(QStringLiteral("2020/a.jpg")), QString::fromLatin1(c.want)) << c.server;
  }

  mdlSystem::SetParmValue(QStringLiteral("ServerHTTP"), QStringLiteral("files.local"));
  fillAttachments();
  grid.SetRow(1);
  OpenFileUrl(&grid);
  // The launcher gets the server setting joined with the row's path, name and extension.
  EXPECT_EQ(opened, QStringList({"http://files.local/2020/img/O'Neil.jpg"}));
}

TEST_F(ObjectAttachTest, EquipmentOfAProjectInIssueOrder) {
  testdb::Exec(*db, "Create Table T_Out (ID INT, ProjName VARCHAR(20), ObjID INT)");
  testdb::Exec(*db, "Insert Into T_Out Values (1,'P1',5),(2,'P1',7),(3,'P1',5),(4,'P2',9),(5,'O''Hara',3)");
  // The view stands on a small table so that the test controls the issue order, which is by ID
  // here.
  testdb::Exec(*db, "Create View v_Equip_IODOut As Select * From T_Out Order By ID");
  // Equipment 5 was issued twice and is listed twice: repeats are kept, in the order of the rows.
  EXPECT_EQ(GetProjEquipIDs(QStringLiteral("P1")), "5,7,5");
  EXPECT_EQ(GetProjEquipIDs(QStringLiteral("none")), "");
  EXPECT_EQ(GetProjEquipIDs(QStringLiteral("O'Hara")), "3") << "a quote in the name is data, not SQL";
}

}  // namespace
