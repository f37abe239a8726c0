// The web build's portable ciphers against published answers and against OpenSSL,
// which the desktop build uses for the same contracts.

#include "sdk/portable_crypto.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QmBytes bytesOf(std::string_view text) { return QmBytes(text.begin(), text.end()); }

// High half first and in lower case, to match the published digests as text: 0x3f gives "3f".
std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Takes two digits per byte, so "603d" gives 0x60, 0x3d; an odd last digit is dropped.
QmBytes fromHex(std::string_view text) {
  QmBytes out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Keeps the low eight bits of one draw per byte. The generator is passed by reference so that
// successive calls continue its sequence instead of repeating it.
QmBytes randomBytes(std::mt19937& random, std::size_t n) {
  QmBytes out(n);
  for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

}  // namespace

TEST(PortableCrypto, Sha1KnownAnswers) {
  struct Case {
    std::string a;
    std::string b;
    std::string digest;
  };
  // The two parts are hashed as if joined. The third message is 28 + 28 = 56 bytes, which leaves
  // no room in a 64-byte block for the end mark and the 8-byte length, so padding spills into a
  // second block. A million bytes fill exactly 15625 blocks, and the padding gets one to itself.
  const Case cases[] = {
      {"", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighij", "hijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    const QmBytes a = bytesOf(c.a);
    const QmBytes b = bytesOf(c.b);
    // Cut to 40 characters so that a failure does not print the million-letter message.
    EXPECT_EQ(hex(PortableCrypto::sha1(a, b)), c.digest) << c.a.substr(0, 40);
    EXPECT_EQ(hex(QmCrypto::sha1(a, b)), c.digest) << c.a.substr(0, 40);
  }
}

// FIPS 197 appendix C.3 (one block) and NIST SP 800-38A F.2.5 (CBC), the latter with the
// padding block both implementations add.
TEST(PortableCrypto, Aes256KnownAnswers) {
  const QmBytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const QmBytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
  const QmBytes plain = fromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipherHex =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  const auto keySpan = std::span<const std::uint8_t, 32>(key.data(), 32);
  const auto ivSpan = std::span<const std::uint8_t, 16>(iv.data(), 16);
  const QmBytes portable = PortableCrypto::aes256Cbc(plain, keySpan, ivSpan, true);
  // The 64 bytes already fill four blocks, and the padding still adds a whole one: 80 in total.
  ASSERT_EQ(portable.size(), plain.size() + 16);
  // The published answer has no padding block, so just the first 64 bytes are compared with it;
  // the next check covers the last block through OpenSSL.
  EXPECT_EQ(hex(std::span(portable).first(plain.size())), cipherHex);
  EXPECT_EQ(portable, QmCrypto::aes256Cbc(plain, keySpan, ivSpan, true));
  EXPECT_EQ(PortableCrypto::aes256Cbc(portable, keySpan, ivSpan, false), plain);

  const QmBytes fipsKey = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  // CBC XORs the first block with the IV, so a zero IV leaves it unchanged and the result equals
  // the single-block answer.
  const QmBytes zeroIv(16, 0);
  const QmBytes fipsPlain = fromHex("00112233445566778899aabbccddeeff");
  const QmBytes fips = PortableCrypto::aes256Cbc(fipsPlain, std::span<const std::uint8_t, 32>(fipsKey.data(), 32),
                                                 std::span<const std::uint8_t, 16>(zeroIv.data(), 16), true);
  EXPECT_EQ(hex(std::span(fips).first(16)), "8ea2b7ca516745bfeafc49904b496089");
}

TEST(PortableCrypto, AgreesWithOpenSslOnRandomInput) {
  // A fixed seed keeps a failure repeatable.
  std::mt19937 random(22);
  // Lengths on and beside the 16-byte block edges, where padding changes from one byte (15) to a
  // full block (16). They also leave remainders 0, 1 and 2 when divided by 3, which covers each
  // form of base64 ending.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1000u}) {
    const QmBytes key = randomBytes(random, 32);
    const QmBytes iv = randomBytes(random, 16);
    const QmBytes plain = randomBytes(random, n);
    const auto k = std::span<const std::uint8_t, 32>(key.data(), 32);
    const auto v = std::span<const std::uint8_t, 16>(iv.data(), 16);
    const QmBytes cipher = QmCrypto::aes256Cbc(plain, k, v, true);
    EXPECT_EQ(PortableCrypto::aes256Cbc(plain, k, v, true), cipher) << n;
    // Decrypts what OpenSSL produced, so an error that portable encryption and decryption share
    // cannot cancel itself out.
    EXPECT_EQ(PortableCrypto::aes256Cbc(cipher, k, v, false), plain) << n;
    EXPECT_EQ(PortableCrypto::sha1(plain, iv), QmCrypto::sha1(plain, iv)) << n;
    const std::string text = QmCrypto::base64Encode(plain);
    EXPECT_EQ(PortableCrypto::base64Encode(plain), text) << n;
    EXPECT_EQ(PortableCrypto::base64Decode(text), plain) << n;
  }
}

TEST(PortableCrypto, DecryptRefusesWhatCannotBeACipherText) {
  const QmBytes key(32, 1);
  const QmBytes iv(16, 2);
  const auto k = std::span<const std::uint8_t, 32>(key.data(), 32);
  const auto v = std::span<const std::uint8_t, 16>(iv.data(), 16);
  // The text is 15 bytes, so the cipher text is a single block and damaging its last byte
  // scrambles the whole decrypted block, padding included. Key, IV and text are fixed, so the
  // outcome is the same on each run.
  QmBytes cipher = PortableCrypto::aes256Cbc(bytesOf("some plain text"), k, v, true);
  cipher.back() ^= 0x55;  // the padding no longer checks out (with near certainty)
  // Empty input is refused too, since even an empty plain text encrypts to one padding block; 15
  // and 17 are not whole blocks.
  const QmBytes cases[] = {{}, QmBytes(15, 7), QmBytes(17, 7), cipher};
  for (const QmBytes& input : cases) {
    EXPECT_THROW(PortableCrypto::aes256Cbc(input, k, v, false), QmAESError) << input.size();
    EXPECT_THROW(QmCrypto::aes256Cbc(input, k, v, false), QmAESError) << input.size();
  }
}

TEST(PortableCrypto, Base64DecodesAsOpenSslDoes) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  // Empty text decodes to no bytes, which differs from nullopt, a refusal. Spaces and line breaks
  // are skipped before counting, so " Zm9v YmE= " is read as two groups of four. "Zm9" is an
  // incomplete group, and "Z===" carries six bits, too few for a byte.
  const Case cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"Zm9v\nYmFy\n", "foobar"},
      {" Zm9v YmE= ", "fooba"},
      {"Zm9", std::nullopt},
      {"Zm9v!", std::nullopt},
      {"!!not base64!!", std::nullopt},
      {"Z===", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QmBytes> expected =
        c.bytes ? std::optional<QmBytes>(bytesOf(*c.bytes)) : std::optional<QmBytes>();
    EXPECT_EQ(PortableCrypto::base64Decode(c.text), expected) << c.text;
    EXPECT_EQ(QmCrypto::base64Decode(c.text), expected) << c.text;
  }
}
