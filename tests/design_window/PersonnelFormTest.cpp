// The personnel input form built from a layout the designer changed: a moved field stands in
// its new place, a removed one is gone, a placed one is there, and records still save.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "design/mdlLayoutStore.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "input/dlgInputEx.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"

using namespace mdlDesign;

namespace {

// Changes the stored layout of the personnel form through the layout store functions, without
// opening the designer, then builds the input form from it and saves a record. The test edits
// DBTblField first and only then calls Init, so the form is built from the edited rows. Positions
// are checked against neighbouring fields, not fixed pixels, and the saved row is read back from
// RS_Employee.
class DesignPersonnelFormTest : public DialogTest {
 protected:
  DesignPersonnelFormTest() {
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    gSoftID = 17;
    gSys.CfgVer = 7;
    mdlSystem::InitSysComboList(gSys.DB.get());
  }
  ~DesignPersonnelFormTest() override { mdlGridEx::ResetGridDispCache(); }

  // Looked up afresh for every call, because deleting a field and placing it again makes a new
  // row. A field that is not placed gives 0.
  qint32 fieldId(const char* code) {
    return testdb::Scalar(*gDbSys, QStringLiteral("Select ID From DBTblField Where ObjID=7001 And Code='%1'").arg(QLatin1String(code)))
        .toInt();
  }
  // Finds a field among those the layout can offer, placed or not: the test asks for Tel just
  // after deleting its row.
  FieldEntry entry(const char* code) {
    for (const FieldEntry& e : ReadFieldEntries(*gDbSys, 7001))
      if (e.code == QLatin1String(code)) return e;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and an
    // empty entry returned.
    ADD_FAILURE() << code;
    return {};
  }

  ModalDriver modal;
};

TEST_F(DesignPersonnelFormTest, TheFormFollowsTheEditedLayoutAndStillSaves) {
  const LayoutTables t = LayoutTables::ForTables();
  // Tel from row 9, pair 1 to row 12, pair 3 (beside MarkF and GroupID); MobileTel removed;
  // a remark line on row 14.
  ASSERT_TRUE(DeleteFieldRow(*gDbSys, t, fieldId("Tel")).ok);
  // Row 12 and column 6, the content column of the third pair. The title given here replaces the
  // field's usual one and is what the label must show.
  ASSERT_TRUE(PlaceField(*gDbSys, t, 7001, 0, 12, 6, entry("Tel"), QStringLiteral("联系电话")).ok);
  ASSERT_TRUE(DeleteFieldRow(*gDbSys, t, fieldId("MobileTel")).ok);
  // A remark line belongs to no table column, hence the ID of -1 and the empty code. The store
  // makes up a code from the position: row 14 and column 2 give rem_ark142, used below.
  ASSERT_TRUE(PlaceField(*gDbSys, t, 7001, 0, 14, 2, FieldEntry{-1, QString(), QStringLiteral("备注说明行")},
                         QStringLiteral("备注说明行")).ok);
  ASSERT_TRUE(SetFieldTitle(*gDbSys, t, fieldId("rem_ark142"), QStringLiteral("以上信息请如实填写")).ok);

  // Declared before form, so it is destroyed after it and the pointer passed to Init stays valid
  // throughout.
  FlexGrid caller;
  // The condition is never true, so the recordset has the table's columns but no rows.
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee  Where 1=-1"));
  ASSERT_TRUE(rs);
  dlgInputEx form;
  form.Init(2, 7001, 1, &caller, rs, QString(), nullptr, QString(), 0);
  // The return type is spelled out because the lambda returns both an enum value and an int, which
  // C++ would not deduce to one type.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) -> int {
    auto* f = static_cast<dlgInputEx*>(d);
    ControlItem* tel = f->mCtrlItems->GetItem(QStringLiteral("Tel"));
    ControlItem* politics = f->mCtrlItems->GetItem(QStringLiteral("Politics"));
    ControlItem* group = f->mCtrlItems->GetItem(QStringLiteral("GroupID"));
    EXPECT_FALSE(f->mCtrlItems->GetItem(QStringLiteral("MobileTel")));
    // Checked before the pointers are used, so a missing field fails the test instead of crashing
    // it.
    if (!tel || !politics || !group) {
      ADD_FAILURE() << "a field is missing";
      return QDialog::Rejected;
    }
    // Third pair, as Politics; the row of GroupID.
    EXPECT_EQ(tel->mCtrl->x(), politics->mCtrl->x());
    EXPECT_EQ(tel->mCtrl->y(), group->mCtrl->y());
    // Gives an empty text when the label is missing or is not a QLabel, so the comparison fails
    // with a readable message.
    const auto labelText = [&](const char* code) {
      ControlItem* label = f->mCtrlItems->GetLableItem(QLatin1String(code));
      auto* l = label ? qobject_cast<QLabel*>(label->mCtrl.data()) : nullptr;
      return l ? l->text() : QString();
    };
    EXPECT_EQ(labelText("Tel"), QStringLiteral("联系电话"));
    EXPECT_EQ(labelText("rem_ark142"), QStringLiteral("以上信息请如实填写"));

    f->mCtrlItems->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("YG0100"));
    f->mCtrlItems->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("赵六"));
    f->mCtrlItems->GetItem(QStringLiteral("ZZState"))->SetText(QStringLiteral("在职"));
    tel->SetText(QStringLiteral("010-5555"));
    f->TopButton(QStringLiteral("OK"))->trigger();
    return d->result();
  });
  ShowModal(&form);
  // There is no Where clause, so this also proves that exactly one record was saved.
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Name, Tel From RS_Employee")),
            QStringList{QStringLiteral("YG0100|赵六|010-5555")});
}

}  // namespace
