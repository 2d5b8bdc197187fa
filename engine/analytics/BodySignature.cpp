#include "engine/analytics/BodySignature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine {

std::string BodySignature(std::string_view secret, std::string_view body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &digestLength);
  // Four characters for every three bytes, and the terminator EVP_EncodeBlock writes.
  std::string encoded(4 * ((digestLength + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest,
                                      static_cast<int>(digestLength));
  encoded.resize(static_cast<std::size_t>(written));
  return encoded;
}

}  // namespace engine
