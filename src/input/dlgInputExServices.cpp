// The installed pages and after-save services of the record input dialog.
#include "input/dlgInputExServices.h"

namespace mdlDoc {

namespace {

// A static inside a function is created on first use, so a service can be installed during program
// start-up whatever the order in which source files are initialised.
AuthListWriter& InputExAuthListWriter() {
  static AuthListWriter writer;
  return writer;
}

std::function<std::unique_ptr<IRecordPages>()>& InputExPagesFactory() {
  static std::function<std::unique_ptr<IRecordPages>()> factory;
  return factory;
}

std::shared_ptr<IRecordAfterSave>& InputExAfterSave() {
  static std::shared_ptr<IRecordAfterSave> service;
  return service;
}

}  // namespace

void SetRecordPagesFactory(std::function<std::unique_ptr<IRecordPages>()> factory) {
  InputExPagesFactory() = std::move(factory);
}

// The result is never null: with no factory, or one that returns null, the dialog gets a plain
// IRecordPages.
std::unique_ptr<IRecordPages> NewRecordPages() {
  if (InputExPagesFactory())
    if (auto pages = InputExPagesFactory()()) return pages;
  return std::make_unique<IRecordPages>();
}

void SetRecordAfterSave(std::shared_ptr<IRecordAfterSave> service) { InputExAfterSave() = std::move(service); }

// May be null, which WriteLaterSteps tests. The returned copy shares ownership, so replacing the
// service does not destroy one still in use.
std::shared_ptr<IRecordAfterSave> RecordAfterSave() { return InputExAfterSave(); }

void SetAuthListWriter(AuthListWriter writer) { InputExAuthListWriter() = std::move(writer); }

}  // namespace mdlDoc

bool IRecordPages::AddEditAuthList(qint32 gridType, const QString& caption, const QString& table, Recordset* rs,
                                   QString& why) {
  const mdlDoc::AuthListWriter& writer = mdlDoc::InputExAuthListWriter();
  // With no writer installed the step counts as done, and why is left untouched.
  return writer ? writer(gridType, caption, table, rs, &why) : true;
}
