/*
 * Asks for a year and a month, starting from today's, and hands them back as text in mlngYear and
 * mlngMonth. Modal carries the outcome: 2 from the moment the window is shown, 1 only after
 * cmdOK_Click has accepted both values. Loading happens at the first show and again after an
 * unload, and OK as well as Cancel ends in UnloadWith, so the result must be read from the
 * members, not from the controls.
 */
#include "dialogs/dlgInputDate.h"

#include <cmath>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlReg.h"

namespace dlginputdate_detail {

// The years a salary month can carry.
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 9999;

// The number a text begins with, as VB's Val reads it.
double LeadingNumber(const QString& text) { return vb::Val(vb::Trim(text)); }

}  // namespace dlginputdate_detail

dlgInputDate::dlgInputDate(QWidget* parent) : QDialog(parent) {
  using namespace dlginputdate_detail;
  setObjectName(QStringLiteral("dlgInputDate"));
  setWindowTitle(QStringLiteral("时间选择"));

  lblYear = new QLabel(QStringLiteral("年份："), this);
  lblYear->setObjectName(QStringLiteral("lblYear"));
  txtYear = new QLineEdit(this);
  txtYear->setObjectName(QStringLiteral("txtYear"));
  UpDownYear = new QSpinBox(this);
  UpDownYear->setObjectName(QStringLiteral("UpDownYear"));
  UpDownYear->setRange(kMinYear, kMaxYear);
  // Only the arrows show: the year itself is typed into txtYear beside it.
  UpDownYear->setFixedWidth(UpDownYear->sizeHint().height());
  lblPeriod = new QLabel(QStringLiteral("月份："), this);
  lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
  cmbPeriod = new QComboBox(this);
  cmbPeriod->setObjectName(QStringLiteral("cmbPeriod"));
  cmbPeriod->setEditable(true);
  cmbPeriod->setInsertPolicy(QComboBox::NoInsert);
  cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);

  auto* yearBox = new QHBoxLayout;
  yearBox->setSpacing(0);
  yearBox->addWidget(txtYear);
  yearBox->addWidget(UpDownYear);
  auto* grid = new QGridLayout;
  grid->addWidget(lblYear, 0, 0);
  grid->addLayout(yearBox, 0, 1);
  grid->addWidget(lblPeriod, 1, 0);
  grid->addWidget(cmbPeriod, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // The spin button writes the year; a typed year moves the spin button along.
  connect(UpDownYear, &QSpinBox::valueChanged, this,
          [this](int value) { txtYear->setText(QString::number(value)); });
  // textEdited reports only the user's typing, not setText(), so the spin button's own writing
  // does not come back here. While 2024 is being typed, 2, 20 and 202 lie below 1900 and leave the
  // spin button where it was.
  connect(txtYear, &QLineEdit::textEdited, this, [this](const QString& text) {
    const double year = LeadingNumber(text);
    if (year >= kMinYear && year <= kMaxYear) {
      // Without the blocker the spin button would write its value back into the field and change
      // what is being typed: "2024.5" would become "2024" at once.
      const QSignalBlocker block(UpDownYear);
      UpDownYear->setValue(int(year));
    }
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // A window without a saved place opens at the size its controls need.
  adjustSize();
}

dlgInputDate::~dlgInputDate() {
  if (loaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
}

void dlgInputDate::Init() { Modal = 2; }

// The caption is only stored; Form_Load puts it on the window, so it has to be set before the
// dialog is shown.
void dlgInputDate::SetCaption(const QString& caption) { mstrCaption = caption; }

// Presets the outcome to 2 at each showing, so an earlier OK is not taken for the new answer.
void dlgInputDate::setVisible(bool visible) {
  if (visible) {
    if (!loaded_) Form_Load();
    Modal = 2;
  }
  QDialog::setVisible(visible);
}

void dlgInputDate::Form_Load() {
  loaded_ = true;
  cmbPeriod->clear();
  for (int m = 1; m <= 12; ++m) cmbPeriod->addItem(QString::number(m));
  const QDate today = QDate::currentDate();
  mlngYear = QString::number(today.year());
  mlngMonth = QString::number(today.month());
  txtYear->setText(mlngYear);
  {
    // txtYear was set directly, so the spin button follows silently.
    const QSignalBlocker block(UpDownYear);
    UpDownYear->setValue(today.year());
  }
  // Entries count from 0, months from 1: July is entry 6.
  cmbPeriod->setCurrentIndex(today.month() - 1);
  setWindowTitle(mstrCaption.isEmpty() ? QStringLiteral("时间选择") : mstrCaption);
  ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
}

void dlgInputDate::Unload() { UnloadWith(QDialog::Rejected); }

// Shared ending of OK and Cancel, which differ only in the result code. Clearing loaded_ makes the
// next showing start from today's date again and keeps the destructor from saving the position
// twice.
void dlgInputDate::UnloadWith(int result) {
  if (loaded_) {
    loaded_ = false;
    ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  }
  if (isVisible()) done(result);
}

// Escape and the close box arrive here and count as Cancel.
void dlgInputDate::reject() { cmdCancel_Click(); }

void dlgInputDate::cmdOK_Click() {
  using namespace dlginputdate_detail;
  if (txtYear->text().isEmpty()) {
    MsgBox(QStringLiteral("年份不能为空!"), vbExclamation);
    txtYear->setFocus();
    return;
  }
  if (cmbPeriod->currentText().isEmpty()) {
    MsgBox(QStringLiteral("月份不能为空!"), vbExclamation);
    cmbPeriod->setFocus();
    return;
  }
  // A salary month outside the calendar would be stored as it stands: refuse it here.
  const double year = LeadingNumber(txtYear->text());
  const double month = LeadingNumber(cmbPeriod->currentText());
  // Fractions are refused by comparing with the rounded-down value: 2024.5 differs from 2024. Only
  // the leading number is judged, so letters after it do not matter.
  if (year < kMinYear || year > kMaxYear || year != std::floor(year)) {
    MsgBox(QStringLiteral("年份必须在%1到%2之间!").arg(kMinYear).arg(kMaxYear), vbExclamation);
    txtYear->setFocus();
    return;
  }
  if (month < 1 || month > 12 || month != std::floor(month)) {
    MsgBox(QStringLiteral("月份必须在1到12之间!"), vbExclamation);
    cmbPeriod->setFocus();
    return;
  }
  // The checked number is stored, not the typed text, so a month entered as "07" is returned as
  // "7". On a refused entry these members keep their previous values and the window stays open.
  mlngYear = vb::CStr(year);
  mlngMonth = vb::CStr(month);
  Modal = 1;
  UnloadWith(QDialog::Accepted);
}

void dlgInputDate::cmdCancel_Click() {
  Modal = 2;
  Unload();
}
