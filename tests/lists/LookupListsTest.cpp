// Lookup lists filled by field name, the list registry, and the dictionary list behind a field.
#include <QComboBox>
#include <QDate>

#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "platform/db/SqlQuote.h"
#include "support/DialogFixture.h"
#include "system/mdlDbUtil.h"

using namespace mdlSystem;

// Checks how a combo box is filled from a field's name, whether the entries are fixed, kept in the
// dictionary tables or taken from another table, and how the registry and the list IDs behind
// fields are worked out. Tests store lists with addList, call LoadCmbList on the fixture's one
// combo box, then compare its texts, the numbers behind them and its tag. Since the box is used
// again within a test, most loads ask for it to be cleared first. Lists must be stored before
// InitSysComboList or InitSysParms runs.
class LookupListsTest : public DialogTest {
 protected:
  // The code also serves as the list's Name. Entries are deleted before their list, because they
  // are matched through the list's row and could not be found once it is gone.
  void addList(int id, const QString& code, const QStringList& entries, const QString& tblName = {},
               int notDropDown = 0) {
    // The test's list is the field's only one: a shipped list of the same code goes first.
    exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeDetail Where ObjID In (Select ID From Pub_TypeList Where Code=%1)")
                       .arg(SqlStr(code)));
    exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList Where Code=%1").arg(SqlStr(code)));
    exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, tblName, NotDropDown) "
                                  "Values (%1, %2, %2, %3, %4)")
                       .arg(id).arg(SqlStr(code)).arg(SqlStr(tblName)).arg(notDropDown));
    // List 901 with 读书 and 游泳 stores 90100 游泳 (OrderNo 2, Data 70), then 90101 读书 (OrderNo 1, Data
    // 71). IDs thus run against the shown order, so a list read by ID instead of OrderNo fails the
    // test.
    for (int i = 0; i < entries.size(); ++i)  // stored in reverse, shown by OrderNo
      exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, Data) "
                                    "Values (%1, %2, %3, %4, %5)")
                         .arg(id * 100 + i).arg(id).arg(entries.size() - i)
                         .arg(SqlStr(entries[entries.size() - 1 - i])).arg(70 + i));
  }
  // An entry without data also reads as 0 here, so a 0 does not prove that a number was set.
  static QList<int> numbersOf(const QComboBox& cmb) {
    QList<int> n;
    for (int i = 0; i < cmb.count(); ++i) n << cmb.itemData(i).toInt();
    return n;
  }
  QComboBox cmb;
};

TEST_F(LookupListsTest, CatalogueListsGiveTheirEntriesNumbersAndSelection) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_Users"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name) Values "
                                "(1, 0, 0, '用户'), (2, 1, 1, '张三'), (3, 1, 2, '李四')"));
  // The two entries differ in the sign of InOutType; changetype with parameter 1 must bring only
  // the first, 7201.
  exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, InOutType) Values "
                                "(7201, 72, 1, '采购入库', 1), (7202, 72, 2, '销售出库', -1)"));
  const int year = QDate::currentDate().year();
  struct Case {
    QString field;
    int parm;
    QStringList texts;
    QList<int> numbers;  // empty: not checked
    int selected;  // -1: not checked (a plain combo box selects its first entry by itself)
  };
  QStringList hours;
  // The list has 25 entries, as 24:00:00 is offered besides 00:00:00.
  for (int h = 0; h <= 24; ++h) hours << QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
  // Field names match in any case. The parameter can narrow a list: periodunit with 6060 keeps
  // only 小时 and 公里 of its five units. For clcode the empty texts are checked, so the box must end
  // up empty.
  const Case cases[] = {
      {"SEX", 0, {"男", "女"}, {0, 0}, 0},
      {"jctype", 0, {"奖励", "惩罚", "请假"}, {1, -1, -2}, 0},
      {"MarryState", 0, {"未婚", "已婚", "离异"}, {0, 1, 2}, -1},
      {"mtltype", 0, {"一般商品类", "菜品类(经营性)", "费用类"}, {0, 3, 7}, 0},
      {"periodunit", 6060, {"小时", "公里"}, {}, 0},
      {"periodunit", 0, {"日", "月", "年", "小时", "公里"}, {}, 0},
      {"tjyear", 0, {QString::number(year), QString::number(year + 12)}, {year, year + 12}, -1},
      {"pointtimea", 0, hours, {}, -1},
      {"empman", 0, {"用户", "张三", "李四"}, {1, 2, 3}, 0},
      {"reqman", 0, {"用户", "张三", "李四"}, {1, 2, 3}, 0},  // standard name empman
      {"changetype", 1, {"采购入库"}, {7201}, 0},
      {"clcode", 0, {}, {}, -1},
  };
  for (const Case& c : cases) {
    LoadCmbList(&cmb, c.field, true, c.parm);
    QStringList texts = itemsOf(&cmb);
    QList<int> numbers = numbersOf(cmb);
    // The years run from this one to twelve years on, 13 entries; only the two ends are compared
    // with the row.
    if (c.field == QLatin1String("tjyear")) {
      EXPECT_EQ(cmb.count(), 13);
      texts = {texts.first(), texts.last()};
      numbers = {numbers.first(), numbers.last()};
    }
    EXPECT_EQ(texts, c.texts) << c.field.toStdString();
    if (!c.numbers.isEmpty()) {
      EXPECT_EQ(numbers, c.numbers) << c.field.toStdString();
    }
    if (c.selected >= 0) {
      EXPECT_EQ(cmb.currentIndex(), c.selected) << c.field.toStdString();
    }
  }
}

TEST_F(LookupListsTest, DictionaryListsFillByTheFieldNameAndSetTheTag) {
  addList(901, QStringLiteral("Hobby"), {"读书", "游泳"});
  addList(902, QStringLiteral("jctype"), {"加班"});
  addList(903, QStringLiteral("agiotype"), {"九折"});
  addList(904, QStringLiteral("SFKMode"), {"现金", "转账"});
  addList(905, QStringLiteral("Rooms"), {}, QStringLiteral("Sys_Users"));
  addList(906, QStringLiteral("EmptyList"), {});
  addList(907, QStringLiteral("memcerttype"), {"身份证"});

  // The list is stored as Hobby and asked for as hobby; its ID, 901, becomes the tag.
  LoadCmbList(&cmb, QStringLiteral("hobby"), true);
  EXPECT_EQ(itemsOf(&cmb), (QStringList{"读书", "游泳"}));
  EXPECT_EQ(numbersOf(cmb), (QList<int>{90101, 90100}));
  EXPECT_EQ(CmbTag(&cmb), QStringLiteral("901"));

  // A fixed list followed by the field's own dictionary list.
  LoadCmbList(&cmb, QStringLiteral("JcType"), true);
  // The tag is that of the dictionary list, though the fixed entries stand first.
  EXPECT_EQ(itemsOf(&cmb), (QStringList{"奖励", "惩罚", "请假", "加班"}));
  EXPECT_EQ(CmbTag(&cmb), QStringLiteral("902"));
  LoadCmbList(&cmb, QStringLiteral("agiotype"), true);
  // A blank entry numbered -1 comes first and is selected, so no discount type is chosen until the
  // user picks one.
  EXPECT_EQ(itemsOf(&cmb), (QStringList{" ", "九折"}));
  EXPECT_EQ(cmb.itemData(0).toInt(), -1);
  EXPECT_EQ(cmb.currentIndex(), 0);

  // A renamed list, first entry selected; an entry's Data as number for memcerttype.
  LoadCmbList(&cmb, QStringLiteral("fkmode"), true);
  // The entries come from the list stored under SFKMode.
  EXPECT_EQ(itemsOf(&cmb), (QStringList{"现金", "转账"}));
  EXPECT_EQ(cmb.currentIndex(), 0);
  LoadCmbList(&cmb, QStringLiteral("memcerttype"), true);
  // Here the number is the entry's Data, 70, and not its ID, 90700.
  EXPECT_EQ(numbersOf(cmb), (QList<int>{70}));

  // Entries kept in another table: number 0 and tag 0.
  LoadCmbList(&cmb, QStringLiteral("Rooms"), true);
  // Guards the next comparison, which two empty lists would pass.
  EXPECT_GT(cmb.count(), 0);
  EXPECT_EQ(numbersOf(cmb), QList<int>(cmb.count(), 0));
  EXPECT_EQ(CmbTag(&cmb), QStringLiteral("0"));

  LoadCmbList(&cmb, QStringLiteral("EmptyList"), true);
  EXPECT_EQ(cmb.count(), 0);
  // A list without entries leaves tag 0, not its own ID 906.
  EXPECT_EQ(CmbTag(&cmb), QStringLiteral("0"));

  // No list at all: nothing added, tag and earlier entries kept without bClear.
  cmb.setProperty("Tag", QStringLiteral("55"));
  cmb.addItem(QStringLiteral("所有"));
  // The tag 55 and the entry 所有 were set by hand, so any change to them would come from this call.
  LoadCmbList(&cmb, QStringLiteral("NoSuchField"), false);
  EXPECT_EQ(itemsOf(&cmb), QStringList{"所有"});
  EXPECT_EQ(CmbTag(&cmb), QStringLiteral("55"));
}

TEST_F(LookupListsTest, FieldTextWithQuotesIsSafeInTheLookup) {
  // The quote has to be doubled both when the list is stored and when the loader looks it up.
  addList(908, QStringLiteral("O'Brien"), {"x"});
  LoadCmbList(&cmb, QStringLiteral("O'Brien"), true);
  EXPECT_EQ(itemsOf(&cmb), QStringList{"x"});
}

TEST_F(LookupListsTest, RegistrySkipsNotDropDownAndKeepsTheSmallerIdOfACode) {
  addList(920, QStringLiteral("Colour"), {});
  // Both codes fold to the key colour. List 910 is added after 920 and still wins, so the ID
  // decides and not the order of storing.
  addList(910, QStringLiteral("COLOUR"), {}, QStringLiteral("FZ_Color"));
  addList(930, QStringLiteral("Hidden"), {"a"}, {}, 1);
  // Run after the lists are stored, so that the registry takes them in.
  InitSysComboList(gSys.DB.get());
  // The skipping of NotDropDown lists is only expected from database version 13 on.
  if (gSys.DBVer >= 13) {
    EXPECT_FALSE(SysComboListDict().contains(QStringLiteral("hidden")));
  }
  ASSERT_TRUE(SysComboListDict().contains(QStringLiteral("colour")));
  EXPECT_EQ(SysComboListDict().value(QStringLiteral("colour")).name, QStringLiteral("FZ_Color"));
  EXPECT_EQ(SysComboListDict().value(QStringLiteral("colour")).key, QStringLiteral("ID"));
  EXPECT_EQ(SysComboListDict().value(QStringLiteral("colour")).Func, QStringLiteral("null"));
  // A list out of the registry still fills a combo box asked for by name.
  LoadCmbList(&cmb, QStringLiteral("Hidden"), true);
  EXPECT_EQ(itemsOf(&cmb), QStringList{"a"});
}

TEST_F(LookupListsTest, FieldTypeListIsFoundOrCreatedWithConsent) {
  exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList Where Code='Department'"));
  addList(940, QStringLiteral("Department"), {});
  // InDepartment has no list of its own here and is led to the one for Department.
  EXPECT_EQ(GetFieldTypeListID(QStringLiteral("InDepartment")), 940);
  EXPECT_EQ(GetFieldTypeListID(QStringLiteral("department")), 940);

  ModalDriver modal;
  const QString ask = QStringLiteral("系统中不存在 字段 【Remark】的下拉内容！单击确定将会自动添加下拉内容");
  modal.answer(ask, vbCancel);
  // Cancel gives 0 and must leave no row behind.
  EXPECT_EQ(GetFieldTypeListID(QStringLiteral("Remark")), 0);
  EXPECT_FALSE(mdlSystem::IsExistRs(QStringLiteral("Pub_TypeList"), QStringLiteral("Remark"), QStringLiteral("Code")));

  // The smallest ID is 1: the new list must not take ID 0, which stands for "no list".
  exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList"));
  addList(1, QStringLiteral("Department"), {});
  modal.answer(ask, vbOK);
  const qint32 id = GetFieldTypeListID(QStringLiteral("Remark"));
  // One below the smallest ID would be 1 - 1 = 0, so the new list gets -1.
  EXPECT_EQ(id, -1);
  EXPECT_EQ(GetFieldTypeListID(QStringLiteral("Remark")), id);  // found, no question
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select GridType, Name From Pub_TypeList Where ID=-1"));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(rs->Value(0).toInt(), 12);
  EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("Remark"));
}

TEST_F(LookupListsTest, RateTypesComeFromTheirDictionaryListAtLogin) {
  addList(901, "ratetype", {"日租", "月租"});
  // The test's rate types are stored before this call, so that they are the ones it finds.
  mdlSystem::InitSysParms();
  LoadCmbList(&cmb, "ratetype", true, 0);
  EXPECT_EQ(itemsOf(&cmb), (QStringList{"日租", "月租"}));
  // Each entry carries its item's ID; entries are stored in reverse (see addList).
  EXPECT_EQ(numbersOf(cmb), (QList<int>{90101, 90100}));
}
