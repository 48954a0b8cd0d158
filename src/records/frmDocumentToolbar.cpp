// The record window's toolbars and their drop-down menus (the main bands, the group bar, the
// page bar and the tab bar), and the current record's text for the detail commands.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "grid/mdlGridRows.h"
#include "input/mdlInputFields.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/frmDocumentCmdRecord.h"
#include "records/frmDocumentCmdTable.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

const QString kTbrSource = QStringLiteral("frmDocument");

QString TbrKey(const QAction* a) {
  if (!a) return QString();
  const QString key = a->property("Key").toString();
  return key.isEmpty() ? a->objectName() : key;
}

// The print right (7) of the window's item, when it has one; the refusal is shown.
bool TbrPrintAllowed(qint32 msgId) {
  return msgId == 0 || !mdlRights::IsNotValidOperMsg(msgId, 7);
}

}  // namespace

// ---- main toolbar -----------------------------------------------------------------------

void frmDocument::tbrTop_ButtonClick(int index, QAction* button) {
  Q_UNUSED(index);
  const QString key = TbrKey(button).toLower();
  if (!DocCmd::IsInstalled(DocCmd::NeedsOfToolKey(key))) return;
  ErrorTrap(kTbrSource, QStringLiteral("tbrTop_ButtonClick"), [&] { tbrTopRun(key); });
}

void frmDocument::tbrTopRun(const QString& key) {
  static const QStringList moves = {
      QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("pre"), QStringLiteral("next"),
      QStringLiteral("top"),   QStringLiteral("bottom"), QStringLiteral("up"), QStringLiteral("down")};
  if (key == QLatin1String("zcjt")) {
    LoadMainRSToGrid(QString(), 0);
  } else if (key == QLatin1String("add")) {
    WinCmdMsg(CmdId::Add);
  } else if (key == QLatin1String("addlike") || key == QLatin1String("addsame")) {
    WinCmdMsg(CmdId::AddSimilar);
  } else if (key == QLatin1String("edit")) {
    WinCmdMsg(CmdId::Edit);
  } else if (key == QLatin1String("delete")) {
    // The buttons ask what the menu commands ask: item 1133 first.
    WinCmdMsg(CmdId::Delete);
  } else if (key == QLatin1String("set")) {
    WinCmdMsg(CmdId::SystemSettings);
  } else if (key == QLatin1String("delnull")) {
    WinCmdMsg(CmdId::DeleteEmptyNames);
  } else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
    if (!tbrExportAllowed()) return;
    DocServices().Export(this, grdPage, cmdCaption(), mAdoRsPage.get());
  } else if (key == QLatin1String("import")) {
    WinCmdMsg(CmdId::ImportData);
  } else if (moves.contains(key)) {
    mdlGridEx::GridGotoPos(grdPage, key, gSys.DB.get(), mstrTableName);
  } else if (key == QLatin1String("searchorder")) {
    WinCmdMsg(CmdId::ColumnSortOrder);
  } else if (key == QLatin1String("recode")) {
    WinCmdMsg(CmdId::Renumber);
  } else if (key == QLatin1String("printpreview")) {
    DocServices().ShowReport(-1, true);
  } else if (key == QLatin1String("design")) {
    tbrDesign();
  } else if (key == QLatin1String("find")) {
    // A value the search bar refused has been named to the user; the list stays as it was.
    QString cond;
    if (!searchBarCondition(&cond)) return;
    if (cond.isEmpty()) cond = QStringLiteral("1=1");
    LoadMainRSToGrid(cond, 0);
  } else if (key == QLatin1String("advsql")) {
    ProcAdvSearch(0);
  } else if (key == QLatin1String("exit")) {
    closeWindow();
  } else if (key == QLatin1String("advsqlfind")) {
    ProcAdvSearch(1);
  } else if (key == QLatin1String("batchsubmit")) {
    DocServices().SaveAuthInfoAll(mlngAuthState, mstrCaption, grdPage, mlngGridType, mstrTableName);
    if (QTreeWidgetItem* node = treeNavigate ? treeNavigate->currentItem() : nullptr)
      treeNavigate_NodeClick(node);
    else
      LoadMainRSToGrid(mstrNavCond, 0);
  }
  // "audit" and any other key: nothing.
}

// The default-report designer, for users with the execute right of the window's item.
void frmDocument::tbrDesign() {
  if (mdlRights::IsNotValidOper(mlngMsgID, 6)) {
    MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), vbExclamation);
    return;
  }
  std::unique_ptr<ILayoutDesigner> designer = DocServices().LayoutDesigner();
  if (!designer) return;
  designer->InitEx(mlngGridType, mlngSoftID, QStringLiteral("DBTblDftRpt"));
  cmdShowModal(designer->Dialog());
}

void frmDocument::tbrTop_ButtonMenuClick(int index, QAction* menu) {
  Q_UNUSED(index);
  const QString key = TbrKey(menu).toLower();
  if (!DocCmd::IsInstalled(DocCmd::NeedsOfMenuKey(key))) return;
  // A missing field passes over one step; any other error ends the click and is logged.
  auto step = [](auto&& body) { ResumeNext(SkipErrors{VbErr::ItemNotFound}, body); };
  ErrorTrap(kTbrSource, QStringLiteral("tbrTop_ButtonMenuClick"), [&] {
    if (key == QLatin1String("exportfield")) {
      if (!TbrPrintAllowed(mlngMsgID)) return;
      step([&] { DocServices().ExportColumn(this, grdPage, cmdCaption()); });
    } else if (key == QLatin1String("export")) {
      // The menu entry asks the print right as the export buttons do.
      if (!TbrPrintAllowed(mlngMsgID)) return;
      step([&] { DocServices().Export(this, grdPage, cmdCaption(), mAdoRsPage.get()); });
    } else if (key == QLatin1String("printlist")) {
      tbrPrintList();
    } else if (key == QLatin1String("exportrpt") || key == QLatin1String("printset")) {
      return;
    } else if (key == QLatin1String("advsql")) {
      step([&] { ProcAdvSearch(0); });
    } else if (key == QLatin1String("findprojio")) {
      QString ids;
      step([&] { ids = mdlDoc::GetProjEquipIDs(cmbValue ? cmbValue->currentText() : QString()); });
      // A project without equipment lists nothing rather than failing on an empty list.
      if (ids.isEmpty()) ids = QStringLiteral("0");
      step([&] { LoadMainRSToGrid(QStringLiteral("ID In (") + ids + QStringLiteral(" )"), 0); });
    } else if (key == QLatin1String("impgroup") || key == QLatin1String("imptable")) {
      if (!tbrImportTableAllowed()) return;
      const QString groupTable = key == QLatin1String("impgroup") ? mstrTableGroup : QString();
      step([&] { DocServices().ImportTable(groupTable, mstrTableName, GetTablePropList()); });
    } else {
      // A date-range entry: the two date pickers take the range and the list is searched.
      step([&] {
        ensureDateRange();
        mdlSystem::TbrButtonMenuClick(menu, dtpStart[0], dtpEnd[0]);
      });
      step([&] { LoadMainRSToGrid(GetSqlContent(), 0); });
    }
  });
}

// The export buttons: the print right of the window's item; the partner window's whole list
// further needs the operator-management rights.
bool frmDocument::tbrExportAllowed() {
  if (!TbrPrintAllowed(mlngMsgID)) return false;
  if (objectName() != QLatin1String("dlgCustomer")) return true;
  if (!mdlRights::IsNotValidOper(mlngMsgID, 7) && !mdlRights::IsNotValidOper(1073, 7) &&
      !mdlRights::IsNotValidOper(1249, 1))
    return true;
  MsgBox(QStringLiteral("用户") + gSys.UserName + QStringLiteral("需要有操作员管理权限,才能导出数据！") +
             QStringLiteral("\r\r") +
             QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
         vbExclamation);
  return false;
}

// Importing whole tables: the print right of the window's item, then the administrator test.
bool frmDocument::tbrImportTableAllowed() {
  if (!TbrPrintAllowed(mlngMsgID)) return false;
  if (!mdlRights::IsNotValidOper(1073, 1) && !mdlRights::IsNotValidOper(1249, 1)) return true;
  MsgBox(QStringLiteral("用户") + gSys.UserName +
             QStringLiteral("没有对该操作的权限，只有高级管理员才有此权限！") + QStringLiteral("\r\r") +
             QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
         vbExclamation);
  return false;
}

// ---- group, page and tab toolbars -------------------------------------------------------

void frmDocument::addGroup(DataLink& db, qint32 lngAddType) {
  QTreeWidgetItem* before = treeGroup->currentItem();
  mdlIndex::IndexAdd(treeGroup, db, lngAddType);
  // The new group is the highlighted one: the list and the records added next follow it, as
  // after a click on it.
  QTreeWidgetItem* added = treeGroup->currentItem();
  if (added && added != before) treeGroup_NodeClick(added);
}

void frmDocument::tbrGroup_ButtonClick(QAction* button) {
  const QString key = TbrKey(button).toLower();
  ErrorTrap(kTbrSource, QStringLiteral("tbrGroup_ButtonClick"), [&] {
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    if (key == QLatin1String("groupadd")) {
      addGroup(*db, 0);
    } else if (key == QLatin1String("groupaddchild")) {
      addGroup(*db, 1);
    } else if (key == QLatin1String("groupedit")) {
      mdlIndex::IndexReName(treeGroup, *db, QString());
    } else if (key == QLatin1String("groupdel")) {
      // The button asks the administrator test the menu command asks.
      if (!cmdRightsAllow(CmdId::DeleteGroup)) return;
      mdlIndex::IndexDel(treeGroup, *db, mstrTableName, true, false);
    }
  });
}

void frmDocument::tbrPage_ButtonClick(QAction* button) {
  const QString key = TbrKey(button);
  ErrorTrap(kTbrSource, QStringLiteral("tbrPage_ButtonClick"), [&] {
    // The current record's recordset, or the list's until a current record has been read: a
    // freshly loaded list pages without one. Before any list there is nothing to page.
    Recordset* rs = mAdoRs ? mAdoRs.get() : mAdoRsPage.get();
    if (!rs) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    if (rs->RecordCount() < 1) MsgBox(QStringLiteral("无数据库记录"), vbOKOnly);
    // Keys with their case: "first" in lower case is no key and reloads the page as it is.
    if (key == QLatin1String("First")) {
      mlngPageNo = 1;
    } else if (key == QLatin1String("Next")) {
      if (mlngPageNo >= mlngPageCount) {
        MsgBox(QStringLiteral("已经是最末页了"), vbInformation);
        return;
      }
      ++mlngPageNo;
    } else if (key == QLatin1String("Pre")) {
      if (mlngPageNo <= 1) {
        MsgBox(QStringLiteral("已经是最前页了"), vbInformation);
        return;
      }
      --mlngPageNo;
    } else if (key == QLatin1String("Last")) {
      mlngPageNo = mlngPageCount;
    }
    ShowListPage(mlngPageNo);
    const long count = mAdoRsPage ? mAdoRsPage->RecordCount() : 0;
    if (lblPageInfo) {
      lblPageInfo->setText(QStringLiteral("当前页[") + QString::number(mlngPageNo) +
                           QStringLiteral("]共[") + QString::number(mlngPageCount) +
                           QStringLiteral("]页：共[") + QString::number(count) +
                           QStringLiteral("]条记录"));
    }
  });
}

void frmDocument::tbrTab_ButtonClick(QAction* button) {
  Q_UNUSED(button);
  WinCmdMsg(CmdId::PropPageSettings);
}

// ---- command states ---------------------------------------------------------------------

void frmDocument::ApplyCommandStates() {
  for (QToolBar* bar : tbrTop) {
    if (!bar) continue;
    for (QAction* a : bar->actions()) {
      const QString key = TbrKey(a);
      if (key.isEmpty() || a->isSeparator()) continue;
      const DocCmd::Needs needs = DocCmd::NeedsOfToolKey(key);
      // The record buttons follow the record commands (a bill list uses the bill window).
      a->setEnabled(needs == DocCmd::Needs::RecordDialog ? IsCmdAvailable(CmdId::Add)
                                                         : DocCmd::IsInstalled(needs));
      QMenu* menu = a->menu();
      if (!menu) menu = qobject_cast<QMenu*>(a->property("ButtonMenu").value<QObject*>());
      if (!menu) continue;
      for (QAction* item : menu->actions())
        item->setEnabled(DocCmd::IsInstalled(DocCmd::NeedsOfMenuKey(TbrKey(item))));
    }
  }
}

// ---- the current record's text ----------------------------------------------------------

QString frmDocument::GetDetailInfo() {
  QString text;
  ErrorTrap(kTbrSource, QStringLiteral("GetDetailInfo"), [&] {
    if (!cmdHasDataRow()) return;
    ResumeNext(SkipErrors{VbErr::ItemNotFound},
               [&] { mAdoRs = DocCmd::GetRsByID(cmdCurrentRowID(), gSys.DB.get(), mstrTableName); });
    if (mAdoRs && mAdoRs->RecordCount() > 0) text = mdlInputFields::GetTextFromRs(mlngGridType, mAdoRs.get());
  });
  return text;
}
