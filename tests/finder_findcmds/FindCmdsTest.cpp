// The bill finder's commands on a data file: its menus, opening a listed bill, handing lines of
// earlier bills to the owner bill window, the attachments of the current bill, and printing the
// list and the chosen bills through the report window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>

#include "billwindow/BillWidgets.h"
#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "system/ReportLink.h"

namespace {

class FindCmdsTest : public OrderModelTest {
 protected:
  FindCmdsTest() : OrderModelTest(QStringLiteral("qx_findcmds")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    exec("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
         "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2)");
    finder = std::make_unique<dlgFindOrder>();
  }
  void TearDown() override {
    owner.reset();
    finder.reset();  // with the bills it opened
    // The report windows close themselves away.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<frmPreview*>(w); p && p->isVisible()) p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mdlReport::SetReportWindowFactory({});
    OrderModelTest::TearDown();
  }

  // The list grid with the keyed columns and rows of cells in the same order.
  void listRows(const QStringList& keys, const QList<QStringList>& rows) {
    FlexGrid* g = finder->grdPage;
    g->SetRows(1);
    g->SetCols(int(keys.size()) + 1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c + 1, keys[c]);
    for (const QStringList& r : rows) g->AddItem(QLatin1Char('\t') + r.join(QLatin1Char('\t')));
  }
  void select(std::initializer_list<int> rows) {
    FlexGrid* g = finder->grdPage;
    g->SetSelectionMode(flexSelectionListBox);
    for (int r = g->FixedRows(); r < g->Rows(); ++r) g->SetIsSelected(r, false);
    for (int r : rows) g->SetIsSelected(r, true);
    g->SetRow(*rows.begin());
  }
  QStringList menuCaptions(qint32 kind) {
    QStringList out;
    if (QMenu* m = finder->ShowPopupMenu(kind)) {
      for (QAction* a : m->actions())
        if (!a->isSeparator()) out << a->text();
      m->close();
    }
    return out;
  }

  // The related-bills list of a new delivery window (kind 41).
  dlgOrder& ownerWindow() {
    owner = std::make_unique<dlgOrder>();
    owner->Init(nullptr, 41, 0, 0, QString());
    owner->Form_Load();
    finder->InitEx(owner.get(), 41);
    return *owner;
  }
  QStringList ownerCodes() {
    QStringList out;
    FlexGrid* g = owner->grdPage();
    const int c = g->ColIndex(QStringLiteral("CLCode"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (!g->TextMatrix(r, c).isEmpty()) out << g->TextMatrix(r, c) + QLatin1Char(':') + g->TextMatrix(r, g->ColIndex("Amount"));
    return out;
  }

  std::unique_ptr<dlgFindOrder> finder;
  std::unique_ptr<dlgOrder> owner;
};

TEST_P(FindCmdsTest, TheListMenuFollowsTheListsUse) {
  struct Case {
    qint32 modal, msgID, authMode;
    QStringList captions;
  };
  const Case cases[] = {
      {0, 0, 0, {"查看", "显示隐藏列", "附件管理"}},
      {0, 1404, 0, {"查看", "显示隐藏列", "生成收款单", "附件管理"}},
      {0, 1405, 0, {"查看", "显示隐藏列", "生成付款单", "附件管理"}},
      {0, 0, 1, {"查看", "显示隐藏列", "审核"}},
      {1, 0, 0, {"插入", "查看", "显示隐藏列"}},
  };
  for (const Case& c : cases) {
    finder->mlngModal = c.modal;
    finder->mlngMsgID = c.msgID;
    finder->mlngAuthMode = c.authMode;
    EXPECT_EQ(menuCaptions(0), c.captions) << c.msgID << "/" << c.authMode;
  }
  EXPECT_EQ(menuCaptions(3), QStringList({"插入", "修改", "删除", "查看", "显示隐藏列"}));
}

// The hand-over takes each selected line's goods, price and quantity and stops at a line that
// cannot be taken, saying which and how many went before.
TEST_P(FindCmdsTest, HandOverStopsAtTheFirstLineThatCannotBeTaken) {
  dlgOrder& w = ownerWindow();
  listRows({"BillCode", "CLCode", "Price", "Amount"},
           {{"XS1", "LS01", "3.5", "8"}, {"XS1", "LM01", "abc", "5"}, {"XS2", "LS01", "4", "1"}});
  struct Case {
    std::initializer_list<int> rows;
    QString told;  // empty: every line taken
    QStringList lines;
  };
  const Case cases[] = {
      {{1, 2, 3}, "第2行商品[LM01]的单价[abc]不是数字，无法插入；已插入1条！", {"LS01:8"}},
      {{3}, "", {"LS01:1"}},
  };
  for (const Case& c : cases) {
    w.grdPage()->SetRows(w.grdPage()->FixedRows());
    select(c.rows);
    if (!c.told.isEmpty()) modal.answer(c.told, vbOK);
    finder->CmdBarsExecute(7);
    EXPECT_EQ(ownerCodes(), c.lines);
  }

  // A code without goods stops the hand-over as well.
  listRows({"BillCode", "CLCode", "Price", "Amount"}, {{"XS1", "LS01", "1", "2"}, {"XS1", "GONE", "1", "1"}});
  w.grdPage()->SetRows(w.grdPage()->FixedRows());
  select({1, 2});
  modal.answer(QStringLiteral("第2行商品[GONE]在系统中不存在，无法插入；已插入1条！"), vbOK);
  finder->CmdBarsExecute(7);
  EXPECT_EQ(ownerCodes(), QStringList({"LS01:2"}));
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

// A double-click hands over the one line at its price; in the other lists it opens the bill,
// by its Code (or BillCode) cell, except on the two settlement columns.
TEST_P(FindCmdsTest, DoubleClickHandsOverInTheRelatedListAndOpensTheBillElsewhere) {
  ownerWindow();
  listRows({"BillCode", "CLCode", "Price", "Amount"}, {{"XS1", "LM01", "2.5", "9"}});
  finder->grdPage->Select(1, 2);
  finder->grdPage_DblClick();
  ASSERT_EQ(ownerCodes().size(), 1);
  EXPECT_TRUE(ownerCodes()[0].startsWith(QStringLiteral("LM01:")));

  storeBill(41, QStringLiteral("XS7"));
  finder.reset(new dlgFindOrder);
  finder->mlngOrderType = 41;
  const auto openedCodes = [] {
    QStringList codes;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* bill = qobject_cast<dlgOrder*>(w); bill && bill->isVisible()) codes << bill->txtCode->text();
    return codes;
  };
  for (const char* key : {"SFKFlag", "BCSFMoney"}) {
    listRows({"Code", QString::fromLatin1(key)}, {{"XS7", "0"}});
    finder->grdPage->Select(1, 2);
    finder->grdPage_DblClick();
  }
  EXPECT_TRUE(openedCodes().isEmpty());
  listRows({"ID", "BillCode"}, {{"1", "XS7"}});
  select({1});
  finder->grdPage->Select(1, 2);
  finder->grdPage_DblClick();
  EXPECT_EQ(openedCodes(), QStringList({"XS7"}));
}

// Attachments belong to the current bill: listed under it, refused without one, deleted from
// the attachment table.
TEST_P(FindCmdsTest, AttachmentsFollowTheCurrentBill) {
  const clsOrder one = storeBill(41, QStringLiteral("XS1"));
  const clsOrder two = storeBill(41, QStringLiteral("XS2"));
  exec(QStringLiteral("Insert Into JXC_IOCKFJ (ID, ObjID, FileName) Values (1, %1, 'a.txt'), (2, %2, 'b.txt'), "
                      "(3, %2, 'c.txt')")
           .arg(one.ID)
           .arg(two.ID));
  finder->mstrTable = QStringLiteral("JXC_IOCK");
  finder->mlngPropGridType = 517;
  listRows({"ID", "Code"}, {{QString::number(one.ID), "XS1"}, {QString::number(two.ID), "XS2"}});
  const auto files = [&] {
    QStringList out;
    FlexGrid* g = finder->grdProp;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex("FileName"));
    return out;
  };
  finder->grdPage->Select(2, 1);
  finder->CmdBarsExecute(8);
  EXPECT_EQ(finder->mlngObjID, two.ID);
  EXPECT_EQ(files(), QStringList({"b.txt", "c.txt"}));

  finder->grdProp->Select(2, 1);
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  finder->tbrPropEx_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(rows("Select FileName From JXC_IOCKFJ Order By ID"), QStringList({"a.txt", "b.txt"}));

  finder->mlngObjID = 999;
  modal.answer(QStringLiteral("未选定左边单据内容，无法上传附件"), vbOK);
  finder->WinCmdMsg(1124);
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
}

// Printing through the kind's template: the list report with the list's rows and period, the
// template print of the chosen bills' lines, and its refusals.
class FindPrintTest : public FindCmdsTest {
 protected:
  void SetUp() override {
    FindCmdsTest::SetUp();
    if (IsSkipped()) return;
    mdlRpt::InstallReportWindow();
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    ASSERT_TRUE(QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/单据")));
    finder->mstrParentPath = QStringLiteral("单据");
    finder->mstrRptFile = QStringLiteral("清单.xls");
    finder->mlngOrderType = 41;
    for (const char* code : {"XS1", "XS2", "XS3"}) storeBill(41, QString::fromLatin1(code));
    exec("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Amount, IOType, EditFlag) Values "
         "(1, 'XS1', 1, 'LS01', '螺丝', 8, -1, 0), (2, 'XS2', 1, 'LM01', '螺母', 5, -1, 0), "
         "(3, 'XS3', 1, 'LS01', '螺丝', 2, -1, 0)");
    listRows({"Code", "BillDate"}, {{"XS1", "2024-05-01"}, {"XS2", "2024-05-01"}, {"XS3", "2024-05-01"}});
  }
  // A template of one head row (the title, then cells that name report parameters) and one
  // detail row of the fields given; kind 1 marks a main/detail report.
  void writeTemplate(const QStringList& fields, int kind = 0, const QStringList& parms = {}) {
    QString cells = QStringLiteral("{\"r\":1,\"c\":1,\"text\":\"清单\",\"userValue\":%1}").arg(kind);
    for (int c = 0; c < parms.size(); ++c)
      cells += QStringLiteral(",{\"r\":1,\"c\":%1,\"userString\":\"%2\"}").arg(c + 2).arg(parms[c]);
    for (int c = 0; c < fields.size(); ++c)
      cells += QStringLiteral(",{\"r\":2,\"c\":%1,\"field\":\"%2\"}").arg(c + 1).arg(fields[c]);
    QFile f(gSet.DftPathRpt + QStringLiteral("/单据/清单.tab"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"format\":\"qxsheet\",\"version\":1,\"rows\":2,\"cols\":%1,\"cells\":[%2]}")
                .arg(qMax(1 + int(parms.size()), int(fields.size())))
                .arg(cells)
                .toUtf8());
  }
  // The report window the finder left open, its filled cells, then closed.
  QStringList shownCells() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* p = qobject_cast<frmPreview*>(w);
      if (!p || !p->isVisible()) continue;
      const ReportSheet* sheet = p->Sheet();
      for (int r = 1; r <= sheet->RowCount(); ++r)
        for (int c = 1; c <= sheet->ColumnCount(); ++c)
          if (!sheet->CellText(r, c).isEmpty()) out << sheet->CellText(r, c);
      p->close();
    }
    return out;
  }
};

TEST_P(FindPrintTest, PrintAllTakesEveryListedBillAndPrintSelOnlyTheChosen) {
  writeTemplate({"BillCode", "CLCode"});
  select({2});
  mdlJxc::BillBarMenuItem(finder->tbrTop, QStringLiteral("PrintPreview"), QStringLiteral("PrintAll"))->trigger();
  EXPECT_EQ(shownCells(), QStringList({"清单", "XS1", "LS01", "XS2", "LM01", "XS3", "LS01"}));

  select({3});
  finder->grdPage->SetIsSelected(1, true);
  mdlJxc::BillBarMenuItem(finder->tbrTop, QStringLiteral("PrintPreview"), QStringLiteral("PrintSel"))->trigger();
  EXPECT_EQ(shownCells(), QStringList({"清单", "XS1", "LS01", "XS3", "LS01"}));

  for (int r = 1; r < finder->grdPage->Rows(); ++r) finder->grdPage->SetIsSelected(r, false);
  modal.answer(QStringLiteral("请选中要打印的单据！"), vbOK);
  finder->PrintOrderList(finder->grdPage, 0, 0);
  EXPECT_TRUE(shownCells().isEmpty());
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

TEST_P(FindPrintTest, TemplatePrintRefusesAMainDetailReportAndAMissingTemplate) {
  writeTemplate({"BillCode"}, 1);
  modal.answer(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"), vbOK);
  finder->PrintOrderList(finder->grdPage, 1, 0);
  EXPECT_TRUE(shownCells().isEmpty());

  QFile::remove(gSet.DftPathRpt + QStringLiteral("/单据/清单.tab"));
  const QString missing = QStringLiteral("报表文件[") + gSet.DftPathRpt + QStringLiteral("/单据/清单.tab]不存在，");
  modal.answer(missing + QStringLiteral("请在样式设计中选择相应的报表文件！"), vbOK);
  finder->PrintOrderList(finder->grdPage, 1, 0);
  modal.answer(missing + QStringLiteral("请选择相应的报表文件！"), vbOK);
  finder->ProcPrintPreview(0);
  EXPECT_TRUE(shownCells().isEmpty());
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

// The list report reads the list again by its query, with the period whole days unless the
// period came with its times.
TEST_P(FindPrintTest, ListReportShowsTheListedRowsAndItsPeriod) {
  writeTemplate({"Code"}, 0, {"begindate", "enddate", "billman"});
  finder->mstrSql = QStringLiteral("Select * From JXC_IOCK Where OrderType=41 Order By Code");
  struct Case {
    QDateTime start, end;
    const char *shownStart, *shownEnd;
  };
  const Case cases[] = {
      {QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 3), QTime(0, 0)), "2024-05-01",
       "2024-05-03 23:59:59"},
      {QDateTime(QDate(2024, 5, 1), QTime(8, 30)), QDateTime(QDate(2024, 5, 3), QTime(12, 0)), "2024-05-01 08:30:00",
       "2024-05-03 12:00:00"},
  };
  for (const Case& c : cases) {
    finder->dtpStart->setDateTime(c.start);
    finder->dtpEnd->setDateTime(c.end);
    mdlJxc::BillBarMenuItem(finder->tbrTop, QStringLiteral("PrintPreview"), QStringLiteral("PrintList"))->trigger();
    const QString cells = shownCells().join(QLatin1Char('|'));
    for (const char* text : {"XS1", "XS2", "XS3", "张三", c.shownStart, c.shownEnd})
      EXPECT_TRUE(cells.contains(QString::fromUtf8(text))) << text << " in " << cells.toStdString();
  }
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, FindCmdsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, FindPrintTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
