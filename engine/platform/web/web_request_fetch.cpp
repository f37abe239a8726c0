// WebRequest in a web page: each transfer is one call of the browser's fetch(). The
// browser verifies HTTPS peers itself; its replies arrive between frames and are handed
// to their requests in the next after-routines pass, as the desktop's transfers are.
// URLs are read by the browser's own URL parser. The page cannot wait for a reply
// within a frame: completeAll() ends nothing early there (the web build never runs
// ahead of the wall clock).

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/web_request.h"

namespace {

struct Reply {
  int id = 0;
  long status = 0;
  std::string body;
  std::string error;
};

// Replies that arrived since the last pass; main thread only.
std::vector<Reply>& arrived() {
  static std::vector<Reply> replies;
  return replies;
}

int nextId = 1;

// A request's id lives where the desktop keeps its transfer handle.
int idOf(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

}  // namespace

// browser_platform.js
extern "C" {
void bikegame_fetch_start(int id, const char* url, const char* method, const char* body, int bodyBytes,
                          const char* contentType, int timeoutMs, int maxBytes);
char* bikegame_parse_url(const char* text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void bikegame_fetch_done(int id, int status, char* data, int bytes, char* error) {
  Reply reply;
  reply.id = id;
  reply.status = status;
  if (data != nullptr) reply.body.assign(data, static_cast<std::size_t>(bytes));
  if (error != nullptr) reply.error = error;
  std::free(data);
  std::free(error);
  arrived().push_back(std::move(reply));
}

WebRequest::~WebRequest() = default;

std::optional<WebUrlParts> WebRequest::parseUrl(const std::string& url) {
  char* text = bikegame_parse_url(url.c_str());
  if (text == nullptr) return std::nullopt;
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  if (!parsed.is_object()) return std::nullopt;
  WebUrlParts parts;
  parts.scheme = parsed.value("scheme", "");
  parts.host = parsed.value("host", "");
  parts.port = parsed.value("port", "");
  parts.path = parsed.value("path", "");
  parts.hasUser = parsed.value("user", false);
  parts.hasQuery = parsed.value("query", false);
  parts.hasFragment = parsed.value("fragment", false);
  return parts;
}

// --- the system ------------------------------------------------------------

WebRequestSystem::WebRequestSystem() { running_.reserve(16); }

WebRequestSystem::~WebRequestSystem() {
  // A reply still on its way finds no request any more and is dropped.
  for (const auto& request : running_) request->finish("request aborted");
  running_.clear();
}

bool WebRequestSystem::start(const std::shared_ptr<WebRequest>& request, std::string& error) {
  (void)error;
  const int id = nextId++;
  request->easy_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
  const WebRequestDef& def = request->def_;
  const bool post = def.method == WebMethod::Post;
  bikegame_fetch_start(id, def.url.c_str(), post ? "POST" : "GET", def.body.data(),
                       post ? static_cast<int>(def.body.size()) : -1, post ? def.contentType.c_str() : "",
                       static_cast<int>(def.timeoutMs), static_cast<int>(def.maxBodyBytes));
  running_.push_back(request);
  return true;
}

void WebRequestSystem::afterRoutines() { collectDone(); }

void WebRequestSystem::completeAll() { collectDone(); }

void WebRequestSystem::collectDone() {
  std::vector<Reply>& replies = arrived();
  if (replies.empty()) return;
  for (Reply& reply : replies) {
    auto found = std::find_if(running_.begin(), running_.end(), [&](const std::shared_ptr<WebRequest>& r) {
      return idOf(r->easy_) == reply.id;
    });
    if (found == running_.end()) continue;
    std::shared_ptr<WebRequest> request = std::move(*found);
    running_.erase(found);
    request->responseCode_ = reply.status;
    request->body_ = std::move(reply.body);
    std::string error = std::move(reply.error);
    if (error.empty() && request->responseCode_ >= 400) error = "HTTP " + std::to_string(request->responseCode_);
    request->finish(std::move(error));
  }
  replies.clear();
}
