// The seam as tests drive it: answers, the transcript, unanswered modals.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"

namespace seamtest {

// A dialog of the usual shape: widgets, an OK button that sets the result members.
class dlgTinyInput : public QDialog {
  Q_OBJECT
 public:
  // The object names given to the children are what the tests look them up by, so renaming one
  // makes findChild return null in ShowModalLetsTheAnswerFillTheDialog.
  dlgTinyInput() {
    auto* layout = new QVBoxLayout(this);
    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    auto* ok = new QPushButton("确定", this);
    ok->setObjectName("cmdOK");
    layout->addWidget(txtName);
    layout->addWidget(ok);
    // The members are filled before accept() ends the dialog, so a caller can read them as soon as
    // ShowModal returns. Closing the dialog any other way leaves mRet false and mName empty.
    connect(ok, &QPushButton::clicked, this, [this] {
      mRet = true;
      mName = txtName->text();
      accept();
    });
  }
  QLineEdit* txtName;
  bool mRet = false;
  QString mName;
};

// Restores the default caption after a test that sets one.
struct AppTitleScope {
  explicit AppTitleScope(const QString& title) { SetAppTitle(title); }
  // An empty title brings back the fallback to the application name.
  // AppTitleFallsBackToApplicationName relies on it when the tests share one process.
  ~AppTitleScope() { SetAppTitle(QString()); }
};

TEST(ModalSeam, YesNoBoxIsAnsweredAndRecordedAsShown) {
  AppTitleScope appTitle("启序测试");
  ModalDriver modal;
  modal.answer("确定要退出系统吗？", vbYes);
  // The prompt carries a file name around this phrase, so the answer is matched on a part of the
  // text.
  modal.answer("是否强行覆盖", vbNo, ModalDriver::Contains);

  // Buttons, icon and default button travel as one sum, in VB's numbering 4 + 32 + 256 = 292. The
  // checks on the transcript show that it is split back into three separate fields.
  EXPECT_EQ(MsgBox("确定要退出系统吗？", vbYesNo + vbQuestion + vbDefaultButton2), vbYes);
  EXPECT_EQ(MsgBox("[a.xls]是一个只读文件,是否强行覆盖它?", vbYesNo + vbExclamation, "提示"), vbNo);

  // ASSERT rather than EXPECT: with fewer records, the indexing below would read past the end.
  ASSERT_EQ(modal.shown().size(), 2u);
  const ModalRequest& first = modal.shown()[0];
  EXPECT_EQ(first.kind, ModalKind::MsgBox);
  EXPECT_EQ(first.text, QString("确定要退出系统吗？"));
  EXPECT_EQ(first.title, QString("启序测试"));  // no title given: the application title
  EXPECT_EQ(first.icon, vbQuestion);
  EXPECT_EQ(first.buttons, vbYesNo);
  EXPECT_EQ(first.defaultButton, 2);
  EXPECT_EQ(modal.shown()[1].title, QString("提示"));
  EXPECT_EQ(modal.shown()[1].icon, vbExclamation);
  // No default-button flag was passed for the second box, which counts as button 1.
  EXPECT_EQ(modal.shown()[1].defaultButton, 1);
}

TEST(ModalSeam, AppTitleFallsBackToApplicationName) {
  ModalDriver modal;
  modal.answer("x", vbOK);
  MsgBox("x");
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].title, QCoreApplication::applicationName());
  // Without this check the comparison above would also pass if both names were empty.
  EXPECT_FALSE(modal.shown()[0].title.isEmpty());
}

// Two answers to the same question are used up one after the other, while the reusable one serves
// both of its boxes. Three answers therefore cover four modals, and the two questions may
// alternate freely.
TEST(ModalSeam, AnswersAreTakenInOrderAndReusableOnesStay) {
  ModalDriver modal;
  modal.answer("保存吗?", vbYes);
  modal.answer("保存吗?", vbCancel);
  modal.answer("继续?", vbRetry).reusable();

  EXPECT_EQ(MsgBox("保存吗?", vbYesNoCancel), vbYes);
  EXPECT_EQ(MsgBox("继续?", vbRetryCancel), vbRetry);
  EXPECT_EQ(MsgBox("保存吗?", vbYesNoCancel), vbCancel);
  EXPECT_EQ(MsgBox("继续?", vbRetryCancel), vbRetry);
  EXPECT_EQ(modal.shown().size(), 4u);
}

TEST(ModalSeam, UnansweredModalFailsAndCancels) {
  ModalDriver modal;
  modal.answer("保存吗?", vbYes);
  // This uses up the only answer, so the same question asked again finds none.
  MsgBox("保存吗?", vbYesNo);
  int result = 0;
  // The macro passes only if the statement raises exactly one non-fatal failure whose message
  // contains the given text. The assignment sits inside the statement so that the returned button
  // can still be checked afterwards.
  EXPECT_NONFATAL_FAILURE(result = MsgBox("保存吗?", vbYesNo, "标题"),
                          "unanswered modal: MsgBox \"标题\": \"保存吗?\"");
  // A Yes/No box has no Cancel button, so cancelling it comes back as No.
  EXPECT_EQ(result, vbNo);
  ASSERT_EQ(modal.shown().size(), 2u);  // the unanswered one is in the transcript too
  EXPECT_EQ(modal.shown()[1].title, QString("标题"));
}

// Without any driver the test main's strict handler answers: the test fails, nothing hangs.
TEST(ModalSeam, StrictDefaultHandlerCancelsEveryKind) {
  int r = -1;
  EXPECT_NONFATAL_FAILURE(r = MsgBox("a", vbOKOnly), "unanswered modal: MsgBox");
  // OK is the only button here, so even a cancelled box returns it.
  EXPECT_EQ(r, vbOK);
  EXPECT_NONFATAL_FAILURE(r = MsgBox("a", vbOKCancel), "unanswered modal: MsgBox");
  EXPECT_EQ(r, vbCancel);
  EXPECT_NONFATAL_FAILURE(r = MsgBox("a", vbAbortRetryIgnore), "unanswered modal: MsgBox");
  EXPECT_EQ(r, vbAbort);

  // The variables start with values that a cancelled call must not return, so a passing check
  // proves that the call assigned its result. For the same reason s is set again before each later
  // use.
  QString s = "x";
  EXPECT_NONFATAL_FAILURE(s = InputBox("请输入", "", "默认"), "unanswered modal: InputBox");
  EXPECT_EQ(s, QString());

  dlgTinyInput dlg;
  dlg.setObjectName("dlgInput");
  EXPECT_NONFATAL_FAILURE(r = ShowModal(&dlg), "seamtest::dlgTinyInput \"dlgInput\"");
  EXPECT_EQ(r, QDialog::Rejected);

  s = "x";
  EXPECT_NONFATAL_FAILURE(
      s = GetSaveFileName("另存为...", "备份文件(*.bak)|*.bak"),
      "unanswered modal: SaveFile \"另存为...\" filter \"备份文件(*.bak)|*.bak\"");
  EXPECT_EQ(s, QString());
  QStringList files{"x"};
  EXPECT_NONFATAL_FAILURE(files = GetOpenFileNames("打开", ""), "OpenFiles");
  EXPECT_TRUE(files.isEmpty());
  s = "x";
  EXPECT_NONFATAL_FAILURE(s = BrowseForFolder("选择文件夹"), "Folder \"选择文件夹\"");
  EXPECT_EQ(s, QString());

  // The colour is passed by reference, and cancelling must leave it untouched while the call
  // returns false.
  int color = 0x123456;
  bool chosen = true;
  EXPECT_NONFATAL_FAILURE(chosen = ChooseColor(color, "背景颜色"), "Color \"背景颜色\"");
  EXPECT_FALSE(chosen);
  EXPECT_EQ(color, 0x123456);
}

TEST(ModalSeam, DriverReportsMisfitAndUnusedAnswers) {
  // The driver lives inside the checked statement so that whatever its destructor reports is
  // caught as well. As exactly one failure is allowed, the misfitting answer must not be reported
  // a second time as unused.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalDriver modal;
        modal.answer("确定删除?", vbYes);
        MsgBox("确定删除?", vbOKCancel);
      },
      "answer 6 is not a button of MsgBox");
  // No modal is shown here; the report comes when the driver goes out of scope at the end of the
  // block.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalDriver modal;
        modal.answer("从未出现", vbOK);
      },
      "modal answer never used: MsgBox \"从未出现\"");
  // Reusable answers and allowUnused() are not reported.
  {
    // These two blocks need no EXPECT: a report from either destructor would fail the test by
    // itself.
    ModalDriver modal;
    modal.answer("也许", vbOK).reusable();
  }
  {
    ModalDriver modal;
    modal.answer("也许", vbOK);
    modal.allowUnused();
  }
}

TEST(ModalSeam, DriversNestAndRestoreTheOuterHandler) {
  ModalDriver outer;
  outer.answer("外", vbOK);
  {
    ModalDriver inner;
    inner.answer("内", vbOK);
    MsgBox("内");
    // While the inner driver exists it alone sees the modals, so nothing reaches the outer
    // transcript.
    EXPECT_TRUE(outer.shown().empty());
  }
  // The inner driver is gone, so the outer one must answer again; otherwise its own answer would
  // also be reported as unused.
  MsgBox("外");
  EXPECT_EQ(outer.shown().size(), 1u);
}

TEST(ModalSeam, InputBoxGetsItsAnswer) {
  ModalDriver modal;
  modal.answerInput("请输入", "abc", ModalDriver::Contains);
  modal.answerInput("名称:", "");
  EXPECT_EQ(InputBox("请输入新的名称:", "改名", "旧名"), QString("abc"));
  EXPECT_EQ(InputBox("名称:"), QString());
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].kind, ModalKind::InputBox);
  EXPECT_EQ(modal.shown()[0].title, QString("改名"));
  EXPECT_EQ(modal.shown()[0].defaultText, QString("旧名"));
}

TEST(ModalSeam, ShowModalLetsTheAnswerFillTheDialog) {
  ModalDriver modal;
  bool visibleWhileFilled = false;
  // The callback runs while ShowModal has the dialog on screen, and its return value becomes the
  // modal's result.
  modal.answerDialog("seamtest::dlgTinyInput", [&](QDialog* d) {
    visibleWhileFilled = d->isVisible();
    d->findChild<QLineEdit*>("txtName")->setText("张三");
    // click() runs the connected slot before it returns, so accept() has already set the result
    // read on the next line.
    d->findChild<QPushButton*>("cmdOK")->click();
    return d->result();
  });
  // Both dialogs have the same class, so this answer is keyed by object name instead.
  modal.answerDialog("dlgSecond", [](QDialog*) { return int(QDialog::Rejected); });

  dlgTinyInput dlg;
  dlg.setWindowTitle("输入");
  EXPECT_EQ(ShowModal(&dlg), QDialog::Accepted);
  EXPECT_TRUE(visibleWhileFilled);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(dlg.mRet);
  EXPECT_EQ(dlg.mName, QString("张三"));

  dlgTinyInput second;
  second.setObjectName("dlgSecond");
  EXPECT_EQ(ShowModal(&second), QDialog::Rejected);
  EXPECT_EQ(second.result(), QDialog::Rejected);
  EXPECT_FALSE(second.mRet);

  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].kind, ModalKind::Dialog);
  EXPECT_EQ(modal.shown()[0].className, QString("seamtest::dlgTinyInput"));
  EXPECT_EQ(modal.shown()[0].title, QString("输入"));
  EXPECT_EQ(modal.shown()[1].objectName, QString("dlgSecond"));
}

TEST(ModalSeam, FileDialogsCarryTheirSettingsAndAnswers) {
  ModalDriver modal;
  // This key occurs in the dialog's filter and not in its title, whereas the next answer is keyed
  // by title.
  modal.answerFile("*.xls", "/tmp/x.xls");
  modal.answerFile("选用备份文件", "");  // cancelled
  modal.answerFiles("", {"/tmp/a.jpg", "/tmp/b.jpg"});

  const QString xls = "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*";
  // The filter index counts from one, so 2 means the all-files pair. The answer's path comes back
  // as given, whatever the folder, name and index passed in.
  EXPECT_EQ(GetSaveFileName("另存为...", xls, "/tmp/out", "报表.xls", 2, "xls"),
            QString("/tmp/x.xls"));
  EXPECT_EQ(GetOpenFileName("选用备份文件", "备份文件(*.bak)|*.bak", "/tmp/bak", 1, "bak"),
            QString());
  EXPECT_EQ(GetOpenFileNames("选用图片文件", "图片文件(*.jpg)|*.jpg", "/tmp/pic"),
            QStringList({"/tmp/a.jpg", "/tmp/b.jpg"}));

  ASSERT_EQ(modal.shown().size(), 3u);
  const ModalRequest& save = modal.shown()[0];
  EXPECT_EQ(save.kind, ModalKind::SaveFile);
  EXPECT_EQ(save.title, QString("另存为..."));
  EXPECT_EQ(save.filter, xls);
  EXPECT_EQ(save.filterIndex, 2);
  EXPECT_EQ(save.initDir, QString("/tmp/out"));
  EXPECT_EQ(save.defaultText, QString("报表.xls"));
  EXPECT_EQ(save.defaultExt, QString("xls"));
  // The call does not mention overwriting, so this is the setting a save dialog gets by default.
  EXPECT_TRUE(save.overwritePrompt);
  EXPECT_EQ(modal.shown()[1].kind, ModalKind::OpenFile);
  EXPECT_EQ(modal.shown()[1].initDir, QString("/tmp/bak"));
  EXPECT_EQ(modal.shown()[2].kind, ModalKind::OpenFiles);
}

TEST(ModalSeam, FolderAndColourAnswers) {
  ModalDriver modal;
  modal.answerFolder("请选择备份文件夹", "/tmp/backup");
  modal.answerFolder("", "");
  modal.answerColor("背景颜色", 0x00FF00);
  modal.cancelColor("字体颜色");

  EXPECT_EQ(BrowseForFolder("请选择备份文件夹", "/tmp"), QString("/tmp/backup"));
  EXPECT_EQ(BrowseForFolder("其他"), QString());

  // The variable carries the starting colour in and the chosen one out, so the transcript must
  // keep the value from before the answer was written.
  int back = 0xFFFFFF;
  EXPECT_TRUE(ChooseColor(back, "背景颜色"));
  EXPECT_EQ(back, 0x00FF00);
  int fore = 0x0000FF;
  EXPECT_FALSE(ChooseColor(fore, "字体颜色"));
  EXPECT_EQ(fore, 0x0000FF);

  // Folder and colour requests share one transcript in call order, so the first colour request is
  // at index 2.
  ASSERT_EQ(modal.shown().size(), 4u);
  EXPECT_EQ(modal.shown()[0].kind, ModalKind::Folder);
  EXPECT_EQ(modal.shown()[0].initDir, QString("/tmp"));
  EXPECT_EQ(modal.shown()[2].color, 0xFFFFFF);  // the starting colour
}

}  // namespace seamtest

#include "ModalSeamTest.moc"
