// The lookup buttons of the shared click handler: which picker a field's button opens, what
// the dictionary and subject pickers write back, the group picker, and the file upload.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/Vb.h"
#include "fields_click/ClickFixture.h"
#include "input/dlgInputEx.h"
#include "objects/dlgTree.h"

namespace {

class ClickButtonTest : public FieldClickTest {
 protected:
  // Replaces the dictionary lists so that their IDs are known: a field's code finds its list, and
  // the ID with a K is the key the picker gets, so Department gives 303K. The detail rows belong
  // to list 303 through ObjID.
  ClickButtonTest() {
    exec(QStringLiteral("Delete From Pub_TypeList"));
    exec(QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values (301, 'HTCode', '合同'), "
                        "(302, 'Remark', '备注'), (303, 'Department', '部门'), (304, 'Address', '地址'), "
                        "(305, 'NewAddress', '新地址'), (306, 'YZName', '印章')"));
    exec(QStringLiteral("Delete From Pub_TypeDetail"));
    exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (7, 303, 'D07', '财务处'), "
                        "(8, 303, 'D08', '人事处')"));
  }

  // A new panel on the host: the cases of a table do not share fields.
  void freshPanel() {
    // The old fields are removed before the panel is replaced; the new panel needs its host set
    // before fields are added.
    panel->Clear();
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
  }
  // Presses the button of a field (made with its field) and returns what the pickers did.
  QStringList press(const QString& code, int fieldType = CtrlTextBox) {
    // The log starts empty for each press, so the result holds only what this one click did.
    opened.clear();
    // A field the test has already prepared, with a tag or a text, is used as it is; only a
    // missing one is made.
    if (!panel->GetItem(code)) add(fieldType, code);
    click(button(code));
    return opened;
  }
};

TEST_F(ClickButtonTest, EachKindOfFieldOpensItsPicker) {
  // The third member is the expected log in call order. A number after Init is the type passed to
  // the picker, and Parent - means that no field was handed to the dictionary window.
  const struct {
    const char* code;
    const char* label;  // caption of the field's label, "" none
    QStringList opens;
  } cases[] = {
      {"Customer", "客户名称", {"Init 2", "Caption 客户名称", "Mul 0"}},
      // The caption is read from the label of "customer" itself.
      {"KPCorp", "开票单位", {"Init 2", "Mul 0"}},
      {"Vender", "供应商", {"Init 1", "Caption 供应商", "Mul 0"}},
      {"Y_CorpName", "", {"Init 1", "Mul 0"}},
      {"CLName", "", {"Goods 1", "EditTextBox"}},
      {"XMName", "", {"InitEx 4139 DBTblList"}},
      {"ZLCode", "", {"InitEx 4018 DBTblList"}},
      {"BXMan", "", {"Init 7", "Mul 0"}},
      {"UserListSee", "", {"Init 7", "Mul 0"}},
      {"HTCode", "", {"Dict 301K Pub_TypeDetail", "Parent HTCode"}},
      {"SubName", "", {"Dict 191K CW_SubjectNew", "Tree 1", "Parent -"}},
      {"Department", "", {"Dict 303K Pub_TypeDetail", "Parent Department"}},
      {"Address", "", {"Dict 304K Pub_TypeDetail", "Tree 1", "Parent Address"}},
      // Only the code address itself asks for the tree.
      {"NewAddress", "", {"Dict 305K Pub_TypeDetail", "Parent NewAddress"}},
      {"Remark", "", {"Dict 302K Pub_TypeDetail", "Parent Remark"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    freshPanel();
    const QString code = QString::fromLatin1(c.code);
    // The label carries the same code as its field and must be there before the click, which reads
    // the picker's caption from it.
    if (*c.label) panel->AddCtrl(CtrlLabel, code, QString::fromUtf8(c.label), 0, 300, 1100, 300);
    EXPECT_EQ(press(code), c.opens);
  }
  // A trapped error does not fail a test by itself, so each one is reported here with its
  // procedure and context.
  for (const ErrorRecord& e : errors) ADD_FAILURE() << e.procedure.toStdString() << " " << e.context.toStdString() << " " << e.description.toStdString();
}

TEST_F(ClickButtonTest, DictionaryListNumberIsKeptAndSetsTheWindowsMode) {
  const struct {
    int list;
    QStringList opens;
  } cases[] = {
      {197, {"ReadMode", "Dict 197K Pub_TypeDetail", "Parent Remark"}},
      {227, {"ReadMode", "Dict 227K Pub_TypeDetail", "Parent Remark"}},
      {202, {"MulInsert 1", "Dict 202K Pub_TypeDetail", "Parent Remark"}},
      {203, {"MulInsert 1", "Dict 203K Pub_TypeDetail", "Parent Remark"}},
      {501, {"Dict 501K Pub_TypeDetail", "Parent Remark"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    freshPanel();
    // A list number in the tag takes the place of the lookup by code: with tag 197 the picker gets
    // 197K, not the 302K that Remark leads to otherwise.
    add(CtrlTextBox, QStringLiteral("Remark"))->SetTag(QString::number(c.list));
    // Lists 197 and 227 open read-only, 202 and 203 allow multiple insertion, and 501 shows that
    // another list sets neither mode.
    EXPECT_EQ(press(QStringLiteral("Remark")), c.opens);
    EXPECT_EQ(vb::CStr(panel->GetItem(QStringLiteral("Remark"))->Tag()), QString::number(c.list));
  }
  // The list is looked up once and kept in the field.
  freshPanel();
  // This field has no tag yet, so its list is found by its code, giving 302, and that number is
  // left in the tag.
  press(QStringLiteral("Remark"));
  EXPECT_EQ(vb::CStr(panel->GetItem(QStringLiteral("Remark"))->Tag()), QStringLiteral("302"));

  // A clear button opens nothing.
  opened.clear();
  // Changes the caption of the button that is already there. With X the same button opens no
  // picker, and the log has to be emptied by hand because click() does not do it.
  click(button(QStringLiteral("Remark"), QStringLiteral("X")));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ClickButtonTest, TreeChoicesWriteTheNameOfTheNode) {
  // The part up to the first bar is dropped and later bars stay: 110|北京市|海淀 becomes 北京市|海淀. A text
  // without a bar is taken whole, while no node or a cancelled window leaves the old text.
  const struct {
    int result;
    const char* node;
    const char* expected;
  } cases[] = {
      {1, "110|北京市|海淀", "北京市|海淀"},
      {1, "海淀区", "海淀区"},
      {1, "", "旧地址"},        // no node selected
      {2, "110|北京市", "旧地址"},  // cancelled
  };
  // Both fields show the dictionary as a tree, but over different tables, Pub_TypeDetail and
  // CW_SubjectNew.
  for (const char* code : {"Address", "SubName"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(code) + " " + c.node);
      freshPanel();
      add(CtrlTextBox, QString::fromLatin1(code))->SetText(QStringLiteral("旧地址"));
      dict = DictAnswer{c.result, QString::fromUtf8(c.node)};
      press(QString::fromLatin1(code));
      EXPECT_EQ(text(QString::fromLatin1(code)), QString::fromUtf8(c.expected));
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickButtonTest, AComboTakesThePickedNameOnlyWhenItsCodeIsAccepted) {
  exec(QStringLiteral("Drop Table HT_YZB"));  // the shipped table, made again as this test needs it
  exec(QStringLiteral("Create Table HT_YZB (ID INT PRIMARY KEY, Code VARCHAR(20), YZState VARCHAR(20), "
                      "ProjName VARCHAR(50))"));
  exec(QStringLiteral("Insert Into HT_YZB Values (1, 'YZ-1', '正常', ''), (2, 'YZ-2', '损坏', '')"));
  ControlItem* seal = combo(QStringLiteral("YZName"));
  // Sets the loaded flag as well in the next line, so that its fall to false after the refused
  // choice can be seen.
  seal->cmbBox->setEditText(QStringLiteral("原印章"));
  seal->IsLoadList = true;
  add(CtrlTextBox, QStringLiteral("yzcode"));
  dict.columns = {QStringLiteral("ID"), QStringLiteral("Name")};
  dict.rows = {{QStringLiteral("1"), QStringLiteral("合同章")}, {QStringLiteral("2"), QStringLiteral("财务章")}};

  // Counts from 0, so this is the row with ID 2. HT_YZB lists that seal as YZ-2 in the state 损坏,
  // and the choice is refused with the message.
  dict.current = 1;
  modal.answer(QStringLiteral("印章【YZ-2】不是正常状态,请选择正常状态印章！"), vbOK);
  press(QStringLiteral("YZName"));
  EXPECT_EQ(text(QStringLiteral("yzcode")), QString());
  EXPECT_NE(seal->Text(), QStringLiteral("财务章"));
  EXPECT_TRUE(seal->IsLoadList == false);  // its list is read again on the next focus

  // The row with ID 1 is YZ-1 in the state 正常, so both the code partner and the combo are filled.
  dict.current = 0;
  press(QStringLiteral("YZName"));
  EXPECT_EQ(text(QStringLiteral("yzcode")), QStringLiteral("YZ-1"));
  EXPECT_EQ(seal->Text(), QStringLiteral("合同章"));

  // A department fills its code partner.
  add(CtrlTextBox, QStringLiteral("deptcode"));
  combo(QStringLiteral("Department"));
  // A single row, so dict.current, still 0, points at it.
  dict.rows = {{QStringLiteral("8"), QStringLiteral("人事处")}};
  press(QStringLiteral("Department"));
  // The picker offers only ID and Name; the code D08 comes from the row with ID 8 in
  // Pub_TypeDetail.
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D08"));
  EXPECT_EQ(text(QStringLiteral("Department")), QStringLiteral("人事处"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickButtonTest, AGridFieldGainsThePickedRowsOnce) {
  panel->AddCtrl(CtrlGrid, QStringLiteral("Members"), QString(), 1200, 300, 4000, 1500);
  ControlItem* field = panel->GetItem(QStringLiteral("Members"));
  ASSERT_TRUE(field && field->Grid);
  // Pub_TypeList has no entry for Members, so the tag supplies the dictionary list.
  field->SetTag(455);
  FlexGrid* g = field->Grid;
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  g->SetCols(3);
  // Only the header row exists, so every row counted later beyond the first came from the picker.
  g->SetRows(1);
  g->SetColKey(0, QStringLiteral("ID"));
  g->SetColKey(1, QStringLiteral("Name"));
  g->SetColKey(2, QStringLiteral("Code"));
  dict.columns = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Extra")};
  dict.rows = {{QStringLiteral("7"), QStringLiteral("财务处"), QStringLiteral("D07"), QStringLiteral("x")},
               {QStringLiteral("8"), QStringLiteral("人事处"), QStringLiteral("D08"), QStringLiteral("y")},
               {QStringLiteral("9"), QStringLiteral("后勤处"), QStringLiteral("D09"), QStringLiteral("z")}};
  // The first and third rows are selected; 人事处 between them must not be copied.
  dict.selected = {0, 2};
  press(QStringLiteral("Members"));
  // Choosing the same rows again adds nothing: one header and two rows make 3, where a blind copy
  // would end at 5.
  press(QStringLiteral("Members"));
  ASSERT_EQ(g->Rows(), 3);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("Name"))), QStringLiteral("财务处"));
  EXPECT_EQ(g->TextMatrix(2, g->ColIndex(QStringLiteral("Name"))), QStringLiteral("后勤处"));
  EXPECT_EQ(g->TextMatrix(2, g->ColIndex(QStringLiteral("Code"))), QStringLiteral("D09"));
  // The key of column 0 is never written, and a key the field's grid lacks is not copied.
  EXPECT_EQ(g->TextMatrix(1, 0), QString());
  EXPECT_EQ(g->ColIndex(QStringLiteral("Extra")), -1);
  // The test set up three columns only; the click itself adds the one with the key delete.
  EXPECT_GE(g->ColIndex(QStringLiteral("delete")), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickButtonTest, GroupPickerOpensTheGroupTreeOnTheFieldsGroup) {
  // With this setting on, UseDepartment opens the group tree instead of the dictionary.
  gSys.UseSysUGruopDept = 1;
  ControlItem* dept = combo(QStringLiteral("UseDepartment"), {{QStringLiteral("财务处"), 3}, {QStringLiteral("人事处"), 4}});
  choose(dept, 0);
  // The text now names the second entry while the index still points at the first. The tree must
  // open on group 4, the data of the typed name, not on 3.
  dept->cmbBox->setEditText(QStringLiteral("人事处"));
  qint32 group = -1, msgID = -1;
  QString table;
  // Runs when the tree dialog is executed and reads its public fields while it exists; they are
  // copied out because the dialog may be gone after the press.
  modal.answerDialog(QStringLiteral("dlgTree"), [&](QDialog* d) {
    auto* tree = static_cast<dlgTree*>(d);
    group = tree->lID;
    msgID = tree->lMsgID;
    table = tree->strTalbe;
    return int(QDialog::Rejected);
  });
  press(QStringLiteral("UseDepartment"), CtrlComboBox);
  EXPECT_EQ(group, 4);
  // The rights item comes from the host window, whose GetMsgID returns 1701.
  EXPECT_EQ(msgID, 1701);
  EXPECT_EQ(table, QStringLiteral("Sys_UGroup"));
  // The index has moved to the entry that matches the text, even though the tree was cancelled.
  EXPECT_EQ(dept->cmbBox->currentIndex(), 1);
  EXPECT_TRUE(errors.empty());

  // A host without a rights item ends the click in the log instead.
  QWidget plain;
  // A plain widget does not implement IFieldPanelMsgID, so the click has no rights item to ask
  // for.
  panel = std::make_unique<ControlItems>();
  panel->SetForm(&plain);
  combo(QStringLiteral("Department"));
  press(QStringLiteral("Department"), CtrlComboBox);
  // The list was empty just before, so this one error comes from the click on the plain host.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].context, QStringLiteral("department"));
  // The panel belongs to the fixture but its host is a local variable, so the panel is released
  // while the host still exists.
  panel.reset();
}

class ClickUploadTest : public ClickButtonTest {
 protected:
  // Writes the file to upload into a temporary folder and adds the four fields an upload fills.
  // EXPECT is used since ASSERT, which returns, cannot stand in a constructor.
  ClickUploadTest() {
    source = dir.filePath(QStringLiteral("report.final.docx"));
    QFile f(source);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new");
    f.close();
    // Only the path is set; the folder is not created here, so a test that needs it beforehand
    // makes it itself.
    share = dir.filePath(QStringLiteral("share"));
    for (const char* field : {"FilePath", "FileExt", "FileName", "RelPath"}) add(CtrlTextBox, QString::fromLatin1(field));
  }
  // A missing file gives a marker text, so it cannot be mistaken for an empty one.
  QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
  }

  QTemporaryDir dir;
  QString source;
  QString share;
};

TEST_F(ClickUploadTest, WithoutTheSharedFolderTheFieldKeepsTheLocalPath) {
  modal.answerFile(QString(), source);
  press(QStringLiteral("FilePath"));
  EXPECT_EQ(text(QStringLiteral("FilePath")), source);
  EXPECT_EQ(text(QStringLiteral("FileExt")), QStringLiteral("docx"));
  // The name is split at the last dot: report.final.docx gives report.final and docx.
  EXPECT_EQ(text(QStringLiteral("FileName")), QStringLiteral("report.final"));
  EXPECT_EQ(text(QStringLiteral("RelPath")), QString());
}

TEST_F(ClickUploadTest, AListWindowUploadsIntoTheRootOfTheSharedFolder) {
  gParm.UseServerShare = QStringLiteral("1");
  gParm.ServerSharePath = share;
  QDir().mkpath(share);
  // An older file of the same name already lies in the target, so reading new afterwards proves
  // that the upload replaces it.
  QFile old(share + QStringLiteral("/report.final.docx"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  modal.answerFile(QString(), source);
  press(QStringLiteral("FilePath"));
  // After an upload the field holds the file name alone, no longer the local path.
  EXPECT_EQ(text(QStringLiteral("FilePath")), QStringLiteral("report.final.docx"));
  EXPECT_EQ(fileText(share + QStringLiteral("/report.final.docx")), QStringLiteral("new"));
  EXPECT_EQ(text(QStringLiteral("RelPath")), QString());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ClickUploadTest, AnInputDialogUploadsUnderTheRecordsFolderAndKeepsTheChoice) {
  gParm.UseServerShare = QStringLiteral("1");
  gParm.ServerSharePath = share;
  dlgInputEx dlg;
  // Names the folder below the share that belongs to the record; the same text ends up in RelPath.
  dlg.mstrParentPath = QStringLiteral("HTFiles");
  // Replaces the panel made by the fixture, so its fields are gone and the four are added again on
  // the dialog.
  panel = std::make_unique<ControlItems>();
  panel->SetForm(&dlg);
  for (const char* field : {"FilePath", "FileExt", "FileName", "RelPath"}) add(CtrlTextBox, QString::fromLatin1(field));

  modal.answerFile(QString(), source);
  press(QStringLiteral("FilePath"));
  // The dialog remembers the full local path, while its field shows only the name.
  EXPECT_EQ(dlg.mstrFileName, source);
  EXPECT_EQ(text(QStringLiteral("FilePath")), QStringLiteral("report.final.docx"));
  EXPECT_EQ(text(QStringLiteral("RelPath")), QStringLiteral("HTFiles"));
  // Neither the share nor HTFiles existed before, so the upload has to create both.
  EXPECT_EQ(fileText(share + QStringLiteral("/HTFiles/report.final.docx")), QStringLiteral("new"));

  // A cancelled choice forgets the file and changes no field.
  modal.answerFile(QString(), QString());
  press(QStringLiteral("FilePath"));
  EXPECT_EQ(dlg.mstrFileName, QString());
  EXPECT_EQ(text(QStringLiteral("FilePath")), QStringLiteral("report.final.docx"));

  // A shared folder that cannot be made is announced, and the dialog keeps no file that never
  // arrived there.
  QFile blocker(dir.filePath(QStringLiteral("blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The share now points at an ordinary file, below which no folder can be created, so the upload
  // fails before anything is copied.
  gParm.ServerSharePath = blocker.fileName();
  modal.answerFile(QString(), source);
  modal.answer(QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！"), vbOK);
  press(QStringLiteral("FilePath"));
  EXPECT_EQ(dlg.mstrFileName, QString());
  EXPECT_EQ(text(QStringLiteral("FilePath")), QStringLiteral("report.final.docx"));
  // The dialog is a local variable hosting the panel's fields, so the panel is released first.
  panel.reset();
  // The failed upload was announced by its message and must not appear as a trapped error as well.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
