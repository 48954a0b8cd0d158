// A bar-code picture made as a user makes one: a staff record opened, its report printed to the
// report window, the designer's "条码样式查看" opened from the design tab, a code typed into the
// code generator, drawn as Code 128 and saved; the saved file is what a scanner reads back.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "support/ZbarDecode.h"
#include "system/ReportLink.h"

using namespace journey;

namespace {

// Opens the drop-down of the toolbar's button with the caption and clicks the menu entry, as
// the mouse does; the menu runs its own loop, so the entry is clicked from within it.
bool qrjChooseToolMenu(QToolBar* bar, const QString& button, const QString& entry) {
  QToolButton* tool = nullptr;
  for (QToolButton* b : bar->findChildren<QToolButton*>())
    if (b->isVisible() && QString(b->text()).remove(u'&') == button) tool = b;
  if (!tool) return false;
  bool chosen = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->isVisible() && a->isEnabled() && QString(a->text()).remove(u'&') == entry) {
        chosen = true;
        clickAt(menu, menu->actionGeometry(a).center());
        return;
      }
    menu->close();
  });
  click(tool);
  settle();
  return chosen;
}

class QrCodeJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // The shipped report templates, where the build carries them.
    const QString shipped = QStringLiteral(QX_BUILD_DATA_DIR "/../Report");
    if (QDir(shipped).exists())
      ASSERT_TRUE(TempInstall::copyTree(shipped, install.file(QStringLiteral("Report"))));
  }
};

}  // namespace

TEST_F(QrCodeJourney, BarCodeMadeInTheCodeGeneratorScans) {
  ASSERT_TRUE(startAndLogin());
  // The code generator is opened from the report designer, so it needs the report window.
  if (!mdlReport::NewReportWindow()) GTEST_SKIP() << "this build has no report window";
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0017"), QStringLiteral("王五"));
  const int row = gridRow(w->grdPage, QStringLiteral("姓名"), QStringLiteral("王五"));
  ASSERT_GE(row, 0);
  clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("姓名")));

  const QString code = QStringLiteral("EQ-2024-0017");
  bool previewShown = false, menuFound = false, generatorShown = false;
  QString bad = QStringLiteral("../X");
  modal.answerDialog(QStringLiteral("dlgQRCode"), [&](QDialog* d) {
    generatorShown = true;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("二维码生成"));
    auto* text = find<QLineEdit>(d, QStringLiteral("Text1"));
    // A name that would leave the picture folder is refused with a message.
    typeInto(text, bad);
    modal.answer(QStringLiteral("“../X”不能作为文件名：含有字符“/”。"), vbOK);
    click(buttonByText(d, QStringLiteral("保存图片")));
    typeInto(text, code);
    click(buttonByText(d, QStringLiteral("生成Code128")));
    click(buttonByText(d, QStringLiteral("保存图片")));
    click(buttonByText(d, QStringLiteral("取消(C)")));
    return d->result();
  }).reusable();
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    previewShown = true;
    auto* tabs = find<QTabBar>(d, QStringLiteral("tabRpt"));
    if (tabs) clickAt(tabs, tabs->tabRect(1).center());
    settle();
    if (auto* bar = find<QToolBar>(d, QStringLiteral("tbToolBarEx")))
      menuFound = qrjChooseToolMenu(bar, QStringLiteral("常规操作"), QStringLiteral("条码样式查看"));
    if (tabs) clickAt(tabs, tabs->tabRect(0).center());
    pressKey(d, Qt::Key_Escape);
    return d->result();
  }).reusable();
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    clickToolButton(dlg->tbrTop, QStringLiteral("打印"));
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));

  if (!previewShown) GTEST_SKIP() << "this build has no report window";
  if (!menuFound || !generatorShown)
    GTEST_SKIP() << "the report designer offers no \"条码样式查看\" entry in this build";

  const QString saved = install.file(QStringLiteral("Image/") + code + QStringLiteral(".jpg"));
  ASSERT_TRUE(QFile::exists(saved));
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("X.jpg"))));
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(3) == QByteArray("\xFF\xD8\xFF")) << "a .jpg file holds JPEG";
  QX_REQUIRE_ZBAR();
  EXPECT_EQ(zbar::DecodeFile(saved, QStringLiteral("code128")), code.toLatin1());
}
