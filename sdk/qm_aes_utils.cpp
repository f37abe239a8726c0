/*
 * Encrypts and decrypts bytes and text through OpenSSL's EVP interface. The text overloads add
 * Base64 around the byte overloads, and both directions meet in crypt, which checks its input,
 * makes sure the settings are loaded, derives the cipher key anew and runs the cipher. The key
 * string, IV and salt are static state filled by loadSettings; they are read and written without a
 * lock, so calls must not overlap across threads.
 */
#include "sdk/qm_aes_utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/resources.h"

std::string QmAESUtils::DecryptKey;
QmBytes QmAESUtils::iv_;
QmBytes QmAESUtils::salt_;
bool QmAESUtils::settingsLoaded_ = false;

namespace {

constexpr std::size_t kBlockBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr int kIterations = 100;
constexpr const char* kSettingsPath = "QmConfig/aes";

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Takes the oldest queued OpenSSL error for the message and drops the rest, so a later failure on
// this thread does not report a leftover. With an empty queue the text is just `what`.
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

using Digest = std::array<std::uint8_t, SHA_DIGEST_LENGTH>;

Digest sha1(const std::uint8_t* a, std::size_t aBytes, const std::uint8_t* b, std::size_t bBytes) {
  Digest out{};
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned int written = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
      (aBytes > 0 && EVP_DigestUpdate(ctx.get(), a, aBytes) != 1) ||
      (bBytes > 0 && EVP_DigestUpdate(ctx.get(), b, bBytes) != 1) ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &written) != 1) {
    throw QmAESError(opensslError("SHA-1 failed"));
  }
  return out;
}

}  // namespace

QmBytes QmAESUtils::passwordDeriveBytes(std::string_view password, const QmBytes& salt, int iterations,
                                        std::size_t length) {
  if (iterations < 1) throw QmAESError("iteration count must be at least 1");
  constexpr std::size_t kMaxBlocks = 1000;  // block prefixes run from "" to "999"
  if (length > kMaxBlocks * SHA_DIGEST_LENGTH) throw QmAESError("too many derived bytes requested");
  const auto* p = reinterpret_cast<const std::uint8_t*>(password.data());
  // Base value: PBKDF1's T(c - 1).
  Digest base = sha1(p, password.size(), salt.data(), salt.size());
  // The hash above counts as the first, so 100 iterations run this loop 98 times; the last
  // iteration is the prefixed hash made for each block below. Counts of 1 and 2 both skip the loop
  // and give the same bytes.
  for (int i = 2; i < iterations; ++i) base = sha1(base.data(), base.size(), nullptr, 0);
  QmBytes out;
  out.reserve(length);
  for (std::size_t k = 0; out.size() < length; ++k) {
    // Block 0 hashes the base alone, block 1 hashes "1" followed by the base. A 32-byte key takes
    // all 20 bytes of block 0 and the first 12 of block 1.
    const std::string prefix = k == 0 ? std::string() : std::to_string(k);
    const Digest block =
        sha1(reinterpret_cast<const std::uint8_t*>(prefix.data()), prefix.size(), base.data(), base.size());
    for (std::uint8_t byte : block) {
      if (out.size() == length) break;
      out.push_back(byte);
    }
  }
  return out;
}

std::string QmAESUtils::toBase64(const QmBytes& bytes) {
  // Four characters per started group of three: 16 bytes give 4 * (18 / 3) = 24. EVP_EncodeBlock
  // also writes a closing NUL, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

QmBytes QmAESUtils::fromBase64(std::string_view text) {
  std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX*)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
  if (!ctx) throw QmAESError("Base64 decoder unavailable");
  QmBytes out(text.size() / 4 * 3 + 3);
  int written = 0;
  int tail = 0;
  EVP_DecodeInit(ctx.get());
  if (EVP_DecodeUpdate(ctx.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size())) < 0 ||
      EVP_DecodeFinal(ctx.get(), out.data() + written, &tail) < 0) {
    throw QmAESError("not a Base64 text");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

void QmAESUtils::loadSettings() {
  settingsLoaded_ = true;
  // Cleared before anything can throw: after a failed load iv_ is empty, so ensureSettings tries
  // again although the flag is set.
  iv_.clear();
  salt_.clear();
  const std::optional<std::string> text = Resources::loadText(kSettingsPath);
  if (!text) throw QmAESError(std::string("AES settings missing: ") + kSettingsPath);
  const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
  auto member = [&](const char* name) -> std::string {
    if (!settings.is_object() || !settings.contains(name) || !settings[name].is_string()) {
      throw QmAESError(std::string("AES settings: \"") + name + "\" must be a text");
    }
    return settings[name].get<std::string>();
  };
  // Values are decoded and checked as locals and stored only after the last check that can throw,
  // so a bad resource never leaves an IV without its salt.
  QmBytes iv = fromBase64(member("iv"));
  QmBytes salt = fromBase64(member("salt"));
  if (iv.size() != kBlockBytes) throw QmAESError("AES settings: \"iv\" must hold 16 bytes");
  if (salt.size() != kBlockBytes) throw QmAESError("AES settings: \"salt\" must hold 16 bytes");
  DecryptKey = member("key");
  iv_ = std::move(iv);
  salt_ = std::move(salt);
}

void QmAESUtils::ensureSettings() {
  if (settingsLoaded_ && iv_.size() == kBlockBytes) return;
  // loadSettings overwrites DecryptKey, so a key string the caller set before first use is put
  // back afterwards. A direct loadSettings call does replace it.
  const std::string callerKey = DecryptKey;
  loadSettings();
  if (!callerKey.empty()) DecryptKey = callerKey;
}

QmBytes QmAESUtils::crypt(const QmBytes& input, const std::string& key, bool encrypt) {
  if (input.empty()) throw QmAESError(encrypt ? "明文不得为空" : "密文不得为空");
  if (key.empty()) throw QmAESError("密钥不得为空");
  ensureSettings();
  const QmBytes derived = passwordDeriveBytes(key, salt_, kIterations, kKeyBytes);
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw QmAESError(opensslError("cipher unavailable"));
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, derived.data(), iv_.data(), encrypt ? 1 : 0) != 1) {
    throw QmAESError(opensslError("cipher set-up failed"));
  }
  // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes encrypt to 16, and 16 bytes
  // to 32.
  QmBytes out(input.size() + kBlockBytes);
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw QmAESError(opensslError("cipher failed"));
  }
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw QmAESError(opensslError(encrypt ? "cipher failed" : "bad padding or wrong length"));
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

QmBytes QmAESUtils::AESEncrypt(const QmBytes& EncryptByte) {
  // crypt rejects an empty key before it loads settings, so the configured key must be in place
  // first. Empty input skips the load and gets crypt's own error rather than a settings one.
  if (!EncryptByte.empty()) ensureSettings();
  return crypt(EncryptByte, DecryptKey, true);
}

QmBytes QmAESUtils::AESDecrypt(const QmBytes& DecryptByte, const std::string& DecryptKeyText) {
  return crypt(DecryptByte, DecryptKeyText, false);
}

std::string QmAESUtils::AESEncrypt(const std::string& EncryptString) {
  const QmBytes bytes(EncryptString.begin(), EncryptString.end());
  return toBase64(AESEncrypt(bytes));
}

std::string QmAESUtils::AESDecrypt(const std::string& DecryptString) {
  const QmBytes bytes = fromBase64(DecryptString);
  if (!bytes.empty()) ensureSettings();
  const QmBytes plain = AESDecrypt(bytes, DecryptKey);
  return std::string(plain.begin(), plain.end());
}
