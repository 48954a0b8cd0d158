// The venue window's line operations: a technician picked for a service, the return and the
// gift of a consumption line, and the unit rows' cell rules.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "VenueLinesFixture.h"
#include "dialogs/dlgInput.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "common/mdlString.h"

namespace {

class VenueLinesOps : public VenueLinesTest {
 protected:
  // The stay's stored lines into the line grid, as the consumption window shows them.
  void loadStay() {
    ASSERT_TRUE(mdlHotel::LoadPropMtlRs(grid(), QStringLiteral("Hotel_XFMX"), QStringLiteral("KD1"), true));
  }
  void current(int dataRow) { grid()->SetRow(grid()->FixedRows() + dataRow); }
  // The gift's confirmation answered with the user and password.
  void confirmGift(const QString& user, const QString& pwd) {
    modal.answerDialog(QStringLiteral("dlgInput"), [user, pwd](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      in->cmbField->setCurrentIndex(in->cmbField->findText(user));
      in->txtEdit->setText(pwd);
      in->cmdOK->click();
      return int(QDialog::Accepted);
    });
  }
};

// A picked technician must be free; a free one becomes a service line of one with his code,
// name and rota place, and the room's remark and expected leave follow the service's end.
TEST_P(VenueLinesOps, ATechnicianPickedForAServiceBecomesItsLine) {
  exec(QStringLiteral("Update YL_JS Set JSState='忙' Where Code='01'"));
  open(1164);
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("技师服务")));
  QString refused;
  modal.answer(QStringLiteral("只有处于闲状态的技师才能够上钟！"), vbOK);
  modal.answerDialog(QStringLiteral("dlgCustomer"), [&](QDialog* d) {
    frmDocument* doc = static_cast<dlgCustomer*>(d)->Doc();
    FlexGrid* g = doc->grdPage;
    const int codeCol = g->ColIndex(QStringLiteral("Code"));
    for (const char* code : {"01", "02"})
      for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, codeCol) == QLatin1String(code)) {
          g->SetRow(r);
          doc->ProcSelInsert(0);
        }
    return int(QDialog::Accepted);
  });
  doubleClick(QStringLiteral("足疗[128]"));
  ASSERT_EQ(dataRows(), 1);
  clsMtlPtr l = line(0);
  EXPECT_EQ(l->Code, QStringLiteral("JS01"));
  EXPECT_EQ(l->CodeEx, QStringLiteral("02"));
  EXPECT_EQ(l->CusText2, QStringLiteral("李强"));
  EXPECT_EQ(l->OrderNo, 2);
  EXPECT_DOUBLE_EQ(l->Amount(), 1);
  EXPECT_DOUBLE_EQ(l->CJPrice(), 128);
  EXPECT_EQ(venue().mHotel->Remark, QStringLiteral("技师:02预离:10:30"));
  EXPECT_EQ(venue().mHotel->YDLKDate, QStringLiteral("2026-03-14 10:30:00"));
  EXPECT_EQ(total("SumP").toDouble(), 128);
}

// A room handed over for a room charge becomes a room line charged by the hour, with the
// charging method chosen.
TEST_P(VenueLinesOps, ARoomHandedOverForARoomChargeBecomesARoomLine) {
  open(1164);
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("房费")));
  doubleClick(QStringLiteral("钟点房费[58]"));
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* d) {
    auto* in = static_cast<dlgInput*>(d);
    EXPECT_EQ(in->windowTitle(), QStringLiteral("请选择计费方法"));
    in->cmbEdit->setCurrentIndex(in->cmbEdit->count() - 1);
    in->cmdOK->click();
    return int(QDialog::Accepted);
  });
  win->InsertMtlEx(QStringLiteral("102"), QStringLiteral("102房"));
  ASSERT_EQ(dataRows(), 1);
  clsMtlPtr l = line(0);
  EXPECT_EQ(l->Code, QStringLiteral("102"));
  EXPECT_EQ(l->name, QStringLiteral("房间费"));
  EXPECT_EQ(l->IsRoom, 1);
  EXPECT_EQ(l->MtlType, 2);
  EXPECT_EQ(l->HourJF, 1);
  EXPECT_NE(l->RateType, 0);
}

// A return keeps the line, marks it returned and adds its negative copy right below it at the
// line's own discount; neither can be returned again, nor the window's own room line. A room
// line's typed reason stays with it.
TEST_P(VenueLinesOps, AReturnAddsANegativeCopyAtTheLinesOwnPrice) {
  storeLine(1, QStringLiteral("JD02"), 3, 12, 0.8);
  storeLine(2, QStringLiteral("101"), 1, 288, 1, 1, 2);
  storeLine(3, QStringLiteral("102"), 1, 288, 1, 1, 2);
  open(1164);
  loadStay();
  ASSERT_EQ(dataRows(), 3);

  current(0);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  ASSERT_EQ(dataRows(), 4);
  EXPECT_EQ(line(0)->TDFlag, 1);
  EXPECT_EQ(line(0)->Remark, QStringLiteral("已退单"));
  clsMtlPtr copy = line(1);
  EXPECT_DOUBLE_EQ(copy->Amount(), -3);
  EXPECT_DOUBLE_EQ(copy->Agio(), 0.8);
  EXPECT_DOUBLE_EQ(copy->CJPrice(), 9.6);
  EXPECT_EQ(copy->Remark, QStringLiteral("退单"));
  EXPECT_FALSE(copy->IsSaved);
  EXPECT_EQ(cell(1, "Code"), QStringLiteral("JD02"));
  EXPECT_DOUBLE_EQ(total("SumP").toDouble(), 576);

  modal.answer(QStringLiteral("消费退单不能重复退单！"), vbOK);
  modal.answer(QStringLiteral("消费退单不能重复退单！"), vbOK);
  modal.answer(QStringLiteral("已经开单的房间不能删除也不能退单！"), vbOK);
  modal.answer(QStringLiteral("请选择消费退单商品！"), vbOK);
  for (int r : {0, 1, 2}) {
    current(r);
    win->tbrProp_ButtonClick(QStringLiteral("AddLike"));
  }
  grid()->SetRow(0);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  EXPECT_EQ(dataRows(), 4);

  modal.answerInput(QStringLiteral("请输入退房原因！"), QStringLiteral("客人要求换房"));
  current(3);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  ASSERT_EQ(dataRows(), 5);
  EXPECT_EQ(line(3)->Memos, QStringLiteral("客人要求换房"));
  EXPECT_EQ(line(3)->StopJS, 1);
  EXPECT_EQ(line(4)->Memos, QStringLiteral("客人要求换房"));
  EXPECT_DOUBLE_EQ(line(4)->Amount(), -1);
}

// A gift needs a user who may give one, with his password; then the line costs nothing and is
// new again. A returned line is not given away.
TEST_P(VenueLinesOps, AGiftConfirmedByAUserWithTheRightCostsNothing) {
  // 经理 may give a gift (operation 1 of item 1073), 收银员 may not.
  for (const auto& [id, name] : {std::pair{2, "收银员"}, std::pair{3, "经理"}})
    exec(QStringLiteral("Insert Into Sys_Users (ID,ParentID,OrderNo,Code,Name,Pwd,GroupID,PermID,AuthGrade,IsGroup,"
                        "UserAuthID,IsTemp) Values (%1,1,%1,'U%1',%2,%3,0,0,0,0,0,0)")
             .arg(id)
             .arg(SqlStr(QString::fromUtf8(name)), SqlStr(mdlString::EncodePwd(QStringLiteral("123")))));
  exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) "
                      "Values (3, 101, 0, 1, 'AAAAAAAXAAAXXXX')"));
  storeLine(1, QStringLiteral("JD02"), 2, 12);
  storeLine(2, QStringLiteral("JD01"), 1, 5);
  open(1164);
  loadStay();
  current(0);

  confirmGift(QStringLiteral("收银员"), QStringLiteral("123"));
  win->CmdBarsExecute(4);
  confirmGift(QStringLiteral("经理"), QStringLiteral("x"));
  modal.answer(QStringLiteral("用户经理不存在或者密码错误！请重新输入"), vbOK);
  win->CmdBarsExecute(4);
  EXPECT_DOUBLE_EQ(line(0)->CJPrice(), 12);
  EXPECT_TRUE(line(0)->IsSaved);

  confirmGift(QStringLiteral("经理"), QStringLiteral("123"));
  win->CmdBarsExecute(4);
  EXPECT_DOUBLE_EQ(line(0)->CJPrice(), 0);
  EXPECT_EQ(line(0)->Remark, QStringLiteral("赠"));
  EXPECT_FALSE(line(0)->IsSaved);
  EXPECT_DOUBLE_EQ(total("SumP").toDouble(), 5);

  current(1);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  confirmGift(QStringLiteral("经理"), QStringLiteral("123"));
  modal.answer(QStringLiteral("消费退单不能再赠单！"), vbOK);
  current(1);
  win->CmdBarsExecute(4);
  EXPECT_DOUBLE_EQ(line(1)->CJPrice(), 5);
}

// 停止计时 and 重新计时 from the line's menu: the stored line's timing is stopped and started
// again after the question, a technician's line frees him; a line not saved yet is refused
// and the question answered Cancel writes nothing.
TEST_P(VenueLinesOps, TheTimingCommandStopsAndRestartsAStoredLine) {
  storeLine(1, QStringLiteral("101"), 1, 288, 1, 1, 6);
  storeLine(2, QStringLiteral("JS01"), 1, 128, 1, 0, 1);
  exec(QStringLiteral("Update Hotel_XFMX Set CodeEx='02' Where ID=2"));
  exec(QStringLiteral("Update YL_JS Set JSState='忙' Where Code='02'"));
  open(1164);
  loadStay();
  ASSERT_EQ(dataRows(), 2);
  auto stopped = [](int id) { return num(QStringLiteral("Select StopJS From Hotel_XFMX Where ID=%1").arg(id)); };
  const QString stopAsked = QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？");
  const QString restartAsked = QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？");
  const QString done = QStringLiteral("信息修改成功!");

  current(0);
  modal.answer(stopAsked, vbCancel);
  win->CmdBarsExecute(1057, QStringLiteral("停止计时"));
  EXPECT_EQ(stopped(1), 0);
  modal.answer(stopAsked, vbOK);
  modal.answer(done, vbOK);
  win->CmdBarsExecute(1057, QStringLiteral("停止计时"));
  EXPECT_EQ(stopped(1), 1);
  EXPECT_EQ(line(0)->StopJS, 1);
  modal.answer(restartAsked, vbOK);
  modal.answer(done, vbOK);
  win->CmdBarsExecute(1057, QStringLiteral("重新计时"));
  EXPECT_EQ(stopped(1), 0);
  EXPECT_EQ(line(0)->StopJS, 0);

  current(1);
  modal.answer(stopAsked, vbOK);
  modal.answer(done, vbOK);
  win->CmdBarsExecute(1057, QStringLiteral("停止计时"));
  EXPECT_EQ(stopped(2), 1);
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From YL_JS Where Code='02' And JSState='闲'")), 1);

  // A line added since the stay was saved has no stored row to stop.
  auto fresh = std::make_shared<clsMtl>(*line(0));
  fresh->IsSaved = false;
  win->Model().InsertMtl(*fresh, true);
  current(dataRows() - 1);
  modal.answer(QStringLiteral("还未保存，不能停止计费！"), vbOK);
  win->CmdBarsExecute(1057, QStringLiteral("停止计时"));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where StopJS=1")), 1);
}

// The header's discount given to the unit rows of an opening: each unit takes it and shows its
// new price; the totals row follows.
TEST_P(VenueLinesOps, TheHeadersDiscountPricesEveryUnitRow) {
  open(1162, QStringLiteral("104"));
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("标准间")));
  doubleClick(QStringLiteral("102"));
  ASSERT_EQ(dataRows(), 2);
  win->CalcMtlRow(QStringLiteral("Agio"), 0.5);
  for (int r = 0; r < dataRows(); ++r) {
    mdlHotel::HotelPtr unit = HotelOfRowData(grid()->RowData(grid()->FixedRows() + r));
    ASSERT_TRUE(unit);
    EXPECT_DOUBLE_EQ(unit->Agio, 0.5);
    EXPECT_DOUBLE_EQ(unit->Price, unit->OriginPrice * 0.5);
    EXPECT_EQ(cell(r, "Agio"), QStringLiteral("0.5"));
    EXPECT_EQ(cell(r, "Price").toDouble(), unit->Price);
  }
  EXPECT_DOUBLE_EQ(total("Price").toDouble(), 288);
  // A column the units do not take changes nothing.
  win->CalcMtlRow(QStringLiteral("Amount"), 2);
  EXPECT_EQ(cell(0, "Agio"), QStringLiteral("0.5"));
}

// The opening's own room cannot be taken out of its bill by "<<": the others would be saved
// under a room never opened and no deposit booked. Another room goes back to the tree's side.
TEST_P(VenueLinesOps, AnOpeningKeepsItsOwnRoomAndSavesItWithTheOthers) {
  open(1162, QStringLiteral("104"));
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("标准间")));
  doubleClick(QStringLiteral("102"));
  doubleClick(QStringLiteral("103"));
  auto codes = [this] {
    QStringList out;
    for (int r = 0; r < dataRows(); ++r) out << cell(r, "Code");
    return out;
  };
  ASSERT_EQ(codes(), (QStringList{QStringLiteral("104"), QStringLiteral("102"), QStringLiteral("103")}));
  auto sendBack = [this](int dataRow) {
    grid()->SetRow(grid()->FixedRows() + dataRow);
    grid()->SetRowSel(grid()->FixedRows() + dataRow);
    QTest::mouseClick(venue().cmdSelect[1], Qt::LeftButton);
  };
  modal.answer(QStringLiteral("已经开单的房间不能删除也不能退单！"), vbOK);
  sendBack(0);
  EXPECT_EQ(codes(), (QStringList{QStringLiteral("104"), QStringLiteral("102"), QStringLiteral("103")}));
  sendBack(2);
  EXPECT_EQ(codes(), (QStringList{QStringLiteral("104"), QStringLiteral("102")}));

  // Saved: both rooms open under the bill, 102 under 104, and the deposit booked on the stay.
  ASSERT_TRUE(win->Model().ProcSaveOrder(false));
  const QString bill = venue().mHotel->BillCode;
  EXPECT_EQ(rows(QStringLiteral("Select Code,State,ParentCode From Hotel Where BillCode='%1' Order By Code").arg(bill)),
            (QStringList{QStringLiteral("102|1|104"), QStringLiteral("104|1|")}));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_YJGL Where RelBillCode='%1'").arg(bill)), 1);
}

// The unit rows' prices: a discount prices the unit from its day or hour price, a deal price
// gives the discount, a list price with no discount counts as undiscounted; each edit shows in
// the totals row at once.
TEST_P(VenueLinesOps, AUnitRowEditRecomputesItsPriceAndTheTotals) {
  open(1162, QStringLiteral("104"));
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("标准间")));
  doubleClick(QStringLiteral("102"));
  const int row = grid()->Rows() - 1;
  mdlHotel::HotelPtr unit = HotelOfRowData(grid()->RowData(row));
  ASSERT_TRUE(unit);
  // The room the window was opened on is listed above it.
  const double others = total("Price").toDouble() - unit->Price;
  EXPECT_DOUBLE_EQ(others, 288);
  auto edit = [&](const char* key, const QString& typed) {
    QString text = typed;
    bool cancel = false;
    win->CellsValidateEdit(row, grid()->ColIndex(QString::fromLatin1(key)), text, cancel);
    EXPECT_FALSE(cancel);
  };
  struct Step {
    const char* key;
    const char* typed;
    double agio, origin, price;
    int hourJF;
  };
  const Step steps[] = {
      {"OriginPrice", "200", 1, 200, 200, 0},
      {"Price", "160", 0.8, 200, 160, 0},
      {"Agio", "0.5", 0.5, 288, 144, 0},
      {"HourJF", "1", 0.5, 58, 29, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    edit(s.key, QString::fromLatin1(s.typed));
    EXPECT_DOUBLE_EQ(unit->Agio, s.agio);
    EXPECT_DOUBLE_EQ(unit->OriginPrice, s.origin);
    EXPECT_DOUBLE_EQ(unit->Price, s.price);
    EXPECT_EQ(unit->HourJF, s.hourJF);
    EXPECT_DOUBLE_EQ(total("Price").toDouble(), others + s.price);
  }
  unit->Agio = 0;
  edit("OriginPrice", QStringLiteral("180"));
  EXPECT_DOUBLE_EQ(unit->Agio, 1);
  EXPECT_DOUBLE_EQ(unit->Price, 180);
  EXPECT_DOUBLE_EQ(total("Price").toDouble(), others + 180);
  // A price that is not wholly a number, or beyond what the column keeps, is refused in its cell
  // (they used to be taken as 0 or as their first digits).
  for (const char* key : {"OriginPrice", "Price", "Agio"}) {
    for (const auto& [typed, said] : {std::pair{"1e400", "数字[1e400]超出范围，请重新输入！"},
                                      std::pair{"NaN", "[NaN]不是数字，请重新输入！"},
                                      std::pair{"12abc", "[12abc]不是数字，请重新输入！"},
                                      std::pair{"12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！"}}) {
      SCOPED_TRACE(std::string(key) + "=" + typed);
      modal.answer(QString::fromUtf8(said), vbOK);
      QString text = QString::fromLatin1(typed);
      bool cancel = false;
      win->CellsValidateEdit(row, grid()->ColIndex(QString::fromLatin1(key)), text, cancel);
      EXPECT_TRUE(cancel);
      EXPECT_DOUBLE_EQ(unit->Price, 180);
      EXPECT_DOUBLE_EQ(unit->OriginPrice, 180);
    }
  }
  // Full-width digits and an exponent read as the number they write; the cell shows it plainly.
  QString text = QStringLiteral("２e2");
  bool cancel = false;
  win->CellsValidateEdit(row, grid()->ColIndex(QStringLiteral("OriginPrice")), text, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(text, QStringLiteral("200"));
  EXPECT_DOUBLE_EQ(unit->OriginPrice, 200);
  EXPECT_DOUBLE_EQ(unit->Price, 200);
}

VENUE_LINES_ENGINES(VenueLinesOps);

}  // namespace
