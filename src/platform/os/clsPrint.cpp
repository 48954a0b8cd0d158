#include "platform/os/clsPrint.h"

#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace {

clsPrint::Source& PrintSource() {
  static clsPrint::Source source;
  return source;
}

}  // namespace

clsPrint& clsPrint::Instance() {
  static clsPrint instance;
  return instance;
}

clsPrint::~clsPrint() {
  // The remembered printer is the default again. The choice lives in this object only, so
  // nothing needs asking of the print system (which may be gone at the program's end).
  if (!mRemembered.isEmpty()) mCurrent = mRemembered;
}

void clsPrint::SetSource(Source source) { PrintSource() = std::move(source); }

QStringList clsPrint::PrinterNames() const {
  if (PrintSource().names) return PrintSource().names();
  return QPrinterInfo::availablePrinterNames();
}

QString clsPrint::systemDefault() const {
  if (PrintSource().defaultName) return PrintSource().defaultName();
  return QPrinterInfo::defaultPrinterName();
}

bool clsPrint::installed(const QString& name) const { return !name.isEmpty() && PrinterNames().contains(name); }

bool clsPrint::SetDefaultPrinter(const QString& DeviceName, const QString& DriverName, const QString& PrinterPort) {
  Q_UNUSED(DriverName);
  Q_UNUSED(PrinterPort);
  if (!installed(DeviceName)) return false;
  mCurrent = DeviceName;
  return true;
}

void clsPrint::GetDriverAndPort(const QString& buffer, QString& DriverName, QString& PrinterPort) {
  DriverName.clear();
  PrinterPort.clear();
  const int first = buffer.indexOf(QLatin1Char(','));
  if (first < 0) return;
  DriverName = buffer.left(first);
  const int second = buffer.indexOf(QLatin1Char(','), first + 1);
  if (second >= 0) PrinterPort = buffer.mid(first + 1, second - first - 1);
}

bool clsPrint::SetPrinterAsDefault(const QString& DeviceName) {
  if (DeviceName == mCurrent) return true;
  return SetDefaultPrinter(DeviceName, QString(), QString());
}

QString clsPrint::GetDftPrintName() {
  const QString name = installed(mCurrent) ? mCurrent : systemDefault();
  mRemembered = name;
  mCurrent = name;
  return name;
}

void clsPrint::LoadCmbPrint(QComboBox* cmbBox) {
  const QStringList names = PrinterNames();
  GetDftPrintName();
  ParseComboxEx(cmbBox, names);
}

QString clsPrint::GetCmbListString() const {
  QString list;
  for (const QString& name : PrinterNames()) list += name + QLatin1Char('|');
  return list + QLatin1Char('|');
}

void clsPrint::ParseComboxEx(QComboBox* cmbBox, const QStringList& names) {
  if (!cmbBox) return;
  cmbBox->clear();
  for (const QString& name : names)
    if (!name.trimmed().isEmpty()) cmbBox->addItem(name);
  const int at = cmbBox->findText(mCurrent, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) cmbBox->setCurrentIndex(at);
}

QString clsPrint::CurrentPrinterName() const {
  if (installed(mCurrent)) return mCurrent;
  const QString dft = systemDefault();
  if (installed(dft)) return dft;
  const QStringList names = PrinterNames();
  return names.isEmpty() ? QString() : names.first();
}

bool clsPrint::ApplyTo(QPrinter* printer) const {
  const QString name = CurrentPrinterName();
  if (!printer || name.isEmpty()) return false;
  printer->setOutputFormat(QPrinter::NativeFormat);
  printer->setPrinterName(name);
  return true;
}

QString clsPrint::NoPrinterText() {
  return QStringLiteral("本机没有安装打印机，不能直接打印；可以把报表输出为PDF文件。");
}
