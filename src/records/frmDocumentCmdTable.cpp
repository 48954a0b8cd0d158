/*
 * Answers, for a command ID or a toolbar or menu key, which right is asked and which part of the
 * system does the work, and words the refusals. It holds tables and texts; no right is checked
 * here. An ID goes through NeedsOf, a key through NeedsOfToolKey or NeedsOfMenuKey, to a Needs
 * value, and IsInstalled turns that into yes or no by looking at the entries of DocServices().
 * That table is one shared object, so an entry set in it changes the next answer.
 */
#include "records/frmDocumentCmdTable.h"

#include <QHash>

#include "approval/mdlAuthBatch.h"
#include "common/CmdIds.h"
#include "system/frmDocumentCmdHooks.h"
#include "objects/mdlObjectAddEdit.h"
#include "rights/mdlRights.h"

namespace DocCmd {

namespace {

const QString kCmdTableAuthHint =
    QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

}  // namespace

Rule RuleOf(qint32 cmdId) {
  using namespace CmdId;
  // The gate picks which items are asked, the number which operation: DeleteEmptyNames and
  // Renumber share a gate, yet one asks 4 and the other 6. An ID without a case gets the empty
  // Rule, Gate::None with 0, so a new command that needs a right must be added here.
  switch (cmdId) {
    case BatchEdit: case ImportData: return {Gate::ExecuteOwnText, 6};
    case Delete: return {Gate::Item1133, 4};
    case DeleteEmptyNames: return {Gate::Item1133ThenWindow, 4};
    case Renumber: return {Gate::Item1133ThenWindow, 6};
    case GroupRights: case DeleteGroup: return {Gate::AdminTest, 1};
    default: return {};
  }
}

QString ExecuteRefusalText(qint32 cmdId, const QString& user, const QString& caption) {
  // Any ID but ImportData gets the batch-edit sentence, so only the commands under
  // Gate::ExecuteOwnText fit this text.
  const QString what = cmdId == CmdId::ImportData
                           ? QStringLiteral("操作【执行】权限,才能批量导入数据！")
                           : QStringLiteral("操作【执行】权限,才能批量修改数据！");
  return QStringLiteral("用户") + user + QStringLiteral("需要有") + caption + what +
         QStringLiteral("\r\r") + kCmdTableAuthHint;
}

QString AdminRefusalText(qint32 cmdId) {
  if (cmdId == CmdId::DeleteGroup) {
    return QStringLiteral(
        "您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-"
        "【操作员管理】或【用户管理】可以设置权限管理！");
  }
  return mdlRights::DenialText();
}

Needs NeedsOf(qint32 cmdId) {
  using namespace CmdId;
  // ImportTable, Approval and ProjectPick do not come from here but from the toolbar and menu
  // keys. An unlisted ID gives Nothing, which IsInstalled answers with true.
  switch (cmdId) {
    case Add: case AddSimilar: case Edit: case AddChild: case CopyAddChild: case AddEquipInOut:
    case AddEquipTransfer: case AddEquipTransfer2: case CardChange: case ExecutePlan: case ScrapAssets:
      return Needs::RecordDialog;
    case ExportData: case ExportToExcel: case ExportPropGrid: case PropExport:
      return Needs::Export;
    case ExportColumn: return Needs::ExportColumn;
    case ImportData: return Needs::Import;
    case Statistics: return Needs::Statistics;
    case GroupLayout: case GroupLayoutWithSub: return Needs::Designer;
    case PropAdd: case PropAddCamera: case PropRename: case PropDelete: return Needs::PropTab;
    case CopyPropsToSelected: return Needs::PropCopy;
    case DefaultPhoto: return Needs::DftPic;
    case ViewAttachment: case OpenAttachment: return Needs::OpenFile;
    default: return Needs::Nothing;
  }
}

bool IsInstalled(Needs needs) {
  const DocCommandServices& s = DocServices();
  // Without a default label the compiler can warn when a new Needs value has no case; the return
  // after the switch serves only values outside the enumeration.
  switch (needs) {
    case Needs::Nothing: return true;
    case Needs::RecordDialog: return mdlDoc::HasRecordDialog();
    case Needs::Export: return static_cast<bool>(s.Export);
    case Needs::ExportColumn: return static_cast<bool>(s.ExportColumn);
    case Needs::Import: return static_cast<bool>(s.Import);
    case Needs::ImportTable: return static_cast<bool>(s.ImportTable);
    case Needs::Statistics: return static_cast<bool>(s.ShowReport);
    case Needs::Designer: return static_cast<bool>(s.LayoutDesigner);
    case Needs::PropTab: return static_cast<bool>(s.ProcProp);
    case Needs::PropCopy: return static_cast<bool>(s.PropPropCopy);
    case Needs::DftPic: return static_cast<bool>(s.SetDftPic);
    case Needs::OpenFile: return static_cast<bool>(s.OpenFileByGrid);
    case Needs::Approval: return static_cast<bool>(s.SaveAuthInfoAll);
    // The asset lists' project picker is not built; the drop-down searches by the typed name.
    case Needs::ProjectPick: return false;
  }
  return true;
}

Needs NeedsOfToolKey(const QString& key) {
  static const QHash<QString, Needs> keys = {
      {QStringLiteral("add"), Needs::RecordDialog},
      {QStringLiteral("addlike"), Needs::RecordDialog},
      {QStringLiteral("addsame"), Needs::RecordDialog},
      {QStringLiteral("edit"), Needs::RecordDialog},
      {QStringLiteral("excel"), Needs::Export},
      {QStringLiteral("export"), Needs::Export},
      {QStringLiteral("import"), Needs::Import},
      {QStringLiteral("printpreview"), Needs::Statistics},
      {QStringLiteral("design"), Needs::Designer},
      {QStringLiteral("findprojio"), Needs::ProjectPick},
      {QStringLiteral("batchsubmit"), Needs::Approval},
  };
  // The key is lowered before the lookup, so "Excel" finds "excel" and table entries must be
  // written in lower case. An unknown key gives Nothing and so counts as available.
  return keys.value(key.toLower(), Needs::Nothing);
}

Needs NeedsOfMenuKey(const QString& key) {
  static const QHash<QString, Needs> keys = {
      {QStringLiteral("exportfield"), Needs::ExportColumn},
      {QStringLiteral("export"), Needs::Export},
      {QStringLiteral("impgroup"), Needs::ImportTable},
      {QStringLiteral("imptable"), Needs::ImportTable},
  };
  // The two key tables are separate: "import" needs Import on the toolbar but is unknown here and
  // gives Nothing.
  return keys.value(key.toLower(), Needs::Nothing);
}

}  // namespace DocCmd

DocCommandServices& DocServices() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  // Callers get a reference to this one object, not a copy.
  static DocCommandServices services = [] {
    DocCommandServices s;
    s.SaveAuthInfoAll = mdlDoc::SaveAuthInfoAll;
    return s;
  }();
  return services;
}
