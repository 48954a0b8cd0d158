/*
 * Holds three independent helpers for list and record windows. The largest walks the data rows of
 * a grid, derives initials from each name, writes them to the database one Update per row and
 * counts the rows that did not get through. The others compute a month's length and rearrange two
 * toolbars for a single grid type. They share no state and can be called in any order.
 */
#include "lists/mdlPinyin.h"

#include <QAction>
#include <QDate>
#include <QToolBar>
#include <QString>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"

namespace mdlSystem {

int BuildPinyinCodes(FlexGrid* grdList, const QString& strTable, DataLink* db) {
  if (!grdList) return 0;
  const int last = grdList->Rows() - 1;
  if (last <= 0) return 0;
  if (!db) db = gSys.DB.get();
  // The name is joined unquoted into the Update, so it is checked once here. A name that is not
  // plain makes each row count as failed instead of raising.
  const bool tableOk = IsPlainSqlName(strTable);
  const int colId = grdList->ColIndex(QStringLiteral("ID"));
  const int colName = grdList->ColIndex(QStringLiteral("Name"));
  const int colSName = grdList->ColIndex(QStringLiteral("SName"));
  int failed = 0;
  {
    // The inner block destroys the progress display before the result message opens.
    ProgressScope progress(QStringLiteral("开始转换，请耐心等待！"), last);
    for (int r = grdList->FixedRows(); r <= last; ++r) {
      bool stored = false;
      QString initials;
      // An error in one row is swallowed here. stored then stays false, the row is counted as
      // failed and the loop goes on.
      ResumeNext([&] {
        bool ok = false;
        const qint32 id = vb::CLng(grdList->TextMatrix(r, colId), &ok);
        initials = mdlString::GetPinyinInitials(grdList->TextMatrix(r, colName));
        if (ok && tableOk && db)
          stored = db->Execute(QStringLiteral("Update ") + strTable + QStringLiteral(" Set SName=") +
                               SqlStr(initials) + QStringLiteral(" Where ID=") + QString::number(id));
      });
      if (!stored) ++failed;
      if (colSName > 0) ResumeNext([&] { grdList->SetTextMatrix(r, colSName, initials); });
      progress.SetPos(r);
    }
  }
  if (failed == 0)
    MsgBox(QStringLiteral("拼音码生成成功！"), vbInformation);
  else
    MsgBox(QStringLiteral("拼音码生成未全部成功：%1 行未能保存！").arg(failed), vbExclamation);
  return failed;
}

int DaysInMonth(int lngYear, int lngMonth) {
  switch (lngMonth) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return QDate::isLeapYear(lngYear) ? 29 : 28;
    default: return 0;
  }
}

namespace {

constexpr qint32 kAssetGridType = 5076;

QAction* ToolButton(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->objectName() == key || a->property("Key").toString() == key) return a;
  return nullptr;
}

}  // namespace

// removeAction only detaches an action from the bar. deleteLater puts its destruction off to the
// event loop, so an action whose signal is still being handled is not destroyed under it.
QAction* InitModuleToolButtons(qint32 lngGridType, QToolBar* tbrFirst, QToolBar* tbrSecond) {
  if (lngGridType != kAssetGridType) return nullptr;
  QAction* added = nullptr;
  if (tbrFirst) {
    const QList<QAction*> actions = tbrFirst->actions();
    if (!actions.isEmpty()) {
      QAction* first = actions.first();
      tbrFirst->removeAction(first);
      first->deleteLater();
    }
    // Read again after the removal, so the new button lands in front of what is left. With nothing
    // left, insertAction gets a null position and appends.
    const QList<QAction*> rest = tbrFirst->actions();
    added = new QAction(QStringLiteral("资产计提"), tbrFirst);
    added->setObjectName(QStringLiteral("ZCJT"));
    added->setProperty("Key", QStringLiteral("ZCJT"));
    tbrFirst->insertAction(rest.isEmpty() ? nullptr : rest.first(), added);
  }
  if (tbrSecond) {
    for (const char* key : {"Add", "AddLike", "DelNull"}) {
      if (QAction* a = ToolButton(tbrSecond, QLatin1String(key))) {
        tbrSecond->removeAction(a);
        a->deleteLater();
      }
    }
  }
  return added;
}

}  // namespace mdlSystem
