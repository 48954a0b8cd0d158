#include "approval/mdlAuthBatch.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>

#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthFlowData.h"
#include "approval/mdlAuthStep.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

using authflow::kAuthSource;

// The positions of the columns the batch reads, once per batch.
struct BatchCols {
  explicit BatchCols(const FlexGrid& g)
      : caption(g.ColIndex(QStringLiteral("OrderCaption"))),
        dbid(g.ColIndex(QStringLiteral("DBID"))),
        objID(g.ColIndex(QStringLiteral("ObjID"))),
        id(g.ColIndex(QStringLiteral("ID"))),
        billMan(g.ColIndex(QStringLiteral("BillMan"))),
        flow(g.ColIndex(QStringLiteral("FLowID"))),
        submit(g.ColIndex(QStringLiteral("@AuthSubmit"))),
        pass(g.ColIndex(QStringLiteral("@AuthPass"))),
        reject(g.ColIndex(QStringLiteral("@AuthNoPass"))),
        note(g.ColIndex(QStringLiteral("@AuthNote"))),
        lock(g.ColIndex(QStringLiteral("@IsLock"))) {}
  int caption, dbid, objID, id, billMan, flow, submit, pass, reject, note, lock;
};

// A cell's text; "" for a column the grid does not have.
QString BatchCell(const FlexGrid& g, int row, int col) { return col >= 0 ? g.TextMatrix(row, col) : QString(); }

qint32 BatchNumber(const FlexGrid& g, int row, int col) {
  return static_cast<qint32>(vb::Val(BatchCell(g, row, col)));
}

// A check cell: ticked when its text reads as True; an empty cell is clear.
bool BatchTicked(const FlexGrid& g, int row, int col) {
  if (col <= 0) return false;
  const QString text = g.TextMatrix(row, col).trimmed();
  if (text.isEmpty()) return false;
  bool ok = false;
  const bool ticked = vb::CBool(QVariant(text), &ok);
  return ok && ticked;
}

// How the user names a row in the summary: its code, else its name, else its ID.
QString BatchRowLabel(const FlexGrid& g, int row, qint32 record) {
  for (const char* key : {"BillCode", "Code", "Title", "Name"}) {
    const QString text = BatchCell(g, row, g.ColIndex(QLatin1String(key))).trimmed();
    if (!text.isEmpty()) return text;
  }
  return QStringLiteral("ID=") + QString::number(record);
}

// The flow the user submits the batch into (the flows he may start for the document type).
// False when he cancels or chooses none.
bool BatchAskFlow(qint32 dbid, qint32* flow) {
  dlgInput* dlg = dlgInput::Default();
  dlg->SetGridType(dbid);
  dlg->Init(21);
  ShowModal(dlg);
  if (dlg->mRet != 1) return false;
  const int index = dlg->cmbEdit->currentIndex();
  const qint32 chosen = index >= 0 ? dlg->cmbEdit->itemData(index).toInt() : 0;
  dlg->Unload();
  if (index < 0) {
    MsgBox(QStringLiteral("还未选定审核流程!"), vbExclamation);
    return false;
  }
  *flow = chosen;
  return true;
}

// The table that holds the records of a document type; the window's own table when the
// document type has no definition. A list of several document types (the approval list)
// must write each step into the record's own table, not into the list's.
QString BatchTableOf(qint32 dbid, const QString& windowTable, QHash<qint32, QString>* known) {
  const auto it = known->constFind(dbid);
  if (it != known->constEnd()) return it.value();
  QString table = windowTable;
  if (gDbSys) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select tblName From DBTblList Where ID=") + QString::number(dbid));
    const QString defined = rs && !rs->Eof() ? vb::CStr(rs->Value(0)).trimmed() : QString();
    if (IsPlainSqlName(defined)) table = defined;
  }
  known->insert(dbid, table);
  return table;
}

// Why the user may not decide on the record now; "" when he may. Refusing here keeps the batch
// from raising a warning per row: the summary names the row with the reason instead. A record
// that cannot be read is left to the step, which refuses it itself.
QString BatchRefusal(const QString& table, qint32 record) {
  if (!IsPlainSqlName(table) || !gSys.DB) return {};
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                    QString::number(record));
  if (!rs || rs->Eof()) return {};
  // The same rules as the step's own: a waiting record, and a list that names the user (only an
  // empty list is open to everyone).
  if (rs->HasField(QStringLiteral("AuthStatus")) &&
      vb::CStr(rs->Value(QStringLiteral("AuthStatus"))) != FlowAuthStatus::Waiting)
    return AuthNotWaitingText();
  const QString next = vb::CStr(rs->Value(QStringLiteral("NextAuthMan")));
  if (!next.trimmed().isEmpty() && !AuthListHas(next, gSys.UserName)) return AuthManRefusedText(gSys.UserName);
  return {};
}

// What the batch did, for its summary.
struct BatchTally {
  int ticked = 0;  // rows with a decision or a submission tick
  int done = 0;    // rows whose step was written
  QStringList failed;  // the rows whose step did not go through, each with its reason

  QString Summary() const {
    if (ticked < 1) return QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!");
    QString text = QStringLiteral("已经提交[") + QString::number(done) + QStringLiteral("]条记录");
    if (failed.isEmpty()) return text;
    text += QStringLiteral("\r[") + QString::number(failed.size()) + QStringLiteral("]条记录信息不全不能通过审批!");
    for (const QString& line : failed) text += QStringLiteral("\r") + line;
    return text;
  }
};

}  // namespace

void SaveAuthInfoAll(qint32 authState, const QString& caption, FlexGrid* grid, qint32 dbid,
                     const QString& table) {
  if (!grid) return;
  ErrorTrap(kAuthSource, QStringLiteral("SaveAuthInfoAll"), [&] {
    qint32 chosenFlow = 0;
    if (authState == 0 && !BatchAskFlow(dbid, &chosenFlow)) return;
    const BatchCols cols(*grid);
    if (cols.billMan <= 0)
      LogTrappedError(kAuthSource, QStringLiteral("SaveAuthInfoAll"), QStringLiteral("缺少BillMan字段"),
                      AdoError::ItemNotFound, QStringLiteral("缺少BillMan字段"));
    QHash<qint32, QString> tables;
    // The flow a submitter starts for a document type, looked up once per pair.
    QHash<std::pair<QString, qint32>, qint32> userFlows;
    QString rowCaption = caption;
    qint32 docType = dbid;
    BatchTally tally;
    // The first data row is the blank row whose ticks go to every row: it is no record.
    for (int row = grid->FixedRows() + 1; row < grid->Rows(); ++row) {
      if (cols.caption > 0) rowCaption = BatchCell(*grid, row, cols.caption);
      qint32 record = 0;
      if (cols.dbid <= 0) {
        record = BatchNumber(*grid, row, cols.id);
      } else {
        docType = BatchNumber(*grid, row, cols.dbid);
        record = BatchNumber(*grid, row, cols.objID);
      }
      const QString submitter = BatchCell(*grid, row, cols.billMan);
      QString decision, note;
      if (authState == 1) {
        // A row ticked both ways is rejected: nothing is passed that someone meant to stop.
        if (BatchTicked(*grid, row, cols.reject))
          decision = FlowAuthResult::Reject;
        else if (BatchTicked(*grid, row, cols.pass))
          decision = FlowAuthResult::Pass;
        else
          continue;
        note = BatchCell(*grid, row, cols.note);
      } else if (!BatchTicked(*grid, row, cols.submit)) {
        continue;
      }
      ++tally.ticked;
      if (cols.flow < 0) {
        MsgBox(QStringLiteral("缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ "),
               vbInformation);
        return;
      }
      qint32 flow = chosenFlow;
      if (chosenFlow > 0) {
        grid->SetTextMatrix(row, cols.flow, QString::number(chosenFlow));
      } else {
        flow = BatchNumber(*grid, row, cols.flow);
        if (flow == 0) {
          const std::pair<QString, qint32> key(submitter, docType);
          const auto known = userFlows.constFind(key);
          flow = known != userFlows.constEnd() ? known.value()
                                               : userFlows.insert(key, GetUserFlowID(submitter, docType)).value();
        }
      }
      const QString label = BatchRowLabel(*grid, row, record);
      const QString rowTable = cols.dbid > 0 ? BatchTableOf(docType, table, &tables) : table;
      if (flow < 1) {
        tally.failed << label + QStringLiteral("：还未选定流程!");
        continue;
      }
      if (authState == 1) {
        const QString refusal = BatchRefusal(rowTable, record);
        if (!refusal.isEmpty()) {
          tally.failed << label + QStringLiteral("：") + refusal;
          continue;
        }
      }
      if (SaveAuthInfoOne(rowCaption, flow, docType, rowTable, record, decision, note, QString())) {
        ++tally.done;
        if (cols.lock >= 0) grid->SetTextMatrix(row, cols.lock, QStringLiteral("True"));
      } else {
        tally.failed << label;
      }
    }
    MsgBox(tally.Summary(), vbInformation);
  });
}

}  // namespace mdlDoc
