// Code numbering, data-group filters and user checks, days in a month, pinyin initials.
#include "common/mdlString.h"
#include "lists/mdlCode.h"
#include "rights/mdlGroupFilter.h"
#include "lists/mdlPinyin.h"
#include "platform/db/SqlQuote.h"
#include "support/DialogFixture.h"
#include "support/TestRights.h"

using namespace mdlSystem;

// Checks the next code built from prefix, format and stored codes, the SQL filters by department
// and by bill writer, the user and password check, and two small helpers for months and names. The
// fixture's tests work on a database in which the constructor creates T_Codes and T_Groups. A
// numbering case puts codes in with store and asks for the following one with next, which wraps
// GetOrderCode. Other tests set gSys fields or refuse rights before the call, because the results
// depend on them.
class CodesTest : public DialogTest {
 protected:
  CodesTest() {
    exec(*gSys.DB, QStringLiteral("Create Table T_Codes (ID INTEGER, Code VARCHAR(50), BarCode VARCHAR(50))"));
    exec(*gSys.DB, QStringLiteral("Create Table T_Groups (ID INTEGER, Code VARCHAR(50))"));
    // This is the group that next passes as ID 5, so a [DeptCode] placeholder in a prefix turns
    // into G05.
    exec(*gSys.DB, QStringLiteral("Insert Into T_Groups (ID, Code) Values (5, 'G05')"));
  }
  void store(const QStringList& codes) {
    for (const QString& c : codes)
      exec(*gSys.DB, QStringLiteral("Insert Into T_Codes (Code) Values (%1)").arg(SqlStr(c)));
  }
  // The date comes in by value because GetOrderCode takes it by reference and may write to it;
  // callers of next don't see that change.
  QString next(const QString& prefix, const QString& format, QString date = QStringLiteral("2020-12-17"),
               const QString& field = QStringLiteral("Code")) {
    return GetOrderCode(field, QStringLiteral("T_Codes"), QStringLiteral("T_Groups"), 5, prefix, format, date);
  }
};

TEST_F(CodesTest, PatternsDatesAndStoredCodesGiveTheNextCode) {
  struct Case {
    QStringList stored;
    QString prefix, format, expected;
  };
  // AB0001 stored under format 0000 gives 1 + 1 = 2, padded to four digits: AB0002. After a date
  // the counter has three digits even where the format ends in 0000, and 999 grows to 1000 instead
  // of starting over. ABX has no number behind the prefix, so counting starts at 1.
  const Case cases[] = {
      {{}, "AB", "yyyymmdd", "AB20201217001"},
      {{}, "AB", "", "AB20201217001"},
      {{}, "AB", "0000", "AB0001"},
      {{"AB0001"}, "AB", "0000", "AB0002"},
      {{}, "AB", "yyyymm-0000", "AB202012001"},
      {{}, "AB", "yyyymm0000", "AB202012001"},
      {{}, "AB", "yyyymmdd_", "AB20201217-001"},
      {{}, "AB", "_yyyymmdd_", "AB-20201217-001"},
      {{}, "AB", "yymmdd", "AB201217001"},
      {{}, "AB", "yyyy0000", "AB2020001"},
      {{"AB20201130012"}, "AB", "yyyymmdd", "AB20201217013"},  // the counter runs through the year
      {{"AB20201217999"}, "AB", "yyyymmdd", "AB202012171000"},
      {{"AB-20201217-001"}, "AB", "_yyyymmdd_", "AB-20201217-002"},  // the walk steps over it
      {{"ABX"}, "AB", "0000", "AB0001"},
      {{}, "x[DeptCode]y", "0000", "G050001"},  // the group's code replaces the whole prefix
      {{}, "O'B", "0000", "O'B0001"},
  };
  for (const Case& c : cases) {
    // Codes left by the previous row would raise the counter.
    exec(*gSys.DB, QStringLiteral("Delete From T_Codes"));
    store(c.stored);
    EXPECT_EQ(next(c.prefix, c.format), c.expected) << c.format.toStdString() << " " << c.stored.join(',').toStdString();
  }
  // For BarCode the prefix AB is left out of the dated code, whereas 69 below stays in front of
  // its eight-digit counter.
  EXPECT_EQ(next(QStringLiteral("AB"), QStringLiteral("yyyymmdd"), QStringLiteral("2020-12-17"), QStringLiteral("BarCode")),
            QStringLiteral("20201217001"));
  EXPECT_EQ(next(QStringLiteral("69"), QStringLiteral("00000000"), QStringLiteral("2020-12-17"), QStringLiteral("BarCode")),
            QStringLiteral("6900000001"));
}

TEST_F(CodesTest, DatesAreCompletedAndBillPrefixesTakeTheDepartment) {
  // An empty date is completed by the call: the code carries today's date and the variable comes
  // back filled in as yyyy-MM-dd.
  QString date;
  EXPECT_EQ(GetOrderCode(QStringLiteral("Code"), QStringLiteral("T_Codes"), {}, 0, QStringLiteral("A"),
                         QStringLiteral("yyyymmdd"), date),
            QStringLiteral("A") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("001"));
  EXPECT_EQ(date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

  gSys.DeptCode = QStringLiteral("D01");
  // GetOrderCodeWithDept is given an order type, not a table, so the resolver has to be set before
  // the call.
  OrderTableResolver() = [](qint32) { return QStringLiteral("T_Codes"); };
  // The placeholder in any case.
  for (const QString& prefix : {QStringLiteral("[deptcode]-"), QStringLiteral("[DeptCode]-"),
                                QStringLiteral("[DEPTCODE]-"), QStringLiteral("[deptCODE]-")}) {
    QString d = QStringLiteral("2020-12-17");
    // Only the placeholder gives way to gSys.DeptCode and the hyphen stays: D01- plus 20201217
    // plus 001.
    EXPECT_EQ(GetOrderCodeWithDept(1, prefix, QStringLiteral("yyyymmdd"), d), QStringLiteral("D01-20201217001"))
        << prefix.toStdString();
  }
  // The resolver would outlive this test, so it is taken back.
  OrderTableResolver() = nullptr;

  // A table name that is no plain name is refused and logged, no code.
  QString d = QStringLiteral("2020-12-17");
  EXPECT_EQ(GetOrderCode(QStringLiteral("Code"), QStringLiteral("T_Codes;drop"), {}, 0, {}, {}, d), QString());
  EXPECT_FALSE(errors.empty());
}

TEST_F(CodesTest, OrderCodeFlagCountsButNeverBelowZero) {
  exec(*gSys.DB, QStringLiteral("Insert Into TP_OrderCode (ID, OrderType, OrderNumber) Values (1, 1, 0), (2, 2, 3)"));
  UpdateOrderCodeFlag(1, -1);
  UpdateOrderCodeFlag(2, -1);
  UpdateOrderCodeFlag(1, 1);
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select OrderNumber From TP_OrderCode Order By OrderType"));
  ASSERT_TRUE(rs);
  // Rows come by OrderType: type 1 first, then type 2 with 3 - 1 = 2.
  EXPECT_EQ(rs->Value(0).toInt(), 0);
  rs->MoveNext();
  EXPECT_EQ(rs->Value(0).toInt(), 2);
}

TEST_F(CodesTest, DepartmentRuleAndOwnRecordsFilter) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_UGroup"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (1, 0, '总部'), (12, 1, 'O''Neil部')"));
  // The refused right is set up before the filter is asked for; the department is then found by
  // its name, whose quote must be doubled in SQL.
  RefuseOper(1811, 5);
  gSys.DeptName = QStringLiteral("O'Neil部");
  const QString plain = GetGroupFilterSql(QStringLiteral("SYS_UGroup"), QStringLiteral("ID"), 0, 0, 0);
  if (plain == QStringLiteral("ID In (12,0)")) {
    // With 1 as the last argument the filter also takes in group 1, the parent of group 12.
    EXPECT_EQ(GetGroupFilterSql(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 0, 1),
              QStringLiteral("ID In (1,12,0)"));
    gSys.DeptName = QStringLiteral("无此部门");
    EXPECT_EQ(GetGroupFilterSql(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 0, 0), QString());
  } else {
    ADD_FAILURE() << "department rule not applied: " << plain.toStdString();
  }

  gSys.UserName = QStringLiteral("O'Hara");
  EXPECT_EQ(GetBillManFilter(0, 1234), QString());
  // Refusing item 5 switches the filter on; until then the result is empty and no records are held
  // back.
  RefuseOper(1234, 5);
  EXPECT_EQ(GetBillManFilter(0, 1234), QStringLiteral("billman = 'O''Hara'"));
  EXPECT_EQ(GetOrderTypeMsgID(41), 1084);
  EXPECT_EQ(GetOrderTypeMsgID(5), 0);
}

TEST_F(CodesTest, UserCheckWarnsTheSameForUnknownNameAndWrongPassword) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_Users"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (2, 1, '张三', '')"));
  ModalDriver modal;
  bool operOk = false;
  // The answer is queued before the call, since the warning is modal and would otherwise wait for
  // a user.
  modal.answer(QStringLiteral("用户李四不存在或者密码错误！请重新输入"), vbOK);
  EXPECT_FALSE(CheckUserPwd(QStringLiteral("李四"), QString(), 0, 0, operOk));
  modal.answer(QStringLiteral("用户张三不存在或者密码错误！请重新输入"), vbOK);
  EXPECT_FALSE(CheckUserPwd(QStringLiteral("张三"), QStringLiteral("x"), 0, 0, operOk));
  // The stored password is empty, so an empty one matches.
  EXPECT_TRUE(CheckUserPwd(QStringLiteral("张三"), QString(), 0, 0, operOk));
  EXPECT_FALSE(operOk);  // untouched with item 0
  modal.answer(QStringLiteral("用户x' Or '1'='1不存在或者密码错误！请重新输入"), vbOK);
  EXPECT_FALSE(CheckUserPwd(QStringLiteral("x' Or '1'='1"), QString(), 0, 0, operOk));
}

TEST(ListsSmallServices, DaysInMonthAndPinyinInitialsOfNames) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  // A month outside 1 to 12 gives 0 days.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DaysInMonth(2023, 0), 0);

  // Latin letters keep their case, while the space and both digits each become an asterisk: three
  // in ZSABC***.
  const std::pair<const char*, const char*> names[] = {
      {"王伟", "WW"}, {"李娜", "LN"}, {"张秀英", "ZXY"}, {"刘洋", "LY"}, {"陈静", "CJ"},
      {"杨丽", "YL"}, {"黄磊", "HL"}, {"赵敏", "ZM"},   {"周杰", "ZJ"}, {"吴刚", "WG"},
      {"欧阳明", "OYM"}, {"张三ABC 12", "ZSABC***"}, {"abc", "abc"},
  };
  for (const auto& n : names)
    EXPECT_EQ(mdlString::GetPinyinInitials(QString::fromUtf8(n.first)), QString::fromUtf8(n.second)) << n.first;
}
