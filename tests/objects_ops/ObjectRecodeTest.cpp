// Recoding under each rule, with the old-code export and a failure that must change nothing.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/dlgReCode.h"
#include "app/mdlMain.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "objects/mdlObjectRecode.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlDoc;

namespace {

// Keeps one set of three records both in the table and in a grid, so a test can compare what was
// stored with what is shown. The options dialog and the grid export are replaced through hooks,
// and the destructor removes them because some capture variables local to a test.
class ObjectRecodeTest : public ::testing::Test {
 protected:
  ObjectRecodeTest() {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
    // BarCode exists in the table but gets no grid column, which one test below relies on.
    testdb::Exec(*db, "Create Table T_Rc (ID INT, Code VARCHAR(20), CodeEx VARCHAR(20), BarCode VARCHAR(20))");
    grid.SetRows(1);
    grid.SetCols(4);
    const char* keys[] = {"", "ID", "Code", "CodeEx"};
    for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
    const char* rows[][3] = {{"15", "X1", ""}, {"16", "", "E16"}, {"17", "X'3", "E17"}};
    for (auto& r : rows) {
      // The quote is doubled only for the SQL text. Table and grid both end up with X'3.
      testdb::Exec(*db, QStringLiteral("Insert Into T_Rc (ID, Code, CodeEx) Values (%1, '%2', '%3')")
                            .arg(QString::fromUtf8(r[0]), QString(QString::fromUtf8(r[1])).replace("'", "''"),
                                 QString::fromUtf8(r[2])));
      grid.AddItem(QStringLiteral("\t%1\t%2\t%3").arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]),
                                                       QString::fromUtf8(r[2])));
    }
  }
  ~ObjectRecodeTest() override {
    SetReCodeDialogFn({});
    SetExportGridFn({});
    ResetSysGlobals();
  }

  // Stands for a user who sets these options and presses OK: the hook copies them out and returns
  // true. They are captured by value, so later changes to the caller's object do not reach the
  // hook.
  void run(const ReCodeOptions& o) {
    SetReCodeDialogFn([o](ReCodeOptions& out) {
      out = o;
      return true;
    });
    ObjectReCode(&grid, "T_Rc");
  }
  // Ordered by ID, which is also the grid's row order, so the result can be compared directly with
  // shown.
  QStringList stored(const char* col) {
    return testdb::Column(*db, QStringLiteral("Select %1 From T_Rc Order By ID").arg(QString::fromLatin1(col)));
  }
  QStringList shown(int col) {
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) out << grid.TextMatrix(r, col);
    return out;
  }

  TempInstall install;
  DataLink* db = nullptr;
  FlexGrid grid;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

// Range 1 limits the recoding to the selected rows. A length of 2 pads but does not cut: 99 fits
// and gives A99, the next number grows to A100.
TEST_F(ObjectRecodeTest, PrefixNumberInSelectionOrderAndPastTheLength) {
  ReCodeOptions o;
  o.range = 1;
  o.codeLen = 2;
  o.useStartNo = true;
  o.startNo = 98.6;  // to the nearest whole number: 99
  grid.SetRow(3);
  grid.SetIsSelected(3, true);
  grid.SetIsSelected(1, true);
  run(o);
  // Whatever order the grid reports its selection in, numbers follow it.
  const int first = grid.SelectedRow(0);
  EXPECT_EQ(grid.TextMatrix(first, 2), "A99");
  // The other selected row is worked out from the first: if that was row 1, this is row 3, and the
  // reverse.
  EXPECT_EQ(grid.TextMatrix(first == 1 ? 3 : 1, 2), "A100");
  EXPECT_EQ(grid.TextMatrix(2, 2), "") << "an unselected row keeps its code";
  EXPECT_EQ(stored("Code"), shown(2));
}

// The second run depends on the first. Rule 2 copies Code to CodeEx and appends the ID, so the
// empty code of 16 becomes "_16". Rule 1 then copies CodeEx back to Code.
TEST_F(ObjectRecodeTest, CopyRulesWithAndWithoutTheId) {
  ReCodeOptions o;
  o.rule = 2;
  o.addIdRule3 = true;
  run(o);
  EXPECT_EQ(stored("CodeEx"), (QStringList{"X1_15", "_16", "X'3_17"})) << "a quote in a code is stored as it is";
  EXPECT_EQ(shown(3), stored("CodeEx"));
  o.rule = 1;
  // addIdRule3 is still true from the first run and must not affect rule 1; otherwise the first
  // code would be X1_15_15.
  o.addIdRule2 = false;
  run(o);
  EXPECT_EQ(stored("Code"), (QStringList{"X1_15", "_16", "X'3_17"}));
  EXPECT_EQ(shown(2), stored("Code"));
}

// Only record 16 has an empty code, and it gets number 1: rows that are skipped use up no numbers.
TEST_F(ObjectRecodeTest, OnlyEmptyCodesAndBarCodeWithoutItsColumn) {
  ReCodeOptions o;
  o.onlyEmpty = true;
  run(o);
  EXPECT_EQ(stored("Code"), (QStringList{"X1", "A000001", "X'3"}));
  // BarCode has no grid column: the table changes, the grid does not.
  o.onlyEmpty = false;
  // Field 1 sends the new codes to BarCode. Numbering starts again at 1, and the Code column keeps
  // the result of the run before.
  o.field = 1;
  run(o);
  EXPECT_EQ(stored("BarCode"), (QStringList{"A000001", "A000002", "A000003"}));
  EXPECT_EQ(shown(2), (QStringList{"X1", "A000001", "X'3"}));
}

TEST_F(ObjectRecodeTest, ExportShowsOldCodesThenTheColumnGoes) {
  QStringList exportedOld, exportedNew;
  SetExportGridFn([&](QWidget*, FlexGrid* g) {
    const int oldCol = g->ColIndex("OldCode_1_1_1");
    // An ASSERT in a lambda leaves only the lambda. It prevents reading column -1, and the lists
    // then stay empty and fail the comparisons after the run.
    ASSERT_GE(oldCol, 0);
    EXPECT_EQ(g->TextMatrix(0, oldCol), "旧编码");
    EXPECT_EQ(g->ColIndex("Code"), oldCol + 1) << "the old codes stand before the new ones";
    for (int r = 1; r < g->Rows(); ++r) {
      exportedOld << g->TextMatrix(r, oldCol);
      exportedNew << g->TextMatrix(r, g->ColIndex("Code"));
    }
  });
  ReCodeOptions o;
  o.exportList = true;
  run(o);
  EXPECT_EQ(exportedOld, (QStringList{"X1", "", "X'3"}));
  EXPECT_EQ(exportedNew, (QStringList{"A000001", "A000002", "A000003"}));
  // The old-code column lives only for the export. Afterwards the grid has its 4 columns again and
  // Code is back at 2.
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.ColIndex("OldCode_1_1_1"), -1);
  EXPECT_EQ(grid.ColIndex("Code"), 2);
}

// The temporary column goes in before Code and pushes ID from column 2 to 3. An ID column number
// taken before that would then point at Code: row 1 would read 0003 as its ID and recode record 3
// instead of record 1.
TEST_F(ObjectRecodeTest, ExportWithTheIdRightOfCodeRecodesTheRowsShown) {
  // Numeric old codes that are also other records' IDs.
  testdb::Exec(*db, "Delete From T_Rc");
  testdb::Exec(*db, "Insert Into T_Rc (ID, Code) Values (1, '0003'), (2, '0001'), (3, '0002')");
  FlexGrid g;
  g.SetRows(1);
  g.SetCols(3);
  g.SetColKey(1, QStringLiteral("Code"));
  g.SetColKey(2, QStringLiteral("ID"));
  for (const char* row : {"\t0003\t1", "\t0001\t2", "\t0002\t3"}) g.AddItem(QString::fromLatin1(row));
  SetExportGridFn([](QWidget*, FlexGrid*) {});
  ReCodeOptions o;
  o.exportList = true;
  SetReCodeDialogFn([o](ReCodeOptions& out) {
    out = o;
    return true;
  });
  // Called directly because run always works on the fixture's own grid.
  ObjectReCode(&g, "T_Rc");
  EXPECT_EQ(testdb::Rows(*db, "Select ID, Code From T_Rc Order By ID"),
            (QStringList{"1|A000001", "2|A000002", "3|A000003"}));
  EXPECT_EQ(g.ColIndex("ID"), 2);
  EXPECT_EQ(g.TextMatrix(1, 1), "A000001");
}

// The trigger refuses only record 17, the last row, so changes already made for 15 and 16 have to
// be undone, and the grid must not show codes that were not stored.
TEST_F(ObjectRecodeTest, FailureChangesNeitherTableNorGrid) {
  testdb::Exec(*db, "Create Trigger T_RcGuard Before Update On T_Rc When new.ID = 17 "
                    "Begin Select Raise(Abort, 'locked'); End");
  modal.answer(QStringLiteral("重新编码失败"), vbOK, ModalDriver::Contains);
  run(ReCodeOptions{});
  EXPECT_EQ(stored("Code"), (QStringList{"X1", "", "X'3"}));
  EXPECT_EQ(shown(2), (QStringList{"X1", "", "X'3"}));
  EXPECT_FALSE(errors.empty());
}

TEST_F(ObjectRecodeTest, CancelChangesNothing) {
  // False from the hook means that the dialog was cancelled.
  SetReCodeDialogFn([](ReCodeOptions&) { return false; });
  ObjectReCode(&grid, "T_Rc");
  EXPECT_EQ(stored("Code"), (QStringList{"X1", "", "X'3"}));
}

}  // namespace

TEST_F(ObjectRecodeTest, TheProgramsRecodeDialogGivesTheOptions) {
  mdlMain::RegisterReCodeDialog();
  // Runs while the real dialog is open: it fills in the controls, clicks OK and hands back the
  // dialog's own mRet as the modal result. Prefix B and length 3 must therefore arrive as B001 to
  // B003.
  modal.answerDialog("dlgReCode", [](QDialog* d) {
    auto* dlg = static_cast<dlgReCode*>(d);
    dlg->optRange[0]->setChecked(true);
    dlg->optType[0]->setChecked(true);
    dlg->optReCodeType[0]->setChecked(true);
    dlg->txtPreCode->setText("B");
    dlg->txtCodeLen->setText("3");
    dlg->cmdOk->click();
    return dlg->mRet;
  });
  ObjectReCode(&grid, "T_Rc");
  EXPECT_EQ(stored("Code"), (QStringList{"B001", "B002", "B003"}));
  EXPECT_EQ(shown(2), stored("Code"));
}
