#pragma once
// dlgAdvSql: the advanced search, "高级查询". A search panel of the grid type's searchable
// columns (GridDisp.SQLFlag = 1); OK hands its condition back to the list window that opened
// it, each part beginning with " and ", every typed value quoted. "模糊查询" matches texts that
// contain what was typed instead of the whole text, and is remembered for all grid types.
#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QString>
#include <QtGlobal>

class ControlItem;
class ControlItems;
class DTPicker;
class QCheckBox;
class QDateEdit;
class QScrollArea;
class QTextEdit;
class QToolBar;
class Recordset;

class dlgAdvSql : public QDialog {
 public:
  explicit dlgAdvSql(QWidget* parent = nullptr);
  ~dlgAdvSql() override;

  // ---- public members, in their order ----
  qint32 mRet = 2;  // 1 after OK; 2 after Init, Cancel or the close box
  qint32 mlngGridType = 0;
  Recordset* mAdoRs = nullptr;  // the caller's record of the searched table (may be null)
  QString mstrSqlCont;

  void Init(qint32 lngGridType, qint32 MsgID, Recordset* rs, const QString& strTableGroup);
  qint32 GetMsgID() const { return mlngMsgID; }
  // The text of the date field the shared date picker last opened over.
  void SetControlText(const QString& sText, qint32 lID);
  // A panel field "code" or "name" left empty is named to the user; false then.
  bool IsValidData();
  // "所有": the start picker to 1900-01-01, the end picker to now plus one day.
  void DateComboSelect(const QString& sText, QDateEdit* dtpStart, QDateEdit* dtpEnd);

  // ---- controls ----
  QToolBar* tbrTop = nullptr;
  QCheckBox* chkSelType = nullptr;
  QScrollArea* elcMain = nullptr;
  QWidget* FrameParent = nullptr;
  QDateEdit* dtPickMain = nullptr;
  QTextEdit* txtRemark[3] = {};
  ControlItems* mCtrlItems = nullptr;

  void tbrTop_ButtonClick(const QString& key);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildUi();
  void Form_Load();
  void Form_Unload();
  void mCtrlItems_GotFocus(ControlItem* item);
  void mCtrlItems_Click(ControlItem* item);
  QString SelTypeKey() const;

  qint32 mlngMsgID = 0;
  QString mstrTableGroup;
  QString mstrDateField;  // the field the shared date picker serves
  bool ready_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  qint32 mlngSelType = 0;
  // The dates the panel's date pairs started with, by item key.
  QMap<QString, QDateTime> initialDates_;
};
