// A venue's cashier works the hotel rooms from the venue windows as the program opens them: opens
// a bill on room 101 and adds consumption at once, takes two drinks, checks out in cash and gets
// the ticket; moves a guest to another room, takes a further deposit and checks out handing the
// deposit back; merges two rooms' bills and checks them out together; is refused splitting a
// room off the bill it was opened on with another.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmPreview.h"
#include "support/PdfText.h"
#include "system/SysGlobals.h"
#include "system/VenueBilling.h"
#include "venue/VenueMode.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"
#include "venue/mdlHotelSave.h"

using namespace journey;

namespace {

class VenueJourney : public JourneyTest {
 protected:
  void TearDown() override {
    // Deleting a window may take windows it owns along: each is deleted only while it lives.
    std::vector<QPointer<dlgOrder>> left;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = qobject_cast<dlgOrder*>(top); w && w->Venue()) left.emplace_back(w);
    for (QPointer<dlgOrder>& w : left)
      if (w) delete w.data();
    VenueBillingTexts = {};
    gSoftID = 17;
    JourneyTest::TearDown();
  }

  // The program started on a data file with the example venue: rooms, goods and technicians,
  // and member M001. The venue runs as an entertainment venue with hotel rooms (module 24), and
  // a room checked out stays in cleaning for 30 minutes.
  void startVenue() {
    ASSERT_TRUE(startAndLogin());
    ASSERT_TRUE(installShippedReports());
    if (fileValue(QStringLiteral("Select Count(*) From Hotel")).toInt() == 0) {
      QFile sample(QStringLiteral(QX_TEST_SOURCE_DIR "/../data/datafile/default/Venue_sample.sql"));
      ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
      QStringList rows;
      for (const QString& line : QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("INSERT INTO "))) rows << line.trimmed().chopped(1);
      execFile(dataFile(), rows);
    }
    execFile(dataFile(), {QStringLiteral("Delete From Member"),
                          QStringLiteral("Insert Into Member (ID,Code,Name) Values (1,'M001','赵会员')")});
    gSoftID = 24;
    VenueBillingTexts = {};
    VenueBillingTexts[8] = QStringLiteral("30");
  }

  static mdlHotel::HotelPtr room(const QString& code) {
    return mdlHotel::GetHotelByCode(code, QStringLiteral("Hotel"), QStringLiteral("Code"));
  }
  // The venue window shown for the command, or null.
  static dlgOrder* shown(qint32 msgID) {
    settle();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = qobject_cast<dlgOrder*>(top); w && w->isVisible() && w->Venue() && w->Model().GetMsgID() == msgID)
        return w;
    return nullptr;
  }
  static dlgOrder* openOn(qint32 msgID, const QString& code) {
    dlgOrder* w = mdlHotel::OpenVenueWindow(msgID, room(code));
    settle();
    return w;
  }
  static QLineEdit* header(dlgOrder* w, const char* field) {
    ControlItem* item = w->CtrlItems() ? w->CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    return item ? item->txtBox.data() : nullptr;
  }
  // Clicks into the header field and types the text over what it holds.
  static void typeHeader(dlgOrder* w, const char* field, const QString& text) {
    QLineEdit* edit = header(w, field);
    ASSERT_TRUE(edit) << field;
    click(edit);
    edit->selectAll();
    typeKeys(edit, text);
  }
  static void confirm(dlgOrder* w) {
    pressKey(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F8);
    settle();
  }
  // A click on the check box's square, where a user ticks it.
  static void tick(QCheckBox* box) {
    ASSERT_TRUE(box && box->isVisible());
    clickAt(box, QPoint(8, box->height() / 2));
  }
  static mdlHotel::VenueMode& mode(dlgOrder* w) { return *static_cast<mdlHotel::VenueMode*>(w->Venue()); }
  // Double-clicks the goods item in the window's tree, its group opened first by its expander.
  static void takeGoods(dlgOrder* w, const QString& group, const QString& item) {
    QTreeWidget* tree = mode(w).treeNavigate;
    ASSERT_TRUE(expandTreeItem(tree, group));
    // The item reads "name[price]", after its code when the window shows codes.
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
      if ((*it)->text(0) == item || (*it)->text(0).endsWith(QLatin1Char('|') + item)) node = *it;
    ASSERT_TRUE(node) << item.toStdString();
    doubleClickAt(tree->viewport(), treeItemPoint(tree, node));
    settle();
  }
  // Double-clicks the room in the window's left list, which takes it into the bill.
  static void takeFromLeftList(dlgOrder* w, const QString& code) {
    FlexGrid* left = w->grdLeft();
    const int row = gridRow(left, QStringLiteral("房间号"), code);
    ASSERT_GE(row, 0) << shownRows(left).join(u'/').toStdString();
    doubleClickGridCell(left, row, gridCol(left, QStringLiteral("房间号")));
    ASSERT_GE(gridRow(w->grdPage(), QStringLiteral("房间号"), code), 0);
  }
  QString roomState(const QString& code) {
    return clsHotel::StateText(fileValue(QStringLiteral("Select State From Hotel Where Code='%1'").arg(code)).toInt());
  }
  double num(const QString& sql) { return fileValue(sql).toDouble(); }
  QString told() const { return messages().join(QStringLiteral(" / ")); }
};

TEST_F(VenueJourney, AnOpeningAddsTwoDrinksAndIsCheckedOutInCashWithItsTicket) {
  startVenue();
  dlgOrder* opening = openOn(1162, QStringLiteral("101"));
  ASSERT_TRUE(opening);
  const QString stay = opening->txtCode->text();
  typeHeader(opening, "Customer", QStringLiteral("王先生"));
  typeHeader(opening, "CustomerCode", QStringLiteral("M001"));
  typeHeader(opening, "YJMoney", QStringLiteral("0"));
  if (!opening->chkRelOper->isChecked()) click(opening->chkRelOper);
  confirm(opening);

  // The bill is on the room and the window for adding consumption came up in place of it.
  EXPECT_EQ(roomState(QStringLiteral("101")), QStringLiteral("开单"));
  dlgOrder* adding = shown(1164);
  ASSERT_TRUE(adding) << told().toStdString();
  EXPECT_EQ(adding->txtCode->text(), stay);
  takeGoods(adding, QStringLiteral("酒水"), QStringLiteral("啤酒[12]"));
  takeGoods(adding, QStringLiteral("酒水"), QStringLiteral("矿泉水[5]"));
  ASSERT_TRUE(clickToolButton(adding->tbrTop[1], QStringLiteral("JZ")));
  settle();

  // The checkout: the room's charge for the day (288) and the two drinks.
  dlgOrder* checkout = shown(1166);
  ASSERT_TRUE(checkout) << told().toStdString();
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='%1'").arg(stay)).toInt(), 3);
  ASSERT_TRUE(header(checkout, "TotalPrice"));
  EXPECT_EQ(header(checkout, "TotalPrice")->text(), QStringLiteral("305"));
  EXPECT_EQ(header(checkout, "BKZFMoney")->text(), QStringLiteral("305"));
  if (!checkout->chkRelOper->isChecked()) click(checkout->chkRelOper);  // 结帐后立刻打印账单
  const QString pdf = install.file(QStringLiteral("ticket.pdf"));
  QStringList ticket;
  modal.answerDialog(QStringLiteral("frmPreview"), [this, pdf](QDialog* d) {
    auto* p = qobject_cast<frmPreview*>(d);
    if (!p) return int(QDialog::Rejected);
    modal.answerFile(QStringLiteral("导出PDF"), pdf);
    p->ExportPdf();
    return int(QDialog::Rejected);
  });
  confirm(checkout);

  // What the cashier reads afterwards: the room is being cleaned, one payment row of 305 in
  // cash under the checkout's own code, the stay closed, the member's spending, the ticket.
  EXPECT_EQ(roomState(QStringLiteral("101")), QStringLiteral("清洁")) << told().toStdString();
  const QStringList pay = fileRows(dataFile(), QStringLiteral("Select Code,TotalPrice,SKMode,JSState,BillCode From Hotel_SFB"));
  ASSERT_EQ(pay.size(), 1) << told().toStdString();
  EXPECT_TRUE(pay[0].startsWith(QStringLiteral("101|305|现金|已结账|JZ"))) << pay[0].toStdString();
  EXPECT_EQ(fileValue(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode='%1'").arg(stay)).toString(),
            QStringLiteral("已经离店"));
  EXPECT_EQ(num(QStringLiteral("Select TotalXF From Member Where Code='M001'")), 305);
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Compact(pdftext::Read(pdf));
  EXPECT_TRUE(text.contains(QStringLiteral("啤酒")) && text.contains(QStringLiteral("矿泉水")) &&
              text.contains(QStringLiteral("合计：305")) && text.contains(pay[0].section(u'|', 4)))
      << text.toStdString();
}

TEST_F(VenueJourney, AGuestMovesToRoom102PaysAFurtherDepositAndGetsTheDepositBackAtCheckout) {
  startVenue();
  dlgOrder* opening = openOn(1162, QStringLiteral("101"));
  ASSERT_TRUE(opening);
  const QString stay = opening->txtCode->text();
  EXPECT_EQ(header(opening, "YJMoney")->text(), QStringLiteral("200"));
  if (opening->chkRelOper->isChecked()) click(opening->chkRelOper);
  confirm(opening);
  ASSERT_EQ(roomState(QStringLiteral("101")), QStringLiteral("开单")) << told().toStdString();

  // 换房: the guest moves to 102.
  dlgOrder* move = openOn(1171, QStringLiteral("101"));
  ASSERT_TRUE(move);
  typeHeader(move, "Code", QStringLiteral("102"));
  modal.answer(QStringLiteral("确认要换房间吗？"), vbYes);
  confirm(move);
  EXPECT_EQ(roomState(QStringLiteral("101")), QStringLiteral("可供")) << told().toStdString();
  EXPECT_EQ(roomState(QStringLiteral("102")), QStringLiteral("开单"));
  EXPECT_EQ(fileValue(QStringLiteral("Select BillCode From Hotel Where Code='102'")).toString(), stay);

  // 续退押金: 300 more on the stay.
  dlgOrder* deposit = openOn(1165, QStringLiteral("102"));
  ASSERT_TRUE(deposit);
  typeHeader(deposit, "YJMoney", QStringLiteral("300"));
  confirm(deposit);
  EXPECT_EQ(num(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)), 500) << told().toStdString();

  // The checkout puts the room's charge on account (挂账) and hands the deposit back (退押金).
  dlgOrder* checkout = openOn(1166, QStringLiteral("102"));
  ASSERT_TRUE(checkout);
  if (checkout->chkRelOper->isChecked()) click(checkout->chkRelOper);
  mdlHotel::VenueMode& options = mode(checkout);
  tick(options.chkFkType[1]);
  ASSERT_TRUE(options.txtGZMoney->isVisible());
  click(options.txtGZMoney);
  options.txtGZMoney->selectAll();
  typeKeys(options.txtGZMoney, QStringLiteral("288"));
  tick(options.chkFkType[4]);
  ASSERT_TRUE(options.chkFkType[4]->isChecked());
  confirm(checkout);
  EXPECT_EQ(roomState(QStringLiteral("102")), QStringLiteral("清洁")) << told().toStdString();
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select TotalPrice From Hotel_YJGL Where RelBillCode='%1' Order By ID").arg(stay)),
            (QStringList{QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("-500")}));
  EXPECT_EQ(num(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='%1'").arg(stay)), 0);
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code,TotalPrice,JSState,YJMoney From Hotel_SFB")),
            QStringList{QStringLiteral("102|288|挂账|0")});
}

// The opening keeps its own room when the cashier tries to send it back with "<<"; at the
// checkout member M002 is typed in and his 80 % prices the room; the bill is ticked free by
// mistake and cleared again, and the guest pays in cash.
TEST_F(VenueJourney, AnOpeningKeepsItsRoomAndAMembersBillNoLongerFreeIsPaidInCash) {
  startVenue();
  execFile(dataFile(), {QStringLiteral("Insert Into Member (ID,Code,Name,YHAgio) Values (2,'M002','钱会员',0.8)")});
  dlgOrder* opening = openOn(1162, QStringLiteral("101"));
  ASSERT_TRUE(opening);
  const QString stay = opening->txtCode->text();
  FlexGrid* page = opening->grdPage();
  const int own = gridRow(page, QStringLiteral("房间号"), QStringLiteral("101"));
  ASSERT_GE(own, 0);
  clickGridCell(page, own, gridCol(page, QStringLiteral("房间号")));
  modal.answer(QStringLiteral("已经开单的房间不能删除也不能退单！"), vbOK);
  click(mode(opening).cmdSelect[1]);
  settle();
  EXPECT_EQ(gridColumn(page, QStringLiteral("房间号")), QStringList{QStringLiteral("101")});
  typeHeader(opening, "YJMoney", QStringLiteral("0"));
  if (!opening->chkRelOper->isChecked()) click(opening->chkRelOper);
  confirm(opening);

  dlgOrder* adding = shown(1164);
  ASSERT_TRUE(adding) << told().toStdString();
  takeGoods(adding, QStringLiteral("酒水"), QStringLiteral("啤酒[12]"));
  ASSERT_TRUE(clickToolButton(adding->tbrTop[1], QStringLiteral("JZ")));
  settle();
  dlgOrder* checkout = shown(1166);
  ASSERT_TRUE(checkout) << told().toStdString();
  if (checkout->chkRelOper->isChecked()) click(checkout->chkRelOper);
  EXPECT_EQ(header(checkout, "TotalPrice")->text(), QStringLiteral("300"));

  // The member's code and Enter: his name shows and the room costs 80 % (the beer allows no
  // discount).
  typeHeader(checkout, "CustomerCode", QStringLiteral("M002"));
  pressKey(header(checkout, "CustomerCode"), Qt::Key_Return);
  settle();
  EXPECT_EQ(header(checkout, "Customer")->text(), QStringLiteral("钱会员"));
  EXPECT_EQ(header(checkout, "TotalPrice")->text(), QStringLiteral("242.4"));

  // 免费 ticked and cleared: the bill is paid again, in cash, with what the guest hands over.
  mdlHotel::VenueMode& options = mode(checkout);
  tick(options.chkFkType[2]);
  ASSERT_TRUE(options.chkFkType[2]->isChecked());
  tick(options.chkFkType[2]);
  ASSERT_FALSE(options.chkFkType[2]->isChecked());
  typeHeader(checkout, "BKZFMoney", QStringLiteral("250"));
  pressKey(header(checkout, "BKZFMoney"), Qt::Key_Return);
  settle();
  EXPECT_EQ(header(checkout, "ZLMoney")->text(), QStringLiteral("7.6"));
  confirm(checkout);
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code,Customer,TotalPrice,SSMoney,SKMode,JSState From Hotel_SFB")),
            QStringList{QStringLiteral("101|钱会员|242.4|242.4|现金|已结账")})
      << told().toStdString();
  EXPECT_EQ(num(QStringLiteral("Select TotalXF From Member Where Code='M002'")), 242.4);
  EXPECT_EQ(fileValue(QStringLiteral("Select Customer From Hotel_BKKD Where BillCode='%1'").arg(stay)).toString(),
            QStringLiteral("钱会员"));
}

TEST_F(VenueJourney, TwoRoomsMergedAreCheckedOutTogether) {
  startVenue();
  for (const char* code : {"101", "102"}) {
    dlgOrder* opening = openOn(1162, QString::fromLatin1(code));
    ASSERT_TRUE(opening);
    typeHeader(opening, "YJMoney", QStringLiteral("0"));
    if (opening->chkRelOper->isChecked()) click(opening->chkRelOper);
    confirm(opening);
  }
  ASSERT_EQ(roomState(QStringLiteral("102")), QStringLiteral("开单")) << told().toStdString();

  // 合并账单 on 101: 102 is taken from the open rooms by a double click and 101 pays for both.
  dlgOrder* merge = openOn(1167, QStringLiteral("101"));
  ASSERT_TRUE(merge);
  takeFromLeftList(merge, QStringLiteral("102"));
  modal.answer(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"), vbYes);
  confirm(merge);
  EXPECT_EQ(fileValue(QStringLiteral("Select ParentCode From Hotel Where Code='102'")).toString(), QStringLiteral("101"))
      << told().toStdString();

  // One checkout of 101 closes both rooms: 288 for each.
  dlgOrder* checkout = openOn(1166, QStringLiteral("101"));
  ASSERT_TRUE(checkout);
  EXPECT_EQ(header(checkout, "TotalPrice")->text(), QStringLiteral("576"));
  if (checkout->chkRelOper->isChecked()) click(checkout->chkRelOper);
  confirm(checkout);
  EXPECT_EQ(roomState(QStringLiteral("101")), QStringLiteral("清洁")) << told().toStdString();
  EXPECT_EQ(roomState(QStringLiteral("102")), QStringLiteral("清洁"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code,TotalPrice From Hotel_SFB")),
            QStringList{QStringLiteral("101|576")});
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD Where RZState='已经离店'")), 2);
}


// 104 and 102 opened on one bill: 拆分账单 on 104 with 102 taken is refused with the reason, and
// the one checkout of 104 charges both rooms and credits the deposit once.
TEST_F(VenueJourney, ARoomOpenedWithAnotherIsNotSplitOffTheirBill) {
  startVenue();
  dlgOrder* opening = openOn(1162, QStringLiteral("104"));
  ASSERT_TRUE(opening);
  // The tree offers the free rooms by their names, as it offers goods.
  takeGoods(opening, QStringLiteral("标准间"), QStringLiteral("102房"));
  ASSERT_GE(gridRow(opening->grdPage(), QStringLiteral("房间号"), QStringLiteral("102")), 0);
  EXPECT_EQ(header(opening, "YJMoney")->text(), QStringLiteral("200"));
  if (opening->chkRelOper->isChecked()) click(opening->chkRelOper);
  confirm(opening);
  ASSERT_EQ(roomState(QStringLiteral("102")), QStringLiteral("开单")) << told().toStdString();

  dlgOrder* split = openOn(1168, QStringLiteral("104"));
  ASSERT_TRUE(split);
  takeFromLeftList(split, QStringLiteral("102"));
  modal.answer(QStringLiteral("房间102与房间104是同一次开单的账单，不能拆分，只能一起结账！"), vbOK);
  confirm(split);
  EXPECT_EQ(fileValue(QStringLiteral("Select ParentCode From Hotel Where Code='102'")).toString(), QStringLiteral("104"));

  dlgOrder* checkout = openOn(1166, QStringLiteral("104"));
  ASSERT_TRUE(checkout);
  EXPECT_EQ(header(checkout, "TotalPrice")->text(), QStringLiteral("576"));
  EXPECT_EQ(header(checkout, "YJMoney")->text(), QStringLiteral("200"));
  if (checkout->chkRelOper->isChecked()) click(checkout->chkRelOper);
  confirm(checkout);
  EXPECT_EQ(roomState(QStringLiteral("104")), QStringLiteral("清洁")) << told().toStdString();
  EXPECT_EQ(roomState(QStringLiteral("102")), QStringLiteral("清洁"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code,TotalPrice,YJMoney From Hotel_SFB")),
            QStringList{QStringLiteral("104|576|200")});
}

}  // namespace
