// Printing a record from the input dialog: the checks that refuse it, the template found in the
// report folder, and what the report window and the Word output receive (recordsets, report
// parameters, the direct-print flag). A stand-in report window records what it is handed.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>
#include <memory>

#include "approval/dlgInputExPages.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "system/ReportLink.h"
#include "support/DialogFixture.h"
#include "support/TestRights.h"
#include "system/SysSetting.h"

namespace {

constexpr qint32 kPrintMsgID = 1192;

// The value of a row-naming column of every row ("Code", else "StepNo"); "<none>" for no recordset.
QStringList RowNames(Recordset* rs) {
  if (!rs) return {QStringLiteral("<none>")};
  const QString col = rs->HasField(QStringLiteral("Code")) ? QStringLiteral("Code") : QStringLiteral("StepNo");
  QStringList names;
  if (rs->RecordCount() > 0)
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) names << vb::CStr(rs->Value(col));
  return names;
}

// What the report window and the Word output were handed.
struct Handed {
  int windows = 0;
  qint32 viewType = -1;
  QString file, source;
  QStringList main, detail, sub2, sub3;
  QString mainBarCode;
  qint32 direct = -1;
  QVariantMap parms;
  bool gridGiven = true;
  bool shown = false;
  QWidget* owner = nullptr;
  int words = 0;
  QStringList wordMain, wordDetail;
};

class StandInPreview : public QDialog, public IReportWindow {
 public:
  explicit StandInPreview(std::shared_ptr<Handed> h) : h_(std::move(h)) {
    setObjectName(QStringLiteral("frmPreview"));
    ++h_->windows;
  }
  QDialog* Dialog() override { return this; }
  void Init(qint32 type, const QString& file, const QString& source, RecordsetPtr rs, RecordsetPtr rsSub) override {
    h_->viewType = type;
    h_->file = file;
    h_->source = source;
    h_->mainBarCode = rs && rs->HasField(QStringLiteral("BarCode")) ? vb::CStr(rs->Value(QStringLiteral("BarCode")))
                                                                    : QStringLiteral("<none>");
    h_->main = RowNames(rs.get());
    h_->detail = RowNames(rsSub.get());
  }
  void SetDirectToPrint(qint32 direct) override { h_->direct = direct; }
  void SetDataRSSub(RecordsetPtr rsSub2, RecordsetPtr rsSub3) override {
    h_->sub2 = RowNames(rsSub2.get());
    h_->sub3 = RowNames(rsSub3.get());
  }
  void SetParms(const QVariantMap& parms, const QString& title, FlexGrid* grid) override {
    h_->parms = parms;
    h_->gridGiven = grid != nullptr || !title.isEmpty();
  }

 private:
  std::shared_ptr<Handed> h_;
};

// The payment record's cost rows, as the page toolbar's service gives them.
class CostRowsPages : public IRecordPages {
 public:
  RecordsetPtr GetSubRs2(dlgInputEx&, Recordset* rsMain) override {
    asked = RowNames(rsMain);
    return gSys.DB->OpenRs(QStringLiteral("Select * From T_RecLine Where PID=6"));
  }
  QStringList asked;
};

// Members are public: the cases' set-up functions reach them through the fixture.
class PrintPreviewTest : public DialogTest {
 public:
  PrintPreviewTest() {
    mdlRights::ResetRights();
    gSet.DftPathRpt = install.file(QStringLiteral("Report"));
    template_(QStringLiteral("单据"));
    for (const char* sql :
         {"Drop Table If Exists T_Owner", "Drop Table If Exists T_Rec", "Drop Table If Exists T_RecLine",
          "Create Table T_Owner (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), Tel VARCHAR(20))",
          "Create Table T_Rec (ID INT PRIMARY KEY, PID INT, Code VARCHAR(20), Name VARCHAR(50), "
          "AuthStatus VARCHAR(20), FlowID INT, WGState VARCHAR(20))",
          "Create Table T_RecLine (ID INT PRIMARY KEY, PID INT, Code VARCHAR(20))",
          "Create View v_RecPrint As Select ID, Name As Code From T_Rec",
          "Insert Into T_Owner Values (1, 'O001', '项目甲', '138')",
          "Insert Into T_Rec Values (5, 1, 'B005', '单据五', '办理审结', 3, '完工')",
          "Insert Into T_RecLine Values (51, 5, 'L1'), (52, 5, 'L2'), (61, 6, 'X')", "Delete From Sys_Info",
          "Insert Into Sys_Info (ID, Code, Name, Cont) Values (1, 'CorpName', '公司', '某某公司'), "
          "(2, 'Name', '简称', '公司简称'), (3, 'TEL', '电话', '0571')",
          "Delete From OA_AuthStep",
          "Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, AuthResult) Values (9601, 3, 5, 0, '提交'), "
          "(9601, 3, 5, 1, '提交'), (9601, 3, 5, 2, '通过'), (9601, 3, 5, 3, '未通过'), (9601, 4, 5, 9, '通过')"})
      exec(*gSys.DB, QString::fromUtf8(sql));
    mdlReport::SetReportWindowFactory([h = handed] { return std::make_unique<StandInPreview>(h); });
    mdlReport::SetPrintWord([h = handed](RecordsetPtr rs, RecordsetPtr rsSub) {
      ++h->words;
      h->wordMain = RowNames(rs.get());
      h->wordDetail = RowNames(rsSub.get());
    });
    modal
        .answerDialog(QStringLiteral("frmPreview"),
                      [h = handed](QDialog* d) {
                        h->shown = true;
                        h->owner = d->parentWidget();
                        return int(QDialog::Accepted);
                      })
        .reusable();
  }
  ~PrintPreviewTest() override {
    mdlReport::SetReportWindowFactory({});
    mdlReport::SetPrintWord({});
    mdlRights::ResetRights();
    ResetSysSettings();
  }

  // A template file in the report folder; the folder on disk is spelt "BILL", the record's
  // table definition says "Bill".
  void template_(const QString& base) {
    QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/BILL"));
    QFile f(gSet.DftPathRpt + QStringLiteral("/BILL/") + base + QStringLiteral(".tab"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // The dialog of record 5 (owned by record 1 of T_Owner), with or without its page of lines.
  std::unique_ptr<dlgInputEx> dialog(bool withPage) {
    auto d = std::make_unique<dlgInputEx>();
    d->mlngMsgID = kPrintMsgID;
    d->mlngGridType = 9601;
    d->mstrTableName = QStringLiteral("T_Rec");
    d->mstrParentPath = QStringLiteral("Bill");
    d->mstrRptFileName = QStringLiteral("旧目录\\单据.tab");
    d->mlngID = 5;
    d->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Rec Where ID=5"));
    d->mrsParent = gSys.DB->OpenRs(QStringLiteral("Select * From T_Owner Where ID=1"));
    d->mstrRelField = QStringLiteral("PID");
    if (withPage) {
      d->mlngGridTypeC = 9602;
      d->mstrTableSub = QStringLiteral("T_RecLine");
    }
    return d;
  }
  // A FlagE check box in the dialog's panel.
  void flagE(dlgInputEx& d, bool ticked) {
    auto* box = new QCheckBox(&host);
    box->setObjectName(QStringLiteral("chkFlagE"));
    box->setChecked(ticked);
    d.mCtrlItems = new ControlItems;
    d.mCtrlItems->Add(box, QStringLiteral("FlagE"), QStringLiteral("FlagE"));
  }

  void print(dlgInputEx& d, qint32 type, qint32 direct = 0) { pages.ProcPrintPreview(d, type, direct); }

  QString path(const QString& dir, const QString& base) const {
    return gSet.DftPathRpt + QLatin1Char('/') + dir + QLatin1Char('/') + base + QStringLiteral(".tab");
  }

  QWidget host;
  ModalDriver modal;
  std::shared_ptr<Handed> handed = std::make_shared<Handed>();
  dlgInputExPages pages;
};

// Each refusal names its reason and nothing reaches the report window or the Word output.
TEST_F(PrintPreviewTest, RefusalsStopThePrint) {
  struct Case {
    const char* name;
    std::function<void(PrintPreviewTest&, dlgInputEx&)> setup;
    QList<qint32> types;
    std::function<QString(PrintPreviewTest&)> message;
  };
  const Case cases[] = {
      {"no print right",
       [](PrintPreviewTest&, dlgInputEx&) { RefuseOper(kPrintMsgID, 7); },
       {0, 1, 3},
       [](PrintPreviewTest&) { return mdlRights::DenialText(); }},
      {"stored approval not complete, whatever the label says",
       [](PrintPreviewTest& t, dlgInputEx& d) {
         d.mlngNeedAuth = 1;
         d.lblAuthStatus->setText(QStringLiteral("办理审结"));
         t.exec(*gSys.DB, QStringLiteral("Update T_Rec Set AuthStatus='等待办理'"));
       },
       {0, 1, 3},
       [](PrintPreviewTest&) { return QStringLiteral("还未办理审结，不能打印！"); }},
      {"approving a record not stored yet",
       [](PrintPreviewTest&, dlgInputEx& d) {
         d.mlngAuthing = 1;
         d.mlngID = 0;
         d.lblAuthStatus->setText(QStringLiteral("等待办理"));
       },
       {0},
       [](PrintPreviewTest&) { return QStringLiteral("还未办理审结，不能打印！"); }},
      {"missing template",
       [](PrintPreviewTest&, dlgInputEx& d) { d.mstrRptFileName = QStringLiteral("无此报表"); },
       {0, 1},
       [](PrintPreviewTest& t) {
         return QStringLiteral("报表文件[") + t.path(QStringLiteral("Bill"), QStringLiteral("无此报表")) +
                QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
       }},
      {"settlement of a project not finished",
       [](PrintPreviewTest& t, dlgInputEx& d) {
         t.template_(QStringLiteral("工程项目财务结算单"));
         d.mstrRptFileName = QStringLiteral("工程项目财务结算单");
         t.exec(*gSys.DB, QStringLiteral("Update T_Rec Set WGState='在建'"));
         d.mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Rec Where ID=5"));
       },
       {0},
       [](PrintPreviewTest&) {
         return QStringLiteral(
             "项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,"
             "建议先做完该项目的项目审核工作再打印!");
       }},
      {"payment already executed",
       [](PrintPreviewTest& t, dlgInputEx& d) {
         d.mlngGridType = 4251;
         t.flagE(d, true);
       },
       {0, 1, 3},
       [](PrintPreviewTest&) { return QStringLiteral("已经执行付款单，不允许再打印，请跟财务确认重新打印问题！"); }},
  };
  for (const Case& c : cases) {
    for (qint32 type : c.types) {
      SCOPED_TRACE(std::string(c.name) + ", print type " + std::to_string(type));
      mdlRights::ResetRights();
      exec(*gSys.DB, QStringLiteral("Update T_Rec Set AuthStatus='办理审结', WGState='完工'"));
      auto d = dialog(true);
      c.setup(*this, *d);
      const QString message = c.message(*this);
      modal.answer(message, vbOK);
      const size_t before = modal.shown().size();
      print(*d, type);
      ASSERT_EQ(modal.shown().size(), before + 1);
      EXPECT_EQ(modal.shown().back().text, message);
      EXPECT_EQ(handed->windows, 0);
      EXPECT_EQ(handed->words, 0);
    }
  }
  EXPECT_TRUE(errors.empty());
}

// The settlement template waits for a finished project only when it is previewed or printed.
TEST_F(PrintPreviewTest, SettlementTemplateIsDesignedBeforeTheProjectIsFinished) {
  template_(QStringLiteral("工程项目财务结算单"));
  exec(*gSys.DB, QStringLiteral("Update T_Rec Set WGState='在建'"));
  auto d = dialog(true);
  d->mstrRptFileName = QStringLiteral("工程项目财务结算单");
  print(*d, 1);
  EXPECT_EQ(handed->viewType, 1);
  exec(*gSys.DB, QStringLiteral("Update T_Rec Set WGState='完工'"));
  d->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Rec Where ID=5"));
  print(*d, 0);
  EXPECT_EQ(handed->windows, 2);
  EXPECT_EQ(handed->viewType, 0);
}

// A record with a page: the record over its page rows, company variables and the owner's
// fields as parameters (a company variable keeps its value over an owner field of the same
// name), the template found whatever the case of its folder, shown over the dialog.
TEST_F(PrintPreviewTest, RecordWithPageHandsItsRowsAndParameters) {
  auto d = dialog(true);
  print(*d, 0, 1);
  EXPECT_EQ(handed->viewType, 0);
  EXPECT_EQ(handed->file, path(QStringLiteral("BILL"), QStringLiteral("单据")));
  EXPECT_EQ(handed->source, gSys.DB->ConnectString());
  EXPECT_EQ(handed->main, QStringList{QStringLiteral("B005")});
  EXPECT_EQ(handed->detail, (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
  EXPECT_EQ(d->mstrTableSubView, QStringLiteral("T_RecLine"));
  EXPECT_EQ(handed->direct, 1);
  EXPECT_TRUE(handed->sub2.isEmpty());
  QVariantMap expected{{QStringLiteral("l_corpname"), QStringLiteral("某某公司")},
                       {QStringLiteral("l_name"), QStringLiteral("公司简称")},
                       {QStringLiteral("l_tel"), QStringLiteral("0571")},
                       {QStringLiteral("l_id"), QStringLiteral("1")},
                       {QStringLiteral("l_code"), QStringLiteral("O001")}};
  EXPECT_EQ(handed->parms, expected);
  EXPECT_EQ(pages.mdicParms, expected);
  EXPECT_FALSE(handed->gridGiven);
  EXPECT_TRUE(handed->shown);
  EXPECT_EQ(handed->owner, d.get());

  // Template design: the same hand-over in design mode, no direct print.
  handed->direct = -1;
  print(*d, 1);
  EXPECT_EQ(handed->viewType, 1);
  EXPECT_EQ(handed->direct, -1);
  EXPECT_EQ(handed->windows, 2);
  EXPECT_TRUE(errors.empty());
}

// A repair record prints with the data of its equipment, a contract record with its contract's
// bar code.
TEST_F(PrintPreviewTest, JoinedRecordsCarryTheirEquipmentOrContract) {
  for (const char* sql :
       {"Delete From EquipMent", "Insert Into EquipMent (ID, Code, BarCode) Values (7, 'E007', 'BC7')",
        "Insert Into Equip_WX (ID, ObjID, BillCode) Values (5, 7, 'WX5')", "Delete From HTB",
        "Insert Into HTB (ID, Code, BarCode) Values (1, 'HT01', 'HTBC')",
        "Create Table T_Pay (ID INT PRIMARY KEY, Code VARCHAR(20), HTCode VARCHAR(20))",
        "Insert Into T_Pay Values (5, 'P5', 'HT01')"})
    exec(*gSys.DB, QString::fromUtf8(sql));
  struct Case {
    const char* name;
    QString table;
    qint32 gridType, gridTypeC;
    QString code, barCode;
  };
  const Case cases[] = {
      {"repair", QStringLiteral("Equip_WX"), 6003, 6004, QStringLiteral("E007"), QStringLiteral("BC7")},
      {"contract payment", QStringLiteral("T_Pay"), 4051, 9602, QStringLiteral("P5"), QStringLiteral("HTBC")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = dialog(true);
    d->mstrTableName = c.table;
    d->mlngGridType = c.gridType;
    d->mlngGridTypeC = c.gridTypeC;
    d->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + c.table + QStringLiteral(" Where ID=5"));
    print(*d, 0);
    EXPECT_EQ(handed->main, QStringList{c.code});
    EXPECT_EQ(handed->mainBarCode, c.barCode);
    EXPECT_EQ(handed->detail, (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
  }
  EXPECT_TRUE(errors.empty());
}

// A record without a page prints its owner (or its view row) over itself, or over its approval
// history when it needs approval; the owner's fields are no parameters then.
TEST_F(PrintPreviewTest, RecordWithoutPageHandsOwnerOverRecord) {
  struct Case {
    const char* name;
    std::function<void(dlgInputEx&)> setup;
    QStringList main, detail;
  };
  const Case cases[] = {
      {"under its owner", [](dlgInputEx&) {}, {QStringLiteral("O001")}, {QStringLiteral("B005")}},
      {"without owner", [](dlgInputEx& d) { d.mrsParent.reset(); }, {QStringLiteral("B005")}, {QStringLiteral("B005")}},
      {"read through its view",
       [](dlgInputEx& d) { d.mstrTableView = QStringLiteral("v_RecPrint"); },
       {QStringLiteral("单据五")},
       {QStringLiteral("B005")}},
      {"needing approval",
       [](dlgInputEx& d) { d.mlngNeedAuth = 1; },
       {QStringLiteral("O001")},
       {QStringLiteral("1"), QStringLiteral("2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = dialog(false);
    c.setup(*d);
    print(*d, 0);
    EXPECT_EQ(handed->main, c.main);
    EXPECT_EQ(handed->detail, c.detail);
    EXPECT_FALSE(handed->parms.contains(QStringLiteral("l_code")));
    EXPECT_TRUE(handed->parms.contains(QStringLiteral("l_corpname")));
  }
  EXPECT_TRUE(errors.empty());
}

// A payment record hands its cost rows as the second detail; without its FlagE field the print
// ends with an error-log record.
TEST_F(PrintPreviewTest, PaymentRecordHandsItsCostRows) {
  auto d = dialog(true);
  d->mlngGridType = 4251;
  auto* costs = new CostRowsPages;
  d->mPages.reset(costs);
  flagE(*d, false);
  print(*d, 0);
  EXPECT_EQ(costs->asked, QStringList{QStringLiteral("B005")});
  EXPECT_EQ(handed->sub2, QStringList{QStringLiteral("X")});
  EXPECT_EQ(handed->sub3, QStringList{QStringLiteral("<none>")});
  EXPECT_EQ(handed->windows, 1);

  delete d->mCtrlItems;
  d->mCtrlItems = nullptr;
  print(*d, 0);
  EXPECT_EQ(handed->windows, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("dlgInputEx"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("ProcPrintPreview"));
}

// The Word output needs no report template; a record without a page gives it no detail.
TEST_F(PrintPreviewTest, WordOutputSkipsTheTemplate) {
  for (bool withPage : {true, false}) {
    SCOPED_TRACE(withPage ? "with page" : "without page");
    auto d = dialog(withPage);
    d->mstrRptFileName = QStringLiteral("无此报表");
    print(*d, 3);
    EXPECT_EQ(handed->wordMain, QStringList{withPage ? QStringLiteral("B005") : QStringLiteral("O001")});
    EXPECT_EQ(handed->wordDetail, withPage ? (QStringList{QStringLiteral("L1"), QStringLiteral("L2")})
                                           : QStringList{QStringLiteral("<none>")});
  }
  EXPECT_EQ(handed->words, 2);
  EXPECT_EQ(handed->windows, 0);
}

// Without a report window in the program the print ends quietly after its checks.
TEST_F(PrintPreviewTest, NothingHappensWithoutAReportWindow) {
  mdlReport::SetReportWindowFactory({});
  auto d = dialog(true);
  print(*d, 0);
  print(*d, 1);
  EXPECT_EQ(handed->windows, 0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
