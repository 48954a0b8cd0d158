// Thumbnails of attachment rows in the attachment list, and their cache.
#include <QLabel>

#include "attach_files/AttachFixture.h"

using namespace mdlDraw;

namespace {

// The centre pixel lies far from the edges, where scaling could blend colours, so one sample tells
// which picture was drawn.
QColor pictureCentre(const QListWidgetItem* item) {
  const QImage img = item->icon().pixmap(kThumbSize, kThumbSize).toImage();
  return img.pixelColor(img.width() / 2, img.height() / 2);
}

class AttachPictureTest : public AttachTest {
 protected:
  AttachPictureTest() {
    makeTable(QStringLiteral("T_Pic"));
    red = makePicture(QStringLiteral("red.jpg"), Qt::red, "JPG");
    blue = makePicture(QStringLiteral("blue.png"), Qt::blue, "PNG");
    doc = makeFile(QStringLiteral("letter.doc"), "not a picture");
    insert(1, red, QStringLiteral("红"));
    insert(2, doc, QStringLiteral("letter"));
    insert(3, blue, QStringLiteral("blue"));
  }
  // Both texts go into one arg call, which fills the places in a single pass. Chained calls would
  // search the inserted name again, and a "%3" in it would be taken for a place marker.
  void insert(int id, const QString& path, const QString& name) {
    testdb::Exec(*db, QStringLiteral("Insert Into T_Pic (ID, ObjID, FileName, FilePath) Values (%1, 5, %2, %3)")
                          .arg(id)
                          .arg(SqlStr(name), SqlStr(path)));
  }
  RecordsetPtr rows() { return db->OpenRs(QStringLiteral("Select * From T_Pic Order By ID")); }

  QString red, blue, doc;
};

TEST_F(AttachPictureTest, ListShowsOneThumbnailPerRowAndDrawsEachOnlyOnce) {
  LoadListViewPic(&lst, rows().get());
  ASSERT_EQ(lst.count(), 3);
  EXPECT_EQ(lst.item(0)->text(), "红");
  // The key is the row's ID followed by "KP", and the tag holds the file path.
  EXPECT_EQ(ItemKey(lst.item(1)), "2KP");
  EXPECT_EQ(ItemTag(lst.item(2)), blue);
  EXPECT_EQ(lst.iconSize(), QSize(kThumbSize, kThumbSize));
  const QColor r = pictureCentre(lst.item(0));
  // JPEG is lossy, so red is checked by limits, while the PNG's blue below can be compared
  // exactly.
  EXPECT_GT(r.red(), 200);
  EXPECT_LT(r.green(), 60);
  EXPECT_EQ(pictureCentre(lst.item(1)), QColor(Qt::white)) << "a document has a blank thumbnail";
  EXPECT_EQ(pictureCentre(lst.item(2)), QColor(Qt::blue));
  // Stretched to the square whatever the picture's proportions.
  EXPECT_EQ(RenderPicFile(red, kThumbSize, kThumbSize).pixelColor(kThumbSize - 1, kThumbSize - 1).red() > 200, true);

  // Drawn() keeps counting across loads. Three rows make three drawings, the blank one for the
  // document included.
  const int drawn = imgListViewPic().Drawn();
  EXPECT_EQ(drawn, 3);
  LoadListViewPic(&lst, rows().get());
  EXPECT_EQ(lst.count(), 3);
  EXPECT_EQ(imgListViewPic().Drawn(), drawn) << "the second load draws nothing";
  // Keys are case-sensitive: "1KP" is found and "1kp" is not.
  EXPECT_TRUE(ImageKeyExists(imgListViewPic(), QStringLiteral("1KP")));
  EXPECT_FALSE(ImageKeyExists(imgListViewPic(), QStringLiteral("1kp")));
}

TEST_F(AttachPictureTest, NamesPositionsAndAMissingRecordset) {
  testdb::Exec(*db, "Update T_Pic Set FileName='', FilePath='D:\\Image\\scan_2.jpg' Where ID=2");
  RecordsetPtr rs = rows();
  rs->MoveNext();
  LoadListViewPic(&lst, rs.get());
  ASSERT_EQ(lst.count(), 2) << "rows before the recordset's position are not shown";
  // With an empty FileName the text comes from the path: folder and extension drop off
  // "D:\Image\scan_2.jpg", although that file need not exist here.
  EXPECT_EQ(lst.item(0)->text(), "scan_2");

  // A null recordset still empties the list. The failure goes to the error record, and no message
  // box appears.
  LoadListViewPic(&lst, nullptr);
  EXPECT_EQ(lst.count(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "LoadListViewPic");
  EXPECT_EQ(errors[0].description, "rs记录为空!");
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(AttachPictureTest, AKeyGivenOutAgainForAnotherFileGetsItsOwnThumbnail) {
  LoadListViewPic(&lst, rows().get());
  // Row 3 was deleted and its ID reused for another file.
  testdb::Exec(*db, QStringLiteral("Update T_Pic Set FilePath=%1 Where ID=3").arg(SqlStr(red)));
  LoadListViewPic(&lst, rows().get());
  // Key "3KP" already has a blue thumbnail, so a lookup by key alone would show blue. The changed
  // path has to force a new drawing.
  EXPECT_GT(pictureCentre(lst.item(2)).red(), 200);
  // The same file changed on disk keeps the thumbnail made first.
  makePicture(QStringLiteral("blue.png"), Qt::green, "PNG");
  LoadListViewPic(&lst, rows().get());
  EXPECT_GT(pictureCentre(lst.item(2)).red(), 200);
}

TEST_F(AttachPictureTest, ARecordPictureFillsItsBoxAndADocumentLeavesItAlone) {
  QLabel box;
  EXPECT_TRUE(DrawPicFile(&box, blue, 30, 90));
  EXPECT_EQ(box.pixmap().size(), QSize(30, 90));
  // The refusal must come before the label is touched: its pixmap keeps 30 by 90 instead of
  // turning 50 by 50.
  EXPECT_FALSE(DrawPicFile(&box, doc, 50, 50));
  EXPECT_EQ(box.pixmap().size(), QSize(30, 90));
}

}  // namespace
