#pragma once
// Pictures of attachments (mdlDraw): the drawing of one file stretched into a rectangle, the
// run-long cache of 128 x 128 thumbnails shared by every attachment list, and the filling of an
// attachment list from a recordset of attachment rows.
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

class QLabel;
class QListWidget;
class Recordset;

namespace mdlDraw {

inline constexpr int kThumbSize = 128;

// Draws the file stretched over (0, 0, width, height) of the box. A file that is no readable
// picture (a document, a video) draws nothing and the box keeps what it showed. True when the
// picture was read.
bool DrawPicFile(QLabel* box, const QString& path, int width, int height);
// The file as a width x height picture on a white canvas (blank when it is no picture).
QImage RenderPicFile(const QString& path, int width, int height);

// The thumbnail cache (imgListViewPic): images by list key for the whole run.
class ThumbCache {
 public:
  // True when an image has exactly that key (case counts).
  bool Has(const QString& key) const;
  // The thumbnail of path under key: made and kept when the key is new, or when the key was
  // kept for another file (an ID given out again after a delete); otherwise the kept one,
  // even when the file changed on disk since.
  QIcon Ensure(const QString& key, const QString& path);
  // Puts a freshly made thumbnail of path under key, replacing any image kept there.
  QIcon Replace(const QString& key, const QString& path);
  QIcon Icon(const QString& key) const;
  int Count() const;
  // How many thumbnails were drawn so far (for tests of the cache).
  int Drawn() const { return drawn_; }
  void Clear();

 private:
  struct Entry {
    QIcon icon;
    QString path;
  };
  QHash<QString, Entry> images_;
  int drawn_ = 0;
};
ThumbCache& imgListViewPic();
bool ImageKeyExists(const ThumbCache& cache, const QString& key);

// Clears the list and adds one item per row from the recordset's current position to its end:
// key "<ID>K<list Tag>", text FileName (or the base name of FilePath when empty), Tag FilePath,
// icon the cached thumbnail. No recordset: an error record "rs记录为空!" and an empty list.
void LoadListViewPic(QListWidget* lst, Recordset* rs);

}  // namespace mdlDraw
