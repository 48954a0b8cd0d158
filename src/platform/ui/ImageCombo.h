#pragma once
#include <QComboBox>
#include <QString>

// Qt makes the first entry added to an empty selection current; a field or tree combo keeps
// showing what it showed (the typed text, or nothing) until the user picks an entry.
void KeepShownTextOnInsert(QComboBox* cmb);

// Makes the box editable by a line edit of its own that completes nothing (typed text stays as
// typed). setEditable(true) would also make the drop-down list and its view at once, which a
// record page of many boxes pays for on every open while the user drops down one or none; Qt
// makes them when the list is first dropped down.
void EditableWithoutList(QComboBox* cmb);

// Image combo used as a tree drop-down: entries with a key ("12K"), a text and a depth;
// indices of the entries are 1-based as the control's ComboItems collection.
class ImageCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit ImageCombo(QWidget* parent = nullptr);
  // Appends an entry (indentation = depth, 0 at the top level); returns its 1-based index.
  int AddItem(const QString& key, const QString& text, int indentation = 0);
  int ItemCount() const { return count(); }
  QString ItemKey(int index1) const;   // "" outside 1..ItemCount
  QString ItemText(int index1) const;
  int ItemIndentation(int index1) const;
  int FindKey(const QString& key) const;  // 1-based, 0 when none (case-insensitive)
  // The selected entry (1-based), 0 when none. Adding entries never selects one.
  int SelectedIndex() const;
  void SetSelectedIndex(int index1);  // 0 clears the selection, the text stays
  void ClearItems();
  void showPopup() override;

 private:
  bool indentSet_ = false;
};
