// Our symbols against an independent encoder, libqrencode, module for module: every version and
// level, every mask, one byte segment filling the version. Built only where libqrencode is.
#include <gtest/gtest.h>

#if defined(QX_HAVE_QRENCODE)
#include <qrencode.h>

#include <QByteArray>

#include "platform/files/QrEncoder.h"

// Exported by libqrencode but left out of its header: the encoder with the mask as a parameter.
extern "C" QRcode* QRcode_encodeMask(QRinput* input, int mask);

TEST(QrPeer, EverySymbolMatchesLibqrencodeModuleForModule) {
  const QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  clsQRCode ours;  // one coder for all: what one symbol leaves in its work space must not matter
  int compared = 0;
  for (int version = 1; version <= 40; ++version)
    for (int level = 0; level < 4; ++level) {
      // Lower-case letters and punctuation: a single byte segment on both sides.
      QByteArray text;
      const int bytes = QrEncoder::ByteCapacity(version, level);
      for (int i = 0; i < bytes; ++i) text += char("abcdefghijklmnopqrstuvwxyz,;!?"[(i * 7 + version) % 30]);
      for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(testing::Message() << "version " << version << " level " << level << " mask " << mask);
        QrMatrix m;
        ASSERT_TRUE(ours.EncodeToMatrix(text, version, level + 1, mask, m));
        QRinput* in = QRinput_new2(version, levels[level]);
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(QRinput_append(in, QR_MODE_8, int(text.size()), reinterpret_cast<const unsigned char*>(text.constData())), 0);
        QRcode* peer = QRcode_encodeMask(in, mask);
        QRinput_free(in);
        ASSERT_NE(peer, nullptr);
        ASSERT_EQ(peer->width, m.size);
        int differ = 0;
        for (int i = 0; i < m.size * m.size; ++i) differ += (peer->data[i] & 1) != m.modules[size_t(i)];
        QRcode_free(peer);
        ASSERT_EQ(differ, 0);
        ++compared;
      }
    }
  EXPECT_EQ(compared, 1280);
}
#endif
