#pragma once
// The toolbar's customisation: the command library of the main window's command bars, grouped
// by kind, one tick per entry. A ticked entry is a button on the toolbar; 确定 reports which
// entries to add and which buttons to remove, and the main window does it.
//
//   dlgToolBarCustom dlg(main);
//   dlg.Init(commandIdsOnTheBar);
//   ShowModal(&dlg);
//   if (dlg.mRet == 1) ...dlg.Added(), dlg.Removed()...
//
// The library holds a command's ID under more than one caption in a few places: the ticks of
// one ID move together, as the bar holds one button per command.
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class dlgToolBarCustom : public QDialog {
  Q_OBJECT
 public:
  struct Entry {
    int id = 0;
    QString caption;
  };
  // The library in its designed order, each entry under the caption of its group.
  struct Group {
    QString caption;
    QList<Entry> entries;
  };
  static const QList<Group>& Library();

  explicit dlgToolBarCustom(QWidget* parent = nullptr);

  // Ticks the entries whose command has a button on the bar.
  void Init(const QList<int>& onBar);

  // After 确定: the ticked entries without a button, in the library's order, one per command;
  // and the commands on the bar whose entries were unticked.
  QList<Entry> Added() const;
  QList<int> Removed() const;

  qint32 mRet = 0;  // 1 after 确定

  QTreeWidget* treeLibrary = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void treeLibrary_ItemChanged(QTreeWidgetItem* item);
  QSet<int> tickedIds() const;

  QSet<int> onBar_;
  bool syncing_ = false;
};
