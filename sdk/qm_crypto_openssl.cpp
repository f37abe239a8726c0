#include "sdk/qm_crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace {

std::string opensslError(std::string_view what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string text(what);
  if (code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof(buffer));
    text += ": ";
    text += buffer;
  }
  return text;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

constexpr std::size_t kBlockBytes = 16;

}  // namespace

namespace QmCrypto {

Sha1Digest sha1(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  Sha1Digest out{};
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned int written = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
      (!a.empty() && EVP_DigestUpdate(ctx.get(), a.data(), a.size()) != 1) ||
      (!b.empty() && EVP_DigestUpdate(ctx.get(), b.data(), b.size()) != 1) ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &written) != 1) {
    throw QmAESError(opensslError("SHA-1 failed"));
  }
  return out;
}

QmBytes aes256Cbc(const QmBytes& input, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv,
                  bool encrypt) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw QmAESError(opensslError("cipher unavailable"));
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw QmAESError(opensslError("cipher set-up failed"));
  }
  QmBytes out(input.size() + kBlockBytes);
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw QmAESError(opensslError("cipher failed"));
  }
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw QmAESError(opensslError(encrypt ? "cipher failed" : "bad padding or wrong length"));
  }
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
  return out;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<QmBytes> base64Decode(std::string_view text) {
  std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX*)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
  if (!ctx) throw QmAESError("Base64 decoder unavailable");
  QmBytes out(text.size() / 4 * 3 + 3);
  int written = 0;
  int tail = 0;
  EVP_DecodeInit(ctx.get());
  if (EVP_DecodeUpdate(ctx.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size())) < 0 ||
      EVP_DecodeFinal(ctx.get(), out.data() + written, &tail) < 0) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
  return out;
}

}  // namespace QmCrypto
