// The dictionary editor's configuration, load and unload, toolbar and command handler.
#include "dictionaries/dlgTypeSet.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "system/mdlShell.h"
#include "fields/ControlItem.h"
#include "fields/mdlFormUtil.h"
#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/mdlDocNav.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "grid/mdlGridCsv.h"
#include "system/mdlReg.h"
#include "system/mdlSystemLayout.h"

namespace {

const QString kTypeSetSource = QStringLiteral("dlgTypeSet");
// Prefixes the names of stored settings, so another text here would leave the users' saved values
// unread.
const QString kTypeSetForm = QStringLiteral("dlgTypeSet");

QString TypeSetNoRightText() {
  return QStringLiteral("用户") + gSys.UserName +
         QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
         QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// Commands 5 and 1034 need the user-settings and the list-copy rights together.
bool TypeSetAdminAllowed() {
  // The rights functions answer true for a refusal, so both must return false. The quiet variant
  // is used, and one message covers either missing right.
  if (!mdlRights::IsNotValidOper(1073, 1) && !mdlRights::IsNotValidOper(1249, 1)) return true;
  MsgBox(TypeSetNoRightText(), vbExclamation);
  return false;
}

// The navigation lists of a record window, ticked in the list tree.
class TypeSetNavChooser : public INavListChooser {
 public:
  QDialog* Dialog() override { return &dlg_; }
  void Init(const QString& strNavIndex) override {
    // Init comes before SetParm, which switches on the check boxes and hands over the categories
    // to tick. NavIndex returns that same text until the OK button replaces it with the ticks.
    dlg_.Init(QStringLiteral("1K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), true);
    dlg_.SetParm(true, strNavIndex);
  }
  qint32 Ret() const override { return dlg_.ModalResult(); }
  QString NavIndex() const override { return dlg_.mstrNavIndex; }

 private:
  dlgTypeSet dlg_;
};

}  // namespace

// Val reads the leading digits and stops at the first other character: "12K" gives 12, and an
// empty key gives 0.
qint32 dlgTypeSet::KeyID(const QString& key) { return static_cast<qint32>(vb::Val(key)); }

QString dlgTypeSet::NodeEntryName(const QTreeWidgetItem* nd) {
  const QString text = nd->text(0);
  // For "A01|Desk" the bar is at 3, so the text from 4 on is "Desk". Without a bar indexOf gives
  // -1, and the text from 0 on is the whole name.
  return text.mid(text.indexOf(QLatin1Char('|')) + 1);
}

dlgTypeSet::dlgTypeSet(QWidget* parent) : QDialog(parent) {
  buildUi();
  wireEvents();
}

// A window its opener discards without closing it is unloaded all the same.
dlgTypeSet::~dlgTypeSet() { Form_Unload(); }

// ---- openers -------------------------------------------------------------------------------

dlgTypeSet* dlgTypeSet::ShowMaintenance(QWidget* owner) {
  // One maintenance window: asked again, the open one comes to the front.
  static QPointer<dlgTypeSet> shown;
  // The window deletes itself on closing, which sets the QPointer to null. The visibility test
  // covers the time between closing and that deletion.
  if (shown && shown->isVisible()) {
    shown->raise();
    shown->activateWindow();
    return shown;
  }
  auto* dlg = new dlgTypeSet(owner);
  shown = dlg;
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowFlags(dlg->windowFlags() | Qt::Dialog);
  dlg->Init(QString(), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), true);
  // Loading before show() lets a refused user see no window at all. The later showEvent finds
  // mLoaded set and does not load again. After a refusal dlg is on its way to deletion and must
  // not be used.
  if (!dlg->Form_Load()) return nullptr;  // refused: the window has closed itself
  dlg->setModal(false);
  dlg->show();
  return dlg;
}

void dlgTypeSet::RegisterDictPicker() {
  // Each request gets a fresh window, owned by the requester through the unique_ptr, so no
  // selection carries over from one pick to the next.
  mdlDoc::SetDictPickerFactory([] { return std::unique_ptr<IDictPicker>(new dlgTypeSet()); });
  SetNavListChooserFactory([] { return std::unique_ptr<INavListChooser>(new TypeSetNavChooser()); });
}

// ---- configuration -------------------------------------------------------------------------

void dlgTypeSet::Init(const QString& strKey, DataLink* db, const QString& strTableName, bool bShowNav) {
  mstrKey = strKey;
  // Without a key the window reopens on the list whose key Form_Unload stored last under "ObjID".
  if (mstrKey.isEmpty())
    ResumeNext([&] { mstrKey = vb::CStr(mdlReg::GetSettingValue(QStringLiteral("ObjID"), QString())); });
  mbShowNav = bShowNav;
  mstrTableName = strTableName;
  mstrTableGroup = QStringLiteral("Pub_TypeList");
  mDbAdo = db;
  mlngInitEx = 0;
  mModalResult = 2;
}

void dlgTypeSet::InitEx(qint32 lTypeID, const QString& strCu) {
  ErrorTrap(kTypeSetSource, QStringLiteral("InitEx"), [&] {
    mDbAdo = gDbSys.get();
    if (!mDbAdo) return;
    RecordsetPtr rs = OpenRsOrRaise(*mDbAdo, QStringLiteral("Select * From TypeList Where ID= ") + QString::number(lTypeID));
    // An unknown ID ends the configuration here: mDbAdo already points at the system database, but
    // the names, the table and the grid type keep their earlier values.
    if (rs->Eof()) return;
    mstrCode = vb::CStr(rs->Value(QStringLiteral("Code")));
    mstrName = vb::CStr(rs->Value(QStringLiteral("Name")));
    mstrTableName = vb::CStr(rs->Value(QStringLiteral("TableName")));
    mstrTableGroup = vb::CStr(rs->Value(QStringLiteral("TableGroup")));
    mlngGridType = static_cast<qint32>(vb::Val(vb::CStr(rs->Value(QStringLiteral("GridType")))));
    mbShowNav = true;
    mlngInitEx = 1;
    // For this type strCu becomes the key of the list to start on, and mlngRptIndex makes
    // Form_Load fill the list tree from gSoft.RptStrIndex instead of gSoft.StrIndex.
    if (lTypeID == 28) {
      mlngRptIndex = 1;
      mstrKey = strCu;
    }
    // Needs mlngGridType from the row just read, so it cannot move further up.
    mdlGridEx::PrepareGrid(grdPage_, mlngGridType, true, 0);
    mModalResult = 2;
  });
}

void dlgTypeSet::SetParm(bool bShowCheck, const QString& strNavIndex) {
  mbShowCheck = bShowCheck;
  mstrNavIndex = strNavIndex;
  mModalResult = 2;
}

void dlgTypeSet::SetParentInfo(QWidget* frmParent, ControlItem* contItem) {
  mfrmParent = frmParent;
  mContItem = contItem;
  // Form_Load shows the Select button only when this is 1, so the parent has to be set before the
  // window loads.
  mlngHasParent = 1;
}

QString dlgTypeSet::CurrentName() const {
  if (mlngGridShowTree != 0) {
    QTreeWidgetItem* nd = treeRight->currentItem();
    return nd ? NodeEntryName(nd) : QString();
  }
  const int row = grdPage_->Row();
  const int col = grdPage_->ColIndex(QStringLiteral("Name"));
  // Rows below FixedRows are headings. A current row there, or a grid without a "Name" column,
  // gives an empty name instead of a heading text.
  if (row < grdPage_->FixedRows() || col < 0) return {};
  return grdPage_->TextMatrix(row, col);
}

bool dlgTypeSet::SelectedTreeText(QString* text) const {
  QTreeWidgetItem* nd = treeRight->currentItem();
  if (!nd) return false;
  if (text) *text = nd->text(0);
  return true;
}

// ---- load and unload -----------------------------------------------------------------------

bool dlgTypeSet::refuseDictRight(qint32 oper) const {
  // Starts as refused, so a rights check that breaks off inside ResumeNext counts as a refusal.
  bool refused = true;
  ResumeNext([&] { refused = mdlRights::IsNotValidOperMsg(kMsgID, oper); });
  return refused;
}

bool dlgTypeSet::canEditEntries() const {
  bool refused = true;
  ResumeNext([&] {
    // Either missing edit right is enough to refuse. An mlngMsgID of 0 means the opener has no
    // rights item of its own, and then the dictionary's right alone decides.
    refused = mdlRights::IsNotValidOper(kMsgID, PermOper::Edit) ||
              (mlngMsgID > 0 && mdlRights::IsNotValidOper(mlngMsgID, PermOper::Edit));
  });
  return !refused;
}

bool dlgTypeSet::Form_Load() {
  // ShowMaintenance and the first showEvent may both call this. A repeated call does no work and
  // only reports whether the window is still loaded.
  if (mLoaded) return !mUnloaded;
  mLoaded = true;
  // 1. Rights: the dictionary function, the list settings and the opener's own item.
  bool refused = refuseDictRight(1);
  // Each further right is asked only while none has been refused, so the user is told about the
  // first refusal and not about several.
  if (!refused) ResumeNext([&] { refused = mdlRights::IsNotValidOperMsg(1246, 1); });
  if (!refused && mlngMsgID > 0) ResumeNext([&] { refused = mdlRights::IsNotValidOperMsg(mlngMsgID, 1); });
  if (refused) {
    // Must be set before close(), because closeEvent calls Form_Unload, which would otherwise
    // store the position and settings of a window that was never set up.
    mUnloaded = true;  // nothing of this window is stored
    close();
    return false;
  }
  // Without the right to edit, of the dictionary or of the opener's item, cells are not edited.
  ResumeNext([&] {
    if (!canEditEntries()) grdPage_->SetEditable(flexEDNone);
  });
  // 2.-4. Settings, position, images.
  ResumeNext([&] {
    mlngShowCode = static_cast<qint32>(vb::Val(
        vb::CStr(mdlReg::GetSettingValue(kTypeSetForm + QStringLiteral("ShowCode"), 1))));
  });
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, mstrKey, false); });
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  // 5.-7. Presentation of the first list, then the list tree.
  ResumeNext([&] { SetTreeMode(KeyID(mstrKey)); });
  SetControlTag(treeNavigate, mstrTableGroup);
  if (mDbAdo && (mlngRptIndex == 1 || mbShowNav)) {
    const QString ids = mlngRptIndex == 1 ? gSoft.RptStrIndex : gSoft.StrIndex;
    ResumeNext([&] { mdlIndex::LoadIndex(treeNavigate, *mDbAdo, nullptr, 0, false, ids, QString()); });
    if (mbShowNav) ResumeNext([&] { mdlIndex::ExpandNode(treeNavigate); });
  }
  // 8. The list to show first.
  QTreeWidgetItem* start = nullptr;
  for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeNavigate)) {
    // Keys are compared without regard to case, so "12k" from a caller or a stored setting finds
    // the node "12K".
    if (mdlIndex::NodeKey(nd).toLower() == mstrKey.toLower()) {
      start = nd;
      break;
    }
  }
  if (start) {
    treeNavigate->setCurrentItem(start);
    // Selecting an item from code emits no itemClicked, so the click handler is called directly to
    // show the list.
    treeNavigate_NodeClick(start);
  } else if (!mbShowNav) {
    ResumeNext([&] { LoadTypeInfo(KeyID(mstrKey)); });
    // Without a list pane the tree still gets one node for the list, so that the entries come
    // through the same click handler as in the maintenance window. The grid type needs its
    // fallback of 12 before that handler runs.
    QTreeWidgetItem* nd = mdlIndex::AddNode(treeNavigate, nullptr, mstrKey, mstrName, 1, 2);
    if (mlngGridType == 0) mlngGridType = 12;
    treeNavigate->setCurrentItem(nd);
    treeNavigate_NodeClick(nd);
  }
  // 9.-11. Check boxes, picker and read-only buttons.
  if (mbShowCheck) {
    // A tree item shows a check box only once it has a check state, so every node gets one. This
    // has to precede SetSelectNodeIndex, or it would wipe the ticks just set.
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(treeNavigate)) nd->setCheckState(0, Qt::Unchecked);
    mdlIndex::SetSelectNodeIndex(treeNavigate, mstrNavIndex);
    ToolButton(QStringLiteral("OK"))->setVisible(true);
  }
  ToolButton(QStringLiteral("Select"))->setVisible(mlngHasParent == 1);
  if (mlngReadMode == 1)
    for (const char* key : {"Add", "Edit", "Delete"}) ToolButton(QString::fromLatin1(key))->setVisible(false);
  // One list needs no list pane.
  if (!mbShowNav) elcMain->setSizes({1, qMax(width(), 2)});
  return true;
}

// The list pane gets its stored width once the window has its size.
void dlgTypeSet::restorePane() {
  // Runs once per window. Form_Unload looks at mPaneRestored too: a window closed before its pane
  // was restored does not overwrite the stored width with the initial one.
  if (mPaneRestored || !mbShowNav) return;
  mPaneRestored = true;
  qint32 state = 1;
  ResumeNext([&] { mdlControl::RegLoadSaveElasticPos(elasticName(), elcMain, mdlControl::kElasticColWidth, 0, state); });
}

// The key is part of the name, so each key has its own pane width: "12K" gives
// "dlgTypeSetelcMain12K".
QString dlgTypeSet::elasticName() const { return kTypeSetForm + QStringLiteral("elcMain") + mstrKey; }

void dlgTypeSet::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!mLoaded && !Form_Load()) {
    // The window is still in the middle of being shown, so the rejection is queued until the event
    // loop runs again. It also ends a modal call that would otherwise go on waiting.
    QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    return;
  }
  QMetaObject::invokeMethod(this, [this] { restorePane(); }, Qt::QueuedConnection);
}

void dlgTypeSet::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QDialog::closeEvent(e);
}

void dlgTypeSet::Form_Unload() {
  // Both closeEvent and the destructor come here. The two flags let the saving run once, and only
  // for a window that was really loaded.
  if (!mLoaded || mUnloaded) return;
  mUnloaded = true;
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, mstrKey); });
  ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("ObjID"), mstrKey); });
  ResumeNext([&] { mdlReg::SaveSettingValue(kTypeSetForm + QStringLiteral("ShowCode"), mlngShowCode); });
  // With the list pane the pane width is stored; without it there is no pane to remember, and the
  // grid's column widths are stored instead.
  if (mbShowNav) {
    if (mPaneRestored)
      ResumeNext([&] { mdlControl::RegSaveElasticPos(elasticName(), elcMain, mdlControl::kElasticColWidth, 0, 1); });
  } else {
    ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdPage_, mlngGridType); });
  }
  ResumeNext([] { mdlSystem::InitYHType(); });
  // Entries may have been edited while the window was open, so closing it drops the cached
  // drop-down texts in any case.
  onListsChanged();
}

// ---- toolbar -------------------------------------------------------------------------------

void dlgTypeSet::confirm() {
  // The window is hidden and not closed, so no closeEvent runs Form_Unload here, and the grid row
  // or tree node stays selected for CurrentName to read.
  mModalResult = 1;
  hide();
  // A modal show ends with the hiding; the opener reads the choice before it unloads.
  if (isModal()) QDialog::done(QDialog::Accepted);
}

void dlgTypeSet::tbrTop_ButtonClick(const QString& key) {
  // The same buttons serve both presentations: the entry tree is driven by WinCmdMsg numbers, the
  // grid by ProcType, where 2 adds, 3 edits and 4 deletes.
  const bool tree = mlngGridShowTree != 0;
  auto step = [](auto&& f) { ResumeNext(f); };
  if (key == QLatin1String("Add")) {
    step([&] { tree ? WinCmdMsg(9) : ProcType(2); });
  } else if (key == QLatin1String("Edit")) {
    step([&] { tree ? WinCmdMsg(13) : ProcType(3); });
  } else if (key == QLatin1String("Delete")) {
    step([&] { tree ? WinCmdMsg(14) : ProcType(4); });
  } else if (const qint32 mode = mdlGridEx::GridMoveTypeOfKey(key, Qt::CaseSensitive); mode != 0) {
    // The entry tree moves its node one place, up or down.
    const qint32 treeCmd = mode == 2 || mode == 4 ? 11 : 12;
    // Moving an entry rewrites the list's order: an edit.
    if (tree || !refuseDictRight(PermOper::Edit))
      step([&] { tree ? WinCmdMsg(treeCmd) : mdlGridEx::ProcGridMove(grdPage_, mode, true, mDbAdo, mstrTableName); });
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    if (!tree && !mdlRights::IsNotValidOperMsg(mlngMsgID, 7))
      step([&] { sysdlgexport::ExportGridCsv(grdPage_, windowTitle()); });
  } else if (key == QLatin1String("Left") || key == QLatin1String("Right")) {
    if (tree && mDbAdo)
      step([&] { mdlIndex::IndexMoveTo(treeRight, *mDbAdo, key == QLatin1String("Left") ? 1 : -1); });
  } else if (key == QLatin1String("OK")) {
    // The ticks are collected before confirm() ends the modal call, because the opener reads
    // mstrNavIndex right after it.
    if (!tree) mstrNavIndex = mdlIndex::GetSelectNodeIndex(treeNavigate);
    confirm();
  } else if (key == QLatin1String("Select")) {
    confirm();
  } else if (key == QLatin1String("Exit")) {
    if (!tree) step([] { mdlSystem::InitSysParms(); });
    close();
  }
  // "Import" and the keys without an action ("Save", "Cancel", "Set" ...) do nothing.
}

void dlgTypeSet::tbrTop_ButtonMenuClick(const QString& key) {
  // Both entries work on the entry tree: command 9 passes add type 0 to IndexAddDlg, command 10
  // passes 1.
  if (key == QLatin1String("Add")) WinCmdMsg(9);
  else if (key == QLatin1String("AddChild")) WinCmdMsg(10);
}

// ---- commands ------------------------------------------------------------------------------

void dlgTypeSet::WinCmdMsg(qint32 iMsgID) {
  // Menu and toolbar commands enter through here, so an error in one command does not leave the
  // event handler that sent it.
  ResumeNext([&] { execCmd(iMsgID); });
}

void dlgTypeSet::execCmd(qint32 iMsgID) {
  // A window without its own link works on the open data file. Both can be absent, which is why
  // the commands that write test db first.
  DataLink* db = mDbAdo ? mDbAdo : gSys.DB.get();
  switch (iMsgID) {
    case 1: ProcType(2); break;
    case 2: ProcType(3); break;
    case 3: ProcType(4); break;
    case 4: {
      dlgGridSet dlg(frmMain::Widget());
      dlg.Init(grdPage_, mlngGridType, 0, nullptr);
      ShowModal(&dlg);
      break;
    }
    case 5:
      if (!TypeSetAdminAllowed()) return;
      if (copySysTypeLists())
        MsgBox(QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！"), vbInformation);
      break;
    case 6:
      if (db) mdlIndex::IndexReName(treeNavigate, *db, QString());
      break;
    case 7: confirm(); break;
    // Only the flag flips, and Form_Unload stores it for the next window; the entries on screen
    // are not reloaded here.
    case 8: mlngShowCode = mlngShowCode == 1 ? 0 : 1; break;
    case 9: IndexAddDlg(treeRight, db, 0); break;
    case 10: IndexAddDlg(treeRight, db, 1); break;
    case 11: if (db) mdlIndex::IndexMove(treeRight, *db, 0); break;
    case 12: if (db) mdlIndex::IndexMove(treeRight, *db, 1); break;
    case 13: IndexEdit(treeRight, db, QString()); break;
    case 14: deleteTreeNode(); break;
    case 15: ProcSetTree(1); break;
    case 16: ProcSetTree(0); break;
    case 17:
      if (db) {
        qint64 listId = KeyID(mstrKey);
        // The list's number comes from its key, so "12K" resets the parents within list 12.
        // Entries change by this, hence the cache drop that follows.
        mdlIndex::IndexResetParent(treeRight, *db, listId);
        onListsChanged();
      }
      break;
    case 1034: {
      if (!TypeSetAdminAllowed()) return;
      dlgPerm dlg(frmMain::Widget());
      dlg.SetGroupSet(mstrTableName);
      ShowModal(&dlg);
      break;
    }
    // These two mirror commands 11 and 12, but move a list in the list tree and not an entry.
    case 1041: if (db) mdlIndex::IndexMove(treeNavigate, *db, 0); break;
    case 1042: if (db) mdlIndex::IndexMove(treeNavigate, *db, 1); break;
    default: break;
  }
}

// The system file's list definitions replace the data file's rows of the same IDs; lists the
// users made (IDs the system file does not have) stay. One transaction: all or nothing.
bool dlgTypeSet::copySysTypeLists() {
  bool done = false;
  ErrorTrap(kTypeSetSource, QStringLiteral("DBUpdateTableSysToAdo"), [&] {
    // An error raised in this block leaves done at false, so the caller shows no success message
    // and no list is reloaded.
    if (!gDbSys || !gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no database"));
    DataLink& data = *gSys.DB;
    RecordsetPtr source = OpenRsOrRaise(*gDbSys, QStringLiteral("Select * From Pub_TypeList Order By ID"));
    QStringList ids;
    // Every ID passes through a number on its way into the text, so the In list holds digits and
    // commas only: IDs 3 and 7 give "3,7".
    for (; !source->Eof(); source->MoveNext())
      ids << QString::number(static_cast<qint64>(vb::Val(vb::CStr(source->Value(QStringLiteral("ID"))))));
    // An empty list would make the invalid SQL "In ()", so with no source rows nothing is deleted
    // and the result is false.
    if (ids.isEmpty()) return;
    // Collecting the IDs ran the recordset to its end; the copy further down needs it back on the
    // first row.
    source->MoveFirst();
    TransScope trans(data);
    // Without a running transaction the delete would take effect at once, and a failed copy could
    // no longer bring the old rows back.
    trans.RaiseIfNotActive();
    ExecuteOrRaise(data, QStringLiteral("Delete From Pub_TypeList Where ID In (") + ids.join(QLatin1Char(',')) +
                             QLatin1Char(')'));
    RecordsetPtr target = OpenRsOrRaise(data, QStringLiteral("Select * From Pub_TypeList Where ID = -2147483647"));
    // A partly successful copy is raised as an error, which skips the commit and so keeps the
    // earlier definitions.
    if (!mdlSystem::CopyRsData(source, target, QString()))
      RaiseError(AdoError::Failed, QStringLiteral("not every list could be written"));
    trans.CommitOrRaise();
    done = true;
  });
  if (done) {
    // Set before the call, since onListsChanged rebuilds the list registry only when it finds this
    // flag.
    mListsChanged = true;
    onListsChanged();
  }
  return done;
}

// The cached drop-down texts of the lookup lists are dropped, so the next combo or grid column
// reads the lists as they are now; a change of the lists themselves also rebuilds the registry.
void dlgTypeSet::onListsChanged() {
  ResumeNext([] { mdlGridEx::ResetGridComboLists(); });
  if (mListsChanged && gSys.DB) {
    // Cleared first, so one change causes one rebuild. While no data file is connected the flag
    // stays set, and a later call does the rebuild.
    mListsChanged = false;
    ResumeNext([] { mdlSystem::InitSysComboList(gSys.DB.get()); });
  }
}

// ---- grid or tree form of a list ------------------------------------------------------------

void dlgTypeSet::ProcSetTree(qint32 lIsTree) {
  // Declared outside the block so that the log entry at the end can name the statement that was
  // running when the error came.
  QString last;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
        DataLink& db = *gSys.DB;
        // For key "12K" and lIsTree 1 this reads "Update Pub_typelist set IsTree=1 Where ID=12".
        last = QStringLiteral("Update Pub_typelist set IsTree=") + QString::number(lIsTree) +
               QStringLiteral(" Where ID=") + QString::number(KeyID(mstrKey));
        const bool ok = db.Execute(last, 600);
        // Set before the result is looked at: this window switches its presentation flag even when
        // the list's row could not be updated.
        SetGridShowTree(lIsTree);
        if (ok) return;
        // An older data file: the two columns are added; the flag is stored by the next switch.
        for (const char* sql : {"alter table Pub_TypeList add IsTree int default 0 ",
                                "alter table Pub_TypeDetail add ParentID int default 0 ",
                                "Update Pub_TypeDetail set ParentID=0"}) {
          // Remembered before it runs, so last always holds the current statement. The first one
          // that fails raises and the remaining ones are skipped.
          last = QString::fromLatin1(sql);
          ExecuteOrRaise(db, last);
        }
      },
      &err);
  // A failure is only logged and the user gets no message; after a failed column change
  // mlngGridShowTree already has its new value.
  if (!ran) LogTrappedError(kTypeSetSource, QStringLiteral("ProcSetTree"), last, err.number, err.description);
}
