// After-save rules of personnel, customer and vendor summaries: an employee follows the latest
// transfer and this month's attendance, an archive file its latest lending movement, a
// customer its latest contact, a service record its latest services, a vendor its latest
// grading.
#include <QDate>

#include "common/Vb.h"
#include "rules/mdlAfterSave.h"

namespace mdlAfterSave {

// Department, position, group and post type of the latest transfer. Each is written on its
// own, as the transfer form may leave any of them empty.
bool Rule_RS_DDGL(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(r.Table(), r.ObjID(), QStringLiteral("ddDate"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  const qint32 group = vb::CLng(QVariant(RsNum(rs.get(), QStringLiteral("NewGroupID"))));
  return r.Exec(QStringLiteral("Update RS_Employee Set NewDepartMent =") +
                RsLiteral(rs.get(), QStringLiteral("NewDepartment")) + QStringLiteral(" ,HeadShip=") +
                RsLiteral(rs.get(), QStringLiteral("NewHeadShip")) + WhereID(r.ObjID())) &&
         r.Exec(QStringLiteral("Update RS_Employee Set GroupID =") + QString::number(group) + WhereID(r.ObjID())) &&
         r.Exec(QStringLiteral("Update RS_Employee Set GWType =") + RsLiteral(rs.get(), QStringLiteral("NewGWType")) +
                WhereID(r.ObjID()));
}

// The balance of compensatory days is that of the current calendar month, whatever month the
// saved row belongs to.
bool Rule_RS_KQB(AfterSaveRun& r) {
  const QDate today = QDate::currentDate();
  double days = 0;
  if (!r.SumByObjID(QStringLiteral("rs_kqb"), r.ObjID(), QStringLiteral("JBDays-TXDays"),
                    QStringLiteral(" And Year(TXDate)=") + QString::number(today.year()) +
                        QStringLiteral(" And Month(TXDate)= ") + QString::number(today.month()),
                    &days))
    return false;
  return r.Exec(QStringLiteral("Update RS_Employee Set HSTxDays=") + Num(days) + WhereID(r.ObjID()));
}

// The archive file shows its latest movement as it is: type, person and date.
bool Rule_RS_DAIO(AfterSaveRun& r) {
  return CopyLatest(r, r.Table(), QStringLiteral("JCDate"), QStringLiteral("RS_DAB"),
                    {{"ZCIOType", "ZCIOType"}, {"JYManL", "EmpMan"}, {"JYDate", "JCDate"}});
}

// The date of the latest contact or service, copied into the customer or the service record.
bool Rule_CRM_NOTE(AfterSaveRun& r) {
  return CopyLatest(r, QStringLiteral("CRM_NOTE"), QStringLiteral("RelDate"), QStringLiteral("Pub_Customer"),
                    {{"LastRelDate", "RelDate"}});
}

bool Rule_CRM_SALEBY(AfterSaveRun& r) {
  return CopyLatest(r, QStringLiteral("CRM_SALEBY"), QStringLiteral("BYDate1"), QStringLiteral("Crm_SaleSvc"),
                    {{"BYDate1", "BYDate1"}});
}

bool Rule_CRM_SALEBY2(AfterSaveRun& r) {
  return CopyLatest(r, QStringLiteral("CRM_SALEBY2"), QStringLiteral("BYDate2"), QStringLiteral("Crm_SaleSvc"),
                    {{"BYDate2", "BYDate2"}});
}

// The total of the latest grading over the grade columns the table has.
bool Rule_VEN_GRADE(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(QStringLiteral("VEN_GRADE"), r.ObjID(), QStringLiteral("GradeDate"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  double total = 0;
  for (int i = 0; i <= 15; ++i) total += RsNum(rs.get(), QStringLiteral("Grade") + QString::number(i));
  return r.Exec(QStringLiteral("Update Pub_Vender Set SumGrade=") + Num(total) + QStringLiteral(",  LastGradeDate =") +
                RsLiteral(rs.get(), QStringLiteral("GradeDate")) + WhereID(r.ObjID()));
}

}  // namespace mdlAfterSave
