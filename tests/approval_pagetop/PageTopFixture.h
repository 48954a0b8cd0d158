#pragma once
// A bill whose dialog shows the Audit and Exec buttons, with the caller's list grid carrying
// both marks, and the two marks described side by side so that one scenario serves both.
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>

#include "approval/dlgInputExPages.h"
#include "platform/ui/ModalSeam.h"
#include "support/InputPagesFixture.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

// What differs between the audit and the execute command.
struct MarkCase {
  const char* name;
  QString key;  // the toolbar button
  QString setWord, resetWord;
  QString flagCol, dateCol, manCol;
  QString labelSet, labelUnset;
  QString setDone, resetDone, already, notSaved, notSupported;
  int oper;
  QLabel* dlgInputEx::*label;
  qint32 dlgInputEx::*state;
  void (dlgInputExPages::*proc)(dlgInputEx&, qint32);
};

inline const MarkCase& AuditCase() {
  static const MarkCase c{"Audit",
                          QStringLiteral("Audit"),
                          QStringLiteral("审核"),
                          QStringLiteral("反审"),
                          QStringLiteral("CheckFlag"),
                          QStringLiteral("AuthDate"),
                          QStringLiteral("AuthMan"),
                          QStringLiteral("已审核"),
                          QStringLiteral("未审核"),
                          QStringLiteral("单据审核成功！"),
                          QStringLiteral("单据反审核成功！"),
                          QStringLiteral("已经审核不能再审核！"),
                          QStringLiteral("还未保存不能审核！"),
                          QStringLiteral("不支持审核操作！"),
                          5,
                          &dlgInputEx::lblFlag,
                          &dlgInputEx::mlngCheckFlag,
                          &dlgInputExPages::ProcAudit};
  return c;
}

inline const MarkCase& ExecCase() {
  static const MarkCase c{"Exec",
                          QStringLiteral("Exec"),
                          QStringLiteral("执行"),
                          QStringLiteral("反执行"),
                          QStringLiteral("FlagE"),
                          QStringLiteral("FKDate"),
                          QStringLiteral("ExecMan"),
                          QStringLiteral("已执行"),
                          QStringLiteral("未执行"),
                          QStringLiteral("单据执行成功！"),
                          QStringLiteral("单据反执行成功！"),
                          QStringLiteral("已经执行不能再执行！"),
                          QStringLiteral("还未保存不能执行！"),
                          QStringLiteral("不支持执行操作！"),
                          6,
                          &dlgInputEx::lblExec,
                          &dlgInputEx::mlngFlagE,
                          &dlgInputExPages::ProcExec};
  return c;
}

class PageTopTest : public InputPagesTest {
 protected:
  PageTopTest() {
    savedCheckList_ = gSoft.CheckList;
    gSoft.CheckList = QStringLiteral("12,") + QString::number(kBillType) + QStringLiteral(",");
    gAuditWord = AuditWords{QStringLiteral("审核"), QStringLiteral("反审")};
    grid->SetCols(7);
    grid->SetColKey(5, QStringLiteral("CheckFlag"));
    grid->SetColKey(6, QStringLiteral("FlagE"));
  }
  ~PageTopTest() override { gSoft.CheckList = savedCheckList_; }

  static dlgInputExPages& pages(dlgInputEx* d) { return *static_cast<dlgInputExPages*>(d->mPages.get()); }
  static QAction* button(dlgInputEx* d, const QString& key) {
    QAction* a = d->TopButton(key);
    EXPECT_TRUE(a) << key.toStdString();
    return a;
  }
  static QString caption(dlgInputEx* d, const QString& key) {
    QAction* a = button(d, key);
    return a ? a->text() : QString();
  }
  static void click(dlgInputEx* d, const QString& key) {
    if (QAction* a = button(d, key)) a->trigger();
  }
  // An entry of a toolbar button's menu, triggered as the user picks it.
  static void menu(dlgInputEx* d, const QString& buttonKey, const QString& entry) {
    QAction* b = button(d, buttonKey);
    ASSERT_TRUE(b && b->menu());
    for (QAction* m : b->menu()->actions())
      if (m->objectName() == entry) {
        m->trigger();
        return;
      }
    ADD_FAILURE() << "no menu entry " << entry.toStdString();
  }

  // The stored mark of bill `id`: flag, date (day only), user.
  QString stored(const MarkCase& m, qint32 id) {
    const QStringList r = rows(QStringLiteral("Select %1, %2, %3 From T_Bill Where ID=%4")
                                   .arg(m.flagCol, m.dateCol, m.manCol)
                                   .arg(id));
    if (r.size() != 1) return QStringLiteral("<no row>");
    QStringList cols = r[0].split(QLatin1Char('|'));
    if (cols.size() == 3) cols[1] = cols[1].left(10);
    return cols.join(QLatin1Char('|'));
  }
  static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
  // The caller's list row of the bill, the mark's column.
  QString listMark(const MarkCase& m) { return grid->TextMatrix(grid->Row(), grid->ColIndex(m.flagCol)); }

  // Sets the mark, refuses setting it twice, clears it: on the record, the dialog and the list.
  void SetAndClear(const MarkCase& m);
  // An update the database refuses leaves the record and the dialog as they were.
  void RefusedUpdate(const MarkCase& m);

 private:
  QString savedCheckList_;
};

inline void PageTopTest::SetAndClear(const MarkCase& m) {
  defineBill();
  storeBill(1, QStringLiteral("B001"));
  gSys.UserName = QStringLiteral("O'Neil");
  gSet.AutoLog = 1;
  exec(*gSys.DB, QStringLiteral("Delete From Sys_Log"));
  modal.answer(m.setDone, vbOK);
  modal.answer(m.already, vbOK);
  modal.answer(m.resetDone, vbOK);
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    EXPECT_EQ(caption(d, m.key), m.setWord);
    EXPECT_EQ((d->*m.label)->text(), m.labelUnset);

    click(d, m.key);
    EXPECT_EQ(stored(m, 1), QStringLiteral("1|") + today() + QStringLiteral("|O'Neil"));
    EXPECT_EQ(d->*m.state, 1);
    EXPECT_EQ((d->*m.label)->text(), m.labelSet);
    EXPECT_EQ(caption(d, m.key), m.resetWord);
    EXPECT_EQ(listMark(m), QStringLiteral("1"));

    // Asked to set it again (a second dialog's view of the same record, say): refused.
    (pages(d).*m.proc)(*d, 1);
    EXPECT_EQ(caption(d, m.key), m.resetWord);

    click(d, m.key);
    EXPECT_EQ(stored(m, 1), QStringLiteral("0||"));
    EXPECT_EQ(d->*m.state, 0);
    EXPECT_EQ((d->*m.label)->text(), m.labelUnset);
    EXPECT_EQ(caption(d, m.key), m.setWord);
    EXPECT_EQ(listMark(m), QStringLiteral("0"));
    d->CancelInput();
  });
  QStringList messages;
  for (const ModalRequest& r : modal.shown())
    if (r.kind == ModalKind::MsgBox) messages << QStringLiteral("%1 %2").arg(r.icon).arg(r.text);
  EXPECT_EQ(messages, QStringList({QStringLiteral("%1 %2").arg(vbInformation).arg(m.setDone),
                                   QStringLiteral("%1 %2").arg(vbExclamation).arg(m.already),
                                   QStringLiteral("%1 %2").arg(vbInformation).arg(m.resetDone)}));
  // Only the audit keeps an operation log: the table caption and the button's caption.
  const QStringList log =
      rows(QStringLiteral("Select BillCode, Operation, Action From Sys_Log Where Action Like '单据:%' Order By ID"));
  if (&m == &AuditCase())
    EXPECT_EQ(log, QStringList({QStringLiteral("B001|B001|单据:审核"), QStringLiteral("B001|B001|单据:反审")}));
  else
    EXPECT_EQ(log, QStringList());
}

inline void PageTopTest::RefusedUpdate(const MarkCase& m) {
  // The table takes no set mark.
  defineBill(0, {QStringLiteral("Code")}, {QStringLiteral("Code")},
             QStringLiteral(", CONSTRAINT no_mark CHECK (") + m.flagCol + QStringLiteral(" <> 1)"));
  storeBill(1, QStringLiteral("B001"));
  modal.answer(QStringLiteral("无法完成此操作"), vbOK).reusable();
  openBill(RecordOperType::Edit, 1, [&](dlgInputEx* d) {
    click(d, m.key);
    EXPECT_EQ(stored(m, 1), QStringLiteral("0||"));
    EXPECT_EQ(d->*m.state, 0);
    EXPECT_EQ((d->*m.label)->text(), m.labelUnset);
    EXPECT_EQ(caption(d, m.key), m.setWord);
    // The next click tries to set the mark again rather than clear it.
    click(d, m.key);
    EXPECT_EQ(d->*m.state, 0);
    d->CancelInput();
  });
  int failures = 0;
  for (const ModalRequest& r : modal.shown()) failures += r.text == QStringLiteral("无法完成此操作") ? 1 : 0;
  EXPECT_EQ(failures, 2);
}
