// The controls of the operation-log window: filters, toolbar, list and context menu.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ui/CmdMenu.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/FlexGrid.h"
#include "admin/dlgSysLog.h"
#include "system/SysToolbar.h"

// Called once by the constructor, before it connects the grid's mouse signal, so the grid must
// exist when this returns. It fills in no dates and no row limit; Form_Load does that on the first
// show.
void dlgSysLog::BuildControls() {
  setObjectName(QStringLiteral("dlgSysLog"));
  setWindowTitle(QStringLiteral("系统日志"));
  resize(900, 560);

  lblStart = new QLabel(QStringLiteral("起始日期："), this);
  lblStart->setObjectName(QStringLiteral("lblStart"));
  dtpStart = new QDateTimeEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  lblEnd = new QLabel(QStringLiteral("终止日期："), this);
  lblEnd->setObjectName(QStringLiteral("lblEnd"));
  dtpEnd = new QDateTimeEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* dtp : {dtpStart, dtpEnd}) {
    // The date is chosen; the time set on opening (00:00:00, 23:59:59) stays with it.
    dtp->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp->setCalendarPopup(true);
    TypeWholeDates(dtp);
  }
  lblRsCount = new QLabel(QStringLiteral("显示条数"), this);
  lblRsCount->setObjectName(QStringLiteral("lblRsCount"));
  cmbRsCount = new QComboBox(this);
  cmbRsCount->setObjectName(QStringLiteral("cmbRsCount"));
  // Other limits than the listed ones can be typed; ParseRowLimit checks the text when the list is
  // read and again when the window closes.
  cmbRsCount->setEditable(true);
  cmbRsCount->addItems({QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                        QStringLiteral("5000")});

  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The second text of an entry is the key handed to tbrTop_ButtonClick, which lowers its case:
  // "Refresh" arrives there as "refresh". Changing a key here means changing the comparison there.
  systoolbar::AddButtons(tbrTop,
                         {{"刷新", "Refresh", nullptr}, {"删除", "Delete", nullptr}, {"导出", "Export", "导出到Excel"},
                          {"打印", "PrintPreview", nullptr}, {"取消", "Cancel", nullptr}, {"保存", "Save", nullptr},
                          {"退出", "Exit", nullptr}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });

  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  // The log is for reading, so no cell can be edited; rows are selected as in a list box, and the
  // delete command works on that selection.
  grdPage->SetEditable(flexEDNone);
  grdPage->SetSelectionMode(flexSelectionListBox);

  // The IDs are the cases of the switch in CmdBars_Execute and have to change together with them.
  CmdBars = MakeCmdMenu(this,
                        {{1, QStringLiteral("删除日志")},
                         {2, QStringLiteral("导出日志")},
                         {3, QStringLiteral("显示隐藏列")}},
                        3, [this](int id) { CmdBars_Execute(id); });

  auto* filters = new QHBoxLayout;
  filters->addWidget(lblStart);
  filters->addWidget(dtpStart);
  filters->addSpacing(12);
  filters->addWidget(lblEnd);
  filters->addWidget(dtpEnd);
  filters->addSpacing(12);
  filters->addWidget(lblRsCount);
  filters->addWidget(cmbRsCount);
  // The stretch at the end keeps the filters together on the left when the window widens.
  filters->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tbrTop);
  layout->addLayout(filters);
  // Only the grid has a stretch factor, so it takes the additional height.
  layout->addWidget(grdPage, 1);
}
