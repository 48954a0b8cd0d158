#pragma once
// The dictionary editor over the shipped data file: the personnel lists (1701 性别, 1702 学历
// ...) with their entries, the configuration file as gDbSys; every right allowed unless a
// test refuses one.
#include <QStringList>
#include <memory>

#include "common/Vb.h"
#include "lists/dlgTypeSet.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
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

  std::unique_ptr<dlgTypeSet> dlg;
};
