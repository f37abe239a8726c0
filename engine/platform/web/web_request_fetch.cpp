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

bool isHttpUrl(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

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

WebRequest::WebRequest(WebRequestDef def) : def_(std::move(def)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
  WebRequestDef def;
  def.url = std::move(url);
  return std::make_shared<WebRequest>(std::move(def));
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const WebForm& form) {
  WebRequestDef def;
  def.url = std::move(url);
  def.method = WebMethod::Post;
  def.body = encodeForm(form);
  def.contentType = "application/x-www-form-urlencoded";
  return std::make_shared<WebRequest>(std::move(def));
}

void WebRequest::send() {
  if (sent_) return;
  sent_ = true;
  if (!isHttpUrl(def_.url)) {
    finish("unsupported URL: only http and https are allowed");
    return;
  }
  if (!Engine::exists()) {
    finish("no engine to run the request");
    return;
  }
  std::shared_ptr<WebRequest> self = std::static_pointer_cast<WebRequest>(AsyncOperation::weak_from_this().lock());
  if (!self) {
    finish("request not owned by a shared_ptr");
    return;
  }
  std::string error;
  if (!WebRequestSystem::current().start(self, error)) finish(std::move(error));
}

bool WebRequest::appendBody(const char* data, std::size_t bytes) {
  if (body_.size() + bytes > def_.maxBodyBytes) {
    overflow_ = true;
    return false;
  }
  body_.append(data, bytes);
  return true;
}

std::size_t WebRequest::writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  return request->appendBody(data, size * count) ? size * count : 0;
}

void WebRequest::finish(std::string error) {
  error_ = std::move(error);
  markDone();
}

std::string WebRequest::formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string WebRequest::encodeForm(const WebForm& form) {
  std::string out;
  for (const auto& [key, value] : form) {
    if (!out.empty()) out.push_back('&');
    out += formEncode(key);
    out.push_back('=');
    out += formEncode(value);
  }
  return out;
}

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

WebRequestSystem& WebRequestSystem::current() {
  Engine& engine = Engine::current();
  if (auto* system = engine.findSubsystem<WebRequestSystem>()) return *system;
  return static_cast<WebRequestSystem&>(*engine.adoptSubsystem(std::make_unique<WebRequestSystem>()));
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

void WebRequestSystem::completeInFlight() {
  if (!Engine::exists()) return;
  if (auto* system = Engine::current().findSubsystem<WebRequestSystem>()) system->completeAll();
}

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
