#pragma once
// Our workbooks as an office suite reads them: LibreOffice (headless) converts a file to CSV or
// to another workbook format. Tests that need it skip when soffice is missing, except on CI
// (CI=true), where its absence fails them.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace office {

// True when soffice is on the PATH.
bool Available();
// Converts `file` into `outDir` with the filter ("csv", "xls" ...); the written file, or ""
// with *error.
QString Convert(const QString& file, const QString& outDir, const QString& filter, QString* error);
// The first sheet of a workbook as LibreOffice shows it: rows of cell texts (UTF-8 CSV read
// back). Fails the test when the conversion fails.
QList<QStringList> SheetAsOfficeSees(const QString& file, const QString& workDir);

}  // namespace office

#define QX_REQUIRE_OFFICE()                                                        \
  do {                                                                             \
    if (!office::Available()) {                                                    \
      if (qgetenv("CI") == "true") FAIL() << "soffice is missing on CI";           \
      GTEST_SKIP() << "soffice is not installed";                                  \
    }                                                                              \
  } while (0)
