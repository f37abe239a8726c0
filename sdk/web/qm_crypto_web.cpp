/*
 * Implements the QmCrypto functions by passing each call's arguments unchanged to PortableCrypto
 * and returning its result as it comes, including the empty optional of a failed base64Decode.
 */
#include "sdk/portable_crypto.h"
#include "sdk/qm_crypto.h"

namespace QmCrypto {

Sha1Digest sha1(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return PortableCrypto::sha1(a, b);
}

// The span extents fix a 32-byte key and a 16-byte IV at compile time.
QmBytes aes256Cbc(const QmBytes& input, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv,
                  bool encrypt) {
  return PortableCrypto::aes256Cbc(input, key, iv, encrypt);
}

std::string base64Encode(std::span<const std::uint8_t> bytes) { return PortableCrypto::base64Encode(bytes); }

std::optional<QmBytes> base64Decode(std::string_view text) { return PortableCrypto::base64Decode(text); }

}  // namespace QmCrypto
