/*
 * Builds the search window, turns the typed words into one SQL condition and runs it against the
 * table of each ticked page. FormLoad ties the boxes to pages: TabPropInfo gives the caption and
 * the table name, which is kept in the box's Tag property until ProcFind reads it. Rows from the
 * searched tables gather in grdPage, whose double-click and popup menu hand the grid to
 * mdlDoc::OpenFileUrl. Preparing the grid, saving its column widths and choosing its columns must
 * use the same mlngGridType.
 */
#include "attach/dlgDAFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "objects/mdlObjectUtil.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

using namespace mdlFile;
using namespace mdlReg;
using namespace mdlGridEx;

dlgDAFind::dlgDAFind(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDAFind"));
  setWindowTitle(QStringLiteral("电子档案信息检索"));
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("请输入要查找摘要内容："), this), 0, 0);
  txtNoteF = new QLineEdit(this);
  g->addWidget(txtNoteF, 0, 1, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("检索范围"), this), 1, 0);
  for (int i = 0; i < 10; ++i) {
    chkTbl[i] = new QCheckBox(QStringLiteral("材料%1").arg(i + 1), this);
    // An empty Tag marks a box without a page; FormLoad fills it for as many boxes as there are
    // pages, and ProcFind passes over the rest.
    chkTbl[i]->setProperty("Tag", QString());
    g->addWidget(chkTbl[i], 2 + i / 5, i % 5);
  }
  chkAll = new QCheckBox(QStringLiteral("所有材料"), this);
  chkFindType = new QCheckBox(QStringLiteral("模糊查找"), this);
  cmdOK = new QPushButton(QStringLiteral("查询"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  g->addWidget(chkAll, 4, 0);
  g->addWidget(chkFindType, 4, 1);
  g->addWidget(cmdOK, 4, 3);
  g->addWidget(cmdCancel, 4, 4);
  grdPage = new FlexGrid(this);
  g->addWidget(grdPage, 5, 0, 1, 5);
  // clicked fires for the user's clicks and not for setChecked, so setting the boxes from code
  // does not run these handlers.
  connect(chkAll, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
  connect(chkFindType, &QCheckBox::clicked, this,
          [this] { mlngFindType = chkFindType->isChecked() ? 1 : 0; });
  connect(cmdOK, &QPushButton::clicked, this, [this] { ProcFind(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdPage, &FlexGrid::DblClick, this, [this] { mdlDoc::OpenFileUrl(grdPage); });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu();
  });
  FormLoad();
}

dlgDAFind::~dlgDAFind() = default;

void dlgDAFind::FormLoad() {
  if (gDbSys) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From TabPropInfo Where SoftID=") +
                                     QString::number(gSoftID) + QStringLiteral("  Order By OrderNo"));
    for (int i = 0; rs && !rs->Eof() && i < 10; rs->MoveNext(), ++i) {
      chkTbl[i]->setText(rs->Value(QStringLiteral("TabCaption")).toString());
      chkTbl[i]->setProperty("Tag", rs->Value(QStringLiteral("TableName")).toString());
    }
  }
  mlngFindType = GetSettingValue(objectName() + QStringLiteral("FindType"), 1).toInt();
  chkFindType->setChecked(mlngFindType == 1);
  PrepareGrid(grdPage, mlngGridType, true, 0);
}

void dlgDAFind::closeEvent(QCloseEvent* e) {
  SaveGridColWidths(grdPage, mlngGridType);
  QDialog::closeEvent(e);
}

void dlgDAFind::chkAll_Click() {
  for (QCheckBox* c : chkTbl) c->setChecked(chkAll->isChecked());
}

QString dlgDAFind::BuildFindCondition(const QString& text) {
  QString cond;
  // Words are split at blanks only: a "%" the user typed is searched for like any other mark.
  const QStringList words = text.split(QLatin1Char(' '));
  // For "a b" the loop adds the pair for b, then the pair for a. Each pair opens with Or, so the
  // finished chain has one Or too many at its front, which is cut off below.
  for (int i = words.size() - 1; i >= 0; --i) {
    // Two blanks in a row give an empty word. Every text contains it, so it would widen the search
    // far beyond the typed words.
    if (words[i].isEmpty()) continue;
    cond += QStringLiteral(" Or  ") + LikeContains(QStringLiteral("NoteF"), words[i]) +
            QStringLiteral("  Or ") + LikeContains(QStringLiteral("FileName"), words[i]) +
            QLatin1Char(' ');
  }
  cond = cond.trimmed();
  if (cond.startsWith(QStringLiteral("Or"))) cond = cond.mid(2).trimmed();
  return cond;
}

void dlgDAFind::ProcFind() {
  // Cut back to the fixed rows before the checks, so a refused search leaves an empty grid and not
  // the former result.
  grdPage->SetRows(grdPage->FixedRows());
  const QString text = txtNoteF->text().trimmed();
  if (text.isEmpty()) {
    MsgBox(QStringLiteral("检索内容不能为空！"), vbExclamation);
    txtNoteF->setFocus();
    return;
  }
  bool any = false;
  for (QCheckBox* c : chkTbl) any = any || c->isChecked();
  if (!any) {
    MsgBox(QStringLiteral("检索范围不能为空，请至少选择一个检索范围！"), vbExclamation);
    return;
  }
  const QString cond = BuildFindCondition(text);
  if (cond.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QCheckBox* c : chkTbl) {
    const QString table = c->property("Tag").toString();
    // A box that names no page has nothing to search.
    if (!c->isChecked() || table.isEmpty()) continue;
    // The caption travels with each row as TypeF, which tells the pages apart in the shared grid.
    // It is quoted as a value; the table name is an identifier and goes in as read.
    const QString sql = QStringLiteral("Select  ") + SqlStr(c->text()) + QStringLiteral("  As TypeF, * From ") +
                        table + QStringLiteral(" Where ") + cond;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    QCoreApplication::processEvents();
    // A page that cannot be read is logged, and the others are still searched.
    if (!rs) {
      WriteErrorLog(this, QStringLiteral("ProcFind"), sql, gSys.DB->LastError());
      continue;
    }
    if (!rs->Eof()) LoadGridByRs(grdPage, rs.get(), false);
  }
  // Undoes the one setOverrideCursor above. Qt stacks these cursors, so a return added inside the
  // loop would leave the wait cursor on.
  QApplication::restoreOverrideCursor();
}

void dlgDAFind::ShowPopupMenu() {
  QMenu menu(this);
  QAction* browse = menu.addAction(QStringLiteral("浏览"));
  menu.addSeparator();
  QAction* cols = menu.addAction(QStringLiteral("显示隐藏列"));
  QAction* chosen = menu.exec(QCursor::pos());
  // exec gives null when the menu is closed without a choice; neither branch runs then.
  if (chosen == browse) mdlDoc::OpenFileUrl(grdPage);
  else if (chosen == cols) ShowColumns();
}

void dlgDAFind::ShowColumns() {
  dlgGridSet dlg(this);
  dlg.Init(grdPage, mlngGridType, 0, nullptr);
  ShowModal(&dlg);
}
