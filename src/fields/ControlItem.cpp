#include "fields/ControlItem.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "common/Twips.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/VbKeys.h"

// ---- colours -----------------------------------------------------------------------------
QColor SysColorWindow() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
QColor SysColorButtonFace() {
  return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void SetBackColor(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette pal = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, c);
    pal.setColor(group, QPalette::Window, c);
  }
  w->setPalette(pal);
  w->setProperty("BackColorSet", true);
}

QColor BackColor(const QWidget* w) {
  return w ? w->palette().color(QPalette::Active, QPalette::Base) : QColor();
}

void SetForeColor(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette pal = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::WindowText, c);
    pal.setColor(group, QPalette::Text, c);
  }
  w->setPalette(pal);
}

// ---- twips -------------------------------------------------------------------------------

void SetTwipsGeometry(QWidget* w, int left, int top, int width, int height) {
  if (!w) return;
  if (height < 0) {
    const QRect kept = TwipsGeometry(w);
    height = kept.height();
  }
  // One property for the four: each property set is an event sent to the widget.
  w->setProperty("twGeometry", QRect(left, top, width, height));
  const int x = twips::ToPixels(left), y = twips::ToPixels(top);
  w->setGeometry(x, y, std::max(0, twips::ToPixels(left + width) - x),
                 std::max(0, twips::ToPixels(top + height) - y));
}

QRect TwipsGeometry(const QWidget* w) {
  if (!w) return {};
  const QVariant kept = w->property("twGeometry");
  if (!kept.isValid()) {
    const QRect g = w->geometry();
    return {twips::FromPixels(g.x()), twips::FromPixels(g.y()), twips::FromPixels(g.width()),
            twips::FromPixels(g.height())};
  }
  return kept.toRect();
}

// ---- Tag, Locked, type names -------------------------------------------------------------
bool ControlLocked(const QWidget* w) {
  if (auto* le = qobject_cast<const QLineEdit*>(w)) return le->isReadOnly();
  if (auto* te = qobject_cast<const QTextEdit*>(w)) return te->isReadOnly();
  return w && w->property("Locked").toBool();
}

void SetControlLocked(QWidget* w, bool locked) {
  if (!w) return;
  w->setProperty("Locked", locked);
  if (auto* le = qobject_cast<QLineEdit*>(w)) le->setReadOnly(locked);
  if (auto* te = qobject_cast<QTextEdit*>(w)) te->setReadOnly(locked);
  if (auto* cb = qobject_cast<QComboBox*>(w))
    if (cb->lineEdit()) cb->lineEdit()->setReadOnly(locked);
}

QString ControlTypeName(const QWidget* w) {
  if (!w) return {};
  if (qobject_cast<const PictureBox*>(w)) return QStringLiteral("PictureBox");
  if (qobject_cast<const QLabel*>(w)) return QStringLiteral("Label");
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w))
    return QStringLiteral("TextBox");
  if (qobject_cast<const ImageCombo*>(w)) return QStringLiteral("ImageCombo");
  if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("ComboBox");
  if (qobject_cast<const QDateTimeEdit*>(w)) return QStringLiteral("DTPicker");
  if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("CheckBox");
  if (qobject_cast<const QPushButton*>(w)) return QStringLiteral("CommandButton");
  if (qobject_cast<const QSpinBox*>(w)) return QStringLiteral("UpDown");
  if (qobject_cast<const FlexGrid*>(w)) return QStringLiteral("VSFlexGrid");
  return QString::fromLatin1(w->metaObject()->className());
}

namespace {

// The character code VB's KeyPress would see for a key event; 0 when it raises none.
int CiKeyAsciiOf(const QKeyEvent* ke) {
  if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return 0;
  if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) return 13;
  const QString t = ke->text();
  if (t.isEmpty()) return 0;
  const uint code = t.at(0).isHighSurrogate() && t.size() > 1
                        ? QChar::surrogateToUcs4(t.at(0), t.at(1))
                        : t.at(0).unicode();
  return int(code);
}

QString CiTextOfCode(int code) {
  if (code <= 0) return {};
  const char32_t c = char32_t(code);
  return QString::fromUcs4(&c, 1);
}

// While a cancelled Validate puts the focus back, the focus changes it causes are not events
// of the fields: the control that briefly had the focus neither validates nor reports it.
QPointer<QWidget> gFieldRefocusTarget;

}  // namespace

// ---- FieldComboBox -----------------------------------------------------------------------
FieldComboBox::FieldComboBox(QWidget* parent) : QComboBox(parent) {
  // Typed text stays as typed (lookups on Enter read it); the list is made when first dropped
  // down.
  EditableWithoutList(this);
  setInsertPolicy(QComboBox::NoInsert);
  // Adding the first entry makes it current in Qt; a field keeps what it showed.
  KeepShownTextOnInsert(this);
}

void FieldComboBox::AddItem(const QString& text, qint32 itemData) { addItem(text, itemData); }

qint32 FieldComboBox::ItemData(int index) const {
  if (index < 0 || index >= count()) RaiseError(VbErr::BadIndex, QStringLiteral("无效的属性数组索引"));
  return itemData(index).toInt();
}

void FieldComboBox::SetItemData(int index, qint32 value) {
  if (index < 0 || index >= count()) RaiseError(VbErr::BadIndex, QStringLiteral("无效的属性数组索引"));
  setItemData(index, value);
}

// ---- DTPicker ----------------------------------------------------------------------------
DTPicker::DTPicker(QWidget* parent) : QDateTimeEdit(parent) {
  setCalendarPopup(true);
  // The range both database engines store (the server edition's datetime starts in 1753), set
  // at once: each bound set alone re-formats the shown text.
  setDateTimeRange(QDateTime(QDate(1753, 1, 1), QTime(0, 0)), QDateTime(QDate(9998, 12, 31), QTime(23, 59, 59)));
  SetFormatCode(0);
  setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// The calendar (a month view with its own buttons and icons) is made when the user first
// reaches for it, by the mouse or the keyboard, not when the picker is made or shown: a record
// page shows a dozen pickers, and most are never opened.
void DTPicker::mousePressEvent(QMouseEvent* e) {
  if (!isReadOnly()) HookCalendar();
  QDateTimeEdit::mousePressEvent(e);
}

void DTPicker::HookCalendar() {
  if (calendarHooked_) return;
  QCalendarWidget* cal = calendarWidget();
  if (!cal) return;
  calendarHooked_ = true;
  cal->window()->installEventFilter(this);
  cal->installEventFilter(this);
  for (QWidget* w : cal->findChildren<QWidget*>()) w->installEventFilter(this);
}

void DTPicker::SetFieldCaption(const QString& caption) {
  QString c = caption;
  c.remove(QLatin1Char('*'));
  while (c.endsWith(QLatin1Char(':')) || c.endsWith(QChar(0xFF1A))) c.chop(1);
  fieldCaption_ = c.trimmed();
}

// Focus going to a pop-up or to another window is no leaving: the typing goes on on return.
bool DTPicker::LeavesPicker(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

void DTPicker::ShowCalendar() {
  HookCalendar();
  QCalendarWidget* cal = calendarWidget();
  if (!cal) return;
  QWidget* popup = cal->window();
  {
    // Showing the date is no pick.
    const QSignalBlocker quiet(cal);
    cal->setSelectedDate(date());
  }
  const QPoint below = mapToGlobal(QPoint(0, height()));
  popup->adjustSize();
  popup->move(below);
  popup->show();
  cal->setFocus(Qt::PopupFocusReason);
}

bool DTPicker::IsTypingKey(const QKeyEvent* e) const {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = e->text();
  return !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace();
}

QDateTime DTPicker::ParseTyped(const QString& text, const QDateTime& shown, bool withTime) {
  static const QRegularExpression yearOnly(QStringLiteral("^(\\d{4})$"));
  static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
  static const QRegularExpression separated(QStringLiteral(
      "^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
  const QString t = text.trimmed();
  QDate d;
  QTime time(0, 0);
  if (const auto m = yearOnly.match(t); m.hasMatch()) {
    // A year typed over the date shown: the month and day stay.
    if (!shown.isValid() || shown.date() == EmptyDate()) return {};
    d = QDate(m.captured(1).toInt(), shown.date().month(), shown.date().day());
    time = shown.time();
  } else if (const auto m = digits.match(t); m.hasMatch()) {
    d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  } else if (const auto m = separated.match(t); m.hasMatch()) {
    d = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!m.captured(5).isEmpty()) {
      if (!withTime) return {};
      time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    }
  }
  if (!d.isValid() || !time.isValid()) return {};
  return QDateTime(d, time);
}

namespace {
// True while the picker hands a key to the text being typed.
bool dtpForwardingKey = false;
}  // namespace

void DTPicker::StartTyping(QKeyEvent* first) {
  if (!typer_) {
    typer_ = new QLineEdit(this);
    typer_->setObjectName(QStringLiteral("typer"));
    typer_->setFrame(false);
    // The picker keeps the focus and hands the typed keys over, as it does to its own text.
    typer_->setFocusProxy(this);
  }
  // The typed date takes the place of the calendar.
  if (QCalendarWidget* cal = calendarWidget(); cal && cal->window()->isVisible()) cal->window()->hide();
  typing_ = true;
  // Its own filter goes in front of the hosts' ones: Enter and leaving end the typing before
  // a host hides the picker for them.
  installEventFilter(this);
  typer_->setGeometry(lineEdit()->geometry());
  typer_->clear();
  typer_->show();
  typer_->raise();
  QCoreApplication::sendEvent(typer_, first);
}

QDateTime DTPicker::Value() const {
  if (typing_) const_cast<DTPicker*>(this)->FinishTyping();
  return dateTime();
}

void DTPicker::FinishTyping() {
  if (!typing_ || refusing_) return;
  const QString text = typer_->text().trimmed();
  const QDateTime dt = ParseTyped(text, dateTime(), displayFormat().contains(QLatin1Char('H')));
  typing_ = false;
  typer_->hide();
  if (dt.isValid() && dt >= minimumDateTime() && dt <= maximumDateTime()) {
    if (dt != dateTime()) setDateTime(dt);
    emit DateTyped();
    return;
  }
  // No date: the picker keeps what it showed, and the user hears why.
  if (text.isEmpty()) return;
  refusing_ = true;
  const QString field = fieldCaption_.isEmpty() ? QStringLiteral("日期") : fieldCaption_;
  MsgBox(field + QStringLiteral("：“") + text + QStringLiteral("”不是日期，请按 1990-07-25 的样式输入。"),
         vbExclamation);
  refusing_ = false;
}

void DTPicker::DropTyping() {
  if (!typing_) return;
  typing_ = false;
  typer_->hide();
}

void DTPicker::keyPressEvent(QKeyEvent* e) {
  if (typing_) {
    switch (e->key()) {
      case Qt::Key_Return: case Qt::Key_Enter: FinishTyping(); return;
      case Qt::Key_Escape: DropTyping(); return;
      default:
        // A key the typed text does not take (F4, F2 ...) comes back to the picker as its child's
        // ignored key: it goes on to the picker's hosts instead of round to the text again, and
        // once delivered there it is not handed up a second time.
        if (dtpForwardingKey) {
          e->ignore();
          return;
        }
        dtpForwardingKey = true;
        QCoreApplication::sendEvent(typer_, e);
        dtpForwardingKey = false;
        e->accept();
        return;
    }
  }
  if (IsTypingKey(e)) {
    StartTyping(e);
    return;
  }
  if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier && !isReadOnly()) {
    ShowCalendar();
    return;
  }
  // Any other key the edit itself may take to drop its calendar down.
  if (!isReadOnly()) HookCalendar();
  QDateTimeEdit::keyPressEvent(e);
}

void DTPicker::focusOutEvent(QFocusEvent* e) {
  if (LeavesPicker(e)) FinishTyping();
  QDateTimeEdit::focusOutEvent(e);
}

void DTPicker::hideEvent(QHideEvent* e) {
  // Hidden by its window closing: a date typed counts, a half-typed text is dropped without a
  // word (the window is going away).
  if (typing_) {
    const QDateTime dt = ParseTyped(typer_->text(), dateTime(), displayFormat().contains(QLatin1Char('H')));
    DropTyping();
    if (dt.isValid() && dt >= minimumDateTime() && dt <= maximumDateTime()) {
      if (dt != dateTime()) setDateTime(dt);
      emit DateTyped();
    }
  }
  QDateTimeEdit::hideEvent(e);
}

void DTPicker::resizeEvent(QResizeEvent* e) {
  QDateTimeEdit::resizeEvent(e);
  if (typer_) typer_->setGeometry(lineEdit()->geometry());
}

bool DTPicker::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type t = e->type();
  if (watched == this) {
    // In front of the hosts' filters: the typing ends before they act on the key or the leave.
    if (typing_ && t == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) FinishTyping();
      else if (key == Qt::Key_Escape) DropTyping();
    } else if (typing_ && t == QEvent::FocusOut && LeavesPicker(static_cast<QFocusEvent*>(e))) {
      FinishTyping();
    }
    return QDateTimeEdit::eventFilter(watched, e);
  }
  QCalendarWidget* cal = calendarWidget();
  if (cal && watched == cal->window() && t == QEvent::Show && IsEmptyDate()) {
    // The empty date opens on today's month; the value stays empty until a day is picked.
    const QDate today = QDate::currentDate();
    cal->setCurrentPage(today.year(), today.month());
  } else if (t == QEvent::KeyPress && !isReadOnly()) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (IsTypingKey(ke)) {
      // A key typed into the open calendar is the start of a typed date: the calendar goes,
      // the picker has the keys.
      cal->window()->hide();
      window()->activateWindow();
      if (!hasFocus()) setFocus(Qt::PopupFocusReason);
      StartTyping(ke);
      return true;
    }
  }
  return QDateTimeEdit::eventFilter(watched, e);
}

void DTPicker::SetFormatCode(int code) {
  setDisplayFormat(code == 1 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

void DTPicker::SetValue(const QVariant& v) {
  QDateTime dt;
  if (v.metaType().id() == QMetaType::QDateTime) {
    dt = v.toDateTime();
  } else if (v.metaType().id() == QMetaType::QDate) {
    dt = QDateTime(v.toDate(), QTime(0, 0));
  } else {
    const QString s = v.toString().trimmed();
    if (vb::IsDate(s)) dt = vb::CDate(s);
  }
  if (!dt.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  // Qt would clamp a date outside the range to its bound, and a later save would write that
  // bound over the stored date: refuse it as the picker refused it.
  if (dt < minimumDateTime() || dt > maximumDateTime())
    RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("无效的属性值"));
  // The date shown as set and untouched since: setting it again would only format it anew (a
  // record page shows the next record field by field).
  if (!typing_ && !lineEdit()->isModified() && dateTime() == dt) return;
  setDateTime(dt);
}

QString DTPicker::textFromDateTime(const QDateTime& dt) const {
  if (dt.date() == EmptyDate() && dt.time() == QTime(0, 0)) return QString();
  return QDateTimeEdit::textFromDateTime(dt);
}

QDateTime DTPicker::dateTimeFromText(const QString& text) const {
  if (text.trimmed().isEmpty()) return QDateTime(EmptyDate(), QTime(0, 0));
  return QDateTimeEdit::dateTimeFromText(text);
}

QValidator::State DTPicker::validate(QString& input, int& pos) const {
  if (input.trimmed().isEmpty()) return QValidator::Acceptable;  // the empty date
  return QDateTimeEdit::validate(input, pos);
}

// ---- check box ---------------------------------------------------------------------------
FieldCheckBox::FieldCheckBox(QWidget* parent) : QCheckBox(parent) {}

void FieldCheckBox::nextCheckState() {
  // A click ticks a grey or cleared box and clears a ticked one, as VB's check box.
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

int VbCheckValue(const QCheckBox* c) {
  if (!c) return 0;
  switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void SetVbCheckValue(QCheckBox* c, int value) {
  if (!c) return;
  if (value == 2) {
    c->setTristate(true);
    c->setCheckState(Qt::PartiallyChecked);
  } else {
    c->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
  }
}

// ---- picture box -------------------------------------------------------------------------
PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {}

bool PictureBox::LoadPicture(const QString& path) {
  QPixmap pm;
  if (path.isEmpty() || !pm.load(path)) return false;
  SetPicture(pm);
  return true;
}

void PictureBox::SetPicture(const QPixmap& pm) {
  picture_ = pm;
  update();
}

void PictureBox::Cls() {
  picture_ = QPixmap();
  update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(rect(), picture_);
}

// ---- up-down -----------------------------------------------------------------------------
UpDownBox::UpDownBox(QWidget* parent) : QSpinBox(parent) { setRange(0, 10000); }

void UpDownBox::stepBy(int steps) {
  QSpinBox::stepBy(steps);
  if (steps > 0) emit UpClick();
  if (steps < 0) emit DownClick();
}

// ---- ControlItem -------------------------------------------------------------------------
ControlItem::~ControlItem() {
  if (mCtrl) mCtrl->removeEventFilter(this);
  if (dtp)
    if (auto* edit = dtp->findChild<QLineEdit*>()) edit->removeEventFilter(this);
  if (cmbBox && cmbBox->lineEdit()) cmbBox->lineEdit()->removeEventFilter(this);
  if (cmbTree && cmbTree->lineEdit()) cmbTree->lineEdit()->removeEventFilter(this);
}

void ControlItem::Init(QWidget* ctl, ControlItems* parnt) {
  key = ctl ? ctl->objectName() : QString();
  mCtrl = ctl;
  const QString type = ControlTypeName(ctl);
  if (type == QLatin1String("Label")) {
    ControlType = CtrlLabel;
  } else if (type == QLatin1String("TextBox")) {
    ControlType = CtrlTextBox;
    if (IsMul != 0) {
      key = ControlTag(ctl);
      txtBoxMul = qobject_cast<QTextEdit*>(ctl);
    } else {
      txtBox = qobject_cast<QLineEdit*>(ctl);
      if (!txtBox) txtBoxMul = qobject_cast<QTextEdit*>(ctl);  // a plain remark box
    }
  } else if (type == QLatin1String("ComboBox")) {
    ControlType = CtrlComboBox;
    cmbBox = qobject_cast<QComboBox*>(ctl);
  } else if (type == QLatin1String("DTPicker")) {
    ControlType = CtrlDTPicker;
    dtp = qobject_cast<DTPicker*>(ctl);
  } else if (type == QLatin1String("CheckBox")) {
    ControlType = CtrlCheckBox;
    chkBox = qobject_cast<QCheckBox*>(ctl);
  } else if (type == QLatin1String("CommandButton")) {
    ControlType = CtrlCommandButton;
    cmdButton = qobject_cast<QPushButton*>(ctl);
  } else if (type == QLatin1String("PictureBox")) {
    ControlType = CtrlPictureBox;
    picBox = qobject_cast<PictureBox*>(ctl);
  } else if (type == QLatin1String("UpDown")) {
    ControlType = CtrlUpDown;
    updDown = qobject_cast<QSpinBox*>(ctl);
  } else if (type == QLatin1String("VSFlexGrid")) {
    ControlType = CtrlGrid;
    Grid = qobject_cast<FlexGrid*>(ctl);
    // The host grids share the name GridMain and differ by index: each grid field of a panel
    // has its own grid, so the later ones are keyed with their index.
    const QVariant index = ctl->property("Index");
    if (index.isValid() && index.toInt() > 0) key += QString::number(index.toInt());
  } else if (type == QLatin1String("ImageCombo")) {
    ControlType = CtrlImageCombo;
    cmbTree = qobject_cast<ImageCombo*>(ctl);
  }
  parent_ = parnt;
  connectControl();
}

// Subscribes the item to the events of its typed control.
void ControlItem::connectControl() {
  if (txtBox) {
    txtBox->installEventFilter(this);
    connect(txtBox, &QLineEdit::textChanged, this, [this] {
      if (parent_) parent_->Notify_Change(this);
    });
  }
  if (cmbBox) {
    cmbBox->installEventFilter(this);
    if (cmbBox->lineEdit()) cmbBox->lineEdit()->installEventFilter(this);
    // VB raises Click when the chosen entry changes; entries being added are no choice.
    connect(cmbBox->model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { comboInserting_ = true; });
    connect(cmbBox->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { comboInserting_ = false; });
    connect(cmbBox, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && !comboInserting_ && parent_) parent_->Notify_Click(this);
    });
  }
  if (cmbTree) {
    cmbTree->installEventFilter(this);
    if (cmbTree->lineEdit()) cmbTree->lineEdit()->installEventFilter(this);
    connect(cmbTree->model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { comboInserting_ = true; });
    connect(cmbTree->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { comboInserting_ = false; });
    connect(cmbTree, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && !comboInserting_ && parent_) parent_->Notify_Click(this);
    });
  }
  if (dtp) {
    // Clicks on the date text land on the picker's own line edit.
    dtp->installEventFilter(this);
    if (auto* edit = dtp->findChild<QLineEdit*>()) edit->installEventFilter(this);
    connect(dtp, &QDateTimeEdit::dateTimeChanged, this, [this] {
      if (parent_) parent_->Notify_Change(this);
    });
  }
  if (chkBox) {
    connect(chkBox, &QCheckBox::stateChanged, this, [this] {
      if (parent_) parent_->Notify_Click(this);
    });
  }
  if (cmdButton) {
    connect(cmdButton, &QPushButton::clicked, this, [this] {
      if (parent_) parent_->Notify_Click(this);
    });
  }
  if (updDown) {
    connect(updDown, &QSpinBox::valueChanged, this, [this] {
      if (parent_) parent_->Notify_Change(this);
    });
    if (auto* ud = qobject_cast<UpDownBox*>(updDown.data())) {
      connect(ud, &UpDownBox::UpClick, this, [this] {
        if (parent_) parent_->Notify_UpClick(this);
      });
      connect(ud, &UpDownBox::DownClick, this, [this] {
        if (parent_) parent_->Notify_DownClick(this);
      });
    }
  }
}

bool ControlItem::eventFilter(QObject* watched, QEvent* event) {
  if (!parent_) return false;
  QWidget* const ctrl = mCtrl;
  if (!ctrl) return false;
  // A control being destroyed still passes on its children's events (a combo's line edit goes
  // last). By then it is no longer of its own class, and its typed pointers must not be used:
  // isNull() asks without casting.
  if ((!cmbBox.isNull() || !cmbTree.isNull()) && !qobject_cast<QComboBox*>(ctrl)) return false;
  if (!dtp.isNull() && !qobject_cast<QDateTimeEdit*>(ctrl)) return false;
  const bool isCombo = cmbBox || cmbTree;
  // A locked combo box stays enabled but takes no change from the mouse or the keyboard.
  if (cmbBox && ControlLocked(cmbBox)) {
    const auto t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel ||
        t == QEvent::InputMethod)
      return true;
    if (t == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k != Qt::Key_Tab && k != Qt::Key_Backtab) return true;
    }
  }
  switch (event->type()) {
    case QEvent::FocusIn: {
      if (!(txtBox || isCombo)) break;
      if (gFieldRefocusTarget) {
        if (gFieldRefocusTarget == watched ||
            (isCombo && gFieldRefocusTarget == ctrl)) gFieldRefocusTarget = nullptr;
        break;
      }
      // An editable combo and its line edit both see the focus arrive: report it once.
      if (isCombo && ctrl->property("FieldHasFocus").toBool()) break;
      if (isCombo) ctrl->setProperty("FieldHasFocus", true);
      parent_->Notify_GotFocus(this);
      break;
    }
    case QEvent::FocusOut: {
      QWidget* now = QApplication::focusWidget();
      if (isCombo) {
        if (now == ctrl || (now && ctrl->isAncestorOf(now))) break;
        ctrl->setProperty("FieldHasFocus", false);
        break;
      }
      if (!txtBox) break;
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (gFieldRefocusTarget) break;
      raiseValidateAndLostFocus();
      break;
    }
    case QEvent::KeyPress:
      if (txtBox || cmbBox) return handleKeyPress(watched, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::KeyRelease:
      if (txtBox && watched == ctrl) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = vbkeys::VbKeyCode(ke->key());
        if (code == 0) break;  // a key VB has no code for raises no KeyUp
        FieldKeyArgs args{qint16(code), qint16(vbkeys::VbShift(ke->modifiers()))};
        parent_->Notify_KeyUp(this, args);
        if (args.KeyCode == 0) return true;
      }
      break;
    case QEvent::InputMethod:
      if (txtBox || cmbBox)
        return handleInputMethod(watched, static_cast<QInputMethodEvent*>(event));
      break;
    case QEvent::MouseButtonRelease:
      if (dtp && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        parent_->Notify_Click(this);
      break;
    default: break;
  }
  return false;
}

void ControlItem::raiseValidateAndLostFocus() {
  if (validating_) return;
  validating_ = true;
  FieldCancelArgs args;
  parent_->Notify_Validate(this, args);
  validating_ = false;
  if (args.Cancel) {
    // Keep the focus in the field: it goes back once the focus change has been processed.
    QPointer<QLineEdit> box = txtBox;
    gFieldRefocusTarget = box.data();
    QTimer::singleShot(0, box, [box] {
      if (!box) {
        gFieldRefocusTarget = nullptr;
        return;
      }
      box->setFocus(Qt::OtherFocusReason);
      gFieldRefocusTarget = nullptr;
    });
    return;
  }
  if (parent_) parent_->Notify_LostFocus(this);
}

bool ControlItem::handleKeyPress(QObject* watched, QKeyEvent* ke) {
  if (txtBox && watched == txtBox) {
    // A key VB has no code for raises no KeyDown and is typed as it is.
    if (const int keyCode = vbkeys::VbKeyCode(ke->key()); keyCode != 0) {
      FieldKeyArgs down{qint16(keyCode), qint16(vbkeys::VbShift(ke->modifiers()))};
      parent_->Notify_KeyDown(this, down);
      if (down.KeyCode == 0 || !parent_) return true;
    }
  }
  const bool pickOnly = cmbBox && CmbStyle == kCmbStylePickOnly;
  const int code = CiKeyAsciiOf(ke);
  if (code == 0) {
    // A pick-only list takes no text through deleting or pasting either.
    if (pickOnly && (ke->key() == Qt::Key_Delete || ke->matches(QKeySequence::Paste) ||
                     ke->matches(QKeySequence::Cut)))
      return true;
    return false;
  }
  FieldKeyPressArgs press{code};
  if (pickOnly) press.KeyAscii = 0;
  parent_->Notify_KeyPress(this, press);
  if (press.KeyAscii == 0) return true;
  if (press.KeyAscii == code) return false;
  // The host typed another character: hand the control that one instead.
  QKeyEvent changed(ke->type(), press.KeyAscii == 13 ? int(Qt::Key_Return) : 0, ke->modifiers(),
                    press.KeyAscii == 13 ? QStringLiteral("\r") : CiTextOfCode(press.KeyAscii),
                    ke->isAutoRepeat(), ke->count());
  watched->removeEventFilter(this);
  QCoreApplication::sendEvent(watched, &changed);
  watched->installEventFilter(this);
  return true;
}

// Text committed through an input method arrives without key events: each committed
// character goes through KeyPress as a typed one would.
bool ControlItem::handleInputMethod(QObject* watched, QInputMethodEvent* ie) {
  const bool pickOnly = cmbBox && CmbStyle == kCmbStylePickOnly;
  const QString commit = ie->commitString();
  if (commit.isEmpty()) return pickOnly && !ie->preeditString().isEmpty();
  QString kept;
  const QList<uint> codes = commit.toUcs4();
  for (uint c : codes) {
    FieldKeyPressArgs press{int(c)};
    if (pickOnly) press.KeyAscii = 0;
    if (parent_) parent_->Notify_KeyPress(this, press);
    if (press.KeyAscii != 0) kept += CiTextOfCode(press.KeyAscii);
  }
  if (kept.isEmpty()) {
    if (ie->preeditString().isEmpty()) return true;
    ie->setCommitString(QString());
    return false;
  }
  if (kept != commit) ie->setCommitString(kept, ie->replacementStart(), ie->replacementLength());
  return false;
}

void ControlItem::SetContainer(QWidget* frame) {
  if (!mCtrl || !frame) return;
  const QRect tw = TwipsGeometry(mCtrl);
  const bool visible = !mCtrl->isHidden();
  mCtrl->setParent(frame);
  SetTwipsGeometry(mCtrl, tw.x(), tw.y(), tw.width(), tw.height());
  mCtrl->setVisible(visible);
  mCtrl->raise();
}

void ControlItem::MoveStep(qint32 lStep) {
  if (!mCtrl) return;
  const QRect tw = TwipsGeometry(mCtrl);
  SetTwipsGeometry(mCtrl, tw.x(), tw.y() + lStep, tw.width(), tw.height());
}

namespace {
[[noreturn]] void CiRaiseNoObject() { RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置")); }

void CiSetEditBack(QWidget* w, bool b) { SetBackColor(w, b ? SysColorWindow() : SysColorButtonFace()); }
}  // namespace

QString ControlItem::Text() const {
  switch (ControlType) {
    case CtrlTextBox:
      if (txtBox) return txtBox->text();
      if (txtBoxMul) return txtBoxMul->toPlainText();
      return {};
    case CtrlComboBox: return cmbBox ? cmbBox->currentText() : QString();
    case CtrlDTPicker: {
      if (!dtp) return {};
      // ISO dates, not the locale's: the text goes into SQL and stored records.
      const QDateTime v = dtp->Value();
      return v.time() == QTime(0, 0) ? vb::FormatDateYMD(v) : vb::FormatDateTimeYMDHMS(v);
    }
    case CtrlCheckBox: return QString::number(VbCheckValue(chkBox));
    case CtrlImageCombo: return cmbTree ? cmbTree->currentText() : QString();
    default: return {};
  }
}

namespace {
// True when the box already shows s as set, untouched since: setting it again would change
// nothing but lay the text out anew (a record page shows the next record field by field).
bool ShowsAsSet(const QLineEdit* box, const QString& s) {
  // The text first: the next record's text mostly differs.
  return box->text() == s && !box->isModified() && !box->hasSelectedText() && !box->isUndoAvailable() &&
         !box->isRedoAvailable() && box->cursorPosition() == s.size();
}
bool ShowsAsSet(const QTextEdit* box, const QString& s) {
  const QTextDocument* doc = box->document();
  return !doc->isModified() && !doc->isUndoAvailable() && !doc->isRedoAvailable() &&
         !box->textCursor().hasSelection() && box->textCursor().position() == 0 &&
         box->toPlainText() == s;
}
}  // namespace

void ControlItem::SetText(const QString& s) {
  switch (ControlType) {
    case CtrlTextBox:
      if (txtBox) {
        if (!ShowsAsSet(txtBox, s)) txtBox->setText(s);
      } else if (txtBoxMul) {
        if (!ShowsAsSet(txtBoxMul, s)) txtBoxMul->setPlainText(s);
      }
      break;
    case CtrlComboBox:
      if (cmbBox) {
        if (cmbBox->isEditable()) {
          if (!ShowsAsSet(cmbBox->lineEdit(), s)) cmbBox->setEditText(s);
        }
        else cmbBox->setCurrentIndex(cmbBox->findText(s));
      }
      break;
    case CtrlDTPicker:
      // A text that is no date changes nothing; a date the picker cannot hold is refused as
      // SetValue refuses it, not moved to the picker's bound (a save would write that bound).
      if (dtp && vb::IsDate(s)) {
        bool ok = false;
        const QDateTime dt = vb::CDate(s, &ok);
        if (ok && dt.isValid()) dtp->SetValue(dt);
      }
      break;
    case CtrlCheckBox: SetVbCheckValue(chkBox, int(vb::CLng(vb::Val(s)))); break;
    case CtrlImageCombo:
      if (cmbTree && !(cmbTree->lineEdit() && ShowsAsSet(cmbTree->lineEdit(), s))) cmbTree->setEditText(s);
      break;
    default: break;
  }
}

bool ControlItem::Enabled() const {
  switch (ControlType) {
    case CtrlTextBox:
    case CtrlComboBox:
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlCommandButton:
    case CtrlImageCombo: {
      QWidget* w = txtBox ? static_cast<QWidget*>(txtBox.data()) : mCtrl.data();
      return w && w->isEnabled();
    }
    default: return false;
  }
}

void ControlItem::SetEnabled(bool b) {
  switch (ControlType) {
    case CtrlTextBox: {
      QWidget* w = txtBox ? static_cast<QWidget*>(txtBox.data()) : txtBoxMul.data();
      if (!w) return;
      w->setEnabled(b);
      CiSetEditBack(w, b);
      break;
    }
    case CtrlComboBox:
    case CtrlImageCombo:
      if (!mCtrl) return;
      mCtrl->setEnabled(b);
      CiSetEditBack(mCtrl, b);
      break;
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlCommandButton:
      if (mCtrl) mCtrl->setEnabled(b);
      break;
    default: break;
  }
}

bool ControlItem::Visible() const {
  switch (ControlType) {
    case CtrlTextBox:
    case CtrlComboBox:
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlImageCombo:
      // The state the control was given (as VB's Visible), not whether a window shows it.
      return mCtrl && !mCtrl->isHidden();
    default: return false;
  }
}

void ControlItem::SetVisible(bool b) {
  switch (ControlType) {
    case CtrlTextBox:
      if (txtBox) {
        txtBox->setVisible(b);
        CiSetEditBack(txtBox, b);
      } else if (txtBoxMul) {
        txtBoxMul->setVisible(b);
      }
      break;
    case CtrlComboBox:
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlImageCombo:
      if (mCtrl) mCtrl->setVisible(b);
      break;
    default: break;
  }
}

QVariant ControlItem::Value() const {
  switch (ControlType) {
    case CtrlTextBox:
      if (txtBox) return txtBox->text();
      if (txtBoxMul) return txtBoxMul->toPlainText();  // a remark box answers with its text
      return {};
    case CtrlDTPicker:
      if (!dtp) CiRaiseNoObject();
      return dtp->Value();
    case CtrlCheckBox: return VbCheckValue(chkBox);
    case CtrlImageCombo: {
      if (!cmbTree || cmbTree->SelectedIndex() < 1) return {};
      return vb::Val(cmbTree->ItemKey(cmbTree->SelectedIndex()));
    }
    default: return {};
  }
}

void ControlItem::SetValue(const QVariant& v) {
  switch (ControlType) {
    case CtrlTextBox:
      if (txtBox) txtBox->setText(v.toString());
      else if (txtBoxMul) txtBoxMul->setPlainText(v.toString());
      break;
    case CtrlDTPicker:
      if (!dtp) CiRaiseNoObject();
      dtp->SetValue(v);
      break;
    case CtrlCheckBox: SetVbCheckValue(chkBox, int(vb::CLng(v))); break;
    default: break;
  }
}

QVariant ControlItem::Tag() const {
  switch (ControlType) {
    case CtrlTextBox:
    case CtrlComboBox:
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlImageCombo: return ControlTag(mCtrl);
    case CtrlGrid: return gridTag_;
    default: return {};
  }
}

void ControlItem::SetTag(const QVariant& v) {
  switch (ControlType) {
    case CtrlTextBox:
    case CtrlComboBox:
    case CtrlDTPicker:
    case CtrlCheckBox:
    case CtrlImageCombo:
      // A remark box's Tag is its field code, which the panel keys it by: leave it alone.
      if (txtBoxMul && !txtBox) return;
      SetControlTag(mCtrl, v.toString());
      break;
    case CtrlGrid: gridTag_ = vb::CLng(v); break;
    default: break;
  }
}

QVariant ControlItem::SetSelect(qint32 lVal) {
  if (ControlType != CtrlImageCombo || !cmbTree) return {};
  for (int i = 1; i <= cmbTree->ItemCount(); ++i) {
    if (vb::Val(cmbTree->ItemKey(i)) == double(lVal)) {
      cmbTree->SetSelectedIndex(i);
      break;
    }
  }
  return {};
}

void ControlItem::SetFocus() {
  if (ControlType == CtrlTextBox) {
    if (txtBox) txtBox->setFocus(Qt::OtherFocusReason);
    else if (txtBoxMul) txtBoxMul->setFocus(Qt::OtherFocusReason);
  } else if (ControlType == CtrlComboBox && cmbBox) {
    cmbBox->setFocus(Qt::OtherFocusReason);
  }
}
