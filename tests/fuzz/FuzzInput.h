#pragma once
// Turning the fuzzer's bytes into the inputs of the readers.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString FuzzText(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The text split at its first line feed: the part before and the part after.
inline void FuzzSplit(const QString& text, QString* first, QString* second) {
  const qsizetype nl = text.indexOf(u'\n');
  *first = nl < 0 ? text : text.left(nl);
  *second = nl < 0 ? QString() : text.mid(nl + 1);
}

// The bytes as a file for the readers that take a path: its path, or empty when it could
// not be written. One file per process, written over on each run.
inline QString FuzzFile(const uint8_t* data, size_t size, const char* suffix) {
  const QString path = QDir::temp().filePath(
      QStringLiteral("qx-fuzz-%1.%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(suffix)));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}
