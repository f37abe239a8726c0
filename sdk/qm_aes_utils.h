#pragma once

// AES-256-CBC with PKCS #7 padding under a key derived from a key string.
//
// The key string, the IV and the salt are settings: the resource "QmConfig/aes" holds
// {"key": text, "iv": Base64 of 16 bytes, "salt": Base64 of 16 bytes}. They are read on
// first use; DecryptKey may be replaced by the caller afterwards. The 32-byte key is
// PasswordDeriveBytes(key string as UTF-8, salt, SHA-1, 100 iterations).
//
// Errors are thrown as QmAESError: "明文不得为空" (nothing to encrypt), "密文不得为空"
// (nothing to decrypt), "密钥不得为空" (no key string), settings that cannot be read,
// and the cipher's own failures (bad padding, wrong length, wrong key).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QmAESError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using QmBytes = std::vector<std::uint8_t>;

class QmAESUtils {
 public:
  static QmBytes AESEncrypt(const QmBytes& EncryptByte);
  static QmBytes AESDecrypt(const QmBytes& DecryptByte, const std::string& DecryptKey);
  // UTF-8 text in, Base64 text out.
  static std::string AESEncrypt(const std::string& EncryptString);
  // Base64 text in, UTF-8 text out, with the configured key string.
  static std::string AESDecrypt(const std::string& DecryptString);

  // The configured key string (from the settings on first use).
  static std::string DecryptKey;

  // Reads the settings again (also after a test changed them).
  static void loadSettings();

  // The classic password-derived-bytes generator (PBKDF1 with SHA-1, extended past one
  // digest): the first `length` bytes of D(0) || D(1) || ..., as one request.
  static QmBytes passwordDeriveBytes(std::string_view password, const QmBytes& salt, int iterations,
                                     std::size_t length);

  static std::string toBase64(const QmBytes& bytes);
  // Throws QmAESError for text that is not Base64.
  static QmBytes fromBase64(std::string_view text);

 private:
  static QmBytes crypt(const QmBytes& input, const std::string& key, bool encrypt);
  static void ensureSettings();

  static QmBytes iv_;
  static QmBytes salt_;
  static bool settingsLoaded_;
};
