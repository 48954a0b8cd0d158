/*
 * Asks one question in a modal window whose caption, prompt, controls and loaded lists come from a
 * table row chosen by mode number. Init stores the mode and message and calls LoadEx, which resets
 * the controls, finds the row, shows its controls and runs its loader. Whatever the caller adds to
 * cmbField afterwards passes through cmbField_Click, which refills cmbEdit for the chosen field.
 * The flag loaded_ separates a dialog that is merely hidden, with its answers still readable, from
 * one that is unloaded and will be laid out anew. Init therefore has to come before the caller
 * fills lists, and Unload after it has read the controls.
 */
#include "dialogs/dlgInput.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "common/ErrorTrap.h"
#include "common/SysQuery.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "dialogs/dlgInputLists.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace dlginput_detail {

int Px(int t) { return twips::ToPixels(t); }
QRect TwRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The designed client area and the height of the list layout, in twips.
constexpr int kDesignWidth = 5772;
constexpr int kDesignHeight = 3024;
constexpr int kListHeight = 9000;

// A value that CLng cannot turn into a 32-bit number counts as 0, so a message without a usable
// number gives grid type 0 instead of an error.
qint32 WholeNumber(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

// A font is reduced to its family name because the result serves as plain text: the stored
// message, a prompt or a caption. LoadFontChoice reads the font itself from the original variant.
QString MessageText(const QVariant& msg) {
  if (msg.typeId() == QMetaType::QFont) return msg.value<QFont>().family();
  return vb::CStr(msg);
}

// VB's Text of a drop-down combo: the entry with that text becomes the current one; a text
// that is no entry stands alone, with no entry selected.
void SetComboText(QComboBox* cmb, const QString& text) {
  // Case counts in the match, so "admin" does not select an entry "Admin"; it is then shown as
  // free text.
  const int index = cmb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    cmb->setCurrentIndex(index);
  } else {
    // The selection goes first: setting index -1 empties the edit field of an editable combo,
    // which would wipe a text set before it.
    cmb->setCurrentIndex(-1);
    cmb->setEditText(text);
  }
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
  auto* cmb = new QComboBox(parent);
  cmb->setObjectName(QString::fromLatin1(name));
  cmb->setEditable(true);
  // Pressing Enter on a typed text must not add it to the list, so count() stays the number of
  // loaded entries. cmdOK_Click and RegLoadCmbField depend on that count.
  cmb->setInsertPolicy(QComboBox::NoInsert);
  return cmb;
}

// Turns a missing connection into a VbError, which the caller's error trap can handle, before the
// pointer is dereferenced.
RecordsetPtr OpenOrRaise(const std::shared_ptr<DataLink>& db, const QString& sql) {
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  return OpenRsOrRaise(*db, sql);
}

}  // namespace dlginput_detail

// The QPointer turns null when the main window deletes the dialog as its child, so Default() then
// builds a new one instead of returning a dangling pointer.
QPointer<dlgInput> dlgInput::default_;

dlgInput* dlgInput::Default() {
  if (!default_) default_ = new dlgInput(frmMain::Widget());
  return default_;
}

// Creates the controls once; they are children of the dialog and are deleted with it. Loading and
// unloading afterwards only reset, move, show or hide them, so the public pointers stay valid for
// the dialog's whole life.
dlgInput::dlgInput(QWidget* parent) : QDialog(parent) {
  using namespace dlginput_detail;
  setObjectName(QStringLiteral("dlgInput"));
  setWindowTitle(QStringLiteral("输入框"));

  lblInput = new QLabel(this);
  lblInput->setObjectName(QStringLiteral("lblInput"));
  lblInput->setWordWrap(true);
  lblInput->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cmbField = NewCombo(this, "cmbField");
  cmbEdit = NewCombo(this, "cmbEdit");
  txtEdit = new QLineEdit(this);
  txtEdit->setObjectName(QStringLiteral("txtEdit"));
  txtEditMul = new QPlainTextEdit(this);
  txtEditMul->setObjectName(QStringLiteral("txtEditMul"));
  lstBox = new QListWidget(this);
  lstBox->setObjectName(QStringLiteral("lstBox"));
  cmdOK = new QPushButton(QStringLiteral("确  定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Without auto-default, Cancel does not become the default button when it has the focus, so
  // Enter still means OK.
  cmdCancel->setAutoDefault(false);

  // Every entry of the list carries a check box, also those a caller adds itself.
  connect(lstBox->model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            for (int i = first; i <= last; ++i) {
              QListWidgetItem* item = lstBox->item(i);
              if (!item) continue;
              item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
              // Only a missing check state is filled in. AddListItem sets the state before it
              // inserts the item, and an unconditional reset here would remove the ticks it was
              // given.
              if (!item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
            }
          });
  connect(lstBox, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
  // Index -1 is reported when the combo is emptied or its selection removed, and is no choice of a
  // field. The signal also comes from code: Qt selects the first entry added to an empty combo, so
  // filling cmbField already runs cmbField_Click.
  connect(cmbField, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) cmbField_Click();
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  SetDesignedLayout();
  resize(Px(kDesignWidth), Px(kDesignHeight));
}

dlgInput::~dlgInput() {
  // Going away while loaded is an unload too.
  if (loaded_)
    ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mInputDlgMode)); });
}

// ---- loading -----------------------------------------------------------------------------

void dlgInput::SetDesignedLayout() {
  using namespace dlginput_detail;
  // Keeps the emptying of cmbField from reaching the currentIndexChanged handler while the
  // controls are being reset.
  const QSignalBlocker blockField(cmbField);
  lblInput->setGeometry(TwRect(360, 120, 5175, 615));
  lblInput->setText(QStringLiteral("请选择相应字段"));
  lblInput->show();
  cmbField->setGeometry(TwRect(360, 840, 3015, 300));
  cmbField->clear();
  // This is edit text only, not an entry: count() stays 0, so RegLoadCmbField and the saving in
  // cmdOK_Click skip the combo until someone fills it.
  cmbField->setEditText(QStringLiteral("Combo1"));
  cmbField->show();
  cmbEdit->setGeometry(TwRect(360, 1320, 5055, 300));
  cmbEdit->clear();
  cmbEdit->show();
  // Takes the same place as cmbEdit; the layouts with a single input control, or with cmbField,
  // choose between the two.
  txtEdit->setGeometry(TwRect(360, 1320, 5055, 270));
  txtEdit->clear();
  // Undoes the hidden typing that a password mode may have left behind on the shared dialog.
  txtEdit->setEchoMode(QLineEdit::Normal);
  txtEdit->show();
  txtEditMul->setGeometry(TwRect(120, 360, 5412, 1692));
  txtEditMul->clear();
  txtEditMul->hide();
  lstBox->setGeometry(TwRect(0, 0, 5535, 2088));
  lstBox->clear();
  lstBox->hide();
  cmdOK->setGeometry(TwRect(2400, 2400, 1215, 375));
  cmdCancel->setGeometry(TwRect(3840, 2400, 1215, 375));
  cmdOK->raise();
  cmdCancel->raise();
}

// Called from both LoadEx and setVisible, so the dialog loads at whichever comes first. Showing it
// after Init finds it loaded and leaves the prepared controls alone.
void dlgInput::EnsureLoaded() {
  if (!loaded_) Form_Load();
}

// Brings the window to its designed state and place. The place is kept per mode, so mInputDlgMode
// must already hold the new mode, which is why Init stores it before calling LoadEx.
void dlgInput::Form_Load() {
  using namespace dlginput_detail;
  loaded_ = true;
  setWindowTitle(QStringLiteral("输入框"));
  SetDesignedLayout();
  resize(Px(kDesignWidth), Px(kDesignHeight));
  // A window without a saved place opens in the middle of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Half the window's size is taken from the centre point to get its top left corner: on a free
    // area of 1920 by 1040 at the origin the centre is (959, 519), so a window of 380 by 200 goes
    // to (769, 419).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  // Comes after the centring so that a remembered position replaces it.
  ResumeNext([&] {
    mdlReg::RestoreFormPositionEx(this, QString::number(mInputDlgMode), false);
  });
}

// Can be called more than once: the position is saved only while loaded_ is set, and the window is
// closed only if it is still visible. After OK the dialog is already hidden, so done() is not
// called again and the Accepted result stands.
void dlgInput::Unload() {
  if (loaded_) {
    loaded_ = false;
    ResumeNext([&] { mdlReg::SaveFormPositionEx(this, QString::number(mInputDlgMode)); });
  }
  if (isVisible()) done(QDialog::Rejected);
}

// Resets the answer at the moment of showing, so that an earlier OK on the shared instance cannot
// be read as the answer to the new question. Hiding must leave mRet alone, since the caller reads
// it afterwards.
void dlgInput::setVisible(bool visible) {
  if (visible) {
    EnsureLoaded();
    mRet = 0;
  }
  QDialog::setVisible(visible);
}

// The base version is not called; Unload hides the window through done(). mRet keeps the 0 it got
// when the dialog was shown.
void dlgInput::reject() { Unload(); }

// Escape has to be taken here because QDialog would otherwise answer it with reject(), which
// unloads the dialog. The other keys go on to the base class, which lets Enter press the default
// button.
void dlgInput::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel key: Escape does nothing.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- the interface -----------------------------------------------------------------------

void dlgInput::Init(qint32 mode, const QVariant& msg, const QString& tableName) {
  // Must be stored before LoadEx: the loaders of modes 10, 11 and 12 change cmbField, and
  // cmbField_Click decides by this number whether to leave cmbEdit alone.
  mInputDlgMode = mode;
  // LoadTickedFields compares its keys with this text while LoadEx runs, so it has to be in place
  // by then.
  mstrMsg = dlginput_detail::MessageText(msg);
  LoadEx(mode, msg);
  // Used by cmbField_Click for the group list; a caller that fills cmbField after Init returns
  // gets this call's table.
  mstrTableName = tableName;
}

// Replaces the visible prompt only. The message stored by Init, from which the ticks are derived,
// does not change.
void dlgInput::SetMsg(const QVariant& msg) { lblInput->setText(dlginput_detail::MessageText(msg)); }

// Has to be called before Init in modes 15, 19, 20 and 21, whose loaders put the number into their
// query. Modes 3, 7 and 9 overwrite it with the number in their message.
void dlgInput::SetGridType(qint32 gridType) { mlngGridType = gridType; }

// Stretches the window to 9000 twips and keeps its width. The list runs from 1000 over a height of
// 6800 down to 7800, and the buttons start at 8000, so they stay clear of it; the prompt keeps its
// place above the list.
void dlgInput::ListLayout() {
  using namespace dlginput_detail;
  cmbField->move(0, 0);
  resize(width(), Px(kListHeight));
  lstBox->setGeometry(0, Px(1000), lstBox->width(), Px(kListHeight - 2200));
  cmdOK->move(cmdOK->x(), Px(kListHeight - 1000));
  cmdCancel->move(cmdCancel->x(), Px(kListHeight - 1000));
  cmbField->hide();
  cmbEdit->hide();
  txtEdit->hide();
  lstBox->show();
  lblInput->show();
}

// Fills the list with the fields of the current grid type and ticks those named in the stored
// message. An item reads "Key|Caption" and carries the row's ID as its data, so the caller can use
// either.
void dlgInput::LoadTickedFields(bool byOrderNo) {
  using namespace dlginput_detail;
  QString sql = QStringLiteral("Select * From GridDisp  Where GridType=") + QString::number(mlngGridType);
  if (byOrderNo) sql += QStringLiteral(" Order By OrderNo");
  RecordsetPtr rs = OpenOrRaise(gDbSys, sql);
  // The bars around the message let its first and last keys match like those in the middle:
  // "Code|Name" becomes "|Code|Name|", in which "|Name|" is found but "|Nam|" is not.
  const QString current = QLatin1Char('|') + mstrMsg + QLatin1Char('|');
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString key = vb::CStr(rs->Value(QStringLiteral("Key")));
    const QString caption = vb::CStr(rs->Value(QStringLiteral("Caption")));
    // Keys are whole items between "|": Code does not tick CodeEx.
    const bool ticked = current.contains(QLatin1Char('|') + key + QLatin1Char('|'), Qt::CaseInsensitive);
    AddListItem(key + QLatin1Char('|') + caption, WholeNumber(rs->Value(QStringLiteral("ID"))), ticked);
  }
}

// A tick here means that the order form is hidden, as the mode's prompt asks. Any number other
// than 0 counts as hidden, so a true value stored as 1 and one stored as -1 are treated alike.
void dlgInput::LoadOrderList() {
  using namespace dlginput_detail;
  RecordsetPtr rs = OpenOrRaise(gDbSys, QStringLiteral("Select * From OrderList  Order By SoftID,ID"));
  for (; !rs->Eof(); rs->MoveNext())
    AddListItem(vb::CStr(rs->Value(QStringLiteral("Name"))), WholeNumber(rs->Value(QStringLiteral("ID"))),
                vb::Val(rs->Value(QStringLiteral("IsHide"))) != 0);
}

// ---- the modes ---------------------------------------------------------------------------

// Which of the designed controls a mode shows.
enum class InputLayout {
  NoField,        // cmbEdit and txtEdit
  FieldAndCombo,  // cmbField and cmbEdit
  FieldAndText,   // cmbField and txtEdit
  ComboOnly,      // cmbEdit
  TextOnly,       // txtEdit
  ListInPlace,    // the check-box list in the designed window
  CheckList,      // the check-box list in the tall window
  MultiLine,      // txtEditMul
};

// One mode: its caption and prompt (null: the caller's message), its controls, whether the
// text box hides what is typed, and what it loads (may raise VbError).
struct dlgInput::ModeRow {
  qint32 mode;
  const char* title;
  const char* prompt;
  InputLayout layout;
  bool password;
  // Runs as the last step of the row, when the controls are reset and visible; null when the mode
  // has nothing to load. text is the message as MessageText gives it, msg the original for loaders
  // that need a number or a font.
  void (*loader)(dlgInput& d, const QVariant& msg, const QString& text);
};

// Looks the mode up in a table that is built once and lives as long as the program, so the
// returned pointer stays valid. The loaders are lambdas without captures, which is what lets them
// be plain function pointers; they get the dialog as an argument. Null means that no row has this
// number.
const dlgInput::ModeRow* dlgInput::FindModeRow(qint32 mode) {
  using namespace dlginput_detail;
  using L = InputLayout;
  static const ModeRow rows[] = {
      {0, "输入框", "请输入相应的信息", L::NoField, false, nullptr},
      {2, "请输入密码", nullptr, L::TextOnly, true, nullptr},
      {3, "输入框", "请选择对应的字段信息进行批量修改", L::FieldAndCombo, false,
       [](dlgInput& d, const QVariant& msg, const QString&) { d.mlngGridType = WholeNumber(msg); }},
      {4, "请选择计费方法", "请选择计费方法", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) {
         inputlists::LoadCmbList(d.cmbEdit, QStringLiteral("ratetype"), true, 0);
       }},
      {5, "请输入数量", "请选择消费数量", L::TextOnly, false,
       [](dlgInput& d, const QVariant&, const QString& text) { d.txtEdit->setText(text); }},
      {6, "设置当班时间段",
       "请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59",
       L::TextOnly, false,
       [](dlgInput& d, const QVariant&, const QString& text) { d.txtEdit->setText(text); }},
      {7, nullptr, nullptr, L::ListInPlace, false,
       [](dlgInput& d, const QVariant& msg, const QString& text) {
         // The message has several uses in this mode: caption and prompt, since both are null in
         // the row, stored text, and the source of the grid type. Storing it here also covers a
         // direct call of LoadEx, which does not pass through Init.
         d.mstrMsg = text;
         d.mlngGridType = WholeNumber(msg);
       }},
      {9, "输入框", "请选择要导出的字段,在下面输入每行的列数", L::FieldAndText, false,
       [](dlgInput& d, const QVariant& msg, const QString&) { d.mlngGridType = WholeNumber(msg); }},
      {10, "删除单据", "请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！", L::FieldAndText,
       true, [](dlgInput& d, const QVariant&, const QString& text) { d.LoadAdminUsers(text); }},
      {11, "赠单消费", "请选择用户，并在下面输入密码！需要有管理员权限才能赠单！", L::FieldAndText,
       true,
       [](dlgInput& d, const QVariant&, const QString& text) {
         d.LoadAdminUsers(text);
         d.txtEdit->clear();
       }},
      {12, "输入框", "请选择字体", L::FieldAndCombo, false,
       [](dlgInput& d, const QVariant& msg, const QString&) { d.LoadFontChoice(msg); }},
      {13, "输入框", "请输入数据", L::TextOnly, false,
       [](dlgInput& d, const QVariant&, const QString& text) { d.txtEdit->setText(text); }},
      {14, "隐藏下拉订单列表", "选择不想显示的订单形式", L::CheckList, false,
       [](dlgInput& d, const QVariant&, const QString&) { d.LoadOrderList(); }},
      {15, "设置校验字段", "请设置需要校验的字段", L::CheckList, false,
       [](dlgInput& d, const QVariant&, const QString&) { d.LoadTickedFields(false); }},
      {16, "请输入评审意见", "请输入评审意见", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString& text) { d.LoadReviewOpinions(text); }},
      {17, "请选择供应商", "请选择供应商", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) {
         inputlists::LoadComboListBySql(
             d.cmbEdit, gSys.DB.get(),
             QStringLiteral("Select ID, Code,Name From Pub_Vender   Order By OrderNo"),
             QStringLiteral("Name"), QString(), true);
       }},
      {18, "请选择领料人", "请选择领料人", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) {
         inputlists::LoadCmbList(d.cmbEdit, QStringLiteral("empman"), true, 0);
       }},
      {19, "设置保密字段",
       "管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，"
       "而不能查看他人录入资料的保密字段信息",
       L::CheckList, false,
       [](dlgInput& d, const QVariant&, const QString&) { d.LoadTickedFields(true); }},
      {20, "设置严管字段",
       "管理员将不受此严管字段限制，一般操作员只能在新增的时候录入严管字段的信息，"
       "无法修改严管字段信息",
       L::CheckList, false,
       [](dlgInput& d, const QVariant&, const QString&) { d.LoadTickedFields(true); }},
      {21, "请选择审核流程", "请选择审核流程", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) { d.LoadApprovalFlows(); }},
      {22, "请选择权限模板", "请选择权限模板", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) {
         d.cmbEdit->clear();
         inputlists::LoadComboListBySql(d.cmbEdit, gSys.DB.get(),
                                        QStringLiteral("Select * From Sys_Users Where IsTemp=1"),
                                        QStringLiteral("Name"), QString(), false);
       }},
      {23, "请选择仓库", "请选择仓库", L::ComboOnly, false,
       [](dlgInput& d, const QVariant&, const QString&) {
         d.cmbEdit->clear();
         inputlists::LoadComboListBySql(d.cmbEdit, gSys.DB.get(),
                                        QStringLiteral("Select * From JXC_CK Order BY OrderNo"),
                                        QStringLiteral("Name"), QString(), false);
       }},
      {24, "设置用户自定义字符串值", "请输入用户自定义字符串值", L::MultiLine, false,
       [](dlgInput& d, const QVariant&, const QString& text) { d.txtEditMul->setPlainText(text); }},
  };
  for (const ModeRow& row : rows)
    if (row.mode == mode) return &row;
  return nullptr;
}

// From the designed controls (all three input controls shown) to those of the layout.
void dlgInput::ShowModeControls(int layout) {
  // The layout arrives as an int because the enum is known only in this source file, not in the
  // class declaration. The cases mostly just hide controls, so they are right only directly after
  // SetDesignedLayout.
  switch (InputLayout(layout)) {
    case InputLayout::NoField:
      cmbField->hide();
      return;
    case InputLayout::FieldAndCombo:
      txtEdit->hide();
      return;
    case InputLayout::FieldAndText:
      cmbEdit->hide();
      return;
    case InputLayout::CheckList:
      ListLayout();
      return;
    case InputLayout::ComboOnly:
    case InputLayout::TextOnly:
    case InputLayout::ListInPlace:
    case InputLayout::MultiLine:
      // These four layouts show exactly one input control: the four comparisons test for different
      // values, so one of them is true and the others hide their control.
      cmbField->hide();
      cmbEdit->setVisible(InputLayout(layout) == InputLayout::ComboOnly);
      txtEdit->setVisible(InputLayout(layout) == InputLayout::TextOnly);
      lstBox->setVisible(InputLayout(layout) == InputLayout::ListInPlace);
      txtEditMul->setVisible(InputLayout(layout) == InputLayout::MultiLine);
      return;
  }
}

// Lays the dialog out in a fixed order: load, reset, caption and prompt, controls, echo mode,
// loader. A loader that raises leaves a loaded dialog with its layout done but its list possibly
// incomplete; the final selection of the text is then skipped.
void dlgInput::LoadEx(qint32 mode, const QVariant& msg) {
  using namespace dlginput_detail;
  EnsureLoaded();
  // Every mode starts from the designed controls, also on a window that was not unloaded.
  SetDesignedLayout();
  setWindowTitle(QStringLiteral("输入框"));
  lstBox->hide();

  // Modes 1, 8 and numbers no row names keep the designed layout.
  if (const ModeRow* row = FindModeRow(mode)) {
    const QString text = MessageText(msg);
    setWindowTitle(row->title ? QString::fromUtf8(row->title) : text);
    lblInput->setText(row->prompt ? QString::fromUtf8(row->prompt) : text);
    ShowModeControls(int(row->layout));
    // Comes after the reset, which sets the echo mode back to normal.
    if (row->password) txtEdit->setEchoMode(QLineEdit::Password);
    // Goes last because it fills the controls that the reset has just emptied; run earlier, its
    // values would be lost.
    if (row->loader) row->loader(*this, msg, text);
  }

  // Typing replaces a proposed value.
  txtEdit->setCursorPosition(0);
  txtEdit->selectAll();
}

// The users who may confirm with their password (modes 10 and 11), the caller's choice shown.
void dlgInput::LoadAdminUsers(const QString& text) {
  using namespace dlginput_detail;
  inputlists::LoadComboListBySql(
      cmbField, gSys.DB.get(),
      QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
      QStringLiteral("Name"), QString(), true);
  // A name that is not among the loaded users still appears in the field, with no entry selected;
  // whether it is acceptable is left to the caller.
  SetComboText(cmbField, text);
}

// Mode 12: the style and size of the caller's font.
void dlgInput::LoadFontChoice(const QVariant& msg) {
  using namespace dlginput_detail;
  // The type is tested first because value<QFont>() does not fail on other types: it gives a
  // converted or default font, and the dialog would propose a style nobody passed in.
  if (msg.typeId() != QMetaType::QFont)
    RaiseError(VbErr::ObjectRequired, QStringLiteral("Object required"));
  const QFont font = msg.value<QFont>();
  cmbField->clear();
  cmbField->addItem(QStringLiteral("常规"));
  cmbField->addItem(QStringLiteral("粗体"));
  // The index follows the order of the two entries just added: 0 is regular, 1 is bold. These
  // changes run cmbField_Click, which returns at once in mode 12 and so leaves the sizes in
  // cmbEdit alone.
  cmbField->setCurrentIndex(font.bold() ? 1 : 0);
  mdlSystem::LoadFontSizeCombo(cmbEdit);
  // The fractional size is preferred so that 10.5 does not turn into 10. A size the list lacks is
  // shown as typed text.
  SetComboText(cmbEdit,
               vb::CStr(font.pointSizeF() > 0 ? font.pointSizeF() : double(font.pointSize())));
}

// Mode 16: the stored opinions, the caller's text chosen when it is one of them (the last one
// of that text).
void dlgInput::LoadReviewOpinions(const QString& text) {
  inputlists::LoadCmbList(cmbEdit, QStringLiteral("AuthCont"), true, 0);
  // An empty list stops the load with an error, so the selection of entry 0 below can count on an
  // entry being there.
  if (cmbEdit->count() == 0)
    RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
  // The first opinion is the proposal when the caller passes no text or one that is not stored.
  cmbEdit->setCurrentIndex(0);
  if (text.isEmpty()) return;
  // The loop has no early exit, so a later match replaces an earlier one: with the entries A, B, A
  // and the text A, index 2 is chosen.
  int found = -1;
  for (int i = 0; i < cmbEdit->count(); ++i)
    if (cmbEdit->itemText(i) == text) found = i;
  if (found >= 0) cmbEdit->setCurrentIndex(found);
}

// Mode 21: the approval flows of the record type (SetGridType) open to the user.
void dlgInput::LoadApprovalFlows() {
  // In the query below the two name tests stand in parentheses so that the DBID condition applies
  // to both. Without them, And would bind tighter than Or, and flows of other record types open to
  // everyone would be listed too.
  cmbEdit->clear();
  // The user list of a flow is a comma list of names; membership is a substring test. The
  // name and the marker "[所有人]" are matched as written: wildcards in a name match nothing
  // else, and the brackets are no character class on any engine.
  const QString sql = QStringLiteral("select  * from v_OA_FlowList  where  DBID=") +
                      QString::number(mlngGridType) + QStringLiteral("  And (") +
                      LikeContains(QStringLiteral("UserListPerm"), gSys.UserName) + QStringLiteral(" Or ") +
                      LikeContains(QStringLiteral("UserListPerm"), QStringLiteral("[所有人]")) +
                      QStringLiteral(") Order By StepS ");
  inputlists::LoadComboListBySql(cmbEdit, gSys.DB.get(), sql, QStringLiteral("Name"), QString(),
                                 false);
}

// Saving and loading share this key. The mode is not part of it, so modes 3 and 9 with the same
// grid type remember one common entry.
QString dlgInput::RegFieldKey() const {
  return QStringLiteral("dlgInputcmbField") + QString::number(mlngGridType);
}

// Has to follow the filling of cmbField; on an empty combo it does nothing.
void dlgInput::RegLoadCmbField() {
  if (cmbField->count() < 1) return;
  ResumeNext([&] {
    bool ok = false;
    // With nothing stored the default 0 picks the first entry. For a list of five entries -1 to 4
    // are accepted, -1 meaning no selection. A changed selection runs cmbField_Click and so also
    // brings cmbEdit up to date.
    const qint32 index = vb::CLng(mdlReg::GetSettingValue(RegFieldKey(), 0), &ok);
    // An index the list does not have leaves the selection as it was.
    if (ok && index >= -1 && index < cmbField->count()) cmbField->setCurrentIndex(index);
  });
}

// ---- events ------------------------------------------------------------------------------

void dlgInput::cmbField_Click() {
  // In the modes listed here cmbEdit must not be refilled from cmbField. In 10 and 11, for
  // example, the entries are users, and in 12 they are font styles, where a refill would throw
  // away the sizes already loaded.
  switch (mInputDlgMode) {
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
      return;
    default:
      break;
  }
  QString key;
  ResumeNext([&] {
    cmbEdit->clear();
    // An entry may read "Key|Caption", of which only the part before the first bar names the list
    // to load: "Dept|Department" gives "Dept". A text without a bar is used whole.
    key = cmbField->currentIndex() >= 0 ? cmbField->itemText(cmbField->currentIndex())
                                        : cmbField->currentText();
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar >= 0) key = key.left(bar);
  });
  ResumeNext([&] { inputlists::LoadCmbList(cmbEdit, key, true, 0); });
  // Groups replace whatever the general list lookup has just loaded. If the table name fails the
  // test below, the list stays empty.
  if (key == QLatin1String("GroupID")) {
    ResumeNext([&] { cmbEdit->clear(); });
    // The group table comes from the caller's configuration; only a plain name goes into SQL.
    if (IsPlainSqlName(mstrTableName))
      ResumeNext([&] {
        inputlists::LoadComboListBySql(cmbEdit, gSys.DB.get(),
                                       QStringLiteral("Select * From ") + mstrTableName,
                                       QStringLiteral("Name"), QString(), true);
      });
  }
}

// Reached from the OK button and from a double click on a list entry. mRet is set before done(),
// because done() ends the modal wait and the caller then reads it.
void dlgInput::cmdOK_Click() {
  mRet = 1;
  // Modes that leave cmbField without entries must not overwrite the remembered choice with -1.
  if (cmbField->count() > 0)
    ResumeNext([&] { mdlReg::SaveSettingValue(RegFieldKey(), cmbField->currentIndex()); });
  // Hidden, not unloaded: the caller reads the controls and then unloads the dialog.
  done(QDialog::Accepted);
}

// The answer can be set before Unload because Unload does not change mRet.
void dlgInput::cmdCancel_Click() {
  mRet = 2;
  Unload();
}

// ---- the check-box list ------------------------------------------------------------------

void dlgInput::AddListItem(const QString& text, const QVariant& itemData, bool ticked) {
  // The check state is set before the item enters the list, so the rowsInserted handler finds it
  // and leaves it alone. addItem() hands the item over to the list, which deletes it.
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, itemData);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  lstBox->addItem(item);
}

int dlgInput::ListCount() const { return lstBox->count(); }

// item() returns null for an index outside the list, so a wrong index gives an empty text here, an
// invalid QVariant in ListItemData and false in ListTicked.
QString dlgInput::ListText(int index) const {
  const QListWidgetItem* item = lstBox->item(index);
  return item ? item->text() : QString();
}

QVariant dlgInput::ListItemData(int index) const {
  const QListWidgetItem* item = lstBox->item(index);
  return item ? item->data(Qt::UserRole) : QVariant();
}

// Looks at the check box, not at the highlighted row: a selected entry without a tick does not
// count.
bool dlgInput::ListTicked(int index) const {
  const QListWidgetItem* item = lstBox->item(index);
  return item && item->checkState() == Qt::Checked;
}
