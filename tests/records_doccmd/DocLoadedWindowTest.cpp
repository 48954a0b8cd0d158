// The toolbars on a loaded personnel window: the search button lists every employee with an
// empty search bar, and the page bar moves through the pages of that list.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>

#include "records_doccmd/DocCmdFixture.h"
#include "system/mdlReg.h"

TEST_F(DocCmdTest, SearchAndPageButtonsOnALoadedWindow) {
  for (int i = 5; i <= 25; ++i)
    exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (%1, 'B%1', 'n%1')").arg(i));
  mdlReg::SaveSettingValue(QStringLiteral("frmDocument17PageSize"), 10);
  frmDocument w;
  w.Init(17, nullptr);
  {
    ModalDriver modal;
    modal.allowUnused();
    w.show();
  }
  w.tbrTop_ButtonClick(2, button(QStringLiteral("Find")).get());
  ASSERT_NE(w.mAdoRsPage, nullptr);
  EXPECT_EQ(w.mAdoRsPage->RecordCount(), 25);
  EXPECT_EQ(w.grdPage->Rows() - w.grdPage->FixedRows(), 10);
  // The property page has read the current row's record; the list's pages still turn.

  ModalDriver modal;
  auto rows = [&] { return w.grdPage->Rows() - w.grdPage->FixedRows(); };
  w.tbrPage_ButtonClick(button(QStringLiteral("Next")).get());
  EXPECT_EQ(w.lblPageInfo->text(), QStringLiteral("当前页[2]共[3]页：共[25]条记录"));
  EXPECT_EQ(rows(), 10);
  w.tbrPage_ButtonClick(button(QStringLiteral("Last")).get());
  EXPECT_EQ(w.lblPageInfo->text(), QStringLiteral("当前页[3]共[3]页：共[25]条记录"));
  EXPECT_EQ(rows(), 5);
  modal.answer(QStringLiteral("已经是最末页了"), vbOK);
  w.tbrPage_ButtonClick(button(QStringLiteral("Next")).get());
  // A key in the wrong case moves nowhere and shows the page again.
  w.tbrPage_ButtonClick(button(QStringLiteral("first")).get());
  EXPECT_EQ(w.lblPageInfo->text(), QStringLiteral("当前页[3]共[3]页：共[25]条记录"));
  w.tbrPage_ButtonClick(button(QStringLiteral("First")).get());
  EXPECT_EQ(w.lblPageInfo->text(), QStringLiteral("当前页[1]共[3]页：共[25]条记录"));
  EXPECT_EQ(rows(), 10);
  modal.answer(QStringLiteral("已经是最前页了"), vbOK);
  w.tbrPage_ButtonClick(button(QStringLiteral("Pre")).get());

  // A date-range entry sets the search dates and searches the list again.
  const Recordset* before = w.mAdoRsPage.get();
  w.tbrTop_ButtonMenuClick(0, button(QStringLiteral("monthcur")).get());
  const QDate today = QDate::currentDate();
  EXPECT_EQ(w.dtpStart[0]->date(), QDate(today.year(), today.month(), 1));
  EXPECT_NE(w.mAdoRsPage.get(), before);
  w.close();
}
