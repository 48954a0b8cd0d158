// The panel <-> record transfer on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a
// PostgreSQL server; skipped otherwise).
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldXfer.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

namespace {

// Moves one database row into a panel of controls and back on a PostgreSQL server, and checks that
// nothing is lost on the way. SetUp rebuilds T_Xfer with a single row, describes grid type 200 in
// the system database and adds a control for each column except ID. The test loads the row, saves
// it unchanged and compares all columns, then edits four controls and reads the result with direct
// queries. System globals and the grid display cache are shared state, so they are reset both
// before and after the test.
class PgXferTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or fatal failure inside the base SetUp only leaves that function, so it is tested
    // again here; otherwise the lines below would run without a server.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetSysGlobals();
    mdlGridEx::ResetGridDispCache();
    testdb::OpenSysDb(install);
    ASSERT_TRUE(gDbSys->IsOpen());
    ASSERT_TRUE(gDbSys->Execute(QStringLiteral("Delete From GridDisp Where GridType=200")));
    ASSERT_TRUE(gDbSys->Execute(QStringLiteral("Delete From GridList Where GridType=200")));
    ASSERT_TRUE(gDbSys->Execute(QStringLiteral(
        "Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) Values (200, 'T', '明细', 0, 1)")));
    ASSERT_TRUE(gDbSys->Execute(QStringLiteral(
        "Insert Into GridDisp (GridType, [Key], Caption, Width, OrderNo) Values (200, 'Item', '物品', 1200, 1)")));
    // The table stays on the server between runs, hence the drop first. IsOK is stored as -1,
    // while the check box is expected to read 1.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_Xfer; CREATE TABLE T_Xfer (ID integer PRIMARY KEY, Code citext, "
        "Amount double precision, Qty integer, Birthday timestamp(0), RZDate timestamp(0), "
        "IsOK yesno, Flag integer, GroupID integer, DeptID integer, Lines text, Sex citext, "
        "Education integer);"
        "INSERT INTO T_Xfer VALUES (1, 'E001', 12.5, 3, '1990-05-06', '2020-01-02 08:30:00', -1, "
        "1, 7, 8, '[{\"Item\":\"笔\"}]', '女', 4)")));
    connectProgramDb();

    host = std::make_unique<QWidget>();
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
    // The vertical step follows the number of controls already added: 300 * 1 for the first, 300 *
    // 2 for the second, so they do not overlap.
    auto add = [this](int type, const char* code, int notNull = 0, int dataType = 0) {
      panel->AddCtrl(type, QString::fromLatin1(code), QString::fromLatin1(code), 1200,
                     300 * (panel->Count() + 1), 2400, 300, 0, dataType, notNull, 0);
      return panel->GetItem(QString::fromLatin1(code));
    };
    for (const char* f : {"Code", "Amount", "Qty"}) add(CtrlTextBox, f);
    // The 1 makes the date mandatory, which yields a real picker; the test reads dtp directly and
    // depends on that.
    add(CtrlDTPicker, "Birthday", 1);
    add(CtrlDTPicker, "RZDate", 1, 1);
    add(CtrlCheckBox, "IsOK");
    add(CtrlCheckBox, "Flag");
    ControlItem* group = add(CtrlComboBox, "GroupID");
    group->cmbBox->addItem(QStringLiteral("一组"), 5);
    group->cmbBox->addItem(QStringLiteral("二组"), 7);
    group->IsLoadList = true;
    ControlItem* dept = add(CtrlImageCombo, "DeptID");
    // The digits of the key are what DeptID is matched with: a stored 8 selects the node "8K",
    // which is number 2 because nodes count from 1.
    dept->cmbTree->AddItem(QStringLiteral("3K"), QStringLiteral("总部"), 0);
    dept->cmbTree->AddItem(QStringLiteral("8K"), QStringLiteral("销售部"), 1);
    add(CtrlGrid, "Lines");
    // Gets no entries on purpose of the round trip: the stored text must survive a combo whose
    // list does not hold it.
    add(CtrlComboBox, "Sex");
    ControlItem* edu = add(CtrlComboBox, "Education");
    edu->cmbBox->addItem(QStringLiteral("本科"), 3);
    edu->cmbBox->addItem(QStringLiteral("硕士"), 4);
    edu->IsLoadList = true;
  }
  void TearDown() override {
    // The panel was given a raw pointer to the host, so it is released while the host still
    // exists.
    panel.reset();
    host.reset();
    mdlGridEx::ResetGridDispCache();
    ResetSysGlobals();
  }
  // Opens a new recordset on each call. A failed open is reported but does not stop the test, so
  // the caller can receive null.
  RecordsetPtr record() {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Xfer Where ID=1"));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return rs;
  }
  // Reads every column of the stored row as text, also ID, which has no control. Without a
  // recordset the list is empty.
  QStringList snapshot() {
    RecordsetPtr rs = record();
    QStringList values;
    for (int i = 0; rs && i < rs->FieldCount(); ++i) values << vb::CStr(rs->Value(i));
    return values;
  }

  TempInstall install;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<ControlItems> panel;
};

TEST_F(PgXferTest, RecordRoundTripsThroughThePanel) {
  const QStringList before = snapshot();
  RecordsetPtr rs = record();
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), rs, true));
  EXPECT_EQ(panel->GetItem("Amount")->Text(), QStringLiteral("12.5"));
  EXPECT_EQ(panel->GetItem("RZDate")->dtp->Value(), QDateTime(QDate(2020, 1, 2), QTime(8, 30)));
  EXPECT_EQ(VbCheckValue(panel->GetItem("IsOK")->chkBox), 1);
  EXPECT_EQ(panel->GetItem("GroupID")->cmbBox->currentIndex(), 1);
  EXPECT_EQ(panel->GetItem("DeptID")->cmbTree->SelectedIndex(), 2);
  EXPECT_EQ(panel->GetItem("Education")->cmbBox->currentIndex(), 1);
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  // A control that reformats its value on load or save would show up here as a changed column.
  EXPECT_EQ(snapshot(), before);

  // Changed values and an emptied date.
  panel->GetItem("Qty")->SetText(QStringLiteral("9"));
  // EmptyDate is how the picker holds "no date"; the save has to turn it into NULL.
  panel->GetItem("Birthday")->dtp->SetValue(QDateTime(DTPicker::EmptyDate(), QTime(0, 0)));
  SetVbCheckValue(panel->GetItem("IsOK")->chkBox, 0);
  panel->GetItem("GroupID")->cmbBox->setCurrentIndex(0);
  rs = record();
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT Qty FROM T_Xfer WHERE ID=1")), QStringLiteral("9"));
  EXPECT_TRUE(PgFixtureScalar(QStringLiteral("SELECT Birthday FROM T_Xfer WHERE ID=1")).isNull());
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT IsOK FROM T_Xfer WHERE ID=1")), QStringLiteral("0"));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT GroupID FROM T_Xfer WHERE ID=1")), QStringLiteral("5"));
}

}  // namespace
