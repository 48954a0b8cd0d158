// Batch numbers numbered per bill kind: where the numbering continues, what it passes over, and
// that bills numbered at the same time keep distinct numbers once saved.
#include <atomic>
#include <chrono>
#include <thread>

#include "bills/OrderLineCalc.h"
#include "bills/OrderRefs.h"
#include "bills_save/OrderSaveFixture.h"

namespace {

class RefsPiHaoTest : public OrderSaveTest {
 protected:
  void SetUp() override {
    OrderSaveTest::SetUp();
    if (IsSkipped()) return;
    gParm.AllowZeroKC = 1;  // the stored deliveries below take goods never received
  }
  // A stored stock bill of the kind whose lines carry the batch numbers.
  void storeNumbers(qint32 kind, const QString& code, const QStringList& batches) {
    clsOrder bill = stocktest::Bill(kind, code, QStringLiteral("W1"), QStringLiteral("W1"), kind == 31 ? 1 : -1);
    QList<clsMtlPtr> lines;
    for (const QString& b : batches) lines << stocktest::Line(QStringLiteral("G1"), 1, 1, b);
    ASSERT_TRUE(stocktest::Save(db(), bill, lines)) << code.toStdString();
  }
  QStringList stored(const QString& code) {
    return rows(QStringLiteral("Select PiHao From JXC_IOCKCJB Where BillCode = ") + SqlStr(code) +
                QStringLiteral(" Order By OrderNo, ID"));
  }
  // A new receipt of n lines in the fixture's model, its line grid showing the batch numbers.
  mdlJxc::OrderModel& newReceipt(int n) {
    mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
    FlexGrid* g = view->grdPage();
    g->SetCols(g->Cols() + 1);
    g->SetColKey(g->Cols() - 1, QStringLiteral("PiHao"));
    for (int i = 0; i < n; ++i) addLine(i % 2 ? QStringLiteral("G2") : QStringLiteral("G1"), 1);
    m.mbChanged = false;
    return m;
  }
  static QStringList shown(FlexGrid* g) {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
      const QString line = mdlMtl::MtlOfRowData(g->RowData(r))->PiHao;
      const QString cell = g->TextMatrix(r, g->ColIndex(QStringLiteral("PiHao")));
      out << (line == cell ? line : line + QStringLiteral(" but shown ") + cell);
    }
    return out;
  }
};

TEST_P(RefsPiHaoTest, NumbersContinueTheGreatestNumberOfTheKind) {
  struct Stored {
    qint32 kind;
    QStringList batches;
  };
  struct Case {
    const char* what;
    std::vector<Stored> stored;
    QStringList expected;
  } cases[] = {
      {"the first bill of the kind", {}, {"00000001", "00000002", "00000003"}},
      {"after the greatest", {{31, {"00000007", "00000041"}}}, {"00000042", "00000043", "00000044"}},
      {"other kinds do not count", {{41, {"00000099"}}, {31, {"00000005"}}}, {"00000006", "00000007", "00000008"}},
      // Text order would take "A1" or "9" as the greatest and repeat numbers given.
      {"texts are passed over, shorter numbers compared as numbers",
       {{31, {"A1", "9", "00000012", "12.4", "-3"}}},
       {"00000013", "00000014", "00000015"}},
      {"numbers past eight digits keep them", {{31, {"99999999"}}}, {"100000000", "100000001", "100000002"}},
  };
  int bill = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_IOCK");
    for (const Stored& s : c.stored) storeNumbers(s.kind, QStringLiteral("OLD%1").arg(++bill), s.batches);
    mdlJxc::OrderModel& m = newReceipt(3);
    mdlJxc::AutoPiHao(m);
    EXPECT_EQ(shown(view->grdPage()), c.expected);
    EXPECT_TRUE(m.mbChanged);
  }
}

TEST_P(RefsPiHaoTest, TheBillsOwnNumbersDoNotCountSoNumberingTwiceGivesTheSame) {
  storeNumbers(31, QStringLiteral("R1"), {"00000007", "00000008"});
  storeNumbers(31, QStringLiteral("R2"), {"00000002"});
  mdlJxc::OrderModel& m = openBill(31, QStringLiteral("R1"));
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows() - g->FixedRows(), 2);
  mdlJxc::AutoPiHao(m);
  const QStringList first = {mdlMtl::MtlOfRowData(g->RowData(1))->PiHao, mdlMtl::MtlOfRowData(g->RowData(2))->PiHao};
  EXPECT_EQ(first, QStringList({"00000003", "00000004"}));
  mdlJxc::AutoPiHao(m);
  EXPECT_EQ(mdlMtl::MtlOfRowData(g->RowData(2))->PiHao, "00000004");
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(stored(QStringLiteral("R1")), first);
  EXPECT_FALSE(m.mbAutoPiHao);
}

TEST_P(RefsPiHaoTest, ABillWithoutLinesOrWithoutABillChangesNothing) {
  mdlJxc::OrderModel& m = newReceipt(0);
  mdlJxc::AutoPiHao(m);
  EXPECT_FALSE(m.mbChanged);
  EXPECT_FALSE(m.mbAutoPiHao);
  m.mcOrder.reset();
  addLine(QStringLiteral("G1"), 1);
  EXPECT_THROW(mdlJxc::AutoPiHao(m), VbError);
  EXPECT_EQ(mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->PiHao, QString());
}

// A number typed after the numbering is the user's: the save keeps it and numbers the other
// lines around it; a line added afterwards shows the next free number before the save.
TEST_P(RefsPiHaoTest, ATypedNumberStaysAndALaterLineIsNumberedAtOnce) {
  mdlJxc::OrderModel& m = newReceipt(2);
  mdlJxc::AutoPiHao(m);
  FlexGrid* g = view->grdPage();
  mdlJxc::OrderLineCalc cells(m);
  QString typed = QStringLiteral("MINE-7");
  ASSERT_EQ(cells.ValidateEdit(2, g->ColIndex(QStringLiteral("PiHao")), typed), mdlJxc::CellEdit::Applied);
  g->SetTextMatrix(2, g->ColIndex(QStringLiteral("PiHao")), typed);
  m.InsertMtl(*stocktest::Line(QStringLiteral("G1"), 1));
  // The picked line goes in above the current line.
  const QStringList before = shown(g);
  EXPECT_EQ(before, QStringList({"00000002", "00000001", "MINE-7"}));
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(stored(m.mcOrder->Code), before);
  EXPECT_EQ(shown(g), before);
}

// Two bills numbered while neither is saved are shown the same numbers; each save takes its
// numbers again, so the second one saved continues after the first.
TEST_P(RefsPiHaoTest, TwoBillsNumberedAtOnceKeepDistinctNumbers) {
  storeNumbers(31, QStringLiteral("OLD"), {"A7", "00000010"});
  mdlJxc::OrderModel& first = newReceipt(2);
  mdlJxc::AutoPiHao(first);
  std::unique_ptr<FakeOrderView> firstView = std::move(view);
  std::unique_ptr<mdlJxc::OrderModel> firstModel = std::move(model);

  mdlJxc::OrderModel& second = newReceipt(2);
  mdlJxc::AutoPiHao(second);
  EXPECT_EQ(shown(firstView->grdPage()), QStringList({"00000011", "00000012"}));
  EXPECT_EQ(shown(view->grdPage()), QStringList({"00000011", "00000012"}));

  ASSERT_TRUE(firstModel->ProcSaveOrder(false)) << told.join('|').toStdString();
  ASSERT_TRUE(second.ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(stored(firstModel->mcOrder->Code), QStringList({"00000011", "00000012"}));
  EXPECT_EQ(stored(second.mcOrder->Code), QStringList({"00000013", "00000014"}));
  EXPECT_EQ(shown(view->grdPage()), QStringList({"00000013", "00000014"}));
  // Nothing else was renumbered or blanked.
  EXPECT_EQ(stored(QStringLiteral("OLD")), QStringList({"A7", "00000010"}));

  // Saved again without numbering, the bill keeps its numbers.
  second.mbChanged = true;
  ASSERT_TRUE(second.ProcSaveOrder(false));
  EXPECT_EQ(stored(second.mcOrder->Code), QStringList({"00000013", "00000014"}));
}

// A second client taking numbers of the kind waits until the first one's save has ended, then
// continues after its numbers.
TEST_P(RefsPiHaoTest, ASecondClientWaitsForTheFirstClientsNumbers) {
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  TransScope t(db());
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(mdlJxc::LastPiHaoLocked(db(), 31, QStringLiteral("A")), 0);
  clsOrder a = stocktest::Bill(31, QStringLiteral("A"), QStringLiteral("W1"), QString(), 1);
  ASSERT_TRUE(stocktest::SaveIn(db(), a, {stocktest::Line(QStringLiteral("G1"), 1, 1, mdlJxc::PiHaoText(1)),
                                          stocktest::Line(QStringLiteral("G2"), 1, 1, mdlJxc::PiHaoText(2))}));
  std::atomic<bool> done{false};
  qint64 last = -1;
  std::thread client([&] {
    TransScope mine(*other);
    if (mine.Active()) last = mdlJxc::LastPiHaoLocked(*other, 31, QStringLiteral("B"));
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const bool waited = !done;
  EXPECT_TRUE(t.Commit());
  client.join();
  EXPECT_TRUE(waited);
  EXPECT_EQ(last, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RefsPiHaoTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
