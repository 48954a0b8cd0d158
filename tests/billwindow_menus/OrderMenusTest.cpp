// The bill window's context menus (which items each kind of menu holds, which kind a right click
// in the line grid opens, the items the current line hides) and the commands they, the keys and
// the toolbar drop-downs carry out.
#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "grid/MtlNotifier.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "support/TestRights.h"
#include "system/mdlParm.h"

namespace {

// The shown items of a menu as "caption" with "-" for a separator above an item.
QStringList menusShown(const QList<dlgOrder::PopupItem>& items) {
  QStringList out;
  for (const dlgOrder::PopupItem& p : items) {
    if (!p.visible) continue;
    out << (p.beginGroup ? QStringLiteral("-") : QString()) + p.caption;
  }
  return out;
}

TEST(OrderMenusKindTest, ARightClickInTheLineGridOpensTheKindOfItsGridAndLines) {
  using mdlJxc::kPropFee;
  using mdlJxc::kPropGoods;
  using mdlJxc::kPropVoucher;
  struct Case {
    qint32 msgID, gridType, propType, orderType, kind;
  } cases[] = {
      {1162, 7, kPropFee, 71, 7},  // the venue commands win over the grid type
      {1168, 121, kPropGoods, 31, 7},
      {0, 5, kPropGoods, 31, 0},     {0, 8, kPropGoods, 31, 1},     {0, 11, kPropGoods, 31, 2},
      {0, 28, kPropGoods, 56, 9},    {0, 158, kPropGoods, 31, 1},   {0, 169, kPropGoods, 31, 0},
      {0, 193, kPropGoods, 31, 2},   {0, 2205, kPropGoods, 2105, 6}, {0, 2107, kPropGoods, 2107, 5},
      {0, 2113, kPropFee, 2113, 7},
      // The shipped line grid types: by what the lines are.
      {0, 121, kPropGoods, 31, 0},   {0, 120, kPropGoods, 2, 0},    {0, 122, kPropFee, 71, 1},
      {0, 124, kPropVoucher, 5101, 1}, {0, 121, kPropGoods, 56, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dlgOrder::LinePopupKind(c.msgID, c.gridType, c.propType, c.orderType), c.kind)
        << c.msgID << " " << c.gridType << " " << c.orderType;
}

TEST(OrderMenusKindTest, EachKindListsItsItemsInOrder) {
  auto S = [](const char* s) { return QString::fromUtf8(s); };
  clsMtl service, stopped, plain, room;
  service.MtlType = 1;
  stopped.MtlType = 6;
  stopped.StopJS = 1;
  plain.MtlType = 0;
  room.MtlType = 2;
  struct Case {
    const char* name;
    qint32 kind, propType, orderType;
    bool noBOM, hasLine;
    const clsMtl* line;
    QStringList shown;
  } cases[] = {
      {"goods receipt", 0, 1, 31, true, true, nullptr,
       {S("增加"), S("删除"), S("批量修改"), S("-查找"), S("显示隐藏列"), S("-上移"), S("下移"), S("按照编码重新排序"),
        S("自动生成唯一码")}},
      {"with the BOM item", 0, 1, 31, false, true, nullptr,
       {S("增加"), S("删除"), S("批量修改"), S("-查找"), S("显示隐藏列"), S("展开物料清单(BOM)"), S("-上移"), S("下移"),
        S("按照编码重新排序"), S("自动生成唯一码")}},
      {"not goods lines", 0, 2, 71, false, true, nullptr,
       {S("增加"), S("删除"), S("批量修改"), S("-查找"), S("显示隐藏列"), S("按照编码重新排序")}},
      {"stock count", 9, 1, 56, true, true, nullptr,
       {S("增加"), S("删除"), S("批量修改"), S("-查找"), S("显示隐藏列"), S("-自动盘点"), S("计算当前库存"), S("-上移"),
        S("下移")}},
      {"kind 9 elsewhere", 9, 1, 31, true, true, nullptr,
       {S("增加"), S("删除"), S("批量修改"), S("-查找"), S("显示隐藏列"), S("-上移"), S("下移")}},
      {"fee lines", 1, 2, 71, true, true, nullptr, {S("增加"), S("删除"), S("-查找"), S("显示隐藏列")}},
      {"left list", 3, 1, 31, true, true, nullptr, {S("显示隐藏列")}},
      {"discount", 5, 1, 31, true, true, nullptr, {S("打折")}},
      {"service", 6, 1, 2105, true, true, &service,
       {S("增加消费"), S("消费退单"), S("消费赠单"), S("删除消费"), S("-停止计时"), S("-上移"), S("下移"), S("显示隐藏列")}},
      {"timing stopped", 6, 1, 2105, true, true, &stopped,
       {S("增加消费"), S("消费退单"), S("消费赠单"), S("删除消费"), S("-重新计时"), S("-上移"), S("下移"), S("显示隐藏列")}},
      {"ordinary goods", 6, 1, 2105, true, true, &plain,
       {S("增加消费"), S("消费退单"), S("消费赠单"), S("删除消费"), S("-上移"), S("下移"), S("显示隐藏列")}},
      {"room", 6, 1, 2105, true, true, &room,
       {S("增加消费"), S("消费退单"), S("消费赠单"), S("删除消费"), S("-停止计时"), S("-上移"), S("下移"), S("修改数量"),
        S("显示隐藏列")}},
      {"detail codes", 8, 1, 31, true, true, nullptr, {S("删除"), S("显示隐藏列")}},
      {"reviews", 10, 1, 9, true, true, nullptr, {S("修改"), S("显示隐藏列")}},
      {"no caller", 4, 1, 31, true, true, nullptr, {}},
      {"unknown", 11, 1, 31, true, true, nullptr, {}},
  };
  for (const Case& c : cases) {
    bool show = false;
    const auto items = dlgOrder::PopupItems(c.kind, c.propType, c.orderType, c.noBOM, c.hasLine, c.line, &show);
    EXPECT_TRUE(show) << c.name;
    EXPECT_EQ(menusShown(items), c.shown) << c.name;
  }
  bool show = true;
  EXPECT_TRUE(dlgOrder::PopupItems(6, 1, 2105, true, false, nullptr, &show).isEmpty());
  EXPECT_FALSE(show) << "the cursor above the first line: no consumption menu";
}

// "增加" of the fee-line menus and "消费退单" used to share command 11: each has its own now.
TEST(OrderMenusKindTest, EveryCommandOfAMenuIsItsOwn) {
  clsMtl room;
  room.MtlType = 2;
  std::map<int, QString> byId;
  for (qint32 kind : {0, 1, 3, 5, 6, 8, 9, 10}) {
    bool show = false;
    for (const dlgOrder::PopupItem& p : dlgOrder::PopupItems(kind, 1, 56, false, true, &room, &show)) {
      auto [it, added] = byId.emplace(p.id, p.caption);
      // One number may stand for one command only; the same caption may come from several kinds.
      if (!added) EXPECT_TRUE(it->second == p.caption || p.id == 1261 || p.id == 1127 || p.id == 1062 || p.id == 1060)
          << p.id << " " << it->second.toStdString() << " / " << p.caption.toStdString();
    }
  }
  bool show = false;
  const auto fee = dlgOrder::PopupItems(1, 2, 71, true, true, nullptr, &show);
  const auto venue = dlgOrder::PopupItems(6, 1, 2105, true, true, &room, &show);
  EXPECT_NE(fee[0].id, venue[1].id) << "增加 of the fee lines and 消费退单";
}

class OrderMenusTest : public OrderWindowFixture {
 protected:
  OrderMenusTest() : OrderWindowFixture(QStringLiteral("qx_menus")) {}
  // A goods line in a new row of the window's line grid; the row becomes the current one.
  clsMtlPtr putLine(const QString& code, double amount, double price, qint32 mtlType = 0) {
    FlexGrid* g = win->grdPage();
    clsMtlPtr line = stocktest::Line(code, amount, price);
    line->MtlType = mtlType;
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    g->SetRow(row);
    return line;
  }
  QStringList column(const char* key) {
    FlexGrid* g = win->grdPage();
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QString::fromLatin1(key)));
    return out;
  }
  // The command's item of a menu built by the window (nullptr when it has none).
  static QAction* item(QMenu* menu, int id) {
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
      if (!a->isSeparator() && a->property("CmdID").toInt() == id) return a;
    return nullptr;
  }

  mdlMtl::MtlMessages notes;
};

// The update step before a menu shows: the return of a consumption row only for a saved, not
// returned line with a quantity; in the venue mode the deletion only for a line not saved.
TEST_P(OrderMenusTest, TheCurrentLineHidesTheItemsThatDoNotApply) {
  dlgOrder& w = openWindow(31);
  QAction returnItem, deleteItem;
  returnItem.setProperty("CmdID", 11);
  deleteItem.setProperty("CmdID", 1062);
  struct Case {
    double amount;
    qint32 tdFlag;
    bool saved, returnShown;
  } cases[] = {{2, 0, true, true}, {0, 0, true, false}, {2, 1, true, false}, {2, 0, false, false}};
  for (const Case& c : cases) {
    clsMtlPtr line = putLine("G1", c.amount, 5);
    line->TDFlag = c.tdFlag;
    line->IsSaved = c.saved;
    returnItem.setVisible(true);
    w.CmdBarsUpdate(&returnItem);
    EXPECT_EQ(returnItem.isVisible(), c.returnShown) << c.amount << " " << c.tdFlag << " " << c.saved;
    // Outside the venue mode the deletion stays as it is.
    deleteItem.setVisible(true);
    w.CmdBarsUpdate(&deleteItem);
    EXPECT_TRUE(deleteItem.isVisible());
  }
  w.Model().mbHotelMode = true;
  for (bool saved : {true, false}) {
    putLine("G2", 1, 5)->IsSaved = saved;
    deleteItem.setVisible(true);
    w.CmdBarsUpdate(&deleteItem);
    EXPECT_EQ(deleteItem.isVisible(), !saved);
  }
  w.Model().mbHotelMode = false;
  // Without a current line nothing changes.
  w.grdPage()->SetRow(0);
  returnItem.setVisible(false);
  w.CmdBarsUpdate(&returnItem);
  EXPECT_FALSE(returnItem.isVisible());
}

// A right click in the line grid shows the menu of its kind; its "删除" removes the line and the
// totals follow.
TEST_P(OrderMenusTest, TheLineMenuDeletesTheCurrentLine) {
  dlgOrder& w = openWindow(31);
  putLine("G1", 2, 5);
  putLine("G2", 3, 4);
  w.grdPage()->SetRow(w.grdPage()->FixedRows());
  QMenu* menu = w.ShowPopupMenu(dlgOrder::LinePopupKind(0, w.Model().mlGridTypeC, w.Model().mlngPropType, 31));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->objectName(), "Popup");
  QAction* del = item(menu, 1062);
  ASSERT_TRUE(del);
  EXPECT_EQ(del->text(), QStringLiteral("删除"));
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  del->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(column("CLCode"), QStringList{"G2"});
  const int sum = w.grdSum()->ColIndex(QStringLiteral("SumP"));
  ASSERT_GE(sum, 0);
  EXPECT_DOUBLE_EQ(vb::Val(w.grdSum()->TextMatrix(0, sum)), 12);
  menu->close();
  // One menu per click.
  QMenu* again = w.ShowPopupMenu(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.findChildren<QMenu*>(QStringLiteral("Popup")).size(), 1);
  again->close();
}

// On a fee bill the line menu adds fee lines, never goods lines.
TEST_P(OrderMenusTest, TheFeeMenuAddsAFeeLine) {
  dlgOrder& w = openWindow(71);
  const qint32 kind = dlgOrder::LinePopupKind(0, w.Model().mlGridTypeC, w.Model().mlngPropType, 71);
  ASSERT_EQ(kind, 1);
  QMenu* menu = w.ShowPopupMenu(kind);
  QAction* add = item(menu, dlgOrder::kCmdFeeAdd);
  ASSERT_TRUE(add);
  EXPECT_EQ(add->text(), QStringLiteral("增加"));
  add->trigger();
  QCoreApplication::processEvents();
  FlexGrid* g = w.grdPage();
  ASSERT_EQ(g->Rows(), g->FixedRows() + 1);
  EXPECT_TRUE(g->RowData(g->FixedRows()).canConvert<clsFeePtr>());
  EXPECT_FALSE(mdlMtl::MtlOfRowData(g->RowData(g->FixedRows())));
  // The return of a consumption row (11) adds nothing on a fee bill.
  w.CmdBarsExecute(dlgOrder::kCmdReturnXF);
  EXPECT_EQ(g->Rows(), g->FixedRows() + 1);
  menu->close();
}

// 修改数量 asks for the quantity of the current line and applies it to the line, its row and the
// totals; an empty answer changes nothing.
TEST_P(OrderMenusTest, ChangingTheQuantityOfTheCurrentLine) {
  dlgOrder& w = openWindow(31);
  clsMtlPtr room = putLine("R1", 1, 200, 2);
  room->IsSaved = true;
  w.Model().mbChanged = false;
  modal.answerInput(QStringLiteral("请输入数量！"), QString());
  w.CmdBarsExecute(1202);
  EXPECT_DOUBLE_EQ(room->Amount(), 1);
  EXPECT_FALSE(w.Model().mbChanged);
  modal.answerInput(QStringLiteral("请输入数量！"), QStringLiteral("3"));
  w.CmdBarsExecute(1202);
  EXPECT_DOUBLE_EQ(room->Amount(), 3);
  EXPECT_FALSE(room->IsSaved);
  EXPECT_EQ(column("Amount"), QStringList{"3"});
  EXPECT_DOUBLE_EQ(vb::Val(column("SumP").value(0)), 600);
  EXPECT_DOUBLE_EQ(vb::Val(w.grdSum()->TextMatrix(0, w.grdSum()->ColIndex(QStringLiteral("SumP")))), 600);
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_EQ(modal.shown().back().defaultText, QStringLiteral("1"));
  modal.expectAllUsed();
}

// The stock commands need the warehouse of the header: without one the user is asked for it and
// the lines stay; a kind without a warehouse field does nothing.
TEST_P(OrderMenusTest, StockCommandsNeedTheWarehouse) {
  dlgOrder& w = openWindow(31);
  ASSERT_TRUE(w.CtrlItems()->GetItem(QStringLiteral("InCK")));
  putLine("G1", 2, 5);
  modal.answer(QStringLiteral("请选择要盘点的仓库！"), vbOK);
  w.CmdBarsExecute(34);
  modal.expectAllUsed();
  EXPECT_EQ(column("Amount"), QStringList{"2"});
  openWindow(71);
  const size_t before = modal.shown().size();
  win->CmdBarsExecute(33);
  win->CmdBarsExecute(34);
  EXPECT_EQ(modal.shown().size(), before);
}

// Command 3 (F10, the pop-up's print) asks to save a changed bill that is not audited; No ends it
// without saving, and a refused save prints nothing. An audited bill goes to printing at once
// (here it stops at its template, which this installation lacks).
TEST_P(OrderMenusTest, PrintingAChangedBillAsksToSaveFirst) {
  const QString ask = QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?");
  const QString noTemplate = QStringLiteral("不存在");
  auto printed = [&] {
    for (const ModalRequest& r : modal.shown())
      if (r.text.contains(noTemplate)) return true;
    return false;
  };
  dlgOrder& w = openWindow(31);
  w.Model().mbChanged = true;
  modal.answer(ask, vbNo);
  w.CmdBarsExecute(3);
  EXPECT_TRUE(w.Model().mbChanged);
  // Yes, and the save refuses the receipt without its vendor and warehouse.
  modal.answer(ask, vbYes);
  w.CmdBarsExecute(3);
  EXPECT_FALSE(notes.Texts().isEmpty()) << "the save told why it refused";
  modal.expectAllUsed();
  EXPECT_FALSE(printed());
  EXPECT_EQ(vb::CLng(testdb::Scalar(db(), "Select Count(*) From JXC_IOCK")), 0);

  w.Model().mcOrder->CheckFlag = 1;
  modal.on(QStringLiteral("the missing template"), [&](const ModalRequest& r) { return r.text.contains(noTemplate); },
           [](const ModalRequest&) { return ModalAnswer{vbOK}; });
  w.CmdBarsExecute(3);
  EXPECT_TRUE(printed());
  EXPECT_EQ(std::count_if(modal.shown().begin(), modal.shown().end(), [&](const ModalRequest& r) { return r.text == ask; }),
            2);
}

// The drop-down keys are compared in lower case: "Exec" of the Oper menu and "EXEC" both execute.
TEST_P(OrderMenusTest, DropDownKeysInAnyCase) {
  storeBill(31, "RK1");
  testdb::Exec(db(), "Update JXC_IOCK Set CheckFlag=1 Where Code='RK1'");
  dlgOrder& w = openWindow(31, "RK1");
  for (const char* key : {"Exec", "unEXEC", "EXEC"}) {
    w.MenusButtonMenuClick(QString::fromLatin1(key));
    const qint32 expected = QString::fromLatin1(key).toLower() == "exec" ? 1 : 0;
    EXPECT_EQ(w.Model().mcOrder->FlagE, expected) << key;
    EXPECT_EQ(vb::CLng(testdb::Scalar(db(), "Select FlagE From JXC_IOCK Where Code='RK1'")), expected) << key;
  }
  // A key of no command does nothing.
  w.MenusButtonMenuClick(QStringLiteral("ReadCard"));
  EXPECT_EQ(w.Model().mcOrder->FlagE, 1);
}

// 设计网格保密字段: the ticked columns' keys, each followed by "|", kept in the window and in the
// data file's parameter; nothing ticked empties both; cancel keeps them.
TEST_P(OrderMenusTest, SecretColumnsAreTheTickedKeys) {
  dlgOrder& w = openWindow(31);
  const QString parm = QStringLiteral("fieldcrypt") + QString::number(w.Model().mlGridTypeC);
  auto choose = [&](const QStringList& keys, bool ok) {
    modal.answerDialog(QStringLiteral("dlgInput"), [keys, ok](QDialog* d) {
      auto* dlg = static_cast<dlgInput*>(d);
      for (int i = 0; i < dlg->ListCount(); ++i) {
        const QString key = dlg->ListText(i).section(QLatin1Char('|'), 0, 0);
        dlg->lstBox->item(i)->setCheckState(keys.contains(key) ? Qt::Checked : Qt::Unchecked);
      }
      (ok ? dlg->cmdOK : dlg->cmdCancel)->click();
      return 0;
    });
    w.MenusButtonMenuClick(QStringLiteral("setcryptfield"));
  };
  choose({"Price", "CLCode"}, true);
  // In the grid's column order.
  EXPECT_EQ(w.msCryptFields, QStringLiteral("CLCode|Price|"));
  EXPECT_EQ(vb::CStr(mdlSystem::GetParmValueDB(parm, QString())), QStringLiteral("CLCode|Price|"));
  choose({"Amount"}, false);
  EXPECT_EQ(w.msCryptFields, QStringLiteral("CLCode|Price|"));
  choose({}, true);
  EXPECT_EQ(w.msCryptFields, QString());
  EXPECT_EQ(vb::CStr(mdlSystem::GetParmValueDB(parm, QStringLiteral("x"))), QString());
  modal.expectAllUsed();

  // A user who may view 1073 but not 1249 is refused before any list is shown.
  w.msCryptFields = QStringLiteral("CLCode|");
  RefuseOper(1249, 1);
  modal.answer(mdlRights::DenialText(), vbOK);
  w.MenusButtonMenuClick(QStringLiteral("setcryptfield"));
  mdlRights::UserPermDict().clear();
  modal.expectAllUsed();
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  EXPECT_EQ(w.msCryptFields, QStringLiteral("CLCode|"));
}

// 按照编码重新排序 on lines not saved yet orders them where they are (they would be lost by showing
// the stored lines again); the order counts as a change to save.
TEST_P(OrderMenusTest, SortingByCodeKeepsLinesNotSaved) {
  dlgOrder& w = openWindow(31);
  putLine("C3", 1, 1);
  putLine("A1", 2, 1);
  putLine("B2", 3, 1);
  w.Model().mbChanged = false;
  w.CmdBarsExecute(38);
  EXPECT_EQ(column("CLCode"), (QStringList{"A1", "B2", "C3"}));
  EXPECT_EQ(column("Amount"), (QStringList{"2", "3", "1"}));
  EXPECT_TRUE(w.Model().mbChanged);
}

// The detail grid's right button: the code rows offer 删除 and 显示隐藏列; the reviews of kind 9
// offer 修改 and 显示隐藏列.
TEST_P(OrderMenusTest, TheDetailGridMenuFollowsItsType) {
  for (const auto& [kind, captions] : {std::pair<qint32, QStringList>{31, {QStringLiteral("删除"), QStringLiteral("显示隐藏列")}},
                                       std::pair<qint32, QStringList>{9, {QStringLiteral("修改"), QStringLiteral("显示隐藏列")}}}) {
    dlgOrder& w = openWindow(kind);
    emit w.grdDetail()->MouseDown(1, 0, 0, 0);
    EXPECT_FALSE(w.mPopup) << "the left button opens nothing";
    emit w.grdDetail()->MouseDown(2, 0, 0, 0);
    ASSERT_TRUE(w.mPopup) << kind;
    QStringList shown;
    for (QAction* a : w.mPopup->actions())
      if (!a->isSeparator()) shown << a->text();
    EXPECT_EQ(shown, captions) << kind;
    w.mPopup->close();
  }
}

// The Oper menu's "生成销售出库单" of a sale order makes the delivery from the shown lines.
TEST_P(OrderMenusTest, TheFollowUpEntryMakesTheBill) {
  testdb::Exec(db(), "Insert Into Pub_CJB (ID, Code, Name, Unit) Values (9001, 'G1', 'Bolt', 'pc')");
  storeBill(2, "DD1");
  dlgOrder& w = openWindow(2, "DD1");
  ASSERT_TRUE(w.OperMenuKeys().contains("buildxsckd"));
  putLine("G1", 2, 5);
  w.MenusButtonMenuClick(QStringLiteral("buildxsckd"));
  EXPECT_EQ(testdb::Rows(db(), "Select OrderType, OldCode From JXC_IOCK"), QStringList{"41|DD1"})
      << notes.Joined().toStdString() << (errors.empty() ? std::string() : errors[0].description.toStdString());
  EXPECT_EQ(testdb::Rows(db(), "Select CLCode, Amount From JXC_IOCKCJB"), QStringList{"G1|2"});
}

// The fee menus' 查找 checks the partner as the reference toolbar does; 自动生成唯一码 numbers the
// lines with the kind's next batch numbers.
TEST_P(OrderMenusTest, ReferenceAndBatchNumberCommands) {
  dlgOrder& w = openWindow(81);
  modal.answer(QStringLiteral("请选择客户！"), vbOK);
  w.CmdBarsExecute(13);
  modal.expectAllUsed();

  openWindow(31);
  putLine("G1", 1, 5);
  putLine("G2", 1, 5);
  win->Model().mbChanged = false;
  win->CmdBarsExecute(15);
  EXPECT_EQ(column("PiHao"), (QStringList{"00000001", "00000002"}));
  EXPECT_TRUE(win->Model().mbChanged);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderMenusTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
