#pragma once
// The group picker: one group table as a tree, read level by level and limited to the groups
// the user may see; the picked group goes to the caller through its SetControlText.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class DataLink;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// What a window implements to receive a picked value (a group, a partner, a dictionary entry).
class IControlTextReceiver {
 public:
  virtual ~IControlTextReceiver() = default;
  virtual void SetControlText(const QString& key, const QString& text, qint32 id) = 0;
};

class dlgTree : public QDialog {
  Q_OBJECT
 public:
  explicit dlgTree(QWidget* parent = nullptr);

  // sText is accepted and not used.
  void Init(DataLink* db, QWidget* frmP, const QString& strTalbe, qint32 lMsgID, qint32 lID,
            const QString& sText = {});
  void SetAllRight(const QVariant& lSetAllRight);

  // Window load: the top level, the preset group opened and selected, the stored position.
  // Runs once, from the first show (or called directly).
  void Form_Load();
  // "sel" picks the selected group, "exit" closes without a pick; other keys do nothing.
  void tbrGroup_ButtonClick(const QString& key);
  void Pick();

  // The condition on the group IDs the user may see ("ID In (...,0)"), "" for all; bSubGroups
  // includes the sub-groups of an own-department limit. Replaceable for a caller with its own.
  std::function<QString(const QString& table, qint32 msgId, bool bSubGroups)> GroupFilter;

  QTreeWidget* treeGroup = nullptr;
  QToolBar* tbrGroup = nullptr;
  QWidget* elcLeft = nullptr;

  qint32 lID = 0;
  qint32 lMsgID = 0;
  qint32 lSetAllRight = 0;
  QString strTalbe;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  QString filterSql(bool bSubGroups) const;
  void onExpanded(QTreeWidgetItem* nd);

  DataLink* db_ = nullptr;
  QPointer<QWidget> caller_;
  QString filter_;
  bool loaded_ = false;
};
