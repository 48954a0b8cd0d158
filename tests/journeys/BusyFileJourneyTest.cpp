// Another copy of the program holds the data file for a write while the clerk saves a staff
// record. The program does not freeze: its event loop runs on, after about a second a notice
// says that the save waits for another user's, and the save goes through as soon as the file is
// free. The notice's 停止等待 ends the wait instead: nothing is written, the dialog keeps what
// was typed and the clerk reads why. The same holds for a number typed into a cell of the list.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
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
#include "platform/ui/FlexGrid.h"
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
  // The other copy takes the file whole, readers shut out too, as `BEGIN EXCLUSIVE` in the
  // sqlite3 shell does.
  void otherCopyHoldsTheFileWhole() {
    if (!other) {
      ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dataFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
      sqlite3_busy_timeout(other, 5000);
    }
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  // Types the digits and Enter as a keyboard does: each key goes to the widget with the
  // keyboard focus, or to the active window when none has it; a key with nowhere to go is lost.
  // The keys lost.
  static int typeNumberAndEnter(const QString& digits) {
    int lost = 0;
    QList<Qt::Key> keys;
    for (const QChar ch : digits) keys << Qt::Key(ch.unicode());
    keys << Qt::Key_Return;
    for (const Qt::Key key : keys) {
      QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
      if (!to) {
        ++lost;
        continue;
      }
      QTest::keyClick(to, key);
      settle();
    }
    return lost;
  }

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

// 李四's 手机 shows 2. While another copy holds the file, the clerk clicks the cell and types a
// number and Enter as fast as he types: every key goes into the cell, the waiting notice comes
// with the write after the Enter, and the cell ends with what the file holds. Waited out, the
// number is stored whole; stopped with 停止等待, the clerk is told, the cell shows the stored
// number again and nothing of his is written, then or later.
TEST_F(BusyFileJourney, ANumberTypedIntoAListCellIsStoredWholeOrNotAtAllWhileTheFileIsHeld) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));
  // 李四's 手机 is 2; the clerk has edited no cell of this window yet when he sees it listed.
  execFile(dataFile(), {QStringLiteral("Update RS_Employee Set MobileTel='2' Where Code='YG0002'")});
  makeGroup(QStringLiteral("下级"), QStringLiteral("销售部"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("销售部")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  FlexGrid* g = w->grdPage;
  const int mobile = gridCol(g, QStringLiteral("手机"));
  const int lisi = gridRow(g, QStringLiteral("姓名"), QStringLiteral("李四"));
  const int zhang = gridRow(g, QStringLiteral("姓名"), QStringLiteral("张三"));
  ASSERT_GT(mobile, 0);
  ASSERT_GE(lisi, g->FixedRows());
  ASSERT_GE(zhang, g->FixedRows());
  const auto stored = [&] {
    return fileRows(dataFile(), QStringLiteral("Select Coalesce(MobileTel, '') From RS_Employee Order By Code")).join(QLatin1Char('|'));
  };
  ASSERT_EQ(g->TextMatrix(lisi, mobile), QStringLiteral("2"));

  // Longer than the test waits: a wait ends because the file is free or the clerk stops it.
  qxdb::SqliteBackend::SetBusyWaitForTests(20000);
  bool stop = false;
  QStringList readWhileWaiting;  // the cell, as the clerk reads it while the notice is up
  modal
      .on(QStringLiteral("the waiting notice"),
          [](const ModalRequest& r) { return r.kind == ModalKind::Dialog && r.objectName == QLatin1String("dlgBusyWait"); },
          [&](const ModalRequest& r) {
            // Up in front of the windows as the program shows it, holding them off.
            QDialog* notice = r.dialog;
            notice->setWindowModality(Qt::ApplicationModal);
            notice->show();
            EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("lblWait"))->text(), mdlBusyWait::WaitText());
            readWhileWaiting << g->TextMatrix(lisi, mobile) + (g->IsEditing() ? QStringLiteral(" (editing)") : QString());
            if (stop) {
              QTimer::singleShot(200, notice, [notice] { click(notice->findChild<QPushButton*>(QStringLiteral("cmdStop"))); });
            } else {
              QTimer::singleShot(300, [this] { otherCopyFinishes(); });
            }
            ModalAnswer a;
            a.result = QDialog::Accepted;
            return a;
          })
      .reusable();
  // Then the clerk clicks 张三's 手机 and leaves it with Esc: nothing more is written.
  const auto moveOn = [&] {
    clickGridCell(g, zhang, mobile);
    ASSERT_TRUE(QApplication::focusWidget());
    pressAtFocus(Qt::Key_Escape);
    EXPECT_FALSE(g->IsEditing());
  };

  const qsizetype toldBefore = messages().size();
  clickGridCell(g, lisi, mobile);
  otherCopyHoldsTheFileWhole();
  EXPECT_EQ(typeNumberAndEnter(QStringLiteral("7531")), 0);
  EXPECT_EQ(readWhileWaiting, QStringList{QStringLiteral("7531")});
  EXPECT_FALSE(g->IsEditing());
  EXPECT_EQ(g->TextMatrix(lisi, mobile), QStringLiteral("7531"));
  EXPECT_EQ(stored(), QStringLiteral("|7531"));
  moveOn();
  EXPECT_EQ(stored(), QStringLiteral("|7531"));

  stop = true;
  const QString told = QStringLiteral("保存失败：其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");
  modal.answer(told, vbOK);
  clickGridCell(g, lisi, mobile);
  otherCopyHoldsTheFileWhole();
  EXPECT_EQ(typeNumberAndEnter(QStringLiteral("1302")), 0);
  EXPECT_EQ(readWhileWaiting, (QStringList{QStringLiteral("7531"), QStringLiteral("1302")}));
  EXPECT_FALSE(g->IsEditing());
  EXPECT_EQ(g->TextMatrix(lisi, mobile), QStringLiteral("7531"));
  otherCopyFinishes();
  EXPECT_EQ(stored(), QStringLiteral("|7531"));
  moveOn();
  EXPECT_EQ(stored(), QStringLiteral("|7531"));
  EXPECT_EQ(g->TextMatrix(lisi, mobile), QStringLiteral("7531"));
  EXPECT_EQ(messages().mid(toldBefore), QStringList{told});
  QFile::remove(install.file(QStringLiteral("Log/ErrorOper.log")));
}

}  // namespace
