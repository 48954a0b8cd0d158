// The staff card's template changed in the designer as a user changes it: a record opened from
// the staff list, "报表设置" under the input dialog's "打印", a cell of the template clicked and
// typed over, another made a QR cell in the property grid, "保存", and the preview tab showing
// the change, which the template file keeps.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QToolBar>
#include <functional>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesignView.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class ReportDesignJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }

  // A staff record added and selected in the record window.
  frmDocument* staffRecord() {
    EXPECT_TRUE(startAndLogin());
    frmDocument* w = recordWindow();
    EXPECT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
    addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
    clickGridCell(w->grdPage, 0, gridCol(w->grdPage, QStringLiteral("姓名")));
    return w;
  }

  void designFrom(frmDocument* w, const std::function<void(frmPreview*)>& design) {
    journey::designReportFrom(modal, w, design);
  }
};

}  // namespace

TEST_F(ReportDesignJourney, StaffCardTitleChangedAndSavedInTheDesigner) {
  frmDocument* w = staffRecord();
  QString templ;
  QString caption, previewed;
  designFrom(w, [&](frmPreview* rpt) {
    caption = rpt->windowTitle();
    templ = rpt->FileName();
    // The title cell of the card, clicked and typed over.
    frmPreviewDesignView* cells = rpt->grdDesign;
    clickAt(cells->viewport(), cells->CellRect(2, 1).center());
    EXPECT_EQ(rpt->grdPropEx->TextMatrix(1, 2), QStringLiteral("2"));
    doubleClickAt(cells->viewport(), cells->CellRect(2, 1).center());
    typeInto(focused(cells), QStringLiteral("员工档案卡片"), true);
    // The code cell beside 编号 becomes a QR cell through the cell property grid's drop-down.
    clickAt(cells->viewport(), cells->CellRect(3, 2).center());
    FlexGrid* props = rpt->grdPropEx;
    clickGridCell(props, 6, 2);
    pressKey(focused(props), Qt::Key_F2);
    auto* roles = qobject_cast<QComboBox*>(focused(props));
    EXPECT_TRUE(roles) << "no drop-down in the role row";
    if (roles) pickComboItem(roles, QStringLiteral("二维码"));
    pressKey(focused(props), Qt::Key_Return);
    modal.answer(QStringLiteral("保存文件【") + templ + QStringLiteral("】成功！"), vbOK);
    clickToolButton(rpt->tbToolBar, QStringLiteral("保存"));
    // Saved: the preview tab shows the card filled from the new template without asking.
    clickAt(rpt->tabRpt, rpt->tabRpt->tabRect(0).center());
    previewed = rpt->Sheet()->CellText(2, 1);
    clickToolButton(rpt->tbPreview, QStringLiteral("关闭"));
  });

  EXPECT_EQ(caption, QStringLiteral("报表设计"));
  EXPECT_EQ(previewed, QStringLiteral("员工档案卡片"));
  ASSERT_FALSE(templ.isEmpty());
  ReportSheet saved;
  ASSERT_TRUE(saved.OpenTemplate(templ)) << saved.LastError().toStdString();
  EXPECT_EQ(saved.CellRawText(2, 1), QStringLiteral("员工档案卡片"));
  EXPECT_EQ(saved.UserValue(3, 2), 6);
}

// 是 on leaving the design tab saves as 保存 does: when the template's folder cannot be written
// the user reads why and stays in the designer with the change, which a later 是 saves.
TEST_F(ReportDesignJourney, AFailedSaveOnLeavingTheDesignTabKeepsTheChange) {
  frmDocument* w = staffRecord();
  const QString question = QStringLiteral("报表已经修改,是否保存更改?");
  QString templ, stayedIn, kept, previewed;
  designFrom(w, [&](frmPreview* rpt) {
    templ = rpt->FileName();
    frmPreviewDesignView* cells = rpt->grdDesign;
    clickAt(cells->viewport(), cells->CellRect(2, 1).center());
    doubleClickAt(cells->viewport(), cells->CellRect(2, 1).center());
    typeInto(focused(cells), QStringLiteral("员工档案卡片"), true);

    const QString folder = QFileInfo(templ).absolutePath();
    EXPECT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    modal.answer(question, vbYes);
    modal.answer(QStringLiteral("无法写入"), vbOK, ModalDriver::Contains);
    clickAt(rpt->tabRpt, rpt->tabRpt->tabRect(0).center());
    stayedIn = rpt->windowTitle();
    kept = rpt->Sheet()->CellRawText(2, 1);

    EXPECT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    modal.answer(question, vbYes);
    modal.answer(QStringLiteral("保存文件【") + templ + QStringLiteral("】成功！"), vbOK);
    clickAt(rpt->tabRpt, rpt->tabRpt->tabRect(0).center());
    previewed = rpt->Sheet()->CellText(2, 1);
    clickToolButton(rpt->tbPreview, QStringLiteral("关闭"));
  });

  EXPECT_EQ(stayedIn, QStringLiteral("报表设计"));
  EXPECT_EQ(kept, QStringLiteral("员工档案卡片"));
  EXPECT_EQ(previewed, QStringLiteral("员工档案卡片"));
  ASSERT_FALSE(templ.isEmpty());
  ReportSheet saved;
  ASSERT_TRUE(saved.OpenTemplate(templ)) << saved.LastError().toStdString();
  EXPECT_EQ(saved.CellRawText(2, 1), QStringLiteral("员工档案卡片"));
}
