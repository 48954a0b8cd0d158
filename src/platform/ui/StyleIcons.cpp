#include "platform/ui/StyleIcons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// A standard icon depends on the style, the icon theme and the layout direction (the arrows
// point the other way right to left); nothing else of the widget or option changes it.
class IconMemoStyle : public QProxyStyle {
 public:
  explicit IconMemoStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override {
    const Qt::LayoutDirection dir = option   ? option->direction
                                    : widget ? widget->layoutDirection()
                                             : QGuiApplication::layoutDirection();
    const QString theme = QIcon::themeName();
    if (theme != theme_) {
      icons_.clear();
      theme_ = theme;
    }
    const quint64 key = (quint64(quint32(sp)) << 1) | (dir == Qt::RightToLeft ? 1u : 0u);
    const auto found = icons_.constFind(key);
    if (found != icons_.constEnd()) return found.value();
    return icons_.insert(key, QProxyStyle::standardIcon(sp, option, widget)).value();
  }

 private:
  mutable QHash<quint64, QIcon> icons_;
  mutable QString theme_;
};

QPointer<IconMemoStyle>& Installed() {
  static QPointer<IconMemoStyle> style;
  return style;
}

bool InUse(const IconMemoStyle* memo) {
  if (!memo) return false;
  const QStyle* app = QApplication::style();
  // Under an application style sheet the sheet's style holds the style it draws with.
  return app == memo || (app && memo->parent() == app);
}

}  // namespace

namespace styleicons {

QStyle* CreateStyle(const QString& name) {
  QStyle* base = QStyleFactory::create(name);
  if (!base) return nullptr;
  auto* memo = new IconMemoStyle(base);
  Installed() = memo;
  return memo;
}

bool RememberIcons() {
  if (!qApp) return false;
  if (InUse(Installed())) return true;
  QStyle* app = QApplication::style();
  if (!app || app->inherits("QStyleSheetStyle")) return false;
  // The wrapper takes the style in use over, so that nothing about the look changes.
  auto* memo = new IconMemoStyle(app);
  Installed() = memo;
  QApplication::setStyle(memo);
  return true;
}

QString StyleName(const QStyle* style) {
  if (!style) style = QApplication::style();
  if (!style) return {};
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style); proxy && proxy->baseStyle())
    return proxy->baseStyle()->name();
  return style->name();
}

}  // namespace styleicons
