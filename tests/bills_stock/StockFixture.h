#pragma once
// Stock bills on both engines: goods, bill headers, a save as the bill window's save runs it
// (old lines out, the writer, the old lines' stock, in one transaction), void and delete, and
// the check that stored stock equals the movements of the live lines.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "bills/clsOrder.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"

class DataLink;

namespace stocktest {

// A new line (ID -1) of the goods item.
clsMtlPtr Line(const QString& code, double amount, double price = 1, const QString& batch = {});

// A bill header of the kind; stored by Save.
clsOrder Bill(qint32 kind, const QString& code, const QString& inCK, const QString& outCK, qint32 inOut,
              qint32 zzcx = 0);

// Saves the bill with these lines on the link, in one transaction: header row added or kept,
// the old lines deleted and their stock posted, the new ones written (kind 57 twice: out of
// OutCK, into InCK). False, rolled back, when a step refused or failed.
bool Save(DataLink& db, clsOrder& bill, const QList<clsMtlPtr>& lines, int headerId = 0);
// The same inside the caller's transaction; headerId > 0 is the new header's ID.
bool SaveIn(DataLink& db, clsOrder& bill, const QList<clsMtlPtr>& lines, int headerId = 0);
// Voids or deletes the bill and posts the stock of its lines, in one transaction.
bool Void(DataLink& db, const QString& code);
bool Delete(DataLink& db, const QString& code);

// Stored stock rows (per warehouse and goods, and per batch) that differ from the movements
// of the live lines, read from the tables themselves, as "warehouse|code[|batch]: stored vs
// moved" texts; also pairs stored twice and pairs moved but never stored. Empty when stock
// is right.
QStringList StockDrift(DataLink& db);

}  // namespace stocktest

class StockBillTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  void exec(const QString& sql);
  QStringList rows(const QString& sql);
  // The stored stock of the goods in the warehouse ("" when there is no row).
  QString stock(const QString& ck, const QString& code);

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};
