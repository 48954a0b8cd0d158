#pragma once
// The printers of this computer and the one this program prints on.
//
// Printing anywhere in the program goes to "the default printer"; a caller that wants a certain
// printer remembers the default (GetDftPrintName), makes its printer the default
// (SetPrinterAsDefault), prints and makes the remembered one the default again. Here the
// default is this program's own: the choice lives in this object and is handed to each QPrinter
// through ApplyTo. The user's system-wide default printer (CUPS) is read, never written, so no
// other program is affected. One instance serves the program (Instance); when it ends it makes
// the remembered printer the default again.
//
// Failures are reported as a false result only: nothing is shown, nothing is logged.
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QPrinter;

class clsPrint {
 public:
  static clsPrint& Instance();
  clsPrint() = default;
  ~clsPrint();
  clsPrint(const clsPrint&) = delete;
  clsPrint& operator=(const clsPrint&) = delete;

  // Makes DeviceName this program's printer. Driver and port are kept by the print system
  // here and play no part. False when no printer of that name is installed.
  bool SetDefaultPrinter(const QString& DeviceName, const QString& DriverName, const QString& PrinterPort);
  // Splits a "driver,port,..." text: the driver before the first comma, the port between the
  // first and the second; both empty when there is no comma.
  static void GetDriverAndPort(const QString& buffer, QString& DriverName, QString& PrinterPort);
  // The entry point callers use: true at once when DeviceName already is the default, else
  // SetDefaultPrinter's answer.
  bool SetPrinterAsDefault(const QString& DeviceName);
  // The default printer's name (this program's choice, else the system's default; empty when
  // no printer is installed), remembered for the restore at the end.
  QString GetDftPrintName();
  // Fills the box with the printer names (blank names left out) and selects the default.
  void LoadCmbPrint(QComboBox* cmbBox);
  // The printer names, each followed by "|", and one more "|" at the end.
  QString GetCmbListString() const;
  // Empties the box and adds every name that is not blank, untrimmed; selects the current name.
  void ParseComboxEx(QComboBox* cmbBox, const QStringList& names);

  // ---- printing -----------------------------------------------------------------------------
  // The printers installed, in the print system's order.
  QStringList PrinterNames() const;
  bool HasPrinters() const { return !PrinterNames().isEmpty(); }
  // The printer this program prints on now; empty when none is installed.
  QString CurrentPrinterName() const;
  // Points a native printer at this program's printer. False when no printer is installed:
  // the printer is then left alone (it can still write a PDF file).
  bool ApplyTo(QPrinter* printer) const;
  // What a window says when asked to print on a computer without printers.
  static QString NoPrinterText();

  // ---- tests --------------------------------------------------------------------------------
  // Where the names come from: the print system unless a test gives its own list and default.
  struct Source {
    std::function<QStringList()> names;
    std::function<QString()> defaultName;
  };
  static void SetSource(Source source);

 private:
  QString systemDefault() const;
  bool installed(const QString& name) const;

  QString mCurrent;     // the default as this object knows it
  QString mRemembered;  // the default read last by GetDftPrintName
};
