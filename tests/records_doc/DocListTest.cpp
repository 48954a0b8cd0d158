// The list of the record window: its statement, its pages, its totals, the group selection
// and the user's data rights.
#include <QFile>

#include "records_doc/DocFixture.h"
#include "support/TestRights.h"
#include "system/mdlParm.h"

TEST_F(DocTest, ListStatementsForTheCallersConditions) {
  frmDocument* doc = configure();
  struct Case {
    const char* cont;
    const char* sqlCont;
    const char* expected;
  } cases[] = {
      // Every record: no condition at all.
      {"", "", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Order By Code Asc"},
      {"   ", "", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Order By Code Asc"},
      {"1=1", "", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Order By Code Asc"},
      {" 1=1 ", "Sex='男'", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where Sex='男' Order By Code Asc"},
      {"and Name like '%a%'", "", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where  1=1 and Name like '%a%' Order By Code Asc"},
      {"AND Name like '%a%'", "", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where  1=1 AND Name like '%a%' Order By Code Asc"},
      {"", "Sex='男'", "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where Sex='男' Order By Code Asc"},
      // An Or of the caller must not loosen the further conditions.
      {"Age > 40 or Age < 22", "Sex='男'",
       "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where (Age > 40 or Age < 22) and Sex='男' Order By Code Asc"},
      // A whole statement keeps its own order; further conditions go before it.
      {"select * from RS_Employee where Age>30 order by Age", "Sex='男'",
       "select * from RS_Employee where Age>30  And (Sex='男')  order by Age"},
      {"select * from RS_Employee", "", "select * from RS_Employee"},
  };
  for (const Case& c : cases) {
    doc->SetSqlCont(QString::fromUtf8(c.sqlCont));
    EXPECT_EQ(doc->BuildListSql(QString::fromUtf8(c.cont), 0), QString::fromUtf8(c.expected)) << c.cont;
  }
}

TEST_F(DocTest, ListOpensOnePageAndPagesThroughTheRest) {
  frmDocument* doc = open();
  doc->txtPageSize->setText(QStringLiteral("10"));
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(dataRows(doc->grdPage), 10);
  EXPECT_EQ(column(doc->grdPage, "Code").first(), "E001");
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[1]共[3]页：共[25]条记录");
  EXPECT_TRUE(doc->mAdoRsPage && doc->mAdoRsPage->IsPaged());

  ASSERT_TRUE(doc->ShowListPage(3));
  EXPECT_EQ(column(doc->grdPage, "Code"), QStringList({"E021", "E022", "E023", "E024", "E025"}));
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[3]共[3]页：共[25]条记录");

  // A new page size takes effect on Enter, for the same list.
  ASSERT_TRUE(doc->LoadMainRSToGrid(QStringLiteral("Age > 30"), 0));
  doc->txtPageSize->setText(QStringLiteral("12"));
  int enter = 13;
  doc->txtPageSize_KeyPress(enter);
  EXPECT_EQ(dataRows(doc->grdPage), 12);
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[1]共[2]页：共[15]条记录");

  // Page sizes below ten, or not numbers, give pages of ten.
  for (const char* size : {"5", "abc", ""}) {
    doc->txtPageSize->setText(QString::fromLatin1(size));
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
    EXPECT_EQ(dataRows(doc->grdPage), 10) << size;
  }
}

TEST_F(DocTest, ConditionsThatFindNothingOrUseCapitalsOrBlanksLoadWithoutError) {
  frmDocument* doc = open();
  struct Case {
    const char* cont;
    int rows;
  } cases[] = {
      {"Name = 'nobody'", 0},
      {"AND Age > 40", 5},
      {"and Age > 40", 5},
      {"   ", 25},
      {"select * from RS_Employee where Age > 43 order by Age desc", 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString::fromLatin1(c.cont), 0)) << c.cont;
    EXPECT_EQ(dataRows(doc->grdPage), c.rows) << c.cont;
  }
  // The empty list: page 1 of no pages.
  ASSERT_TRUE(doc->LoadMainRSToGrid(QStringLiteral("Name = 'nobody'"), 0));
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[1]共[0]页：共[0]条记录");
  EXPECT_TRUE(modal.shown().empty());
}

// The user is told the list could not be read; the statement goes to the log only.
TEST_F(DocTest, AFailingStatementIsToldAndItsTextLogged) {
  frmDocument* doc = open();
  modal.answer(QStringLiteral("查询错误，列表的记录没有能读出，原因已写入错误日志。"), vbOK);
  EXPECT_FALSE(doc->LoadMainRSToGrid(QStringLiteral("NoSuchColumn = 1"), 0));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_FALSE(modal.shown()[0].text.contains("NoSuchColumn"));
  QFile log(install.file(QStringLiteral("Log/ErrorOper.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("LoadMainRSToGrid(Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee"));
  EXPECT_EQ(dataRows(doc->grdPage), 0);
}

// A list longer than its first read is counted while its first page and record are shown. A
// count that fails (here rows far down the list that the first page never reaches) is told and
// logged as a failing statement is: the list shows nothing and the page information stays.
TEST_F(DocTest, AListCountedWhileItsPageIsShownFailsLikeItsStatement) {
  frmDocument* doc = open();
  ASSERT_TRUE(db().BeginTrans());
  for (int i = 26; i <= 225; ++i)
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age, Birthday) "
                        "Values (%1, 6, 'E%2', 'Staff %1', 30, '1990-01-01 00:00:00')")
             .arg(i).arg(i, 3, 10, QLatin1Char('0')));
  ASSERT_TRUE(db().CommitTrans());
  doc->txtPageSize->setText(QStringLiteral("10"));
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(dataRows(doc->grdPage), 10);
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[1]共[23]页：共[225]条记录");
  ASSERT_TRUE(doc->ShowListPage(23));
  EXPECT_EQ(column(doc->grdPage, "Code"), QStringList({"E221", "E222", "E223", "E224", "E225"}));
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  const RecordsetPtr shownList = doc->mAdoRsPage;

  modal.answer(QStringLiteral("查询错误，列表的记录没有能读出，原因已写入错误日志。"), vbOK);
  EXPECT_FALSE(doc->LoadMainRSToGrid(QStringLiteral("json(Case When Code > 'E200' Then 'x' Else '1' End) = '1'"), 0));
  ASSERT_EQ(modal.shown().size(), 1u);
  QFile log(install.file(QStringLiteral("Log/ErrorOper.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains("LoadMainRSToGrid(Select ")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("malformed JSON")) << logged.toStdString();
  EXPECT_EQ(dataRows(doc->grdPage), 0);
  EXPECT_EQ(doc->grdProp->Rows(), doc->grdProp->FixedRows());  // no record shown
  EXPECT_EQ(doc->lblPageInfo->text(), "当前页[1]共[23]页：共[225]条记录");
  EXPECT_EQ(doc->mAdoRsPage, shownList);
}

TEST_F(DocTest, GroupNodesNarrowTheListToTheGroupAndItsSubGroups) {
  frmDocument* doc = open();
  // The remembered group (2 by default) does not exist: nothing is selected or loaded.
  EXPECT_EQ(doc->mCurGroupIndex, -1);
  EXPECT_EQ(dataRows(doc->grdPage), 0);
  ASSERT_NE(mdlIndex::NodeByKey(doc->treeGroup, "1K"), nullptr);

  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "5K"));
  EXPECT_EQ(doc->mCurGroupIndex, 5);
  QStringList ids = doc->mstrNodeIndexs.split(',');
  ids.sort();
  EXPECT_EQ(ids, QStringList({"11", "5", "7"}));
  EXPECT_EQ(dataRows(doc->grdPage), 19);  // every group but Office (6 of the 25)

  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "6K"));
  EXPECT_EQ(column(doc->grdPage, "Code"),
            QStringList({"E003", "E007", "E011", "E015", "E019", "E023"}));

  // The root is every group: no group filter.
  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
  EXPECT_EQ(doc->mstrNodeIndexs, "");
  EXPECT_EQ(dataRows(doc->grdPage), 25);

  // A caller that asks for the whole list gets it when no group can be selected.
  frmDocument* all = configure();
  all->SetLoadAll(1);
  all->show();
  EXPECT_EQ(all->mCurGroupIndex, -1);
  EXPECT_EQ(dataRows(all->grdPage), 25);
}

TEST_F(DocTest, DataGroupRightsNarrowEveryListOfTheModule) {
  allowGroups(QStringLiteral("|6|"));
  frmDocument* doc = open();
  // The group tree offers only the allowed group (and the root).
  EXPECT_EQ(mdlIndex::NodeByKey(doc->treeGroup, "5K"), nullptr);
  const QStringList office = {"E003", "E007", "E011", "E015", "E019", "E023"};
  struct Case {
    const char* cont;
    QStringList codes;
  } cases[] = {
      {"", office},
      {"Age > 0 or 1=1", office},
      {"select * from RS_Employee where Age > 30 order by Age desc", {"E023", "E019", "E015", "E011"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString::fromLatin1(c.cont), 0)) << c.cont;
    EXPECT_EQ(column(doc->grdPage, "Code"), c.codes) << c.cont;
  }
}

// The rights are read once per opening, never kept from one opening to the next: what an
// administrator changed counts when the window opens again.
TEST_F(DocTest, ChangedGroupRightsCountAtTheNextOpening) {
  allowGroups(QStringLiteral("|6|"));
  frmDocument* first = open();
  EXPECT_EQ(mdlIndex::NodeByKey(first->treeGroup, "5K"), nullptr);
  ASSERT_TRUE(first->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(column(first->grdPage, "Code"), QStringList({"E003", "E007", "E011", "E015", "E019", "E023"}));
  close(first);
  exec(QStringLiteral("Update Sys_Permission Set PermString = '|5|' Where UserID = 1 And RoleID = 170017"));
  frmDocument* second = open();
  EXPECT_EQ(mdlIndex::NodeByKey(second->treeGroup, "6K"), nullptr);
  ASSERT_TRUE(second->LoadMainRSToGrid(QString(), 0));
  const QStringList sales = column(second->grdPage, "Code");
  EXPECT_FALSE(sales.isEmpty());
  EXPECT_FALSE(sales.contains("E003")) << "an Office record";
}

TEST_F(DocTest, TotalsSumTheWholeListNotThePage) {
  frmDocument* doc = open();
  doc->chkShowSum->setChecked(true);
  doc->txtPageSize->setText(QStringLiteral("10"));
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(dataRows(doc->grdPage), 10);
  EXPECT_EQ(doc->grdSum->TextMatrix(0, doc->grdSum->ColIndex("Age")), "825");  // 21 + ... + 45
  EXPECT_TRUE(doc->grdSum->TextMatrix(0, 0).isEmpty() || doc->grdSum->TextMatrix(0, 1) == "合计：" ||
              doc->grdSum->TextMatrix(0, 2) == "合计：");

  ASSERT_TRUE(doc->LoadMainRSToGrid(QStringLiteral("Age > 40"), 0));
  EXPECT_EQ(doc->grdSum->TextMatrix(0, doc->grdSum->ColIndex("Age")), "215");  // 41 + ... + 45
}

TEST_F(DocTest, WindowsWithoutGroupTreeOpenOnTheNewestRecords) {
  frmDocument doc;
  QString table = QStringLiteral("DBTblList");
  doc.InitEx(7001, table, nullptr);
  doc.show();
  EXPECT_TRUE(doc.IsLoaded());
  EXPECT_EQ(dataRows(doc.grdPage), 25);
  EXPECT_EQ(column(doc.grdPage, "Code").first(), "E025");
}

TEST_F(DocTest, ServerDatesChangeOnlyDateLiterals) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Birthday >= #2020-01-01#", "Birthday >= '2020-01-01'"},
      {"Birthday <= #2020-01-31 23:59:59# and Name = 'a#2020-01-01#b'",
       "Birthday <= '2020-01-31 23:59:59' and Name = 'a#2020-01-01#b'"},
      {"Name = '#1' and Code = '#2'", "Name = '#1' and Code = '#2'"},
      {"Remark like '%#%'", "Remark like '%#%'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frmDocument::ServerDateLiterals(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(DocTest, ProtectedColumnsAreStarredForUsersWithoutTheSecretRight) {
  exec(QStringLiteral("Update RS_Employee Set IDCard = '110101199001011234', Tel = '5551234'"));
  struct Case {
    const char* fields;
    bool idCardMasked, telMasked;
  } cases[] = {
      {"IDCard|Tel|", true, true},
      {"IDCard|Tel", true, false},  // the piece after the last "|" is no key
      {"", false, false},
  };
  RefuseOper(1192, 11);
  mdlSystem::SetParmValue(QStringLiteral("fieldcrypt7001"), QString());
  ASSERT_TRUE(open()->LoadMainRSToGrid(QStringLiteral("ID = 1"), 0));
  // Written by an administrator at another workstation, during this session: each window opened
  // afterwards hides what the file protects now.
  DataLink other;
  other.DBSource = db().DBSource;
  ASSERT_TRUE(other.Open()) << other.LastError().toStdString();
  for (const Case& c : cases) {
    ASSERT_TRUE(other.Execute(QStringLiteral("Update Pub_ParmSet Set Value='%1' Where Code='fieldcrypt7001'")
                                  .arg(QString::fromLatin1(c.fields))));
    frmDocument* doc = open();
    ASSERT_TRUE(doc->LoadMainRSToGrid(QStringLiteral("ID = 1"), 0));
    EXPECT_EQ(column(doc->grdPage, "IDCard").value(0) == "*********", c.idCardMasked) << c.fields;
    EXPECT_EQ(column(doc->grdPage, "Tel").value(0) == "*********", c.telMasked) << c.fields;
    EXPECT_EQ(doc->grdPage->ColHidden(doc->grdPage->ColIndex(QStringLiteral("IDCard"))), c.idCardMasked) << c.fields;
    EXPECT_EQ(doc->grdPage->ColHidden(doc->grdPage->ColIndex(QStringLiteral("Tel"))), c.telMasked) << c.fields;
  }
}
