// The company data editor on a real data file: the rows and their hidden and locked cells,
// edits, additions, deletions and moves stored in Sys_Info, the rights it asks, the export.
#include <QCoreApplication>
#include <QFile>

#include "SysDlgFixture.h"
#include "platform/ui/FlexGrid.h"
#include "admin/dlgSysInfo.h"

namespace {

// Runs the editor on five known rows. Cells are addressed by record ID and column key, because row
// numbers change with deletions and moves.
class SysInfoTest : public SysDlgTest {
 protected:
  SysInfoTest() {
    exec(QStringLiteral("Delete From Sys_Info"));
    // The codes cover the special cases: 2 and 5 have hidden content, 2 also with blanks and in
    // lower case; 3 is locked, while 4 differs from it only in case. OrderNo equals ID, so a later
    // change of order stands out.
    exec(QStringLiteral(
        "Insert Into Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) Values "
        "(1, 'CorpName', '单位名称', '某某公司', 0, 1), (2, ' rgntype ', '地区', '华东', 0, 2), "
        "(3, 'ZYLB', '专业类别', '甲', 1, 3), (4, 'zylb', '小写', '乙', 0, 4), "
        "(5, 'PROJTYPE', '项目类型', 'X', 0, 5)"));
  }
  // Opens the editor in the order Init, SetMsgID, show. With msgId 0 the administrator right
  // decides on access; another value names the rights item to ask. A refused dialog is returned as
  // well, so the caller checks Refused.
  std::unique_ptr<dlgSysInfo> open(qint32 msgId = 0) {
    auto dlg = std::make_unique<dlgSysInfo>();
    dlg->Init(0);
    dlg->SetMsgID(msgId);
    dlg->show();
    return dlg;
  }
  static int col(dlgSysInfo& dlg, const char* key) { return dlg.Grid()->ColIndex(QString::fromLatin1(key)); }
  static QString cell(dlgSysInfo& dlg, int row, const char* key) {
    return dlg.Grid()->TextMatrix(row, col(dlg, key));
  }
  // Returns -1 when no row has the ID, which the deletion test uses as proof that the row has left
  // the grid.
  static int rowOfId(dlgSysInfo& dlg, int id) {
    FlexGrid* g = dlg.Grid();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col(dlg, "ID")) == QString::number(id)) return r;
    return -1;
  }
  static QStringList ids(dlgSysInfo& dlg) {
    QStringList out;
    for (int r = dlg.Grid()->FixedRows(); r < dlg.Grid()->Rows(); ++r) out << cell(dlg, r, "ID");
    return out;
  }
  // Edits a cell the way a user does, so the editor's own rules and its write to the database take
  // part. EditCell refuses a locked cell, and then nothing is typed; otherwise the result is that
  // of FinishEditing.
  static bool edit(dlgSysInfo& dlg, int row, const char* key, const QString& text) {
    FlexGrid* g = dlg.Grid();
    g->Select(row, col(dlg, key));
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  }
};

TEST_F(SysInfoTest, ListsTheRowsWithRegionAndProjectContentHidden) {
  auto dlg = open();
  ASSERT_FALSE(dlg->Refused());
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("公司(单位)资料"));
  EXPECT_EQ(ids(*dlg), (QStringList{"1", "2", "3", "4", "5"}));
  const int corp = rowOfId(*dlg, 1);
  EXPECT_EQ(dlg->Grid()->TextMatrix(corp, 0), QStringLiteral("1"));
  EXPECT_EQ(cell(*dlg, corp, "Code"), QStringLiteral("CorpName"));
  EXPECT_EQ(cell(*dlg, corp, "Name"), QStringLiteral("单位名称"));
  EXPECT_EQ(cell(*dlg, corp, "Cont"), QStringLiteral("某某公司"));
  EXPECT_EQ(dlg->Grid()->RowData(corp).toInt(), 1);
  EXPECT_EQ(cell(*dlg, rowOfId(*dlg, 2), "Cont"), QString());  // " rgntype " trimmed, any case
  EXPECT_EQ(cell(*dlg, rowOfId(*dlg, 5), "Cont"), QString());
  // The content of ZYLB is locked, not hidden, so it is listed in full.
  EXPECT_EQ(cell(*dlg, rowOfId(*dlg, 3), "Cont"), QStringLiteral("甲"));
  EXPECT_EQ(cell(*dlg, rowOfId(*dlg, 3), "IsOrg"), QStringLiteral("1"));
  // The message after the check is built only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_F(SysInfoTest, EditsAreStoredWithinTheEditingRules) {
  auto dlg = open();
  // The quote in the text has to survive the SQL that stores it.
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 1), "Cont", QStringLiteral("O'Neil 公司")));
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 1), "Name", QStringLiteral("名称")));
  EXPECT_EQ(rows(QStringLiteral("Select Name, Cont From Sys_Info Where ID=1")),
            QStringList{"名称|O'Neil 公司"});

  // Locked: IsOrg and ID everywhere, the content of the row coded exactly "ZYLB".
  EXPECT_FALSE(edit(*dlg, rowOfId(*dlg, 3), "Cont", QStringLiteral("乙")));
  EXPECT_FALSE(edit(*dlg, rowOfId(*dlg, 1), "IsOrg", QStringLiteral("1")));
  EXPECT_FALSE(edit(*dlg, rowOfId(*dlg, 1), "ID", QStringLiteral("9")));
  // Hiding ignores case but this lock does not: "zylb" can be edited although "ZYLB" cannot.
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 4), "Cont", QStringLiteral("丙")));
  EXPECT_EQ(rows(QStringLiteral("Select ID, Cont, IsOrg From Sys_Info Where ID In (1, 3, 4) Order By ID")),
            (QStringList{"1|O'Neil 公司|0", "3|甲|1", "4|丙|0"}));

  // A hidden content is kept when its empty cell is left as it was, replaced when typed over.
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 2), "Cont", QString()));
  // The edit succeeds, yet the empty text is not written: it is what the cell showed, not what the
  // record holds.
  EXPECT_EQ(rows(QStringLiteral("Select Cont From Sys_Info Where ID=2")), QStringList{"华东"});
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 2), "Cont", QStringLiteral("华南")));
  EXPECT_EQ(rows(QStringLiteral("Select Cont From Sys_Info Where ID=2")), QStringList{"华南"});
  // Checked before the table is dropped, so the failure forced below does not count.
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();

  // A failed write puts the old text back and says so.
  exec(QStringLiteral("Drop Table Sys_Info"));
  modal.answer(QStringLiteral("保存失败："), vbOK, ModalDriver::Contains);
  // The result is ignored; what matters is that the cell shows the stored text again.
  edit(*dlg, rowOfId(*dlg, 4), "Name", QStringLiteral("新"));
  EXPECT_EQ(cell(*dlg, rowOfId(*dlg, 4), "Name"), QStringLiteral("小写"));
}

TEST_F(SysInfoTest, AddDeleteAndMovesAreStored) {
  auto dlg = open();
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(ids(*dlg), (QStringList{"1", "2", "3", "4", "5", "6"}));
  // The new record follows the five existing ones in both ID and OrderNo.
  EXPECT_EQ(rows(QStringLiteral("Select ID, OrderNo From Sys_Info Where ID=6")), QStringList{"6|6"});
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 6), "Code", QStringLiteral("Tel")));
  ASSERT_TRUE(edit(*dlg, rowOfId(*dlg, 6), "Cont", QStringLiteral("010-1234")));
  EXPECT_EQ(rows(QStringLiteral("Select Code, Cont From Sys_Info Where ID=6")), QStringList{"Tel|010-1234"});

  // The context menu's add is the toolbar's.
  dlg->CmdBars_Execute(1);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Info")), QStringList{"7"});

  FlexGrid* g = dlg->Grid();
  g->Select(rowOfId(*dlg, 2), col(*dlg, "Code"));
  // Select sets the current cell, while this marks the row as selected for the deletion.
  g->SetIsSelected(rowOfId(*dlg, 2), true);
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(rowOfId(*dlg, 2), -1);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Info Where ID=2")), QStringList{"0"});

  // Moving the new row to the top is what the next opening shows.
  g->Select(rowOfId(*dlg, 6), col(*dlg, "Code"));
  dlg->tbrTop_ButtonClick(QStringLiteral("First"));
  EXPECT_EQ(ids(*dlg).first(), QStringLiteral("6"));
  // The rows now stand as 6, 1, 3, 4, 5, 7; sending 1 to the end gives 6, 3, 4, 5, 7, 1.
  g->Select(rowOfId(*dlg, 1), col(*dlg, "Code"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Last"));
  // A second editor reads the table anew while the first is still open, so the order it lists must
  // come from the database.
  auto again = open();
  EXPECT_EQ(ids(*again), (QStringList{"6", "3", "4", "5", "7", "1"}));
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_F(SysInfoTest, NonAdministratorsAreTurnedAway) {
  // open() passes item 0, so access depends on the administrator item 1249, which is refused here.
  setRight(1249, QStringLiteral("X"));
  modal.answer(mdlRights::AdminOnlyText(), vbOK);
  auto dlg = open();
  EXPECT_TRUE(dlg->Refused());
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  // Gives the event loop a turn before visibility is checked, so that a close posted during the
  // opening can take effect.
  QCoreApplication::processEvents();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->Grid()->ColIndex(QStringLiteral("ID")), -1);  // never prepared nor loaded
}

TEST_F(SysInfoTest, ARightsItemGuardsEditAddAndDelete) {
  // View and add, no edit and no delete.
  setRight(5100, QStringLiteral("AAXX"));
  auto dlg = open(5100);
  // Position 3 is the edit right; without it the whole grid is read-only, not just single cells.
  EXPECT_EQ(dlg->Grid()->Editable(), flexEDNone);
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Info")), QStringList{"6"});

  dlg->Grid()->Select(rowOfId(*dlg, 1), col(*dlg, "Code"));
  dlg->Grid()->SetIsSelected(rowOfId(*dlg, 1), true);
  // The refusal is the only box expected: the right is asked before the question whether to
  // delete.
  modal.answer(mdlRights::DenialText(), vbOK);
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Info")), QStringList{"6"});

  // Position 2, the right to add, is taken away while the dialog is open. The next add is refused,
  // so the right is asked at each command and not kept from the opening.
  setRight(5100, QStringLiteral("AXAA"));
  modal.answer(mdlRights::DenialText(), vbOK);
  dlg->CmdBars_Execute(1);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Info")), QStringList{"6"});
}

TEST_F(SysInfoTest, ExportWritesTheVisibleColumns) {
  auto dlg = open();
  const QString file = install.file(QStringLiteral("info.csv"));
  modal.answerFile(QString(), file);
  modal.answer(QStringLiteral("已导出到：") + file, vbOK);
  dlg->tbrTop_ButtonClick(QStringLiteral("Export"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The first three bytes are the UTF-8 byte order mark, which would otherwise stick to the first
  // heading.
  const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"));
  // Header, five records and the empty piece after the last line break make 7.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], QStringLiteral("代码,项目,内容,系统"));
  EXPECT_EQ(lines[1], QStringLiteral("CorpName,单位名称,某某公司,0"));
  // Hidden content stays blank in the export too, while the blanks around the code are kept as
  // stored.
  EXPECT_EQ(lines[2], QStringLiteral(" rgntype ,地区,,0"));
}

}  // namespace
