/*
 * Keeps a key and a depth with each combo entry in two item data roles, and serves them through
 * 1-based indices that shift by one to reach Qt's rows. The constructor gives the box its line
 * edit, then hooks the model's insert signals, so a first entry leaves the shown text and the
 * empty selection alone. The delegate that draws the depth waits for the first drop-down.
 */
#include "platform/ui/ImageCombo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <memory>

namespace {
constexpr int kImageComboKeyRole = Qt::UserRole + 1;
constexpr int kImageComboIndentRole = Qt::UserRole + 2;

// Indents each entry of the drop-down by its depth.
class ImageComboIndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    const int indent = index.data(kImageComboIndentRole).toInt();
    // Only the left edge moves: depth 2 starts 24 pixels in. An entry without a depth reads as 0
    // and stays flush.
    opt.rect.adjust(indent * 12, 0, 0, 0);
    QStyledItemDelegate::paint(painter, opt, index);
  }
};
}  // namespace

void EditableWithoutList(QComboBox* cmb) {
  auto* edit = new QLineEdit(cmb);
  edit->setPalette(cmb->palette());
  // An edit that comes with a completer keeps the box from making its own over its list. One
  // placeholder serves every box: each lets go of it at once.
  static QPointer<QCompleter> placeholder;
  // The application owns the completer; once that deletes it, the QPointer reads null and the next
  // call makes another.
  if (!placeholder) placeholder = new QCompleter(qApp);
  edit->setCompleter(placeholder);
  cmb->setLineEdit(edit);
  cmb->setCompleter(nullptr);
}

ImageCombo::ImageCombo(QWidget* parent) : QComboBox(parent) {
  EditableWithoutList(this);
  setInsertPolicy(QComboBox::NoInsert);
  // Hooks the model the box has now; a later setModel() would need this call again.
  KeepShownTextOnInsert(this);
}

void ImageCombo::showPopup() {
  // The list indents its entries from its first drop-down: a delegate set before would make the
  // list and its view with the box.
  if (!indentSet_) {
    indentSet_ = true;
    setItemDelegate(new ImageComboIndentDelegate(this));
  }
  QComboBox::showPopup();
}

int ImageCombo::AddItem(const QString& key, const QString& text, int indentation) {
  addItem(text);
  const int i = count() - 1;
  // Set after the insertion, so slots on rowsInserted see the entry without key or depth.
  setItemData(i, key, kImageComboKeyRole);
  setItemData(i, indentation, kImageComboIndentRole);
  return i + 1;
}

QString ImageCombo::ItemKey(int index1) const {
  if (index1 < 1 || index1 > count()) return {};
  return itemData(index1 - 1, kImageComboKeyRole).toString();
}

QString ImageCombo::ItemText(int index1) const {
  if (index1 < 1 || index1 > count()) return {};
  return itemText(index1 - 1);
}

int ImageCombo::ItemIndentation(int index1) const {
  if (index1 < 1 || index1 > count()) return 0;
  return itemData(index1 - 1, kImageComboIndentRole).toInt();
}

int ImageCombo::FindKey(const QString& key) const {
  // With duplicate keys the first entry wins.
  for (int i = 1; i <= count(); ++i)
    if (ItemKey(i).compare(key, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

int ImageCombo::SelectedIndex() const { return currentIndex() + 1; }

void ImageCombo::SetSelectedIndex(int index1) {
  if (index1 >= 1 && index1 <= count()) {
    setCurrentIndex(index1 - 1);
  } else {
    // Dropping the current index empties the line edit, so the text is saved and put back.
    const QString keep = currentText();
    setCurrentIndex(-1);
    setEditText(keep);
  }
}

void ImageCombo::ClearItems() {
  const QString keep = currentText();
  clear();
  setEditText(keep);
}

void KeepShownTextOnInsert(QComboBox* cmb) {
  struct Kept {
    bool inserting = false;
    int index = -1;
    QString text;
  };
  // Shared by both lambdas and freed with their connections.
  auto kept = std::make_shared<Kept>();
  QObject::connect(cmb->model(), &QAbstractItemModel::rowsAboutToBeInserted, cmb, [cmb, kept] {
    kept->inserting = true;
    kept->index = cmb->currentIndex();
    kept->text = cmb->currentText();
  });
  QObject::connect(cmb->model(), &QAbstractItemModel::rowsInserted, cmb, [cmb, kept] {
    if (!kept->inserting) return;
    kept->inserting = false;
    // The box's own slot was connected earlier, so Qt's automatic selection has already happened
    // here. A selection that existed before the insertion stays.
    if (kept->index < 0 && cmb->currentIndex() >= 0) {
      const QSignalBlocker block(cmb);
      cmb->setCurrentIndex(-1);
      cmb->setEditText(kept->text);
    }
  });
}
