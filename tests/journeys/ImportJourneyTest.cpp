// A new office's staff list brought as a workbook: a department made, "导入" on the toolbar,
// the file chosen in the import window, the columns matched by their titles, the rows imported
// and the summary read; then the department lists the staff and a search finds one of them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>

#include "common/Gbk.h"
#include "exchange/dlgImpData.h"
#include "journeys/Journey.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "support/XlsBytes.h"

using namespace journey;

namespace {

class ImportJourney : public JourneyTest {
 protected:
  // 1,000 staff rows under the list's own captions; names carry an apostrophe now and then.
  QString writeStaffBook() {
    const QString path = QDir(install.root()).filePath(QStringLiteral("新办公室 员工.xlsx"));
    auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
    EXPECT_TRUE(w->Open(path));
    w->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
                 QStringLiteral("电话"), QStringLiteral("住址")});
    for (int i = 1; i <= 1000; ++i)
      w->WriteRow({QStringLiteral("XB%1").arg(i, 4, 10, QLatin1Char('0')),
                   i % 100 == 0 ? QStringLiteral("O'Brien%1").arg(i) : QStringLiteral("员工%1").arg(i),
                   i % 2 ? QStringLiteral("男") : QStringLiteral("女"), QDate(1980, 1, 1).addDays(i * 7),
                   QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("北京市朝阳区, %1号").arg(i)});
    EXPECT_TRUE(w->Commit());
    return path;
  }

  // "导入" of the main window's own toolbar (a property page has a button of that name too).
  dlgImpData* openImportWindow() {
    QToolBar* mainBar = nullptr;
    for (QToolBar* bar : mainWindow()->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
      for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("导入") && bar->isVisible()) mainBar = bar;
    EXPECT_TRUE(mainBar);
    if (!mainBar || !clickToolButton(mainBar, QStringLiteral("导入"))) return nullptr;
    return qobject_cast<dlgImpData*>(topLevel(QStringLiteral("dlgImpData")));
  }
};

TEST_F(ImportJourney, StaffWorkbookIntoANewDepartment) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("新办公室"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("新办公室")));
  const QString deptId = fileValue("Select ID From RS_EmpGroup Where Name='新办公室'").toString();
  const QString book = writeStaffBook();

  dlgImpData* dlg = openImportWindow();
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(dlg->windowTitle().startsWith(QStringLiteral("导入记录"))) << dlg->windowTitle().toStdString();
  EXPECT_EQ(dlg->cmbGroup->currentText(), QStringLiteral("新办公室"));

  // The file through the browse button; the first sheet fills the preview and the titles
  // match the list's captions.
  modal.answerFile(QString(), book);
  click(dlg->cmdBrow);
  EXPECT_EQ(dlg->txtFile->text(), book);
  EXPECT_EQ(dlg->cmbSheet->currentText(), QStringLiteral("员工"));
  ASSERT_EQ(dlg->grdTbl->Rows(), 1002);
  QStringList keys;
  for (int c = 1; c < dlg->grdTbl->Cols(); ++c) keys << dlg->grdTbl->ColKey(c);
  EXPECT_EQ(keys, (QStringList{"Code", "Name", "Sex", "Birthday", "Tel", "Address"}));

  // The user takes the phone column out of the match: "无" in its match cell.
  const int telCol = 5;
  clickGridCell(dlg->grdTbl, 1, telCol);
  dlg->grdTbl->EditCell();
  dlg->grdTbl->SetEditText(QStringLiteral("无"));
  dlg->grdTbl->FinishEditing();
  EXPECT_EQ(dlg->grdTbl->TextMatrix(0, telCol), QStringLiteral("无"));

  // The import names the column it leaves out before it starts; the user goes on.
  modal.answer(QStringLiteral("以下列没有匹配，不会导入：【电话】\r\r"), vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("已成功导入1000记录！"), vbNo, ModalDriver::Contains);
  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("导入")));
  EXPECT_FALSE(dlg->Importing());
  EXPECT_EQ(dlg->LastReport().imported, 1000);
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee Where GroupID=" + deptId).toInt(), 1000);
  EXPECT_EQ(fileValue("Select Name From RS_Employee Where Code='XB0300'").toString(), QStringLiteral("O'Brien300"));
  EXPECT_EQ(fileValue("Select Address From RS_Employee Where Code='XB0007'").toString(),
            QStringLiteral("北京市朝阳区, 7号"));
  EXPECT_TRUE(fileValue("Select Tel From RS_Employee Where Code='XB0007'").isNull());
  EXPECT_EQ(fileValue("Select Count(Distinct ID) From RS_Employee").toInt(), 1000);

  // The CSV choice offers text files too; one saved as tab-separated is refused and says so,
  // rather than showing one column holding the tabs.
  const QString tabs = QDir(install.root()).filePath(QStringLiteral("员工.txt"));
  {
    QFile f(tabs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("编号\t姓名\nXB2001\t张三\n");
  }
  click(dlg->optDbType[2]);
  modal.answerFile(QString(), tabs);
  modal.answer(QStringLiteral("文件不是逗号分隔的 CSV 文件"), vbOK, ModalDriver::Contains);
  click(dlg->cmdBrow);
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("文件不是逗号分隔的 CSV 文件（各列以制表符分隔），请另存为“CSV（逗号分隔）”格式后再导入：") + tabs);

  // A list saved in a Western encoding is not read half wrong: the user is told to save it as
  // UTF-8, and the preview stays empty.
  const QString latin = QDir(install.root()).filePath(QStringLiteral("staff-latin1.csv"));
  {
    QFile f(latin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Code,Name\nXB3001,J\xFClich\nXB3002,Caf\xE9,x\n");
  }
  modal.answerFile(QString(), latin);
  modal.answer(QStringLiteral("另存为 UTF-8"), vbOK, ModalDriver::Contains);
  click(dlg->cmdBrow);
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如西文 Latin-1）保存的：第 3 行有无法识别的字节，"
                           "其他行的文字也可能不对。请把文件另存为 UTF-8 编码后再导入：") +
                latin);
  EXPECT_EQ(dlg->grdTbl->Rows(), 2);

  // A sheet with a space in A1 above its titles: the titles are the row below, and its rows
  // are matched and numbered from there.
  click(dlg->optDbType[0]);
  const QString spaced = QDir(install.root()).filePath(QStringLiteral("补充 员工.xlsx"));
  {
    auto sheet = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("补充"));
    ASSERT_TRUE(sheet->Open(spaced));
    sheet->WriteRow({QStringLiteral(" ")});
    sheet->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名")});
    sheet->WriteRow({QStringLiteral("XB4001"), QStringLiteral("李四")});
    ASSERT_TRUE(sheet->Commit());
  }
  modal.answerFile(QString(), spaced);
  click(dlg->cmdBrow);
  EXPECT_EQ(dlg->cmbSheet->currentText(), QStringLiteral("补充"));
  ASSERT_EQ(dlg->grdTbl->Rows(), 3);
  EXPECT_EQ(dlg->grdTbl->RowTexts(1), (QStringList{"", "编号", "姓名"}));
  EXPECT_EQ(dlg->grdTbl->RowTexts(2), (QStringList{"1", "XB4001", "李四"}));
  EXPECT_EQ(dlg->grdTbl->ColKey(1), QStringLiteral("Code"));
  EXPECT_EQ(dlg->grdTbl->ColKey(2), QStringLiteral("Name"));

  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("退出")));
  settle();

  // The department lists them; a search by name finds the one with the apostrophe.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("新办公室")));
  EXPECT_TRUE(pageLabel().endsWith(QStringLiteral("共[1000]条记录"))) << pageLabel().toStdString();
  ASSERT_TRUE(pickComboItem(w->cmbField, QStringLiteral("姓名")));
  QWidget* box = w->cmbValue->isVisible() ? static_cast<QWidget*>(w->cmbValue) : w->txtValue;
  typeInto(box, QStringLiteral("O'Brien500"), true);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("O'Brien500")});
  EXPECT_EQ(errorLog(), QString());
}

// A workbook titled as the entry form labels its fields (地址, where the list says 住址), with a
// column of its own (爱好): the preview shows 住址 in the match row of 地址 and 无 in another
// colour in that of 爱好, the import names 爱好 before it starts and in its summary, and the
// addresses are stored. Brought in again over the same people, its headline counts the merged
// rows.
TEST_F(ImportJourney, AColumnMatchedToNothingIsNamedAndMergedRowsAreCounted) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("门店"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("门店")));
  const QString path = QDir(install.root()).filePath(QStringLiteral("门店员工.xlsx"));
  {
    auto book = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
    ASSERT_TRUE(book->Open(path));
    book->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("爱好")});
    for (int i = 1; i <= 4; ++i)
      book->WriteRow({QStringLiteral("MD%1").arg(i), QStringLiteral("店员%1").arg(i), QStringLiteral("南京路%1号").arg(i),
                      QStringLiteral("下棋")});
    ASSERT_TRUE(book->Commit());
  }
  dlgImpData* dlg = openImportWindow();
  ASSERT_TRUE(dlg);
  modal.answerFile(QString(), path);
  click(dlg->cmdBrow);
  FlexGrid* preview = dlg->grdTbl;
  ASSERT_EQ(preview->Rows(), 6);
  EXPECT_EQ(preview->RowTexts(0), (QStringList{"", "编号", "姓名", "住址", "爱好"}));
  EXPECT_EQ(preview->RowTexts(1), (QStringList{"", "编号", "姓名", "住址", "无"}));
  const auto colours = [preview](int col) {
    return std::pair{preview->Cell(flexcpBackColor, 1, col).toInt(), preview->Cell(flexcpForeColor, 1, col).toInt()};
  };
  EXPECT_EQ(colours(3), colours(1));
  EXPECT_NE(colours(4).first, colours(1).first);
  EXPECT_NE(colours(4).second, colours(1).second);

  QStringList questions, summaries;
  const auto answerRun = [&] {
    modal.on(QStringLiteral("the left-out question"),
             [](const ModalRequest& q) { return q.text.startsWith(QStringLiteral("以下列没有匹配")); },
             [&](const ModalRequest& q) {
               questions << q.text;
               ModalAnswer yes;
               yes.result = vbYes;
               return yes;
             });
    modal.on(QStringLiteral("the summary"),
             [](const ModalRequest& q) { return q.text.startsWith(QStringLiteral("已成功导入")); },
             [&](const ModalRequest& q) {
               summaries << q.text;
               ModalAnswer no;
               no.result = vbNo;
               return no;
             });
    EXPECT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("导入")));
  };
  answerRun();
  const QString asked = QStringLiteral("以下列没有匹配，不会导入：【爱好】\r\r如需导入，请在第一行中下拉选择对应的列。是否继续导入？");
  EXPECT_EQ(questions.value(0), asked);
  EXPECT_TRUE(summaries.value(0).startsWith(QStringLiteral("已成功导入4记录！\r新增4条，合并0条，跳过0条，拒绝0条。\r"
                                                           "未匹配的列没有导入：【爱好】")))
      << summaries.value(0).toStdString();
  EXPECT_EQ(fileValue("Select Address From RS_Employee Where Code='MD3'").toString(), QStringLiteral("南京路3号"));

  // The same people again, merged into their records by 编号.
  click(dlg->chkImpCol);
  ASSERT_TRUE(dlg->chkImpCol->isChecked());
  answerRun();
  EXPECT_EQ(questions.value(1), asked);
  EXPECT_TRUE(summaries.value(1).startsWith(QStringLiteral("已成功导入4记录！\r新增0条，合并4条，跳过0条，拒绝0条。")))
      << summaries.value(1).toStdString();
  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("退出")));
  settle();
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee").toInt(), 4);
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("门店")));
  EXPECT_TRUE(pageLabel().endsWith(QStringLiteral("共[4]条记录"))) << pageLabel().toStdString();
  EXPECT_EQ(errorLog(), QString());
}

// Workbooks from older offices: an Excel 95 list shows its values, formula results among them;
// a workbook locked by a password and one of Excel 3.0 say what to do instead of "no sheets";
// a workbook cut short names the sheet it cannot finish, and a Big5 list is refused.
TEST_F(ImportJourney, OldAndLockedWorkbooksShowTheirValuesOrSayWhatToDo) {
  using namespace xlsbytes;
  ASSERT_TRUE(startAndLogin());
  recordWindow();
  dlgImpData* dlg = openImportWindow();
  ASSERT_TRUE(dlg);
  click(dlg->optDbType[0]);

  Book excel95;
  excel95.biff = 5;
  excel95.globals = Rec(0x0042, U16(936)) + Xf(excel95, 0) + Xf(excel95, 14);
  const auto gbk = [](const char* text) { return ToGbk(QString::fromUtf8(text)); };
  excel95.sheets << Sheet{QStringLiteral("员工"),
                          Label5(0, 0, 0, gbk("编号")) + Label5(0, 1, 0, gbk("姓名")) + Label5(0, 2, 0, gbk("出生日期")) +
                              Label5(1, 0, 0, gbk("XB0001")) + FormulaText5(1, 1, 0, gbk("张三")) +
                              Number(1, 2, 1, 32994) + FormulaText5(2, 0, 0, gbk("XB0002")) +
                              FormulaText5(2, 1, 0, gbk("李四")),
                          gbk("员工")};
  const QString list = QDir(install.root()).filePath(QStringLiteral("旧员工.xls"));
  Book locked;
  locked.globals = Rec(0x002F, U16(0) + U16(0x1234) + U16(0x5678));
  locked.sheets << Sheet{QStringLiteral("S"), {}};
  const QString lockedPath = QDir(install.root()).filePath(QStringLiteral("加密.xls"));
  const QString excel3 = QDir(install.root()).filePath(QStringLiteral("excel3.xls"));
  for (const auto& [path, bytes] : {std::pair{list, Compound({{QStringLiteral("Book"), excel95.Stream()}})},
                                    std::pair{lockedPath, Compound({{QStringLiteral("Workbook"), locked.Stream()}})},
                                    std::pair{excel3, Rec(0x0209, U16(0) + U16(0x10) + U16(0)) + Rec(0x000A, {})}})
    ASSERT_TRUE(WriteFile(path, bytes));

  modal.answerFile(QString(), list);
  click(dlg->cmdBrow);
  EXPECT_EQ(dlg->cmbSheet->currentText(), QStringLiteral("员工"));
  ASSERT_EQ(dlg->grdTbl->Rows(), 4);
  QList<QStringList> rows;
  for (int r = 2; r < dlg->grdTbl->Rows(); ++r) {
    QStringList cells;
    for (int c = 1; c < dlg->grdTbl->Cols(); ++c) cells << dlg->grdTbl->TextMatrix(r, c);
    rows << cells;
  }
  EXPECT_EQ(rows, (QList<QStringList>{{"XB0001", "张三", "1990-05-01"}, {"XB0002", "李四", ""}}));

  modal.answer(QStringLiteral("密码"), vbOK, ModalDriver::Contains);
  modal.answerFile(QString(), lockedPath);
  click(dlg->cmdBrow);
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("文件设有打开密码，不能读取，请在 Excel 中用密码打开、取消密码并保存后再导入：") + lockedPath);

  modal.answer(QStringLiteral("重新保存"), vbOK, ModalDriver::Contains);
  modal.answerFile(QString(), excel3);
  click(dlg->cmdBrow);
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("当前导入Excel文件不是预期格式，请用Excel程序打开文件，重新保存一下再导入：") + excel3);

  // A download that broke off inside the second sheet: the first sheet shows, the second is
  // named as damaged and what could be read of it is not offered as the sheet.
  Book two;
  QByteArray more;
  for (int r = 0; r < 300; ++r) more += Number(r, 0, 0, r);
  two.sheets << Sheet{QStringLiteral("一月"), Label(0, 0, 0, QStringLiteral("编号")) + Label(1, 0, 0, QStringLiteral("XB5001"))}
             << Sheet{QStringLiteral("二月"), Label(0, 0, 0, QStringLiteral("编号")) + more};
  const QByteArray whole = Compound({{QStringLiteral("Workbook"), two.Stream()}});
  const QString cut = QDir(install.root()).filePath(QStringLiteral("下载中断.xls"));
  ASSERT_TRUE(WriteFile(cut, whole.left(whole.size() - 4096 + 40)));
  modal.answerFile(QString(), cut);
  click(dlg->cmdBrow);
  EXPECT_EQ(dlg->cmbSheet->currentText(), QStringLiteral("一月"));
  ASSERT_EQ(dlg->grdTbl->Rows(), 3);
  EXPECT_EQ(dlg->grdTbl->TextMatrix(2, 1), QStringLiteral("XB5001"));
  modal.answer(QStringLiteral("文件已损坏"), vbOK, ModalDriver::Contains);
  ASSERT_TRUE(pickComboItem(dlg->cmbSheet, QStringLiteral("二月")));
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().text, QStringLiteral("文件已损坏，无法读完工作表“二月”：") + cut);
  EXPECT_EQ(dlg->grdTbl->Rows(), 2);
  for (QAction* a : dlg->tbrTop->actions())
    if (a->objectName() == QLatin1String("Import")) EXPECT_FALSE(a->isEnabled());

  // A list saved in Traditional Chinese (Big5) is refused as a Latin-1 one is, not shown as
  // other characters.
  click(dlg->optDbType[2]);
  const QString big5 = QDir(install.root()).filePath(QStringLiteral("景點.csv"));
  ASSERT_TRUE(WriteFile(big5, QByteArray("\xBD\x73\xB8\xB9,\xA6\x57\xBA\xD9\n001,\xA4\x40\xA1\x41\xA4\x47\n")));
  modal.answer(QStringLiteral("另存为 UTF-8"), vbOK, ModalDriver::Contains);
  modal.answerFile(QString(), big5);
  click(dlg->cmdBrow);
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如西文 Latin-1）保存的：第 1、2 行有无法识别的字节，"
                           "其他行的文字也可能不对。请把文件另存为 UTF-8 编码后再导入：") +
                big5);
  EXPECT_EQ(dlg->grdTbl->Rows(), 2);
  // One whose every byte pair GBK reads (as other characters): refused the same.
  const QString big5Short = QDir(install.root()).filePath(QStringLiteral("景點編號.csv"));
  ASSERT_TRUE(WriteFile(big5Short, QByteArray("\xB4\xBA\xC2\x49\xBD\x73\xB8\xB9\n\xB3\xAF\xB0\xB6\n")));
  modal.answer(QStringLiteral("另存为 UTF-8"), vbOK, ModalDriver::Contains);
  modal.answerFile(QString(), big5Short);
  click(dlg->cmdBrow);
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如繁体中文 Big5）保存的，文字无法正确读取。"
                           "请把文件另存为 UTF-8 编码后再导入：") +
                big5Short);
  EXPECT_EQ(dlg->grdTbl->Rows(), 2);

  ASSERT_TRUE(clickToolButton(dlg->tbrTop, QStringLiteral("退出")));
  settle();
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
