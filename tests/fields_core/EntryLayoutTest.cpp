// The entry layout: the shipped personnel form, the twips raster, the side buttons and locks,
// and a layout that goes on past fields it cannot place.
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FieldsCoreSupport.h"
#include "fields/mdlFieldLayout.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "support/ModalDriver.h"

namespace {

struct F {
  int row, col;
  QString code, title;
  QString style = QStringLiteral("0");  // text, so that a bad value can be written
  int rowCount = 1, colCount = 1, hasButton = 0, notNull = 0, isLocked = 0, cmbStyle = 0,
      dataType = 0, dataFormat = 0;
};

class EntryLayoutTest : public FieldsCoreTest {
 protected:
  // A layout source as the hosts' query gives it: the metrics repeated on every field row.
  RecordsetPtr source(const std::vector<F>& fields, int lbl = 1000, int colWidth = 2500,
                      int spaceCol = 100, int rowHeight = 300, int spaceRow = 60) {
    exec(*gSys.DB, QStringLiteral("Drop Table If Exists T_Layout"));
    exec(*gSys.DB, QStringLiteral(
        "Create Table T_Layout (Seq INT, lblWidth INT, ColWidth INT, SpaceColWidth INT, "
        "RowHeight INT, SpaceRowHeight INT, Code VARCHAR(50), Title VARCHAR(50), Style VARCHAR(20), "
        "Row INT, Col INT, RowCount INT, ColCount INT, HasButton INT, \"NotNull\" INT, IsLocked INT, "
        "CmbStyle INT, DataType INT, DataFormat INT)"));
    int seq = 0;
    for (const F& f : fields)
      exec(*gSys.DB,
           QStringLiteral("Insert Into T_Layout Values (%1, %2, %3, %4, %5, %6, '%7', '%8', '%9', ")
                   .arg(++seq).arg(lbl).arg(colWidth).arg(spaceCol).arg(rowHeight).arg(spaceRow)
                   .arg(f.code, f.title, f.style) +
               QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                   .arg(f.row).arg(f.col).arg(f.rowCount).arg(f.colCount).arg(f.hasButton)
                   .arg(f.notNull).arg(f.isLocked).arg(f.cmbStyle).arg(f.dataType)
                   .arg(f.dataFormat));
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Layout Order By Seq"));
    EXPECT_TRUE(rs);
    return rs;
  }
  void layout(const std::vector<F>& fields, int lbl = 1000, int colWidth = 2500, int spaceCol = 100,
              int rowHeight = 300, int spaceRow = 60) {
    RecordsetPtr rs = source(fields, lbl, colWidth, spaceCol, rowHeight, spaceRow);
    mdlControl::InitControls(&panel, rs);
  }
  QRect tw(const QString& name) const {
    QWidget* w = child(name);
    EXPECT_TRUE(w) << name.toStdString();
    return TwipsGeometry(w);
  }
};

TEST_F(EntryLayoutTest, ShippedPersonnelFormBuildsEveryField) {
  // The rows as the record window reads them: the columns the layout reads, and no others.
  RecordsetPtr rs = mdlControl::OpenLayoutRows(*gDbSys, 7001);
  ASSERT_TRUE(rs) << gDbSys->LastError().toStdString();
  EXPECT_FALSE(rs->HasField(QStringLiteral("StrNavIndex")));
  ASSERT_EQ(rs->RecordCount(), 29);  // with the department of the group tree (GroupID)
  mdlControl::InitControls(&panel, rs);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(panel.RowHeight, 330);
  EXPECT_EQ(panel.rows, 15);  // twelve one-row raster rows and the three-row remark

  // label 1000, input 2200, gap 100: pitch 3300; the first row at 120 + 60, then 330 + 60 down.
  EXPECT_EQ(tw("lblCode"), QRect(120, 230, 1000, 330));
  EXPECT_EQ(tw("Code"), QRect(1020, 180, 2300, 330));
  EXPECT_EQ(tw("Name").topLeft(), QPoint(4320, 180));
  EXPECT_EQ(tw("picImgUrl"), QRect(7620, 180, 2300, 1650));
  EXPECT_EQ(tw("IDCard").width(), 5600);
  EXPECT_EQ(tw("Address").width(), 8900);
  EXPECT_EQ(tw("Sex").topLeft(), QPoint(1020, 570));
  EXPECT_EQ(tw("Politics").topLeft(), QPoint(7620, 180 + 5 * 390));  // below the photo
  EXPECT_EQ(tw("txtRemark"), QRect(1020, 180 + 12 * 390, 8900, 990));

  // Required fields carry a "*"; every control is named and has its item or label.
  EXPECT_EQ(child<QLabel>(QStringLiteral("lblCode"))->text(), QStringLiteral("编号*"));
  ControlItem* sex = panel.GetItem(QStringLiteral("sex"));
  ASSERT_TRUE(sex);
  EXPECT_EQ(sex->ControlType, CtrlComboBox);
  EXPECT_EQ(sex->CmbStyle, 1);
  EXPECT_TRUE(qobject_cast<FieldComboBox*>(sex->mCtrl.data()));
  ControlItem* birthday = panel.GetItem(QStringLiteral("Birthday"));
  EXPECT_EQ(birthday->ControlType, CtrlTextBox);
  EXPECT_EQ(birthday->ControlTypeEx, 2);
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdBirthday"))->text(), QStringLiteral("X"));
  EXPECT_EQ(panel.GetItem(QStringLiteral("RZDate"))->ControlType, CtrlDTPicker);
  EXPECT_EQ(panel.GetItem(QStringLiteral("ImgUrl"))->ControlType, CtrlPictureBox);
  EXPECT_EQ(panel.GetItem(QStringLiteral("MarkF"))->ControlType, CtrlCheckBox);
  EXPECT_FALSE(panel.GetLableItem(QStringLiteral("MarkF")));
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdEmpMan"))->text(), QStringLiteral("..."));
  ControlItem* remark = panel.GetItem(QStringLiteral("Remark"));
  ASSERT_TRUE(remark);
  EXPECT_EQ(remark->mCtrl.data(), remarks[0]);
  EXPECT_EQ(remark->key, QStringLiteral("Remark"));
  EXPECT_EQ(panel.RemarkCount(), 1);
  ControlItem* age = panel.GetItem(QStringLiteral("Age"));
  EXPECT_FALSE(age->txtBox->isEnabled());
  EXPECT_TRUE(age->txtBox->isReadOnly());
  EXPECT_EQ(BackColor(age->txtBox), SysColorButtonFace());
  // 29 fields, one of them a remark label-less check box; the "X" and "..." buttons are items too.
  EXPECT_EQ(panel.Count(), 31);
  EXPECT_EQ(panel.LabelItems().size(), 28);
  for (ControlItem* it : panel.Items()) EXPECT_FALSE(it->mCtrl->objectName().isEmpty());

  // The lookup lists the form's combos load on first focus are shipped with the data file.
  QComboBox cmb;
  mdlSystem::LoadCmbList(&cmb, QStringLiteral("Sex"), true);
  ASSERT_EQ(cmb.count(), 2);
  EXPECT_EQ(cmb.itemText(0), QStringLiteral("男"));
  for (const char* code : {"Education", "Nation", "Marriage", "Politics", "HeadShip", "ZZState", "GWType"}) {
    mdlSystem::LoadCmbList(&cmb, QString::fromLatin1(code), true);
    EXPECT_GT(cmb.count(), 2) << code;
  }
}

// A configuration file from before one of the columns the layout reads was added still lays
// its form out, with what the column would have given left at its default.
TEST_F(EntryLayoutTest, AConfigurationLackingALayoutColumnStillLaysItsFormOut) {
  exec(*gDbSys, QStringLiteral("Alter Table DBTblField Drop Column CmbStyle"));
  RecordsetPtr rs = mdlControl::OpenLayoutRows(*gDbSys, 7001);
  ASSERT_TRUE(rs) << gDbSys->LastError().toStdString();
  ASSERT_EQ(rs->RecordCount(), 29);
  mdlControl::InitControls(&panel, rs);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
  EXPECT_EQ(panel.Count(), 31);
  ControlItem* sex = panel.GetItem(QStringLiteral("sex"));
  ASSERT_TRUE(sex);
  EXPECT_EQ(sex->ControlType, CtrlComboBox);
  EXPECT_EQ(sex->CmbStyle, 0);
}

TEST_F(EntryLayoutTest, RasterPositionsFollowColumnsAndRows) {
  // P = 1000 + 2501 + 100 = 3601, odd, so half pitches round half to even.
  layout({{1, 2, "A", "甲"}, {1, 4, "B", "乙"}, {2, 3, "C", "丙"}, {2, 6, "D", "丁"},
          {3, 2, "E", "戊", "0", 1, 2, 1}, {5, 1, "G", "己"}, {12, 0, "H", "庚"}},
         1000, 2501, 100, 300, 60);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(tw("lblA"), QRect(120, 230, 1000, 300));
  EXPECT_EQ(tw("A"), QRect(1020, 180, 2601, 300));
  EXPECT_EQ(tw("lblB").left(), 3721);
  EXPECT_EQ(tw("lblC").topLeft(), QPoint(1920, 540 + 50));  // 0.5 * 3601 + 120 = 1920.5
  EXPECT_EQ(tw("lblD").left(), 7322);
  EXPECT_EQ(tw("E").width(), 6202);
  EXPECT_EQ(tw("cmdE"), QRect(1020 + 6202, 900, 350, 300));
  // Rows 3, 5, 12 follow each other without gaps; Col 1 lies half a pitch left of the origin.
  EXPECT_EQ(tw("lblG"), QRect(-1680, 1260 + 50, 1000, 300));
  EXPECT_EQ(tw("lblH"), QRect(120 - 3601, 1620 + 50, 1000, 300));
  EXPECT_EQ(panel.rows, 5);
}

TEST_F(EntryLayoutTest, FirstRowZeroStartsAtTheOrigin) {
  layout({{0, 2, "A", "甲"}, {1, 2, "B", "乙"}});
  EXPECT_EQ(tw("A").top(), 120);
  EXPECT_EQ(tw("B").top(), 120 + 300 + 60);
  EXPECT_EQ(panel.rows, 1);  // row 0 counts nothing
}

TEST_F(EntryLayoutTest, NextRowStartsBelowTheTallestFieldButBesideAPicture) {
  // A three-row remark first in its row, a one-row field last: the next row starts below the
  // remark, so nothing overlaps it.
  layout({{1, 2, "Remark", "备注", "0", 3, 1}, {1, 4, "B", "乙"}, {2, 2, "C", "丙"},
          {3, 2, "D", "丁"}, {3, 4, "Photo", "照片", "5", 4, 1}, {4, 2, "E", "戊"}});
  EXPECT_EQ(tw("txtRemark").height(), 900);
  EXPECT_EQ(tw("C").top(), 180 + 900 + 60);
  EXPECT_EQ(tw("D").top(), 1140 + 360);
  // A picture stands beside the following rows: only one row height is added after it.
  EXPECT_EQ(tw("E").top(), 1500 + 360);
  EXPECT_EQ(tw("picPhoto").height(), 1200);
  EXPECT_EQ(panel.rows, 3 + 1 + 1 + 1);
}

// The frame is sized from rows: it counts the tallest field of each raster row, as the rows are
// placed, so a tall field after a short one is not cut off at the bottom.
TEST_F(EntryLayoutTest, RowsCountTheRasterRowsTheLayoutTakes) {
  layout({{1, 2, "A", "甲"}, {1, 4, "Remark", "备注", "0", 3, 1}, {2, 2, "B", "乙"}});
  EXPECT_EQ(tw("B").top(), 180 + 900 + 60);
  EXPECT_EQ(panel.rows, 3 + 1);
}

TEST_F(EntryLayoutTest, StylesMakeTheirControlsButtonsAndLocks) {
  layout({{1, 2, "IsOk", "有效", "3", 1, 1, 0, 1},
          {1, 4, "Pwd", "密码"},
          {2, 2, "PWD2", "密码2", "1"},
          {2, 4, "Note", "说明", "8"},
          {5, 2, "Memo", "说明", "8", 2, 2},
          {6, 2, "Rich", "富文本", "7", 2, 1},
          {7, 2, "D1", "日期", "2", 1, 1, 1, 0, 1},
          {7, 4, "D2", "日期2", "2", 1, 1, 1, 1, 1},
          {8, 2, "FilePath", "文件", "0", 1, 1, 1},
          {8, 4, "Num", "数量", "0", 1, 1, 2},
          {9, 2, "Tree", "部门树", "11"},
          {9, 4, "Kind", "类别", "1", 1, 1, 0, 0, 1},
          {10, 2, "Odd", "未知", "4"}});
  EXPECT_TRUE(errors.empty());
  // Check box: no label, the caption (with "*" when required) on the box at the control column.
  EXPECT_FALSE(child(QStringLiteral("lblIsOk")));
  auto* chk = child<QCheckBox>(QStringLiteral("IsOk"));
  ASSERT_TRUE(chk);
  EXPECT_EQ(chk->text(), QStringLiteral("有效*"));
  EXPECT_EQ(TwipsGeometry(chk).left(), 1020);
  // Password masking by code, for text boxes only.
  EXPECT_EQ(child<QLineEdit>(QStringLiteral("Pwd"))->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(child<QComboBox>(QStringLiteral("PWD2")));
  // Remark labels: blue, named by row and column, as wide as label and field.
  auto* note = child<QLabel>(QStringLiteral("lblrem_ark24"));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(TwipsGeometry(child(QStringLiteral("lblrem_ark52"))), QRect(120, 900 + 50, 7200, 600));
  EXPECT_FALSE(panel.GetItem(QStringLiteral("rem_ark52")));
  // Rich text is a text box, multi-line over several rows.
  EXPECT_EQ(panel.GetItem(QStringLiteral("Rich"))->mCtrl.data(), remarks[0]);
  // Optional date: a text box with the clear button; required: a picker with "...".
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdD1"))->text(), QStringLiteral("X"));
  EXPECT_EQ(TwipsGeometry(child(QStringLiteral("cmdD1"))).width(), 250);
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdD2"))->text(), QStringLiteral("..."));
  EXPECT_TRUE(child<DTPicker>(QStringLiteral("D2"))->isEnabled());  // IsLocked ignored
  // A file path gets "..." and "查看".
  const QRect fp = tw("FilePath");
  EXPECT_EQ(tw("cmdFilePath"), QRect(fp.right() + 1, fp.top(), 350, 300));
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdFilePathopen"))->text(), QStringLiteral("查看"));
  EXPECT_EQ(tw("cmdFilePathopen").left(), fp.right() + 1 + 350);
  EXPECT_TRUE(child<UpDownBox>(QStringLiteral("updNum")));
  EXPECT_TRUE(child<ImageCombo>(QStringLiteral("cmbTree")));
  // A locked list stays enabled with the button-face colour.
  auto* kind = child<QComboBox>(QStringLiteral("Kind"));
  EXPECT_TRUE(kind->isEnabled());
  EXPECT_TRUE(ControlLocked(kind));
  EXPECT_EQ(BackColor(kind), SysColorButtonFace());
  // Style 4 makes a label and no control.
  EXPECT_TRUE(child(QStringLiteral("lblOdd")));
  EXPECT_FALSE(panel.GetItem(QStringLiteral("Odd")));
}

TEST_F(EntryLayoutTest, BadFieldsAreReportedAndTheRestIsLaidOut) {
  ModalDriver modal;
  modal
      .answer(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计"), vbOK,
              ModalDriver::Contains)
      .reusable();
  layout({{1, 2, "A", "甲"},
          {2, 2, "Bad", "坏", ""},
          {3, 2, "A", "重复", "0", 1, 1, 0, 0, 1},
          {4, 2, "Wrong", "坏2", "x1"},
          {5, 2, "C", "丙"}});
  // The unreadable styles are logged by the layout, the duplicate label and text box by the
  // panel (with a warning each); the fields after them stand.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("InitControls"));
  EXPECT_EQ(errors[0].context, QStringLiteral("Bad"));
  EXPECT_EQ(errors[1].procedure, QStringLiteral("AddCtrl"));
  EXPECT_EQ(errors[1].context, QStringLiteral("A"));
  EXPECT_EQ(errors[2].procedure, QStringLiteral("AddCtrl"));
  EXPECT_EQ(errors[3].context, QStringLiteral("Wrong"));
  EXPECT_TRUE(panel.GetItem(QStringLiteral("C")));
  EXPECT_EQ(panel.Count(), 2);
  EXPECT_EQ(modal.shown().size(), 2u);
  EXPECT_TRUE(child<QLineEdit>(QStringLiteral("A"))->isEnabled());  // the lock was not applied to it
}

TEST_F(EntryLayoutTest, WholeNumbersBeyond32BitsAreRefusedAsTheirTextIs) {
  source({{1, 2, "A", "甲"}, {2, 2, "B", "乙"}, {3, 2, "C", "丙"}});
  exec(*gSys.DB, QStringLiteral("Update T_Layout Set Row=4294967298 Where Code='A'"));
  exec(*gSys.DB, QStringLiteral("Update T_Layout Set HasButton=5000000000 Where Code='B'"));
  mdlControl::InitControls(&panel, gSys.DB->OpenRs(QStringLiteral("Select * From T_Layout Order By Seq")));
  // Neither is cut to 32 bits and laid out: each field is reported and left out.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].context, QStringLiteral("A"));
  EXPECT_EQ(errors[1].context, QStringLiteral("B"));
  EXPECT_FALSE(panel.GetItem(QStringLiteral("A")));
  EXPECT_FALSE(panel.GetItem(QStringLiteral("B")));
  EXPECT_TRUE(panel.GetItem(QStringLiteral("C")));
}

TEST_F(EntryLayoutTest, AnEmptySourceIsLoggedOnce) {
  layout({});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlControl"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("InitControls"));
  EXPECT_EQ(panel.Count(), 0);
}

TEST_F(EntryLayoutTest, MoreRemarksThanHostBoxesGetBoxesOfTheirOwn) {
  layout({{1, 2, "R1", "一", "0", 2}, {2, 2, "R2", "二", "0", 2}, {3, 2, "R3", "三", "0", 2},
          {4, 2, "R4", "四", "0", 2}});
  EXPECT_EQ(panel.RemarkCount(), 4);
  ControlItem* r4 = panel.GetItem(QStringLiteral("R4"));
  ASSERT_TRUE(r4);
  ASSERT_TRUE(r4->txtBoxMul);
  EXPECT_NE(r4->mCtrl.data(), remarks[2]);
  EXPECT_EQ(ControlTag(r4->mCtrl), QStringLiteral("R4"));
  EXPECT_TRUE(r4->Visible());
  r4->SetText(QStringLiteral("第四"));
  EXPECT_EQ(panel.txtRemark(3)->toPlainText(), QStringLiteral("第四"));

  // Clear: the host boxes stay where they are, the panel's own box goes, and the count goes on,
  // so a further multi-line field does not take the first box over.
  QPointer<QWidget> ownBox = r4->mCtrl.data();
  panel.Clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(panel.RemarkCount(), 4);
  EXPECT_FALSE(remarks[0]->isHidden());
  EXPECT_TRUE(ownBox.isNull());
  layout({{1, 2, "S1", "一", "0", 2}});
  ControlItem* s1 = panel.GetItem(QStringLiteral("S1"));
  ASSERT_TRUE(s1);
  EXPECT_NE(s1->mCtrl.data(), remarks[0]);
  EXPECT_EQ(panel.RemarkCount(), 5);
}

}  // namespace
