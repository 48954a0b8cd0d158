#pragma once
// The example venue's rooms as the default data file ships them (its INSERT statements), for
// data files made without the default rows (the server's, the journeys').
#include <QFile>
#include <QStringList>

namespace testdb {

inline QStringList ShippedVenueRooms() {
  QStringList rooms;
  QFile sample(QStringLiteral(QX_TEST_SOURCE_DIR "/../data/datafile/default/Venue_sample.sql"));
  if (!sample.open(QIODevice::ReadOnly)) return rooms;
  for (const QString& line : QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("INSERT INTO Hotel "))) rooms << line.trimmed().chopped(1);
  return rooms;
}

}  // namespace testdb
