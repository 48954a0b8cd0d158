// Form font sizes, and both passes run when a window's position is restored.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "LanFixture.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlFont.h"
#include "system/mdlLanguage.h"

using namespace mdlReg;

namespace {

// A window with one control of each kind the font pass tells apart; a label and a text box sit
// in a frame on a tab page.
struct FontTestForm {
  // The controls are created without a parent. Adding them to the layouts makes them children of
  // frm or of widgets below it, so destroying frm frees them all.
  std::unique_ptr<QWidget> frm = std::make_unique<QWidget>();
  QLabel* lblName = new QLabel("姓名");
  QRadioButton* optA = new QRadioButton("选项");
  QComboBox* cboKind = new QComboBox;
  QPushButton* cmdOK = new QPushButton("确定");
  QLineEdit* txtName = new QLineEdit("张三");
  FlexGrid* grdList = new FlexGrid;
  QTreeWidget* tvwGroup = new QTreeWidget;
  QToolBar* tbrTop = new QToolBar;
  QTabWidget* tabMain = new QTabWidget;
  QGroupBox* fraInfo = new QGroupBox("信息");
  QLabel* lblInner = new QLabel("内部");
  QLineEdit* txtInner = new QLineEdit("内部文本");

  FontTestForm() {
    frm->setObjectName("frmFontTest");
    frm->setWindowTitle("字体");
    lblName->setObjectName("lblName");
    cmdOK->setObjectName("cmdOK");
    auto* layout = new QVBoxLayout(frm.get());
    for (QWidget* w : std::initializer_list<QWidget*>{lblName, optA, cboKind, cmdOK, txtName,
                                                      grdList, tvwGroup, tbrTop, tabMain})
      layout->addWidget(w);
    tbrTop->addAction("增加");
    auto* page = new QWidget;
    tabMain->addTab(page, "常规");
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(fraInfo);
    auto* inner = new QVBoxLayout(fraInfo);
    inner->addWidget(lblInner);
    inner->addWidget(txtInner);
  }
};

// The size in points of the font in effect, which may be inherited. Qt returns -1 when the font
// was set in pixels.
double Pt(const QWidget* w) { return w->font().pointSizeF(); }

TEST_F(LanTest, FontSizeOptionSetsTheSizeOfEachKindOfControl) {
  gSet.SysFontSize = "LargeSize";
  FontTestForm f;
  // Both sizes are read before the pass, because the checks below expect them unchanged whatever
  // default font the platform gives.
  const double textSize = Pt(f.txtName);
  const double windowSize = Pt(f.frm.get());
  // With a default of 13 points, the checks for unchanged sizes would pass even if the pass had
  // resized those controls.
  ASSERT_NE(textSize, 13);
  LoadCtrlFont(f.frm.get());
  // The casts give the braced list one element type, which the loop needs. The tab widget is
  // checked through its tab bar, which draws the captions.
  for (const QWidget* w : {(QWidget*)f.lblName, (QWidget*)f.optA, (QWidget*)f.cboKind,
                           (QWidget*)f.cmdOK, (QWidget*)f.grdList, (QWidget*)f.tvwGroup,
                           (QWidget*)f.tabMain->tabBar(), (QWidget*)f.fraInfo,
                           (QWidget*)f.lblInner}) {
    EXPECT_EQ(Pt(w), 13) << w->metaObject()->className();
  }
  EXPECT_EQ(Pt(f.txtName), textSize);
  // The frame is now at 13 points, and a Qt child without a font of its own takes its parent's.
  // The text box must therefore be kept apart from that inheritance.
  EXPECT_EQ(Pt(f.txtInner), textSize);  // not even through the frame around it
  // The toolbar stays at the window's size, which the next check shows to be unchanged.
  EXPECT_EQ(Pt(f.tbrTop), Pt(f.frm.get()));
  EXPECT_EQ(Pt(f.frm.get()), windowSize);
}

TEST_F(LanTest, FontSizeOptionValues) {
  struct Case {
    const char* option;
    double expected;  // 0: as designed
  };
  // The option is matched with its case: "LargeSize" gives 13 points, while "largesize" changes
  // nothing, just like an empty option.
  for (Case c : {Case{"NormalSize", 0}, Case{"MiddleSize", 11}, Case{"LargeSize", 13},
                 Case{"largesize", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.option);
    gSet.SysFontSize = c.option;
    // A new form for each case, so that a size set in the case before is not taken for the
    // designed one.
    FontTestForm f;
    const double designed = Pt(f.lblName);
    LoadCtrlFont(f.frm.get());
    EXPECT_EQ(Pt(f.lblName), c.expected ? c.expected : designed);
    // The grid is compared with the label's starting size, so both have to start with the same
    // font.
    EXPECT_EQ(Pt(f.grdList), c.expected ? c.expected : designed);
  }
}

TEST_F(LanTest, FontSizeOfASingleControl) {
  gSet.SysFontSize = "MiddleSize";
  FlexGrid grid;
  QLineEdit text;
  const double textSize = Pt(&text);
  // Here the control itself is the root of the pass: the grid is resized, and the text box is left
  // alone even when passed directly.
  LoadCtrlFont(&grid);
  LoadCtrlFont(&text);
  EXPECT_EQ(Pt(&grid), 11);
  EXPECT_EQ(Pt(&text), textSize);
}

// The position restore runs the language pass with the window's key and caption, and on the
// database route the font pass after it.
TEST_F(LanTest, RestoringAPositionRunsBothPasses) {
  auto cfg = std::make_shared<DataLink>();
  cfg->DBSource = install.dataPath() + "/qxcfg.sys";
  ASSERT_TRUE(cfg->Open());
  SetPostionDB(cfg);
  gSet.SysFontSize = "LargeSize";
  collectMode();
  {
    FontTestForm f;
    // The key is the object name followed by the second argument: "frmFontTest" and "7" give
    // "frmFontTest7", the code read back below.
    RestoreFormPositionEx(f.frm.get(), "7", false);
  }
  RecordsetPtr list = gDbLan->OpenRs("Select Code, Name From FrmList");
  ASSERT_TRUE(list && list->RecordCount() == 1);
  EXPECT_EQ(list->Value(0).toString(), "frmFontTest7");
  EXPECT_EQ(list->Value(1).toString(), "字体");

  // The suffix belongs to the target's key only. The window's own detail row has the plain object
  // name as its code.
  setTitle("frmFontTest7", "frmFontTest", "'字体设置'");
  applyMode();
  // A new form starts with the built-in captions, so the title checked below can only come from
  // the language file.
  FontTestForm f;
  RestoreFormPositionEx(f.frm.get(), "7", false);
  EXPECT_EQ(f.frm->windowTitle(), "字体设置");
  // This title was not edited: collecting stored "Name" for lblName, without the "lbl" prefix.
  EXPECT_EQ(f.lblName->text(), "Name");
  EXPECT_EQ(Pt(f.lblName), 13);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
