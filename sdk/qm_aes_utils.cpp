/*
 * Encrypts and decrypts bytes or text with AES-256-CBC, using a key derived from a password. Both
 * directions meet in crypt(), which takes IV and salt from a JSON settings resource loaded on
 * first use and kept in static state. Calls that name no password use DecryptKey, filled from the
 * same resource unless already set, so they load the settings before reading it. The text forms
 * carry ciphertext as Base64.
 */
#include "sdk/qm_aes_utils.h"

#include <array>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/resources.h"
#include "sdk/qm_crypto.h"

std::string QmAESUtils::DecryptKey;
QmBytes QmAESUtils::iv_;
QmBytes QmAESUtils::salt_;
bool QmAESUtils::settingsLoaded_ = false;

namespace {

constexpr std::size_t kBlockBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr int kIterations = 100;
constexpr const char* kSettingsPath = "QmConfig/aes";

using Digest = QmCrypto::Sha1Digest;
constexpr std::size_t kDigestBytes = std::tuple_size_v<Digest>;

Digest sha1(const std::uint8_t* a, std::size_t aBytes, const std::uint8_t* b, std::size_t bBytes) {
  return QmCrypto::sha1({a, aBytes}, {b, bBytes});
}

}  // namespace

// Each output block is SHA-1 of a counter prefix and a shared base value. For 32 bytes, block 0
// has no prefix and gives 20 bytes; block 1, prefixed "1", gives the other 12.
QmBytes QmAESUtils::passwordDeriveBytes(std::string_view password, const QmBytes& salt, int iterations,
                                        std::size_t length) {
  if (iterations < 1) throw QmAESError("iteration count must be at least 1");
  constexpr std::size_t kMaxBlocks = 1000;  // block prefixes run from "" to "999"
  if (length > kMaxBlocks * kDigestBytes) throw QmAESError("too many derived bytes requested");
  const auto* p = reinterpret_cast<const std::uint8_t*>(password.data());
  // Base value: PBKDF1's T(c - 1).
  Digest base = sha1(p, password.size(), salt.data(), salt.size());
  // Starts at 2 because the base already took one hash and each output block adds the last: 100
  // iterations make 99 hashes here.
  for (int i = 2; i < iterations; ++i) base = sha1(base.data(), base.size(), nullptr, 0);
  QmBytes out;
  out.reserve(length);
  for (std::size_t k = 0; out.size() < length; ++k) {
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

std::string QmAESUtils::toBase64(const QmBytes& bytes) { return QmCrypto::base64Encode(bytes); }

QmBytes QmAESUtils::fromBase64(std::string_view text) {
  std::optional<QmBytes> bytes = QmCrypto::base64Decode(text);
  if (!bytes) throw QmAESError("not a Base64 text");
  return std::move(*bytes);
}

void QmAESUtils::loadSettings() {
  // Set even if loading then fails; ensureSettings() also checks the IV size, so the cleared IV
  // makes the next call try again.
  settingsLoaded_ = true;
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
  QmBytes iv = fromBase64(member("iv"));
  QmBytes salt = fromBase64(member("salt"));
  if (iv.size() != kBlockBytes) throw QmAESError("AES settings: \"iv\" must hold 16 bytes");
  if (salt.size() != kBlockBytes) throw QmAESError("AES settings: \"salt\" must hold 16 bytes");
  // Reached only after both lengths hold; a missing key throws here and leaves IV and salt empty.
  DecryptKey = member("key");
  iv_ = std::move(iv);
  salt_ = std::move(salt);
}

void QmAESUtils::ensureSettings() {
  if (settingsLoaded_ && iv_.size() == kBlockBytes) return;
  // loadSettings() overwrites DecryptKey, so a key set beforehand is saved and put back; an empty
  // one takes the file's.
  const std::string callerKey = DecryptKey;
  loadSettings();
  if (!callerKey.empty()) DecryptKey = callerKey;
}

QmBytes QmAESUtils::crypt(const QmBytes& input, const std::string& key, bool encrypt) {
  if (input.empty()) throw QmAESError(encrypt ? "明文不得为空" : "密文不得为空");
  if (key.empty()) throw QmAESError("密钥不得为空");
  ensureSettings();
  const QmBytes derived = passwordDeriveBytes(key, salt_, kIterations, kKeyBytes);
  // The fixed-size spans rely on exactly 32 derived bytes and a 16-byte IV, which ensureSettings()
  // has established.
  return QmCrypto::aes256Cbc(input, std::span<const std::uint8_t, kKeyBytes>(derived.data(), kKeyBytes),
                             std::span<const std::uint8_t, kBlockBytes>(iv_.data(), kBlockBytes), encrypt);
}

QmBytes QmAESUtils::AESEncrypt(const QmBytes& EncryptByte) {
  // crypt() rejects an empty key before it loads anything, so DecryptKey must be filled first.
  // Empty input skips this and gets crypt()'s own error, even when the settings are missing.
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
  // Decoded first, so malformed Base64 fails before the settings are loaded.
  const QmBytes bytes = fromBase64(DecryptString);
  if (!bytes.empty()) ensureSettings();
  const QmBytes plain = AESDecrypt(bytes, DecryptKey);
  return std::string(plain.begin(), plain.end());
}
