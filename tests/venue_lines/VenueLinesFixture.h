#pragma once
// A data file of either engine with the shipped example venue (rooms, goods groups and goods,
// technicians) and room 101 open on stay KD1, the shipped venue bill kinds in the configuration,
// a fixed venue clock, and a venue bill window opened on a room as the venue opens one
// (OpenVenueWindow).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "grid/clsMtl.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDataFileTest.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/VenueSample.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "goods/mdlMtl.h"
#include "lists/mdlDict.h"
#include "venue/VenueMode.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

inline QDateTime VenueLinesNow() { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)); }

class VenueLinesTest : public EngineDataFileTest {
 protected:
  VenueLinesTest() : EngineDataFileTest(QStringLiteral("venuelines")) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testdb::OpenSysDb(install);
    // The server's data file is made without the default file's example venue: the same rows.
    if (num(QStringLiteral("Select Count(*) From Hotel")) == 0) {
      const QStringList rows = testdb::ShippedVenueRows();
      ASSERT_FALSE(rows.isEmpty());
      for (const QString& statement : rows) exec(statement);
    }
    gSoftID = 21;
    gParm.MoneyLen = 2;
    gSys.UserName = QStringLiteral("Admin");
    gSys.PermUserID = 1;
    clsHotel::Clock = [] { return VenueLinesNow(); };
    mdlSystem::InitSysParms();
    // Room 101 has stay KD1 open on it.
    exec(QStringLiteral("Update Hotel Set State=1, BillCode='KD1' Where Code='101'"));
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,YJMoney,TotalPrice,TotalSumHK) "
                        "Values (1,'KD1','101','正在消费',0,0,0)"));
  }
  void TearDown() override {
    delete win.data();
    clsHotel::Clock = {};
    gSoftID = 17;
    EngineDataFileTest::TearDown();
  }

  // A stored consumption line of stay KD1.
  static void storeLine(int id, const QString& code, double amount, double price, double agio = 1, int isRoom = 0,
                        int mtlType = 0) {
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                        "MtlType,IsRoom,OrderNo) Values (%1,'KD1',%2,%3,%4,%5,%6,%6,%7,%8,%9,%10,%1)")
             .arg(id)
             .arg(SqlStr(code), SqlStr(code + QStringLiteral("品")))
             .arg(amount)
             .arg(price)
             .arg(price * agio)
             .arg(agio)
             .arg(amount * price * agio)
             .arg(mtlType)
             .arg(isRoom));
  }

  // The venue window of the command on the room, opened as the venue opens its windows.
  dlgOrder& open(qint32 msgID, const QString& code = QStringLiteral("101")) {
    mdlHotel::HotelPtr unit = mdlHotel::GetHotelByCode(code, QStringLiteral("Hotel"), QStringLiteral("Code"));
    EXPECT_TRUE(unit) << code.toStdString();
    delete win.data();
    win = mdlHotel::OpenVenueWindow(msgID, unit);
    EXPECT_TRUE(win);
    return *win;
  }
  mdlHotel::VenueMode& venue() { return *static_cast<mdlHotel::VenueMode*>(win->Venue()); }
  QTreeWidget* tree() { return venue().treeNavigate; }
  FlexGrid* grid() { return win->grdPage(); }
  int dataRows() { return grid()->Rows() - grid()->FixedRows(); }
  QString cell(int dataRow, const char* key) {
    return grid()->TextMatrix(grid()->FixedRows() + dataRow, grid()->ColIndex(QString::fromLatin1(key)));
  }
  clsMtlPtr line(int dataRow) { return mdlMtl::MtlOfRowData(grid()->RowData(grid()->FixedRows() + dataRow)); }
  // The totals row's cell under the column key.
  QString total(const char* key) {
    FlexGrid* s = win->grdSum();
    return s->TextMatrix(0, s->ColIndex(QString::fromLatin1(key)));
  }

  // The tree's node by its text (nullptr when none).
  QTreeWidgetItem* node(const QString& text) {
    for (QTreeWidgetItem* n : mdlIndex::AllNodes(tree()))
      if (n->text(0) == text) return n;
    return nullptr;
  }
  QStringList childTexts(QTreeWidgetItem* n) {
    QStringList out;
    for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
    return out;
  }
  // Expands the node as its expander does, then double-clicks an item of it as the mouse does.
  void expand(QTreeWidgetItem* n) {
    ASSERT_TRUE(n);
    n->setExpanded(true);
  }
  void doubleClick(const QString& text) {
    QTreeWidgetItem* n = node(text);
    ASSERT_TRUE(n) << text.toStdString();
    tree()->setCurrentItem(n);
    emit tree()->itemDoubleClicked(n, 0);
  }

  TempInstall install;
  QPointer<dlgOrder> win;
  ModalDriver modal;
};

#define VENUE_LINES_ENGINES(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::File, Engine::Server), EngineName)
