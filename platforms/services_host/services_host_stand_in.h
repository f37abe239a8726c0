#pragma once

// Stand-in for the makers' services host, for tests and local runs: a small HTTP/1.1
// server on a background thread, bound to 127.0.0.1 on an ephemeral port, that speaks
// the services protocol on the path "/gss":
//   m=gconfig  -> the configuration object
//   m=login    -> {"uid": N}, N the uid to assign
//   m=rlevel   -> {"code": 0}
//   m=revent   -> {"code": 0}
// Each reply kind has a switch for failure (HTTP 500) and a malformed reply (a body
// that is not JSON, a login reply without "uid", or a reply whose text holds a byte
// that is not UTF-8). Every request is recorded with
// its decoded query parameters. One request per connection (Connection: close).
//
// It is plain HTTP and only for the loopback host; it is no model for a real server.
// The members may be used from the main thread while the server thread runs.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

class ServicesHostStandIn {
 public:
  enum class Reply { Normal, Fail, Malformed, MissingUid, NotUtf8 };

  struct Request {
    std::string target;                         // "/gss?m=..." as received
    std::string query;                          // the raw query after '?'
    std::map<std::string, std::string> params;  // decoded
  };

  ServicesHostStandIn();
  ~ServicesHostStandIn();
  ServicesHostStandIn(const ServicesHostStandIn&) = delete;
  ServicesHostStandIn& operator=(const ServicesHostStandIn&) = delete;

  // Binds and starts serving; false (with a log line) when the socket cannot be made.
  bool start();
  // Stops serving and closes the socket; the port then refuses connections.
  void stop();
  bool running() const { return thread_.joinable(); }

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/gss?"
  std::string baseUrl() const;

  void setConfigReply(nlohmann::json config);
  void setAssignedUid(int uid);
  void setConfigMode(Reply mode);
  void setLoginMode(Reply mode);
  void setReportMode(Reply mode);
  // A body sent as it is (any bytes, status 200) for requests whose "m" is `m`, in place
  // of the protocol's reply; nullopt goes back to the protocol.
  void setRawReply(const std::string& m, std::optional<std::string> body);

  std::vector<Request> requests() const;
  // The recorded requests whose "m" parameter is `m`.
  std::vector<Request> requests(const std::string& m) const;
  void clearRequests();

  // Decodes form URL-encoding ('+' is a blank, "%XX" a byte); bad escapes stay as they are.
  static std::string formDecode(const std::string& text);

 private:
  void serve();
  void handle(int client);
  std::string reply(const Request& request, int& status);

  mutable std::mutex mutex_;
  nlohmann::json config_;
  int uid_ = 42;
  Reply configMode_ = Reply::Normal;
  Reply loginMode_ = Reply::Normal;
  Reply reportMode_ = Reply::Normal;
  std::map<std::string, std::string> rawReplies_;
  std::vector<Request> requests_;

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
