#pragma once

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/analytics/RawHttpServer.h"

namespace engine::testing {

// A game-analytics collector on 127.0.0.1 that checks what the real one checks: the game key
// in the route, a gzip body signed with the game's secret key (HMAC-SHA256, base64, in
// "Authorization"; anything else is 401), an init call before any events, and on every event
// the default annotations and the fields of its category (else 400 naming the events).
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
  std::vector<nlohmann::json> accepted() const {
    std::vector<nlohmann::json> events;
    for (const Request& request : requests())
      if (request.route == "events" && request.status == 200)
        for (const nlohmann::json& event : request.body) events.push_back(event);
    return events;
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

  // What is wrong with one event; empty when nothing is.
  static std::string Problem(const nlohmann::json& event) {
    static const std::regex uuid(
        "^[a-f0-9]{8}-[a-f0-9]{4}-4[a-f0-9]{3}-[89ab][a-f0-9]{3}-[a-f0-9]{12}$");
    static const std::regex osVersion("^linux [0-9]+(\\.[0-9]+)*$");
    static const std::regex currency("^[A-Z]{3}$");
    static const std::regex eventId("^[A-Za-z0-9_.-]{1,64}:[A-Za-z0-9_.-]{1,64}$");
    static const std::regex sdkName("^[a-z0-9_]{1,32}$");
    static const std::set<std::string> actions = {"clicked",         "show",    "failed_show",
                                                  "reward_received", "request", "loaded"};
    static const std::set<std::string> types = {"video",        "rewarded_video", "playable",
                                                "interstitial", "offer_wall",     "banner"};
    static const std::set<std::string> reasons = {
        "unknown", "offline", "no_fill", "internal_error", "invalid_request", "unable_to_precache"};
    const auto text = [&](const char* field) {
      return event.contains(field) && event[field].is_string() && !event[field].empty();
    };
    const auto whole = [&](const char* field) {
      return event.contains(field) && event[field].is_number_integer();
    };
    if (!event.is_object()) return "not an object";
    if (event.value("v", 0) != 2) return "v";
    for (const char* field :
         {"user_id", "sdk_version", "manufacturer", "device", "platform", "build", "category"})
      if (!text(field)) return field;
    if (!whole("client_ts")) return "client_ts";
    if (!whole("session_num") || event["session_num"].get<std::int64_t>() < 1) return "session_num";
    if (!text("session_id") || !std::regex_match(event["session_id"].get<std::string>(), uuid))
      return "session_id";
    if (!text("os_version") || !std::regex_match(event["os_version"].get<std::string>(), osVersion))
      return "os_version";
    const std::string category = event["category"];
    if (category == "user") return "";
    if (category == "session_end") return whole("length") ? "" : "length";
    if (category == "business") {
      if (!whole("amount")) return "amount";
      if (!whole("transaction_num")) return "transaction_num";
      if (!text("currency") || !std::regex_match(event["currency"].get<std::string>(), currency))
        return "currency";
      if (!text("event_id") || !std::regex_match(event["event_id"].get<std::string>(), eventId))
        return "event_id";
      return "";
    }
    if (category == "ads") {
      if (!text("ad_action") || !actions.contains(event["ad_action"])) return "ad_action";
      if (!text("ad_type") || !types.contains(event["ad_type"])) return "ad_type";
      if (!text("ad_sdk_name") ||
          !std::regex_match(event["ad_sdk_name"].get<std::string>(), sdkName))
        return "ad_sdk_name";
      if (!text("ad_placement")) return "ad_placement";
      if (event.contains("ad_duration") && !whole("ad_duration")) return "ad_duration";
      if (event.contains("ad_fail_show_reason") &&
          (!text("ad_fail_show_reason") || !reasons.contains(event["ad_fail_show_reason"])))
        return "ad_fail_show_reason";
      return "";
    }
    return "category";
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
    for (const nlohmann::json& event : seen.body)
      if (const std::string problem = Problem(event); !problem.empty()) {
        refusals_.push_back(problem);
        errors.push_back({{"event", event}, {"errors", {problem}}});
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
  std::vector<Request> requests_;
  std::vector<std::string> refusals_;
  RawHttpServer server_;  // last: answers only once everything above exists
};

}  // namespace engine::testing
