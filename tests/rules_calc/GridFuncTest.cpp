// Grid formulas: plain items as statements, functions of the other dialect rewritten, relation
// items filled from the saved record and its siblings, failures that never stop the list, the
// check that changes nothing, and a save in the record dialog refreshing its list grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rules/mdlFormula.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridFunc.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "objects/mdlObjectAddEdit.h"
#include "input/mdlInputRules.h"
#include "rights/mdlRights.h"
#include "rules_calc/CalcFormSupport.h"
#include "support/DialogFixture.h"

namespace {

// Compares whole statements as text, with no database involved. Names and keywords come out in
// lower case while quoted literals stay as typed, and the comparison is exact, so even a leading
// line break or the number of spaces before "And" must match.
TEST(GridFuncSqlTest, PlainItemStatements) {
  const struct {
    const char* item;
    const char* sql;
  } cases[] = {
      {"Amount=Qty*Price", "Update T Set amount=qty*price Where ID=12"},
      // the literal keeps its case; the condition gets the record's ID joined on
      {"State='OK' where Flag=1", "Update T Set state='OK' where flag=1   And ID=12"},
      // "where" inside a name or a literal is no condition
      {"Somewhere=1", "Update T Set somewhere=1 Where ID=12"},
      {"Note='go where it is'", "Update T Set note='go where it is' Where ID=12"},
      {"\r\nA=1", "Update T Set \r\na=1 Where ID=12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mdlGridFunc::PlainItemSql(QStringLiteral("T"), QString::fromUtf8(c.item), 12), QString::fromUtf8(c.sql))
        << c.item;
  // The prefix must stand at the very first character and in exactly this case. With a line break
  // before it, or written in lower case, the same text counts as a plain item.
  EXPECT_TRUE(mdlGridFunc::IsRelationItem(QStringLiteral("UpdateRel(HTB):X=1")));
  EXPECT_FALSE(mdlGridFunc::IsRelationItem(QStringLiteral("\r\nUpdateRel(HTB):X=1")));
  EXPECT_FALSE(mdlGridFunc::IsRelationItem(QStringLiteral("updaterel(HTB):X=1")));
}

// Each row is one pure text translation. Besides names, argument order changes: in charindex('b',
// Name, 2) the start position comes last, in InStr(2,Name,'b') it comes first. Calls inside calls
// are rewritten as well, and a Mid without a length gets 2147483647 so that it still runs to the
// end of the text.
TEST(GridFuncSqlTest, FunctionsOfTheOtherDialectAreRewritten) {
  const struct {
    // 0 translates for the stand-alone data file and 1 for the server. Divisors are wrapped for
    // both: in "x / -T.b*2" only "-T.b" goes into the call, so the "*2" still multiplies the
    // quotient, and the factor 1.0 keeps the server from dividing whole numbers as integers.
    int dbType;
    const char* from;
    const char* to;
  } cases[] = {
      {0, "Pos=charindex('b',Name)", "Pos=InStr(Name,'b')"},
      {0, "Pos=charindex('b', Name, 2)", "Pos=InStr(2,Name,'b')"},
      {0, "Part=substring(Name,2,3)", "Part=Mid(Name,2,3)"},
      {0, "Y=datepart(yy,PayDate)+DATEPART(month, PayDate)", "Y=Year(PayDate)+Month(PayDate)"},
      {0, "N=convert(varchar(20),Qty)", "N=Cast(Qty As varchar(20))"},
      {0, "X=isnull(JE,0)", "X=isnull(JE,0)"},  // the stand-alone translator knows it
      {0, "Note='charindex(a,b)'", "Note='charindex(a,b)'"},
      {1, "X=Nz(JE)+Nz(Qty, 5)", "X=isnull(JE,0)+isnull(Qty,5)"},
      {1, "Note=UCase(Name) & '-' & LCase(Code)", "Note=upper(Name) || '-' || lower(Code)"},
      {1, "Part=Mid(Name,2)", "Part=substring(Name,2,2147483647)"},
      {1, "X=UCase(Mid(Name,1,2))", "X=upper(substring(Name,1,2))"},
      {1, "Pos=InStr(Name,'b')+InStr(2,Name,'b')", "Pos=charindex('b',Name)+charindex('b',Name,2)"},
      {1, "Note=Trim(Name)", "Note=ltrim(rtrim(Name))"},
      {1, "D=#2024-01-31#", "D='2024-01-31'"},
      {1, "D=Now(), E=Date()", "D=getdate(), E=convert(date,getdate())"},
      {1, "Note=CStr(Qty), X=CDbl(Note), Y=CLng(X)",
       "Note=convert(varchar(255),Qty), X=convert(float,Note), Y=convert(int,X)"},
      {1, "Note='Nz(a) & b'", "Note='Nz(a) & b'"},
      {1, "Note='open", "Note='open"},  // what cannot be read passes as written
      // every divisor divides as decimals and refuses 0: its operand with signs, names, calls
      {0, "A=Qty/3", "A=Qty/qx_divisor(3)"},
      {1, "A=Qty/3", "A=Qty/(1.0*(3))"},
      {0, "A=x / -T.b*2", "A=x / qx_divisor(-T.b)*2"},
      {0, "A=x/Nz(y/2, 1)", "A=x/qx_divisor(Nz(y/qx_divisor(2), 1))"},
      {1, "A=(x+1)/(y-1)", "A=(x+1)/(1.0*((y-1)))"},
      {0, "S=Sum[JE]/[Qty]", "S=Sum[JE]/qx_divisor([Qty])"},
      {0, "N='a/b'", "N='a/b'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mdlGridFunc::TranslateFormula(QString::fromUtf8(c.from), c.dbType), QString::fromUtf8(c.to)) << c.from;
}

// A contract-like owner table and a receipt-like child table on the data file.
class GridFuncTest : public DialogTest {
 protected:
  // Runs anew for each test, so a test may change these rows freely. Receipts 7 and 8 belong to
  // owner 3 and receipt 9 to owner 4, which makes Sum[JE] 100+50=150 for owner 3 and 5 for owner
  // 4.
  GridFuncTest() {
    exec(*gSys.DB, QStringLiteral("Drop Table HTB"));  // the shipped table, made again as this test needs it
    exec(*gSys.DB, QStringLiteral("Create Table HTB (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, Code VARCHAR(20), "
                                  "SumJE DOUBLE, Total DOUBLE, LastDate VARCHAR(30), Note VARCHAR(50))"));
    exec(*gSys.DB, QStringLiteral("Drop Table HT_SKB"));  // the shipped table, made again as this test needs it
    exec(*gSys.DB, QStringLiteral("Create Table HT_SKB (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, ObjID INT, "
                                  "Code VARCHAR(20), JE DOUBLE, Qty INT, Price DOUBLE, Amount DOUBLE, "
                                  "PayDate VARCHAR(20), Name VARCHAR(50), State VARCHAR(10), Flag INT, "
                                  "Somewhere INT)"));
    // SumJE starts at 0 but Total, LastDate and Note start as Null, which the row texts show as
    // empty: an untouched owner 4 reads "4|0||".
    exec(*gSys.DB, QStringLiteral("Insert Into HTB (ID, Code, SumJE) Values (3, 'H3', 0), (4, 'H4', 0)"));
    // Amount, State and Somewhere are left Null, so an empty text later proves that no formula
    // wrote them. The quote in O'Brien checks that a value put into '[Name]' does not end the SQL
    // literal early.
    exec(*gSys.DB, QStringLiteral("Insert Into HT_SKB (ID, ObjID, Code, JE, Qty, Price, PayDate, Name, Flag) Values "
                                  "(7, 3, 'S7', 100, 2, 1.5, '2026-12-01', 'O''Brien', 1), "
                                  "(8, 3, 'S8', 50, 1, 1, '2026-11-01', 'B', 1), "
                                  "(9, 4, 'S9', 5, 1, 1, '2026-10-01', 'C', 0)"));
  }
  // The display cache is global and outlives the test. An entry left under 7992 would break the
  // test that first expects this grid type not to be cached.
  ~GridFuncTest() override { mdlGridEx::ResetGridDispCache(); }

  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  // The owner is passed on by reference: 0 asks for it to be found from the record, any other
  // value is used as given. The copy is returned so that a test can see what came back.
  qint32 apply(const QString& list, qint32 id, qint32 owner = 0) {
    mdlGridFunc::ApplyFuncList(*gSys.DB, list, QStringLiteral("HT_SKB"), id, owner);
    return owner;
  }

  // Holds the prepared answers and records what was shown, so a test can also prove that a formula
  // raised no message at all.
  ModalDriver modal;
};

// Record 7 has Qty 2 and Price 1.5, so its Amount becomes 3. The relation item then writes to
// owner 3 alone; owner 4 has to keep its first values.
TEST_F(GridFuncTest, RelationItemsFillTheOwnerFromTheRecordAndItsSiblings) {
  const qint32 owner =
      apply(QStringLiteral("Amount=Qty*Price;UpdateRel(HTB):SumJE=Sum[JE],LastDate='[PayDate]',Note='[Name]';"), 7);
  EXPECT_EQ(owner, 3);  // taken from the record and handed back
  EXPECT_EQ(rows(QStringLiteral("Select Amount From HT_SKB Where ID=7")), QStringList{"3"});
  EXPECT_EQ(rows(QStringLiteral("Select ID, SumJE, LastDate, Note From HTB Order By ID")),
            (QStringList{"3|150|2026-12-01|O'Brien", "4|0||"}));

  // A plain reference after a sum is resolved too, and "[JE]" leaves "Sum[JE]" alone.
  apply(QStringLiteral("UpdateRel(HTB):Total=Sum[JE]+[Qty];UpdateRel(HTB):SumJE=[JE]+Sum[JE];"), 7);
  // Sum[JE] is 150 over both siblings, while [JE] and [Qty] come from record 7 alone: 150+2=152
  // and 100+150=250. The item starting with [JE] would go wrong if replacing that reference also
  // touched the one inside Sum[JE].
  EXPECT_EQ(rows(QStringLiteral("Select Total, SumJE From HTB Where ID=3")), QStringList{"152|250"});
  // A given owner is kept.
  EXPECT_EQ(apply(QStringLiteral("UpdateRel(HTB):SumJE=Sum[JE];"), 7, 4), 4);
  // Record 7 itself points to owner 3, yet the given owner 4 decides both the row written and the
  // siblings summed, which here are just receipt 9 with 5.
  EXPECT_EQ(rows(QStringLiteral("Select SumJE From HTB Where ID=4")), QStringList{"5"});
  EXPECT_TRUE(modal.shown().empty());
}

// Both items also name columns that the other receipts have, and receipt 8 even meets Flag=1. Only
// the ID joined to each statement keeps rows 8 and 9 empty.
TEST_F(GridFuncTest, PlainItemsChangeOnlyTheSavedRecord) {
  apply(QStringLiteral("State='OK' where Flag=1;Somewhere=1;"), 7);
  EXPECT_EQ(rows(QStringLiteral("Select ID, State, Somewhere From HT_SKB Order By ID")),
            (QStringList{"7|OK|1", "8||", "9||"}));
}

TEST_F(GridFuncTest, FailuresAreToldOrLoggedAndTheListGoesOn) {
  // Two items of the list raise this text, so the answer has to be usable more than once.
  modal.answer(QStringLiteral("公式设置错误，请重新设置或者删除错误的公式！"), vbOK, ModalDriver::Contains).reusable();
  apply(QStringLiteral("Nope=1;UpdateRel(HTB):Nope=[JE];UpdateRel(HTB):SumJE=[Missing];Amount=5;Amount=6"), 7);
  // The last piece has no ";": it is no item.
  EXPECT_EQ(rows(QStringLiteral("Select Amount From HT_SKB Where ID=7")), QStringList{"5"});
  // Both messages come from relation items. The refused plain item Nope=1 shows nothing and is
  // found only in the error log.
  ASSERT_EQ(modal.shown().size(), 2u);
  // The message quotes the statement after its references were filled in: [JE] already reads 100,
  // and the owner ID 3 comes from the record.
  EXPECT_TRUE(modal.shown()[0].text.startsWith(
      QStringLiteral("公式设置错误，请重新设置或者删除错误的公式！Update HTB  Set Nope=100 Where ID=3")))
      << modal.shown()[0].text.toStdString();
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  // A reference to a column that does not exist stays in the quoted text in its brackets, followed
  // by the name of the field that was not found.
  EXPECT_TRUE(modal.shown()[1].text.endsWith(QStringLiteral("Set SumJE=[Missing] Where ID=3字段Missing没有指定")))
      << modal.shown()[1].text.toStdString();
  EXPECT_TRUE(errorLog().contains(QStringLiteral("UpdateGridFunc(Update HT_SKB Set nope=1 Where ID=7)")))
      << errorLog().toStdString();
  // The item with the unknown reference must not have been run in part, so SumJE keeps its
  // starting 0.
  EXPECT_EQ(rows(QStringLiteral("Select SumJE From HTB Where ID=3")), QStringList{"0"});
}

// The refused Nope=1 runs inside a transaction that already holds a change. The commit has to
// succeed and keep both that earlier change and the item after the refused one.
TEST_F(GridFuncTest, ARefusedItemLeavesTheEnclosingSaveUsable) {
  {
    // The inner block ends the transaction object before the rows are read, so the check below
    // sees what was really committed.
    TransScope save(*gSys.DB);
    ASSERT_TRUE(save.Active());
    exec(*gSys.DB, QStringLiteral("Update HT_SKB Set Code='S7b' Where ID=7"));
    apply(QStringLiteral("Nope=1;Amount=Qty*Price;"), 7);
    ASSERT_TRUE(save.Commit()) << gSys.DB->LastError().toStdString();
  }
  EXPECT_EQ(rows(QStringLiteral("Select Code, Amount From HT_SKB Where ID=7")), QStringList{"S7b|3"});
}

// Whole numbers divide as decimals, as on the server; a zero divisor refuses the statement (it
// is logged, the value stays) instead of storing Null; a Null reference stays in the text.
TEST_F(GridFuncTest, DivisionsAndNullReferencesGiveTheServersResults) {
  // A known value has to be there first: Qty/0 must leave this 5 in place, which would not show if
  // Amount were still Null.
  exec(*gSys.DB, QStringLiteral("Update HT_SKB Set Amount=5"));
  const struct {
    const char* list;
    const char* query;
    const char* result;
  } cases[] = {
      {"Amount=Qty/0;", "Select Amount From HT_SKB Where ID=8", "5"},
      {"Amount=Qty/3;", "Select Round(Amount, 4) From HT_SKB Where ID=8", "0.3333"},
      {"Amount=Qty/Qty/4;", "Select Amount From HT_SKB Where ID=8", "0.25"},
      {"Amount=(Qty+2)/-(Qty*2);", "Select Amount From HT_SKB Where ID=8", "-1.5"},
      {"UpdateRel(HTB):Total=[Qty]/3;", "Select Round(Total, 4) From HTB Where ID=3", "0.3333"},
      {"UpdateRel(HTB):SumJE=[State]+1;", "Select Coalesce(SumJE, -1) From HTB Where ID=3", "-1"},
  };
  // The cases run in order on receipt 8, whose Qty is 1, and its owner 3. Qty/Qty/4 goes from left
  // to right, 1/1/4=0.25, and (1+2)/-(1*2) gives -1.5. In the last case SumJE held 0 before, so
  // the -1 from Coalesce shows that Null was stored.
  for (const auto& c : cases) {
    apply(QString::fromUtf8(c.list), 8);
    EXPECT_EQ(rows(QString::fromUtf8(c.query)), QStringList{QString::fromUtf8(c.result)}) << c.list;
  }
  // The division by zero is a plain item, so it reaches the log and no message may appear.
  EXPECT_TRUE(errorLog().contains(QStringLiteral("division by zero"))) << errorLog().toStdString();
  EXPECT_TRUE(modal.shown().empty());
}

// In O'Brien the three characters from position 2 are 'Br. The r stands at 4, giving 40, and a
// search for O from position 2 finds nothing and adds 0. Price 1.5 plus 1 gives 2.5, and Qty 2
// becomes the text 2.
TEST_F(GridFuncTest, ServerDialectFunctionsRunOnTheFileDatabase) {
  apply(QStringLiteral("State=substring(Name,2,3);Flag=charindex('r',Name)*10+charindex('O',Name,2);Somewhere=datepart(yy,PayDate);"
                       "Amount=isnull(Price,0)+1;Code=convert(varchar(20),Qty);"),
        7);
  EXPECT_EQ(rows(QStringLiteral("Select State, Flag, Somewhere, Amount, Code From HT_SKB Where ID=7")),
            QStringList{"'Br|40|2026|2.5|2"});
}

TEST_F(GridFuncTest, TheGridTypesCachedListAppliesOnTheDataFile) {
  qint32 owner = 0;
  // A grid type without a cached entry, and below one whose entry has no list, must both pass
  // quietly and leave the owner at 0.
  mdlGridFunc::UpdateGridFunc(QStringLiteral("HT_SKB"), 7, 7992, QString(), owner);  // not cached
  auto disp = std::make_shared<clsGridDisp>();
  GridDispCache.Add(GridDispKey(7993), disp);  // cached, no list
  mdlGridFunc::UpdateGridFunc(QStringLiteral("HT_SKB"), 7, 7993, QString(), owner);
  EXPECT_EQ(owner, 0);
  auto withList = std::make_shared<clsGridDisp>();
  withList->SetFuncList(QStringLiteral("Amount=Qty*Price*2;"));
  GridDispCache.Add(GridDispKey(7992), withList);
  // The same call as the first one now finds a list under its grid type: 2*1.5*2=6.
  mdlGridFunc::UpdateGridFunc(QStringLiteral("HT_SKB"), 7, 7992, QString(), owner);
  EXPECT_EQ(rows(QStringLiteral("Select Amount From HT_SKB Where ID=7")), QStringList{"6"});
}

// The check always ends these runs with a message, good or bad, and returns the failures as text,
// empty when there are none.
TEST_F(GridFuncTest, TheCheckTellsWhatFailsAndChangesNothing) {
  modal.answer(QStringLiteral("公式完全正确"), vbOK);
  EXPECT_EQ(mdlGridFunc::CheckGridFunc(QStringLiteral("HT_SKB"), 7, 0,
                                       QStringLiteral("Amount=99;UpdateRel(HTB):SumJE=Sum[JE]+[Qty];"), 3),
            QString());
  // An empty text means Amount is still Null: the 99 was tried on the real record and then taken
  // back.
  EXPECT_EQ(rows(QStringLiteral("Select Amount From HT_SKB Where ID=7")), QStringList{""});
  EXPECT_EQ(rows(QStringLiteral("Select SumJE From HTB Where ID=3")), QStringList{"0"});

  modal.answer(QStringLiteral("公式完全正确"), vbOK);
  // "Nope=1" has no closing ";", so the list holds no item and the check has nothing to refuse,
  // although the column does not exist.
  EXPECT_EQ(mdlGridFunc::CheckGridFunc(QStringLiteral("HT_SKB"), -1, 0, QStringLiteral("Nope=1"), 0), QString());

  modal.answer(QStringLiteral("公式有错误：请仔细检查字段Foo没有指定\r\nUpdate HTB  Set X=[Foo] Where ID=0"), vbOK,
               ModalDriver::Contains);
  const QString failures =
      mdlGridFunc::CheckGridFunc(QStringLiteral("HT_SKB"), -1, 0, QStringLiteral("UpdateRel(HTB):X=[Foo];Nope=1;"), 0);
  // The check goes on after the first failure and collects the second one on a new line. Record -1
  // does not exist, but the unknown column is refused even when no row would match.
  EXPECT_TRUE(failures.contains(QStringLiteral("\r\nUpdate HT_SKB Set nope=1 Where ID=-1"))) << failures.toStdString();
  // One message per call so far. This count is compared again below to show that the next call
  // adds none.
  ASSERT_EQ(modal.shown().size(), 3u);
  EXPECT_EQ(modal.shown()[2].icon, vbExclamation);
  EXPECT_EQ(modal.shown()[0].icon, vbInformation);

  // A relation item whose table has no row to read ends the check with a log record only.
  exec(*gSys.DB, QStringLiteral("Create Table T_Empty (ID INT PRIMARY KEY, ObjID INT, JE DOUBLE)"));
  // The caller still learns of the failure from the returned text, even though the user is shown
  // nothing.
  EXPECT_FALSE(
      mdlGridFunc::CheckGridFunc(QStringLiteral("T_Empty"), -1, 0, QStringLiteral("UpdateRel(HTB):SumJE=[JE];"), 0)
          .isEmpty());
  EXPECT_EQ(modal.shown().size(), 3u);
  EXPECT_TRUE(errorLog().contains(QStringLiteral("CheckGridFunc(T_Empty)")));
}

// A receipt entered in the record dialog: its grid formulas run in the save, and the list grid
// it was opened from shows the computed amount.
class GridFuncDialogTest : public GridFuncTest {
 protected:
  static constexpr qint32 kGridType = 7992;

  // Amount is in the grid formulas and in the list grid but not among the fields of the form. An
  // amount seen in the grid can therefore only come from the formulas run by the save.
  GridFuncDialogTest() {
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    mdlRights::ResetRights();
    mdlFormula::RegisterFormulas();
    mdlDoc::RegisterRecordInputDialog();
    auto disp = std::make_shared<clsGridDisp>();
    disp->SetFuncList(QStringLiteral("Amount=Qty*Price;UpdateRel(HTB):SumJE=Sum[JE],LastDate='[PayDate]';"));
    GridDispCache.Add(GridDispKey(kGridType), disp);
    DefineCalcForm(kGridType, QStringLiteral("HT_SKB"), QStringLiteral("收款"),
                   {{"Code", false}, {"ObjID", true}, {"Qty", true}, {"Price", true}, {"JE", true}, {"PayDate", false}});
    // The single row is the heading, so the first saved record lands in row 1. Column 0 gets no
    // key, which is why the loop starts at 1.
    grid.SetRows(1);
    grid.SetCols(5);
    const char* keys[] = {"", "ID", "Code", "Qty", "Amount"};
    for (int c = 1; c < 5; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  }
  // The factory, the after-save hook and the formula service are global. They are cleared here so
  // that later tests do not run with them; the base destructor then empties the display cache.
  ~GridFuncDialogTest() override {
    mdlDoc::SetRecordDialogFactory({});
    mdlDoc::SetRecordAfterSave(nullptr);
    inputrules::Services().CalcFuncList = {};
    mdlRights::ResetRights();
  }

  FlexGrid grid;
};

// The new receipt joins the two of owner 3, so SumJE becomes 100+50+30=180, and Amount is
// 4*2.5=10.
TEST_F(GridFuncDialogTest, ASavedReceiptShowsItsAmountAndUpdatesItsContract) {
  // The handler has to be set before ObjectAddEdit is called, since it runs while that call is
  // waiting in the dialog.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = dynamic_cast<dlgInputEx*>(d);
    // EXPECT is used because the ASSERT macros return without a value, which a lambda returning
    // int cannot do. The plain check after it prevents the use of a null pointer.
    EXPECT_TRUE(dlg);
    if (!dlg) return int(QDialog::Rejected);
    const struct {
      const char* field;
      const char* text;
    } input[] = {{"Code", "S10"}, {"ObjID", "3"}, {"Qty", "4"}, {"Price", "2.5"}, {"JE", "30"}, {"PayDate", "2026-12-12"}};
    for (const auto& in : input) {
      ControlItem* item = dlg->mCtrlItems->GetItem(QString::fromLatin1(in.field));
      EXPECT_TRUE(item && item->txtBox) << in.field;
      if (item && item->txtBox) item->txtBox->setText(QString::fromLatin1(in.text));
    }
    dlg->TopButton(QStringLiteral("OK"))->trigger();
    return d->result();
  });
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = RecordOperType::Add;
  a.lngGridType = kGridType;
  a.strTable = QStringLiteral("HT_SKB");
  a.grid = &grid;
  EXPECT_EQ(mdlDoc::ObjectAddEdit(a), 1);

  // The heading plus exactly one new row: the save added the record to the grid once.
  ASSERT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("Code"))), QStringLiteral("S10"));
  EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("Amount"))), QStringLiteral("10"));
  EXPECT_EQ(rows(QStringLiteral("Select SumJE, LastDate From HTB Where ID=3")), QStringList{"180|2026-12-12"});
}

// A refused relation formula fails the save: the save is rolled back first, then the user is
// told why, so no lock is held while the message waits; the dialog stays open.
TEST_F(GridFuncDialogTest, ARefusedRelationFormulaIsToldAfterTheSaveWasRolledBack) {
  // Changes the entry that the constructor put into the cache, so the save finds this list under
  // the same grid type.
  GridDispCache.Item(GridDispKey(kGridType))
      ->SetFuncList(QStringLiteral("Amount=Qty*Price;UpdateRel(HTB):Nope=[JE];"));
  modal.answer(QStringLiteral("记录没有保存：公式设置错误，请重新设置或者删除错误的公式！Update HTB  Set Nope=30"),
               vbOK, ModalDriver::Contains);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = dynamic_cast<dlgInputEx*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return int(QDialog::Rejected);
    for (const auto& [field, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Code", "S10"}, {"ObjID", "3"}, {"Qty", "4"}, {"JE", "30"}}) {
      ControlItem* item = dlg->mCtrlItems->GetItem(QString::fromLatin1(field));
      if (item && item->txtBox) item->txtBox->setText(QString::fromLatin1(text));
    }
    dlg->TopButton(QStringLiteral("OK"))->trigger();
    // The refused save must leave the dialog open with its input. Returning Rejected afterwards is
    // what ends it.
    EXPECT_TRUE(dlg->isVisible());
    return int(QDialog::Rejected);
  });
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = RecordOperType::Add;
  a.lngGridType = kGridType;
  a.strTable = QStringLiteral("HT_SKB");
  a.grid = &grid;
  mdlDoc::ObjectAddEdit(a);
  // The record itself is gone too, not just the refused update of the owner: both belong to the
  // one save that was rolled back.
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From HT_SKB Where Code='S10'")), QStringList{"0"});
  EXPECT_EQ(modal.shown().size(), 2u);
}

}  // namespace
