#pragma once
// The equipment recalculation after a save, driven through the page service: a dialog holding
// the record's state, a field panel of plain fields, a page grid with keyed columns, stand-in
// equipment services that record their calls, and a small equipment register (EquipMent rows
// 1 to 3 and the disposal list Equip_BF) on whatever database gSys.DB is.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "approval/dlgInputExPages.h"
#include "approval/dlgInputExPagesLinks.h"
#include "fields/ControlItems.h"
#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace equiptest {

// The main window's progress display, as the recalculation drives it.
class ProgressLog : public IMainWindow {
 public:
  ProgressLog() { SetMainWindow(this); }
  ~ProgressLog() override { SetMainWindow(nullptr); }
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString& caption) override { steps << QStringLiteral("on:") + caption; }
  void SetProgressValue(int value) override { steps << QString::number(value); }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString& text) override { steps << QStringLiteral("off:") + text; }
  QWidget* Widget() override { return nullptr; }
  QStringList steps;
};

class Scene {
 public:
  Scene() {
    grid.SetRows(1);
    grid.SetCols(1);
    InputPageLinks& l = PageLinks();
    l.CalcEquipTJ = [this](const QString& kind, qint32 id, int year, int month) {
      calls << QStringLiteral("TJ %1 %2 %3-%4").arg(kind).arg(id).arg(year).arg(month);
      return 0.0;
    };
    l.UpdatJHAllByID = [this](const QString& table, const QString& date, qint32 id) {
      calls << QStringLiteral("JH %1 %2 %3").arg(table, date).arg(id);
    };
    l.UpdateEquipMentState = [this](const QString& state, qint32 id) {
      calls << QStringLiteral("State %1 %2").arg(state).arg(id);
    };
    l.UpdateEquipMentBYMark = [this](qint32 mode, qint32 id, const QString& bill, const QString& kind,
                                     const QString& date) {
      calls << QStringLiteral("BYMark %1 %2 [%3] [%4] %5").arg(mode).arg(id).arg(bill, kind, date);
    };
    l.UpdateEquipMentJYDate = [this](qint32 id, qint32 plan) {
      calls << QStringLiteral("JYDate %1 %2").arg(id).arg(plan);
    };
    l.UndateJHState = [this](const QString& table, qint32 id, Recordset* rs) {
      calls << QStringLiteral("Plan %1 %2 %3")
                   .arg(table)
                   .arg(id)
                   .arg(rs == dlg.mAdoRs.get() ? QStringLiteral("record") : QStringLiteral("other"));
    };
    l.BuildRelOrder = [this](const PageOrderHeader& h, qint32 kind, FlexGrid* g, const QString& date) {
      calls << QStringLiteral("RelOrder %1 %2 %3 %4 %5 %6")
                   .arg(h.OrderType)
                   .arg(h.Code, h.OutCK)
                   .arg(kind)
                   .arg(g == &grid ? QStringLiteral("page") : QStringLiteral("other"), date);
    };
  }
  // The links the program installed (or none) come back as they were found.
  ~Scene() { PageLinks() = links_; }

  // A text field of the panel.
  void field(const QString& name, const QString& text) {
    auto* box = new QLineEdit(text, &host);
    box->setObjectName(QStringLiteral("txt") + name);
    ctrls.Add(box, name, name);
  }
  // A drop-down field whose entries carry item data; index -1: nothing chosen.
  void combo(const QString& name, const QList<QPair<QString, int>>& entries, int index) {
    auto* box = new QComboBox(&host);
    box->setObjectName(QStringLiteral("cmb") + name);
    for (const auto& e : entries) box->addItem(e.first, e.second);
    box->setCurrentIndex(index);
    ctrls.Add(box, name, name);
  }
  // The page grid's column keys (column 0 stays the fixed one).
  void columns(const QStringList& keys) {
    grid.SetCols(keys.size() + 1);
    for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
  }
  // A page row, cells in column order.
  int row(const QStringList& cells) {
    const int r = grid.Rows();
    grid.SetRows(r + 1);
    grid.SetRowTexts(r, cells, 1);
    return r;
  }
  // A page row holding a goods line with the given EditFlag.
  void goodsRow(const QStringList& cells, const QString& editFlag) {
    const int r = row(cells);
    const QVariant data = mdlMtl::NewMtlRowData();
    mdlMtl::MtlOfRowData(data)->SetField(QStringLiteral("EditFlag"), editFlag);
    grid.SetRowData(r, data);
  }

  // Runs the recalculation for a record of the grid type; it always lets the save go on.
  void run(qint32 gridType) {
    dlg.mlngGridType = gridType;
    QString why;
    EXPECT_TRUE(pages.CalcProp(dlg, &grid, &ctrls, why));
    EXPECT_TRUE(why.isEmpty());
  }

  QWidget host;
  ControlItems ctrls;
  FlexGrid grid;
  dlgInputEx dlg;
  dlgInputExPages pages;
  QStringList calls;

 private:
  InputPageLinks links_ = PageLinks();  // what was installed before the scene's stand-ins
};

// The register: EquipMent 1 and 3 intact, 2 out of order; disposal-list rows for 1 and 2.
inline void SeedEquipment(DataLink& db) {
  testdb::Exec(db, QStringLiteral("Drop Table If Exists Equip_BF"));
  testdb::Exec(db, QStringLiteral("Create Table Equip_BF (ID INT PRIMARY KEY, ObjID INT, Code VARCHAR(50), "
                                  "DelReason VARCHAR(255), UseState VARCHAR(50), DelDate TIMESTAMP)"));
  testdb::Exec(db, QStringLiteral("Delete From EquipMent"));
  testdb::Exec(db, QStringLiteral("Delete From Sys_Log"));
  testdb::Exec(db, QStringLiteral("Insert Into EquipMent (ID, Code, UseState, BGMan, UseDepartMent, GroupID, ProjName, "
                                  "Address, DBState) Values "
                                  "(1, 'E001', '完好', '张三', '一队', 2, '桥梁', '工地', ''), "
                                  "(2, 'E002', '故障', '李四', '二队', 3, '隧道', '工地', ''), "
                                  "(3, 'E003', '完好', '王五', '三队', 4, '路基', '工地', '')"));
  testdb::Exec(db, QStringLiteral("Insert Into Equip_BF (ID, ObjID, Code, UseState) Values (1, 1, 'E001', '完好'), "
                                  "(2, 2, 'E002', '故障')"));
}

inline QStringList Equipment(DataLink& db, const QString& columns) {
  return testdb::Rows(db, QStringLiteral("Select ID, ") + columns + QStringLiteral(" From EquipMent Order By ID"));
}

// ---- the rules that write the register themselves, run on each database kind ----------------

// Returned equipment is at the base, in the state of its return row (quotes and all).
inline void ExpectReturnAtBase(DataLink& db) {
  SeedEquipment(db);
  Scene s;
  s.columns({QStringLiteral("ObjID"), QStringLiteral("IOState")});
  s.row({QStringLiteral("1"), QStringLiteral("待修")});
  s.row({QStringLiteral("2"), QStringLiteral("完好'的")});
  s.run(6073);
  EXPECT_EQ(Equipment(db, QStringLiteral("ProjName, Address, UseState")),
            (QStringList{QStringLiteral("1|基地|基地|待修"), QStringLiteral("2|基地|基地|完好'的"),
                         QStringLiteral("3|路基|工地|完好")}));
}

// Only a completed transfer hands equipment over; department and group change only when given.
inline void ExpectTransfers(DataLink& db) {
  const QList<QPair<QString, int>> groups{{QStringLiteral("机械组"), 1}, {QStringLiteral("运输组"), 8}};
  struct Case {
    const char* name;
    QString state;
    QString dept;          // "-": the panel has no NewDepartMent field
    int group;             // -2: no GroupID field; -1: nothing chosen; else the entry
    QStringList expected;  // ID|BGMan|UseDepartMent|GroupID|DBState of rows 1 and 3
  };
  const Case cases[] = {
      {"completed with department and group",
       QStringLiteral("已完成"),
       QStringLiteral("五队"),
       0,
       {QStringLiteral("1|赵六|五队|1|已完成"), QStringLiteral("3|赵六|五队|1|已完成")}},
      {"completed, department field empty, nothing chosen",
       QStringLiteral("已完成"),
       QString(),
       -1,
       {QStringLiteral("1|赵六|一队|2|已完成"), QStringLiteral("3|赵六|三队|4|已完成")}},
      {"completed without those fields",
       QStringLiteral("已完成"),
       QStringLiteral("-"),
       -2,
       {QStringLiteral("1|赵六|一队|2|已完成"), QStringLiteral("3|赵六|三队|4|已完成")}},
      {"not yet completed",
       QStringLiteral("调拨中"),
       QStringLiteral("五队"),
       1,
       {QStringLiteral("1|张三|一队|2|调拨中"), QStringLiteral("3|王五|三队|4|调拨中")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedEquipment(db);
    Scene s;
    s.field(QStringLiteral("DBState"), c.state);
    s.field(QStringLiteral("NewBGMan"), QStringLiteral("赵六"));
    if (c.dept != QLatin1String("-")) s.field(QStringLiteral("NewDepartMent"), c.dept);
    if (c.group > -2) s.combo(QStringLiteral("GroupID"), groups, c.group);
    s.columns({QStringLiteral("ObjID")});
    s.row({QStringLiteral("1")});
    s.row({QStringLiteral("3")});
    s.run(6053);
    EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, BGMan, UseDepartMent, GroupID, DBState From EquipMent "
                                              "Where ID<>2 Order By ID")),
              c.expected);
  }
}

// The certificate, state and result of each inspected piece, whatever its plan.
inline void ExpectInspectionWrites(DataLink& db) {
  SeedEquipment(db);
  Scene s;
  s.field(QStringLiteral("JYDate"), QStringLiteral("2026-03-10"));
  s.field(QStringLiteral("JYState"), QStringLiteral("已检"));
  s.columns({QStringLiteral("ObjID"), QStringLiteral("RelID"), QStringLiteral("ZSCode"), QStringLiteral("JYResult")});
  s.row({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("ZS-01"), QStringLiteral("合格")});
  s.row({QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("ZS'02"), QStringLiteral("限用")});
  s.run(6022);
  EXPECT_EQ(
      Equipment(db, QStringLiteral("JYZSCode, JYState, JYResult")),
      (QStringList{QStringLiteral("1|ZS-01|已检|合格"), QStringLiteral("2|ZS'02|已检|限用"), QStringLiteral("3|||")}));
  // A row without a plan moves no plan; every row asks its state and its inspection dates.
  EXPECT_EQ(s.calls, (QStringList{QStringLiteral("State 已检 1"), QStringLiteral("JYDate 1 0"),
                                  QStringLiteral("JH Equip_JYJH 2026-03-10 5"), QStringLiteral("State 已检 2"),
                                  QStringLiteral("JYDate 2 5")}));
}

// The disposal rows of the next three helpers: piece 1 intact, piece 2 out of order.
inline void DisposalRows(Scene& s, const QString& delFlag) {
  s.field(QStringLiteral("DelFlag"), delFlag);
  s.columns({QStringLiteral("ObjID"), QStringLiteral("Code"), QStringLiteral("UseState"), QStringLiteral("DelReason")});
  s.row({QStringLiteral("1"), QStringLiteral("E001"), QStringLiteral("完好"), QStringLiteral("老化")});
  s.row({QStringLiteral("2"), QStringLiteral("E002"), QStringLiteral("故障"), QStringLiteral("损坏'严重")});
}

inline const QString kDisposalQuestion = QStringLiteral(
    "以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,是否从主设备表中移除这些设备？");

// Disposal without removal: the pieces are marked (intact ones as awaiting disposal) with
// reason and date, in the register and in the disposal list; nothing is asked or removed.
inline void ExpectDisposalMarks(DataLink& db) {
  SeedEquipment(db);
  Scene s;
  DisposalRows(s, QStringLiteral("0"));
  s.run(6074);
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, UseState, DelReason From EquipMent Where DelDate>='") + today +
                                 QStringLiteral("' Order By ID")),
            (QStringList{QStringLiteral("1|待报废|老化"), QStringLiteral("2|故障|损坏'严重")}));
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ObjID, UseState, DelReason From Equip_BF Where DelDate>='") +
                                 today + QStringLiteral("' Order By ObjID")),
            (QStringList{QStringLiteral("1|待报废|老化"), QStringLiteral("2|故障|损坏'严重")}));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 0);
}

// Removal confirmed: the pieces leave the register after being marked in the disposal list,
// one log row each; refused: nothing changes.
inline void ExpectDisposalRemoval(DataLink& db, ModalDriver& modal) {
  SeedEquipment(db);
  {
    Scene s;
    DisposalRows(s, QStringLiteral("1"));
    modal.answer(kDisposalQuestion, vbCancel);
    s.run(6074);
    EXPECT_EQ(Equipment(db, QStringLiteral("UseState")).size(), 3);
    EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From Equip_BF Where DelDate Is Not Null")).toInt(), 0);
  }
  Scene s;
  DisposalRows(s, QStringLiteral("1"));
  modal.answer(kDisposalQuestion, vbOK);
  s.run(6074);
  EXPECT_EQ(Equipment(db, QStringLiteral("UseState")), QStringList{QStringLiteral("3|完好")});
  EXPECT_EQ(
      testdb::Rows(db, QStringLiteral("Select ObjID, UseState From Equip_BF Where DelDate Is Not Null Order By ObjID")),
      (QStringList{QStringLiteral("1|待报废"), QStringLiteral("2|故障")}));
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select BillCode, Operation, Action From Sys_Log Order By BillCode")),
            (QStringList{QStringLiteral("E001|报废设备|报废"), QStringLiteral("E002|报废设备|报废")}));
}

// Inside the save's transaction, statements that fail (here: no disposal list) are passed over:
// the rest of the rule runs and the transaction still commits.
inline void ExpectFailingStatementsPassedOverInTransaction(DataLink& db, ModalDriver& modal) {
  SeedEquipment(db);
  testdb::Exec(db, QStringLiteral("Drop Table Equip_BF"));
  {
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    Scene s;
    DisposalRows(s, QStringLiteral("1"));
    modal.answer(kDisposalQuestion, vbOK);
    s.run(6074);
    EXPECT_TRUE(t.Commit()) << db.LastError().toStdString();
  }
  EXPECT_EQ(Equipment(db, QStringLiteral("UseState")), QStringList{QStringLiteral("3|完好")});
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 2);
}

}  // namespace equiptest
