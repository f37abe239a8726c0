/*
 * Drives web requests through one libcurl multi handle. start() builds an easy handle from a
 * request's definition, adds it to the multi handle and puts the request in running_;
 * afterRoutines() moves the transfers on while writeBody() gathers their replies; collectDone()
 * takes the finished ones out and ends them with their result. running_ shares ownership of the
 * requests in flight, because libcurl holds bare pointers into them. An easy handle must leave the
 * multi handle before its request can be destroyed.
 */
#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/platform/lazy_library.h"

namespace {

void ensureCurlGlobal() {
  // curl_global_init is not thread-safe; every request starts on the main thread.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

}  // namespace

// libcurl takes any count other than the one it passed as a failed write and ends the transfer, so
// returning 0 is how an oversized reply is stopped early.
std::size_t WebRequest::writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  return request->appendBody(data, size * count) ? size * count : 0;
}

WebRequest::~WebRequest() {
  // The easy handle goes first: it still points at the header list freed below.
  if (easy_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(easy_));
  if (headers_ != nullptr) curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

std::optional<WebUrlParts> WebRequest::parseUrl(const std::string& url) {
  if (!lazyLibraryLoads(LazyLibrary::Curl)) return std::nullopt;
  CURLU* handle = curl_url();
  if (handle == nullptr) return std::nullopt;
  std::optional<WebUrlParts> parts;
  auto read = [handle](CURLUPart part, std::string& out) {
    char* text = nullptr;
    const CURLUcode code = curl_url_get(handle, part, &text, 0);
    if (code == CURLUE_OK && text != nullptr) out = text;
    // curl_url_get allocates the text, so it is freed here after the copy; curl_free accepts null.
    curl_free(text);
    return code == CURLUE_OK;
  };
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    WebUrlParts found;
    std::string unused;
    if (read(CURLUPART_SCHEME, found.scheme) && read(CURLUPART_HOST, found.host)) {
      read(CURLUPART_PORT, found.port);
      read(CURLUPART_PATH, found.path);
      found.hasUser = read(CURLUPART_USER, unused) || read(CURLUPART_PASSWORD, unused);
      std::string query;
      found.hasQuery = read(CURLUPART_QUERY, query) && !query.empty();
      found.hasFragment = read(CURLUPART_FRAGMENT, unused);
      parts = std::move(found);
    }
  }
  curl_url_cleanup(handle);
  return parts;
}

// --- the system ------------------------------------------------------------

WebRequestSystem::WebRequestSystem() {
  running_.reserve(16);
  // Without libcurl every request fails as "HTTP client unavailable".
  if (!lazyLibraryLoads(LazyLibrary::Curl)) return;
  ensureCurlGlobal();
  multi_ = curl_multi_init();
}

WebRequestSystem::~WebRequestSystem() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Requests may outlive the system in other hands, so each one is detached and marked done here,
  // before the multi handle goes.
  for (const auto& request : running_) {
    if (multi != nullptr) curl_multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
    request->finish("request aborted");
  }
  running_.clear();
  if (multi != nullptr) curl_multi_cleanup(multi);
}

bool WebRequestSystem::start(const std::shared_ptr<WebRequest>& request, std::string& error) {
  if (multi_ == nullptr) {
    error = "HTTP client unavailable";
    return false;
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    error = "HTTP client unavailable";
    return false;
  }
  // From here the request owns the handle: its destructor frees it, also when adding it to the
  // multi handle fails below.
  request->easy_ = easy;
  const WebRequestDef& def = request->def_;
  curl_easy_setopt(easy, CURLOPT_URL, def.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The first URL may be plain http, but a redirect to http ends the transfer with an error.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its time-outs, which would act on the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, def.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, def.timeoutMs);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::writeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (def.method == WebMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy this body; it stays valid because def_ lives in the request that
    // running_ holds.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, def.body.c_str());
    // The explicit size lets a body contain zero bytes; otherwise libcurl would stop at the first
    // one.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(def.body.size()));
    if (!def.contentType.empty()) {
      request->headers_ = curl_slist_append(nullptr, ("Content-Type: " + def.contentType).c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(request->headers_));
    }
  }
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (added != CURLM_OK) {
    error = curl_multi_strerror(added);
    // The request is not in running_ yet, so send() finishes it with this error.
    return false;
  }
  running_.push_back(request);
  return true;
}

void WebRequestSystem::afterRoutines() {
  // This also covers a missing multi handle, as start() adds nothing to running_ without one.
  if (running_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &stillRunning);
  collectDone();
}

void WebRequestSystem::completeAll() {
  if (running_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  // libcurl ends every transfer by its own time-outs; the deadline only guards against
  // a transfer that libcurl never reports done.
  long longestMs = 0;
  // One deadline serves all requests, taken from the longest time-out among them: with the
  // defaults of 30000 and 10000 ms it lies 31000 ms ahead.
  for (const auto& request : running_) {
    longestMs = std::max(longestMs, std::max(request->def_.timeoutMs, request->def_.connectTimeoutMs));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(longestMs + 1000);
  while (!running_.empty()) {
    int stillRunning = 0;
    const CURLMcode performed = curl_multi_perform(multi, &stillRunning);
    collectDone();
    if (running_.empty()) break;
    if (performed != CURLM_OK || std::chrono::steady_clock::now() >= deadline) {
      const std::string error = performed != CURLM_OK ? curl_multi_strerror(performed) : "request timed out";
      for (const auto& request : running_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
        request->finish(error);
      }
      running_.clear();
      break;
    }
    // Sleeps until a socket is active, for at most 50 ms, so the loop neither spins nor sleeps
    // long past the deadline.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
}

void WebRequestSystem::collectDone() {
  auto* multi = static_cast<CURLM*>(multi_);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Handle and result are copied out first: the message is no longer valid once its handle has
    // been removed from the multi handle.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto found = std::find_if(running_.begin(), running_.end(),
                              [easy](const std::shared_ptr<WebRequest>& r) { return r->easy_ == easy; });
    curl_multi_remove_handle(multi, easy);
    if (found == running_.end()) continue;
    // This reference keeps the request, and the easy handle read below, alive after its place in
    // running_ is erased.
    std::shared_ptr<WebRequest> request = std::move(*found);
    running_.erase(found);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request->responseCode_);
    std::string error;
    // Checked before the libcurl result, since a refused write also reports an error there, but
    // only as a general write failure.
    if (request->overflow_) {
      error = "reply larger than " + std::to_string(request->def_.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
      error = curl_easy_strerror(result);
      if (request->curlError_[0] != '\0') error += std::string(": ") + request->curlError_;
    } else if (request->responseCode_ >= 400) {
      // The transfer itself succeeded, so body_ keeps the server's reply: a 404 gives "HTTP 404"
      // with its page still in text().
      error = "HTTP " + std::to_string(request->responseCode_);
    }
    request->finish(std::move(error));
  }
}
