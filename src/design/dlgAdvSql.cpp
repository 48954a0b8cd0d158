/*
 * Collects search values in a panel generated for one grid type and turns them into an SQL
 * condition for the caller. Init must come before the first show, because that show builds the
 * panel from the grid type Init stored. Focus and click signals of the panel then fill drop-downs,
 * set date ranges and open one shared date picker over text dates. OK asks GetSearchSql for the
 * condition, leaves it in mstrSqlCont and sets mRet to 1, while Cancel and the close box report 2.
 * Form_Unload stores the window position and the match mode, at most once per dialog.
 */
#include "design/dlgAdvSql.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldSearch.h"
#include "lists/mdlCmbList.h"
#include "fields/mdlFieldDateRange.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysToolbar.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

// A date shown in a text box (the panel's extended type for it).
constexpr qint32 kAdvDateAsText = 2;

}  // namespace

// The fixed controls are made here; the panel waits for the first show, since its fields depend on
// what Init supplies.
dlgAdvSql::dlgAdvSql(QWidget* parent) : QDialog(parent) { BuildUi(); }

dlgAdvSql::~dlgAdvSql() = default;

void dlgAdvSql::BuildUi() {
  setObjectName(QStringLiteral("dlgAdvSql"));
  setWindowTitle(QStringLiteral("高级查询"));
  resize(720, 420);
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  systoolbar::AddButtons(tbrTop,
                         {{"设置", "Set", "报表设置"},
                          {"设计", "Design", "设计输入表格形式"},
                          {"确定", "OK", "确定操作"},
                          {"取消", "Cancel", "取消操作"}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });
  top->addWidget(tbrTop, 1);
  chkSelType = new QCheckBox(QStringLiteral("模糊查询"), this);
  chkSelType->setObjectName(QStringLiteral("chkSelType"));
  top->addWidget(chkSelType);
  main->addLayout(top);
  elcMain = new QScrollArea(this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  // FrameParent keeps the size Form_Load computes for it, so a panel larger than the window
  // scrolls instead of being squeezed.
  elcMain->setWidgetResizable(false);
  FrameParent = new QWidget;
  FrameParent->setObjectName(QStringLiteral("FrameParent"));
  elcMain->setWidget(FrameParent);
  main->addWidget(elcMain, 1);
  // The panel takes the remark boxes of its host by name and index; the search needs none shown.
  for (int i = 0; i < 3; ++i) {
    txtRemark[i] = new QTextEdit(this);
    txtRemark[i]->setObjectName(QStringLiteral("txtRemark"));
    txtRemark[i]->setProperty("Index", i);
    txtRemark[i]->hide();
  }
  // A child of FrameParent, so it can take over a text box's geometry in panel coordinates and
  // scrolls along with it.
  dtPickMain = new QDateEdit(FrameParent);
  dtPickMain->setObjectName(QStringLiteral("dtPickMain"));
  dtPickMain->setCalendarPopup(true);
  dtPickMain->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  TypeWholeDates(dtPickMain);
  dtPickMain->hide();
  dtPickMain->installEventFilter(this);
  // clicked, unlike toggled, is not raised by setChecked, so the restore in Form_Load does not
  // come back through here.
  connect(chkSelType, &QCheckBox::clicked, this, [this](bool on) { mlngSelType = on ? 1 : 0; });
  connect(dtPickMain, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // Date changes of a hidden picker must not reach the field it served last.
    if (!dtPickMain->isVisible()) return;
    SetControlText(d.toString(QStringLiteral("yyyy-MM-dd")), 0);
  });
}

// rs is kept as a plain pointer and read again on OK, so a record that is passed must stay alive
// until the dialog has ended. Clearing ready_ mutes the panel's clicks until the panel is built.
void dlgAdvSql::Init(qint32 lngGridType, qint32 MsgID, Recordset* rs, const QString& strTableGroup) {
  mlngGridType = lngGridType;
  mlngMsgID = MsgID;
  mAdoRs = rs;
  mstrTableGroup = strTableGroup;
  mstrSqlCont.clear();
  mRet = 2;
  ready_ = false;
}

// With the object name set in BuildUi this gives "dlgAdvSqlchkSelType".
QString dlgAdvSql::SelTypeKey() const { return objectName() + QStringLiteral("chkSelType"); }

void dlgAdvSql::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can receive several show events; building the panel twice would duplicate its fields
  // and lose what was typed.
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
  // Laid out and shown: from here on the panel's clicks count.
  ready_ = true;
}

// The shared date picker goes away on Esc, Enter or a click on it.
bool dlgAdvSql::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dtPickMain) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Key_Return is the main keyboard's key and Key_Enter the keypad's, so both are tested.
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) dtPickMain->hide();
    } else if (event->type() == QEvent::MouseButtonPress) {
      dtPickMain->hide();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void dlgAdvSql::closeEvent(QCloseEvent* e) {
  mRet = 2;
  Form_Unload();
  QDialog::closeEvent(e);
}

void dlgAdvSql::Form_Load() {
  mCtrlItems = new ControlItems(this);
  connect(mCtrlItems, &ControlItems::GotFocus, this, [this](ControlItem* item) { mCtrlItems_GotFocus(item); });
  connect(mCtrlItems, &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
  mdlControl::InitDynamicControlSql(mCtrlItems, this, FrameParent, mlngGridType, 0);
  // The snapshot is taken after the panel has set its own dates and before the user can change
  // them; OK compares against it to tell untouched dates.
  for (ControlItem* item : mCtrlItems->Items()) {
    if (item && item->dtp) initialDates_.insert(item->key, item->dtp->dateTime());
  }
  // Unites the rectangles of the panel's direct children and adds a margin. With an area whose
  // right() is 495 and bottom() 275 the frame becomes 519 by 299. The picker is left out, as its
  // geometry says nothing about the fields.
  QRect area;
  for (QWidget* w : FrameParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != dtPickMain) area |= w->geometry();
  FrameParent->resize(area.right() + 24, area.bottom() + 24);
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, QString::number(mlngGridType), false); });
  // A stored value other than 1 counts as 0, so the mode is one of two values.
  mlngSelType = vb::CLng(mdlReg::GetSettingValue(SelTypeKey(), 0)) == 1 ? 1 : 0;
  chkSelType->setChecked(mlngSelType == 1);
}

void dlgAdvSql::Form_Unload() {
  // loaded_ keeps a dialog that was never shown from overwriting stored settings; unloaded_ makes
  // a second call, such as a close after OK, do nothing.
  if (unloaded_ || !loaded_) return;
  unloaded_ = true;
  ErrorTrap(objectName(), QStringLiteral("Form_Unload"), [&] {
    mdlReg::SaveFormPositionEx(this, QString::number(mlngGridType));
    mdlReg::SaveSettingValue(SelTypeKey(), mlngSelType);
  });
}

void dlgAdvSql::tbrTop_ButtonClick(const QString& key) {
  if (key == QLatin1String("OK")) {
    // No panel exists before the first show, so there is nothing to search by.
    if (!mCtrlItems) return;
    // A date pair left as the panel set it, under the period "所有", asks for no date at all:
    // records whose date is empty are found too.
    const auto untouchedDates = [this](const ControlItem& item) {
      // False means the date does count as a condition: the item is no date, has no recorded start
      // value, or was changed.
      if (!item.dtp || !initialDates_.contains(item.key) || item.dtp->dateTime() != initialDates_.value(item.key))
        return false;
      // A date item's tag is the key of its period box. An empty period text counts like "所有",
      // because that box's list is filled on first focus and may still be blank.
      const ControlItem* period = mCtrlItems->GetItem(item.Tag().toString());
      return period && period->cmbBox && (period->Text() == QStringLiteral("所有") || period->Text().isEmpty());
    };
    const mdlControl::SearchSqlResult r = mdlControl::GetSearchSql(*mCtrlItems, mAdoRs, mlngSelType, untouchedDates);
    // A field that cannot be read has been named to the user; the dialog stays for the fix.
    if (!r.ok) return;
    mstrSqlCont = r.sql;
    mRet = 1;
    // Called here because done() does not run closeEvent, which would otherwise store the
    // settings.
    Form_Unload();
    done(QDialog::Accepted);
  } else if (key == QLatin1String("Cancel")) {
    mRet = 2;
    Form_Unload();
    done(QDialog::Rejected);
  }
  // "Set" and "Design": nothing.
}

// Fills a drop-down the first time it gets the focus, with IsLoadList marking it as done, and then
// opens the date picker if the field is a date shown as text.
void dlgAdvSql::mCtrlItems_GotFocus(ControlItem* item) {
  if (!item) return;
  ResumeNext([&] {
    const QString name = item->FieldName.toLower();
    if (name == QLatin1String("groupid")) {
      // The table name is joined into the SQL text and cannot be bound as a value, hence the
      // plain-name test. If a test fails, IsLoadList stays false and the next focus tries again.
      if (!item->IsLoadList && !mstrTableGroup.isEmpty() && item->cmbBox && IsPlainSqlName(mstrTableGroup)) {
        mdlControl::LoadComboListBySql(item->cmbBox, gSys.DB.get(),
                                       QStringLiteral("Select * From ") + mstrTableGroup + QStringLiteral("  Order By OrderNo"),
                                       QStringLiteral("Name"));
        item->IsLoadList = true;
      }
    } else if (name == QLatin1String("corpcountry") || name == QLatin1String("corpprovince")) {
      qint32 parm = 0;
      mdlControl::CtrlItems_GotFocus(mCtrlItems, item, parm);
    } else if (name != QLatin1String("corpcity") && item->cmbBox && !item->IsLoadList) {
      QComboBox* cmb = item->cmbBox;
      cmb->clear();
      // A tag marks a period box, which gets date ranges; other boxes get "所有" ahead of their own
      // list.
      if (!item->Tag().toString().isEmpty()) {
        mdlSystem::FillDateRangeCombo(cmb);
      } else {
        cmb->addItem(QStringLiteral("所有"));
        mdlSystem::LoadCmbList(cmb, name, false, 0);
      }
      item->IsLoadList = true;
    }
  });
  if (item->ControlType != 0 || item->ControlTypeEx != kAdvDateAsText || !item->txtBox) return;
  // The shared date picker over a date shown as text.
  mstrDateField = item->FieldName;
  dtPickMain->setGeometry(item->txtBox->geometry());
  // The first ten characters drop a time part: "2024-03-05 14:30:00" is read as 2024-03-05. Empty
  // or unreadable text starts the picker at yesterday.
  const QDate typed = QDate::fromString(item->Text().left(10), QStringLiteral("yyyy-MM-dd"));
  QDate start = typed.isValid() ? typed : QDate::currentDate().addDays(-1);
  if (start == QDate(1901, 1, 1)) start = QDate::currentDate();
  dtPickMain->setProperty("Tag", item->Text());
  // Shown before setDate: the dateChanged handler ignores a hidden picker, so in this order a
  // start date differing from the picker's last one is written to the field at once.
  dtPickMain->show();
  dtPickMain->setDate(start);
  dtPickMain->raise();
  dtPickMain->setFocus();
}

void dlgAdvSql::mCtrlItems_Click(ControlItem* item) {
  if (!ready_ || !item || item->ControlType != 1) return;
  ErrorTrap(objectName(), QStringLiteral("mCtrlItems_Click"), [&] {
    // The tag is the common stem of the two date keys: "bill" leads to "billstart" and "billend".
    // Without a start item there is no range to set.
    const QString tag = item->Tag().toString();
    if (tag.isEmpty()) {
      mdlControl::CtrlItems_Click(mCtrlItems, item);
      return;
    }
    if (!mCtrlItems->GetItem(tag + QStringLiteral("start"))) return;
    mdlSystem::SetDateRange(mCtrlItems, item->cmbBox, tag + QStringLiteral("start"), tag + QStringLiteral("end"));
  });
}

void dlgAdvSql::SetControlText(const QString& sText, qint32) {
  // mstrDateField is empty until the picker has opened once; before that the text has no target.
  if (!mCtrlItems || mstrDateField.isEmpty()) return;
  if (ControlItem* item = mCtrlItems->GetItem(mstrDateField)) item->SetText(sText);
}

bool dlgAdvSql::IsValidData() {
  if (!mCtrlItems) return true;
  // A field the panel lacks is no error. The check stops at the first empty one, so "code" is
  // reported before "name".
  for (const char* name : {"code", "name"}) {
    ControlItem* item = mCtrlItems->GetItem(QLatin1String(name));
    if (!item || !item->Text().isEmpty()) continue;
    ControlItem* label = mCtrlItems->GetLableItem(QLatin1String(name));
    MsgBox((label ? label->Text() : QString()) + QStringLiteral("不能为空"), vbExclamation);
    return false;
  }
  return true;
}

void dlgAdvSql::DateComboSelect(const QString& sText, QDateEdit* dtpStart, QDateEdit* dtpEnd) {
  // Other period texts leave both pickers as they are. Under "所有" at 2024-05-10 the end becomes
  // 2024-05-11.
  if (sText != QStringLiteral("所有") || !dtpStart || !dtpEnd) return;
  dtpStart->setDate(QDate(1900, 1, 1));
  dtpEnd->setDateTime(QDateTime::currentDateTime().addDays(1));
}
