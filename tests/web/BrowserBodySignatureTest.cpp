// The browser build's own HMAC-SHA256 (engine/analytics/web/BodySignature.cpp), built natively
// here and held against RFC 4231's published vectors and against OpenSSL, which signs on the
// desktop.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>

#include "engine/analytics/BodySignature.h"

namespace engine {
namespace {

std::string Bytes(std::size_t count, unsigned char byte) {
  return std::string(count, static_cast<char>(byte));
}

TEST(BrowserBodySignatureTest, SignsRfc4231sVectorsAsPublished) {
  std::string counting;
  for (int byte = 1; byte <= 25; ++byte) counting += static_cast<char>(byte);
  const struct {
    std::string key, data, signature;
  } vectors[] = {
      {Bytes(20, 0x0b), "Hi There", "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c="},
      {"Jefe", "what do ya want for nothing?", "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM="},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "dz6pHjaADkaFTbjr0JGBpylZCYs++MEi2WNVFM7VZf4="},
      {counting, Bytes(50, 0xcd), "glWKOJpEPA6kzIGYmfIIOoXw+qPlePgHei4/9GcpZls="},
      // Keys longer than SHA-256's block are hashed first.
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "YOQxWR7gtn8Niiaqy/W3f44LxiE3KMUUBUYEDw7jf1Q="},
      {Bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "mwn/pxuUL8snY1+81bDpRL/cY2RPBxOTin9RU1w6NeI="},
  };
  for (const auto& vector : vectors)
    EXPECT_EQ(BodySignature(vector.key, vector.data), vector.signature) << vector.data;
}

std::string OpenSslSignature(const std::string& key, const std::string& body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
  std::string text(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest,
                                      static_cast<int>(length));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

// Every length round SHA-256's padding edges (55, 56, 63, 64 and 65 bytes, and twice that) and
// the key's block, with bytes of every value.
TEST(BrowserBodySignatureTest, SignsAsOpenSslDoesAtEveryLengthRoundTheBlockEdges) {
  std::mt19937 bits(4231u);
  const auto randomBytes = [&bits](std::size_t count) {
    std::string text(count, '\0');
    for (char& c : text) c = static_cast<char>(bits() & 0xff);
    return text;
  };
  for (const std::size_t keyLength : {0u, 1u, 32u, 63u, 64u, 65u, 200u}) {
    for (std::size_t bodyLength = 0; bodyLength <= 200; ++bodyLength) {
      const std::string key = randomBytes(keyLength), body = randomBytes(bodyLength);
      ASSERT_EQ(BodySignature(key, body), OpenSslSignature(key, body))
          << "key of " << keyLength << " bytes, body of " << bodyLength;
    }
  }
}

}  // namespace
}  // namespace engine
