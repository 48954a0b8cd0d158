// The bill window's edit cycle over the line cell rules: a typed cell is committed through the
// rules (rewritten, refused or asked about), read-only cells do not open, and a date cell is
// edited in the window's date picker, Esc putting the cell and the line back.
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "billwindow_cells/LineCellsFixture.h"
#include "fields/ControlItem.h"
#include "venue/clsHotel.h"

namespace {

using mdlJxc::CellEdit;

class WindowCellsTest : public LineCellsTest {
 protected:
  WindowCellsTest() = default;
  void SetUp() override {
    LineCellsTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
  }
  void TearDown() override {
    win.reset();
    LineCellsTest::TearDown();
  }
  // A new bill of the kind in the window, its line grid keyed as the fixture's.
  dlgOrder& openWindow(qint32 kind) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, 0, 0, QString());
    win->Form_Load();
    FlexGrid* g = win->grdPage();
    const QStringList keys{"", "CLCode", "Unit", "Amount", "OriginPrice", "SumP", "SumCess", "ExpDate"};
    g->SetCols(int(keys.size()));
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
    g->SetColDataType(7, flexDTDate);
    g->SetEditable(flexEDKbdMouse);
    auto line = std::make_shared<clsMtl>();
    line->Code = QStringLiteral("G1");
    line->Unit = QStringLiteral("个");
    line->SetAmount(1);
    line->SetAgio(1);
    line->SetOriginPrice(10);
    line->ExpDate = QStringLiteral("2020-12-17");
    g->SetRows(2);
    mdlMtl::UpdateMtlToGrid(g, line, 1, true);
    g->SetTextMatrix(1, 7, QStringLiteral("2020-12-17"));
    return *win;
  }
  // Types into the cell through the grid's editor and commits it.
  bool type(const char* key, const QString& text) {
    FlexGrid* g = win->grdPage();
    g->SetRow(1);
    g->SetCol(g->ColIndex(QString::fromLatin1(key)));
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  }
  QString wcell(const char* key) const {
    return win->grdPage()->TextMatrix(1, win->grdPage()->ColIndex(QString::fromLatin1(key)));
  }
  std::unique_ptr<dlgOrder> win;
};

TEST_P(WindowCellsTest, ATypedCellRunsTheRulesAndTheTotalsFollow) {
  dlgOrder& w = openWindow(31);
  EXPECT_TRUE(type("Amount", QStringLiteral("１,２００")));
  EXPECT_EQ(wcell("Amount"), "1200");
  EXPECT_EQ(wcell("SumP"), "12000");
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 12000);
  EXPECT_TRUE(w.Model().mbChanged);
  // A derived column does not open.
  EXPECT_FALSE(type("SumCess", QStringLiteral("5")));
  // A refused question keeps the editor open and the unit as it was.
  modal.answer(QStringLiteral("不支持单位个 到 千克换算，确信要更改吗？\r\r 您可以到系统设置中设置单位换算规则！"), vbNo);
  FlexGrid* g = w.grdPage();
  g->SetRow(1);
  g->SetCol(g->ColIndex("Unit"));
  ASSERT_TRUE(g->EditCell());
  g->SetEditText(QStringLiteral("千克"));
  EXPECT_FALSE(g->FinishEditing());
  EXPECT_EQ(mdlMtl::MtlOfRowData(g->RowData(1))->Unit, "个");
  if (g->IsEditing()) g->FinishEditing(true);
  EXPECT_EQ(wcell("Unit"), "个");
}

TEST_P(WindowCellsTest, ADateCellIsPickedAndEscPutsCellAndLineBack) {
  dlgOrder& w = openWindow(31);
  FlexGrid* g = w.grdPage();
  g->SetRow(1);
  g->SetCol(7);
  EXPECT_FALSE(g->EditCell());  // the picker edits it, not the grid
  QDateTimeEdit* pick = w.findChild<QDateTimeEdit*>(QStringLiteral("dtPick"));
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->isHidden());
  EXPECT_EQ(pick->date(), QDate(2020, 12, 17));
  pick->setDate(QDate(2021, 1, 5));
  EXPECT_EQ(wcell("ExpDate"), "2021-01-05");
  const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(1));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->ExpDate.left(10), "2021-01-05");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(pick, &esc);
  EXPECT_TRUE(pick->isHidden());
  EXPECT_EQ(wcell("ExpDate"), "2020-12-17");
  EXPECT_EQ(line->ExpDate.left(10), "2020-12-17");
}

// A date typed into the cell from its first key, each key where the keyboard sends it: the key
// that opens the picker is the first of the date, and no calendar drops down over the typing.
TEST_P(WindowCellsTest, ADateTypedIntoALineCellKeepsItsFirstKey) {
  dlgOrder& w = openWindow(31);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  FlexGrid* g = w.grdPage();
  g->SetRow(1);
  g->SetCol(7);
  g->View()->setFocus();
  for (const QChar ch : QStringLiteral("2021-01-05")) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), ch.toLatin1());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  auto* pick = w.findChild<DTPicker*>(QStringLiteral("dtPick"));
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->calendarWidget()->isVisible());
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_TRUE(pick->isHidden());
  EXPECT_EQ(wcell("ExpDate"), "2021-01-05");
  const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(1));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->ExpDate.left(10), "2021-01-05");
}

// Esc gives the line back as it was, not as its cells read: the cells show rounded figures.
TEST_P(WindowCellsTest, EscInTheDatePickerKeepsTheLinesExactFigures) {
  dlgOrder& w = openWindow(31);
  FlexGrid* g = w.grdPage();
  const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(1));
  ASSERT_TRUE(line);
  line->SetOriginPrice(10.0 / 3);
  mdlMtl::UpdateMtlToGrid(g, line, 1, true);
  g->SetTextMatrix(1, 7, QStringLiteral("2020-12-17"));
  g->SetRow(1);
  g->SetCol(7);
  EXPECT_FALSE(g->EditCell());
  QDateTimeEdit* pick = w.findChild<QDateTimeEdit*>(QStringLiteral("dtPick"));
  ASSERT_NE(pick, nullptr);
  pick->setDate(QDate(2021, 1, 5));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(pick, &esc);
  const clsMtlPtr after = mdlMtl::MtlOfRowData(g->RowData(1));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->ExpDate.left(10), "2020-12-17");
  EXPECT_DOUBLE_EQ(after->OriginPrice(), 10.0 / 3);
  EXPECT_EQ(wcell("ExpDate"), "2020-12-17");
}

// A room's price changed in a venue bill goes to the venue unit's operation log; a bill without
// a venue unit logs nothing.
TEST_P(WindowCellsTest, AChangedRoomPriceIsLoggedForTheVenueUnit) {
  QStringList logged;
  // The hook as found comes back however the test ends.
  struct Keep {
    mdlJxc::OrderModel::HotelLogFn fn = mdlJxc::OrderModel::HotelLog();
    ~Keep() { mdlJxc::OrderModel::HotelLog() = fn; }
  } keep;
  mdlJxc::OrderModel::HotelLog() = [&](clsHotel&, const QString& action) { logged << action; };
  dlgOrder& w = openWindow(31);
  const clsMtlPtr line = mdlMtl::MtlOfRowData(w.grdPage()->RowData(1));
  ASSERT_TRUE(line);
  line->IsRoom = 1;
  EXPECT_TRUE(type("OriginPrice", QStringLiteral("12")));
  EXPECT_TRUE(logged.isEmpty());
  w.Model().mcHotel = std::make_shared<clsHotel>();
  EXPECT_TRUE(type("OriginPrice", QStringLiteral("15")));
  EXPECT_EQ(logged, QStringList{QStringLiteral("修改房价:原房价(12) 新房价(15)")});
  w.Model().mcHotel.reset();
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowCellsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
