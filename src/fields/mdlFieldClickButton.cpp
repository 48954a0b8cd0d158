// The lookup-button rules of the shared click handler: each opens the picker that suits the
// field, or uploads a file for a path field. Record pickers call the host back themselves; the
// dictionary and subject pickers only return a confirmed choice, which is written here.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <memory>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldClickUtil.h"
#include "fields/mdlFieldPick.h"
#include "grid/mdlGridOper.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlObjectPick.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace fieldclick {

namespace {

// VB's "object doesn't support this property or method".
constexpr int kNoSuchMember = 438;

bool ButtonKeyIn(const QString& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == QLatin1String(k)) return true;
  return false;
}

// The part of a dictionary node's text after the first "|" (code|name), or the whole text.
QString ButtonNodeName(const QString& text) {
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  return bar < 0 ? text : text.mid(bar + 1);
}

qint32 ButtonHostMsgID(QWidget* host) {
  if (auto* h = dynamic_cast<IFieldPanelMsgID*>(host)) return h->GetMsgID();
  RaiseError(kNoSuchMember, QStringLiteral("对象不支持该属性或方法: GetMsgID"));
}

// ---- attachment upload ------------------------------------------------------------------------

void ButtonUpload(ControlItems* ctrls, ControlItem* button) {
  const QString path = mdlFile::ShowOpenDialog(QString(), QStringLiteral("doc"));
  QWidget* frame = ctrls->FrameParent();
  QWidget* window = frame ? frame->window() : Host(ctrls);
  auto* dlg = dynamic_cast<IFieldRecordHost*>(window);
  const QString relPath = dlg ? dlg->GetRelPath() : QString();
  if (dlg) dlg->UploadFileName() = path;
  if (path.isEmpty()) return;

  ControlItem* field = ctrls->GetItem(button->FieldName);
  const QFileInfo file(path);
  if (vb::Val(gParm.UseServerShare) == 1) {
    // The relative folder is kept with the record in its stored form; on disk it is a path.
    QString rel = relPath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder;
    ResumeNext([&] { folder = mdlFile::MakeFilePath(gParm.ServerSharePath, rel); });
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
      // The record must not name a file that never reached the shared folder.
      if (dlg) dlg->UploadFileName().clear();
      MsgBox(QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！"), vbOKOnly);
      return;
    }
    const QString target = mdlFile::JoinPath(folder, file.fileName());
    if (QFileInfo(target).absoluteFilePath() != file.absoluteFilePath()) {
      if (QFileInfo::exists(target)) QFile::remove(target);
      if (!QFile::copy(path, target)) {
        if (dlg) dlg->UploadFileName().clear();
        RaiseError(VbErr::PathFileAccess, QStringLiteral("路径/文件访问错误: ") + target);
      }
    }
    if (field) field->SetText(file.fileName());
  } else if (field) {
    field->SetText(path);
  }
  SetIfPresent(ctrls, QStringLiteral("FileExt"), file.suffix());
  SetIfPresent(ctrls, QStringLiteral("FileName"), file.completeBaseName());
  SetIfPresent(ctrls, QStringLiteral("RelPath"), relPath);
}

// ---- group picker (user groups serve as departments) ---------------------------------------

void ButtonGroupPicker(ControlItems* ctrls, ControlItem* button, const QString& key) {
  ControlItem* field = ctrls->GetItem(button->FieldName);
  qint32 group = 0;
  if (QComboBox* cmb = field ? field->cmbBox.data() : nullptr) {
    const QString text = field->Text();
    if (cmb->currentIndex() < 0) mdlSystem::LoadCmbList(cmb, key, true, 0);
    const int found = cmb->findText(text, Qt::MatchExactly);
    if (found >= 0) {
      // Choosing the entry raises the field's own click, as any choice does.
      cmb->setCurrentIndex(found);
      group = qint32(vb::Val(cmb->itemData(found)));
    }
    Step([&] { group = SelectedData(field); });
  }
  QWidget* host = Host(ctrls);
  mdlDoc::SelGroup(host, ButtonHostMsgID(host), group, QStringLiteral("Sys_UGroup"), 0);
}

// ---- subject picker ---------------------------------------------------------------------------

void ButtonSubjectPicker(ControlItems* ctrls, ControlItem* button) {
  std::unique_ptr<IDictPicker> picker = mdlDoc::NewDictPicker();
  if (!picker) return;
  picker->Init(QStringLiteral("191K"), gSys.DB.get(), QStringLiteral("CW_SubjectNew"), false);
  picker->SetGridShowTree(1);
  picker->SetParentInfo(Host(ctrls), nullptr);
  mdlDoc::ShowPicker(picker->Dialog());
  if (picker->ModalResult() != 1) return;
  QString node;
  if (picker->SelectedTreeText(&node)) SetIfPresent(ctrls, button->FieldName, ButtonNodeName(node));
}

// ---- dictionary picker ------------------------------------------------------------------------

// Appends the picked entries the field's grid does not list yet (by Name), copying the cells of
// the columns both grids key alike.
void ButtonCopyPickedRows(FlexGrid* picked, FlexGrid* target) {
  const int nameCol = picked->ColIndex(QStringLiteral("Name"));
  const int targetNameCol = target->ColIndex(QStringLiteral("Name"));
  const int count = picked->SelectedRows();
  for (int s = 0; s < count; ++s) {
    const int row = picked->SelectedRow(s);
    const QString name = nameCol >= 0 ? picked->TextMatrix(row, nameCol) : QString();
    bool listed = false;
    if (targetNameCol >= 0)
      for (int r = target->FixedRows(); r < target->Rows() && !listed; ++r)
        listed = target->TextMatrix(r, targetNameCol) == name;
    if (listed) continue;
    target->SetRows(target->Rows() + 1);
    const int newRow = target->Rows() - 1;
    for (int c = picked->FixedCols(); c < picked->Cols(); ++c) {
      const int tc = target->ColIndex(picked->ColKey(c));
      if (tc > 0) target->SetTextMatrix(newRow, tc, picked->TextMatrix(row, c));
    }
  }
  mdlGridEx::GridAddOperMoveCol(target);
}

void ButtonDictPicker(ControlItems* ctrls, ControlItem* button) {
  // A clear button's click has emptied its field already.
  if (button->cmdButton && button->cmdButton->text() == QLatin1String("X")) return;
  ControlItem* field = Required(ctrls, button->FieldName);
  if (vb::Val(field->Tag()) == 0) field->SetTag(QString::number(mdlSystem::GetFieldTypeListID(field->FieldName)));
  const qint32 list = qint32(vb::Val(field->Tag()));

  std::unique_ptr<IDictPicker> picker = mdlDoc::NewDictPicker();
  if (!picker) return;
  if (list == 197 || list == 227) picker->SetReadMode();
  if (list == 202 || list == 203) picker->SetMulInsert(1);
  picker->Init(QString::number(list) + QLatin1Char('K'), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  const QString code = field->FieldName.toLower();
  if (code == QLatin1String("address") || code == QLatin1String("lbsubject")) picker->SetGridShowTree(1);
  picker->SetParentInfo(Host(ctrls), field);
  mdlDoc::ShowPicker(picker->Dialog());
  if (picker->ModalResult() != 1) return;

  if (picker->GetGridShowTree() == 1) {
    QString node;
    if (picker->SelectedTreeText(&node)) field->SetText(ButtonNodeName(node));
    return;
  }
  FlexGrid* grid = picker->grdPage();
  if (!grid) return;
  if (field->ControlType == CtrlComboBox) {
    // Entries added in the picker are offered from now on.
    field->IsLoadList = false;
    mdlSystem::LoadCmbList(ComboOf(field), field->FieldName, true, 0);
    // A grid without a current row or without the column reads as no entry.
    auto cell = [grid](const char* key) {
      const int row = grid->Row();
      const int col = grid->ColIndex(QLatin1String(key));
      if (row < grid->FixedRows() || row >= grid->Rows() || col < 0)
        RaiseError(VbErr::BadIndex, QStringLiteral("无效的属性数组索引"));
      return grid->TextMatrix(row, col);
    };
    qint32 id = 0;
    Step([&] { id = qint32(vb::Val(cell("ID"))); });
    if (mdlControl::UpdateCtrlCodeByName(ctrls, field->FieldName, id)) Step([&] { field->SetText(cell("Name")); });
  } else if (field->ControlType == CtrlGrid && field->Grid) {
    ButtonCopyPickedRows(grid, field->Grid);
  }
}

}  // namespace

void ButtonRule(ControlItems* ctrls, ControlItem* button, const QString& key) {
  QWidget* host = Host(ctrls);
  if (ButtonKeyIn(key, {"filepath", "gdpath"})) {
    ButtonUpload(ctrls, button);
  } else if (key == QLatin1String("customer")) {
    mdlDoc::SelCustomer(host, 0, LabelCaption(ctrls, QStringLiteral("customer")), 0);
  } else if (key == QLatin1String("vender")) {
    mdlDoc::SelVender(host, 0, LabelCaption(ctrls, QStringLiteral("vender")));
  } else if (ButtonKeyIn(key, {"clcode", "clname"})) {
    mdlDoc::SelMtl(host, 1);
  } else if (ButtonKeyIn(key, {"htcode", "projname"})) {
    mdlDoc::SelTypeDetail(ctrls, button);
  } else if (key == QLatin1String("xmname")) {
    mdlDoc::SelObj4139(host);
  } else if (ButtonKeyIn(key, {"zlcode", "zlname"})) {
    mdlDoc::SelObj4018(host);
  } else if (ButtonKeyIn(key, {"empman", "userlistsee"})) {
    mdlDoc::SelEmployee(host, 0);
  } else if (key == QLatin1String("subname")) {
    ButtonSubjectPicker(ctrls, button);
  } else if (key == QLatin1String("department") && gSys.UseSysUGruopDept == 1) {
    ButtonGroupPicker(ctrls, button, key);
  } else {
    ButtonDictPicker(ctrls, button);
  }
}

}  // namespace fieldclick
