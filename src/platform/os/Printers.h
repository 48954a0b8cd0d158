#pragma once
// The printers of this computer, as the printing options and the kitchen-printer grids list
// them. A machine without printers (a server, a test run) gives an empty list and an empty
// default name; callers show what they have stored then.
#include <QString>
#include <QStringList>

class QComboBox;

namespace Printers {

// The installed printers' names, in the order the print system lists them.
QStringList PrinterNames();
// The default printer's name; empty when there is none.
QString DefaultPrinterName();
// The names joined by "|", for a grid column's drop-down list.
QString CmbListString();
// Empties the box and fills it with the printer names.
void LoadCmbPrint(QComboBox* box);

}  // namespace Printers
