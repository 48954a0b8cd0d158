/*
 * Answers small questions of record windows with one or two queries or from a row already open.
 * The two lookups check the table name, run their queries inside TryRun and turn a raised error
 * into a log entry or a warning box, so their callers see a plain result. The member text has no
 * such trap, and the cursor reset touches no data. Nothing is kept between calls.
 */
#include "lists/mdlServices.h"

#include "lists/ListsDb.h"

#include <QApplication>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace mdlSystem {

namespace {

using lists_detail::OpenOrRaise;

// Raises rather than returns, so it belongs inside a TryRun body, before the name is joined into a
// statement.
void CheckTableName(const QString& name) {
  if (!IsPlainSqlName(name)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("无效的表名: ") + name);
}

}  // namespace

QString GetNextFlowStep(qint32 gridType, qint32 recordID, const QString& flowTable, qint32& step) {
  QString name;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        CheckTableName(flowTable);
        // Descending order with Top 1 yields the flow row with the highest FlowCurNo.
        RecordsetPtr rs = OpenOrRaise(QStringLiteral("Select Top 1 FlowCurNo,AuthResult From ") +
                                      flowTable + QStringLiteral(" Where ObjID=") +
                                      QString::number(recordID) +
                                      QStringLiteral(" Order By FlowCurNo Desc"));
        if (rs->Eof()) {
          step = 1;
        } else {
          step = static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("FlowCurNo"))));
          // A last row with FlowCurNo 3 and "通过" gives step 4; with another result the record
          // stays at step 3.
          if (rs->Value(QStringLiteral("AuthResult")).toString() == QStringLiteral("通过")) ++step;
        }
        RecordsetPtr steps = OpenOrRaise(QStringLiteral("Select * From OA_FLowDetail Where ObjID=") +
                                         QString::number(gridType) + QStringLiteral(" And OrderNo=") +
                                         QString::number(step));
        // No detail row with this OrderNo means the flow has no further step, and name stays
        // empty.
        if (!steps->Eof()) name = steps->Value(QStringLiteral("Name")).toString();
      },
      &err);
  if (!ran)
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("GetNextFlowStep"), flowTable,
                    err.number, err.description);
  return name;
}

QVariant GetGridTypeByID(const QString& tableName, qint32 id) {
  QVariant result;
  CaughtError err;
  if (!TryRun(
          [&] {
            CheckTableName(tableName);
            RecordsetPtr rs = OpenOrRaise(QStringLiteral("Select GridType From ") + tableName +
                                          QStringLiteral(" Where ID=") + QString::number(id));
            result = rs->Eof() ? 0 : static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("GridType"))));
          },
          &err))
    MsgBox(err.description, vbExclamation);
  return result;
}

QString GetMemberInfoText(IMemberBillHeader& order, Recordset& member) {
  if (order.OrderType() != 46 && order.OrderType() != 47) return QString();
  // Set before the text is built, because the text reads the grade back from the header.
  order.SetMemGrade(vb::CStr(member.Value(QStringLiteral("MemGrade"))));
  return QStringLiteral("客户：") + order.Customer() + QStringLiteral(" 等级:") + order.MemGrade() +
         QStringLiteral(" 可用金额:") + vb::CStr(member.Value(QStringLiteral("TotalJE"))) +
         QStringLiteral(" 可用积分:") + vb::CStr(member.Value(QStringLiteral("TotalJF")));
}

// Override cursors form a stack and each restore removes one, so the loop runs until the stack is
// empty.
void ProcSendMsg(FlexGrid*, Recordset*) {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace mdlSystem
