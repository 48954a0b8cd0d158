#include "reports/mdlRptCode.h"

#include <QCryptographicHash>
#include <QImage>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/Recordset.h"
#include "platform/files/Code128.h"
#include "platform/files/CodePicture.h"
#include "platform/files/QrEncoder.h"
#include "platform/ui/ReportSheet.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"

namespace mdlRpt {

namespace {

const QString kRcSource = QStringLiteral("ExcelRpt");
const QString kRcProc = QStringLiteral("CalcRptQRCode");
// Pixels per QR module and the light border around the symbol, in modules.
constexpr int kRcQrModule = 4;
constexpr int kRcQrQuiet = 4;
// The bar height argument the report's bar codes are drawn with.
constexpr int kRcBarHeight = 6;
constexpr int kRcMaxName = 80;

// The detail records QR cells take, one after the other.
class RcRecords {
 public:
  explicit RcRecords(Recordset* rs) : rs_(rs) {
    if (rs_ && rs_->RecordCount() > 0) rs_->MoveFirst();
  }
  bool current() const { return rs_ && rs_->RecordCount() > 0 && !rs_->Eof() && !rs_->Bof(); }
  // Moves to the record of that ID, searching from the first.
  void findId(const QString& idText) {
    if (!rs_ || rs_->RecordCount() == 0) return;
    const double id = vb::Val(idText);
    for (rs_->MoveFirst(); !rs_->Eof(); rs_->MoveNext())
      if (vb::Val(rs_->Value(QStringLiteral("ID"))) == id) return;
  }
  void next() {
    if (current()) rs_->MoveNext();
  }
  // The placeholders "[Field]" of text replaced by the current record's values.
  QString fill(const QString& text, QString* idText) const {
    if (!current())
      RaiseError(VbErr::AdoNoCurrentRecord,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (!rs_->HasField(QStringLiteral("ID")))
      RaiseError(VbErr::ItemNotFound, QStringLiteral("Item cannot be found in the collection (ID)."));
    *idText = vb::CStr(rs_->Value(QStringLiteral("ID")));
    QString data = text;
    for (int i = 0; i < rs_->FieldCount(); ++i) {
      const QString name = rs_->Fields(i)->Name();
      data.replace(QLatin1Char('[') + name + QLatin1Char(']'), vb::CStr(rs_->Value(i)), Qt::CaseInsensitive);
    }
    return data;
  }

 private:
  Recordset* rs_;
};

// Writes the picture under the name and puts it into the cell; false (logged) when either fails.
bool RcPlace(ReportSheet& ctl, int row, int col, const QImage& image, const QString& name, int mode) {
  QString path, error;
  if (!CodePicture::PictureFile(CodePictureFolder(), name, QStringLiteral(".jpg"), path, &error) ||
      !CodePicture::SaveImage(image, path, &error)) {
    LogTrappedError(kRcSource, kRcProc, name, VbErr::PathFileAccess, error);
    return false;
  }
  if (!ctl.SetCellPicture(row, col, path, mode)) {
    LogTrappedError(kRcSource, kRcProc, path, VbErr::InvalidPicture, QStringLiteral("Invalid picture"));
    return false;
  }
  ctl.SetCellText(row, col, QString());
  return true;
}

void RcQrCell(ReportSheet& ctl, int row, int col, RcRecords& records) {
  const QString cellText = ctl.CellText(row, col);
  const QString userString = ctl.UserString(row, col);
  QString code = cellText;
  if (!userString.isEmpty()) {
    if (vb::IsNumeric(cellText)) records.findId(cellText);
    code = userString;
  }
  QString data = code;
  QString name = code;
  if (code.contains(QLatin1Char('['))) data = records.fill(code, &name);
  QrMatrix matrix;
  QString error;
  if (QrEncoder::Encode(data, QStringLiteral("UTF-8"), 1, 0, matrix, &error)) {
    RcPlace(ctl, row, col, CodePicture::QrImage(matrix, kRcQrModule, kRcQrQuiet), SafePictureName(name), 2);
  } else {
    LogTrappedError(kRcSource, kRcProc, data, VbErr::InvalidProcedureCall, error);
  }
  records.next();
}

void RcBarCell(ReportSheet& ctl, int row, int col) {
  const QString code = ctl.CellText(row, col);
  QString error;
  const QImage image = Code128::DrawCode128(kRcBarHeight, code, true, &error);
  // A text Code 128 cannot write keeps showing as text: a partial symbol would scan wrong.
  if (image.isNull()) {
    LogTrappedError(kRcSource, kRcProc, code, VbErr::InvalidProcedureCall, error);
    return;
  }
  RcPlace(ctl, row, col, image, SafePictureName(QStringLiteral("Bar") + code), 1);
}

}  // namespace

QString CodePictureFolder() {
  // Before the options are read the work folder is not known: the program folder stands in.
  const QString work = gSet.DftPathWork.isEmpty() ? AppInfo::Path() : gSet.DftPathWork;
  return mdlFile::JoinPath(mdlFile::JoinPath(work, QStringLiteral("Image")), QStringLiteral("BarQRCode"));
}

QString SafePictureName(const QString& text) {
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  QString name;
  name.reserve(text.size());
  for (const QChar ch : text) name += (ch.unicode() < 32 || ch == QChar(0x7f) || forbidden.contains(ch)) ? QChar('_') : ch;
  if (name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
  if (name.trimmed().isEmpty()) name = QStringLiteral("_") + name;
  if (name.size() > kRcMaxName) {
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    name = name.left(kRcMaxName - 13) + QLatin1Char('_') + QString::fromLatin1(hash);
  }
  return name;
}

void CalcRptQRCode(ReportSheet& ctl, Recordset* rs) {
  ErrorTrap(kRcSource, kRcProc, [&] {
    // The picture folder is made when the first picture is written.
    RcRecords records(rs);
    for (int row = 1; row <= ctl.RowCount(); ++row) {
      for (int col = 1; col <= ctl.ColumnCount(); ++col) {
        // The report's settings cells keep numbers of their own there (a minimum of 5 or 6 rows
        // per page, a header row): they are never code cells.
        if (row <= 2 && col <= 2) continue;
        const qint32 role = ctl.UserValue(row, col);
        if (role == kQrCodeCell)
          RcQrCell(ctl, row, col, records);
        else if (role == kBarCodeCell)
          RcBarCell(ctl, row, col);
      }
    }
  });
}

}  // namespace mdlRpt
