#pragma once
// Runs on either engine: record 1 through the three-step flow (submit, pass, reject, submit
// again, passes to the final approval, then a restart), and two approvers racing on record 2.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <memory>

#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "approval_flow/AuthFlowFixture.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

namespace authtest {

// One step taken as the given user.
inline bool StepAs(const char* user, const QString& decision, const QString& note = QString(),
                   qint32 objID = 1, qint32 flowID = kThreeSteps, const QString& extra = QString()) {
  gSys.UserName = QString::fromUtf8(user);
  return mdlDoc::SaveAuthInfoOne(QStringLiteral("测试单据"), flowID, kDoc, kTable, objID, decision, note, extra);
}

inline QString DateText(DataLink& db, const char* column, qint32 objID) {
  return testdb::Rows(db, QStringLiteral("Select %1 From %2 Where ID=%3")
                              .arg(QString::fromLatin1(column), kTable)
                              .arg(objID))
      .value(0);
}

inline void RunThreeStepFlow(DataLink& db, ModalDriver& modal) {
  using mdlDoc::FlowAuthResult::Pass;
  using mdlDoc::FlowAuthResult::Reject;
  const QString submit;

  ASSERT_TRUE(StepAs("赵六", submit));
  EXPECT_EQ(History(db, 1), QStringList{"0|发起申请|提交|通过|赵六|同意|王五,"});
  EXPECT_EQ(RecordState(db, 1), "0|发起申请|等待办理|通过|赵六|王五,");

  // Only the approver the record waits for may decide.
  modal.answer(mdlDoc::AuthManRefusedText(QStringLiteral("张三")), vbOK);
  EXPECT_FALSE(StepAs("张三", Pass));
  EXPECT_EQ(History(db, 1).size(), 1);

  ASSERT_TRUE(StepAs("王五", Pass, "看过了"));  // a pass always notes 同意
  EXPECT_EQ(History(db, 1).last(), "1|初审|审结|通过|王五|同意|张三,李四,");
  EXPECT_EQ(RecordState(db, 1), "1|初审|等待办理|通过|王五|张三,李四,");
  EXPECT_FALSE(DateText(db, "FlowSDate", 1).isEmpty());

  ASSERT_TRUE(StepAs("李四", Reject));
  EXPECT_EQ(History(db, 1).last(), "0|复审|未通过|未通过|李四|不同意|赵六,");
  EXPECT_EQ(RecordState(db, 1), "0|复审|未提交/未通过|未通过|李四|赵六,");

  ASSERT_TRUE(StepAs("赵六", submit));
  ASSERT_TRUE(StepAs("王五", Pass));
  ASSERT_TRUE(StepAs("张三", Pass));
  EXPECT_EQ(RecordState(db, 1), "2|复审|等待办理|通过|张三|孙总,");
  // A flow under way is not submitted again, and says nothing.
  EXPECT_FALSE(StepAs("赵六", submit));
  EXPECT_TRUE(DateText(db, "FlowEDate", 1).isEmpty());

  ASSERT_TRUE(StepAs("孙总", Pass));
  EXPECT_EQ(History(db, 1), (QStringList{
                                "0|发起申请|提交|通过|赵六|同意|王五,",
                                "1|初审|审结|通过|王五|同意|张三,李四,",
                                "0|复审|未通过|未通过|李四|不同意|赵六,",
                                "0|发起申请|提交|通过|赵六|同意|王五,",
                                "1|初审|审结|通过|王五|同意|张三,李四,",
                                "2|复审|审结|通过|张三|同意|孙总,",
                                "3|终审|审结|通过|孙总|同意|,",
                            }));
  EXPECT_EQ(RecordState(db, 1), "3|终审|办理审结|通过|孙总|,");
  EXPECT_EQ(testdb::Rows(db, "Select AuthEdManList, FlowID From T_AuthDoc Where ID=1"),
            QStringList{"赵六,王五,李四,张三,孙总,|1"});
  EXPECT_FALSE(DateText(db, "FlowEDate", 1).isEmpty());
  const QString listRow = QStringLiteral("Select AuthStepNo, AuthStatus, NextAuthMan, AuthEdManList, OrderCaption "
                                         "From OA_FlowAuthList Where ObjID=1 And DBID=9201 And FlowID=1");
  EXPECT_EQ(testdb::Rows(db, listRow), QStringList{"3|办理审结|,|赵六,王五,李四,张三,孙总,|测试单据"});
  // The windows ask before they submit a record whose flow went that far.
  modal.answer(QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"), vbOK);
  EXPECT_FALSE(mdlDoc::CheckFlowReStart(1, kDoc));

  // An approved record takes no further decision.
  modal.answer(mdlDoc::AuthNotWaitingText(), vbOK);
  EXPECT_FALSE(StepAs("孙总", Pass));
  EXPECT_EQ(History(db, 1).size(), 7);

  // Submitting it again starts the flow afresh: its history goes, the submitter is not the
  // signer of the restarting row, and the record leaves the approved state.
  ASSERT_TRUE(StepAs("赵六", submit, "补充材料"));
  EXPECT_EQ(History(db, 1), QStringList{"0|发起申请||提交||补充材料|王五,"});
  EXPECT_EQ(RecordState(db, 1), "0|发起申请|等待办理|提交|赵六|王五,");
  EXPECT_TRUE(DateText(db, "FlowEDate", 1).isEmpty());
  EXPECT_EQ(testdb::Rows(db, listRow), QStringList{"0|等待办理|王五,|,|测试单据"});
}

// Two approvers of step 1 act on record 2 at once, each on its own connection: `second`
// decides while `first` has read the record and not yet locked it.
inline void RunRace(DataLink& first, DataLink& second, const std::shared_ptr<DataLink>& secondLink,
                    ModalDriver& modal) {
  ASSERT_TRUE(StepAs("赵六", QString(), QString(), 2, kRaceFlow));
  std::shared_ptr<DataLink> firstLink = gSys.DB;
  bool secondWrote = false;
  mdlDoc::SetAuthStepBeforeLockHook([&] {
    mdlDoc::SetAuthStepBeforeLockHook({});
    gSys.DB = secondLink;
    secondWrote = StepAs("张三", mdlDoc::FlowAuthResult::Pass, QString(), 2, kRaceFlow);
    gSys.DB = firstLink;
    gSys.UserName = QStringLiteral("王五");
  });
  modal.answer(mdlDoc::AuthRecordChangedText(), vbOK);
  EXPECT_FALSE(StepAs("王五", mdlDoc::FlowAuthResult::Pass, QString(), 2, kRaceFlow));
  EXPECT_TRUE(secondWrote);
  EXPECT_EQ(History(second, 2, kRaceFlow), (QStringList{"0|发起申请|提交|通过|赵六|同意|王五,张三,",
                                                         "1|经办|审结|通过|张三|同意|王五,张三,"}));
  EXPECT_EQ(RecordState(first, 2), "1|经办|等待办理|通过|张三|王五,张三,");

  // Told, he looks again and takes the next step himself.
  EXPECT_TRUE(StepAs("王五", mdlDoc::FlowAuthResult::Pass, QString(), 2, kRaceFlow));
  EXPECT_EQ(RecordState(first, 2), "2|复核|办理审结|通过|王五|,");
}

}  // namespace authtest
