// Another copy of the program holds the data file for a write while the clerk saves a staff
// record. The program does not freeze: its event loop runs on, after about a second a notice
// says that the save waits for another user's, and the save goes through as soon as the file is
// free. The notice's 停止等待 ends the wait instead: nothing is written, the dialog keeps what
// was typed and the clerk reads why.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "dialogs/dlgBusyWait.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/db/SqliteBackend.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BusyFileJourney : public JourneyTest {
 protected:
  ~BusyFileJourney() override {
    if (other) sqlite3_close(other);
    qxdb::SqliteBackend::SetBusyWaitForTests(0);
  }
  // The other copy begins its write and keeps the file.
  void otherCopyHoldsTheFile() {
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dataFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void otherCopyFinishes() { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); }

  sqlite3* other = nullptr;
};

TEST_F(BusyFileJourney, ASaveWaitsVisiblyForAnotherCopysWriteAndCanStopWaiting) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  // Longer than the test waits: the wait must end because the file is free, not by giving up.
  qxdb::SqliteBackend::SetBusyWaitForTests(20000);
  otherCopyHoldsTheFile();

  const QString busy = QStringLiteral("记录没有保存：其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");
  modal.answer(busy, vbOK);
  QElapsedTimer clock;
  bool loopRan = false;  // a timer of the program fired while the save waited
  QStringList notices;
  QList<qint64> noticeAfter;
  // The first notice: the clerk stops waiting. The second: the other copy finishes meanwhile.
  modal
      .answerDialog(QStringLiteral("dlgBusyWait"),
                    [&](QDialog* d) {
                      notices << d->findChild<QLabel*>(QStringLiteral("lblWait"))->text();
                      noticeAfter << clock.elapsed();
                      EXPECT_TRUE(loopRan);
                      EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("cmdStop"))->isVisible());
                      if (notices.size() == 1) return int(QDialog::Rejected);
                      otherCopyFinishes();
                      return int(QDialog::Accepted);
                    })
      .reusable();
  auto pressOKWhileTheFileIsHeld = [&](dlgInputEx* dlg) {
    loopRan = false;
    QTimer::singleShot(300, [&] { loopRan = true; });
    clock.start();
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
  };
  QString typedAfterStop;
  int storedAfterStop = -1;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0001"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("张三"));
    chooseEmploymentState(dlg->mCtrlItems);
    pressOKWhileTheFileIsHeld(dlg);
    EXPECT_TRUE(dlg->isVisible());
    typedAfterStop = dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox->text();
    storedAfterStop = fileValue("Select Count(*) From RS_Employee").toInt();
    pressOKWhileTheFileIsHeld(dlg);
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));

  EXPECT_EQ(notices, QStringList(2, mdlBusyWait::WaitText()));
  for (qint64 after : noticeAfter) {
    EXPECT_GE(after, mdlBusyWait::kNoticeAfterMs - 50);
    EXPECT_LT(after, 5000);
  }
  EXPECT_EQ(messages(), QStringList{busy});
  EXPECT_EQ(typedAfterStop, QStringLiteral("张三"));
  EXPECT_EQ(storedAfterStop, 0);
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee Where Code='YG0001' And Name='张三'").toInt(), 1);
  // The notice is gone once the save went through.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QLatin1String("dlgBusyWait") && top->isVisible());
  QFile::remove(install.file(QStringLiteral("Log/ErrorOper.log")));
}

}  // namespace
