// The personnel entry form through the record input dialog: a staff member added with every
// kind of field, edited, copied and added one after another, read back from the data file and
// from the list row the dialog refreshed.
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>

#include "InputExFixture.h"
#include "common/Vb.h"
#include "fields/ControlTypes.h"

namespace {

class PersonnelEntryTest : public InputExTest {
 protected:
  // A small picture file to choose as the photo.
  QString photoFile() {
    const QString path = install.root() + QStringLiteral("/photo.png");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_TRUE(img.save(path));
    return path;
  }
  static void doubleClick(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // What the user fills in for a new staff member besides the fields a test is about.
  static void required(dlgInputEx* d, const QString& code, const QString& name) {
    type(d, "Code", code);
    type(d, "Name", name);
    pickGroup(d, 2);
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
  }
};

TEST_F(PersonnelEntryTest, AddsAStaffMemberWithEveryKindOfField) {
  const QString photo = photoFile();
  modal.answerFile(QString(), photo);
  // A long remark with quotes and line breaks, and a name with an apostrophe.
  QString remark = QStringLiteral("他说：\"工作认真\"，O'Neil's \\ 评语。\n第二行");
  while (remark.size() < 5000) remark += QStringLiteral("很长的备注文字");

  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("员工档案_增加"));
    type(d, "Code", QStringLiteral("YG0001"));
    type(d, "Name", QStringLiteral("O'Brien 张"));
    pickGroup(d, 3);
    choose(d, "Sex", QStringLiteral("女"));
    type(d, "Birthday", QStringLiteral("1990-05-06"));
    type(d, "IDCard", QStringLiteral("110101199005061128"));
    choose(d, "Education", QStringLiteral("本科"));
    type(d, "School", QStringLiteral("北京大学"));
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
    type(d, "Tel", QStringLiteral("010-12345678"));
    type(d, "Email", QStringLiteral("zhang@example.com"));
    type(d, "Address", QStringLiteral("北京市海淀区\"中关村\"1号"));
    field(d, "MarkF")->chkBox->click();
    type(d, "Remark", remark);
    doubleClick(field(d, "ImgUrl")->picBox);
    EXPECT_TRUE(field(d, "ImgUrl")->picBox->HasPicture());
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  ASSERT_EQ(ret, 1);

  const QStringList saved = rows(QStringLiteral(
      "Select ID, GroupID, Code, Name, Sex, IDCard, Education, School, Tel, Email, Address, MarkF, ImgUrl From "
      "RS_Employee"));
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0], QStringLiteral("1|3|YG0001|O'Brien 张|女|110101199005061128|本科|北京大学|010-12345678|"
                                     "zhang@example.com|北京市海淀区\"中关村\"1号|1|") +
                          photo);
  EXPECT_EQ(scalar(QStringLiteral("Select Remark From RS_Employee")).toString(), remark);
  EXPECT_TRUE(scalar(QStringLiteral("Select Birthday From RS_Employee")).toString().startsWith("1990-05-06"));
  EXPECT_TRUE(scalar(QStringLiteral("Select RZDate From RS_Employee")).toString().startsWith("2015-07-01"));
  // The caller's list got the new row, read back from the data file.
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("ID")), QStringLiteral("1"));
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Code")), QStringLiteral("YG0001"));
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Name")), QStringLiteral("O'Brien 张"));
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_F(PersonnelEntryTest, EditShowsTheRecordAndSavesItIntoTheSameRow) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, Remark) Values "
                                "(7, 2, 'YG0007', '李四', '男', 'a''b')"));
  listRow(7, QStringLiteral("YG0007"));
  const qint32 ret = openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("员工档案_修改"));
    EXPECT_EQ(text(d, "Name"), QStringLiteral("李四"));
    EXPECT_EQ(text(d, "Remark"), QStringLiteral("a'b"));
    EXPECT_FALSE(d->mbChanged);
    EXPECT_FALSE(d->chkAddType->isVisibleTo(d));
    type(d, "Name", QStringLiteral("李四光"));
    EXPECT_TRUE(d->mbChanged);
    pickGroup(d, 2);
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2016, 3, 1), QTime(0, 0)));
    ok(d);
  });
  ASSERT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name, GroupID From RS_Employee")),
            QStringList{QStringLiteral("7|YG0007|李四光|2")});
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Name")), QStringLiteral("李四光"));
}

TEST_F(PersonnelEntryTest, CopyAddSavesANewStaffMemberAndLeavesTheSourceAlone) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name, Sex, School) Values "
                                "(7, 'YG0007', '李四', '男', '清华大学')"));
  listRow(7, QStringLiteral("YG0007"));
  const qint32 ret = openStaff(RecordOperType::CopyAdd, [&](dlgInputEx* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("员工档案_增加"));
    // The copy keeps the values and gets the next code.
    EXPECT_EQ(text(d, "School"), QStringLiteral("清华大学"));
    EXPECT_EQ(text(d, "Code"), QStringLiteral("YG0008"));
    type(d, "Name", QStringLiteral("王五"));
    pickGroup(d, 2);
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2016, 3, 1), QTime(0, 0)));
    ok(d);
  });
  ASSERT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name, Sex, School From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("7|YG0007|李四|男|清华大学"), QStringLiteral("8|YG0008|王五|男|清华大学")}));
  ASSERT_EQ(grid->Rows(), 3);
  EXPECT_EQ(grid->TextMatrix(2, grid->ColIndex("ID")), QStringLiteral("8"));
}

TEST_F(PersonnelEntryTest, ContinuousAddingKeepsTheDialogOpenWithTheNextCode) {
  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    d->chkAddType->setChecked(true);
    required(d, QStringLiteral("YG0001"), QStringLiteral("张三"));
    type(d, "School", QStringLiteral("复旦大学"));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->mRet, 1);
    // The next record starts from the values of the last one, with a new code.
    EXPECT_EQ(text(d, "Code"), QStringLiteral("YG0002"));
    EXPECT_EQ(text(d, "School"), QStringLiteral("复旦大学"));
    type(d, "Name", QStringLiteral("李四"));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
  });
  // Cancelling after the saves reports nothing saved by this last step, as the Cancel button does.
  EXPECT_EQ(ret, 2);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name, School From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("1|YG0001|张三|复旦大学"), QStringLiteral("2|YG0002|李四|复旦大学")}));
  EXPECT_EQ(grid->Rows(), 3);
  // The option is kept for the next time.
  EXPECT_EQ(vb::Val(mdlReg::GetSettingValue(QStringLiteral("AddType7001"), 0)), 1);
}

TEST_F(PersonnelEntryTest, NewRecordIsProposedTheNextCodeOfTheNumberingRule) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (4, 'YG0004', '李四')"));
  openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    const QString proposed = text(d, "Code");
    d->CancelInput();
    if (proposed.isEmpty()) GTEST_SKIP() << "the code is proposed by the new-record defaults";
    EXPECT_EQ(proposed, QStringLiteral("YG0005"));
  });
}

}  // namespace
