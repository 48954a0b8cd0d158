// Checks of the record input dialog before a record is written: may the user save it at all,
// does it repeat another record in one of its key fields, do the money fields of contract tables
// stay within their limits. Each check that answers false has told the user why.
#include <QComboBox>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"
#include "input/mdlInputRules.h"
#include "objects/mdlObjectDel.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

const QString kChecksSource = QStringLiteral("dlgInputEx");

// Money is compared on cents rounded away from binary noise: 0.1 + 0.2 is not above 0.3.
bool ChecksMoneyAbove(double value, double limit) { return value - limit > 0.000001; }

// The sum a query gives (0 for no row or Null); raises when the query cannot be run.
double ChecksSum(const QString& sql) {
  // Raising matters here: a 0 returned for a missing database would look like nothing spent yet
  // and let any amount pass.
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  if (rs->Eof()) return 0;
  return vb::Val(rs->Value(0));
}

// The other rows of an owner: Sum(column) over table's rows of ObjID owner, with a condition.
double ChecksSumByObjID(const QString& table, qint32 owner, const QString& column,
                        const QString& condition) {
  // The condition may come with or without its leading "and": "ID<>5" becomes "and ID<>5", while "
  // And ID<>5" is only trimmed. Table, column and condition enter the SQL as plain text, so
  // callers pass fixed names and numbers.
  QString cond = condition.trimmed();
  if (!cond.isEmpty() && !cond.startsWith(QLatin1String("and"), Qt::CaseInsensitive))
    cond = QStringLiteral("and ") + cond;
  return ChecksSum(QStringLiteral("Select Sum(") + column + QStringLiteral(") From ") + table +
                   QStringLiteral(" Where ObjID=") + QString::number(owner) + QLatin1Char(' ') + cond);
}

// Values go through SqlStr, but table and column names are joined into the statement unquoted. A
// name that is not plain therefore stops the check with an error before a query is built.
void ChecksRaiseUnlessPlain(const QString& name) {
  if (!IsPlainSqlName(name))
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("not a table or column name: ") + name);
}

}  // namespace

// Applies the approval state, then ownership, then the asset rows, and stops at the first refusal.
// It also refreshes mlngID, which the duplicate and money checks use to leave the record itself
// out.
bool dlgInputEx::CheckEditRight() {
  if (mlngOperType == RecordOperType::Edit) {
    ResumeNext([&] {
      if (mAdoRs && mAdoRs->RecordCount() > 0) {
        // The ID is taken from the first row of the open recordset. If reading it fails, the
        // earlier mlngID stays.
        mAdoRs->MoveFirst();
        mlngID = qint32(vb::Val(mAdoRs->Value(QStringLiteral("ID"))));
      }
    });
    if (mlngNeedAuth == 1 && !mdlDoc::IsCanEditDelRs(mlngMsgID, mlngID, mstrTableName)) return false;
  }

  bool noAudit = false;
  ResumeNext([&] { noAudit = mdlRights::IsNotValidOper(mlngMsgID, PermOper::Audit); });
  const QString user = gSys.UserName;
  // Type 4048 has its own rule in place of the owner test: without the audit right, an edit needs
  // the user's name in one of the three manager fields, spelled exactly alike.
  if (mlngGridType == 4048) {
    const QStringList managers = {mdlInputFields::FieldText(mCtrlItems, QStringLiteral("PrjManager")),
                                  mdlInputFields::FieldText(mCtrlItems, QStringLiteral("FZMan")),
                                  mdlInputFields::FieldText(mCtrlItems, QStringLiteral("JSMan"))};
    if (mlngOperType == RecordOperType::Edit && noAudit && !managers.contains(user)) {
      MsgBox(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "),
             vbExclamation);
      return false;
    }
  } else if (mlngGridType != 4 && mlngGridType != 5122) {
    // A new record, also one copied from another user's record, becomes the user's own: the
    // owner test is for records that exist already.
    const bool existing = !IsNewRecord(mlngOperType);
    // A refusal needs all four conditions together. A record with an empty mstrBillMan belongs to
    // nobody and may be changed by a user without the audit right.
    if (existing && mstrBillMan != user && noAudit && !mstrBillMan.isEmpty()) {
      MsgBox(QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "), vbExclamation);
      return false;
    }
  }

  // The fixed rows are headings, so a grid with 1 row of which 1 is fixed holds no asset and is
  // refused; 2 rows pass.
  if (mlngGridTypeC > 0 && mlngPropType == 6 && grdPage && grdPage->Rows() <= grdPage->FixedRows()) {
    MsgBox(QStringLiteral("还未引用资产，请先引用再保存！"), vbExclamation);
    return false;
  }
  return true;
}

// Runs the duplicate check by table group first and the money check by table name second. A return
// inside the lambda ends only the lambda, so the verdict travels in answer, and an error in either
// stage refuses the save.
bool dlgInputEx::CheckSaveRules() {
  bool answer = true;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // Group and table name are compared in one letter case, because their spelling comes from
        // the configuration.
        const QString group = mstrTableGroup.toLower();
        if (!mstrTableName.isEmpty()) {
          static const QStringList kAsk = {"pub_cusgroup", "rs_empgroup", "pub_vengroup", "equip_group",
                                           "pub_cjgroup"};
          static const QStringList kRefuse = {"sys_ugroup", "ht_group"};
          // Groups in this list pass 0, so a duplicate is put to the user as a question; those in
          // kRefuse pass 1 and cannot be saved with one.
          if (kAsk.contains(group) && !IsValidCrm(mCtrlItems, mstrTableName, 0)) {
            answer = false;
            return;
          }
          if (kRefuse.contains(group) && !IsValidCrm(mCtrlItems, mstrTableName, 1)) {
            answer = false;
            return;
          }
        }
        const QString table = mstrTableName.toUpper();
        if (table == QLatin1String("HT_SFB")) {
          // A form lacking either money field cannot be compared, and the save goes on.
          if (!mdlInputFields::HasField(mCtrlItems, QStringLiteral("SSMoney")) ||
              !mdlInputFields::HasField(mCtrlItems, QStringLiteral("YSMoney")))
            return;
          const double received = vb::Val(mdlInputFields::FieldText(mCtrlItems, QStringLiteral("SSMoney")));
          const double planned = vb::Val(mdlInputFields::FieldText(mCtrlItems, QStringLiteral("YSMoney")));
          // The question appears only when more was received than planned. With 100 planned and
          // 120 received, answering no refuses the save and yes lets it through; equal amounts
          // raise no question.
          if (planned < received &&
              MsgBox(QStringLiteral("实际收款[") + inputrules::NumText(received) +
                         QStringLiteral("]大于收付款计划金额[") + inputrules::NumText(planned) +
                         QStringLiteral("]，是否强制执行本次操作？"),
                     vbYesNo | vbQuestion) == vbNo)
            answer = false;
        } else if (table == QLatin1String("HT_FKB") || table == QLatin1String("HTB") ||
                   table == QLatin1String("HT_COST")) {
          // These three tables share one entry point, which picks the rule by table name again.
          answer = IsValidHTFK().toBool();
        }
      },
      &err);
  if (!ran) {
    LogTrappedError(kChecksSource, QStringLiteral("CheckSaveRules"), QString(), err.number, err.description);
    return false;
  }
  return answer;
}

// Looks up each field of mstrFieldList in the table and reports a record with the same value. With
// lForce 1 the first hit ends the check with a refusal; otherwise the user decides on each hit, so
// one save may bring several questions.
bool dlgInputEx::IsValidCrm(ControlItems* ctrls, const QString& strTableName, qint32 lForce) {
  if (!ctrls) return true;
  // Declared outside the lambda so that the log entry for a failure can show the last statement
  // built.
  QString sql;
  bool answer = true;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        // "Code|Name|" splits into Code, Name and an empty last entry, which the next line
        // removes. A list without the closing bar would lose its last field.
        QStringList entries = mstrFieldList.split(QLatin1Char('|'));
        entries.removeLast();  // what follows the last "|" names no field
        for (const QString& code : entries) {
          ControlItem* item = ctrls->GetItem(code);
          // The list belongs to the table, so it may name fields that this form does not show;
          // they are passed over.
          if (!item) continue;
          QString text = vb::Trim(item->Text());
          text.remove(QLatin1Char('\r'));
          text.remove(QLatin1Char('\n'));
          // The cleaned text is written back to the field, so the value compared here is also the
          // one standing in the form.
          item->SetText(text);
          // Empty fields are not compared; otherwise all records that leave the field blank would
          // count as duplicates of one another.
          if (text.isEmpty()) continue;
          ChecksRaiseUnlessPlain(strTableName);
          ChecksRaiseUnlessPlain(code);
          sql = QStringLiteral("Select * From ") + strTableName + QStringLiteral(" Where ") + code +
                QStringLiteral(" =") + SqlStr(text) + QLatin1Char(' ');
          // The record being edited is not its own duplicate; it is told apart by its ID, since
          // two records may share the value even in the field being checked.
          if (!IsNewRecord(mlngOperType)) sql += QStringLiteral(" And ID<>") + QString::number(mlngID);
          if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
          RecordsetPtr rs = gSys.DB->OpenRs(sql, 2, 3, 3, 300);
          if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
          // No match, so the next field is tried. Several fields are tested one by one, and a hit
          // in any of them counts, not only a match in all.
          if (rs->RecordCount() <= 0) continue;
          const QString found = vb::CStr(rs->Value(code));
          if (lForce == 1) {
            MsgBox(code + QLatin1Char('[') + found + QStringLiteral("]资料已经存在,不能保存，请修改后再保存!"),
                   vbExclamation);
            // Puts the cursor in the field that has to be changed.
            item->SetFocus();
            answer = false;
            return;
          }
          if (MsgBox(code + QLatin1Char('[') + found + QStringLiteral("]资料已经存在，是否继续录入？"),
                     vbYesNo | vbQuestion) == vbNo) {
            item->SetFocus();
            answer = false;
            return;
          }
        }
      },
      &err);
  if (!ran) {
    LogTrappedError(kChecksSource, QStringLiteral("IsValidCrm"), QStringLiteral("strsql=") + sql, err.number,
                    err.description);
    // The save stops here; say so rather than leave the user waiting for a save that never came.
    MsgBox(QStringLiteral("无法检查资料是否重复，记录没有保存：") + err.description, vbExclamation);
    return false;
  }
  return answer;
}

// Picks the money rule for the table: payments and cost budgets are measured against the contract,
// and a sub-contract against the cost budget of its main contract. Tables other than these three
// get true.
QVariant dlgInputEx::IsValidHTFK() {
  bool answer = true;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        const QString table = mstrTableName.toUpper();
        // Payments and cost budgets of a contract stay within its amount (the settled amount
        // once there is one).
        auto withinContract = [&](const QString& sumTable, const QString& column, const QString& message) {
          // The record's own stored amount is left out, because the amount now in the form is
          // added below. Counting both would charge an edited record twice.
          const double others = ChecksSumByObjID(sumTable, mlngObjID, column,
                                                 QStringLiteral(" And ID<>") + QString::number(mlngID));
          double limit = 0;
          // The limit comes from the parent contract's current row. Without one there is nothing
          // to measure against, and an error is raised instead of comparing with 0.
          if (mrsParent && !mrsParent->Eof()) {
            limit = vb::Val(mrsParent->Value(QStringLiteral("TotalPrice")));
            const double settled = vb::Val(mrsParent->Value(QStringLiteral("AuthMoney")));
            // A settled amount replaces the contract price even when it is lower: a price of 100
            // with 80 settled gives a limit of 80.
            if (settled > 0) limit = settled;
          } else {
            RaiseError(VbErr::ObjectNotSet, QStringLiteral("no contract row"));
          }
          if (!mdlInputFields::HasField(mCtrlItems, column)) return;
          const double total = vb::Val(mdlInputFields::FieldText(mCtrlItems, column)) + others;
          // With 60 in other rows and 50 in the form, the total of 110 is above a limit of 100 and
          // is refused; 40 in the form reaches exactly 100 and passes.
          if (ChecksMoneyAbove(total, limit)) {
            MsgBox(message.arg(inputrules::NumText(total), inputrules::NumText(limit)), vbExclamation);
            answer = false;
          }
        };
        if (table == QLatin1String("HT_FKB")) {
          withinContract(QStringLiteral("HT_FKB"), QStringLiteral("FKMoneySQ"),
                         QStringLiteral("总付款金额[%1]合同总金额(或结算)[%2]"));
        } else if (table == QLatin1String("HT_COST")) {
          withinContract(QStringLiteral("HT_COST"), QStringLiteral("CBMoney"),
                         QStringLiteral("成本控制金额[%1]大于合同总金额(或结算)[%2]"));
        } else if (table == QLatin1String("HTB")) {
          answer = IsValidSubContract();
        }
      },
      &err);
  if (!ran) LogTrappedError(kChecksSource, QStringLiteral("IsValidHTFK"), QString(), err.number, err.description);
  return answer;
}

// Holds the sub-contracts of one cost category within the budget that the main contract sets for
// it in HT_COST. It shows its own message for each refusal and lets errors rise to the trap in
// IsValidHTFK.
bool dlgInputEx::IsValidSubContract() {
  // An existing row supplies the parent; with no row, mlngPID keeps the value it was given before.
  if (mAdoRs && !mAdoRs->Eof() && mAdoRs->RecordCount() > 0)
    mlngPID = qint32(vb::Val(mAdoRs->Value(QStringLiteral("ParentID"))));
  // A contract without a parent, or of another grid type, has no budget to keep to.
  if (mlngPID < 1 || !(mlngGridType == 4007 || mlngGridType == 4058 || mlngGridType == 4247)) return true;
  const QString category = mdlInputFields::FieldText(mCtrlItems, QStringLiteral("CBLB"));
  if (category.isEmpty()) {
    MsgBox(QStringLiteral("出于成本管控需求，子合同必须选择成本类别"), vbExclamation);
    return false;
  }
  // Adds up the contracts under the same parent in the same category, leaving out this one, whose
  // price is taken from the form below.
  const double siblings = ChecksSum(QStringLiteral("Select Sum(TotalPrice) From HTB Where  1=1 And CBLB=") +
                                    SqlStr(category) + QStringLiteral(" And ParentID=") + QString::number(mlngPID) +
                                    QStringLiteral(" And ID<>") + QString::number(mlngID));
  // gSys.DB needs no test of its own here, because ChecksSum above has already raised if it was
  // missing.
  RecordsetPtr budgetRow = gSys.DB->OpenRs(QStringLiteral("Select * From HT_COST Where ObjID=") +
                                           QString::number(mlngPID) + QStringLiteral("  And CBLB=") +
                                           SqlStr(category));
  if (!budgetRow) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  // A category without a budget row is refused, not treated as unlimited, so the budget has to be
  // entered before its sub-contracts.
  if (budgetRow->Eof()) {
    MsgBox(QStringLiteral("主合同还未设置成本属性控制，无法增加子合同"), vbExclamation);
    return false;
  }
  const double budget = vb::Val(budgetRow->Value(QStringLiteral("CBMoney")));
  if (!mdlInputFields::HasField(mCtrlItems, QStringLiteral("TotalPrice"))) return true;
  const double total = vb::Val(mdlInputFields::FieldText(mCtrlItems, QStringLiteral("TotalPrice"))) + siblings;
  // With a budget of 1000 and 700 in sibling contracts, a price of 300 just fits, while 400 makes
  // 1100 and is refused.
  if (ChecksMoneyAbove(total, budget)) {
    MsgBox(QStringLiteral("主合同费用类别【") + category + QStringLiteral("】成本控制金额为： [") +
               inputrules::NumText(budget) + QStringLiteral("],新增合同后，总额将为 [") +
               inputrules::NumText(total) + QStringLiteral("]超过了成本控制无法保存"),
           vbExclamation);
    return false;
  }
  return true;
}
