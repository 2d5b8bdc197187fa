#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What became of one upload, as the delivery loop needs to know it.
struct PostResult {
  enum class Outcome {
    Delivered,  // a 2xx answer: the batch is the server's now
    Rejected,   // a 4xx answer other than 408 and 429: sending it again cannot help
    Retry,      // no answer, a timeout, a 5xx or anything else: send it again later
    Abandoned,  // given up on while it was in flight, because the caller is stopping
  };
  Outcome outcome = Outcome::Retry;
  // "HTTP 503" or the transfer error; never the address or the body, which may hold secrets.
  std::string problem;
  long status = 0;
  // What the server answered, cut at kMaxAnswerBytes: it names the events it refused.
  std::string answer;
  // How long the server asked us to wait before the next attempt ("Retry-After").
  std::optional<std::chrono::milliseconds> retryAfter;
};

PostResult::Outcome OutcomeOfStatus(long status);

// One request: the body goes out byte for byte as given; each header is a "Name: value" line.
struct HttpRequest {
  std::string url;
  std::string body;
  std::vector<std::string> headers;
};

// POSTs bodies with libcurl on the calling thread, reusing one connection. TLS peers are
// always verified, redirects are not followed, and only http and https are spoken.
class HttpPoster {
 public:
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

  explicit HttpPoster(std::chrono::milliseconds timeout);
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  // `abandon` is asked every few milliseconds while the request is in flight; once it says
  // yes the transfer is dropped and the result is Abandoned.
  PostResult Post(const HttpRequest& request, const std::function<bool()>& abandon);

 private:
  // Makes the connection's handles at the first request, so a poster costs nothing until then.
  // False when there is no libcurl to make them with.
  bool Connect();

  // libcurl's CURL and CURLM handles are plain void pointers; null until the first request.
  void* easy_ = nullptr;
  void* multi_ = nullptr;
  std::chrono::milliseconds timeout_;
  std::string answer_;
};

}  // namespace engine
