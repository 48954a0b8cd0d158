/*
 * Gives a report sheet its context menu, the commands behind it and the link between font boxes,
 * toolbar buttons and the current cell. The sheet itself holds the list of popup items:
 * AddPopupItems fills it, BuildPopupMenu turns it into a QMenu, and a triggered entry hands its
 * command text to RunPopupCommand, which changes the selection. In the other direction SyncToCell
 * reads one cell's format back into the buttons, the boxes and the auto-wrap tick. The menu copies
 * the ticks when it is built, so it has to be built after the items are filled and again after a
 * tick changes.
 */
#include "reports/mdlSheetAids.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/SysQuery.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"

namespace mdlSheetAids {

namespace {

constexpr int kSaCommand = 1;
constexpr int kSaCheck = 2;
constexpr int kSaSeparator = 3;

// Serves purely as a key here: RunPopupCommand compares the whole text and does not evaluate it,
// so the item and the comparison must share this constant.
const QString kSaWrapCommand = QStringLiteral("ChinaExcel.AutoWrap = Not ChinaExcel.AutoWrap");

// Sets the checked state of the toolbar buttons with the key (object name or "Key" property).
void SaPress(const QList<QToolBar*>& bars, const QString& key, bool pressed) {
  for (QToolBar* bar : bars) {
    if (!bar) continue;
    for (QAction* a : bar->actions()) {
      // The "Key" property wins; the object name counts only when that property is empty.
      const QString k = a->property("Key").toString().isEmpty() ? a->objectName() : a->property("Key").toString();
      if (k.compare(key, Qt::CaseInsensitive) != 0) continue;
      // Qt ignores setChecked on an action that is not checkable, so this has to come first.
      a->setCheckable(true);
      a->setChecked(pressed);
    }
  }
}

}  // namespace

// The caption is also the key by which the item is removed, so adding and removing must both take
// it from here.
QString AutoWrapCaption() { return QStringLiteral("设置文字自动换行"); }

void AddPopupItems(ReportSheet& sheet) {
  sheet.AddPopupItem(QString(), QString(), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置取数向导"), QStringLiteral("ChinaExcel..OnStatWizard"), kSaCommand);
  // The type alone makes this a separator; BuildPopupMenu does not use its caption or command.
  sheet.AddPopupItem(QStringLiteral("1"), QStringLiteral("1"), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置单元字体"), QStringLiteral("ChinaExcel.OnChooseFont"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置单元时间格式"), QStringLiteral("ChinaExcel.OnSetCellExcelFormat"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置单元数字显示格式"), QStringLiteral("ChinaExcel.OnSetCellShowStyle"), kSaCommand);
  sheet.AddPopupItem(QString(), QString(), kSaSeparator);
  sheet.AddPopupItem(QStringLiteral("设置用户自定义数值"), QStringLiteral("ChinaExcel.OnSetCellUserValue"), kSaCommand);
  sheet.AddPopupItem(QStringLiteral("设置用户自定义字符串"), QStringLiteral("ChinaExcel.OnSetCellUserStringValue"),
                     kSaCommand);
  sheet.AddPopupItem(AutoWrapCaption(), kSaWrapCommand, kSaCheck, sheet.SelAutoWrap());
}

// The entries keep a reference to the sheet, so the sheet must outlive the menu. Without a parent
// the caller has to delete the menu.
QMenu* BuildPopupMenu(ReportSheet& sheet, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("mnuSheetPopup"));
  for (const SheetPopupItem& item : sheet.PopupItems()) {
    if (item.type == kSaSeparator) {
      // A separator ahead of the first entry is dropped, which is what happens to the one
      // AddPopupItems puts first.
      if (!menu->isEmpty()) menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(item.caption);
    a->setData(item.command);
    if (item.type == kSaCheck) {
      a->setCheckable(true);
      a->setChecked(item.tick);
    }
    // The handler runs long after the loop, so it needs its own copy of the text.
    const QString command = item.command;
    QObject::connect(a, &QAction::triggered, menu, [&sheet, command] { RunPopupCommand(sheet, command); });
  }
  return menu;
}

// Returns true only when a command has changed the sheet; a cancelled dialog, a refused value or
// an unknown command gives false. Where a current value is offered for a cell range, it comes from
// (r1, c1), while the answer is written to the whole range.
bool RunPopupCommand(ReportSheet& sheet, const QString& command) {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  sheet.Selection(&r1, &c1, &r2, &c2);
  if (command == kSaWrapCommand) {
    sheet.SetSelAutoWrap(!sheet.SelAutoWrap());
    // The item is replaced so that its tick shows the state just set.
    sheet.RemovePopupItem(AutoWrapCaption());
    sheet.AddPopupItem(AutoWrapCaption(), kSaWrapCommand, kSaCheck, sheet.SelAutoWrap());
    return true;
  }
  if (command == QLatin1String("ChinaExcel.OnChooseFont")) {
    QFont font(sheet.SelFontName());
    if (sheet.SelFontSize() > 0) font.setPointSizeF(sheet.SelFontSize());
    font.setBold(sheet.SelBold());
    font.setItalic(sheet.SelItalic());
    font.setUnderline(sheet.SelUnderline());
    QFontDialog dialog(font);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    if (ShowModal(&dialog) != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    sheet.SetSelFontName(chosen.family());
    // pointSizeF is -1 for a font sized in pixels; the sheet then keeps its size.
    if (chosen.pointSizeF() > 0) sheet.SetSelFontSize(chosen.pointSizeF());
    sheet.SetSelBold(chosen.bold());
    sheet.SetSelItalic(chosen.italic());
    sheet.SetSelUnderline(chosen.underline());
    return true;
  }
  // A typed whole number; a message for anything else, nothing for a cancelled box.
  auto askWhole = [](const QString& prompt, qint32 current, qint32* value) {
    const QString typed = InputBox(prompt, QString(), QString::number(current)).trimmed();
    if (typed.isEmpty()) return false;
    bool ok = false;
    *value = typed.toInt(&ok);
    // toInt refuses "2.5" as well as numbers beyond 32 bits and leaves 0 in value, so callers must
    // test the result before using it.
    if (!ok) MsgBox(QStringLiteral("请输入一个整数！"), vbExclamation);
    return ok;
  };
  if (command == QLatin1String("ChinaExcel.OnSetCellShowStyle")) {
    int kind = 0, decimals = 0;
    sheet.NumberFormat(r1, c1, &kind, &decimals);
    qint32 places = 0;
    // Places outside 0 to 10 are refused without a message.
    if (!askWhole(QStringLiteral("小数位数"), decimals, &places) || places < 0 || places > 10) return false;
    sheet.SetNumberFormat(r1, c1, r2, c2, SheetNumFormat::Number, places);
    return true;
  }
  if (command == QLatin1String("ChinaExcel.OnSetCellUserValue")) {
    qint32 value = 0;
    if (!askWhole(QStringLiteral("设置用户自定义数值"), sheet.UserValue(r1, c1), &value)) return false;
    sheet.SetUserValue(r1, c1, r2, c2, value);
    return true;
  }
  if (command == QLatin1String("ChinaExcel.OnSetCellUserStringValue")) {
    const QString typed = InputBox(QStringLiteral("设置用户自定义字符串"), QString(), sheet.UserString(r1, c1));
    if (typed.isEmpty()) return false;
    sheet.SetUserString(r1, c1, r2, c2, typed);
    return true;
  }
  return false;
}

void LoadFontBoxes(QComboBox* cmbFontName, QComboBox* cmbFontSize) {
  if (cmbFontName) mdlSystem::LoadFontCombo(cmbFontName);
  if (cmbFontSize) mdlSystem::LoadFontSizeCombo(cmbFontSize);
}

void ApplyFontName(ReportSheet& sheet, const QComboBox* cmbFontName) {
  // Index -1 means no list entry is chosen, and the selection keeps its font.
  if (!cmbFontName || cmbFontName->currentIndex() < 0) return;
  sheet.SetSelFontName(cmbFontName->itemText(cmbFontName->currentIndex()));
  sheet.Redraw();
}

void ApplyFontSize(ReportSheet& sheet, const QComboBox* cmbFontSize) {
  if (!cmbFontSize) return;
  ResumeNext([&] {
    const int i = cmbFontSize->currentIndex();
    // A typed size that is no entry of the list counts as typed.
    const bool chosen = i >= 0 && cmbFontSize->itemText(i) == cmbFontSize->currentText();
    // List entries carry their size in quarter points: data of 42 gives 10.5. Typed text is read
    // as points directly, and a result of 0 or less is not applied.
    const double size = chosen ? cmbFontSize->itemData(i).toDouble() / 4.0 : vb::Val(cmbFontSize->currentText());
    if (size > 0) sheet.SetSelFontSize(size);
  });
  ResumeNext([&] { sheet.Redraw(); });
}

// Each group has its own ResumeNext, so a failure in one leaves the others to be updated.
void SyncToCell(ReportSheet& sheet, int row, int col, const QList<QToolBar*>& bars, QComboBox* cmbFontName,
                QComboBox* cmbFontSize) {
  ResumeNext([&] {
    const int h = sheet.CellHAlign(row, col);
    // At most one of the three is pressed; an alignment other than 1, 2 or 3 releases them all.
    SaPress(bars, QStringLiteral("Horz Left"), h == 1);
    SaPress(bars, QStringLiteral("Horz Center"), h == 2);
    SaPress(bars, QStringLiteral("Horz Right"), h == 3);
  });
  ResumeNext([&] {
    const int v = sheet.CellVAlign(row, col);
    SaPress(bars, QStringLiteral("Vert Top"), v == 1);
    SaPress(bars, QStringLiteral("Vert Center"), v == 2);
    SaPress(bars, QStringLiteral("Vert Bottom"), v == 3);
  });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Bold"), sheet.CellBold(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Italic"), sheet.CellItalic(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("Underline"), sheet.CellUnderline(row, col)); });
  ResumeNext([&] { SaPress(bars, QStringLiteral("AutoWrap"), sheet.CellAutoWrap(row, col)); });
  // Unlike the other buttons, this one follows the whole sheet and not the cell.
  ResumeNext([&] { SaPress(bars, QStringLiteral("SetRowLabel"), sheet.FixedHeaderRows() > 0); });
  ResumeNext([&] {
    if (!cmbFontSize) return;
    // Without the blocker, showing the cell's size would signal a change of the box, and a
    // connected handler could write it back to the sheet.
    const QSignalBlocker quiet(cmbFontSize);
    // The box shows whole points: 10.5 appears as 11.
    cmbFontSize->setCurrentText(QString::number(int(std::lround(sheet.CellFontSize(row, col)))));
  });
  ResumeNext([&] {
    if (!cmbFontName) return;
    const QSignalBlocker quiet(cmbFontName);
    cmbFontName->setCurrentText(sheet.CellFontName(row, col));
  });
  ResumeNext([&] { sheet.Redraw(); });
  ResumeNext([&] {
    // The tick now follows the given cell, for the next menu that is built.
    sheet.RemovePopupItem(AutoWrapCaption());
    sheet.AddPopupItem(AutoWrapCaption(), kSaWrapCommand, kSaCheck, sheet.CellAutoWrap(row, col));
  });
}

}  // namespace mdlSheetAids
