// The seam's program side: with no handler it shows real Qt dialogs. A timer plays the user.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ui/ModalSeam.h"

namespace seamqt {

// Lifts the tests' handler for one test, so that the Qt dialogs come up.
struct QtDialogsScope {
  // SetModalHandler hands back the handler it replaces, which is kept here for the destructor to
  // put back.
  QtDialogsScope() : previous(SetModalHandler(nullptr)) {
    // Qt's own widget dialogs are needed because WhenModal finds a dialog through
    // activeModalWidget, and the tests then work on it as a widget. The attribute is not reset
    // when the scope ends.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  }
  // Runs on an early return from a test as well, so the tests that follow get their handler back.
  ~QtDialogsScope() { SetModalHandler(std::move(previous)); }
  ModalHandler previous;
};

// Once a modal window of type W is up, runs act on it; act must close it.
template <class W>
void WhenModal(std::function<void(W*)> act) {
  // Call this before the function that opens the dialog: that call blocks in the dialog's own
  // event loop, and only a timer running there can act on it. The timer polls until a window of
  // type W is the active modal one, then acts once.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
      // Stopped before act runs, since act may process events and a further tick would act a
      // second time. The timer is deleted later because this code is running inside its own
      // signal.
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

TEST(ModalSeamQt, MessageBoxButtonsDefaultsAndEscape) {
  QtDialogsScope qt;
  // The escape column is the answer when the box is closed without a button: Cancel where there is
  // one, otherwise vbOK, vbAbort or vbNo.
  const struct {
    int style;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    int escape;
  } cases[] = {
      {vbOKOnly, QMessageBox::Ok, QMessageBox::Ok, vbOK},
      {vbOKCancel + vbDefaultButton2, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
       vbCancel},
      {vbAbortRetryIgnore + vbDefaultButton3,
       QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore, vbAbort},
      {vbYesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
       vbCancel},
      {vbYesNo + vbDefaultButton2, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, vbNo},
      // A third default on a two-button box falls back on the last button.
      {vbRetryCancel + vbDefaultButton3, QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::Cancel, vbCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // Capturing the loop's case by reference works because MsgBox returns only after the box is
    // closed, within the same round of the loop.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), c.buttons);
      EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
      box->close();  // the window's close box, as escape
    });
    EXPECT_EQ(MsgBox("文本", c.style, "标题"), c.escape);
  }
}

TEST(ModalSeamQt, MessageBoxShowsTextTitleIconAndGivesTheClickedButton) {
  QtDialogsScope qt;
  // MsgBox is called without a title below, so the box must fall back on this one.
  SetAppTitle("启序测试");
  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), QString("第一行\n第二行"));
    EXPECT_EQ(box->windowTitle(), QString("启序测试"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->button(QMessageBox::Retry)->click();
  });
  // The VB line break "\r\n" must reach the box as a plain "\n".
  const int result = MsgBox("第一行\r\n第二行", vbAbortRetryIgnore + vbCritical);
  // The title is shared by the whole program, so it is cleared for the tests that follow.
  SetAppTitle(QString());
  EXPECT_EQ(result, vbRetry);
}

TEST(ModalSeamQt, InputBoxGivesTextOrEmptyOnCancel) {
  QtDialogsScope qt;
  WhenModal<QInputDialog>([](QInputDialog* d) {
    EXPECT_EQ(d->labelText(), QString("名称:"));
    EXPECT_EQ(d->textValue(), QString("旧名"));
    d->setTextValue("新名");
    d->accept();
  });
  EXPECT_EQ(InputBox("名称:", "改名", "旧名"), QString("新名"));
  WhenModal<QInputDialog>([](QInputDialog* d) { d->reject(); });
  // Cancelling gives an empty string, not the default text that was offered.
  EXPECT_EQ(InputBox("名称:", "改名", "旧名"), QString());
}

TEST(ModalSeamQt, SaveDialogIsSetUpFromTheVbSettings) {
  QtDialogsScope qt;
  QTemporaryDir dir;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), QString("另存为..."));
    EXPECT_EQ(d->nameFilters(), QStringList({"电子表格文件(*.xls)", "所有文件(*)"}));
    // The filter index 2 passed below counts from one as in VB, so it selects the second filter.
    EXPECT_EQ(d->selectedNameFilter(), QString("所有文件(*)"));
    EXPECT_EQ(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
    d->selectFile("报表");               // typed without extension
    // accept is virtual, so calling it through QDialog still runs the file dialog's own version.
    static_cast<QDialog*>(d)->accept();  // QFileDialog's own accept() is protected
  });
  const QString chosen = GetSaveFileName("另存为...", "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*",
                                         dir.path(), "a.xls", 2, "xls");
  // The selected filter is "*" and names no extension, so ".xls" comes from the last argument.
  EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("报表.xls"));

  WhenModal<QFileDialog>([](QFileDialog* d) {
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
    d->reject();
  });
  // A rejected dialog gives an empty list, which callers can test for.
  EXPECT_TRUE(GetOpenFileNames("打开", "", dir.path()).isEmpty());
}

}  // namespace seamqt
