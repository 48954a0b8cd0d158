/*
 * Lets the user pick an account set from the DBList table, connects to it and logs in.
 * RegisterWzdFileDialog installs the function that shows the window modally and hands back its
 * ModalResult. The constructor builds a grid with a built-in layout; the first show runs
 * Form_Load, which applies the stored grid definition if there is one and then fills the rows.
 * Toolbar, double click and popup menu act on the current grid row. Cells are found by column key,
 * so either layout must provide the same keys.
 */
#include "accounts/dlgWzdFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "system/mdlShell.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlConnect.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace {

const QString kWzdSource = QStringLiteral("dlgWzdFile");

// One list column: its key, heading, width and whether it shows a check box. Widths are in twips,
// 15 to the pixel at 96 dpi, so 1050 is 70 pixels. With the 270 of the fixed column the widths add
// up to 8700 twips, or 580 pixels, which fits the window's starting width of 680.
struct WzdColumn {
  const char* key;
  const char* caption;
  int twips;
  bool check;
};

// The window's own list layout, used when the grid definition "wzdFile" is missing.
const WzdColumn kWzdColumns[] = {
    {"IsDft", "设置缺省", 1050, true},        {"DBName", "帐套代号", 1500, false},
    {"ChineseName", "帐套名称", 1485, false}, {"DBSource", "帐套位置", 2355, false},
    {"CreateTime", "创建时间", 2040, false},
};

}  // namespace

dlgWzdFile::dlgWzdFile(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgWzdFile"));
  setWindowTitle(QStringLiteral("选择帐套"));
  // Wide enough for the list's own columns when no position was saved yet.
  resize(680, 360);
  BuildControls();
  // Remembers the account set in use, and stays empty unless a connection is open and a user is
  // logged in. A server database is held as its lower-case name, a data file as its absolute path.
  if (gSys.DB && gSys.DB->IsOpen() && !gSys.UserName.isEmpty())
    mWorkingFile = gSys.DBType == 1 ? gSys.DB->DBName.toLower()
                                    : QFileInfo(gSys.DB->DBSource).absoluteFilePath();
}

dlgWzdFile::~dlgWzdFile() = default;

void dlgWzdFile::BuildControls() {
  auto* elcMain = new QVBoxLayout(this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The first text becomes both the action's data, which tbrTop_ButtonClick compares in lower
  // case, and its object name, by which Form_Load finds "Set".
  const std::pair<const char*, const char*> buttons[] = {
      {"OK", "确定"},     {"Cancel", "取消"}, {"Add", "增加"},
      {"Delete", "删除"}, {"Import", "导入"}, {"Set", "设置"},
  };
  for (const auto& [key, caption] : buttons) {
    QAction* a = tbrTop->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(key));
    a->setData(QString::fromLatin1(key));
    connect(a, &QAction::triggered, this, [this, a] { tbrTop_ButtonClick(a->data().toString()); });
  }
  elcMain->addWidget(tbrTop);
  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  elcMain->addWidget(grdPage, 1);
  ApplyOwnLayout();

  connect(grdPage, &FlexGrid::DblClick, this, [this] { ProcOpenFile(); });
  // Button 2 is the right mouse button.
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  // Cancels editing in every column but IsDft, because the grid as a whole is editable.
  connect(grdPage, &FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    if (grdPage->ColKey(col).compare(QStringLiteral("IsDft"), Qt::CaseInsensitive) != 0)
      cancel = true;
  });
  connect(grdPage, &FlexGrid::AfterEdit, this,
          [this](int row, int col) { grdPage_AfterEdit(row, col); });
}

void dlgWzdFile::ApplyOwnLayout() {
  grdPage->SetRows(1);
  grdPage->SetFixedRows(1);
  // Column 0 is the fixed margin, so the five layout entries take columns 1 to 5 and the grid has
  // six in all.
  grdPage->SetCols(1 + static_cast<int>(std::size(kWzdColumns)));
  grdPage->SetFixedCols(1);
  grdPage->SetColWidth(0, 270);
  int col = 1;
  for (const WzdColumn& c : kWzdColumns) {
    grdPage->SetColKey(col, QString::fromLatin1(c.key));
    grdPage->SetTextMatrix(0, col, QString::fromUtf8(c.caption));
    grdPage->SetColWidth(col, c.twips);
    if (c.check) grdPage->SetColDataType(col, flexDTBoolean);
    ++col;
  }
  grdPage->SetEditable(flexEDKbdMouse);
}

// A window can be shown more than once, but loading must happen once. The flag is set before
// Form_Load because that may open a message box, during which further events are handled.
void dlgWzdFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mLoaded) return;
  mLoaded = true;
  Form_Load();
}

void dlgWzdFile::done(int r) {
  Form_Unload();
  QDialog::done(r);
}

// The columns are settled first, from the stored definition or the built-in layout, and the rows
// are loaded into them afterwards. mGridType keeps its value for Form_Unload.
void dlgWzdFile::Form_Load() {
  ErrorTrap(kWzdSource, QStringLiteral("Form_Load"), [&] {
    mdlReg::RestoreFormPosition(this, false);
    if (gDbSys) {
      RecordsetPtr rs =
          gDbSys->OpenRs(QStringLiteral("Select * From GridList Where tblName ='wzdFile'"));
      if (rs && !rs->Eof()) {
        mListTitle = rs->Value(QStringLiteral("ChineseName")).toString();
        setWindowTitle(QStringLiteral("选择") + mListTitle);
        mGridType = static_cast<int>(vb::Val(rs->Value(QStringLiteral("GridType")).toString()));
        mdlGridEx::PrepareGrid(grdPage, mGridType, true, 0);
        // Editing is switched on again after the definition is applied, since the default mark is
        // set by ticking a cell.
        grdPage->SetEditable(flexEDKbdMouse);
      }
    }
    LoadDbList();
    // Having no rows beyond the fixed ones means the list is empty: with one heading row, Rows()
    // is 1. Code 2 is the same operation as the "Add" button.
    if (grdPage->Rows() <= grdPage->FixedRows()) {
      if (MsgBox(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"),
                 vbOKCancel | vbQuestion) == vbOK)
        ProcAddDelFile(2);
    }
    // The server settings make sense for a server database alone, so the button is hidden for data
    // files.
    if (QAction* set = tbrTop->findChild<QAction*>(QStringLiteral("Set")))
      set->setVisible(gSys.DBType == 1);
    mdlReg::RestoreFormPosition(this, false);
    mdlSystem::InitToolBarIcons(tbrTop);
  });
}

void dlgWzdFile::Form_Unload() {
  mdlReg::SaveFormPosition(this);
  // Type 0 means the built-in layout is in use, and there is no stored grid type to save the
  // widths under.
  if (mGridType != 0) mdlGridEx::SaveGridColWidths(grdPage, mGridType);
}

void dlgWzdFile::LoadDbList() {
  ErrorTrap(kWzdSource, QStringLiteral("LoadDbList"), [&] {
    // Old rows are removed before anything can fail, so a missing manager connection shows an
    // empty list and not outdated entries.
    grdPage->SetRows(grdPage->FixedRows());
    if (!gSys.DBMng) return;
    mdlGridEx::LoadGridBySQL(grdPage, gSys.DBMng.get(), QStringLiteral("Select * From DBList"));
  });
}

// Lower-casing lets the button key "OK" match "ok". The keys "exit", "del" and "refresh" are
// accepted too, although BuildControls creates no buttons for them.
void dlgWzdFile::tbrTop_ButtonClick(const QString& buttonKey) {
  const QString key = buttonKey.toLower();
  ErrorTrap(
      kWzdSource, QStringLiteral("tbrTop_ButtonClick"),
      [&] {
        if (key == QLatin1String("ok")) {
          ProcOpenFile();
        } else if (key == QLatin1String("cancel") || key == QLatin1String("exit")) {
          reject();
        } else if (key == QLatin1String("add")) {
          ProcAddDelFile(2);
        } else if (key == QLatin1String("delete") || key == QLatin1String("del")) {
          ProcAddDelFile(4);
        } else if (key == QLatin1String("import")) {
          ProcImportDB();
        } else if (key == QLatin1String("refresh")) {
          LoadDbList();
        } else if (key == QLatin1String("set")) {
          // The server dialog connects to the server's own database; the manager database
          // is connected again under its name afterwards.
          if (!gSys.DBMng) return;
          const QString manager = gSys.DBMng->DBName;
          if (!mdlSystem::ConnectDBMng(true)) return;
          gSys.DBMng->DBName = manager;
          gSys.DBMng->Open();
          LoadDbList();
        }
      },
      key);
}

// Goes from the selected row to gSys, then checks that the file or database exists, connects and
// logs in. Each step that fails shows its own message or simply returns, and the window stays open
// for another choice.
void dlgWzdFile::ProcOpenFile() {
  CaughtError err;
  // TryRun is true when the block ended without a raised error, early returns included. The
  // general failure message and the log entry below are therefore reached for raised errors alone,
  // with their details in err.
  if (TryRun(
          [&] {
            const int row = grdPage->Row();
            // With one fixed row, row 0 is the heading and -1 is no row at all; both are refused.
            if (row < grdPage->FixedRows()) {
              MsgBox(QStringLiteral("请选定要打开的帐套！"), vbExclamation);
              return;
            }
            const QString name = grdPage->TextMatrix(row, grdPage->ColIndex("DBName"));
            const QString source = grdPage->TextMatrix(row, grdPage->ColIndex("DBSource"));
            gSys.DBCaption = grdPage->TextMatrix(row, grdPage->ColIndex("ChineseName"));
            gSys.DBName = name;
            if (gSys.DBType != 1) {
              // The running-from-a-sub-folder mode always works on the template file.
              gSys.DBSource = gSys.RunInfo == 1 ? SysDataFile(QStringLiteral("tmpqx.sys"))
                                                : mdlSystem::DataFilePath(source);
              gSys.DBPwd.clear();
              if (!QFileInfo::exists(gSys.DBSource)) {
                MsgBox(QStringLiteral("文件") + gSys.DBSource +
                           QStringLiteral("不存在！请删掉该帐套后新建一个帐套！"),
                       vbExclamation);
                return;
              }
            } else {
              // A missing manager connection is treated like a missing database, and is tested
              // first so that IsExistDB is not called through a null pointer.
              if (!gSys.DBMng || !gSys.DBMng->IsExistDB(name)) {
                MsgBox(QStringLiteral("数据库") + name +
                           QStringLiteral(" 不存在！请联系系统管理员删掉该帐套后新建一个帐套！"),
                       vbExclamation);
                return;
              }
              if (gSys.RunInfo == 1) gSys.DBName = QStringLiteral("tmpqx");
            }
            if (!mdlSystem::DBAdoConnect(gSys, 0)) {
              MsgBox(QStringLiteral("连接数据库 ") + gSys.DBSource + QStringLiteral(" 失败！"),
                     vbExclamation);
              return;
            }
            if (!LoginToCurrentFile()) return;
            // This value, not the dialog's own result code, is what the registered function
            // returns to its caller.
            ModalResult = 2;
            hide();
            setResult(QDialog::Accepted);
          },
          &err))
    return;
  MsgBox(QStringLiteral("打开文件 ") + gSys.DBSource + QStringLiteral(" 失败！") + err.description,
         vbExclamation);
  LogTrappedError(kWzdSource, QStringLiteral("ProcOpenFile"), QString(), err.number,
                  err.description);
}

bool dlgWzdFile::LoginToCurrentFile() { return ShowLoginDialog(); }

void dlgWzdFile::grdPage_AfterEdit(int row, int col) {
  if (grdPage->ColKey(col).compare(QStringLiteral("IsDft"), Qt::CaseInsensitive) != 0) return;
  if (!gSys.DBMng) return;
  DataLink& mng = *gSys.DBMng;
  // SqlStr supplies the quotes around the value, as the statements below add none.
  const QString code = SqlStr(grdPage->TextMatrix(row, grdPage->ColIndex("DBName")));
  // The check box's text is "True"/"False"; ValueMatrix reads "True" as -1, where Val would
  // read every tick as 0 and clear the mark instead of setting it.
  if (grdPage->ValueMatrix(row, col) != 0) {
    // All marks are cleared before the new one is set, so at most one row remains the default; in
    // the reverse order the new mark would be wiped as well. The loop repeats this in the grid
    // without reloading: ticking row 3 of 4 sets rows 1, 2 and 4 to "False".
    mng.Execute(QStringLiteral("Update DBList Set IsDft= 0"));
    mng.Execute(QStringLiteral("Update DBList Set IsDft= 1 Where DBName=") + code);
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
      if (r != row) grdPage->SetTextMatrix(r, col, QStringLiteral("False"));
  } else {
    // Unticking clears this row's mark and chooses no other default.
    mng.Execute(QStringLiteral("Update DBList Set IsDft= 0 Where DBName=") + code);
  }
}

// Changes the display name alone; DBName identifies the record and stays as it is. An empty input
// changes nothing.
void dlgWzdFile::ProcRenameFile() {
  const int row = grdPage->Row();
  if (row < grdPage->FixedRows()) {
    MsgBox(QStringLiteral("请选定要修改的帐套！"), vbExclamation);
    return;
  }
  const QString name = InputBox(QStringLiteral("请输入新的帐套名称"), QString(), QString());
  if (name.isEmpty()) return;
  const QString code = grdPage->TextMatrix(row, grdPage->ColIndex("DBName"));
  if (gSys.DBMng)
    gSys.DBMng->Execute(QStringLiteral("Update DBList Set ChineseName= ") + SqlStr(name) +
                        QStringLiteral(" Where DBName=") + SqlStr(code));
  // The cell is updated in place, so the list need not be reloaded and the current row is kept.
  grdPage->SetTextMatrix(row, grdPage->ColIndex("ChineseName"), name);
}

void dlgWzdFile::ShowPopupMenu(int flag) {
  ErrorTrap(kWzdSource, QStringLiteral("ShowPopupMenu"), [&] {
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("Popup"));
    if (flag == 0) {
      QAction* rename = popup.addAction(QStringLiteral("修改名称"));
      rename->setData(1);
    }
    // exec waits for the choice and gives null when the menu is dismissed. The action belongs to
    // the local menu, so it must be read before this block ends.
    QAction* chosen = popup.exec(QCursor::pos());
    if (chosen && chosen->data().toInt() == 1) ProcRenameFile();
  });
}

// Has to run before mdlSystem can open this window. The dialog is a local object of the installed
// function, and ModalResult is copied out before it is destroyed.
void RegisterWzdFileDialog() {
  mdlSystem::SetWzdFileDialog([] {
    dlgWzdFile window(frmMain::Widget());
    ShowModal(&window);
    return window.ModalResult;
  });
}
