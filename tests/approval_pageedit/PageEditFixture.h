#pragma once
// Page grids of the bill fixture laid out for editing: panel fields such as the movement kind,
// page rows put straight into the grid, and cell edits made as the user makes them (the grid's
// editor opened, text typed, the edit ended).
#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/ui/ModalSeam.h"
#include "support/InputPagesFixture.h"

class PageEditTest : public InputPagesTest {
 protected:
  using Cells = QMap<QString, QString>;

  // The bill layout of grid type billType whose page grid has `cols` (numbers unless named in
  // kTextCols) and whose panel has the text fields `panel` after Code and Name.
  void definePage(qint32 billType, qint32 propType, const QStringList& cols, const QStringList& panel = {}) {
    QString extra;
    for (const QString& f : panel) extra += QStringLiteral(", ") + f + QStringLiteral(" VARCHAR(20)");
    QStringList text;
    for (const QString& c : cols)
      if (kTextCols.contains(c)) text << c;
    defineBill(propType, cols, text, extra, billType);
    int row = 3;
    for (const QString& f : panel) {
      exec(*gDbSys,
           QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, "
                          "RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) "
                          "Values (%1, %2, %2, %3, 2, '%4', '%4', '%4', 0, 1, 1, 0, 0, 0, 0, 0, 0)")
               .arg(billType * 10 + row)
               .arg(billType)
               .arg(row)
               .arg(f));
      ++row;
    }
  }

  // Appends a page row holding `cells`; answers its data-row number (1 = first).
  static int addLine(dlgInputEx* d, const Cells& cells) {
    FlexGrid* g = d->grdPage;
    g->AddItem(QString());
    const int row = g->Rows() - 1;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
      const int col = g->ColIndex(it.key());
      EXPECT_GE(col, 0) << it.key().toStdString();
      if (col >= 0) g->SetTextMatrix(row, col, it.value());
    }
    return row - g->FixedRows() + 1;
  }

  static int gridRow(dlgInputEx* d, int dataRow) { return d->grdPage->FixedRows() + dataRow - 1; }

  // Whether the grid lets the user start editing the cell (the editor is closed again).
  static bool editable(dlgInputEx* d, int dataRow, const QString& key) {
    FlexGrid* g = d->grdPage;
    g->Select(gridRow(d, dataRow), g->ColIndex(key));
    if (!g->EditCell()) return false;
    g->FinishEditing(true);
    return true;
  }

  // Types text into the cell and ends the edit; answers whether the grid took the edit.
  static bool typeInto(dlgInputEx* d, int dataRow, const QString& key, const QString& text) {
    FlexGrid* g = d->grdPage;
    g->Select(gridRow(d, dataRow), g->ColIndex(key));
    EXPECT_TRUE(g->EditCell()) << key.toStdString();
    g->SetEditText(text);
    return g->FinishEditing(false);
  }

  // Lets queued work run (the editor reopened after a refusal, a posted key).
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Every message box is answered with OK; the test reads them from messages().
  void okEveryMessage() {
    modal
        .on(
            QStringLiteral("any message"), [](const ModalRequest& r) { return r.kind == ModalKind::MsgBox; },
            [](const ModalRequest&) {
              return ModalAnswer{vbOK, {}, {}, 0};
            })
        .reusable();
  }

  // The message boxes shown so far, each as "icon|text".
  QStringList messages() const {
    QStringList out;
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) out << QString::number(r.icon) + QLatin1Char('|') + r.text;
    return out;
  }

  inline static const QStringList kTextCols{
      QStringLiteral("Code"),    QStringLiteral("Memo"),      QStringLiteral("ZSCode"),   QStringLiteral("IOState"),
      QStringLiteral("ISState"), QStringLiteral("DelReason"), QStringLiteral("JYResult"), QStringLiteral("JHDate")};
};
