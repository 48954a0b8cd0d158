// The thumbnail page of the web attachment mode.
#include "attach/wndThumbPage.h"

#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "platform/os/HttpGet.h"
#include "platform/os/Shell.h"

namespace {

// One fetcher is shared by every page in the process; while it is empty, FetchPictures goes over
// HTTP.
wndThumbPage::Fetcher& thumbFetcher() {
  static wndThumbPage::Fetcher f;
  return f;
}

constexpr int kThumbFetchMs = 8000;
constexpr qsizetype kThumbMaxBytes = 16 * 1024 * 1024;

// Local and relative addresses give false, so they are neither fetched nor looked up in pictures_.
bool thumbIsRemote(const QString& url) {
  return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

wndThumbPage::wndThumbPage(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("WebBrowser1"));
  // The browser must not follow a clicked link itself, or the thumbnail page would be replaced;
  // anchorClicked is still emitted and leads to openLink.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &wndThumbPage::openLink);
}

void wndThumbPage::SetFetcherForTests(Fetcher fetcher) { thumbFetcher() = std::move(fetcher); }

void wndThumbPage::Navigate(const QString& path) {
  location_ = path;
  setSource(QUrl::fromLocalFile(path));
  // setSource does not read the file again when the path is already the current source, so a
  // rewritten page file shows only after this reload.
  reload();
  // With this as the timer's context, the pending fetch is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this] { FetchPictures(); });
}

QStringList wndThumbPage::PictureUrls() const {
  QStringList urls;
  static const QRegularExpression img(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]*)\""),
                                      QRegularExpression::CaseInsensitiveOption);
  auto it = img.globalMatch(toHtml());
  while (it.hasNext()) {
    const QString url = it.next().captured(1);
    if (thumbIsRemote(url) && !urls.contains(url)) urls << url;
  }
  return urls;
}

void wndThumbPage::FetchPictures() {
  bool fetched = false;
  for (const QString& url : PictureUrls()) {
    if (pictures_.contains(url)) continue;
    QByteArray bytes;
    if (thumbFetcher()) {
      bytes = thumbFetcher()(url);
    } else {
      const httpget::Result r = httpget::Get(url, kThumbFetchMs, kThumbMaxBytes);
      if (r.ok) bytes = r.body;
    }
    // A picture that cannot be fetched is not asked for again while the page lives.
    pictures_.insert(url, bytes);
    fetched = fetched || !bytes.isEmpty();
  }
  // The reload makes the document ask loadResource for its images again, now with bytes in
  // pictures_; it is skipped when every new fetch came back empty.
  if (fetched) {
    const int pos = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    reload();
    if (verticalScrollBar()) verticalScrollBar()->setValue(pos);
  }
}

// Remote images are answered from pictures_ alone, so layout never waits on the network; an
// address not yet fetched, or bytes that do not decode, yield an empty QVariant.
QVariant wndThumbPage::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::ImageResource && thumbIsRemote(name.toString())) {
    const QByteArray bytes = pictures_.value(name.toString());
    QImage img;
    if (!bytes.isEmpty() && img.loadFromData(bytes)) return img;
    return QVariant();
  }
  return QTextBrowser::loadResource(type, name);
}

void wndThumbPage::openLink(const QUrl& url) {
  // The page links to files on the web server: they open in the desktop's browser.
  Shell::ShellOpen(url.toString());
}
