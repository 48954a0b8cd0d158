// The partner window opens where the user left it, laid out at that size from its first show:
// the size it is made with never reaches its controls, which are laid out once.
#include <QResizeEvent>

#include "records_partner/PartnerFixture.h"

namespace {

class PartnerPlaceTest : public PartnerTest {};

// The sizes of the resize events a window receives.
class ResizeLog : public QObject {
 public:
  QList<QSize> sizes;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Resize) sizes << static_cast<QResizeEvent*>(event)->size();
    return false;
  }
};

TEST_P(PartnerPlaceTest, AReopenedWindowIsLaidOutAtItsRememberedSizeFromItsFirstShow) {
  open();
  const QSize made = window->size();
  // The screen of the tests leaves the window no room to change its width.
  const QSize left(made.width(), made.height() - 60);
  window->resize(left);
  QApplication::processEvents();
  window->close();  // closing keeps the size
  window.reset();

  ResizeLog log;
  frmDocument* doc = open([&](dlgCustomer& w) { w.installEventFilter(&log); });
  window->removeEventFilter(&log);
  ASSERT_FALSE(log.sizes.isEmpty());
  EXPECT_EQ(log.sizes.first(), left);
  EXPECT_EQ(window->size(), left);
  // The window set itself up as before: its caption and its list.
  EXPECT_FALSE(window->windowTitle().isEmpty());
  EXPECT_EQ(window->windowTitle(), doc->windowTitle());
  EXPECT_TRUE(doc->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerPlaceTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
