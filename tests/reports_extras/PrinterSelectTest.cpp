// Printer selection: the program's own default printer over the printers the print system lists;
// the system's default is only read.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>

#include "platform/os/clsPrint.h"

namespace {

// Runs clsPrint against a made-up print system: SetSource gives it one function for the printer
// names and one for the system default, both answered from the fixture's members. The tests choose
// a default, fill a combo box and apply the choice to a QPrinter, and they see that the choice
// lives in the program while the system default keeps its value. The splitting of a driver and
// port string is checked apart from this, without a source.
class PrinterSelectTest : public ::testing::Test {
 protected:
  void SetUp() override { use({"Office Laser", "Kitchen 2", "Front"}, "Front"); }
  // The source functions hold a pointer to this fixture, so they must be taken out before it is
  // destroyed.
  void TearDown() override { clsPrint::SetSource({}); }
  void use(const QStringList& names, const QString& systemDefault) {
    printers = names;
    sysDefault = systemDefault;
    // The functions read the members at the time of the call, so a later change to the members
    // shows without setting the source again.
    clsPrint::SetSource({[this] { return printers; }, [this] { return sysDefault; }});
  }
  QStringList printers;
  QString sysDefault;
};

}  // namespace

TEST_F(PrinterSelectTest, ChangingTheDefaultStaysInTheProgramAndIsRestored) {
  QPrinter printer;
  {
    // The inner block ends the life of this object before the last check, which so covers its
    // destructor too.
    clsPrint print;
    EXPECT_EQ(print.GetDftPrintName(), QStringLiteral("Front"));
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("Front")));  // already the default
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("Kitchen 2")));
    EXPECT_EQ(print.CurrentPrinterName(), QStringLiteral("Kitchen 2"));
    // (Qt takes a printer name only for printers the print system really has.)
    EXPECT_TRUE(print.ApplyTo(&printer));
    // Not installed: refused, the choice stays.
    EXPECT_FALSE(print.SetPrinterAsDefault(QStringLiteral("Nowhere")));
    EXPECT_FALSE(print.SetPrinterAsDefault(QString()));
    EXPECT_EQ(print.CurrentPrinterName(), QStringLiteral("Kitchen 2"));
    // The system's default was never written.
    EXPECT_EQ(sysDefault, QStringLiteral("Front"));
    // A later read gives the program's default and remembers it.
    EXPECT_EQ(print.GetDftPrintName(), QStringLiteral("Kitchen 2"));
    // Leaves a choice that differs from the system default in force when the object is destroyed.
    EXPECT_TRUE(print.SetPrinterAsDefault(QStringLiteral("Office Laser")));
  }
  EXPECT_EQ(sysDefault, QStringLiteral("Front"));
}

TEST_F(PrinterSelectTest, ComboListsNamesInOrderAndSelectsTheDefault) {
  // The blank name is left out of the combo box, which gets three entries, but stays in the list
  // string between its separators. The entry "old" must go when the box is filled.
  use({"Office Laser", "  ", "Kitchen 2", "Front"}, "Kitchen 2");
  clsPrint print;
  QComboBox box;
  box.addItem(QStringLiteral("old"));
  print.LoadCmbPrint(&box);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0), QStringLiteral("Office Laser"));
  EXPECT_EQ(box.currentText(), QStringLiteral("Kitchen 2"));
  EXPECT_EQ(print.GetCmbListString(), QStringLiteral("Office Laser|  |Kitchen 2|Front||"));
}

TEST_F(PrinterSelectTest, WithoutPrintersNothingIsListedAndPrintingFallsBackToAFile) {
  use({}, QString());
  clsPrint print;
  QComboBox box;
  print.LoadCmbPrint(&box);
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(print.GetDftPrintName(), QString());
  EXPECT_FALSE(print.HasPrinters());
  QPrinter printer;
  // Set beforehand so that the check after ApplyTo can show that a refused call leaves the output
  // format alone.
  printer.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_FALSE(print.ApplyTo(&printer));
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_FALSE(clsPrint::NoPrinterText().isEmpty());
}

TEST(PrinterDriverPortTest, SplitsAtTheFirstTwoCommas) {
  struct Case {
    const char* buffer;
    const char* driver;
    const char* port;
  };
  const Case cases[] = {
      {"winspool,Ne00:,15,45", "winspool", "Ne00:"},
      {"winspool,Ne00:", "winspool", ""},
      {"winspool", "", ""},
      {"", "", ""},
      {",LPT1:,x", "", "LPT1:"},
  };
  for (const Case& c : cases) {
    // The starting values are not empty, so a part missing from the buffer must be set to empty
    // and can't just be left alone.
    QString driver = QStringLiteral("x"), port = QStringLiteral("y");
    clsPrint::GetDriverAndPort(QString::fromUtf8(c.buffer), driver, port);
    EXPECT_EQ(driver, QString::fromUtf8(c.driver)) << c.buffer;
    EXPECT_EQ(port, QString::fromUtf8(c.port)) << c.buffer;
  }
}
