/*
 * Keeps one bill window factory and one bill rules object for the whole process, and closes open
 * bill windows. Each setter replaces what its slot held. The getters read the slot at the moment
 * of the call, so registration has to come first.
 */
#include "records/BillLink.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "system/MainLink.h"

namespace mdlBillLink {

namespace {

// A function-local static is built on first use, so registering during start-up doesn't depend on
// initialisation order.
BillWindowFactory& BillFactory() {
  static BillWindowFactory factory;
  return factory;
}

std::shared_ptr<IBillRules>& BillRulesSlot() {
  static std::shared_ptr<IBillRules> rules;
  return rules;
}

}  // namespace

void SetBillWindowFactory(BillWindowFactory factory) { BillFactory() = std::move(factory); }

bool HasBillWindow() { return static_cast<bool>(BillFactory()); }

std::unique_ptr<IBillWindow> NewBillWindow() {
  if (!BillFactory()) return nullptr;
  return BillFactory()();
}

void SetBillRules(std::shared_ptr<IBillRules> rules) { BillRulesSlot() = std::move(rules); }

std::shared_ptr<IBillRules> BillRules() { return BillRulesSlot(); }

// Windows are collected before any is closed, since closing one may delete others; their QPointers
// then turn null and are skipped.
void UnloadBillWindows(QDialog* keep) {
  QList<QPointer<QWidget>> open;
  auto add = [&](QWidget* w) {
    if (w && w != keep && w->isVisible() && w->objectName() == QLatin1String("dlgOrder") && !open.contains(w))
      open << w;
  };
  for (QWidget* w : QApplication::topLevelWidgets()) add(w);
  if (QWidget* main = frmMain::Widget())
    for (QWidget* w : main->findChildren<QWidget*>(QStringLiteral("dlgOrder"))) add(w);
  // A bill window's own close handling decides what happens to an unsaved bill.
  for (const QPointer<QWidget>& w : open)
    if (w) w->close();
}

}  // namespace mdlBillLink
