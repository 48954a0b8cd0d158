#pragma once
// The report window on a temporary installation: templates built in code and saved as ".tab"
// files of the installation's report folder, records in tables of the data file, the window
// opened as a caller opens it (Init, SetParms, shown) and the filled sheet read back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "support/DialogFixture.h"
#include "support/PdfText.h"
#include "system/SysSetting.h"

class PreviewTest : public DialogTest {
 protected:
  PreviewTest() { gSet.DftPathRpt = install.file(QStringLiteral("Report")); }

  // A template made by `build` on an empty sheet of rows × cols, saved as name.tab.
  QString tab(const QString& name, int rows, int cols, const std::function<void(ReportSheet&)>& build) {
    ReportSheet s;
    s.SetRowCount(rows);
    s.SetColumnCount(cols);
    build(s);
    QDir().mkpath(gSet.DftPathRpt);
    const QString path = gSet.DftPathRpt + QLatin1Char('/') + name + QStringLiteral(".tab");
    EXPECT_TRUE(s.SaveTemplate(path)) << s.LastError().toStdString();
    return path;
  }

  RecordsetPtr rs(const QString& sql) {
    RecordsetPtr r = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(r) << sql.toStdString() << ": " << gSys.DB->LastError().toStdString();
    return r;
  }

  // A window set up as the callers do and shown, which loads and fills it.
  std::unique_ptr<frmPreview> open(const QString& path, RecordsetPtr main, RecordsetPtr detail,
                                   const QVariantMap& parms = {},
                                   const std::function<void(frmPreview&)>& more = {}) {
    auto w = std::make_unique<frmPreview>();
    w->Init(0, path, QString(), std::move(main), std::move(detail));
    if (more) more(*w);
    w->SetParms(parms, QString(), nullptr);
    w->show();
    return w;
  }

  // The texts of a column from row1 to row2.
  static QStringList column(const ReportSheet* s, int col, int row1, int row2) {
    QStringList texts;
    for (int r = row1; r <= row2; ++r) texts << s->CellText(r, col);
    return texts;
  }

  ModalDriver modal;
};
