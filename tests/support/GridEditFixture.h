#pragma once
// The grid tests' installation (configuration file as gDbSys, data file as gSys.DB, trapped
// errors recorded) with the helpers the editing tests share.
#include <QComboBox>
#include <QPushButton>
#include <QStringList>

#include "support/GridLoadFixture.h"
#include "common/Vb.h"
#include "support/ModalDriver.h"

class GridEditTest : public GridLoadTest {
 protected:
  // The values of one column of a table, ordered by ID: Null as "<null>", dates as
  // "yyyy-MM-dd HH:mm:ss", yes/no as -1/0.
  QStringList storedColumn(const QString& table, const QString& field) {
    QStringList out;
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ") + field + QStringLiteral(" From ") +
                                      table + QStringLiteral(" Order By ID"));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QVariant v = rs->Value(0);
      if (v.isNull())
        out << QStringLiteral("<null>");
      else if (v.typeId() == QMetaType::QDateTime)
        out << vb::FormatDateTimeYMDHMS(v.toDateTime());
      else if (v.typeId() == QMetaType::Bool)
        out << (v.toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
      else
        out << v.toString();
    }
    return out;
  }
  // A plain grid: one fixed row with captions, column 0 fixed, the given keys from column 1.
  static void shapeGrid(FlexGrid& g, const QStringList& keys) {
    g.SetRows(1);
    g.SetCols(keys.size() + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < keys.size(); ++c) {
      g.SetColKey(c + 1, keys[c]);
      g.SetTextMatrix(0, c + 1, keys[c] + QStringLiteral("名"));
    }
  }
};
