// The quick-entry panel above the line grid: the bar-code page (scanned codes, pasted lists,
// pack codes), the manual page (goods code, quantity, price), and "导入卡号", a file of scanned
// bar codes through the import window. The rules are OrderScan's; here are the keys, the focus
// and the messages.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>
#include <cmath>

#include "bills/OrderScan.h"
#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "exchange/dlgImpData.h"
#include "exchange/mdlImpRows.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridPop.h"
#include "lists/mdlCmbList.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/SysSetting.h"

namespace {

const QString kScanWin = QStringLiteral("dlgOrder");
const QString kImpCaption = QStringLiteral("开始导入卡号");

// Enter in the bar-code box runs the entry (the box keeps several lines of a paste, so Enter
// never adds a line of its own); the unit list fills when the focus first enters it.
class ScanKeys : public QObject {
 public:
  explicit ScanKeys(dlgOrder* bill) : QObject(bill), bill_(bill) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == bill_->txtBarCode && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bill_->txtBarCode_Enter();
        return true;
      }
    } else if (watched == bill_->cmbUnit && event->type() == QEvent::FocusIn) {
      bill_->cmbUnit_GotFocus();
    }
    return false;
  }

 private:
  dlgOrder* bill_;
};

// The goods picker opened for the manual page: once it is gone, a later pick from any other
// picker goes to the header again, whether or not this one chose anything. The picker outlives
// the bill window, so the watch goes with its first hide.
class ScanPickWatch : public QObject {
 public:
  ScanPickWatch(QWidget* picker, dlgOrder* bill) : QObject(picker), bill_(bill) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      if (bill_) bill_->Model().mlngQuickPick = 0;
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<dlgOrder> bill_;
};

// The import window's target for a file of scanned codes: its rows come back to the bill.
class ScanImportTarget : public QObject, public IImpLineTarget {
 public:
  explicit ScanImportTarget(dlgOrder* bill) : QObject(bill), bill_(bill) {}
  QList<ImpLineResult> ImportGoodsLines(const QList<ImpGoodsLine>&, const ImpLineOptions&) override { return {}; }
  void GridImpMtlByBarCode(FlexGrid* preview) override { bill_->GridImpMtlByBarCode(preview); }

 private:
  dlgOrder* bill_;
};

}  // namespace

void dlgOrder::ScanSetUp() {
  mScan = std::make_unique<mdlJxc::OrderScan>(*model_);
  mScan->detailChanged = [this] { ResumeNext([&] { mdlGridEx::AddGridTotalRow(grdDetail_, grdDetailSum); }); };
  scanImport_ = new ScanImportTarget(this);

  for (QRadioButton* o : optInputMode)
    connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
      if (on) optInputMode_Click(o->property("Index").toInt());
    });
  optInputMode_Click(optInputMode[1]->isChecked() ? 1 : 0);
  connect(cmbSep, &QComboBox::activated, this, [this] { cmbSep_Click(); });
  connect(cmdBrow, &QPushButton::clicked, this, [this] { cmdBrow_Click(); });
  connect(txtCLCode, &QLineEdit::returnPressed, this, [this] { txtCLCode_Enter(); });
  connect(txtAmount, &QLineEdit::returnPressed, this, [this] { txtAmount_Enter(); });
  connect(txtPrice, &QLineEdit::returnPressed, this, [this] { txtPrice_Enter(); });
  scanKeys_ = new ScanKeys(this);
  txtBarCode->installEventFilter(scanKeys_);
  cmbUnit->installEventFilter(scanKeys_);

  // The panel is there while "辅助输入" is ticked.
  frameInput->setVisible(chkShowFZInPut->isChecked());
  connect(chkShowFZInPut, &QCheckBox::toggled, this, [this](bool on) {
    frameInput->setVisible(on);
    // A splitter gives a child that was hidden no room: the panel's row gets its height again.
    if (on) chkShowFZInPut_Click();
  });

  setTabOrder(txtCLCode, txtAmount);
  setTabOrder(txtAmount, txtPrice);
  setTabOrder(txtPrice, cmdBrow);
  setTabOrder(cmdBrow, txtCLName);
  setTabOrder(txtCLName, cmbUnit);
  setTabOrder(txtBarCode, chkBarCodeMode);
  setTabOrder(chkBarCodeMode, cmbSep);

  // "导入卡号" of the line toolbar's import menu, on the bills that take goods lines.
  QAction* imp = FindMenuItem(tbrProp, QStringLiteral("Import"), QStringLiteral("ImpBarCode"));
  if (imp) {
    imp->setVisible(model_->TakesGoodsLines());
    connect(imp, &QAction::triggered, this, [this] { ProcImpBarCodeList(); });
  }
}

// ---- the panel's controls ------------------------------------------------------------------

void dlgOrder::optInputMode_Click(int index) {
  for (QGroupBox* page : frameInputPage) page->setVisible(false);
  if (index == 0 || index == 1) frameInputPage[size_t(index)]->setVisible(true);
}

void dlgOrder::cmbSep_Click() { msBarCodeSep = cmbSep->currentText(); }

void dlgOrder::cmbUnit_GotFocus() {
  if (cmbUnit->count() > 0) return;
  const QString typed = cmbUnit->currentText();
  ResumeNext([&] { mdlSystem::LoadCmbList(cmbUnit, QStringLiteral("unit"), true, 0); });
  cmbUnit->setCurrentText(typed);
}

void dlgOrder::cmdBrow_Click() {
  ErrorTrap(kScanWin, QStringLiteral("cmdBrow_Click"), [&] {
    frmGoods* picker = frmGoods::Shared();
    if (!picker) return;
    msCurField = QStringLiteral("clcode");
    model_->mlngQuickPick = 1;
    picker->Init(1, this, clsMtlPtr());
    picker->SetEditTextBox();
    if (model_->mlngModal == 1) {
      ShowModal(picker);
      model_->mlngQuickPick = 0;
      return;
    }
    picker->installEventFilter(new ScanPickWatch(picker, this));
    picker->show();
  });
}

// ---- Enter in the boxes ----------------------------------------------------------------------

void dlgOrder::txtBarCode_Enter() {
  // Codes make goods lines: a bill of fee or voucher lines takes none.
  if (mbScanImporting || !model_->TakesGoodsLines()) return;
  const QString keep = mScan->InsertMtlByCode(txtBarCode->toPlainText(), msBarCodeSep);
  txtBarCode->setPlainText(keep);
  txtBarCode->moveCursor(QTextCursor::End);
}

void dlgOrder::txtCLCode_Enter() {
  ErrorTrap(kScanWin, QStringLiteral("txtCLCode_KeyPress"), [&] {
    QString code = txtCLCode->text();
    // The typed code, then at most the code picked from the list of goods that contain it.
    for (int round = 0; round < 2; ++round) {
      const mdlJxc::OrderScan::ManualGoods g = mScan->LookupManual(code);
      cmbUnit->setCurrentText(g.unit);
      txtCLName->setText(g.name);
      txtPrice->setText(g.price);
      txtAmount->clear();
      if (g.found) {
        txtAmount->setFocus();
        return;
      }
      if (round == 1) return;
      QString picked = code;
      if (!mdlGridEx::ShowPopCodeListByTextBox(txtCLCode, picked, code)) return;
      txtCLCode->setText(picked);
      code = picked;
    }
  });
}

void dlgOrder::txtAmount_Enter() {
  // With KeyEnter the price is typed next (the box empty: the goods' price unless one is typed).
  if (gSet.KeyEnter != 0) {
    txtPrice->clear();
    txtPrice->setFocus();
    return;
  }
  InsertMtlByInput();
}

void dlgOrder::txtPrice_Enter() { InsertMtlByInput(); }

void dlgOrder::InsertMtlByInput() {
  ErrorTrap(kScanWin, QStringLiteral("InsertMtlByInput"), [&] {
    if (!model_->TakesGoodsLines()) return;
    QString code = txtCLCode->text();
    if (!mdlMtl::IsExistMtlCode(code)) {
      QString picked = code;
      if (mdlGridEx::ShowPopCodeListByTextBox(txtCLCode, picked, code)) {
        txtCLCode->setText(picked);
        code = picked;
      }
    }
    mScan->InsertMtlByInput(code, txtAmount->text(), txtPrice->text(), txtBarCode->toPlainText());
  });
  txtCLCode->clear();
  txtCLCode->setFocus();
}

// ---- a file of scanned bar codes -----------------------------------------------------------

void dlgOrder::ProcImpBarCodeList() {
  mdlJxc::OrderModel& m = *model_;
  // The import window shows without waiting (modally over a modal bill window); its rows come
  // back through GridImpMtlByBarCode, which shows the progress.
  mdlIO::GridImportMtl(this, grdPage_, m.mlGridTypeC, m.mstrTableProp, m.mcOrder ? m.mcOrder->ID : 0, scanImport_,
                       QStringLiteral("BarCode"));
}

void dlgOrder::GridImpMtlByBarCode(FlexGrid* source) {
  if (!source || mbScanImporting) return;
  int codeCol = -1;
  for (int c = source->FixedCols(); c < source->Cols() && codeCol < 0; ++c)
    if (source->ColKey(c).compare(QLatin1String("BarCode"), Qt::CaseInsensitive) == 0) codeCol = c;
  if (codeCol < 0) {
    MsgBox(QStringLiteral("请在第一行中为条码列选择匹配，再导入！"), vbExclamation);
    return;
  }
  dlgImpData* imp = dlgImpData::Instance(false);
  const bool allRows = !imp || imp->optRang.isEmpty() || imp->optRang[0]->isChecked();
  const QList<int> rows = mdlImp::ImportRows(source, allRows);
  QList<mdlJxc::OrderScan::ImportRow> codes;
  for (int r : rows) {
    bool ok = false;
    int number = source->TextMatrix(r, 0).toInt(&ok);
    if (!ok) number = r - 1;
    codes.append({number, source->TextMatrix(r, codeCol)});
  }

  mdlJxc::OrderScan::ImportResult result;
  bool done = false;
  {
    // No event is handled while the rows go in: the window cannot be closed, nor its lines
    // changed, under the import. The progress bar paints itself.
    struct Busy {
      dlgOrder* w;
      explicit Busy(dlgOrder* bill) : w(bill) {
        w->mbScanImporting = true;
        w->ProgressStart(kImpCaption);
      }
      ~Busy() {
        w->mbScanImporting = false;
        w->ProgressEnd();
      }
    } busy(this);
    WaitCursor wait;
    done = ErrorTrap(kScanWin, QStringLiteral("GridImpMtlByBarCode"), [&] {
      const int n = int(codes.size());
      result = mScan->ImportBarCodes(codes, txtCLCode->text(), txtAmount->text(), txtPrice->text(),
                                     [&](int index, int imported) {
                                       source->SetTextMatrix(rows[index], 0, QString::number(codes[index].number));
                                       ProgressValue(int(std::lround(imported * 100.0 / n)));
                                     });
    });
  }
  if (!done || result.refused) return;
  QString path;
  const bool written = mdlJxc::WriteScanLog(gSet.DftPathLog, result.log, QDateTime::currentDateTime(), &path);
  if (written && !result.log.isEmpty()) Shell::ShellOpen(path);
  QString text = QStringLiteral("成功导入") + QString::number(result.imported) + QStringLiteral("条记录!");
  // The refused codes are only in the log: one that cannot be written is said, not hidden.
  if (!written) text += QStringLiteral("\n扫描日志无法写入：") + path;
  MsgBox(text, vbInformation);
}
