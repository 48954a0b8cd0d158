// The rights grid of the rights window: loading an owner's rights strings into check boxes,
// the report ticks, the selection helpers, the grid's edit rules and the save.
#include <QHash>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPerm.h"
#include "admin/dlgPermInternal.h"
#include "rights/mdlRights.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

using namespace mdlIndex;

namespace {
// Carries rights between Sys_Permission and the check boxes. Loading appends a row per rights item
// with its default string, replaces that by the owner's stored string, ticks the boxes and adds
// the select-all row last. Saving turns the boxes back into strings, makes sure that an
// administrator remains, and writes strings and report ticks in one transaction. Both directions
// rely on the row data and on the column keys, whose number is the character's place in the
// string. The owner can differ from the selected user, because a user may draw rights from a
// template.
constexpr int kSelectAllRow = 1;
// Valid once LoadPerm has moved the select-all row to row 1. While rows are still being loaded,
// items start directly after the fixed rows.
constexpr int kFirstItemRow = 2;
// Editing a box in this column is spread by grdPage_AfterEdit to the columns on its right.
constexpr int kSelectAllCol = 2;
constexpr int kStringLength = 15;
constexpr int kToolTipBackColor = static_cast<int>(0x80000018);
// Red is the low byte in the grid's colours; read as 0xRRGGBB the same number would be blue.
constexpr int kRed = 0x0000FF;
// Row data: the item's Sys_Roles ID and its current rights string.
enum RowField { kRoleID = 0, kPermString = 1 };

// Gives the 1-based place of a column's character in the rights string: "R5" gives 5, "Name" gives
// 0. An R key without a number also gives 0, which callers take as "not a rights column".
int PermGridPosition(const QString& colKey) {
  return colKey.startsWith(QLatin1Char('R')) ? colKey.mid(1).toInt() : 0;
}
// The grid may hold a tick as "True" or as "-1"; other text, including an empty cell, counts as
// clear.
bool PermGridTicked(const QString& cell) {
  return cell.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || cell == QLatin1String("-1");
}
// The pseudo item under which an owner's report ticks are stored, for example 100021 when gSoftID
// is 21. Its PermString is a list of report IDs, not a string of single-character rights.
qint32 ReportRoleID() { return gSoftID + 100000; }
}  // namespace

// Needs a node that is not null. In permission-group mode the group owns its rights itself;
// otherwise the owner may be the template the user is bound to, and rights must be read and
// written under that ID.
qint32 dlgPerm::OwnerOf(QTreeWidgetItem* node, qint32& isTemp, QString& authName) const {
  const qint32 id = static_cast<qint32>(NodeID(node));
  isTemp = 0;
  authName.clear();
  if (gSys.UsePermGroup == 1) return id;
  return mdlRights::GetPermUserID(id, isTemp, authName);
}

// Removes the select-all row along with the items; LoadPerm puts it back.
void dlgPerm::ClearGrid() { grdPage->SetRows(grdPage->FixedRows()); }

void dlgPerm::AppendItemRow(qint32 owner, const QVariantMap& role) {
  Q_UNUSED(owner);
  const qint32 msgId = role.value(QStringLiteral("Code")).toString().toInt();
  // The report item gets no row, since its list of IDs cannot be shown as boxes; LoadUserRptPerm
  // shows it in the report tree.
  if (msgId == ReportRoleID()) return;
  const int row = grdPage->Rows();
  grdPage->SetRows(row + 1);
  // Column 0 holds the item's Code, which SavePermission later reads back for the administrator
  // check, while the role ID needed for the database goes into the row data.
  grdPage->SetTextMatrix(row, 0, QString::number(msgId));
  grdPage->SetTextMatrix(row, grdPage->ColIndex(QStringLiteral("Name")),
                         perm_detail::TextOf(role.value(QStringLiteral("Name"))));
  // The order must match RowField. The item's default string is stored first and stands unless
  // LoadPerm finds a row of the owner's own.
  grdPage->SetRowData(row, QVariantList{role.value(QStringLiteral("ID")).toString(),
                                        perm_detail::TextOf(role.value(QStringLiteral("PermString")))});
}

namespace {
// The roles of a query as maps, so that a folder can be walked while its rows are kept.
QList<QVariantMap> PermGridRoles(RecordsetPtr rs) {
  QList<QVariantMap> rows;
  for (; !rs->Eof(); rs->MoveNext())
    rows << QVariantMap{{QStringLiteral("ID"), rs->Value(QStringLiteral("ID"))},
                        {QStringLiteral("Code"), rs->Value(QStringLiteral("Code"))},
                        {QStringLiteral("Name"), rs->Value(QStringLiteral("Name"))},
                        {QStringLiteral("PermString"), rs->Value(QStringLiteral("PermString"))}};
  return rows;
}
}  // namespace

// Expects an emptied grid and a current user node; without a node it leaves the grid as it is.
void dlgPerm::LoadPerm() {
  ErrorTrap(objectName(), QStringLiteral("LoadPerm"), [&] {
    QTreeWidgetItem* node = treeUser->currentItem();
    if (!node) return;
    qint32 isTemp = 0;
    QString authName;
    const qint32 owner = OwnerOf(node, isTemp, authName);
    if (gSys.UsePermGroup != 1) {
      // Shows in the title that the rights on display belong to the template, which is why
      // SavePermission will refuse to save them for this user.
      if (owner != NodeID(node)) setWindowTitle(windowTitle() + QStringLiteral("-[") + authName + QStringLiteral("]"));
      if (isTemp == 1) setWindowTitle(windowTitle() + QStringLiteral("-(权限模板)"));
    }
    const auto roles = PermGridRoles(perm_detail::OpenOrRaise(
        *gSys.DB, QStringLiteral("Select * From Sys_Roles Where  ParentID In (") + gSoft.RoleStrIndex +
                      QStringLiteral(") Order By ParentID,OrderNo")));
    for (const QVariantMap& role : roles) {
      // A Code of 0, which also results from an empty or non-numeric one, marks a folder: it gets
      // no row, and its contents are appended in its place.
      if (role.value(QStringLiteral("Code")).toString().toInt() != 0) AppendItemRow(owner, role);
      else LoadPermByRoleID(role.value(QStringLiteral("ID")).toInt());
    }
    // The boxes show what is in force: the owner's row, or, without one, the item's default,
    // which the checks then apply. A save writes what is shown.
    for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row) {
      QVariantList data = grdPage->RowData(row).toList();
      RecordsetPtr rs = perm_detail::OpenOrRaise(
          *gSys.DB, QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(owner) +
                        QStringLiteral(" And RoleID=") + data.value(kRoleID).toString());
      if (rs->RecordCount() > 0) {
        data[kPermString] = perm_detail::TextOf(rs->Value(QStringLiteral("PermString")));
        // The stored string must go back into the row data, because RowStringToSave looks there
        // for the "S" positions it has to keep.
        grdPage->SetRowData(row, data);
      }
      FillRowFromString(row, data[kPermString].toString());
    }
    // The select-all row is added last and then moved up, because the loop above treats each row
    // after the fixed ones as an item with row data. With one fixed row and three items in rows 1
    // to 3, it is created as row 4 and moved to 1, and the items end in rows 2 to 4.
    const int row = grdPage->Rows();
    grdPage->SetRows(row + 1);
    grdPage->SetTextMatrix(row, grdPage->ColIndex(QStringLiteral("Name")), QStringLiteral("全选列"));
    grdPage->SetRowPosition(row, kSelectAllRow);
    grdPage->SetCell(flexcpBackColor, kSelectAllRow, 1, kSelectAllRow, grdPage->Cols() - 1, kToolTipBackColor);
    LoadUserRptPerm();
  });
}

// Positions beyond the end of the string count as clear. "AXS" ticks R1, leaves R2 clear, shows R3
// clear on red because the right does not apply, and leaves R4 onward clear.
void dlgPerm::FillRowFromString(int row, const QString& perm) {
  for (int c = 0; c < grdPage->Cols(); ++c) {
    const int pos = PermGridPosition(grdPage->ColKey(c));
    if (pos < 1) continue;
    const QChar ch = pos <= perm.size() ? perm.at(pos - 1) : QChar();
    grdPage->SetTextMatrix(row, c, ch == QLatin1Char('A') ? QStringLiteral("True") : QStringLiteral("False"));
    if (ch == QLatin1Char('S')) grdPage->SetCell(flexcpBackColor, row, c, kRed);
  }
}

// Appends a folder's items in order and calls itself for folders inside it, so the ParentID links
// must not form a circle. It only adds rows; their boxes are filled afterwards by the loop in
// LoadPerm.
void dlgPerm::LoadPermByRoleID(qint32 folderId, qint32) {
  ErrorTrap(objectName(), QStringLiteral("LoadPermByRoleID"), [&] {
    QTreeWidgetItem* node = treeUser->currentItem();
    if (!node) return;
    const qint32 owner = static_cast<qint32>(NodeID(node));
    const auto roles = PermGridRoles(perm_detail::OpenOrRaise(
        *gSys.DB, QStringLiteral("Select * From Sys_Roles Where  ParentID=") + QString::number(folderId) +
                      QStringLiteral(" Order BY OrderNo")));
    for (const QVariantMap& role : roles) {
      if (role.value(QStringLiteral("Code")).toString().toInt() != 0) AppendItemRow(owner, role);
      else LoadPermByRoleID(role.value(QStringLiteral("ID")).toInt());
    }
    LoadUserRptPerm();
  });
}

void dlgPerm::LoadUserRptPerm() {
  ErrorTrap(objectName(), QStringLiteral("LoadUserRptPerm"), [&] {
    QTreeWidgetItem* node = treeUser->currentItem();
    if (!node) return;
    qint32 isTemp = 0;
    QString authName;
    const qint32 owner = OwnerOf(node, isTemp, authName);
    // Keeps the ticks set here from raising itemChanged; treeRpt_NodeCheck would otherwise pass
    // them on to children and ancestors that the stored list does not name.
    const QSignalBlocker block(treeRpt);
    const auto nodes = AllNodes(treeRpt);
    // Cleared before the query, so an owner without a stored report row ends with no ticks rather
    // than those of the user shown before.
    for (QTreeWidgetItem* nd : nodes) nd->setCheckState(0, Qt::Unchecked);
    RecordsetPtr rs = perm_detail::OpenOrRaise(
        *gSys.DB, QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(owner) +
                      QStringLiteral(" And RoleID=") + QString::number(ReportRoleID()) + QStringLiteral(" "));
    if (rs->RecordCount() < 1) return;
    const QString list = perm_detail::TextOf(rs->Value(QStringLiteral("PermString")));
    // The bars on both sides make the match exact: ID 12 is found in "|3|12|" but not in "|112|".
    for (QTreeWidgetItem* nd : nodes)
      if (list.contains(QLatin1Char('|') + QString::number(NodeID(nd)) + QLatin1Char('|')))
        nd->setCheckState(0, Qt::Checked);
  });
}

QString dlgPerm::RowStringToSave(int row) {
  QVariantList data = grdPage->RowData(row).toList();
  const QString old = data.value(kPermString).toString();
  // Starting from all X gives the full length even where the grid has no column for a position.
  QString chars(kStringLength, QLatin1Char('X'));
  for (int c = 0; c < grdPage->Cols(); ++c) {
    const int pos = PermGridPosition(grdPage->ColKey(c));
    if (pos < 1 || pos > kStringLength) continue;
    if (grdPage->TextMatrix(row, c).isEmpty()) grdPage->SetTextMatrix(row, c, QStringLiteral("False"));
    // The stored string decides about "S", not the box, since select-all may have ticked it. With
    // "AS" stored, R1 clear and R2 and R3 ticked, the result is "XSA" followed by X up to fifteen
    // characters.
    const bool stored_s = pos <= old.size() && old.at(pos - 1) == QLatin1Char('S');
    chars[pos - 1] = stored_s ? QLatin1Char('S')
                              : (PermGridTicked(grdPage->TextMatrix(row, c)) ? QLatin1Char('A') : QLatin1Char('X'));
  }
  // The row data follows the new string, so a second save without reloading starts from it.
  data[kPermString] = chars;
  grdPage->SetRowData(row, data);
  return chars;
}

// Ticked reports 3 and 12 give "|3|12|", and none gives "|". The closing bar is needed for
// LoadUserRptPerm to find the last ID.
QString dlgPerm::ReportList() const {
  QString list;
  for (QTreeWidgetItem* nd : AllNodes(treeRpt))
    if (nd->checkState(0) == Qt::Checked) list += QLatin1Char('|') + QString::number(NodeID(nd));
  return list + QLatin1Char('|');
}

namespace {
// Writes one owner's string for a rights item, adding the row when there is none. Numbered
// by the table in permission-group mode (its IDs are shared with the group rows), else by the
// database.
qint32 PermGridWriteRow(DataLink& db, qint32 owner, const QString& roleId, const QString& perm) {
  const QString where = QStringLiteral(" Where UserID=") + QString::number(owner) + QStringLiteral(" And RoleID=") + roleId;
  RecordsetPtr rs = perm_detail::OpenOrRaise(db, QStringLiteral("Select ID From Sys_Permission") + where);
  if (rs->RecordCount() > 0) {
    perm_detail::ExecOrRaise(db, QStringLiteral("Update Sys_Permission Set PermString=") + SqlStr(perm) +
                                     QStringLiteral(" Where ID=") + rs->Value(QStringLiteral("ID")).toString());
    return rs->Value(QStringLiteral("ID")).toInt();
  }
  if (gSys.UsePermGroup == 1) {
    // The ID has to be fetched right before its insert: the number counts as used only once the
    // row is in the table.
    const qint32 id = mdlIndex::GetNewID(db, QStringLiteral("Sys_Permission"));
    perm_detail::ExecOrRaise(db, QStringLiteral("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (") +
                                     QString::number(id) + QStringLiteral(", ") + QString::number(owner) +
                                     QStringLiteral(", ") + roleId + QStringLiteral(", ") + SqlStr(perm) + QStringLiteral(")"));
  } else {
    perm_detail::ExecOrRaise(db, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (") +
                                     QString::number(owner) + QStringLiteral(", ") + roleId + QStringLiteral(", ") +
                                     SqlStr(perm) + QStringLiteral(")"));
  }
  // Read back by owner and item because a number given by the database is not known from the
  // insert; the caller needs it to mark the report row.
  return perm_detail::OpenOrRaise(db, QStringLiteral("Select ID From Sys_Permission") + where)
      ->Value(QStringLiteral("ID"))
      .toInt();
}
}  // namespace

void dlgPerm::SavePermission() {
  ErrorTrap(objectName(), QStringLiteral("SavePermission"), [&] {
    QTreeWidgetItem* node = treeUser->currentItem();
    if (!node) {
      MsgBox(QStringLiteral("请选定要保存的用户！"), vbExclamation);
      return;
    }
    qint32 isTemp = 0;
    QString authName;
    const qint32 owner = OwnerOf(node, isTemp, authName);
    // A user bound to a template has no rights of their own in force, so the save is refused and
    // the message names the template to edit instead.
    if (gSys.UsePermGroup != 1 && owner != NodeID(node)) {
      setWindowTitle(windowTitle() + QStringLiteral("-[") + authName + QStringLiteral("]"));
      MsgBox(QStringLiteral("用户[") + node->text(0) + QStringLiteral("]是取了权限模板[") + authName +
                 QStringLiteral("]的权限设置，请对[") + authName +
                 QStringLiteral("]进行权限设置，会自动更改该用户的权限！") + QStringLiteral("\r\n") +
                 QStringLiteral("您也可以去右键选择权限模板选择空模板，不启用权限模板,为该用户单独设置权限！"),
             vbExclamation);
      return;
    }
    QList<QPair<QString, QString>> strings;
    QHash<qint32, QString> byMsgId;
    // Starts below the select-all row, which has no role ID and must not be written as an item.
    for (int row = kFirstItemRow; row < grdPage->Rows(); ++row) {
      const QString perm = RowStringToSave(row);
      strings << qMakePair(grdPage->RowData(row).toList().value(kRoleID).toString(), perm);
      // Two keys for the same string: the role ID addresses the database row, while the Code
      // identifies the item for the administrator check.
      byMsgId.insert(grdPage->TextMatrix(row, 0).toInt(), perm);
    }
    // Checked before the transaction starts, so a refusal leaves the database untouched.
    if (WouldDropLastAdministrator(owner, byMsgId)) {
      MsgBox(perm_detail::LastAdministratorText(), vbExclamation);
      return;
    }
    DataLink& db = *gSys.DB;
    TransScope t(db);
    t.RaiseIfNotActive(objectName());
    // A failing write raises and leaves the block, so the commit below is reached only when all
    // the writes went through.
    for (const auto& [roleId, perm] : strings) PermGridWriteRow(db, owner, roleId, perm);
    const qint32 rptRowId = PermGridWriteRow(db, owner, QString::number(ReportRoleID()), ReportList());
    perm_detail::ExecOrRaise(db, QStringLiteral("Update Sys_Permission Set IsRpt=1 Where ID=") + QString::number(rptRowId));
    // There is no Where clause: PermID is set in the whole table, not just in this owner's rows.
    perm_detail::ExecOrRaise(db, QStringLiteral("Update Sys_Permission Set PermID=UserID"));
    t.CommitOrRaise(objectName());
    MsgBox(QStringLiteral("已经成功保存！"), vbInformation);
    // Stands after the commit, so a failed save does not get as far as reloading the rights.
    mdlRights::LoadUserPermission(0);
  });
}

bool dlgPerm::WouldDropLastAdministrator(qint32 owner, const QHash<qint32, QString>& byMsgId) const {
  // Viewing is the first character: "AX..." keeps it, "XA..." does not. An item missing from the
  // map counts as kept, because the save will not touch it.
  const auto keepsView = [&](qint32 msgId) {
    const auto it = byMsgId.constFind(msgId);
    return it == byMsgId.constEnd() || it->startsWith(QLatin1Char('A'));
  };
  // When both items stay viewable the save cannot take the window away from anyone, so the users
  // need not be searched.
  if (keepsView(1073) && keepsView(1249)) return false;
  RecordsetPtr rs = perm_detail::OpenOrRaise(*gSys.DB, QStringLiteral("Select ID From Sys_Users"));
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint32 user = rs->Value(QStringLiteral("ID")).toInt();
    // Users who draw their rights from this owner would lose them too and cannot count as the
    // remaining administrator. If users 7 and 8 both use owner 7, neither is considered when 7 is
    // saved.
    if (mdlRights::GetPermUserID(user) == owner) continue;
    if (perm_detail::IsAdministrator(user)) return false;
  }
  return true;
}

// Changes only what is shown; nothing is stored until SavePermission. The two row kinds act on the
// current row alone, while "selall", "unselall" and "unsel" cover all rows and the report tree as
// well.
void dlgPerm::SelectPerm(const QString& sSelType) {
  ErrorTrap(objectName(), QStringLiteral("SelectPerm"), [&] {
    const QString kind = sSelType.toLower();
    const auto rightsCols = [&] {
      QList<int> cols;
      for (int c = 0; c < grdPage->Cols(); ++c)
        if (PermGridPosition(grdPage->ColKey(c)) > 0) cols << c;
      return cols;
    }();
    if (kind == QLatin1String("selrow") || kind == QLatin1String("unselrow")) {
      const int row = grdPage->Row();
      // A row number below FixedRows means that a header or no row at all is current.
      if (row < grdPage->FixedRows()) {
        MsgBox(QStringLiteral("请选定行！"), vbExclamation);
        return;
      }
      for (int c : rightsCols)
        grdPage->SetTextMatrix(row, c, kind == QLatin1String("selrow") ? QStringLiteral("True") : QStringLiteral("False"));
      return;
    }
    if (kind != QLatin1String("selall") && kind != QLatin1String("unselall") && kind != QLatin1String("unsel")) return;
    // Starts at the fixed rows' end, so the boxes of the select-all row change along with the
    // items.
    for (int row = grdPage->FixedRows(); row < grdPage->Rows(); ++row)
      for (int c : rightsCols) {
        bool v = kind == QLatin1String("selall");
        // "unsel" inverts each box by its own state, so a mixed row stays mixed with the ticks
        // exchanged.
        if (kind == QLatin1String("unsel")) v = !PermGridTicked(grdPage->TextMatrix(row, c));
        grdPage->SetTextMatrix(row, c, v ? QStringLiteral("True") : QStringLiteral("False"));
      }
    const QSignalBlocker block(treeRpt);
    SelectTree(treeRpt, kind);
  });
}

// Only the key's first letter is tested, so the Code and Name columns stay read-only while each
// column with an R key can be edited.
void dlgPerm::grdPage_BeforeEdit(int, int col, bool& cancel) {
  if (!grdPage->ColKey(col).startsWith(QLatin1Char('R'))) cancel = true;
}

void dlgPerm::grdPage_AfterEdit(int row, int col) {
  // Brings the edited value to one spelling before it is copied, so a tick held as "-1" spreads as
  // "True".
  const QString v = PermGridTicked(grdPage->TextMatrix(row, col)) ? QStringLiteral("True") : QStringLiteral("False");
  if (row == kSelectAllRow)
    for (int r = kFirstItemRow; r < grdPage->Rows(); ++r) grdPage->SetTextMatrix(r, col, v);
  if (col == kSelectAllCol) {
    // A box in the select-all column normally fills just its own row. Where it meets the
    // select-all row it fills the whole grid: the step above has copied the value down column 2,
    // and this range then covers all rows from column 3 on.
    const int first = row == kSelectAllRow ? grdPage->FixedRows() : row;
    const int last = row == kSelectAllRow ? grdPage->Rows() - 1 : row;
    for (int r = first; r <= last; ++r)
      for (int c = kSelectAllCol + 1; c < grdPage->Cols(); ++c) grdPage->SetTextMatrix(r, c, v);
  }
}
