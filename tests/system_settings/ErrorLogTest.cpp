/*
 * Checks the records that mdlFile appends to its error and info logs by reading the files back
 * from a temporary installation. Each test writes records and compares the whole log with the
 * expected bodies through expectRecords. The current error is shared state: writing an error
 * record uses it up, so the order of SetCurrentError and the write calls decides which number a
 * record shows. The last test reaches the same log through ErrorTrap and LogTrappedError, after
 * the sink has been installed.
 */
#include <QDir>
#include <QRegularExpression>
#include <QWidget>

#include "SettingsFixture.h"
#include "system/mdlFile.h"

class ErrorLogTest : public SettingsTest {
 protected:
  // The base class blanks the title, so it must be set afterwards; head() matches this very text.
  // The current error is not part of resetAll and is cleared here, otherwise a number left by an
  // earlier test would turn up in Err().
  void SetUp() override {
    SettingsTest::SetUp();
    mdlFile::ClearCurrentError();
    SetAppTitle(QStringLiteral("启序zazuzuzi"));
  }
  void TearDown() override {
    mdlFile::ClearCurrentError();
    SettingsTest::TearDown();
  }

  QString errorLog() const { return readAll(install.file(QStringLiteral("Log/ErrorOper.log"))); }

  // The head every record starts with: title, version, ISO date and time, one blank.
  static QString head() {
    return QStringLiteral("\"启序zazuzuzi\\.Ver:1\\.0\\.0 \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ");
  }

  // Passes only if the log holds these records in this order, with no further record before or
  // after them. head() matches the opening quote and the loop adds the closing one with CR LF.
  // Bodies are escaped so that parentheses and dots, as in "mdlMain.Main(ctx)", are matched
  // literally.
  static void expectRecords(const QString& log, const QStringList& bodies) {
    QString pattern = QStringLiteral("^");
    for (const QString& body : bodies)
      pattern += head() + QRegularExpression::escape(body) + QStringLiteral("\"\\r\\n");
    pattern += u'$';
    EXPECT_TRUE(QRegularExpression(pattern).match(log).hasMatch()) << log.toStdString();
  }
};

TEST_F(ErrorLogTest, RecordFormat) {
  // A module name is written as passed, glued to the procedure.
  mdlFile::SetCurrentError(5, QStringLiteral("无效的过程调用"));
  mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("InitSysInfo"), QString(),
                         QStringLiteral("打开失败"));
  // The current error was taken over by that record.
  EXPECT_EQ(mdlFile::CurrentErrorNumber(), 0);
  // No description: " : " and the current error's description follow.
  mdlFile::SetCurrentError(3265, QStringLiteral("Item not found"));
  mdlFile::WriteErrorLog(QStringLiteral("mdlMain."), QStringLiteral("Main"), QStringLiteral("ctx"));
  // No current error: number 0, empty fallback.
  mdlFile::WriteErrorLog(QStringLiteral("mdlGridEx"), QStringLiteral("Load"));
  // An object is named by its type and a point; context quotes and line breaks stay as they are.
  QWidget w;
  // The record for "mdlMain." used up error 3265, so the two records after it report number 0.
  mdlFile::WriteErrorLog(&w, QStringLiteral("tbrTop_ButtonClick"),
                         QStringLiteral("Select * From T Where A=\"x\"\r\nAnd B=1"), QStringLiteral("bad"));
  expectRecords(errorLog(), {
                                QStringLiteral("mdlSystemInitSysInfo() Err(5):打开失败"),
                                QStringLiteral("mdlMain.Main(ctx) Err(3265): : Item not found"),
                                QStringLiteral("mdlGridExLoad() Err(0): : "),
                                QStringLiteral("QWidget.tbrTop_ButtonClick(Select * From T Where A=\"x\"\r\nAnd B=1) Err(0):bad"),
                            });
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("Log/LogInfo.log"))));
}

TEST_F(ErrorLogTest, InfoLogHasTheSameShape) {
  mdlFile::SetCurrentError(5, QStringLiteral("x"));
  mdlFile::WriteInfoLog(QStringLiteral("dlgQRCode."), QStringLiteral("MakeBar128"), QStringLiteral("ÄBC"),
                        QStringLiteral("无效字符"));
  expectRecords(readAll(install.file(QStringLiteral("Log/LogInfo.log"))),
                {QStringLiteral("dlgQRCode.MakeBar128(ÄBC) Err(5):无效字符")});
  EXPECT_FALSE(QFile::exists(install.file(QStringLiteral("Log/ErrorOper.log"))));
}

TEST_F(ErrorLogTest, AMissingLogFolderIsMadeAndAnUnwritableOneIsNoFailure) {
  // The folder must be absent at this point, or the write below would not show that it gets
  // created.
  ASSERT_FALSE(QFileInfo::exists(install.file(QStringLiteral("Log"))));
  mdlFile::WriteErrorLog(QStringLiteral("mdlA"), QStringLiteral("P"));
  expectRecords(errorLog(), {QStringLiteral("mdlAP() Err(0): : ")});

  // "Log" is a plain file: nothing can be written, and nothing escapes.
  ASSERT_TRUE(QDir(install.file(QStringLiteral("Log"))).removeRecursively());
  // Opening for writing creates an empty file, which occupies the name the log folder needs.
  QFile blocker(install.file(QStringLiteral("Log")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_NO_THROW(mdlFile::WriteErrorLog(QStringLiteral("mdlA"), QStringLiteral("P")));
  EXPECT_NO_THROW(mdlFile::WriteInfoLog(QStringLiteral("mdlA"), QStringLiteral("P")));
}

TEST_F(ErrorLogTest, TrappedErrorsLandInTheLog) {
  // SetUp clears the sink, so trapped errors reach the log only after this call.
  mdlFile::InstallErrorLogSink();
  // ErrorTrap returns false when the body raises. The raised number and text end up in the record,
  // and the last argument becomes the context in parentheses; left out, the parentheses stay
  // empty.
  EXPECT_FALSE(ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("LoadList"),
                         [] { RaiseError(3265, QStringLiteral("Item not found")); },
                         QStringLiteral("Select * From X")));
  EXPECT_FALSE(ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("InitSysInfo"),
                         [] { RaiseError(13, QStringLiteral("类型不匹配")); }));
  LogTrappedError(QStringLiteral("mdlData."), QStringLiteral("OpenDb"), QStringLiteral("a.sys"), -1,
                  QStringLiteral("locked"));
  expectRecords(errorLog(), {
                                QStringLiteral("frmMain.LoadList(Select * From X) Err(3265):Item not found"),
                                QStringLiteral("mdlSystemInitSysInfo() Err(13):类型不匹配"),
                                QStringLiteral("mdlData.OpenDb(a.sys) Err(-1):locked"),
                            });
  EXPECT_EQ(mdlFile::CurrentErrorNumber(), 0);
}
