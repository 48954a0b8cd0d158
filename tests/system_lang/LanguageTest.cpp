// Caption languages: windows, control arrays, grids, trees, list views, toolbars, tabs and
// command bars collected into "qxLan.sys" and shown from it.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "LanFixture.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlLanguage.h"

using namespace mdlReg;

namespace {

// A small window as the windows of the system are built: named controls, a frame holding some
// of them, a control array of two labels.
struct LanTestForm {
  std::unique_ptr<QWidget> frm = std::make_unique<QWidget>();
  QLabel* lblName;
  QLabel* label1;
  QPushButton* cmdOK;
  QCheckBox* chkAll;
  QGroupBox* fraInfo;
  QRadioButton* optA;
  QLineEdit* txtName;
  QLabel* lblItem[2];

  // The button's name can be chosen so that a test can spell it in another case than the stored
  // code.
  explicit LanTestForm(const QString& buttonName = QStringLiteral("cmdOK")) {
    frm->setObjectName(QStringLiteral("frmStaff"));
    frm->setWindowTitle(QStringLiteral("人员窗口"));
    auto* layout = new QVBoxLayout(frm.get());
    lblName = named<QLabel>(layout, "lblName", "姓名");
    label1 = named<QLabel>(layout, "Label1", "标签");
    cmdOK = named<QPushButton>(layout, buttonName, "确定");
    fraInfo = new QGroupBox(QStringLiteral("基本信息"));
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    layout->addWidget(fraInfo);
    auto* inner = new QVBoxLayout(fraInfo);
    chkAll = named<QCheckBox>(inner, "chkAll", "全部");
    optA = named<QRadioButton>(inner, "optA", "选项");
    txtName = named<QLineEdit>(inner, "txtName", "张三");
    for (int i = 0; i < 2; ++i) {
      lblItem[i] = named<QLabel>(inner, "lblItem", i == 0 ? "项目一" : "项目二");
      // Both labels have the same object name, and only this property tells the array's members
      // apart.
      lblItem[i]->setProperty("Index", i);
    }
    auto* unnamed = new QLabel(QStringLiteral("无名"));
    inner->addWidget(unnamed);
  }

  // W needs a constructor taking a QString. The layout makes the new control a child of the widget
  // it is set on.
  template <class W>
  static W* named(QVBoxLayout* layout, const QString& name, const char* text) {
    auto* w = new W(QString::fromUtf8(text));
    w->setObjectName(name);
    layout->addWidget(w);
    return w;
  }
};

TEST_F(LanTest, WindowCaptionsRoundTripThroughTheLanguageFile) {
  collectMode();
  {
    LanTestForm f;
    ApplyFormLanguage(f.frm.get(), QStringLiteral("frmStaff"), QStringLiteral("人员窗口"));
    // Collecting changes nothing on screen.
    EXPECT_EQ(f.lblName->text(), "姓名");
    EXPECT_EQ(f.frm->windowTitle(), "人员窗口");
  }
  ASSERT_EQ(count("FrmList"), 1);
  RecordsetPtr list = gDbLan->OpenRs("Select * From FrmList");
  EXPECT_EQ(list->Value("Code").toString(), "frmStaff");
  EXPECT_EQ(list->Value("Name").toString(), "人员窗口");
  // A new target row gets its own ID as its order number.
  EXPECT_EQ(list->Value("OrderNo").toInt(), list->Value("ID").toInt());

  // Window first, then labels, buttons, check boxes and frames in collection order; the option
  // button, the text box and the unnamed label have no row; the array has one.
  EXPECT_EQ(details("frmStaff"),
            QStringList({"frmStaff=Staff", "lblName=Name", "Label1=Label1", "cmdOK=OK",
                         "fraInfo=fraInfo", "chkAll=All", "lblItem=Item"}));
  RecordsetPtr item = gDbLan->OpenRs("Select * From FrmDetail Where Code='lblItem'");
  // The array's single row keeps the caption of the first member. The second member, "项目二", finds
  // the row already there.
  EXPECT_EQ(item->Value("Name").toString(), "项目一");
  EXPECT_EQ(item->Value("Caption").toString(), "项目一");
  EXPECT_EQ(item->Value("ObjID").toInt(), listId("frmStaff"));

  setTitle("frmStaff", "lblName", "'员工姓名'");
  // An empty title and a Null title are both stored titles: the two controls end up blank and do
  // not fall back to their built-in captions.
  setTitle("frmStaff", "Label1", "''");
  setTitle("frmStaff", "chkAll", "Null");
  applyMode();
  // A second form with the built-in captions, so that each changed text must have come from the
  // file.
  LanTestForm f;
  ApplyFormLanguage(f.frm.get(), QStringLiteral("frmStaff"), QStringLiteral("人员窗口"));
  EXPECT_EQ(f.frm->windowTitle(), "Staff");
  EXPECT_EQ(f.lblName->text(), "员工姓名");
  EXPECT_EQ(f.label1->text(), "");
  EXPECT_EQ(f.chkAll->text(), "");
  EXPECT_EQ(f.cmdOK->text(), "OK");
  // The title of a frame is its full name, whereas "cmdOK" lost its prefix and became "OK".
  EXPECT_EQ(f.fraInfo->title(), "fraInfo");
  // Both members read the one row of the array, so they show the same title.
  EXPECT_EQ(f.lblItem[0]->text(), "Item");
  EXPECT_EQ(f.lblItem[1]->text(), "Item");
  // Controls without a row keep their built-in text.
  EXPECT_EQ(f.optA->text(), "选项");
  EXPECT_EQ(f.txtName->text(), "张三");
  EXPECT_TRUE(errors.empty());
}

TEST_F(LanTest, CollectingAgainAddsOnlyMissingRowsAndKeepsEditedTitles) {
  collectMode();
  {
    LanTestForm f;
    // Deleting a child widget also takes it out of its parent and its layout, so the walk no
    // longer meets it.
    delete f.label1;  // not there at the first collection
    ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  }
  setTitle("frmStaff", "cmdOK", "'好'");
  // Six rows so far: the window, lblName, cmdOK, fraInfo, chkAll and one for the array. The full
  // form below adds Label1 as the seventh.
  const int before = count("FrmDetail");
  {
    LanTestForm f;
    // The other name shows whether collecting again overwrites the stored one.
    ApplyFormLanguage(f.frm.get(), "frmStaff", "另一个名字");
  }
  EXPECT_EQ(count("FrmList"), 1);
  EXPECT_EQ(count("FrmDetail"), before + 1);
  EXPECT_TRUE(details("frmStaff").contains("cmdOK=好"));
  EXPECT_EQ(details("frmStaff").last(), "Label1=Label1");  // new rows come after the old
  RecordsetPtr list = gDbLan->OpenRs("Select Name From FrmList");
  EXPECT_EQ(list->Value(0).toString(), "人员窗口");  // only the bill window renames its row

  // With both switches on, the same call collects and then shows the titles.
  applyMode();
  // Same state as applyMode(1). The edited title must survive the collecting that comes first.
  gSys.LanDebug = 1;
  LanTestForm f;
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_EQ(f.cmdOK->text(), "好");
  EXPECT_EQ(count("FrmDetail"), before + 1);
}

TEST_F(LanTest, SwitchesDecideWhetherAnythingHappens) {
  struct Case {
    int kind, debug, mul;
  };
  // Kinds 0 and 2 collect nothing even with both switches on, and kind 1 collects nothing with
  // both off.
  for (Case c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.kind << c.debug << c.mul);
    gSys.LanKind = c.kind;
    gSys.LanDebug = c.debug;
    gSys.LanMul = c.mul;
    LanTestForm f;
    ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
    EXPECT_EQ(count("FrmList"), 0);
  }
  // Apply mode alone on a window without rows: built-in captions, no row made.
  applyMode();
  LanTestForm f;
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_EQ(count("FrmList"), 0);
  EXPECT_EQ(f.cmdOK->text(), "确定");

  // Start-up leaves the link without a file when translation is off: collecting finds the
  // Data folder's file.
  gDbLan = std::make_shared<DataLink>();
  collectMode();
  // The new link has no DBSource, so the call itself has to find the file and open it. The count
  // below then reads through gDbLan and sees the first row made in this test.
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_EQ(count("FrmList"), 1);

  // No language file, or one that cannot be opened: nothing, and nothing reported.
  collectMode();
  gDbLan->Close();
  // First a closed link that names a file that does not exist, then no link at all. Both calls
  // must return without reaching the error sink.
  gDbLan->DBSource = install.dataPath() + "/missing.sys";
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  gDbLan.reset();
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_TRUE(errors.empty());
}

// With the Data folder above the program folder (RunInfo 1), collecting uses the language file
// that start-up opens there, not one beside the program.
TEST_F(LanTest, CollectingFindsTheLanguageFileWhereStartUpLooksForIt) {
  const QString above = install.root() + QStringLiteral("/Data");
  ASSERT_TRUE(QDir().mkpath(above));
  ASSERT_TRUE(QFile::copy(install.dataPath() + "/qxLan.sys", above + "/qxLan.sys"));
  // QFile::copy carries the source's permissions over. Owner write is added because collecting has
  // to insert rows into this copy.
  QFile::setPermissions(above + "/qxLan.sys", QFile::permissions(above + "/qxLan.sys") | QFileDevice::WriteOwner);
  gSys.RunInfo = 1;
  // A link without a DBSource, so that the path checked below was chosen by the language code.
  gDbLan = std::make_shared<DataLink>();
  collectMode();
  LanTestForm f;
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_EQ(gDbLan->DBSource, above + "/qxLan.sys");
  EXPECT_EQ(count("FrmList"), 1);
  // A separate link reads the other file directly, since count would look into the one gDbLan has
  // open.
  DataLink beside;
  beside.DBSource = install.dataPath() + "/qxLan.sys";
  ASSERT_TRUE(beside.Open());
  RecordsetPtr rs = beside.OpenRs(QStringLiteral("Select Count(*) From FrmList"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Value(0).toInt(), 0);
}

TEST_F(LanTest, KeysWithQuotesAndKeysOfAnotherCaseFindTheirRows) {
  collectMode();
  {
    LanTestForm f;
    f.frm->setObjectName("frm'Quote");
    f.cmdOK->setObjectName("cmd'OK");
    ApplyFormLanguage(f.frm.get(), "frm'Quote", "O'Brien");
    // The second call has to find the row made by the first through a key with a quote in it;
    // otherwise there would be two target rows or an error.
    ApplyFormLanguage(f.frm.get(), "frm'Quote", "O'Brien");
  }
  // GoogleTest evaluates the streamed message only when the check fails, so errors[0] is not
  // touched while the list is empty.
  EXPECT_TRUE(errors.empty()) << errors[0].description.toStdString();
  EXPECT_EQ(count("FrmList"), 1);
  // The first three letters are cut off as the prefix and the quote stays: "cmd'OK" gives "'OK".
  EXPECT_TRUE(details("frm'Quote").contains("cmd'OK='OK"));
  setTitle("frm'Quote", "cmd'OK", "'好的'");
  setTitle("frm'Quote", "cmdOK", "'x'");  // no such row: changes nothing

  // The stored codes match a control spelt in another case, as the lookups of collecting do.
  applyMode();
  // Both the control's name and the target's key now differ from the stored codes in case only.
  LanTestForm f(QStringLiteral("CMD'ok"));
  ApplyFormLanguage(f.frm.get(), "FRM'QUOTE", "O'Brien");
  EXPECT_EQ(f.cmdOK->text(), "好的");
  EXPECT_EQ(count("FrmList"), 1);
}

TEST_F(LanTest, FailuresAreLoggedAndLeaveTheCaptions) {
  // The target's row can still be made in FrmList, but each element fails when its own row is
  // looked up.
  exec("Drop Table FrmDetail");
  collectMode();
  LanTestForm f;
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  // One entry per element (both array members try); the walk goes on after each.
  ASSERT_EQ(errors.size(), 8u);
  EXPECT_EQ(errors[0].source, "mdlSystem");
  EXPECT_EQ(errors[0].procedure, "SetLanCtrlCaption");
  // The context holds the failing statement. The window comes first in the walk and the array
  // last.
  EXPECT_TRUE(errors[0].context.startsWith("Select * From FrmDetail Where Code='frmStaff' And ObjID="));
  EXPECT_TRUE(errors[7].context.contains("'lblItem'"));
  EXPECT_EQ(count("FrmList"), 1);

  // Titles that cannot be read replace nothing, and say nothing.
  errors.clear();
  applyMode();
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(f.cmdOK->text(), "确定");

  exec("Drop Table FrmList");
  collectMode();
  ApplyFormLanguage(f.frm.get(), "frmStaff", "人员窗口");
  // A single entry: without the target's ID no element is tried, or the missing FrmDetail would
  // have added entries of its own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "SerialLan");
  EXPECT_EQ(errors[0].context, "");
}

TEST_F(LanTest, GridHeadersUseColumnKeysAndEveryFixedRow) {
  FlexGrid grid;
  grid.SetCols(4);
  grid.SetRows(3);
  grid.SetFixedRows(2);
  // Columns 0 and 3 have no key. Column 3 has a caption, which shows that the key and not the text
  // decides whether a column gets a row.
  const char* keys[] = {"", "Code", "Name", ""};
  const char* captions[] = {"", "编号", "名称", "无键"};
  for (int c = 0; c < 4; ++c) {
    grid.SetColKey(c, keys[c]);
    grid.SetTextMatrix(0, c, QString::fromUtf8(captions[c]));
    grid.SetTextMatrix(1, c, QString::fromUtf8(captions[c]));
  }
  grid.SetTextMatrix(2, 1, "A001");
  collectMode();
  ApplyFormLanguage(&grid, "grdList5", "网格设置5");
  // The title of a column starts as its key, not its caption.
  EXPECT_EQ(details("grdList5"), QStringList({"Code=Code", "Name=Name"}));

  setTitle("grdList5", "Name", "'姓名'");
  // Debug 1 also collects again, which leaves the edited title as it is.
  applyMode(1);  // grids take no debug suffix
  ApplyFormLanguage(&grid, "grdList5", "网格设置5");
  EXPECT_EQ(grid.TextMatrix(0, 1), "Code");
  EXPECT_EQ(grid.TextMatrix(1, 1), "Code");
  EXPECT_EQ(grid.TextMatrix(0, 2), "姓名");
  EXPECT_EQ(grid.TextMatrix(1, 2), "姓名");
  // The first row below the fixed ones is data and keeps its text.
  EXPECT_EQ(grid.TextMatrix(2, 1), "A001");
  EXPECT_EQ(grid.TextMatrix(0, 3), "无键");

  // Without fixed rows, row 0 is the header that is read and written.
  FlexGrid flat;
  flat.SetCols(2);
  flat.SetRows(2);
  // Row 0 is now an ordinary row, yet it has to be treated as the header, while row 1 stays data.
  flat.SetFixedRows(0);
  flat.SetFixedCols(0);
  flat.SetColKey(0, "Code");
  flat.SetColKey(1, "Name");
  flat.SetTextMatrix(0, 1, "名称");
  flat.SetTextMatrix(1, 1, "张三");
  // The same target key is used, so this grid shows the rows collected from the first one,
  // including the edited "姓名".
  ApplyFormLanguage(&flat, "grdList5", "网格设置5");
  EXPECT_EQ(flat.TextMatrix(0, 0), "Code");
  EXPECT_EQ(flat.TextMatrix(0, 1), "姓名");
  EXPECT_EQ(flat.TextMatrix(1, 1), "张三");
}

TEST_F(LanTest, PreparedGridsPassThroughTheLanguageLayer) {
  // PrepareGrid runs here with the system configuration file open as gDbSys.
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = install.dataPath() + "/qxcfg.sys";
  ASSERT_TRUE(gDbSys->Open());
  // Cleared here and again at the end, so that cached grid layouts neither enter this test nor
  // outlast it.
  mdlGridEx::ResetGridDispCache();
  collectMode();
  FlexGrid grid;
  grid.setObjectName("grdPage");
  // No direct call to the language layer: PrepareGrid makes it, with the object name and the
  // number as the key, "grdPage" and 112 giving "grdPage112".
  mdlGridEx::PrepareGrid(&grid, 112, true, 0);
  ASSERT_GT(grid.Cols(), 2);
  const QString key = grid.ColKey(1);
  RecordsetPtr list = gDbLan->OpenRs("Select * From FrmList");
  ASSERT_EQ(list->RecordCount(), 1);
  EXPECT_EQ(list->Value("Code").toString(), "grdPage112");
  EXPECT_EQ(list->Value("Name").toString(), "网格设置112");
  // One row fewer than there are columns, and the first belongs to column 1, so column 0 has none.
  EXPECT_EQ(details("grdPage112").size(), grid.Cols() - 1);
  EXPECT_EQ(details("grdPage112").first(), key + u'=' + key);

  setTitle("grdPage112", key, "'译名'");
  applyMode();
  FlexGrid again;
  again.setObjectName("grdPage");
  // The title must be in place when PrepareGrid returns.
  mdlGridEx::PrepareGrid(&again, 112, true, 0);
  EXPECT_EQ(again.TextMatrix(0, again.ColIndex(key)), "译名");
  mdlGridEx::ResetGridDispCache();
}

TEST_F(LanTest, TreesAndListViewsTakeTheirTitlesAndDebugSuffix) {
  QTreeWidget tree;
  auto* root = new QTreeWidgetItem(&tree, QStringList("所有"));
  // Tree and list items are identified by the key under this role; the third tree item gets none
  // and so no row.
  root->setData(0, kItemKeyRole, "K1");
  auto* dept = new QTreeWidgetItem(root, QStringList("部门"));
  dept->setData(0, kItemKeyRole, "K2");
  new QTreeWidgetItem(root, QStringList("无键"));
  QListWidget list;
  auto* a = new QListWidgetItem("甲", &list);
  a->setData(kItemKeyRole, "a");
  collectMode();
  ApplyFormLanguage(&tree, "AnlyList", "报表");
  ApplyFormLanguage(&list, "lvwList", "列表");
  EXPECT_EQ(details("AnlyList"), QStringList({"K1=K1", "K2=K2"}));
  // A list view's title starts as key and text joined by a bar, a tree's as the key alone.
  EXPECT_EQ(details("lvwList"), QStringList({"a=a|甲"}));

  setTitle("AnlyList", "K2", "'科室'");
  applyMode(1);
  ApplyFormLanguage(&tree, "AnlyList", "报表");
  ApplyFormLanguage(&list, "lvwList", "列表");
  // The suffix in brackets is the target's ID in FrmList, so it is read from the file and not
  // written out here.
  const QString id = QString::number(listId("AnlyList"));
  EXPECT_EQ(dept->text(0), "科室[" + id + "]");
  EXPECT_EQ(root->text(0), "K1[" + id + "]");
  EXPECT_EQ(root->child(1)->text(0), "无键");
  EXPECT_EQ(a->text(), "a|甲[" + QString::number(listId("lvwList")) + "]");
}

TEST_F(LanTest, ToolbarsWalkDropDownItemsBeforeTheirButton) {
  QToolBar bar;
  // Buttons carry their key in the "Key" property. An empty key, as on the last button, gives no
  // row.
  auto keyed = [&](const char* key, const char* text) {
    QAction* act = bar.addAction(QString::fromUtf8(text));
    act->setProperty("Key", key);
    return act;
  };
  QAction* add = keyed("add", "增加");
  bar.addSeparator();
  QAction* save = keyed("save", "保存");
  auto* menu = new QMenu(&bar);
  // Menu items are identified by their object name, which is put after the key of their button:
  // "save" and "a" give "savea".
  for (const char* k : {"a", "b"}) menu->addAction(QString("保存") + k)->setObjectName(k);
  save->setMenu(menu);
  QAction* noKey = keyed("", "无键");
  collectMode();
  ApplyFormLanguage(&bar, "ToolBar", "ToolBar");
  EXPECT_EQ(details("ToolBar"),
            QStringList({"add=add", "savea=savea", "saveb=saveb", "save=save"}));

  applyMode(1);  // toolbars take no debug suffix
  ApplyFormLanguage(&bar, "ToolBar", "ToolBar");
  EXPECT_EQ(add->text(), "add");
  EXPECT_EQ(save->text(), "save");
  // The second menu item, whose row is "saveb".
  EXPECT_EQ(menu->actions()[1]->text(), "saveb");
  EXPECT_EQ(noKey->text(), "无键");
}

TEST_F(LanTest, TabKeysComeFromTabDataOrPosition) {
  QTabWidget tabs;
  tabs.addTab(new QWidget, "常规");
  tabs.addTab(new QWidget, "文件");
  tabs.addTab(new QWidget, "颜色");
  // A nonzero tab data value is the number in the key: 12 gives "12K". Tab 1 has 0 and tab 2 has
  // none, so both use their zero-based position, giving "1K" and "2K".
  tabs.tabBar()->setTabData(0, 12);
  tabs.tabBar()->setTabData(1, 0);
  collectMode();
  ApplyFormLanguage(&tabs, "NavfrmTest", "测试");
  EXPECT_EQ(details("NavfrmTest"),
            QStringList({"12K=12K_常规", "1K=1K_文件", "2K=2K_颜色"}));

  applyMode(1);
  ApplyFormLanguage(&tabs, "NavfrmTest", "测试");
  const QString id = QString::number(listId("NavfrmTest"));
  // The stored title is the key, an underscore and the caption; the target's ID is added only on
  // screen.
  EXPECT_EQ(tabs.tabText(0), "12K_常规[" + id + "]");
  EXPECT_EQ(tabs.tabText(2), "2K_颜色[" + id + "]");
}

TEST_F(LanTest, CommandBarControlsAreKeyedByIdAndPosition) {
  QMenuBar bar;
  auto* file = new QMenu("文件", &bar);
  // A menu on the bar is represented by its menu action, so the ID is set there and not on the
  // QMenu.
  file->menuAction()->setProperty("CmdID", 1000);
  bar.addMenu(file);
  QAction* open = file->addAction("打开");
  open->setProperty("CmdID", 1134);
  file->addSeparator();
  QAction* quit = file->addAction("退出");
  quit->setProperty("CmdID", 1001);
  QAction* help = bar.addAction("帮助");
  // The same ID as "打开" in the pop-up, but no clash: controls on the bar add their position
  // counted from 1, so this second one is "11342", while pop-up items use the bare ID "1134".
  help->setProperty("CmdID", 1134);
  collectMode();
  ApplyFormLanguage(&bar, "frmMainBars", "主菜单");
  EXPECT_EQ(details("frmMainBars"),
            QStringList({"10001=10001文件", "1134=1134打开", "1001=1001退出", "11342=11342帮助"}));

  applyMode(1);
  ApplyFormLanguage(&bar, "frmMainBars", "主菜单");
  // On a command bar the suffix repeats the control's own code, not the target's ID as for trees
  // and tabs.
  EXPECT_EQ(file->title(), "10001文件[10001]");
  EXPECT_EQ(open->text(), "1134打开");  // pop-up items take no suffix
  EXPECT_EQ(help->text(), "11342帮助[11342]");
}

TEST_F(LanTest, OtherObjectsAreLeftAlone) {
  collectMode();
  QLineEdit text("文本");
  text.setObjectName("txtName");
  // A plain QObject is accepted as well, although it is no widget and has no caption.
  QObject plain;
  ApplyFormLanguage(&text, "txtName", "文本");
  ApplyFormLanguage(&plain, "plain", "对象");
  // The target's row is made, but it has no elements.
  EXPECT_EQ(count("FrmList"), 2);
  EXPECT_EQ(count("FrmDetail"), 0);
  EXPECT_EQ(text.text(), "文本");
}

}  // namespace
