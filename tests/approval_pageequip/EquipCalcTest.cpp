// The equipment register after a record with page rows was saved, on the stand-alone data file:
// the statements the rules write themselves, the equipment services they call with their
// arguments, the spare-parts issue bill of a repair, the progress display and the errors.
#include "approval_pageequip/EquipCalcScene.h"
#include "reports/mdlEquip.h"
#include "support/DialogFixture.h"

namespace {

using equiptest::Scene;

class EquipCalcTest : public DialogTest {
 protected:
  ModalDriver modal;
};

TEST_F(EquipCalcTest, ReturnedEquipmentIsAtTheBase) { equiptest::ExpectReturnAtBase(*gSys.DB); }

TEST_F(EquipCalcTest, TransfersHandOverOnlyWhenCompleted) { equiptest::ExpectTransfers(*gSys.DB); }

TEST_F(EquipCalcTest, InspectionWritesCertificateStateAndResult) { equiptest::ExpectInspectionWrites(*gSys.DB); }

TEST_F(EquipCalcTest, DisposalWithoutRemovalMarksTheEquipment) { equiptest::ExpectDisposalMarks(*gSys.DB); }

TEST_F(EquipCalcTest, DisposalRemovesTheEquipmentOnlyWhenConfirmed) {
  equiptest::ExpectDisposalRemoval(*gSys.DB, modal);
}

TEST_F(EquipCalcTest, FailingStatementsArePassedOverInsideTheSave) {
  equiptest::ExpectFailingStatementsPassedOverInTransaction(*gSys.DB, modal);
}

// A repair recomputes the repair days of every month it touches, carries out its plan, and
// sets the owner's state words and maintenance marks.
TEST_F(EquipCalcTest, RepairRecomputesEachMonthItTouches) {
  equiptest::SeedEquipment(*gSys.DB);
  struct Case {
    const char* name;
    QString start, end;
    qint32 plan;
    bool withKind;
    QStringList expected;
  };
  const Case cases[] = {
      {"end of January to February",
       QStringLiteral("2026-01-28"),
       QStringLiteral("2026-02-03"),
       12,
       true,
       {QStringLiteral("TJ WHDays 1 2026-1"), QStringLiteral("TJ WHDays 1 2026-2"),
        QStringLiteral("JH Equip_WXJH 2026-02-03 12"), QStringLiteral("State 在修 1"),
        QStringLiteral("BYMark 0 1 [WX001] [一保] 2026-02-03")}},
      {"within one month, no plan, no maintenance kind",
       QStringLiteral("2026-01-05"),
       QStringLiteral("2026-01-20"),
       0,
       false,
       {QStringLiteral("TJ WHDays 1 2026-1"), QStringLiteral("State 在修 1"),
        QStringLiteral("BYMark 0 1 [WX001] [] 2026-01-20")}},
      {"January to January of the next year",
       QStringLiteral("2025-01-15"),
       QStringLiteral("2026-01-10"),
       0,
       true,
       {QStringLiteral("TJ WHDays 1 2025-1"), QStringLiteral("TJ WHDays 1 2026-1"), QStringLiteral("State 在修 1"),
        QStringLiteral("BYMark 0 1 [WX001] [一保] 2026-01-10")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.dlg.mlngObjID = 1;
    s.dlg.mlngRelID = c.plan;
    s.field(QStringLiteral("WXDate"), c.start);
    s.field(QStringLiteral("WXState"), QStringLiteral("在修"));
    s.field(QStringLiteral("BillCode"), QStringLiteral("WX001"));
    s.field(QStringLiteral("WXEndDate"), c.end);
    if (c.withKind) s.field(QStringLiteral("BYType"), QStringLiteral("一保"));
    s.run(6003);
    EXPECT_EQ(s.calls, c.expected);
  }
  EXPECT_EQ(equiptest::Equipment(*gSys.DB, QStringLiteral("WXState")).first(), QStringLiteral("1|在修"));
  EXPECT_TRUE(errors.empty());
}

// The procedures the program installs at start-up, not stand-ins: a saved repair puts the
// equipment under repair and stores the month's repair days.
TEST_F(EquipCalcTest, StartUpInstallsTheRegisterProceduresOfTheSaves) {
  equiptest::SeedEquipment(*gSys.DB);
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From Equip_TJD"));
  Scene s;
  PageLinks() = InputPageLinks{};
  mdlRpt::InstallEquipLinks();
  s.dlg.mlngObjID = 1;
  s.field(QStringLiteral("WXDate"), QStringLiteral("2026-01-05"));
  s.field(QStringLiteral("WXState"), QStringLiteral("在修"));
  s.field(QStringLiteral("BillCode"), QStringLiteral("WX001"));
  s.field(QStringLiteral("WXEndDate"), QStringLiteral("2026-01-20"));
  s.run(6003);
  EXPECT_TRUE(s.calls.isEmpty()) << "the stand-ins were replaced";
  EXPECT_EQ(equiptest::Equipment(*gSys.DB, QStringLiteral("UseState")).first(), QStringLiteral("1|正在维修或检验"));
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From Equip_TJD Where ObjID=1")).toInt(), 1);
  EXPECT_TRUE(errors.empty());
}

// The issue bill of the spare parts: only for a repair done in house with a live goods line.
TEST_F(EquipCalcTest, RepairIssuesSparePartsOnlyForLiveGoodsLinesDoneInHouse) {
  const QString bill = QStringLiteral("RelOrder 6003 WX001 配件仓库 51 page ") +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  struct Case {
    const char* name;
    QString corpType;  // "-": no WXCorpType field
    QStringList editFlags;
    bool issued;
  };
  const Case cases[] = {
      {"in house, one live line among voided ones",
       QStringLiteral("0"),
       {QStringLiteral("-1"), QStringLiteral("0")},
       true},
      {"no repair-company field", QStringLiteral("-"), {QStringLiteral("0")}, true},
      {"repaired by a company", QStringLiteral("1"), {QStringLiteral("0")}, false},
      {"no page rows", QStringLiteral("0"), {}, false},
      {"every line voided", QStringLiteral("0"), {QStringLiteral("-1"), QStringLiteral("-1")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.dlg.mlngObjID = 1;
    s.field(QStringLiteral("WXDate"), QStringLiteral("2026-01-05"));
    s.field(QStringLiteral("WXState"), QStringLiteral("完好"));
    s.field(QStringLiteral("BillCode"), QStringLiteral("WX001"));
    s.field(QStringLiteral("WXEndDate"), QStringLiteral("2026-01-06"));
    if (c.corpType != QLatin1String("-")) s.field(QStringLiteral("WXCorpType"), c.corpType);
    s.columns({QStringLiteral("Code"), QStringLiteral("Amount")});
    for (const QString& flag : c.editFlags) s.goodsRow({QStringLiteral("P1"), QStringLiteral("2")}, flag);
    s.run(6003);
    EXPECT_EQ(s.calls.filter(QStringLiteral("RelOrder")), c.issued ? QStringList{bill} : QStringList{});
  }
}

// The rules that only call the register services hand them the right equipment and month.
TEST_F(EquipCalcTest, ServiceRulesPassTheirArguments) {
  struct Case {
    qint32 gridType;
    QString field, value;
    QStringList expected;
  };
  const Case cases[] = {
      {6026,
       QStringLiteral("SYBeginDate"),
       QStringLiteral("2026-04-30"),
       {QStringLiteral("TJ SYDays 11 2026-4"), QStringLiteral("TJ SYDays 12 2026-4")}},
      {6060,
       QStringLiteral("DateL"),
       QStringLiteral("2026-05-02"),
       {QStringLiteral("TJ yzhours 9 2026-5"), QStringLiteral("TJ xclydays 9 2026-5"),
        QStringLiteral("BYMark 1 9 [] [] 2026-05-02")}},
      {6021, QString(), QString(), {QStringLiteral("Plan Equip_WXJH 33 record")}},
      {6025, QString(), QString(), {QStringLiteral("Plan Equip_WXJH 33 record")}},
      {6028, QString(), QString(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gridType);
    Scene s;
    s.dlg.mlngObjID = 9;
    s.dlg.mlngID = 33;
    s.dlg.mstrTableName = QStringLiteral("Equip_WXJH");
    if (!c.field.isEmpty()) s.field(c.field, c.value);
    s.columns({QStringLiteral("ObjID")});
    s.row({QStringLiteral("11")});
    s.row({QStringLiteral("12")});
    s.run(c.gridType);
    EXPECT_EQ(s.calls, c.expected);
  }
  EXPECT_TRUE(errors.empty());
}

// The progress display runs from start to end, row by row where a rule goes over the rows, and
// is switched off after an error too; a missing required field ends the recalculation with an
// error-log record, and the save goes on.
TEST_F(EquipCalcTest, ProgressAndErrors) {
  {
    equiptest::ProgressLog progress;
    Scene s;
    s.field(QStringLiteral("SYBeginDate"), QStringLiteral("2026-04-30"));
    s.columns({QStringLiteral("ObjID")});
    s.row({QStringLiteral("11")});
    s.row({QStringLiteral("12")});
    s.run(6026);
    EXPECT_EQ(progress.steps, (QStringList{QStringLiteral("on:开始计算"), QStringLiteral("33"), QStringLiteral("67"),
                                           QStringLiteral("off:")}));
  }
  // A repair lacking its end date, or with one that is no date, changes nothing.
  for (const QString& end : {QStringLiteral("-"), QStringLiteral("下个月")}) {
    SCOPED_TRACE(end.toStdString());
    errors.clear();
    equiptest::ProgressLog progress;
    Scene s;
    s.dlg.mlngObjID = 1;
    s.field(QStringLiteral("WXDate"), QStringLiteral("2026-01-05"));
    s.field(QStringLiteral("WXState"), QStringLiteral("在修"));
    s.field(QStringLiteral("BillCode"), QStringLiteral("WX001"));
    if (end != QLatin1String("-")) s.field(QStringLiteral("WXEndDate"), end);
    s.run(6003);
    EXPECT_TRUE(s.calls.isEmpty());
    EXPECT_EQ(progress.steps, (QStringList{QStringLiteral("on:开始计算"), QStringLiteral("off:")}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].source, QStringLiteral("dlgInputEx"));
    EXPECT_EQ(errors[0].procedure, QStringLiteral("CalcProp"));
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("WXEndDate")));
  }
}

}  // namespace
