/*
 * Posts one request at a time through libcurl and sorts the way it ended into an outcome. The
 * handles are created at the first Post and kept for later ones, with the options that never
 * change set once. Post sets the rest, then drives the transfer in short steps so that the caller
 * can abandon it. The answer collects in a member that libcurl fills through KeepAnswer, so two
 * calls of Post on one object must not overlap.
 */
#include "engine/analytics/HttpPoster.h"

#include <algorithm>
#include <ctime>

#include "engine/analytics/CurlLibrary.h"
#include "engine/analytics/RetryAfter.h"

namespace engine {
namespace {

// The longest single wait for the network, and so roughly how long a wish to abandon goes
// unnoticed.
constexpr int kPollMilliseconds = 10;

// Keeps the start of the answer: enough for the fields that name refused events, and no more
// memory than that for a server that talks on and on.
std::size_t KeepAnswer(char* data, std::size_t size, std::size_t count, void* user) {
  auto& answer = *static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  if (answer.size() < HttpPoster::kMaxAnswerBytes)
    answer.append(data, std::min(bytes, HttpPoster::kMaxAnswerBytes - answer.size()));
  // Reports all the bytes as taken even when some were dropped; libcurl treats a smaller number as
  // a write error and fails the transfer.
  return bytes;
}

// Owns the header list for one Post. libcurl keeps only the pointer, so the list has to live until
// the transfer is over; the destructor frees it on each way out.
struct HeaderList {
  HeaderList(const CurlLibrary& curl, const std::vector<std::string>& lines) : curl(curl) {
    for (const std::string& line : lines) list = curl.slist_append(list, line.c_str());
  }
  ~HeaderList() { curl.slist_free_all(list); }
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  const CurlLibrary& curl;
  curl_slist* list = nullptr;
};

std::optional<std::chrono::milliseconds> RetryAfterOf(const CurlLibrary& curl, CURL* easy) {
  curl_header* header = nullptr;
  if (curl.easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
    return std::nullopt;
  // The current time goes along because the header may hold a date instead of a number of seconds.
  return ParseRetryAfter(header->value, std::time(nullptr));
}

}  // namespace

HttpPoster::HttpPoster(std::chrono::milliseconds timeout) : timeout_(timeout) {}

HttpPoster::~HttpPoster() {
  if (easy_ == nullptr) return;
  const CurlLibrary& curl = *Curl();
  curl.multi_cleanup(multi_);
  curl.easy_cleanup(easy_);
}

bool HttpPoster::Connect() {
  if (easy_ != nullptr) return true;
  const CurlLibrary* library = Curl();
  // Leaves easy_ null, so the next Post tries again.
  if (library == nullptr) return false;
  const CurlLibrary& curl = *library;
  easy_ = curl.easy_init();
  multi_ = curl.multi_init();
  CURL* easy = easy_;
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, KeepAnswer);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &answer_);
  // Keeps libcurl from using signals, which affect the whole process and do not suit several
  // threads.
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // A redirect comes back as its own status, so the body and its headers are not sent on to
  // another address.
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A proxy set for the machine must not carry traffic meant for this machine itself.
  curl.easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  return true;
}

PostResult HttpPoster::Post(const HttpRequest& request, const std::function<bool()>& abandon) {
  PostResult result;
  if (!Connect()) {
    result.problem = "libcurl cannot be opened";
    return result;
  }
  const CurlLibrary& curl = *Curl();
  CURL* easy = easy_;
  CURLM* multi = multi_;
  const HeaderList headers(curl, request.headers);
  // An earlier Post may have moved the text out or stopped halfway through an answer.
  answer_.clear();
  curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
  // libcurl does not copy the body, so the request has to outlive the transfer. The size is given
  // below because a compressed body can contain zero bytes.
  curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl.multi_add_handle(multi, easy);

  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!finished) {
    int running = 0;
    curl.multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    }
    // Tested before abandon(), so a transfer that ended in this step counts as finished.
    if (finished) break;
    if (abandon()) {
      // The easy handle has to come off here too, or the next Post could not add it again.
      curl.multi_remove_handle(multi, easy);
      result.outcome = PostResult::Outcome::Abandoned;
      result.problem = "abandoned while stopping";
      return result;
    }
    curl.multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  curl.multi_remove_handle(multi, easy);

  if (code != CURLE_OK) {
    result.outcome = PostResult::Outcome::Retry;
    result.problem = curl.easy_strerror(code);
    return result;
  }
  curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  result.outcome = OutcomeOfStatus(result.status);
  // Filled in for a success as well ("HTTP 200"), so callers have to go by the outcome and not by
  // whether this is empty.
  result.problem = "HTTP " + std::to_string(result.status);
  result.answer = std::move(answer_);
  result.retryAfter = RetryAfterOf(curl, easy);
  return result;
}

}  // namespace engine
