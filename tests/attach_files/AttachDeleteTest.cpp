// A record delete takes its attachment rows and their stored copies, or leaves both.
#include "fields/clsProp.h"
#include "platform/ui/FlexGrid.h"
#include "objects/mdlObjectDel.h"
#include "attach_files/AttachFixture.h"

using namespace mdlDraw;

namespace {

// Seeds staff records 1 and 2 with two attachments each, giving four T_FJ rows and four stored
// copies. The first three tests delete record 1 through the grid and compare both tables with the
// picture folder, with record 2 as the control that has to survive.
class AttachDeleteTest : public AttachTest {
 protected:
  AttachDeleteTest() {
    testdb::Exec(*db, "Create Table T_Staff (ID INT, Code VARCHAR(20), Name VARCHAR(50))");
    makeTable(QStringLiteral("T_FJ"));
    grid.SetRows(1);
    grid.SetCols(4);
    const char* keys[] = {"", "ID", "Code", "Name"};
    for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
    for (int id : {1, 2}) {
      testdb::Exec(*db, QStringLiteral("Insert Into T_Staff Values (%1, 'S%1', '员工%1')").arg(id));
      grid.AddItem(QStringLiteral("\t%1\tS%1\t员工%1").arg(id));
      // The record number prefixes the file name, so the four copies keep distinct names in one
      // folder and a listing shows whose copy is gone.
      for (const char* name : {"简历.pdf", "photo.jpg"})
        add(makeFile(QStringLiteral("%1_").arg(id) + QString::fromUtf8(name), "data"), QStringLiteral("T_FJ"), id);
    }
    page.ControlType = kAttachPageKind;
    page.TableName = QStringLiteral("T_FJ");
    pages << &page;
    grid.SetRow(1);
    grid.SetIsSelected(1, true);
  }
  void deleteFirstRecord() {
    // The answer has to be registered before ObjectDel, which asks for confirmation while it runs.
    modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
    mdlDoc::ObjectDel(5010, 0, &grid, QStringLiteral("T_Staff"), true, &pages, {});
  }

  FlexGrid grid;
  clsProp page;
  QList<clsProp*> pages;
};

TEST_F(AttachDeleteTest, RowsAndStoredCopiesGoTogether) {
  deleteFirstRecord();
  EXPECT_EQ(testdb::Column(*db, "Select ID From T_Staff"), QStringList{"2"});
  EXPECT_EQ(testdb::Column(*db, "Select Distinct ObjID From T_FJ"), QStringList{"2"});
  EXPECT_EQ(storeFiles(), (QStringList{"2_photo.jpg", "2_简历.pdf"}));
}

TEST_F(AttachDeleteTest, ACopyAnotherRecordStillNamesStays) {
  // Both photo rows now name 1_photo.jpg, so of record 1's copies just 1_简历.pdf goes. 2_photo.jpg
  // also stays, although no row names it any longer, because no deleted row named it.
  testdb::Exec(*db, "Update T_FJ Set FilePath=(Select FilePath From T_FJ Where FileName='1_photo') "
                    "Where FileName='2_photo'");
  deleteFirstRecord();
  EXPECT_EQ(storeFiles(), (QStringList{"1_photo.jpg", "2_photo.jpg", "2_简历.pdf"}));
}

TEST_F(AttachDeleteTest, ADeleteThatFailsKeepsRowsAndStoredCopies) {
  // The trigger makes the database itself refuse the T_FJ delete; the count of 2 below shows that
  // the staff row is kept along with the attachments.
  testdb::Exec(*db, "Create Trigger T_Guard Before Delete On T_FJ Begin Select Raise(Abort, 'locked'); End");
  modal.answer(QStringLiteral("删除失败"), vbOK, ModalDriver::Contains);
  deleteFirstRecord();
  EXPECT_EQ(count("Select Count(*) From T_Staff"), 2);
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 4);
  EXPECT_EQ(storeFiles(), (QStringList{"1_photo.jpg", "1_简历.pdf", "2_photo.jpg", "2_简历.pdf"}))
      << "no copy is lost and none is left aside";
  for (const QString& path : testdb::Column(*db, "Select FilePath From T_FJ")) EXPECT_TRUE(QFile::exists(path));
}

TEST_F(AttachDeleteTest, StagedCopiesComeBackWhenTheTransactionRollsBack) {
  const QStringList before = storeFiles();
  {
    // The inner block matters: leaving it destroys the trash with nothing confirmed, and that puts
    // the copies back.
    AttachFileTrash trash;
    trash.StageRows(*db, QStringLiteral("T_FJ"), QStringLiteral("ObjID=1"));
    EXPECT_EQ(trash.Count(), 2);
    // Staged copies wait in the picture folder under names containing .qxdel, so one left behind
    // would show up in storeFiles.
    EXPECT_EQ(storeFiles().filter(QStringLiteral(".qxdel")).size(), 2);
  }
  EXPECT_EQ(storeFiles(), before);
  // A file outside the picture folder is never staged.
  AttachFileTrash trash;
  trash.StageFile(makeFile(QStringLiteral("own.pdf"), "x"));
  EXPECT_EQ(trash.Count(), 0);
}

}  // namespace
