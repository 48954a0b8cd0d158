// The record window's search bar: search fields, conditions, advanced search, option boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/mdlFieldSearch.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridCol.h"
#include "grid/clsGridDisp.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDateRange.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "records/frmDocument.h"
#include "records/mdlDocSearch.h"
#include "system/SysGlobals.h"

namespace {

const QString kDocSearchSource = QStringLiteral("frmDocument");

qint32 DocSearchChecked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// The chosen entry of the value list: the current one while the box shows its text; -1 once
// the user has typed over it.
int DocSearchChosenEntry(const QComboBox* cmb, const QString& text) {
  const int cur = cmb->currentIndex();
  return cur >= 0 && cmb->itemText(cur) == text ? cur : -1;
}

// Enter in the value list is the search, once: the editable box would otherwise also add the
// text as an entry and hand the key to its line twice.
class DocValueEnterFilter : public QObject {
 public:
  DocValueEnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    event->accept();
    enter_();
    return true;
  }

 private:
  std::function<void()> enter_;
};

}  // namespace

void frmDocument::wireValueEnter() {
  const auto enter = [this] {
    int key = 13;
    cmbValue_KeyPress(key);
  };
  // The window system hands the keys to the box itself (its line edit passes the focus on to
  // it), and the box hands them to the line without asking its filters: both are watched.
  QLineEdit* edit = cmbValue->lineEdit();
  edit->installEventFilter(new DocValueEnterFilter(edit, enter));
  cmbValue->installEventFilter(new DocValueEnterFilter(cmbValue, enter));
}

void frmDocument::cmbField_Click() {
  if (cmbField->currentIndex() < 0) return;
  const QString chosen = cmbField->currentText();
  // Each step on its own: a step that fails is passed over.
  ResumeNext([&] {
    const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(mlngGridType));
    if (!disp) return;
    for (const clsGridColPtr& col : *disp) {
      if (!col || col->Caption != chosen) continue;
      ResumeNext([&] {
        cmbValue->clear();
        cmbValue->addItem(QStringLiteral("所有"));
      });
      auto* find = qobject_cast<QToolButton*>(tbrTop[2]->widgetForAction(FindButton(tbrTop[2], QStringLiteral("Find"))));
      if (col->DataType == 7) {
        ResumeNext([&] {
          ensureDateRange();
          FrameSql[0]->show();
          FrameSql[1]->hide();
          mlngSearchMode = 0;
        });
        ResumeNext([&] { mdlSystem::InitReportDateMenu(find, 0); });
      } else {
        ResumeNext([&] { mdlSystem::LoadCmbList(cmbValue, col->key, false, 0); });
        ResumeNext([&] {
          FrameSql[0]->hide();
          FrameSql[1]->show();
          mlngSearchMode = 1;
        });
        ResumeNext([&] { mdlSystem::InitReportDateMenu(find, 1); });
      }
      SetControlTag(cmbField, col->key);
      break;
    }
  });
  txtValue->hide();
  cmbValue->show();
  cmdReadCard->hide();
}

bool frmDocument::searchBarCondition(QString* cond) {
  using namespace mdlDocSearch;
  QString built;
  bool ok = true;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        const QString f = ControlTag(cmbField);
        const QString caption = cmbField->currentText();
        SearchCondition c;
        if (mlngSearchMode == 0) {
          // Before any field is chosen there is nothing to search, not even the group.
          if (f.isEmpty()) return;
          const int dbType = gSys.DB ? gSys.DB->DBType : 0;
          ensureDateRange();
          c = DateRangeCondition(f, caption, dtpStart[0]->date().toString(QStringLiteral("yyyy-MM-dd")),
                                 dtpEnd[0]->date().toString(QStringLiteral("yyyy-MM-dd")), dbType);
        } else {
          ValueInput in;
          in.field = f;
          in.caption = caption;
          const int gridCol = f.isEmpty() ? -1 : grdPage->ColIndex(f);
          in.kind = gridCol >= 0 ? KindOfDataType(grdPage->ColDataType(gridCol)) : SearchKind::Text;
          if (!cmbValue->isHidden()) {
            in.text = cmbValue->currentText();
            in.listIndex = DocSearchChosenEntry(cmbValue, in.text);
            if (in.listIndex >= 0) in.itemData = cmbValue->itemData(in.listIndex);
          } else {
            in.text = txtValue->text();
            in.kind = in.kind == SearchKind::Number ? SearchKind::Number : SearchKind::Text;
          }
          c = ValueCondition(in);
        }
        if (!c.ok) {
          ok = false;
          MsgBox(c.message, vbExclamation);
          (cmbValue->isHidden() ? static_cast<QWidget*>(txtValue) : static_cast<QWidget*>(cmbValue))->setFocus();
          return;
        }
        built = c.sql;
        if (mlngShowSelGroup == 1) built += GroupPart(mstrParentKey, mstrNodeIndexs);
      },
      &err);
  if (!ran) {
    // Logged with what was built so far; a search that failed never runs as no search.
    LogTrappedError(kDocSearchSource, QStringLiteral("GetSqlContent"), built, err.number, err.description);
    MsgBox(QStringLiteral("查询条件有误，请检查后重新查询！"), vbExclamation);
    return false;
  }
  if (ok) *cond = built;
  return ok;
}

QString frmDocument::GetSqlContent() {
  QString cond;
  // A refused search shows nothing rather than everything.
  if (!searchBarCondition(&cond)) return QStringLiteral(" 1=0 ");
  return cond;
}

void frmDocument::QuickSearch() {
  QString cond;
  if (searchBarCondition(&cond)) LoadMainRSToGrid(cond, 0);
}

void frmDocument::cmbValue_KeyPress(int& keyAscii) {
  if (keyAscii == 13) QuickSearch();
}

void frmDocument::txtValue_KeyPress(int& keyAscii) {
  if (keyAscii == 13) QuickSearch();
}

RecordsetPtr frmDocument::currentRecordOf(const QString& table) {
  if (!gSys.DB || !IsPlainSqlName(table)) return nullptr;
  const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
  const int row = grdPage->Row();
  const qint64 id = idCol >= 0 && row >= grdPage->FixedRows() ? qint64(grdPage->ValueMatrix(row, idCol)) : 0;
  return gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id));
}

void frmDocument::ProcAdvSearch(qint32 lType) {
  ErrorTrap(kDocSearchSource, QStringLiteral("ProcAdvSearch"), [&] {
    if (!mAdoRs) mAdoRs = currentRecordOf(mstrTableName);
    QString cond;
    if (lType != 0) {
      if (!mCtrlItems) return;
      const mdlControl::SearchSqlResult r = mdlControl::GetSearchSql(*mCtrlItems, mAdoRs.get(), mlngSelType);
      // A field that could not be read has been named to the user; nothing is searched.
      if (!r.ok) return;
      cond = r.sql;
    } else {
      std::unique_ptr<mdlDocSearch::IAdvSearchDialog> dlg = mdlDocSearch::NewAdvSearchDialog();
      if (!dlg) {
        MsgBox(QStringLiteral("高级查询在当前版本中不可用！"), vbInformation);
        return;
      }
      dlg->Init(mlngGridType, mlngMsgID, mAdoRs.get(), mstrTableGroup);
      ShowModal(dlg->Dialog());
      if (dlg->Ret() != 1) return;
      // The search stays inside the groups chosen in the tree, as the list it replaces did.
      cond = dlg->SqlCont() + mdlDocSearch::GroupPart(mstrParentKey, mstrNodeIndexs);
    }
    WaitCursor wait;
    QApplication::processEvents();
    LoadMainRSToGrid(cond, 0);
  });
}

void frmDocument::FindSameByField(const QString& strField, const QString& source) {
  ErrorTrap(kDocSearchSource, QString(), [&] {
    WaitCursor wait;
    // The duplicates the user may see: the same data-group rights as every list of the window.
    QString rights;
    if (!mstrTableGroup.isEmpty()) {
      const QString groupCol = mstrTGField.isEmpty() ? QStringLiteral("GroupID") : mstrTGField;
      rights = mdlSystem::GetGroupFilterSql(mstrTableGroup, groupCol, 0, mlngMsgID, 0);
    }
    const QString sql =
        mdlDocSearch::FindSameSql(source.isEmpty() ? mstrTableName : source, strField, rights);
    if (sql.isEmpty()) {
      MsgBox(QStringLiteral("字段[") + strField + QStringLiteral("]无法查重！"), vbExclamation);
      return;
    }
    QApplication::processEvents();
    LoadMainRSToGrid(sql, 0);
  });
}

void frmDocument::chkSelType_Click() { mlngSelType = DocSearchChecked(chkSelType); }
void frmDocument::chkSqlUnion_Click() { mlngSqlUnion = DocSearchChecked(chkSqlUnion); }
void frmDocument::chkShowSelGroup_Click() { mlngShowSelGroup = DocSearchChecked(chkShowSelGroup); }

void frmDocument::chkShowSum_Click() {
  mlngShowSum = DocSearchChecked(chkShowSum);
  grdPage->SetScrollBars(mlngShowSum == 1 ? 2 : 3);
  ArrangePanes();
  grdSum->setVisible(mlngShowSum != 0);
}

void frmDocument::chkShowPropSum_Click() {
  mlngShowPropSum = DocSearchChecked(chkShowPropSum);
  grdProp->SetScrollBars(mlngShowPropSum == 1 ? 2 : 3);
  ArrangePanes();
  grdPropSum->setVisible(mlngShowPropSum != 0);
}

// The card reader is not part of this window's work: the button does nothing.
void frmDocument::cmdReadCard_Click() {}
