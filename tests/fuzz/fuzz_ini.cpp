// The INI reader and writer on an arbitrary file: every section and key reads, and a value
// written reads back as written while the other values stay as they were.
#include <QFile>
#include <cstdlib>

#include "FuzzInput.h"
#include "platform/os/IniProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFile(data, size, "ini");
  if (path.isEmpty()) return 0;
  const QStringList sections = IniProfile::Sections(path);
  QList<std::pair<QString, QString>> pairs;  // section, key
  QStringList before;
  for (const QString& s : sections)
    for (const QString& k : IniProfile::Keys(path, s)) {
      pairs.push_back({s, k});
      before << IniProfile::ReadString(path, s, k, QString(), 4096);
    }
  const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
  const QString value = QStringLiteral("written value");
  if (!IniProfile::WriteString(path, section, QStringLiteral("FuzzKey"), value)) return 0;
  if (IniProfile::ReadString(path, section, QStringLiteral("FuzzKey"), QString(), 4096) != value)
    std::abort();
  for (int i = 0; i < pairs.size(); ++i) {
    if (pairs[i].second.compare(QStringLiteral("FuzzKey"), Qt::CaseInsensitive) == 0) continue;
    if (IniProfile::ReadString(path, pairs[i].first, pairs[i].second, QString(), 4096) != before[i])
      std::abort();
  }
  IniProfile::DeleteKey(path, section, QStringLiteral("FuzzKey"));
  QFile::remove(path);
  return 0;
}
