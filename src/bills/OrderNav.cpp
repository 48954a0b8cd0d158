// Moving the bill model to the first, previous, next or last bill of its kind (in the order of
// the header rows' ID), within the bills the user may see.
#include "bills/OrderModel.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

// The warehouse list of the user's rights ('a','b' ...) read back into names and quoted again,
// so that only literals reach the statement; false when the text is no such list.
bool RequotedLiteralList(const QString& list, QString* out) {
  QStringList names;
  int i = 0;
  const int n = int(list.size());
  auto skipBlanks = [&] {
    while (i < n && list[i].isSpace()) ++i;
  };
  skipBlanks();
  while (i < n) {
    if (list[i] != QLatin1Char('\'')) return false;
    QString name;
    ++i;
    for (;;) {
      if (i >= n) return false;
      if (list[i] == QLatin1Char('\'')) {
        if (i + 1 < n && list[i + 1] == QLatin1Char('\'')) {
          name += QLatin1Char('\'');
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      name += list[i++];
    }
    names << SqlStr(name);
    skipBlanks();
    if (i < n) {
      if (list[i] != QLatin1Char(',')) return false;
      ++i;
      skipBlanks();
      if (i >= n) return false;
    }
  }
  if (names.isEmpty()) return false;
  *out = names.join(QLatin1Char(','));
  return true;
}

// A stored bill of the model's kind read by its code, with the window's reading of its own rows
// taken first; *stored says whether it was found. A failed read raises.
clsOrderPtr navReadBill(OrderModel& m, const QString& code, Stored* stored) {
  auto found = std::make_shared<clsOrder>();
  found->Code = code;
  found->SetOrderType(m.mlngOrderType);
  found->InOutType = m.mlngOutType;
  m.ReadBillRows(found->Code);
  RecordsetPtr header;
  *stored = GetOrderInfo(*found, m.mlngOrderType, header);
  if (*stored == Stored::Failed) RaiseError(3709, QStringLiteral("The bill could not be read: ") + found->Code);
  return found;
}

}  // namespace

void OrderModel::FindOrder(qint32 lType) {
  ErrorTrap(
      QStringLiteral("dlgOrder"), QStringLiteral("FindOrder"),
      [&] {
        if (mcOrder && mcOrder->CheckFlag == 0 && mbChanged) {
          if (MsgBox(QStringLiteral("单据已经改变，是否保存新单据?"), vbYesNo | vbQuestion) == vbYes) {
            // A refused save keeps the bill and its edits on the screen.
            if (!ProcSaveOrder(false)) return;
          }
        }
        if (!IsPlainSqlName(mstrTable)) RaiseError(3709, QStringLiteral("Not a table name: ") + mstrTable);

        QString r;
        if (gParm.OnlySeeMe == 1 && mdlRights::IsNotValidOper(RightsItem(), 5))
          r = QStringLiteral(" And BillMan=") + SqlStr(gSys.UserName);
        const QString& cks = mdlSystem::gUserCKList();
        if (!cks.isEmpty() && mstrTable == QStringLiteral("JXC_IOCK")) {
          QString list;
          if (!RequotedLiteralList(cks, &list)) RaiseError(5, QStringLiteral("The warehouse list is not a list of names"));
          // The warehouse limit takes the place of the own-bill limit on stock bills.
          r = QStringLiteral(" And (InCK In( ") + list + QStringLiteral(") Or OutCK In (") + list + QStringLiteral("))");
        }

        const QString t = mstrTable;
        const QString n = QString::number(mlngOrderType);
        const qint32 k = mcOrder ? mcOrder->ID : 0;
        const QString last = QStringLiteral("Select * From ") + t + QStringLiteral(" where OrderType =") + n +
                             QStringLiteral(" And id = (select max(id) from ") + t + QStringLiteral(" where OrderType =") +
                             n + r + QStringLiteral(")");
        QString sql;
        switch (lType) {
          case 0:
            sql = QStringLiteral("Select * From ") + t + QStringLiteral(" where OrderType =") + n +
                  QStringLiteral("  And id = (select min(id) from ") + t + QStringLiteral(" Where OrderType =") + n + r +
                  QStringLiteral(")");
            break;
          case 1:
            sql = !mcOrder || k == 0 ? last
                                     : QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" where OrderType =") +
                                           n + QStringLiteral(" And id < ") + QString::number(k) + r +
                                           QStringLiteral("  Order By ID Desc");
            break;
          case 2:
            if (!mcOrder) {
              sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" where OrderType =") + n + r +
                    QStringLiteral(" And id > 0 Order By ID  ");
            } else {
              if (k == 0) return;
              sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" where OrderType =") + n +
                    QStringLiteral(" And id > ") + QString::number(k) + r + QStringLiteral(" Order By ID ");
            }
            break;
          case 3:
            sql = last;
            break;
          default:
            return;
        }
        RecordsetPtr rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(3709, gSys.DB->LastError());
        if (rs->Eof()) {
          Tell(lType == 1   ? QStringLiteral("已经是最前项了")
               : lType == 2 ? QStringLiteral("已经是最后项了")
                            : QStringLiteral("数据库中不存在记录！"));
          return;
        }
        Stored stored = Stored::No;
        mcOrder = navReadBill(*this, vb::CStr(rs->Value(QStringLiteral("Code"))), &stored);
        mlngOperType = 3;
        LoadUIFromOrder(mcOrder);
        mbChanged = false;
      },
      QStringLiteral("cOrder"));
}

void OrderModel::ReopenBill() {
  ErrorTrap(
      QStringLiteral("dlgOrder"), QStringLiteral("ReopenBill"),
      [&] {
        if (!mcOrder || mcOrder->Code.isEmpty()) return;
        Stored stored = Stored::No;
        const clsOrderPtr found = navReadBill(*this, mcOrder->Code, &stored);
        if (stored != Stored::Yes) {
          Tell(QStringLiteral("单据[%1]不存在，可能已被删除！").arg(mcOrder->Code.left(100)));
          return;
        }
        // The caller's object stays the window's bill: it takes the bill as stored.
        *mcOrder = *found;
        mcOrderOld = std::make_shared<clsOrder>(*mcOrder);
        mlngOperType = 3;
        mRemovedLines.clear();
        LoadUIFromOrder(mcOrder);
        mbChanged = false;
      },
      QStringLiteral("cOrder"));
}

}  // namespace mdlJxc
