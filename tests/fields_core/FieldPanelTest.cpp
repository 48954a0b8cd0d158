// The field panel and its items: control types and names, duplicate names, the collections,
// read-only modes, and the properties of each kind of field.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QPointer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FieldsCoreSupport.h"
#include "platform/ui/FlexGrid.h"
#include "support/ModalDriver.h"

namespace {

using CorePanelTest = FieldsCoreTest;

// Drives AddCtrl through one table of control kinds and compares the host object name, the
// concrete widget class, the place in twips and the kind recorded on the item. GridMain has to
// exist before the loop, because the CtrlGrid row expects to receive that very widget rather than
// a new one.
TEST_F(CorePanelTest, ControlTypesMakeTheirWidgets) {
  auto* grid = new FlexGrid(host.get());
  grid->setObjectName(QStringLiteral("GridMain"));
  grid->setProperty("Index", 0);

  struct Case {
    int type;
    const char* code;
    // Passed straight to AddCtrl. For CtrlDTPicker the last one decides the widget: notNull 1
    // gives a real DTPicker, while 0 and 2 give a plain QLineEdit.
    int isMul, dataType, notNull;
    const char* name;       // on the host
    const char* className;  // of the widget
    // Expected on the item, and not necessarily the type asked for: a CtrlDTPicker request that
    // ends as a line edit is recorded as CtrlTextBox, with 2 in the second value when notNull was
    // 0 and 0 when it was 2.
    int controlType, controlTypeEx;
  };
  // With no frame set, labels, buttons, pictures, up-downs and trees get the prefixes lbl, cmd,
  // pic, upd and cmb, while single-line text, list, date and check fields use the bare code. The
  // multi-line row and the grid row keep the names of widgets the host already had.
  const Case cases[] = {
      {CtrlLabel, "Lb", 0, 0, 0, "lblLb", "QLabel", CtrlLabel, 0},
      {CtrlTextBox, "Tx", 0, 0, 0, "Tx", "QLineEdit", CtrlTextBox, 0},
      {CtrlTextBox, "Mu", 1, 0, 0, "txtRemark", "QTextEdit", CtrlTextBox, 0},
      {CtrlComboBox, "Cb", 0, 0, 0, "Cb", "FieldComboBox", CtrlComboBox, 0},
      {CtrlDTPicker, "Dr", 0, 1, 1, "Dr", "DTPicker", CtrlDTPicker, 0},
      {CtrlDTPicker, "Do", 0, 0, 0, "Do", "QLineEdit", CtrlTextBox, 2},
      {CtrlDTPicker, "D2", 0, 0, 2, "D2", "QLineEdit", CtrlTextBox, 0},
      {CtrlCheckBox, "Ck", 0, 0, 0, "Ck", "FieldCheckBox", CtrlCheckBox, 0},
      {CtrlCommandButton, "Bt", 0, 0, 0, "cmdBt", "QPushButton", CtrlCommandButton, 0},
      {CtrlPictureBox, "Pc", 0, 0, 0, "picPc", "PictureBox", CtrlPictureBox, 0},
      {CtrlUpDown, "Ud", 0, 0, 0, "updUd", "UpDownBox", CtrlUpDown, 0},
      {CtrlGrid, "Gd", 0, 0, 0, "GridMain", "FlexGrid", CtrlGrid, 0},
      {CtrlImageCombo, "Tr", 0, 0, 0, "cmbTr", "ImageCombo", CtrlImageCombo, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Left 150 and top 300 are the same for every row, so the controls lie on top of one another;
    // that does no harm, as nothing here depends on what is in front.
    QWidget* w = panel.AddCtrl(c.type, QString::fromLatin1(c.code), QStringLiteral("标题"), 150,
                               300, 1500, 300, c.isMul, c.dataType, c.notNull);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(c.name));
    EXPECT_STREQ(w->metaObject()->className(), c.className);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(TwipsGeometry(w).topLeft(), QPoint(150, 300));
    // Labels are kept apart from the field items, so a label's code has to be looked up through
    // its own method.
    ControlItem* it = c.type == CtrlLabel ? panel.GetLableItem(QString::fromLatin1(c.code))
                                          : panel.GetItem(QString::fromLatin1(c.code));
    ASSERT_TRUE(it);
    EXPECT_EQ(it->mCtrl.data(), w);
    EXPECT_EQ(it->ControlType, c.controlType);
    EXPECT_EQ(it->ControlTypeEx, c.controlTypeEx);
  }
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdBt"))->text(), QStringLiteral("标题"));
  EXPECT_EQ(child<UpDownBox>(QStringLiteral("updUd"))->maximum(), 10000);
  EXPECT_EQ(child<DTPicker>(QStringLiteral("Dr"))->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The default date and time may lie at most five seconds behind the clock, which leaves room for
  // the rest of the loop to run.
  EXPECT_LE(child<DTPicker>(QStringLiteral("Dr"))->dateTime().secsTo(QDateTime::currentDateTime()), 5);
  // The widget keeps the host's name txtRemark, so the item's key has to come from the code Mu
  // instead.
  EXPECT_EQ(panel.GetItem(QStringLiteral("Mu"))->key, QStringLiteral("Mu"));
  EXPECT_EQ(panel.GetItem(QStringLiteral("Mu"))->txtBoxMul.data(), remarks[0]);
  EXPECT_EQ(grid, panel.Grid(0));
  // A type number that AddCtrl makes no control for gives null and must leave no item behind,
  // which the counts below confirm.
  EXPECT_EQ(panel.AddCtrl(7, QStringLiteral("Seven"), QString(), 0, 0, 100, 100), nullptr);
  // The table has 13 rows; without the label 12 remain.
  EXPECT_EQ(panel.Count(), 12);  // field items only
  EXPECT_EQ(panel.Items().size(), 12);
}

// With a frame set, the frame's name stands between the type prefix and the code, which is how one
// code can be used in several frames. Carriage returns and line feeds are taken out of a label's
// caption.
TEST_F(CorePanelTest, NamesCarryTheFrameAndLabelsLoseLineBreaks) {
  auto* frame = new QFrame(host.get());
  frame->setObjectName(QStringLiteral("fraMain"));
  // The frame has to be set before the first AddCtrl, since the parent and the name of a new
  // control follow the frame that is current at that moment.
  panel.SetForm(host.get(), frame);
  QWidget* lbl = panel.AddCtrl(CtrlLabel, QStringLiteral("Name"), QStringLiteral("姓\r\n名"), 0, 0, 900, 300);
  QWidget* txt = panel.AddCtrl(CtrlTextBox, QStringLiteral("Name"), QString(), 900, 0, 900, 300);
  QWidget* cmd = panel.AddCtrl(CtrlCommandButton, QStringLiteral("Name"), QStringLiteral("..."), 1800, 0, 350, 300);
  QWidget* tree = panel.AddCtrl(CtrlImageCombo, QStringLiteral("Dept"), QString(), 0, 400, 900, 300);
  QWidget* list = panel.AddCtrl(CtrlComboBox, QStringLiteral("Sex"), QString(), 900, 400, 900, 300);
  QWidget* date = panel.AddCtrl(CtrlDTPicker, QStringLiteral("Birth"), QString(), 900, 800, 1500, 300, 0, 0, 1);
  EXPECT_EQ(lbl->objectName(), QStringLiteral("lblfraMainName"));
  EXPECT_EQ(qobject_cast<QLabel*>(lbl)->text(), QStringLiteral("姓名"));
  EXPECT_EQ(txt->objectName(), QStringLiteral("fraMainName"));
  EXPECT_EQ(cmd->objectName(), QStringLiteral("cmdfraMainName"));
  // The tree's name carries the frame name twice: cmb, fraMain, fraMain, Dept. A lookup by object
  // name has to use that form.
  EXPECT_EQ(tree->objectName(), QStringLiteral("cmbfraMainfraMainDept"));
  // Each field stands in the frame where the layout put it, and shows.
  const struct {
    QWidget* w;
    QPoint at;
  } placed[] = {{lbl, {0, 0}},      {txt, {900, 0}},    {cmd, {1800, 0}},
                {tree, {0, 400}},   {list, {900, 400}}, {date, {900, 800}}};
  for (const auto& p : placed) {
    SCOPED_TRACE(p.w->objectName().toStdString());
    EXPECT_EQ(p.w->parentWidget(), frame);
    EXPECT_EQ(TwipsGeometry(p.w).topLeft(), p.at);
    EXPECT_FALSE(p.w->isHidden());
  }
  // The host's own date picker stays on the host, not in the frame.
  EXPECT_EQ(panel.AddDTPickerMain()->parentWidget(), host.get());
  // The field, not its button, answers to the code, in any letter case.
  EXPECT_EQ(panel.GetItem(QStringLiteral("NAME"))->mCtrl.data(), txt);
  EXPECT_EQ(panel.GetItemCtrl(QStringLiteral("name")), txt);
  // Item goes by the full key, frame name included, and ignores letter case. IsExist takes the
  // same key but is case-sensitive, as the two checks after this one show.
  EXPECT_EQ(panel.Item(QStringLiteral("FRAMAINNAME"))->mCtrl.data(), txt);
  EXPECT_TRUE(panel.IsExist(QStringLiteral("fraMainName")));
  EXPECT_FALSE(panel.IsExist(QStringLiteral("framainname")));
}

// Names clash without regard to letter case and across kinds of widget: the list field "code" is
// refused because the text box "Code" exists. A refusal means a null result, one message box and
// one error record, with neither an item nor a stray combo box left behind.
TEST_F(CorePanelTest, DuplicateNameIsReportedOnceAndTheOtherFrameWorks) {
  ModalDriver modal;
  // Registered before the call that shows the box, since a modal box would otherwise hold up
  // AddCtrl until somebody closed it.
  modal.answer(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计已经存在名为“code”的控件。"), vbOK);
  ASSERT_TRUE(panel.AddCtrl(CtrlTextBox, QStringLiteral("Code"), QString(), 0, 0, 900, 300));
  EXPECT_EQ(panel.AddCtrl(CtrlComboBox, QStringLiteral("code"), QString(), 0, 400, 900, 300), nullptr);
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("AddCtrl"));
  EXPECT_EQ(errors[0].context, QStringLiteral("code"));
  EXPECT_EQ(panel.Count(), 1);
  EXPECT_EQ(host->findChildren<QComboBox*>().size(), 0);

  auto* frame = new QFrame(host.get());
  frame->setObjectName(QStringLiteral("fraB"));
  // The new frame changes the full name to fraBCode, so the code is free again. The panel keeps
  // the item of the first surface, hence a count of 2 afterwards.
  panel.SetForm(host.get(), frame);
  EXPECT_TRUE(panel.AddCtrl(CtrlTextBox, QStringLiteral("Code"), QString(), 0, 0, 900, 300));
  EXPECT_EQ(panel.Count(), 2);

  // The bill window's main picker exists once per host.
  panel.AddDTPickerMain();
  EXPECT_EQ(panel.GetDtpickMain()->parentWidget(), host.get());
  // A repeated call is reported by an exception here, not by a null result as in AddCtrl.
  EXPECT_THROW(panel.AddDTPickerMain(), VbError);
}

// A layout's build keeps the host's names while it adds its controls: a name used by a control
// it added, or by a widget the host had before, is still refused, in any letter case.
TEST_F(CorePanelTest, NamesKeptDuringABuildStillRefuseDuplicates) {
  ModalDriver modal;
  modal.answer(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计已经存在名为“code”的控件。"), vbOK);
  modal.answer(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计已经存在名为“tel”的控件。"), vbOK);
  // Made before the name scope and without the panel, so the scope has to pick up names that no
  // AddCtrl call gave.
  auto* own = new QLineEdit(host.get());
  own->setObjectName(QStringLiteral("Tel"));
  {
    // Lives for the inner block alone. Its end puts the check back on the widgets the host has at
    // that time, which the Mobile step below relies on.
    const ControlItems::NameScope names(panel);
    ASSERT_TRUE(panel.AddCtrl(CtrlTextBox, QStringLiteral("Code"), QString(), 0, 0, 900, 300));
    EXPECT_EQ(panel.AddCtrl(CtrlComboBox, QStringLiteral("code"), QString(), 0, 400, 900, 300), nullptr);
    EXPECT_EQ(panel.AddCtrl(CtrlTextBox, QStringLiteral("tel"), QString(), 0, 800, 900, 300), nullptr);
    EXPECT_TRUE(panel.AddCtrl(CtrlTextBox, QStringLiteral("Name"), QString(), 0, 1200, 900, 300));
  }
  EXPECT_EQ(modal.shown().size(), 2u);
  // Code and Name; the two refused codes added no item.
  EXPECT_EQ(panel.Count(), 2);
  // After the build a widget named by other code counts again.
  auto* later = new QLineEdit(host.get());
  later->setObjectName(QStringLiteral("Mobile"));
  modal.answer(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计已经存在名为“mobile”的控件。"), vbOK);
  EXPECT_EQ(panel.AddCtrl(CtrlTextBox, QStringLiteral("mobile"), QString(), 0, 1600, 900, 300), nullptr);
}

// Takes a panel of mixed field kinds through enabling by code list, locking, clearing and
// removing. Later steps start from the state that earlier ones left, so inserting or reordering
// calls changes what the following checks should see.
TEST_F(CorePanelTest, EnableLockAndClearWorkOnTheFieldsTheyName) {
  for (const char* c : {"Code", "Name", "Tel"})
    panel.AddCtrl(CtrlTextBox, QString::fromLatin1(c), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlComboBox, QStringLiteral("Sex"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlDTPicker, QStringLiteral("Birthday"), QString(), 0, 0, 900, 300, 0, 0, 1);
  panel.AddCtrl(CtrlCheckBox, QStringLiteral("MarkF"), QString(), 0, 0, 900, 300);
  // Shares the code Tel with a text box. Its object name is cmdTel, so the two do not clash.
  panel.AddCtrl(CtrlCommandButton, QStringLiteral("Tel"), QStringLiteral("..."), 0, 0, 350, 300);
  panel.AddCtrl(CtrlTextBox, QStringLiteral("Remark"), QString(), 0, 0, 900, 900, 1);
  panel.AddCtrl(CtrlImageCombo, QStringLiteral("Dept"), QString(), 0, 0, 900, 300);
  // The code must exist, because the item pointer is used without a null check.
  auto enabled = [&](const char* c) { return panel.GetItem(QString::fromLatin1(c))->Enabled(); };

  // Each code is followed by "|": the piece after the last "|" is not read; unknown codes are
  // skipped.
  panel.EnalbleByField(QStringLiteral("Code|Name|"), false);
  EXPECT_FALSE(enabled("Code"));
  EXPECT_FALSE(enabled("Name"));
  panel.EnalbleAll(true);
  // Read as Code and Nope, with Name as the unread tail: Code is disabled, Nope matches no field
  // and Name stays enabled.
  panel.EnalbleByField(QStringLiteral("Code|Nope|Name"), false);
  EXPECT_FALSE(enabled("Code"));
  EXPECT_TRUE(enabled("Name"));
  EXPECT_TRUE(enabled("Tel"));
  panel.EnalbleByField(QStringLiteral("Name|"), false);
  // Code is still disabled from the call before, since a list touches just the fields it names.
  // The state shows as the button-face colour.
  EXPECT_EQ(BackColor(panel.GetItem(QStringLiteral("Code"))->txtBox), SysColorButtonFace());
  // An empty list names no field, so nothing is enabled.
  panel.EnalbleByField(QString(), true);
  EXPECT_FALSE(enabled("Code"));
  panel.EnalbleAll(false);
  EXPECT_FALSE(panel.Enalble());
  panel.EnalbleAll(true);
  EXPECT_EQ(BackColor(panel.GetItem(QStringLiteral("Code"))->txtBox), SysColorWindow());

  // Locking differs by kind. Text and list fields stay enabled but refuse edits; the date picker,
  // the check box and the button are disabled instead; the multi-line box and the tree are left as
  // they were.
  panel.LockAll(true);
  ControlItem* code = panel.GetItem(QStringLiteral("Code"));
  EXPECT_TRUE(code->txtBox->isEnabled());
  EXPECT_TRUE(code->txtBox->isReadOnly());
  EXPECT_TRUE(ControlLocked(panel.GetItem(QStringLiteral("Sex"))->cmbBox));
  EXPECT_TRUE(panel.GetItem(QStringLiteral("Sex"))->cmbBox->isEnabled());
  EXPECT_FALSE(panel.GetItem(QStringLiteral("Birthday"))->dtp->isEnabled());
  EXPECT_FALSE(panel.GetItem(QStringLiteral("MarkF"))->chkBox->isEnabled());
  EXPECT_FALSE(child(QStringLiteral("cmdTel"))->isEnabled());
  EXPECT_TRUE(remarks[0]->isEnabled());
  EXPECT_FALSE(remarks[0]->isReadOnly());
  EXPECT_TRUE(panel.GetItem(QStringLiteral("Dept"))->cmbTree->isEnabled());
  panel.LockAll(false);

  for (const char* c : {"Code", "Sex", "Remark"}) panel.GetItem(QString::fromLatin1(c))->SetText(QStringLiteral("x"));
  panel.GetItem(QStringLiteral("MarkF"))->SetText(QStringLiteral("1"));
  panel.GetItem(QStringLiteral("Birthday"))->SetText(QStringLiteral("2001-02-03"));
  // Empties the text, list and multi-line fields. The check box and the date picker keep their
  // values.
  panel.ClearText();
  for (const char* c : {"Code", "Sex", "Remark"}) EXPECT_EQ(panel.GetItem(QString::fromLatin1(c))->Text(), QString());
  EXPECT_EQ(panel.GetItem(QStringLiteral("MarkF"))->Text(), QStringLiteral("1"));
  EXPECT_EQ(panel.GetItem(QStringLiteral("Birthday"))->Text(), QStringLiteral("2001-02-03"));

  // Removing: RemoveCtrl takes the control off the host, Remove only the item.
  EXPECT_THROW(panel.RemoveCtrl(QStringLiteral("Nope")), VbError);
  panel.RemoveCtrl(QStringLiteral("Tel"));
  // The name must be gone directly after the call, with no event loop run in between.
  EXPECT_EQ(child(QStringLiteral("Tel")), nullptr);
  panel.Remove(QStringLiteral("Name"));
  EXPECT_TRUE(child(QStringLiteral("Name")));
  EXPECT_FALSE(panel.GetItem(QStringLiteral("Name")));
  // Item also takes a position, counted from 1. A position past the end gives null instead of
  // throwing.
  EXPECT_EQ(panel.Item(1)->FieldName, QStringLiteral("Code"));
  EXPECT_EQ(panel.Item(99), nullptr);

  panel.Clear();
  EXPECT_EQ(panel.Count(), 0);
  EXPECT_EQ(child(QStringLiteral("Code")), nullptr);
  EXPECT_FALSE(remarks[0]->isHidden());  // the host's box stays where the layout put it
  // The names are free again at once.
  EXPECT_TRUE(panel.AddCtrl(CtrlTextBox, QStringLiteral("Code"), QString(), 0, 0, 900, 300));
}

// A list field is an editable box whose drop-down is made when first dropped down: it drops
// down as a box made editable the usual way does, and a pick fills the field.
TEST_F(CorePanelTest, ListFieldDropsDownAsAnEditableBox) {
  host->show();
  auto* cmb = qobject_cast<QComboBox*>(panel.AddCtrl(CtrlComboBox, QStringLiteral("Sex"), QString(), 0, 0, 1500, 300));
  ASSERT_TRUE(cmb);
  cmb->addItem(QStringLiteral("男"));
  cmb->addItem(QStringLiteral("女"));
  EXPECT_TRUE(cmb->isEditable());
  EXPECT_EQ(cmb->lineEdit()->completer(), nullptr);  // typed text stays as typed
  EXPECT_EQ(cmb->currentText(), QString());
  // A reference box made editable in the ordinary way. Comparing the delegate class and scroll bar
  // policy with it lets the expectation follow the Qt style in use instead of a fixed class name.
  QComboBox usual(host.get());
  usual.setEditable(true);
  cmb->showPopup();
  ASSERT_TRUE(cmb->view()->isVisible());
  EXPECT_STREQ(cmb->view()->itemDelegate()->metaObject()->className(),
               usual.view()->itemDelegate()->metaObject()->className());
  EXPECT_EQ(cmb->view()->verticalScrollBarPolicy(), usual.view()->verticalScrollBarPolicy());
  EXPECT_EQ(cmb->view()->model()->rowCount(), 2);
  // Row 1 is the second entry. Return on the view then commits the highlighted row and closes the
  // drop-down.
  cmb->view()->setCurrentIndex(cmb->view()->model()->index(1, 0));
  QTest::keyClick(cmb->view(), Qt::Key_Return);
  EXPECT_FALSE(cmb->view()->isVisible());
  EXPECT_EQ(panel.GetItem(QStringLiteral("Sex"))->Text(), QStringLiteral("女"));
}

// The same ControlItem calls act differently by control type, so fields of several kinds sit side
// by side and are asked one after another for text, value, tag, colour and selection.
TEST_F(CorePanelTest, PropertiesFollowTheControlType) {
  auto* txt = panel.AddCtrl(CtrlTextBox, QStringLiteral("T"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlComboBox, QStringLiteral("C"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlDTPicker, QStringLiteral("D"), QString(), 0, 0, 900, 300, 0, 0, 1);
  panel.AddCtrl(CtrlCheckBox, QStringLiteral("K"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlImageCombo, QStringLiteral("G"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlPictureBox, QStringLiteral("P"), QString(), 0, 0, 900, 300);
  panel.AddCtrl(CtrlTextBox, QStringLiteral("M"), QString(), 0, 0, 900, 900, 1);
  auto item = [&](const char* c) { return panel.GetItem(QString::fromLatin1(c)); };

  // Text box: text, value and Tag; Visible writes the back colour too.
  item("T")->SetValue(12.5);
  EXPECT_EQ(item("T")->Text(), QStringLiteral("12.5"));
  item("T")->SetTag(7);
  EXPECT_EQ(item("T")->Tag().toString(), QStringLiteral("7"));
  item("T")->SetEnabled(false);
  item("T")->SetVisible(true);
  // The colour now looks enabled while the box is still disabled, so after SetVisible the colour
  // says nothing about the enabled state.
  EXPECT_EQ(BackColor(txt), SysColorWindow());
  EXPECT_FALSE(txt->isEnabled());

  // Combo: read through Text; Value is empty.
  item("C")->SetText(QStringLiteral("男"));
  EXPECT_EQ(item("C")->Text(), QStringLiteral("男"));
  EXPECT_FALSE(item("C")->Value().isValid());
  item("C")->SetEnabled(false);
  EXPECT_EQ(BackColor(item("C")->cmbBox), SysColorButtonFace());

  // Date picker: ISO text, invalid text ignored, the empty date shows nothing.
  item("D")->SetText(QStringLiteral("2020-05-06"));
  EXPECT_EQ(item("D")->Text(), QStringLiteral("2020-05-06"));
  item("D")->SetText(QStringLiteral("abc"));
  EXPECT_EQ(item("D")->Text(), QStringLiteral("2020-05-06"));
  item("D")->SetText(QStringLiteral("2020-05-06 13:14:15"));
  EXPECT_EQ(item("D")->Text(), QStringLiteral("2020-05-06 13:14:15"));
  // SetValue is stricter than SetText: text that is no date throws here, whereas SetText just left
  // the old date in place.
  EXPECT_THROW(item("D")->SetValue(QStringLiteral("abc")), VbError);
  // This date is taken as the empty one, so it cannot be entered as a real date.
  item("D")->SetValue(QStringLiteral("1901-01-01"));
  EXPECT_TRUE(item("D")->dtp->IsEmptyDate());
  EXPECT_EQ(item("D")->dtp->text(), QString());
  // Kept for comparison, because disabling a date picker does not change its back colour, unlike
  // the list field above.
  const QColor before = BackColor(item("D")->dtp);
  item("D")->SetEnabled(false);
  EXPECT_EQ(BackColor(item("D")->dtp), before);

  // Image combo: entries keyed "<ID>K", indented by depth; SetSelect by ID; Value the ID.
  ImageCombo* tree = item("G")->cmbTree;
  tree->AddItem(QStringLiteral("7K"), QStringLiteral("总部"), 0);
  tree->AddItem(QStringLiteral("12K"), QStringLiteral("财务部"), 1);
  // Positions in the tree are counted from 1, which leaves 0 to mean that nothing is selected.
  EXPECT_EQ(tree->SelectedIndex(), 0);  // adding selects nothing
  EXPECT_FALSE(item("G")->Value().isValid());
  // The ID 12 is found under the key "12K", the second entry, hence index 2 below.
  item("G")->SetSelect(12);
  EXPECT_EQ(tree->SelectedIndex(), 2);
  EXPECT_EQ(item("G")->Value().toDouble(), 12.0);
  EXPECT_EQ(item("G")->Text(), QStringLiteral("财务部"));
  EXPECT_EQ(tree->ItemIndentation(2), 1);
  // An ID without an entry leaves the selection as it was.
  item("G")->SetSelect(99);
  EXPECT_EQ(tree->SelectedIndex(), 2);
  item("C")->SetSelect(12);  // nothing for other kinds
  item("G")->SetVisible(false);
  EXPECT_FALSE(item("G")->Visible());

  // Picture: no text, no state; multi-line: the remark box's text and visibility.
  EXPECT_EQ(item("P")->Text(), QString());
  // The picture reports itself as not enabled although nothing has disabled it.
  EXPECT_FALSE(item("P")->Enabled());
  item("M")->SetText(QStringLiteral("多行\n备注"));
  EXPECT_EQ(remarks[0]->toPlainText(), QStringLiteral("多行\n备注"));
  EXPECT_TRUE(item("M")->Visible());
  item("M")->SetTag(QStringLiteral("other"));  // the box keeps its field code
  EXPECT_EQ(ControlTag(remarks[0]), QStringLiteral("M"));
}

// Grid fields take over the host's GridMain widgets in the order of their Index, one for each
// field added. Once these run out the panel makes a grid itself.
TEST_F(CorePanelTest, EachGridFieldGetsAGridOfItsOwn) {
  std::vector<FlexGrid*> grids;
  for (int i = 0; i < 2; ++i) {
    auto* g = new FlexGrid(host.get());
    g->setObjectName(QStringLiteral("GridMain"));
    // The host's grids share one object name, so Index is what tells them apart.
    g->setProperty("Index", i);
    grids.push_back(g);
  }
  QWidget* g1 = panel.AddCtrl(CtrlGrid, QStringLiteral("Items"), QString(), 0, 0, 3000, 900);
  QWidget* g2 = panel.AddCtrl(CtrlGrid, QStringLiteral("Fees"), QString(), 0, 1000, 3000, 900);
  QWidget* g3 = panel.AddCtrl(CtrlGrid, QStringLiteral("More"), QString(), 0, 2000, 3000, 900);
  EXPECT_EQ(g1, grids[0]);
  EXPECT_EQ(g2, grids[1]);
  ASSERT_TRUE(qobject_cast<FlexGrid*>(g3));
  // With both host grids taken, the third field must not be handed the first one again.
  EXPECT_NE(g3, g1);
  EXPECT_EQ(TwipsGeometry(g1).top(), 0);  // the first grid stays where its field is
  EXPECT_EQ(TwipsGeometry(g2).top(), 1000);
  EXPECT_EQ(panel.GridCount(), 3);
  EXPECT_EQ(panel.GetItem(QStringLiteral("Fees"))->Grid.data(), grids[1]);
  panel.GetItem(QStringLiteral("Fees"))->SetTag(QStringLiteral("200"));
  EXPECT_EQ(panel.GetItem(QStringLiteral("Fees"))->Tag().toInt(), 200);
  // Grid positions run from 0, so with three grids 3 is the first one out of range.
  EXPECT_THROW(panel.Grid(3), VbError);

  // Clear leaves the host's grids where they are and drops the panel's own; the count goes on.
  QPointer<QWidget> own = g3;
  panel.Clear();
  // Delivers pending deleteLater requests, which would otherwise wait for an event loop that this
  // test does not run. The QPointer turns null once its widget is really destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(grids[0]->isHidden());
  EXPECT_FALSE(grids[1]->isHidden());
  EXPECT_TRUE(own.isNull());
  EXPECT_EQ(panel.GridCount(), 3);
}

// Add and AddEx register widgets that already exist instead of making them; here Add takes a date
// field and AddEx a label.
TEST_F(CorePanelTest, ControlsOfTheHostCanBeWrapped) {
  // A host's own date editor is a date field; a clear button beside it that cannot empty it
  // is logged and raises no Click.
  auto* own = new QDateTimeEdit(host.get());
  own->setObjectName(QStringLiteral("dtpOwn"));
  ControlItem* it = panel.Add(own, QString(), QStringLiteral("Own"), QStringLiteral("日期"), 1);
  EXPECT_EQ(it->ControlType, CtrlDTPicker);
  // No key was passed, so the widget's object name became the key. That is why adding the same
  // widget again fails below, even under another code.
  EXPECT_EQ(it->key, QStringLiteral("dtpOwn"));
  EXPECT_THROW(panel.Add(own, QString(), QStringLiteral("Own2")), VbError);  // key taken
  auto* x = qobject_cast<QPushButton*>(
      panel.AddCtrl(CtrlCommandButton, QStringLiteral("Own"), QStringLiteral("X"), 0, 0, 250, 300));
  int clicks = 0;
  QObject::connect(&panel, &ControlItems::Click, [&](ControlItem*) { ++clicks; });
  // The button and the date editor are tied together by their shared code Own, which is also the
  // context of the log record.
  x->click();
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("Notify_Click"));
  EXPECT_EQ(errors[0].context, QStringLiteral("Own"));

  QLabel* lbl = new QLabel(host.get());
  lbl->setObjectName(QStringLiteral("lblOwn"));
  panel.AddEx(lbl, QString(), QStringLiteral("Own"));
  EXPECT_EQ(panel.GetLableItem(QStringLiteral("OWN"))->mCtrl.data(), lbl);
  // The date field and its button; the label is counted apart.
  EXPECT_EQ(panel.Count(), 2);
}

// States travel as 0 for unchecked, 1 for checked and 2 for grey. Qt::CheckState numbers the last
// two the other way round, so a plain cast would swap them. Text is read by its leading number and
// rounded: "1.6" and "2abc" both become 2, and empty text becomes 0.
TEST_F(CorePanelTest, CheckBoxStatesMapToVbValues) {
  panel.AddCtrl(CtrlCheckBox, QStringLiteral("K"), QStringLiteral("标记"), 0, 0, 900, 300);
  ControlItem* k = panel.GetItem(QStringLiteral("K"));
  const struct {
    const char* text;
    Qt::CheckState state;
    const char* back;
  } cases[] = {{"1", Qt::Checked, "1"},        {"2", Qt::PartiallyChecked, "2"},
               {"0", Qt::Unchecked, "0"},      {"1.6", Qt::PartiallyChecked, "2"},
               {"", Qt::Unchecked, "0"},       {"2abc", Qt::PartiallyChecked, "2"}};
  for (const auto& c : cases) {
    k->SetText(QString::fromLatin1(c.text));
    EXPECT_EQ(k->chkBox->checkState(), c.state) << c.text;
    EXPECT_EQ(k->Text(), QString::fromLatin1(c.back)) << c.text;
    EXPECT_EQ(k->Value().toInt(), QString::fromLatin1(c.back).toInt()) << c.text;
  }
  // A user's click on a grey box ticks it, a second click clears it.
  k->SetValue(2);
  k->chkBox->click();
  EXPECT_EQ(k->Text(), QStringLiteral("1"));
  k->chkBox->click();
  EXPECT_EQ(k->Text(), QStringLiteral("0"));
}

}  // namespace
