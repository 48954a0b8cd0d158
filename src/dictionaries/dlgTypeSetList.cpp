// The list side of the dictionary editor: choosing a list, its definition and presentation,
// adding and deleting entries of the entry grid, the custodian check and the context menus.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "lists/mdlCmbList.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"

namespace {

// A click in the navigation tree makes a list current: its key goes into mstrKey, its IsTree value
// decides between grid and tree, and its entries are read into whichever of the two is shown. The
// entry operations then work on that shared state, so a list has to be chosen first. Deleting from
// the grid first looks for records that still use an entry. The context menus are built from lists
// of command numbers that are passed on to WinCmdMsg.
const QString kTsListSource = QStringLiteral("dlgTypeSet");
// The list of asset custodians; assets name theirs in EquipMent.BGMan.
constexpr qint32 kTsCustodianList = 86;

// True (the user told) when the custodian still holds assets.
bool TsListCustodianHoldsAssets(const QString& name) {
  if (!mdlSystem::IsExistRs(QStringLiteral("EquipMent"), name, QStringLiteral("BGMan"))) return false;
  MsgBox(QStringLiteral("保管员【") + name +
             QStringLiteral("】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员"),
         vbExclamation);
  return true;
}

}  // namespace

// ---- choosing a list -----------------------------------------------------------------------

void dlgTypeSet::treeNavigate_NodeClick(QTreeWidgetItem* nd) {
  if (!nd) return;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // Kept because mlngGridType is overwritten below, while the column widths still on the
        // grid have to be saved under the type they belong to.
        const qint32 oldGridType = mlngGridType;
        mstrKey = mdlIndex::NodeKey(nd);
        // Has to come before loadEntries, which reads mlngGridShowTree to decide which widget to
        // fill.
        SetTreeMode(KeyID(mstrKey));
        if (mlngInitEx != 0) {
          setWindowTitle(mstrName + QLatin1Char('[') + nd->text(0) + QLatin1Char(']'));
        } else {
          setWindowTitle(nd->text(0));
          grdPage_->SetRows(grdPage_->FixedRows());
          mlngGridType = mdlIndex::NodeTagNum(nd);
          if (mlngGridType != oldGridType) {
            if (mbColWidthChanged) {
              mdlGridEx::SaveGridColWidths(grdPage_, oldGridType);
              mbColWidthChanged = false;
            }
            LoadTypeInfo(KeyID(mstrKey));
          }
        }
        loadEntries();
      },
      &err);
  if (!ran)
    LogTrappedError(kTsListSource, QStringLiteral("treeNavigate_NodeClick"), QStringLiteral("ndParent"), err.number,
                    err.description);
}

// Fills the grid or the tree with the entries of the current list. The grid's rows are limited by
// ObjID for a detail table or when mlngInitEx is set; otherwise the whole table is read. For list
// 86 and a detail table T the statement is Select * From T Where ObjID=86 Order By OrderNo.
void dlgTypeSet::loadEntries() {
  if (!mDbAdo) return;
  // A table name read from a list row enters SQL only when it is a plain name.
  if (!IsPlainSqlName(mstrTableName)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("表名无效：") + mstrTableName);
  const qint32 listId = KeyID(mstrKey);
  const bool filtered = mlngInitEx != 0 || IsDetailTable(mstrTableName);
  const QString sql = filtered ? QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                                     QString::number(listId) + QStringLiteral(" Order By OrderNo")
                               : QStringLiteral("Select * From ") + mstrTableName + QStringLiteral("  Order By OrderNo");
  if (mlngGridShowTree != 0) {
    treeRight->show();
    grdPage_->hide();
    // IndexAddDlg takes the table it writes to from this tag, so the tag must match the nodes
    // being loaded.
    SetControlTag(treeRight, mstrTableName);
    const QString cond =
        IsDetailTable(mstrTableName) ? QStringLiteral("objid=") + QString::number(listId) : QString();
    mdlIndex::LoadIndex(treeRight, *mDbAdo, nullptr, 0, false, QString(), cond);
  } else {
    treeRight->hide();
    grdPage_->show();
    mdlGridEx::LoadGridBySQL(grdPage_, mDbAdo, sql, true, 0, true);
  }
  applySpecialColumns();
}

void dlgTypeSet::applySpecialColumns() {
  // In FlexGrid list notation #1;text stores 1 and displays the text, so InOutType holds 1 or -1
  // and ChangeType 0 or 1; a lone "..." gives the cell a button instead of a list.
  static const std::pair<const char*, const char*> lists[] = {
      {"ChangeType", "|#0;借入借出|#1;还入还出"}, {"InOutType", "|#1;入库类|#-1;出库类"}, {"FileName", "..."}};
  for (const auto& [key, list] : lists) {
    const int c = grdPage_->ColIndex(QString::fromLatin1(key));
    if (c > 0) grdPage_->SetColComboList(c, QString::fromUtf8(list));
  }
  mdlGridEx::InitGridComboList(grdPage_, mlngGridType, false);
  const int colBack = grdPage_->ColIndex(QStringLiteral("BackColor"));
  if (colBack > 0) {
    // A plain swatch: text and background in the stored colour.
    for (int r = grdPage_->FixedRows(); r < grdPage_->Rows(); ++r) {
      const int color = static_cast<int>(vb::Val(grdPage_->TextMatrix(r, colBack)));
      grdPage_->SetCell(flexcpForeColor, r, colBack, color);
      grdPage_->SetCell(flexcpBackColor, r, colBack, color);
    }
  }
}

void dlgTypeSet::treeNavigate_Expand(QTreeWidgetItem* nd) {
  if (!nd || !mDbAdo) return;
  ErrorTrap(kTsListSource, QStringLiteral("treeNavigate_Expand"), [&] {
    mdlIndex::LoadIndex(treeNavigate, *mDbAdo, nd, 0, mlngShowCode != 0, QString(), QString());
    // Qt draws a check box only for items that have a check state. Freshly read children without
    // one get an empty box; the null test leaves children that already have a state, ticked ones
    // included, untouched.
    if (mbShowCheck)
      for (int i = 0; i < nd->childCount(); ++i)
        if (nd->child(i)->data(0, Qt::CheckStateRole).isNull()) nd->child(i)->setCheckState(0, Qt::Unchecked);
  });
}

// Takes over a list's definition and prepares the grid for it. Without a row for lTypeID the
// members keep their values. A grid type of 0 becomes 12 before PrepareGrid uses it, and an empty
// table name becomes Pub_TypeDetail.
void dlgTypeSet::LoadTypeInfo(qint32 lTypeID) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"));
  RecordsetPtr rs = OpenRsOrRaise(*gSys.DB, QStringLiteral("Select * From Pub_TypeList Where ID= ") + QString::number(lTypeID));
  if (!rs->Eof()) {
    mstrCode = vb::CStr(rs->Value(QStringLiteral("Code")));
    mstrName = vb::CStr(rs->Value(QStringLiteral("Name")));
    mstrTableName = vb::CStr(rs->Value(QStringLiteral("tblName")));
    mlngGridType = static_cast<qint32>(vb::Val(vb::CStr(rs->Value(QStringLiteral("GridType")))));
  }
  if (mlngGridType == 0) mlngGridType = 12;
  mdlGridEx::PrepareGrid(grdPage_, mlngGridType, true, 0);
  if (mstrTableName.isEmpty()) mstrTableName = QStringLiteral("Pub_TypeDetail");
  // A name that merely begins with HTB is cut to that prefix, so HTB01 is read and written as HTB.
  if (mstrTableName.left(3) == QLatin1String("HTB")) mstrTableName = QStringLiteral("HTB");
}

// Sets mlngGridShowTree and fits the toolbar to it. The read has three outcomes: a row gives its
// IsTree number, a failed open falls back to the grid (0), and an empty result changes nothing,
// toolbar included.
void dlgTypeSet::SetTreeMode(qint32 lTypeID) {
  // A return inside the lambda ends the lambda alone, so this flag carries the decision to stop
  // out to the method.
  bool stop = false;
  ResumeNext([&] {
    if (!mDbAdo) return;
    RecordsetPtr rs = mDbAdo->OpenRs(QStringLiteral("Select IsTree From Pub_TypeList Where ID =") + QString::number(lTypeID));
    if (!rs) {
      mlngGridShowTree = 0;
      return;
    }
    if (rs->Eof()) {
      stop = true;  // a list without a row keeps the presentation it has
      return;
    }
    mlngGridShowTree = static_cast<qint32>(vb::Val(vb::CStr(rs->Value(QStringLiteral("IsTree")))));
  });
  if (stop) return;
  setToolbarForTree(mlngGridShowTree == 1);
  if (mlngGridShowTree == 1) ResumeNext([&] { mdlIndex::ClearIndex(treeRight); });
}

void dlgTypeSet::setToolbarForTree(bool tree) {
  auto show = [&](const char* key, bool visible) {
    if (QAction* a = ToolButton(QString::fromLatin1(key))) a->setVisible(visible);
  };
  show("Edit", tree);
  show("Import", !tree);
  show("Export", !tree);
  show("Top", !tree);
  show("Bottom", !tree);
  show("Left", tree);
  show("Right", tree);
  // Has to follow the calls above: in tree presentation show("Edit", tree) would otherwise bring
  // Edit back in read mode.
  if (mlngReadMode == 1)
    for (const char* key : {"Add", "Edit", "Delete"}) show(key, false);
  // "Add" drops its menu down only in tree presentation, where it offers a child.
  if (QAction* addChild = AddMenuEntry(QStringLiteral("AddChild"))) addChild->setVisible(tree);
  if (QAction* addSame = AddMenuEntry(QStringLiteral("Add"))) addSame->setVisible(false);
  if (QAction* add = ToolButton(QStringLiteral("Add"))) {
    // The menu belongs to the dialog, so passing null merely detaches it, ready for the next tree
    // list. The popup mode sits on the button widget, not on the action; MenuButtonPopup keeps the
    // button's own click working beside the arrow.
    add->setMenu(tree ? findChild<QMenu*>(QStringLiteral("mnuAdd")) : nullptr);
    if (auto* button = qobject_cast<QToolButton*>(tbrTop->widgetForAction(add)))
      button->setPopupMode(tree ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  }
}

// ---- entry operations ----------------------------------------------------------------------

void dlgTypeSet::ProcType(qint32 lOperType) {
  ErrorTrap(kTsListSource, QStringLiteral("ProcType"), [&] {
    if (mlngGridShowTree == 1) {
      ProcTypeIndex(lOperType, 0);
      return;
    }
    // The dictionary's own right first, as the entry tree asks it; then the opener's item.
    if (refuseDictRight(lOperType)) return;
    if (mlngMsgID > 0 && mdlRights::IsNotValidOperMsg(mlngMsgID, lOperType)) return;
    if (mstrTableName.isEmpty()) return;
    if (lOperType == 2) {
      // Same condition as the filter in loadEntries: a new row there needs the list's number in
      // ObjID, or the next load would not return it.
      const bool keyed = IsDetailTable(mstrTableName) || mlngInitEx != 0;
      const qint32 added = mdlGridEx::GridAddToDB(grdPage_, 6, mDbAdo, mstrTableName,
                                                  keyed ? QStringLiteral("ObjID") : QString(),
                                                  keyed ? QVariant(KeyID(mstrKey)) : QVariant(), 0);
      if (added > 0) {
        // The table keeps the grid's order, and the new entry waits for its name.
        qint32 first = 0, last = 0;
        QString table = mstrTableName;
        mdlGridEx::RefreshOrderNo(grdPage_, first, last, true, mDbAdo, table);
        const int colName = grdPage_->ColIndex(QStringLiteral("Name"));
        grdPage_->Select(added, colName > 0 ? colName : grdPage_->FixedCols());
        grdPage_->ShowCell(added, grdPage_->Col());
      }
      onListsChanged();
    } else if (lOperType == 4) {
      // An entry still in use is not deleted (nor the rows selected with it): a custodian who
      // holds assets, an entry records name.
      const int colName = grdPage_->ColIndex(QStringLiteral("Name"));
      const EntryUsers users = colName > 0 ? entryUsers() : EntryUsers();
      // The list's key column is read once for all the selected rows, and only when records
      // could keep the entries.
      const int colKey = users.isEmpty() ? -1 : entryKeyCol();
      // The selected rows are examined before GridDelFromDB runs once for the whole selection, so
      // a refusal at the third row leaves the first two undeleted as well.
      for (int i = 0; colName > 0 && i < grdPage_->SelectedRows(); ++i) {
        const int r = grdPage_->SelectedRow(i);
        if (r < grdPage_->FixedRows()) continue;
        const QString name = grdPage_->TextMatrix(r, colName);
        if (KeyID(mstrKey) == kTsCustodianList && TsListCustodianHoldsAssets(name)) return;
        // colKey is negative when no record column could hold the entries or the grid lacks the
        // key column; the row's ID stands in then.
        const QString key = colKey >= 0 ? grdPage_->TextMatrix(r, colKey) : QString::number(rowID(r));
        if (refuseEntryInUse(name, key, users)) return;
      }
      mdlGridEx::GridDelFromDB(grdPage_, mDbAdo, mstrTableName, false, false, 0);
      onListsChanged();
    }
  });
}

// Collects the record columns that can hold entries of this list. The form definitions in gDbSys
// name the columns, DictListCodeOfField turns a name into a list code, and columns whose code
// equals mstrCode are kept, with numeric ones marked. An empty result leaves refuseEntryInUse
// nothing to query.
dlgTypeSet::EntryUsers dlgTypeSet::entryUsers() const {
  EntryUsers users;
  if (mlngInitEx != 0 || !IsDetailTable(mstrTableName) || mstrCode.isEmpty() || !gDbSys || !mDbAdo) return users;
  RecordsetPtr forms = OpenRsOrRaise(
      *gDbSys, QStringLiteral("Select L.tblName, L.Caption, F.Field From DBTblField F Inner Join DBTblList L "
                              "On F.ObjID = L.ID"));
  for (; !forms->Eof(); forms->MoveNext()) {
    const QString column = vb::CStr(forms->Value(QStringLiteral("Field")));
    if (mdlSystem::DictListCodeOfField(column).compare(mstrCode, Qt::CaseInsensitive) != 0) continue;
    const QString table = vb::CStr(forms->Value(QStringLiteral("tblName")));
    // Both names go into SQL unquoted, hence the plain-name test; a form may also be defined for a
    // table this data file does not contain.
    if (!IsPlainSqlName(table) || !IsPlainSqlName(column) || !mDbAdo->IsExistTable(table)) continue;
    RecordsetPtr shape = mDbAdo->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    const Field* field = shape ? shape->Fields(column) : nullptr;
    if (shape && !field) continue;  // the form names a column its table does not have
    // A table that could not be opened is still listed, as non-numeric: the count in
    // refuseEntryInUse then decides, and a count that fails keeps the entry.
    users.append({table, vb::CStr(forms->Value(QStringLiteral("Caption"))), column,
                  field && adotypes::IsNumFieldType(field->Type())});
  }
  return users;
}

// Finds the grid column that holds an entry's key: the one named in the list's DataField, or ID
// when that is empty or cannot be read.
int dlgTypeSet::entryKeyCol() const {
  QString keyColumn;
  ResumeNext([&] {
    RecordsetPtr list = mDbAdo ? mDbAdo->OpenRs(QStringLiteral("Select DataField From Pub_TypeList Where ID=") +
                                                QString::number(KeyID(mstrKey)))
                               : nullptr;
    if (list && !list->Eof()) keyColumn = vb::Trim(vb::CStr(list->Value(0)));
  });
  return grdPage_->ColIndex(keyColumn.isEmpty() ? QStringLiteral("ID") : keyColumn);
}

// True means the entry must stay and the user has been told why. Text columns are compared with
// the name, numeric ones with the key. mDbAdo needs no test here, because entryUsers returns no
// users without it.
bool dlgTypeSet::refuseEntryInUse(const QString& name, const QString& key, const EntryUsers& users) {
  if (name.isEmpty()) return false;
  // A number column keeps the entry's key; one without a number key cannot name the entry.
  bool isNumber = false;
  const double number = key.trimmed().toDouble(&isNumber);
  for (const EntryUser& user : users) {
    if (user.numeric && !isNumber) continue;
    // Fifteen digits keep whole numbers whole: 1234567 stays 1234567, where Qt's default of six
    // digits would give 1.23457e+06.
    const QString value = user.numeric ? QString::number(number, 'g', 15) : SqlStr(name);
    RecordsetPtr used = mDbAdo->OpenRs(QStringLiteral("Select Count(*) From ") + user.table + QStringLiteral(" Where ") +
                                       user.column + QStringLiteral(" = ") + value);
    if (!used || used->Eof()) {
      // Not knowing is not "unused": the entry stays.
      LogTrappedError(kTsListSource, QStringLiteral("refuseEntryInUse"), user.table, AdoError::Failed,
                      mDbAdo->LastError());
      MsgBox(QStringLiteral("无法确认【") + name + QStringLiteral("】是否还在【") + user.caption +
                 QStringLiteral("】的记录中使用，没有删除！"),
             vbExclamation);
      return true;
    }
    if (vb::Val(used->Value(0)) < 1) continue;
    MsgBox(QStringLiteral("【") + name + QStringLiteral("】还在【") + user.caption + QStringLiteral("】的记录中使用，不能删除！"),
           vbExclamation);
    return true;
  }
  return false;
}

bool dlgTypeSet::IsNotCanDel(FlexGrid* /*grid*/, qint32 lCurTypeID) {
  if (lCurTypeID != kTsCustodianList) return false;
  const int row = grdPage_->Row();
  if (row < grdPage_->FixedRows()) return false;
  const int colName = grdPage_->ColIndex(QStringLiteral("Name"));
  return TsListCustodianHoldsAssets(colName > 0 ? grdPage_->TextMatrix(row, colName) : QString());
}

// ---- context menus -------------------------------------------------------------------------

QList<CmdMenuItem> dlgTypeSet::PopupEntries(qint32 lMenuType) const {
  // Type 0 is for the grid, 2 for the navigation tree and 3 for the entry tree, as wireEvents asks
  // for them. The numbers arrive in WinCmdMsg when an entry is chosen, so they must stay in step
  // with it.
  QList<CmdMenuItem> out;
  switch (lMenuType) {
    case 0:
      if (mlngHasParent == 1) out.append({7, QStringLiteral("选择"), false, {}});
      out.append({1, QStringLiteral("增加"), false, {}});
      out.append({3, QStringLiteral("删除"), false, {}});
      out.append({4, QStringLiteral("显示隐藏列"), true, {}});
      if (mstrTableName == QLatin1String("JXC_CK")) out.append({1034, QStringLiteral("用户仓库权限设置"), false, {}});
      break;
    case 2:
      out.append({8, QStringLiteral("显示编码"), false, {}});
      out.append({6, QStringLiteral("重命名"), true, {}});
      out.append({1041, QStringLiteral("上移"), true, {}});
      out.append({1042, QStringLiteral("下移"), false, {}});
      break;
    case 3:
      out.append({9, QStringLiteral("增加同级"), false, {}});
      out.append({10, QStringLiteral("增加下级"), false, {}});
      out.append({14, QStringLiteral("删除"), false, {}});
      out.append({13, QStringLiteral("修改"), false, {}});
      out.append({11, QStringLiteral("上移"), true, {}});
      out.append({12, QStringLiteral("下移"), false, {}});
      out.append({17, QStringLiteral("修复数据"), true, {}});
      break;
    default:
      break;
  }
  return out;
}

void dlgTypeSet::ShowPopupMenu(qint32 lMenuType) {
  ErrorTrap(kTsListSource, QStringLiteral("ShowPopupMenu"), [&] {
    // deleteLater leaves the old menu alive until control is back in the event loop, in case one
    // of its own commands led here.
    if (mPopup) mPopup->deleteLater();
    QMenu* menu = MakeCmdMenu(this, PopupEntries(lMenuType), [this](int id) { WinCmdMsg(id); });
    menu->setObjectName(QStringLiteral("Popup"));
    // "显示编码" carries its tick while codes are shown.
    for (QAction* a : menu->actions())
      if (a->property("CmdID").toInt() == 8) {
        a->setCheckable(true);
        a->setChecked(mlngShowCode != 0);
      }
    mPopup = menu;
    // popup() returns at once, unlike exec(), so the menu has to outlive this method; mPopup keeps
    // hold of it until the next one is opened.
    menu->popup(QCursor::pos());
  });
}
