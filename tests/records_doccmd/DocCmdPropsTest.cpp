// Commands on the property panel: which grid the column settings open for, and where the
// current attachment is opened from.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/CmdIds.h"
#include "fields/clsProp.h"
#include "grid/dlgGridSet.h"
#include "records_doccmd/DocCmdFixture.h"
#include "system/mdlParm.h"

namespace {

// The column-settings windows left open (modeless), by grid type; they are closed here.
QList<qint32> DocTakeOpenGridSets() {
  QList<qint32> types;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* dlg = qobject_cast<dlgGridSet*>(w); dlg && dlg->isVisible()) {
      types << dlg->EditedGridType();
      dlg->close();
    }
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return types;
}

}  // namespace

TEST_F(DocCmdTest, ColumnSettingsOpenForTheGridTheCommandNames) {
  clsProp page;
  page.ControlType = 5;
  doc->mcurProp = &page;
  doc->grdProp->SetTag(QStringLiteral("8001"));
  doc->grdPage->SetTag(QStringLiteral("7001"));
  struct Case {
    const char* name;
    qint32 cmd;
    qint32 pageGridType;
    bool modal;
    qint32 gridType;
  };
  const Case cases[] = {
      {"sort order of the list", CmdId::ColumnSortOrder, 0, false, 7001},
      {"sort order of a row page", CmdId::PropSortOrder, 8001, false, 8001},
      {"sort order of a page without grid type: the pictures", CmdId::PropSortOrder, 0, false, 1002},
      {"sort order of the picture page", CmdId::PropSortOrder, 1002, false, 1002},
      {"columns of the page grid", CmdId::PropColumns, 0, true, 8001},
      {"columns of the picture grid", CmdId::PictureGridColumns, 0, false, 1002},
      {"columns of the list", CmdId::ShowHideColumns, 0, true, 7001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.GridType = c.pageGridType;
    ModalDriver modal;
    qint32 shownModal = -1;
    if (c.modal) {
      modal.answerDialog(QStringLiteral("dlgGridSet"), [&](QDialog* d) {
        shownModal = static_cast<dlgGridSet*>(d)->EditedGridType();
        return int(QDialog::Rejected);
      });
    }
    doc->WinCmdMsg(c.cmd);
    const QList<qint32> open = DocTakeOpenGridSets();
    if (c.modal) {
      EXPECT_EQ(shownModal, c.gridType);
      EXPECT_TRUE(open.isEmpty());  // unloaded when the command ends
    } else {
      EXPECT_EQ(open, QList<qint32>{c.gridType});
    }
  }
  // Without a current page the page's sort order opens nothing.
  doc->mcurProp = nullptr;
  doc->WinCmdMsg(CmdId::PropSortOrder);
  EXPECT_TRUE(DocTakeOpenGridSets().isEmpty());
}

TEST_F(DocCmdTest, AttachmentsOfPagesOpenFromTheLayoutsFolderWhenStoredAsFiles) {
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, ParentPath) Values (9501, 9501, '/srv/files')"));
  QStringList opened;
  DocServices().OpenFileByGrid = [&](FlexGrid* g, const QString& folder, const QString& table) {
    opened << QStringLiteral("%1|%2|%3").arg(g->objectName(), folder, table);
  };
  clsProp page;
  page.GridType = 9501;
  page.TableName = QStringLiteral("RS_EmpFiles");
  doc->mcurProp = &page;
  doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=2"));
  // Files kept in folders: whatever the browse mode, the folder of the record is used.
  gParm.ImgSaveMode = 0;
  gSet.ImgBrowMode = 2;
  doc->WinCmdMsg(CmdId::OpenAttachment);
  EXPECT_EQ(gSet.ImgBrowMode, 0);
  EXPECT_EQ(opened, QStringList{QStringLiteral("grdProp|/srv/files/A002|RS_EmpFiles")});
  // The list's own attachment opens from the list row.
  opened.clear();
  doc->WinCmdMsg(CmdId::ViewAttachment);
  EXPECT_EQ(opened, QStringList{QStringLiteral("grdPage||RS_Employee")});
}
