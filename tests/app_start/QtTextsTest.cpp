// Qt's own texts in Chinese once the start-up has loaded its translations.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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
