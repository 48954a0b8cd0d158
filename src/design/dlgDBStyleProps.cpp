// The designer's property sheets (the layout list, the report files, the field sheet) and its
// formula page. Each edit is stored at once; a refused one puts the cell back and says so.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "design/dlgDBStyle.h"
#include "rules/mdlFormula.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/frmDocumentCmdHooks.h"
#include "system/mdlFile.h"
#include "platform/db/SqlQuote.h"

namespace {

// The field sheet's rows: code, name, and the value list of the codes chosen from a list.
struct SheetRow {
  const char* code;
  const char* name;
  const char* list;  // "#value;text" entries, or nullptr for a plain editor
};
// LoadFieldProps writes these rows in table order below the header, so ID, being first, stands in
// row 1. grdPropEx_ValidateEdit reads the field's ID from that row; an entry placed ahead of ID
// would make edits go to a wrong number.
const SheetRow kSheetRows[] = {
    {"ID", "ID", nullptr},
    {"Title", "标题", nullptr},
    {"Code", "编码", nullptr},
    {"Row", "所在行", nullptr},
    {"Col", "所在列", nullptr},
    {"RowCount", "行数", nullptr},
    {"ColCount", "列数", nullptr},
    {"Style", "控件格式",
     "|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#5;图片型|#5;上传图片型|#7;富文本|#8;备注说明|#11;树形下拉框"},
    {"HasButton", "是否有按钮", "|#0;无按钮|#1;Button按钮|#2;UpDown按钮|"},
    {"CmbStyle", "下拉类型", nullptr},
    {"IsLocked", "是否锁定", "|#01;是|#0;否|"},
    {"NotNull", "是否必填", "|#01;是|#0;否|"},
    {"DataFormat", "日期样式", "|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|"},
    {"DataType", "文本类型", "|#0;普通文本型|#1;数字型|"},
};

// The text a stored value shows in the sheet: the display text of its code, else the value.
QString PropDisplayText(const QString& code, const QString& stored) {
  // Val gives 0 for an empty text, so a column the record lacks shows the text of code 0: an empty
  // HasButton reads "无按钮".
  const qint32 v = vb::CLng(vb::Val(stored));
  const QString c = code.toLower();
  auto pick = [&](std::initializer_list<std::pair<int, const char*>> texts) {
    for (const auto& t : texts)
      if (t.first == v) return QString::fromUtf8(t.second);
    // A number without a text is shown as stored: HasButton 2 gives "UpDown按钮", while 9 stays "9".
    return stored;
  };
  if (c == QLatin1String("style"))
    return pick({{0, "文本型"}, {1, "下拉框型"}, {2, "日期型"}, {5, "图片型"}, {7, "富文本"}, {8, "备注说明行"}, {11, "树形下拉框"}});
  if (c == QLatin1String("hasbutton")) return pick({{0, "无按钮"}, {1, "Button按钮"}, {2, "UpDown按钮"}});
  if (c == QLatin1String("islocked") || c == QLatin1String("notnull")) return pick({{0, "否"}, {1, "是"}});
  if (c == QLatin1String("dataformat")) return pick({{0, "短整型2008-08-08"}, {1, "长整型 2008-08-08 08:08:08"}});
  if (c == QLatin1String("datatype")) return pick({{0, "普通文本型"}, {1, "数字型"}});
  return stored;
}

// Compares without regard to case, as grdPropEx_BeforeEdit passes the code in lower case. The
// result points into the static table; it is nullptr for a code outside the sheet, so callers test
// it before reading list.
const SheetRow* PropSheetRow(const QString& code) {
  for (const SheetRow& r : kSheetRows)
    if (code.compare(QLatin1String(r.code), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

}  // namespace

// ---- the layout list ----------------------------------------------------------------------

void dlgDBStyle::grdPage_BeforeEdit(int, int col, bool& cancel) {
  const QString key = grdPage->ColKey(col);
  // The numbers the fields and grid definitions point to, and a bill kind's name, stay.
  for (const char* fixed : {"ID", "ParentID", "GridType", "Name", "SoftID"})
    if (key.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) cancel = true;
  // The "..." list stands for a button in the cell, whose click is handled in
  // grdPage_CellButtonClick.
  if (key.compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) == 0) grdPage->SetColComboList(col, QStringLiteral("..."));
}

// Runs while the edit is still open: EditText holds the new text and TextMatrix the old one.
// Setting cancel refuses the new text.
void dlgDBStyle::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  ErrorTrap(objectName(), QStringLiteral("grdPage_ValidateEdit"), [&] {
    // A cell left as it was stores nothing (AutoCode shows "True", which is no number to store).
    if (grdPage->EditText() == grdPage->TextMatrix(row, col)) return;
    // The layout's ID is taken from the row's data, so it doesn't depend on which columns the list
    // shows.
    const qint32 id = grdPage->RowData(row).toInt();
    const mdlDesign::StoreResult r =
        mdlDesign::UpdateLayoutSetting(*gDbSys, Tables(), id, grdPage->ColKey(col), grdPage->EditText());
    if (r.ok) return;
    // The cell keeps what is stored.
    cancel = true;
    SayNotStored(r.error);
  });
}

// Stores the base name of a chosen template, without copying the file. The database is updated
// first and the cell only afterwards, so a refused update leaves the cell showing what is stored.
void dlgDBStyle::grdPage_CellButtonClick(int row, int col) {
  ErrorTrap(objectName(), QStringLiteral("grdPage_CellButtonClick"), [&] {
    if (grdPage->ColKey(col).compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) != 0) return;
    const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("tab"));
    // Only the last suffix is cut off: "a.b.tab" gives "a.b". An empty path gives an empty name,
    // and the next line then stops before anything is stored.
    const QString base = QFileInfo(chosen).completeBaseName();
    if (base.isEmpty()) return;
    const mdlDesign::StoreResult r =
        mdlDesign::UpdateLayoutSetting(*gDbSys, Tables(), grdPage->RowData(row).toInt(), QStringLiteral("RptFileName"), base);
    if (!r.ok) {
      SayNotStored(r.error);
      return;
    }
    grdPage->SetTextMatrix(row, col, base);
    // An open editor must hold the same text as the cell, or its old text would replace the name
    // when the edit ends. With both equal, grdPage_ValidateEdit finds no change and doesn't store
    // again.
    if (grdPage->IsEditing()) grdPage->SetEditText(base);
  });
}

// ---- the report files ---------------------------------------------------------------------

void dlgDBStyle::LoadDftRpt(qint32 lngObjID) {
  // The table name is joined into the statement as text, so a name that isn't a plain SQL name
  // loads nothing.
  if (!IsPlainSqlName(mstrDftRptTable)) return;
  mdlGridEx::LoadGridBySQL(grdProp, gDbSys.get(),
                           QStringLiteral("Select * From ") + mstrDftRptTable + QStringLiteral(" Where ObjID= ") +
                               QString::number(lngObjID) + QStringLiteral(" Order By OrderNo"),
                           true);
}

void dlgDBStyle::tbrTop_ButtonClick(const QString& key) {
  // Each command runs in its own trap under the handler's name, so that an error in one is
  // reported alike for all of them.
  auto step = [this](auto&& body) { ErrorTrap(objectName(), QStringLiteral("tbrTop_ButtonClick"), body); };
  if (key == QLatin1String("Add")) {
    step([&] { mdlGridEx::GridAddToDB(grdProp, flexNTNextSibling, gDbSys.get(), mstrDftRptTable, QStringLiteral("ObjID"), mlngSelObj); });
  } else if (key == QLatin1String("Delete")) {
    step([&] { mdlGridEx::GridDelFromDB(grdProp, gDbSys.get(), mstrDftRptTable); });
  } else if (const qint32 move = mdlGridEx::GridMoveTypeOfKey(key, Qt::CaseSensitive); move != 0) {
    // GridMoveTypeOfKey gives 0 for a key that is no move, which lets the chain go on to the
    // export and exit keys; other values are handed on as the kind of move.
    step([&] { mdlGridEx::ProcGridMove(grdProp, move, true, gDbSys.get(), mstrDftRptTable); });
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    step([&] {
      // The export is a service installed from elsewhere; while none is set the button does
      // nothing.
      if (DocServices().Export) DocServices().Export(this, grdProp, windowTitle(), nullptr);
    });
  } else if (key == QLatin1String("Exit")) {
    Unload();
  }
}

void dlgDBStyle::grdProp_BeforeEdit(int, int col, bool&) {
  if (grdProp->ColKey(col).compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0)
    grdProp->SetColComboList(col, QStringLiteral("..."));
}

// Copies the chosen template into the layout's report folder under ".tab" and names it in the
// report row. A file already there is replaced only when the user says so.
void dlgDBStyle::grdProp_CellButtonClick(int row, int col) {
  ErrorTrap(objectName(), QStringLiteral("grdProp_CellButtonClick"), [&] {
    if (grdProp->ColKey(col).compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0) return;
    const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("tab"));
    const QString base = QFileInfo(chosen).completeBaseName();
    if (chosen.isEmpty() || base.isEmpty()) return;
    // The subfolder comes from the current row of the layout list, not from the report row.
    // Without that column or a data row it is empty, and the template goes straight into the
    // report root.
    const int pathCol = grdPage->ColIndex(QStringLiteral("ParentPath"));
    const QString sub = pathCol >= 0 && grdPage->Row() >= grdPage->FixedRows() ? grdPage->TextMatrix(grdPage->Row(), pathCol) : QString();
    const QString folder = QDir(gSet.DftPathRpt).filePath(sub);
    if (!QDir().mkpath(folder)) RaiseError(VbErr::FileNotFound, QStringLiteral("无法创建文件夹：") + folder);
    const QString target = QDir(folder).filePath(base + QStringLiteral(".tab"));
    // A template picked from its own target folder is already in place: it is not copied onto
    // itself, and only its name is stored.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
      if (QFileInfo::exists(target)) {
        // The second button, No, is the default, so pressing Enter by habit keeps the existing
        // file. Declining also leaves the report row unchanged.
        if (MsgBox(QStringLiteral("[") + folder + QStringLiteral("]路径下已经存在文件[") + base +
                       QStringLiteral("],是否用新的文件替换原来的文件？"),
                   vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
          return;
        // The old template goes only once the new one can take its place.
        const QString part = target + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a ".part" file left by an interrupted run has to go
        // first. For "a.tab" the copy is made as "a.tab.part" in the same folder.
        QFile::remove(part);
        if (!QFile::copy(chosen, part)) RaiseError(VbErr::FileNotFound, QStringLiteral("无法复制文件：") + chosen);
        // QFile::rename doesn't overwrite either, so the old file must be gone before the finished
        // copy can take its name.
        QFile::remove(target);
        if (!QFile::rename(part, target)) RaiseError(VbErr::FileNotFound, QStringLiteral("无法替换文件：") + target);
      } else if (!QFile::copy(chosen, target)) {
        RaiseError(VbErr::FileNotFound, QStringLiteral("无法复制文件：") + chosen);
      }
    }
    const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
    const qint32 id = idCol >= 0 ? vb::CLng(vb::Val(grdProp->TextMatrix(row, idCol))) : 0;
    // The name is stored after the copying, so a failed copy leaves the row naming its former
    // file.
    const mdlDesign::StoreResult r = mdlDesign::UpdateReportFile(*gDbSys, Tables(), id, base);
    if (!r.ok) {
      SayNotStored(r.error);
      return;
    }
    grdProp->SetTextMatrix(row, col, base);
    if (grdProp->IsEditing()) grdProp->SetEditText(base);
  });
}

// ---- the field sheet ----------------------------------------------------------------------

void dlgDBStyle::LoadFieldProps(qint32 lngFieldID) {
  // Only the header stays, so an ID of 0 serves to empty the sheet; the raster uses this for cells
  // without a field.
  grdPropEx->SetRows(1);
  if (lngFieldID <= 0 || !IsPlainSqlName(mstrTblField)) return;
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From ") + mstrTblField + QStringLiteral(" Where ID= ") +
                                   QString::number(lngFieldID));
  if (!rs || rs->Eof()) return;
  for (const SheetRow& s : kSheetRows) {
    const int row = grdPropEx->Rows();
    grdPropEx->SetRows(row + 1);
    const QString code = QLatin1String(s.code);
    grdPropEx->SetTextMatrix(row, 1, code);
    grdPropEx->SetTextMatrix(row, 2, QString::fromUtf8(s.name));
    // A column that this field table lacks still gets its sheet row, with an empty value, so the
    // row order stays that of kSheetRows.
    const QString stored = rs->HasField(code) ? vb::CStr(rs->Value(code)) : QString();
    grdPropEx->SetTextMatrix(row, 3, s.list ? PropDisplayText(code, stored) : stored);
  }
}

void dlgDBStyle::grdPropEx_BeforeEdit(int row, int col, bool& cancel) {
  // Code and name columns only label the row; just the value can be edited.
  if (grdPropEx->ColKey(col) != QLatin1String("Value")) {
    cancel = true;
    return;
  }
  const QString code = grdPropEx->TextMatrix(row, 1).toLower();
  // Position and key are changed on the raster only.
  if (code == QLatin1String("row") || code == QLatin1String("col") || code == QLatin1String("id")) {
    cancel = true;
    return;
  }
  const SheetRow* s = PropSheetRow(code);
  // The list belongs to the column, not to the cell, so it is set anew for every edit. Rows
  // without a list get an empty one, or they would offer the choices of the row edited before.
  grdPropEx->SetColComboList(col, s && s->list ? QString::fromUtf8(s->list) : QString());
}

void dlgDBStyle::grdPropEx_ValidateEdit(int row, int col, bool& cancel) {
  // Row 1 holds the field's ID, so without a data row there is no field to store to.
  if (grdPropEx->ColKey(col) != QLatin1String("Value") || grdPropEx->Rows() < 2) return;
  const QString code = grdPropEx->TextMatrix(row, 1);
  const SheetRow* s = PropSheetRow(code);
  const QString text = grdPropEx->EditText();
  // For a plain row the number is read from the typed text. Both text and number go to
  // UpdateFieldSetting together with the code.
  double number = vb::Val(text);
  if (s && s->list) {
    const int index = grdPropEx->ComboIndex();
    if (index < 0) {
      // A typed text that is none of the entries stores nothing.
      cancel = true;
      return;
    }
    // For a list row the number comes from the chosen entry, not from its text: "#2;UpDown按钮"
    // gives 2, where Val of the text would give 0.
    number = vb::Val(grdPropEx->ComboData(index));
  }
  const qint32 fieldId = vb::CLng(vb::Val(grdPropEx->TextMatrix(1, 3)));
  const mdlDesign::StoreResult r = mdlDesign::UpdateFieldSetting(*gDbSys, Tables(), fieldId, code, text, number);
  if (!r.ok) {
    cancel = true;
    SayNotStored(r.error);
    return;
  }
  // Content cells stand in the even columns from 2 on and carry the field's ID, with the title one
  // column to the left. The loop searches for that ID, as the field need not be in the current
  // cell.
  if (code.compare(QLatin1String("Title"), Qt::CaseInsensitive) != 0) return;
  // The raster shows the new title beside its field.
  for (int rr = grdField->FixedRows(); rr < grdField->Rows(); ++rr)
    for (int c = 2; c < grdField->Cols(); c += 2)
      if (grdField->Cell(flexcpData, rr, c).toInt() == fieldId) grdField->SetTextMatrix(rr, c - 1, text);
}

// ---- formulas -----------------------------------------------------------------------------

void dlgDBStyle::LoadFuncList(qint32 lngObjID) {
  if (gSys.CfgVer < 7) return;
  const mdlDesign::Formulas f = mdlDesign::ReadFormulas(*gDbSys, Tables(), lngObjID);
  if (!f.found) return;
  txtFuncList->setPlainText(f.funcList);
  txtFieldListCalc->setText(f.fieldListCalc);
  // These copies are what ConfirmFormulaEdits compares the boxes with, so they must change
  // whenever the boxes are filled or saved.
  savedFuncList_ = f.funcList;
  savedFieldListCalc_ = f.fieldListCalc;
}

// True means that nothing stands in the way of going on, which includes settings below version 7,
// where there are no formulas to store. ConfirmFormulaEdits passes the result on to its caller.
bool dlgDBStyle::SaveFuncList(qint32 lngObjID) {
  if (gSys.CfgVer < 7) return true;
  const QString funcs = txtFuncList->toPlainText();
  const QString fields = txtFieldListCalc->text();
  const mdlDesign::StoreResult r = mdlDesign::SaveFormulas(*gDbSys, Tables(), lngObjID, funcs, fields);
  // After a refusal the saved copies stay as they were, so the texts still count as changed and
  // the user is asked again later.
  if (!r.ok) {
    SayNotStored(r.error);
    return false;
  }
  savedFuncList_ = funcs;
  savedFieldListCalc_ = fields;
  MsgBox(QStringLiteral("保存成功！"), vbInformation);
  return true;
}

// Checks the text now in the box, saved or not, against the field names of the selected layout. It
// stores nothing; an empty fault text means that the check passed.
void dlgDBStyle::CheckFuncList() {
  const QString fault =
      mdlFormula::CheckFuncList(txtFuncList->toPlainText(), mdlDesign::FormulaFieldNames(*gDbSys, Tables(), mlngSelObj));
  if (fault.isEmpty())
    MsgBox(QStringLiteral("公式检查通过！"), vbInformation);
  else
    MsgBox(QStringLiteral("公式有误：") + fault, vbExclamation);
}

// Formulas typed and not saved are saved or given up by the user's choice before another
// layout is shown or the window goes. False when the user chose to stay.
bool dlgDBStyle::ConfirmFormulaEdits() {
  // Before loading and after unloading the boxes hold nothing to ask about.
  if (gSys.CfgVer < 7 || !loaded_ || unloaded_) return true;
  if (txtFuncList->toPlainText() == savedFuncList_ && txtFieldListCalc->text() == savedFieldListCalc_) return true;
  switch (MsgBox(QStringLiteral("计算公式已修改，是否保存？"), vbYesNoCancel | vbQuestion)) {
    case vbYes: return SaveFuncList(mlngSelObj);
    case vbNo:
      // Putting the saved texts back makes boxes and copies equal, so the same edits aren't asked
      // about twice.
      txtFuncList->setPlainText(savedFuncList_);
      txtFieldListCalc->setText(savedFieldListCalc_);
      return true;
    default: return false;
  }
}
