// The record window's attachment page: the right button opens the page's menu, the left does
// not, and a double click on an icon opens its attachment.
#include <QMenu>

#include "fields/clsProp.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/mdlAttachPage.h"
#include "attach/mdlProp.h"
#include "attach_files/AttachFixture.h"

using namespace mdlDraw;

namespace {

// Returns the menu's entries as "id text", without separators, in menu order. The list is empty as
// long as the window has no direct child menu named mnuAttach.
QStringList pageMenuTexts(const frmDocument& doc) {
  QStringList texts;
  if (auto* menu = doc.findChild<QMenu*>(QStringLiteral("mnuAttach"), Qt::FindDirectChildrenOnly))
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) texts << QString::number(a->property("CmdID").toInt()) + ' ' + a->text();
  return texts;
}

TEST_F(AttachTest, PageMenusComeWithTheRightButtonOnly) {
  frmDocument doc;
  // The left button has to be tried first: the menu can still be found after a right click, so the
  // empty check would fail later.
  emit doc.grdPropPic->MouseDown(1, 0, 5, 5);
  EXPECT_TRUE(pageMenuTexts(doc).isEmpty());
  emit doc.grdPropPic->MouseDown(2, 0, 5, 5);
  EXPECT_EQ(pageMenuTexts(doc), (QStringList{"1124 增加", "1126 删除", "1131 查看", "1129 导出", "7 显示隐藏列",
                                             "22 设置为缺省打印照片"}));
  // The list's menu has the same object name. Getting exactly two entries shows that the grid's
  // six are not still in front of them.
  emit doc.lstProp->customContextMenuRequested(QPoint(2, 2));
  EXPECT_EQ(pageMenuTexts(doc), (QStringList{"1125 重命名文件", "23 设置为缺省照片"}));
}

TEST_F(AttachTest, DoubleClickOnAnIconOpensItsAttachment) {
  frmDocument doc;
  clsProp page;
  page.ControlType = kAttachPageKind;
  page.TableName = QStringLiteral("T_FJ");
  doc.mcurProp = &page;
  makeTable(QStringLiteral("T_FJ"));
  // Added to the window's own list, not the fixture's lst, so that the window has an icon to
  // double-click.
  const qint32 id = mdlDraw::AddPic(makeFile(QStringLiteral("a b.pdf"), "x"), doc.lstProp, *db, QStringLiteral("T_FJ"),
                                    QStringLiteral("ContB"), QStringLiteral("ObjID"), 3, {});
  ASSERT_GT(id, 0);
  QListWidgetItem* item = doc.lstProp->item(0);
  // Emitting the signal by hand does not select the item as a real click would.
  item->setSelected(true);
  emit doc.lstProp->itemDoubleClicked(item);
  EXPECT_EQ(opened, QStringList{gSet.DftPathPhoto + QStringLiteral("/a b.pdf")});
  // page was declared after doc and is destroyed before it, so the window must let go of the
  // pointer first.
  doc.mcurProp = nullptr;
}

TEST_F(AttachTest, PropertyPagesReachTheAttachmentsThroughTheInstalledEntries) {
  // A copy, not a reference: the installation changes these process-wide entries, and the last
  // line puts the old ones back for later tests.
  const DocCommandServices savedCommands = DocServices();
  InstallAttachServices();
  const mdlProp::PropAttachServices& files = mdlProp::PropAttach();
  makeTable(QStringLiteral("T_FJ"));
  // The row names the file under src directly, without an add, so opening yields that path and not
  // one in the picture folder.
  testdb::Exec(*db, QStringLiteral("Insert Into T_FJ (ID, ObjID, FileName, FilePath) Values (4, 3, '合同', %1)")
                        .arg(SqlStr(makeFile(QStringLiteral("合同.pdf"), "x"))));
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From T_FJ"));
  files.LoadListViewPic(&lst, rs.get());
  ASSERT_EQ(lst.count(), 1);
  EXPECT_EQ(lst.item(0)->text(), "合同");
  lst.item(0)->setSelected(true);
  files.ListViewViewPic(&lst, db, QStringLiteral("T_FJ"));
  EXPECT_EQ(opened, QStringList{src + QStringLiteral("/合同.pdf")});
  modal.answer(QStringLiteral("确实要删除选定的图片信息？"), vbYes);
  files.ListViewDelPic(&lst, db, QStringLiteral("T_FJ"));
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 0);
  EXPECT_EQ(files.GetFtpFileName("A01", "1980", "Photos", 2), "A01_1980");

  // The window's command 1131 opens the row of a grid through the same opener.
  FlexGrid grid;
  // T_FJ is empty by now and the grid has just a FilePath column, so the path can come from
  // nowhere but the grid's row.
  grid.SetRows(1);
  grid.SetCols(2);
  grid.SetColKey(1, QStringLiteral("FilePath"));
  grid.AddItem(QStringLiteral("\t") + src + QStringLiteral("/合同.pdf"));
  grid.SetRow(1);
  opened.clear();
  DocServices().OpenFileByGrid(&grid, {}, QStringLiteral("T_FJ"));
  EXPECT_EQ(opened, QStringList{src + QStringLiteral("/合同.pdf")});
  EXPECT_TRUE(static_cast<bool>(DocServices().SetDftPic));
  mdlProp::PropAttach() = {};
  DocServices() = savedCommands;
}

}  // namespace
