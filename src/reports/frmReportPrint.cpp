// The statistics window's printing through the report window, the chart print, and the pop-up
// menus of the tree and the result grid.
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "attach/mdlAttachOpen.h"
#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridStyle.h"
#include "objects/mdlObjectAddEdit.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "reports/frmReport.h"
#include "reports/ReportBillLink.h"
#include "reports/mdlEquip.h"
#include "reports/mdlEquipCost.h"
#include "platform/os/clsPrint.h"
#include "system/ReportLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "system/MainLink.h"

namespace {
const QString kNoReportWindow = QStringLiteral("本版本没有报表窗口，统计结果不能打印。");
}  // namespace

// Finds the template folder from the tree selection and stores the group's name in mstrRptGroup on
// the way. A node with children counts as the group itself. For an entry below group "A" and its
// subgroup "B", whose tag number is 2, the climb goes on to "A", so both levels share one folder.
// With nothing selected it raises, and the caller has to trap that.
QString frmReport::GetRptFolder() {
  QTreeWidgetItem* nd = selectedNode();
  if (!nd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有选中的报表"));
  QTreeWidgetItem* group = nd;
  if (nd->childCount() == 0) {
    group = nd->parent();
    // An entry at the root has no group: its templates lie in the folder named after itself.
    if (!group) group = nd;
    else if (mdlIndex::NodeTagNum(group) == 2 && group->parent()) group = group->parent();
  }
  mstrRptGroup = group->text(0);
  return QDir::cleanPath(gSet.DftPathRpt + QLatin1Char('/') + mstrRptGroup);
}

// Only the last suffix and any directory part are dropped from the template name: "a.b.rpt"
// becomes "a.b.tab".
QString frmReport::GetRptFileName() {
  return GetRptFolder() + QLatin1Char('/') + QFileInfo(mstrRptFileName).completeBaseName() + QStringLiteral(".tab");
}

// Prints whichever tab is in front: the chart goes straight to the printer, the grid through the
// report window. The toolbar passes 0 for the preview and 1 for the design command, and the value
// goes on to Init unchanged.
void frmReport::ProcPrintPreview(qint32 lPriViewType) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("ProcPrintPreview"), [&] {
    if (tabRpt->currentWidget() == msChartRpt) {
      ProcPrintChart();
      return;
    }
    // The analysis' figures first: the window's own parameters take their keys over.
    QVariantMap parms = mdictAnly;
    const int k = mlngSqlConType;
    QString start;
    QDateTime end;
    // Only these layouts may be used as an index into the pickers. For the others start stays
    // empty and end invalid, yet both keys still go into the parameters.
    if (layoutHasPickers(k)) {
      start = dtpStart[k]->text();
      end = dtpEnd[k]->dateTime();
    }
    parms.insert(QStringLiteral("begindate"), start);
    parms.insert(QStringLiteral("enddate"), end);
    parms.insert(QStringLiteral("billman"), gSys.UserName);
    // A code that differs only in case from one read before is passed over, not fatal.
    mdlReport::AddCompanyParms(parms);
    // Raises when no tree node is selected; the trap around this method reports it, and no report
    // window has been made by then.
    const QString path = GetRptFileName();
    if (!QFileInfo::exists(path)) {
      MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), vbExclamation);
      return;
    }
    // Owned here until ShowModal has returned, because the dialog shown below is obtained from
    // this object.
    std::unique_ptr<IReportWindow> preview = mdlReport::NewReportWindow();
    if (!preview) {
      MsgBox(kNoReportWindow, vbExclamation);
      return;
    }
    RecordsetPtr header;
    if (gSys.DB) header = gSys.DB->OpenRs(QStringLiteral("Select * From Anly_SqlContent"));
    if (header) {
      // The new row only carries the period and the operator to the report window; this method
      // makes no call to save it.
      header->AddNew();
      const QDateTime begin = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      header->SetValue(QStringLiteral("BeginDate"), begin.isValid() ? QVariant(begin) : QVariant(QDateTime::currentDateTime()));
      if (end.isValid()) header->SetValue(QStringLiteral("EndDate"), end);
      header->SetValue(QStringLiteral("BillMan"), gSys.UserName);
    }
    preview->Init(lPriViewType, path, gSys.DB ? gSys.DB->ConnectString() : QString(), header, mAdoRsResult);
    preview->SetParms(parms, mstrAnlyName, grdPage);
    QDialog* dlg = preview->Dialog();
    if (dlg) ShowModal(dlg);
  });
}

void frmReport::ProcPrintChart() {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("ProcPrintChart"), [&] {
    if (!clsPrint::Instance().HasPrinters()) {
      MsgBox(QStringLiteral("没有可用的打印机，图表不能打印。"), vbExclamation);
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Printer settings and document name have to be in place before the QPainter opens the print
    // job, since most of them no longer take effect afterwards.
    clsPrint::Instance().ApplyTo(&printer);
    printer.setDocName(mstrAnlyName);
    // Declared after the printer, so it is destroyed first and ends the job while the printer
    // still exists.
    QPainter p(&printer);
    // The paint rectangle is measured from the paper's corner, but the painter's origin already
    // lies at the printable corner. Moving it by its own top left turns (100, 120, 2000 x 3000)
    // into (0, 0, 2000 x 3000); without that the margins would count twice.
    msChartRpt->Render(p, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                              -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
  });
}

// ---- pop-up menus ----------------------------------------------------------------------------

QMenu* frmReport::BuildPopupMenu(qint32 kind) {
  // Builds the result grid's menu for kind 0 and the tree's for any other value. It is made anew
  // for each call because its commands depend on the current entry, the grid's columns and the
  // debug setting.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  auto add = [&](int id, const QString& caption, bool group = false) {
    // No separator at the top: the first command may ask for a group without leaving a line above
    // it.
    if (group && !menu->isEmpty()) menu->addSeparator();
    QAction* a = menu->addAction(caption);
    a->setData(id);
    // The id is captured by value, because the parameter is gone long before the user clicks.
    connect(a, &QAction::triggered, this, [this, id] { CmdBars_Execute(id); });
    if (id == 8) {
      a->setCheckable(true);
      // setChecked does not emit triggered, so showing the present state does not run the command.
      a->setChecked(mlngShowHideRpt != 0);
    }
  };
  if (kind == 0) {
    add(1, QStringLiteral("显示隐藏列"), true);
    // These commands belong to single entries or closed ranges of entry IDs: 6041 and 6045 both
    // offer command 15, 6046 does not.
    if (mlngAnlyType == 202 || mlngAnlyType == 310) add(2, QStringLiteral("重新计算已经执行量"));
    if (mlngAnlyType == 2417) add(9, QStringLiteral("生成领用单"));
    if (mlngAnlyType == 519) add(19, QStringLiteral("初始化未上线用户次数"));
    if (mlngAnlyType >= 6041 && mlngAnlyType <= 6045) add(15, QStringLiteral("执行维修计划"));
    if (mlngAnlyType >= 6051 && mlngAnlyType <= 6055) add(16, QStringLiteral("执行检验计划"));
    if (mlngAnlyType == 6065) add(18, QStringLiteral("重新计算完好利用天数"));
    add(12, QStringLiteral("导出网格样式"), true);
    add(11, QStringLiteral("导入网格样式"));
    add(1155, QStringLiteral("自定义排列顺序"));
    // Column 0 holds the row numbers: a "FilePath" key there is no file column.
    if (grdPage->ColIndex(QStringLiteral("FilePath")) >= 1) add(17, QStringLiteral("查看文件"));
  } else {
    if (mlngShowDebug == 1) {
      add(1035, QStringLiteral("增加分组"));
      add(1036, QStringLiteral("增加子分组"));
      add(1037, QStringLiteral("删除类型"));
    }
    add(1038, QStringLiteral("修改报表名称"));
    add(1041, QStringLiteral("上移"), true);
    add(1042, QStringLiteral("下移"));
    add(8, QStringLiteral("显示所有报表"), true);
    add(7, QStringLiteral("隐藏选中报表"));
    add(13, QStringLiteral("导出所有网格样式"), true);
    add(14, QStringLiteral("导入所有网格样式"));
  }
  return menu;
}

void frmReport::ShowPopupMenu(qint32 kind) {
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("ShowPopupMenu"), [&] {
    QMenu* menu = BuildPopupMenu(kind);
    // popup() returns at once, so the menu must outlive this call; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
  });
}

// Single entry point for the commands of both menus. The ids are those given in BuildPopupMenu, so
// a new command needs its number in both places; an id unknown here does nothing.
void frmReport::CmdBars_Execute(int id) {
  // Each command reports its own failure; none is passed over in silence.
  ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("CmdBars_Execute"), [&] {
    switch (id) {
      case 1:
      case 1155: {
        dlgGridSet dlg(::MainWindow() ? ::MainWindow()->Widget() : this);
        // One dialog serves both commands; 1155 differs only in the third argument, 1 instead of
        // 0.
        dlg.Init(grdPage, mlngGridType, id == 1155 ? 1 : 0, nullptr);
        ShowModal(&dlg);
        break;
      }
      case 2: ReClacAmountExec(mAdoRsResult); break;
      case 7: hideCheckedEntries(); break;
      case 9:
        // A hook that may be empty, so it is tested before the call.
        if (mdlRpt::ReportBills().BuildOrderFromMtlUse) mdlRpt::ReportBills().BuildOrderFromMtlUse(grdPage);
        else MsgBox(QStringLiteral("没有安装单据模块，不能生成领用单。"), vbExclamation);
        break;
      case 18:
      case 19: runMonthCommand(id); break;
      case 8: toggleHiddenEntries(); break;
      // The first argument gives the direction: 1 imports, -1 exports. The commands for all grids
      // below use the same signs.
      case 11: mdlGridEx::GridDispImpExp(1, grdPage, mlngGridType, 0, 0); break;
      case 12: mdlGridEx::GridDispImpExp(-1, grdPage, mlngGridType, 0, 0); break;
      case 13:
      case 14:
        mdlGridEx::GridDispExpList(id == 13 ? -1 : 1, QStringLiteral("SoftID In (") +
                                                          mdlGridEx::GridListModulesForSql(gSoft.StrGridListIndex) +
                                                          QStringLiteral(")"));
        break;
      case 15:
      case 16: executePlan(id == 15 ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH")); break;
      case 17: mdlDraw::OpenFileByGrid(grdPage, QString(), mstrTblName); break;
      // The tree commands work on gDbSys, not on the data file. The last argument tells a group
      // (0) from a subgroup (1) here, and up (0) from down (1) in IndexMove.
      case 1035: mdlIndex::IndexAdd(treeGroup, *gDbSys, 0); break;
      case 1036: mdlIndex::IndexAdd(treeGroup, *gDbSys, 1); break;
      case 1037: mdlIndex::IndexDel(treeGroup, *gDbSys, mstrTableName, true, false); break;
      case 1038: mdlIndex::IndexReName(treeGroup, *gDbSys, QString()); break;
      case 1041: mdlIndex::IndexMove(treeGroup, *gDbSys, 0); break;
      case 1042: mdlIndex::IndexMove(treeGroup, *gDbSys, 1); break;
      default: break;
    }
  });
}

// Hands the bill codes of the whole result over in one call, then runs the entry again to show the
// new amounts. The menu passes mAdoRsResult itself by reference, and the reload replaces it, so rs
// must not be used after LoadRsToGrid.
void frmReport::ReClacAmountExec(const RecordsetPtr& rs) {
  if (!rs) return;
  // The bills an entry lists are orders: sales orders executed by deliveries (201, 202),
  // purchase orders by receipts (309, 310).
  qint32 kind = 0, relKind = 0;
  if (mlngAnlyType == 201 || mlngAnlyType == 202) {
    kind = 41;
    relKind = 2;
  } else if (mlngAnlyType == 309 || mlngAnlyType == 310) {
    kind = 31;
    relKind = 1;
  }
  const bool ran = ErrorTrap(QStringLiteral("frmReport"), QStringLiteral("ReClacAmountExec"), [&] {
    QStringList codes;
    if (rs->RecordCount() > 0) {
      rs->MoveFirst();
      for (; !rs->Eof(); rs->MoveNext()) codes << vb::CStr(rs->Value(QStringLiteral("BillCode")));
    }
    // Leaves the lambda normally, so an empty result counts as success and the entry is still run
    // again.
    if (codes.isEmpty()) return;
    const auto& recalc = mdlRpt::ReportBills().ReCalcAmountExec;
    if (!recalc) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有安装单据模块"));
    if (!recalc(codes, kind, relKind)) RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateRelOrderExec"));
  });
  if (ran) LoadRsToGrid(mlngAnlyType);
}

// A new repair or inspection record for the equipment of the current row, executing its plan.
void frmReport::executePlan(const QString& planTable) {
  const int row = grdPage->Row();
  // Data rows run from FixedRows to Rows - 1: with one heading row and five rows in all, 1 to 4
  // are accepted.
  if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
    MsgBox(QStringLiteral("请选定要执行的计划"), vbExclamation);
    return;
  }
  const int objCol = grdPage->ColIndex(QStringLiteral("ObjID"));
  // Without an ObjID column the equipment is passed as 0.
  const qint32 equip = objCol >= 0 ? vb::CLng(QVariant(vb::Val(grdPage->TextMatrix(row, objCol)))) : 0;
  mdlDoc::ObjectAddExec(grdPage, planTable, equip, QString());
}

void frmReport::runMonthCommand(int id) {
  const int k = mlngSqlConType;
  // An entry without a condition layout has k = -1; both boxes are then null, and the user is
  // asked for year and month below.
  const QLineEdit* year = k >= 0 && k < txtYear.size() ? txtYear[k] : nullptr;
  const QComboBox* period = k >= 0 && k < cmbPeriod.size() ? cmbPeriod[k] : nullptr;
  bool ok = false;
  const int y = year ? year->text().trimmed().toInt(&ok) : 0;
  // The month is the item's data, not its position in the list; 0 stands for no choice and fails
  // the range test.
  const int m = period && period->currentIndex() >= 0 ? period->currentData().toInt() : 0;
  if (!ok || m < 1 || m > 12) {
    MsgBox(QStringLiteral("请先输入年份并选择月份！"), vbExclamation);
    return;
  }
  const bool ran = id == 18 ? mdlRpt::CalcEquipTJAll(y, m, QString()) : mdlRpt::InitUserOper(y, m);
  if (ran) LoadRsToGrid(mlngAnlyType);
}

// Switches between the tree with check boxes, a tick meaning hidden, and the plain tree, and
// remembers the choice.
void frmReport::toggleHiddenEntries() {
  mlngShowHideRpt = mlngShowHideRpt == 1 ? 0 : 1;
  if (mlngShowHideRpt == 1) {
    // hideCheckedEntries works only while this property is true.
    treeGroup->setProperty("Checks", true);
    loadTree();
    mdlIndex::ExpandNodeAll(treeGroup);
    // An item without a check state also answers Unchecked; it is writing the state that makes its
    // box appear.
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeGroup))
      if (nd->checkState(0) != Qt::Checked) nd->setCheckState(0, Qt::Unchecked);
    // The ticks have to match the stored flags, because hideCheckedEntries writes back ticked and
    // unticked entries alike. Tree keys are the ID followed by K, such as "202K".
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From AnlyList Where IsHide=1"));
    if (rs)
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (QTreeWidgetItem* nd = mdlIndex::NodeByKey(treeGroup, vb::CStr(rs->Value(QStringLiteral("ID"))) + QLatin1Char('K')))
          nd->setCheckState(0, Qt::Checked);
  } else {
    treeGroup->setProperty("Checks", false);
    // An empty value for the role takes the box away; Unchecked would leave an empty one.
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeGroup)) nd->setData(0, Qt::CheckStateRole, QVariant());
  }
  mdlReg::SaveSettingValue(QStringLiteral("ShowHideRpt"), mlngShowHideRpt);
}

void frmReport::hideCheckedEntries() {
  // Without the check boxes nothing is chosen, and nothing changes (every hidden entry would
  // otherwise be shown again).
  if (!treeGroup->property("Checks").toBool()) return;
  const QList<QTreeWidgetItem*> nodes = mdlIndex::AllNodes(treeGroup);
  // Runs from the end because RemoveNode takes nodes away while the list still holds pointers to
  // them; where parents precede their children, each child is then handled before its parent goes.
  for (int i = nodes.size() - 1; i >= 0; --i) {
    QTreeWidgetItem* nd = nodes[i];
    const QString n = QString::number(mdlIndex::NodeID(nd));
    if (mdlIndex::NodeKey(nd).contains(QLatin1Char('\r'))) continue;  // a placeholder
    if (nd->checkState(0) == Qt::Checked) {
      gDbSys->Execute(QStringLiteral("Update  AnlyList Set IsHide = 1  Where ID=") + n);
      mdlIndex::RemoveNode(nd);
    } else {
      // Clearing a tick and running the same command is how a hidden entry becomes visible again.
      gDbSys->Execute(QStringLiteral("Update  AnlyList Set IsHide = 0  Where ID=") + n);
    }
  }
}
