#include "platform/os/Printers.h"

#include <QComboBox>
#include <QPrinterInfo>

namespace Printers {

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

QString CmbListString() { return PrinterNames().join(QLatin1Char('|')); }

void LoadCmbPrint(QComboBox* box) {
  if (!box) return;
  box->clear();
  box->addItems(PrinterNames());
}

}  // namespace Printers
