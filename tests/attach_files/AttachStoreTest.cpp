// Adding attachments to the picture folder and the attachment table, reading them back,
// renaming, promoting and deleting them, and what is left after a refusal or a failure.
#include <QLabel>
#include <QTimer>

#include "support/FileSizeLimit.h"
#include "system/MainLink.h"
#include "attach_files/AttachFixture.h"

using namespace mdlDraw;

namespace {

const QString kStoreAskDelete = QStringLiteral("确实要删除选定的图片信息？");

// Gives the first match, or null when no item has the text. The tests also use the null result to
// show that a deleted item has left the list.
QListWidgetItem* storeItemByText(QListWidget& lst, const QString& text) {
  for (int i = 0; i < lst.count(); ++i)
    if (lst.item(i)->text() == text) return lst.item(i);
  return nullptr;
}

// Records the progress display instead of showing it.
class StoreProgressRecorder : public IMainWindow {
 public:
  // The recorder registers itself as the main window and withdraws in its destructor, so the
  // global pointer does not outlive the object. It has to exist before the call whose progress is
  // to be recorded.
  StoreProgressRecorder() { SetMainWindow(this); }
  ~StoreProgressRecorder() override { SetMainWindow(nullptr); }
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString& caption) override { captions << caption; }
  void SetProgressValue(int value) override { values << value; }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { ++offs; }
  QWidget* Widget() override { return nullptr; }
  QStringList captions;
  QList<int> values;
  int offs = 0;
};

class AttachStoreTest : public AttachTest {
 protected:
  AttachStoreTest() { makeTable(QStringLiteral("T_FJ")); }
};

TEST_F(AttachStoreTest, NamesOfEveryKindStoreReadBackOpenAndDelete) {
  // 85 CJK characters are 255 bytes, as long as a file name may be.
  const QString longName = QString(81, QChar(0x957F)) + QStringLiteral(".pdf");
  // Each of these characters takes 3 bytes in UTF-8: 81 * 3 + 4 = 247.
  ASSERT_EQ(longName.toUtf8().size(), 247);
  // 83 * 3 + 6 = 255 bytes, which is exactly the limit.
  const QString longest = QString(83, QChar(0x957F)) + QStringLiteral("ab.pdf");
  ASSERT_EQ(longest.toUtf8().size(), 255);
  // The name is split at its last dot and the extension keeps its case: "a.b c.tar.gz" gives "a.b
  // c.tar" and "gz". Without a dot the extension is empty.
  const struct {
    QString name, base, ext;
  } cases[] = {
      {QStringLiteral("photo.jpg"), QStringLiteral("photo"), QStringLiteral("jpg")},
      {QStringLiteral("合同 扫描 O'Neil \"引号\".PDF"), QStringLiteral("合同 扫描 O'Neil \"引号\""), QStringLiteral("PDF")},
      {QStringLiteral("a.b c.tar.gz"), QStringLiteral("a.b c.tar"), QStringLiteral("gz")},
      {QStringLiteral("README"), QStringLiteral("README"), QString()},
      {longest, longest.chopped(4), QStringLiteral("pdf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QByteArray bytes;
    // Steps of 7 run through all 256 byte values, zero and line breaks included, so a copy made in
    // text mode or cut at a zero byte would differ.
    for (int i = 0; i < 5000; ++i) bytes += char(i * 7 + c.name.size());
    const QString source = makeFile(c.name, bytes);
    const qint32 id = add(source);
    ASSERT_GT(id, 0);
    const QString stored = gSet.DftPathPhoto + QLatin1Char('/') + c.name;
    // The row holds the owner 5, the name without its extension, the full path of the copy, the
    // extension and the length in bytes.
    EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select ObjID, FileName, FilePath, FileExt, FileLength From T_FJ "
                                               "Where ID=%1").arg(id)),
              QStringList{QStringLiteral("5|%1|%2|%3|5000").arg(c.base, stored, c.ext)});
    EXPECT_EQ(readAll(stored), bytes);
    EXPECT_TRUE(testdb::Scalar(*db, QStringLiteral("Select ContB From T_FJ Where ID=%1").arg(id)).isNull())
        << "the file database keeps no body";

    QListWidgetItem* item = storeItemByText(lst, c.base);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ItemKey(item), QString::number(id) + QStringLiteral("KP"));
    EXPECT_EQ(RowIdOfKey(ItemKey(item)), id);
    EXPECT_EQ(ItemTag(item), stored);

    // The list functions work on the selection, so an item left selected from before would be
    // opened or deleted as well.
    lst.clearSelection();
    item->setSelected(true);
    opened.clear();
    ListViewViewPic(&lst, *db, QStringLiteral("T_FJ"));
    EXPECT_EQ(opened, QStringList{stored});

    // The answer has to be queued before the call, because the question is asked while the call is
    // running.
    modal.answer(kStoreAskDelete, vbYes);
    ListViewDelPic(&lst, *db, QStringLiteral("T_FJ"));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From T_FJ Where ID=%1").arg(id)), 0);
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_TRUE(QFile::exists(source)) << "the user's own file is never touched";
    EXPECT_EQ(storeItemByText(lst, c.base), nullptr);
  }
  // Each round removed its own copy, so nothing may be left in the store after the last one.
  EXPECT_TRUE(storeFiles().isEmpty()) << storeFiles().join(',').toStdString();
  EXPECT_TRUE(errors.empty());
}

TEST_F(AttachStoreTest, TakenNamesAreNumberedAndACopyNamedByTwoRowsStaysUntilTheLast) {
  const QString source = makeFile(QStringLiteral("photo.jpg"), "x");
  // The three declarators are evaluated from left to right, so a gets the plain name, b gets "_1"
  // and c gets "_2".
  const qint32 a = add(source), b = add(source), c = add(source);
  ASSERT_GT(c, 0);
  EXPECT_EQ(storeFiles(), (QStringList{"photo.jpg", "photo_1.jpg", "photo_2.jpg"}));
  // The number belongs to the stored file only. The name shown to the user stays "photo" in all
  // three rows.
  EXPECT_EQ(testdb::Column(*db, "Select FileName From T_FJ Order By ID"), (QStringList{"photo", "photo", "photo"}));
  EXPECT_LT(a, b);

  // A file already lying in the store under its own name is recorded where it is.
  const qint32 d = add(gSet.DftPathPhoto + QStringLiteral("/photo_1.jpg"));
  ASSERT_GT(d, 0);
  // No fourth copy was made: rows b and d now share one path.
  EXPECT_EQ(storeFiles().size(), 3);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FilePath From T_FJ Where ID=%1").arg(d)).toString(),
            gSet.DftPathPhoto + QStringLiteral("/photo_1.jpg"));

  // Deleting one of the two rows naming photo_1.jpg keeps the file for the other.
  modal.answer(kStoreAskDelete, vbYes).reusable();
  // b goes first and the file must survive, as d still names it. After d no row names it, so it
  // must be gone; hence the expected value id == b.
  for (qint32 id : {b, d}) {
    lst.clearSelection();
    // The items share the text "photo", so the row is found by the ID in its key.
    for (int i = 0; i < lst.count(); ++i)
      if (RowIdOfKey(ItemKey(lst.item(i))) == id) lst.item(i)->setSelected(true);
    ListViewDelPic(&lst, *db, QStringLiteral("T_FJ"));
    EXPECT_EQ(QFile::exists(gSet.DftPathPhoto + QStringLiteral("/photo_1.jpg")), id == b);
  }
  EXPECT_EQ(storeFiles(), (QStringList{"photo.jpg", "photo_2.jpg"}));
}

TEST_F(AttachStoreTest, NumberedNamesStayWithinTheLengthOfAFileName) {
  const QString base = QString(83, QChar(0x957F)) + QStringLiteral("ab");  // 251 bytes
  const QString source = makeFile(base + QStringLiteral(".pdf"), "x");
  ASSERT_GT(add(source), 0);
  const qint32 second = add(source);
  ASSERT_GT(second, 0);
  const QString stored = testdb::Scalar(*db, QStringLiteral("Select FilePath From T_FJ Where ID=%1").arg(second)).toString();
  // Adding "_1" to the 255 bytes would give 257, so the base gives up its last two, "ab": 249 + 2
  // + 4 = 255 again.
  EXPECT_EQ(FileNameOf(stored), QString(83, QChar(0x957F)) + QStringLiteral("_1.pdf"));
  // The recorded name is not shortened, only the name of the file on disk.
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileName From T_FJ Where ID=%1").arg(second)).toString(), base);
  // Names without an extension get none.
  const QString plain = makeFile(QStringLiteral("README"), "r");
  add(plain);
  add(plain);
  // The suffix goes to the end of the name, with no dot after it.
  EXPECT_TRUE(storeFiles().contains(QStringLiteral("README_1")));
}

TEST_F(AttachStoreTest, ADeleteTheDatabaseRefusesKeepsTheItemAndItsFile) {
  const QString stored = gSet.DftPathPhoto + QStringLiteral("/a.pdf");
  add(makeFile(QStringLiteral("a.pdf"), "a"));
  // The trigger makes every Delete on the table fail, while the row can still be read.
  testdb::Exec(*db, "Create Trigger T_NoDelete Before Delete On T_FJ Begin Select Raise(Abort, 'locked'); End");
  lst.item(0)->setSelected(true);
  modal.answer(kStoreAskDelete, vbYes);
  modal.answer(QStringLiteral("删除失败，附件及其文件均未删除"), vbOK, ModalDriver::Contains);
  // Row, list item and file stand or fall together. Had the file been removed before the refused
  // Delete, the row would be left naming a file that is gone.
  ListViewDelPic(&lst, *db, QStringLiteral("T_FJ"));
  EXPECT_EQ(lst.count(), 1);
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 1);
  EXPECT_EQ(storeFiles(), QStringList{"a.pdf"});
  EXPECT_TRUE(QFile::exists(stored));
}

TEST_F(AttachStoreTest, UnreadableFilesAreRefusedWithAMessageAndNothingIsWritten) {
  // A file that does not exist, a folder in place of a file, and an empty path.
  const QString cases[] = {src + QStringLiteral("/missing.pdf"), src, QString()};
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    modal.answer(QStringLiteral("无法读取文件"), vbOK, ModalDriver::Contains);
    // -1 is the failure result; the IDs of stored rows are above zero.
    EXPECT_EQ(add(path), -1);
  }
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 0);
  EXPECT_TRUE(storeFiles().isEmpty());
  EXPECT_EQ(lst.count(), 0);
}

TEST_F(AttachStoreTest, ARowThatCannotBeSavedTakesItsCopyBack) {
  // The additional column has no default and AddPic gives it no value, so the Insert breaks the
  // constraint.
  makeTable(QStringLiteral("T_FJBad"), QStringLiteral(", Must INT NOT NULL"));
  modal.answer(QStringLiteral("NOT NULL constraint failed"), vbOK, ModalDriver::Contains);
  EXPECT_EQ(add(makeFile(QStringLiteral("a.pdf"), "abc"), QStringLiteral("T_FJBad")), -1);
  EXPECT_EQ(count("Select Count(*) From T_FJBad"), 0);
  // The copy must not outlive the failed Insert, or the store would keep a file that no row names.
  EXPECT_TRUE(storeFiles().isEmpty());
  EXPECT_EQ(lst.count(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "AddPic");
}

TEST_F(AttachStoreTest, ACopyThatBreaksOffLeavesNoPartialFileAndNoRow) {
  const QString source = makeFile(QStringLiteral("big.bin"), QByteArray(3 * 1024 * 1024, 'z'));
  {
    // The source is 3 MB and the limit 1 MB, so the copy starts and then breaks off part of the
    // way. The limit object lives only for this block.
    FileSizeLimit limit(1024 * 1024);
    modal.answer(QStringLiteral("附件未增加：") + source, vbOK, ModalDriver::Contains);
    EXPECT_EQ(add(source), -1);
  }
  // The megabyte already written has to be removed as well, and the row may not be saved before
  // the copy is complete.
  EXPECT_TRUE(storeFiles().isEmpty());
  EXPECT_EQ(count("Select Count(*) From T_FJ"), 0);
  EXPECT_FALSE(errors.empty());
}

TEST_F(AttachStoreTest, AHundredMegabyteFileIsStoredWithProgressWhileTheWindowKeepsRunning) {
  const QString source = src + QStringLiteral("/scan.bin");
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("head");
    // Resizing gives the full length without writing 100 MB from the test. The marks at both ends
    // make a shortened or shifted copy show up in the digest.
    ASSERT_TRUE(f.resize(100LL * 1024 * 1024));
    f.seek(f.size() - 4);
    f.write("tail");
  }
  StoreProgressRecorder progress;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // A timer with interval 0 fires whenever the event loop gets a turn, so any tick counted before
  // stop() comes from events handled during the copy.
  timer.start(0);
  const qint32 id = add(source);
  timer.stop();
  ASSERT_GT(id, 0);
  EXPECT_GT(ticks, 0) << "the event loop ran while the file was copied";
  ASSERT_FALSE(progress.values.isEmpty());
  EXPECT_EQ(progress.values.last(), 100);
  // More than two values means that steps in between were reported, not just a start and an end.
  EXPECT_GT(progress.values.size(), 2);
  // Each caption that was switched on must be matched by one switching off, or the display would
  // stay up after the copy.
  EXPECT_EQ(progress.offs, int(progress.captions.size()));
  EXPECT_EQ(digest(gSet.DftPathPhoto + QStringLiteral("/scan.bin")), digest(source));
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select FileLength From T_FJ Where ID=%1").arg(id)).toLongLong(),
            100LL * 1024 * 1024);
}

TEST_F(AttachStoreTest, MultiSelectionSetsTheGroupAndArchivesAContractOnlyWhenFilesWereAdded) {
  // HTB is dropped first, so the test begins with just these two contracts, both with flag 0.
  testdb::Exec(*db, "Drop Table If Exists HTB");
  testdb::Exec(*db, "Create Table HTB (ID INT, GDFlag INT, GDState VARCHAR(20))");
  testdb::Exec(*db, "Insert Into HTB Values (12, 0, ''), (13, 0, '')");
  makeFile(QStringLiteral("a.jpg"), "a");
  makeFile(QStringLiteral("b c.jpg"), "b");
  // A multiple choice arrives as the folder followed by the bare names, separated by null
  // characters. Blanks therefore cannot serve as separators, as "b c.jpg" shows.
  const QString chosen = src + QChar(0) + QStringLiteral("a.jpg") + QChar(0) + QStringLiteral("b c.jpg");
  EXPECT_EQ(SplitChosenFiles(chosen), (QStringList{src + "/a.jpg", src + "/b c.jpg"}));
  ListViewAddPicEx(&lst, chosen, *db, QStringLiteral("HT_IMG"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 12,
                   {}, 5);
  EXPECT_EQ(testdb::Rows(*db, "Select FileName, GroupID, ObjID From HT_IMG Order By ID"),
            (QStringList{"a|5|12", "b c|5|12"}));
  // The only file for contract 13 cannot be read, so no row is added and its flag must stay 0,
  // while 12 has been archived.
  modal.answer(QStringLiteral("无法读取文件"), vbOK, ModalDriver::Contains);
  ListViewAddPicEx(&lst, src + QStringLiteral("/gone.jpg"), *db, QStringLiteral("HT_IMG"), QStringLiteral("ContB"),
                   QStringLiteral("ObjID"), 13, {}, 0);
  EXPECT_EQ(testdb::Rows(*db, "Select ID, GDFlag, GDState From HTB Order By ID"),
            (QStringList{"12|1|已归档", "13|0|"}));

  // Through the file dialog: the same rows for the chosen files, in the dialog's order.
  modal.answerFiles(QStringLiteral("选用图片文件"), {src + "/b c.jpg", src + "/a.jpg"});
  ListViewAddPic(&lst, *db, QStringLiteral("HT_IMG"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 13, {}, 0, 0);
  EXPECT_EQ(testdb::Column(*db, "Select FileName From HT_IMG Where ObjID=13 Order By ID"),
            (QStringList{"b c", "a"}));
  // Mode 1 chooses nothing.
  ListViewAddPic(&lst, *db, QStringLiteral("HT_IMG"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 13, {}, 0, 1);

  // No owner: the message, and no dialog is opened.
  modal.answer(QStringLiteral("无主项目或者主属性，无法增加图片"), vbOK);
  ListViewAddPic(&lst, *db, QStringLiteral("HT_IMG"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 0, {}, 0, 0);
  // The last window shown is the message box, so no file dialog followed it.
  EXPECT_EQ(modal.shown().back().kind, ModalKind::MsgBox);
}

TEST_F(AttachStoreTest, AnIdGivenOutOnceIsNotGivenAgainInTheRun) {
  const qint32 a = add(makeFile(QStringLiteral("a.pdf"), "a"));
  testdb::Exec(*db, "Delete From T_FJ");
  // The table is empty at this point, so an ID worked out from its highest row would not reliably
  // continue after a. The result a + 1 shows that the numbering remembers what it gave out.
  EXPECT_EQ(add(makeFile(QStringLiteral("b.pdf"), "b")), a + 1);
}

TEST_F(AttachStoreTest, RenameAndDefaultPictureTakeQuotedTexts) {
  testdb::Exec(*db, "Create Table T_Owner (ID INT, ImgUrl VARCHAR(255))");
  testdb::Exec(*db, "Insert Into T_Owner Values (5, '')");
  const qint32 id = add(makeFile(QStringLiteral("O'Neil.jpg"), "p"));
  lst.item(0)->setSelected(true);
  // The quote would end the SQL text and the rest would run as a second statement if the name were
  // put in unquoted. The row must still exist afterwards and hold the text whole.
  modal.answerInput(QStringLiteral("请输入图片名称"), QStringLiteral("王's 合同'); Delete From T_FJ; --"));
  ListViewReNamePic(&lst, *db, QStringLiteral("T_FJ"));
  EXPECT_EQ(testdb::Column(*db, QStringLiteral("Select FileName From T_FJ Where ID=%1").arg(id)),
            QStringList{"王's 合同'); Delete From T_FJ; --"});
  EXPECT_EQ(lst.item(0)->text(), "王's 合同'); Delete From T_FJ; --");
  // The owner's ImgUrl receives the path of the selected attachment. The rename changed only the
  // recorded name, so the path still ends in "O'Neil.jpg".
  SetDftPic(&lst, *db, QStringLiteral("T_FJ"), 5, QStringLiteral("T_Owner"));
  EXPECT_EQ(testdb::Column(*db, "Select ImgUrl From T_Owner"), QStringList{gSet.DftPathPhoto + "/O'Neil.jpg"});

  // A rename the database refuses leaves the item's text as it was.
  testdb::Exec(*db, "Create Trigger T_NoRename Before Update On T_FJ Begin Select Raise(Abort, 'locked'); End");
  // The trigger comes only after the first rename, which had to succeed. The item's text may
  // change only once the Update has gone through.
  modal.answerInput(QStringLiteral("请输入图片名称"), QStringLiteral("new"));
  ListViewReNamePic(&lst, *db, QStringLiteral("T_FJ"));
  EXPECT_EQ(lst.item(0)->text(), "王's 合同'); Delete From T_FJ; --");
}

TEST_F(AttachStoreTest, RecordPictureReplacesOnlyAttachmentRows) {
  // The record's own table is no attachment table: nothing of it may be deleted.
  testdb::Exec(*db, "Create Table T_Main (ID INT, ObjID INT, Name VARCHAR(20))");
  // Row 1 has ObjID 5, so a Delete by owner run on this table would take it along. The count of 2
  // shows that nothing was deleted.
  testdb::Exec(*db, "Insert Into T_Main Values (1, 5, 'child'), (5, 0, 'owner')");
  const QString pic = makePicture(QStringLiteral("photo.png"), Qt::red, "PNG");
  QLabel box;
  box.resize(60, 80);
  // Both calls of SavePicFile below ask for a file, so this answer has to serve more than once.
  modal.answerFile(QString(), pic).reusable();
  modal.answer(QStringLiteral("该表不是附件表，无法保存照片：T_Main"), vbOK);
  SavePicFile(&box, *db, QStringLiteral("T_Main"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 5);
  EXPECT_EQ(count("Select Count(*) From T_Main"), 2);
  EXPECT_TRUE(storeFiles().isEmpty());

  // On an attachment table the record's rows are replaced, with their stored copies.
  const qint32 old = add(pic);
  ASSERT_GT(old, 0);
  SavePicFile(&box, *db, QStringLiteral("T_FJ"), QStringLiteral("ContB"), QStringLiteral("ObjID"), 5);
  // The new copy is called photo_1 because the old photo.png was still in the store when it was
  // made. The old one goes only afterwards, so a failed copy need not cost the record its picture.
  EXPECT_EQ(testdb::Rows(*db, "Select FileName, FileExt From T_FJ Where ObjID=5"), QStringList{"photo_1|png"});
  EXPECT_EQ(storeFiles(), QStringList{"photo_1.png"});
  ASSERT_FALSE(box.pixmap().isNull());
  // The picture is drawn at the label's own size, set to 60 by 80 above.
  EXPECT_EQ(box.pixmap().size(), QSize(60, 80));
  // The tag names the file the user chose, not its copy in the store.
  EXPECT_EQ(box.property("Tag").toString(), pic);
}

}  // namespace
