#pragma once
// The navigation pane: a shortcut bar whose items open the record windows of the modules.
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QToolBox;
class QTreeWidget;
class frmDocument;

class paneDoc : public QWidget {
  Q_OBJECT

 public:
  explicit paneDoc(QWidget* parent = nullptr);

  QPointer<frmDocument> mfrmDoc;

  void CreateShortcutBar();
  void WinCmdMsg(qint32 iMsgID, const QVariant& wParam = QVariant(),
                 const QVariant& lParam = QVariant());

  QToolBox* wndShortcutBar = nullptr;
  QTreeWidget* treeNavigate[9] = {};
};
