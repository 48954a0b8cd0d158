// Qt's own texts in Chinese once the start-up has loaded its translations.
#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <memory>

#include "app/mdlMain.h"

namespace {

// "是(&Y)" and "&Yes" read as "是" and "Yes": the access key is not part of the text.
QString QtTextsWithoutAccessKey(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  return text;
}

}  // namespace

TEST(QtTexts, StandardButtonsAndContextMenusReadInChinese) {
  ASSERT_TRUE(mdlMain::InstallQtTranslations());
  EXPECT_TRUE(mdlMain::InstallQtTranslations());  // a second call changes nothing

  // The buttons the message boxes of the modal seam are made of.
  QMessageBox box;
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } cases[] = {{QMessageBox::Ok, "确定"},
               {QMessageBox::Cancel, "取消"},
               {QMessageBox::Yes, "是"},
               {QMessageBox::No, "否"},
               {QMessageBox::Retry, "重试"}};
  for (const auto& c : cases) {
    QPushButton* b = box.addButton(c.button);
    ASSERT_TRUE(b);
    EXPECT_EQ(QtTextsWithoutAccessKey(b->text()), QString::fromUtf8(c.text)) << c.text;
  }

  // A text box's context menu: no English entry is left.
  QLineEdit edit(QStringLiteral("abc"));
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  ASSERT_TRUE(menu);
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << QtTextsWithoutAccessKey(a->text()).section(QLatin1Char('\t'), 0, 0);
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts.contains(QStringLiteral("复制"))) << texts.join(QLatin1Char('|')).toStdString();
  for (const QString& t : texts)
    EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << t.toStdString();
}

// The calendar a date picker drops down, and the columns of a file dialog, read in Chinese.
TEST(QtTexts, CalendarAndFileDialogColumnsReadInChinese) {
  ASSERT_TRUE(mdlMain::InstallQtTranslations());
  QCalendarWidget calendar;
  calendar.setCurrentPage(2026, 1);
  auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_TRUE(month);
  EXPECT_EQ(month->text(), QStringLiteral("一月"));

  QFileIconProvider icons;
  EXPECT_EQ(icons.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
  // A file's date as a file dialog shows it: no English month.
  const QString shown = QLocale().toString(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QLocale::ShortFormat);
  EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
}
