#pragma once
// The example venue as the default data file ships it (its INSERT statements), for
// data files made without the default rows (the server's, the journeys').
#include <QFile>
#include <QStringList>

namespace testdb {

// The example venue's rows whose statement starts with the prefix: every row (its rooms, goods
// groups and goods, technicians) by default.
inline QStringList ShippedVenueRows(const QString& prefix = QStringLiteral("INSERT")) {
  QStringList rows;
  QFile sample(QStringLiteral(QX_TEST_SOURCE_DIR "/../data/datafile/default/Venue_sample.sql"));
  if (!sample.open(QIODevice::ReadOnly)) return rows;
  for (const QString& line : QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n')))
    if (line.startsWith(prefix)) rows << line.trimmed().chopped(1);
  return rows;
}

inline QStringList ShippedVenueRooms() { return ShippedVenueRows(QStringLiteral("INSERT INTO Hotel ")); }

}  // namespace testdb
