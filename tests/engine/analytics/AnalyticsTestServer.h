#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// An analytics server on 127.0.0.1 for one test: records every batch posted to /events and
// answers with the statuses it is told to give (200 once they run out). It can also hold
// requests unanswered, as a slow server would.
class AnalyticsTestServer {
 public:
  // What the server says to one request.
  struct Answer {
    Answer(int status = 200, std::string body = "{}",
           std::map<std::string, std::string> headers = {})
        : status(status), body(std::move(body)), headers(std::move(headers)) {}
    int status;
    std::string body;
    std::map<std::string, std::string> headers;
  };
  struct Batch {
    int status = 0;  // what the server answered
    nlohmann::json body;
  };

  // On a free port, or on `port` (to come back up where a stopped server was).
  explicit AnalyticsTestServer(int port = 0) {
    server_.set_tcp_nodelay(true);
    // One request per connection: stopping never waits for an idle client to hang up.
    server_.set_keep_alive_max_count(1);
    server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
      Respond(request, response);
    });
    if (port == 0)
      port_ = server_.bind_to_any_port("127.0.0.1");
    else if (server_.bind_to_port("127.0.0.1", port))
      port_ = port;
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop that came before the accept loop runs would not reach it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~AnalyticsTestServer() { Stop(); }

  AnalyticsTestServer(const AnalyticsTestServer&) = delete;
  AnalyticsTestServer& operator=(const AnalyticsTestServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

  void Stop() {
    Release();
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  // The next requests are answered with these, in order.
  void AnswerNext(std::vector<Answer> answers) {
    const std::lock_guard lock(mutex_);
    answers_.assign(answers.begin(), answers.end());
  }

  // Once the listed answers run out, each batch is answered with what `rule` says of its
  // events, as a server that looks into them would.
  void AnswerBy(std::function<Answer(const nlohmann::json& events)> rule) {
    const std::lock_guard lock(mutex_);
    rule_ = std::move(rule);
  }

  // Requests wait unanswered until Release (at most 20 s, so a broken test still ends).
  void Hold() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      holding_ = false;
    }
    changed_.notify_all();
  }
  int held() const {
    const std::lock_guard lock(mutex_);
    return held_;
  }

  std::vector<Batch> batches() const {
    const std::lock_guard lock(mutex_);
    return batches_;
  }
  // The events of every batch answered with 200, in arrival order.
  std::vector<nlohmann::json> accepted() const {
    std::vector<nlohmann::json> events;
    for (const Batch& batch : batches())
      if (batch.status == 200)
        for (const nlohmann::json& event : batch.body["events"]) events.push_back(event);
    return events;
  }
  // The accepted events that had been accepted before under the same device and insert id: the
  // service keeps one copy, but none should have gone out twice.
  std::size_t acceptedTwice() const {
    std::set<std::pair<std::string, std::string>> seen;
    std::size_t twice = 0;
    for (const nlohmann::json& event : accepted())
      if (!seen.emplace(event.value("device_id", ""), event.value("insert_id", "")).second) ++twice;
    return twice;
  }
  // The accepted events named `name`.
  std::vector<nlohmann::json> accepted(const std::string& name) const {
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& event : accepted())
      if (event.value("event_type", "") == name) events.push_back(event);
    return events;
  }

 private:
  void Respond(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !holding_; });
    --held_;
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    Answer answer;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else if (rule_) {
      answer = rule_(body.is_object() ? body.value("events", nlohmann::json::array())
                                      : nlohmann::json::array());
    }
    batches_.push_back({answer.status, std::move(body)});
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    response.set_content(answer.body, "application/json");
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Answer> answers_;
  std::function<Answer(const nlohmann::json&)> rule_;
  bool holding_ = false;
  int held_ = 0;
  std::vector<Batch> batches_;
};

}  // namespace engine::testing
