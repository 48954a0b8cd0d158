/*
 * Builds and tracks the controls of a field panel: AddCtrl creates a control of the requested
 * type, places it in the panel's frame and wraps it in a ControlItem kept in items_, or in labels_
 * for captions. SetForm has to come first, because new controls are named and parented against
 * that form and frame. Multi-line boxes and grids are drawn slot by slot from the host's own
 * control arrays, and the panel makes further ones when a slot has none. Other methods find items
 * by key or field code, apply a state across the list, or release items with or without their
 * control. Items report user events through the Notify_ methods, which re-emit them as panel
 * signals.
 */
#include "fields/ControlItems.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>

#include "common/Twips.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Slots prepared at construction and the most boxes SetRemarkTextBox asks the host for. It is no
// limit on fields: takeRemarkBox grows the list when slot 11 or later is needed.
constexpr int kPanelRemarkSlots = 11;
// Also the bound up to which AddGrid still asks the host for a grid; from slot 3 on the panel
// makes its own.
constexpr int kPanelGridSlots = 3;

// The host's control of a control array (name, index): through the host interface, else the
// child of that name whose "Index" property holds the index.
template <class T>
T* PanelFindHostArrayControl(QWidget* host, const QString& name, int index) {
  // AddGrid can get here before SetForm has supplied a form; the null result lets it raise its own
  // error instead of crashing.
  if (!host) return nullptr;
  for (T* w : host->findChildren<T*>(name)) {
    const QVariant v = w->property("Index");
    // Boxes and grids made by the panel carry the same name and an Index too, so without the
    // FieldPanelMade test one of them would be taken for the host's own control.
    if (v.isValid() && v.toInt() == index && !w->property("FieldPanelMade").toBool()) return w;
  }
  return nullptr;
}

// A host that implements the interface is asked only through it: if its accessor raises or has no
// such box, the result is null and the child search is not tried.
QTextEdit* PanelHostRemarkBox(QWidget* host, int index) {
  if (auto* h = dynamic_cast<IFieldPanelHost*>(host)) {
    QTextEdit* box = nullptr;
    ResumeNext([&] { box = h->txtRemark(index); });
    return box;
  }
  return PanelFindHostArrayControl<QTextEdit>(host, QStringLiteral("txtRemark"), index);
}

FlexGrid* PanelHostGrid(QWidget* host, int index) {
  if (auto* h = dynamic_cast<IFieldPanelHost*>(host)) {
    FlexGrid* grid = nullptr;
    ResumeNext([&] { grid = h->GridMain(index); });
    return grid;
  }
  return PanelFindHostArrayControl<FlexGrid>(host, QStringLiteral("GridMain"), index);
}

// Takes a control off the host: it loses its name at once (so the name can be used again)
// and is deleted once the event that led here has been handled.
void PanelDisposeControl(QWidget* w) {
  if (!w) return;
  // The deletion is deferred, so without hiding it first the control would stay on screen until
  // the event loop gets to it.
  w->hide();
  w->setObjectName(QString());
  w->deleteLater();
}

}  // namespace

ControlItems::ControlItems(QObject* parent) : QObject(parent) {
  remarks_.resize(kPanelRemarkSlots);
  grids_.resize(kPanelGridSlots);
}

// The controls stay on the host; only the items are detached, so later events of those controls no
// longer reach this panel.
ControlItems::~ControlItems() {
  for (ControlItem* it : items_) releaseItem(it, false);
  for (ControlItem* it : labels_) releaseItem(it, false);
  items_.clear();
  labels_.clear();
}

void ControlItems::SetForm(QWidget* frm, QWidget* FrameP) {
  mForm = frm;
  frame_ = FrameP;
}

// Creates a date picker that gets no ControlItem, so Clear, EnalbleAll and the other loops over
// items_ never touch it. A second call while the first picker still exists raises the name-in-use
// error.
QWidget* ControlItems::AddDTPickerMain() {
  QWidget* const keepFrame = frame_;
  frame_ = nullptr;  // it stays on the host window itself
  DTPicker* dtp = nullptr;
  try {
    dtp = AddDTP(QStringLiteral("dtPickMainEx"), QString(), 0, 0, 2000, 300, 0);
  } catch (...) {
    // AddDTP raises when the name is taken or no form is set; without this restore, later fields
    // would lose their frame.
    frame_ = keepFrame;
    throw;
  }
  frame_ = keepFrame;
  dtpMain_ = dtp;
  return dtp;
}

// Collects the host's boxes into the slots and hides them until a field claims one through
// takeRemarkBox. Call it before adding multi-line fields: a slot still empty when its turn comes
// is filled with a box of the panel's own.
void ControlItems::SetRemarkTextBox(QWidget* frmP, qint32 lCount) {
  for (int i = 0; i < lCount; ++i) {
    if (i >= kPanelRemarkSlots) break;
    QTextEdit* box = PanelHostRemarkBox(frmP, i);
    // A gap in the host's array leaves that slot as it was and does not shift the later ones, so
    // slot number and host index stay equal.
    if (!box) continue;
    remarks_[size_t(i)] = box;
    box->hide();
  }
}

void ControlItems::SetGrid(QWidget* frmP, qint32 lCount) {
  for (int i = 0; i < lCount; ++i) {
    if (i >= kPanelGridSlots) break;
    FlexGrid* grid = PanelHostGrid(frmP, i);
    if (!grid) continue;
    grids_[size_t(i)] = grid;
    grid->hide();
  }
}

// Raises only for an index outside the list; a valid slot that holds no box returns null, so
// callers must test the result.
QTextEdit* ControlItems::txtRemark(qint32 lIndex) const {
  if (lIndex < 0 || lIndex >= qint32(remarks_.size()))
    RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("下标越界"));
  return remarks_[size_t(lIndex)];
}

FlexGrid* ControlItems::Grid(qint32 lIndex) const {
  if (lIndex < 0 || lIndex >= qint32(grids_.size())) RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("下标越界"));
  return grids_[size_t(lIndex)];
}

// ---- collections -------------------------------------------------------------------------
namespace {
// Keys compare without regard to case, a character folded to one character: keys of different
// lengths never match, which a panel of dozens of fields asks for each field it adds.
bool SameKey(const QString& a, const QString& b) {
  // The length test comes first because it is cheap and rejects most unequal keys before the
  // case-insensitive comparison runs.
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

// Returns a position counted from 0, or -1. The public index methods count from 1, which is why
// the key overloads pass i + 1.
int ControlItems::indexOfKey(const QString& key) const {
  for (int i = 0; i < items_.size(); ++i)
    if (SameKey(items_[i]->key, key)) return i;
  return -1;
}

// Wraps ctrl in an item and appends it. The key comes out of Init, which takes it from the
// control, so the control must already have its name (or tag, for a remark box) when it gets here.
ControlItem* ControlItems::Add(QWidget* ctrl, const QString& sKey, const QString& sFieldName,
                               const QString& sCaption, qint32 lNotNull, qint32 IsMul,
                               qint32 lDateType, qint32 lCmbStyle, qint32 lControlTypeEx) {
  auto* item = new ControlItem;
  // Init depends on this flag, so it has to be set before the call, unlike the fields assigned
  // after it.
  item->IsMul = IsMul;
  item->Init(ctrl, this);
  item->FieldName = sFieldName;
  item->NotNull = lNotNull;
  item->DateType = lDateType;
  item->Caption = sCaption;
  item->CmbStyle = lCmbStyle;
  item->ControlTypeEx = lControlTypeEx;
  // Lets the picker name the field when it refuses a typed date.
  if (item->dtp) item->dtp->SetFieldCaption(sCaption);
  // The duplicate test needs the key Init has just set, so the item is already hooked to the
  // control by now. It is released again before the error is raised, and the control itself stays
  // on the host.
  if (indexOfKey(item->key) >= 0) {
    const QString k = item->key;
    releaseItem(item, false);
    RaiseError(VbErr::KeyInUse, QStringLiteral("此键已经与该集合中一个元素相关联：") + k);
  }
  items_.append(item);
  return item;
}

// Registers a caption. Labels have their own list and their own duplicate check, so a label may
// share its field code with an input, and GetItem never returns the label.
ControlItem* ControlItems::AddEx(QWidget* ctrl, const QString& sKey, const QString& sFieldName) {
  auto* item = new ControlItem;
  item->Init(ctrl, this);
  item->FieldName = sFieldName;
  for (ControlItem* l : labels_) {
    if (SameKey(l->key, item->key)) {
      const QString k = item->key;
      releaseItem(item, false);
      RaiseError(VbErr::KeyInUse, QStringLiteral("此键已经与该集合中一个元素相关联：") + k);
    }
  }
  labels_.append(item);
  return item;
}

// Detaches the item from its control (taking the control off the host when asked, but never a
// host's own remark box or grid, which stays where it is). A host may clear the panel from inside
// a field's own event, so the item goes later.
void ControlItems::releaseItem(ControlItem* item, bool removeControl) {
  if (!item) return;
  QWidget* ctl = item->mCtrl;
  // The slot lists tell who owns a box or grid. ctl is known to be non-null here, so an emptied
  // slot cannot match it by accident.
  if (removeControl && ctl) {
    bool hostOwned = false;
    for (const auto& r : remarks_)
      if (r == ctl) hostOwned = !r->property("FieldPanelMade").toBool();
    for (const auto& g : grids_)
      if (g == ctl) hostOwned = !g->property("FieldPanelMade").toBool();
    // Disposal only schedules the deletion, so ctl and the item's typed references remain valid
    // for the detaching below.
    if (!hostOwned) PanelDisposeControl(ctl);
  }
  // From here the item raises no more events; it is deleted once the current event is done.
  item->parent_ = nullptr;
  // Cuts the connections going out from the item; those coming in from the control are cut one by
  // one further down, since each has a different sender.
  item->disconnect();
  item->deleteLater();
  // Qt drops an event filter when the filter object dies, but the item lives on until its deferred
  // deletion, so it has to be taken off by hand.
  if (ctl) ctl->removeEventFilter(item);
  // The edit line inside a combo box is a widget of its own that receives the keys, so it carries
  // a separate filter.
  if (item->cmbBox && item->cmbBox->lineEdit()) item->cmbBox->lineEdit()->removeEventFilter(item);
  if (item->cmbTree && item->cmbTree->lineEdit())
    item->cmbTree->lineEdit()->removeEventFilter(item);
  if (item->txtBox) item->txtBox->disconnect(item);
  if (item->cmbBox) {
    item->cmbBox->disconnect(item);
    // The model is a separate sender: disconnecting the combo box alone would leave the item
    // listening to row changes in the list.
    item->cmbBox->model()->disconnect(item);
  }
  if (item->cmbTree) {
    item->cmbTree->disconnect(item);
    item->cmbTree->model()->disconnect(item);
  }
  if (item->dtp) {
    item->dtp->disconnect(item);
    if (auto* edit = item->dtp->findChild<QLineEdit*>()) edit->removeEventFilter(item);
  }
  if (item->chkBox) item->chkBox->disconnect(item);
  if (item->cmdButton) item->cmdButton->disconnect(item);
  if (item->updDown) item->updDown->disconnect(item);
}

// Each release is trapped separately, so one control that fails does not keep the others from
// being removed. For example, after three multi-line fields and a Clear, the next one takes slot
// 3.
void ControlItems::Clear() {
  for (ControlItem* it : items_) ResumeNext([&] { releaseItem(it, true); });
  for (ControlItem* it : labels_) ResumeNext([&] { releaseItem(it, true); });
  items_.clear();
  labels_.clear();
  // The host's remark boxes and grids are the host's own: they stay where the layout put them,
  // and the counts go on, so a further multi-line field takes the next box. Boxes and grids
  // the panel made itself were field controls and went with their items.
}

// Removes the item and also its control, except a remark box or grid of the host. Remove does the
// same to the item but leaves the control standing.
void ControlItems::RemoveCtrl(qint32 index1) {
  if (index1 < 1 || index1 > items_.size()) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("无效的过程调用或参数"));
  // Taken out of the list before the release, so the list never holds a detached item.
  ControlItem* it = items_.takeAt(index1 - 1);
  releaseItem(it, true);
}

void ControlItems::RemoveCtrl(const QString& key) {
  const int i = indexOfKey(key);
  if (i < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("无效的过程调用或参数"));
  RemoveCtrl(i + 1);
}

// Counts from 1 and answers null for an index outside the list, where Remove and RemoveCtrl raise
// an error.
ControlItem* ControlItems::Item(qint32 index1) const {
  if (index1 < 1 || index1 > items_.size()) return nullptr;
  return items_[index1 - 1];
}

ControlItem* ControlItems::Item(const QString& key) const {
  const int i = indexOfKey(key);
  return i < 0 ? nullptr : items_[i];
}

bool ControlItems::IsExist(const QString& sKey) const {
  for (ControlItem* it : items_)
    if (it->key == sKey) return true;
  return false;
}

// The control stays visible and usable on the host, but its events no longer reach the panel.
void ControlItems::Remove(qint32 index1) {
  if (index1 < 1 || index1 > items_.size()) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("无效的过程调用或参数"));
  releaseItem(items_.takeAt(index1 - 1), false);
}

void ControlItems::Remove(const QString& key) {
  const int i = indexOfKey(key);
  if (i < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("无效的过程调用或参数"));
  Remove(i + 1);
}

// enabled_ records the last panel-wide setting; EnalbleByField changes single fields without
// touching it.
void ControlItems::EnalbleAll(bool bEnable) {
  for (ControlItem* it : items_) it->SetEnabled(bEnable);
  enabled_ = bEnable;
}

void ControlItems::EnalbleByField(const QString& strFieldList, bool bEnable) {
  if (strFieldList.isEmpty()) return;
  // The lists end with "|": the piece after the last one is not a field code.
  QStringList codes = strFieldList.split(QLatin1Char('|'));
  // "01|02|" splits into "01", "02" and an empty piece, which would match an item without a field
  // code. The closing "|" is required: in "01|02" the code 02 itself would be dropped.
  codes.removeLast();
  for (const QString& code : codes)
    if (ControlItem* it = GetItem(code)) it->SetEnabled(bEnable);
}

// Text and combo boxes are locked but stay enabled, so they can still take the focus. The types
// without a lock are disabled instead, which means unlocking enables them even if they had been
// disabled for another reason.
void ControlItems::LockAll(bool Block) {
  for (ControlItem* it : items_) {
    switch (it->ControlType) {
      case CtrlTextBox:
        if (it->txtBox) SetControlLocked(it->txtBox, Block);
        break;
      case CtrlComboBox:
        if (it->cmbBox) SetControlLocked(it->cmbBox, Block);
        break;
      case CtrlDTPicker:
      case CtrlCheckBox:
      case CtrlCommandButton:
        if (it->mCtrl) it->mCtrl->setEnabled(!Block);
        break;
      default: break;
    }
  }
}

// The first match in order of adding wins, so when several items share a field code, as an input
// and its button do, the one added first is found.
ControlItem* ControlItems::GetItem(const QString& sFieldName) const {
  for (ControlItem* it : items_)
    if (it->FieldName.compare(sFieldName, Qt::CaseInsensitive) == 0) return it;
  return nullptr;
}

ControlItem* ControlItems::GetLableItem(const QString& sFieldName) const {
  for (ControlItem* it : labels_)
    if (it->FieldName.compare(sFieldName, Qt::CaseInsensitive) == 0) return it;
  return nullptr;
}

// Answers for these four types only; a grid, button or picture yields null even though its item
// exists.
QWidget* ControlItems::GetItemCtrl(const QString& sFieldName) const {
  ControlItem* it = GetItem(sFieldName);
  if (!it) return nullptr;
  switch (it->ControlType) {
    case CtrlTextBox: return it->txtBox;
    case CtrlComboBox: return it->cmbBox;
    case CtrlDTPicker: return it->dtp;
    case CtrlCheckBox: return it->chkBox;
    default: return nullptr;
  }
}

// Date pickers and check boxes keep their values, while a date field shown as a text box is
// emptied with the other text boxes.
void ControlItems::ClearText() {
  for (ControlItem* it : items_)
    if (it->ControlType == CtrlTextBox || it->ControlType == CtrlComboBox)
      ResumeNext([&] { it->SetText(QString()); });
}

void ControlItems::ClearCombox() {
  for (ControlItem* it : items_)
    if (it->ControlType == CtrlComboBox) ResumeNext([&] { it->SetText(QString()); });
}

// Moves the existing items only. frame_ is unchanged, so fields added afterwards still go into the
// frame given to SetForm.
void ControlItems::SetContainer(QWidget* FrameP) {
  for (ControlItem* it : items_) it->SetContainer(FrameP);
}

// Fields and labels get the same step, which keeps each caption beside its input.
void ControlItems::MoveStep(qint32 lStep) {
  for (ControlItem* it : items_) it->MoveStep(lStep);
  for (ControlItem* it : labels_) it->MoveStep(lStep);
}

// ---- control creation --------------------------------------------------------------------
ControlItems::NameScope::NameScope(ControlItems& items) : items_(items) { ++items_.nameScopes_; }

ControlItems::NameScope::~NameScope() {
  // Scopes may be nested; the cached names are dropped when the outermost one ends, since widgets
  // may come and go unnoticed after that.
  if (--items_.nameScopes_ == 0) items_.names_.reset();
}

// Raises unless the name is free on the form and in the frame. Call it right before creating the
// control.
void ControlItems::checkNewName(const QString& name) const {
  if (!mForm) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
  // Qt takes any number of widgets of one name; the windows address controls by name, so a
  // host keeps its names unique, as the control set of a form did (names ignore case).
  const auto same = [&](const QWidget* w) {
    return w->objectName().compare(name, Qt::CaseInsensitive) == 0;
  };
  bool taken = false;
  // Inside a NameScope the names are gathered once and then looked up, instead of walking the
  // widget tree for each new field. The set learns only of names passed through here: a widget
  // named elsewhere during the scope is not seen, and a name given up meanwhile still counts as
  // taken until the set is rebuilt.
  if (nameScopes_ > 0) {
    // Another frame may lie outside the form and bring names of its own, so changing the frame
    // forces a rebuild.
    if (!names_ || namesFrame_ != frame_) {
      QSet<QString> names;
      const auto add = [&](const QWidget* root) {
        names.insert(root->objectName().toLower());
        for (const QWidget* w : root->findChildren<QWidget*>()) names.insert(w->objectName().toLower());
      };
      add(mForm);
      // A frame inside the form has already been covered by the form's children.
      if (frame_ && !mForm->isAncestorOf(frame_)) add(frame_);
      names_ = std::move(names);
      namesFrame_ = frame_;
    }
    const QString key = name.toLower();
    taken = names_->contains(key);
    // The caller names its new control so right after this check.
    if (!taken) names_->insert(key);
  } else {
    taken = same(mForm);
    const auto scan = [&](const QWidget* root) {
      for (const QWidget* w : root->findChildren<QWidget*>())
        if (same(w)) {
          taken = true;
          return;
        }
    };
    if (!taken) scan(mForm);
    if (!taken && frame_ && !mForm->isAncestorOf(frame_)) scan(frame_);
  }
  if (taken) RaiseError(VbErr::ControlNameInUse, QStringLiteral("已经存在名为“%1”的控件。").arg(name));
}

namespace {
template <class T>
T* PanelNewHostControl(QWidget* host, const QString& name) {
  auto* w = new T(host);
  w->setObjectName(name);
  return w;
}

// Combo boxes and check boxes keep their own height.
int PanelOwnHeightTwips(QWidget* w) { return twips::FromPixels(w->sizeHint().height()); }
}  // namespace

// A field AddCtrl puts into the frame is made there, not made and shown on the form and then
// moved and shown again: a record page makes dozens of them.
QWidget* ControlItems::newControlParent() const { return placingInFrame_ ? frameOrForm() : mForm.data(); }

QLabel* ControlItems::AddLable(const QString& sCode, const QString& sCaption, qint32 l, qint32 t,
                               qint32 w, qint32 h) {
  // The frame's name is part of the control name, so the same code can be used in two frames: code
  // "01" in a frame called "fra" gives "lblfra01".
  const QString name = QStringLiteral("lbl") + (frame_ ? frame_->objectName() : QString()) + sCode;
  checkNewName(name);
  auto* lbl = PanelNewHostControl<QLabel>(frameOrForm(), name);
  // By default a QLabel guesses the format, and a caption containing tags would be rendered as
  // rich text.
  lbl->setTextFormat(Qt::PlainText);
  lbl->setText(sCaption);
  lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTwipsGeometry(lbl, l, t, w, h);
  lbl->show();
  return lbl;
}

PictureBox* ControlItems::AddPictureBox(const QString& sCode, const QString& sCaption, qint32 l,
                                        qint32 t, qint32 w, qint32 h) {
  const QString name = QStringLiteral("pic") + (frame_ ? frame_->objectName() : QString()) + sCode;
  checkNewName(name);
  auto* pic = PanelNewHostControl<PictureBox>(frameOrForm(), name);
  pic->setFrameShape(QFrame::StyledPanel);
  SetTwipsGeometry(pic, l, t, w, h);
  pic->show();
  return pic;
}

ImageCombo* ControlItems::AddImageCombo(const QString& sName, const QString& sCaption, qint32 l,
                                        qint32 t, qint32 w, qint32 h) {
  const QString name = QStringLiteral("cmb") + (frame_ ? frame_->objectName() : QString()) + sName;
  checkNewName(name);
  auto* cmb = PanelNewHostControl<ImageCombo>(frameOrForm(), name);
  SetTwipsGeometry(cmb, l, t, w, h);
  cmb->setEditText(QString());
  cmb->show();
  return cmb;
}

// Hands out the slots in order, one for each multi-line field. The count rises only at the end, so
// a call that raises leaves the slot for the next field.
QTextEdit* ControlItems::takeRemarkBox(const QString& tag, qint32 l, qint32 t, qint32 w, qint32 h) {
  const size_t slot = size_t(remarkCount_);
  if (slot >= remarks_.size()) remarks_.resize(slot + 1);
  QTextEdit* box = remarks_[slot];
  if (!box) {
    // More multi-line fields than the host handed over boxes: the field gets a box of the
    // panel's own instead of being left out (and with it its column, when saved).
    if (!mForm) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    box = new QTextEdit(frameOrForm());
    box->setObjectName(QStringLiteral("txtRemark"));
    // These boxes share one object name and skip checkNewName; the index tells them apart, as in
    // the host's own array.
    box->setProperty("Index", int(slot));
    box->setProperty("FieldPanelMade", true);
    box->setAcceptRichText(false);
    remarks_[slot] = box;
  }
  SetTwipsGeometry(box, l, t, w, h);
  box->show();
  // A remark box gets its item key from this tag, so it must be set before Add runs Init on the
  // box.
  SetControlTag(box, tag);
  ++remarkCount_;
  return box;
}

QWidget* ControlItems::AddTextBox(const QString& sName, const QString& sCaption, qint32 l,
                                  qint32 t, qint32 w, qint32 h, qint32 IsMul) {
  if (IsMul != 0) return takeRemarkBox(sName, l, t, w, h);
  checkNewName(sName);
  auto* txt = PanelNewHostControl<QLineEdit>(newControlParent(), sName);
  SetTwipsGeometry(txt, l, t, w, h);
  txt->show();
  return txt;
}

FlexGrid* ControlItems::AddGrid(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                                qint32 w, qint32 h) {
  // The first grid field fetches and hides host grids 0 and 1, so an unused second one does not
  // show. Grid 2 is looked up only when a third field asks for it.
  if (gridCount_ == 0) SetGrid(mForm, 2);
  // Each grid field has a host grid of its own (the first field slot 0, the next slot 1 ...);
  // a field beyond the host's grids gets a grid of the panel's own.
  const size_t slot = size_t(gridCount_);
  if (slot >= grids_.size()) grids_.resize(slot + 1);
  if (!grids_[slot]) {
    FlexGrid* host = slot < size_t(kPanelGridSlots) ? PanelHostGrid(mForm, int(slot)) : nullptr;
    if (host) {
      grids_[slot] = host;
    } else {
      if (!mForm) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
      auto* grid = new FlexGrid(frameOrForm());
      grid->setObjectName(QStringLiteral("GridMain"));
      grid->setProperty("Index", int(slot));
      grid->setProperty("FieldPanelMade", true);
      grids_[slot] = grid;
    }
  }
  FlexGrid* grid = grids_[slot];
  SetTwipsGeometry(grid, l, t, w, h);
  grid->show();
  ++gridCount_;
  return grid;
}

QPushButton* ControlItems::AddCommandButton(const QString& sName, const QString& sCaption,
                                            qint32 l, qint32 t, qint32 w, qint32 h) {
  const QString name = QStringLiteral("cmd") + sName;
  checkNewName(name);
  auto* cmd = PanelNewHostControl<QPushButton>(newControlParent(), name);
  cmd->setText(sCaption);
  // In a dialog, Qt makes push buttons auto-default, and Enter pressed in a field could then click
  // this one.
  cmd->setAutoDefault(false);
  SetTwipsGeometry(cmd, l, t, w, h);
  cmd->show();
  return cmd;
}

UpDownBox* ControlItems::AddUpDown(const QString& sName, const QString& sCaption, qint32 l,
                                   qint32 t, qint32 w, qint32 h) {
  const QString name = QStringLiteral("upd") + sName;
  checkNewName(name);
  auto* upd = PanelNewHostControl<UpDownBox>(newControlParent(), name);
  upd->setMaximum(10000);
  SetTwipsGeometry(upd, l, t, w, h);
  upd->show();
  return upd;
}

FieldComboBox* ControlItems::AddComboBox(const QString& sName, const QString& sCaption, qint32 l,
                                         qint32 t, qint32 w, qint32 h, qint32 lCmbStyle) {
  checkNewName(sName);
  // Always an editable drop-down: pick-only lists come from the item's CmbStyle.
  auto* cmb = PanelNewHostControl<FieldComboBox>(newControlParent(), sName);
  // The height passed in is ignored in favour of the control's size hint; the check box below does
  // the same.
  SetTwipsGeometry(cmb, l, t, w, PanelOwnHeightTwips(cmb));
  cmb->show();
  return cmb;
}

FieldCheckBox* ControlItems::AddCheckBox(const QString& sName, const QString& sCaption, qint32 l,
                                         qint32 t, qint32 w, qint32 h) {
  checkNewName(sName);
  auto* chk = PanelNewHostControl<FieldCheckBox>(newControlParent(), sName);
  chk->setText(sCaption);
  SetTwipsGeometry(chk, l, t, w, PanelOwnHeightTwips(chk));
  chk->show();
  return chk;
}

DTPicker* ControlItems::AddDTP(const QString& sName, const QString& sCaption, qint32 l, qint32 t,
                               qint32 w, qint32 h, qint32 lDateFormat) {
  checkNewName(sName);
  auto* dtp = PanelNewHostControl<DTPicker>(newControlParent(), sName);
  // Only format 1 starts at the current date and time; any other code leaves the picker as its
  // constructor set it up.
  if (lDateFormat == 1) {
    dtp->SetFormatCode(1);
    dtp->setDateTime(QDateTime::currentDateTime());
  }
  SetTwipsGeometry(dtp, l, t, w, h);
  dtp->show();
  return dtp;
}

// Works in two trapped stages, first the control and then its item. If the first fails, the user
// gets a message, the error is logged and null is returned; if only the second fails, the control
// is still returned. An unknown type gives null without a message.
QWidget* ControlItems::AddCtrl(qint32 iCtrlType, const QString& sCode, const QString& sCaption,
                               qint32 lLeft, qint32 lTop, qint32 lWidth, qint32 lHeight,
                               qint32 IsMul, qint32 lDataType, qint32 lNotNull,
                               qint32 lCmbStyle) {
  const QString F = frame_ ? frame_->objectName() : QString();
  const QString N = F + sCode;
  QString caption = sCaption;
  QWidget* ctl = nullptr;

  const auto report = [&](const CaughtError& err) {
    MsgBox(QStringLiteral("设计产生了错误，请仔细检查错误，是否有重复字段设计") + err.description,
           vbExclamation);
    LogTrappedError(QStringLiteral("ControlItems"), QStringLiteral("AddCtrl"), sCode, err.number,
                    err.description);
  };

  CaughtError err;
  const bool made = TryRun(
      [&] {
        // Makes the Add methods parent new controls to the frame for this call only; the rollback
        // also runs when one of them raises.
        const QScopedValueRollback inFrame(placingInFrame_, true);
        switch (iCtrlType) {
          case CtrlTextBox:
            ctl = IsMul != 0 ? takeRemarkBox(sCode, lLeft, lTop, lWidth, lHeight)
                             : AddTextBox(N, caption, lLeft, lTop, lWidth, lHeight, 0);
            break;
          case CtrlComboBox:
            ctl = AddComboBox(N, caption, lLeft, lTop, lWidth, lHeight, lCmbStyle);
            break;
          case CtrlDTPicker:
            // Only a date field with lNotNull 1 gets a real picker. With 0 it becomes a text box,
            // which can be left blank, and its item is later marked kCtrlExDateAsText.
            ctl = lNotNull == 1 ? static_cast<QWidget*>(
                                      AddDTP(N, caption, lLeft, lTop, lWidth, lHeight, lDataType))
                                : AddTextBox(N, caption, lLeft, lTop, lWidth, lHeight, 0);
            break;
          case CtrlCheckBox: ctl = AddCheckBox(N, caption, lLeft, lTop, lWidth, lHeight); break;
          case CtrlCommandButton:
            ctl = AddCommandButton(N, caption, lLeft, lTop, lWidth, lHeight);
            break;
          case CtrlPictureBox: ctl = AddPictureBox(sCode, caption, lLeft, lTop, lWidth, lHeight); break;
          case CtrlUpDown: ctl = AddUpDown(N, caption, lLeft, lTop, lWidth, lHeight); break;
          case CtrlGrid: ctl = AddGrid(N, caption, lLeft, lTop, lWidth, lHeight); break;
          case CtrlImageCombo: ctl = AddImageCombo(N, caption, lLeft, lTop, lWidth, lHeight); break;
          case CtrlLabel:
            // Line feeds and carriage returns are removed without a space in their place, so a
            // caption of "a", CR LF, "b" becomes "ab".
            caption.remove(QChar(10));
            caption.remove(QChar(13));
            ctl = AddLable(sCode, caption, lLeft, lTop, lWidth, lHeight);
            break;
          default: break;
        }
      },
      &err);
  if (!made) {
    report(err);
    return nullptr;
  }
  if (!ctl) return nullptr;

  // Matters for a host's remark box or grid, which starts out under a different parent. Qt moves a
  // widget to the origin and hides it when its parent changes, so the twips are read first, then
  // applied again, and the control is shown once more.
  if (frame_ && ctl->parentWidget() != frame_) {
    const QRect tw = TwipsGeometry(ctl);
    ctl->setParent(frame_);
    SetTwipsGeometry(ctl, tw.x(), tw.y(), tw.width(), tw.height());
    ctl->show();
  }
  if (frame_) ctl->raise();

  CaughtError addErr;
  const bool added = TryRun(
      [&] {
        if (iCtrlType == CtrlLabel) {
          AddEx(ctl, N, sCode);
        } else {
          const qint32 typeEx = (iCtrlType == CtrlDTPicker && lNotNull == 0) ? kCtrlExDateAsText : 0;
          Add(ctl, N, sCode, caption, lNotNull, IsMul, lDataType, lCmbStyle, typeEx);
        }
      },
      &addErr);
  if (!added) report(addErr);  // the control stays, without an item
  return ctl;
}

// ---- notifiers ---------------------------------------------------------------------------
void ControlItems::Notify_Change(ControlItem* item) { emit Change(item); }
// The arguments go by reference, so slots must be connected directly: they have then run, and left
// their answer in args, by the time emit returns.
void ControlItems::Notify_Validate(ControlItem* item, FieldCancelArgs& args) {
  emit Validate(item, args);
}

// A button captioned "X" first empties the field that shares its field code, and then Click is
// emitted as for other controls. If the emptying fails, the error is logged and Click is not
// emitted.
void ControlItems::Notify_Click(ControlItem* item) {
  if (!item) return;
  CaughtError err;
  const bool ok = TryRun(
      [&] {
        if (item->ControlType == CtrlCommandButton && item->cmdButton &&
            item->cmdButton->text() == QLatin1String("X")) {
          ControlItem* field = GetItem(item->FieldName);
          // GetItem returns the first item with the code, so the field must have been added before
          // its button; otherwise the button finds itself and nothing is cleared.
          if (field && field != item) {
            if (field->ControlType == CtrlTextBox) field->SetText(QString());
            else if (field->ControlType == CtrlDTPicker) field->SetValue(QStringLiteral("1901-01-01"));
          }
        }
      },
      &err);
  if (!ok) {
    LogTrappedError(QStringLiteral("ControlItems"), QStringLiteral("Notify_Click"), item->FieldName,
                    err.number, err.description);
    return;
  }
  emit Click(item);
}

void ControlItems::Notify_GotFocus(ControlItem* item) { emit GotFocus(item); }
void ControlItems::Notify_LostFocus(ControlItem* item) { emit LostFocus(item); }
void ControlItems::Notify_KeyDown(ControlItem* item, FieldKeyArgs& args) { emit KeyDown(item, args); }
void ControlItems::Notify_KeyUp(ControlItem* item, FieldKeyArgs& args) { emit KeyUp(item, args); }
void ControlItems::Notify_KeyPress(ControlItem* item, FieldKeyPressArgs& args) {
  emit KeyPress(item, args);
}
void ControlItems::Notify_UpClick(ControlItem* item) { emit UpClick(item); }
void ControlItems::Notify_DownClick(ControlItem* item) { emit DownClick(item); }
void ControlItems::Notify_CellButtonClick(ControlItem* item, FieldCellArgs& args) {
  emit CellButtonClick(item, args);
}
