// The record input dialog on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a
// PostgreSQL server; skipped otherwise): records added and edited through the dialog, and a
// row the server refuses leaving nothing written.
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

// Runs the dialog against a real PostgreSQL table while its layout comes from the temporary
// installation's configuration database. A test scripts the message boxes on modal, calls open
// with the input to make, then compares the server's rows with the caller's grid.
class PgInputExTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or fatal failure in PgTest::SetUp returns from that function alone, so it has to be
    // checked here before anything uses the server.
    if (IsSkipped() || HasFatalFailure()) return;
    resetProgramState();
    mdlRights::ResetRights();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenSysDb(install);
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    // The trigger raises before the row is written, so a record named 坏名字 leaves nothing in the
    // table while other names pass through RETURN NEW. Dropping the table also drops its trigger,
    // which lets the plain CREATE TRIGGER run again for the next test; the function outlives the
    // table and is therefore replaced.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_PgItem; CREATE TABLE T_PgItem (ID integer PRIMARY KEY, Code citext, "
        "Name varchar(10), Note text);"
        "CREATE OR REPLACE FUNCTION t_pgitem_refuse() RETURNS trigger AS $$ BEGIN "
        "IF NEW.Name = '坏名字' THEN RAISE EXCEPTION '姓名不允许'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER t_pgitem_refuse BEFORE INSERT OR UPDATE ON T_PgItem FOR EACH ROW "
        "EXECUTE FUNCTION t_pgitem_refuse();")));
    // GridType 9101 is the key that open passes as lngGridType. AutoCode 1 with prefix P and
    // format 000 yields the codes the tests expect, P001, P002 and so on.
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, Rows, Cols, RowHeight, "
                                         "ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, "
                                         "Format, MsgID) Values (9101, 9101, 'T_PgItem', '物品', 3, 2, 330, 2200, "
                                         "1000, 100, 60, 1, 'P', '000', 0)"));
    int row = 0;
    // The counter supplies both ID and Row, since %1 occurs twice: Code gets 1, Name 2 and Note 3.
    // A test that adds fields to this layout must number them above 3.
    for (const char* f : {"Code", "Name", "Note"})
      testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, "
                                           "Style, RowCount, ColCount) Values (%1, 9101, 9101, %1, 2, '%2', '%2', "
                                           "'%2', 0, 1, 1)")
                                .arg(++row)
                                .arg(QString::fromLatin1(f)));
    connectProgramDb();
    mdlDoc::RegisterRecordInputDialog();
    grid = std::make_unique<FlexGrid>();
    // Row 0 is the heading, so the first record saved lands in row 1. The tests read Code and Name
    // by the column numbers 2 and 3 set here.
    grid->SetRows(1);
    grid->SetCols(4);
    grid->SetColKey(1, QStringLiteral("ID"));
    grid->SetColKey(2, QStringLiteral("Code"));
    grid->SetColKey(3, QStringLiteral("Name"));
  }
  // This also runs after a skipped SetUp, when grid is still empty, and reset accepts that. The
  // globals and the dialog factory are cleared so that the next test does not inherit them, and
  // the base class goes last.
  void TearDown() override {
    grid.reset();
    mdlDoc::SetRecordDialogFactory({});
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    PgTest::TearDown();
  }

  // The answer must be registered before ObjectAddEdit, because that call returns only once the
  // modal dialog is done; fill runs in between, while the dialog is shown. Holding fill by
  // reference works because it is used within this call. The result is that of ObjectAddEdit, 1
  // after a save.
  qint32 open(qint32 op, const std::function<void(dlgInputEx*)>& fill) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
      fill(dynamic_cast<dlgInputEx*>(d));
      return d->result();
    });
    mdlDoc::ObjectAddEditArgs a;
    a.lngOperType = op;
    a.lngGridType = 9101;
    a.strTable = QStringLiteral("T_PgItem");
    a.grid = grid.get();
    return mdlDoc::ObjectAddEdit(a);
  }
  // The field must exist in the layout and be a one-line text field, as neither pointer is
  // checked.
  static void type(dlgInputEx* d, const char* f, const QString& text) {
    d->mCtrlItems->GetItem(QString::fromLatin1(f))->txtBox->setText(text);
  }
  static void ok(dlgInputEx* d) { d->TopButton(QStringLiteral("OK"))->trigger(); }

  TempInstall install;
  ModalDriver modal;
  std::unique_ptr<FlexGrid> grid;
  // Must stay declared before recorder, whose initializer uses it; members are built in
  // declaration order and destroyed in reverse.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(PgInputExTest, AddsAndEditsRecordsAndWritesNothingTheServerRefuses) {
  if (IsSkipped()) return;
  // Matching on a part of the message leaves room for whatever text surrounds the trigger's own
  // words.
  modal.answer(QStringLiteral("姓名不允许"), vbOK, ModalDriver::Contains);
  EXPECT_EQ(open(RecordOperType::Add, [&](dlgInputEx* d) {
              d->SetAutoCode();
              type(d, "Name", QStringLiteral("坏名字"));
              type(d, "Note", QStringLiteral("它说\"好\"，O'Neil"));
              ok(d);
              // The refused save keeps the dialog open with its input, so correcting the name and
              // pressing OK again is enough: the note typed before the refusal and the code P001
              // both reach the stored row.
              EXPECT_TRUE(d->isVisible());
              EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Count(*) From T_PgItem")), QStringLiteral("0"));
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
            }),
            1);
  // The refused save's ID is not handed out again: the server gives no ID twice.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select ID || '|' || Code || '|' || Name || '|' || Note From T_PgItem")),
            QStringLiteral("2|P001|螺丝|它说\"好\"，O'Neil"));
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("P001"));

  // open passes no record ID, so the record to edit is identified by the grid's current row.
  grid->SetRow(1);
  EXPECT_EQ(open(RecordOperType::Edit, [&](dlgInputEx* d) {
              EXPECT_EQ(d->mCtrlItems->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("螺丝"));
              type(d, "Name", QStringLiteral("长螺丝"));
              ok(d);
            }),
            1);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Name From T_PgItem Where ID=2")), QStringLiteral("长螺丝"));
  EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("长螺丝"));
}

// On the server, as on a data file: number and date texts stored as typed or refused naming
// the field, and a NUL (which the server would cut the text at) refused.
TEST_F(PgInputExTest, NumberDateAndNulTextsAreStoredAsTypedOrRefused) {
  if (IsSkipped()) return;
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("ALTER TABLE T_PgItem ADD Qty integer; ALTER TABLE T_PgItem ADD Made timestamp")));
  // Incremented before use, so Qty gets 11 and Made 12 as ID and Row, clear of the 1 to 3 taken in
  // SetUp.
  int id = 10;
  for (const char* f : {"Qty", "Made"})
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, "
                                         "Style, RowCount, ColCount) Values (%1, 9101, 9101, %1, 2, '%2', '%2', "
                                         "'%2', 0, 1, 1)")
                              .arg(++id)
                              .arg(QString::fromLatin1(f)));
  // An empty stored doubles as the mark of a refusal, and why is then the end of the expected
  // message. For the typed date, stored is "0,1985-02-28 00:00:00,": the untouched Qty is saved as
  // 0 although its column has no default, whereas an untouched Made stays null, and coalesce turns
  // a null note into empty text.
  struct Case {
    const char* field;
    QString typed;
    QString stored;  // Qty,Made,Note as the server gives them back; empty when refused
    const char* why;
  };
  const std::vector<Case> cases = {
      {"Qty", QStringLiteral("1,234"), QStringLiteral("1234,<null>,"), ""},
      {"Made", QStringLiteral("1985-02-28"), QStringLiteral("0,1985-02-28 00:00:00,"), ""},
      {"Qty", QStringLiteral("12abc"), {}, "不是有效的数字，请重新输入！"},
      {"Qty", QStringLiteral("7.5"), {}, "不是整数，请重新输入！"},
      {"Made", QStringLiteral("1985-02-30"), {}, "不是有效的日期，请重新输入！"},
      {"Note", QStringLiteral("x") + QChar(0) + QStringLiteral("y"), {}, "含有不能保存的空字符(NUL)，请删除后再保存！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Emptied for each case, so the query below sees the record of this round or none.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral("Delete From T_PgItem")));
    const bool refused = c.stored.isEmpty();
    if (refused) {
      // The message quotes the typed text without its NUL, so x, NUL, y is expected as “xy”. The
      // removal works on a copy because c.typed is still to be typed unchanged.
      modal.answer(QString::fromLatin1(c.field) + QStringLiteral("：“") + QString(c.typed).remove(QChar(0)) +
                       QStringLiteral("”") + QString::fromUtf8(c.why),
                   vbOK);
      // A refusal shows two boxes, the one naming the field and then this general one.
      modal.answer(QStringLiteral("记录没有保存：有字段的内容不能保存。"), vbOK);
    }
    open(RecordOperType::Add, [&](dlgInputEx* d) {
      type(d, "Name", QStringLiteral("螺丝"));
      type(d, c.field, c.typed);
      ok(d);
      EXPECT_EQ(d->isVisible(), refused);
      // A refused save leaves the dialog open, so it has to be cancelled for open to return.
      if (refused) d->CancelInput();
    });
    // A separate connection sees committed rows only, so an unfinished transaction of the program
    // would not pass as a save.
    PgScratchConn conn(PgTestDatabase());
    EXPECT_EQ(conn.rows(QStringLiteral("Select Qty, to_char(Made, 'YYYY-MM-DD HH24:MI:SS'), coalesce(Note, '') From T_PgItem")),
              refused ? QStringLiteral("") : c.stored);
  }
}

// Each record added through the dialog uses one code: the code held for the next record is
// let go when the dialog closes, and so numbering has no gaps.
TEST_F(PgInputExTest, RecordsAddedOneByOneGetConsecutiveCodes) {
  if (IsSkipped()) return;
  // Created in this test and dropped at its end, because the other tests here work without it.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "DROP TABLE IF EXISTS Sys_CodeReserve; CREATE TABLE Sys_CodeReserve (ID serial PRIMARY KEY, "
      "TableName varchar(64) NOT NULL, FieldName varchar(64) NOT NULL, Code varchar(255) NOT NULL, "
      "ReserveTime timestamp DEFAULT current_timestamp)")));
  // Three separate dialogs, not continuous adding, with no code typed. A hold on P002 that
  // outlived the first dialog would push the second record on to P003.
  for (const char* name : {"一", "二", "三"})
    EXPECT_EQ(open(RecordOperType::Add, [&](dlgInputEx* d) {
                type(d, "Name", QString::fromUtf8(name));
                ok(d);
              }),
              1);
  PgScratchConn conn(PgTestDatabase());
  EXPECT_EQ(conn.rows(QStringLiteral("Select Code From T_PgItem Order By Code")), QStringLiteral("P001|P002|P003"));
  // Cancelling a new record lets its code go as well.
  open(RecordOperType::Add, [&](dlgInputEx* d) {
    EXPECT_EQ(d->mCtrlItems->GetItem(QStringLiteral("Code"))->Text(), QStringLiteral("P004"));
    d->CancelInput();
  });
  // Zero here covers the three saved records as well as the cancelled one.
  EXPECT_EQ(conn.scalar(QStringLiteral("Select count(*) From Sys_CodeReserve")), QStringLiteral("0"));
  PgFixtureExec(QStringLiteral("DROP TABLE Sys_CodeReserve"));
}

// Without the hold table (a file made before it), a code another writer stores between the
// checks and the write is still found, inside the save's transaction, and replaced.
TEST_F(PgInputExTest, ACodeStoredByAnotherWriterDuringTheSaveIsReplacedInsideIt) {
  if (IsSkipped()) return;
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS Sys_CodeReserve; "
                                           "Insert Into T_PgItem (ID, Code, Name) Values (1, 'P001', '旧')")));
  // The handler runs while the box announcing P002 is open, which is after that code was chosen
  // and before it is written. Inserting P002 at this moment creates the collision the test needs.
  modal.on(QStringLiteral("P002 told"),
           [](const ModalRequest& r) { return r.text == QStringLiteral("编码[P001]已被其他记录使用，本记录改用新编码[P002]保存。"); },
           [](const ModalRequest&) {
             PgFixtureExec(QStringLiteral("Insert Into T_PgItem (ID, Code, Name) Values (50, 'P002', '别人')"));
             ModalAnswer a;
             a.result = vbOK;
             return a;
           });
  // Answering yes lets the save go on with P002 taken; instead of storing a duplicate it moves on
  // to P003, as the next box says.
  modal.answer(QStringLiteral("编码[P002]已存在，是否继续增加？"), vbYes);
  modal.answer(QStringLiteral("编码[P002]已被其他记录使用，本记录改用新编码[P003]保存。"), vbOK);
  EXPECT_EQ(open(RecordOperType::Add, [&](dlgInputEx* d) {
              // Typed over the proposed code on purpose, to start from one that is already stored.
              type(d, "Code", QStringLiteral("P001"));
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
            }),
            1);
  PgScratchConn conn(PgTestDatabase());
  // The first two rows show that neither the old record nor the other writer's was overwritten.
  EXPECT_EQ(conn.rows(QStringLiteral("Select Code || ',' || Name From T_PgItem Order By Code")),
            QStringLiteral("P001,旧|P002,别人|P003,螺丝"));
}

}  // namespace
