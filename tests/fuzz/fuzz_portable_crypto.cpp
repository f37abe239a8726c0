// The web build's Base64 reader and AES-256-CBC decrypter on arbitrary input: Base64
// text it accepts re-encodes and reads back to the same bytes, and agrees with OpenSSL's
// reader on those bytes; a cipher text either decrypts (and encrypts back to itself) or
// is refused with QmAESError, never anything else.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "sdk/portable_crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const std::optional<QmBytes> decoded = PortableCrypto::base64Decode(text)) {
    const std::string again = PortableCrypto::base64Encode(*decoded);
    fuzz::check(PortableCrypto::base64Decode(again) == decoded, "accepted Base64 reads back after re-encoding");
    fuzz::check(QmCrypto::base64Decode(again) == decoded, "OpenSSL reads the re-encoded text the same");
  }

  // The first 48 bytes are key and IV, the rest the cipher text.
  if (bytes.size() < 48) return 0;
  const auto key = std::span<const std::uint8_t, 32>(bytes.data(), 32);
  const auto iv = std::span<const std::uint8_t, 16>(bytes.data() + 32, 16);
  const QmBytes cipher(bytes.begin() + 48, bytes.end());
  try {
    const QmBytes plain = PortableCrypto::aes256Cbc(cipher, key, iv, false);
    fuzz::check(plain.size() < cipher.size(), "padding was removed");
    fuzz::check(PortableCrypto::aes256Cbc(plain, key, iv, true) == cipher, "the plain text encrypts back");
  } catch (const QmAESError&) {
    // Refused: a length that is not whole blocks, or padding that does not check out.
  }
  return 0;
}
