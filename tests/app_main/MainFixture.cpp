/*
 * Gives each test a program in its start-up state, with errors and program launches caught in
 * lists instead of reaching the user. The constructor clears the shared globals, hooks the error
 * sink and the launcher, then runs the brand and system initialisation; the destructor unhooks
 * them and clears the globals again. A test sets settings and data first, because main() builds
 * the window on its first call and logIn() then opens the data file through it.
 */
#include "app_main/MainFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/mdlSkin.h"
#include "common/Paths.h"
#include "platform/os/Shell.h"
#include "rights/mdlRights.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

MainWindowTest::MainWindowTest() {
  resetAll();
  // Hooked before the initialisation below, so errors raised there are recorded too.
  oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
  Shell::SetLauncherForTests([this](const QString& what, const QStringList& args) {
    launches.push_back({what, args});
    return true;
  });
  // A null value means the variable was unset, which differs from set but empty; the destructor
  // needs this to choose between removing and restoring it.
  oldUser_ = qgetenv("USER");
  qputenv("USER", "tester");
  mdlSoftParm::InitBrand();
  mdlSystem::InitSysInfo();
}

MainWindowTest::~MainWindowTest() {
  // The window goes first, while the sink, the launcher and the globals it may use are still in
  // place.
  main_.reset();
  Shell::SetLauncherForTests({});
  SetErrorSink(oldSink_);
  if (oldUser_.isNull()) qunsetenv("USER");
  else qputenv("USER", oldUser_);
  resetAll();
}

void MainWindowTest::resetAll() {
  ResetSysGlobals();
  mdlReg::ResetRegState();
  ResetSystemStartupState();
  ResetParmGlobals();
  mdlRights::ResetRights();
  mdlSkin::ResetSkinState();
}

frmMainWindow& MainWindowTest::main() {
  if (!main_) main_ = std::make_unique<frmMainWindow>();
  return *main_;
}

QString MainWindowTest::dataFile() const {
  return PathJoin(gSet.DftPathWork, QStringLiteral("qxrecordsData.sys"));
}

void MainWindowTest::prepareDataFile(const QStringList& statements) {
  QDir().mkpath(gSet.DftPathWork);
  // QFile::copy refuses to overwrite, so a file already there would make the copy fail.
  QFile::remove(dataFile());
  ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/tmpqx.sys"), dataFile()));
  // The copy takes over the template's permissions; from a read-only template the statements below
  // could not be written.
  QFile::setPermissions(dataFile(), QFile::permissions(dataFile()) | QFileDevice::WriteOwner);
  DataLink db;
  db.DBSource = dataFile();
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  for (const QString& sql : statements) ASSERT_TRUE(db.Execute(sql)) << db.LastError().toStdString();
  db.Close();
}

ModalDriver::Rule& MainWindowTest::answerLogin(ModalDriver& modal, const QString& name,
                                               const QString& pwd) {
  return modal.answerDialog(QStringLiteral("frmLogin"), [name, pwd](QDialog* d) {
    auto* login = static_cast<frmLogin*>(d);
    login->chkIsSave->setChecked(false);
    login->cmbUserID->setEditText(name);
    login->txtPwd->setText(pwd);
    login->cmdOK->click();
    return login->result();
  });
}

void MainWindowTest::logIn(const QString& name, const QString& pwd) {
  ModalDriver modal;
  answerLogin(modal, name, pwd);
  ASSERT_TRUE(main().OpenFile(0));
  ASSERT_EQ(gSys.UserName, name);
  // The module's record window that the open showed is closed: these tests bring stand-ins.
  main().UnloadAllFroms();
  // Windows released with deleteLater would otherwise live on until an event loop runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FakeRecordWindow* MainWindowTest::openRecordWindow(qint32 softId, qint32 msgId, qint32 authState) {
  auto* doc = new FakeRecordWindow(softId, msgId, authState);
  main().AddChildWindow(doc);
  return doc;
}

QStringList MainWindowTest::rows(const QString& sql) {
  QStringList out;
  // No connection gives an empty list without a failure, just like a query that finds no rows.
  if (!gSys.DB) return out;
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
  if (!rs) return out;
  while (!rs->Eof()) {
    QStringList cols;
    // NULL and empty text stay distinct: the values 1, NULL and '' give "1|<null>|".
    for (int i = 0; i < rs->FieldCount(); ++i)
      cols << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
    out << cols.join(QLatin1Char('|'));
    rs->MoveNext();
  }
  return out;
}

QString MainWindowTest::denialFor(const QString& user) {
  return QStringLiteral("用户") + user +
         QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                        "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}
