// A clerk corrects the staff list in place: a click on 李四's 年龄 and the number typed key by
// key from the first key, then Enter. A text that is no number, or a number the column does not
// keep, is refused with the bill grids' words and the file keeps what it held; a number written
// in another form goes in as that number. A birth date typed the same way into the 出生日期 cell
// is the stored date, its first key included.
#include <QApplication>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ListCellTypingJourney : public JourneyTest {
 protected:
  // Clicks the cell and types the text and Enter at the keyboard's focus, key by key.
  static void typeIntoCell(FlexGrid* g, int row, int col, const QString& text) {
    clickGridCell(g, row, col);
    ASSERT_TRUE(QApplication::focusWidget());
    typeAtFocus(text);
    pressAtFocus(Qt::Key_Return);
    EXPECT_FALSE(g->IsEditing());
  }
};

TEST_F(ListCellTypingJourney, NumbersAndDatesTypedIntoTheStaffListAreStoredAsTyped) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("李四"));
  FlexGrid* g = w->grdPage;
  const int age = gridCol(g, QStringLiteral("年龄"));
  const int lisi = gridRow(g, QStringLiteral("姓名"), QStringLiteral("李四"));
  ASSERT_GT(age, 0);
  ASSERT_GE(lisi, g->FixedRows());
  // The value and the kind of value the file holds.
  const auto stored = [&] {
    return fileValue("Select Coalesce(Age || '', 'Null') || ' ' || typeof(Age) From RS_Employee Where Code='YG0001'")
        .toString();
  };

  const struct {
    const char* typed;
    const char* told;  // the message read, none when it is stored
    const char* stored;
    const char* shown;
  } cases[] = {
      {"30", nullptr, "30 integer", "30"},
      {"12abc", "[12abc]不是数字，请重新输入！", "30 integer", "30"},
      {"NaN", "[NaN]不是数字，请重新输入！", "30 integer", "30"},
      {"12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！", "30 integer", "30"},
      {"1e1", nullptr, "10 integer", "10"},
      {"１２", nullptr, "12 integer", "12"},
      {"1e1", nullptr, "10 integer", "10"},
      {" 12 ", nullptr, "12 integer", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const qsizetype toldBefore = messages().size();
    if (c.told) modal.answer(QString::fromUtf8(c.told), vbOK);
    typeIntoCell(g, lisi, age, QString::fromUtf8(c.typed));
    EXPECT_EQ(messages().mid(toldBefore), c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList{});
    EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    EXPECT_EQ(g->TextMatrix(lisi, age), QString::fromUtf8(c.shown));
  }

  // The date editor opens on the first key typed into the date cell, and takes it.
  const int birth = gridCol(g, QStringLiteral("出生日期"));
  ASSERT_GT(birth, 0);
  const qsizetype toldBefore = messages().size();
  typeIntoCell(g, lisi, birth, QStringLiteral("1990-07-25"));
  EXPECT_EQ(messages().mid(toldBefore), QStringList{});
  EXPECT_FALSE(w->dtPick && w->dtPick->isVisible());
  EXPECT_EQ(g->TextMatrix(lisi, birth), QStringLiteral("1990-07-25"));
  EXPECT_EQ(fileValue("Select Birthday || '' From RS_Employee Where Code='YG0001'").toString(),
            QStringLiteral("1990-07-25 00:00:00"));
}

}  // namespace
