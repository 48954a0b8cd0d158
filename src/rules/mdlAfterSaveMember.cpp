// After-save rules of member and customer-stock totals. Every total is recomputed from all
// rows, so an add, an edit or a delete of any one row ends in the same figures.
#include "common/Vb.h"
#include "rules/mdlAfterSave.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave {

namespace {

// Bills paid from the member's stored-value card.
const QString kCardPaid = QStringLiteral("储值卡扣除");

// The member's grade: the first grade from the top whose Data lies below the points. The
// grades are read afresh, so a grade added while the program runs counts at once. No grade
// below the points leaves the member's grade as it was.
bool MemberGrade(AfterSaveRun& r, qint32 member, double points) {
  RecordsetPtr grades = r.Open(QStringLiteral("Select * From Mem_Grade Order By Data Desc "));
  if (!grades) return false;
  for (; !grades->Eof(); grades->MoveNext()) {
    if (RsNum(grades.get(), QStringLiteral("Data")) >= points) continue;
    return r.Exec(QStringLiteral("Update Member Set YHAgio=") + Num(RsNum(grades.get(), QStringLiteral("Agio"))) +
                  QStringLiteral(" ,MemGrade=") + SqlStr(RsText(grades.get(), QStringLiteral("Name"))) +
                  WhereID(member));
  }
  return true;
}

}  // namespace

// The owner id is taken as the member's ID whichever of the three tables was saved; venue
// bills count by the member's code.
bool Rule_Member(AfterSaveRun& r) {
  const qint32 m = r.ObjID();
  RecordsetPtr member = r.RsByID(m, QStringLiteral("Member"));
  if (!member) return false;
  if (!HasRow(member.get())) return true;
  const QString code = RsText(member.get(), QStringLiteral("Code"));
  const QString byCode = QStringLiteral("CustomerCode=") + SqlStr(code);
  const QString byMember = QStringLiteral("ObjID=") + QString::number(m);
  const QString cardPaid = QStringLiteral("SKMode=") + SqlStr(kCardPaid);
  const QString out = QStringLiteral("-1*TotalPrice*InOutType");

  // One query a table, each summing all its figures of the member.
  double topUps = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, p1 = 0, p2 = 0, p3 = 0;
  if (!r.Sums(QStringLiteral("mem_pay"), byMember,
              {{QStringLiteral("JFValue"), &topUps}, {QStringLiteral("JF"), &p1}}) ||
      !r.Sums(QStringLiteral("jxc_iock"), byMember,
              {{out, &s1},
               {SumIf(cardPaid, out), &s3},
               {SumIf(QStringLiteral("OrderType=47"), QStringLiteral("-1*TotalJF")), &p2},
               {SumIf(QStringLiteral("OrderType=46"), QStringLiteral("TotalJF")), &p3}}) ||
      !r.Sums(QStringLiteral("hotel_sfb"), byCode,
              {{QStringLiteral("TotalPrice"), &s2}, {SumIf(cardPaid, QStringLiteral("TotalPrice")), &s4}}))
    return false;
  const double spent = s1 + s2;
  const double card = s3 + s4;
  const double balance = topUps - card;
  const double points = p1 + p2 + p3;

  return r.Exec(QStringLiteral("Update Member Set TotalJE =") + Num(balance) + QStringLiteral(" ,TotalJF=") +
                Num(points) + QStringLiteral(",TotalXF=") + Num(spent) + WhereID(m)) &&
         r.Exec(QStringLiteral("Update Member Set TotalXFCZK =") + Num(card) + WhereID(m)) &&
         MemberGrade(r, m, points);
}

// A customer without stock rows holds no stock: its values become 0 rather than keeping the
// figures of rows that are gone.
bool Rule_CRM_STOCK(AfterSaveRun& r) {
  const QString c = QString::number(r.ObjID());
  RecordsetPtr rs = r.Open(
      QStringLiteral("Select Sum(StockIO*SVal1) As CrmVal1 ,Sum(StockIO*SVal2) As CrmVal2 ,Sum(StockIO*SVal3) As "
                     "CrmVal3  From Crm_Stock Where ObjID=") +
      c);
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  return r.Exec(QStringLiteral("Update Pub_Customer Set CrmVal1=") + Num(RsNum(rs.get(), QStringLiteral("CrmVal1"))) +
                QStringLiteral(",CrmVal2=") + Num(RsNum(rs.get(), QStringLiteral("CrmVal2"))) +
                QStringLiteral(",CrmVal3=") + Num(RsNum(rs.get(), QStringLiteral("CrmVal3"))) +
                WhereID(r.ObjID()));
}

}  // namespace mdlAfterSave
