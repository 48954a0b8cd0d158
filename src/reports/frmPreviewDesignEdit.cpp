// What an edit in the design mode's property grids writes into the template, and the hidden
// string's text dialog.
#include <QPlainTextEdit>
#include <cmath>
#include <limits>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmPreviewDesign.h"

namespace frmpreviewdesign {

// Takes the text only if all of it, apart from blanks at the ends, is a whole decimal number: " 12
// " gives 12, while "12abc", "1.5" and an empty text are refused. out is written only on success,
// so a refusal leaves the caller's value alone.
bool WholeNumber(const QString& text, qint64 low, qint64 high, qint64* out) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n < low || n > high) return false;
  *out = n;
  return true;
}

const QString kMinRowsMessage =
    QStringLiteral("每页最少打印记录数必须是0到%1之间的整数，设置没有改变！").arg(ReportSheet::kMaxMinRows);

// More lenient than WholeNumber: a text without a leading number counts as 0 and passes, while
// "-1", "2.5" and anything above high are refused. out is set only when the answer is true.
bool RowCountAnswer(const QString& text, qint64* out, qint64 high) {
  // The leading number, as the property grid reads it ("12abc" is 12, "abc" 0); rows are
  // counted in 16 bits and never below 0.
  const double v = vb::Val(text);
  // The range is tested on the double, before the cast, and the comparison with floor turns
  // fractions away: 2.5 differs from 2.
  if (v < 0 || v > high || v != std::floor(v)) return false;
  *out = qint64(v);
  return true;
}

}  // namespace frmpreviewdesign

namespace {

const QString kPdeRowsMessage = QStringLiteral("行数必须是0到32767之间的整数！");
const QString kPdeWholeMessage = QStringLiteral("请输入一个整数！");

}  // namespace

// Writes an accepted edit of the template's own properties straight into the sheet. The refusing
// branches set cancel and return before any setter runs, so the template keeps its old value.
// Settings without a setter of their own live in the user data of fixed cells: the kind in (1,1),
// the least row count in (1,2), the subtable list in (2,2).
void frmPreview::grdProp_ValidateEdit(int row, int col, bool& cancel) {
  if (col != 2) return;
  ErrorTrap(objectName(), QStringLiteral("grdProp_ValidateEdit"), [&] {
    namespace pd = frmpreviewdesign;
    ReportSheet* s = ExcelRpt;
    const QString text = grdProp->EditText().trimmed();
    // The trimmed text goes back into the editor, so that what the grid shows and what the
    // template gets are the same.
    grdProp->SetEditText(text);
    qint64 n = 0;
    switch (row) {
      case pd::kPdpRows:
      case pd::kPdpCols: cancel = true; return;
      case pd::kPdpMainSub:
        if (text == QStringLiteral("是")) s->SetUserValue(1, 1, 1, 1, 1);
        // "否" ends a main/detail report; a special kind kept in the same cell (1000 grid
        // print ...) is not this row's to clear.
        else if (s->UserValue(1, 1) == 1) s->SetUserValue(1, 1, 1, 1, 0);
        break;
      case pd::kPdpFixedRows: s->SetFixedHeaderRows(int(vb::Val(text))); break;
      case pd::kPdpMinRows:
        if (!pd::RowCountAnswer(text, &n, ReportSheet::kMaxMinRows)) {
          MsgBox(pd::kMinRowsMessage, vbExclamation);
          cancel = true;
          return;
        }
        s->SetUserValue(1, 2, 1, 2, qint32(n));
        break;
      case pd::kPdpRowsPerPage:
      case pd::kPdpFooter:
      case pd::kPdpPreFooter:
        if (!pd::RowCountAnswer(text, &n)) {
          MsgBox(kPdeRowsMessage, vbExclamation);
          cancel = true;
          return;
        }
        if (row == pd::kPdpRowsPerPage) s->SetRowsPerPage(qint16(n));
        else if (row == pd::kPdpFooter) s->SetFooterRows(qint16(n));
        else s->SetPreFooterRows(qint16(n));
        break;
      case pd::kPdpSubList: s->SetUserString(2, 2, 2, 2, text); break;
      case pd::kPdpKind:
        // This row writes the same cell (1,1) as the main/detail row, but takes any 32-bit number.
        // The limits make the cast to qint32 below lossless.
        if (!pd::WholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &n)) {
          MsgBox(kPdeWholeMessage, vbExclamation);
          cancel = true;
          return;
        }
        s->SetUserValue(1, 1, 1, 1, qint32(n));
        break;
      default: break;
    }
  });
}

// Writes an edit of one cell's properties. The target is the row and column shown in the grid
// itself, not the sheet's current cell, so the edit reaches the cell whose properties the user
// sees. Rows without a case are refused.
void frmPreview::grdPropEx_ValidateEdit(int row, int col, bool& cancel) {
  if (col != 2) return;
  ErrorTrap(objectName(), QStringLiteral("grdPropEx_ValidateEdit"), [&] {
    namespace pd = frmpreviewdesign;
    ReportSheet* s = ExcelRpt;
    const int r = int(vb::Val(grdPropEx->TextMatrix(pd::kPdxRow, 2)));
    const int c = int(vb::Val(grdPropEx->TextMatrix(pd::kPdxCol, 2)));
    const QString text = grdPropEx->EditText();
    qint64 n = 0;
    switch (row) {
      case pd::kPdxValue:
        // This text is accepted but writes nothing, so the cell keeps its content.
        if (text == QStringLiteral("@公式")) break;
        if (text.startsWith(QLatin1Char('='))) s->SetFormula(r, c, text);
        else s->SetCellText(r, c, text);
        break;
      // The picture, code and user value rows all write the cell's single user value, so the last
      // one set replaces the others: anything but "是" here puts 0 there, whichever role it held.
      case pd::kPdxAutoImg: s->SetUserValue(r, c, r, c, text == QStringLiteral("是") ? pd::kRoleAutoImg : 0); break;
      case pd::kPdxCode:
        s->SetUserValue(r, c, r, c,
                        text == QStringLiteral("二维码")   ? pd::kRoleQRCode
                        : text == QStringLiteral("一维码") ? pd::kRoleBarCode
                                                           : 0);
        break;
      case pd::kPdxUserValue:
        if (!pd::WholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &n)) {
          MsgBox(kPdeWholeMessage, vbExclamation);
          cancel = true;
          return;
        }
        s->SetUserValue(r, c, r, c, qint32(n));
        break;
      case pd::kPdxUserString: s->SetUserString(r, c, r, c, text); break;
      case pd::kPdxSysVar: {
        // The grid shows the value of a system variable, the template stores its key. The first
        // entry with that value wins, and a text matching none leaves key empty, which is then
        // stored.
        QString key;
        for (auto it = mdicSysInfo.cbegin(); it != mdicSysInfo.cend(); ++it)
          if (it.value().toString() == text) {
            key = it.key();
            break;
          }
        s->SetUserString(r, c, r, c, key);
        break;
      }
      default: cancel = true; break;
    }
  });
}

void frmPreview::grdPropEx_CellButtonClick(int row, int col) {
  namespace pd = frmpreviewdesign;
  if (row != pd::kPdxUserString) return;
  ErrorTrap(objectName(), QStringLiteral("grdPropEx_CellButtonClick"), [&] {
    dlgInput* dlg = dlgInput::Default();
    dlg->Init(24, grdPropEx->TextMatrix(row, 2));
    ShowModal(dlg);
    // Any result but 1 leaves the template and the grid as they were.
    if (dlg->mRet != 1) return;
    const QString text = dlg->txtEditMul->toPlainText();
    dlg->Unload();
    const int r = int(vb::Val(grdPropEx->TextMatrix(pd::kPdxRow, 2)));
    const int c = int(vb::Val(grdPropEx->TextMatrix(pd::kPdxCol, 2)));
    ExcelRpt->SetUserString(r, c, r, c, text);
    // An editor still open must get the new text as well; otherwise ValidateEdit would later write
    // its old text over the string just stored.
    if (grdPropEx->IsEditing()) grdPropEx->SetEditText(text);
    grdPropEx->SetTextMatrix(row, 2, text);
  });
}
