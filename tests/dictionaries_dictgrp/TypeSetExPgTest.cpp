// The grouped item editor on a server data file: the salary account sets in the server's
// dialect (text joined for the pick column, yes/no columns, length checks of the server).
#include "dictionaries/dlgTypeSetEx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/PgFixture.h"

namespace {

// The test runs the dialog against tables that SetUp builds afresh, with one account set and two
// items. It changes them through the grids and then checks the stored rows by SQL.
class TypeSetExPgTest : public DialogTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    mdlRights::ResetRights();
    // Dropping first clears tables left by an interrupted run. ID has no default, so any insert
    // must supply one. The seeded items name only five columns: Width 1005, Alignment 1 and IsUse
    // -1 come from the defaults, and Format stays null.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "Drop Table If Exists GZ_ZTDetail; Drop Table If Exists GZ_ZTB;"
        "Create Table GZ_ZTB (ID integer primary key, Name citext, OrderNo integer default 0);"
        "Create Table GZ_ZTDetail (ID integer primary key, ObjID integer default 0,"
        " Code citext check (char_length(Code) <= 50), Name citext check (char_length(Name) <= 255),"
        " OrderNo integer default 0, Width integer default 1005, Alignment integer default 1,"
        " Format citext, DataType integer default 0, TypeF integer default 0, IsUse yesno default -1,"
        " ChangeType integer default 0, InOutType integer default 0);"
        "Insert Into GZ_ZTB Values (1, '行政帐套', 1);"
        "Insert Into GZ_ZTDetail (ID, ObjID, Code, Name, OrderNo) Values"
        " (1, 1, 'EmpMan', '姓名', 1), (2, 1, 'JBGZ', '基本工资', 2)")));
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, PgTestDatabase());
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    // The dialog is given gSys.DB, so the opened link must be in place, with its DBType, before a
    // test body runs.
    gSys.DB = link;
    gSys.DBType = 1;
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp stopped early, hence the check for a server before
    // dropping.
    if (PgServerGiven()) PgFixtureExec(QStringLiteral("Drop Table If Exists GZ_ZTDetail; Drop Table If Exists GZ_ZTB"));
    mdlRights::ResetRights();
  }

  // False means either that the cell would not open for editing or that the grid rejected the
  // entered text.
  static bool edit(FlexGrid* grid, int row, const char* key, const QString& text) {
    grid->Select(row, grid->ColIndex(QString::fromUtf8(key)));
    if (!grid->EditCell()) return false;
    grid->SetEditText(text);
    return grid->FinishEditing();
  }
  static QString scalar(const char* sql) { return PgFixtureScalar(QString::fromUtf8(sql)); }
};

TEST_F(TypeSetExPgTest, EditsAndTheRebuildWorkOnTheServer) {
  dlgTypeSetEx dlg;
  dlg.Init(261, gSys.DB, 0);
  ASSERT_TRUE(dlg.Load());
  FlexGrid* page = dlg.ActivePage();
  ASSERT_EQ(page->Rows() - page->FixedRows(), 2);
  EXPECT_EQ(page->TextMatrix(2, page->ColIndex(QStringLiteral("CodeName"))), QStringLiteral("JBGZ_基本工资"));

  // The apostrophe has to reach the table as text; unescaped, it would end the SQL literal early.
  EXPECT_TRUE(edit(page, 2, "Name", QStringLiteral("基本'工资")));
  EXPECT_EQ(scalar("Select Name From GZ_ZTDetail Where ID=2"), QStringLiteral("基本'工资"));
  // IsUse starts at the default -1, so a 0 can only come from this edit.
  EXPECT_TRUE(edit(page, 2, "IsUse", QStringLiteral("False")));
  EXPECT_EQ(scalar("Select IsUse::int From GZ_ZTDetail Where ID=2"), QStringLiteral("0"));
  // The cell takes the caption, while the table gets the number behind it, -1.
  EXPECT_TRUE(edit(page, 2, "TypeF", QStringLiteral("所得税项目")));
  EXPECT_EQ(scalar("Select TypeF From GZ_ZTDetail Where ID=2"), QStringLiteral("-1"));
  EXPECT_TRUE(edit(dlg.grdLeft, 1, "Name", QStringLiteral("总部帐套")));
  EXPECT_EQ(scalar("Select Name From GZ_ZTB Where ID=1"), QStringLiteral("总部帐套"));
  {
    // The server's own length check refuses the text; the cell keeps the stored code.
    ModalDriver modal;
    modal.answer(QStringLiteral("已恢复原来的值！"), vbOK, ModalDriver::Contains);
    // 60 characters exceed the 50 that the check on Code allows.
    EXPECT_FALSE(edit(page, 2, "Code", QString(60, QLatin1Char('C'))));
    EXPECT_EQ(page->TextMatrix(2, page->ColIndex(QStringLiteral("Code"))), QStringLiteral("JBGZ"));
  }

  // A refused column makes the whole rebuild fail; then, without it, all columns come.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "Create Function tse_no_kk() Returns trigger Language plpgsql As $$ Begin"
      " If NEW.Code = 'KK' Then Raise Exception 'column refused'; End If; Return NEW; End $$;"
      "Create Trigger tse_no_kk Before Insert On GZ_ZTDetail For Each Row Execute Function tse_no_kk()")));
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"), vbOK);
    // This second answer is for the failure notice that follows the confirmation.
    modal.answer(QStringLiteral("自动填充数据失败，帐套原有的工资项目没有改变！"), vbOK);
    dlg.AutoFillGrid();
  }
  // The two old items must survive, and rows inserted before the refused one must be gone.
  EXPECT_EQ(scalar("Select count(*) From GZ_ZTDetail Where ObjID=1"), QStringLiteral("2"));
  // The trigger goes first because PostgreSQL won't drop a function that a trigger still depends
  // on.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Trigger tse_no_kk On GZ_ZTDetail; Drop Function tse_no_kk()")));
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"), vbOK);
    dlg.AutoFillGrid();
  }
  // The rebuild replaces the old items: adding to them would give 17.
  EXPECT_EQ(scalar("Select count(*) From GZ_ZTDetail Where ObjID=1"), QStringLiteral("15"));
  // The seeded JBGZ row had no Format, so this value comes from the rebuild.
  EXPECT_EQ(scalar("Select Format From GZ_ZTDetail Where Code='JBGZ'"), QStringLiteral("0.00"));
}

}  // namespace
