#pragma once
// The page of thumbnails of the web attachment mode: a local page of ours showing an HTML table
// of linked thumbnails whose pictures lie on the attachment web server. The page file is kept
// in the user's cache folder (never in the program folder); pictures are fetched over HTTP after
// the page is shown; a click on a thumbnail opens its address with the desktop's opener.
#include <QHash>
#include <functional>
#include <QStringList>
#include <QTextBrowser>

class wndThumbPage : public QTextBrowser {
  Q_OBJECT

 public:
  explicit wndThumbPage(QWidget* parent = nullptr);

  // Shows the page file (and remembers its path); the remote pictures are fetched afterwards.
  void Navigate(const QString& path);
  QString Location() const { return location_; }
  // Fetches the remote pictures the page shows and not yet fetched, then lays the page out
  // again. Navigate starts it from the event loop; tests call it directly.
  void FetchPictures();
  // The remote picture addresses of the page shown.
  QStringList PictureUrls() const;

  // Tests: fetch pictures through this instead of HTTP (an empty result means "not found").
  using Fetcher = std::function<QByteArray(const QString& url)>;
  static void SetFetcherForTests(Fetcher fetcher);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void openLink(const QUrl& url);

  QString location_;
  QHash<QString, QByteArray> pictures_;  // fetched pictures by address
};
