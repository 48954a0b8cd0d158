// The design button and the field lists of the input dialog's toolbar menus.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "PageTopFixture.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "system/frmDocumentCmdHooks.h"
#include "rights/mdlRights.h"
#include "support/StandInDesigner.h"
#include "support/TestRights.h"
#include "system/MainLink.h"
#include "system/mdlParm.h"

namespace {

// Runs toolbar buttons and Design menu entries of an open bill and checks what they store, show or
// refuse. The constructor gives the grid type three columns, Code, Name and Memo, and stores bill
// 1, which the tests open. A test first queues its answers to dialogs, file prompts and messages,
// then triggers commands inside the openBill callback and compares the database or the dialog with
// what it expects. The layout designer comes from a factory held in a global, which tests replace
// and the destructor empties.
class TopMenuTest : public PageTopTest {
 protected:
  TopMenuTest() {
    // Rows already there for this grid type would mix with the ones added below, so they go first.
    exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=%1").arg(kBillType));
    exec(*gDbSys, QStringLiteral("Delete From GridList Where GridType=%1").arg(kBillType));
    exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                                 "Values (%1, 'T_Bill', '单据', 0, 1)")
                      .arg(kBillType));
    const char* cols[][2] = {{"Code", "编码"}, {"Name", "名称"}, {"Memo", "备注"}};
    int order = 0;
    // Each array entry fills Key and Name with the same text, as %2 stands in both places, and
    // OrderNo runs from 1 to 3.
    for (const auto& c : cols)
      exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, "
                                   "Format, IsHidden, IsShow, OrderNo) Values (%1, '%2', '%3', '%2', 800, 8, 0, '', "
                                   "0, 1, %4)")
                        .arg(kBillType)
                        .arg(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]))
                        .arg(++order));
    defineBill();
    storeBill(1, QStringLiteral("B001"));
  }
  // A test's factory captures that test's locals by reference, so it must not stay in the global
  // once the test ends.
  ~TopMenuTest() override { DocServices().LayoutDesigner = {}; }

  // The fallback is not empty, so a parameter stored as empty text can be told from one that was
  // not stored.
  QString parm(const QString& code) { return vb::CStr(mdlSystem::GetParmValueDB(code, QStringLiteral("<none>"))); }
};

// ---- field lists ----------------------------------------------------------------------------

struct ListCase {
  const char* entry;
  const char* code;
  const char* title;
  QString dlgInputEx::*kept;
  // The parent expected for the list window: the input dialog when true, the main window when
  // false.
  bool ownedByDialog;
};

class FieldListTest : public TopMenuTest, public ::testing::WithParamInterface<ListCase> {};

// Chosen fields are kept in the open dialog and stored as "Key|" per ticked field; the next
// opening shows them ticked; cancelling changes nothing; nothing ticked stores the empty text.
TEST_P(FieldListTest, AnAdministratorKeepsTheTickedFields) {
  const ListCase& c = GetParam();
  const QString code = QString::fromLatin1(c.code);
  // Set when the bill opens, which is after the answers are queued; they hold it by reference,
  // since a copy taken now would be null.
  dlgInputEx* input = nullptr;
  auto answer = [&](const QStringList& tick, bool confirm, QStringList* shownTicked = nullptr) {
    // Everything but input is copied, because the handler runs after this call has returned and
    // its tick argument is gone.
    modal.answerDialog(QStringLiteral("dlgInput"), [=, &input](QDialog* dlg) {
      auto* in = static_cast<dlgInput*>(dlg);
      EXPECT_EQ(in->windowTitle(), QString::fromUtf8(c.title));
      EXPECT_EQ(in->parentWidget(), c.ownedByDialog ? static_cast<QWidget*>(input) : frmMain::Widget());
      // The ticks are noted before the loop below overwrites them, so they show the list as it
      // opened.
      if (shownTicked)
        for (int i = 0; i < in->ListCount(); ++i)
          if (in->ListTicked(i)) *shownTicked << in->ListText(i);
      for (int i = 0; i < in->lstBox->count(); ++i) {
        QListWidgetItem* item = in->lstBox->item(i);
        // An item reads like Code|编码; the part before the bar is compared with the wanted keys.
        item->setCheckState(tick.contains(item->text().section(QLatin1Char('|'), 0, 0)) ? Qt::Checked : Qt::Unchecked);
      }
      (confirm ? in->cmdOK : in->cmdCancel)->click();
      return dlg->result();
    });
  };
  QStringList ticked;
  // The three menu calls below use these in order: tick two fields and confirm, untick everything
  // but cancel, untick everything and confirm.
  answer({QStringLiteral("Code"), QStringLiteral("Name")}, true);
  answer({}, false, &ticked);
  answer({}, true);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    input = d;
    menu(d, QStringLiteral("Design"), QString::fromLatin1(c.entry));
    EXPECT_EQ(d->*c.kept, QStringLiteral("Code|Name|"));
    EXPECT_EQ(parm(code), QStringLiteral("Code|Name|"));
    menu(d, QStringLiteral("Design"), QString::fromLatin1(c.entry));
    EXPECT_EQ(d->*c.kept, QStringLiteral("Code|Name|"));
    EXPECT_EQ(parm(code), QStringLiteral("Code|Name|"));
    menu(d, QStringLiteral("Design"), QString::fromLatin1(c.entry));
    EXPECT_EQ(d->*c.kept, QString());
    EXPECT_EQ(parm(code), QString());
    d->CancelInput();
  });
  // Noted at the second opening, so these are the fields the first one stored.
  EXPECT_EQ(ticked, QStringList({QStringLiteral("Code|编码"), QStringLiteral("Name|名称")}));
}

// The duplicate check is kept per table, the other two lists per grid type.
INSTANTIATE_TEST_SUITE_P(
    ThreeLists, FieldListTest,
    ::testing::Values(ListCase{"SetField", "fieldlistT_Bill", "设置校验字段", &dlgInputEx::mstrFieldList, true},
                      ListCase{"setcryptfield", "fieldcrypt9601", "设置保密字段", &dlgInputEx::mstrFieldCrypt, true},
                      ListCase{"setfieldstrict", "fieldstrict9601", "设置严管字段", &dlgInputEx::mstrFieldStrict,
                               false}),
    [](const auto& info) { return std::string(info.param.entry); });

TEST_F(TopMenuTest, OnlyAnAdministratorSetsFieldsAndNothingIsStoredOtherwise) {
  RefuseOper(1073, 1);
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  // The last entry is refused as well, though it shows nothing to a user who has the right.
  const QStringList entries{QStringLiteral("SetField"), QStringLiteral("setcryptfield"),
                            QStringLiteral("setfieldstrict"), QStringLiteral("setfieldpermgrade")};
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    for (const QString& e : entries) menu(d, QStringLiteral("Design"), e);
    d->CancelInput();
  });
  int denials = 0;
  for (const ModalRequest& r : modal.shown())
    if (r.kind == ModalKind::MsgBox) {
      EXPECT_EQ(r.icon, vbExclamation);
      ++denials;
    }
  EXPECT_EQ(denials, 4);
  // The pattern covers the codes of all three lists: fieldlist, fieldcrypt and fieldstrict.
  EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From Pub_ParmSet Where Code Like 'field%'")).toInt(), 0);
}

// Buttons and entries without an action of their own show nothing.
TEST_F(TopMenuTest, CommandsWithoutAnActionDoNothing) {
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    click(d, QStringLiteral("Excel"));
    click(d, QStringLiteral("Set"));
    menu(d, QStringLiteral("Design"), QStringLiteral("setfieldpermgrade"));
    // Called directly, because menu() fails the test when it finds no such entry.
    pages(d).ButtonMenuClick(*d, QStringLiteral("nosuchentry"));
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
  });
  EXPECT_EQ(modal.shown().size(), 1u);  // the input dialog itself
}

// Print saves the record without closing the dialog (the preview follows a completed save);
// keys are matched exactly.
TEST_F(TopMenuTest, PrintSavesTheRecordAndKeepsTheDialogOpen) {
  const struct {
    const char* key;
    const char* name;
    bool saves;
  } cases[] = {{"Print", "甲", true}, {"PrintPreview", "乙", true}, {"print", "丙", false}};
  for (const auto& c : cases) {
    // The bill has no report template: a print that follows the save says so.
    if (c.saves) modal.answer(QStringLiteral("报表文件[Bill/.tab]不存在，请在样式设计中选择相应的报表文件！"), vbOK);
    openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
      type(d, "Name", QString::fromUtf8(c.name));
      // The key goes straight to the handler, so lower-case print can be tried without looking up
      // a button.
      pages(d).tbrTop_ButtonClick(*d, QString::fromLatin1(c.key));
      // The third case must not store its name, so the bill still has 乙 from the second.
      EXPECT_EQ(scalar(QStringLiteral("Select Name From T_Bill Where ID=1")).toString(),
                QString::fromUtf8(c.saves ? c.name : "乙"))
          << c.key;
      EXPECT_TRUE(d->isVisible()) << c.key;
      d->CancelInput();
    });
  }
}

// The style file carries the grid type's columns and its entry layout: exported, then
// imported over later changes, it brings them back.
TEST_F(TopMenuTest, TheStyleOfTheGridTypeGoesOutAndComesBack) {
  const QString file = install.file(QStringLiteral("单据.grd"));
  // A path and a message serve the export, then the same path and another message serve the
  // import.
  modal.answerFile(QString(), file);
  modal.answer(QStringLiteral("成功导出！"), vbOK);
  modal.answerFile(QString(), file);
  modal.answer(QStringLiteral("成功导入, 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！"), vbOK);
  const QString layout = QStringLiteral("Select Caption From DBTblList Where ID=%1").arg(kBillType);
  const QString column = QStringLiteral("Select Caption From GridDisp Where GridType=%1 And Key='Name'").arg(kBillType);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    menu(d, QStringLiteral("Design"), QStringLiteral("styleexp"));
    // Both tables are changed after the export, so the old captions can only come back from the
    // file.
    exec(*gDbSys, QStringLiteral("Update DBTblList Set Caption='改过' Where ID=%1").arg(kBillType));
    exec(*gDbSys, QStringLiteral("Update GridDisp Set Caption='改过' Where GridType=%1").arg(kBillType));
    menu(d, QStringLiteral("Design"), QStringLiteral("styleimp"));
    d->CancelInput();
  });
  EXPECT_EQ(testdb::Scalar(*gDbSys, layout).toString(), QStringLiteral("单据"));
  EXPECT_EQ(testdb::Scalar(*gDbSys, column).toString(), QStringLiteral("名称"));
}

// ---- the layout designer ----------------------------------------------------------------------


// A saved design refills the report list from the grid type's default reports; a cancelled one
// leaves it alone.
TEST_F(TopMenuTest, TheDesignerRefreshesTheReportListWhenItSaved) {
  QStringList calls;
  // The factory reads this at each click: 2 stands for a cancelled design, 1 for a saved one. The
  // dialog itself is answered with Accepted both times, so this value alone makes the difference.
  qint32 ret = 2;
  DocServices().LayoutDesigner = [&] { return std::make_unique<StandInDesigner>(ret, &calls); };
  modal.answerDialog(QStringLiteral("StandInDesigner"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    ASSERT_EQ(d->cmbFile->count(), 0);
    // The reports are added after the dialog has opened, so its list stays empty until a saved
    // design refills it.
    exec(*gDbSys, QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName) Values "
                                 "(960101, %1, %1, 1, '单据.tab'), (960102, %1, %1, 2, '清单.tab')")
                      .arg(kBillType));
    click(d, QStringLiteral("Design"));
    EXPECT_EQ(d->cmbFile->count(), 0);
    ret = 1;
    click(d, QStringLiteral("Design"));
    EXPECT_EQ(itemsOf(d->cmbFile), QStringList({QStringLiteral("单据.tab"), QStringLiteral("清单.tab")}));
    d->CancelInput();
  });
  // Both clicks set up the designer with the same grid type and 0, whatever it returned.
  EXPECT_EQ(calls, QStringList(2, QStringLiteral("InitEx|%1|%2|DBTblDftRpt").arg(kBillType).arg(0)));
}

TEST_F(TopMenuTest, TheDesignerNeedsTheExecuteRight) {
  int made = 0;
  // Counts its calls and makes no designer; the 0 expected at the end shows that the right is
  // checked before the factory is asked.
  DocServices().LayoutDesigner = [&] {
    ++made;
    return std::unique_ptr<ILayoutDesigner>();
  };
  RefuseOper(1192, 6);
  modal.answer(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), vbOK);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    click(d, QStringLiteral("Design"));
    d->CancelInput();
  });
  EXPECT_EQ(made, 0);
}

}  // namespace
