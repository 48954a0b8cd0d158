// Remembered splitter sizes, the most-recent-first combo list, the clipboard commands and
// clearing a window's entry fields.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QWidget>

#include "AuxFixture.h"
#include "fields/mdlFormUtil.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Checks the window helpers: splitter sizes kept in RegPostion, the recent-text list, the
// clipboard commands and the clearing of entry fields. SizerTest builds a shown splitter with
// three panes of 100, 200 and 100 pixels, saves or loads one pane by index, and compares the pane
// sizes with the row in the configuration database. The remaining tests use the base fixture
// directly with controls of their own. The clipboard is shared by the whole application, so the
// steps of a clipboard test build on the text left by the step before.
class SizerTest : public FieldsAuxTest {
 protected:
  SizerTest() {
    vert = new QSplitter(Qt::Vertical, &host);
    for (int i = 0; i < 3; ++i) vert->addWidget(new QWidget);
    host.resize(400, 400);
    // Three panes have two handles between them. Adding their width leaves exactly 400 pixels for
    // the panes, so the sizes 100, 200 and 100 are taken as given instead of being redistributed.
    vert->setGeometry(0, 0, 300, 400 + 2 * vert->handleWidth());
    host.show();
    // Lets the splitter be laid out before its sizes are set, since the tests compare them to the
    // pixel.
    QApplication::processEvents();
    vert->setSizes({100, 200, 100});
  }

  // Gives "State|Width|Height", with an unset size as an empty part. The name goes into the SQL
  // text as it is, so a caller must double any quote in it.
  QStringList stored(const QString& name) {
    return rows(*gDbSys, QStringLiteral("Select State, Width, Height From RegPostion Where Name = '") + name +
                             QStringLiteral("'"));
  }

  QWidget host;
  QSplitter* vert = nullptr;
};

TEST_F(SizerTest, SizeIsStoredAndRestoredInTwips) {
  // A value no row could have supplied here, so the 1 below must have been set by the call.
  qint32 state = -5;
  // Never saved: the pane keeps its size and the state is 1.
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(vert->sizes(), (QList<int>{100, 200, 100}));

  // The 4 selects heights of a vertical splitter and the 0 is the pane index. At 15 twips to the
  // pixel, 100 pixels are stored as 1500, and Width stays empty.
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, 1);
  EXPECT_EQ(stored(QStringLiteral("frmDoc17H0")), QStringList{QStringLiteral("1||1500")});

  vert->setSizes({160, 140, 100});
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, state);
  EXPECT_EQ(state, 1);
  // The stored 1500 twips turn back into 100 pixels. The 60 pixels pane 0 gives up go to its
  // neighbour, 140 to 200, and the last pane is untouched.
  EXPECT_EQ(vert->sizes(), (QList<int>{100, 200, 100}));

  // Saving again updates the one row; a name with a quote is stored as it is.
  vert->setSizes({120, 180, 100});
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, 1);
  mdlControl::RegSaveElasticPos(QStringLiteral("frm'Doc"), vert, 4, 1, 1);
  // 120 pixels make 1800 twips. A single result row shows that the second save did not insert
  // another one.
  EXPECT_EQ(stored(QStringLiteral("frmDoc17H0")), QStringList{QStringLiteral("1||1800")});
  EXPECT_EQ(stored(QStringLiteral("frm''Doc")), QStringList{QStringLiteral("1||2700")});

  // Column widths of a horizontal splitter go to Width.
  QSplitter horz(Qt::Horizontal, &host);
  horz.addWidget(new QWidget);
  horz.addWidget(new QWidget);
  // Two panes have one handle, so 200 and 100 fit exactly.
  horz.setGeometry(0, 0, 300 + horz.handleWidth(), 100);
  horz.show();
  QApplication::processEvents();
  horz.setSizes({200, 100});
  // The 5 selects column widths: 200 pixels become 3000 twips in Width, and Height stays empty.
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17W0"), &horz, 5, 0, 1);
  EXPECT_EQ(stored(QStringLiteral("frmDoc17W0")), QStringList{QStringLiteral("1|3000|")});
  EXPECT_TRUE(errors.empty());
}

TEST_F(SizerTest, CollapsedPaneKeepsItsLastOpenSize) {
  qint32 state = 0;
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17H2"), vert, 4, 2, 1);
  vert->setSizes({100, 300, 0});
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17H2"), vert, 4, 2, 0);
  // The state changes to 0, but the height keeps the 1500 saved while the pane was open, not the
  // current 0.
  EXPECT_EQ(stored(QStringLiteral("frmDoc17H2")), QStringList{QStringLiteral("0||1500")});

  // Comes back collapsed while its state is 0, and at its open size once the state is 1.
  vert->setSizes({100, 200, 100});
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H2"), vert, 4, 2, state);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(vert->sizes().value(2), 0);
  // The load takes the state from the row, so changing it there is enough to bring the pane back
  // at 1500 twips, or 100 pixels.
  exec(*gDbSys, QStringLiteral("Update RegPostion Set State = 1 Where Name = 'frmDoc17H2'"));
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H2"), vert, 4, 2, state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(vert->sizes().value(2), 100);
}

TEST_F(SizerTest, RowFirstSavedWhileCollapsedDoesNotShrinkThePaneToNothing) {
  vert->setSizes({0, 300, 100});
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, 1);
  // A size of 0 is not stored even with state 1, so the row has a state but no height.
  EXPECT_EQ(stored(QStringLiteral("frmDoc17H0")), QStringList{QStringLiteral("1||")});

  vert->setSizes({100, 200, 100});
  qint32 state = 0;
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H0"), vert, 4, 0, state);
  EXPECT_EQ(state, 1);
  // With no height to apply, the load reports the state and leaves the pane as it is.
  EXPECT_EQ(vert->sizes(), (QList<int>{100, 200, 100}));
}

TEST_F(SizerTest, AMissingPaneIsLoggedAndChangesNothing) {
  qint32 state = 7;
  // The splitter has panes 0 to 2, so index 5 does not exist. The error is trapped and recorded,
  // and the state passed in is not written.
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmDoc17H5"), vert, 4, 5, state);
  mdlControl::RegSaveElasticPos(QStringLiteral("frmDoc17W0"), vert, 5, 0, 1);  // no columns here
  EXPECT_EQ(state, 7);
  EXPECT_EQ(vert->sizes(), (QList<int>{100, 200, 100}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlControl"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("RegLoadSaveElasticPos"));
  EXPECT_EQ(errors[0].context, QStringLiteral("frmDoc17H5"));
  EXPECT_EQ(errors[1].procedure, QStringLiteral("RegSaveElasticPos"));
  EXPECT_TRUE(stored(QStringLiteral("frmDoc17W0")).isEmpty());
}

TEST_F(FieldsAuxTest, RecentListKeepsEightNewestFirst) {
  QComboBox cmb;
  // Added oldest first. Each new text goes to index 0, which is also the value returned.
  for (const char* t : {"h", "g", "f", "e", "d", "c", "b", "a"})
    EXPECT_EQ(mdlPublic::AddToComboBoxList(&cmb, QString::fromLatin1(t)), 0);
  EXPECT_EQ(itemsOf(&cmb).join(QString()), QStringLiteral("abcdefgh"));

  // A text already listed, in another case, keeps its place.
  EXPECT_EQ(mdlPublic::AddToComboBoxList(&cmb, QStringLiteral("C")), 2);
  EXPECT_EQ(itemsOf(&cmb).join(QString()), QStringLiteral("abcdefgh"));

  // A ninth text goes on top and pushes the oldest out.
  EXPECT_EQ(mdlPublic::AddToComboBoxList(&cmb, QStringLiteral("new")), 0);
  EXPECT_EQ(itemsOf(&cmb), (QStringList{QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                                        QStringLiteral("f"), QStringLiteral("g")}));

  // A null box also returns 0, the same as a text put on top; the failure shows only in the log.
  EXPECT_EQ(mdlPublic::AddToComboBoxList(nullptr, QStringLiteral("x")), 0);
  EXPECT_TRUE(errorLog().contains(QStringLiteral("mdlPublicAddToComboBoxList")));
}

TEST_F(FieldsAuxTest, ClipboardCommandsOnALineEdit) {
  QClipboard* clip = QApplication::clipboard();
  QLineEdit edit(QStringLiteral("hello world"));
  // Start 6 and length 5 select "world".
  edit.setSelection(6, 5);
  mdlControl::EditCopy(&edit);
  EXPECT_EQ(clip->text(), QStringLiteral("world"));
  mdlControl::EditCut(&edit);
  EXPECT_EQ(edit.text(), QStringLiteral("hello "));
  EXPECT_EQ(clip->text(), QStringLiteral("world"));
  // The paste goes in at the cursor, so moving it to the front puts "world" before "hello ".
  edit.setCursorPosition(0);
  mdlControl::EditPaste(&edit);
  EXPECT_EQ(edit.text(), QStringLiteral("worldhello "));

  // Locked: copy works, cut and paste change nothing.
  QLineEdit locked(QStringLiteral("abc"));
  locked.setReadOnly(true);
  locked.selectAll();
  // Differs from the selected text, so a cut that copied from the locked box would show up.
  clip->setText(QStringLiteral("zzz"));
  mdlControl::EditPaste(&locked);
  mdlControl::EditCut(&locked);
  EXPECT_EQ(locked.text(), QStringLiteral("abc"));
  EXPECT_EQ(clip->text(), QStringLiteral("zzz"));
  mdlControl::EditCopy(&locked);
  EXPECT_EQ(clip->text(), QStringLiteral("abc"));

  // A password never reaches the clipboard.
  QLineEdit pwd(QStringLiteral("secret"));
  pwd.setEchoMode(QLineEdit::Password);
  pwd.selectAll();
  mdlControl::EditCopy(&pwd);
  mdlControl::EditCut(&pwd);
  // Still the text copied from the locked box, so neither command put the password there.
  EXPECT_EQ(clip->text(), QStringLiteral("abc"));
  EXPECT_EQ(pwd.text(), QStringLiteral("secret"));

  // Multi-line text and other controls.
  QPlainTextEdit memo(QStringLiteral("line"));
  memo.selectAll();
  mdlControl::EditCut(&memo);
  EXPECT_EQ(memo.toPlainText(), QString());
  EXPECT_EQ(clip->text(), QStringLiteral("line"));
  // A control without text editing support and a null pointer are passed over, and the clipboard
  // keeps its text.
  QComboBox other;
  mdlControl::EditPaste(&other);
  mdlControl::EditCut(nullptr);
  EXPECT_EQ(clip->text(), QStringLiteral("line"));
}

TEST_F(FieldsAuxTest, ClipboardCommandsOnAGridCell) {
  QClipboard* clip = QApplication::clipboard();
  FlexGrid grid;
  grid.SetRows(3);
  grid.SetCols(3);
  grid.SetTextMatrix(1, 1, QStringLiteral("甲"));
  grid.SetTextMatrix(2, 2, QStringLiteral("乙"));
  grid.Select(1, 1);

  // Read-only grid: Cut copies, the cell stays.
  mdlControl::EditCut(&grid);
  // This differs from a locked line edit, where Cut leaves the clipboard alone.
  EXPECT_EQ(clip->text(), QStringLiteral("甲"));
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("甲"));

  // Paste and Cut change a cell only once the grid is editable.
  grid.SetEditable(flexEDKbdMouse);
  grid.Select(2, 2);
  mdlControl::EditCopy(&grid);
  EXPECT_EQ(clip->text(), QStringLiteral("乙"));
  grid.Select(1, 1);
  mdlControl::EditPaste(&grid);
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("乙"));
  grid.Select(2, 2);
  mdlControl::EditCut(&grid);
  EXPECT_EQ(grid.TextMatrix(2, 2), QString());
  // Clearing the cell does not move the current cell.
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 2);

  // The host's edit rules hold: a refused cell is not pasted into.
  QObject::connect(&grid, &FlexGrid::BeforeEdit, [](int, int col, bool& cancel) { cancel = col == 1; });
  clip->setText(QStringLiteral("丙"));
  grid.Select(1, 1);
  mdlControl::EditPaste(&grid);
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("乙"));

  // No data rows: Cut and Copy only empty the clipboard.
  FlexGrid empty;
  empty.SetRows(1);
  mdlControl::EditCopy(&empty);
  // The clipboard held a text from the refused paste, so being empty now is the work of this copy.
  EXPECT_EQ(clip->text(), QString());
}

TEST_F(FieldsAuxTest, ClearFormControlsEmptiesTextBoxesAndResetsDates) {
  QWidget frm;
  auto* txt = new QLineEdit(QStringLiteral("x"), &frm);
  auto* memo = new QPlainTextEdit(QStringLiteral("y"), &frm);
  auto* rich = new QTextEdit(&frm);
  rich->setHtml(QStringLiteral("<b>z</b>"));
  auto* cmb = new QComboBox(&frm);
  // An editable combo box has a line edit inside it. Clearing must not treat that one as a text
  // box of the window, or the entry shown would be lost.
  cmb->setEditable(true);
  cmb->addItem(QStringLiteral("保留"));
  auto* date = new QDateEdit(QDate(2000, 1, 2), &frm);

  mdlControl::ClearFormControls(&frm);
  EXPECT_EQ(txt->text(), QString());
  EXPECT_EQ(memo->toPlainText(), QString());
  // The rich text box keeps its text; of the text controls here, the line edit and the plain text
  // box are emptied.
  EXPECT_EQ(rich->toPlainText(), QStringLiteral("z"));
  EXPECT_EQ(cmb->currentText(), QStringLiteral("保留"));
  EXPECT_EQ(date->date(), QDate::currentDate());
}

}  // namespace
