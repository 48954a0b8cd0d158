#pragma once
// FlexGrid: the data grid every window shows its rows in.
//
// A QWidget over a QTableView and a model of ours. All state lives in the model: every
// property and operation below works on a grid that is never shown (tests, loaders), and the
// view only mirrors it. Names and meanings follow the grid control the system was written
// against: rows and columns count from 0, the first FixedRows rows and FixedCols columns are
// fixed (headers, row numbers), sizes are in twips (15 to a pixel), colours are Windows colour
// values (red + 256 * green + 65536 * blue; values with the high bit set name system colours).
//
// Errors: an index outside the grid raises VbError 381 ("Invalid Row value" / "Invalid Col
// value"), so callers pass over it with ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, ...) as the engine
// does; an operation on a null FlexNode raises 91.
//
// Speed: texts are stored flat per row, per-cell settings only for cells that have one;
// SetRedraw(false) suspends all view updates until SetRedraw(true), which refreshes the view
// once. Without it, changes reach the view once per event-loop turn. AddRows / SetRowTexts
// load many rows at once.
//
// Events are Qt signals with the control's names; arguments passed by reference (cancel, key
// codes) may be changed by a directly connected handler.
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QTableView;
class FlexGrid;
class FlexGridModel;
class FlexRowTexts;
class FlexGridView;
class FlexGridViews;

// ---- Cell(setting, ...) ------------------------------------------------------------------
enum FlexCellSetting : int {
  flexcpText = 0,           // the cell's text (a range gives tab/CR separated texts)
  flexcpAlignment = 2,      // alignment code as ColAlignment; unset = the column's
  flexcpPicture = 3,        // QPixmap / QIcon / QImage; an empty variant clears it
  flexcpPictureAlignment = 4,  // flexPicAlign*: 0-2 at the left (unset), 6-8 at the right edge
  flexcpChecked = 5,        // 1 checked, 2 unchecked, 0 no check box (read-only: from text)
  flexcpBackColor = 6,      // Windows colour; unset reads as BackColor (BackColorFixed)
  flexcpForeColor = 7,      // Windows colour; unset reads as ForeColor (ForeColorFixed)
  flexcpFontBold = 13,      // bool
  flexcpFontUnderline = 15, // bool
  flexcpValue = 18,         // read: the number of the text (as ValueMatrix)
  flexcpTextDisplay = 19,   // read: the text as shown (format, combo text)
  flexcpData = 20,          // a value kept per cell; survives text edits
  flexcpLeft = 22,          // read: left edge in twips (as ColPos)
  flexcpTop = 23,           // read: top edge in twips (as RowPos)
  flexcpWidth = 24,         // read: width in twips
  flexcpHeight = 25,        // read: height in twips
};

// ---- column data types (ColDataType) ----------------------------------------------------
enum FlexDataType : int {
  flexDTEmpty = 0,
  flexDTShort = 2,
  flexDTLong = 3,
  flexDTSingle = 4,
  flexDTDouble = 5,
  flexDTCurrency = 6,
  flexDTDate = 7,
  flexDTString = 8,
  flexDTBoolean = 11,  // shown as a check box; the text is "True"/"False" (or -1/0)
  flexDTVariant = 12,
  flexDTDecimal = 14,
  flexDTLong8 = 20,
};

// The column data types that hold numbers, and those of them that hold whole numbers.
inline bool IsFlexWholeType(int dataType) {
  return dataType == flexDTShort || dataType == flexDTLong || dataType == flexDTLong8;
}
inline bool IsFlexNumberType(int dataType) {
  return IsFlexWholeType(dataType) || dataType == flexDTSingle || dataType == flexDTDouble ||
         dataType == flexDTCurrency || dataType == flexDTDecimal;
}

// ---- alignments (ColAlignment, FixedAlignment, flexcpAlignment) ------------------------
enum FlexAlignment : int {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,  // numbers right, other texts left
};

// ---- MergeCells ----------------------------------------------------------------------------
enum FlexMergeSettings : int {
  flexMergeNever = 0,
  flexMergeFree = 1,
  flexMergeRestrictRows = 2,     // cells of a row merge only where the row above merges too
  flexMergeRestrictColumns = 3,  // cells of a column merge only where the cells left merge too
  flexMergeRestrictAll = 4,
  flexMergeFixedOnly = 5,
};

// ---- outline ---------------------------------------------------------------------------
enum FlexCollapsedSettings : int {
  flexOutlineExpanded = 0,
  flexOutlineSubtotals = 1,
  flexOutlineCollapsed = 2,
};

enum FlexOutlineBarSettings : int {
  flexOutlineBarNone = 0,
  flexOutlineBarComplete = 1,
  flexOutlineBarSimple = 2,
  flexOutlineBarSymbols = 3,
  flexOutlineBarCompleteLeaf = 4,
  flexOutlineBarSimpleLeaf = 5,
  flexOutlineBarSymbolsLeaf = 6,
};

// Node relations (FlexNode::GetNode, FlexNode::AddNode, FlexGrid::GetNodeRow).
enum FlexNodeTypeSettings : int {
  flexNTRoot = 0,
  flexNTParent = 1,
  flexNTFirstChild = 2,
  flexNTLastChild = 3,
  flexNTFirstSibling = 4,
  flexNTLastSibling = 5,
  flexNTNextSibling = 6,
  flexNTPreviousSibling = 7,
};

// Node moves (FlexNode::Move).
enum FlexNodeMoveSettings : int {
  flexNMUp = 2,
  flexNMDown = 3,
  flexNMFirst = 4,
  flexNMLast = 5,
};

// ---- behaviour ---------------------------------------------------------------------------
enum FlexEditableSettings : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum FlexSelModeSettings : int {
  flexSelectionFree = 0,
  flexSelectionByRow = 1,
  flexSelectionByColumn = 2,
  flexSelectionListBox = 3,  // rows are selected one by one (IsSelected); Ctrl-click adds
};
enum FlexAllowUserResizeSettings : int {
  flexResizeNone = 0,
  flexResizeColumns = 1,
  flexResizeRows = 2,
  flexResizeBoth = 3,
};
enum FlexScrollBarsSettings : int {
  flexScrollBarNone = 0,
  flexScrollBarHorizontal = 1,
  flexScrollBarVertical = 2,
  flexScrollBarBoth = 3,
};
// Clear(where, what)
enum FlexClearWhere : int { flexClearEverywhere = 0, flexClearScrollable = 1, flexClearSelection = 2 };
enum FlexClearWhat : int {
  flexClearEverything = 0,
  flexClearText = 1,
  flexClearFormatting = 2,
  flexClearData = 3,
};

// MousePointer values (VB's).
enum FlexMousePointer : int { flexDefault = 0, flexArrow = 1, flexHourglass = 11, flexHand = 99 };

// System colours as Windows colour values.
inline constexpr int flexSysColorWindow = int(0x80000005u);       // window background
inline constexpr int flexSysColorWindowText = int(0x80000008u);   // window text
inline constexpr int flexSysColorButtonFace = int(0x8000000Fu);   // fixed cells
inline constexpr int flexSysColorButtonText = int(0x80000012u);
inline constexpr int flexSysColorInfoBackground = int(0x80000018u);  // tool-tip background
inline constexpr int flexSysColorAppWorkspace = int(0x8000000Cu);    // area no cell covers

// ---- outline nodes -----------------------------------------------------------------------
// A node row of a grid (a row whose IsSubtotal is set), as GetNode gives it. The node keeps
// naming the same row while rows are inserted, removed or moved; Row() is -1 once the row is
// gone. A default-constructed node is null (VB's Nothing): IsNull() is true and every other
// member raises error 91.
//
// The outline: a node's subtree is its row and the rows after it up to the next node row whose
// level is not above its own; its parent is the nearest node row above it with a lower level;
// its children are the node rows of its subtree whose parent it is.
class FlexNode {
 public:
  FlexNode() = default;
  bool IsNull() const;
  explicit operator bool() const { return !IsNull(); }
  bool operator==(const FlexNode& o) const;  // the same row of the same grid

  int Row() const;       // the node's row now
  int Level() const;     // RowOutlineLevel of its row
  int Children() const;  // number of child nodes
  bool Expanded() const;
  void SetExpanded(bool expanded);  // IsCollapsed 0 / 2 (no AfterCollapse event)
  QString Text() const;             // the text of its row in the outline column
  void SetText(const QString& text);
  QVariant Data() const;            // RowData of its row
  void SetData(const QVariant& data);

  // flexNTParent, flexNTFirstChild, flexNTLastChild, flexNTFirstSibling, flexNTLastSibling,
  // flexNTNextSibling, flexNTPreviousSibling, flexNTRoot; a null node when there is none.
  FlexNode GetNode(int relation) const;
  // Adds an empty node row in the given relation (flexNTFirstChild, flexNTLastChild,
  // flexNTFirstSibling, flexNTLastSibling, flexNTNextSibling, flexNTPreviousSibling) and
  // returns it; text goes into the outline column, data into RowData.
  FlexNode AddNode(int relation, const QString& text = {}, const QVariant& data = {}) const;
  // Moves the node with its subtree one place up or down among its siblings, or to their first
  // or last place (flexNMUp, flexNMDown, flexNMFirst, flexNMLast). False when it cannot move
  // (already first/last, or another move code). The moved row becomes the current row.
  bool Move(int moveTo);
  // Removes the node's row and its whole subtree.
  void RemoveNode();

 private:
  friend class FlexGrid;
  FlexNode(FlexGrid* grid, quint64 id, int row);
  int checkedRow() const;
  QPointer<FlexGrid> grid_;
  quint64 id_ = 0;
  mutable int hint_ = -1;  // where the row was last seen
};

// ---- the grid ------------------------------------------------------------------------------
class FlexGrid : public QWidget {
  Q_OBJECT
 public:
  // A new grid has 50 rows and 10 columns, one fixed row and one fixed column, as the control
  // it stands for; windows set their own shape.
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  // ---- shape: setting Rows or Cols adds or removes at the end; other rows keep their texts.
  int Rows() const;
  void SetRows(int rows);
  int Cols() const;
  void SetCols(int cols);
  int FixedRows() const;
  void SetFixedRows(int rows);  // grows Rows when needed
  int FixedCols() const;
  void SetFixedCols(int cols);  // grows Cols when needed
  int FrozenCols() const;       // scrollable columns that stay in view beside the fixed ones
  void SetFrozenCols(int cols);

  // ---- cells
  QString TextMatrix(int row, int col) const;
  // The same text without a copy, for reading many cells at once: it stays valid until the
  // cell's row is changed or removed.
  QStringView TextView(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  // The cell's text as a number: "True" -1, "False" 0, dates as OLE dates, otherwise the
  // leading number of the text with thousands separators left out (0 when none).
  double ValueMatrix(int row, int col) const;
  // The current cell's text (VB's Text).
  QString Text() const;
  void SetText(const QString& text);
  // Reads a setting of the cell (row1, col1); for flexcpText a range (row2, col2 >= 0) gives
  // the texts of the range, cells separated by tabs and rows by carriage returns.
  QVariant Cell(int setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
  // Writes a setting over the range row1..row2 x col1..col2 (either order).
  void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value);
  void SetCell(int setting, int row, int col, const QVariant& value);
  // The texts of the selected range: cells separated by tabs, rows by carriage returns.
  QString Clip() const;
  // Pastes tab/CR separated texts into the selected range, from its top-left cell.
  void SetClip(const QString& text);
  // Clears texts and/or settings (flexClearEverywhere / Scrollable / Selection,
  // flexClearEverything / Text / Formatting / Data). Rows and columns stay.
  void Clear(int where = flexClearEverywhere, int what = flexClearEverything);

  // ---- bulk loading
  // Appends rows; each list gives the texts from column 0 on (a shorter list leaves the other
  // cells empty, a longer one is cut at Cols).
  void AddRows(const QList<QStringList>& rows);
  // The same for rows packed with FlexRowTexts::Packed (FlexGridModel.h), which the grid keeps
  // as they are: a large preview then holds one block a row.
  void AddPackedRows(std::vector<FlexRowTexts>&& rows);
  // Room for `rows` rows in all, before a bulk load of a known size: the row store then does
  // not grow (and move every row it holds) while the load runs.
  void ReserveRows(int rows);
  // Writes the texts of one row from column firstCol on.
  void SetRowTexts(int row, const QStringList& texts, int firstCol = 0);
  QStringList RowTexts(int row) const;

  // ---- columns
  QString ColKey(int col) const;
  void SetColKey(int col, const QString& key);
  // The first column whose key equals key without regard to case; -1 when none.
  int ColIndex(const QString& key) const;
  // Changes whenever a column key is set or columns are added, removed or moved, and no two
  // grids share a value: who keeps columns found by key keeps them while this stays the same.
  quint64 ColKeysVersion() const;
  int ColWidth(int col) const;  // twips
  void SetColWidth(int col, int twips);  // -1: the default width
  bool ColHidden(int col) const;
  void SetColHidden(int col, bool hidden);
  int ColDataType(int col) const;
  void SetColDataType(int col, int type);
  QString ColFormat(int col) const;  // VB Format pattern for the column's data cells
  void SetColFormat(int col, const QString& format);
  int ColAlignment(int col) const;
  void SetColAlignment(int col, int alignment);
  int FixedAlignment(int col) const;  // alignment in the fixed rows (default: ColAlignment)
  void SetFixedAlignment(int col, int alignment);
  // Entries separated by "|": "#value;text" shows text and stores value, a plain entry stores
  // what it shows; a leading "|" lets the user type as well; "..." gives an editor with a
  // cell button (CellButtonClick). Empty: a plain text editor.
  QString ColComboList(int col) const;
  void SetColComboList(int col, const QString& list);
  QVariant ColData(int col) const;
  void SetColData(int col, const QVariant& data);
  bool MergeCol(int col) const;
  void SetMergeCol(int col, bool merge);
  // Moves column col to position (the columns between shift by one). Key, width, settings and
  // cell contents move with it.
  void SetColPosition(int col, int position);
  int ColPos(int col) const;  // left edge in twips, relative to the grid, after scrolling

  // ---- rows
  QVariant RowData(int row) const;  // an empty variant until set
  void SetRowData(int row, const QVariant& data);
  int RowHeight(int row) const;      // twips
  void SetRowHeight(int row, int twips);  // -1: back to the default height
  int RowHeightMin() const;
  void SetRowHeightMin(int twips);
  // Hidden rows: set by SetRowHidden, or hidden under a collapsed outline node.
  bool RowHidden(int row) const;
  void SetRowHidden(int row, bool hidden);
  bool MergeRow(int row) const;
  void SetMergeRow(int row, bool merge);
  // Moves row to position (the rows between shift by one). Texts, settings, row data move
  // with it.
  void SetRowPosition(int row, int position);
  int RowPos(int row) const;  // top edge in twips, relative to the grid, after scrolling
  // Inserts a row at index (-1: appends); text gives the cells from column 0, separated by
  // tabs.
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  // The first row from startRow (-1: the first data row) whose cell in col equals item (texts;
  // fullMatch false: contains it), or, with col -1, whose RowData equals item (numbers compare
  // as numbers). -1 when none.
  int FindRow(const QVariant& item, int startRow = -1, int col = -1, bool caseSensitive = false,
              bool fullMatch = true) const;

  // ---- outline
  bool IsSubtotal(int row) const;  // the row is an outline node
  void SetIsSubtotal(int row, bool node);
  int RowOutlineLevel(int row) const;
  void SetRowOutlineLevel(int row, int level);
  int IsCollapsed(int row) const;  // flexOutlineExpanded / flexOutlineCollapsed
  // Collapsing a node hides its subtree below it; expanding shows it again (nested collapsed
  // nodes keep theirs hidden). No AfterCollapse event: that is for the user's clicks.
  void SetIsCollapsed(int row, int state);
  int OutlineBar() const;
  void SetOutlineBar(int setting);
  int OutlineCol() const;  // the column the tree is drawn in
  void SetOutlineCol(int col);
  // The node of row (-1: the current row); null when the row is not a node row.
  FlexNode GetNode(int row = -1) const;
  // The row of the node related to row's node (flexNTParent ...); -1 when none.
  int GetNodeRow(int row, int relation) const;
  // What a click on a node's outline button does: toggles the state and fires AfterCollapse.
  void ToggleCollapsed(int row);

  // ---- current cell and selection
  int Row() const;
  void SetRow(int row);  // -1 .. Rows-1; the selection becomes the cell
  int Col() const;
  void SetCol(int col);
  int RowSel() const;  // the other end of the selected range
  void SetRowSel(int row);
  int ColSel() const;
  void SetColSel(int col);
  // Current cell (row, col) and selection end (rowSel, colSel; -1: the same).
  void Select(int row, int col, int rowSel = -1, int colSel = -1);
  // Selected rows in ascending order: the rows of the range Row..RowSel and the rows set with
  // SetIsSelected; in flexSelectionListBox mode only the latter (clicks set them).
  int SelectedRows() const;
  int SelectedRow(int index) const;  // raises 381 outside 0 .. SelectedRows-1
  bool IsSelected(int row) const;
  void SetIsSelected(int row, bool selected);
  int SelectionMode() const;
  void SetSelectionMode(int mode);
  bool AllowSelection() const;  // the user may select ranges
  void SetAllowSelection(bool allow);
  int MouseRow() const;  // the cell under the mouse at the last mouse event (-1: none)
  int MouseCol() const;

  // ---- scrolling
  int TopRow() const;  // first scrollable row in view
  void SetTopRow(int row);
  int BottomRow() const;  // last row (at least partly) in view
  int LeftCol() const;
  void SetLeftCol(int col);
  void ShowCell(int row, int col);  // scrolls the cell into view
  int ScrollBars() const;
  void SetScrollBars(int setting);

  // ---- editing
  int Editable() const;  // flexEDNone: read-only; flexEDKbdMouse: the user edits cells
  void SetEditable(int setting);
  // Opens the editor of the current cell (also on a read-only grid), after BeforeEdit and
  // StartEdit; false when either cancels or there is no editable cell. On a check-box column
  // the edit text is the toggled value at once.
  bool EditCell();
  bool IsEditing() const;
  int EditRow() const;  // the cell being edited (-1 when none)
  int EditCol() const;
  // The editor's text (as shown: for a "#value;text" list the entry's text).
  QString EditText() const;
  void SetEditText(const QString& text);
  // While BeforeEdit and StartEdit run for an edit a typed key opens: that key's character, the
  // first of what is being typed; empty for an edit a click, F2 or EditCell opens. A handler that
  // cancels the edit to lay its own editor over the cell and gives it the focus gets the key
  // there (a date editor is typed into from its first key), and drops no calendar over it.
  QString EditOpeningKey() const;
  // Ends the edit. Without cancel: ValidateEdit; unless it cancels, the edit text is stored
  // (the value of a matching "#value;text" entry) and AfterEdit follows; a cancelled edit keeps
  // the old text. True when the text was stored.
  bool FinishEditing(bool cancel = false);
  // The drop-down entries of the cell being edited (or of the current cell).
  int ComboCount() const;
  QString ComboItem(int index) const;
  QVariant ComboData(int index = -1) const;  // -1: of ComboIndex
  int ComboIndex() const;  // the entry matching the edit text, -1 when none
  void SetComboIndex(int index);
  // What a click on the cell button of a "..." column does.
  void PressCellButton();
  // Moves the cursor as the key would (Qt::Key_Home, End, Up, Down, Left, Right, PageUp,
  // PageDown): the engine's keystrokes.
  void SendNavigationKey(int qtKey);

  // ---- display
  bool Redraw() const;
  void SetRedraw(bool redraw);
  bool WordWrap() const;
  void SetWordWrap(bool wrap);
  int MergeCells() const;
  void SetMergeCells(int setting);
  // The merged range holding the cell (the cell itself when it is not merged). False when the
  // cell is not merged with any other.
  bool GetMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2) const;
  int BackColor() const;  // data cells
  void SetBackColor(int color);
  int ForeColor() const;
  void SetForeColor(int color);
  int BackColorFixed() const;
  void SetBackColorFixed(int color);
  int ForeColorFixed() const;
  void SetForeColorFixed(int color);
  int BackColorSel() const;
  void SetBackColorSel(int color);
  int ForeColorSel() const;
  void SetForeColorSel(int color);
  int BackColorBkg() const;  // the area no cell covers
  void SetBackColorBkg(int color);
  int AllowUserResizing() const;
  void SetAllowUserResizing(int setting);
  bool ExtendLastCol() const;
  void SetExtendLastCol(bool extend);
  int MousePointer() const;
  void SetMousePointer(int pointer);
  QString Tag() const;
  void SetTag(const QString& tag);

  // ---- conversions
  static int TwipsToPixels(int twips);
  static int PixelsToTwips(int pixels);
  // A Windows colour value (system colours included) as a Qt colour, and back.
  static QColor ToQColor(int vbColor);
  static int FromQColor(const QColor& color);

  // The view (for focus and layout; the grid's state is set through the members above). A grid
  // makes its views when it is first shown, or here when asked for them before.
  QTableView* View() const;

  // Until its views are made a grid asks for the room its view would.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void BeforeEdit(int row, int col, bool& cancel);
  void StartEdit(int row, int col, bool& cancel);
  void ValidateEdit(int row, int col, bool& cancel);
  void AfterEdit(int row, int col);
  void CellButtonClick(int row, int col);
  void ComboDropDown();
  void ComboCloseUp(int row, int col, bool& finishEdit);
  void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
  void RowColChange();
  void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void SelChange();
  void AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
  void AfterCollapse(int row, int state);
  void AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
  void BeforeUserResize(int row, int col, bool& cancel);
  void AfterUserResize(int row, int col);
  // VB key codes (vbKeyReturn 13 ...), shift 1 Shift, 2 Ctrl, 4 Alt. A handler that sets the
  // code to 0 swallows the key.
  void KeyDown(int& keyCode, int shift);
  void KeyUp(int& keyCode, int shift);
  void KeyPress(int& keyAscii);
  // Mouse: button 1 left, 2 right, 4 middle; x, y in twips from the grid's top-left corner.
  void BeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  void MouseMove(int button, int shift, double x, double y);
  void Click();
  void DblClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class FlexNode;
  friend class FlexGridViews;

  // index checks (raise 381)
  void checkRow(int row) const;
  void checkCol(int col) const;
  void checkCell(int row, int col) const;

  // the current cell and selection; events only when they change
  void moveCurrent(int row, int col, int rowSel, int colSel, bool fromUser);
  void clampCurrentAfterShape();
  const std::vector<int>& selectedRowList() const;

  // outline nodes
  FlexNode nodeForRow(int row) const;
  int nodeEnd(int row) const;  // one past the last row of row's subtree
  int relatedNodeRow(int row, int relation) const;
  int addNodeRow(int row, int relation, const QString& text, const QVariant& data);
  bool moveNode(int row, int moveTo);

  // editing
  bool beginEdit(int row, int col, const QString* initialText, bool fromUser);
  void userToggleCheck(int row, int col);
  QString storedValueForEdit(int col, const QString& editText) const;
  int comboCol() const;

  // geometry in pixels, from the model (valid for a grid never shown)
  int rowHeightPx(int row) const;  // 0 for a hidden row
  int colWidthPx(int col) const;   // 0 for a hidden column
  int fixedHeightPx() const;
  int frozenWidthPx() const;
  int rowTopPx(int row) const;   // relative to the top of the cell area
  int colLeftPx(int col) const;  // relative to the left of the cell area
  QSize cellAreaPx() const;
  int availableHeightPx() const;  // below the fixed rows
  int availableWidthPx() const;   // right of the fixed and frozen columns
  int maxTopRow() const;
  int maxLeftCol() const;
  void setScrollPosition(int topRow, int leftCol);
  void userScrolled(int topRow, int leftCol);

  // the view
  void makeViews();
  void scheduleRefresh();
  void refreshView();  // brings the views up to date (not with Redraw off or while hidden)

  std::unique_ptr<FlexGridModel> model_;
  FlexGridViews* views_ = nullptr;

  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  int selectionMode_ = flexSelectionFree;
  bool allowSelection_ = true;
  bool anySelectedFlags_ = false;  // some row has IsSelected set
  quint64 selGeneration_ = 0;
  mutable std::vector<int> selCache_;
  mutable quint64 selCacheGeneration_ = ~quint64(0);
  mutable quint64 selCacheStructure_ = ~quint64(0);
  // ColIndex's columns by case-folded key, for the column keys of colIndexVersion_.
  mutable QHash<QString, int> colIndex_;
  mutable quint64 colIndexVersion_ = 0;
  int editable_ = flexEDNone;
  bool redraw_ = true;
  bool refreshQueued_ = false;
  int mouseRow_ = -1, mouseCol_ = -1;
  int scrollBars_ = flexScrollBarBoth;
  int allowUserResizing_ = flexResizeNone;
  bool extendLastCol_ = false;
  int mousePointer_ = flexDefault;
  QString tag_;
  int topRow_ = 1, leftCol_ = 1;  // the scroll position, in rows and columns

  // the edit in progress
  bool editing_ = false;
  bool finishing_ = false;
  QString openingKey_;  // EditOpeningKey
  int editRow_ = -1, editCol_ = -1;
  QString editText_;
};
