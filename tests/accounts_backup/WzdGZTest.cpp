#include <QComboBox>

#include "accounts/dlgWzdGZ.h"
#include "platform/ui/FlexGrid.h"
#include "support/DialogFixture.h"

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
    exec(db, "Insert Into GZ_GZDetail (ID, ObjID, EmpID, JBGZ, JJ, SJ, QQDays, DayGZ, OrderNo) "
             "Values (1, 10, 1, 3000, 200.5, 999, 22, 50, 7)");
  }
  QVariant scalar(const QString& sql) { return testdb::Scalar(*gSys.DB, sql); }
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
  EXPECT_DOUBLE_EQ(scalar(QString("Select JBGZ From GZ_GZDetail Where ObjID=%1 And EmpID=2").arg(id)).toDouble(), 0);
  // The default month's own sheet is untouched.
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZDetail Where ObjID=10").toInt(), 1);

  ModalDriver modal;
  modal.answer("帐套 已经存在,请重新输入!", vbOK);
  EXPECT_EQ(dlg.AddMonth(2020, 7), 0);
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZZT Where GZYear=2020 And GZMonth=7").toInt(), 1);

  const qint32 feb = dlg.AddMonth(2024, 2);
  EXPECT_EQ(scalar(QString("Select GZDays From GZ_GZZT Where ID=%1").arg(feb)).toInt(), 29);
}

TEST_F(WzdGZTest, OpeningAMonthOffersTheMissingEmployees) {
  dlgWzdGZ dlg;
  dlg.Init(0);
  dlg.LoadForm();
  const qint32 id = dlg.AddMonth(2021, 3);
  ASSERT_GT(id, 0);
  exec(*gSys.DB, QString("Delete From GZ_GZDetail Where ObjID=%1 And EmpID In (2, 3)").arg(id));

  ModalDriver modal;
  dlg.grdPage->SetRow(0);  // the header row
  modal.answer("请选定要打开的帐套！", vbOK);
  EXPECT_FALSE(dlg.ProcOpenFile());

  const int row = rowOfMonth(dlg, id);
  ASSERT_GT(row, 0);
  dlg.grdPage->SetRow(row);
  const QString ask = "帐套的员工数[3]大于工资表的员工数[1]，是否把那些员工加入到工资表中？";
  modal.answer(ask, vbNo);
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
  EXPECT_EQ(scalar(sheet).toInt(), 3);

  modal.answer("2022年5月", vbYes, ModalDriver::Contains);
  dlg.ProcDelete();
  EXPECT_EQ(scalar(QString("Select Count(*) From GZ_GZZT Where ID=%1").arg(id)).toInt(), 0);
  EXPECT_EQ(scalar(sheet).toInt(), 0);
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
  dlg.SaveQQDays(row, "0; Delete From GZ_GZZT");
  EXPECT_DOUBLE_EQ(scalar(days).toDouble(), 21.5);
  EXPECT_EQ(scalar("Select Count(*) From GZ_GZZT").toInt(), 2);
}
