// A lookup list extended in the dictionary editor, and the new entry offered by the input
// dialog's field that uses the list.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class DictionaryJourney : public JourneyTest {};

TEST_F(DictionaryJourney, NewEntryOfAListIsOfferedByTheInputDialog) {
  ASSERT_TRUE(startAndLogin());
  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("类别维护")));
  auto* editor = qobject_cast<dlgTypeSet*>(topLevel(QStringLiteral("dlgTypeSet")));
  ASSERT_TRUE(editor);

  // The list "学历" gets the entry "博士后": "增加" gives an empty row, its name is typed into
  // the row's name cell.
  ASSERT_TRUE(clickTreeItem(editor->treeNavigate, QStringLiteral("学历")));
  FlexGrid* entries = editor->findChild<FlexGrid*>(QStringLiteral("grdPage"));
  ASSERT_TRUE(entries);
  const int before = entries->Rows();
  ASSERT_TRUE(clickToolButton(editor->tbrTop, QStringLiteral("增加")));
  ASSERT_EQ(entries->Rows(), before + 1);
  const int nameCol = entries->ColIndex(QStringLiteral("Name"));
  ASSERT_GT(nameCol, 0);
  clickGridCell(entries, entries->Rows() - 1, nameCol);
  pressKey(focused(entries), Qt::Key_F2);
  typeInto(focused(entries), QStringLiteral("博士后"), true);
  EXPECT_EQ(entries->TextMatrix(entries->Rows() - 1, nameCol), QStringLiteral("博士后"));
  // In the list that holds "本科".
  EXPECT_EQ(fileValue("Select Count(*) From Pub_TypeDetail Where Name = '博士后' And "
                      "ObjID = (Select ObjID From Pub_TypeDetail Where Name = '本科')")
                .toInt(),
            1);
  ASSERT_TRUE(clickToolButton(editor->tbrTop, QStringLiteral("退出")));
  settle();
  EXPECT_FALSE(topLevel(QStringLiteral("dlgTypeSet")));

  // The staff form's "学历" field offers it; chosen, it is stored and listed.
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  QStringList offered;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&offered](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0009"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("王五"));
    chooseEmploymentState(dlg->mCtrlItems);
    QComboBox* education = dlg->mCtrlItems->GetItem(QStringLiteral("Education"))->cmbBox;
    click(education);  // the list loads when the field takes the focus
    for (int i = 0; i < education->count(); ++i) offered << education->itemText(i);
    pickComboItem(education, QStringLiteral("博士后"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  EXPECT_TRUE(offered.contains(QStringLiteral("博士后"))) << offered.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("学历")), QStringList{QStringLiteral("博士后")});
  EXPECT_EQ(fileValue("Select Education From RS_Employee Where Code='YG0009'").toString(), QStringLiteral("博士后"));
}

}  // namespace
