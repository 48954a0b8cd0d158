#pragma once
// Bills whose page rows are goods lines or equipment, for the page toolbar and the bar-code
// box. Stand-ins installed by a test (page links, export, pickers) are removed afterwards.
#include <QDialog>
#include <QLineEdit>
#include <QMap>

#include "approval/dlgInputExPagesLinks.h"
#include "fields_click/ClickFixture.h"
#include "system/frmDocumentCmdHooks.h"
#include "system/mdlObjectPick.h"
#include "support/InputPagesFixture.h"

class PageBarTest : public InputPagesTest {
 protected:
  static constexpr qint32 kStockTaking = 5036;
  InputPageLinks links_ = PageLinks();  // put back as found when the test ends

  ~PageBarTest() override {
    PageLinks() = links_;
    DocServices().Export = nullptr;
    mdlDoc::SetRecordPickerFactory({});
    mdlDoc::SetGoodsPickerFactory({});
  }

  // A stock-taking bill (equipment page) and the equipment register rows it counts.
  void defineStockTaking() {
    defineBill(6,
               {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("BarCode"), QStringLiteral("ObjID"),
                QStringLiteral("AmountEx"), QStringLiteral("PDAmount"), QStringLiteral("AmountDiff"),
                QStringLiteral("Price")},
               {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("BarCode")}, {}, kStockTaking);
    exec(*gSys.DB, QStringLiteral("Delete From EquipMent"));
    exec(*gSys.DB, QStringLiteral("Insert Into EquipMent (ID, Code, Name, BarCode, Amount) Values "
                                  "(1, 'E1', '水泵', 'B1', 5), (2, 'E2', '阀门', 'O''B', 2), (3, 'E3', '电机', 'B3', 1)"));
  }

  // A new stock-taking bill, worked by fill.
  void openStockTaking(const Fill& fill) { openBill(RecordOperType::Add, 0, fill, kStockTaking); }

  // A bill whose page holds goods lines.
  void defineGoodsBill() {
    defineBill(1,
               {QStringLiteral("CLCode"), QStringLiteral("Name"), QStringLiteral("BarCode"), QStringLiteral("Amount"),
                QStringLiteral("CostPrice"), QStringLiteral("OriginPrice")},
               {QStringLiteral("CLCode"), QStringLiteral("Name"), QStringLiteral("BarCode")});
  }

  // Types into the bar-code box and presses Enter, as a scanner does.
  static void scan(dlgInputEx* d, const QString& text) {
    d->txtBarCode->setText(text);
    key(d->txtBarCode, Qt::Key_Return);
  }

  // The page column by key, one text per data row.
  static QStringList column(dlgInputEx* d, const QString& key) {
    QStringList out;
    for (int r = 1; r <= dataRows(d); ++r) out << cell(d, r, key);
    return out;
  }

  // The message boxes shown so far ("icon:text").
  QStringList boxes() const {
    QStringList out;
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) out << QString::number(r.icon) + QLatin1Char(':') + r.text;
    return out;
  }

  // A goods line with fields by key.
  static clsMtlPtr goodsLine(const QMap<QString, QString>& fields) {
    auto line = std::make_shared<clsMtl>();
    for (auto it = fields.begin(); it != fields.end(); ++it) line->SetField(it.key(), it.value());
    return line;
  }
};

// The record picker as the pages open it: notes its set-up (the condition too) and picks nothing.
class PageBarPicker : public ClickRecordPicker {
 public:
  explicit PageBarPicker(QStringList& log) : ClickRecordPicker(log), log_(log) {}
  void SetSqlCont(const QString& s) override { log_ << QStringLiteral("Cond [%1]").arg(s); }

 private:
  QStringList& log_;
};
