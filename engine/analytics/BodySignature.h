#pragma once

#include <string>
#include <string_view>

namespace engine {

// The base64 HMAC-SHA256 of `body` keyed with `secret` (OpenSSL's libcrypto): what a service
// that signs its uploads expects in "Authorization".
std::string BodySignature(std::string_view secret, std::string_view body);

}  // namespace engine
