// The search bar as a user tries it: the field it shows, Enter and the "查询" button, a name, a
// text nothing matches, and texts that would break a statement built from them.
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class SearchJourney : public JourneyTest {
 protected:
  // Types into the value box the bar shows and searches with Enter or with "查询".
  void search(const QString& text, bool byEnter) {
    frmDocument* w = recordWindow();
    QWidget* box = w->cmbValue->isVisible() ? static_cast<QWidget*>(w->cmbValue) : w->txtValue;
    typeInto(box, text, byEnter);
    if (!byEnter) clickToolButton(w->tbrTop[2], QStringLiteral("查询"));
  }
};

TEST_F(SearchJourney, SearchesByTheShownFieldByEnterAndByButton) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));
  addStaff(QStringLiteral("YG0003"), QStringLiteral("O'Neil_5%"));
  ASSERT_EQ(listedNames().size(), 3);

  // The field the bar shows, untouched.
  ASSERT_EQ(w->cmbField->currentText(), QStringLiteral("编号"));
  search(QStringLiteral("YG0002"), true);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("李四")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));
  search(QStringLiteral("YG0001"), false);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});

  // By name, with Enter and with the button alike.
  ASSERT_TRUE(pickComboItem(w->cmbField, QStringLiteral("姓名")));
  for (const bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "Enter" : "查询");
    search(QStringLiteral("李"), byEnter);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("李四")});
    search(QStringLiteral("zzz"), byEnter);
    EXPECT_EQ(listedNames(), QStringList());
    EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
  }

  // Texts that mean something to SQL or to LIKE are searched as the characters they are.
  const struct {
    const char* text;
    QStringList names;
  } cases[] = {
      {"'", {QStringLiteral("O'Neil_5%")}},
      {"%", {QStringLiteral("O'Neil_5%")}},
      {"_", {QStringLiteral("O'Neil_5%")}},
      {"\"", {}},
      {"[", {}},
      {"]", {}},
      {";", {}},
      {"--", {}},
      {"' or 1=1 --", {}},
      {"'; Delete From RS_Employee; --", {}},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    search(text, true);
    EXPECT_EQ(listedNames(), c.names);
    search(text, false);
    EXPECT_EQ(listedNames(), c.names);
  }
  EXPECT_EQ(messages(), QStringList());
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee").toInt(), 3);
}

}  // namespace
