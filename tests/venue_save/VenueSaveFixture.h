#pragma once
// Venue bill windows on a data file of either engine with the shipped venue kinds: rooms, stays
// and lines of the case's own, a window opened on a room for a venue command, its header fields
// by name, and what the user was shown.
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <vector>

#include "bills/OrderModel.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcTables.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "venue/VenueMode.h"
#include "venue_ops/VenueOpsFixture.h"

class VenueSaveWindowTest : public VenueOpsTest {
 protected:
  void SetUp() override {
    VenueOpsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testdb::OpenSysDb(install);
    testdb::InitProgramRegKeys();
    mdlJxc::InstallOrderTables();
    mdlHotel::InstallVenueMode();
    mdlHotel::InstallBillTotals();
    gSoftID = 21;
  }
  void TearDown() override {
    for (QPointer<dlgOrder>& w : windows)
      if (w) delete w.data();
    windows.clear();
    // The program's links, as the test program installed them for every test.
    mdlHotel::InstallVenueMode();
    mdlHotel::InstallBillTotals();
    VenueOpsTest::TearDown();
  }

  // A room of the hotel (table "Hotel") with its stay when it is open.
  static void addRoom(int id, const QString& code, const QString& group = QStringLiteral("标准间"), int state = 0,
                      const QString& billCode = {}) {
    addUnit(QStringLiteral("Hotel"), id, code, group, state, billCode);
    exec(QStringLiteral("Update Hotel Set IsHotel=1 Where ID=%1").arg(id));
    if (!billCode.isEmpty()) addStay(id, billCode, code);
  }
  // The room as the room list hands it to a window.
  static clsHotelPtr room(const QString& code) {
    clsHotelPtr h = mdlHotel::GetHotelByCode(code, QStringLiteral("Hotel"), QStringLiteral("Code"));
    EXPECT_TRUE(h) << code.toStdString();
    if (h) h->IsHotel = 1;
    return h;
  }

  // The window of the command on the unit, opened as the program opens the next venue window
  // (it closes the venue window it opened before).
  dlgOrder& open(qint32 msgID, const clsHotelPtr& unit) {
    dlgOrder* w = mdlHotel::OpenVenueWindow(msgID, unit);
    EXPECT_TRUE(w);
    windows.push_back(w);
    return *w;
  }
  // A venue window of another client, open beside the ones this client opened.
  dlgOrder& openElsewhere(qint32 msgID, const clsHotelPtr& unit) {
    auto* w = new dlgOrder;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->InitEx(unit, mdlHotel::GetHotelOrderType(msgID, unit->IsHotel), 1, 0, QString());
    w->SetMsgID(msgID);
    w->show();
    windows.push_back(w);
    return *w;
  }
  static mdlHotel::VenueMode& venue(dlgOrder& w) { return *static_cast<mdlHotel::VenueMode*>(w.Venue()); }

  // A header field of the window typed by the user.
  static void type(dlgOrder& w, const char* field, const QString& text) {
    ControlItem* it = w.CtrlItems() ? w.CtrlItems()->GetItem(QString::fromLatin1(field)) : nullptr;
    ASSERT_TRUE(it) << field;
    it->SetText(text);
  }
  // The checkout's left grid: one row per stay closed.
  static void leftRows(dlgOrder& w, const QStringList& codeAndBill) {
    FlexGrid* g = w.grdLeft();
    if (g->ColIndex(QStringLiteral("Code")) < 0) {
      g->SetCols(3);
      g->SetFixedCols(1);
      g->SetFixedRows(1);
      g->SetColKey(1, QStringLiteral("Code"));
      g->SetColKey(2, QStringLiteral("BillCode"));
    }
    g->SetRows(g->FixedRows());
    for (const QString& pair : codeAndBill) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), pair.section(u':', 0, 0));
      g->SetTextMatrix(r, g->ColIndex(QStringLiteral("BillCode")), pair.section(u':', 1, 1));
    }
  }
  // The texts of the message boxes shown so far.
  QStringList boxes() const {
    QStringList out;
    for (const ModalRequest& r : modal.shown()) out << r.text;
    return out;
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<QPointer<dlgOrder>> windows;
};
