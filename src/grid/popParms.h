#pragma once
// The pop-up editor opened under a grid cell. The caller places it, initialises it and shows it
// modally:
//
//   popParms pop;
//   pop.Init(title, currentText, lType, gSys.DB.get());
//   ShowModal(&pop);
//   if (pop.ModalResult == 1) ...pop.ResultText...
//
// Modes (lType): 0 a text box; 1 a list of the comma-separated pieces of the current text
// (hands back the chosen piece); 2 a goods browser (group tree, goods list, stock, prices and
// bill of materials of the goods under the cursor; hands back the goods code); 3 a numbered
// list (pieces "number caption": shows the caption, hands back the number, "" for 0); 4 the
// list of mode 1 handing back the chosen entry's index.
//
// Enter, a click on a list entry, a double click in the goods list and the toolbar's "确定"
// confirm (ModalResult 1) when there is a value to hand back; Escape, "取消" and the exit button
// leave it (2); "置空" hands back "" and "查找" "Find". Closing the window any other way leaves
// ModalResult 0. The window's four options ("popParmsShowProp" ...) are read when it is made and
// written when it goes.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class DataLink;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// What the goods browser needs of the folders above the grid engine, registered at start-up.
struct PopParmsGoodsLinks {
  // One level of the goods groups (Pub_CJGroup, the tree's Tag): the top level for a null parent.
  std::function<void(QTreeWidget* tree, QTreeWidgetItem* parent)> LoadGroups;
  // The group ID of a node.
  std::function<qint64(QTreeWidgetItem* node)> GroupID;
  // Empties the goods list and fills it from the query, one goods line per row.
  std::function<bool(FlexGrid* grid, const QString& sql)> LoadGoods;
};
PopParmsGoodsLinks& PopParmsGoods();

class popParms : public QDialog {
  Q_OBJECT
 public:
  explicit popParms(QWidget* parent = nullptr);
  ~popParms() override;

  void Init(const QString& sTitle, const QString& sResult, qint32 lType, DataLink* db);

  // 0 from the start, 1 a value was confirmed, 2 cancelled.
  qint32 ModalResult = 0;
  QString ResultText;
  qint32 EditorKind() const { return mlngType; }

  // The options.
  qint32 ShowProp = 1;
  qint32 ShowCK = 0;
  qint32 GridHeight = 1500;  // twips

  QLabel* lblTil = nullptr;
  QLineEdit* txtParm = nullptr;
  QListWidget* lstParm = nullptr;
  QToolBar* tbrTop = nullptr;
  QCheckBox* chkShowCK = nullptr;
  QCheckBox* chkShowProp = nullptr;
  QTreeWidget* treeGroup = nullptr;
  FlexGrid* grdPage = nullptr;
  QTabWidget* TabProp = nullptr;
  std::array<FlexGrid*, 3> grdProp{};
  QPushButton* cmdExit = nullptr;
  QSplitter* elcMain = nullptr;

  // Toolbar by key: "null", "find", "ok", "close".
  void ButtonClick(const QString& key);
  // Fills the goods list for the current group and the ShowCK option.
  void LoadMtlList();
  // Fills the property tab for the goods list's row.
  void LoadProp(int tab, int row);
  // A click on the group node.
  void NodeClick(QTreeWidgetItem* node);
  qint64 CurrentGroupID() const { return mlngGroupID; }

 public slots:
  // The dialog's own accept and reject confirm and cancel as Enter and Escape do.
  void accept() override { confirm(); }
  void reject() override { cancel(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void setVisible(bool visible) override;

 private:
  void buildUi();
  void loadOptions();
  void saveOptions();
  void applyPropBand();
  void fillList(const QString& sResult, bool numbered);
  void prepareGoods();
  // The value a confirmation hands back; false when there is none to hand back.
  bool readValue(QString* value) const;
  void confirm();
  void cancel();
  void rowChanged(int oldRow, int newRow);
  void tabSwitched(int index);

  qint32 mlngType = 0;
  DataLink* mDb = nullptr;
  qint64 mlngGroupID = 0;
  int mCurTab = 0;
  bool mShown = false;
};
