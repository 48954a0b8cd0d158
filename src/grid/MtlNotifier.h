#pragma once
// Where the goods and bill rules tell the user something (a refused quantity, negative stock,
// a stock limit passed, a save that failed). The rules never show a box themselves: they hand
// the text to the current notifier. Without one installed the text goes to an exclamation
// message box through the modal seam, as the windows that call these rules have always shown
// it. A bill save installs a collector for its duration, so that its messages are gathered and
// shown (or tested) by the caller after the transaction ended.
//
//   mdlMtl::MtlMessages messages;            // collects until it goes out of scope
//   if (!SaveTheBill()) ShowAll(messages.Texts());
#include <QString>
#include <QStringList>
#include <functional>

namespace mdlMtl {

using MtlNotifier = std::function<void(const QString& text)>;

// Gives the text to the notifier installed last (a message box when none is).
void MtlNotify(const QString& text);
// The same for news that something went well: without a notifier installed the box carries
// the information icon instead of the exclamation.
void MtlInform(const QString& text);

// Installs a notifier for its lifetime; the one before comes back when it ends. Scopes nest.
class MtlNotifierScope {
 public:
  explicit MtlNotifierScope(MtlNotifier notifier);
  ~MtlNotifierScope();
  MtlNotifierScope(const MtlNotifierScope&) = delete;
  MtlNotifierScope& operator=(const MtlNotifierScope&) = delete;

 private:
  MtlNotifier previous_;
};

// A notifier that keeps every text, in order.
class MtlMessages {
 public:
  MtlMessages() : scope_([this](const QString& text) { texts_ << text; }) {}
  const QStringList& Texts() const { return texts_; }
  // All texts, one after another, separated by an empty line.
  QString Joined() const { return texts_.join(QStringLiteral("\n\n")); }

 private:
  QStringList texts_;
  MtlNotifierScope scope_;
};

}  // namespace mdlMtl
