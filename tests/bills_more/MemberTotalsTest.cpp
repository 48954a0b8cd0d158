// A member's totals recomputed after rows were written outside a record save: the same figures
// as the member rule, nothing kept when a sum fails, and once per member after an import of
// member payments.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BillsMoreFixture.h"
#include "bills/mdlJxcMember.h"
#include "exchange/dlgImpData.h"
#include "grid/GridDispCache.h"
#include "platform/files/WorkbookWriter.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"

namespace {

class MemberTotalsTest : public BillsMoreTest {
 public:
  void SetUp() override {
    BillsMoreTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* sql : {
             "Insert Into Member (ID, Code, Name, YHAgio, MemGrade) Values (1, 'M001', '张三', 1, ''), "
             "(2, 'M002', '李四', 1, '')",
             "Insert Into Mem_Grade (ID, Name, Data, Agio) Values (1, '普通卡', 50, 0.98), (2, '银卡', 100, 0.95), "
             "(3, '金卡', 500, 0.9)",
             "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 100)",
             // Consumption by card and in cash, points added by kind 46 and taken by kind 47 (a return).
             "Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, InOutType, TotalPrice, SKMode, TotalJF) Values "
             "(1, 46, 1, 'HYXF-1', -1, 300, '储值卡扣除', 20), (2, 46, 1, 'HYXF-2', -1, 200, '现金', 0), "
             "(3, 47, 1, 'HYTH-1', 1, 50, '储值卡扣除', 30), (4, 46, 2, 'HYXF-3', -1, 80, '现金', 8)",
             // Venue payments go by the member's code.
             "Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, SKMode) Values (1, 'M001', 100, '储值卡扣除'), "
             "(2, 'M001', 60, '现金'), (3, 'M002', 40, '储值卡扣除')",
         })
      exec(QString::fromUtf8(sql));
  }

  // "TotalJE|TotalJF|TotalXF|TotalXFCZK|MemGrade|YHAgio"
  static QString totals(int id) {
    return rows(QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK, MemGrade, YHAgio From Member Where ID=%1")
                    .arg(id))
        .value(0);
  }
  static void scribble() {
    exec("Update Member Set TotalJE=7, TotalJF=7, TotalXF=7, TotalXFCZK=7, MemGrade='旧', YHAgio=1");
  }
};

// Balance = paid in − card spending (goods and venue); consumption = goods + venue; points =
// paid-in points + kind 46 − kind 47. The three tables that make them up start it, in any case.
TEST_P(MemberTotalsTest, RecomputedFromAllRowsForTheTablesThatMakeThemUp) {
  const struct {
    const char* table;
    bool recomputes;
  } cases[] = {{"Mem_Pay", true}, {"JXC_IOCK", true}, {"hotel_sfb", true}, {"Member", false}, {"HT_SFB", false}};
  for (const auto& c : cases) {
    scribble();
    EXPECT_TRUE(mdlJxc::UpdateMemTotal(QString::fromLatin1(c.table), 1)) << c.table;
    EXPECT_EQ(totals(1), c.recomputes ? QStringLiteral("650|90|610|350|普通卡|0.98") : QStringLiteral("7|7|7|7|旧|1"))
        << c.table;
    EXPECT_EQ(totals(2), QStringLiteral("7|7|7|7|旧|1")) << c.table;
  }
  // A member without rows has nothing; no grade lies below 0 points, so the grade stays.
  exec("Insert Into Member (ID, Code, MemGrade, YHAgio, TotalJE) Values (3, 'M003', '旧', 1, 5)");
  EXPECT_TRUE(mdlJxc::UpdateMemTotal(QStringLiteral("mem_pay"), 3));
  EXPECT_EQ(totals(3), QStringLiteral("0|0|0|0|旧|1"));
  EXPECT_TRUE(told.Texts().isEmpty());
}

// A sum that fails leaves every total as it was (it once counted as 0 and the totals were
// written anyway: the balance lost the top-ups) and says so.
TEST_P(MemberTotalsTest, AFailedSumKeepsTheTotals) {
  scribble();
  exec("Drop Table Mem_Pay");
  EXPECT_FALSE(mdlJxc::UpdateMemTotal(QStringLiteral("Mem_Pay"), 1));
  EXPECT_EQ(totals(1), QStringLiteral("7|7|7|7|旧|1"));
  ASSERT_EQ(told.Texts().size(), 1);
  EXPECT_TRUE(told.Texts()[0].startsWith(QStringLiteral("会员[1]的余额、积分和消费合计没有更新："))) << told.Texts()[0].toStdString();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("UpdateMemTotal"));
}

// Member payments imported into the members' payment page: each member who received rows has
// his totals and grade from all his rows afterwards, the others keep theirs.
TEST_P(MemberTotalsTest, AfterAMemberPaymentImport) {
  mdlJxc::InstallMemberTotals();
  TempInstall config;
  testdb::OpenSysDb(config);
  testdb::InitProgramRegKeys();
  exec("Insert Into Member (ID, Code, Name, TotalJE) Values (3, 'M003', '王五', 33)");
  mdlGridEx::ResetGridDispCache();
  testdb::Exec(*gDbSys, "Insert Into GridList (GridType, TblName, ChineseName, FixRows) Values (9311, 'Mem_Pay', '会员缴费', 1)");
  const char* cols[][3] = {{"ObjCode", "会员编号", "8"}, {"JFDate", "缴费日期", "7"}, {"JFValue", "缴费金额", "5"},
                           {"JF", "积分", "5"}};
  int n = 0;
  for (auto& c : cols)
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Width, DataType, IsHidden, "
                                         "OrderNo) Values (9311, '%1', '%2', 100, %3, 0, %4)")
                              .arg(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]))
                              .arg(++n));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pay.xlsx"));
  auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx);
  ASSERT_TRUE(w->Open(path));
  w->WriteRow({QStringLiteral("会员编号"), QStringLiteral("缴费日期"), QStringLiteral("缴费金额"), QStringLiteral("积分")});
  w->WriteRow({QStringLiteral("M001"), QStringLiteral("2024-03-01"), 500, 300});
  w->WriteRow({QStringLiteral("M002"), QStringLiteral("2024-03-02"), 200, 60});
  w->WriteRow({QStringLiteral("M001"), QStringLiteral("2024-03-03"), 100, 0});
  ASSERT_TRUE(w->Commit());

  ModalDriver modal;
  modal.answer(QStringLiteral("已成功导入3记录"), vbNo, ModalDriver::Contains);
  FlexGrid page;
  page.SetRows(1);
  dlgImpData dlg;
  dlg.Init(nullptr, 1, 9311, QStringLiteral("Member"), QStringLiteral("Mem_Pay"), &page, QStringLiteral("会员缴费"), 2);
  dlg.show();
  dlg.txtFile->setText(path);
  dlg.OpenSource(0);
  dlg.CheckImportReady();
  EXPECT_EQ(rows("Select ObjID, JFValue, JF From Mem_Pay Where ID>1 Order By ID"),
            (QStringList{"1|500|300", "2|200|60", "1|100|0"}));
  // M001: paid 1600, card spending 350; points 400 - 30 + 20. M002: paid 200, card 40 at the venue.
  EXPECT_EQ(totals(1), QStringLiteral("1250|390|610|350|银卡|0.95"));
  EXPECT_EQ(totals(2), QStringLiteral("160|68|120|40|普通卡|0.98"));
  EXPECT_EQ(num("Select TotalJE From Member Where ID=3"), 33);
  dlg.hide();
  mdlGridEx::ResetGridDispCache();
}

INSTANTIATE_TEST_SUITE_P(Engines, MemberTotalsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
