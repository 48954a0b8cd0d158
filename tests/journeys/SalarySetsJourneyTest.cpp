// The salary account sets are edited from the main window's 操作 menu: an account set added
// in the grouped item editor is stored in the data file.
#include <QToolBar>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "dictionaries/dlgTypeSetEx.h"
#include "platform/ui/FlexGrid.h"

using namespace journey;

namespace {

class SalarySetsJourney : public JourneyTest {};

TEST_F(SalarySetsJourney, AccountSetAddedFromTheOperationsMenu) {
  ASSERT_TRUE(startAndLogin());
  QString title;
  int rows = -1;
  modal.answerDialog(QStringLiteral("dlgTypeSetEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgTypeSetEx*>(d);
    title = d->windowTitle();
    clickToolButton(dlg->tbrGroup, QStringLiteral("增加"));
    rows = dlg->grdLeft->Rows() - dlg->grdLeft->FixedRows();
    clickToolButton(dlg->tbrGroup, QStringLiteral("退出"));
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("工资帐套设置")}));
  EXPECT_EQ(title, QStringLiteral("工资帐套设置"));
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(fileValue("Select Count(*) From GZ_ZTB").toInt(), 1);
}

}  // namespace
