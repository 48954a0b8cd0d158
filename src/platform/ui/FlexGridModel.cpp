/*
 * Keeps the rows, columns and cell settings of a grid, and serves them to Qt views as a table
 * model. Cells are read through the column's slot, so each access goes from column index to slot
 * to the row's text or setting. Changes mark dirty flags rather than signalling at once. Merged
 * ranges and outline visibility are caches that the next query rebuilds when their flag is set.
 * Views keep seeing the last published row and column counts until publish() is called, which
 * sends a full reset after structural changes and a plain data change otherwise.
 */
#include "platform/ui/FlexGridModel.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

#include "common/StringBlocks.h"
#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"

// ---- rows ------------------------------------------------------------------------------------

// A row's cell settings are kept in slot order, so that one is found by halving: a row of a
// million coloured cells (the import preview's match row) is set up in n log n, not n².
namespace {
// The template serves both the const and the changeable list. It returns the first entry whose
// slot is not below the wanted one, which is also the insertion point, so callers must still check
// for the end and for an equal slot.
template <class V>
auto FlexAttrAt(V& attrs, int slot) {
  return std::lower_bound(attrs.begin(), attrs.end(), slot,
                          [](const FlexCellAttr& a, int s) { return a.slot < s; });
}
}  // namespace

FlexCellAttr* FlexRowRec::attr(int slot) {
  if (!attrs) return nullptr;
  const auto it = FlexAttrAt(*attrs, slot);
  return it != attrs->end() && it->slot == slot ? &*it : nullptr;
}

const FlexCellAttr* FlexRowRec::attr(int slot) const {
  if (!attrs) return nullptr;
  // A unique_ptr does not pass its constness on to the vector it holds, so as_const is what
  // selects the const iterator here.
  const auto it = FlexAttrAt(std::as_const(*attrs), slot);
  return it != attrs->end() && it->slot == slot ? &*it : nullptr;
}

// Returns the cell's settings, creating an entry with no `has` bits when there is none. The
// reference points into the row's vector, so a later attrFor or dropAttr on the same row can
// invalidate it.
FlexCellAttr& FlexRowRec::attrFor(int slot) {
  if (!attrs) attrs = std::make_unique<std::vector<FlexCellAttr>>();
  auto it = FlexAttrAt(*attrs, slot);
  if (it != attrs->end() && it->slot == slot) return *it;
  // Inserting at the position the search found keeps the list sorted by slot, which the halving in
  // attr() depends on.
  it = attrs->insert(it, FlexCellAttr{});
  it->slot = slot;
  return *it;
}

void FlexRowRec::dropAttr(int slot) {
  if (!attrs) return;
  attrs->erase(std::remove_if(attrs->begin(), attrs->end(),
                              [slot](const FlexCellAttr& a) { return a.slot == slot; }),
               attrs->end());
  // An emptied list is released, so a row without settings goes back to costing one null pointer.
  if (attrs->empty()) attrs.reset();
}

// ---- a row's texts ---------------------------------------------------------------------------

namespace {
// The top bit of an end offset is the flag, which leaves 31 bits for the offset itself. Both
// Packed functions fall back to a plain list when the units would need more.
constexpr quint32 kFlexSharedCell = 0x80000000u;
// A text this long that other cells hold too is kept shared rather than copied into a row.
constexpr qsizetype kFlexSharedMin = 64;

// The numbers sit in pairs of 16-bit units and may start at an address that is not aligned for 32
// bits, so they are copied bytewise instead of read through a cast pointer.
quint32 FlexGet32(const char16_t* at) {
  quint32 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void FlexPut32(char16_t* at, quint32 v) { std::memcpy(at, &v, sizeof v); }

// isDetached() is false when some other string holds the same data, so a long text held only by
// this cell is still copied into the block.
bool FlexKeepShared(const QString& text) { return text.size() >= kFlexSharedMin && !text.isDetached(); }
}  // namespace

QString FlexRowPool::take(qsizetype units) {
  // A quarter of a block is 4096 units: a row of 4096 still comes from the shared block, one of
  // 4097 gets its own string.
  if (units > kBlockUnits / 4) return QString(units, Qt::Uninitialized);
  char16_t* at = strblock::Room(&block_, &used_, units, kBlockUnits);
  used_ += units;
  return strblock::Slice(&block_, at, units);
}

FlexRowTexts& FlexRowTexts::operator=(const QStringList& list) {
  // packed() tests block_ for null, so the block has to go or the new list would be read as a
  // packed row's shared texts.
  block_ = QString();
  list_ = list;
  return *this;
}

// Works in two passes: the first adds up the room needed, the second writes ends and texts. For
// "ab" and "c" the block has 2 + 4 + 3 = 9 units: the count 2, the ends 2 and 3, then "abc" from
// unit 6.
FlexRowTexts FlexRowTexts::Packed(const QStringList& cells, int maxCells) {
  const int n = int(std::min<qsizetype>(cells.size(), maxCells));
  FlexRowTexts t;
  if (n <= 0) return t;
  qsizetype units = 0;
  // A shared text takes two units in the block, just enough for its 32-bit index into list_.
  for (int i = 0; i < n; ++i) units += FlexKeepShared(cells.at(i)) ? 2 : cells.at(i).size();
  if (units >= qsizetype(kFlexSharedCell)) return FlexRowTexts(cells.mid(0, n));  // beyond the offsets' reach
  t.block_ = QString(2 + 2 * n + units, Qt::Uninitialized);
  // data_ptr() gives the buffer without the detach check of data(), so the block is filled in
  // place.
  char16_t* head = t.block_.data_ptr().data();
  char16_t* data = head + 2 + 2 * n;
  FlexPut32(head, quint32(n));
  quint32 end = 0;
  for (int i = 0; i < n; ++i) {
    const QString& cell = cells.at(i);
    if (FlexKeepShared(cell)) {
      FlexPut32(data + end, quint32(t.list_.size()));
      t.list_ << cell;
      end += 2;
      // With "ab", a shared long text and "c", the stored ends are 2, 4 with the flag, and 5. The
      // flag marks only the cell's own end; the offset below it still counts on for the next cell.
      FlexPut32(head + 2 + 2 * i, end | kFlexSharedCell);
    } else {
      std::memcpy(data + end, cell.utf16(), size_t(cell.size()) * sizeof(char16_t));
      end += quint32(cell.size());
      FlexPut32(head + 2 + 2 * i, end);
    }
  }
  return t;
}

// `ends` must not decrease and its last value should be the length of `units`, since each cell
// begins where the previous one ended. No text is kept shared here, so list_ stays empty in the
// packed form.
FlexRowTexts FlexRowTexts::Packed(QStringView units, const std::vector<quint32>& ends, FlexRowPool* pool) {
  const int n = int(ends.size());
  FlexRowTexts t;
  if (n <= 0) return t;
  if (units.size() >= qsizetype(kFlexSharedCell)) {  // beyond the offsets' reach
    QStringList& cells = t.list();
    quint32 begin = 0;
    for (const quint32 end : ends) cells << units.sliced(begin, end - begin).toString(), begin = end;
    return t;
  }
  const qsizetype size = 2 + 2 * qsizetype(n) + units.size();
  // The string from a pool is a slice of a block that other rows also use. Writing through
  // data_ptr() below matters: a detaching access would copy the slice out and lose the sharing.
  t.block_ = pool ? pool->take(size) : QString(size, Qt::Uninitialized);
  char16_t* head = t.block_.data_ptr().data();
  FlexPut32(head, quint32(n));
  for (int i = 0; i < n; ++i) FlexPut32(head + 2 + 2 * i, ends[size_t(i)]);
  std::memcpy(head + 2 + 2 * n, units.data(), size_t(units.size()) * sizeof(char16_t));
  return t;
}

// A packed block holds at least one cell, because Packed returns the empty list form for none;
// reading the count from its head is therefore valid whenever packed() is true.
int FlexRowTexts::size() const { return packed() ? int(FlexGet32(head())) : int(list_.size()); }

// Masks the flag off, so the result is usable as the start of the next cell even when this one is
// shared.
int FlexRowTexts::cellEnd(int i) const { return int(FlexGet32(head() + 2 + 2 * i) & ~kFlexSharedCell); }

QString FlexRowTexts::at(int slot) const {
  if (!packed()) return slot < list_.size() ? list_.at(slot) : QString();
  int shared = -1;
  const QStringView text = packedView(slot, &shared);
  // Returning the QString from list_ keeps the long text shared; turning the view into a string
  // would copy it.
  if (shared >= 0) return list_.at(shared);
  return text.isEmpty() ? QString() : text.toString();
}

QStringView FlexRowTexts::view(int slot) const {
  if (!packed()) return slot < list_.size() ? QStringView(list_.at(slot)) : QStringView();
  int shared = -1;
  return packedView(slot, &shared);
}

// Call only on a packed row. *shared is written only for a shared text, so callers set it to -1
// beforehand and test it afterwards.
QStringView FlexRowTexts::packedView(int slot, int* shared) const {
  const int n = size();
  if (slot >= n) return {};
  const quint32 begin = slot ? quint32(cellEnd(slot - 1)) : 0;
  const quint32 end = FlexGet32(head() + 2 + 2 * slot);
  const char16_t* data = head() + 2 + 2 * n;
  if (end & kFlexSharedCell) {
    *shared = int(FlexGet32(data + begin));
    return list_.at(*shared);
  }
  return QStringView(data + begin, qsizetype(end - begin));
}

QStringList& FlexRowTexts::list() {
  if (packed()) {
    QStringList texts;
    const int n = size();
    texts.reserve(n);
    // at() needs both the block and the old list_ with its shared texts, so the new list is built
    // in full before either is replaced.
    for (int i = 0; i < n; ++i) texts << at(i);
    block_ = QString();
    list_ = std::move(texts);
  }
  return list_;
}

// ---- columns ---------------------------------------------------------------------------------

void FlexColRec::parseCombo() {
  // Everything parsed earlier is reset first, so this can run again whenever comboList changes and
  // an empty list leaves no old entries behind.
  combo.clear();
  comboByValue.clear();
  comboEditable = false;
  comboButton = false;
  comboTranslated = false;
  if (comboList.isEmpty()) return;
  if (comboList == QLatin1String("...")) {
    comboButton = true;
    return;
  }
  comboEditable = comboList.startsWith(QLatin1Char('|'));
  const QStringList parts = comboList.split(QLatin1Char('|'));
  for (const QString& part : parts) {
    if (part.isEmpty()) continue;  // the leading bar and a trailing one are no entries
    FlexComboEntry e;
    // "#1;Yes|#0;No" gives value "1" with text "Yes" and value "0" with text "No". An entry "#5"
    // without a semicolon uses "5" for both. One such entry is enough to make displayText
    // translate the column.
    if (part.startsWith(QLatin1Char('#'))) {
      const int semi = part.indexOf(QLatin1Char(';'));
      if (semi > 0) {
        e.value = part.mid(1, semi - 1);
        e.text = part.mid(semi + 1);
      } else {
        e.value = part.mid(1);
        e.text = e.value;
      }
      comboTranslated = true;
    } else {
      e.value = part;
      e.text = part;
    }
    // When a value occurs twice the first entry keeps it for the lookup, though both stay in the
    // list. The map stores an index into combo, so it must be taken before the push.
    if (!comboByValue.contains(e.value)) comboByValue.insert(e.value, int(combo.size()));
    combo.push_back(e);
  }
}

// ---- the model -------------------------------------------------------------------------------

FlexGridModel::FlexGridModel()
    : backColor(flexSysColorWindow),
      foreColor(flexSysColorWindowText),
      backColorFixed(flexSysColorButtonFace),
      foreColorFixed(flexSysColorButtonText),
      backColorSel(int(0x8000000Du)),
      foreColorSel(int(0x8000000Eu)),
      backColorBkg(flexSysColorAppWorkspace) {
  colKeysChanged();
}

FlexGridModel::~FlexGridModel() = default;

// Freed slots are taken back last in, first out. Shrinking from 5 columns to 3 frees slots 4 and
// then 3; growing again hands out 3 and then 4, so the slots stay in column order.
int FlexGridModel::newSlot() {
  if (!freeSlots_.empty()) {
    const int s = freeSlots_.back();
    freeSlots_.pop_back();
    return s;
  }
  return slotCount_++;
}

void FlexGridModel::freeSlot(int slot) {
  // A freed slot is reused by a later column, which must start empty.
  for (auto& r : rows_) {
    // Rows that end before the slot hold nothing for it and are left packed; only a row that
    // reaches it is unpacked. The last text is removed, but one in the middle is blanked, because
    // removing it would shift the texts of higher slots.
    if (r.text.size() > slot) {
      QStringList& t = r.text.list();
      if (t.size() == slot + 1)
        t.removeLast();
      else
        t[slot] = QString();
    }
    r.dropAttr(slot);
  }
  freeSlots_.push_back(slot);
}

void FlexGridModel::setRowCount(int n) {
  n = std::max(0, n);
  const int old = rows();
  if (n > old) {
    insertRows(old, n - old);
  } else if (n < old) {
    removeRows(n, old - n);
  }
}

void FlexGridModel::colKeysChanged() {
  static std::atomic<quint64> versions{0};
  // The count is atomic, so grids on different threads also draw different values. The first value
  // drawn is 1, never the field's initial 0.
  colKeysVersion_ = ++versions;
}

void FlexGridModel::setColCount(int n) {
  n = std::max(0, n);
  while (cols() < n) {
    FlexColRec c;
    c.slot = newSlot();
    cols_.push_back(std::move(c));
  }
  while (cols() > n) {
    const int slot = cols_.back().slot;
    cols_.pop_back();
    freeSlot(slot);
  }
  colKeysChanged();
  touchStructure();
}

// `at` must lie in 0..rows(). Ids are handed out in rising order and not reused after a removal,
// which lets rowOfId tell a removed row from a new one at its place.
void FlexGridModel::insertRows(int at, int count) {
  if (count <= 0) return;
  std::vector<FlexRowRec> fresh(static_cast<size_t>(count));
  for (auto& r : fresh) r.id = nextId_++;
  // Rows own their settings through a unique_ptr and cannot be copied, so they are moved in.
  rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()),
               std::make_move_iterator(fresh.end()));
  touchStructure();
}

void FlexGridModel::removeRows(int at, int count) {
  if (count <= 0) return;
  rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
  touchStructure();
}

// `to` is the block's index after the move and may be at most rows() - count. With rows A B C D E,
// from 1, count 2 and to 3, the result is A D E B C.
void FlexGridModel::moveRows(int from, int count, int to) {
  if (count <= 0 || from == to) return;
  auto b = rows_.begin();
  if (to < from)
    std::rotate(b + to, b + from, b + from + count);
  else
    std::rotate(b + from, b + from + count, b + to + count);
  touchStructure();
}

void FlexGridModel::moveCol(int from, int to) {
  if (from == to) return;
  auto b = cols_.begin();
  if (to < from)
    std::rotate(b + to, b + from, b + from + 1);
  else
    std::rotate(b + from, b + from + 1, b + to + 1);
  // Only the column records change places; their slots go with them, so no row text moves.
  // Afterwards slotsInOrder() may be false, and new rows then have to be placed slot by slot.
  colKeysChanged();
  touchStructure();
}

void FlexGridModel::reserveRows(int rows) {
  if (rows > 0 && size_t(rows) > rows_.capacity()) rows_.reserve(size_t(rows));
}

bool FlexGridModel::slotsInOrder() const {
  for (int c = 0; c < cols(); ++c)
    if (cols_[size_t(c)].slot != c) return false;
  return true;
}

void FlexGridModel::growFor(size_t more) {
  // Grows geometrically: loaders append in batches, and an exact reserve per batch would move
  // every row already held on each one.
  const size_t need = rows_.size() + more;
  // With 1000 rows filling the capacity and 10 more to come, this reserves 2000, not 1010.
  if (need > rows_.capacity()) rows_.reserve(std::max(need, rows_.capacity() * 2));
}

// `identity` is the result of slotsInOrder(), passed in so that a batch checks it once. Texts past
// the last column are dropped in both branches.
FlexRowRec FlexGridModel::newRow(const QStringList& list, bool identity) {
  FlexRowRec rec;
  rec.id = nextId_++;
  const int nCols = cols();
  if (identity) {
    // The row shares the caller's list: no copy of the texts.
    rec.text = list.size() > nCols ? list.mid(0, nCols) : list;
  } else {
    QStringList& t = rec.text.list();
    // With column 0 of three moved to the end, the slots read 1, 2, 0, so a list a, b, c is stored
    // as c, a, b.
    t.resize(slotCount_);
    const int n = std::min<int>(int(list.size()), nCols);
    for (int c = 0; c < n; ++c) t[cols_[size_t(c)].slot] = list.at(c);
  }
  return rec;
}

void FlexGridModel::appendRows(const QList<QStringList>& lists) {
  if (lists.isEmpty()) return;
  const bool identity = slotsInOrder();
  growFor(size_t(lists.size()));
  for (const QStringList& list : lists) rows_.push_back(newRow(list, identity));
  touchStructure();
}

void FlexGridModel::appendRows(std::vector<FlexRowTexts>&& texts) {
  if (texts.empty()) return;
  const bool identity = slotsInOrder();
  growFor(texts.size());
  for (FlexRowTexts& t : texts) {
    // A packed row can be kept as it is only when text i belongs to slot i and none lies past the
    // last column. Otherwise it is unpacked and goes through newRow, which places or trims the
    // texts.
    if (identity && t.size() <= cols()) {
      FlexRowRec rec;
      rec.id = nextId_++;
      rec.text = std::move(t);
      rows_.push_back(std::move(rec));
    } else {
      rows_.push_back(newRow(t.list(), identity));
    }
  }
  texts.clear();
  touchStructure();
}

void FlexGridModel::setText(int r, int c, const QString& value) {
  FlexRowTexts& texts = rows_[size_t(r)].text;
  const int s = cols_[size_t(c)].slot;
  // Clearing a cell that is already empty changes nothing, so it returns before list() would
  // unpack the row.
  if (value.isEmpty() && (s >= texts.size() || (texts.packed() && texts.at(s).isEmpty()))) return;
  QStringList& t = texts.list();
  if (s >= t.size()) t.resize(std::max(s + 1, slotCount_));  // room for the whole row at once
  // The row may still share its list with the caller that supplied it; the write detaches it
  // first, so that caller's list keeps its own text.
  t[s] = value;
  touch();
}

void FlexGridModel::setRowTexts(int r, const QStringList& texts, int firstCol) {
  const int nCols = cols();
  // The whole list can replace the row only if it covers every column from 0 on. A shorter list or
  // a later start must leave the other cells alone, so those go through setText one by one.
  if (firstCol == 0 && texts.size() >= nCols) {
    if (slotsInOrder()) {
      rows_[size_t(r)].text = texts.size() > nCols ? texts.mid(0, nCols) : texts;
      touch();
      return;
    }
  }
  for (int i = 0; i < texts.size() && firstCol + i < nCols; ++i) setText(r, firstCol + i, texts.at(i));
  touch();
}

QStringList FlexGridModel::rowTexts(int r) const {
  QStringList out;
  out.reserve(cols());
  for (int c = 0; c < cols(); ++c) out << text(r, c);
  return out;
}

void FlexGridModel::clearAttr(int r, int c, quint16 what) {
  FlexRowRec& row = rows_[size_t(r)];
  const int slot = cols_[size_t(c)].slot;
  FlexCellAttr* a = row.attr(slot);
  if (!a) return;
  // With back colour and bold set (1 + 4 = 5), clearing 1 leaves 4 and the entry stays. Pictures
  // and data are also emptied, to release what they hold.
  a->has &= quint16(~what);
  if (what & FlexCellAttr::HasPicture) a->picture = QVariant();
  if (what & FlexCellAttr::HasData) a->data = QVariant();
  // `a` points into the list that dropAttr changes, so it must not be used after this.
  if (a->has == 0) row.dropAttr(slot);
  touch();
}

QString FlexGridModel::displayText(int r, int c) const {
  const QString t = text(r, c);
  // The order decides which rule wins: fixed cells show their text as stored, check boxes show
  // none, and a translated combo column never reaches the format. A value missing from the combo
  // list shows as itself.
  if (isFixedCell(r, c)) return t;
  const FlexColRec& col = cols_[size_t(c)];
  if (col.dataType == flexDTBoolean) return QString();  // drawn as a check box
  if (col.comboTranslated) {
    auto it = col.comboByValue.constFind(t);
    if (it != col.comboByValue.constEnd()) return col.combo[size_t(*it)].text;
    return t;
  }
  if (!col.format.isEmpty() && !t.isEmpty()) return vb::Format(QVariant(t), col.format);
  return t;
}

bool FlexGridModel::isChecked(int r, int c) const {
  const QString t = text(r, c).trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const bool v = vb::CBool(QVariant(t), &ok);
  // Text that does not convert counts as unchecked, as empty text does.
  return ok && v;
}

int FlexGridModel::rowOfId(quint64 id, int hint) const {
  const int n = rows();
  // The row is usually still at its hint or one off after a single insertion or removal, so those
  // places are tried before the full search.
  for (int h : {hint, hint + 1, hint - 1})
    if (h >= 0 && h < n && rows_[size_t(h)].id == id) return h;
  for (int r = 0; r < n; ++r)
    if (rows_[size_t(r)].id == id) return r;
  return -1;
}

// ---- outline ---------------------------------------------------------------------------------

void FlexGridModel::recomputeOutline() const {
  outlineDirty_ = false;
  outlineHidden_.clear();
  const int n = rows();
  bool any = false;
  for (int r = fixedRows; r < n && !any; ++r) {
    const FlexRowRec& row = rows_[size_t(r)];
    any = row.subtotal && row.collapsed == flexOutlineCollapsed;
  }
  // Leaving the vector empty means that nothing is hidden, which spares an entry per row in a grid
  // without collapsed nodes.
  if (!any) return;
  outlineHidden_.assign(size_t(n), false);
  int hideLevel = INT_MAX;  // hiding the rows under a collapsed node of this level
  for (int r = fixedRows; r < n; ++r) {
    const FlexRowRec& row = rows_[size_t(r)];
    // A node of the same or a higher rank ends the hidden stretch, and is tested before its own
    // state is stored, so it stays visible. With level 1 collapsed, a level 2 node and its rows
    // are hidden until the next level 1 node.
    if (row.subtotal && row.level <= hideLevel) hideLevel = INT_MAX;
    const bool hidden = hideLevel != INT_MAX;
    outlineHidden_[size_t(r)] = hidden;
    // A collapsed node that is itself hidden must not set the level, or the outer stretch would
    // end too early.
    if (!hidden && row.subtotal && row.collapsed == flexOutlineCollapsed) hideLevel = row.level;
  }
}

bool FlexGridModel::outlineHidden(int r) const {
  if (outlineDirty_) recomputeOutline();
  return !outlineHidden_.empty() && size_t(r) < outlineHidden_.size() && outlineHidden_[size_t(r)];
}

void FlexGridModel::setCollapsed(int r, int state) {
  rows_[size_t(r)].collapsed = state;
  touchLayout();
}

// Ordinary rows never end the subtree, whatever their level; only a subtotal row of the same or a
// lower level number does.
int FlexGridModel::nodeEnd(int r) const {
  const int level = rows_[size_t(r)].level;
  int e = r + 1;
  const int n = rows();
  while (e < n && !(rows_[size_t(e)].subtotal && rows_[size_t(e)].level <= level)) ++e;
  return e;
}

int FlexGridModel::nodeParent(int r) const {
  const int level = rows_[size_t(r)].level;
  for (int p = r - 1; p >= fixedRows; --p) {
    const FlexRowRec& row = rows_[size_t(p)];
    if (row.subtotal && row.level < level) return p;
  }
  return -1;
}

// ---- merging ---------------------------------------------------------------------------------

int FlexGridModel::colBand(int c) const {
  // With one fixed and two frozen columns, column 0 is band 0, columns 1 and 2 are band 1, and the
  // rest band 2. Merges do not cross bands.
  if (c < fixedCols) return 0;
  return c < fixedCols + frozenCols ? 1 : 2;
}

int FlexGridModel::rowBand(int r) const { return r < fixedRows ? 0 : 1; }

bool FlexGridModel::mergeAllowedAt(int r, int c) const {
  switch (mergeCells) {
    case flexMergeFree:
    case flexMergeRestrictRows:
    case flexMergeRestrictColumns:
    case flexMergeRestrictAll:
      return true;
    case flexMergeFixedOnly:
      return isFixedCell(r, c);
    default:
      return false;
  }
}

// The row's mergeRow flag allows merging sideways, while basicV asks the column's merge flag for
// merging downwards. Both compare stored texts, not displayed ones, and empty cells never merge.
bool FlexGridModel::basicH(int r, int c) const {
  if (c + 1 >= cols() || !rows_[size_t(r)].mergeRow || colBand(c) != colBand(c + 1)) return false;
  if (!mergeAllowedAt(r, c) || !mergeAllowedAt(r, c + 1)) return false;
  const QString a = text(r, c);
  return !a.isEmpty() && a == text(r, c + 1);
}

bool FlexGridModel::basicV(int r, int c) const {
  if (r + 1 >= rows() || !cols_[size_t(c)].merge || rowBand(r) != rowBand(r + 1)) return false;
  if (!mergeAllowedAt(r, c) || !mergeAllowedAt(r + 1, c)) return false;
  const QString a = text(r, c);
  return !a.isEmpty() && a == text(r + 1, c);
}

void FlexGridModel::recomputeMerges() const {
  mergeDirty_ = false;
  merged_.clear();
  if (mergeCells < flexMergeFree || mergeCells > flexMergeFixedOnly) return;
  const int nRows = rows(), nCols = cols();
  if (nRows == 0 || nCols == 0) return;

  const bool restrictCols = mergeCells == flexMergeRestrictColumns || mergeCells == flexMergeRestrictAll;
  const bool restrictRows = mergeCells == flexMergeRestrictRows || mergeCells == flexMergeRestrictAll;

  // The restricted modes apply to the data cells; header cells merge freely, so that several
  // header rows merge as they do in the other modes.
  // Tiles one rectangle of the grid whose edges follow the bands: each range is anchored at
  // its top-left cell, grows right over merging cells, then down while the rows below merge
  // over the same columns.
  auto scan = [&](int r0, int r1, int c0, int c1) {
    const int w = c1 - c0, h = r1 - r0;
    if (w <= 0 || h <= 0) return;
    std::vector<char> H(size_t(w) * size_t(h), 0), V(size_t(w) * size_t(h), 0), covered(size_t(w) * size_t(h), 0);
    auto at = [&](int r, int c) { return size_t(r - r0) * size_t(w) + size_t(c - c0); };
    // Goes column by column, because in the restricted modes a cell merges down only if its left
    // neighbour does, and that result must be ready. The loop for H goes row by row for the same
    // reason, looking at the row above.
    for (int c = c0; c < c1; ++c) {
      const bool bandStart = c == 0 || colBand(c - 1) != colBand(c);
      for (int r = r0; r < r1; ++r) {
        bool v = r + 1 < r1 && basicV(r, c);
        if (v && restrictCols && !bandStart && c > c0 && r >= fixedRows) v = V[at(r, c - 1)] != 0;
        V[at(r, c)] = v;
      }
    }
    for (int r = r0; r < r1; ++r) {
      const bool bandStart = r == 0 || rowBand(r - 1) != rowBand(r);
      for (int c = c0; c < c1; ++c) {
        bool hh = c + 1 < c1 && basicH(r, c);
        if (hh && restrictRows && !bandStart && r > r0 && c >= fixedCols) hh = H[at(r - 1, c)] != 0;
        H[at(r, c)] = hh;
      }
    }
    for (int r = r0; r < r1; ++r) {
      for (int c = c0; c < c1; ++c) {
        if (covered[at(r, c)]) continue;
        int c2 = c;
        while (c2 + 1 < c1 && H[at(r, c2)] && !covered[at(r, c2 + 1)]) ++c2;
        int r2 = r;
        while (r2 + 1 < r1) {
          bool ok = true;
          for (int cc = c; cc <= c2 && ok; ++cc) ok = V[at(r2, cc)] && !covered[at(r2 + 1, cc)];
          // With A A B above A A A, the upper pair must not grow down: the lower row merges one
          // column further, so it becomes a range of three by itself.
          if (ok && c2 > c) {
            // the row below must merge over exactly the same columns
            for (int cc = c; cc < c2 && ok; ++cc) ok = H[at(r2 + 1, cc)] != 0;
            if (ok && c2 + 1 < c1) ok = !H[at(r2 + 1, c2)];
            if (ok && c > c0) ok = !H[at(r2 + 1, c - 1)];
          }
          if (!ok) break;
          ++r2;
        }
        if (r2 > r || c2 > c) {
          // QRect takes x as the column and y as the row, and both corner points are inclusive.
          merged_.push_back(QRect(QPoint(c, r), QPoint(c2, r2)));
          for (int rr = r; rr <= r2; ++rr)
            for (int cc = c; cc <= c2; ++cc) covered[at(rr, cc)] = 1;
        }
      }
    }
  };

  if (mergeCells == flexMergeFixedOnly) {
    scan(0, std::min(fixedRows, nRows), 0, nCols);
    // fixed columns of the data rows: only when something there can merge at all
    bool colMerge = false;
    for (int c = 0; c < std::min(fixedCols, nCols); ++c) colMerge = colMerge || cols_[size_t(c)].merge;
    bool rowMerge = false;
    // Merging sideways needs at least two fixed columns, so with fewer the rows are not searched.
    for (int r = fixedRows; r < nRows && !rowMerge && fixedCols > 1; ++r) rowMerge = rows_[size_t(r)].mergeRow;
    // This strip starts below the header rows already scanned, so no cell is tiled twice.
    if (colMerge || rowMerge) scan(std::min(fixedRows, nRows), nRows, 0, std::min(fixedCols, nCols));
  } else {
    scan(0, nRows, 0, nCols);
  }
}

// The reference stays valid, but its contents are replaced by the first query after a change.
const std::vector<QRect>& FlexGridModel::mergedRanges() const {
  if (mergeDirty_) recomputeMerges();
  return merged_;
}

bool FlexGridModel::mergedRange(int r, int c, QRect& range) const {
  for (const QRect& m : mergedRanges()) {
    if (m.contains(c, r)) {
      range = m;
      return true;
    }
  }
  range = QRect(c, r, 1, 1);
  return false;
}

// ---- publishing to the views -----------------------------------------------------------------

void FlexGridModel::publish() {
  if (structureDirty_) {
    beginResetModel();
    pubRows_ = rows();
    pubCols_ = cols();
    // The flags are cleared before the signals go out, so a change made by a receiver marks the
    // model dirty again instead of being lost.
    structureDirty_ = false;
    dataDirty_ = false;
    endResetModel();
  } else if (dataDirty_) {
    dataDirty_ = false;
    // Uses the published counts, which are the only ones the views know.
    if (pubRows_ > 0 && pubCols_ > 0) emit dataChanged(index(0, 0), index(pubRows_ - 1, pubCols_ - 1));
  }
}

int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : pubRows_; }

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : pubCols_; }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  const int r = index.row(), c = index.column();
  // The published counts may be larger than the current ones until the next publish(), so an index
  // that was valid for a view is checked against the live rows and columns.
  if (!index.isValid() || r >= rows() || c >= cols()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return displayText(r, c);
    case Qt::EditRole:
      return text(r, c);
    case Qt::CheckStateRole:
      if (!isFixedCell(r, c) && cols_[size_t(c)].dataType == flexDTBoolean)
        return isChecked(r, c) ? Qt::Checked : Qt::Unchecked;
      return QVariant();
    default:
      return QVariant();
  }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.row() < rows() && index.column() < cols() && !isFixedCell(index.row(), index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}
