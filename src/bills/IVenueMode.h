#pragma once
// The venue mode of the bill window. A window opened on a venue unit (dlgOrder::InitEx) hands
// its load, save, confirm, print, close, clock, key and line paths to a venue mode, made by the
// maker the venue layer registers at start-up (VenueModeFactory); the mode drives the window's
// widgets and its model. Without a registered maker a venue window shows an empty bill.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class clsHotel;
class dlgOrder;

namespace mdlJxc {

class IVenueMode {
 public:
  virtual ~IVenueMode() = default;

  // ---- The window frame: opening, loading, confirm, keys, left list, close -----------------
  // Venue state for the unit and the kind, before the window is shown.
  virtual void InitEx(const std::shared_ptr<clsHotel>& hotel, qint32 orderType, qint32 modal, qint32 objID,
                      const QString& msg) = 0;
  virtual void SetKDModal(qint32 lType) = 0;
  // The set-up on load, in place of loading a trade bill.
  virtual void InitHotelForm() = 0;
  // The confirm path (确定, 结账, F8): the save, the close and the next command's window.
  virtual void RefreshOwnerList() = 0;
  // A key of the window (F5 ... F10); true when the mode took it.
  virtual bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) = 0;
  // A row of the left list was chosen.
  virtual void LeftRowChanged(int row) = 0;
  // The window closes.
  virtual void Closing() = 0;

  // ---- Consumption lines and the unit tree -------------------------------------------------
  // A picker hands over a unit, goods or a technician (param: the technician's rota position).
  virtual void InsertMtlEx(const QString& code, const QString& name, const QVariant& param) = 0;
  // Context-menu commands 11 "消费退单" and 4 "消费赠单" on the current line.
  virtual void ProcReturnXF() = 0;
  virtual void ProcGiftXF() = 0;
  // The venue line rules after a cell edit of a venue line (cancel: the edit is refused).
  virtual void ValidateLine(int row, int col, QString& text, bool& cancel) = 0;
  // Context-menu command 1057 on the current line: stop (1) or restart (0) its timing.
  virtual void EditStopJS(qint32 stopFlag) = 0;

  // ---- Checkout ----------------------------------------------------------------------------
  // The stored-value card check before a checkout.
  virtual bool IsCanJZ() = 0;
  // Enter in a header field in venue mode; true when a venue rule took the field.
  virtual bool HeaderEnter(const QString& fieldName) = 0;
  // Enter in any header field, before its rule: the rule starts from the panel as shown.
  virtual void HeaderToUnit() = 0;
  // A member row picked or typed in the header (or, fromVendor, the row of the vendor field):
  // the guest and the discount go to the venue unit, not to the bill header.
  virtual void GuestPicked(Recordset* rs, bool fromVendor) = 0;
  // A check box of the header clicked; true when a venue rule took it.
  virtual bool HeaderClick(const QString& fieldName, bool ticked) = 0;
  // The signed-bill frame's exit button.
  virtual void CmdExitClick() = 0;

  // ---- Save --------------------------------------------------------------------------------
  // The save of the window's command; true when it was carried out and saved.
  virtual bool SaveOrderEx() = 0;
  // Books the window's unit as one deposit row of the stay.
  virtual void HotelAddYJ(const QString& billCode) = 0;

  // ---- Printing ----------------------------------------------------------------------------
  // The tickets of the new consumption rows, grouped by their goods group's printer; with
  // saveFirst the rows are saved first.
  virtual void PrintPreviewEx(bool saveFirst) = 0;
  // The bill print of a venue window (the window's ProcPrintPreview). PrintStarting comes
  // before the print data, in every print mode: the kitchen printer becomes this program's
  // printer, or the grouped tickets print first (newOnly: after the rows were saved). The
  // window calls PrintEnded after it on every path, which puts the printer back.
  virtual void PrintStarting(bool newOnly) = 0;
  virtual void PrintEnded() = 0;
  // The venue ticket's header row (raises when it cannot be read) and the text of its lines;
  // newOnly saves the consumption rows first and keeps those not printed yet.
  virtual RecordsetPtr PrintHeader() = 0;
  virtual QString PrintLinesSql(bool newOnly, bool byGroup) = 0;
  // The report of these rows went to a printer or a file: they are printed.
  virtual void PrintDone(const RecordsetPtr& lines) = 0;
};

using VenueModeMaker = std::function<std::unique_ptr<IVenueMode>(dlgOrder& window)>;
// The maker the venue layer installs; empty until then.
VenueModeMaker& VenueModeFactory();

}  // namespace mdlJxc
