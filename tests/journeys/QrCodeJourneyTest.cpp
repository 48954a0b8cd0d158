// A bar-code picture made as a user makes one: a staff record opened, "报表设置" under the input
// dialog's "打印", the designer's "常规操作" menu entry "条码样式查看", a code typed into the code
// generator, drawn as Code 128 and saved; the saved file is what a scanner reads back.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "support/ZbarDecode.h"

using namespace journey;

namespace {

class QrCodeJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
};

}  // namespace

TEST_F(QrCodeJourney, BarCodeMadeInTheCodeGeneratorScans) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0017"), QStringLiteral("王五"));
  clickGridCell(w->grdPage, 0, gridCol(w->grdPage, QStringLiteral("姓名")));

  const QString code = QStringLiteral("EQ-2024-0017");
  bool generatorShown = false;
  modal.answerDialog(QStringLiteral("dlgQRCode"), [&](QDialog* d) {
    generatorShown = true;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("二维码生成"));
    auto* text = find<QLineEdit>(d, QStringLiteral("Text1"));
    // A name that would leave the picture folder is refused with a message.
    typeInto(text, QStringLiteral("../X"));
    modal.answer(QString::fromUtf8("“../X”不能作为文件名：含有字符“/”。"), vbOK);
    click(buttonByText(d, QStringLiteral("保存图片")));
    // Choosing the ANSI encoding warns that scanners read its Chinese text as something else.
    QComboBox* encoding = nullptr;
    for (QComboBox* list : d->findChildren<QComboBox*>(QStringLiteral("cmb1")))
      if (list->property("Index").toInt() == 3) encoding = list;
    modal.answer(QStringLiteral("ANSI（GBK）编码的中文二维码，手机等多数扫码软件会读成别的文字。"
                                "除非读码的程序只认 GBK，请选用 UTF-8。"),
                 vbOK);
    EXPECT_TRUE(pickComboItem(encoding, QStringLiteral("ANSI")));
    EXPECT_TRUE(pickComboItem(encoding, QStringLiteral("UTF-8")));
    typeInto(text, code);
    click(buttonByText(d, QStringLiteral("生成Code128")));
    click(buttonByText(d, QStringLiteral("保存图片")));
    click(buttonByText(d, QStringLiteral("取消(C)")));
    return d->result();
  });
  journey::designReportFrom(modal, w, [&](frmPreview* rpt) {
    EXPECT_EQ(rpt->windowTitle(), QStringLiteral("报表设计"));
    chooseFromButtonMenu(rpt->tbToolBarEx, QStringLiteral("Normal"), QStringLiteral("条码样式查看"));
    clickAt(rpt->tabRpt, rpt->tabRpt->tabRect(0).center());
    clickToolButton(rpt->tbPreview, QStringLiteral("关闭"));
  });

  ASSERT_TRUE(generatorShown);
  EXPECT_EQ(QDir(install.file(QStringLiteral("Image"))).entryList(QDir::Files), QStringList{code + QStringLiteral(".jpg")});
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("X.jpg"))));
  QFile saved(install.file(QStringLiteral("Image/") + code + QStringLiteral(".jpg")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.read(3) == QByteArray("\xFF\xD8\xFF")) << "a .jpg file holds JPEG";
  QX_REQUIRE_ZBAR();
  EXPECT_EQ(zbar::DecodeFile(saved.fileName(), QStringLiteral("code128")), code.toLatin1());
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}
