#pragma once
// The chooser of the lists a record window's navigation tree shows: the lookup lists
// (Pub_TypeList rows) with tick boxes, the ticked ones handed back as a comma list of IDs.
// The dictionary editor may install itself as the chooser; until then a plain list of the
// lookup lists serves.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class DataLink;
class QTreeWidget;

class INavListChooser {
 public:
  virtual ~INavListChooser() = default;
  virtual QDialog* Dialog() = 0;
  // The comma list of the lists ticked at the start.
  virtual void Init(const QString& strNavIndex) = 0;
  virtual qint32 Ret() const = 0;  // 1 when confirmed
  // The ticked lists' IDs joined by ",", set on confirmation.
  virtual QString NavIndex() const = 0;
};

using NavListChooserFactory = std::function<std::unique_ptr<INavListChooser>()>;
// An empty factory brings back the plain list.
void SetNavListChooserFactory(NavListChooserFactory factory);
std::unique_ptr<INavListChooser> NewNavListChooser();

// The plain chooser: every lookup list of the data file, one tick box each.
class dlgNavList : public QDialog, public INavListChooser {
  Q_OBJECT
 public:
  explicit dlgNavList(DataLink* db, QWidget* parent = nullptr);
  QDialog* Dialog() override { return this; }
  void Init(const QString& strNavIndex) override;
  qint32 Ret() const override { return mRet; }
  QString NavIndex() const override { return mstrNavIndex; }

  QTreeWidget* treeList = nullptr;  // one node per list, its ID in the node's data

 private:
  void cmdOK_Click();
  DataLink* db_;
  qint32 mRet = 2;
  QString mstrNavIndex;
};

namespace mdlDocNav {
// True for a comma list of whole numbers ("1702,1707"); blanks around the numbers allowed.
bool IsIdList(const QString& list);
}  // namespace mdlDocNav
