#pragma once
// The storage behind FlexGrid, and the Qt model its views read.
//
// Rows hold their texts indexed by column *slot*: a column keeps its slot for life, so moving,
// inserting or hiding columns touches no row. A row appended from a QStringList shares that
// list; a row appended packed (a preview of a large file) keeps its texts in one block (see
// FlexRowTexts). Per-cell settings (colours, fonts, pictures, cell data) live in
// a small list on the rows that have any. The model publishes its row and column counts to the
// views only when FlexGrid refreshes them, so a burst of changes costs one view reset.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <climits>
#include <memory>
#include <vector>

struct FlexCellAttr {
  enum Has : quint16 {
    HasBack = 1,
    HasFore = 2,
    HasBold = 4,
    HasUnderline = 8,
    HasAlign = 16,
    HasPicture = 32,
    HasData = 64,
    HasPictureAlign = 128,
  };
  int slot = 0;
  quint16 has = 0;
  int back = 0;
  int fore = 0;
  int align = 0;
  int pictureAlign = 0;
  bool bold = false;
  bool underline = false;
  QVariant picture;
  QVariant data;
};

class FlexRowPool;

// The texts of one row by column slot. Either a QStringList (rows a grid fills cell by cell)
// or packed: every text of the row in one block of UTF-16 after the cells' end offsets, so that
// a row of 20 short cells costs one allocation instead of 21 (100,000 rows of a previewed file
// took 160 MB as separate strings). A long text shared with other cells (one shared string of
// a workbook in every row) stays a shared QString beside the block, never copied per cell.
// A packed block is never written once made: copies of the row share it, rows packed through a
// FlexRowPool share one larger block, and writing to a packed row turns it into a list first.
class FlexRowTexts {
 public:
  FlexRowTexts() = default;
  FlexRowTexts(const QStringList& list) : list_(list) {}  // NOLINT: a list is a row's texts
  FlexRowTexts(const FlexRowTexts&) = default;
  FlexRowTexts(FlexRowTexts&&) noexcept = default;
  FlexRowTexts& operator=(const FlexRowTexts&) = default;
  FlexRowTexts& operator=(FlexRowTexts&&) noexcept = default;
  FlexRowTexts& operator=(const QStringList& list);

  // The texts packed; cells past maxCells are left out.
  static FlexRowTexts Packed(const QStringList& cells, int maxCells = INT_MAX);
  // The texts packed from their characters written one after another, `ends[i]` where cell
  // i's end: a loader that writes a row's texts straight from its source makes no string per
  // cell, and the row is freed in one piece. With a pool, the row takes its room there.
  static FlexRowTexts Packed(QStringView units, const std::vector<quint32>& ends, FlexRowPool* pool = nullptr);

  bool packed() const { return !block_.isNull(); }
  int size() const;
  QString at(int slot) const;  // empty past the end
  // The text of a slot without a copy; it stays valid while the row is not changed.
  QStringView view(int slot) const;
  // The texts as a list to change; a packed row is unpacked first.
  QStringList& list();

 private:
  const char16_t* head() const { return reinterpret_cast<const char16_t*>(block_.constData()); }
  int cellEnd(int i) const;
  // A packed row's text of a slot; *shared the index in list_ of a shared long text.
  QStringView packedView(int slot, int* shared) const;

  // Packed: [count][end of each cell] as 32-bit numbers in pairs of UTF-16 units, then the
  // texts. An end with the top bit set marks a cell whose two units index list_. The units may
  // be a part of a pool's block (the string holds the block).
  QString block_;
  QStringList list_;  // the texts; when packed, the shared long texts only
};

// Where a loader packs many rows (a page of a list): each row's block is a part of a larger
// one the rows share, freed when the last of them goes, so a page costs a few allocations and
// frees instead of one of each per row. A pool is used by one thread at a time.
class FlexRowPool {
 public:
  // `units` units of room, the string holding its block; written through data_ptr() before
  // the string is read or copied.
  QString take(qsizetype units);

 private:
  // A row larger than a quarter of a block gets one of its own.
  static constexpr qsizetype kBlockUnits = 16384;
  QString block_;  // the block being filled
  qsizetype used_ = 0;
};

struct FlexRowRec {
  quint64 id = 0;
  FlexRowTexts text;  // by column slot; may be shorter than the slot count
  std::unique_ptr<std::vector<FlexCellAttr>> attrs;
  QVariant data;
  int height = -1;  // twips; -1 = the default height
  int level = 0;
  int collapsed = 0;
  bool subtotal = false;
  bool hidden = false;  // hidden by SetRowHidden
  bool mergeRow = false;
  bool selected = false;  // IsSelected

  FlexCellAttr* attr(int slot);
  const FlexCellAttr* attr(int slot) const;
  FlexCellAttr& attrFor(int slot);
  void dropAttr(int slot);
};

struct FlexComboEntry {
  QString value;  // what the cell stores
  QString text;   // what the list shows
};

struct FlexColRec {
  int slot = 0;
  QString key;
  int width = -1;  // twips; -1 = default
  bool hidden = false;
  int dataType = 0;
  QString format;
  int align = 9;
  int fixedAlign = -1;
  QString comboList;
  QVariant data;
  bool merge = false;
  // the parsed combo list
  bool comboEditable = false;  // a leading "|": the user may type
  bool comboButton = false;    // "...": a cell button
  bool comboTranslated = false;
  std::vector<FlexComboEntry> combo;
  QHash<QString, int> comboByValue;
  void parseCombo();
};

class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  FlexGridModel();
  ~FlexGridModel() override;

  // ---- shape
  int rows() const { return int(rows_.size()); }
  int cols() const { return int(cols_.size()); }
  int fixedRows = 1;
  int fixedCols = 1;
  int frozenCols = 0;
  void setRowCount(int n);
  void setColCount(int n);
  void insertRows(int at, int count);
  void removeRows(int at, int count);
  void moveRows(int from, int count, int to);  // the block [from, from+count) starts at `to`
  void moveCol(int from, int to);
  // Appends rows given as texts from column 0.
  void appendRows(const QList<QStringList>& rows);
  void appendRows(std::vector<FlexRowTexts>&& rows);
  void reserveRows(int rows);

  // ---- cells
  QString text(int r, int c) const { return rows_[size_t(r)].text.at(cols_[size_t(c)].slot); }
  QStringView textView(int r, int c) const { return rows_[size_t(r)].text.view(cols_[size_t(c)].slot); }
  void setText(int r, int c, const QString& text);
  void setRowTexts(int r, const QStringList& texts, int firstCol);
  QStringList rowTexts(int r) const;
  const FlexCellAttr* attr(int r, int c) const { return rows_[size_t(r)].attr(cols_[size_t(c)].slot); }
  FlexCellAttr& attrFor(int r, int c) { return rows_[size_t(r)].attrFor(cols_[size_t(c)].slot); }
  void clearAttr(int r, int c, quint16 what);  // drops the given settings of a cell
  QString displayText(int r, int c) const;
  bool isFixedCell(int r, int c) const { return r < fixedRows || c < fixedCols; }
  bool isChecked(int r, int c) const;  // check-box cell reading as true

  // ---- rows and columns
  FlexRowRec& row(int r) { return rows_[size_t(r)]; }
  const FlexRowRec& row(int r) const { return rows_[size_t(r)]; }
  FlexColRec& col(int c) { return cols_[size_t(c)]; }
  const FlexColRec& col(int c) const { return cols_[size_t(c)]; }
  int rowOfId(quint64 id, int hint) const;  // -1 when gone

  // ---- outline
  bool outlineHidden(int r) const;  // hidden under a collapsed node
  bool rowHidden(int r) const { return rows_[size_t(r)].hidden || outlineHidden(r); }
  void setCollapsed(int r, int state);
  void outlineChanged() { outlineDirty_ = true; }
  int nodeEnd(int r) const;    // one past the subtree of node row r
  int nodeParent(int r) const; // -1 when none

  // ---- merging
  int mergeCells = 0;
  // The merged range of the cell; false when it is a cell of its own.
  bool mergedRange(int r, int c, QRect& range) const;
  // Every merged range (for the views' spans).
  const std::vector<QRect>& mergedRanges() const;
  void mergeChanged() { mergeDirty_ = true; }

  // ---- grid-wide display settings
  int defaultColWidth = 960;  // twips
  int defaultRowHeight = 285;  // twips
  int rowHeightMin = 0;
  bool wordWrap = false;
  int outlineBar = 0;
  int outlineCol = 0;
  int backColor;
  int foreColor;
  int backColorFixed;
  int foreColorFixed;
  int backColorSel;
  int foreColorSel;
  int backColorBkg;

  // A change of texts or settings only (no rows or columns added, removed or moved).
  void touch() {
    mergeDirty_ = true;
    dataDirty_ = true;
  }
  // A change of sizes, hidden states, outline or merge settings: the views lay out again.
  void touchLayout() {
    mergeDirty_ = true;
    outlineDirty_ = true;
    dataDirty_ = true;
    layoutDirty = true;
  }
  // A change of rows or columns.
  void touchStructure() {
    mergeDirty_ = true;
    outlineDirty_ = true;
    structureDirty_ = true;
    layoutDirty = true;
    ++structureVersion;
  }
  bool layoutDirty = true;
  quint64 structureVersion = 0;
  // Changes with every column key set and every column added, removed or moved; drawn from one
  // count for the whole program, so that no two layouts of any grids share a value.
  quint64 colKeysVersion() const { return colKeysVersion_; }
  void colKeysChanged();
  bool structureDirty() const { return structureDirty_; }
  bool dataDirty() const { return dataDirty_; }
  // Publishes the current shape to the views (one reset) or the changed texts.
  void publish();

  // ---- QAbstractTableModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  bool slotsInOrder() const;  // every column's slot is its index
  void growFor(size_t more);
  FlexRowRec newRow(const QStringList& texts, bool identity);
  int newSlot();
  void freeSlot(int slot);
  void recomputeOutline() const;
  void recomputeMerges() const;
  bool hMerge(int r, int c) const;  // cells (r, c) and (r, c + 1) merge
  bool vMerge(int r, int c) const;  // cells (r, c) and (r + 1, c) merge
  bool basicH(int r, int c) const;
  bool basicV(int r, int c) const;
  int colBand(int c) const;
  int rowBand(int r) const;
  bool mergeAllowedAt(int r, int c) const;

  std::vector<FlexRowRec> rows_;
  std::vector<FlexColRec> cols_;
  std::vector<int> freeSlots_;
  int slotCount_ = 0;
  quint64 nextId_ = 1;
  quint64 colKeysVersion_ = 0;

  int pubRows_ = 0;
  int pubCols_ = 0;
  bool structureDirty_ = true;
  bool dataDirty_ = false;

  mutable bool outlineDirty_ = true;
  mutable std::vector<bool> outlineHidden_;  // empty: nothing hidden
  mutable bool mergeDirty_ = true;
  mutable std::vector<QRect> merged_;
  mutable QHash<qint64, int> mergedAt_;  // cell key -> index into merged_
  mutable std::vector<char> hm_, vm_;    // merge flags per cell while computing
};
