#include "common/SysQuery.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QSignalBlocker>

namespace mdlSystem {

int GetWinVersion() { return 0; }

void LoadFontCombo(QComboBox* box) {
  if (!box) return;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) box->addItem(family);
  // An editable box takes the text as it is; a list box selects it when the font is there.
  box->setCurrentText(QStringLiteral("宋体"));
}

void LoadFontSizeCombo(QComboBox* box) {
  if (!box) return;
  struct SizeEntry {
    const char* text;
    int quarterPoints;
  };
  static const SizeEntry chineseSizes[] = {
      {"初号", 168}, {"小初", 144}, {"一号", 105}, {"小一", 96}, {"二号", 87},
      {"小二", 72},  {"三号", 63},  {"小三", 60},  {"四号", 57}, {"小四", 48},
      {"五号", 42},  {"小五", 36},  {"六号", 30},  {"小六", 27},
  };
  {
    // Filling an empty box would select its first item and notify; only the final selection
    // below should reach the caller's handler.
    const QSignalBlocker blocker(box);
    for (const SizeEntry& e : chineseSizes) box->addItem(QString::fromUtf8(e.text), e.quarterPoints);
    box->addItem(QStringLiteral("8"), 32);
    box->addItem(QStringLiteral("9"), 36);
    for (int pt = 10; pt <= 36; pt += 2) box->addItem(QString::number(pt), pt * 4);
  }
  constexpr int kDefaultSizeIndex = 11;  // 小五, 9 points, in a box that was empty
  if (box->currentIndex() != kDefaultSizeIndex) {
    box->setCurrentIndex(kDefaultSizeIndex);
  } else {
    // Already there (the blocked fill did it): notify as a fresh choice would.
    Q_EMIT box->currentIndexChanged(kDefaultSizeIndex);
    Q_EMIT box->currentTextChanged(box->currentText());
  }
}

}  // namespace mdlSystem
