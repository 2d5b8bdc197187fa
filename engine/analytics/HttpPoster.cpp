#include "engine/analytics/HttpPoster.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

constexpr int kPollMilliseconds = 10;

std::size_t DiscardBody(char* /*data*/, std::size_t size, std::size_t count, void* /*user*/) {
  return size * count;
}

}  // namespace

PostResult::Outcome OutcomeOfStatus(long status) {
  if (status >= 200 && status < 300) return PostResult::Outcome::Delivered;
  // A request timeout or "too many requests" asks for the same batch again later.
  if (status == 408 || status == 429) return PostResult::Outcome::Retry;
  if (status >= 400 && status < 500) return PostResult::Outcome::Rejected;
  return PostResult::Outcome::Retry;
}

HttpPoster::HttpPoster(std::chrono::milliseconds timeout) : timeout_(timeout) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
  CURL* easy = easy_;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A proxy set for the machine must not carry traffic meant for this machine itself.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
}

HttpPoster::~HttpPoster() {
  curl_multi_cleanup(multi_);
  curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

PostResult HttpPoster::Post(const std::string& url, const std::string& body,
                            const std::function<bool()>& abandon) {
  CURL* easy = easy_;
  CURLM* multi = multi_;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_multi_add_handle(multi, easy);

  PostResult result;
  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!finished) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    }
    if (finished) break;
    if (abandon()) {
      curl_multi_remove_handle(multi, easy);
      result.outcome = PostResult::Outcome::Abandoned;
      result.problem = "abandoned while stopping";
      return result;
    }
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  curl_multi_remove_handle(multi, easy);

  if (code != CURLE_OK) {
    result.outcome = PostResult::Outcome::Retry;
    result.problem = curl_easy_strerror(code);
    return result;
  }
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  result.outcome = OutcomeOfStatus(result.status);
  result.problem = "HTTP " + std::to_string(result.status);
  return result;
}

}  // namespace engine
