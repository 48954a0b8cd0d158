// The save path of the record input dialog: a save stores the whole record and its later steps
// or nothing, keeps the dialog open with the input after a failure and says why; codes taken by
// other records; refusals before anything is written.
#include <QDateTime>

#include <sqlite3.h>

#include <QFile>
#include <functional>
#include <vector>

#include "InputExFixture.h"
#include "common/Vb.h"
#include "platform/db/SqliteBackend.h"
#include "support/TestRights.h"

namespace {

class SavePathTest : public InputExTest {
 protected:
  static void required(dlgInputEx* d, const QString& code, const QString& name) {
    type(d, "Code", code);
    type(d, "Name", name);
    pickGroup(d, 2);
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
  }
  // The last message box shown, "" when none.
  QString lastMessage() const {
    for (auto it = modal.shown().rbegin(); it != modal.shown().rend(); ++it)
      if (it->kind == ModalKind::MsgBox) return it->text;
    return {};
  }
};

// An after-save service that refuses until told otherwise, and counts its runs.
class RefusingAfterSave : public IRecordAfterSave {
 public:
  bool refuse = true;
  int runs = 0;
  bool ProcAfterSave(const AfterSaveArgs& a, QString& why) override {
    ++runs;
    lastId = a.id;
    if (refuse) why = QStringLiteral("相关记录更新失败");
    return !refuse;
  }
  bool UpdateGridFunc(const AfterSaveArgs&, qint32&, QString&) override { return true; }
  qint32 lastId = 0;
};

TEST_F(SavePathTest, ARefusedRowLeavesNothingWrittenAndTheInputInPlace) {
  exec(*gSys.DB, QStringLiteral("Create Trigger T_NoBad Before Insert On RS_Employee When New.Name = '坏名字' "
                                "Begin Select Raise(Abort, '姓名不允许'); End"));
  modal.answer(QStringLiteral("姓名不允许"), vbOK, ModalDriver::Contains);
  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    required(d, QStringLiteral("YG0001"), QStringLiteral("坏名字"));
    type(d, "School", QStringLiteral("北京大学"));
    ok(d);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("记录没有保存：")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->mRet, 2);
    EXPECT_EQ(text(d, "Name"), QStringLiteral("坏名字"));
    EXPECT_EQ(text(d, "School"), QStringLiteral("北京大学"));
    EXPECT_TRUE(rows(QStringLiteral("Select ID From RS_Employee")).isEmpty());
    // Corrected, the same dialog saves the record as the first of the table.
    type(d, "Name", QStringLiteral("好名字"));
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name, School From RS_Employee")),
            QStringList{QStringLiteral("1|YG0001|好名字|北京大学")});
  EXPECT_EQ(grid->Rows(), 2);
}

// A full disk or another copy's write: the user reads the reason in Chinese (the engine's
// words and the statement go to the error log), nothing is written, the dialog keeps the
// input, and once the cause is gone the same dialog saves the record.
TEST_F(SavePathTest, ASaveTheFileCannotTakeSaysWhyAndKeepsTheInput) {
  struct Case {
    const char* name;
    std::function<void()> arrange, lift;
    QString told;
    const char* logged;  // in the engine's text the log keeps
  };
  sqlite3* other = nullptr;
  const std::vector<Case> cases = {
      {"full disk",
       [&] {
         const QString pages = scalar(QStringLiteral("PRAGMA page_count")).toString();
         exec(*gSys.DB, QStringLiteral("PRAGMA max_page_count = ") + pages);
       },
       [&] { exec(*gSys.DB, QStringLiteral("PRAGMA max_page_count = 1073741823")); },
       QStringLiteral("记录没有保存：磁盘已满，数据没有写入。请腾出磁盘空间后再试。"), "database or disk is full"},
      {"another copy writing",
       [&] {
         ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(gSys.DB->DBSource).constData(), &other, SQLITE_OPEN_READWRITE,
                                   nullptr),
                   SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&] {
         sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         other = nullptr;
       },
       QStringLiteral("记录没有保存：其他用户正在保存数据，本次没有写入任何内容，请稍后再试。"), "database is locked"},
  };
  qxdb::SqliteBackend::SetBusyWaitForTests(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    modal.answer(c.told, vbOK);
    std::vector<ErrorRecord> logged;
    const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
      required(d, QStringLiteral("YG0001"), QStringLiteral("张三"));
      // A remark that needs pages of its own: a full file has none to give.
      type(d, "Remark", QString(20000, QChar(u'备')));
      c.arrange();
      {
        ErrorRecorder record(logged);
        ok(d);
      }
      EXPECT_EQ(lastMessage(), c.told);
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(text(d, "Name"), QStringLiteral("张三"));
      EXPECT_EQ(text(d, "Remark").size(), 20000);
      c.lift();
      EXPECT_TRUE(rows(QStringLiteral("Select ID From RS_Employee")).isEmpty());
      ok(d);
      EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(rows(QStringLiteral("Select Code, Name, Length(Remark) From RS_Employee")),
              QStringList{QStringLiteral("YG0001|张三|20000")});
    bool engineLogged = false;
    for (const ErrorRecord& r : logged) engineLogged = engineLogged || r.description.contains(QLatin1String(c.logged));
    EXPECT_TRUE(engineLogged);
  }
  qxdb::SqliteBackend::SetBusyWaitForTests(0);
}

TEST_F(SavePathTest, AFailedLaterStepTakesTheRecordBackWithIt) {
  auto after = std::make_shared<RefusingAfterSave>();
  mdlDoc::SetRecordAfterSave(after);
  modal.answer(QStringLiteral("记录没有保存：相关记录更新失败"), vbOK);
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (7, 2, 'YG0007', '李四')"));
  listRow(7, QStringLiteral("YG0007"));
  const qint32 ret = openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
    pickGroup(d, 2);
    type(d, "Name", QStringLiteral("李四光"));
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(text(d, "Name"), QStringLiteral("李四光"));
    EXPECT_EQ(scalar(QStringLiteral("Select Name From RS_Employee Where ID=7")).toString(), QStringLiteral("李四"));
    EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Name")), QString());
    after->refuse = false;
    ok(d);
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(after->runs, 2);
  EXPECT_EQ(after->lastId, 7);
  EXPECT_EQ(scalar(QStringLiteral("Select Name From RS_Employee Where ID=7")).toString(), QStringLiteral("李四光"));
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Name")), QStringLiteral("李四光"));
}

TEST_F(SavePathTest, ARecordDeletedMeanwhileIsNotWrittenAgain) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (7, 2, 'YG0007', '李四')"));
  listRow(7, QStringLiteral("YG0007"));
  modal.answer(QStringLiteral("记录没有保存：这条记录已被其他用户删除。"), vbOK);
  const qint32 ret = openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
    pickGroup(d, 2);
    field(d, "RZDate")->dtp->setDateTime(QDateTime(QDate(2015, 7, 1), QTime(0, 0)));
    exec(*gSys.DB, QStringLiteral("Delete From RS_Employee Where ID=7"));
    ok(d);
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
  });
  EXPECT_EQ(ret, 2);
  EXPECT_TRUE(rows(QStringLiteral("Select ID From RS_Employee")).isEmpty());
}

TEST_F(SavePathTest, ACodeTakenMeanwhileIsReplacedAndTheUserIsToldTheNewCode) {
  modal.answer(QStringLiteral("编码[YG0001]已被其他记录使用，本记录改用新编码[YG0002]保存。"), vbOK);
  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    required(d, QStringLiteral("YG0001"), QStringLiteral("张三"));
    exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'YG0001', '别人')"));
    ok(d);
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("1|YG0001|别人"), QStringLiteral("2|YG0002|张三")}));
}

TEST_F(SavePathTest, AnExistingCodeIsAskedAboutOnlyForNewRecords) {
  defineItemTable(9001);
  exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C1', '螺丝')"));
  // Answering No keeps the dialog open and writes nothing; Yes adds the record anyway.
  modal.answer(QStringLiteral("编码[C1]已存在，是否继续增加？"), vbNo);
  modal.answer(QStringLiteral("编码[C1]已存在，是否继续增加？"), vbYes);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("C1"));
              type(d, "Name", QStringLiteral("螺母"));
              ok(d);
              EXPECT_TRUE(d->isVisible());
              EXPECT_EQ(rows(QStringLiteral("Select ID From T_Item")).size(), 1);
              ok(d);
            }),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name From T_Item Order By ID")),
            (QStringList{QStringLiteral("1|C1|螺丝"), QStringLiteral("2|C1|螺母")}));
  // An edit keeps its own code without a question.
  grid->SetRows(1);
  listRow(1, QStringLiteral("C1"));
  EXPECT_EQ(openItem(RecordOperType::Edit, 9001, [&](dlgInputEx* d) {
              type(d, "Name", QStringLiteral("长螺丝"));
              ok(d);
            }),
            1);
  EXPECT_EQ(scalar(QStringLiteral("Select Name From T_Item Where ID=1")).toString(), QStringLiteral("长螺丝"));
}

TEST_F(SavePathTest, ATextLongerThanItsColumnIsRefusedNamingTheField) {
  defineItemTable(9001);
  modal.answer(QStringLiteral("【名称】的内容有11个字，超过了最多10个字的限制，请修改后再保存！"), vbOK);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("C9"));
              type(d, "Name", QStringLiteral("一二三四五六七八九十一"));
              ok(d);
              EXPECT_TRUE(d->isVisible());
              type(d, "Name", QStringLiteral("一二三四五六七八九十"));
              ok(d);
            }),
            1);
  EXPECT_EQ(scalar(QStringLiteral("Select Name From T_Item")).toString(), QStringLiteral("一二三四五六七八九十"));
}

// Saves refused before anything is written: each case's message, the dialog stays open and
// the table keeps its one row.
TEST_F(SavePathTest, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    qint32 gridType;
    qint32 op;
    std::function<void()> setUp;
    std::function<void(dlgInputEx*)> input;
    QString message;
  };
  auto codeAndName = [](dlgInputEx* d) {
    type(d, "Code", QStringLiteral("C1"));
    type(d, "Name", QStringLiteral("螺丝"));
  };
  const std::vector<Case> cases = {
      {"required field empty", 9001, RecordOperType::Add, {},
       [](dlgInputEx* d) { type(d, "Code", QStringLiteral("C1")); }, QStringLiteral("名称*不能为空")},
      {"no edit right", 9001, RecordOperType::Edit, [] { RefuseOper(1192, 3); }, codeAndName,
       mdlRights::DenialText()},
      {"flow choice", 5101, RecordOperType::Add, {}, codeAndName, QStringLiteral("注意：流程选择不能保存！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mdlRights::ResetRights();
    exec(*gDbSys, QStringLiteral("Delete From DBTblList Where ID In (9001, 5101)"));
    exec(*gDbSys, QStringLiteral("Delete From DBTblField Where ObjID In (9001, 5101)"));
    defineItemTable(c.gridType);
    exec(*gSys.DB, QStringLiteral("Delete From T_Item"));
    exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C0', '原有')"));
    grid->SetRows(1);
    listRow(1, QStringLiteral("C0"));
    if (c.setUp) c.setUp();
    modal.answer(c.message, vbOK);
    EXPECT_EQ(openItem(c.op, c.gridType, [&](dlgInputEx* d) {
                c.input(d);
                ok(d);
                EXPECT_TRUE(d->isVisible());
                d->CancelInput();
              }),
              2);
    EXPECT_EQ(rows(QStringLiteral("Select ID, Code, Name From T_Item")), QStringList{QStringLiteral("1|C0|原有")});
  }
}

TEST_F(SavePathTest, AViewOnlyDialogAnswersOkWithoutSaving) {
  exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (7, 2, 'YG0007', '李四')"));
  listRow(7, QStringLiteral("YG0007"));
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* dd) {
    auto* d = dynamic_cast<dlgInputEx*>(dd);
    EXPECT_FALSE(d->TopButton(QStringLiteral("OK"))->isVisible());
    type(d, "Name", QStringLiteral("改了"));
    EXPECT_TRUE(d->ProcSave(true));
    EXPECT_TRUE(d->isVisible());
    d->CancelInput();
    return dd->result();
  });
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = RecordOperType::Edit;
  a.lngGridType = 7001;
  a.strTable = QStringLiteral("RS_Employee");
  a.grid = grid.get();
  a.lParentID = -3;
  EXPECT_EQ(mdlDoc::ObjectAddEdit(a), 2);
  EXPECT_EQ(scalar(QStringLiteral("Select Name From RS_Employee")).toString(), QStringLiteral("李四"));
}

TEST_F(SavePathTest, PrintThenOkSavesTheRecordOnce) {
  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    required(d, QStringLiteral("YG0001"), QStringLiteral("张三"));
    // Printing saves without hiding; OK then only completes.
    EXPECT_TRUE(d->ProcSave(false));
    EXPECT_TRUE(d->isVisible());
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(rows(QStringLiteral("Select ID From RS_Employee")).size(), 1);
  EXPECT_EQ(grid->Rows(), 2);
}

// Input changed after printing is not lost: OK writes it into the record the print stored,
// and closing without OK asks about it.
TEST_F(SavePathTest, InputChangedAfterPrintingIsSavedIntoTheSameRecord) {
  const qint32 ret = openStaff(RecordOperType::Add, [&](dlgInputEx* d) {
    required(d, QStringLiteral("YG0001"), QStringLiteral("张三"));
    EXPECT_TRUE(d->ProcSave(false));
    type(d, "Name", QStringLiteral("张三丰"));
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(ret, 1);
  // The record keeps the code it was printed with, in the table and in the list.
  EXPECT_EQ(rows(QStringLiteral("Select Code, Name From RS_Employee")), QStringList{QStringLiteral("YG0001|张三丰")});
  EXPECT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->TextMatrix(1, grid->ColIndex("Code")), QStringLiteral("YG0001"));

  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYes);
  openStaff(RecordOperType::Edit, [&](dlgInputEx* d) {
    EXPECT_TRUE(d->ProcSave(false));
    type(d, "Name", QStringLiteral("张四"));
    d->close();
  });
  EXPECT_EQ(rows(QStringLiteral("Select Name From RS_Employee")), QStringList{QStringLiteral("张四")});
}

// Pages that let the user start a flow and make the approval-list entry, refusing it first.
class FlowPages : public IRecordPages {
 public:
  explicit FlowPages(std::vector<qint32>& entries) : entries_(entries) {}
  qint32 GetUserFlowID(const QString&, qint32) override { return 3; }
  bool AddEditAuthList(qint32, const QString& caption, const QString&, Recordset* rs, QString& why) override {
    if (entries_.empty() || entries_.back() != -1) {
      entries_.push_back(-1);
      why = QStringLiteral("审批列表写入失败");
      return false;
    }
    EXPECT_EQ(caption, QStringLiteral("物品"));
    entries_.push_back(static_cast<qint32>(vb::Val(rs->Value(QStringLiteral("ID")))));
    return true;
  }

 private:
  std::vector<qint32>& entries_;
};

TEST_F(SavePathTest, TheApprovalListEntryIsPartOfTheSave) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set NeedAuth=1 Where ID=9001"));
  std::vector<qint32> entries;
  mdlDoc::SetRecordPagesFactory([&] { return std::make_unique<FlowPages>(entries); });
  modal.answer(QStringLiteral("记录没有保存：审批列表写入失败"), vbOK);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              EXPECT_EQ(d->mlngFlowID, 3);
              type(d, "Code", QStringLiteral("C1"));
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
              EXPECT_TRUE(rows(QStringLiteral("Select ID From T_Item")).isEmpty());
              ok(d);
            }),
            1);
  EXPECT_EQ(entries, (std::vector<qint32>{-1, 1}));
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code From T_Item")), QStringList{QStringLiteral("1|C1")});
}

TEST_F(SavePathTest, ARecordNumberedByTheDatabaseKeepsTheKeyItWasGiven) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set tblName='T_Auto' Where ID=9001"));
  exec(*gSys.DB, QStringLiteral("Create Table T_Auto (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(20), "
                                "Name VARCHAR(10))"));
  // The highest key was deleted: the database numbers past it, the table's largest ID does not.
  exec(*gSys.DB, QStringLiteral("Insert Into T_Auto (Code, Name) Values ('A1', '一'), ('A2', '二')"));
  exec(*gSys.DB, QStringLiteral("Delete From T_Auto Where ID=2"));
  EXPECT_EQ(openRecord(RecordOperType::Add, 9001, QStringLiteral("T_Auto"), [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("A3"));
              type(d, "Name", QStringLiteral("三"));
              ok(d);
              EXPECT_EQ(d->mlngID, 3);
            }),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select ID, Code From T_Auto Order By ID")),
            (QStringList{QStringLiteral("1|A1"), QStringLiteral("3|A3")}));
  EXPECT_EQ(grid->TextMatrix(grid->Rows() - 1, grid->ColIndex("ID")), QStringLiteral("3"));
}

// Number and date texts are stored as typed or refused naming the field; a refusal writes
// nothing and keeps the dialog open.
TEST_F(SavePathTest, NumberAndDateTextsAreStoredAsTypedOrRefusedNamingTheField) {
  defineItemTable(9001);
  exec(*gSys.DB, QStringLiteral("Alter Table T_Item Add Column Price DOUBLE"));
  exec(*gSys.DB, QStringLiteral("Alter Table T_Item Add Column Made DATETIME"));
  addLayoutField(9001, 4, QStringLiteral("Price"), QStringLiteral("单价"));
  addLayoutField(9001, 5, QStringLiteral("Made"), QStringLiteral("生产日期"));
  struct Case {
    const char* field;
    QString typed;
    const char* stored;  // Qty|Price|Made as read back; "" when refused
    const char* why;     // the end of the refusal
  };
  const QString nul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
  const std::vector<Case> cases = {
      {"Price", QStringLiteral("1,234.50"), "0|1234.5|", ""},
      {"Qty", QStringLiteral(" -12 "), "-12|0|", ""},
      {"Made", QStringLiteral("1985-02-28"), "0|0|1985-02-28T00:00:00.000", ""},
      {"Qty", QStringLiteral("12abc"), "", "不是有效的数字，请重新输入！"},
      {"Qty", QStringLiteral("abc"), "", "不是有效的数字，请重新输入！"},
      {"Qty", QStringLiteral("７"), "", "不是有效的数字，请重新输入！"},
      {"Qty", QStringLiteral("7.5"), "", "不是整数，请重新输入！"},
      {"Qty", QStringLiteral("7.0"), "7|0|", ""},
      {"Price", QStringLiteral("2,5"), "", "不是有效的数字，请重新输入！"},
      {"Price", QStringLiteral("1e309"), "", "不是有效的数字，请重新输入！"},
      {"Made", QStringLiteral("1985-02-30"), "", "不是有效的日期，请重新输入！"},
      {"Made", QStringLiteral("19850228"), "", "不是有效的日期，请重新输入！"},
      {"Note", nul, "", "含有不能保存的空字符(NUL)，请删除后再保存！"},
  };
  addLayoutField(9001, 6, QStringLiteral("Note"), QStringLiteral("备注"));
  const QMap<QString, QString> captions = {{"Qty", "数量"}, {"Price", "单价"}, {"Made", "生产日期"}, {"Note", "备注"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    exec(*gSys.DB, QStringLiteral("Delete From T_Item"));
    const bool refused = !*c.stored;
    const QString shown = QString(c.typed).remove(QChar(0));
    if (refused) {
      modal.answer(captions.value(c.field) + QStringLiteral("：“") + shown + QStringLiteral("”") + QString::fromUtf8(c.why),
                   vbOK);
      modal.answer(QStringLiteral("记录没有保存：有字段的内容不能保存。"), vbOK);
    }
    openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
      type(d, "Code", QStringLiteral("C1"));
      type(d, "Name", QStringLiteral("螺丝"));
      type(d, c.field, c.typed);
      ok(d);
      EXPECT_EQ(d->isVisible(), refused);
      if (refused) d->CancelInput();
    });
    EXPECT_EQ(rows(QStringLiteral("Select Qty, Price, Made From T_Item")),
              refused ? QStringList() : QStringList{QString::fromUtf8(c.stored)});
  }
}

// A required field the user cannot edit (a rule disabled or hid it) does not block the save; a
// required field he can edit still does.
TEST_F(SavePathTest, ARequiredFieldTheUserCannotEditDoesNotBlockTheSave) {
  defineItemTable(9001);
  modal.answer(QStringLiteral("名称*不能为空"), vbOK);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("C1"));
              ok(d);
              EXPECT_TRUE(d->isVisible());
              field(d, "Name")->SetEnabled(false);
              field(d, "Name")->SetVisible(false);
              ok(d);
              EXPECT_FALSE(d->isVisible());
            }),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select Code, Name From T_Item")), QStringList{QStringLiteral("C1|")});
}

// Grid type 5101 over the asset table (the one its save rule completes) saves; the flow-choice
// refusal stays for a form of that type over any other table (RefusalsWriteNothing).
TEST_F(SavePathTest, TheAssetFormSavesItsRecord) {
  defineItemTable(5101);
  exec(*gSys.DB, QStringLiteral("Alter Table T_Item Add Column Amount DOUBLE"));
  exec(*gSys.DB, QStringLiteral("Alter Table T_Item Add Column AmountDJ DOUBLE"));
  addLayoutField(5101, 4, QStringLiteral("Amount"), QStringLiteral("数量"));
  EXPECT_EQ(openItem(RecordOperType::Add, 5101, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("ZC1"));
              type(d, "Name", QStringLiteral("电脑"));
              type(d, "Amount", QStringLiteral("3"));
              ok(d);
            }),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select Code, Amount, AmountDJ From T_Item")), QStringList{QStringLiteral("ZC1|3|3")});
}

// A generated code that cannot be made stops the save with a message instead of storing an
// empty code.
TEST_F(SavePathTest, ACodeThatCannotBeGeneratedStopsTheSave) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set AutoCode=1, PreCode='C', Format='000' Where ID=9001"));
  exec(*gDbSys, QStringLiteral("Update DBTblField Set \"notnull\"=0 Where ID=90011"));
  // The counter after this code is past what a code can count to.
  exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C9999999999', '旧')"));
  modal.answer(QStringLiteral("没有能生成【编码】的新编码，记录没有保存！"), vbOK);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              EXPECT_EQ(text(d, "Code"), QString());
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
              EXPECT_TRUE(d->isVisible());
              d->CancelInput();
            }),
            2);
  EXPECT_EQ(rows(QStringLiteral("Select Code From T_Item")), QStringList{QStringLiteral("C9999999999")});
}

// A generated code another writer stores between the checks and the write is found inside the
// save's transaction and replaced there; the user is told once the record is in.
TEST_F(SavePathTest, ACodeStoredByAnotherWriterDuringTheSaveIsReplacedInsideIt) {
  defineItemTable(9001, QStringLiteral("Update DBTblList Set AutoCode=1, PreCode='C', Format='000' Where ID=9001"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (1, 'C001', '旧')"));
  // The checks replace the taken C001 by C002; while the user reads that, C002 is stored.
  modal.on(QStringLiteral("C002 told"),
           [](const ModalRequest& r) { return r.text == QStringLiteral("编码[C001]已被其他记录使用，本记录改用新编码[C002]保存。"); },
           [&](const ModalRequest&) {
             exec(*gSys.DB, QStringLiteral("Insert Into T_Item (ID, Code, Name) Values (50, 'C002', '别人')"));
             ModalAnswer a;
             a.result = vbOK;
             return a;
           });
  // The code check (on by default) sees C002 taken too; the user adds the record all the same.
  modal.answer(QStringLiteral("编码[C002]已存在，是否继续增加？"), vbYes);
  modal.answer(QStringLiteral("编码[C002]已被其他记录使用，本记录改用新编码[C003]保存。"), vbOK);
  EXPECT_EQ(openItem(RecordOperType::Add, 9001, [&](dlgInputEx* d) {
              type(d, "Code", QStringLiteral("C001"));
              type(d, "Name", QStringLiteral("螺丝"));
              ok(d);
            }),
            1);
  EXPECT_EQ(rows(QStringLiteral("Select Code, Name From T_Item Order By Code")),
            (QStringList{QStringLiteral("C001|旧"), QStringLiteral("C002|别人"), QStringLiteral("C003|螺丝")}));
}

}  // namespace
