#include "engine/analytics/HttpPoster.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/analytics/RetryAfter.h"

namespace engine {
namespace {

struct FetchDone {
  void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

// The value of the first "Retry-After" line of the answer's headers.
std::optional<std::chrono::milliseconds> RetryAfterOf(emscripten_fetch_t* fetch) {
  std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
  std::string lower = headers;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string name = "retry-after:";
  for (std::size_t line = 0; line < lower.size();) {
    const std::size_t end = std::min(lower.find("\r\n", line), lower.size());
    if (lower.compare(line, name.size(), name) == 0)
      return ParseRetryAfter(
          std::string_view(headers).substr(line + name.size(), end - line - name.size()),
          std::time(nullptr));
    line = end + 2;
  }
  return std::nullopt;
}

}  // namespace

// The browser's own HTTP stack, which keeps its connections and verifies TLS as the page's
// address bar does. The delivery thread is a web worker, where a request may block it until the
// answer is in: one request at a time, as on the desktop. The browser follows no redirect of a
// POST to another origin without the server's leave, and speaks only http and https.
HttpPoster::HttpPoster(std::chrono::milliseconds timeout) : timeout_(timeout) {}

HttpPoster::~HttpPoster() = default;

PostResult HttpPoster::Post(const HttpRequest& request, const std::function<bool()>& abandon) {
  PostResult result;
  if (abandon()) {
    result.outcome = PostResult::Outcome::Abandoned;
    result.problem = "abandoned while stopping";
    return result;
  }
  // "Name: value" lines as the name, value pairs the fetch takes, ended by a null.
  std::vector<std::string> parts;
  for (const std::string& line : request.headers) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ') ++value;
    parts.push_back(line.substr(0, colon));
    parts.push_back(line.substr(value));
  }
  std::vector<const char*> headers;
  for (const std::string& part : parts) headers.push_back(part.c_str());
  headers.push_back(nullptr);

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes =
      EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attributes.requestHeaders = headers.data();
  attributes.requestData = request.body.data();
  attributes.requestDataSize = request.body.size();
  attributes.timeoutMSecs = static_cast<unsigned long>(timeout_.count());
  const std::unique_ptr<emscripten_fetch_t, FetchDone> fetch(
      emscripten_fetch(&attributes, request.url.c_str()));
  if (!fetch || fetch->status == 0) {
    result.outcome = PostResult::Outcome::Retry;
    result.problem = "no answer";
    return result;
  }
  result.status = fetch->status;
  result.outcome = OutcomeOfStatus(result.status);
  result.problem = "HTTP " + std::to_string(result.status);
  result.answer.assign(fetch->data, std::min<std::size_t>(static_cast<std::size_t>(fetch->numBytes),
                                                          kMaxAnswerBytes));
  result.retryAfter = RetryAfterOf(fetch.get());
  return result;
}

}  // namespace engine
