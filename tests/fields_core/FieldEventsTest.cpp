// Field events reaching the host: by-reference arguments (Cancel, KeyCode, KeyAscii), the
// clear button, pick-only lists against typing and input-method text, clicks and up-downs.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "FieldsCoreSupport.h"

namespace {

// Drives controls made by the panel's AddCtrl and checks which signals the panel raises for them,
// with which arguments and in what order. A test adds its controls, connects handlers to the
// panel, then changes focus, clicks, sets values or sends synthetic key and input-method events.
// Handlers turn what they hear into strings, and most checks compare the whole list, so an extra,
// missing or swapped event fails the test. Handlers must therefore be connected before the input,
// and the lists cleared between phases. Some handlers also write to their by-reference arguments,
// and the control's own text or focus then shows whether the panel obeyed.
class CoreFieldEventsTest : public FieldsCoreTest {
 protected:
  // What the host heard, one line per event: "<event>:<field code>".
  QStringList heard;
  // Covers the signals that only pass the item. Validate and the key signals carry arguments, so
  // the tests that need them connect their own handlers. Call it before the input to be recorded,
  // since nothing earlier is caught.
  void listen() {
    // Builds one handler per signal. The inner lambda keeps the bare pointer ev, which stays good
    // because the names passed are string literals.
    const auto note = [this](const char* ev) {
      return [this, ev](ControlItem* it) { heard << QString::fromLatin1(ev) + ':' + it->FieldName; };
    };
    QObject::connect(&panel, &ControlItems::Change, note("Change"));
    QObject::connect(&panel, &ControlItems::Click, note("Click"));
    QObject::connect(&panel, &ControlItems::GotFocus, note("GotFocus"));
    QObject::connect(&panel, &ControlItems::LostFocus, note("LostFocus"));
    QObject::connect(&panel, &ControlItems::UpClick, note("UpClick"));
    QObject::connect(&panel, &ControlItems::DownClick, note("DownClick"));
  }
  // Sends press and release straight to w, whether or not it has the focus. The key and the text
  // are given apart because they are reported apart: Qt::Key_Minus with "-" gives KeyDown 189 but
  // KeyPress 45.
  static void key(QWidget* w, int k, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QCoreApplication::sendEvent(w, &release);
  }
  // Text from an input method comes without any key press, so it can raise KeyPress for its
  // characters but no KeyDown or KeyUp.
  static void commit(QWidget* w, const QString& text) {
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QCoreApplication::sendEvent(w, &ev);
  }
};

TEST_F(CoreFieldEventsTest, ValidateCancelKeepsTheFocusInTheField) {
  auto* a = qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, QStringLiteral("A"), QString(), 0, 0, 900, 300));
  auto* b = qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, QStringLiteral("B"), QString(), 0, 400, 900, 300));
  listen();
  // Captured by reference, so that changing it later turns the same handler from refusing to
  // accepting.
  bool refuse = true;
  QObject::connect(&panel, &ControlItems::Validate, [&](ControlItem* it, FieldCancelArgs& args) {
    heard << QStringLiteral("Validate:") + it->FieldName;
    if (it->FieldName == QLatin1String("A") && refuse) args.Cancel = true;
  });
  // A widget has the focus only in an active window, so without this the hasFocus checks could not
  // hold.
  showActive();
  a->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(a->hasFocus());
  // Drops what A's own arrival raised, so that the next list starts with the attempt to leave.
  heard.clear();

  b->setFocus();
  // Pending events run before the check, so a focus handed back through the event queue counts
  // too.
  QApplication::processEvents();
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(heard, (QStringList{"Validate:A"}));  // no LostFocus, no events of B

  refuse = false;
  heard.clear();
  b->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(heard, (QStringList{"Validate:A", "LostFocus:A", "GotFocus:B"}));
}

TEST_F(CoreFieldEventsTest, KeyEventsCarryArgumentsTheHostMayChange) {
  auto* a = qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, QStringLiteral("A"), QString(), 0, 0, 900, 300));
  QStringList keys;
  QObject::connect(&panel, &ControlItems::KeyDown, [&](ControlItem*, FieldKeyArgs& k) {
    keys << QStringLiteral("down %1/%2").arg(k.KeyCode).arg(k.Shift);
    // Zeroing KeyCode here stops the character as well: Q gives "down 81/0" and "up 81" with no
    // press between, and no Q in the text.
    if (k.KeyCode == 'Q') k.KeyCode = 0;  // swallowed
  });
  QObject::connect(&panel, &ControlItems::KeyUp, [&](ControlItem*, FieldKeyArgs& k) {
    keys << QStringLiteral("up %1").arg(k.KeyCode);
  });
  QObject::connect(&panel, &ControlItems::KeyPress, [&](ControlItem*, FieldKeyPressArgs& k) {
    keys << QStringLiteral("press %1").arg(k.KeyAscii);
    // "a" is 97 and becomes 65, so "A" is typed. "B" is 66, outside the range, and passes
    // unchanged.
    if (k.KeyAscii >= 'a' && k.KeyAscii <= 'z') k.KeyAscii -= 32;  // typed in capitals
    if (k.KeyAscii == '-') k.KeyAscii = 0;                         // refused
  });
  key(a, Qt::Key_A, QStringLiteral("a"));
  key(a, Qt::Key_Minus, QStringLiteral("-"));
  key(a, Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier);
  key(a, Qt::Key_Q, QStringLiteral("q"));
  // One commit of two characters raises KeyPress twice, 20013 and 25991, each with its UTF-16
  // code.
  commit(a, QStringLiteral("中文"));
  EXPECT_EQ(a->text(), QStringLiteral("AB中文"));
  EXPECT_EQ(keys, (QStringList{"down 65/0", "press 97", "up 65", "down 189/0", "press 45", "up 189",
                               "down 66/1", "press 66", "up 66", "down 81/0", "up 81",
                               "press 20013", "press 25991"}));
  keys.clear();
  key(a, Qt::Key_Return, QStringLiteral("\r"));
  // Entry 0 is the KeyDown, so the press is entry 1. value() gives an empty string if the entry is
  // missing, which fails the check instead of stopping the program.
  EXPECT_EQ(keys.value(1), QStringLiteral("press 13"));

  // A shifted digit is reported on its digit key ("(" is not the Down key, 40); a key with no
  // VB code raises no KeyDown/KeyUp and is typed as it is.
  a->clear();
  // The clear stands after a->clear(), so the list holds the next two keys alone.
  keys.clear();
  key(a, Qt::Key_ParenLeft, QStringLiteral("("), Qt::ShiftModifier);
  key(a, Qt::Key_Eacute, QStringLiteral("\u00e9"));
  EXPECT_EQ(a->text(), QStringLiteral("(\u00e9"));
  EXPECT_EQ(keys, (QStringList{"down 57/1", "press 40", "up 57", "press 233"}));
}

TEST_F(CoreFieldEventsTest, PickOnlyListRefusesTypingAndInputMethodText) {
  // The last argument sets the list's style: 1 allows picking only, 0 lets text be typed.
  auto* pick = qobject_cast<QComboBox*>(panel.AddCtrl(CtrlComboBox, QStringLiteral("Sex"), QString(), 0, 0,
                                                      900, 300, 0, 0, 0, 1));
  auto* free = qobject_cast<QComboBox*>(panel.AddCtrl(CtrlComboBox, QStringLiteral("Memo"), QString(), 0,
                                                      400, 900, 300, 0, 0, 0, 0));
  pick->addItem(QStringLiteral("男"));
  pick->addItem(QStringLiteral("女"));
  QStringList presses;
  QObject::connect(&panel, &ControlItems::KeyPress, [&](ControlItem* it, FieldKeyPressArgs& k) {
    presses << it->FieldName + QStringLiteral(" %1").arg(k.KeyAscii);
  });
  showActive();
  pick->setFocus();
  key(pick, Qt::Key_X, QStringLiteral("x"));
  commit(pick, QStringLiteral("男"));
  // Input-method text can reach the combo or its inner line edit, so both ways in are tried.
  commit(pick->lineEdit(), QStringLiteral("女"));
  key(pick, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(pick->currentText(), QString());
  // Each of the four attempts is still announced, but KeyAscii is already 0 when the host hears
  // it, whereas the free list below reports the real codes.
  EXPECT_EQ(presses, (QStringList{"Sex 0", "Sex 0", "Sex 0", "Sex 0"}));
  // Picking from the list still works.
  pick->setCurrentIndex(1);
  EXPECT_EQ(pick->currentText(), QStringLiteral("女"));

  presses.clear();
  free->setFocus();
  key(free, Qt::Key_X, QStringLiteral("x"));
  commit(free, QStringLiteral("备注"));
  EXPECT_EQ(free->currentText(), QStringLiteral("x备注"));
  EXPECT_EQ(presses, (QStringList{"Memo 120", "Memo 22791", "Memo 27880"}));
}

TEST_F(CoreFieldEventsTest, ClearButtonEmptiesItsFieldBeforeTheClick) {
  panel.AddCtrl(CtrlDTPicker, QStringLiteral("Opt"), QString(), 0, 0, 900, 300, 0, 0, 0);
  // The button shares its field's name. GetItem("Opt") below still finds the field, and the
  // button's object name becomes "cmdOpt".
  auto* x1 = qobject_cast<QPushButton*>(panel.AddCtrl(CtrlCommandButton, QStringLiteral("Opt"), QStringLiteral("X"), 900, 0, 250, 300));
  panel.AddCtrl(CtrlDTPicker, QStringLiteral("Req"), QString(), 0, 400, 900, 300, 0, 0, 1);
  auto* x2 = qobject_cast<QPushButton*>(panel.AddCtrl(CtrlCommandButton, QStringLiteral("Req"), QStringLiteral("X"), 900, 400, 250, 300));
  panel.AddCtrl(CtrlTextBox, QStringLiteral("Emp"), QString(), 0, 800, 900, 300);
  auto* more = qobject_cast<QPushButton*>(panel.AddCtrl(CtrlCommandButton, QStringLiteral("Emp"), QStringLiteral("..."), 900, 800, 350, 300));
  auto* lone = qobject_cast<QPushButton*>(panel.AddCtrl(CtrlCommandButton, QStringLiteral("Lone"), QStringLiteral("X"), 0, 1200, 250, 300));
  ControlItem* opt = panel.GetItem(QStringLiteral("Opt"));
  ControlItem* req = panel.GetItem(QStringLiteral("Req"));
  ControlItem* emp = panel.GetItem(QStringLiteral("Emp"));
  opt->SetText(QStringLiteral("2020-01-02"));
  req->SetValue(QStringLiteral("2020-01-02"));
  emp->SetText(QStringLiteral("张三"));

  QStringList clicks;
  QObject::connect(&panel, &ControlItems::Click, [&](ControlItem* it) {
    // The field's text is read inside the handler, so the list shows what the host finds at the
    // moment of the click, not afterwards.
    clicks << it->mCtrl->objectName() + '|' + panel.GetItem(it->FieldName)->Text();
  });
  x1->click();
  x2->click();
  more->click();
  lone->click();
  // The emptied required picker reads as 1901-01-01, the empty date, though it displays nothing.
  // "..." leaves its field's text alone, and a button without a field beside it still raises its
  // click.
  EXPECT_EQ(clicks, (QStringList{"cmdOpt|", "cmdReq|1901-01-01", "cmdEmp|张三", "cmdLone|"}));
  EXPECT_TRUE(req->dtp->IsEmptyDate());
  EXPECT_EQ(req->dtp->text(), QString());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CoreFieldEventsTest, ClicksAndChangesReachTheHostOnce) {
  auto* cmb = qobject_cast<QComboBox*>(panel.AddCtrl(CtrlComboBox, QStringLiteral("Sex"), QString(), 0, 0, 900, 300));
  auto* chk = qobject_cast<QCheckBox*>(panel.AddCtrl(CtrlCheckBox, QStringLiteral("MarkF"), QString(), 0, 400, 900, 300));
  auto* upd = qobject_cast<UpDownBox*>(panel.AddCtrl(CtrlUpDown, QStringLiteral("Num"), QString(), 0, 800, 350, 300));
  auto* tree = qobject_cast<ImageCombo*>(panel.AddCtrl(CtrlImageCombo, QStringLiteral("Dept"), QString(), 0, 1200, 900, 300));
  auto* txt = qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, QStringLiteral("Name"), QString(), 0, 1600, 900, 300));
  auto* day = qobject_cast<DTPicker*>(panel.AddCtrl(CtrlDTPicker, QStringLiteral("Day"), QString(), 0, 2000, 900, 300, 0, 0, 1));
  listen();
  // Filling lists is not a choice: no Click, and nothing becomes selected.
  cmb->addItem(QStringLiteral("男"));
  cmb->addItem(QStringLiteral("女"));
  tree->AddItem(QStringLiteral("1K"), QStringLiteral("总部"));
  // A plain QComboBox that is not editable selects the first item added to it when empty, so -1
  // has to be checked.
  EXPECT_EQ(cmb->currentIndex(), -1);
  EXPECT_TRUE(heard.isEmpty());

  cmb->setCurrentIndex(1);
  chk->click();
  // Each step raises Change first and then UpClick or DownClick, so a host handling the click
  // finds the change already announced.
  upd->stepBy(1);
  upd->stepBy(-1);
  tree->SetSelectedIndex(1);
  txt->setText(QStringLiteral("李四"));
  day->SetValue(QStringLiteral("2021-03-04"));
  // The picker's text is a child line edit that receives the mouse itself. Sending the release
  // there checks that the click is passed on as the picker's own.
  QWidget* dayText = day->findChild<QLineEdit*>();
  ASSERT_TRUE(dayText);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), dayText->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(dayText, &release);
  EXPECT_EQ(heard, (QStringList{"Click:Sex", "Click:MarkF", "Change:Num", "UpClick:Num", "Change:Num",
                                "DownClick:Num", "Click:Dept", "Change:Name", "Change:Day", "Click:Day"}));

  // A cleared panel raises nothing more.
  heard.clear();
  panel.Clear();
  // No events are processed between Clear and this click. A pass of the event loop could delete
  // chk and leave the pointer dangling.
  chk->click();
  EXPECT_TRUE(heard.isEmpty());
}

TEST_F(CoreFieldEventsTest, ComboGotFocusIsRaisedOncePerVisit) {
  auto* cmb = qobject_cast<QComboBox*>(panel.AddCtrl(CtrlComboBox, QStringLiteral("Nation"), QString(), 0, 0, 900, 300));
  auto* txt = qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, QStringLiteral("Name"), QString(), 0, 400, 900, 300));
  listen();
  showActive();
  // Two visits tell "once per visit" from "once ever" (1) and from a doubled event (4), as could
  // come from a combo and its inner line edit both taking the focus.
  for (int i = 0; i < 2; ++i) {
    cmb->setFocus();
    QApplication::processEvents();
    txt->setFocus();
    QApplication::processEvents();
  }
  EXPECT_EQ(heard.count(QStringLiteral("GotFocus:Nation")), 2);
  EXPECT_EQ(heard.count(QStringLiteral("GotFocus:Name")), 2);
}

}  // namespace
