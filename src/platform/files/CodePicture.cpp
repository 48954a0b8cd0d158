/*
 * Paints code symbols into images and puts images into files. The three painting functions work
 * independently and share no state: one copies pixel codes, one enlarges QR modules into squares,
 * one lays out alternating bars and spaces. For files, a name is first checked and turned into a
 * full path, which also creates the folder, and the image is then encoded and committed to that
 * path.
 */
#include "platform/files/CodePicture.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

#include "platform/files/QrEncoder.h"

namespace CodePicture {

QImage MatrixToPicture(const std::uint8_t* pixels, int width, int height, int left, int top,
                       int right, int bottom) {
  QImage image(width + left + right, height + top + bottom, QImage::Format_Indexed8);
  if (image.isNull()) return image;
  // The pixel codes serve directly as palette indices, so every entry except 0 and 2 stays black.
  QList<QRgb> palette(256, qRgb(0, 0, 0));
  palette[0] = qRgb(255, 255, 255);
  palette[2] = qRgb(128, 128, 128);
  image.setColorTable(palette);
  image.fill(0);
  // Rows are copied one at a time because QImage pads its scan lines to four bytes.
  for (int r = 0; r < height; ++r)
    std::copy_n(pixels + std::size_t(r) * std::size_t(width), width, image.scanLine(top + r) + left);
  return image;
}

QImage QrImage(const QrMatrix& matrix, int moduleSize, int quietZone) {
  if (matrix.IsNull()) return QImage();
  moduleSize = std::max(1, moduleSize);
  quietZone = std::max(0, quietZone);
  // The border counts on both sides: 21 modules with a quiet zone of 4 at 3 pixels each give (21 +
  // 8) * 3 = 87.
  const int side = (matrix.size + 2 * quietZone) * moduleSize;
  QImage image(side, side, QImage::Format_Grayscale8);
  image.fill(255);
  for (int r = 0; r < matrix.size; ++r) {
    for (int dy = 0; dy < moduleSize; ++dy) {
      uchar* line = image.scanLine((r + quietZone) * moduleSize + dy);
      for (int c = 0; c < matrix.size; ++c)
        if (matrix.Dark(r, c))
          std::fill_n(line + (c + quietZone) * moduleSize, moduleSize, uchar(0));
    }
  }
  return image;
}

QImage BarImage(const QVector<int>& widths, int moduleSize, int barHeight, int quietZone,
                const QString& text) {
  int modules = 0;
  for (int w : widths) modules += w;
  // No widths, or widths that add up to zero, give a null image.
  if (modules == 0) return QImage();
  moduleSize = std::max(1, moduleSize);
  const int textHeight = text.isEmpty() ? 0 : QFontMetrics(QFont()).height() + 4;
  QImage image((modules + 2 * quietZone) * moduleSize, barHeight + textHeight,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  int x = quietZone * moduleSize;
  for (int i = 0; i < widths.size(); ++i) {
    const int w = widths[i] * moduleSize;
    // Even positions are bars; odd ones only move x along, leaving the white background.
    if (i % 2 == 0) p.fillRect(x, 0, w, barHeight, Qt::black);
    x += w;
  }
  if (!text.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(QRect(0, barHeight, image.width(), textHeight), Qt::AlignCenter, text);
  }
  return image;
}

bool PictureFile(const QString& folder, const QString& name, const QString& extension,
                 QString& path, QString* error) {
  // Every refusal goes through here, so path is empty whenever the result is false.
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    path.clear();
    return false;
  };
  const QString file = name + extension;
  if (name.trimmed().isEmpty()) return fail(QObject::tr("图片文件名为空。"));
  for (QChar ch : name)
    // "\\" counts as a separator too: names carried over from the Windows program use it.
    if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
      return fail(QObject::tr("“%1”不能作为文件名：含有字符“%2”。").arg(name, ch));
  if (name == u"." || name == u"..")
    return fail(QObject::tr("“%1”不能作为文件名。").arg(name));
  // The limit counts UTF-8 bytes, not characters: 84 Chinese characters of 3 bytes plus ".png"
  // make 256 and are refused, while 83 pass.
  if (file.toUtf8().size() > 255)
    return fail(QObject::tr("文件名太长，不能保存图片。"));
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString full = QDir::cleanPath(base + u'/' + file);
  // The loop above looks only at the name, so this comparison also catches a separator in the
  // extension: "a" with "/b" would land in a subfolder.
  if (QFileInfo(full).absolutePath() != base)
    return fail(QObject::tr("“%1”不能作为文件名。").arg(name));
  // The folder is created only after all the name checks, so a refused name leaves nothing on
  // disk.
  if (!QDir().mkpath(base))
    return fail(QObject::tr("不能创建文件夹“%1”。").arg(QDir::toNativeSeparators(base)));
  path = full;
  return true;
}

bool SaveImage(const QImage& image, const QString& path, QString* error) {
  const QString ext = QFileInfo(path).suffix().toLower();
  const char* format = ext == u"jpg" || ext == u"jpeg" ? "JPEG"
                       : ext == u"png"                 ? "PNG"
                       : ext == u"bmp"                 ? "BMP"
                                                       : nullptr;
  if (image.isNull()) {
    if (error) *error = QObject::tr("没有可保存的图片。");
    return false;
  }
  if (!format) {
    if (error) *error = QObject::tr("不支持的图片格式：“%1”。").arg(ext);
    return false;
  }
  // QSaveFile replaces the target only on commit; if encoding fails, commit is skipped and an
  // existing file stays as it was.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  // JPEG has no palette: the picture goes in as grey levels.
  const QImage out = qstrcmp(format, "JPEG") == 0 && image.format() == QImage::Format_Indexed8
                         ? image.convertToFormat(QImage::Format_Grayscale8)
                         : image;
  // Quality 100 applies to JPEG alone; -1 leaves the other formats at Qt's default.
  ok = ok && out.save(&file, format, qstrcmp(format, "JPEG") == 0 ? 100 : -1);
  ok = ok && file.commit();
  if (!ok && error)
    *error = QObject::tr("不能保存图片“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString());
  return ok;
}

}  // namespace CodePicture
