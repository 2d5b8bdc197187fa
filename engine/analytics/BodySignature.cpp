#include "engine/analytics/BodySignature.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine {
namespace {

// libcrypto is opened by the first signature instead of by the program loader: it takes about
// 3 ms and 2 MB to load, and a launch signs nothing until it has a batch to send.
struct CryptoLibrary {
  decltype(&HMAC) hmac = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&EVP_EncodeBlock) encodeBlock = nullptr;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const CryptoLibrary* OpenCrypto() {
  void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static CryptoLibrary crypto;
  const bool complete = Bind(library, "HMAC", crypto.hmac) &&
                        Bind(library, "EVP_sha256", crypto.sha256) &&
                        Bind(library, "EVP_EncodeBlock", crypto.encodeBlock);
  return complete ? &crypto : nullptr;
}

}  // namespace

// Empty without libcrypto; then there is no libcurl either (it needs libcrypto), and the batch
// waits in its queue.
std::string BodySignature(std::string_view secret, std::string_view body) {
  static const CryptoLibrary* const crypto = OpenCrypto();
  if (crypto == nullptr) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  crypto->hmac(crypto->sha256(), secret.data(), static_cast<int>(secret.size()),
               reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest,
               &digestLength);
  // Four characters for every three bytes, and the terminator EVP_EncodeBlock writes.
  std::string encoded(4 * ((digestLength + 2) / 3) + 1, '\0');
  const int written = crypto->encodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest,
                                          static_cast<int>(digestLength));
  encoded.resize(static_cast<std::size_t>(written));
  return encoded;
}

}  // namespace engine
