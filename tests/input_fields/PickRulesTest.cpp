// What a picked owner, seal, group or employee brings into the panel.
#include "InputFieldsFixture.h"

#include "platform/ui/ModalSeam.h"
#include "input/mdlInputPick.h"

namespace {

using namespace mdlInputPick;

class PickRulesTest : public InputFieldsTest {};

TEST(InputPickOwner, OwnerTableAndDetailKindFollowTheEffectiveGridType) {
  struct Case {
    qint32 gridType, gridTypeG;
    const char* table;
    qint32 detail;
    bool contract;
  } const cases[] = {
      {2003, 0, "Pub_Customer", 2001, false},  {2086, 0, "Pub_CustomerEx", 2001, false},
      {3005, 0, "Pub_Customer", 3001, false},  {4175, 0, "HT_ZJB", 4001, true},
      {4177, 0, "HT_ZJJK", 4001, true},        {4262, 0, "HT_SB", 4001, true},
      {4100, 0, "HTB", 4001, true},            {4261, 0, "EquipMent", 6001, false},
      {7001, 0, "RS_Employee", 7001, false},   {2003, 6010, "EquipMent", 6010, false},
      {9001, 0, "", 9001, false},
  };
  for (const Case& c : cases) {
    const OwnerKind k = OwnerOf(c.gridType, c.gridTypeG);
    EXPECT_EQ(k.table, QString::fromLatin1(c.table)) << c.gridType << "/" << c.gridTypeG;
    EXPECT_EQ(k.detailGridType, c.detail) << c.gridType << "/" << c.gridTypeG;
    EXPECT_EQ(k.contract, c.contract) << c.gridType;
  }
}

TEST_F(PickRulesTest, OnlyAnIntactUnlentSealCanBePicked) {
  exec("Drop Table HT_YZB");  // the shipped table, made again as this test needs it
  exec("Create Table HT_YZB (ID INT PRIMARY KEY, Code VARCHAR(50), YZState VARCHAR(50), "
       "ProjName VARCHAR(50))");
  exec("Insert Into HT_YZB Values (1, 'YZ1', '损坏', '')");
  exec("Insert Into HT_YZB Values (2, 'YZ2', '正常', '大桥')");
  exec("Insert Into HT_YZB Values (3, 'YZ3', '正常', '')");
  ModalDriver modal;
  modal.answer("印章【YZ1】不是正常状态,请选择完好状态印章！", vbOK);
  modal.answer("印章【YZ2】已经借出工程【大桥】了,请选择还未使用的工程！", vbOK);
  const auto seal = [&](int id) { return open(QString("Select * From HT_YZB Where ID=%1").arg(id)); };
  EXPECT_FALSE(SealPickAllowed(seal(1).get(), "YZ1"));
  EXPECT_FALSE(SealPickAllowed(seal(2).get(), "YZ2"));
  EXPECT_TRUE(SealPickAllowed(seal(3).get(), "YZ3"));
  EXPECT_FALSE(SealPickAllowed(seal(9).get(), "YZ9"));  // no such seal: silently nothing
}

TEST_F(PickRulesTest, PickedGroupLandsInTextOrComboFields) {
  ControlItem* text = add(0, "UseDepartMent");
  ControlItem* combo = add(1, "GroupID");
  combo->cmbBox->addItem("财务部", 4);
  combo->cmbBox->addItem("人事部", 5);
  SetGroupPick(text, "人事部", 5);
  SetGroupPick(combo, "人事部", 5);
  EXPECT_EQ(text->Text(), "人事部");
  EXPECT_EQ(text->Tag().toString(), "5");
  EXPECT_EQ(combo->cmbBox->currentIndex(), 1);
}

TEST_F(PickRulesTest, PickedGroupListsItsResponsiblePersons) {
  exec("Insert Into Sys_Users (ID, Code, Name, GroupID, AuthGrade) Values (801, 'M1', '主管甲', 5, 1)");
  exec("Insert Into Sys_Users (ID, Code, Name, GroupID, AuthGrade) Values (802, 'M2', '职员乙', 5, 0)");
  exec("Insert Into Sys_Users (ID, Code, Name, GroupID, AuthGrade) Values (803, 'M3', '主管丙', 6, 2)");
  ControlItem* bgman = add(1, "BGMan");
  bgman->cmbBox->addItem("旧的");
  ReloadBGManList(panel.get(), 5);
  EXPECT_EQ(itemsOf(bgman->cmbBox), QStringList{"主管甲"});
  EXPECT_TRUE(bgman->IsLoadList);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PickRulesTest, PickedEmployeeBringsHisDepartmentEvenWithAQuoteInTheName) {
  exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E1', 'O''Neil', '工程部')");
  ControlItem* man = add(0, "EmpMan");
  addText({"DepartMent", "NewDepartMent"});
  FillEmployeePick(panel.get(), man, "O'Neil");
  EXPECT_EQ(text("EmpMan"), "O'Neil");
  EXPECT_EQ(text("DepartMent"), "工程部");
  EXPECT_EQ(text("NewDepartMent"), "工程部");

  FillEmployeePick(panel.get(), man, "无此人");
  EXPECT_EQ(text("EmpMan"), "无此人");
  EXPECT_EQ(text("DepartMent"), "工程部");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
