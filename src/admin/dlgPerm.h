#pragma once
// The administrator's rights window: users, user groups or permission groups on the left, the
// module's rights items in a grid of operation check boxes in the middle, the reports (or, in
// group-rights mode, the data groups of one group table) with check boxes on the right.
//
// A grid row's rights string is written back as fifteen characters: "A" ticked, "X" clear,
// "S" (not applicable) kept whatever the box shows. The grid and the report ticks of one owner
// are saved in one transaction, so a failing save leaves that owner's rights as they were.
#include <QDialog>
#include <QString>
#include <functional>

class FlexGrid;
class QCheckBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class DataLink;

class dlgPerm : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPerm(QWidget* parent = nullptr);
  ~dlgPerm() override;

  // The one instance, created on first use; it keeps its state between openings.
  static dlgPerm* Default();

  // Result of the add-user dialog: accepted with the new row's ID and name.
  struct AddedUser {
    bool ok = false;
    qint32 id = 0;
    QString name;
  };
  // The windows of the password and user dialogs; replaced by tests (and by the dialogs'
  // registration) so that this window does not depend on them.
  std::function<AddedUser(qint32 parentId)> AddUserDialog;
  std::function<void(const QString& userName)> PasswordDialog;
  // Returns false when cancelled; templateId 0 = no template chosen.
  std::function<bool(qint32& templateId)> ChooseTemplateDialog;
  // The partner window opened by "用户设置" in permission-group mode.
  std::function<void()> UserSetDialog;

  void Init(const QString& key, DataLink* db);
  void SetGroupSet(const QString& strGroupName);
  void SelectPerm(const QString& sSelType);
  // Deletes the selected user (or permission group) after asking, in one transaction with its
  // rights rows (a group's members then own their rights again); refused when it would leave
  // no administrator. The node goes only once the rows are gone; a failure is told.
  void UserDel(QTreeWidget* tv, DataLink& db, const QString& strRelTblName, bool bAllow);

  // The load and unload of VB: Form_Load runs when the window is shown.
  void Form_Load();
  void Form_Unload();

  // Handlers, public so that the command bars, the toolbars and tests reach them.
  void OnCommand(int id);
  void tbrTop_ButtonClick(const QString& key);
  void tblSel_ButtonClick(const QString& key);
  void treeUser_NodeClick(QTreeWidgetItem* node);
  void treeRole_NodeClick(QTreeWidgetItem* node);
  void treeRpt_NodeCheck(QTreeWidgetItem* node);
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_AfterEdit(int row, int col);
  void chkUserPermGorup_Click();

  void LoadPerm();
  void LoadPermByRoleID(qint32 folderId, qint32 unused = 0);
  void LoadUserRptPerm();
  void SavePermission();
  void ProcUserAdd(QTreeWidget* tv, qint32 kind);
  // The template binding (mode 1) and the rights copy are refused when they would leave no
  // administrator.
  void ProcPermTemplate(qint32 isTemp, qint32 mode);
  void ProcPermCopyPaste();
  void MarkUserGroups(QTreeWidget* tv);

  // The entries of a context menu: 1 grid, 0 user tree.
  QList<QPair<QString, int>> PopupEntries(int kind) const;

  QTreeWidget* treeUser = nullptr;
  QTreeWidget* treeRole = nullptr;
  QTreeWidget* treeRpt = nullptr;
  FlexGrid* grdPage = nullptr;
  QToolBar* tbrTop = nullptr;
  QToolBar* tblSel = nullptr;
  QCheckBox* chkUserPermGorup = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;

  qint32 CurUserID() const { return mCurUserID; }
  bool GroupSet() const { return mGroupSet != 0; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  void BuildControls();
  void ShowPopupMenu(int kind);
  void ClearGrid();
  void ReloadAfterOwnerChange();
  // The rights owner of the selected user-tree node; isTemp / authName as GetPermUserID gives.
  qint32 OwnerOf(QTreeWidgetItem* node, qint32& isTemp, QString& authName) const;
  void AppendItemRow(qint32 owner, const QVariantMap& role);
  void FillRowFromString(int row, const QString& perm);
  QString RowStringToSave(int row);
  QString ReportList() const;
  // True when saving `strings` (RoleID -> new string) for owner would leave no user who may
  // open this window.
  bool WouldDropLastAdministrator(qint32 owner, const QHash<qint32, QString>& strings) const;
  bool TemplateChecks(QTreeWidgetItem*& node);
  void SetToolButtonVisible(QToolBar* bar, const QString& key, bool visible);

  bool mLoaded = false;
  qint32 mCurUserID = -1;
  QString mCurUserName;
  qint32 mCurRoleID = 0;
  qint32 mGroupSet = 0;
  QString mGroupTable = QStringLiteral("Anly_");
  qint32 mGroupMsgID = 0;
  QString mTypeCode;
  DataLink* mDb = nullptr;
};

namespace mdlPerm {
// Opens the rights window from the main window after the administrator test (1073 and 1249
// viewable); without it the shared denial message and false.
bool ShowPermWindow(QWidget* owner);
}  // namespace mdlPerm
