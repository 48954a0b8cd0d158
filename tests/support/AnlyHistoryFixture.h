#pragma once
// A small stock history for the analyses' tests, written into gSys.DB (either engine): two
// warehouses (主仓, 分仓), six goods in two groups, and bills of January 2024 with an opening
// in December 2023. Each goods item shows one case:
//
//   A01 笔 个      opening only (a voided sale of it in the period counts nowhere)
//   B02 纸 包 A4   in only (purchase in the period, CusVal1 0.5)
//   C03 墨 瓶      out only (sold in the period without any stock)
//   D04 夹 个      opening, sale, sales return (42), purchase return (33), transfer 主仓→分仓
//                  (57) and a stock-taking that found one less (56)
//   E05 胶 个      opening, issue (51) and a return of material (52)
//   F06 水 箱/个   bought in cartons (箱 = 12 个), sold in pieces: the unit merge
//
// The figures a test expects are written out in the test from these bills. The stored stock
// (JXC_CKCJB) is recounted from the movements, as saving the bills would leave it.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace anlyhistory {

struct Line {
  const char* code;
  const char* name;
  const char* unit;
  const char* model;
  const char* ck;      // the warehouse the movement is stored under
  int ioType;          // 1 into stock, -1 out of stock
  double amount;       // quantity (a stock-taking's difference may be negative)
  double price;        // line price; CostPrice and CJPrice take it too
  double sumP;         // line amount
  double cusVal1 = 0;
};

struct Bill {
  const char* code;
  int kind;            // OrderType
  const char* date;    // BillDate
  const char* inCK;
  const char* outCK;
  const char* customer;
  const char* vender;
  int flagE;           // -1 voided
  std::vector<Line> lines;
};

inline const std::vector<Bill>& Bills() {
  static const std::vector<Bill> bills = {
      {"CG-1", 31, "2023-12-10 09:00:00", "主仓", "", "", "甲供应商", 0,
       {{"A01", "笔", "个", "", "主仓", 1, 10, 2, 20},
        {"D04", "夹", "个", "", "主仓", 1, 20, 1, 20},
        {"E05", "胶", "个", "", "主仓", 1, 10, 2, 20}}},
      {"CG-2", 31, "2024-01-05 10:00:00", "主仓", "", "", "甲供应商", 0,
       {{"B02", "纸", "包", "A4", "主仓", 1, 5, 3, 15, 0.5}}},
      {"CG-3", 31, "2024-01-06 10:00:00", "主仓", "", "", "乙供应商", 0,
       {{"F06", "水", "箱", "", "主仓", 1, 2, 24, 48}}},
      {"XS-1", 41, "2024-01-10 11:00:00", "", "主仓", "丙客户", "", 0,
       {{"C03", "墨", "瓶", "", "主仓", -1, 4, 5, 20},
        {"D04", "夹", "个", "", "主仓", -1, 6, 2, 12}}},
      {"XT-1", 42, "2024-01-11 11:00:00", "主仓", "", "丙客户", "", 0,
       {{"D04", "夹", "个", "", "主仓", 1, 1, 2, 2}}},
      {"CT-1", 33, "2024-01-12 11:00:00", "", "主仓", "", "甲供应商", 0,
       {{"D04", "夹", "个", "", "主仓", -1, 2, 1, 2}}},
      {"DB-1", 57, "2024-01-15 11:00:00", "分仓", "主仓", "", "", 0,
       {{"D04", "夹", "个", "", "主仓", -1, 3, 1, 3},
        {"D04", "夹", "个", "", "分仓", 1, 3, 1, 3}}},
      {"XS-3", 41, "2024-01-16 11:00:00", "", "主仓", "丁客户", "", 0,
       {{"F06", "水", "个", "", "主仓", -1, 5, 3, 15}}},
      {"PD-1", 56, "2024-01-20 11:00:00", "主仓", "", "", "", 0,
       {{"D04", "夹", "个", "", "主仓", 1, -1, 1, -1}}},
      {"LL-1", 51, "2024-01-21 11:00:00", "", "主仓", "", "", 0,
       {{"E05", "胶", "个", "", "主仓", -1, 5, 2, 10}}},
      {"TL-1", 52, "2024-01-22 11:00:00", "主仓", "", "", "", 0,
       {{"E05", "胶", "个", "", "主仓", 1, 2, 2, 4}}},
      {"XS-2", 41, "2024-01-25 11:00:00", "", "主仓", "丙客户", "", -1,
       {{"A01", "笔", "个", "", "主仓", -1, 3, 3, 9}}},
  };
  return bills;
}

// Writes one bill: its header into JXC_IOCK and its lines into JXC_IOCKCJB (IDs from firstID).
inline void WriteBill(DataLink& db, const Bill& b, int headerID, int* lineID) {
  double total = 0;
  for (const Line& l : b.lines) total += l.sumP;
  auto s = [](const char* t) { return SqlStr(QString::fromUtf8(t)); };
  const QString header =
      QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, OrderCaption, BillDate, Customer, Vender, InCK, OutCK, "
                     "FlagE, TotalPrice, InOutType) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
          .arg(headerID).arg(b.kind)
          .arg(s(b.code), SqlStr(QStringLiteral("单据%1").arg(b.kind)), s(b.date), s(b.customer), s(b.vender), s(b.inCK),
               s(b.outCK))
          .arg(b.flagE).arg(total).arg(b.lines.empty() ? 0 : b.lines.front().ioType);
  ASSERT_TRUE(db.Execute(header)) << db.LastError().toStdString();
  int orderNo = 0;
  for (const Line& l : b.lines) {
    const QString line =
        QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, XHType, CKName, IOType, "
                       "Amount, Price, CostPrice, CJPrice, OriginPrice, SumP, CusVal1, EditFlag, BillDate) VALUES "
                       "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %11, %11, %11, %12, %13, 0, %14)")
            .arg(++*lineID).arg(s(b.code)).arg(++orderNo)
            .arg(s(l.code), s(l.name), s(l.unit), s(l.model), s(l.ck))
            .arg(l.ioType).arg(l.amount).arg(l.price).arg(l.sumP).arg(l.cusVal1).arg(s(b.date));
    ASSERT_TRUE(db.Execute(line)) << db.LastError().toStdString();
  }
}

// The goods (Pub_CJB) with their groups (Pub_CJGroup 901 文具, 902 耗材), the unit conversion
// 箱 = 12 个 (Sys_UnitTran), every bill, and the stored stock recounted.
inline void WriteHistory(DataLink& db) {
  const QStringList setup = {
      QStringLiteral("INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) VALUES (901, 1, 1, 'WJ', '文具')"),
      QStringLiteral("INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) VALUES (902, 1, 2, 'HC', '耗材')"),
      QStringLiteral("INSERT INTO Sys_UnitTran (Name, BaseUnit, XS, OrderNo) VALUES ('箱', '个', 12, 1)"),
  };
  for (const QString& sql : setup) ASSERT_TRUE(db.Execute(sql)) << db.LastError().toStdString();
  struct Goods {
    const char* code;
    const char* name;
    int group;
    double cost, sale;
  } goods[] = {{"A01", "笔", 901, 2, 3}, {"B02", "纸", 901, 3, 4}, {"C03", "墨", 902, 5, 6},
               {"D04", "夹", 901, 1, 2}, {"E05", "胶", 902, 2, 3}, {"F06", "水", 902, 2, 3}};
  int id = 9000;
  for (const Goods& g : goods)
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, GroupID, CostPrice, SalePrice) "
                                          "VALUES (%1, '%2', '%3', %4, %5, %6)")
                               .arg(++id).arg(QString::fromUtf8(g.code), QString::fromUtf8(g.name)).arg(g.group)
                               .arg(g.cost).arg(g.sale)))
        << db.LastError().toStdString();
  int headerID = 9000, lineID = 9000;
  for (const Bill& b : Bills()) {
    WriteBill(db, b, ++headerID, &lineID);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The stored stock of every warehouse and item that moved.
  std::vector<std::unique_ptr<clsMtl>> held;
  QList<QPair<QString, clsMtl*>> pairs;
  for (const Bill& b : Bills())
    for (const Line& l : b.lines) {
      held.push_back(std::make_unique<clsMtl>());
      held.back()->Code = QString::fromUtf8(l.code);
      pairs.append({QString::fromUtf8(l.ck), held.back().get()});
    }
  ASSERT_TRUE(mdlMtl::RecountStock(db, pairs));
}

}  // namespace anlyhistory
