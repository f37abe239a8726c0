/*
 * Implements SHA-1, AES-256 in CBC mode and Base64 with the standard library alone. Sha1 gathers
 * its input into 64-byte blocks and folds each into a running state. aes256Cbc() expands the key
 * once, then passes 16-byte blocks through encryptBlock() or decryptBlock(), linking each to the
 * ciphertext block before it; the substitution tables they share are computed on first use.
 * Undecryptable input throws QmAESError, whereas malformed Base64 yields nullopt.
 */
#include "sdk/portable_crypto.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// ---- SHA-1 (FIPS 180-4) ----

std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Holds one message: finish() feeds padding through update(), so the object cannot be continued or
// finished again afterwards. Between calls filled_ stays below 64, since a full block is
// compressed at once.
class Sha1 {
 public:
  void update(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      block_[filled_++] = byte;
      if (filled_ == block_.size()) {
        compress();
        filled_ = 0;
      }
    }
    length_ += bytes.size();
  }

  QmCrypto::Sha1Digest finish() {
    // Taken before the padding, because update() adds the padding bytes to length_ as well.
    const std::uint64_t bits = length_ * 8;
    const std::uint8_t one = 0x80;
    // Padding is 0x80, zeros up to position 56, then the 8 length bytes that complete the block
    // and trigger the last compress(). A 3-byte message gets 52 zeros; a 60-byte one gets 3 zeros
    // to end its block and 56 more in the next.
    update({&one, 1});
    const std::uint8_t zero = 0;
    while (filled_ != 56) update({&zero, 1});
    std::array<std::uint8_t, 8> tail{};
    // The length goes in with its highest byte first, as do the message words and the digest.
    for (int i = 0; i < 8; ++i) tail[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    update(tail);
    QmCrypto::Sha1Digest out{};
    for (std::size_t i = 0; i < 20; ++i) out[i] = static_cast<std::uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
    return out;
  }

 private:
  void compress() {
    std::array<std::uint32_t, 80> w{};
    for (std::size_t i = 0; i < 16; ++i) {
      w[i] = static_cast<std::uint32_t>(block_[4 * i]) << 24 | static_cast<std::uint32_t>(block_[4 * i + 1]) << 16 |
             static_cast<std::uint32_t>(block_[4 * i + 2]) << 8 | block_[4 * i + 3];
    }
    // Each word depends on earlier ones, so the order must be ascending.
    for (std::size_t i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (std::size_t i = 0; i < 80; ++i) {
      std::uint32_t f = 0;
      std::uint32_t k = 0;
      // Four phases of 20 rounds: bits of b choose between c and d, then parity, then majority,
      // then parity again, each with its own constant.
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      // The sums rely on unsigned arithmetic wrapping modulo 2^32.
      const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = t;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
  }

  std::array<std::uint32_t, 5> state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::array<std::uint8_t, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

// ---- AES-256 (FIPS 197) ----

constexpr std::size_t kBlock = 16;
// The round count for a 32-byte key. One more round key is needed for the step before the first
// round: 16 * 15 = 240 bytes.
constexpr int kRounds = 14;
using Block = std::array<std::uint8_t, kBlock>;
using RoundKeys = std::array<std::uint8_t, kBlock*(kRounds + 1)>;

struct Tables {
  std::array<std::uint8_t, 256> sbox{};
  std::array<std::uint8_t, 256> inverse{};
};

// Doubles x in GF(2^8). A bit shifted out at the top is replaced by XOR with 0x1B: 0x57 gives
// 0xAE, and 0xAE gives 0x5C ^ 0x1B = 0x47.
std::uint8_t xtime(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0)); }

// Shift-and-add with XOR as the addition: for 0x57 times 0x13 (bits 1, 2 and 16) the terms 0x57,
// 0xAE and 0x07 combine to 0xFE.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if ((b & 1) != 0) product ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return product;
}

// The S-box from its definition: the multiplicative inverse in GF(2^8), then the affine map.
const Tables& tables() {
  // A local static is initialised once, even when several threads arrive together; later calls
  // only return it.
  static const Tables built = [] {
    Tables t;
    for (int x = 0; x < 256; ++x) {
      std::uint8_t inv = 0;
      // Zero has no inverse; the x != 0 condition skips the search and leaves inv at 0, which
      // makes sbox[0] 0x63.
      for (int y = 1; y < 256 && x != 0; ++y) {
        if (multiply(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
          inv = static_cast<std::uint8_t>(y);
          break;
        }
      }
      std::uint8_t s = inv;
      // XORs inv with itself rotated left by 1 to 4 bits. For x = 1: 0x01 ^ 0x02 ^ 0x04 ^ 0x08 ^
      // 0x10 = 0x1F, and ^ 0x63 gives 0x7C.
      for (int shift = 1; shift <= 4; ++shift) s ^= static_cast<std::uint8_t>((inv << shift) | (inv >> (8 - shift)));
      s ^= 0x63;
      t.sbox[static_cast<std::size_t>(x)] = s;
      t.inverse[s] = static_cast<std::uint8_t>(x);
    }
    return t;
  }();
  return built;
}

RoundKeys expandKey(std::span<const std::uint8_t, 32> key) {
  const Tables& t = tables();
  RoundKeys out{};
  std::copy(key.begin(), key.end(), out.begin());
  std::uint8_t rcon = 1;
  // Produces 4 bytes per step from the 4 just before and the 4 that lie 32 back. The first word of
  // each 32-byte stretch is rotated, substituted and mixed with rcon, the one at offset 16 is only
  // substituted, and the others go in unchanged. rcon is used seven times, from 0x01 to 0x40.
  for (std::size_t i = 32; i < out.size(); i += 4) {
    std::array<std::uint8_t, 4> word{out[i - 4], out[i - 3], out[i - 2], out[i - 1]};
    if (i % 32 == 0) {
      word = {static_cast<std::uint8_t>(t.sbox[word[1]] ^ rcon), t.sbox[word[2]], t.sbox[word[3]], t.sbox[word[0]]};
      rcon = xtime(rcon);
    } else if (i % 32 == 16) {
      for (std::uint8_t& b : word) b = t.sbox[b];
    }
    for (std::size_t j = 0; j < 4; ++j) out[i + j] = out[i - 32 + j] ^ word[j];
  }
  return out;
}

void addRoundKey(Block& s, const RoundKeys& keys, int round) {
  for (std::size_t i = 0; i < kBlock; ++i) s[i] ^= keys[static_cast<std::size_t>(round) * kBlock + i];
}

// The state is column-major: byte (row r, column c) is s[4 * c + r].
void shiftRows(Block& s, bool inverse) {
  // Reads come from a copy because the loop overwrites bytes that later columns still need.
  const Block in = s;
  for (std::size_t r = 1; r < 4; ++r) {
    for (std::size_t c = 0; c < 4; ++c) {
      // Row r moves by r columns. In row 1, encryption fills column 3 from column 0 and decryption
      // fills column 0 from column 3, so one undoes the other.
      const std::size_t from = inverse ? (c + 4 - r) % 4 : (c + r) % 4;
      s[4 * c + r] = in[4 * from + r];
    }
  }
}

void mixColumns(Block& s, bool inverse) {
  // First row of the matrix; each further row is the same one rotated by one place, which the (r +
  // n) % 4 indices below achieve. The two sets of factors are inverse to each other.
  const std::array<std::uint8_t, 4> m = inverse ? std::array<std::uint8_t, 4>{14, 11, 13, 9}
                                                : std::array<std::uint8_t, 4>{2, 3, 1, 1};
  for (std::size_t c = 0; c < 4; ++c) {
    const std::array<std::uint8_t, 4> col{s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
    for (std::size_t r = 0; r < 4; ++r) {
      s[4 * c + r] = multiply(col[r], m[0]) ^ multiply(col[(r + 1) % 4], m[1]) ^ multiply(col[(r + 2) % 4], m[2]) ^
                     multiply(col[(r + 3) % 4], m[3]);
    }
  }
}

void encryptBlock(Block& s, const RoundKeys& keys) {
  const Tables& t = tables();
  addRoundKey(s, keys, 0);
  for (int round = 1; round <= kRounds; ++round) {
    for (std::uint8_t& b : s) b = t.sbox[b];
    shiftRows(s, false);
    // The last round has no column mixing; decryptBlock() mirrors this by skipping it for round 0.
    if (round != kRounds) mixColumns(s, false);
    addRoundKey(s, keys, round);
  }
}

void decryptBlock(Block& s, const RoundKeys& keys) {
  const Tables& t = tables();
  addRoundKey(s, keys, kRounds);
  // Runs the encryption steps backwards. The round key has to come off before the column mixing is
  // undone, because encryption added it after mixing.
  for (int round = kRounds - 1; round >= 0; --round) {
    shiftRows(s, true);
    for (std::uint8_t& b : s) b = t.inverse[b];
    addRoundKey(s, keys, round);
    if (round != 0) mixColumns(s, true);
  }
}

// ---- Base64 (RFC 4648) ----

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position in the alphabet, 0 to 63, or -1 for any other character, '=' included.
int sextet(char c) {
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

namespace PortableCrypto {

// Hashes a followed by b as one message, without joining them in memory.
QmCrypto::Sha1Digest sha1(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  Sha1 hash;
  hash.update(a);
  hash.update(b);
  return hash.finish();
}

QmBytes aes256Cbc(const QmBytes& input, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 16> iv,
                  bool encrypt) {
  const RoundKeys keys = expandKey(key);
  // Starts as the IV and then holds the previous ciphertext block. When encrypting it is also the
  // working block, so after encryptBlock() it is already right for the next round of the loop.
  Block chain{};
  std::copy(iv.begin(), iv.end(), chain.begin());
  QmBytes out;
  if (encrypt) {
    QmBytes padded = input;
    // From 1 to 16, never 0, so that decryption always finds a count to strip: 5 bytes get 11 of
    // value 11, and 16 bytes get a whole block of 16s. Empty input therefore encrypts to one
    // block.
    const std::size_t pad = kBlock - input.size() % kBlock;
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
    out.reserve(padded.size());
    for (std::size_t at = 0; at < padded.size(); at += kBlock) {
      for (std::size_t i = 0; i < kBlock; ++i) chain[i] ^= padded[at + i];
      encryptBlock(chain, keys);
      out.insert(out.end(), chain.begin(), chain.end());
    }
    return out;
  }
  // Encryption never yields an empty result, so empty input is refused too. The loop below copies
  // whole blocks and out.back() needs at least one byte; both depend on this check.
  if (input.empty() || input.size() % kBlock != 0) throw QmAESError("bad padding or wrong length");
  out.reserve(input.size());
  for (std::size_t at = 0; at < input.size(); at += kBlock) {
    Block block{};
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(at), kBlock, block.begin());
    // Saved because decryptBlock() works in place and the next block is XORed with this
    // ciphertext.
    const Block cipher = block;
    decryptBlock(block, keys);
    for (std::size_t i = 0; i < kBlock; ++i) out.push_back(block[i] ^ chain[i]);
    chain = cipher;
  }
  const std::uint8_t pad = out.back();
  // The range test must come first: with pad at most 16 and out at least 16 long, out.end() - pad
  // stays inside the buffer.
  if (pad == 0 || pad > kBlock ||
      !std::all_of(out.end() - pad, out.end(), [pad](std::uint8_t b) { return b == pad; })) {
    throw QmAESError("bad padding or wrong length");
  }
  out.resize(out.size() - pad);
  return out;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
  out.reserve(4 * ((bytes.size() + 2) / 3));
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
    if (n > 2) group |= bytes[at + 2];
    for (std::size_t i = 0; i < 4; ++i) {
      // n bytes fill n + 1 characters and '=' takes the rest. The single byte 0x4D makes group
      // 0x4D0000, whose sextets 19 and 16 give "TQ==".
      out.push_back(i <= n ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=');
    }
  }
  return out;
}

std::optional<QmBytes> base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
  }
  // Unpadded text is refused here. Text that is empty or only blanks passes and decodes to an
  // empty result, not nullopt.
  if (clean.size() % 4 != 0) return std::nullopt;
  QmBytes out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t at = 0; at < clean.size(); at += 4) {
    const bool last = at + 4 == clean.size();
    int padding = 0;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = clean[at + i];
      // '=' counts as padding only in the last two places of the final group; elsewhere it falls
      // through to sextet() and is rejected.
      if (c == '=' && last && i >= 2) {
        ++padding;
        // Shifting for padding too keeps the earlier sextets in place: "TQ==" gives 0x4D0000,
        // whose top byte is 0x4D.
        group <<= 6;
        continue;
      }
      const int value = sextet(c);
      // The second condition rejects a character after padding, as in "TQ=A".
      if (value < 0 || padding > 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    // The casts keep the low 8 bits of each shift. One '=' leaves two bytes to output, two leave
    // one.
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
}

}  // namespace PortableCrypto
