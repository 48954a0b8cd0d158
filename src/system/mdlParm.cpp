#include "system/mdlParm.h"

#include <QDateTime>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlSystem.h"
#include "system/mdlSystemLayout.h"

DataFileParms gParm;
QHash<QString, QString> gParmDict;

namespace {
// Codes read by GetParmValueKept, with the value read (Default when there was no row).
QHash<QString, QVariant>& ParmKeptValues() {
  static QHash<QString, QVariant> kept;
  return kept;
}
// The kept values of the current data file: another one opened reads its own.
QHash<QString, QVariant>& ParmKeptForFile() {
  static QString keptFor;
  const QString file = gSys.DB ? QStringLiteral("%1|%2|%3").arg(quintptr(gSys.DB.get())).arg(gSys.DB->DBSource, gSys.DB->DBName)
                               : QString();
  if (file != keptFor) {
    ParmKeptValues().clear();
    keptFor = file;
  }
  return ParmKeptValues();
}
}  // namespace

void ResetParmGlobals() {
  gParm = DataFileParms{};
  gParmDict.clear();
  ParmKeptValues().clear();
}

double mdlSystem::StoredMoney(double value) { return Decimal::Round(value, gParm.MoneyLen > 0 ? gParm.MoneyLen : 2); }

namespace {

const QString kParmSource = QStringLiteral("mdlSystem");

// The query of one code (two blanks before "Where" as the program has always written it).
QString ParmCodeSql(const QString& code) {
  return QStringLiteral("Select * From Pub_ParmSet  Where Code='") + SqlEsc(code) +
         QStringLiteral("'");
}

// A stored value as text: Null reads as the empty text.
QString ParmValueText(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }

// The dictionary lookup of the login read: a code without an entry is added with an empty
// value. `present` tells whether the code had an entry (a row) before.
QString ParmLookup(const QString& code, bool* present) {
  auto it = gParmDict.constFind(code);
  if (it == gParmDict.constEnd()) {
    *present = false;
    gParmDict.insert(code, QString());
    return QString();
  }
  *present = true;
  return it.value();
}

// Whole number: a code without a row gives 0; a stored text that is not a number (the empty
// text included) leaves the member as it was.
void ReadParmWhole(const QString& code, qint32& member) {
  bool present = false;
  const QString text = ParmLookup(code, &present);
  if (!present) {
    member = 0;
    return;
  }
  bool ok = false;
  const qint32 v = vb::CLng(text, &ok);
  if (ok) member = v;
}

// Numeric value: the leading number of the text (0 when none or without a row), rounded half
// to even. A number beyond the 32-bit range fails the rounding; the member then stays.
void ReadParmNumeric(const QString& code, qint32& member) {
  bool present = false;
  const QString text = ParmLookup(code, &present);
  bool ok = false;
  const qint32 v = vb::CLng(vb::Val(text), &ok);
  if (ok) member = v;
}

void ReadParmText(const QString& code, QString& member) {
  bool present = false;
  member = ParmLookup(code, &present);
}

// The codes whose missing row has a default of its own: presence is tested first, and the
// default is taken without adding an entry.
void ReadParmNumericOr(const QString& code, qint32 deflt, qint32& member) {
  if (!gParmDict.contains(code)) {
    member = deflt;
    return;
  }
  ReadParmNumeric(code, member);
}

// Steps 5 to 7 of the load: rows into the dictionary, then the codes into their members.
void FillParmsFromRows(Recordset& rs) {
  while (!rs.Eof()) {
    ResumeNext([&] {
      const QString key = ParmValueText(rs.Value(QStringLiteral("Code")));
      if (!key.isEmpty() && !gParmDict.contains(key))
        gParmDict.insert(key, ParmValueText(rs.Value(QStringLiteral("Value"))));
    });
    if (!rs.MoveNext()) break;
  }

  bool present = false;
  gParm.Cess = vb::Val(ParmLookup(QStringLiteral("Cess"), &present));
  ReadParmWhole(QStringLiteral("NeedAudit"), gParm.NeedAudit);
  ReadParmWhole(QStringLiteral("AuditSame"), gParm.AuditSame);
  ReadParmWhole(QStringLiteral("AllowSameMakeOrder"), gParm.AllowSameMakeOrder);
  ReadParmWhole(QStringLiteral("OnlySeeMe"), gParm.OnlySeeMe);
  ReadParmWhole(QStringLiteral("YYCheck"), gParm.YYCheck);
  ReadParmWhole(QStringLiteral("DelState"), gParm.DelState);
  ReadParmWhole(QStringLiteral("PrintOne"), gParm.PrintOne);
  ReadParmWhole(QStringLiteral("PrintFlagAuth"), gParm.PrintFlagAuth);
  ReadParmWhole(QStringLiteral("UseSysUGruopDept"), gSys.UseSysUGruopDept);
  ReadParmWhole(QStringLiteral("MergeDeptGroup"), gSys.MergeDeptGroup);
  ReadParmWhole(QStringLiteral("UseDftDept"), gSys.UseDftDept);
  ReadParmWhole(QStringLiteral("OnlySeeDept"), gSys.OnlySeeDept);
  ReadParmWhole(QStringLiteral("OnlyOperMe"), gSys.OnlyOperMe);
  ReadParmWhole(QStringLiteral("PrintExec"), gParm.PrintExec);
  ReadParmWhole(QStringLiteral("AllowZeroKC"), gParm.AllowZeroKC);
  ReadParmWhole(QStringLiteral("AllowFKCJZ"), gParm.AllowFKCJZ);
  ReadParmWhole(QStringLiteral("THAutoCalcDD"), gParm.THAutoCalcDD);
  ReadParmNumeric(QStringLiteral("GoodsPriceCalcType"), gParm.GoodsPriceCalcType);
  ReadParmNumeric(QStringLiteral("AutoBuildLLD"), gParm.AutoBuildLLD);
  ReadParmText(QStringLiteral("StrBarCodeMode"), gParm.StrBarCodeMode);
  ReadParmNumeric(QStringLiteral("AmountLen"), gParm.AmountLen);
  ReadParmNumeric(QStringLiteral("MoneyLen"), gParm.MoneyLen);
  ReadParmNumericOr(QStringLiteral("ZDDays"), 22, gParm.ZDDays);
  ReadParmNumericOr(QStringLiteral("WHDays"), 22, gParm.WHDays);
  ReadParmNumericOr(QStringLiteral("UseZRDaysLY"), 0, gParm.UseZRDaysLY);
  ReadParmNumericOr(QStringLiteral("UseZRDaysWH"), 0, gParm.UseZRDaysWH);
  ReadParmNumeric(QStringLiteral("ImgSaveMode"), gParm.ImgSaveMode);
  // Attachments start in the default storage mode at every login; the record windows switch
  // it at run time.
  gParm.ImgSaveMode = 0;
  ReadParmText(QStringLiteral("ServerFTP"), gParm.ServerFTP);
  ReadParmText(QStringLiteral("ServerHTTP"), gParm.ServerHTTP);
  ReadParmText(QStringLiteral("FtpUser"), gParm.FtpUser);
  ReadParmText(QStringLiteral("FtpPwd"), gParm.FtpPwd);
  ReadParmWhole(QStringLiteral("ImgPath"), gParm.ImgPath);
  ReadParmText(QStringLiteral("ServerSharePath"), gParm.ServerSharePath);
  ReadParmText(QStringLiteral("SoftVerPath"), gParm.SoftVerPath);
  ReadParmNumeric(QStringLiteral("SoftVerDB"), gParm.SoftVerDB);
  ReadParmText(QStringLiteral("SoftVerUser"), gParm.SoftVerUser);
  ReadParmText(QStringLiteral("SoftVerPwd"), gParm.SoftVerPwd);
  {
    qint32 share = 0;
    ReadParmNumeric(QStringLiteral("UseServerShare"), share);
    gParm.UseServerShare = QString::number(share);
  }
  ReadParmNumeric(QStringLiteral("FileSaveToDB"), gParm.FileSaveToDB);
  ReadParmNumeric(QStringLiteral("UsePermGroup"), gSys.UsePermGroup);
}

// Steps 1 to 4 of SetParmValue on one database.
void WriteParmRow(DataLink* db, const QString& code, const QString& value) {
  if (!db) return;
  RecordsetPtr rs;
  ResumeNext([&] { rs = db->OpenRs(ParmCodeSql(code), 2, 3, 3, 300); });
  if (!rs) {
    LogTrappedError(kParmSource, QStringLiteral("SetParmValue"), ParmCodeSql(code), 0,
                    db->LastError());
    return;
  }
  if (rs->RecordCount() > 0) {
    rs->MoveFirst();
  } else {
    rs->AddNew();
    rs->SetValue(QStringLiteral("Code"), code);
  }
  rs->SetValue(QStringLiteral("Value"), value);
  if (vb::Left(code, 9) == QLatin1String("fieldlist")) rs->SetValue(QStringLiteral("ParentID"), -1);
  if (!rs->Update()) {
    LogTrappedError(kParmSource, QStringLiteral("SetParmValue"), ParmCodeSql(code), 0,
                    rs->LastError());
    rs->CancelUpdate();
  }
  rs->Close();
}

}  // namespace

namespace mdlSystem {

void LoadParmSet() {
  int attempts = 0;
  for (;;) {
    gParmDict.clear();
    ParmKeptValues().clear();
    DataLink* db = gSys.DB.get();
    if (!db || !db->IsOpen()) {
      // No data file is connected (its failure has been reported by the connection): there is
      // nothing to read, and no reason to blame the data file's structure.
      LogTrappedError(kParmSource, QStringLiteral("LoadParmSet"), QString(), 0,
                      QStringLiteral("no data file is connected"));
      return;
    }
    RecordsetPtr rs;
    ResumeNext([&] {
      rs = db->OpenRs(QStringLiteral("Select * From Pub_ParmSet Where ParentID>=0 Order By ID"), 2,
                      3, 3, 300);
    });
    if (!rs) {
      MsgBox(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"),
             vbExclamation);
      return;
    }
    if (rs->RecordCount() < 1) {
      rs->Close();
      if (attempts > 1) return;
      if (!gDbTemp) ResumeNext([] { OpenDbTemp(); });
      bool copied = false;
      ResumeNext([&] {
        copied = gDbTemp && DBUpdateTableSysToAdo(gDbTemp.get(), QStringLiteral("Pub_ParmSet"));
      });
      if (!copied) {
        MsgBox(QStringLiteral("系统检测到您的配置文件[") + QStringLiteral("tmpqx.sys") +
                   QStringLiteral("]不是最新版本！请联系我们升级最新版本！"),
               vbExclamation);
        ResumeNext([] { CreateParmSetTable(); });
      }
      ++attempts;
      continue;
    }
    FillParmsFromRows(*rs);
    rs->Close();
    return;
  }
}

QString GetParmValue(const QString& Code, const QVariant& Default) {
  auto it = gParmDict.constFind(Code);
  if (it != gParmDict.constEnd()) return it.value();
  // The dictionary leaves out the field-list rows (ParentID -1) and knows nothing written by
  // another workstation since the login: a stored row wins over the caller's default.
  RecordsetPtr rs;
  if (gSys.DB) ResumeNext([&] { rs = gSys.DB->OpenRs(ParmCodeSql(Code), 2, 3, 3, 300); });
  if (rs && rs->RecordCount() > 0) {
    rs->MoveFirst();
    const QString stored = ParmValueText(rs->Value(QStringLiteral("Value")));
    rs->Close();
    return stored;
  }
  const QString value = ParmValueText(Default);
  SetParmValue(Code, value);
  return value;
}

QVariant GetParmValueDB(const QString& Code, const QVariant& Default) {
  if (!gSys.DB) return Default;
  RecordsetPtr rs;
  ResumeNext([&] { rs = gSys.DB->OpenRs(ParmCodeSql(Code), 2, 3, 3, 300); });
  if (!rs) return Default;
  QVariant result = Default;
  if (rs->RecordCount() > 0) {
    rs->MoveFirst();
    result = ParmValueText(rs->Value(QStringLiteral("Value")));
  }
  rs->Close();
  return result;
}

QVariant GetParmValueKept(const QString& Code, const QVariant& Default) {
  QHash<QString, QVariant>& kept = ParmKeptForFile();
  const auto it = kept.constFind(Code);
  if (it != kept.constEnd()) return it->isValid() ? *it : Default;
  const QVariant value = GetParmValueDB(Code, QVariant());
  if (gSys.DB) kept.insert(Code, value);
  return value.isValid() ? value : Default;
}

QVariant RefreshParmValueKept(const QString& Code, const QVariant& Default) {
  const QVariant value = GetParmValueDB(Code, QVariant());
  if (gSys.DB) {
    ParmKeptForFile().insert(Code, value);
    if (value.isValid()) gParmDict.insert(Code, ParmValueText(value));
  }
  return value.isValid() ? value : Default;
}

void SetParmValue(const QString& Code, const QVariant& Value) {
  const QString value = ParmValueText(Value);
  ResumeNext([&] { WriteParmRow(gSys.DB.get(), Code, value); });
  gParmDict.remove(Code);
  gParmDict.insert(Code, value);
  ParmKeptValues().remove(Code);
}

void SetParmValueEx(DataLink* db, const QString& Code, const QVariant& Value) {
  const QString value = ParmValueText(Value);
  ResumeNext([&] { WriteParmRow(db, Code, value); });
  ParmKeptValues().remove(Code);
}

void CreateParmSetTable() {
  DataLink* db = gSys.DB.get();
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"), kParmSource);
  bool exists = false;
  if (!db->IsExistTableEx(QStringLiteral("Pub_ParmSet"), exists))
    RaiseError(AdoError::Failed, db->LastError(), kParmSource);
  if (exists) {
    RecordsetPtr rs =
        db->OpenRs(QStringLiteral("Select * From Pub_ParmSet Where 1=-1"), 2, 3, 3, 300);
    if (!rs) RaiseError(AdoError::Failed, db->LastError(), kParmSource);
    InitParmSetRows(rs.get(), 1, QStringLiteral("NeedAudit"), 1);
    InitParmSetRows(rs.get(), 1, QStringLiteral("AllowSameMakeOrder"), 1);
    InitParmSetRows(rs.get(), 1, QStringLiteral("AllowZeroKC"), 1);
    InitParmSetRows(rs.get(), 1, QStringLiteral("AllowFKCJZ"), 1);
    InitParmSetRows(rs.get(), 1, QStringLiteral("THAutoCalcDD"), 1);
    InitParmSetRows(rs.get(), 1, QStringLiteral("GoodsPriceCalcType"), 0);
    InitParmSetRows(rs.get(), 1, QStringLiteral("AutoBuildLLD"), 0);
    InitParmSetRows(rs.get(), 1, QStringLiteral("AmountLen"), 2);
    InitParmSetRows(rs.get(), 1, QStringLiteral("MoneyLen"), 2);
    rs->Close();
    return;
  }
  // Value holds paths, addresses and passwords as well as numbers, so it is a text column.
  const QString sql =
      db->DBType == 1
          ? QStringLiteral(
                "CREATE TABLE [Pub_ParmSet] (  [ParentID] [int] NULL  DEFAULT (0),  [ID] [int] "
                "NULL  DEFAULT (0), [Code] [nvarchar] (50) NULL , [Name] [nvarchar] (50) NULL , "
                "[OrderNo] [int] NULL  DEFAULT (0), [Value] [nvarchar] (255) NULL ,  [IsSys] "
                "[int] NULL )ON [PRIMARY]")
          : QStringLiteral(
                "CREATE TABLE [Pub_ParmSet] ( [ParentID] int DEFAULT 0, [ID] int DEFAULT 0, "
                "[Code] varchar(50), [Name] varchar(50), [OrderNo] int DEFAULT 0, "
                "[Value] varchar(255), [IsSys] int )");
  if (!db->Execute(sql, 600))
    LogTrappedError(kParmSource, QStringLiteral("CreateParmSetTable"), sql, 0, db->LastError());
  MsgBox(QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"), vbOKOnly);
}

void InitParmSetRows(Recordset* rs, qint32 ParentID, const QString& Code, const QVariant& Value) {
  if (!rs) return;
  ResumeNext([&] { rs->AddNew(); });
  ResumeNext([&] { rs->SetValue(QStringLiteral("Code"), Code); });
  ResumeNext([&] { rs->SetValue(QStringLiteral("ParentID"), ParentID); });
  ResumeNext([&] { rs->SetValue(QStringLiteral("Value"), ParmValueText(Value)); });
  ResumeNext([&] {
    if (!rs->Update()) {
      LogTrappedError(kParmSource, QStringLiteral("InitParmSetRows"), Code, 0, rs->LastError());
      rs->CancelUpdate();
    }
  });
}

int GetDaysOfMonth(int Year, int Month) {
  if (Year < -32768 || Year > 32767 || Month < -32768 || Month > 32767)
    RaiseError(vb::ErrOverflow, QStringLiteral("Overflow"), kParmSource);
  return vb::DateSerial(Year, Month + 1, 0).date().day();
}

}  // namespace mdlSystem
