#pragma once

// SHA-1, AES-256-CBC (PKCS #7) and Base64 in plain C++, for builds without OpenSSL (the
// web build). The same contracts as QmCrypto; the tests hold the two to the same answers.

#include "sdk/qm_crypto.h"

namespace PortableCrypto {

QmCrypto::Sha1Digest sha1(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
QmBytes aes256Cbc(const QmBytes& input, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv,
                  bool encrypt);
std::string base64Encode(std::span<const std::uint8_t> bytes);
std::optional<QmBytes> base64Decode(std::string_view text);

}  // namespace PortableCrypto
