#pragma once
// The report window opened for design on a temporary installation, as the input dialog's
// "报表设置" opens it: a small pay-list template saved in the report folder, its rows in a
// table of the data file, and steps that select cells and type into the property grids.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <functional>
#include <memory>

#include "dialogs/dlgInput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesignView.h"
#include "support/DialogFixture.h"
#include "system/SysSetting.h"

class DesignTest : public DialogTest {
 protected:
  DesignTest() {
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    exec(*gSys.DB, QStringLiteral("Create Table T_Pay (ID INT PRIMARY KEY, Name VARCHAR(50), Amount DOUBLE)"));
    exec(*gSys.DB, QStringLiteral("Insert Into T_Pay Values (1, '张三', 100), (2, '李四', 250.5)"));
  }

  // A list template: title, a header row, the band in row 3, a totals row; 6 columns so that
  // there is room to the right.
  QString payList() {
    ReportSheet s;
    s.SetRowCount(5);
    s.SetColumnCount(6);
    s.SetCellText(1, 1, QStringLiteral("工资表"));
    s.SetCellText(2, 1, QStringLiteral("姓名"));
    s.SetCellText(2, 2, QStringLiteral("金额"));
    s.SetDataField(3, 1, QStringLiteral("Name"));
    s.SetDataField(3, 2, QStringLiteral("Amount"));
    s.SetCellText(4, 1, QStringLiteral("合计"));
    s.SetCellText(5, 1, QStringLiteral("制表"));
    QDir().mkpath(gSet.DftPathRpt);
    const QString path = gSet.DftPathRpt + QStringLiteral("/工资表.tab");
    EXPECT_TRUE(s.SaveTemplate(path)) << s.LastError().toStdString();
    return path;
  }
  RecordsetPtr pay() { return gSys.DB->OpenRs(QStringLiteral("Select * From T_Pay Order By ID")); }

  // The window opened for design, as the input dialog's "报表设置" opens it.
  std::unique_ptr<frmPreview> design(const QString& path) {
    auto w = std::make_unique<frmPreview>();
    w->Init(1, path, QString(), pay(), pay());
    w->SetParms({}, QString(), nullptr);
    w->show();
    return w;
  }
  std::unique_ptr<frmPreview> preview(const QString& path) {
    auto w = std::make_unique<frmPreview>();
    w->Init(0, path, QString(), pay(), pay());
    w->SetParms({}, QString(), nullptr);
    w->show();
    return w;
  }

  // Makes (row, col) the current cell as a click in the design area does.
  static void select(frmPreview& w, int row, int col) { w.Sheet()->SetCurrentCell(row, col); }
  static void selectRange(frmPreview& w, int r1, int c1, int r2, int c2) {
    w.Sheet()->SetCurrentCell(r1, c1);
    w.Sheet()->SetSelection(r1, c1, r2, c2);
  }
  // Types text into a property grid's value cell and commits it as the grid's editor does; false
  // when the grid refused the edit.
  static bool edit(FlexGrid* g, int row, const QString& text) {
    g->Select(row, 2);
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  }
  static QString value(FlexGrid* g, int row) { return g->TextMatrix(row, 2); }

  static std::unique_ptr<ReportSheet> reopen(const QString& path) {
    auto s = std::make_unique<ReportSheet>();
    EXPECT_TRUE(s->OpenTemplate(path)) << s->LastError().toStdString();
    return s;
  }

  ModalDriver modal;
};

