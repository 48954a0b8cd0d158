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

class PgInputExTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenSysDb(install);
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_PgItem; CREATE TABLE T_PgItem (ID integer PRIMARY KEY, Code citext, "
        "Name varchar(10), Note text);"
        "CREATE OR REPLACE FUNCTION t_pgitem_refuse() RETURNS trigger AS $$ BEGIN "
        "IF NEW.Name = '坏名字' THEN RAISE EXCEPTION '姓名不允许'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER t_pgitem_refuse BEFORE INSERT OR UPDATE ON T_PgItem FOR EACH ROW "
        "EXECUTE FUNCTION t_pgitem_refuse();")));
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, Rows, Cols, RowHeight, "
                                         "ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, "
                                         "Format, MsgID) Values (9101, 9101, 'T_PgItem', '物品', 3, 2, 330, 2200, "
                                         "1000, 100, 60, 1, 'P', '000', 0)"));
    int row = 0;
    for (const char* f : {"Code", "Name", "Note"})
      testdb::Exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, "
                                           "Style, RowCount, ColCount) Values (%1, 9101, 9101, %1, 2, '%2', '%2', "
                                           "'%2', 0, 1, 1)")
                                .arg(++row)
                                .arg(QString::fromLatin1(f)));
    gSys.DB = std::make_shared<DataLink>();
    connect(*gSys.DB);
    gSys.DBType = 1;
    mdlDoc::RegisterRecordInputDialog();
    grid = std::make_unique<FlexGrid>();
    grid->SetRows(1);
    grid->SetCols(4);
    grid->SetColKey(1, QStringLiteral("ID"));
    grid->SetColKey(2, QStringLiteral("Code"));
    grid->SetColKey(3, QStringLiteral("Name"));
  }
  void TearDown() override {
    grid.reset();
    mdlDoc::SetRecordDialogFactory({});
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    PgTest::TearDown();
  }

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
  static void type(dlgInputEx* d, const char* f, const QString& text) {
    d->mCtrlItems->GetItem(QString::fromLatin1(f))->txtBox->setText(text);
  }
  static void ok(dlgInputEx* d) { d->TopButton(QStringLiteral("OK"))->trigger(); }

  TempInstall install;
  ModalDriver modal;
  std::unique_ptr<FlexGrid> grid;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(PgInputExTest, AddsAndEditsRecordsAndWritesNothingTheServerRefuses) {
  if (IsSkipped()) return;
  modal.answer(QStringLiteral("姓名不允许"), vbOK, ModalDriver::Contains);
  EXPECT_EQ(open(RecordOperType::Add, [&](dlgInputEx* d) {
              d->SetAutoCode();
              type(d, "Name", QStringLiteral("坏名字"));
              type(d, "Note", QStringLiteral("它说\"好\"，O'Neil"));
              ok(d);
              EXPECT_TRUE(d->isVisible());
              EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Count(*) From T_PgItem")), QStringLiteral("0"));
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
            }),
            1);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select ID || '|' || Code || '|' || Name || '|' || Note From T_PgItem")),
            QStringLiteral("1|P001|螺丝|它说\"好\"，O'Neil"));
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("P001"));

  grid->SetRow(1);
  EXPECT_EQ(open(RecordOperType::Edit, [&](dlgInputEx* d) {
              EXPECT_EQ(d->mCtrlItems->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("螺丝"));
              type(d, "Name", QStringLiteral("长螺丝"));
              ok(d);
            }),
            1);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Name From T_PgItem Where ID=1")), QStringLiteral("长螺丝"));
  EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("长螺丝"));
}

}  // namespace
