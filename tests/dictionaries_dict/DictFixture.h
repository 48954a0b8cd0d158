#pragma once
// The dictionary editor over the shipped data file: the personnel lists (1701 性别, 1702 学历
// ...) with their entries, the configuration file as gDbSys; every right allowed unless a
// test refuses one.
#include <QStringList>
#include <memory>

#include "common/Vb.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"

class DictTest : public DialogTest {
 protected:
  DictTest() { mdlRights::ResetRights(); }
  ~DictTest() override {
    dlg.reset();
    mdlRights::ResetRights();
  }

  // A loaded editor: Init with the key, the data file and Pub_TypeDetail, then the load.
  dlgTypeSet& open(const QString& key, bool showNav) {
    dlg = std::make_unique<dlgTypeSet>();
    dlg->Init(key, gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), showNav);
    EXPECT_TRUE(dlg->Form_Load());
    return *dlg;
  }

  // One column of a query's rows, Null as "<null>".
  static QStringList column(const QString& sql) {
    QStringList out;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QVariant v = rs->Value(0);
      out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
  }
  static QString value(const QString& sql) {
    const QStringList c = column(sql);
    return c.isEmpty() ? QString() : c.first();
  }

  FlexGrid& grid() { return *dlg->grdPage(); }
  int col(const QString& key) { return grid().ColIndex(key); }
  // The data row whose Name cell reads name; -1 when none.
  int rowOf(const QString& name) {
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r)
      if (grid().TextMatrix(r, col(QStringLiteral("Name"))) == name) return r;
    return -1;
  }
  QStringList names() {
    QStringList out;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r) out << grid().TextMatrix(r, col(QStringLiteral("Name")));
    return out;
  }
  // Types text into a cell the way the user does: start the edit, type, leave the cell.
  // False when the cell could not be edited at all.
  bool type(int row, const QString& key, const QString& text) {
    grid().Select(row, col(key));
    if (!grid().EditCell()) return false;
    grid().SetEditText(text);
    grid().FinishEditing();
    return true;
  }

  // Entries records still keep, on either engine: a list that form fields reach under another
  // name (zzmm shows Visage) and a number column that keeps the entry's ID. The form is defined
  // in the configuration file, list 1790 and its records in data.
  static void prepareEntriesInUse(DataLink& data) {
    exec(*gDbSys, "Insert Into DBTblList (ID, GridType, tblName, Caption) Values (9901, 9901, 'T_Party', '党员档案')");
    exec(*gDbSys, "Insert Into DBTblField (ID, ObjID, Field) Values (990101, 9901, 'ZZMM'), (990102, 9901, 'Visage')");
    exec(data, "Insert Into Pub_TypeList (ID, Code, Name) Values (1790, 'Visage', '政治面貌')");
    exec(data, "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values "
               "(179001, 1790, 1, '01', '党员'), (179002, 1790, 2, '02', '群众'), (179003, 1790, 3, '03', '无党派')");
    exec(data, "Create Table T_Party (ID int primary key, ZZMM varchar(20), Visage int)");
    exec(data, "Insert Into T_Party (ID, ZZMM, Visage) Values (1, '党员', 0), (2, '', 179002)");
  }
  // With list 1790 open: the entry named by a record and the one kept by its ID stay, the
  // free one goes.
  void deleteEntriesInUse() {
    ModalDriver modal;
    modal.answer("【党员】还在【党员档案】的记录中使用，不能删除！", vbOK);
    modal.answer("【群众】还在【党员档案】的记录中使用，不能删除！", vbOK);
    modal.answer("是否删除下列行？", vbYes, ModalDriver::Contains);
    for (const char* name : {"党员", "群众", "无党派"}) {
      grid().Select(rowOf(QString::fromUtf8(name)), col(QStringLiteral("Name")));
      dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
    }
    EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=1790 Order By OrderNo"),
              QStringList({"党员", "群众"}));
    EXPECT_EQ(modal.shown().size(), 3u);
  }

  std::unique_ptr<dlgTypeSet> dlg;
};
