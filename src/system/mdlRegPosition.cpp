// Window positions: rows of RegPostion in the database attached by SetPostionDB, or registry
// keys below gPostionKey before a database is attached.
#include <QWidget>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/os/Registry.h"
#include "platform/ui/ScreenFit.h"
#include "system/mdlFont.h"
#include "system/mdlLanguage.h"
#include "system/mdlReg.h"

namespace mdlReg {

namespace regpos_detail {

// Records narrower or lower than this are taken for damaged and replaced by kFallbackSize.
constexpr qint32 kMinMeasure = 500;
constexpr qint32 kFallbackSize = 3000;

struct FormPlace {
  qint32 state = 0;  // 0 normal, 1 minimised, 2 maximised
  qint32 left = 0, top = 0, width = 0, height = 0;
};

qint32 toTwips(int pixels) { return twips::FromPixels(pixels); }
int toPixels(qint32 t) { return twips::ToPixels(t); }

qint32 formState(const QWidget* frm) {
  const Qt::WindowStates s = frm->windowState();
  if (s & Qt::WindowMinimized) return 1;
  if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
  return 0;
}

// The window's state, and its place and size in the normal state: the frame position (what
// move() sets) and the client size (what resize() sets), so that a restore gives back exactly
// what was saved. A minimised or maximised window reports the place it returns to.
FormPlace currentPlace(const QWidget* frm) {
  FormPlace p;
  p.state = formState(frm);
  QPoint pos = frm->pos();
  QSize size = frm->size();
  if (p.state != 0 && frm->isWindow() && frm->normalGeometry().isValid()) {
    const QRect normal = frm->normalGeometry();
    pos = normal.topLeft() - (frm->geometry().topLeft() - frm->pos());
    size = normal.size();
  }
  p.left = toTwips(pos.x());
  p.top = toTwips(pos.y());
  p.width = toTwips(size.width());
  p.height = toTwips(size.height());
  return p;
}

// The caller's numbers where they are not 0, the window's own values elsewhere.
FormPlace startPlace(const QWidget* frm, qint32 lLeft, qint32 lTop, qint32 lWidth,
                     qint32 lHeight, qint32 lState) {
  FormPlace p = currentPlace(frm);
  if (lState != 0) p.state = lState;
  if (lLeft != 0) p.left = lLeft;
  if (lTop != 0) p.top = lTop;
  if (lWidth != 0) p.width = lWidth;
  if (lHeight != 0) p.height = lHeight;
  return p;
}

void applyPlace(QWidget* frm, const FormPlace& p, bool bKeepPlace) {
  const Qt::WindowStates others =
      frm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  // Place and size are those of the normal state; the state comes after them.
  if (frm->windowState() != others) frm->setWindowState(others);
  if (!bKeepPlace) frm->move(toPixels(p.left), toPixels(p.top));
  frm->resize(toPixels(p.width), toPixels(p.height));
  // A place saved on a larger screen (or a window that grew there) is brought inside this one.
  FitIntoScreen(frm);
  // A window never reopens minimised.
  const qint32 state = p.state == 1 ? 0 : p.state;
  frm->setWindowState(state == 2 ? (others | Qt::WindowMaximized) : others);
}

// The caption-language pass (and, on the database route, the font-size pass) of a window that
// has just been placed, in that order.
void runFormPassesAfterRestore(QWidget* frm, const QString& key, bool fontPass) {
  ApplyFormLanguage(frm, key, frm->windowTitle());
  if (fontPass) LoadCtrlFont(frm);
}

qint32 measureOf(const RecordsetPtr& rs, const QString& column) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(rs->Value(column)), &ok);
  return ok ? n : 0;
}

QString positionSql(const QString& key) {
  return QStringLiteral("Select * From RegPostion Where Name =") + SqlStr(key);
}

QString positionRegKey(const QString& key) {
  return gPostionKey.endsWith(u'\\') ? gPostionKey + key : gPostionKey + u'\\' + key;
}

void placeFromRegistry(QWidget* frm, const QString& key, bool bKeepPlace, FormPlace p) {
  const QString regKey = positionRegKey(key);
  if (Registry::KeyExists(regKey)) {
    p.state = QueryRegLong(regKey, QStringLiteral("State"), p.state);
    p.left = QueryRegLong(regKey, QStringLiteral("Left"), p.left);
    p.top = QueryRegLong(regKey, QStringLiteral("Top"), p.top);
    p.width = QueryRegLong(regKey, QStringLiteral("Width"), p.width);
    p.height = QueryRegLong(regKey, QStringLiteral("Height"), p.height);
  }
  applyPlace(frm, p, bKeepPlace);
}

// The record of the window in the database (the first opening records its design place).
void placeFromDB(QWidget* frm, const QString& key, bool bKeepPlace, FormPlace p) {
  // A database that cannot be read leaves the start values; the window still opens.
  ResumeNext([&] {
    if (!gPostionDB) return;
    RecordsetPtr rs = gPostionDB->OpenRs(positionSql(key), 2, 3, 3, 300);
    if (!rs) return;
    if (rs->RecordCount() > 0) {
      rs->MoveFirst();
      p.state = measureOf(rs, QStringLiteral("State"));
      p.left = measureOf(rs, QStringLiteral("Left"));
      p.top = measureOf(rs, QStringLiteral("Top"));
      p.width = measureOf(rs, QStringLiteral("Width"));
      p.height = measureOf(rs, QStringLiteral("Height"));
    } else {
      // The first opening records the window's design place.
      rs->AddNew();
      rs->SetValue(QStringLiteral("Name"), key);
      rs->SetValue(QStringLiteral("State"), p.state);
      rs->SetValue(QStringLiteral("Left"), p.left);
      rs->SetValue(QStringLiteral("Top"), p.top);
      rs->SetValue(QStringLiteral("Width"), p.width);
      rs->SetValue(QStringLiteral("Height"), p.height);
      if (!rs->Update()) rs->CancelUpdate();
    }
    rs->Close();
  });

  if (p.width < kMinMeasure) p.width = kFallbackSize;
  if (p.height < kMinMeasure) p.height = kFallbackSize;
  applyPlace(frm, p, bKeepPlace);
}

// The record of the window on the route in use.
void placeForm(QWidget* frm, const QString& key, bool bKeepPlace, const FormPlace& start) {
  if (gUsePostionDB == 1)
    placeFromDB(frm, key, bKeepPlace, start);
  else
    placeFromRegistry(frm, key, bKeepPlace, start);
}

bool saveToRegistry(QWidget* frm, const QString& key) {
  const FormPlace p = currentPlace(frm);
  const QString regKey = positionRegKey(key);
  bool ok = Registry::SetDword(regKey, QStringLiteral("State"), p.state);
  if (p.state == 0) {
    ok = Registry::SetDword(regKey, QStringLiteral("Left"), p.left) && ok;
    ok = Registry::SetDword(regKey, QStringLiteral("Top"), p.top) && ok;
    ok = Registry::SetDword(regKey, QStringLiteral("Width"), p.width) && ok;
    ok = Registry::SetDword(regKey, QStringLiteral("Height"), p.height) && ok;
  }
  return ok;
}

}  // namespace regpos_detail


QString FormName(const QWidget* frm) {
  if (!frm) return QString();
  const QString name = frm->objectName();
  if (!name.isEmpty()) return name;
  QString cls = QString::fromLatin1(frm->metaObject()->className());
  const qsizetype colons = cls.lastIndexOf(QLatin1String("::"));
  return colons >= 0 ? cls.mid(colons + 2) : cls;
}

void RestoreFormPosition(QWidget* frm, bool bKeepPlace, qint32 lLeft, qint32 lTop, qint32 lWidth,
                         qint32 lHeight, qint32 lState) {
  RestoreFormPositionEx(frm, QString(), bKeepPlace, lLeft, lTop, lWidth, lHeight, lState);
}

void RestoreFormPositionEx(QWidget* frm, const QString& strSuffix, bool bKeepPlace, qint32 lLeft,
                           qint32 lTop, qint32 lWidth, qint32 lHeight, qint32 lState) {
  if (!frm) return;
  const QString key = FormName(frm) + strSuffix;
  regpos_detail::placeForm(frm, key, bKeepPlace,
                           regpos_detail::startPlace(frm, lLeft, lTop, lWidth, lHeight, lState));
  regpos_detail::runFormPassesAfterRestore(frm, key, gUsePostionDB == 1);
}

void LoadPostionFromDB(QWidget* frm, const QString& strSuffix, bool bKeepPlace, qint32 lLeft,
                       qint32 lTop, qint32 lWidth, qint32 lHeight, qint32 lState) {
  if (!frm) return;
  const QString key = FormName(frm) + strSuffix;
  regpos_detail::placeFromDB(frm, key, bKeepPlace,
                             regpos_detail::startPlace(frm, lLeft, lTop, lWidth, lHeight, lState));
  regpos_detail::runFormPassesAfterRestore(frm, key, true);
}

void PlaceFormEx(QWidget* frm, const QString& strSuffix, bool bKeepPlace) {
  if (!frm) return;
  regpos_detail::placeForm(frm, FormName(frm) + strSuffix, bKeepPlace, regpos_detail::startPlace(frm, 0, 0, 0, 0, 0));
}

void RunFormPassesEx(QWidget* frm, const QString& strSuffix) {
  if (!frm) return;
  regpos_detail::runFormPassesAfterRestore(frm, FormName(frm) + strSuffix, gUsePostionDB == 1);
}

bool SaveFormPosition(QWidget* frm) { return SaveFormPositionEx(frm, QString()); }

bool SaveFormPositionEx(QWidget* frm, const QString& strSuffix) {
  if (!frm) return false;
  if (gUsePostionDB == 1) return SavePostionToDB(frm, strSuffix);
  return regpos_detail::saveToRegistry(frm, FormName(frm) + strSuffix);
}

bool SavePostionToDB(QWidget* frm, const QString& strSuffix) {
  if (!frm) return false;
  const regpos_detail::FormPlace p = regpos_detail::currentPlace(frm);
  const QString key = FormName(frm) + strSuffix;
  bool stored = false;
  ResumeNext([&] {
    if (!gPostionDB) return;
    RecordsetPtr rs = gPostionDB->OpenRs(regpos_detail::positionSql(key), 2, 3, 3, 300);
    if (!rs) return;
    const bool isNew = rs->RecordCount() == 0;
    if (isNew) rs->AddNew();
    else rs->MoveFirst();
    rs->SetValue(QStringLiteral("Name"), key);
    rs->SetValue(QStringLiteral("State"), p.state);
    // A minimised or maximised window keeps the normal place of its record; a new record gets
    // the place the window returns to, so it never reopens at 0,0 with the fallback size.
    if (p.state == 0 || isNew) {
      rs->SetValue(QStringLiteral("Left"), p.left);
      rs->SetValue(QStringLiteral("Top"), p.top);
      rs->SetValue(QStringLiteral("Width"), p.width);
      rs->SetValue(QStringLiteral("Height"), p.height);
    }
    stored = rs->Update();
    if (!stored) rs->CancelUpdate();
    rs->Close();
  });
  return stored;
}

}  // namespace mdlReg
