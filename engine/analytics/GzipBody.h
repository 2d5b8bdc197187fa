#pragma once

#include <string>
#include <string_view>

namespace engine {

// `bytes` as a gzip stream (zlib), for a "Content-Encoding: gzip" body.
std::string GzipBody(std::string_view bytes);

}  // namespace engine
