// Moving the record between the dialog's recordset and its field panel: the record into the
// panel with the load-side rules and a new record's defaults; the panel into a freshly read
// copy of the record with the save-side rules, a new record's ID, and the row written.
#include <QDateTime>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlTypes.h"
#include "fields/mdlFieldXfer.h"
#include "fields/mdlRecordMerge.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "trees/mdlIndex.h"
#include "input/mdlInputFields.h"
#include "system/SysGlobals.h"

using mdlInputFields::SetField;

namespace {

const QString kXferSource = QStringLiteral("dlgInputEx");

// Rounds of a new ID taken by another user before the save gives up; each round tells the
// user, and another user would have to win every one of them.
constexpr int kXferIdRounds = 20;

}  // namespace

bool dlgInputEx::SerialControls(bool bLoad, qint32 lngOperType) {
  bool result = false;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (!mCtrlItems) {
          mstrSaveError = QStringLiteral("窗口没有录入字段的设置。");
          return;
        }
        if (bLoad) {
          InitSerialControl(mAdoRs.get());
          if (lngOperType == RecordOperType::Add && !PreLoadSerialControl()) return;
          mdlControl::SerialAdoRs(mCtrlItems, mAdoRs.get(), true);
          if (lngOperType == RecordOperType::CopyAdd) {
            if (mlngGridType == 6020 || mlngGridType == 6080)
              SetField(mCtrlItems, QStringLiteral("BarCode"), NewCode(QStringLiteral("BarCode"), mstrFormat));
            if (mlngGridType == 6080)
              SetField(mCtrlItems, QStringLiteral("GBCode"), NewCode(QStringLiteral("GBCode"), mstrFormat));
            SetField(mCtrlItems, QStringLiteral("BookInDate"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            FillNextCodes();
            for (const char* f : {"AuthResult", "AuthStatus", "AuthMan", "NextAuthMan"})
              SetField(mCtrlItems, QLatin1String(f), QString());
            SetField(mCtrlItems, QStringLiteral("AuthStepNo"), QStringLiteral("0"));
          }
          LoadPwdControl(mAdoRs.get());
          // The record as this dialog read it: its save writes only what the user changed.
          mReadRow.Clear();
          if (!IsNewRecord(lngOperType) && HasRow(mAdoRs.get())) mReadRow = mdlRecordMerge::TakeRead(*mAdoRs, mCtrlItems);
          result = true;
          return;
        }

        DataLink* db = RecordDb();
        if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件。"), kXferSource);
        const bool isNew = IsNewRecord(lngOperType);
        // A stored record is held until the save's transaction ends, so that no other user
        // writes it between this read and the write.
        RecordsetPtr rs = isNew ? db->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ID=") +
                                                 QString::number(mlngID),
                                             2, 3, 3, 300)
                                : mdlRecordMerge::OpenHeld(*db, mstrTableName, mlngID);
        if (!rs) RaiseError(VbErr::AdoFailed, db->LastError(), kXferSource);
        mAdoRs = rs;
        if (isNew) {
          if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError(), kXferSource);
        } else {
          if (rs->Eof() || rs->Bof()) {
            mstrSaveError = QStringLiteral("这条记录已被其他用户删除。");
            return;
          }
          rs->MoveFirst();
          mlngID = static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("ID"))));
        }
        if (!mdlControl::SerialAdoRs(mCtrlItems, rs.get(), false)) {
          // The panel has told the user which field it could not take.
          mstrSaveError = QStringLiteral("有字段的内容不能保存。");
          return;
        }
        SaveSerialControl(rs.get());
        // A picture chosen for a picture field is kept by its path.
        for (auto it = picFiles_.cbegin(); it != picFiles_.cend(); ++it)
          if (rs->HasField(it.key())) rs->SetValue(it.key(), it.value());
        if (!isNew && !mReadRow.IsEmpty()) {
          const QString refusal = mdlRecordMerge::KeepOthersChanges(*rs, mReadRow, mCtrlItems);
          if (!refusal.isEmpty()) {
            rs->CancelUpdate();
            mstrSaveError = refusal;
            return;
          }
        }
        if (isNew) {
          if (mCtrlItems->GetItem(QStringLiteral("FilePath")) && rs->HasField(QStringLiteral("RelPath")))
            rs->SetValue(QStringLiteral("RelPath"), GetRelPath());
          Field* idField = rs->Fields(QStringLiteral("ID"));
          const bool autoKey = idField && idField->IsAutoIncrement();
          for (int round = 0;; ++round) {
            mlngID = mdlIndex::GetNewID(*db, mstrTableName, QString());
            if (!mdlIndex::IsExistID(mstrTableName, mlngID)) break;
            if (round >= kXferIdRounds) {
              mstrSaveError = QStringLiteral("无法为新记录分配编号ID，请稍后再试。");
              return;
            }
            MsgBox(QStringLiteral("可能是多人同时录入，导致产生相同的ID，此概率非常低。系统会自动再生成一个新的ID，点击确定即可"),
                   vbInformation);
          }
          if (!autoKey) rs->SetValue(QStringLiteral("ID"), mlngID);
        }
        if (!rs->Update()) {
          mstrSaveError = rs->LastError();
          const QString why = mstrSaveError;
          rs->CancelUpdate();
          LogTrappedError(kXferSource, QStringLiteral("SerialControls"), QStringLiteral("|") + why, VbErr::AdoFailed,
                          why);
          return;
        }
        // The key the database stored, also when it numbers the rows itself.
        const qint32 stored = static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("ID"))));
        if (stored > 0) mlngID = stored;
        // A later save from this dialog compares with the record as written now.
        mReadRow = mdlRecordMerge::TakeRead(*rs, mCtrlItems);
        if (mlngNeedAuth > 0 && mPages) {
          QString why;
          if (!mPages->AddEditAuthList(mlngGridType, mstrCaption, mstrTableName, rs.get(), why)) {
            mstrSaveError = why;
            return;
          }
        }
        result = true;
      },
      &err);
  if (!ran) {
    if (err.number == VbErr::ItemNotFound) return result;
    LogTrappedError(kXferSource, QStringLiteral("SerialControls"), QStringLiteral("|") + err.description, err.number,
                    err.description);
    if (mstrSaveError.isEmpty()) mstrSaveError = err.description;
    return false;
  }
  return result;
}
