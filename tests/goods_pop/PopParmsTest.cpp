// The pop-up editor: its value modes, its toolbar and keys, and its goods browser on the
// shipped data file and grid definitions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "goods/GoodsLinks.h"
#include "grid/GridDispCache.h"
#include "grid/popParms.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

// Drives the popParms window with key presses, toolbar actions and tree clicks, then reads its
// ModalResult and ResultText. Each test passes a mode to Init, shows the window where it needs
// user input, acts on it and checks what it hands back. PopKey delivers the press with sendEvent,
// so the handlers have finished when it returns. The windows depend on the global gSys, the grid
// definition cache and the hooks in PopParmsGoods, which is why the fixture resets shared state
// around each test.
void PopKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

class PopParmsTest : public TempInstallTest {
 protected:
  // The globals are reset before the databases are opened, since a reset afterwards would undo
  // what the opening sets up.
  void SetUp() override {
    ResetSysGlobals();
    mdlGridEx::ResetGridDispCache();
    testdb::OpenInstallDbs(install);
    testdb::InitProgramRegKeys();
    mdlMtl::RegisterGoodsLookups();
    gHideBOM = 0;
  }
  void TearDown() override {
    gHideBOM = 0;
    // Drops the LoadGoods replacement of the browser test. That lambda captures locals by
    // reference and must not be callable once the test body has ended.
    PopParmsGoods() = {};
    mdlGridEx::ResetGridDispCache();
    ResetSysGlobals();
  }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  std::vector<ErrorRecord> errors;
  // Holds a reference to errors, so errors has to be declared first: members are built in order of
  // declaration and destroyed in reverse.
  ErrorRecorder recorder{errors};
};

TEST_F(PopParmsTest, ValueModesHandBackWhatTheirModeNames) {
  // In mode 3 the number in front of the caption is the answer: row 0 gives "1" and row 2 gives
  // "7", but row 1, numbered 0, gives the empty text and not "0". Mode 4 hands back the row index,
  // so two steps down from row 0 give "2".
  struct Case {
    qint32 mode;
    const char* current;
    int downs;  // Down keys before Enter in the list
    const char* result;
  } cases[] = {
      {0, "  12  ", 0, "12"},
      {1, "甲,乙,丙", 1, "乙"},
      {3, "1 现金,0 赊账,7 转账", 0, "1"},
      {3, "1 现金,0 赊账,7 转账", 1, ""},
      {3, "1 现金,0 赊账,7 转账", 2, "7"},
      {3, "现金", 0, ""},  // no number: nothing to hand back but the empty text
      {4, "甲,乙,丙", 2, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    popParms pop;
    pop.Init(QStringLiteral("请选择"), QString::fromUtf8(c.current), c.mode, gSys.DB.get());
    pop.show();
    EXPECT_EQ(pop.lblTil->text(), QStringLiteral("请选择"));
    QWidget* box = c.mode == 0 ? static_cast<QWidget*>(pop.txtParm) : pop.lstParm;
    EXPECT_TRUE(box->isVisible());
    // Moves the row directly instead of sending Down keys. The expected results count from row 0,
    // so Init must leave the first row current.
    for (int i = 0; i < c.downs; ++i) pop.lstParm->setCurrentRow(pop.lstParm->currentRow() + 1);
    PopKey(box, Qt::Key_Return);
    EXPECT_EQ(pop.ModalResult, 1);
    EXPECT_EQ(pop.ResultText, QString::fromUtf8(c.result));
    EXPECT_FALSE(pop.isVisible());
  }
  // Mode 3 shows the captions only.
  popParms numbered;
  numbered.Init(QString(), QStringLiteral("1 现金,0 赊账"), 3, gSys.DB.get());
  EXPECT_EQ(numbered.lstParm->item(0)->text(), QStringLiteral("现金"));
}

TEST_F(PopParmsTest, EscapeAndTheToolbarDecideTheAnswer) {
  struct Case {
    const char* key;  // a toolbar key, or "esc"
    qint32 modalResult;
    const char* result;
  } cases[] = {{"esc", 2, "old"}, {"close", 2, "old"}, {"null", 1, ""}, {"find", 1, "Find"}, {"ok", 1, "typed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    popParms pop;
    pop.Init(QStringLiteral("数量"), QStringLiteral("old"), 0, gSys.DB.get());
    // Seeds an answer so that a cancel can be seen to leave it alone: esc and close still end with
    // "old" although the box holds "typed".
    pop.ResultText = QStringLiteral("old");
    pop.show();
    pop.txtParm->setText(QStringLiteral("typed"));
    if (QLatin1String(c.key) == QLatin1String("esc"))
      PopKey(pop.txtParm, Qt::Key_Escape);
    else
      pop.tbrTop->findChild<QAction*>(QString::fromLatin1(c.key))->trigger();
    EXPECT_EQ(pop.ModalResult, c.modalResult);
    EXPECT_EQ(pop.ResultText, QString::fromUtf8(c.result));
  }
  // An empty list has no value: Enter leaves the window open and unanswered.
  popParms empty;
  empty.Init(QString(), QString(), 1, gSys.DB.get());
  empty.show();
  PopKey(empty.lstParm, Qt::Key_Return);
  EXPECT_EQ(empty.ModalResult, 0);
  EXPECT_TRUE(empty.isVisible());
}

TEST_F(PopParmsTest, GoodsBrowserListsAGroupsGoodsAndTheirStock) {
  // The shipped root row makes way for this test's own.
  exec("Delete From Pub_CJGroup");
  exec("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '00', '所有'), "
       "(2, 1, 1, '01', '五金'), (3, 1, 2, '02', '电料')");
  exec("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit, SalePrice) Values (1, 'A01', '螺丝', 2, '个', 1.2), "
       "(2, 'A02', '螺母', 2, '个', 0.8), (3, 'E01', '电线', 3, '米', 3)");
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values (1, '主仓', 'A02', 12.5, 100, 0)");
  int loads = 0;
  // The real loader is kept and called from the counting one. Both it and the counter are declared
  // before the window, so they outlive it.
  auto load = PopParmsGoods().LoadGoods;
  PopParmsGoods().LoadGoods = [&](FlexGrid* g, const QString& sql) {
    ++loads;
    return load(g, sql);
  };
  popParms pop;
  pop.Init(QStringLiteral("请选择商品"), QStringLiteral("ignored"), 2, gSys.DB.get());
  pop.show();
  // Enter on an empty goods list does nothing.
  PopKey(pop.grdPage, Qt::Key_Return);
  EXPECT_EQ(pop.ModalResult, 0);
  // Fewer than 20 groups: all open at start.
  QTreeWidgetItem* metal = mdlIndex::NodeByKey(pop.treeGroup, QStringLiteral("2K"));
  ASSERT_TRUE(metal);
  // The second click on the same group must not load again. The three rows are the header, A01 and
  // A02; E01 belongs to group 3.
  pop.NodeClick(metal);
  pop.NodeClick(metal);
  EXPECT_EQ(loads, 1);
  ASSERT_EQ(pop.grdPage->Rows(), 3);
  const int code = pop.grdPage->ColIndex(QStringLiteral("Code"));
  EXPECT_EQ(pop.grdPage->TextMatrix(1, code), QStringLiteral("A01"));

  pop.TabProp->setCurrentIndex(0);
  // Selecting a goods row refills the stock grid. A02 has the only stock row, so the grid holds
  // its header and one line.
  pop.grdPage->SetRow(2);
  FlexGrid* stock = pop.grdProp[0];
  ASSERT_EQ(stock->Rows(), 2);
  EXPECT_EQ(stock->TextMatrix(1, stock->ColIndex(QStringLiteral("CKName"))), QStringLiteral("主仓"));
  EXPECT_EQ(stock->TextMatrix(1, stock->ColIndex(QStringLiteral("Amount"))), QStringLiteral("12.5"));
  pop.grdPage->SetRow(1);
  EXPECT_EQ(stock->Rows(), 1);  // no stock rows for A01

  PopKey(pop.grdPage, Qt::Key_Return);
  EXPECT_EQ(pop.ModalResult, 1);
  EXPECT_EQ(pop.ResultText, QStringLiteral("A01"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PopParmsTest, OptionsAreKeptAndTheBomPageHidden) {
  gHideBOM = 1;
  mdlReg::SaveSettingValue(QStringLiteral("popParmsGridHeight"), 2400);
  {
    // The block destroys the window before the settings are read back, so whatever it stores on
    // closing is included.
    popParms pop;
    pop.Init(QString(), QString(), 2, gSys.DB.get());
    EXPECT_EQ(pop.GridHeight, 2400);
    EXPECT_FALSE(pop.TabProp->isTabVisible(2));
    pop.chkShowProp->setChecked(false);  // the band collapses
  }
  // The height stays 2400 although the band was collapsed. The defaults passed here and below
  // differ from the expected values, so a missing key would fail the test.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("popParmsGridHeight"), 0).toInt(), 2400);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("popParmsShowProp"), 1).toInt(), 0);
}

}  // namespace
