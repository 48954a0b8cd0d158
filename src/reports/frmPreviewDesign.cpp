// The report window's design mode: the two property grids beside the template (the cell's
// properties and the report's), what they show for the current cell and what an edit in them
// writes into the template.
#include <QFontMetrics>
#include <QToolBar>
#include <QWidget>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesign.h"
#include "reports/frmPreviewDesignView.h"

namespace {

using namespace frmpreviewdesign;

// The two answers shown in the grids for yes/no properties; they match the entries of the 是|否 drop
// lists set in the BeforeEdit handlers.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Turns a cell's user value into the wording of the code row. Values without a role, such as 0 or
// a report kind of 1000, read 无.
QString PdCodeRoleText(qint32 userValue) {
  switch (userValue) {
    case kRoleBarCode: return QStringLiteral("一维码");
    case kRoleQRCode: return QStringLiteral("二维码");
    case kRoleAutoImg: return QStringLiteral("动态图片");
    default: return QStringLiteral("无");
  }
}

// Gives either property grid its common shape: number, caption and value columns under one fixed
// heading row. The row count passed in includes that heading, and redrawing stays off until the
// shape is complete.
void PdPrepare(FlexGrid* g, int rows, const QList<int>& widths) {
  g->SetRedraw(false);
  g->SetCols(3);
  g->SetRows(rows);
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  for (int c = 0; c < widths.size(); ++c) g->SetColWidth(c, widths[c]);
  g->SetEditable(flexEDKbdMouse);
  g->SetRedraw(true);
}

}  // namespace


// Refills both grids from the sheet and writes nothing to the template. The second grid describes
// the whole report, so it shows the same values whichever cell is passed.
void frmPreview::LoadPropField(const QVariant& vRow, const QVariant& vCol) {
  ErrorTrap(objectName(), QStringLiteral("LoadPropField"), [&] {
    const int r = int(vb::Val(vRow));
    const int c = int(vb::Val(vCol));
    ReportSheet* s = ExcelRpt;
    // Ten rows are the heading plus the nine properties of CellPropRow.
    PdPrepare(grdPropEx, 10, {300, 1500, 3000});
    grdPropEx->SetWordWrap(true);
    grdPropEx->SetRowHeightMin(300);
    const QStringList captions = {QStringLiteral("所在行"),       QStringLiteral("所在列"),     QStringLiteral("数据字段"),
                                  QStringLiteral("值"),           QStringLiteral("动态打印图片"), QStringLiteral("一二维码"),
                                  QStringLiteral("自定义值"),     QStringLiteral("隐藏字符串"), QStringLiteral("公司变量")};
    // One number feeds three rows. A user value of 5 shows 否 for the picture, 一维码 for the code and
    // 5 as the raw value; 1005 shows 是, 动态图片 and 1005.
    const qint32 uv = s->UserValue(r, c);
    // The hidden string doubles as the key of a company variable. When it is no such key, the last
    // row stays empty.
    const QString us = s->UserString(r, c);
    // Entry i belongs to caption i and lands in grid row i + 1, which must equal its CellPropRow
    // number. A new property therefore needs its place in both lists, in the enum and in the row
    // count above.
    const QStringList values = {QString::number(r),
                                QString::number(c),
                                s->DataField(r, c),
                                s->CellRawText(r, c),
                                uv == kRoleAutoImg ? kYes : kNo,
                                PdCodeRoleText(uv),
                                QString::number(uv),
                                us,
                                mdicSysInfo.value(us).toString()};
    grdPropEx->SetTextMatrix(0, 1, QStringLiteral("属性"));
    grdPropEx->SetTextMatrix(0, 2, QStringLiteral("值"));
    for (int i = 0; i < captions.size(); ++i) {
      grdPropEx->SetTextMatrix(i + 1, 0, QString::number(i + 1));
      grdPropEx->SetTextMatrix(i + 1, 1, captions[i]);
      grdPropEx->SetTextMatrix(i + 1, 2, values[i]);
    }
    // The hidden string's row is as high as its text.
    const QFontMetrics fm(font());
    // Wrapped at the width of the value column, 3000 twips, so the measured height fits what the
    // grid shows. The height of 100000 only leaves room to grow.
    const QRect text = fm.boundingRect(QRect(0, 0, twips::ToPixels(3000), 100000), Qt::TextWordWrap, us);
    grdPropEx->SetRowHeight(kPdxUserString, twips::FromPixels(text.height()) + 300);

    // Eleven rows are the heading plus the ten properties of ReportPropRow, in the enum's order.
    PdPrepare(grdProp, 11, {500, 2000, 2000});
    const QStringList pcaptions = {QStringLiteral("总行数"),       QStringLiteral("总列数"),
                                   QStringLiteral("是否是主从"),   QStringLiteral("固定表头行"),
                                   QStringLiteral("每页打印行数"), QStringLiteral("每页最少打印行数"),
                                   QStringLiteral("页脚行数"),     QStringLiteral("页前脚行数"),
                                   QStringLiteral("打印子表内容"), QStringLiteral("特殊报表")};
    // The user value of cell (1,1) supplies two rows: a kind of 1 shows 是 and 1, while 1000 shows
    // 否 and 1000.
    const qint32 kind = s->UserValue(1, 1);
    const QStringList pvalues = {QString::number(s->RowCount()),
                                 QString::number(s->ColumnCount()),
                                 kind == 1 ? kYes : kNo,
                                 QString::number(s->FixedHeaderRows()),
                                 QString::number(s->RowsPerPage()),
                                 QString::number(s->UserValue(1, 2)),
                                 QString::number(s->FooterRows()),
                                 QString::number(s->PreFooterRows()),
                                 s->UserString(2, 2),
                                 QString::number(kind)};
    grdProp->SetTextMatrix(0, 1, QStringLiteral("报表属性"));
    grdProp->SetTextMatrix(0, 2, QStringLiteral("值"));
    for (int i = 0; i < pcaptions.size(); ++i) {
      grdProp->SetTextMatrix(i + 1, 0, QString::number(i + 1));
      grdProp->SetTextMatrix(i + 1, 1, pcaptions[i]);
      grdProp->SetTextMatrix(i + 1, 2, pvalues[i]);
    }
  });
}

// Only the value column can be edited, and the total row and column counts are for reading only.
void frmPreview::grdProp_BeforeEdit(int row, int col, bool& cancel) {
  if (col != 2 || row == kPdpRows || row == kPdpCols) {
    cancel = true;
    return;
  }
  // The list belongs to the whole column, so it is set before each edit. The empty list removes
  // the 是|否 choice left by an earlier edit of the main/detail row.
  grdProp->SetColComboList(2, row == kPdpMainSub ? QStringLiteral("是|否") : QString());
}

// The first three properties (row, column and data field) are refused here; the field is set
// through designDataField instead.
void frmPreview::grdPropEx_BeforeEdit(int row, int col, bool& cancel) {
  if (col != 2 || row <= kPdxField) {
    cancel = true;
    return;
  }
  // Stays empty for the value and user value rows, which are then typed freely.
  QString list;
  if (row == kPdxAutoImg) list = QStringLiteral("是|否");
  else if (row == kPdxCode) list = QStringLiteral("二维码|一维码|无");
  else if (row == kPdxUserString) list = QStringLiteral("...");
  else if (row == kPdxSysVar) list = mstrSysInfoList;
  grdPropEx->SetColComboList(2, list);
}
