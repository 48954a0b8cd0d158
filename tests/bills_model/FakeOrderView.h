/*
 * Stands in for the order window by storing what it is told and handing it back. Calls through
 * IOrderView put texts, labels, check boxes, button states and menu items into maps and lists, and
 * the matching getters read the same storage, so a test can preset a value or inspect one
 * afterwards. Requests with no state to keep, such as closing or refreshing, only raise public
 * counters or record their arguments. The header panel does not exist until NewCtrlItems has run;
 * before that CtrlItems returns null.
 */
#pragma once
// The bill window as the model sees it, without a window: real grids and a real header field
// panel that are never shown, plain state for the boxes, labels, check boxes, toolbar buttons
// and the "Oper" menu, and a count of what the window was asked to do.
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "bills/IOrderView.h"
#include "fields/ControlItems.h"
#include "platform/ui/FlexGrid.h"

class FakeOrderView : public QWidget, public IFieldPanelHost, public mdlJxc::IOrderView {
 public:
  FakeOrderView() {
    setObjectName(QStringLiteral("dlgOrder"));
    frameLine_ = new QWidget(this);
    for (auto& box : remarks_) box = new QTextEdit(this);
    // SetButton changes only keys already present, so the toolbar's buttons have to be seeded
    // here. A button missing from this list would ignore every state set on it and read back as
    // false, false.
    for (const char* key : {"Add", "Edit", "Delete", "Save", "SaveAdd", "OK", "Audit", "Oper", "Auth", "First",
                            "Pre", "Next", "Last"})
      top_[QString::fromLatin1(key)] = {};
    rel_[QStringLiteral("Auth")] = {};
  }

  // IFieldPanelHost: the three remark boxes the panel takes over.
  QTextEdit* txtRemark(int index) override { return index >= 0 && index < 3 ? remarks_[size_t(index)] : nullptr; }
  FlexGrid* GridMain(int) override { return nullptr; }

  FlexGrid* grdPage() override { return &page_; }
  FlexGrid* grdSum() override { return &sum_; }
  FlexGrid* grdDetail() override { return &detail_; }
  FlexGrid* grdLeft() override { return &left_; }

  ControlItems* CtrlItems() override { return items_.get(); }
  ControlItems* NewCtrlItems() override {
    if (items_) items_->Clear();
    items_.reset();
    // The old panel's shared date picker goes with it, so that the new one can take its name.
    for (QWidget* w : findChildren<QWidget*>(QStringLiteral("dtPickMainEx"))) {
      // deleteLater leaves the old picker alive as a child until the event loop handles the
      // deletion. Clearing its name at once keeps a lookup by name from finding it beside the new
      // one.
      w->setObjectName(QString());
      w->deleteLater();
    }
    items_ = std::make_unique<ControlItems>();
    // The form and frame are handed over before the picker and the remark boxes are added, because
    // the new ControlItems starts without knowing either.
    items_->SetForm(this, frameLine_);
    items_->AddDTPickerMain();
    items_->SetRemarkTextBox(this, 3);
    return items_.get();
  }
  void SetFrameLineEnabled(bool enabled) override { frameLine_->setEnabled(enabled); }

  QString Text(mdlJxc::OrderText box) const override {
    auto it = texts_.find(box);
    return it == texts_.end() ? QString() : it->second;
  }
  void SetText(mdlJxc::OrderText box, const QString& text) override { texts_[box] = text; }
  QString DateValue() const override { return date_; }
  void SetDateValue(const QString& value) override { date_ = value; }

  mdlJxc::OrderLabelState Label(mdlJxc::OrderLabel label) const override {
    auto it = labels_.find(label);
    return it == labels_.end() ? mdlJxc::OrderLabelState{} : it->second;
  }
  void SetLabel(mdlJxc::OrderLabel label, const mdlJxc::OrderLabelState& state) override { labels_[label] = state; }

  bool Checked(mdlJxc::OrderCheck box) const override {
    auto it = checks_.find(box);
    return it != checks_.end() && it->second;
  }
  void SetChecked(mdlJxc::OrderCheck box, bool checked) override { checks_[box] = checked; }

  mdlJxc::OrderButtonState Button(mdlJxc::OrderToolbar bar, const QString& key) const override {
    const auto& buttons = bar == mdlJxc::OrderToolbar::Top ? top_ : rel_;
    auto it = buttons.find(key);
    // An unknown key reads as a button with both flags false instead of failing, so a mistyped key
    // in a test looks like a switched-off button.
    return it == buttons.end() ? mdlJxc::OrderButtonState{false, false, {}} : it->second;
  }
  void SetButton(mdlJxc::OrderToolbar bar, const QString& key, const mdlJxc::OrderButtonState& state) override {
    auto& buttons = bar == mdlJxc::OrderToolbar::Top ? top_ : rel_;
    auto it = buttons.find(key);
    // A key the toolbar lacks is dropped without being added. Setting "Save" on the rel_ bar,
    // which holds only "Auth", changes nothing.
    if (it != buttons.end()) it->second = state;
  }

  void ClearOperMenu() override { menu_.clear(); }
  void AddOperMenu(const QString& key, const QString& caption) override { menu_.push_back({key, caption, true}); }
  void SetOperMenuEnabled(const QString& key, bool enabled) override {
    for (auto& item : menu_)
      if (item.key == key) item.enabled = enabled;
  }
  QStringList OperMenuKeys() const override {
    QStringList keys;
    for (const auto& item : menu_) keys << item.key;
    return keys;
  }
  // Not part of IOrderView; it lets a test read what SetOperMenuEnabled did. The first item with
  // the key decides, and an absent key gives false, the same answer as a disabled item.
  bool OperMenuEnabled(const QString& key) const {
    for (const auto& item : menu_)
      if (item.key == key) return item.enabled;
    return false;
  }

  void UpdateToolbarState() override { ++toolbarUpdates; }
  void ShowOrderTotals() override { ++totalsShown; }
  void FocusBarCode() override { ++barCodeFocus; }
  void EditCell(int row, int col) override { editedCell = {row, col}; }
  void ProgressStart(const QString& caption) override { progress << caption; }
  void ProgressValue(int percent) override { lastPercent = percent; }
  void ProgressEnd() override { ++progressEnds; }
  void CloseWindow() override { ++closed; }

  int toolbarUpdates = 0;
  int totalsShown = 0;
  int barCodeFocus = 0;
  // Starts at -1, -1, which no real cell has, so a test can tell that EditCell was not called from
  // a call on cell 0, 0.
  std::pair<int, int> editedCell{-1, -1};
  QStringList progress;
  int lastPercent = -1;
  int progressEnds = 0;
  int closed = 0;

 private:
  struct MenuItem {
    QString key;
    QString caption;
    bool enabled = true;
  };
  FlexGrid page_, sum_, detail_, left_;
  QWidget* frameLine_ = nullptr;
  std::array<QTextEdit*, 3> remarks_{};
  // Declared after the widgets pointers and grids, so it is destroyed before the grids and before
  // QWidget deletes its children. The panel therefore goes while those widgets still exist.
  std::unique_ptr<ControlItems> items_;
  std::map<mdlJxc::OrderText, QString> texts_;
  QString date_;
  std::map<mdlJxc::OrderLabel, mdlJxc::OrderLabelState> labels_;
  std::map<mdlJxc::OrderCheck, bool> checks_;
  std::map<QString, mdlJxc::OrderButtonState> top_, rel_;
  std::vector<MenuItem> menu_;
};
