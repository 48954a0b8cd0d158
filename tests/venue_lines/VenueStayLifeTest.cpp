// A stay's life through the venue windows, each opened on the room's row alone as a room list
// hands it over: opened with a deposit, consumption added, moved to another room, merged with
// a room that has its own merged room, a line returned at checkout, checked out. Afterwards no
// money is lost: every deposit is credited or refunded in a payment row, each payment row's
// amount collected and the change make up what was handed over, and every room is free again.
#include <QCheckBox>

#include "VenueLinesFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"

namespace {

class VenueStayLife : public VenueLinesTest {
 protected:
  void SetUp() override {
    VenueLinesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Every room free, no stay: the life starts at the opening.
    exec(QStringLiteral("Update Hotel Set State=0, BillCode='', ParentID=0, ParentCode=''"));
    exec(QStringLiteral("Delete From Hotel_BKKD"));
    modal.answer(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"), vbYes).reusable();
    modal.answer(QStringLiteral("新房间跟原房间号类型相同，房价相同，确认要换房吗？"), vbYes).reusable();
  }

  void save() { ASSERT_TRUE(venue().SaveOrderEx()); }
  void typeField(const char* name, const QString& text) {
    ControlItem* it = win->CtrlItems() ? win->CtrlItems()->GetItem(QString::fromLatin1(name)) : nullptr;
    ASSERT_TRUE(it) << name;
    it->SetText(text);
  }
  QString shownField(const char* name) {
    ControlItem* it = win->CtrlItems() ? win->CtrlItems()->GetItem(QString::fromLatin1(name)) : nullptr;
    return it ? it->Text() : QStringLiteral("<none>");
  }
  // An opening of the room with the deposit its window proposes.
  void openRoom(const QString& code) {
    open(1162, code);
    save();
  }
  // Goods of the drinks group added to the room's stay.
  void addDrinks(const QString& room, const QStringList& items) {
    open(1164, room);
    win->chkShowCode->setChecked(false);
    expand(node(QStringLiteral("酒水")));
    for (const QString& item : items) doubleClick(item);
    save();
  }
  // The room rows of the merge or checkout, as ">>" moves them from the left list.
  void unitRows(const QStringList& codes) {
    FlexGrid* g = grid();
    g->SetRows(g->FixedRows());
    for (const QString& code : codes) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), code);
    }
  }
  // The rooms of the checkout's left list.
  QStringList leftCodes() {
    FlexGrid* g = win->grdLeft();
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QStringLiteral("Code")));
    return out;
  }
  // The row of the line grid showing the goods.
  int lineOf(const QString& goods) {
    const int c = grid()->ColIndex(QStringLiteral("Code"));
    for (int r = grid()->FixedRows(); r < grid()->Rows(); ++r)
      if (grid()->TextMatrix(r, c) == goods) return r;
    return -1;
  }
};

TEST_P(VenueStayLife, NoMoneyIsLostFromOpeningToCheckout) {
  // The guest's room and another party's two rooms, the second merged under the first.
  openRoom(QStringLiteral("101"));
  openRoom(QStringLiteral("102"));
  openRoom(QStringLiteral("103"));
  ASSERT_EQ(rows(QStringLiteral("Select TotalPrice From Hotel_YJGL")).join(u' ').toStdString(), "200 200 200");
  open(1167, QStringLiteral("102"));
  unitRows({QStringLiteral("102"), QStringLiteral("103")});
  save();

  addDrinks(QStringLiteral("101"), {QStringLiteral("啤酒[12]"), QStringLiteral("矿泉水[5]")});
  addDrinks(QStringLiteral("103"), {QStringLiteral("矿泉水[5]")});

  open(1171, QStringLiteral("101"));
  typeField("Code", QStringLiteral("104"));
  save();

  // The guest's group takes the other party's: 102, with 103 under it.
  open(1167, QStringLiteral("104"));
  unitRows({QStringLiteral("104"), QStringLiteral("102")});
  save();
  EXPECT_EQ(rows(QStringLiteral("Select Code, ParentCode From Hotel Where State=1 Order By Code")).join(u' ').toStdString(),
            "102|104 103|104 104|");

  // The checkout of the group, the beer returned, 300 handed over.
  open(1166, QStringLiteral("104"));
  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "104 102 103");
  const int beer = lineOf(QStringLiteral("JD02"));
  ASSERT_GE(beer, 0);
  grid()->SetRow(beer);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  // Rooms 3 x 288, water 2 x 5, less the deposits of 600.
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("874"));
  EXPECT_EQ(shownField("SSMoney"), QStringLiteral("274"));
  typeField("BKZFMoney", QStringLiteral("300"));
  const double handed = 300;
  save();
  const double change = venue().mHotel->GetZLMoney();
  EXPECT_DOUBLE_EQ(change, 26);

  // Every deposit is credited in the payment row of the stays it was taken for.
  const QStringList pays = rows(QStringLiteral("Select BillCode, TotalPrice, YJMoney, SSMoney From Hotel_SFB"));
  ASSERT_EQ(pays.size(), 1) << pays.join(u' ').toStdString();
  const QStringList pay = pays[0].split(u'|');
  EXPECT_EQ(pay[1].toDouble(), 874);
  EXPECT_EQ(num(QStringLiteral("Select Sum(y.TotalPrice) From Hotel_YJGL y Inner Join Hotel_BKKD s On s.BillCode=y.RelBillCode "
                               "Where s.RelBillCode=") +
                SqlStr(pay[0])),
            pay[2].toDouble());
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_YJGL y Where Not Exists (Select 1 From Hotel_BKKD s Where "
                               "s.BillCode=y.RelBillCode And s.RelBillCode=") +
                SqlStr(pay[0]) + QLatin1Char(')')),
            0);
  // What was collected and the change make up what was handed over.
  EXPECT_DOUBLE_EQ(pay[3].toDouble() + change, handed);
  // The stays closed under the payment, their lines as charged, every room free.
  EXPECT_EQ(rows(QStringLiteral("Select Code, RZState From Hotel_BKKD Where RelBillCode=") + SqlStr(pay[0]) +
                 QStringLiteral(" Order By Code"))
                .join(u' ')
                .toStdString(),
            "102|已经离店 103|已经离店 104|已经离店");
  EXPECT_EQ(num(QStringLiteral("Select Sum(SumP) From Hotel_XFMX")), 874);
  EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel Where State<>0 Or BillCode<>'' Or ParentID<>0")), QStringList{});
}

VENUE_LINES_ENGINES(VenueStayLife);

}  // namespace
