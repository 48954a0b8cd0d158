#include "grid/mdlGridOper.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <vector>

#include "common/ErrorTrap.h"
#include "common/Json.h"
#include "platform/ui/FlexGrid.h"

namespace mdlGridEx {

namespace gridoper_detail {

constexpr int kLinkBlue = 0xFF0000;  // Windows colour value: blue 255

struct OperColumn {
  QString key;
  int width;
};

// Appends the columns (unless the grid has one of the test columns) and moves them to the
// front of the data columns in the given order. Each added column is marked with the column
// data "oper" so that the JSON writer leaves it out even in rows that were never painted.
void AddOperColumns(FlexGrid* grid, const std::vector<OperColumn>& cols,
                    const QStringList& testKeys, const QString& header, bool headerAllFixedRows) {
  for (const QString& k : testKeys) {
    if (grid->ColIndex(k) >= 0) return;
  }
  int added = 0;
  for (const OperColumn& oc : cols) {
    const bool ok = ResumeNext([&] {
      grid->SetCols(grid->Cols() + 1);
      const int c = grid->Cols() - 1;
      grid->SetColWidth(c, oc.width);
      grid->SetColKey(c, oc.key);
      grid->SetColData(c, kOperMark);
      const int fixedRows = grid->FixedRows();
      if (headerAllFixedRows) {
        for (int r = 0; r < fixedRows; ++r) grid->SetTextMatrix(r, c, header);
        grid->SetMergeCol(c, true);
      } else if (fixedRows > 0) {
        grid->SetTextMatrix(fixedRows - 1, c, header);
      }
      grid->SetFixedAlignment(c, flexAlignCenterCenter);
    });
    if (ok) ++added;
  }
  for (int i = 0; i < added; ++i) {
    ResumeNext([&] { grid->SetColPosition(grid->Cols() - 1, grid->FixedCols()); });
  }
}

// Paints the link cells of every data row. The cells are found by the column key, so a grid
// whose front columns are other operation or data columns never gets its data marked "oper".
void PaintLinkCells(FlexGrid* grid, const QString& key, const QString& text) {
  const int c = grid->ColIndex(key);
  if (c < grid->FixedCols()) return;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    ResumeNext([&] {
      grid->SetTextMatrix(r, c, text);
      grid->SetCell(flexcpForeColor, r, c, kLinkBlue);
      grid->SetCell(flexcpFontUnderline, r, c, true);
      grid->SetCell(flexcpData, r, c, kOperMark);
    });
  }
}

void PaintPictureCells(FlexGrid* grid, const QString& key, QStyle::StandardPixmap pic) {
  const int c = grid->ColIndex(key);
  if (c < grid->FixedCols()) return;
  const QIcon icon = QApplication::style()->standardIcon(pic);
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    ResumeNext([&] {
      grid->SetCell(flexcpPicture, r, c, icon);
      grid->SetCell(flexcpData, r, c, kOperMark);
    });
  }
}

// The mark is per cell: a row added after the operation columns were painted holds data
// cells there until it is painted too.
bool IsOperCell(FlexGrid* grid, int row, int col) {
  return grid->Cell(flexcpData, row, col).toString() == kOperMark;
}

}  // namespace gridoper_detail

void GridAddOperAuthCol(FlexGrid* grid) {
  using namespace gridoper_detail;
  if (!grid) return;
  AddOperColumns(grid, {{QStringLiteral("operpass"), 800}, {QStringLiteral("opernopass"), 800}},
                 {QStringLiteral("operexec"), QStringLiteral("operpass")}, QStringLiteral("操作"),
                 false);
  PaintLinkCells(grid, QStringLiteral("operpass"), QStringLiteral("通过"));
  PaintLinkCells(grid, QStringLiteral("opernopass"), QStringLiteral("不通过"));
}

void GridAddOperExecCol(FlexGrid* grid) {
  using namespace gridoper_detail;
  if (!grid) return;
  AddOperColumns(grid, {{QStringLiteral("operexec"), 800}}, {QStringLiteral("operexec")},
                 QStringLiteral("操作"), false);
  PaintLinkCells(grid, QStringLiteral("operexec"), QStringLiteral("执行"));
}

void GridAddOperCostCol(FlexGrid* grid) {
  using namespace gridoper_detail;
  if (!grid) return;
  AddOperColumns(grid, {{QStringLiteral("opergcjd"), 1800}}, {QStringLiteral("opergcjd")},
                 QStringLiteral("成本查看"), true);
  PaintLinkCells(grid, QStringLiteral("opergcjd"), QStringLiteral("成本情况"));
}

void GridAddOperMoveCol(FlexGrid* grid) {
  using namespace gridoper_detail;
  if (!grid) return;
  AddOperColumns(grid,
                 {{QStringLiteral("delete"), 300},
                  {QStringLiteral("moveup"), 300},
                  {QStringLiteral("movedown"), 300}},
                 {QStringLiteral("moveup")}, QStringLiteral("操作"), false);
  PaintPictureCells(grid, QStringLiteral("delete"), QStyle::SP_TrashIcon);
  PaintPictureCells(grid, QStringLiteral("moveup"), QStyle::SP_ArrowUp);
  PaintPictureCells(grid, QStringLiteral("movedown"), QStyle::SP_ArrowDown);
}

void LoadGridByJson(FlexGrid* grid, const QString& strJson) {
  if (!grid || strJson.trimmed().isEmpty()) return;
  JsonValue parsed;
  if (!ResumeNext([&] { parsed = JSON::ParseJson(strJson); })) return;
  const JsonListPtr rows = parsed.list();
  if (!rows) return;
  for (const JsonValue& item : *rows) {
    const JsonDictPtr obj = item.dict();
    if (!obj) continue;
    int row = -1;
    if (!ResumeNext([&] {
          grid->SetRows(grid->Rows() + 1);
          row = grid->Rows() - 1;
        }))
      continue;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
      ResumeNext([&] { grid->SetTextMatrix(row, c, obj->Item(grid->ColKey(c)).toString()); });
    }
    ResumeNext([&] { grid->SetIsSubtotal(row, true); });
  }
}

QString GetGridJson(FlexGrid* grid) {
  using namespace gridoper_detail;
  auto rows = JsonList::New();
  if (grid) {
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      auto obj = JsonDict::New();
      for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        ResumeNext([&] {
          if (IsOperCell(grid, r, c)) return;
          obj->Add(grid->ColKey(c), grid->TextMatrix(r, c));  // first column wins a key
        });
      }
      rows->Add(JsonValue(obj));
    }
  }
  return JSON::ToJsonText(JsonValue(rows));
}

}  // namespace mdlGridEx
