// Pane sizes and the state of the context commands by the window's mode.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "common/Twips.h"
#include "records_doc/DocFixture.h"

namespace {

bool DocPanesEnabled(frmDocument* doc, int id) {
  QAction control;
  control.setProperty("CmdID", id);
  doc->CommandBars_Update(&control);
  return control.isEnabled();
}

}  // namespace

TEST_F(DocTest, PanesFollowTheWindowsMode) {
  // Without property pages the panel under the list takes no room.
  execSys(QStringLiteral("Delete From TabPropInfo Where SoftID=17"));
  EXPECT_EQ(open()->elcRight[0]->sizes().value(2), 0);
  execSys(QStringLiteral("Insert Into TabPropInfo (ID, ObjID, SoftID, OrderNo, TabCaption, TabVisible, ControlType) "
                         "Values (1, 0, 17, 1, '简历', 1, 4)"));
  frmDocument* normal = open();
  EXPECT_GT(normal->elcMain->sizes().value(0), 0);
  EXPECT_GT(normal->elcRight[0]->sizes().value(2), 0);
  ASSERT_EQ(normal->mColProp.size(), 1);
  EXPECT_EQ(normal->TabPropEx->tabText(0), "简历");
  EXPECT_EQ(normal->elcGridEx->sizes().value(1), 0);  // no totals row
  EXPECT_TRUE(normal->treeGroup->isVisibleTo(normal));
  normal->chkShowSum->setChecked(true);
  EXPECT_GT(normal->elcGridEx->sizes().value(1), 0);
  // The record commands come from the main window's bars.
  EXPECT_FALSE(normal->picTop->isVisibleTo(normal));

  // Configured by a definition row: no navigation column.
  frmDocument byRow;
  QString table = QStringLiteral("DBTblList");
  byRow.InitEx(7001, table, nullptr);
  byRow.SetShowProp(false);
  byRow.show();
  EXPECT_EQ(byRow.elcMain->sizes().value(0), 0);
  EXPECT_EQ(byRow.elcRight[0]->sizes().value(2), 0);
  EXPECT_FALSE(DocPanesEnabled(&byRow, 1158));

  // Records under approval keep their group tree (the departments are made and chosen there);
  // the approval list hides the group tree, its toolbar and the combine box.
  frmDocument* needsApproval = configure();
  needsApproval->SetNeedAuth(1);
  needsApproval->show();
  EXPECT_TRUE(needsApproval->treeGroup->isVisibleTo(needsApproval));
  EXPECT_TRUE(needsApproval->tbrGroup->isVisibleTo(needsApproval));
  frmDocument* approval = configure();
  approval->SetNeedAuth(1);
  approval->SetAuthState(1);
  approval->show();
  EXPECT_FALSE(approval->treeGroup->isVisibleTo(approval));
  EXPECT_FALSE(approval->tbrGroup->isVisibleTo(approval));
  EXPECT_FALSE(approval->chkSqlUnion->isVisibleTo(approval));
}

// However the window comes on screen (shown itself; in a frame on screen, as the main window
// opens a child window; shown while its frame is still hidden; or only with its frame), it is
// set up once and its panes take the sizes the user left, with the search bar set up for the
// remembered field.
TEST_F(DocTest, PanesTakeTheirStoredSizesHoweverTheWindowIsShown) {
  execSys(QStringLiteral("Insert Into RegPostion (Name, State, Width) Values ('frmDocument7001elcMain', 1, 2400)"));
  execSys(QStringLiteral("Insert Into RegPostion (Name, State, Height) Values ('frmDocument7001elcRight', 1, 1500)"));
  // The screen of the tests is narrower than the window's controls: the window grows to them,
  // and the left column gives up its share, the same however the window was shown.
  int leftColumn = -1;
  const auto check = [&](frmDocument* doc, QWidget* frame) {
    EXPECT_TRUE(doc->IsLoaded());
    if (leftColumn < 0) leftColumn = doc->elcMain->sizes().value(0);
    EXPECT_EQ(doc->elcMain->sizes().value(0), leftColumn);
    EXPECT_GT(leftColumn, twips::ToPixels(2400) * 9 / 10);
    EXPECT_EQ(doc->elcRight[0]->sizes().value(2), twips::ToPixels(1500));
    EXPECT_TRUE(doc->cmbValue->isVisibleTo(frame));
    EXPECT_FALSE(doc->txtValue->isVisibleTo(frame));
    EXPECT_GT(doc->cmbField->count(), 0);
  };
  {
    SCOPED_TRACE("shown itself");
    frmDocument* doc = configure();
    doc->resize(760, 560);
    doc->show();
    check(doc, doc);
  }
  enum Path { InAFrameOnScreen, BeforeItsFrame, WithItsFrame };
  for (Path path : {InAFrameOnScreen, BeforeItsFrame, WithItsFrame}) {
    SCOPED_TRACE(path == InAFrameOnScreen ? "shown in a frame on screen"
                 : path == BeforeItsFrame ? "shown before its frame"
                                          : "shown with its frame");
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    frame.resize(760, 560);
    if (path == InAFrameOnScreen) frame.show();
    auto* doc = new frmDocument;
    doc->SetSoftID(17);
    doc->Init(17, nullptr);
    layout->addWidget(doc);
    if (path != WithItsFrame) doc->show();
    if (path == BeforeItsFrame) EXPECT_FALSE(doc->IsLoaded());
    frame.show();
    check(doc, &frame);
    close(doc);
  }
}

TEST_F(DocTest, BrowsingLeavesOnlyTheReadingCommands) {
  frmDocument* doc = configure();
  doc->SetBrowState(1);
  doc->show();
  EXPECT_TRUE(doc->windowTitle().endsWith("[查看]"));
  for (int id : {1040, 1042, 1158, 1034}) EXPECT_TRUE(DocPanesEnabled(doc, id)) << id;
  for (int id : {1039, 1041, 1134, 27}) EXPECT_FALSE(DocPanesEnabled(doc, id)) << id;
  // Editing buttons are hidden, export stays; printing is offered by the export list only.
  EXPECT_FALSE(frmDocument::FindButton(doc->tbrTop[1], "Add")->isVisible());
  EXPECT_TRUE(frmDocument::FindButton(doc->tbrTop[1], "Export")->isVisible());
  EXPECT_FALSE(frmDocument::FindButton(doc->tbrTop[0], "PrintPreview")->isVisible());
}

// The record commands' band is hidden while the main window carries them; shown later, it has a
// button for each of its commands, in the state the set-up left the command in.
TEST_F(DocTest, TheCommandBandShownLaterHasItsButtons) {
  frmDocument* doc = open();
  ASSERT_FALSE(doc->picTop->isVisibleTo(doc));
  frmDocument::FindButton(doc->tbrTop[1], "Edit")->setVisible(false);
  doc->picTop->show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  int shown = 0;
  for (QToolBar* bar : {doc->tbrTop[0], doc->tbrTop[1]}) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
      ASSERT_NE(button, nullptr) << a->objectName().toStdString();
      EXPECT_EQ(button->defaultAction(), a);
      // A visible command's button may sit in the band's overflow menu on a narrow window.
      if (!a->isVisible()) EXPECT_FALSE(button->isVisible()) << a->objectName().toStdString();
      shown += button->isVisible() ? 1 : 0;
    }
  }
  EXPECT_GT(shown, 0);
  // The print button keeps the arrow that offers its report settings.
  auto* print = qobject_cast<QToolButton*>(
      doc->tbrTop[0]->widgetForAction(frmDocument::FindButton(doc->tbrTop[0], "PrintPreview")));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->popupMode(), QToolButton::MenuButtonPopup);
}

// The bars that have their buttons from the start: each button stands for its command as the
// command was made (hidden, with its picture, a drop-down with the arrow beside it), the same
// as after the set-up gave the bars their pictures.
TEST_F(DocTest, EachBarsButtonsShowTheirCommandsAsMade) {
  frmDocument* doc = open();
  int dropDowns = 0, pictured = 0;
  for (QToolBar* bar : {doc->tbrTop[2], doc->tbrGroup, doc->tbrPage, doc->tbrTab, doc->tbrPropEx, doc->tbrProp}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
      ASSERT_NE(button, nullptr) << a->objectName().toStdString();
      EXPECT_EQ(button->defaultAction(), a);
      if (!a->isVisible()) EXPECT_FALSE(button->isVisibleTo(bar)) << a->objectName().toStdString();
      EXPECT_EQ(button->icon().cacheKey(), a->icon().cacheKey()) << a->objectName().toStdString();
      pictured += a->icon().isNull() ? 0 : 1;
      if (a->menu()) {
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << a->objectName().toStdString();
        ++dropDowns;
      }
    }
  }
  // The search's find and advanced search and the page's add offer their menus; the camera
  // and the picture bar's add stay hidden.
  EXPECT_GE(dropDowns, 3);
  EXPECT_GT(pictured, 0);
  // The four page buttons go together: none of them without its picture.
  for (const char* key : {"First", "Pre", "Next", "Last"}) {
    QAction* a = frmDocument::FindButton(doc->tbrPage, QString::fromLatin1(key));
    ASSERT_NE(a, nullptr) << key;
    EXPECT_FALSE(a->icon().isNull()) << key;
  }
  for (auto [bar, key] : {std::pair{doc->tbrPropEx, "AddGPY"}, std::pair{doc->tbrProp, "AddSame"}}) {
    QAction* a = frmDocument::FindButton(bar, QString::fromLatin1(key));
    ASSERT_NE(a, nullptr) << key;
    EXPECT_FALSE(a->isVisible()) << key;
    EXPECT_FALSE(bar->widgetForAction(a)->isVisibleTo(bar)) << key;
  }
}

TEST_F(DocTest, TheLeftPaneSizeIsKeptPerApprovalView) {
  for (int state : {0, 1}) {
    frmDocument* doc = configure();
    doc->SetAuthState(state);
    doc->show();
    close(doc);
  }
  const QStringList names = testdb::Column(*gDbSys, QStringLiteral(
      "Select Name From RegPostion Where Name Like 'frmDocument7001elcLeft%' Order By Name"));
  EXPECT_EQ(names, QStringList({"frmDocument7001elcLeft0N0S", "frmDocument7001elcLeft0N1S"}));
}

TEST_F(DocTest, DisplayModesLaterOnesWin) {
  auto visible = [](frmDocument* doc, int bar, const char* key) {
    QAction* a = frmDocument::FindButton(doc->tbrTop[bar], key);
    return a && a->isVisible();
  };
  struct Case {
    int authState, batch, browse;
    const char* captionEnd;
    bool del, audit, exportButton, print, batchSubmit, first;
  } cases[] = {
      {1, 0, 0, "[审批]", false, true, false, false, false, false},
      {1, 0, 1, "[查看]", false, false, true, true, false, false},
      {2, 0, 0, "[提醒]", true, true, true, true, false, false},
      {0, 1, 0, "人事档案管理系统", true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    frmDocument* doc = configure();
    doc->SetAuthState(c.authState);
    doc->SetAuthAuthBatch(c.batch);
    doc->SetBrowState(c.browse);
    doc->show();
    const QString what = QStringLiteral("%1/%2/%3").arg(c.authState).arg(c.batch).arg(c.browse);
    EXPECT_TRUE(doc->windowTitle().endsWith(QString::fromUtf8(c.captionEnd))) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Delete"), c.del) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Audit"), c.audit) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Export"), c.exportButton) << qPrintable(what);
    // The set-up's last step, the default reports, hides the print button outside the export
    // list whatever the mode.
    EXPECT_FALSE(visible(doc, 0, "PrintPreview")) << qPrintable(what);
    EXPECT_EQ(visible(doc, 0, "BatchSubmit"), c.batchSubmit) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "First"), c.first) << qPrintable(what);
    // The search field goes with the print button.
    EXPECT_EQ(doc->cmbField->isVisibleTo(doc), c.print) << qPrintable(what);
  }
}
