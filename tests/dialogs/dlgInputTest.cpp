// The general input dialog: what each mode shows and returns, the lists it reads, the
// remembered field choice, positions per mode, and OK / Cancel / close.
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include "common/Twips.h"
#include "dialogs/dlgInput.h"
#include "support/DialogFixture.h"
#include "platform/db/SqlQuote.h"

namespace {

// Answers with object names rather than pointers, so a failed comparison prints readable sets.
// isVisibleTo asks whether a control would show once the dialog does, which lets a test check the
// layout straight after Init without opening the window. Buttons are left out, so expected sets
// must not name them.
QSet<QString> VisibleControls(dlgInput& d) {
  QSet<QString> shown;
  const QList<QWidget*> controls = {d.lblInput, d.cmbField, d.cmbEdit,
                                    d.txtEdit,  d.txtEditMul, d.lstBox};
  for (QWidget* w : controls)
    if (w->isVisibleTo(&d)) shown.insert(w->objectName());
  return shown;
}

// Keeps row order, so a test can compare the result directly where the order is part of the
// contract and must sort it first where it is not.
QStringList ListTexts(dlgInput& d) {
  QStringList texts;
  for (int i = 0; i < d.ListCount(); ++i) texts << d.ListText(i);
  return texts;
}

// The result follows the order of the rows, not the order of the keys passed to Init: for the
// message Code|Name in mode 19, Name comes first because its row does.
QStringList TickedTexts(dlgInput& d) {
  QStringList texts;
  for (int i = 0; i < d.ListCount(); ++i)
    if (d.ListTicked(i)) texts << d.ListText(i);
  return texts;
}

}  // namespace

class DlgInputTest : public DialogTest {
 protected:
  // A dictionary list of the data file: Pub_TypeList code and its entries in OrderNo order.
  // A list of the same code the data file ships gives way to it.
  void addDictionary(int listId, const QString& code, const QStringList& entries) {
    // Just the heading row goes. Entries of the old list stay in Pub_TypeDetail under its ID, so
    // listId must be one that no existing entries use, or the two lists would mix.
    exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList Where Code=%1").arg(SqlStr(code)));
    // The code serves as the name too, hence the repeated %2. SqlStr supplies the quotes, which is
    // why the placeholders stand bare.
    exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (%1, %2, %2, '')")
                       .arg(listId)
                       .arg(SqlStr(code)));
    // With the four opinions of list 9001, i = 0 writes the last entry as ID 900100 with OrderNo
    // 4, and i = 3 writes the first as ID 900103 with OrderNo 1. A reader that went by ID or by
    // insertion would therefore show the list backwards. IDs leave room for 100 entries before
    // they run into those of listId + 1.
    for (int i = 0; i < entries.size(); ++i)
      exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (%1, %2, %3, %4)")
                         .arg(listId * 100 + i)
                         .arg(listId)
                         .arg(entries.size() - i)  // written in reverse order of display
                         .arg(SqlStr(entries[entries.size() - 1 - i])));
  }

  // The rows are chosen to tell the user queries apart: 1 is the group row with no parent, 2 and 3
  // have OrderNo opposite to their IDs, and 4 is marked IsTemp. Changing one of them alters the
  // expected lists of modes 10, 18 and 22.
  void addUsers() {
    exec(*gSys.DB, QStringLiteral("Delete From Sys_Users"));
    exec(*gSys.DB, QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, IsTemp) Values "
                                  "(1, 0, 0, '用户', 0), (2, 1, 2, '张三', 0), (3, 1, 1, '李四', 0), "
                                  "(4, 1, 3, '模板', 1)"));
  }
};

// ---- the modes that need no data ---------------------------------------------------------

struct ModeCase {
  int mode;
  // Its role depends on the mode: modes 2 and 7 show it as the prompt, 5, 6 and 13 propose it as
  // the answer, 3 and 9 read a grid type from it, and 24 puts it in the multi-line box.
  QString msg;
  QString title;
  QString prompt;
  // The complete set, so a control that is not named here has to be hidden.
  QSet<QString> shown;
  QString txtEdit;  // the proposed text
  bool masked = false;
};

TEST_F(DlgInputTest, EachModeShowsItsTitlePromptAndAnswerControls) {
  const QString designedPrompt = QStringLiteral("请选择相应字段");
  const QSet<QString> designed = {"lblInput", "cmbField", "cmbEdit", "txtEdit"};
  // Mode 24 expects an empty txtEdit although it has a message, because that text goes to
  // txtEditMul, which is checked after the loop. Modes 3 and 9 leave txtEdit empty too, since
  // their message is a number for the dialog and not a proposal.
  const std::vector<ModeCase> cases = {
      {0, "", "输入框", "请输入相应的信息", {"lblInput", "cmbEdit", "txtEdit"}, ""},
      {2, "请输入会员卡密码", "请输入密码", "请输入会员卡密码", {"lblInput", "txtEdit"}, "", true},
      {3, "12", "输入框", "请选择对应的字段信息进行批量修改", {"lblInput", "cmbField", "cmbEdit"}, ""},
      {4, "", "请选择计费方法", "请选择计费方法", {"lblInput", "cmbEdit"}, ""},
      {5, "3", "请输入数量", "请选择消费数量", {"lblInput", "txtEdit"}, "3"},
      {6, "02:00:00", "设置当班时间段",
       "请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59",
       {"lblInput", "txtEdit"}, "02:00:00"},
      {7, "请选择颜色", "请选择颜色", "请选择颜色", {"lblInput", "lstBox"}, ""},
      {9, "45", "输入框", "请选择要导出的字段,在下面输入每行的列数", {"lblInput", "cmbField", "txtEdit"}, ""},
      {13, "abc", "输入框", "请输入数据", {"lblInput", "txtEdit"}, "abc"},
      {24, "第一行\n第二行", "设置用户自定义字符串值", "请输入用户自定义字符串值", {"lblInput", "txtEditMul"}, ""},
      // Numbers the dialog does not know keep the designed layout.
      {1, "x", "输入框", designedPrompt, designed, ""},
      {8, "x", "输入框", designedPrompt, designed, ""},
      {25, "x", "输入框", designedPrompt, designed, ""},
      {-1, "x", "输入框", designedPrompt, designed, ""},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // A new dialog for each case keeps the layout and text of one mode from leaking into the next.
    dlgInput d;
    d.Init(c.mode, c.msg, QString());
    EXPECT_EQ(d.windowTitle(), c.title);
    EXPECT_EQ(d.lblInput->text(), c.prompt);
    EXPECT_EQ(VisibleControls(d), c.shown);
    EXPECT_EQ(d.txtEdit->text(), c.txtEdit);
    // Comparing two truth values checks both directions: mode 2 must mask its text and the other
    // listed modes must not.
    EXPECT_EQ(d.txtEdit->echoMode() == QLineEdit::Password, c.masked);
    // A proposed value is selected, so that typing replaces it.
    EXPECT_EQ(d.txtEdit->selectedText(), c.txtEdit);
  }

  dlgInput d;
  d.Init(24, QStringLiteral("第一行\n第二行"));
  EXPECT_EQ(d.txtEditMul->toPlainText(), QStringLiteral("第一行\n第二行"));
}

TEST_F(DlgInputTest, ModesThreeSevenAndNineTakeTheGridTypeFromTheMessage) {
  // Leading digits count and the rest is dropped, so 12abc gives 12, while text without leading
  // digits gives 0 and no error.
  const std::vector<std::pair<QString, int>> cases = {{"12", 12}, {"4018", 4018}, {"12abc", 12}, {"abc", 0}};
  for (int mode : {3, 7, 9}) {
    for (const auto& [msg, gridType] : cases) {
      dlgInput d;
      // The value set beforehand differs from the expected ones. For abc the result 0 then shows
      // that the message replaced the old grid type, and not that the message was ignored.
      d.SetGridType(99);
      d.Init(mode, msg);
      EXPECT_EQ(d.GridType(), gridType) << "mode " << mode << " message " << msg.toStdString();
    }
  }
  // Other modes keep the grid type that was set.
  dlgInput d;
  d.SetGridType(99);
  // The message is a valid number here on purpose: mode 13 must treat it as text and leave 99
  // alone.
  d.Init(13, QStringLiteral("12"));
  EXPECT_EQ(d.GridType(), 99);
}

// ---- lists from the configuration file ---------------------------------------------------

TEST_F(DlgInputTest, TickedFieldListsTickWholeKeysAndOrderByOrderNoInNineteenAndTwenty) {
  exec(*gDbSys, QStringLiteral("Delete From GridDisp"));
  // Written out of OrderNo order. Mode 15 asks for no order (the engine may still return them
  // by an index); 19 and 20 list them by OrderNo.
  exec(*gDbSys, QStringLiteral("Insert Into GridDisp (ID, GridType, [Key], Caption, OrderNo) Values "
                               "(31, 12, 'CodeEx', '编码2', 3), (32, 12, 'Name', '名称', 1), "
                               "(33, 12, 'Code', '编码', 2), (34, 13, 'Other', '别的', 0)"));
  // Row 34 belongs to grid type 13 and has the lowest OrderNo, 0, so it would head the list if the
  // filter on the grid type were lost.
  const QStringList byOrderNo = {"Name|名称", "Code|编码", "CodeEx|编码2"};

  for (int mode : {15, 19, 20}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    dlgInput d;
    d.SetGridType(12);
    // The message holds the keys to tick, separated by bars, and the grid type must be set before
    // this call because Init reads the rows for it.
    d.Init(mode, QStringLiteral("Code|Name"));
    QStringList listed = ListTexts(d);
    if (mode == 15) {
      QStringList expected = byOrderNo;
      listed.sort();
      expected.sort();
      EXPECT_EQ(listed, expected);
    } else {
      EXPECT_EQ(listed, byOrderNo);
    }
    // Keys match whole items: Code ticks Code, not CodeEx.
    QStringList ticked = TickedTexts(d);
    // In modes 19 and 20 the ticked rows come as Name, Code. Sorting gives one expected value that
    // also fits mode 15, where the row order is open.
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"Code|编码", "Name|名称"}));
    // The row is looked up by its text because its position in mode 15 is not fixed. The number
    // attached to it is the ID of the GridDisp row, 33 for Code.
    const int code = int(ListTexts(d).indexOf(QStringLiteral("Code|编码")));
    EXPECT_EQ(d.ListItemData(code).toInt(), 33);
    EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "lstBox"}));
  }

  // The list layout: 9000 twips high, the list from 1000 twips down to 2200 above the bottom,
  // the buttons 1000 above it, keeping their left edges.
  dlgInput d;
  // Taken before Init, which moves the buttons; afterwards the designed left edge could no longer
  // be compared.
  const int okLeft = d.cmdOK->x();
  d.SetGridType(12);
  d.Init(19, QString());
  // 9000 twips at 15 twips to the pixel.
  EXPECT_EQ(d.height(), 600);
  // The last argument of QRect is a height: the list starts at 1000 twips and is 6800 high, so it
  // ends at 7800, just above the buttons at 8000.
  EXPECT_EQ(d.lstBox->geometry(),
            QRect(0, twips::ToPixels(1000), twips::ToPixels(5535), twips::ToPixels(9000 - 2200)));
  EXPECT_EQ(d.cmdOK->pos(), QPoint(okLeft, twips::ToPixels(9000 - 1000)));
  EXPECT_EQ(d.cmdCancel->y(), twips::ToPixels(9000 - 1000));
  EXPECT_TRUE(TickedTexts(d).isEmpty());
}

TEST_F(DlgInputTest, ModeFourteenTicksTheHiddenOrderKinds) {
  exec(*gDbSys, QStringLiteral("Delete From OrderList"));
  // The four IsHide values cover the ways the flag can be stored. Both 1 and -1 count as hidden,
  // while 0 and NULL do not, so a test for equality with one of the true values would miss a row.
  exec(*gDbSys, QStringLiteral("Insert Into OrderList (ID, Name, SoftID, IsHide) Values "
                               "(5, '入库单', 17, 0), (2, '出库单', 17, 1), (9, '报价单', 3, -1), "
                               "(4, '调拨单', 17, NULL)"));
  dlgInput d;
  d.Init(14, QString());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("隐藏下拉订单列表"));
  EXPECT_EQ(d.lblInput->text(), QStringLiteral("选择不想显示的订单形式"));
  // The expected order agrees with SoftID and then ID: 3/9, 17/2, 17/4, 17/5. Neither the order of
  // insertion nor the ID alone would give it.
  EXPECT_EQ(ListTexts(d), (QStringList{"报价单", "出库单", "调拨单", "入库单"}));
  EXPECT_EQ(TickedTexts(d), (QStringList{"报价单", "出库单"}));
  EXPECT_EQ(d.ListItemData(0).toInt(), 9);
}

TEST_F(DlgInputTest, AListThatCannotBeReadReachesTheCallerOfInit) {
  // The data file has no configuration tables.
  gDbSys = gSys.DB;
  for (int mode : {14, 15, 19}) {
    dlgInput d;
    EXPECT_THROW(d.Init(mode, QString()), VbError) << "mode " << mode;
  }
  // Clears this handle alone; gSys.DB still holds the data file. With no configuration database at
  // all, Init must fail with the same error type as for a missing table, so callers need a single
  // handler.
  gDbSys.reset();
  dlgInput d;
  EXPECT_THROW(d.Init(15, QString()), VbError);
}

// ---- lists from the data file ------------------------------------------------------------

TEST_F(DlgInputTest, ModeSixteenProposesTheGivenOpinionOrTheFirstOne) {
  // The first opinion appears again at index 2, which makes the choice between equal entries
  // visible: a search that stopped at the first match would give 0.
  addDictionary(9001, QStringLiteral("AuthCont"), {"同意", "不同意", "同意", "再议"});
  struct Case {
    QString msg;
    int index;
  };
  // The last equal entry wins; an opinion not in the list leaves the first one.
  for (const Case& c : {Case{"", 0}, Case{"同意", 2}, Case{"再议", 3}, Case{"另行通知", 0}}) {
    dlgInput d;
    d.Init(16, c.msg);
    EXPECT_EQ(itemsOf(d.cmbEdit), (QStringList{"同意", "不同意", "同意", "再议"}));
    EXPECT_EQ(d.cmbEdit->currentIndex(), c.index) << c.msg.toStdString();
    EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "cmbEdit"}));
  }
}

TEST_F(DlgInputTest, ModeSixteenWithoutOpinionsFailsToTheCaller) {
  // Removing the heading row is enough, because the opinions are found through its Code. Unlike
  // the store list of mode 23, which logs its failure and stays empty, this failure must reach the
  // caller.
  exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList Where Code='AuthCont'"));
  dlgInput d;
  EXPECT_THROW(d.Init(16, QString()), VbError);
}

TEST_F(DlgInputTest, ChoiceModesListTheirRows) {
  addUsers();
  exec(*gSys.DB, QStringLiteral("Drop Table If Exists Pub_Vender"));
  exec(*gSys.DB, QStringLiteral("Create Table Pub_Vender (ID INT, Code VARCHAR(20), Name VARCHAR(50), OrderNo INT)"));
  // OrderNo runs against the IDs, so 8 has to come before 7 in the list of mode 17.
  exec(*gSys.DB, QStringLiteral("Insert Into Pub_Vender Values (7, 'V1', '甲公司', 2), (8, 'V2', '乙公司', 1)"));
  // The table is not emptied first, so the two stores expected below rely on the data file having
  // no rows of its own in it.
  exec(*gSys.DB, QStringLiteral("Insert Into JXC_CK (ID, Name, OrderNo) Values (1, '主仓', 1), (2, '分仓', 2)"));

  struct Case {
    int mode;
    QString title;
    QStringList items;
    QList<int> data;
  };
  // Mode 18 takes the group row and the template as well, in ID order; sorting by OrderNo would
  // move 李四 ahead of 张三. Mode 22 keeps just the row with IsTemp set.
  const std::vector<Case> cases = {
      {17, "请选择供应商", {"乙公司", "甲公司"}, {8, 7}},
      {18, "请选择领料人", {"用户", "张三", "李四", "模板"}, {1, 2, 3, 4}},
      {22, "请选择权限模板", {"模板"}, {4}},
      {23, "请选择仓库", {"主仓", "分仓"}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    dlgInput d;
    d.Init(c.mode, QString());
    EXPECT_EQ(d.windowTitle(), c.title);
    EXPECT_EQ(d.lblInput->text(), c.title);
    EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "cmbEdit"}));
    EXPECT_EQ(itemsOf(d.cmbEdit), c.items);
    QList<int> data;
    for (int i = 0; i < d.cmbEdit->count(); ++i) data << d.cmbEdit->itemData(i).toInt();
    EXPECT_EQ(data, c.data);
  }
  // A list that fails to load may be logged instead of thrown, so an empty log is part of the
  // proof that the queries ran.
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

  // Mode 17 selects the entry remembered for cmbEdit; 22 and 23 remember nothing.
  mdlReg::SaveSettingValue(QStringLiteral("dlgInputcmbEdit"), 1);
  dlgInput vendor;
  vendor.Init(17, QString());
  EXPECT_EQ(vendor.cmbEdit->currentText(), QStringLiteral("甲公司"));
  dlgInput store;
  // The remembered 1 is still stored at this point, and the store list has a second entry it could
  // select. Index 0 therefore shows that mode 23 does not read it.
  store.Init(23, QString());
  EXPECT_EQ(store.cmbEdit->currentIndex(), 0);
}

TEST_F(DlgInputTest, AMissingDataTableIsLoggedAndLeavesAnEmptyList) {
  exec(*gSys.DB, QStringLiteral("Drop Table JXC_CK"));
  dlgInput d;
  EXPECT_NO_THROW(d.Init(23, QString()));
  EXPECT_EQ(d.cmbEdit->count(), 0);
  // The log entry names the loader and quotes its statement, so a change to the SQL of mode 23,
  // even in letter case, has to be repeated here.
  EXPECT_TRUE(errorLog().contains(QStringLiteral("mdlControlLoadComboListBySql(Name|Select * From JXC_CK Order BY OrderNo)")))
      << errorLog().toStdString();
}

TEST_F(DlgInputTest, ModeTwentyOneOffersTheFlowsTheUserMayStart) {
  // The data file lists its flows in v_OA_FlowList, a view over OA_FlowList; these replace
  // the one it ships.
  exec(*gSys.DB, QStringLiteral("Delete From OA_FlowList"));
  // Flow 4 would suit the user Li but belongs to DBID 51, which shows that the grid type filters
  // too. The expected lists agree with StepS order: flows 2, 1, 5 have steps 1, 2, 4. The doubled
  // quote in the last row stores O'Li.
  exec(*gSys.DB, QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS) Values "
                                "(1, '主管审批', 50, 'Lisa,Wang', 2), (2, '全员流程', 50, '[所有人]', 1), "
                                "(3, '财务审批', 50, 'Wang', 3), (4, '别的单据', 51, 'Li', 1), "
                                "(5, '特殊流程', 50, 'O''Li', 4)"));
  struct Case {
    QString user;
    QStringList flows;
    QList<int> ids;
  };
  // Membership is a substring test on the comma list; the marker's brackets are plain text;
  // a quote in the user's name is data, not SQL.
  const std::vector<Case> cases = {
      {"Li", {"全员流程", "主管审批", "特殊流程"}, {2, 1, 5}},
      {"O'Li", {"全员流程", "特殊流程"}, {2, 5}},
      {"Zhao", {"全员流程"}, {2}},
  };
  for (const Case& c : cases) {
    // The user comes from this global and not from an argument of Init, so it must be set before
    // the call.
    gSys.UserName = c.user;
    dlgInput d;
    d.SetGridType(50);
    d.Init(21, QString());
    EXPECT_EQ(itemsOf(d.cmbEdit), c.flows) << c.user.toStdString();
    QList<int> ids;
    for (int i = 0; i < d.cmbEdit->count(); ++i) ids << d.cmbEdit->itemData(i).toInt();
    EXPECT_EQ(ids, c.ids);
  }
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(DlgInputTest, UserAndPasswordModesListUsersAndRememberTheChoiceOnOk) {
  addUsers();
  // A remembered index that competes with the message: below, 张三 must be selected at index 1 even
  // though 2 is stored.
  mdlReg::SaveSettingValue(QStringLiteral("dlgInputcmbField"), 2);
  ModalDriver modal;

  // Mode 10: the users but the group row; the message's user is the one shown.
  {
    dlgInput d;
    d.Init(10, QString());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("删除单据"));
    // OrderNo order, 1 to 3. The template is offered here; the row without a parent is what drops
    // out.
    EXPECT_EQ(itemsOf(d.cmbField), (QStringList{"李四", "张三", "模板"}));
    EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "cmbField", "txtEdit"}));
    EXPECT_EQ(d.txtEdit->echoMode(), QLineEdit::Password);
  }
  {
    dlgInput d;
    d.Init(10, QStringLiteral("张三"));
    EXPECT_EQ(d.cmbField->currentIndex(), 1);
  }

  // Mode 11 empties the password box; OK writes the chosen index under the grid type last set.
  dlgInput d;
  d.SetGridType(7);
  d.Init(11, QStringLiteral("李四"));
  // Puts text into the box so that the second Init has something to clear; a fresh dialog would be
  // empty anyway.
  d.txtEdit->setText(QStringLiteral("old"));
  d.Init(11, QStringLiteral("李四"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("赠单消费"));
  EXPECT_EQ(d.txtEdit->text(), QString());
  // The answer has to be registered before ShowModal, which does not return until the dialog is
  // finished.
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    auto* in = static_cast<dlgInput*>(dlg);
    in->cmbField->setCurrentIndex(2);
    in->txtEdit->setText(QStringLiteral("secret"));
    in->cmdOK->click();
    return dlg->result();
  });
  ShowModal(&d);
  EXPECT_EQ(d.mRet, 1);
  EXPECT_EQ(d.cmbField->currentText(), QStringLiteral("模板"));
  EXPECT_EQ(d.txtEdit->text(), QStringLiteral("secret"));
  // The default -9 cannot be a list index, so a value that was not written cannot pass for a
  // choice. The 7 at the end of the name is the grid type set above.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgInputcmbField7"), -9).toInt(), 2);
}

TEST_F(DlgInputTest, BatchEditFillsValuesForTheChosenFieldAndRemembersIt) {
  exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList Where Code='Sex'"));  // shipped one
  addDictionary(9002, QStringLiteral("Sex"), {"男", "女"});
  exec(*gSys.DB, QStringLiteral("Create Table T_Group (ID INT, Name VARCHAR(50))"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_Group Values (1, '一组'), (2, '二组')"));
  mdlReg::SaveSettingValue(QStringLiteral("dlgInputcmbField12"), 1);

  dlgInput d;
  // The message gives grid type 12, which also completes the name of the remembered setting, and
  // the third argument names the table that supplies the groups.
  d.Init(3, QStringLiteral("12"), QStringLiteral("T_Group"));
  d.cmbField->addItem(QStringLiteral("Code|编码"));
  d.cmbField->addItem(QStringLiteral("Sex|性别"));
  d.cmbField->addItem(QStringLiteral("GroupID|分组"));
  // Init leaves the field list to the caller, so the remembered choice can be restored only after
  // the items are added. Selecting index 1 also fills cmbEdit, through the key before the bar: Sex
  // finds the dictionary of that code.
  d.RegLoadCmbField();
  EXPECT_EQ(d.cmbField->currentIndex(), 1);
  EXPECT_EQ(itemsOf(d.cmbEdit), (QStringList{"男", "女"}));
  EXPECT_EQ(d.cmbEdit->itemData(0).toInt(), 0);  // a fixed list: its entries carry no number

  // GroupID lists the caller's group table instead of a dictionary.
  d.cmbField->setCurrentIndex(2);
  EXPECT_EQ(itemsOf(d.cmbEdit), (QStringList{"一组", "二组"}));
  // Code has no value list, and the groups of the previous field must not stay behind.
  d.cmbField->setCurrentIndex(0);
  EXPECT_TRUE(itemsOf(d.cmbEdit).isEmpty());

  // Picks an index other than the stored 1, so reading 2 back proves that OK wrote it.
  d.cmbField->setCurrentIndex(2);
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    static_cast<dlgInput*>(dlg)->cmdOK->click();
    return dlg->result();
  });
  ShowModal(&d);
  EXPECT_EQ(d.mRet, 1);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgInputcmbField12"), -9).toInt(), 2);
}

TEST_F(DlgInputTest, ARememberedFieldIndexTheListDoesNotHaveIsIgnored) {
  // One value lies beyond the two entries and the other is no number. Converted carelessly, abc
  // would become 0, a valid index, which is why the current entry is set to 1 before the restore.
  for (const QVariant& saved : {QVariant(9), QVariant(QStringLiteral("abc"))}) {
    mdlReg::SaveSettingValue(QStringLiteral("dlgInputcmbField45"), saved);
    dlgInput d;
    d.Init(9, QStringLiteral("45"));
    d.cmbField->addItem(QStringLiteral("Code|编码"));
    d.cmbField->addItem(QStringLiteral("Name|名称"));
    d.cmbField->setCurrentIndex(1);
    d.RegLoadCmbField();
    EXPECT_EQ(d.cmbField->currentIndex(), 1) << saved.toString().toStdString();
  }
}

TEST_F(DlgInputTest, ModeTwelveShowsTheFontsStyleAndSize) {
  QFont bold(QStringLiteral("Sans"));
  bold.setBold(true);
  bold.setPointSizeF(10.5);
  dlgInput d;
  // The message parameter takes a font here instead of text. Mode 12 insists on one: the string
  // passed at the end of this test is refused with an error and is not taken as a family name.
  d.Init(12, bold);
  EXPECT_EQ(d.lblInput->text(), QStringLiteral("请选择字体"));
  EXPECT_EQ(itemsOf(d.cmbField), (QStringList{"常规", "粗体"}));
  EXPECT_EQ(d.cmbField->currentIndex(), 1);
  EXPECT_EQ(d.cmbEdit->currentText(), QStringLiteral("10.5"));
  EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "cmbField", "cmbEdit"}));

  QFont plain(QStringLiteral("Sans"));
  plain.setPointSize(9);
  dlgInput p;
  p.Init(12, plain);
  EXPECT_EQ(p.cmbField->currentIndex(), 0);
  EXPECT_EQ(p.cmbEdit->currentText(), QStringLiteral("9"));
  // The number attached to the size 9 is 36, so a caller that wants the point size must read the
  // text and not the item data.
  EXPECT_EQ(p.cmbEdit->itemData(p.cmbEdit->currentIndex()).toInt(), 36);

  dlgInput wrong;
  EXPECT_THROW(wrong.Init(12, QStringLiteral("宋体")), VbError);
}

// ---- showing, answering, unloading -------------------------------------------------------

TEST_F(DlgInputTest, OkHidesAndKeepsTheAnswerCancelUnloadsClosingIsNoAnswer) {
  // One dialog serves the whole test, because what is checked is how the result of one showing
  // carries over, or does not, to the next.
  ModalDriver modal;
  dlgInput d;

  // OK: mRet 1, hidden, the text still there for the caller.
  d.Init(13, QStringLiteral("旧值"));
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    auto* in = static_cast<dlgInput*>(dlg);
    // mRet has to read 0 while the dialog is open; 1 and 2 are set by the buttons.
    EXPECT_EQ(in->mRet, 0);
    in->txtEdit->setText(QStringLiteral("新值"));
    in->cmdOK->click();
    EXPECT_FALSE(dlg->isVisible());
    return dlg->result();
  });
  EXPECT_EQ(ShowModal(&d), QDialog::Accepted);
  EXPECT_EQ(d.mRet, 1);
  EXPECT_EQ(d.txtEdit->text(), QStringLiteral("新值"));

  // Shown again and closed with the close box: no answer, although the last one was OK.
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    return dlg->result();
  });
  ShowModal(&d);
  EXPECT_EQ(d.mRet, 0);

  // Escape is no cancel key; Enter is OK.
  d.Init(13, QStringLiteral("x"));
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    auto* in = static_cast<dlgInput*>(dlg);
    // QDialog by itself rejects on Escape, so the dialog must stop the key for the window to stay
    // open.
    key(in->txtEdit, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    key(in->txtEdit, Qt::Key_Return);
    return dlg->result();
  });
  ShowModal(&d);
  EXPECT_EQ(d.mRet, 1);

  // Cancel: mRet 2 and the next Init starts from the designed layout.
  d.Init(19, QString());
  // Gives the list something to lose: the count of 0 after the next Init would prove little if no
  // row had been there.
  d.AddListItem(QStringLiteral("Code|编码"), 1, true);
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    static_cast<dlgInput*>(dlg)->cmdCancel->click();
    return dlg->result();
  });
  EXPECT_EQ(ShowModal(&d), QDialog::Rejected);
  EXPECT_EQ(d.mRet, 2);
  d.Init(13, QStringLiteral("y"));
  EXPECT_EQ(d.ListCount(), 0);
  EXPECT_EQ(d.height(), twips::ToPixels(3024));
  EXPECT_EQ(VisibleControls(d), (QSet<QString>{"lblInput", "txtEdit"}));
}

TEST_F(DlgInputTest, DoubleClickOnAListEntryIsOk) {
  ModalDriver modal;
  dlgInput d;
  d.Init(7, QStringLiteral("请选择颜色"));
  d.AddListItem(QStringLiteral("红"), 11);
  d.AddListItem(QStringLiteral("蓝"), 12);
  d.lstBox->addItem(QStringLiteral("绿"));  // added straight to the list: still a check box
  EXPECT_FALSE(d.ListTicked(2));
  EXPECT_TRUE(d.lstBox->item(2)->flags() & Qt::ItemIsUserCheckable);
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* dlg) {
    auto* in = static_cast<dlgInput*>(dlg);
    // Lets pending layout work finish, since the item rectangle below is read from the laid-out
    // list.
    QApplication::processEvents();
    QListWidget* list = in->lstBox;
    const QPointF at = list->visualItemRect(list->item(1)).center() + QPointF(40, 0);
    const QPointF global = list->viewport()->mapToGlobal(at);
    // The sequence imitates what a real double click delivers, and it goes to the viewport because
    // that is where an item view receives the mouse. A release reports no button as still held.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick}) {
      QMouseEvent e(t, at, global, Qt::LeftButton,
                    t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &e);
    }
    return dlg->result();
  });
  ShowModal(&d);
  EXPECT_EQ(d.mRet, 1);
  EXPECT_EQ(d.lstBox->currentRow(), 1);
  EXPECT_EQ(d.ListItemData(d.lstBox->currentRow()).toInt(), 12);
}

TEST_F(DlgInputTest, EachModeKeepsItsOwnPlaceAndListModesAlwaysOpenTall) {
  {
    dlgInput d;
    d.Init(13, QString());
    d.move(100, 120);
    d.resize(400, 210);
    // Unload stores the place under the current mode, so it must come before the Init that
    // switches the mode. The block then destroys the dialog, and the values read below can only
    // come from storage.
    d.Unload();
    d.Init(15, QString());
    d.move(300, 50);
    d.resize(420, 150);  // the user made it small
    d.Unload();
  }
  dlgInput d;
  d.Init(15, QString());
  EXPECT_EQ(d.pos(), QPoint(300, 50));
  // The remembered width of 420 is kept, but the height of 150 gives way to the 600 pixels of the
  // list layout. Mode 13 below gets back both of its own measures.
  EXPECT_EQ(d.size(), QSize(420, 600));
  d.Unload();
  d.Init(13, QString());
  EXPECT_EQ(d.pos(), QPoint(100, 120));
  EXPECT_EQ(d.size(), QSize(400, 210));
}
