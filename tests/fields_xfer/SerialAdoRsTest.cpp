// Panel <-> record transfer on a table with a column of every type class.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include "XferFixture.h"
#include "fields/mdlFieldXfer.h"
#include "common/Vb.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridOper.h"
#include "platform/db/AdoTypes.h"
#include "platform/ui/FlexGrid.h"

using mdlControl::SerialAdoRs;

namespace {

// Exchanges values between a panel and a row of T_Xfer through SerialAdoRs, whose last argument is
// true to load the panel and false to write the recordset. Tests use either the full panel of
// buildPanel() or a few controls of their own, and insert the row they need with ID 1. After a
// successful save they call Update() and read the row through a new recordset, so that the stored
// values are compared. Expected message boxes are registered with ModalDriver beforehand, and the
// errors list shows what was logged.
class SerialAdoRsTest : public FieldPanelTest {
 protected:
  // ID, ZZState, ObjName and PwdEx have no control in buildPanel(); they show whether a save
  // leaves other columns alone.
  SerialAdoRsTest() {
    exec(QStringLiteral(
        "Create Table T_Xfer (ID INT PRIMARY KEY, Code VARCHAR(50), Amount DOUBLE, Qty INT, "
        "Birthday DATETIME, RZDate DATETIME, IsOK BOOLEAN, Flag INT, GroupID INT, DeptID INT, "
        "Dept VARCHAR(50), Lines TEXT, ImgUrl VARCHAR(255), Sex VARCHAR(20), Education INT, "
        "ZZState VARCHAR(20), Remark TEXT, ObjName VARCHAR(50), PwdEx VARCHAR(50))"));
    // The grid fields' column layout (grid type 200).
    defineGridType(200, QStringLiteral("T"), QStringLiteral("明细"),
                   QStringLiteral("(200, 'Item', '物品', 1200, 1), (200, 'Qty', '数量', 800, 2)"));
  }

  // The full panel: every control type the transfer knows.
  void buildPanel() {
    code = add(CtrlTextBox, "Code");
    amount = add(CtrlTextBox, "Amount");
    qty = add(CtrlTextBox, "Qty");
    // The 1 after the code makes the date mandatory and so a real picker; with 0 the same type
    // becomes a text box, as EmptyDatesBothWays checks.
    birthday = add(CtrlDTPicker, "Birthday", 1);
    // The second 1 is the data type; this picker is expected to carry a time as well, such as
    // 08:30.
    rzdate = add(CtrlDTPicker, "RZDate", 1, 1);
    isOk = add(CtrlCheckBox, "IsOK");
    flag = add(CtrlCheckBox, "Flag");
    group = add(CtrlComboBox, "GroupID");
    group->cmbBox->addItem(QStringLiteral("一组"), 5);
    group->cmbBox->addItem(QStringLiteral("二组"), 7);
    group->IsLoadList = true;  // filled by the host
    // DeptID and Dept get the same two nodes but are matched differently: the number column by the
    // digits of the key ("8K" for 8), the text column by the node's text.
    dept = add(CtrlImageCombo, "DeptID");
    dept->cmbTree->AddItem(QStringLiteral("3K"), QStringLiteral("总部"), 0);
    dept->cmbTree->AddItem(QStringLiteral("8K"), QStringLiteral("销售部"), 1);
    deptText = add(CtrlImageCombo, "Dept");
    deptText->cmbTree->AddItem(QStringLiteral("3K"), QStringLiteral("总部"), 0);
    deptText->cmbTree->AddItem(QStringLiteral("8K"), QStringLiteral("销售部"), 1);
    lines = add(CtrlGrid, "Lines");
    pic = add(CtrlPictureBox, "ImgUrl");
    // These entries carry no numbers, as the column stores the text itself. Education below stores
    // the number attached to the entry.
    sex = add(CtrlComboBox, "Sex");
    sex->cmbBox->addItem(QStringLiteral("男"));
    sex->cmbBox->addItem(QStringLiteral("女"));
    sex->IsLoadList = true;
    education = add(CtrlComboBox, "Education");
    education->cmbBox->addItem(QStringLiteral("本科"), 3);
    education->cmbBox->addItem(QStringLiteral("硕士"), 4);
    education->IsLoadList = true;
    // The last 1 asks for the multi-line box, so this control is reached through txtBoxMul and not
    // txtBox.
    remark = add(CtrlTextBox, "Remark", 0, 0, 1);
  }

  // The row names the second entry of each list (7, 8, 销售部, 女, 4), so a load that leaves a list on
  // its first entry is noticed.
  void insertRecord() {
    exec(QStringLiteral(
        "Insert Into T_Xfer (ID, Code, Amount, Qty, Birthday, RZDate, IsOK, Flag, GroupID, DeptID, "
        "Dept, Lines, ImgUrl, Sex, Education, ZZState, Remark, ObjName, PwdEx) Values (1, 'E001', "
        "12.5, 3, '1990-05-06 00:00:00', '2020-01-02 08:30:00', 1, 1, 7, 8, '销售部', "
        "'[{\"Item\":\"笔\",\"Qty\":\"2\"}]', '%1', '女', 4, '在职', '第一行', 'keep', 'secret')")
             .arg(imagePath()));
  }

  // Creates the picture on the first call and returns the same path afterwards, so that a test can
  // compare the stored column with it.
  QString imagePath() {
    const QString path = install.root() + QStringLiteral("/face.png");
    if (!QFile::exists(path)) {
      QImage img(4, 4, QImage::Format_RGB32);
      img.fill(Qt::red);
      img.save(path);
    }
    return path;
  }

  RecordsetPtr record() { return open(QStringLiteral("Select * From T_Xfer Where ID=1")); }

  // Null until buildPanel() or the test itself assigns them; a test with its own controls must not
  // use the others.
  ControlItem *code{}, *amount{}, *qty{}, *birthday{}, *rzdate{}, *isOk{}, *flag{}, *group{},
      *dept{}, *deptText{}, *lines{}, *pic{}, *sex{}, *education{}, *remark{};
};

TEST_F(SerialAdoRsTest, LoadSetsEveryKindOfField) {
  buildPanel();
  insertRecord();
  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, true));

  EXPECT_EQ(code->Text(), QStringLiteral("E001"));
  EXPECT_EQ(amount->Text(), QStringLiteral("12.5"));
  EXPECT_EQ(qty->Text(), QStringLiteral("3"));
  EXPECT_EQ(birthday->dtp->Value(), QDateTime(QDate(1990, 5, 6), QTime(0, 0)));
  EXPECT_EQ(rzdate->dtp->Value(), QDateTime(QDate(2020, 1, 2), QTime(8, 30)));
  EXPECT_EQ(VbCheckValue(isOk->chkBox), 1);
  EXPECT_EQ(VbCheckValue(flag->chkBox), 1);
  EXPECT_EQ(group->cmbBox->currentIndex(), 1);  // by item data 7
  // Tree nodes count from 1, with 0 for nothing chosen, whereas the plain combo above counts from
  // 0.
  EXPECT_EQ(dept->cmbTree->SelectedIndex(), 2);  // by key number 8
  EXPECT_EQ(deptText->cmbTree->SelectedIndex(), 2);  // by text
  EXPECT_EQ(sex->Text(), QStringLiteral("女"));
  EXPECT_EQ(education->cmbBox->currentIndex(), 1);  // a number column: by item data 4
  EXPECT_EQ(remark->Text(), QStringLiteral("第一行"));
  // The lines below use the grid pointer, so the test has to stop here if there is none.
  ASSERT_TRUE(lines->Grid);
  FlexGrid* g = lines->Grid;
  // The header row and one row for the single object in the stored JSON.
  ASSERT_EQ(g->Rows(), 2);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("Item"))), QStringLiteral("笔"));
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("Qty"))), QStringLiteral("2"));
  EXPECT_GE(g->ColIndex(QStringLiteral("delete")), 0);  // the move/delete buttons
  EXPECT_TRUE(pic->picBox->HasPicture());
  EXPECT_TRUE(errors.empty());
}

TEST_F(SerialAdoRsTest, LoadingTheRecordAgainShowsItAsStored) {
  buildPanel();
  insertRecord();
  ASSERT_TRUE(SerialAdoRs(panel.get(), record(), true));
  // One edit kept, one typed and taken back to the stored text, one in the remark.
  QTest::keyClicks(code->txtBox, QStringLiteral("9"));
  QTest::keyClicks(amount->txtBox, QStringLiteral("7"));
  QTest::keyClick(amount->txtBox, Qt::Key_Backspace);
  remark->txtBoxMul->moveCursor(QTextCursor::End);
  QTest::keyClicks(remark->txtBoxMul, QStringLiteral("x"));
  // A letter typed into a drop-down's text, a digit taken off the date with Backspace (the
  // picker's value stays until the text is a date again).
  QTest::keyClicks(sex->cmbBox->lineEdit(), QStringLiteral("x"));
  // The picker's inner line edit is found by the object name Qt gives it, because the half-deleted
  // text cannot be seen through Value().
  auto* birthdayText = birthday->dtp->findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
  ASSERT_TRUE(birthdayText);
  birthday->dtp->setFocus();
  QTest::keyClick(birthday->dtp, Qt::Key_End);
  QTest::keyClick(birthday->dtp, Qt::Key_Backspace);
  // Makes sure the edits really arrived; if the key strokes were lost, the checks after the reload
  // would pass without proving anything.
  ASSERT_EQ(code->Text(), QStringLiteral("E0019"));
  ASSERT_EQ(sex->cmbBox->currentText(), QStringLiteral("女x"));
  ASSERT_NE(birthdayText->text(), QStringLiteral("1990-05-06"));

  ASSERT_TRUE(SerialAdoRs(panel.get(), record(), true));
  for (ControlItem* item : {code, amount, qty}) {
    EXPECT_FALSE(item->txtBox->isModified()) << item->FieldName.toStdString();
    EXPECT_FALSE(item->txtBox->isUndoAvailable()) << item->FieldName.toStdString();
  }
  EXPECT_EQ(code->Text(), QStringLiteral("E001"));
  EXPECT_EQ(amount->Text(), QStringLiteral("12.5"));
  // The cursor stands behind the last of the four characters of "12.5".
  EXPECT_EQ(amount->txtBox->cursorPosition(), 4);
  EXPECT_EQ(remark->Text(), QStringLiteral("第一行"));
  EXPECT_FALSE(remark->txtBoxMul->document()->isModified());
  EXPECT_FALSE(remark->txtBoxMul->document()->isUndoAvailable());
  EXPECT_EQ(sex->cmbBox->currentText(), QStringLiteral("女"));
  EXPECT_FALSE(sex->cmbBox->lineEdit()->isModified());
  // The text is checked apart from the value: Value() did not change while the text was broken, so
  // a load that skips equal values would leave the broken text on show.
  EXPECT_EQ(birthdayText->text(), QStringLiteral("1990-05-06"));
  EXPECT_EQ(birthday->dtp->Value(), QDateTime(QDate(1990, 5, 6), QTime(0, 0)));
  EXPECT_EQ(rzdate->dtp->Value(), QDateTime(QDate(2020, 1, 2), QTime(8, 30)));
  EXPECT_TRUE(errors.empty());
}

// Sets every writable control without loading the record first, so the stored results can only
// come from the panel. How a value is written follows the column: 1,207.25 loses its separator in
// a number column, and the spaces around E002 are cut in a text column.
TEST_F(SerialAdoRsTest, SaveWritesByColumnTypeClass) {
  buildPanel();
  insertRecord();
  code->SetText(QStringLiteral("  E002  "));
  amount->SetText(QStringLiteral("1,207.25"));  // thousands separated
  qty->SetText(QString());                      // empty: 0
  birthday->dtp->SetValue(QDateTime(QDate(1985, 12, 31), QTime(0, 0)));
  rzdate->dtp->SetValue(QDateTime(QDate(2021, 3, 4), QTime(17, 5, 9)));
  SetVbCheckValue(isOk->chkBox, 0);
  SetVbCheckValue(flag->chkBox, 2);  // grey stays 2 in a number column
  group->cmbBox->setCurrentIndex(0);
  // Node 1 is "3K" with the text 总部, so DeptID is to receive 3 and Dept the text.
  dept->cmbTree->SetSelectedIndex(1);
  deptText->cmbTree->SetSelectedIndex(1);
  sex->SetText(QStringLiteral("男"));
  education->cmbBox->setCurrentIndex(0);
  remark->SetText(QStringLiteral("第二行"));
  // No record was loaded, so the grid has to get the columns of type 200 before it can take the
  // rows.
  mdlGridEx::PrepareGrid(lines->Grid, 200, true, 0);
  mdlGridEx::LoadGridByJson(lines->Grid, QStringLiteral(R"([{"Item":"纸","Qty":"9"}])"));

  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();

  RecordsetPtr back = record();
  EXPECT_EQ(back->Value("Code").toString(), QStringLiteral("E002"));
  EXPECT_DOUBLE_EQ(back->Value("Amount").toDouble(), 1207.25);
  EXPECT_EQ(back->Value("Qty").toInt(), 0);
  EXPECT_EQ(back->Value("Birthday").toDateTime(), QDateTime(QDate(1985, 12, 31), QTime(0, 0)));
  EXPECT_EQ(back->Value("RZDate").toDateTime(), QDateTime(QDate(2021, 3, 4), QTime(17, 5, 9)));
  // The same kind of control is written by column type: a Boolean column gets false, while the
  // number column below takes the grey state 2 as it is.
  EXPECT_EQ(back->Value("IsOK").toBool(), false);
  EXPECT_EQ(back->Value("Flag").toInt(), 2);
  EXPECT_EQ(back->Value("GroupID").toInt(), 5);
  EXPECT_EQ(back->Value("DeptID").toInt(), 3);
  EXPECT_EQ(back->Value("Dept").toString(), QStringLiteral("总部"));
  EXPECT_EQ(back->Value("Sex").toString(), QStringLiteral("男"));
  EXPECT_EQ(back->Value("Education").toInt(), 3);  // the entry's number, not its text
  EXPECT_EQ(back->Value("Remark").toString(), QStringLiteral("第二行"));
  // Compared as exact text: the keys come in the order of the layout, the quantity is quoted, and
  // no other grid column is written.
  EXPECT_EQ(back->Value("Lines").toString(), QStringLiteral(R"([{"Item":"纸","Qty":"9"}])"));
  // Pictures are only loaded; skipped codes are never written.
  EXPECT_EQ(back->Value("ImgUrl").toString(), imagePath());
  EXPECT_EQ(back->Value("ObjName").toString(), QStringLiteral("keep"));
  EXPECT_EQ(back->Value("PwdEx").toString(), QStringLiteral("secret"));
}

// Loading and saving with no edit between must change no column, also those without a control. A
// default filled in on load or a value rounded on save would show in the snapshot.
TEST_F(SerialAdoRsTest, LoadThenSaveLeavesTheRecordAsItWas) {
  buildPanel();
  insertRecord();
  // Reads the row through a new recordset each time, so the second call sees what Update() stored
  // and not the recordset still in use.
  const auto snapshot = [this] {
    RecordsetPtr rs = record();
    QStringList values;
    for (int i = 0; i < rs->FieldCount(); ++i) values << vb::CStr(rs->Value(i));
    return values;
  };
  const QStringList before = snapshot();
  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, true));
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(SerialAdoRsTest, EmptyDatesBothWays) {
  birthday = add(CtrlDTPicker, "Birthday", 1);
  ControlItem* rzText = add(CtrlDTPicker, "RZDate", 0);  // optional: a text box
  ASSERT_EQ(rzText->ControlType, CtrlTextBox);
  exec(QStringLiteral("Insert Into T_Xfer (ID, Birthday, RZDate) Values (1, NULL, NULL)"));
  // Starts from a real date, so that the load has to replace it; an ignored NULL would leave
  // 2000-01-01 in the picker.
  birthday->dtp->SetValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, true));
  // 1901-01-01 is the picker's stand for "no date"; the text box shows an empty text instead.
  EXPECT_EQ(birthday->dtp->Value().date(), QDate(1901, 1, 1));
  EXPECT_EQ(rzText->Text(), QString());

  // Saved back unchanged: still no dates.
  exec(QStringLiteral("Update T_Xfer Set Birthday='2001-01-01 00:00:00', RZDate='2001-01-01 "
                      "00:00:00' Where ID=1"));
  // The row now holds real dates while the panel still shows the empty ones of the load above, so
  // the save has to overwrite them with NULL.
  rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = record();
  EXPECT_TRUE(back->Value("Birthday").isNull());
  EXPECT_TRUE(back->Value("RZDate").isNull());

  // The empty date typed into a date text box is no date either.
  for (const char* text : {"1901-01-01", "1901-01-01 00:00:00", ""}) {
    // Puts a real date back for each text; otherwise the NULL of the previous round would satisfy
    // the check.
    exec(QStringLiteral("Update T_Xfer Set RZDate='2001-01-01 00:00:00' Where ID=1"));
    rzText->SetText(QString::fromUtf8(text));
    rs = record();
    ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
    ASSERT_TRUE(rs->Update());
    EXPECT_TRUE(record()->Value("RZDate").isNull()) << text;
  }
  // A text that is no date is refused, naming the field, rather than stored as no date.
  ModalDriver modal;
  // Registered before the save, because the message appears while SerialAdoRs is still running.
  modal.answer(QStringLiteral("RZDate：“不是日期”不是有效的日期，请重新输入！"), vbOK);
  rzText->SetText(QStringLiteral("不是日期"));
  EXPECT_FALSE(SerialAdoRs(panel.get(), record(), false));
}

// Shows what an empty text box stores per column class: 0 for numbers, Null for a date, False for
// a Boolean and an empty text for a text column.
TEST_F(SerialAdoRsTest, EmptyTextsByColumnClass) {
  struct Case {
    const char* field;
    const char* check;  // the stored value afterwards, as text; "<null>" for Null
  };
  const Case cases[] = {{"Qty", "0"}, {"Amount", "0"}, {"Birthday", "<null>"},
                        {"IsOK", "False"}, {"Code", ""}};
  // The boxes are never given a text, while the row below starts with a value in each column, so a
  // column the save skips is noticed.
  for (const Case& c : cases) add(CtrlTextBox, QString::fromLatin1(c.field));
  exec(QStringLiteral("Insert Into T_Xfer (ID, Qty, Amount, Birthday, IsOK, Code) Values "
                      "(1, 4, 2.5, '2001-01-01 00:00:00', 1, 'X')"));
  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = record();
  for (const Case& c : cases) {
    const QVariant v = back->Value(QString::fromLatin1(c.field));
    // Null is told apart first, so that it cannot be mistaken for the empty text expected for
    // Code.
    EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : vb::CStr(v), QString::fromLatin1(c.check))
        << c.field;
  }
}

// GroupID accepts only the texts of its entries, whereas Education also accepts a typed number
// that is not in its list. Both store a number, so any other text has to stop the save.
TEST_F(SerialAdoRsTest, CombosOnNumberColumnsSaveANumberOrRefuse) {
  buildPanel();
  // None of 99, 42 and 77 belongs to an entry, so they reveal whether a column was written.
  exec(QStringLiteral("Insert Into T_Xfer (ID, GroupID, Education, DeptID) Values (1, 99, 42, 77)"));
  group->cmbBox->setCurrentIndex(0);
  RecordsetPtr rs = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, true));
  EXPECT_EQ(group->cmbBox->currentIndex(), 0);  // no entry carries 99: left as it was

  // Takes a new recordset for each attempt and calls Update() only after success, so values set
  // before a refusal are dropped with the recordset.
  auto save = [&] {
    RecordsetPtr w = record();
    const bool ok = SerialAdoRs(panel.get(), w, false);
    if (ok) {
      EXPECT_TRUE(w->Update());
    }
    return ok;
  };
  ModalDriver modal;

  // A text that names no entry of a coded list, or a text that is no number in a plain list
  // on a number column: the user is told and nothing is saved.
  group->cmbBox->setCurrentIndex(-1);
  group->SetText(QStringLiteral("三组"));
  modal.answer(QStringLiteral("GroupID：“三组”不在列表中，请从列表中选择！"), vbOK);
  EXPECT_FALSE(save());
  // Makes the group valid again, so the next refusal can only come from the education field.
  group->SetText(QStringLiteral("二组"));  // typed as an entry reads: that entry's number
  education->cmbBox->setCurrentIndex(-1);
  education->SetText(QStringLiteral("博士"));
  modal.answer(QStringLiteral("Education：“博士”不是有效的数字，请重新输入！"), vbOK);
  EXPECT_FALSE(save());
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[1].icon, vbExclamation);
  // The group was valid in the second attempt, yet its 99 remains: one refused field keeps the
  // whole record from being stored.
  EXPECT_EQ(record()->Value("GroupID").toInt(), 99);
  EXPECT_EQ(record()->Value("Education").toInt(), 42);

  // A number typed into a plain list is saved as typed; an entry's text saves its number.
  education->SetText(QStringLiteral("6"));
  ASSERT_TRUE(save());
  // The group box still holds the typed 二组, which is resolved to that entry's number 7.
  EXPECT_EQ(record()->Value("GroupID").toInt(), 7);
  EXPECT_EQ(record()->Value("Education").toInt(), 6);
  education->SetText(QStringLiteral("硕士"));
  ASSERT_TRUE(save());
  EXPECT_EQ(record()->Value("Education").toInt(), 4);

  // Emptied lists save 0. A tree drop-down with nothing chosen keeps the stored group: its
  // list is only loaded on first focus, so no choice does not mean "no group".
  group->cmbBox->setCurrentIndex(-1);
  group->SetText(QString());
  education->cmbBox->setCurrentIndex(-1);
  education->SetText(QString());
  // Index 0 means no node is chosen; the stored 77 must stay, unlike the two emptied combos, which
  // write 0.
  dept->cmbTree->SetSelectedIndex(0);
  ASSERT_TRUE(save());
  EXPECT_EQ(record()->Value("GroupID").toInt(), 0);
  EXPECT_EQ(record()->Value("Education").toInt(), 0);
  EXPECT_EQ(record()->Value("DeptID").toInt(), 77);
  // Still the two refusals from above; none of the later saves showed a message.
  EXPECT_EQ(modal.shown().size(), 2u);
}

// On load, a control without a column is cleared to its empty state, except the combo, which keeps
// its choice. Skipped codes keep the panel's own text even though the record holds "rec".
TEST_F(SerialAdoRsTest, FieldsWithoutColumnAndSkippedCodes) {
  ControlItem* text = add(CtrlTextBox, "NoSuch1");
  ControlItem* date = add(CtrlDTPicker, "NoSuch2", 1);
  ControlItem* check = add(CtrlCheckBox, "NoSuch3");
  ControlItem* combo = add(CtrlComboBox, "NoSuch4");
  // Written in lower case while the column is ObjName, so the skip has to ignore case.
  ControlItem* objName = add(CtrlTextBox, "objname");
  ControlItem* pwdex = add(CtrlTextBox, "PwdEx");
  ControlItem* objCode = add(CtrlTextBox, "ObjCode");
  text->SetText(QStringLiteral("old"));
  date->dtp->SetValue(QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
  SetVbCheckValue(check->chkBox, 1);
  combo->cmbBox->addItem(QStringLiteral("甲"), 1);
  combo->cmbBox->setCurrentIndex(0);
  objName->SetText(QStringLiteral("panel"));
  pwdex->SetText(QStringLiteral("panel"));
  objCode->SetText(QStringLiteral("panel"));
  exec(QStringLiteral("Insert Into T_Xfer (ID, ObjName, PwdEx) Values (1, 'rec', 'rec')"));

  RecordsetPtr rs = record();
  ModalDriver modal;  // no message may be shown
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, true));
  EXPECT_EQ(text->Text(), QString());
  EXPECT_EQ(date->dtp->Value().date(), QDate(1901, 1, 1));
  EXPECT_EQ(VbCheckValue(check->chkBox), 0);
  EXPECT_EQ(combo->cmbBox->currentIndex(), 0);
  EXPECT_EQ(objName->Text(), QStringLiteral("panel"));
  EXPECT_EQ(pwdex->Text(), QStringLiteral("panel"));
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(errors.empty());
}

// LZDate has no column in T_Xfer, so whether it is enabled depends on ZZState alone: 离职 enables
// it, 在职 disables it. The second load uses the same panel and so checks that the state is also
// taken back.
TEST_F(SerialAdoRsTest, LeavingStateEnablesTheLeavingDate) {
  add(CtrlTextBox, "ZZState");
  ControlItem* leave = add(CtrlTextBox, "LZDate");
  exec(QStringLiteral("Insert Into T_Xfer (ID, ZZState) Values (1, '离职')"));
  ASSERT_TRUE(SerialAdoRs(panel.get(), record(), true));
  EXPECT_TRUE(leave->Enabled());
  exec(QStringLiteral("Update T_Xfer Set ZZState='在职' Where ID=1"));
  ASSERT_TRUE(SerialAdoRs(panel.get(), record(), true));
  EXPECT_FALSE(leave->Enabled());
}

// Fields are handled in the order they were added, and the first failure ends the transfer.
// Controls before it keep their new values, so a failed load leaves the panel partly filled.
TEST_F(SerialAdoRsTest, ValueTheFieldCannotTakeWarnsLogsAndStops) {
  exec(QStringLiteral("Create Table T_Bad (ID INT PRIMARY KEY, Code VARCHAR(20), Sure VARCHAR(20), "
                      "After VARCHAR(20))"));
  exec(QStringLiteral("Insert Into T_Bad Values (1, 'C1', 'abc', 'A1')"));
  ControlItem* c = add(CtrlTextBox, "Code");
  // A check box on a text column: "abc" cannot be turned into a check state, which triggers the
  // warning.
  add(CtrlCheckBox, "Sure");
  ControlItem* after = add(CtrlTextBox, "After");
  after->SetText(QStringLiteral("x"));
  ModalDriver modal;
  modal.answer(QStringLiteral("字段【Sure】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"),
               vbOK);
  EXPECT_FALSE(SerialAdoRs(panel.get(), open(QStringLiteral("Select * From T_Bad")), true));
  EXPECT_EQ(c->Text(), QStringLiteral("C1"));  // done before the failing field
  EXPECT_EQ(after->Text(), QStringLiteral("x"));  // not reached
  // One log entry for the one failure, with the field and value in its context so that the bad
  // data can be found.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlControl"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SerialAdoRs"));
  EXPECT_EQ(errors[0].context, QStringLiteral("sField=Sure sValue=abc"));
}

// A stored date the picker cannot show is reported, not moved to the picker's first day (which
// a save would then write over the record).
TEST_F(SerialAdoRsTest, DateOutsideThePickerRangeWarnsAndStops) {
  exec(QStringLiteral("Insert Into T_Xfer (ID, Code, Birthday) Values (1, 'E001', '1700-05-06 00:00:00')"));
  ControlItem* day = add(CtrlDTPicker, "Birthday", 1);
  // A valid date set beforehand, to show that the refused one does not replace it.
  day->SetValue(QStringLiteral("2001-02-03"));
  ModalDriver modal;
  modal.answer(QStringLiteral("字段【Birthday】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"),
               vbOK);
  EXPECT_FALSE(SerialAdoRs(panel.get(), record(), true));
  EXPECT_EQ(day->Text(), QStringLiteral("2001-02-03"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].context, QStringLiteral("sField=Birthday sValue=1700-05-06"));
  // Called directly, the control throws; within a transfer the same refusal ends as a message, a
  // log entry and the result false.
  EXPECT_THROW(day->SetValue(QStringLiteral("1700-05-06")), VbError);

  // Through Text the same: refused, and a text that is no date changes nothing. A save then
  // writes the picker's own date, not the picker's first day.
  EXPECT_THROW(day->SetText(QStringLiteral("1700-05-06")), VbError);
  // Unlike a date out of range, a text that is no date is ignored without an exception, and
  // 2001-02-03 stays.
  day->SetText(QStringLiteral("abc"));
  EXPECT_EQ(day->Text(), QStringLiteral("2001-02-03"));
  RecordsetPtr w = record();
  ASSERT_TRUE(SerialAdoRs(panel.get(), w, false));
  ASSERT_TRUE(w->Update());
  EXPECT_EQ(record()->Value("Birthday").toDateTime().date(), QDate(2001, 2, 3));
}

// Without a current record, a recordset or a panel, the transfer returns false in either direction
// and leaves the control as it was.
TEST_F(SerialAdoRsTest, NoCurrentRecordOrNoPanel) {
  ControlItem* c = add(CtrlTextBox, "Code");
  c->SetText(QStringLiteral("keep"));
  RecordsetPtr empty = open(QStringLiteral("Select * From T_Xfer Where ID=-1"));
  EXPECT_FALSE(SerialAdoRs(panel.get(), empty, true));
  EXPECT_FALSE(SerialAdoRs(panel.get(), empty, false));
  EXPECT_EQ(c->Text(), QStringLiteral("keep"));
  EXPECT_FALSE(SerialAdoRs(nullptr, empty, true));
  EXPECT_FALSE(SerialAdoRs(panel.get(), nullptr, true));
}

// Some fields carry a second value: YHTypeVal travels in the tag of the YHType combo, and ZJType
// receives the number of the entry chosen in ZJMethod. InCK falls back to a default when the
// record has none.
TEST_F(SerialAdoRsTest, SideValuesAndDefaultWarehouse) {
  exec(QStringLiteral("Create Table T_Side (ID INT PRIMARY KEY, YHType VARCHAR(20), YHTypeVal INT, "
                      "ZJMethod VARCHAR(20), ZJType INT, InCK VARCHAR(20))"));
  // ZJType is 0 although 年限平均法 has the number 2 in the list. The load goes by the text and selects
  // index 1, and the save then writes 2 over the 0.
  exec(QStringLiteral("Insert Into T_Side Values (1, '金卡', 12, '年限平均法', 0, '')"));
  ControlItem* yh = add(CtrlComboBox, "YHType");
  ControlItem* zj = add(CtrlComboBox, "ZJMethod");
  zj->cmbBox->addItem(QStringLiteral("工作量法"), 1);
  zj->cmbBox->addItem(QStringLiteral("年限平均法"), 2);
  zj->IsLoadList = true;
  ControlItem* ck = add(CtrlComboBox, "InCK");
  gSet.DftCK = QStringLiteral("总库");
  const auto side = [this] { return open(QStringLiteral("Select * From T_Side Where ID=1")); };

  ASSERT_TRUE(SerialAdoRs(panel.get(), side(), true));
  EXPECT_EQ(ControlTag(yh->cmbBox), QStringLiteral("12"));
  EXPECT_EQ(zj->cmbBox->currentIndex(), 1);     // matched by its text
  EXPECT_EQ(ck->Text(), QStringLiteral("总库"));  // no warehouse stored: the user's default

  // Changes only the tag and not the visible text, so the 15 read back below must have come from
  // the tag.
  SetControlTag(yh->cmbBox, QStringLiteral("15"));
  RecordsetPtr rs = side();
  ASSERT_TRUE(SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = side();
  EXPECT_EQ(back->Value("YHTypeVal").toInt(), 15);
  EXPECT_EQ(back->Value("ZJMethod").toString(), QStringLiteral("年限平均法"));
  EXPECT_EQ(back->Value("ZJType").toInt(), 2);
  // The default shown by the load is a normal value for the save, so the empty column now holds
  // it.
  EXPECT_EQ(back->Value("InCK").toString(), QStringLiteral("总库"));

  // A stored warehouse takes precedence; the default is still set to 总库 at this point.
  exec(QStringLiteral("Update T_Side Set InCK='分库' Where ID=1"));
  ASSERT_TRUE(SerialAdoRs(panel.get(), side(), true));
  EXPECT_EQ(ck->Text(), QStringLiteral("分库"));
}

// The class of a column's ADO type decides how a text is written to it. The loops expect 1, 2 or 3
// for the listed codes and 0 for those in the last list, which are handled as text.
TEST(FieldTypeClass, AdoTypesAndBooleanTexts) {
  for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131})
    EXPECT_EQ(adotypes::GetFieldTypeClass(t), 1) << t;
  for (int t : {7, 133, 134, 135}) EXPECT_EQ(adotypes::GetFieldTypeClass(t), 2) << t;
  EXPECT_EQ(adotypes::GetFieldTypeClass(11), 3);
  for (int t : {8, 130, 200, 202, 203, 205, 72}) EXPECT_EQ(adotypes::GetFieldTypeClass(t), 0) << t;

  // Numbers other than zero count as true, so "-1" and "2" do. "abc" simply gives false here,
  // whereas loading it into a check box is refused, as ValueTheFieldCannotTakeWarnsLogsAndStops
  // shows.
  const std::pair<const char*, bool> texts[] = {{"", false},     {"1", true},  {"-1", true},
                                                {"True", true},  {"0", false}, {"False", false},
                                                {"abc", false},  {"2", true}};
  for (const auto& [text, want] : texts)
    EXPECT_EQ(fieldxfer::StrToBool(QString::fromUtf8(text)), want) << text;
}

}  // namespace
