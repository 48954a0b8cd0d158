/*
 * Checks the Sys_Log bookkeeping of logins and the user data read at login, on a fresh copy of the
 * template data file. SetLoginResult marks this run's row, found by start time and computer, and
 * CheckForcedOffline searches the same table for a later active login of the same user from
 * another address. The identity of this run comes from gSys, so SetUp fills it before a test calls
 * either of them. InitCurUserInfo is tested apart, on staff and department rows.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "support/ModalDriver.h"
#include "system/mdlLogin.h"
#include "system_connect/ConnectFixture.h"

// ConnectTest's fixture plus an open data file and a fixed identity, with a login at 09:00:00,
// that the tests compare other logins with.
class LoginTest : public ConnectTest {
 protected:
  void SetUp() override {
    // Must run first: it resets the globals that the following lines fill.
    ConnectTest::SetUp();
    db = connectDataFile();
    // A lost connection is made again from this path, so it has to name the file that db has open.
    gSys.DBSource = db->DBSource;
    gSys.StartTime = "2024-05-01 09:00:00";
    gSys.ComputerName = "PC-X";
    gSys.ComputerIP = "10.0.0.1";
    gSys.UserName = "张三";
  }

  // The start time goes into BillCode. A null result is written as SQL Null, the state of a login
  // not yet marked, and a quote in the user name is doubled: O'Brien becomes O''Brien.
  void addLogin(const QString& start, const QString& user, const QString& computer,
                const QString& ip, const QString& result) {
    exec(*db, QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, "
                             "ComputerName, ComputerIP, Resultion) Values ('%1', 'Login', '登陆', "
                             "'%2', '%3', '%4', %5)")
                  .arg(start, QString(user).replace("'", "''"), computer, ip,
                       result.isNull() ? QStringLiteral("Null") : "'" + result + "'"));
  }

  // Returns one entry per row, so a comparison with a single-entry list also proves that no second
  // row was written.
  QStringList rowsOf(const QString& computer) {
    return column(
        *db, "Select Resultion From Sys_Log Where ComputerName='" + computer + "' Order By ID");
  }

  // The same object as gSys.DB until a reconnect replaces that one; db then still holds the old
  // link.
  std::shared_ptr<DataLink> db;
};

TEST_F(LoginTest, ActiveMarkWritesTheMissingLoginRow) {
  // The login dialog marks the login before the main window has written its row.
  EXPECT_TRUE(mdlSystem::SetLoginResult("张三", 1));
  RecordsetPtr rs = db->OpenRs("Select * From Sys_Log");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Value("BillCode").toString(), "2024-05-01 09:00:00");
  EXPECT_EQ(rs->Value("Action").toString(), "Login");
  EXPECT_EQ(rs->Value("LoginUserName").toString(), "张三");
  EXPECT_EQ(rs->Value("ComputerIP").toString(), "10.0.0.1");
  EXPECT_EQ(rs->Value("Resultion").toString(), "1");

  // Marked again and ended: the same row, no second one.
  EXPECT_TRUE(mdlSystem::SetLoginResult("张三", 1));
  EXPECT_TRUE(mdlSystem::SetLoginResult("张三", 0));
  EXPECT_EQ(rowsOf("PC-X"), QStringList{"0"});
}

TEST_F(LoginTest, MarksOnlyThisComputersRowOfTheSameSecond) {
  addLogin("2024-05-01 09:00:00", "张三", "PC-X", "10.0.0.1", QString());
  // Shares the start time with this run's row, so only the computer or user can keep it from being
  // marked as well.
  addLogin("2024-05-01 09:00:00", "李四", "PC-Y", "10.0.0.2", "1");
  EXPECT_TRUE(mdlSystem::SetLoginResult("张三", 1));
  EXPECT_TRUE(mdlSystem::SetLoginResult("张三", 0));
  EXPECT_EQ(rowsOf("PC-X"), QStringList{"0"});
  EXPECT_EQ(rowsOf("PC-Y"), QStringList{"1"});
}

TEST_F(LoginTest, LaterLoginFromAnotherAddressForcesThisOneOff) {
  addLogin("2024-05-01 09:00:00", "张三", "PC-X", "10.0.0.1", "1");
  addLogin("2024-05-01 09:30:00", "张三", "PC-Y", "10.0.0.2", "1");
  addLogin("2024-05-01 09:45:00", "张三", "PC-Z", "10.0.0.3", "1");
  // One second of slack, because the stored time may lack milliseconds: a pass at 10:00:00.700
  // stored as 10:00:00 would otherwise seem to lie before the call.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ModalDriver modal;
  modal.answer("系统检测到用户名【张三】,在IP=[10.0.0.2]上登录！您将被迫下线！", vbOK);

  // Empty arguments stand for the user and address in gSys, as the user name in the message shows.
  EXPECT_FALSE(mdlSystem::CheckForcedOffline("", ""));
  EXPECT_EQ(modal.shown().at(0).icon, vbExclamation);
  // This run's row carries the time of the pass.
  RecordsetPtr rs = db->OpenRs("Select OccurTime From Sys_Log Where ComputerName='PC-X'");
  ASSERT_TRUE(rs);
  EXPECT_GE(rs->Value(0).toDateTime(), before);
}

TEST_F(LoginTest, LoginsThatDoNotCountForceNothing) {
  struct Case {
    const char* name;
    const char* start;
    const char* user;
    const char* ip;
    const char* result;
  };
  const Case cases[] = {
      {"same address", "2024-05-01 09:30:00", "张三", "10.0.0.1", "1"},
      {"ended", "2024-05-01 09:30:00", "张三", "10.0.0.2", "0"},
      {"earlier", "2024-05-01 08:30:00", "张三", "10.0.0.2", "1"},
      {"other user", "2024-05-01 09:30:00", "李四", "10.0.0.2", "1"},
  };
  for (const Case& c : cases) {
    // Leaves the case's own row as the only login, so an earlier case cannot affect the answer.
    exec(*db, "Delete * From Sys_Log");
    addLogin(c.start, c.user, "PC-Y", c.ip, c.result);
    EXPECT_TRUE(mdlSystem::CheckForcedOffline("张三", "10.0.0.1")) << c.name;
  }
  // A quote in the user name is data, not SQL.
  addLogin("2024-05-01 09:30:00", "O'Brien", "PC-Y", "10.0.0.2", "1");
  ModalDriver modal;
  modal.answer("系统检测到用户名【O'Brien】,在IP=[10.0.0.2]上登录！您将被迫下线！", vbOK);
  EXPECT_FALSE(mdlSystem::CheckForcedOffline("O'Brien", "10.0.0.1"));
}

TEST_F(LoginTest, LostConnectionIsMadeAgainSilently) {
  // Also closes gSys.DB, which is the same object.
  db->Close();
  auto lost = gSys.DB;
  // True without any box: the new link replaces the closed one in gSys.DB.
  EXPECT_TRUE(mdlSystem::CheckForcedOffline());
  ASSERT_TRUE(gSys.DB);
  EXPECT_NE(gSys.DB, lost);
  EXPECT_TRUE(gSys.DB->IsOpen());

  // When it cannot be made again the user is told to restart.
  gSys.DB->Close();
  gSys.DBSource = install.root() + "/gone.sys";
  ModalDriver modal;
  modal.answer("连接失败！", vbOK, ModalDriver::Contains);
  modal.answer("因为长时间不动，PostgreSQL连接自动断开了,请关闭软件之后再重新打开！", vbOK);
  // Still true although no connection was made: the user is told, but this does not count as being
  // forced off.
  EXPECT_TRUE(mdlSystem::CheckForcedOffline());
}

TEST_F(LoginTest, CurrentUsersDepartmentComesFromTheStaffRecord) {
  // The department list entry that turns the name 财务部 into the code 02.
  exec(*db, "Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (1, 51, '02', '财务部')");
  exec(
      *db,
      "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E1', '张三', '财务部')");
  exec(*db,
       "Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (2, 'E2', 'O''Brien', "
       "'外包')");
  // Starts at 1 so that the 0 checked below is known to come from InitCurUserInfo.
  gSys.UseSysUGruopDept = 1;

  mdlSystem::InitCurUserInfo("张三");
  EXPECT_EQ(gSys.DeptName, "财务部");
  EXPECT_EQ(gSys.DeptCode, "02");
  EXPECT_EQ(gSys.LoginDeptName, "财务部");
  EXPECT_EQ(gSys.UseSysUGruopDept, 0);

  // A department outside the list changes nothing but the login copy.
  gSys.DeptName = "旧部门";
  gSys.DeptCode = "09";
  mdlSystem::InitCurUserInfo("O'Brien");
  EXPECT_EQ(gSys.DeptName, "旧部门");
  EXPECT_EQ(gSys.DeptCode, "09");
  // The login copy takes the department kept in gSys, not 外包 from the staff record.
  EXPECT_EQ(gSys.LoginDeptName, "旧部门");
}
