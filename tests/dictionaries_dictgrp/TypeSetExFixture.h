#pragma once
// The grouped item editor on a temporary installation: the shipped salary account-set list
// (TypeList 261: GZ_ZTB groups, GZ_ZTDetail items) with two account sets and a few columns.
#include <QTreeWidget>
#include <memory>

#include "dictionaries/dlgTypeSetEx.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"

class TypeSetExTest : public DialogTest {
 protected:
  TypeSetExTest() {
    mdlRights::ResetRights();
    DataLink& db = *gSys.DB;
    exec(db, "Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, '行政帐套', 1), (2, '车间帐套', 2)");
    exec(db,
         "Insert Into GZ_ZTDetail (ID, ObjID, Code, Name, OrderNo, Width, Alignment, Format, DataType, TypeF) Values "
         "(1, 1, 'EmpMan', '姓名', 1, 1005, 1, '', 0, 2), "
         "(2, 1, 'JBGZ', '基本工资', 2, 1005, 7, '0.00', 5, 0), "
         "(3, 1, 'A01', '补贴01', 3, 1005, 7, '0.00', 5, 0), "
         "(4, 2, 'JJ', '奖金', 1, 1005, 7, '0.00', 5, 0)");
  }

  ~TypeSetExTest() override { mdlRights::ResetRights(); }

  // The editor of a TypeList row, loaded as showing it would load it.
  std::unique_ptr<dlgTypeSetEx> open(qint32 typeId = 261, qint32 showType = 0) {
    auto dlg = std::make_unique<dlgTypeSetEx>();
    dlg->Init(typeId, gSys.DB, 0);
    if (showType != 0) dlg->SetParm(showType);
    EXPECT_TRUE(dlg->Load());
    return dlg;
  }

  // Edits one cell as the user does; true when the grid kept the edit.
  static bool edit(FlexGrid* grid, int row, const char* key, const QString& text) {
    const int col = grid->ColIndex(QString::fromUtf8(key));
    EXPECT_GT(col, 0) << key;
    grid->Select(row, col);
    if (!grid->EditCell()) return false;
    grid->SetEditText(text);
    return grid->FinishEditing();
  }

  static QString cell(FlexGrid* grid, int row, const char* key) {
    return grid->TextMatrix(row, grid->ColIndex(QString::fromUtf8(key)));
  }

  // The data row whose cell in the column holds the text; -1 when none.
  static int rowOf(FlexGrid* grid, const char* key, const QString& text) {
    return grid->FindRow(text, grid->FixedRows(), grid->ColIndex(QString::fromUtf8(key)));
  }

  static void selectOnly(FlexGrid* grid, std::initializer_list<int> rows) {
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) grid->SetIsSelected(r, false);
    for (int r : rows) grid->SetIsSelected(r, true);
    if (rows.size() > 0) grid->SetRow(*rows.begin());
  }

  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  QStringList items(int objId) {
    return rows(QStringLiteral("Select Code, Name From GZ_ZTDetail Where ObjID=") + QString::number(objId) +
                QStringLiteral(" Order By ID"));
  }
};
