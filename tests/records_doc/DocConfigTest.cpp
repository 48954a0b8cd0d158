// The record window configured from its module's SoftParm row and from definition rows.
#include "fields/clsProp.h"
#include "records_doc/DocFixture.h"

namespace {

QWidget* DocConfigParent() {
  static QWidget parent;
  return &parent;
}

}  // namespace

TEST_F(DocTest, ConfiguredFromTheShippedRowOfThePersonnelModule) {
  frmDocument* doc = configure();
  EXPECT_EQ(doc->SoftID(), 17);
  EXPECT_EQ(doc->GetTableName(), "RS_Employee");
  EXPECT_EQ(doc->GetTableGroup(), "RS_EmpGroup");
  EXPECT_EQ(doc->GetGridTye(), 7001);
  // The rights item comes from the layout row of the grid type.
  EXPECT_EQ(doc->GetMsgID(), 1192);
  // The module's view is listed; its group column narrows the list to the selected groups.
  doc->mstrNodeIndexs = QStringLiteral("3,7,9");
  EXPECT_EQ(doc->BuildListSql(QString(), 0),
            "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where GroupID In (3,7,9) Order By Code Asc");
  // The search for everything lists every group's records.
  EXPECT_EQ(doc->BuildListSql(QStringLiteral("1=1"), 0),
            "Select  *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Order By Code Asc");
}

TEST_F(DocTest, ConfigurationReplacesWhatSettersStoredBeforeIt) {
  auto* doc = new frmDocument;
  std::unique_ptr<frmDocument> owner(doc);
  doc->SetMsgID(55);
  doc->SetSqlCont(QStringLiteral("Age > 30"));
  doc->Init(17, nullptr);
  EXPECT_EQ(doc->GetMsgID(), 1192);
  EXPECT_EQ(doc->BuildListSql(QString(), 50), "Select Top 50 *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Order By ID desc");
  // Set after the configuration, they stay.
  doc->SetMsgID(55);
  doc->SetSqlCont(QStringLiteral("Age > 30"));
  EXPECT_EQ(doc->GetMsgID(), 55);
  EXPECT_EQ(doc->BuildListSql(QString(), 50),
            "Select Top 50 *, (Select RS_EmpGroup.Name From RS_EmpGroup Where RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where Age > 30 Order By ID desc");
}

TEST_F(DocTest, ModuleZeroAndOldConfigurationFilesReadNoRow) {
  frmDocument none;
  none.Init(0, DocConfigParent());
  EXPECT_EQ(none.GetGridTye(), 10);
  EXPECT_EQ(none.GetTableName(), "");

  gSys.CfgVer = 1;
  frmDocument old;
  old.Init(17, nullptr);
  EXPECT_EQ(old.GetTableName(), "RS_Employee");
  EXPECT_EQ(old.GetMsgID(), 0);  // the layout row is not read
}

TEST_F(DocTest, DefinitionRowsByTableName) {
  execSys(QStringLiteral("Insert Into TypeList (ID, Name, GridType, TableName, TableGroup, ParentKey, ViewName) "
                         "Values (5, '员工', 7001, 'RS_Employee', 'RS_EmpGroup', 'GroupID', '')"));
  frmDocument typeList;
  QString table;
  typeList.InitEx(5, table, DocConfigParent());
  EXPECT_EQ(table, "TypeList");
  EXPECT_EQ(typeList.SoftID(), 5);
  EXPECT_EQ(typeList.GetTableName(), "RS_Employee");
  // The table is listed joined to its groups, newest first when limited.
  EXPECT_EQ(typeList.BuildListSql(QString(), 0),
            "Select G.Code As GroupCode,G.Name As GroupName, M.* From RS_EmpGroup  As G RIGHT Join   "
            "RS_Employee As M On G.ID=M.GroupID  Order By M.Code Asc");

  frmDocument layout;
  QString dbTblList = QStringLiteral("DBTblList");
  layout.InitEx(7001, dbTblList, nullptr);
  EXPECT_EQ(layout.GetTableName(), "RS_Employee");
  // The table name in another case is the same table, read with its own columns.
  frmDocument lower;
  QString lowerName = QStringLiteral("dbtbllist");
  lower.InitEx(7001, lowerName, nullptr);
  EXPECT_EQ(lower.GetTableName(), "RS_Employee");
}

TEST_F(DocTest, TablesOfThePropertyPagesKeepEmptyEntriesAfterTheFirstName) {
  frmDocument doc;
  for (const char* name : {"", "A", "", "B"}) {
    auto* page = new clsProp;
    page->TableName = QString::fromLatin1(name);
    doc.mColProp << page;
  }
  EXPECT_EQ(doc.GetTablePropList(), "A||B");
}
