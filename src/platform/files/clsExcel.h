#pragma once
// clsExcel: a workbook held in memory with the members of a spreadsheet application's
// automation object, so the exports and the import can open a workbook, read and write cells,
// name cells and columns, size columns and rows, merge, format and draw, carry page margins
// from one sheet to another, and save. There is no spreadsheet program behind it: "the
// application" is this object, and its workbook is the one OpenExcelBook read (.xlsx, .xls or
// .csv) or NewExcelBook made. Nothing throws; a member that cannot do its step returns its
// empty value as the automation object did.
//
// Saving: CloseExcel(true) writes the workbook only when a member changed it, so a file opened
// to be read (the import's input file) is never written; what is written is ".xlsx" (a name
// with another extension gets ".xlsx" instead), through a temporary file renamed at the end.
// Shapes are kept for the positions and members that read them; the file does not carry them.
//
// Measures: widths and heights passed in twips are divided by 15 (twips per pixel); column
// widths are in characters, row heights, cell positions and margins in points.
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class QObject;

struct ExcelCellFormat {
  int hAlign = 0;       // 0 general, -4131 left, -4108 centre, -4152 right, -4130 justify
  int vAlign = 0;       // 0 bottom (the default), -4108 centre
  bool wrap = false;
  int fillIndex = -4142;  // colour index; -4142 no fill
  int fontIndex = -4105;  // colour index; -4105 automatic
  bool operator==(const ExcelCellFormat& o) const {
    return hAlign == o.hAlign && vAlign == o.vAlign && wrap == o.wrap && fillIndex == o.fillIndex &&
           fontIndex == o.fontIndex;
  }
};

struct ExcelShape {
  int type = 0;  // 0 line, 1 rectangle, 9 oval, 25 arc, -1 text box
  double left = 0, top = 0, width = 0, height = 0;
  double weight = 0;
  int adjustIndex = 0;
  double adjustValue = 0;
  int flip = -1;  // -1 none, 0 horizontal, 1 vertical
  QString text{};
};

struct ExcelSheet {
  QString name;
  QMap<QPair<int, int>, QVariant> cells;  // (row, column), 1-based
  QMap<QPair<int, int>, ExcelCellFormat> formats;
  QMap<int, double> colWidths;   // characters
  QMap<int, double> rowHeights;  // points
  QList<QRect> merges;           // x column, y row (1-based)
  QSet<int> rowBreaks, colBreaks, hiddenRows;
  std::array<double, 6> margins{21.6, 21.6, 54.0, 54.0, 50.4, 50.4};  // header .. right, points
  QList<ExcelShape> shapes;
};

struct ExcelBook {
  QString path;
  QList<ExcelSheet> sheets;
  // Workbook names: the name (compared without case) to its sheet index and range.
  QMap<QString, QPair<int, QRect>> names;
  QMap<QString, QString> nameSpelling;  // the lower-case key to the name as written
  bool dirty = false;
};

class clsExcel {
 public:
  clsExcel();
  ~clsExcel();

  // The margins (points) carried between sheets, objects and files.
  double mHeaderMargin = 0, mFooterMargin = 0, mTopMargin = 0, mBottomMargin = 0, mLeftMargin = 0, mRightMargin = 0;

  // ---- application and workbook ---------------------------------------------------------
  // True while a workbook is open here (the automation object's mObjExcel).
  bool IsAttached() const { return book_ != nullptr; }
  // Opens the file; false, with LastError, when it is missing or not a workbook.
  void OpenExcel(const QString& FileName, bool IsVisible = false);
  bool OpenExcelBook(const QString& sFileName, bool IsVisible = false);
  // A new empty workbook of one sheet that CloseExcel(true) writes to sPath.
  bool NewExcelBook(const QString& sPath, const QString& sSheetName = QStringLiteral("Sheet1"));
  // Writes the workbook when bSaveBooks and a member changed it; then detaches. False with
  // LastError when the file could not be written.
  bool CloseExcel(bool bSaveBooks);
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  // Macros belong to a spreadsheet program: there is none, so nothing runs.
  void RunMarco(const QString& MarcoName);
  QString LastError() const { return error_; }
  // The path CloseExcel writes to (".xlsx").
  QString SavePath() const;
  const ExcelBook* Book() const { return book_.get(); }

  // ---- sheets ---------------------------------------------------------------------------
  qint32 SheetCount() const;
  QString SheetName(qint32 sNum) const;
  void AddSheet(const QString& sName);
  bool DeleteSheet(qint32 sNum);
  void CopySheet(const QString& sFileName, bool bReName = false);
  QVariant SetPageBreakByRow(qint16 SheetNumber, qint32 Row);
  QVariant SetPageBreakByCol(qint16 SheetNumber, qint32 Col);

  // ---- reading cells --------------------------------------------------------------------
  QVariant FindCell(const QString& strFind) const;
  QVariant GetCell(qint16 SheetNumber, qint32 Row, const QString& ColKey) const;
  QVariant GetCellByColumn(qint16 SheetNumber, qint32 Row, qint32 Col) const;
  QVariant GetCellByKey(qint16 SheetNumber, const QString& key, qint32 Row) const;
  qint16 GetColumnByKey(qint16 SheetNumber, const QString& key) const;
  // One cell gives its value; a rectangle a list of rows, each a list of values.
  QVariant GetCellValue(qint16 SheetNumber, qint32 RowStart, qint32 ColumnStart, qint32 ColumnEnd, qint32 RowEnd) const;
  QVariant GetCellByName(qint16 SheetNumber, const QString& name) const;
  QVariant GetHead(qint16 SheetNumber, const QString& Column) const;
  QVariant GetHeadByColumn(qint16 SheetNumber, qint16 ColumnNumber) const;

  // ---- writing cells, names and keys ----------------------------------------------------
  void WriteToCell(const QVariant& pValue, qint16 SheetNumber, const QString& Column, qint32 Row, qint32 Alignment = 1,
                   bool IsWordWrap = false);
  void WriteToCellByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber, qint32 Row,
                           qint32 Alignment = 1, bool IsWordWrap = false);
  void WriteToCellByKey(const QVariant& pValue, qint16 SheetNumber, const QString& key, qint32 Row,
                        qint32 Alignment = 1, bool IsWordWrap = false);
  void WriteCellName(const QVariant& pValue, qint16 SheetNumber, const QString& Column, qint32 Row);
  void WriteCellNameByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber, qint32 Row);
  void WriteCellNameByKey(const QVariant& pValue, qint16 SheetNumber, const QString& key, qint32 Row);
  QVariant GetCellName(qint16 SheetNumber, const QString& Column, qint32 Row) const;
  QVariant GetCellNameByColumn(qint16 SheetNumber, qint16 ColumnNumber, qint32 Row) const;
  void WriteToHead(const QVariant& pValue, qint16 SheetNumber, const QString& Column);
  void WriteToHeadByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber);

  // ---- sizes ----------------------------------------------------------------------------
  void SetColumnWidth(qint16 SheetNumber, const QString& ColumnStart, const QString& ColumnEnd, double ColumnWidth);
  double GetColumnWidth(qint16 SheetNumber, const QString& Column) const;
  void SetColumnWidthByColumn(qint16 SheetNumber, qint16 ColumnStartNumber, qint16 ColumnEndNumber, double ColumnWidth);
  double GetColumnWidthByColumn(qint16 SheetNumber, qint16 ColumnNumber) const;
  void SetColumnWidthByKey(qint16 SheetNumber, const QString& ColumnStartKey, const QString& ColumnEndKey,
                           double ColumnWidth);
  double GetColumnWidthByKey(qint16 SheetNumber, const QString& ColumnKey) const;
  void SetRowHeight(qint16 SheetNumber, qint16 RowStart, qint16 RowEnd, double RowHeight);
  double GetRowHeight(qint16 SheetNumber, qint16 Row) const;

  // ---- shapes: the index of the new shape plus 1, 0 when it could not be drawn -------------
  int AddLine(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
  int AddLightLine(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
  int AddRectangle(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
  int AddEllipse(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
  int AddArc(qint16 SheetNumber, double nLeftRect, double nTopRect, double nRightRect, double nBottomRect,
             double nXStartArc, double nYStartArc, double nXEndArc, double nYEndArc);
  int AddText(qint16 SheetNumber, double BeginX, double BeginY, const QString& strText);
  const ExcelShape* Shape(qint16 SheetNumber, int shape) const;

  // ---- merging, values, alignment, colours -----------------------------------------------
  void MergeCellsEx(qint16 SheetNumber, const QString& ColumnStart, qint32 RowStart, const QString& ColumnEnd,
                    qint32 RowEnd);
  void MergeCells(qint16 SheetNumber, qint32 ColumnStart, qint32 RowStart, qint32 ColumnEnd, qint32 RowEnd);
  void SetCell(qint16 SheetNumber, const QString& Row, qint32 Column, const QVariant& vData);
  void SetCellText(qint16 SheetNumber, qint32 RowStart, qint32 ColumnStart, qint32 RowEnd, qint32 ColumnEnd,
                   const QVariant& vData);
  void SetCellState(qint16 SheetNumber, qint32 RowStart, const QString& ColKeyStart, qint32 RowEnd,
                    const QString& ColKeyEnd, qint32 Alignment = 1, bool IsWordWrap = false);
  void SetCellStateEx(qint16 SheetNumber, qint32 RowStart, qint32 ColStart, qint32 RowEnd, qint32 ColEnd,
                      qint32 Alignment = 1, bool IsWordWrap = false);
  void SetCellColor(qint16 SheetNumber, qint32 RowStart, const QString& ColKeyStart, qint32 RowEnd,
                    const QString& ColKeyEnd, qint32 ColorIndex = -4142);
  void SetCellColorEx(qint16 SheetNumber, qint32 RowStart, qint32 ColStart, qint32 RowEnd, qint32 ColEnd,
                      qint32 ColorIndex = -4142);
  bool IsRowHidden(qint16 SheetNumber, qint32 lRow) const;
  ExcelCellFormat CellFormat(qint16 SheetNumber, qint32 Row, qint32 Col) const;

  // ---- cell positions (points); ok false when the address is refused ----------------------
  double GetCellLeft(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok = nullptr) const;
  double GetCellTop(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok = nullptr) const;
  double GetCellRight(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok = nullptr) const;
  double GetCellBottom(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok = nullptr) const;
  double GetCellLeftByColumn(qint16 SheetNumber, qint16 ColumnNum, qint16 Row, bool* ok = nullptr) const;
  double GetCellTopByColumn(qint16 SheetNumber, qint16 ColumnNum, qint16 Row, bool* ok = nullptr) const;
  double GetCellRightByColumn(qint16 SheetNumber, qint16 ColumnNum, qint16 Row, bool* ok = nullptr) const;
  double GetCellBottomByColumn(qint16 SheetNumber, qint16 ColumnNum, qint16 Row, bool* ok = nullptr) const;
  double GetCellLeftByKey(qint16 SheetNumber, const QString& key, qint16 Row) const;
  double GetCellTopByKey(qint16 SheetNumber, const QString& key, qint16 Row) const;
  double GetCellRightByKey(qint16 SheetNumber, const QString& key, qint16 Row) const;
  double GetCellBottomByKey(qint16 SheetNumber, const QString& key, qint16 Row) const;

  // ---- page margins -----------------------------------------------------------------------
  void SetPageSetupMargin(qint32 SheetNumber);
  void SetPageSetupMarginEx();
  bool ReadPageSetupMarin(qint32 SheetNumber);
  void ReadPageSetupMarinByExcel(const clsExcel& cExcel);
  // The report control's GetPrint...Margin members, called by name; false when one is missing
  // (the margins read before it keep their new values).
  bool ReadPageSetupMarinByExcelRpt(QObject* ExcelRpt);
  // The margins of the file's first sheet; false for a missing or unreadable file.
  bool ReadPageSetupMarinByFileName(const QString& sFileName);

  // The letter of a column number as the members use it: 1 to 26 give A to Z; other numbers
  // give no column ("").
  static QString ColumnLetter(qint32 n);

 private:
  ExcelSheet* sheet(int n);
  const ExcelSheet* sheet(int n) const;
  bool keyColumn(int sheetNo, const QString& key, int* col) const;
  void touch();
  bool readInto(const QString& path, ExcelBook* book);
  std::array<double*, 6> margins();

  std::unique_ptr<ExcelBook> book_;
  bool visible_ = false;
  QString error_;
};
