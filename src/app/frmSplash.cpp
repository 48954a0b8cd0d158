#include "app/frmSplash.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace {

constexpr int kSplashWinWidth = 480;
constexpr int kSplashWinHeight = 300;

// The splash picture: drawn here, so the program needs no picture file for it. The blue runs
// from top to bottom, one plain colour a line: a gradient fill would work the colour out for
// every point of the picture while the program starts.
QPixmap splashPicture() {
  QPixmap pix(kSplashWinWidth, kSplashWinHeight);
  QPainter p(&pix);
  const QColor top(0x1f, 0x4e, 0x8c), bottom(0x5b, 0x9b, 0xd5);
  for (int y = 0; y < kSplashWinHeight; ++y) {
    const double t = double(y) / (kSplashWinHeight - 1);
    auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    p.fillRect(0, y, kSplashWinWidth, 1,
               QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue())));
  }
  p.setPen(QColor(255, 255, 255, 60));
  for (int i = 0; i < 6; ++i) p.drawLine(0, 220 + i * 8, kSplashWinWidth, 160 + i * 8);
  return pix;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(kSplashWinWidth, kSplashWinHeight);

  imgSplash = new QLabel(this);
  imgSplash->setObjectName(QStringLiteral("imgSplash"));
  imgSplash->setGeometry(0, 0, kSplashWinWidth, kSplashWinHeight);
  imgSplash->setPixmap(splashPicture());

  lblTilte = new QLabel(QStringLiteral("澄 铭 软 件"), this);
  lblTilte->setObjectName(QStringLiteral("lblTilte"));
  // In the face the login uses: a bold title would read a second font file of the CJK font
  // (some 20 MB) before the first window shows.
  QFont titleFont = lblTilte->font();
  titleFont.setPointSize(kDesignTitleSize);
  lblTilte->setFont(titleFont);
  lblTilte->setStyleSheet(QStringLiteral("color: white;"));
  lblTilte->move(40, 70);
  lblTilte->adjustSize();

  lblVersion = new QLabel(QStringLiteral("版本：1.0.0"), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblVersion->setStyleSheet(QStringLiteral("color: white;"));
  lblVersion->setGeometry(40, 190, 300, 20);

  lblStatus = new QLabel(QStringLiteral("系统正在初始化，请稍候..."), this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setStyleSheet(QStringLiteral("color: white;"));
  lblStatus->setGeometry(40, 250, 400, 20);

  const QString logCaptions[2] = {QStringLiteral("退出"), QStringLiteral("登录")};
  for (int i = 0; i < 2; ++i) {
    lblLog[i] = new QLabel(logCaptions[i], this);
    lblLog[i]->setObjectName(QStringLiteral("lblLog"));
    lblLog[i]->setProperty("index", i);
    lblLog[i]->setGeometry(360 + i * 50, 270, 40, 20);
    imgLogin[i] = new QLabel(this);
    imgLogin[i]->setObjectName(QStringLiteral("imgLogin"));
    imgLogin[i]->setProperty("index", i);
    imgLogin[i]->setGeometry(340 + i * 50, 270, 16, 16);
  }
  picSplash = new QLabel(this);
  picSplash->setObjectName(QStringLiteral("picSplash"));
  picSplash->setGeometry(0, 0, kSplashWinWidth, kSplashWinHeight);

  Form_Load();
}

frmSplash::TitleFit frmSplash::FitTitle(const QString& appTitle, const QString& brandCorp,
                                        const QString& softCaption,
                                        const std::function<int(const QString&)>& widthTwips) {
  TitleFit fit;
  fit.text = appTitle;
  const int width = widthTwips(appTitle);
  if (width > 2000) fit.fontSize = 20;
  if (width > 2500) {
    fit.fontSize = 16;
    // Two lines: the brand, then the module title indented so that both end near each other.
    // A module title wider than the brand leaves the one-line title as it is.
    const double gap = double(widthTwips(brandCorp) - widthTwips(softCaption)) / 360.0;
    const qint32 blanks = vb::CLng(gap);
    if (blanks >= 0) fit.text = brandCorp + QLatin1Char('\n') + vb::Space(blanks) + softCaption;
  }
  return fit;
}

void frmSplash::Form_Load() {
  // Every step is on its own: a failing one leaves the labels as they were.
  ResumeNext([&] { QApplication::processEvents(); });
  ResumeNext([&] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  });
  ResumeNext([&] {
    QApplication::processEvents();
    imgSplash->update();
  });
  const QString title = AppTitle();
  ResumeNext([&] { lblTilte->setText(title); });
  ResumeNext([&] {
    const QFontMetrics fm(font());
    const TitleFit fit = FitTitle(title, gBrandCorp, gSoft.Caption, [&](const QString& text) {
      return twips::FromPixels(fm.horizontalAdvance(text));
    });
    if (fit.fontSize > 0) {
      QFont f = lblTilte->font();
      f.setPointSize(fit.fontSize);
      lblTilte->setFont(f);
    }
    lblTilte->setText(fit.text);
    lblTilte->adjustSize();
  });
  ResumeNext([&] { lblTilte->update(); });
  ResumeNext([&] { lblVersion->setText(QStringLiteral("版本：") + mdlFile::AppVersionText()); });
  picSplash->hide();
  for (int i = 0; i < 2; ++i) {
    lblLog[i]->hide();
    imgLogin[i]->hide();
  }
}
