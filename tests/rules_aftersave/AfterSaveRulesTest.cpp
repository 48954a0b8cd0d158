// After-save rules on the stand-alone data file: the table of rule cases, a failing step that
// takes the saved record back with it through the record input dialog, and the dispatch order.
#include <gtest/gtest.h>

#include <QDate>

#include "AfterSaveCases.h"
#include "rules/mdlAfterSave.h"
#include "rules/mdlFormula.h"
#include "platform/db/TransScope.h"
#include "input_dialog/InputExFixture.h"

namespace {

using namespace aftersavetest;

class AfterSaveRulesTest : public DialogTest {
 protected:
  AfterSaveRulesTest() { EnsureOwnedElsewhere(*gSys.DB, false); }
  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  // Member 1 whose card spending the database refuses to change; the arguments of a save of
  // one of its top-ups.
  AfterSaveArgs memberWithFixedCardSpending(const QString& table) {
    exec(*gSys.DB, QStringLiteral("Insert Into Member (ID, Code, TotalJE, TotalXFCZK) Values (1, 'M1', 7, 8)"));
    exec(*gSys.DB, QStringLiteral("Create Trigger T_NoCard Before Update Of TotalXFCZK On Member "
                                  "Begin Select Raise(Abort, '储值卡消费不允许修改'); End"));
    AfterSaveArgs a;
    a.table = table;
    a.objID = 1;
    return a;
  }
};

TEST_F(AfterSaveRulesTest, EachRuleBringsItsRelatedRowUpToDate) { RunCases(*gSys.DB); }

// A step the database refuses ends the run with the database's reason; inside the caller's
// transaction, rolling back takes every earlier step of the rule back too.
TEST_F(AfterSaveRulesTest, ARefusedStepFailsTheRunAndRollsBackWithTheSave) {
  const AfterSaveArgs a = memberWithFixedCardSpending(QStringLiteral("MEM_PAY"));
  QString why;
  {
    TransScope t(gSys.DB.get());
    ASSERT_TRUE(t.Active());
    exec(*gSys.DB, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 100, 10)"));
    EXPECT_FALSE(mdlAfterSave::ProcAfterSave(*gSys.DB, a, why));
  }
  EXPECT_TRUE(why.contains(QStringLiteral("MEM_PAY"))) << why.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("储值卡消费不允许修改"))) << why.toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select TotalJE, TotalXFCZK From Member")), QStringList{QStringLiteral("7|8")});
  EXPECT_TRUE(rows(QStringLiteral("Select ID From Mem_Pay")).isEmpty());
}

// Called without a transaction of the caller (as after child rows were deleted), a rule that
// fails half-way takes its own earlier statements back.
TEST_F(AfterSaveRulesTest, WithoutACallersTransactionAFailedRuleUndoesItsOwnSteps) {
  const AfterSaveArgs a = memberWithFixedCardSpending(QStringLiteral("mem_pay"));
  exec(*gSys.DB, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 100, 10)"));
  QString why;
  EXPECT_FALSE(mdlAfterSave::ProcAfterSave(*gSys.DB, a, why));
  EXPECT_TRUE(why.contains(QStringLiteral("储值卡消费不允许修改"))) << why.toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select TotalJE, TotalXFCZK From Member")), QStringList{QStringLiteral("7|8")});
  // The link is usable afterwards.
  exec(*gSys.DB, QStringLiteral("Drop Trigger T_NoCard"));
  EXPECT_TRUE(mdlAfterSave::ProcAfterSave(*gSys.DB, a, why));
  EXPECT_EQ(rows(QStringLiteral("Select TotalJE, TotalXFCZK From Member")), QStringList{QStringLiteral("100|0")});
}

// A query that fails outright writes nothing, rather than empty values into the owner.
TEST_F(AfterSaveRulesTest, AFailedQueryWritesNothing) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (5, 'E5', '甲', '原部门')"));
  exec(*gSys.DB, QStringLiteral("Drop Table RS_DDGL"));
  AfterSaveArgs a;
  a.table = QStringLiteral("RS_DDGL");
  a.objID = 5;
  QString why;
  EXPECT_FALSE(mdlAfterSave::ProcAfterSave(*gSys.DB, a, why));
  EXPECT_TRUE(why.contains(QStringLiteral("RS_DDGL"))) << why.toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select NewDepartMent, GroupID From RS_Employee Where ID=5")),
            QStringList{QStringLiteral("原部门|0")});
}

TEST(AfterSaveRegistryTest, TablesAreMatchedInOrderAndOnlyOnce) {
  QStringList seen;
  for (const mdlAfterSave::RuleEntry& e : mdlAfterSave::Registry()) {
    for (const QString& n : e.names) {
      EXPECT_FALSE(seen.contains(n)) << n.toStdString();
      EXPECT_EQ(n, n.toUpper());
      seen << n;
    }
    EXPECT_NE(e.rule, nullptr);
  }
  EXPECT_EQ(seen.size(), 48);
  EXPECT_EQ(seen.first(), QStringLiteral("MEM_PAY"));
  EXPECT_EQ(seen.indexOf(QStringLiteral("OA_AUTH")), 22);
  EXPECT_EQ(seen.indexOf(QStringLiteral("EQUIP_DBAUTH")), 26);
  EXPECT_EQ(seen.last(), QStringLiteral("CRM_STOCK"));
}

TEST(AfterSaveValuesTest, NumbersGoIntoSqlInPlainForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"}, {-0.0, "0"}, {1234.5, "1234.5"}, {-20, "-20"}, {1.0 / 3, "0.333333333333333"},
               {12345678.25, "12345678.25"}};
  for (const auto& c : cases) EXPECT_EQ(mdlAfterSave::Num(c.value), QString::fromLatin1(c.text)) << c.value;
  EXPECT_FALSE(mdlAfterSave::NumOk(1.0 / 0.0));
  EXPECT_EQ(mdlAfterSave::Num(0.0 / 0.0), QString());
}

// Through the record input dialog: a top-up saved for a member brings the member's totals with
// it; when the member cannot be updated the top-up is not saved either and the user is told. A
// transfer added and then edited for a staff member moves the staff member each time.
class AfterSaveDialogTest : public InputExTest {
 protected:
  AfterSaveDialogTest() {
    mdlFormula::RegisterFormulas();
    EnsureOwnedElsewhere(*gSys.DB, false);
    defineLayout(9301, QStringLiteral("Mem_Pay"), {{"JFValue", "金额"}, {"JF", "积分"}});
    defineLayout(9302, QStringLiteral("RS_DDGL"), {{"NewDepartment", "新部门"}, {"NewHeadShip", "新职务"}});
    exec(*gSys.DB, QStringLiteral("Insert Into Member (ID, Code, TotalJE, TotalJF) Values (3, 'M3', 0, 0)"));
  }
  // A one-column form of text fields for a table.
  void defineLayout(qint32 gridType, const QString& table, const std::vector<std::pair<const char*, const char*>>& fields) {
    exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption, TableGroup, TGField, Rows, "
                                 "Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, "
                                 "PreCode, MsgID, NeedAuth, TableView) Values (%1, %1, '%2', '%2', '', '', %3, 2, 330, "
                                 "2200, 1000, 100, 60, 0, '', 0, 0, '')")
                              .arg(gridType)
                              .arg(table)
                              .arg(fields.size()));
    int row = 0;
    for (const auto& [code, title] : fields) {
      ++row;
      exec(*gDbSys, QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                                   "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, "
                                   "DataFormat) Values (%1, %2, %2, %3, 2, '%4', '%4', '%5', 0, 1, 1, 0, 0, 0, 0, 0, 0)")
                                .arg(gridType * 10 + row)
                                .arg(gridType)
                                .arg(row)
                                .arg(QString::fromLatin1(code), QString::fromUtf8(title)));
    }
  }
  qint32 addTopUp(const Fill& fill) {
    return openRecord(RecordOperType::Add, 9301, QStringLiteral("Mem_Pay"), fill, 3);
  }
};

TEST_F(AfterSaveDialogTest, ASavedRowAndItsOwnersTotalsCommitTogetherOrNotAtAll) {
  exec(*gSys.DB, QStringLiteral("Create Trigger T_NoPoints Before Update Of TotalJF On Member When New.TotalJF > 1000 "
                                "Begin Select Raise(Abort, '积分超过上限'); End"));
  modal.answer(QStringLiteral("积分超过上限"), vbOK, ModalDriver::Contains);
  const qint32 ret = addTopUp([&](dlgInputEx* d) {
    type(d, "JFValue", QStringLiteral("500"));
    type(d, "JF", QStringLiteral("5000"));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(rows(QStringLiteral("Select ID From Mem_Pay")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("Select TotalJE, TotalJF From Member Where ID=3")), QStringList{QStringLiteral("0|0")});
    type(d, "JF", QStringLiteral("50"));
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, JFValue, JF From Mem_Pay")), QStringList{QStringLiteral("3|500|50")});
  EXPECT_EQ(rows(QStringLiteral("Select TotalJE, TotalJF From Member Where ID=3")), QStringList{QStringLiteral("500|50")});
}

TEST_F(AfterSaveDialogTest, AStaffTransferAddedOrEditedMovesTheStaffMember) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, NewDepartMent, HeadShip) Values "
                                "(31, 2, 'E31', '王五', '财务部', '会计')"));
  EXPECT_EQ(openRecord(
                RecordOperType::Add, 9302, QStringLiteral("RS_DDGL"),
                [&](dlgInputEx* d) {
                  type(d, "NewDepartment", QStringLiteral("人事部"));
                  type(d, "NewHeadShip", QStringLiteral("主管"));
                  ok(d);
                },
                31),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select NewDepartMent, HeadShip From RS_Employee Where ID=31")),
            QStringList{QStringLiteral("人事部|主管")});

  const QString transfer = scalar(QStringLiteral("Select ID From RS_DDGL Where ObjID=31")).toString();
  grid->SetRows(1);
  listRow(transfer.toInt(), QString());
  EXPECT_EQ(openRecord(
                RecordOperType::Edit, 9302, QStringLiteral("RS_DDGL"),
                [&](dlgInputEx* d) {
                  type(d, "NewHeadShip", QStringLiteral("经理"));
                  ok(d);
                },
                31),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select NewDepartMent, HeadShip From RS_Employee Where ID=31")),
            QStringList{QStringLiteral("人事部|经理")});
}

}  // namespace
