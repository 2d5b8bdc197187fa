#pragma once

#include <chrono>
#include <functional>
#include <string>

struct curl_slist;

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
};

PostResult::Outcome OutcomeOfStatus(long status);

// POSTs JSON bodies with libcurl on the calling thread, reusing one connection. TLS peers are
// always verified, redirects are not followed, and only http and https are spoken.
class HttpPoster {
 public:
  explicit HttpPoster(std::chrono::milliseconds timeout);
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  // `abandon` is asked every few milliseconds while the request is in flight; once it says
  // yes the transfer is dropped and the result is Abandoned.
  PostResult Post(const std::string& url, const std::string& body,
                  const std::function<bool()>& abandon);

 private:
  // libcurl's CURL and CURLM handles are plain void pointers.
  void* easy_ = nullptr;
  void* multi_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::chrono::milliseconds timeout_;
};

}  // namespace engine
