#pragma once
// A data file of either engine with a few venue units, technicians and stays, a fixed venue
// clock, the messages the venue rules tell and the errors they log, and builders for the grids
// a venue window hands to its save.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDataFileTest.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"
#include "venue/mdlHotelSave.h"

inline QDateTime VenueTestNow() { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)); }

// A child process of a venue test works on its parent's data file through a connection of its
// own: the parent hands its link over in the environment, the child opens it as gSys.DB.
inline QProcessEnvironment VenueChildDbEnv() {
  QProcessEnvironment env;
  const DataLink& db = *gSys.DB;
  env.insert(QStringLiteral("QX_VENUE_DB_TYPE"), QString::number(db.DBType));
  env.insert(QStringLiteral("QX_VENUE_DB_SOURCE"), db.DBSource);
  env.insert(QStringLiteral("QX_VENUE_DB_NAME"), db.DBName);
  env.insert(QStringLiteral("QX_VENUE_DB_USER"), db.DBUser);
  env.insert(QStringLiteral("QX_VENUE_DB_PWD"), db.DBPwd);
  return env;
}
inline void VenueChildOpenDb() {
  auto link = std::make_shared<DataLink>();
  link->DBType = qEnvironmentVariableIntValue("QX_VENUE_DB_TYPE");
  link->DBSource = qEnvironmentVariable("QX_VENUE_DB_SOURCE");
  link->DBName = qEnvironmentVariable("QX_VENUE_DB_NAME");
  link->DBUser = qEnvironmentVariable("QX_VENUE_DB_USER");
  link->DBPwd = qEnvironmentVariable("QX_VENUE_DB_PWD");
  ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
  gSys.DB = link;
  gSys.DBType = link->DBType;
}

// A checkout as its window hands it over, with the grids it reads.
struct CheckoutCase {
  std::unique_ptr<FlexGrid> page;
  std::unique_ptr<FlexGrid> left;
  mdlHotel::VenueSave save;
};

class VenueOpsTest : public EngineDataFileTest {
 protected:
  VenueOpsTest() : EngineDataFileTest(QStringLiteral("venueops")) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    gSoftID = 21;
    gParm.MoneyLen = 2;
    gSys.UserName = QStringLiteral("收银员");
    clsHotel::Clock = [] { return VenueTestNow(); };
    mdlHotel::gHotelJF.clear();
    mdlHotel::VenueStatementHook() = {};
    // The cases bring their own units, stays and technicians, whatever sample rows ship.
    for (const char* t : {"Hotel", "YL_Hotel", "CY_Table", "YL_SP", "Hotel_BKKD", "Hotel_XFMX", "Hotel_YJGL", "Hotel_SFB",
                          "Hotel_Order", "YL_JS", "Member"})
      exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
  }
  void TearDown() override {
    clsHotel::Clock = {};
    mdlHotel::gHotelJF.clear();
    mdlHotel::VenueStatementHook() = {};
    gSoftID = 17;
    EngineDataFileTest::TearDown();
  }

  // A unit row of `table`.
  static void addUnit(const QString& table, int id, const QString& code, const QString& group, int state = 0,
                      const QString& billCode = {}, double minConsume = 0) {
    exec(QStringLiteral("Insert Into %1 (ID,Code,Name,GroupName,State,BillCode,ParentID,ParentCode,PriceDay,PriceHour,"
                        "MinConsume) Values (%2,'%3','%3号','%4',%5,'%6',0,'',288,60,%7)")
             .arg(table)
             .arg(id)
             .arg(SqlEsc(code), group)
             .arg(state)
             .arg(billCode)
             .arg(minConsume));
  }
  // A stay record of a unit.
  static void addStay(int id, const QString& billCode, const QString& code, double yj = 0) {
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,YJMoney,TotalPrice,TotalSumHK) "
                        "Values (%1,'%2','%3','正在消费',%4,0,0)")
             .arg(id)
             .arg(billCode, code)
             .arg(yj));
  }
  // A stored consumption line.
  static void addLine(int id, const QString& billCode, const QString& code, double amount, double price,
                      int mtlType = 0, const QString& codeEx = {}, int orderNo = 1) {
    exec(QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                        "MtlType,CodeEx,OrderNo) Values (%1,'%2','%3','%3品',%4,%5,%5,%5,1,%6,%7,'%8',%9)")
             .arg(id)
             .arg(billCode, code)
             .arg(amount)
             .arg(price)
             .arg(amount * price)
             .arg(mtlType)
             .arg(codeEx)
             .arg(orderNo));
  }
  static void addTech(int id, const QString& code, int orderNo, const QString& state = QStringLiteral("闲")) {
    exec(QStringLiteral("Insert Into YL_JS (ID,Code,Name,JSState,OrderNo) Values (%1,'%2','技师%2','%3',%4)")
             .arg(id)
             .arg(code, state)
             .arg(orderNo));
  }

  // A grid with one fixed row and the given column keys.
  static std::unique_ptr<FlexGrid> keyedGrid(const QStringList& keys) {
    auto g = std::make_unique<FlexGrid>();
    g->SetCols(keys.size() + 1);
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c + 1, keys[c]);
    return g;
  }
  static void addRow(FlexGrid& g, const QStringList& cells) {
    const int r = g.Rows();
    g.SetRows(r + 1);
    for (int c = 0; c < cells.size(); ++c) g.SetTextMatrix(r, c + 1, cells[c]);
  }
  // The unit grid of an opening or reservation: Code, Name, GroupName, Agio, OriginPrice,
  // Price, HourJF, RateType.
  static std::unique_ptr<FlexGrid> unitGrid() {
    return keyedGrid({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName"), QStringLiteral("Agio"),
                      QStringLiteral("OriginPrice"), QStringLiteral("Price"), QStringLiteral("HourJF"),
                      QStringLiteral("RateType")});
  }
  // A line grid whose rows hold the given lines.
  static std::unique_ptr<FlexGrid> lineGrid(const std::vector<clsMtlPtr>& lines) {
    auto g = keyedGrid({QStringLiteral("CLCode"), QStringLiteral("CLName")});
    for (const clsMtlPtr& l : lines) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      g->SetTextMatrix(r, 1, l->Code);
      g->SetRowData(r, QVariant::fromValue(l));
    }
    return g;
  }
  static clsMtlPtr newLine(const QString& code, double amount, double price, int mtlType = 0) {
    auto l = std::make_shared<clsMtl>();
    l->Code = code;
    l->name = code + QStringLiteral("品");
    l->SetAgio(1);
    l->SetOriginPrice(price);
    l->SetAmount(amount);
    l->MtlType = mtlType;
    return l;
  }
  static clsHotelPtr unit(const QString& code, const QString& billCode, const QString& group = QStringLiteral("标准间")) {
    auto h = std::make_shared<clsHotel>();
    h->Code = code;
    h->BillCode = billCode;
    h->GroupName = group;
    return h;
  }

  // A stay of two rooms to check out: 801 (main, bill B1, deposit 300, lines 2 x 50) and 802
  // merged into it (bill B2, line 1 x 30).
  static void SeedCheckout() {
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"), 1, QStringLiteral("B1"));
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"), 1, QStringLiteral("B2"));
    exec(QStringLiteral("Update YL_Hotel Set ParentID=1,ParentCode='801' Where Code='802'"));
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"), 300);
    addStay(2, QStringLiteral("B2"), QStringLiteral("802"));
    addLine(1, QStringLiteral("B1"), QStringLiteral("C1"), 2, 50);
    addLine(2, QStringLiteral("B2"), QStringLiteral("C2"), 1, 30);
    exec(QStringLiteral("Insert Into Hotel_YJGL (ID,BillCode,RelBillCode,TotalPrice) Values (1,'B1','B1',300)"));
  }
  // The checkout of the seeded stays into payment JZ1 by guest "O'Brien", lines read back from
  // the stays as the window loads them.
  static CheckoutCase MakeCheckout() {
    CheckoutCase c;
    auto h = unit(QStringLiteral("801"), QStringLiteral("JZ1"), QStringLiteral("包厢"));
    h->Customer = QStringLiteral("O'Brien");
    h->TotalPrice = 130;
    h->YJMoney = 300;
    h->SKMode = QStringLiteral("现金");
    auto src = unit(QStringLiteral("801"), QStringLiteral("B1"), QStringLiteral("包厢"));
    src->YJMoney = 300;
    c.save.MsgID = 1166;
    c.save.Hotel = h;
    c.save.SrcHotel = src;
    c.save.HotelTable = QStringLiteral("YL_Hotel");
    c.save.TableProp = QStringLiteral("Hotel_XFMX");
    c.save.TableName = QStringLiteral("Hotel_SFB");
    c.left = keyedGrid({QStringLiteral("Code"), QStringLiteral("BillCode")});
    addRow(*c.left, {QStringLiteral("801"), QStringLiteral("B1")});
    addRow(*c.left, {QStringLiteral("802"), QStringLiteral("B2")});
    c.page = lineGrid({});
    mdlHotel::LoadPropMtlRs(c.page.get(), QStringLiteral("v_HotelXF"), QStringLiteral("B1"), false);
    mdlHotel::LoadPropMtlRs(c.page.get(), QStringLiteral("v_HotelXF"), QStringLiteral("B2"), false);
    c.save.Left = c.left.get();
    c.save.Page = c.page.get();
    return c;
  }

  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  mdlMtl::MtlMessages messages;
};

// Names the engine instances of a VenueOpsTest suite.
#define VENUE_OPS_ENGINES(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(Engine::File, Engine::Server), EngineName)
