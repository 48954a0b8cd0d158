// The equipment register follows a disposal record saved through the input dialog: the
// removal question comes before the save writes, and the record and the register changes are stored
// together.
#include "approval_pageequip/EquipCalcScene.h"
#include "support/InputPagesFixture.h"

namespace {

// Saves a disposal record through the real input dialog and checks the record, the equipment
// register, the disposal list and the log afterwards. defineDisposal has to run before openBill:
// it lays out the bill with its DelFlag field and seeds three pieces, E001 to E003. The test then
// fills in the panel and two page rows and presses OK, and a modal handler answers the removal
// question while the save waits.
class EquipCalcSaveTest : public InputPagesTest {
 protected:
  static constexpr qint32 kDisposalType = 6074;
  static constexpr qint32 kDisposalLines = 9674;

  void defineDisposal() {
    defineBill(
        6, {QStringLiteral("ObjID"), QStringLiteral("Code"), QStringLiteral("UseState"), QStringLiteral("DelReason")},
        {QStringLiteral("Code"), QStringLiteral("UseState"), QStringLiteral("DelReason")},
        QStringLiteral(", DelFlag INT DEFAULT 0"), kDisposalType, kDisposalLines);
    // The panel needs a third row to hold the DelFlag field inserted next.
    exec(*gDbSys, QStringLiteral("Update DBTblList Set Rows=3 Where GridType=%1").arg(kDisposalType));
    exec(*gDbSys,
         QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                        "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) "
                        "Values (%1, %2, %2, 3, 2, 'DelFlag', 'DelFlag', '移除', 0, 1, 1, 0, 0, 0, 0, 0, 0)")
             .arg(kDisposalType * 10 + 3)
             .arg(kDisposalType));
    equiptest::SeedEquipment(*gSys.DB);
  }
};

TEST_F(EquipCalcSaveTest, DisposalSavedThroughTheDialogRemovesTheEquipment) {
  defineDisposal();
  // The question is asked before the save takes the data file's write lock: another
  // connection can still write while it waits for the user.
  bool othersCouldWrite = false;
  // Matched on the exact wording. If the question never came, othersCouldWrite would stay false,
  // so the check after the save also proves that it was asked.
  modal.on(
      QStringLiteral("disposal question"), [](const ModalRequest& r) { return r.text == equiptest::kDisposalQuestion; },
      [&](const ModalRequest&) {
        std::shared_ptr<DataLink> other = testdb::OpenInstallFile(install, QStringLiteral("qxrecordsData.sys"));
        // Sets a column to itself: this needs the write lock but changes no data.
        othersCouldWrite = other && other->Execute(QStringLiteral("Update Sys_Info Set Cont=Cont"), 1);
        ModalAnswer ok;
        ok.result = vbOK;
        return ok;
      });
  const qint32 ret = openBill(
      RecordOperType::Add, 0,
      [&](dlgInputEx* d) {
        type(d, "Code", QStringLiteral("BF01"));
        type(d, "Name", QStringLiteral("报废单"));
        type(d, "DelFlag", QStringLiteral("1"));
        for (const char* code : {"E001", "E002"}) {
          d->grdPage->SetRows(d->grdPage->Rows() + 1);
          // The row count after the append is the new row's number, 1 then 2, which also serves as
          // ObjID and matches the seeded IDs of E001 and E002.
          const int row = dataRows(d);
          setCell(d, row, QStringLiteral("ObjID"), QString::number(row));
          setCell(d, row, QStringLiteral("Code"), QString::fromLatin1(code));
          setCell(d, row, QStringLiteral("UseState"), QStringLiteral("完好"));
          setCell(d, row, QStringLiteral("DelReason"), QStringLiteral("老化"));
        }
        ok(d);
      },
      kDisposalType);
  EXPECT_EQ(ret, 1);
  EXPECT_TRUE(othersCouldWrite);
  EXPECT_EQ(rows(QStringLiteral("Select Code, DelFlag From T_Bill")), QStringList{QStringLiteral("BF01|1")});
  EXPECT_EQ(equiptest::Equipment(*gSys.DB, QStringLiteral("Code")), QStringList{QStringLiteral("3|E003")});
  // Piece 2 is seeded as 故障, but its page row says 完好, so it too ends as 待报废: the state comes from
  // the record's row, not from the register.
  EXPECT_EQ(rows(QStringLiteral("Select ObjID, UseState, DelReason From Equip_BF Order By ObjID")),
            (QStringList{QStringLiteral("1|待报废|老化"), QStringLiteral("2|待报废|老化")}));
  EXPECT_EQ(rows(QStringLiteral("Select BillCode From Sys_Log Where Action='报废' Order By BillCode")),
            (QStringList{QStringLiteral("E001"), QStringLiteral("E002")}));
}

}  // namespace
