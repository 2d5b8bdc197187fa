#pragma once

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/analytics/GameAnalyticsCollectorRules.h"
#include "tests/engine/analytics/RawHttpServer.h"

namespace engine::testing {

// A game-analytics collector on 127.0.0.1 that checks what the real one checks: the game key
// in the route, a gzip body signed with the game's secret key (HMAC-SHA256, base64, in
// "Authorization"; anything else is 401), an init call before any events, and on every event
// the documented rules (GameAnalyticsCollectorRules.h). Like the real one it stores the valid
// events of a batch and answers 400 listing the ones that failed validation; the events carry
// no id, so an event posted again is stored again.
class GameAnalyticsTestServer {
 public:
  struct Request {
    std::string route;  // "init" or "events"
    int status = 0;
    nlohmann::json body;  // inflated and parsed
  };

  GameAnalyticsTestServer(std::string gameKey, std::string secret)
      : gameKey_(std::move(gameKey)),
        secret_(std::move(secret)),
        server_([this](const RawHttpServer::Request& request) { return Respond(request); }) {}

  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

  // What the next init answers say.
  void Enabled(bool enabled) {
    const std::lock_guard lock(mutex_);
    enabled_ = enabled;
  }
  void ServerTs(std::int64_t seconds) {
    const std::lock_guard lock(mutex_);
    serverTs_ = seconds;
  }

  std::vector<Request> requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  // A rule of its own besides the documented ones, as a collector may have: `problem` says
  // what is wrong with an event, empty when nothing is.
  void RefuseAlso(std::function<std::string(const nlohmann::json& event)> problem) {
    const std::lock_guard lock(mutex_);
    alsoRefused_ = std::move(problem);
  }

  // Every event stored, in arrival order: the valid events of every batch, refused or not.
  std::vector<nlohmann::json> accepted() const {
    const std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> events;
    for (const auto& [request, event] : stored_) events.push_back(event);
    return events;
  }
  // The events stored again after a 400 whose batch had them stored already: the answer told
  // the client the batch was done with, so these were posted twice and count twice. (Events
  // carry no id, and two events of one second can be alike; only a copy after a refusal is
  // known to be one.)
  std::size_t storedTwice() const {
    const std::lock_guard lock(mutex_);
    std::set<std::string> keptFromRefused;
    std::size_t twice = 0;
    for (const auto& [request, event] : stored_) {
      const std::string text = event.dump();
      if (keptFromRefused.contains(text)) ++twice;
      if (requests_[request].status == 400) keptFromRefused.insert(text);
    }
    return twice;
  }
  std::vector<nlohmann::json> accepted(const std::string& category) const {
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& event : accepted())
      if (event.value("category", "") == category) events.push_back(event);
    return events;
  }
  // Why events were refused, one entry each.
  std::vector<std::string> refusals() const {
    const std::lock_guard lock(mutex_);
    return refusals_;
  }

 private:
  static std::optional<std::string> Inflate(const std::string& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
      stream.next_out = reinterpret_cast<Bytef*>(chunk);
      stream.avail_out = sizeof chunk;
      status = inflate(&stream, Z_NO_FLUSH);
      out.append(chunk, sizeof chunk - stream.avail_out);
      if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
  }

  std::string Signature(const std::string& body) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    unsigned char encoded[2 * EVP_MAX_MD_SIZE];
    const int written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(written));
  }

  RawHttpServer::Response Respond(const RawHttpServer::Request& request) {
    const std::lock_guard lock(mutex_);
    static const std::regex route("^/v2/([^/]+)/(init|events)$");
    std::smatch parts;
    if (request.method != "POST" || !std::regex_match(request.path, parts, route))
      return {404, "{}"};
    Request seen{parts[2], 0, nullptr};
    const auto answer = [&](int status, const nlohmann::json& body) {
      seen.status = status;
      requests_.push_back(seen);
      return RawHttpServer::Response{status, body.dump()};
    };
    const auto header = [&](const char* name) {
      const auto found = request.headers.find(name);
      return found == request.headers.end() ? std::string() : found->second;
    };
    if (parts[1] != gameKey_) return answer(401, {{"error", "unknown game key"}});
    if (header("content-encoding") != "gzip") return answer(400, {{"error", "not gzip"}});
    if (header("authorization") != Signature(request.body))
      return answer(401, {{"error", "bad signature"}});
    const std::optional<std::string> json = Inflate(request.body);
    if (!json) return answer(400, {{"error", "cannot inflate"}});
    seen.body = nlohmann::json::parse(*json, nullptr, false);
    if (seen.route == "init") {
      if (!seen.body.is_object() || !seen.body.contains("platform") ||
          !seen.body.contains("os_version") || !seen.body.contains("sdk_version"))
        return answer(400, {{"error", "init fields"}});
      initialised_ = enabled_;
      return answer(200, {{"enabled", enabled_},
                          {"server_ts", serverTs_ != 0 ? serverTs_ : std::time(nullptr)},
                          {"flags", nlohmann::json::array()}});
    }
    if (!initialised_) return answer(401, {{"error", "no init for this session"}});
    if (!seen.body.is_array()) return answer(400, {{"error", "not an array"}});
    nlohmann::json errors = nlohmann::json::array();
    for (const nlohmann::json& event : seen.body) {
      std::string problem = GameAnalyticsCollectorProblem(event);
      if (problem.empty() && alsoRefused_) problem = alsoRefused_(event);
      if (problem.empty()) {
        stored_.emplace_back(requests_.size(), event);
        continue;
      }
      refusals_.push_back(problem);
      errors.push_back(
          {{"event", event}, {"errors", {{{"error_type", "invalid"}, {"path", problem}}}}});
    }
    if (!errors.empty()) return answer(400, errors);
    return answer(200, nlohmann::json::object());
  }

  std::string gameKey_;
  std::string secret_;
  mutable std::mutex mutex_;
  bool enabled_ = true;
  bool initialised_ = false;
  std::int64_t serverTs_ = 0;
  std::function<std::string(const nlohmann::json&)> alsoRefused_;
  std::vector<Request> requests_;
  std::vector<std::pair<std::size_t, nlohmann::json>> stored_;  // index of the request, event
  std::vector<std::string> refusals_;
  RawHttpServer server_;  // last: answers only once everything above exists
};

}  // namespace engine::testing
