#pragma once
// One field of a field panel (ControlItems): a wrapped control with its field code, caption and
// flags, and the small widget classes the panel creates its controls from.
//
// Positions and sizes are twips (common/Twips.h). The panel keeps the twips a control was placed
// at on the control itself (SetTwipsGeometry / TwipsGeometry), so a layout reads back exactly
// what it computed, whatever rounding the pixel geometry needed.
#include "platform/ui/ImageCombo.h"
#include "platform/ui/ControlTag.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSpinBox>
#include <QString>
#include <QVariant>

#include "fields/ControlTypes.h"

class ControlItems;
class FlexGrid;
class QLineEdit;
class QPushButton;
class QTextEdit;

// ---- event arguments the host may change (passed by reference) ---------------------------
struct FieldCancelArgs {
  bool Cancel = false;  // Validate: true keeps the focus in the field
};
struct FieldKeyArgs {
  qint16 KeyCode = 0;  // VB key code (vbKeyReturn 13, vbKeyA 65 ...); 0 swallows the key
  qint16 Shift = 0;    // 1 Shift, 2 Ctrl, 4 Alt
};
struct FieldKeyPressArgs {
  // The character typed, as its code (13 Enter, 8 Backspace, 27 Escape; characters outside
  // ASCII by their Unicode code). 0 swallows it; another code types that character instead.
  int KeyAscii = 0;
};
struct FieldCellArgs {
  qint32 Row = 0;
  qint32 Col = 0;
};

// ---- system colours ----------------------------------------------------------------------
QColor SysColorWindow();      // system colour 5: the back colour of an enabled input
QColor SysColorButtonFace();  // system colour 15: disabled or locked inputs
void SetBackColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);
void SetForeColor(QWidget* w, const QColor& c);

// ---- twips geometry ----------------------------------------------------------------------
// Moves and sizes w (twips); the twips are kept on the widget. height < 0 keeps the height.
void SetTwipsGeometry(QWidget* w, int left, int top, int width, int height);
// The twips w was placed at (its pixel geometry in twips when it never was).
QRect TwipsGeometry(const QWidget* w);

// VB's Locked: read-only text box, or a combo box that stays enabled but takes no change.
bool ControlLocked(const QWidget* w);
void SetControlLocked(QWidget* w, bool locked);
// The VB type name the item derives its ControlType from: "Label", "TextBox", "ComboBox",
// "DTPicker", "CheckBox", "CommandButton", "PictureBox", "UpDown", "VSFlexGrid", "ImageCombo",
// or the Qt class name for anything else.
QString ControlTypeName(const QWidget* w);

// ---- controls the panel creates ----------------------------------------------------------

// Combo box of a field: an editable drop-down list whose selection and text stay as they are
// when entries are added (as VB's AddItem), ListIndex -1 meaning no entry selected.
class FieldComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FieldComboBox(QWidget* parent = nullptr);
  int ListIndex() const { return currentIndex(); }
  void SetListIndex(int index) { setCurrentIndex(index); }
  int ListCount() const { return count(); }
  // Entry with its item data number (the record ID of table lists).
  void AddItem(const QString& text, qint32 itemData = 0);
  qint32 ItemData(int index) const;
  void SetItemData(int index, qint32 value);
};

// Date picker ("DTPicker"): shows nothing for the empty date 1901-01-01.
//
// Typing is free text, whatever section the cursor is in and whether the calendar is open: the
// first printable key starts a typed date (the calendar closes and takes no key). Enter, leaving
// the picker or reading its value ends the typing and takes the date typed: "1990-07-25",
// "1990/7/25", "1990.7.25", "19900725" (each optionally with a time for the date-and-time
// format), or a year alone, which replaces the year of the date shown. A text that is no date
// is refused with a message naming the field (SetFieldCaption), and the picker keeps the date
// it had. Escape drops the typing.
class DTPicker : public QDateTimeEdit {
  Q_OBJECT
 public:
  explicit DTPicker(QWidget* parent = nullptr);
  static QDate EmptyDate() { return QDate(1901, 1, 1); }
  // The date shown; a date being typed is taken (or refused) first.
  QDateTime Value() const;
  // A date, a date and time, or a text in ISO form; anything else raises error 13.
  void SetValue(const QVariant& v);
  bool IsEmptyDate() const { return date() == EmptyDate(); }
  // Format code 1: "yyyy-MM-dd HH:mm:ss"; any other: "yyyy-MM-dd".
  void SetFormatCode(int code);
  // The field's caption the refusal of a typed text names (without a required field's "*" and
  // a trailing colon).
  void SetFieldCaption(const QString& caption);
  QString FieldCaption() const { return fieldCaption_; }
  // Drops the calendar down (F4): on the date shown, on today's month for the empty date.
  void ShowCalendar();
  // True while a typed text is being entered.
  bool IsTyping() const { return typing_; }
  // Ends a typing as Enter does: the typed date is taken, or refused with the message. Hosts
  // call it before they read a value the user may still be typing (a save from a toolbar
  // button, which takes no focus).
  void FinishTyping();
  // The date a typed text stands for, with `shown` the date the picker showed before (for a
  // year alone) and withTime whether a time may follow; invalid when the text is no date.
  static QDateTime ParseTyped(const QString& text, const QDateTime& shown, bool withTime);

 signals:
  // A typed date was taken (also when the picker is hidden or loses the focus meanwhile).
  void DateTyped();

 protected:
  QString textFromDateTime(const QDateTime& dt) const override;
  QDateTime dateTimeFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void HookCalendar();
  static bool LeavesPicker(const QFocusEvent* e);
  void StartTyping(QKeyEvent* first);
  void DropTyping();      // Escape: the typed text dropped
  bool IsTypingKey(const QKeyEvent* e) const;

  QString fieldCaption_;
  QLineEdit* typer_ = nullptr;  // the typed text, laid over the picker's own text
  bool typing_ = false;
  bool calendarHooked_ = false;
  bool refusing_ = false;
};

// Check box with VB's states: 0 cleared, 1 ticked, 2 grey. A click ticks or clears it.
class FieldCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit FieldCheckBox(QWidget* parent = nullptr);

 protected:
  void nextCheckState() override;
};
int VbCheckValue(const QCheckBox* c);           // 0, 1, 2
void SetVbCheckValue(QCheckBox* c, int value);  // 1 ticked, 2 grey, any other cleared

// Picture box: paints its picture stretched over the whole box.
class PictureBox : public QLabel {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  bool LoadPicture(const QString& path);  // false (picture unchanged) when it cannot be read
  void SetPicture(const QPixmap& pm);
  QPixmap Picture() const { return picture_; }
  bool HasPicture() const { return !picture_.isNull(); }
  void Cls();  // removes the picture

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap picture_;
};

// Up-down control ("UpDown"): value 0..10000; the arrows raise UpClick / DownClick.
class UpDownBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit UpDownBox(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 signals:
  void UpClick();
  void DownClick();
};

// ---- the field item ----------------------------------------------------------------------
class ControlItem : public QObject {
  Q_OBJECT
 public:
  ControlItem() = default;
  ~ControlItem() override;

  // Data members (as the panel and the field routines use them).
  QPointer<QWidget> mCtrl;   // the wrapped control
  QString key;               // key in the panel: the control's name (a remark box: its Tag)
  QString FieldName;         // field code
  QString Caption;
  qint32 ControlType = 0;    // CtrlType
  qint32 ControlTypeEx = 0;  // kCtrlExDateAsText: a date field shown as a text box
  bool IsLoadList = false;   // its list has been filled
  qint32 DateType = 0;       // data code given at creation (0 text / 1 number; date format)
  qint32 NotNull = 0;
  qint32 IsMul = 0;          // nonzero: a multi-line field (a host remark box)
  qint32 CmbStyle = 0;       // 1: pick-only combo (typed characters are swallowed)

  // Typed references: at most one is set.
  QPointer<QTextEdit> txtBoxMul;
  QPointer<FlexGrid> Grid;
  QPointer<DTPicker> dtp;
  QPointer<QLineEdit> txtBox;
  QPointer<QComboBox> cmbBox;
  QPointer<PictureBox> picBox;
  QPointer<QSpinBox> updDown;
  QPointer<ImageCombo> cmbTree;
  QPointer<QCheckBox> chkBox;
  QPointer<QPushButton> cmdButton;

  // Binds the item to ctl and the panel parnt; sets ControlType, the typed reference and key.
  // Set IsMul before.
  void Init(QWidget* ctl, ControlItems* parnt);
  // Moves the control into frame (keeping its place in twips) and raises it there.
  void SetContainer(QWidget* frame);

  // Properties whose meaning depends on ControlType.
  QString Text() const;
  void SetText(const QString& s);
  bool Enabled() const;
  void SetEnabled(bool b);
  bool Visible() const;
  void SetVisible(bool b);
  QVariant Value() const;
  void SetValue(const QVariant& v);  // a date picker given no date raises error 13
  QVariant Tag() const;
  void SetTag(const QVariant& v);

  // Image combo: selects the first entry whose key number equals lVal.
  QVariant SetSelect(qint32 lVal);
  void SetFocus();
  void MoveStep(qint32 lStep);

  ControlItems* Parent() const { return parent_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ControlItems;  // detaches the item when it leaves the panel
  void connectControl();
  bool handleKeyPress(QObject* watched, QKeyEvent* ke);
  bool handleInputMethod(QObject* watched, class QInputMethodEvent* ie);
  void raiseValidateAndLostFocus();

  ControlItems* parent_ = nullptr;  // the panel owns the item
  qint32 gridTag_ = 0;
  bool comboInserting_ = false;
  bool validating_ = false;
};
