#pragma once

// The cipher primitives under QmAESUtils: SHA-1, AES-256-CBC with PKCS #7 padding, and
// Base64. The desktop build implements them over OpenSSL (qm_crypto_openssl.cpp), the
// web build with the portable code of portable_crypto.h (web/qm_crypto_web.cpp).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/qm_aes_utils.h"

namespace QmCrypto {

using Sha1Digest = std::array<std::uint8_t, 20>;

// SHA-1 of `a` followed by `b`.
Sha1Digest sha1(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// AES-256-CBC; encrypting pads with PKCS #7, decrypting checks and strips it. Throws
// QmAESError ("bad padding or wrong length" for input that cannot be a cipher text).
QmBytes aes256Cbc(const QmBytes& input, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv,
                  bool encrypt);

// Base64 with padding, no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Whitespace is skipped; nullopt for anything else that is not padded Base64.
std::optional<QmBytes> base64Decode(std::string_view text);

}  // namespace QmCrypto
