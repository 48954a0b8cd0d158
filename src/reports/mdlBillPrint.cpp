// The bill-kind tables, the parameters of a bill and the template lists of the bill windows.
#include "reports/mdlBillPrint.h"

#include <QComboBox>
#include <utility>

#include "common/Vb.h"
#include "lists/mdlComboFill.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "system/ReportLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace mdlRpt {

namespace {

struct BpTables {
  const char* header;
  const char* lines;
};

// Kinds are told apart by range, and 20 and 60 themselves belong to none: 56 gives the JXC_IOCK
// pair, 61 falls to the default JXC_SFB pair, 20 and 60 give two empty names. Kind 4701 has a
// header table but an empty line table, so the two names must be tested separately.
BpTables BpTablesOf(qint32 orderType) {
  if (orderType < 20) return {"JXC_Order", "JXC_OrderCJB"};
  if (orderType > 20 && orderType < 60) return {"JXC_IOCK", "JXC_IOCKCJB"};
  if (orderType > 60) {
    switch (orderType) {
      case 101: return {"JXC_SQD", "JXC_SQDetail"};
      case 4701: return {"SC_JHD", ""};
      case 4702: return {"SC_JGD", "SC_JGDetail"};
      case 4703: return {"SC_FYD", "SC_FYDetail"};
      case 4704: return {"SC_YSD", "SC_YSDetail"};
      case 5101: return {"CW_Cert", "CW_CertDetail"};
      default: return {"JXC_SFB", "JXC_SFDetail"};
    }
  }
  return {"", ""};
}

// The static is created on first use, so a builder can be installed whatever the start order of
// the program's files; until then it is empty and tests false.
BillParmBuilder& BpBuilder() {
  static BillParmBuilder builder;
  return builder;
}

}  // namespace

QString GetOrderTable(qint32 orderType) { return QString::fromLatin1(BpTablesOf(orderType).header); }

QString GetOrderDetailTable(qint32 orderType) { return QString::fromLatin1(BpTablesOf(orderType).lines); }

void SetBillParmBuilder(BillParmBuilder builder) { BpBuilder() = std::move(builder); }

QVariantMap BuildBillParms(const BillRef& bill, const QString& lineTable) {
  // An installed builder replaces the company variables, it does not add to them.
  if (BpBuilder()) return BpBuilder()(bill, lineTable);
  QVariantMap parms;
  mdlReport::AddCompanyParms(parms);
  return parms;
}

void LoadDefaultReportFiles(qint32 orderType, const QString& currentName, QComboBox* cmb) {
  if (!cmb) return;
  const QString sql = QStringLiteral("Select * From OrderDftRpt Where ObjID=") + QString::number(orderType) +
                      QStringLiteral(" Order By OrderNo");
  // The kind is part of the key, so each kind has its own remembered entry.
  const QString key = mdlReg::FormName(cmb->window()) + cmb->objectName() + QString::number(orderType);
  mdlControl::LoadComboListBySql(cmb, gDbSys.get(), sql, QStringLiteral("FileName"), key, true);
  // Searched after the load, so that a name found here wins over the remembered entry; -1 leaves
  // the selection alone.
  const int at = cmb->findText(currentName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) cmb->setCurrentIndex(at);
  if (cmb->count() == 0) {
    cmb->addItem(currentName);
    cmb->setCurrentIndex(0);
  }
}

}  // namespace mdlRpt
