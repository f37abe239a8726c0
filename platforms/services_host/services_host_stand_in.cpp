/*
 * Answers loopback HTTP requests with configurable replies from one background thread. start() has
 * the socket listening before it launches serve(), which takes one connection at a time; handle()
 * reads and parses the request, and reply() records it and picks the body and status. The setters
 * and getters share the settings and the record with that thread under mutex_, so a changed
 * setting applies from the next request on. stop() raises stopping_, joins the thread and only
 * then closes the socket.
 */
#include "platforms/services_host/services_host_stand_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/log.h"

namespace {

// Tested before each read of up to 4096 bytes, so the collected data can reach 65536 + 4096 =
// 69632 bytes before the connection is dropped.
constexpr std::size_t kMaxRequestBytes = std::size_t{64} * 1024;
// Bounds how long an idle serve() takes to notice stopping_, and so how long stop() waits for it.
constexpr int kPollMs = 20;
// Applies to each wait for more bytes, not to the whole request. stopping_ is not looked at during
// the wait, so stop() can block for about this long.
constexpr int kClientTimeoutMs = 2000;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string statusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Internal Server Error";
  }
}

void sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
    // closed by the client into an error return; without it SIGPIPE would end the process.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

ServicesHostStandIn::ServicesHostStandIn()
    : config_({{"show_log_to_console", true}, {"auto_video_interval", -1}, {"video_pos_id", "adunit-stand-in"}}) {}

ServicesHostStandIn::~ServicesHostStandIn() { stop(); }

bool ServicesHostStandIn::start() {
  if (running()) return true;
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    Log::error(std::string("services host stand-in: socket: ") + std::strerror(errno));
    return false;
  }
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname() below reads the choice back for port_.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // errno is read before close(), which may overwrite it.
    Log::error(std::string("services host stand-in: bind: ") + std::strerror(errno));
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  port_ = ntohs(address.sin_port);
  // Must be cleared before the thread starts: after an earlier stop() it is still true, and
  // serve() would return at once.
  stopping_ = false;
  thread_ = std::thread([this]() { serve(); });
  return true;
}

void ServicesHostStandIn::stop() {
  if (!running()) return;
  stopping_ = true;
  // Joined before the close because serve() polls and accepts on listenFd_. The join also makes
  // running() false, so a second stop() does nothing and start() can bind anew, usually on another
  // port.
  thread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
}

std::string ServicesHostStandIn::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/gss?"; }

void ServicesHostStandIn::setConfigReply(nlohmann::json config) {
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

void ServicesHostStandIn::setAssignedUid(int uid) {
  std::lock_guard lock(mutex_);
  uid_ = uid;
}

void ServicesHostStandIn::setConfigMode(Reply mode) {
  std::lock_guard lock(mutex_);
  configMode_ = mode;
}

void ServicesHostStandIn::setLoginMode(Reply mode) {
  std::lock_guard lock(mutex_);
  loginMode_ = mode;
}

void ServicesHostStandIn::setReportMode(Reply mode) {
  std::lock_guard lock(mutex_);
  reportMode_ = mode;
}

void ServicesHostStandIn::setRawReply(const std::string& m, std::optional<std::string> body) {
  std::lock_guard lock(mutex_);
  if (body) {
    rawReplies_[m] = std::move(*body);
  } else {
    rawReplies_.erase(m);
  }
}

// Returns a copy made under the lock, so the caller can walk it while the server thread appends.
std::vector<ServicesHostStandIn::Request> ServicesHostStandIn::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ServicesHostStandIn::Request> ServicesHostStandIn::requests(const std::string& m) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const Request& r : requests_) {
    const auto it = r.params.find("m");
    if (it != r.params.end() && it->second == m) out.push_back(r);
  }
  return out;
}

void ServicesHostStandIn::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::string ServicesHostStandIn::formDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The bound i + 2 < size requires both digits to
      // be present, so a "%4" at the end of the text is copied unchanged.
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void ServicesHostStandIn::serve() {
  while (!stopping_) {
    pollfd listening{listenFd_, POLLIN, 0};
    // A timeout or an error both lead back to the test of stopping_.
    if (::poll(&listening, 1, kPollMs) <= 0) continue;
    const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    handle(client);
    ::close(client);
  }
}

void ServicesHostStandIn::handle(int client) {
  std::string data;
  char buffer[4096];
  // Only the header is waited for; whatever follows the blank line is ignored. On each early
  // return the client gets no reply, and serve() closes the connection.
  while (data.find("\r\n\r\n") == std::string::npos) {
    if (data.size() > kMaxRequestBytes || stopping_) return;
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, kClientTimeoutMs) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  // Request line: METHOD SP target SP version.
  const std::string line = data.substr(0, data.find("\r\n"));
  const std::size_t firstSpace = line.find(' ');
  // Without a first space, npos + 1 wraps to 0 and this search finds nothing either, so the test
  // below covers both cases.
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  int status = 200;
  std::string body;
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) {
    status = 400;
    body = "bad request";
  } else {
    Request request;
    request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::size_t question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);
    std::size_t from = 0;
    // For "a=1&b" (5 characters) from goes 0, 4, 6: the pairs are "a=1" and "b", and 6 > 5 ends
    // the loop. Empty pairs, as in "a&&b", are skipped.
    while (from <= request.query.size() && !request.query.empty()) {
      std::size_t to = request.query.find('&', from);
      if (to == std::string::npos) to = request.query.size();
      const std::string pair = request.query.substr(from, to - from);
      const std::size_t equals = pair.find('=');
      if (!pair.empty()) {
        // The pair is split before decoding, so an encoded "%3D" or "%26" stays part of its name
        // or value. A name without '=' gets an empty value, and a repeated name keeps its last
        // one.
        request.params[formDecode(pair.substr(0, equals))] =
            equals == std::string::npos ? std::string() : formDecode(pair.substr(equals + 1));
      }
      from = to + 1;
    }
    // Requests for other paths never reach reply(), so they do not appear in requests().
    if (path != "/gss") {
      status = 404;
      body = "not found";
    } else {
      body = reply(request, status);
    }
  }
  sendAll(client, "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

std::string ServicesHostStandIn::reply(const Request& request, int& status) {
  std::lock_guard lock(mutex_);
  // Recorded before the answer is chosen, so requests answered with 400 or 500 are listed too, and
  // a client that has its reply can already find its request here.
  requests_.push_back(request);
  const auto m = request.params.find("m");
  const std::string kind = m == request.params.end() ? std::string() : m->second;
  // A raw reply wins over the modes and also serves kinds the protocol does not know; status keeps
  // the 200 set by handle().
  if (const auto raw = rawReplies_.find(kind); raw != rawReplies_.end()) return raw->second;
  // These two defaults are the answer for "rlevel" and "revent"; the branches below replace them
  // for the other kinds.
  Reply mode = reportMode_;
  nlohmann::json answer = {{"code", 0}};
  if (kind == "gconfig") {
    mode = configMode_;
    answer = config_;
  } else if (kind == "login") {
    mode = loginMode_;
    answer = {{"uid", uid_}};
  } else if (kind != "rlevel" && kind != "revent") {
    status = 400;
    return R"({"code":1,"msg":"unknown request"})";
  }
  switch (mode) {
    case Reply::Fail: status = 500; return R"({"code":1,"msg":"stand-in failure"})";
    case Reply::Malformed: return "<html>not json</html>";
    // Not tied to login: a "gconfig" or report request in this mode gets the same body.
    case Reply::MissingUid: return R"({"code":0})";
    // The byte 0xff occurs nowhere in UTF-8, and 0xc3 must be followed by a byte from 0x80 to
    // 0xbf, which '(' (0x28) is not.
    case Reply::NotUtf8: return kind == "login" ? "{\"uid\":42,\"nick\":\"\xff\"}" : "{\"video_pos_id\":\"\xc3(\"}";
    case Reply::Normal: break;
  }
  return answer.dump();
}
