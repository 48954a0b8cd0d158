/*
 * Checks the salary month window: adding, opening and deleting a month, editing its attendance
 * days, importing a data file, and the grid's popup menu. A month is a row of GZ_GZZT, and its
 * sheet is the set of GZ_GZDetail rows whose ObjID is that month's ID, so the tests compare both
 * tables with the grid. Each test runs Init and then LoadForm before it uses the window. The
 * import tests extend the same fixture with a work folder and a second database, gSys.DBMng, whose
 * DBList must agree with the files on disk.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

#include "accounts/dlgWzdGZ.h"
#include "grid/dlgGridSet.h"
#include "platform/ui/FlexGrid.h"
#include "support/OwnerWindow.h"
#include "support/DialogFixture.h"
#include "system/MainLink.h"
#include "system/mdlConnect.h"
#include "system/SysSetting.h"

namespace {

// One salary account set with employees 1 to 3 and a fourth member (9) who is no employee any
// more; its default month holds salary values for employee 1 only.
class WzdGZTest : public DialogTest {
 protected:
  WzdGZTest() {
    DataLink& db = *gSys.DB;
    gSys.DBVer = 18;
    exec(db, "Insert Into RS_Employee (ID, Name, NewDepartMent) Values (1, 'E1', '财务'), (2, 'E2', '销售'), (3, 'E3', '')");
    exec(db, "Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, 'A', 1)");
    exec(db, "Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1), (2, 1, 2), (3, 1, 3), (4, 1, 9)");
    exec(db, "Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, IsDft) Values (10, 1, '默认', 2000, 1, 1)");
    // SJ, QQDays, DayGZ and OrderNo are deliberately not zero: if AddMonth copied them, the new
    // sheet would show 999, 22, 50 or 7 instead of 0.
    exec(db, "Insert Into GZ_GZDetail (ID, ObjID, EmpID, JBGZ, JJ, SJ, QQDays, DayGZ, OrderNo) "
             "Values (1, 10, 1, 3000, 200.5, 999, 22, 50, 7)");
  }
  QVariant scalar(const QString& sql) { return testdb::Scalar(*gSys.DB, sql); }
  // Finds a month by the ID column below the header rows and gives -1 if it is not listed. Callers
  // look the row up after AddMonth, because adding a month changes the grid.
  int rowOfMonth(dlgWzdGZ& dlg, qint32 id) {
    const int c = dlg.grdPage->ColIndex("ID");
    for (int r = dlg.grdPage->FixedRows(); r < dlg.grdPage->Rows(); ++r)
      if (dlg.grdPage->TextMatrix(r, c).toInt() == id) return r;
    return -1;
  }
};

}  // namespace

TEST_F(WzdGZTest, AddedMonthGetsItsSheetWithTheDefaultMonthsSalaryValues) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  ASSERT_EQ(dlg.mlngZTID, 1);
  const int rowsBefore = dlg.grdPage->Rows();

  // AddMonth returns the ID of the new month, or 0 when it refuses. The fixture's month already
  // has ID 10, so a new one must be higher.
  const qint32 id = dlg.AddMonth(2020, 7);
  ASSERT_GT(id, 10);
  EXPECT_EQ(scalar(QString("Select Name From GZ_GZZT Where ID=%1").arg(id)).toString(), "2020年7月");
  EXPECT_EQ(scalar(QString("Select GZDays From GZ_GZZT Where ID=%1").arg(id)).toInt(), 31);
  EXPECT_EQ(dlg.grdPage->Rows(), rowsBefore + 1);

  // One row per existing employee; the former member 9 gets none.
  EXPECT_EQ(testdb::Column(*gSys.DB, QString("Select EmpID From GZ_GZDetail Where ObjID=%1 Order By EmpID").arg(id)),
            QStringList({"1", "2", "3"}));
  EXPECT_EQ(scalar(QString("Select GZDepartMent From GZ_GZDetail Where ObjID=%1 And EmpID=2").arg(id)).toString(), "销售");
  // Salary values are copied; the excluded columns keep their defaults.
  const QString emp1 = QString(" From GZ_GZDetail Where ObjID=%1 And EmpID=1").arg(id);
  EXPECT_DOUBLE_EQ(scalar("Select JBGZ" + emp1).toDouble(), 3000);
  EXPECT_DOUBLE_EQ(scalar("Select JJ" + emp1).toDouble(), 200.5);
  for (const char* kept : {"SJ", "QQDays", "DayGZ", "OrderNo"})
    EXPECT_DOUBLE_EQ(scalar(QString("Select ") + kept + emp1).toDouble(), 0) << kept;
  // Employee 2 has no row in the default month, so there is nothing to copy and the value stays 0;
  // the row itself must still exist.
  EXPECT_DOUBLE_EQ(scalar(QString("Select JBGZ From GZ_GZDetail Where ObjID=%1 And EmpID=2").arg(id)).toDouble(), 0);
  // The default month's own sheet is untouched.
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZDetail Where ObjID=10").toInt(), 1);

  ModalDriver modal;
  modal.answer("帐套 已经存在,请重新输入!", vbOK);
  // The same year and month a second time: the message appears, 0 comes back and no second GZ_GZZT
  // row is written.
  EXPECT_EQ(dlg.AddMonth(2020, 7), 0);
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZZT Where GZYear=2020 And GZMonth=7").toInt(), 1);

  // GZDays follows the calendar: 2024 is a leap year, so February gives 29, just as July gave 31
  // above.
  const qint32 feb = dlg.AddMonth(2024, 2);
  EXPECT_EQ(scalar(QString("Select GZDays From GZ_GZZT Where ID=%1").arg(feb)).toInt(), 29);
}

TEST_F(WzdGZTest, OpeningAMonthOffersTheMissingEmployees) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  const qint32 id = dlg.AddMonth(2021, 3);
  ASSERT_GT(id, 0);
  // Leaves only employee 1 in the sheet, which AddMonth had filled with 1, 2 and 3, so that
  // opening the month finds a gap.
  exec(*gSys.DB, QString("Delete From GZ_GZDetail Where ObjID=%1 And EmpID In (2, 3)").arg(id));

  ModalDriver modal;
  dlg.grdPage->SetRow(0);  // the header row
  modal.answer("请选定要打开的帐套！", vbOK);
  EXPECT_FALSE(dlg.ProcOpenFile());

  const int row = rowOfMonth(dlg, id);
  ASSERT_GT(row, 0);
  dlg.grdPage->SetRow(row);
  // The first number is 3 although GZ_ZTRYB holds four members: the former employee 9 is not
  // counted in the question. The second number is the one row left in the sheet. Answering yes
  // nevertheless brings the sheet to four rows, as checked below.
  const QString ask = "帐套的员工数[3]大于工资表的员工数[1]，是否把那些员工加入到工资表中？";
  modal.answer(ask, vbNo);
  // Declining only skips the filling; the month is still opened and its sheet keeps its single
  // row.
  EXPECT_TRUE(dlg.ProcOpenFile());
  EXPECT_EQ(scalar(QString("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(id)).toInt(), 1);

  modal.answer(ask, vbYes);
  EXPECT_TRUE(dlg.ProcOpenFile());
  EXPECT_EQ(dlg.ModalResult, 1);
  EXPECT_EQ(dlg.mlngGZZTID, id);
  EXPECT_EQ(dlg.mstrGZZTName, "2021年3月");
  // Every member without a row gets one, the former employee 9 included.
  EXPECT_EQ(testdb::Column(*gSys.DB, QString("Select EmpID From GZ_GZDetail Where ObjID=%1 Order By EmpID").arg(id)),
            QStringList({"1", "2", "3", "9"}));
}

TEST_F(WzdGZTest, DeletingAMonthTakesItsSheetOnlyWhenTheMonthGoes) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  const qint32 id = dlg.AddMonth(2022, 5);
  dlg.grdPage->SetRow(rowOfMonth(dlg, id));
  const QString sheet = QString("Select Count(*) From GZ_GZDetail Where ObjID=%1").arg(id);

  ModalDriver modal;
  modal.answer("2022年5月", vbNo, ModalDriver::Contains);
  dlg.ProcDelete();
  // Three rows, one for each existing employee, show that declining left the whole sheet in place.
  EXPECT_EQ(scalar(sheet).toInt(), 3);

  modal.answer("2022年5月", vbYes, ModalDriver::Contains);
  dlg.ProcDelete();
  EXPECT_EQ(scalar(QString("Select Count(*) From GZ_GZZT Where ID=%1").arg(id)).toInt(), 0);
  EXPECT_EQ(scalar(sheet).toInt(), 0);
  // The sheet of the default month must survive, so the deletion has to be limited to the ObjID of
  // the chosen month.
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZDetail Where ObjID=10").toInt(), 1);
}

TEST_F(WzdGZTest, FullAttendanceDaysAreWrittenOnlyAsANumber) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  const qint32 id = dlg.AddMonth(2023, 1);
  const int row = rowOfMonth(dlg, id);
  const QString days = QString("Select QQDays From GZ_GZZT Where ID=%1").arg(id);
  dlg.SaveQQDays(row, "21.5");
  EXPECT_DOUBLE_EQ(scalar(days).toDouble(), 21.5);
  // The text starts with a digit but is not a number as a whole, so nothing is written and the
  // earlier 21.5 stays.
  dlg.SaveQQDays(row, "0; Delete From GZ_GZZT");
  EXPECT_DOUBLE_EQ(scalar(days).toDouble(), 21.5);
  // Two months are expected: the fixture's default month and the one added here.
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZZT").toInt(), 2);
}

namespace {

// The work folder and the data-file manager of a stand-alone installation; the month list is
// given the manager's columns the import fills.
class WzdGZImportTest : public WzdGZTest {
 protected:
  WzdGZImportTest() {
    gSys.DBType = 0;
    // The previous folder is already saved at this point, because the initializer of oldWork_ runs
    // before the constructor body. The destructor puts it back, since gSet outlives the test.
    gSet.DftPathWork = install.root() + "/work";
    QDir().mkpath(gSet.DftPathWork);
    gSys.DBMng = std::make_shared<DataLink>();
    gSys.DBMng->DBType = 0;
    gSys.DBMng->DBSource = install.file("dbmng-test.sys");
    EXPECT_TRUE(QFile::copy(mdlSystem::DBMngShippedFile(), gSys.DBMng->DBSource));
    // QFile::copy can carry over read-only permissions from the source, and the copy must be
    // writable for the Delete and the inserts that follow.
    QFile::setPermissions(gSys.DBMng->DBSource, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(gSys.DBMng->Open()) << gSys.DBMng->LastError().toStdString();
    // Starts from an empty list, so that listed() shows only what a test or the import has put
    // there.
    exec(*gSys.DBMng, "Delete From DBList");
    source = install.file("chosen.sys");
    QFile f(source);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The content only has to be recognisable when the copy is read back; this import takes the
    // file although it is no database. The bytes reach the disk when f is closed at the end of the
    // constructor.
    f.write("data file");
  }
  ~WzdGZImportTest() override { gSet.DftPathWork = oldWork_; }
  QString work(const QString& name) const { return gSet.DftPathWork + "/" + name; }
  // Appends the four columns behind those already in the grid, so it has to run after LoadForm.
  // With 10 columns present, the keys would go to columns 10 to 13. An import without these
  // columns fails after the file has been copied.
  void giveManagerColumns(dlgWzdGZ& dlg) {
    FlexGrid* g = dlg.grdPage;
    const int first = g->Cols();
    g->SetCols(first + 4);
    const char* keys[] = {"ChineseName", "DBName", "DBSource", "CreateTime"};
    for (int i = 0; i < 4; ++i) g->SetColKey(first + i, keys[i]);
  }
  // Fields are joined by a bar, and a missing ChineseName leaves an empty middle part, as in
  // "qxrecords0||x".
  QStringList listed() { return testdb::Rows(*gSys.DBMng, "Select DBName, ChineseName, DBSource From DBList Order By DBName"); }
  // The files of the work folder, temporary copies included.
  QStringList workFiles() const { return QDir(gSet.DftPathWork).entryList(QDir::Files, QDir::Name); }
  QString source;

 private:
  QString oldWork_ = gSet.DftPathWork;
};

}  // namespace

TEST_F(WzdGZImportTest, ImportTakesTheFirstNameFreeInTheListAndOnDisk) {
  // The names are tried by counter: 0 is in the list, 1 has a file on disk, so the import arrives
  // at 2. That one has no file but is listed, which leads to the refusal first. Once its row is
  // deleted, the same search ends at 2 again and succeeds.
  exec(*gSys.DBMng, "Insert Into DBList (DBName, DBSource) Values ('qxrecords0', 'x'), ('qxrecords2', 'y')");
  {
    // Opening for writing creates the empty file, and the end of the block closes it before the
    // window looks at the folder.
    QFile taken(work("qxrecords1.sys"));  // free in the list, taken on disk
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  dlgWzdGZ dlg;
  dlg.Init(1);  // month-end mode still offers the import
  dlg.LoadForm();
  EXPECT_TRUE(dlg.tbrTop->findChild<QAction*>("Import")->isVisible());
  giveManagerColumns(dlg);
  const int rows = dlg.grdPage->Rows();

  ModalDriver modal;
  // qxrecords2 follows the file check but is listed already: nothing is kept.
  modal.answerFile("sys", source);
  modal.answer("帐套" + work("qxrecords2.sys") + " 已经存在,请重新输入!", vbOK);
  dlg.tbrTop_ButtonClick("Import");
  EXPECT_EQ(workFiles(), QStringList({"qxrecords1.sys"}));
  EXPECT_EQ(dlg.grdPage->Rows(), rows);

  exec(*gSys.DBMng, "Delete From DBList Where DBName='qxrecords2'");
  modal.answerFile("sys", source);
  // The key is written in lower case here and with a capital above; both spellings must reach the
  // import.
  dlg.tbrTop_ButtonClick("import");
  EXPECT_EQ(listed(), QStringList({"qxrecords0||x", "qxrecords2||" + work("qxrecords2.sys")}));
  EXPECT_EQ(workFiles(), QStringList({"qxrecords1.sys", "qxrecords2.sys"}));
  QFile copied(work("qxrecords2.sys"));
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), "data file");
  ASSERT_EQ(dlg.grdPage->Rows(), rows + 1);
  const int r = dlg.grdPage->Row();
  EXPECT_EQ(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex("DBName")), "qxrecords2");
  EXPECT_EQ(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex("DBSource")), work("qxrecords2.sys"));
  // Only the length can be checked, as the value depends on the time of the run. A date and time
  // such as "2000-01-02 03:04:05" has 19 characters.
  EXPECT_EQ(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex("CreateTime")).size(), 19);
  // A name that is already taken is reported to the user by a message and must not count as a
  // logged error.
  EXPECT_TRUE(errors.empty());
}

TEST_F(WzdGZImportTest, FailedImportLeavesNoFileNoRowAndIsLogged) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  const int rows = dlg.grdPage->Rows();
  ModalDriver modal;

  // A cancelled choice: the copy fails.
  modal.answerFile("sys", "");
  dlg.tbrTop_ButtonClick("import");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "dlgWzdGZ");
  // Failures of the import are logged under the name ProcOpenFile, so that is the name to look for
  // in the log.
  EXPECT_EQ(errors[0].procedure, "ProcOpenFile");

  // A month list without the manager's columns stops after the copy: copy and grid row go.
  modal.answerFile("sys", source);
  dlg.tbrTop_ButtonClick("import");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].procedure, "ProcOpenFile");
  EXPECT_EQ(dlg.grdPage->Rows(), rows);
  EXPECT_TRUE(workFiles().isEmpty());

  // The list row cannot be written: the file does not stay either.
  giveManagerColumns(dlg);
  // Makes each insert into DBList fail while reading still works. The failure thus comes with the
  // grid columns in place, and both the copied file and the new grid row have to be taken back.
  exec(*gSys.DBMng, "Create Trigger NoImport Before Insert On DBList Begin Select Raise(Abort, 'refused'); End");
  modal.answerFile("sys", source);
  dlg.tbrTop_ButtonClick("import");
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(dlg.grdPage->Rows(), rows);
  EXPECT_TRUE(workFiles().isEmpty());

  // The server edition has no import: no file dialog is asked for.
  exec(*gSys.DBMng, "Drop Trigger NoImport");
  gSys.DBType = 1;
  dlg.tbrTop_ButtonClick("import");
  EXPECT_TRUE(workFiles().isEmpty());
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(WzdGZTest, RightClickOnTheMonthListOffersTheColumnSettings) {
  TestOwnerWindow owner;
  SetMainWindow(&owner);
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();

  emit dlg.grdPage->MouseDown(1, 0, 0, 0);  // the left button shows nothing
  EXPECT_EQ(dlg.PopupMenu(), nullptr);
  emit dlg.grdPage->MouseDown(2, 0, 0, 0);
  ASSERT_TRUE(dlg.PopupMenu());
  const QList<QAction*> entries = dlg.PopupMenu()->actions();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0]->text(), "显示隐藏列");

  ModalDriver modal;
  QWidget* parent = nullptr;
  qint32 gridType = 0;
  // The dialog exists only while trigger() is running, so the callback copies out what is checked
  // later. Rejecting it ends the dialog without confirming any settings.
  modal.answerDialog("dlgGridSet", [&](QDialog* d) {
    parent = d->parentWidget();
    gridType = static_cast<dlgGridSet*>(d)->EditedGridType();
    return int(QDialog::Rejected);
  });
  entries[0]->trigger();
  EXPECT_EQ(parent, &owner.widget);
  EXPECT_EQ(gridType, 8001);
  dlg.PopupMenu()->close();

  // A menu number without entries still produces a menu object, only an empty one, so callers
  // cannot take a non-null PopupMenu() as proof of entries.
  dlg.ShowPopupMenu(3);
  ASSERT_TRUE(dlg.PopupMenu());
  EXPECT_TRUE(dlg.PopupMenu()->actions().isEmpty());
  dlg.PopupMenu()->close();
  // The owner is a local object, so the global main window must be cleared before it is destroyed
  // at the end of the test.
  SetMainWindow(nullptr);
  EXPECT_TRUE(errors.empty());
}
