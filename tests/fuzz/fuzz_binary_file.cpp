// The sectioned binary file's read side on an arbitrary file: opening, the index, and every
// kind of read in every section.
#include <QFile>

#include "FuzzInput.h"
#include "common/ErrorTrap.h"
#include "system/clsBinaryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFile(data, size, "dat");
  if (path.isEmpty()) return 0;
  clsBinaryFile file;
  if (file.OpenFileForRead(path) == 0) {
    const qint32 count = file.SectCount();
    for (qint32 n = 0; n <= count + 1 && n < 64; ++n) {
      file.SectName(n);
      if (!file.IndexBlock(n)) continue;
      try {
        file.ReadBool();
        file.ReadLong();
        file.ReadDouble();
        file.ReadString();
        file.ReadBinary();
      } catch (const VbError&) {
        // Reading past the end raises; that is the reader's answer, not a fault.
      }
    }
    file.GotoSect(QStringLiteral("Main"));
    file.CloseFile();
  }
  QFile::remove(path);
  return 0;
}
