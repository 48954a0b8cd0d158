#pragma once
// The field panel: creates labelled field controls on a host window at run time (inside a
// container frame of it, when given), keeps one ControlItem per field and raises the events
// of all its fields to the host as one stream (the Qt signals below; connect them directly,
// the by-reference arguments are the control's own).
//
// Set-up order a host follows: new panel; SetForm(host, frame); (bill window: AddDTPickerMain);
// SetRemarkTextBox(host, 3); then the layout (mdlControl::InitControls) or a search-panel
// builder calls AddCtrl for every label and field. For another layout: a new panel.
//
// Host remark boxes and grids: a host that implements IFieldPanelHost hands them out through
// it; otherwise the panel looks for the host's children named "txtRemark" / "GridMain" whose
// property "Index" holds the index (the control-array convention of the windows).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <vector>

#include "fields/ControlItem.h"

class FlexGrid;
class QLabel;
class QPushButton;
class QTextEdit;

class IFieldPanelHost {
 public:
  virtual ~IFieldPanelHost() = default;
  // The host's remark box txtRemark(index) / grid GridMain(index); nullptr when it has none.
  virtual QTextEdit* txtRemark(int index) = 0;
  virtual FlexGrid* GridMain(int index) = 0;
};

class ControlItems : public QObject {
  Q_OBJECT
 public:
  explicit ControlItems(QObject* parent = nullptr);
  ~ControlItems() override;

  // Public data members.
  QPointer<QWidget> mForm;  // the host window (SetForm)
  qint32 RowHeight = 0;     // row height of the layout (twips), set by the layout
  qint32 rows = 0;          // layout height in raster rows, summed by the layout

  // ---- set-up ----------------------------------------------------------------------------
  void SetForm(QWidget* frm, QWidget* FrameP = nullptr);

  // While one lives, the names the host holds are read once and kept, so that a panel of many
  // controls is not checked against every widget of the window for each control it adds. Only
  // for a run of additions that nothing else creates controls in between (a layout's build).
  class NameScope {
   public:
    explicit NameScope(ControlItems& items);
    ~NameScope();
    NameScope(const NameScope&) = delete;
    NameScope& operator=(const NameScope&) = delete;

   private:
    ControlItems& items_;
  };
  // The bill window's main date picker "dtPickMainEx" on the host itself (not in the frame).
  // A second call on the same host raises the duplicate-name error.
  QWidget* AddDTPickerMain();
  DTPicker* GetDtpickMain() const { return dtpMain_; }
  // Slots 0..lCount-1 := the host's txtRemark(i) (hidden); missing boxes and indexes above 10
  // are skipped.
  void SetRemarkTextBox(QWidget* frmP, qint32 lCount);
  // Slots 0..lCount-1 := the host's GridMain(i) (hidden); missing grids, indexes above 2 skipped.
  void SetGrid(QWidget* frmP, qint32 lCount);
  // Slot accessors; an index outside 0..10 (0..2 for grids) raises error 9.
  QTextEdit* txtRemark(qint32 lIndex) const;
  FlexGrid* Grid(qint32 lIndex) const;
  QWidget* FrameParent() const { return frame_; }
  qint32 RemarkCount() const { return remarkCount_; }
  qint32 GridCount() const { return gridCount_; }

  // ---- items -----------------------------------------------------------------------------
  // Wraps an existing control as a field (sKey is ignored: the key is the control's name, or
  // a remark box's Tag). A key the panel already holds raises error 457.
  ControlItem* Add(QWidget* ctrl, const QString& sKey, const QString& sFieldName,
                   const QString& sCaption = {}, qint32 lNotNull = 0, qint32 IsMul = 0,
                   qint32 lDateType = 0, qint32 lCmbStyle = 0, qint32 lControlTypeEx = 0);
  // Wraps a label control (into the label collection).
  ControlItem* AddEx(QWidget* ctrl, const QString& sKey, const QString& sFieldName);
  // Creates one label or field control with its item and returns the control, or nullptr (a
  // duplicate control name is reported with a warning box and the error log; see .cpp).
  QWidget* AddCtrl(qint32 iCtrlType, const QString& sCode, const QString& sCaption, qint32 lLeft,
                   qint32 lTop, qint32 lWidth, qint32 lHeight, qint32 IsMul = 0,
                   qint32 lDataType = 0, qint32 lNotNull = 0, qint32 lCmbStyle = 0);

  // Removes every field and label control the panel made and empties both collections. The
  // host's remark boxes and grids stay where they are, and the remark and grid counts are
  // kept: hosts build a new panel for a new layout.
  void Clear();
  void RemoveCtrl(qint32 index1);  // missing item: error 5 / 9
  void RemoveCtrl(const QString& key);
  ControlItem* Item(qint32 index1) const;          // 1-based; nullptr when none
  ControlItem* Item(const QString& key) const;     // key ignoring case; nullptr when none
  bool IsExist(const QString& sKey) const;         // exact key
  void EnalbleAll(bool bEnable);
  // Codes each followed by "|" ("Code|Name|"): Enabled := bEnable for each field found. The
  // piece after the last "|" is not read.
  void EnalbleByField(const QString& strFieldList, bool bEnable);
  bool Enalble() const { return enabled_; }
  void LockAll(bool Block);
  ControlItem* GetItem(const QString& sFieldName) const;       // first field, ignoring case
  ControlItem* GetLableItem(const QString& sFieldName) const;  // its label
  // The typed control of the field: text box (none for a multi-line field), combo box, date
  // picker or check box; nullptr otherwise.
  QWidget* GetItemCtrl(const QString& sFieldName) const;
  void ClearText();
  void ClearCombox();
  void SetContainer(QWidget* FrameP);
  void MoveStep(qint32 lStep);
  qint32 Count() const { return qint32(items_.size()); }
  void Remove(qint32 index1);  // the control stays on the host
  void Remove(const QString& key);
  // NewEnum: the field items (labels not included), in insertion order.
  QList<ControlItem*> Items() const { return items_; }
  QList<ControlItem*> LabelItems() const { return labels_; }

  // ---- factories (name on the host, caption, left, top, width, height in twips) ----------
  QLabel* AddLable(const QString& sCode, const QString& sCaption, qint32 l, qint32 t, qint32 w,
                   qint32 h);
  PictureBox* AddPictureBox(const QString& sCode, const QString& sCaption, qint32 l, qint32 t,
                            qint32 w, qint32 h);
  ImageCombo* AddImageCombo(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                            qint32 w, qint32 h);
  // IsMul nonzero: the next remark box, its Tag := sName.
  QWidget* AddTextBox(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                      qint32 w, qint32 h, qint32 IsMul = 0);
  FlexGrid* AddGrid(const QString& sName, const QString& sCaption, qint32 l, qint32 t, qint32 w,
                    qint32 h);
  QPushButton* AddCommandButton(const QString& sName, const QString& sCaption, qint32 l,
                                qint32 t, qint32 w, qint32 h);
  UpDownBox* AddUpDown(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                       qint32 w, qint32 h);
  FieldComboBox* AddComboBox(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                             qint32 w, qint32 h, qint32 lCmbStyle = 0);
  FieldCheckBox* AddCheckBox(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                             qint32 w, qint32 h);
  DTPicker* AddDTP(const QString& sName, const QString& sCaption, qint32 l, qint32 t, qint32 w,
                   qint32 h, qint32 lDateFormat = 0);

  // ---- notifiers (called by the items) ---------------------------------------------------
  void Notify_Change(ControlItem* item);
  void Notify_Validate(ControlItem* item, FieldCancelArgs& args);
  // A command button captioned "X" first empties its field; then Click.
  void Notify_Click(ControlItem* item);
  void Notify_GotFocus(ControlItem* item);
  void Notify_LostFocus(ControlItem* item);
  void Notify_KeyDown(ControlItem* item, FieldKeyArgs& args);
  void Notify_KeyUp(ControlItem* item, FieldKeyArgs& args);
  void Notify_KeyPress(ControlItem* item, FieldKeyPressArgs& args);
  void Notify_UpClick(ControlItem* item);
  void Notify_DownClick(ControlItem* item);
  void Notify_CellButtonClick(ControlItem* item, FieldCellArgs& args);

 signals:
  void Change(ControlItem* item);
  void Validate(ControlItem* item, FieldCancelArgs& args);
  void Click(ControlItem* item);
  void GotFocus(ControlItem* item);
  void LostFocus(ControlItem* item);
  void KeyDown(ControlItem* item, FieldKeyArgs& args);
  void KeyUp(ControlItem* item, FieldKeyArgs& args);
  void KeyPress(ControlItem* item, FieldKeyPressArgs& args);
  void UpClick(ControlItem* item);
  void DownClick(ControlItem* item);
  void CellButtonClick(ControlItem* item, FieldCellArgs& args);  // no field raises it

 private:
  QWidget* hostFor(QWidget* frmP) const;
  QWidget* frameOrForm() const { return frame_ ? frame_.data() : mForm.data(); }
  // Where a new control is made: in the frame while AddCtrl places a field there, else on the
  // form.
  QWidget* newControlParent() const;
  // Throws the duplicate-name error when the host already has a control named name.
  void checkNewName(const QString& name) const;
  QTextEdit* takeRemarkBox(const QString& tag, qint32 l, qint32 t, qint32 w, qint32 h);
  void releaseItem(ControlItem* item, bool removeControl);
  int indexOfKey(const QString& key) const;

  QPointer<QWidget> frame_;
  // The host's names (lower case) while a NameScope lives; namesFrame_ the frame they include.
  mutable std::optional<QSet<QString>> names_;
  mutable QPointer<QWidget> namesFrame_;
  int nameScopes_ = 0;
  std::vector<QPointer<QTextEdit>> remarks_;  // 11 slots (more when the panel adds boxes)
  std::vector<QPointer<FlexGrid>> grids_;     // 3 slots
  qint32 remarkCount_ = 0;
  qint32 gridCount_ = 0;
  QPointer<DTPicker> dtpMain_;
  bool enabled_ = true;
  bool placingInFrame_ = false;  // AddCtrl is making a field that goes into the frame
  QList<ControlItem*> items_;
  QList<ControlItem*> labels_;
};
