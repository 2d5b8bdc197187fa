/*
 * Signs a request body with HMAC-SHA-256 and returns the signature as Base64 text. The body passes
 * through two nested hashes keyed by the secret. Each hash pads its message to whole 64-byte
 * blocks and folds them one after another into eight state words. Nothing is kept between calls.
 */
#include "engine/analytics/BodySignature.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// SHA-256 (FIPS 180-4) and HMAC (RFC 2104): in the browser the game has no libcrypto, and one
// signature per batch does not need the page's asynchronous crypto.
constexpr std::array<std::uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::size_t kBlock = 64;
using Digest = std::array<unsigned char, 32>;

// `bits` must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value. The
// calls here use 2 to 25.
std::uint32_t Rotate(std::uint32_t value, int bits) {
  return (value >> bits) | (value << (32 - bits));
}

void Compress(std::array<std::uint32_t, 8>& state, const unsigned char* block) {
  std::array<std::uint32_t, 64> w{};
  // Words are put together from bytes, high byte first, so the result does not depend on the
  // machine's byte order or on the block's alignment.
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
  // Each later word mixes four earlier ones, the furthest 16 back, so the words must be filled in
  // rising order.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::array<std::uint32_t, 8> v = state;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
    const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t t1 = v[7] + s1 + choice + kRounds[i] + w[i];
    const std::uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // The whole list is built from the old values before it is assigned. Six words just move one
    // place along, and only the first and fifth are newly computed.
    v = {t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
  }
  // Adding to the old state, rather than replacing it, chains this block to those before it.
  for (int i = 0; i < 8; ++i) state[i] += v[i];
}

Digest Sha256(std::string_view message) {
  std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // A 3-byte message gets 0x80, 52 zeros and the 8-byte length, which makes 64 bytes. A 56-byte
  // message has no room left for the length in its first block, so it grows to 128.
  std::string padded(message);
  padded += '\x80';
  while (padded.size() % kBlock != kBlock - 8) padded += '\0';
  // The length counts the message alone, in bits and without the padding: 24 for 3 bytes. It is
  // written high byte first.
  const std::uint64_t bits = std::uint64_t(message.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded += static_cast<char>(bits >> shift);
  for (std::size_t at = 0; at < padded.size(); at += kBlock)
    Compress(state, reinterpret_cast<const unsigned char*>(padded.data() + at));
  Digest digest{};
  // Byte 5, for example, is state[1] shifted right by 16.
  for (int i = 0; i < 32; ++i)
    digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

Digest HmacSha256(std::string_view secret, std::string_view body) {
  // A secret of up to 64 bytes is used as it is, and a longer one is replaced by its 32-byte
  // digest. Zeros then fill the key to one block, which the loop below relies on.
  std::string key(secret.size() > kBlock
                      ? std::string(reinterpret_cast<const char*>(Sha256(secret).data()), 32)
                      : std::string(secret));
  key.resize(kBlock, '\0');
  std::string inner(kBlock, '\0'), outer(kBlock, '\0');
  for (std::size_t i = 0; i < kBlock; ++i) {
    inner[i] = static_cast<char>(key[i] ^ 0x36);
    outer[i] = static_cast<char>(key[i] ^ 0x5c);
  }
  const Digest innerDigest = Sha256(inner + std::string(body));
  return Sha256(outer + std::string(reinterpret_cast<const char*>(innerDigest.data()), 32));
}

std::string Base64(const Digest& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // The 32 bytes make ten groups of three and a last one of two, so the text is 44 characters long
  // and ends in one "=".
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    const std::uint32_t group = std::uint32_t(bytes[at]) << 16 |
                                (left > 1 ? std::uint32_t(bytes[at + 1]) << 8 : 0) |
                                (left > 2 ? bytes[at + 2] : 0);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

}  // namespace

std::string BodySignature(std::string_view secret, std::string_view body) {
  return Base64(HmacSha256(secret, body));
}

}  // namespace engine
