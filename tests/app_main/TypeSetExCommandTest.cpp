// The main window's command that opens the grouped item editor.
#include <QAction>
#include <QDialog>
#include <QMenu>

#include "app_main/MainFixture.h"
#include "common/CmdIds.h"
#include "platform/ui/ModalSeam.h"

class TypeSetExCommandTest : public MainWindowTest {
 protected:
  // The data file comes first: logIn() opens the one it finds, and would otherwise have it made
  // from the template without this row.
  void SetUp() override {
    prepareDataFile({"Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, '行政帐套', 1)"});
    logIn();
  }
};

TEST_F(TypeSetExCommandTest, OpensTheAccountSetListModallyOverTheMainWindow) {
  EXPECT_TRUE(main().IsCommandAvailable(CmdId::HandTagManagement));
  // The user reaches it from the "操作" menu.
  QAction* entry = nullptr;
  for (QAction* a : main().FindControl(CmdId::OperationsMenu)->menu()->actions())
    if (a->text() == QStringLiteral("工资帐套设置")) entry = a;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(frmMainWindow::CmdIdOf(entry), CmdId::HandTagManagement);
  ModalDriver modal;
  // Registered before the trigger, since the dialog is answered while trigger() is still running.
  modal.answerDialog(QStringLiteral("dlgTypeSetEx"), [this](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("工资帐套设置"));
    EXPECT_EQ(d->parentWidget(), &main());
    return int(QDialog::Rejected);
  });
  entry->trigger();
  // Shows that the dialog really came up; without it the two checks inside the answer could be
  // skipped unnoticed.
  EXPECT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(errors.empty());
}
