/*
 * Listens on a loopback port and passes each parsed request to a handler, then sends back the
 * handler's status and body. A single thread accepts, reads and answers, so requests are served
 * one after another and the handler runs on that thread, not on the test's. State that a handler
 * shares with the test therefore needs its own locking. Destruction raises a flag that the thread
 * polls, then joins it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace engine::testing {

// A bare HTTP/1.1 server on 127.0.0.1 that hands each request's body over exactly as it came
// off the wire (the usual test servers inflate a gzip body before anyone sees it, and a
// signature is over the bytes sent). One request per connection, answered and closed.
class RawHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Response(const Request&)>;

  // The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
  // back. If a step fails, port() stays -1 and no thread is started.
  explicit RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawHttpServer() {
    stopping_ = true;
    // Joined before the listener is closed, so Serve never polls a closed descriptor. A request
    // already being answered is finished first.
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms timeout brings the loop back to stopping_ even when nobody connects.
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Answer(connection);
      close(connection);
    }
  }

  // Reads until `done` says the bytes so far are enough; false when the peer went away or was
  // silent for too long.
  static bool ReadUntil(int connection, std::string& bytes, const std::function<bool()>& done) {
    // One deadline for the whole call, so a peer that keeps sending but never completes is given
    // up as well.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char chunk[16384];
    // Tested before the first read, so bytes that arrived with an earlier chunk, such as a short
    // body behind its head, need no further wait.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 20) <= 0) continue;
      const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
      if (got <= 0) return false;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
  }

  void Answer(int connection) {
    std::string bytes;
    if (!ReadUntil(connection, bytes, [&] { return bytes.find("\r\n\r\n") != std::string::npos; }))
      return;
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    Request request;
    // Holds the position of the line break before the next header. For "POST /x HTTP/1.1" and then
    // "Host: a" it starts at 16, moves to 25, and equals headEnd, which ends the loop.
    std::size_t line = bytes.find("\r\n");
    const std::string first = bytes.substr(0, line);
    request.method = first.substr(0, first.find(' '));
    // The path lies between the first and the last space: 4 and 7 in that example, giving the 2
    // characters "/x".
    request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    while (line < headEnd) {
      const std::size_t next = bytes.find("\r\n", line + 2);
      const std::string header = bytes.substr(line + 2, next - line - 2);
      const std::size_t colon = header.find(':');
      if (colon != std::string::npos) {
        std::string name = header.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string value = header.substr(colon + 1);
        // With nothing but spaces the search returns npos, and the erase then empties the value.
        value.erase(0, value.find_first_not_of(' '));
        request.headers[name] = value;
      }
      line = next;
    }
    // A request without a content-length header is taken to have no body.
    const std::size_t length =
        std::stoul(request.headers.count("content-length") != 0 ? request.headers["content-length"]
                                                                : std::string("0"));
    // The 4 is the blank line's "\r\n\r\n". Bytes of the body that came along with the head
    // already count.
    if (!ReadUntil(connection, bytes, [&] { return bytes.size() >= headEnd + 4 + length; })) return;
    request.body = bytes.substr(headEnd + 4, length);
    const Response response = handler_(request);
    const std::string reply = "HTTP/1.1 " + std::to_string(response.status) +
                              " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(response.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + response.body;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the test process.
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace engine::testing
