// Drawing attachment pictures and the thumbnail cache of the attachment lists.
#include "attach/mdlPicture.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/db/Recordset.h"
#include "attach/mdlAttach.h"

namespace mdlDraw {

namespace {

const QString kPicSource = QStringLiteral("mdlDraw");

// Reads the picture already scaled to the target size, so that a large photo is not decoded
// at full size for a thumbnail. Proportions are not kept: the picture fills the rectangle.
QImage picReadScaled(const QString& path, int width, int height) {
  // An empty path or a size without area gives a null image, the same answer as for a file that
  // cannot be read. Both callers test for just that.
  if (path.isEmpty() || width <= 0 || height <= 0) return {};
  QImageReader reader(path);
  // Turns a photo according to the orientation stored in it.
  reader.setAutoTransform(true);
  if (!reader.canRead()) return {};
  reader.setScaledSize(QSize(width, height));
  QImage img = reader.read();
  if (img.isNull()) return {};
  // The orientation is applied after scaling, so a photo turned by 90 degrees and read for 200 x
  // 100 arrives as 100 x 200. This second step brings it to the size asked for.
  if (img.size() != QSize(width, height))
    img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return img;
}

}  // namespace

// The canvas is at least 1 x 1, so the result is a valid image even for a zero or negative size.
// Transparent parts of a picture show the white beneath.
QImage RenderPicFile(const QString& path, int width, int height) {
  QImage canvas(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  const QImage pic = picReadScaled(LocateStoredFile(path), width, height);
  if (!pic.isNull()) {
    QPainter p(&canvas);
    p.drawImage(0, 0, pic);
  }
  return canvas;
}

// Without a box this only tests whether the file can be read as a picture.
bool DrawPicFile(QLabel* box, const QString& path, int width, int height) {
  const QImage pic = picReadScaled(LocateStoredFile(path), width, height);
  if (pic.isNull()) return false;
  if (box) box->setPixmap(QPixmap::fromImage(pic));
  return true;
}

// ---- thumbnail cache -----------------------------------------------------------------------

bool ThumbCache::Has(const QString& key) const { return images_.contains(key); }

QIcon ThumbCache::Ensure(const QString& key, const QString& path) {
  auto it = images_.constFind(key);
  // Both key and path must match for a hit; a hit draws nothing and leaves drawn_ as it is.
  if (it != images_.constEnd() && it->path == path) return it->icon;
  return Replace(key, path);
}

// Always draws, then overwrites the entry. A file that cannot be read is kept as a white
// thumbnail, and Ensure goes on returning that one for the same key and path until Replace or
// Clear.
QIcon ThumbCache::Replace(const QString& key, const QString& path) {
  ++drawn_;
  const QIcon icon(QPixmap::fromImage(RenderPicFile(path, kThumbSize, kThumbSize)));
  images_.insert(key, {icon, path});
  return icon;
}

// An unknown key gives a null icon and adds no entry.
QIcon ThumbCache::Icon(const QString& key) const { return images_.value(key).icon; }
int ThumbCache::Count() const { return int(images_.size()); }

void ThumbCache::Clear() {
  images_.clear();
  drawn_ = 0;
}

// Created on first use. Entries are not dropped by age or number, so the cache grows until Clear
// is called.
ThumbCache& imgListViewPic() {
  static ThumbCache cache;
  return cache;
}

bool ImageKeyExists(const ThumbCache& cache, const QString& key) { return cache.Has(key); }

// ---- filling a list ------------------------------------------------------------------------

void LoadListViewPic(QListWidget* lst, Recordset* rs) {
  if (!lst) return;
  lst->clear();
  lst->setIconSize(QSize(kThumbSize, kThumbSize));
  // No painting while the items go in; switched back on whatever happens.
  lst->setUpdatesEnabled(false);
  if (!rs) {
    LogTrappedError(kPicSource, QStringLiteral("LoadListViewPic"), {}, VbErr::ObjectNotSet,
                    QStringLiteral("rs记录为空!"));
    lst->setUpdatesEnabled(true);
    return;
  }
  ErrorTrap(kPicSource, QStringLiteral("LoadListViewPic"), [&] {
    const QString tag = ListTag(lst);
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint32 id = rs->Value(QStringLiteral("ID")).toInt();
      const QString path = rs->Value(QStringLiteral("FilePath")).toString();
      QString name = rs->Value(QStringLiteral("FileName")).toString();
      if (name.isEmpty()) name = BaseNameOf(path);
      const QString key = MakeItemKey(id, tag);
      // The returned icon is not needed here. The call comes first so that the cache holds the key
      // by the time the item is added under it.
      imgListViewPic().Ensure(key, path);
      AddListItem(lst, key, name, path);
      // Keeps other windows painting while pictures are decoded; user input waits, so the list
      // cannot be refilled by a click halfway through.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  });
  lst->setUpdatesEnabled(true);
}

}  // namespace mdlDraw
