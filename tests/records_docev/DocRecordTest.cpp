// Records added, edited, copied and deleted from the staff list through the record dialog, and
// added in the list itself (nothing left behind when that fails).
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "common/CmdIds.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "records_doc/DocFixture.h"
#include "support/InstallDbs.h"
#include "support/TestRights.h"
#include "system/SysSetting.h"

namespace {

// Drives the staff list window through its add, edit, copy and delete commands and checks the
// RS_Employee table and the grid after each. Answers for a dialog or question are queued on modal
// before the command that opens it, because the command does not return until it is answered. The
// dialog path runs through ObjectAddDelEx, the in-list path through ObjectAddDel or the key
// handler. The tests count on 25 starting records, so the next one gets ID 26.
class DocRecordTest : public DocTest {
 protected:
  DocRecordTest() {
    mdlDoc::RegisterRecordInputDialog();
    // The entry form requires the date of joining and the employment state.
    exec("Update RS_Employee Set RZDate='2015-07-01 00:00:00', ZZState='在职'");
  }
  // The factory is set program-wide and would outlive the fixture, so an empty one replaces it
  // here.
  ~DocRecordTest() override { mdlDoc::SetRecordDialogFactory({}); }

  // Gives one string per record with the columns joined by "|", so an empty last column leaves a
  // trailing bar, as in "6|".
  QStringList rows(const QString& sql) { return testdb::Rows(db(), sql); }
  // The window listing every group's staff.
  frmDocument* openAll() {
    frmDocument* doc = open();
    doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "1K"));
    return doc;
  }
  QVariant scalar(const QString& sql) { return testdb::Scalar(db(), sql); }

  // Reports a missing item as a test failure but still returns null; type() checks for that before
  // it writes.
  static ControlItem* field(dlgInputEx* d, const char* name) {
    ControlItem* item = d->mCtrlItems ? d->mCtrlItems->GetItem(QString::fromLatin1(name)) : nullptr;
    EXPECT_TRUE(item) << name;
    return item;
  }
  static void type(dlgInputEx* d, const char* name, const QString& text) {
    if (ControlItem* item = field(d, name); item && item->txtBox) item->txtBox->setText(text);
  }
  // The dialog is answered once: fill runs while it is shown, then OK is pressed.
  void answerDialog(std::function<void(dlgInputEx*)> fill) {
    // fill is captured by value because the handler runs when the dialog opens, after this
    // function has returned.
    modal.answerDialog(QStringLiteral("dlgInputEx"), [fill](QDialog* d) {
      auto* dlg = dynamic_cast<dlgInputEx*>(d);
      EXPECT_TRUE(dlg);
      // The cast to int makes both returns the same type, which the lambda's deduced return type
      // requires.
      if (!dlg) return int(QDialog::Rejected);
      fill(dlg);
      dlg->TopButton(QStringLiteral("OK"))->trigger();
      return d->result();
    });
  }
  // Makes the list row of staff member `id` current.
  static void selectStaff(FlexGrid* grid, int id) {
    // Matches on the ID column, not on the row position, and starts below the fixed rows. If no
    // row matches, the test fails and the current row stays as it was.
    const int col = grid->ColIndex("ID");
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      if (grid->TextMatrix(r, col).toInt() == id) return grid->SetRow(r);
    ADD_FAILURE() << "no row for " << id;
  }
  // Reads from the current row, so a check made after an add also proves that the new row became
  // the current one.
  static QString cell(FlexGrid* grid, const char* key) { return grid->TextMatrix(grid->Row(), grid->ColIndex(key)); }
};

TEST_F(DocRecordTest, EditCopyAddAndDeleteFromTheList) {
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  ASSERT_EQ(dataRows(grid), 25);

  // Edit: the record and its list row take the new name.
  selectStaff(grid, 4);
  answerDialog([](dlgInputEx* d) {
    EXPECT_EQ(field(d, "Name")->Text(), QStringLiteral("Staff 4"));
    // The apostrophe would end a quoted SQL text early, so this name also checks that the save
    // handles quotes.
    type(d, "Name", QStringLiteral("O'Hara"));
  });
  doc->ObjectAddDelEx(RecordOperType::Edit, 0);
  EXPECT_EQ(scalar("Select Name From RS_Employee Where ID=4").toString(), QStringLiteral("O'Hara"));
  EXPECT_EQ(cell(grid, "ID"), QStringLiteral("4"));
  EXPECT_EQ(cell(grid, "Name"), QStringLiteral("O'Hara"));

  // Copy-add: a new record from the current one, in a new list row.
  answerDialog([](dlgInputEx* d) {
    EXPECT_EQ(field(d, "Name")->Text(), QStringLiteral("O'Hara"));
    // The code is the handle by which the new record is looked up below.
    type(d, "Code", QStringLiteral("C900"));
    type(d, "Name", QStringLiteral("Copy of O'Hara"));
  });
  doc->ObjectAddDelEx(RecordOperType::CopyAdd, 0);
  EXPECT_EQ(rows("Select ID, GroupID, Name From RS_Employee Where Code='C900'"),
            QStringList({"26|11|Copy of O'Hara"}));
  EXPECT_EQ(dataRows(grid), 26);
  EXPECT_EQ(cell(grid, "ID"), QStringLiteral("26"));
  EXPECT_EQ(cell(grid, "Name"), QStringLiteral("Copy of O'Hara"));

  // Delete, after the question: the record and its row go.
  modal.answer(QString(), vbYes, ModalDriver::Contains);
  // Acts on the current row, which the copy has just moved to record 26, so record 4 is left
  // alone.
  doc->WinCmdMsg(CmdId::Delete);
  EXPECT_EQ(scalar("Select Count(*) From RS_Employee Where ID=26").toInt(), 0);
  EXPECT_EQ(dataRows(grid), 25);
  EXPECT_FALSE(column(grid, "ID").contains("26"));
}

TEST_F(DocRecordTest, AddWithoutGroupOpensTheDialogUnderNoGroup) {
  frmDocument* doc = openAll();
  doc->mCurGroupIndex = -1;
  bool shown = false;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    // Without this flag the test could pass with the dialog never opened, since the check below it
    // would simply not run.
    shown = true;
    EXPECT_EQ(dynamic_cast<dlgInputEx*>(d)->mlngOperType, RecordOperType::Add);
    return int(QDialog::Rejected);
  });
  doc->ObjectAddDelEx(RecordOperType::Add, 0);
  EXPECT_TRUE(shown);
  // The missing group, -1, has become 0 even though the dialog was cancelled.
  EXPECT_EQ(doc->mCurGroupIndex, 0);
  EXPECT_EQ(scalar("Select Count(*) From RS_Employee").toInt(), 25);
}

TEST_F(DocRecordTest, InGridAddPutsANumberedRowBelowTheCurrentOne) {
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  // The new record takes its GroupID from here, as the "6|" below shows.
  doc->mCurGroupIndex = 6;
  grid->SetRow(grid->FixedRows() + 2);  // the third data row
  const QString thirdId = cell(grid, "ID");
  doc->ObjectAddDel(2);
  ASSERT_EQ(dataRows(grid), 26);
  // The current row was FixedRows + 2, so the new one lands directly below it at FixedRows + 3.
  EXPECT_EQ(grid->Row(), grid->FixedRows() + 3);
  EXPECT_EQ(cell(grid, "ID"), QStringLiteral("26"));
  // The row's data carries the record's ID as well as the ID column does.
  EXPECT_EQ(grid->RowData(grid->Row()).toInt(), 26);
  EXPECT_EQ(grid->TextMatrix(grid->Row() - 1, grid->ColIndex("ID")), thirdId);
  EXPECT_EQ(rows("Select GroupID, Name From RS_Employee Where ID=26"), QStringList({"6|"}));
  // Every record's order number is its place in the list.
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const QString id = grid->TextMatrix(r, grid->ColIndex("ID"));
    // Places count from 1: the new row at FixedRows + 3 has order number 4, and the rows below it
    // have each moved up by one.
    EXPECT_EQ(scalar("Select OrderNo From RS_Employee Where ID=" + id).toInt(), r - grid->FixedRows() + 1) << id.toStdString();
  }
}

TEST_F(DocRecordTest, InGridAddIntoAnEmptyListMakesTheFirstRow) {
  // Emptied before the window opens, so the list loads with no rows.
  exec("Delete From RS_Employee");
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  ASSERT_EQ(dataRows(grid), 0);
  doc->mCurGroupIndex = -1;
  doc->ObjectAddDel(2);
  ASSERT_EQ(dataRows(grid), 1);
  EXPECT_EQ(grid->Row(), grid->FixedRows());
  // With no records left the ID starts again at 1, and the group index of -1 is stored as group 0.
  EXPECT_EQ(rows("Select ID, GroupID, OrderNo From RS_Employee"), QStringList({"1|0|1"}));
}

TEST_F(DocRecordTest, InGridAddThatCannotStoreTheOrderLeavesNothing) {
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  grid->SetRow(grid->FixedRows() + 4);
  const QStringList before = column(grid, "ID");
  // The trigger blocks only updates of OrderNo, so the insert itself gets through and the
  // numbering fails. The checks below therefore show that a record already inserted is taken out
  // again.
  exec("Create Trigger NoOrder Before Update Of OrderNo On RS_Employee Begin Select Raise(Abort, 'locked'); End");
  doc->ObjectAddDel(2);
  EXPECT_EQ(scalar("Select Count(*) From RS_Employee").toInt(), 25);
  EXPECT_EQ(column(grid, "ID"), before);
  EXPECT_EQ(grid->Row(), grid->FixedRows() + 4);
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("ObjectAddDel"));
}

TEST_F(DocRecordTest, InsertAndDownAddOnlyWhereAddingIsAllowed) {
  gSet.KeyDownAppend = 1;
  struct Case {
    const char* name;
    std::function<void(frmDocument*)> setUp;
    // A refused right is told to the user, while browse and pick windows ignore the keys silently.
    bool denialShown;
  } cases[] = {
      {"add right refused", [](frmDocument*) { RefuseOper(1192, 2); }, true},
      {"browse window", [](frmDocument* doc) { doc->SetBrowState(1); }, false},
      {"pick window", [](frmDocument* doc) { doc->SetSelState(1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the refusal left by an earlier case, which would otherwise hide whether the window
    // state alone stops the keys.
    mdlRights::ResetRights();
    frmDocument* doc = openAll();
    FlexGrid* grid = doc->grdPage;
    c.setUp(doc);
    // A driver of its own for each case keeps the count of shown messages from carrying over.
    ModalDriver denials;
    // Reusable because Insert and Down each bring up the denial, giving the two counted below.
    if (c.denialShown) denials.answer(QString(), vbOK, ModalDriver::Contains).reusable();
    grid->SetRow(grid->FixedRows());
    doc->grdPage_KeyDownEx(grid, 45, 0);  // Insert
    grid->SetRow(grid->Rows() - 1);
    doc->grdPage_KeyDownEx(grid, 40, 0);  // Down on the last row
    EXPECT_EQ(scalar("Select Count(*) From RS_Employee").toInt(), 25);
    EXPECT_EQ(dataRows(grid), 25);
    EXPECT_EQ(denials.shown().size(), c.denialShown ? 2u : 0u);
  }
  // With the right, in an ordinary window, both keys add.
  mdlRights::ResetRights();
  frmDocument* doc = openAll();
  FlexGrid* grid = doc->grdPage;
  grid->SetRow(grid->FixedRows());
  doc->grdPage_KeyDownEx(grid, 45, 0);
  // Insert has added a row, so the last row is worked out afresh before Down is pressed.
  grid->SetRow(grid->Rows() - 1);
  doc->grdPage_KeyDownEx(grid, 40, 0);
  // 25 records plus one from each key.
  EXPECT_EQ(scalar("Select Count(*) From RS_Employee").toInt(), 27);
  // The setting is global, so it is switched off again for the tests that follow.
  gSet.KeyDownAppend = 0;
}

}  // namespace
