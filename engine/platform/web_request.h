#pragma once

// HTTP requests over libcurl that run while frames go on.
//
//   auto request = WebRequest::get("https://example.org/gss?m=gconfig");
//   request->send();
//   co_await WaitUntilDone{request};
//   if (request->error().empty()) use(request->text());
//
// A sent request is driven by the engine's WebRequestSystem (one per Engine, created on
// first use) in the frame's after-routines pass with non-blocking curl calls. It is seen
// done in a later frame; routines waiting on it resume in the routine pass after that,
// on the main thread. HTTPS peers and host names are always verified; only http and
// https URLs are accepted, and redirects are followed to https only. Requests still
// running when the Engine is destroyed end with the error "request aborted".
//
// Lockstep: a run that simulates time faster than the wall clock (headless) calls
// WebRequestSystem::completeInFlight() before each frame, so a reply is seen in the
// frame after the one that sent the request, however quickly frames follow each other.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/routine.h"

enum class WebMethod { Get, Post };

using WebForm = std::vector<std::pair<std::string, std::string>>;

// The parts of a URL as libcurl reads it (its URL API), so a check of the host is a
// check of the host that the request really goes to.
struct WebUrlParts {
  std::string scheme;  // lower case
  std::string host;    // IPv6 addresses in brackets, e.g. "[::1]"
  std::string port;    // as written; empty when the URL gives none
  std::string path;
  bool hasUser = false;      // a user-info part ("user:password@")
  bool hasQuery = false;     // a non-empty query
  bool hasFragment = false;  // a "#..." part
};

struct WebRequestDef {
  std::string url;
  WebMethod method = WebMethod::Get;
  std::string body;         // POST only
  std::string contentType;  // POST only
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;               // whole transfer
  std::size_t maxBodyBytes = 8u << 20;  // larger replies fail
};

class WebRequest : public AsyncOperation {
 public:
  // Make requests with std::make_shared (or get/postForm): send() needs shared ownership.
  explicit WebRequest(WebRequestDef def);
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::shared_ptr<WebRequest> get(std::string url);
  // POST of `form` as application/x-www-form-urlencoded.
  static std::shared_ptr<WebRequest> postForm(std::string url, const WebForm& form);

  // Starts the transfer. Needs a live Engine; without one, or with a URL that is not
  // http(s), the request is done at once with an error. Sending twice does nothing.
  void send();

  const WebRequestDef& definition() const { return def_; }
  // The reply body as received (also for HTTP error statuses).
  const std::string& text() const { return body_; }
  // Empty on success; otherwise the transport error, or "HTTP <status>" for a status of
  // 400 or above.
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }

  // Form URL-encoding of UTF-8 bytes: letters, digits and - _ . ! * ( ) stay, a blank
  // becomes '+', every other byte "%XX" (upper-case hex).
  static std::string formEncode(std::string_view text);
  // "k1=v1&k2=v2" with keys and values form-encoded.
  static std::string encodeForm(const WebForm& form);
  // Parsed by libcurl's URL API; std::nullopt for anything libcurl would not send.
  static std::optional<WebUrlParts> parseUrl(const std::string& url);

 private:
  friend class WebRequestSystem;

  void finish(std::string error);
  bool appendBody(const char* data, std::size_t bytes);
  static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user);

  WebRequestDef def_;
  void* easy_ = nullptr;     // CURL*
  void* headers_ = nullptr;  // curl_slist*
  std::string body_;
  std::string error_;
  long responseCode_ = 0;
  bool sent_ = false;
  bool overflow_ = false;
  char curlError_[256] = {};
};

// Drives the transfers of one Engine.
class WebRequestSystem : public EngineSubsystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem() override;
  WebRequestSystem(const WebRequestSystem&) = delete;
  WebRequestSystem& operator=(const WebRequestSystem&) = delete;

  // The system of the current Engine, created and owned by it on first use.
  static WebRequestSystem& current();

  void afterRoutines() override;
  std::size_t inFlight() const { return running_.size(); }

  // Blocks until every request in flight is done, by its reply or by its own time-outs.
  // Done requests are seen by their waiting routines in the next routine pass.
  void completeAll();
  // completeAll() on the current Engine's system; nothing without an Engine or a system.
  static void completeInFlight();

 private:
  friend class WebRequest;
  bool start(const std::shared_ptr<WebRequest>& request, std::string& error);
  // Finishes the transfers libcurl reports done.
  void collectDone();

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequest>> running_;
};
