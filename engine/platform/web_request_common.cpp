// What a web request is, apart from how it travels: its definition, its form encoding,
// its checks before it starts and its body and result. The transfer itself is
// WebRequestSystem's, in web_request.cpp (libcurl) or web/web_request_fetch.cpp (the
// browser's fetch), chosen by the build.

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/web_request.h"

namespace {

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

}  // namespace

WebRequest::WebRequest(WebRequestDef def) : def_(std::move(def)) {}

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
  WebRequestDef def;
  def.url = std::move(url);
  return std::make_shared<WebRequest>(std::move(def));
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const WebForm& form) {
  WebRequestDef def;
  def.url = std::move(url);
  def.method = WebMethod::Post;
  // Encoded here, once: the pair "a b", "c&d" becomes "a+b=c%26d".
  def.body = encodeForm(form);
  def.contentType = "application/x-www-form-urlencoded";
  return std::make_shared<WebRequest>(std::move(def));
}

void WebRequest::send() {
  if (sent_) return;
  // Set before the checks, so a refused request counts as sent too and cannot be tried again.
  sent_ = true;
  if (!isHttpUrl(def_.url)) {
    finish("unsupported URL: only http and https are allowed");
    return;
  }
  if (!Engine::exists()) {
    finish("no engine to run the request");
    return;
  }
  // The system needs shared ownership to keep the request alive during its transfer. lock() gives
  // null for a request not held by a shared_ptr, such as one on the stack.
  std::shared_ptr<WebRequest> self = std::static_pointer_cast<WebRequest>(AsyncOperation::weak_from_this().lock());
  if (!self) {
    finish("request not owned by a shared_ptr");
    return;
  }
  std::string error;
  if (!WebRequestSystem::current().start(self, error)) finish(std::move(error));
}

bool WebRequest::appendBody(const char* data, std::size_t bytes) {
  // The limit is inclusive: with the default of 8388608 bytes a reply of exactly that size passes.
  // A chunk that would exceed it is dropped whole, while earlier chunks stay in body_.
  if (body_.size() + bytes > def_.maxBodyBytes) {
    overflow_ = true;
    return false;
  }
  body_.append(data, bytes);
  return true;
}

void WebRequest::finish(std::string error) {
  // The error is in place before the request is marked done, so whoever sees it done can read the
  // result.
  error_ = std::move(error);
  markDone();
}

std::string WebRequest::formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Room for the worst case, where every byte becomes three characters.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, so that bytes from 0x80 up give a valid index into kHex: 0xC3 splits into 12 and 3
    // and becomes "%C3".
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
    // Out is empty only before the first pair, since even an empty key and value leave a "="
    // behind.
    if (!out.empty()) out.push_back('&');
    out += formEncode(key);
    out.push_back('=');
    out += formEncode(value);
  }
  return out;
}

WebRequestSystem& WebRequestSystem::current() {
  // Needs a live Engine; send() checks for one before it comes here.
  Engine& engine = Engine::current();
  if (auto* system = engine.findSubsystem<WebRequestSystem>()) return *system;
  return static_cast<WebRequestSystem&>(*engine.adoptSubsystem(std::make_unique<WebRequestSystem>()));
}

void WebRequestSystem::completeInFlight() {
  if (!Engine::exists()) return;
  // Only looks the system up: where no request has created one, there is nothing to wait for.
  if (auto* system = Engine::current().findSubsystem<WebRequestSystem>()) system->completeAll();
}
