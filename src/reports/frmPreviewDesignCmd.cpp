// The design mode's commands: the main toolbar (file, printing, font style, alignment, borders),
// the report toolbar (merges, rows and columns, colours, sums, fixed header rows) and the two
// designer menus (page settings, cell roles, sub-table list, formulas).
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabBar>
#include <QToolBar>
#include <limits>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/files/WorkbookReader.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/dlgQRCode.h"
#include "reports/frmPreviewDesign.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace {

// One numeric page setting. The key is both the menu entry and what designPageSetting branches on;
// the texts are UTF-8 and are decoded when shown.
struct PdcPageSetting {
  const char* key;
  const char* title;
  const char* explanation;
};

// The explanations are the users' own help texts, blanks included.
const PdcPageSetting kPdcPageSettings[] = {
    {"SetOnePrintPageDetailZoneRows", "设置每页打印的行数",
     "说明：打印时每页显示的行数,不包括表头和表尾页脚、页前脚的行数(如果为0行,则表示没有设置每页打印的行数,"
     "系统按缺省进行分页)。 请输入每页打印的行数："},
    {"SetMinRows", "每页最少打印记录数",
     "说明：设置了每页最少打印的记录数之后，如果表的记录数不足此记录数，则自动添加空行填充，如果为0则不自动填充空白行！"},
    {"SetPageFooterRows", "设置打印页脚行数",
     "说明：页脚的行从报表最后一行向上算起。   如:报表共有20行,设置页脚行数是2行,则属于页脚的是第19,20行。        "
     "         请输入设置为打印页脚行数："},
    {"SetPagePreFooterRows", "设置打印页前脚行数",
     "说明：页前脚的行是从报表页脚前一行开始向上算起,如果没有页脚,则从最后一行开始。 如:报表共有20行,设置的页脚行数是0行,"
     "设置的页前脚是2行,则属于页前脚的是第19,20行，如:报表共有20行,设置的页脚行数是2行,设置的页前脚是2行,"
     "则属于页脚的是第19,20行,属于页前脚的是第17,18行。         请输入设置为打印页前脚行数："},
};

// One cell role the menu can switch on and off.
struct PdcRole {
  const char* key;
  qint32 value;
  const char* question;  // asked when the first cell already has the role
  const char* done;
};

// A cell has a single user value, so these roles exclude each other: making a bar code cell (5) a
// QR code cell (6) replaces the first role.
const PdcRole kPdcRoles[] = {
    {"SetAutoImg", frmpreviewdesign::kRoleAutoImg, "当前状态已经是动态图片打印状态,单击是取消图片打印状态",
     "已经成功设置为图片打印状态"},
    {"setqrcode", frmpreviewdesign::kRoleQRCode, "已经是二维码，是否取消二维码效果，单击是取消二维码", "已经成功设置二维码"},
    {"barcode", frmpreviewdesign::kRoleBarCode, "已经是一维码，是否取消一维码效果，单击是取消一维码效果",
     "已经成功设置一维码"},
};

const QString kPdcNotANumber = QStringLiteral("输入的不是有效的数字，设置没有改变！");

// Corners of a cell range, both ends included and counted from 1.
struct PdcSel {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};

// Gives the commands a range to work on even when nothing is selected. If the first corner lies
// below 1, the current cell stands for both corners, and a missing current cell becomes (1,1).
PdcSel PdcSelection(const ReportSheet& s) {
  PdcSel sel;
  s.Selection(&sel.r1, &sel.c1, &sel.r2, &sel.c2);
  if (sel.r1 < 1 || sel.c1 < 1) sel = {qMax(1, s.CurrentRow()), qMax(1, s.CurrentCol()), qMax(1, s.CurrentRow()),
                                       qMax(1, s.CurrentCol())};
  return sel;
}

}  // namespace

// ---- the main toolbar ----------------------------------------------------------------------

void frmPreview::tbToolBar_ButtonClick(const QString& key) {
  // Style buttons toggle: the selection's present state is read and its opposite written, while
  // the alignment buttons set a fixed value. One trap covers the command and the button refresh,
  // so a command that raises an error skips the refresh.
  ErrorTrap(objectName(), QStringLiteral("tbToolBar_ButtonClick"), [&] {
    ReportSheet* s = ExcelRpt;
    if (key == u"Open") designOpen();
    else if (key == u"Save") designSave();
    else if (key == u"SaveAs") designSaveAs();
    else if (key == u"PrintPreview") designPrintPreview();
    else if (key == u"Print") PrintReport();
    else if (key == u"PrintPaperSet") designPageSetup();
    else if (key == u"PrintSet") designPrinterSetup();
    else if (key == u"Bold") s->SetSelBold(!s->SelBold());
    else if (key == u"Italic") s->SetSelItalic(!s->SelItalic());
    else if (key == u"Underline") s->SetSelUnderline(!s->SelUnderline());
    else if (key == u"AutoWrap") s->SetSelAutoWrap(!s->SelAutoWrap());
    else if (key == u"Horz Left") s->SetSelHAlign(1);
    else if (key == u"Horz Center") s->SetSelHAlign(2);
    else if (key == u"Horz Right") s->SetSelHAlign(3);
    else if (key == u"Vert Top") s->SetSelVAlign(1);
    else if (key == u"Vert Center") s->SetSelVAlign(2);
    else if (key == u"Vert Bottom") s->SetSelVAlign(3);
    // Runs after each command because the style just changed, or the file just opened, may no
    // longer match the pressed buttons.
    designSyncButtons();
  });
}

// The kind of lines comes from the chosen menu entry and is passed on unchanged, both for drawing
// and for clearing.
void frmPreview::tbToolBar_ButtonMenuClick(const QString& buttonKey, int kind) {
  ResumeNext([&] {
    ReportSheet* s = ExcelRpt;
    const PdcSel sel = PdcSelection(*s);
    if (buttonKey == u"DrawLine") {
      // New lines take over the border colour of the first selected cell, since the menu offers a
      // style but no colour.
      const QColor color = s->CellBorderColor(sel.r1, sel.c1, 0);
      // The index of the line style box is used directly as the style, so the order of its entries
      // must follow the sheet's style numbers.
      s->SetBorders(sel.r1, sel.c1, sel.r2, sel.c2, cmbLineStyle->currentIndex(), color, kind);
    } else if (buttonKey == u"ClearCellBorder") {
      s->ClearBorders(sel.r1, sel.c1, sel.r2, sel.c2, kind);
    }
  });
}

// ---- the report toolbar --------------------------------------------------------------------

void frmPreview::tbRptEx_ButtonClick(const QString& key) {
  // Each statement on its own: a command that fails half-way keeps what it did.
  ReportSheet* s = ExcelRpt;
  // Reading the selection cannot fail: it stands outside the statements that may.
  const PdcSel sel = PdcSelection(*s);
  // The command has a ResumeNext of its own, so the buttons are still refreshed below when it
  // fails.
  ResumeNext([&] {
    // Inserting adds one row or column at the first selected one, however many are selected, and
    // "insert cell" also inserts across the full width of the sheet. Deleting covers the whole
    // selection.
    if (key == u"cell combination") s->MergeSelection(true);
    else if (key == u"cell uncombination") s->MergeSelection(false);
    else if (key == u"insert row" || key == u"insert cell")
      s->InsertCellRow(sel.r1, 1, sel.r1, s->ColumnCount());
    else if (key == u"insert col") s->InsertColumns(sel.c1, 1);
    else if (key == u"ClearCell" || key == u"DeleteCell") s->ClearCells(sel.r1, sel.c1, sel.r2, sel.c2);
    else if (key == u"DeleteRow") s->DeleteRows(sel.r1, sel.r2);
    else if (key == u"DeleteCol") s->DeleteColumns(sel.c1, sel.c2);
    else if (key == u"cell backcolor" || key == u"text color") designColor(key == u"cell backcolor");
    else if (key == u"Sum") {
      s->ApplyRangeFunction(sel.r1, sel.c1, sel.r2, sel.c2, 3);
      s->Redraw();
    } else if (key == u"databasewizard") designDataField();
    else if (key == u"OnSetCellUserStringValue") designUserString();
    else if (key == u"SetRowLabel") designFixedRows();
  });
  ResumeNext([&] { designSyncButtons(); });
}

// ---- the designer menus --------------------------------------------------------------------

void frmPreview::tbToolBarEx_ButtonMenuClick(const QString& key) {
  // Looks the key up in the two tables first, and a match returns from the lambda at once. Keys
  // found in neither table go through the chain below; an unknown key does nothing.
  const bool ok = ErrorTrap(
      QStringLiteral("tbToolBarEx"), QStringLiteral("tbToolBarEx_ButtonMenuClick"),
      [&] {
        ReportSheet* s = ExcelRpt;
        const PdcSel sel = PdcSelection(*s);
        // A new table entry is reachable from here at once, but it also needs its own branches in
        // designPageSetting, where the last branch takes every remaining key.
        for (const PdcPageSetting& p : kPdcPageSettings)
          if (key == QLatin1String(p.key)) return designPageSetting(p.key, p.title, p.explanation);
        // Roles need no further branches: value and texts travel with the table entry.
        for (const PdcRole& role : kPdcRoles)
          if (key == QLatin1String(role.key)) return designCellRole(role.value, role.question, role.done);
        if (key == u"databasewizard") designDataField();
        else if (key == u"PrintPaperSet") designPageSetup();
        else if (key == u"PrintSet") designPrinterSetup();
        else if (key == u"InsertImageFile" || key == u"InsertImageFileCell") designPicture(key == u"InsertImageFileCell");
        else if (key == u"SetSubRptList") designSubRptList();
        else if (key == u"SumVert") {
          // The selected rows of the first column, summed under them; a column past Z gets
          // its two letters.
          const QString col = qxfiles::ColumnLetters(sel.c1);
          // The total goes into the row under the selection, which may not exist yet. With rows 3
          // to 7 of column 2 selected on a sheet of 7 rows, the sheet grows to 8 rows and B8
          // receives =Sum(B3:B7).
          if (sel.r2 + 1 > s->RowCount()) s->SetRowCount(sel.r2 + 1);
          s->SetFormula(sel.r2 + 1, sel.c1,
                        QStringLiteral("=Sum(%1%2:%1%3)").arg(col).arg(sel.r1).arg(sel.r2));
        } else if (key == u"FieldPageCount") designPageSubtotal(sel.r1, sel.c1, sel.r2);
        else if (key == u"PAGE")
          s->SetFormula(sel.r1, sel.c1, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
        else if (key == u"Now") s->SetFormula(sel.r1, sel.c1, QStringLiteral("=Now()"));
        else if (key == u"seecode") dlgQRCode::ShowCodeGenerator(this);
      },
      QString::number(tabRpt ? tabRpt->currentIndex() : 0));
  Q_UNUSED(ok);
}

// ---- the commands --------------------------------------------------------------------------

void frmPreview::designOpen() {
  QString key = QStringLiteral("tab");
  const QString file = mdlFile::ShowOpenDialog(QString(), key, false, gSet.DftPathRpt);
  // Asking about unsaved changes comes after the file is chosen, so a cancelled file dialog raises
  // no question. It must come before the opening, which replaces the sheet.
  if (file.isEmpty()) return;
  if (!designAskToSave()) return;
  // Whatever is not a .tab file is opened as a workbook. Saving it later leads to designSaveAs,
  // because designSave looks at the suffix.
  const bool ok = QFileInfo(file).suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0
                      ? ExcelRpt->OpenTemplate(file)
                      : ExcelRpt->OpenWorkbook(file, 0);
  if (!ok) {
    // The sheet keeps what it held; the user reads which file failed and why.
    MsgBox(QStringLiteral("打开报表文件出错!") + QLatin1Char('\n') + ExcelRpt->LastError(), vbCritical);
    return;
  }
  // Name, snapshot and change mark are updated only after a successful opening, so a failed one
  // leaves all three describing the sheet still shown. The snapshot has to follow the new file, as
  // it serves as the unfilled template when the window returns to design.
  mstrFileName = file;
  ExcelRpt->TakeSnapshot(mvRptBuf);
  mbDesignTouched = false;
}

// True only when a file was written. designAskToSave hands this answer on, and done() keeps the
// window open on false.
bool frmPreview::designSave() {
  // A sheet with no template file of its own (a new one, or a workbook opened as a template)
  // is saved under a name the user gives: a template is never written over a workbook.
  const QString base = QFileInfo(mstrFileName).fileName();
  // An empty file name has no suffix either, so it also ends in designSaveAs.
  if (base.startsWith(QStringLiteral("表格")) ||
      QFileInfo(mstrFileName).suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) != 0)
    return designSaveAs();
  if (!ExcelRpt->SaveTemplate(mstrFileName)) {
    MsgBox(ExcelRpt->LastError(), vbCritical);
    return false;
  }
  // The saved state becomes the unfilled template, so a later return from the preview restores
  // these edits and not the sheet as it was opened.
  ExcelRpt->TakeSnapshot(mvRptBuf);
  MsgBox(QStringLiteral("保存文件【") + mstrFileName + QStringLiteral("】成功！"), vbInformation);
  return true;
}

// Tells the caller whether it may go on. True means there was nothing to ask, the user declined to
// save, or the save succeeded; a chosen save that fails or is cancelled gives false.
bool frmPreview::designAskToSave() {
  // Leaving the design tab asks before changes are lost; closing the window or opening another
  // template loses them as surely, so they ask the same.
  bool kept = true;
  ResumeNext([&] {
    // All conditions must hold before the question appears. Requiring view type 1 keeps a sheet
    // that was merely filled for the preview from counting as an edited template.
    if (mlngViewType != 1 || !mbDesignTouched || mstrFileName.isEmpty() || !ExcelRpt->IsModified()) return;
    if (MsgBox(QStringLiteral("报表已经修改,是否保存更改?"), vbYesNo | vbQuestion) == vbYes) kept = designSave();
  });
  return kept;
}

bool frmPreview::designSaveAs() {
  // Proposes the current name in the template folder without its last suffix: stock.v2.xlsx
  // becomes stock.v2.
  const QString proposed = gSet.DftPathRpt + QLatin1Char('/') + QFileInfo(mstrFileName).completeBaseName();
  const QString file = mdlFile::ShowSaveDialog(proposed, QStringLiteral("tab"));
  // A cancelled dialog counts as not saved, which also stops a close or an opening that was
  // waiting for the save.
  if (file.isEmpty()) return false;
  if (!ExcelRpt->SaveTemplate(file)) {
    MsgBox(ExcelRpt->LastError(), vbCritical);
    return false;
  }
  ExcelRpt->TakeSnapshot(mvRptBuf);
  MsgBox(QStringLiteral("另存为文件【") + file + QStringLiteral("】成功！"), vbInformation);
  return true;
}

// Serves all four numeric settings: reads the present value, offers it for editing, checks the
// answer and writes it back. The key chains for reading and writing must stay in step, as both
// take any key they do not name for the pre-footer rows.
void frmPreview::designPageSetting(const char* key, const char* title, const char* explanation) {
  namespace pd = frmpreviewdesign;
  ReportSheet* s = ExcelRpt;
  const QString k = QLatin1String(key);
  qint64 current = 0;
  if (k == u"SetOnePrintPageDetailZoneRows") current = s->RowsPerPage();
  else if (k == u"SetMinRows") current = s->UserValue(1, 2);
  else if (k == u"SetPageFooterRows") current = s->FooterRows();
  else current = s->PreFooterRows();
  const QString answer = InputBox(QString::fromUtf8(explanation), QString::fromUtf8(title), QString::number(current));
  // Cancel and an emptied box both leave the setting alone; to switch a setting off, 0 has to be
  // typed.
  if (answer.isEmpty()) return;
  qint64 n = 0;
  const bool rows = k != u"SetMinRows";
  // Three of the settings are kept in 16 bits, hence the limit of 32767: an answer of 40000 is
  // refused before the cast to qint16 could change it. The minimum rows are held in a 32-bit user
  // value and have a limit of their own. Negative numbers and fractions are refused for all four.
  if (!pd::WholeNumber(answer, 0, rows ? 32767 : ReportSheet::kMaxMinRows, &n)) {
    MsgBox(rows ? kPdcNotANumber : pd::kMinRowsMessage, vbExclamation);
    return;
  }
  // The minimum rows go into the user value of cell (1,2), where the filling of a main/detail
  // report looks for them; the others are properties of the sheet.
  if (k == u"SetOnePrintPageDetailZoneRows") s->SetRowsPerPage(qint16(n));
  else if (k == u"SetMinRows") s->SetUserValue(1, 2, 1, 2, qint32(n));
  else if (k == u"SetPageFooterRows") s->SetFooterRows(qint16(n));
  else s->SetPreFooterRows(qint16(n));
}

// Switches a role on, or off after a question. The first selected cell alone decides which, but
// the result is written to the whole selection.
void frmPreview::designCellRole(qint32 value, const char* question, const char* done) {
  ReportSheet* s = ExcelRpt;
  const PdcSel sel = PdcSelection(*s);
  // Only the same role leads to the question. Choosing the bar code on a QR code cell compares 6
  // with 5, so the new role is written straight away. Removing a role sets the user value to 0.
  if (s->UserValue(sel.r1, sel.c1) == value) {
    if (MsgBox(QString::fromUtf8(question), vbYesNo | vbQuestion) == vbYes)
      s->SetUserValue(sel.r1, sel.c1, sel.r2, sel.c2, 0);
    return;
  }
  s->SetUserValue(sel.r1, sel.c1, sel.r2, sel.c2, value);
  MsgBox(QString::fromUtf8(done), vbInformation);
}

// Edits the sub-table list kept in the user string of cell (2,2). The text is stored as typed;
// 2,7010|15,7012 stands for grid 7010 from row 2 and grid 7012 from row 15.
void frmPreview::designSubRptList() {
  ReportSheet* s = ExcelRpt;
  const QString answer = InputBox(
      QStringLiteral("说明： 设置多个子表属性例如 2,7010|15,7012 表示 从第二行打印 网格ID为7010的属性教育经历 "
                     "从第15行打印网格为7012的工作经历属性 "),
      QStringLiteral("设置多个子表打印属性"), s->UserString(2, 2));
  // Cancel answers "" too: the list stays as it was (it is cleared in the report properties).
  if (answer.isEmpty()) return;
  s->SetUserString(2, 2, 2, 2, answer);
}

// Puts a page subtotal formula into the first selected cell, provided the selection ends in the
// footer or pre-footer rows.
void frmPreview::designPageSubtotal(int r1, int c1, int r2) {
  ReportSheet* s = ExcelRpt;
  // Both zones lie at the bottom of the sheet, one above the other, so their sum is the number of
  // last rows that qualify.
  const int n = s->FooterRows() + s->PreFooterRows();
  if (n < 1) {
    MsgBox(QStringLiteral("还未设置页脚行数或者页前脚行数，设置分页小计将无法起作用！"), vbExclamation);
    return;
  }
  // The left side is the row's position counted from the bottom. With 20 rows and n = 2, row 19
  // gives 2 and is accepted, while row 18 gives 3 and is refused.
  if (s->RowCount() - r2 + 1 > n) {
    MsgBox(QStringLiteral("页脚行数为 ") + QString::number(n) + QStringLiteral("行，设置分页小计必须在倒数 ") +
               QString::number(n) + QStringLiteral("行设置！"),
           vbExclamation);
    return;
  }
  // SumP is only a default field name that the user is told to replace in the formula.
  s->SetFormula(r1, c1, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
  MsgBox(QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"), vbExclamation);
}

// Works as a toggle: existing fixed header rows are removed, otherwise all rows down to the
// current one become fixed.
void frmPreview::designFixedRows() {
  ReportSheet* s = ExcelRpt;
  QAction* button = designButton(tbRptEx, QStringLiteral("SetRowLabel"));
  if (s->FixedHeaderRows() >= 1) {
    s->SetFixedHeaderRows(0);
    // The button is set from the outcome in every branch, since a click alone does not show
    // whether the sheet accepted the change. It may be absent from the toolbar, hence the null
    // checks.
    if (button) button->setChecked(false);
    return;
  }
  const int n = s->CurrentRow();
  // The sheet can refuse the row, for instance when merged cells are in the way, as the message
  // explains; the button then stays released.
  if (s->SetFixedHeaderRows(n)) {
    MsgBox(QStringLiteral("已经成功设置将前【") + QString::number(n) + QStringLiteral("】行固定行表头！"), vbInformation);
    if (button) button->setChecked(true);
  } else {
    MsgBox(QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"), vbCritical);
    if (button) button->setChecked(false);
  }
}

// Binds the current cell alone to a data field, even when a larger range is selected. The present
// binding is offered for editing, and a field of the main table is written with the prefix main.
void frmPreview::designDataField() {
  ReportSheet* s = ExcelRpt;
  const int r = s->CurrentRow(), c = s->CurrentCol();
  // Unlike PdcSelection, this does not fall back to cell (1,1): without a current cell nothing is
  // asked.
  if (r < 1 || c < 1) return;
  const QString field = InputBox(QStringLiteral("请输入单元格绑定的数据字段（主表字段写作 main.字段名）："),
                                 QStringLiteral("数据库向导"), s->DataField(r, c));
  // Cancel gives an empty answer, so the existing binding is kept.
  if (field.isEmpty()) return;
  s->SetDataField(r, c, field.trimmed());
}

// Edits the hidden string of the current cell. The filling may read it as a parameter key, or as
// several keys joined by "|", so the text is stored exactly as typed, blanks included.
void frmPreview::designUserString() {
  ReportSheet* s = ExcelRpt;
  const int r = s->CurrentRow(), c = s->CurrentCol();
  if (r < 1 || c < 1) return;
  const QString text =
      InputBox(QStringLiteral("请输入用户自定义字符串值"), QStringLiteral("设置用户自定义字符串值"), s->UserString(r, c));
  if (text.isEmpty()) return;
  s->SetUserString(r, c, r, c, text);
}

// Colours the whole selection, starting the dialog from the colour of its first cell.
void frmPreview::designColor(bool back) {
  ReportSheet* s = ExcelRpt;
  const PdcSel sel = PdcSelection(*s);
  const QColor now = back ? s->BackColor(sel.r1, sel.c1) : s->TextColor(sel.r1, sel.c1);
  // A cell without a valid colour starts the dialog at white for the background or black for the
  // text.
  int vb = ToVbColor(now.isValid() ? now : (back ? QColor(Qt::white) : QColor(Qt::black)));
  // The dialog changes the number in place; when it is cancelled, no cell is touched.
  if (!ChooseColor(vb)) return;
  if (back) s->SetBackColor(sel.r1, sel.c1, sel.r2, sel.c2, FromVbColor(vb));
  else s->SetTextColor(sel.r1, sel.c1, sel.r2, sel.c2, FromVbColor(vb));
}

// Places a picture file either in the first selected cell or over the whole selected range. A
// cancelled file dialog changes nothing.
void frmPreview::designPicture(bool inCell) {
  ReportSheet* s = ExcelRpt;
  const PdcSel sel = PdcSelection(*s);
  const QString file = mdlFile::ShowOpenDialog(QString(), QStringLiteral("pic"));
  if (file.isEmpty()) return;
  if (inCell) s->SetCellPicture(sel.r1, sel.c1, file, 2);
  else s->SetRangePicture(true, file, sel.r1, sel.c1, sel.r2, sel.c2);
}
