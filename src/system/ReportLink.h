#pragma once
// The report window (frmPreview) and the Word output as the windows that print one record
// reach them. The report templates subsystem installs its window and its Word output here
// when it is built into the program; until then nothing is installed and printing a record
// stops after its checks.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class FlexGrid;
class QDialog;

// One report window: the caller sets it up, then shows Dialog() modally with itself as owner.
class IReportWindow {
 public:
  virtual ~IReportWindow() = default;
  virtual QDialog* Dialog() = 0;
  // lPriViewType 0 preview, 1 template design; sFileName the template; sDBSource the data
  // source (DataLink::ConnectString); rs the main recordset, rsSub the detail recordset.
  virtual void Init(qint32 lPriViewType, const QString& sFileName, const QString& sDBSource, RecordsetPtr rs,
                    RecordsetPtr rsSub) = 0;
  // 1: print at once; the window does not stay shown.
  virtual void SetDirectToPrint(qint32 lDirectToPrint) = 0;
  // A second and a third detail recordset (either may be null).
  virtual void SetDataRSSub(RecordsetPtr rsSub2, RecordsetPtr rsSub3) = 0;
  // The report parameters (keys in lower case), a title and a grid (may be null).
  virtual void SetParms(const QVariantMap& dicParms, const QString& strTitle, FlexGrid* grid) = 0;
};

namespace mdlReport {

using ReportWindowFactory = std::function<std::unique_ptr<IReportWindow>()>;
// The Word output of one record: asks for a Word template and fills it from the main record
// and the detail rows (rsSub may be null).
using PrintWordFn = std::function<void(RecordsetPtr rs, RecordsetPtr rsSub)>;

// An empty factory (or Word output) removes the installed one.
void SetReportWindowFactory(ReportWindowFactory factory);
// A new report window; null when none is installed.
std::unique_ptr<IReportWindow> NewReportWindow();

// The company variables of the open data file (Sys_Info) added to parms as report templates name
// them: "l_" + the code in lower case -> its content. A key parms already holds (a code repeated
// in another case, or a parameter of the caller's) keeps its value. False when the table cannot
// be read or no data file is open; parms is then left as it was.
bool AddCompanyParms(QVariantMap& parms);

void SetPrintWord(PrintWordFn printWord);
// True when a Word output is installed: the windows show their "打印Word" command only then.
bool HasPrintWord();
// True when a Word output is installed (and was called).
bool PrintWord(RecordsetPtr rs, RecordsetPtr rsSub);

}  // namespace mdlReport
