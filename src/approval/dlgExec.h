#pragma once
// The step decision dialog: the items of an execution list (JSON text kept in one cell of the
// caller's grid) in a grid, each decided "通过" or "不通过" by clicking one of the two link
// cells of its row. "OK" hands back the overall result, the names of the items that did not
// pass and the list as JSON text.
#include <QDialog>
#include <QString>

#include "lists/mdlDict.h"

class FlexGrid;
class QPushButton;

class dlgExec : public QDialog {
  Q_OBJECT
 public:
  explicit dlgExec(QWidget* parent = nullptr);

  void Init(qint32 lType, const QString& strJson);
  void LoadEx(qint32 lType, const QString& strJson);

  // The grid's mouse events, by the cell under the mouse and its x in twips.
  void grdPage_MouseMove(int button, int shift, double x, double y);
  void grdPage_Click();
  void HoverAt(int row, int col, double x);
  void ClickAt(int row, int col);

  void cmdOK_Click();
  void cmdCancel_Click();

  // 1 after "OK", 2 after "Cancel", 0 when closed otherwise.
  qint32 mRet = 0;
  QString mResutlt;
  // After "OK": "Result", "NoPass", "JsonGrid", in this order.
  OrderedDict<QString> mObjRet;

  FlexGrid* grdPage = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void done(int r) override;

 private:
  qint32 mType = 0;
};
