/*
 * Checks AES encryption of text and bytes, the key derivation and the Base64 helpers against fixed
 * answers, round trips and error messages. The key used for encryption is static state shared by
 * all callers, so the fixture reloads it before each of its tests.
 */
#include "sdk/qm_aes_utils.h"

#include <gtest/gtest.h>

namespace {

std::string hex(const QmBytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

// Sixteen consecutive byte values: sequence(0x10) runs from 0x10 to 0x1f.
QmBytes sequence(std::uint8_t first) {
  QmBytes out;
  for (int i = 0; i < 16; ++i) out.push_back(static_cast<std::uint8_t>(first + i));
  return out;
}

class QmAESUtilsTest : public ::testing::Test {
 protected:
  // Clearing the key before loading keeps one that an earlier test assigned or emptied from
  // carrying over.
  QmAESUtilsTest() {
    QmAESUtils::DecryptKey.clear();
    QmAESUtils::loadSettings();
  }
};

TEST_F(QmAESUtilsTest, KeyGeneratorMatchesTheKnownAnswer) {
  const QmBytes key = QmAESUtils::passwordDeriveBytes("0123456789abcdef", sequence(0x00), 100, 32);
  EXPECT_EQ(hex(key), "775e7df3d4ca2049ddbaa0f0bf88abf513fa1d34fe27c308074707b7d9ae84a4");
}

TEST_F(QmAESUtilsTest, ShippedSettingsEncryptTheKnownAnswer) {
  EXPECT_EQ(QmAESUtils::DecryptKey, "0123456789abcdef");
  EXPECT_EQ(QmAESUtils::AESEncrypt(std::string("hello, world")), "4IjpeC+MBruedb43ex/lRg==");
}

TEST_F(QmAESUtilsTest, TextRoundTrip) {
  const std::string text = "关卡 7 complete — ünïcode";
  EXPECT_EQ(QmAESUtils::AESDecrypt(QmAESUtils::AESEncrypt(text)), text);
}

TEST_F(QmAESUtilsTest, BytesDecryptWithTheGivenKey) {
  const QmBytes plain{1, 2, 3, 0, 255};
  // Encryption takes its key from DecryptKey, while decryption of bytes gets it as an argument, so
  // both must name the same key. Five bytes are padded to one block of 16, and the padding has to
  // be gone again after decryption.
  QmAESUtils::DecryptKey = "another key";
  const QmBytes cipher = QmAESUtils::AESEncrypt(plain);
  EXPECT_EQ(cipher.size(), 16u);
  EXPECT_EQ(QmAESUtils::AESDecrypt(cipher, "another key"), plain);
  EXPECT_THROW(QmAESUtils::AESDecrypt(cipher, "0123456789abcdef"), QmAESError);
}

TEST_F(QmAESUtilsTest, RaisesItsThreeErrors) {
  // Returns the error's text, or "no error" when nothing was thrown, so a missing exception shows
  // up as a plain mismatch.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const QmAESError& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { QmAESUtils::AESEncrypt(QmBytes{}); }), "明文不得为空");
  EXPECT_EQ(message([] { QmAESUtils::AESEncrypt(std::string()); }), "明文不得为空");
  EXPECT_EQ(message([] { QmAESUtils::AESDecrypt(QmBytes{}, "key"); }), "密文不得为空");
  EXPECT_EQ(message([] { QmAESUtils::AESDecrypt(std::string()); }), "密文不得为空");
  // Two bytes are not a whole block either, so getting this message shows that the key is checked
  // before the cipher runs.
  EXPECT_EQ(message([] { QmAESUtils::AESDecrypt(QmBytes{1, 2}, ""); }), "密钥不得为空");
  QmAESUtils::DecryptKey.clear();
  EXPECT_EQ(message([] { QmAESUtils::AESEncrypt(QmBytes{1}); }), "密钥不得为空");
}

TEST_F(QmAESUtilsTest, CipherErrorsPassThrough) {
  // Not a whole number of blocks, and not Base64 at all.
  EXPECT_THROW(QmAESUtils::AESDecrypt(QmBytes(15, 7), "0123456789abcdef"), QmAESError);
  EXPECT_THROW(QmAESUtils::AESDecrypt(std::string("!!not base64!!")), QmAESError);
}

TEST(QmAESBase64, RoundTripsAndRejectsGarbage) {
  const QmBytes bytes = sequence(0x10);
  EXPECT_EQ(QmAESUtils::toBase64(bytes), "EBESExQVFhcYGRobHB0eHw==");
  EXPECT_EQ(QmAESUtils::fromBase64("EBESExQVFhcYGRobHB0eHw=="), bytes);
  EXPECT_TRUE(QmAESUtils::fromBase64("").empty());
}

}  // namespace
