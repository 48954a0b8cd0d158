/*
 * Checks that mdlReg remembers where a window was, how large it was and whether it was minimised
 * or maximised. Places are stored in twips, 15 to a pixel, in one RegPostion row per window name,
 * or in the registry when no database has been attached. A typical test attaches the database,
 * restores a window, moves it, saves it and then restores a second window of the same name to see
 * the stored place take effect. The object name links the windows, so both must carry the same
 * one.
 */
#include <QWidget>

#include "SettingsFixture.h"
#include "platform/db/DataLink.h"
#include "platform/os/Registry.h"

namespace {

// The measures stay QVariants as read from the table; an empty field gives 0 through toInt().
struct PositionRow {
  QVariant state, left, top, width, height;
};

}  // namespace

class FormPositionTest : public SettingsTest {
 protected:
  // The registry keys are built after the base reset, which clears the state they belong to.
  // DBSource must be set before Open, and a failed Open ends the test here because ASSERT in SetUp
  // keeps the test body from running.
  void SetUp() override {
    SettingsTest::SetUp();
    initKeys();
    gSys.RunInfo = 0;
    gDbSys = std::make_shared<DataLink>();
    gDbSys->DBSource = SysDataFile(QStringLiteral("qxcfg.sys"));
    ASSERT_TRUE(gDbSys->Open()) << gDbSys->LastError().toStdString();
  }

  // Kept out of SetUp so that a test can leave it out and exercise the registry path with the same
  // open database.
  void attachDb() { mdlReg::SetPostionDB(gDbSys); }

  // A top-level window at 100,120 of 400×300 pixels: 1500, 1800, 6000, 4500 twips.
  static std::unique_ptr<QWidget> makeForm(const QString& name) {
    auto w = std::make_unique<QWidget>();
    w->setObjectName(name);
    w->setGeometry(100, 120, 400, 300);
    return w;
  }

  // Returns -1 when the query itself fails, so a broken query cannot pass for "no rows".
  int rowCount(const QString& name) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From RegPostion Where Name=") + SqlQuoteForTest(name));
    return rs ? int(rs->RecordCount()) : -1;
  }

  // A missing row is reported as a failure, and the empty row returned lets the test go on; its
  // values then read as 0.
  PositionRow row(const QString& name) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From RegPostion Where Name=") + SqlQuoteForTest(name));
    if (!rs || rs->Eof()) {
      ADD_FAILURE() << "no RegPostion row " << name.toStdString();
      return {};
    }
    return {rs->Value(QStringLiteral("State")), rs->Value(QStringLiteral("Left")), rs->Value(QStringLiteral("Top")),
            rs->Value(QStringLiteral("Width")), rs->Value(QStringLiteral("Height"))};
  }

  // Doubles quotes for use inside an SQL literal: O'Brien becomes 'O''Brien'. The copy is needed
  // because replace() changes the string in place.
  static QString SqlQuoteForTest(const QString& s) {
    QString t = s;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
  }

  // The text goes into the statement unchanged, so the caller writes SQL values in the column
  // order given here and quotes the name itself.
  bool insertRow(const QString& values) {
    return gDbSys->Execute(QStringLiteral("Insert Into RegPostion (Name, State, Left, Top, Width, Height) Values (") +
                           values + u')');
  }
};

TEST_F(FormPositionTest, FirstOpeningRecordsTheDesignPlaceAndSaveRoundTrips) {
  attachDb();
  auto frm = makeForm(QStringLiteral("frmOption"));
  // There is no row yet, so the window keeps its place and that place is written as the first row.
  mdlReg::RestoreFormPosition(frm.get(), false);
  EXPECT_EQ(frm->geometry(), QRect(100, 120, 400, 300));
  const PositionRow first = row(QStringLiteral("frmOption"));
  EXPECT_EQ(first.state.toInt(), 0);
  EXPECT_EQ(first.left.toInt(), 1500);
  EXPECT_EQ(first.top.toInt(), 1800);
  EXPECT_EQ(first.width.toInt(), 6000);
  EXPECT_EQ(first.height.toInt(), 4500);

  frm->setGeometry(50, 60, 500, 410);
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));
  // Saving again must update the existing row and not add a second one. The new width is 500 × 15
  // = 7500 twips.
  EXPECT_EQ(rowCount(QStringLiteral("frmOption")), 1);
  EXPECT_EQ(row(QStringLiteral("frmOption")).width.toInt(), 7500);

  auto reopened = makeForm(QStringLiteral("frmOption"));
  mdlReg::RestoreFormPosition(reopened.get(), false);
  EXPECT_EQ(reopened->geometry(), QRect(50, 60, 500, 410));

  // Keeping the place restores the size only.
  auto kept = makeForm(QStringLiteral("frmOption"));
  mdlReg::RestoreFormPosition(kept.get(), true);
  EXPECT_EQ(kept->geometry(), QRect(100, 120, 500, 410));
}

TEST_F(FormPositionTest, DamagedMeasuresAreReadSafely) {
  attachDb();
  // Width 200 is too narrow; empty Left and Height read as 0.
  ASSERT_TRUE(insertRow(QStringLiteral("'frmNarrow', 0, Null, 30, 200, Null")));
  auto frm = makeForm(QStringLiteral("frmNarrow"));
  mdlReg::RestoreFormPosition(frm.get(), false);
  // Top is 30 / 15 = 2 pixels. Width 200 twips is only about 13 pixels and Height reads as 0, so
  // both are raised to the minimum of 200 pixels.
  EXPECT_EQ(frm->geometry(), QRect(0, 2, 200, 200));
  EXPECT_EQ(row(QStringLiteral("frmNarrow")).width.toInt(), 200);  // unchanged until a save

  // An unreadable database leaves the window's own place, with the same size rule.
  mdlReg::SetPostionDB(std::make_shared<DataLink>());
  auto tiny = makeForm(QStringLiteral("frmTiny"));
  tiny->resize(20, 300);
  mdlReg::RestoreFormPosition(tiny.get(), false);
  // Only the width of 20 is raised to 200; the height of 300 is above the minimum and stays.
  EXPECT_EQ(tiny->geometry(), QRect(100, 120, 200, 300));
  EXPECT_FALSE(mdlReg::SaveFormPosition(tiny.get()));
}

TEST_F(FormPositionTest, MinimisedAndMaximisedClosesKeepTheNormalPlace) {
  attachDb();
  auto frm = makeForm(QStringLiteral("frmDoc"));
  mdlReg::RestoreFormPosition(frm.get(), false);
  frm->setGeometry(40, 50, 300, 200);
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));

  // Minimised: only the state is stored; the window reopens normal at its normal place.
  frm->setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));
  PositionRow r = row(QStringLiteral("frmDoc"));
  EXPECT_EQ(r.state.toInt(), 1);
  // Still 40 × 15 = 600, the value from the normal save before the window was minimised.
  EXPECT_EQ(r.left.toInt(), 600);
  auto again = makeForm(QStringLiteral("frmDoc"));
  mdlReg::RestoreFormPosition(again.get(), false);
  // Only these two bits are compared, because windowState() can carry others, such as the active
  // flag.
  EXPECT_EQ(again->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
  EXPECT_EQ(again->geometry(), QRect(40, 50, 300, 200));

  // Maximised: reopens maximised and returns to the last normal place.
  again->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(mdlReg::SaveFormPosition(again.get()));
  EXPECT_EQ(row(QStringLiteral("frmDoc")).state.toInt(), 2);
  auto third = makeForm(QStringLiteral("frmDoc"));
  mdlReg::RestoreFormPosition(third.get(), false);
  EXPECT_TRUE(third->windowState() & Qt::WindowMaximized);
  // While a window is maximised, normalGeometry() tells the place it will return to.
  EXPECT_EQ(third->normalGeometry(), QRect(40, 50, 300, 200));
}

TEST_F(FormPositionTest, AFirstSaveWhileMaximisedStoresTheNormalPlace) {
  attachDb();
  auto frm = makeForm(QStringLiteral("frmNew"));
  frm->setWindowState(Qt::WindowMaximized);
  // No row exists to keep a normal place from, so this save must write one along with the state:
  // 400 × 15 = 6000 and 300 × 15 = 4500.
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));
  const PositionRow r = row(QStringLiteral("frmNew"));
  EXPECT_EQ(r.state.toInt(), 2);
  EXPECT_EQ(r.width.toInt(), 6000);
  EXPECT_EQ(r.height.toInt(), 4500);
  auto again = makeForm(QStringLiteral("frmNew"));
  // A different starting geometry makes sure that the size checked below comes from the row.
  again->setGeometry(0, 0, 10, 10);
  mdlReg::RestoreFormPosition(again.get(), false);
  EXPECT_TRUE(again->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(again->normalGeometry().size(), QSize(400, 300));
  EXPECT_EQ(again->pos() * 15, QPoint(r.left.toInt(), r.top.toInt()));
}

TEST_F(FormPositionTest, CallerDefaultsAndSuffixes) {
  attachDb();
  // The main window's defaults: 1000, 1000, 10000, 7000 twips, maximised.
  auto mainFrm = makeForm(QStringLiteral("frmMain"));
  mdlReg::RestoreFormPosition(mainFrm.get(), false, 1000, 1000, 10000, 7000, 2);
  const PositionRow r = row(QStringLiteral("frmMain"));
  EXPECT_EQ(r.state.toInt(), 2);
  EXPECT_EQ(r.left.toInt(), 1000);
  EXPECT_EQ(r.width.toInt(), 10000);
  EXPECT_EQ(r.height.toInt(), 7000);
  EXPECT_TRUE(mainFrm->windowState() & Qt::WindowMaximized);
  // Twips to the nearest pixel (the one rounding rule of the program).
  EXPECT_EQ(mainFrm->normalGeometry(), QRect(67, 67, 667, 467));

  // One window class, several purposes: one row per suffix (any text, quotes included).
  auto a = makeForm(QStringLiteral("dlgInput"));
  auto b = makeForm(QStringLiteral("dlgInput"));
  // The suffix is glued to the object name, so this row is called "dlgInput12".
  mdlReg::RestoreFormPositionEx(a.get(), QStringLiteral("12"), false);
  mdlReg::RestoreFormPositionEx(b.get(), QStringLiteral("O'Brien"), false);
  a->resize(111, 222);
  ASSERT_TRUE(mdlReg::SaveFormPositionEx(a.get(), QStringLiteral("12")));
  ASSERT_TRUE(mdlReg::SaveFormPositionEx(b.get(), QStringLiteral("O'Brien")));
  // Only the first window was resized, to 111 × 15 = 1665 twips; the other keeps 400 × 15 = 6000.
  // Equal widths would mean that the two share a row.
  EXPECT_EQ(row(QStringLiteral("dlgInput12")).width.toInt(), 1665);
  EXPECT_EQ(row(QStringLiteral("dlgInputO'Brien")).width.toInt(), 6000);
  EXPECT_EQ(rowCount(QStringLiteral("dlgInput")), 0);
}

TEST_F(FormPositionTest, WithoutADatabasePositionsGoToTheRegistry) {
  auto frm = makeForm(QStringLiteral("frmOption"));
  // attachDb() is not called here, which is what sends the positions to the registry.
  mdlReg::RestoreFormPosition(frm.get(), false);
  EXPECT_EQ(frm->geometry(), QRect(100, 120, 400, 300));
  const QString key = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Postion\\frmOption");
  EXPECT_FALSE(Registry::KeyExists(key));  // a restore creates nothing

  frm->setGeometry(10, 20, 300, 200);
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));
  EXPECT_EQ(Registry::GetValue(key, QStringLiteral("Width")), QVariant(qint32(4500)));
  // Maximised, only the state is written.
  ASSERT_TRUE(Registry::SetDword(key, QStringLiteral("Left"), 300));
  frm->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(mdlReg::SaveFormPosition(frm.get()));
  EXPECT_EQ(Registry::GetValue(key, QStringLiteral("State")), QVariant(qint32(2)));
  EXPECT_EQ(Registry::GetValue(key, QStringLiteral("Left")), QVariant(qint32(300)));

  auto again = makeForm(QStringLiteral("frmOption"));
  mdlReg::RestoreFormPosition(again.get(), false);
  EXPECT_TRUE(again->windowState() & Qt::WindowMaximized);
  // Left comes from the planted value, 300 / 15 = 20, and not from the window's own 10.
  EXPECT_EQ(again->normalGeometry(), QRect(20, 20, 300, 200));
  EXPECT_EQ(rowCount(QStringLiteral("frmOption")), 0);
}
