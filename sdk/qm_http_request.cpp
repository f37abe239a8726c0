/*
 * Runs a GET or form POST as a coroutine and hands the result to callbacks. Each routine sends the
 * request, suspends until it is done, and then lets report log the outcome and call the matching
 * handler. GET also logs before sending. URLs are logged through loggableUrl, which first applies
 * withoutPort and then masks login codes.
 */
#include "sdk/qm_http_request.h"

#include <algorithm>
#include <memory>

#include "engine/platform/web_request.h"
#include "sdk/qm_utils.h"

namespace {

constexpr std::string_view kMask = "***";

void report(const std::shared_ptr<WebRequest>& request, const HttpRequestCallBack& callBack, std::string_view verb,
            const std::string& url) {
  if (request->error().empty()) {
    QmUtils::showLog(std::string(verb) + " success result:" + request->text());
    if (callBack.onSuccess) callBack.onSuccess(request->text());
  } else {
    QmUtils::showLog(std::string(verb) + " #url=" + QmHttpRequest::loggableUrl(url) + " #erro:" + request->error());
    if (callBack.onFail) callBack.onFail(request->error());
  }
}

}  // namespace

// The parameters are taken by value because they must live in the coroutine frame across the wait;
// references could dangle once the caller returns.
Routine QmHttpRequest::GetRequest(std::string url, HttpRequestCallBack callBack) {
  QmUtils::showLog("GetRequest #url=" + loggableUrl(url));
  std::shared_ptr<WebRequest> request = WebRequest::get(url);
  request->send();
  // A named awaiter: GCC 12 mishandles the lifetime of a braced temporary holding a
  // shared_ptr inside co_await.
  WaitUntilDone done{request};
  co_await done;
  report(request, callBack, "GetRequest", url);
}

Routine QmHttpRequest::PostRequest(std::string url, QmHttpForm form, HttpRequestCallBack callBack) {
  std::shared_ptr<WebRequest> request = WebRequest::postForm(url, form);
  request->send();
  WaitUntilDone done{request};
  co_await done;
  report(request, callBack, "PostRequest", url);
}

std::string QmHttpRequest::withoutPort(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return url;
  const std::size_t hostStart = schemeEnd + 3;
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  // The port follows the host, which follows any user-info part; an IPv6 host is bracketed.
  const std::size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
  // A colon in the user-info part is no port mark, so the search starts after the last '@': in
  // "u:p@host:80" only ":80" goes.
  std::size_t host = at != std::string::npos && at >= hostStart ? at + 1 : hostStart;
  if (host < authorityEnd && url[host] == '[') {
    const std::size_t close = url.find(']', host);
    if (close == std::string::npos || close >= authorityEnd) return url;
    // Starting at the ']' passes over the colons inside the IPv6 address.
    host = close;
  }
  const std::size_t colon = url.find(':', host);
  if (colon == std::string::npos || colon >= authorityEnd) return url;
  for (std::size_t i = colon + 1; i < authorityEnd; ++i) {
    if (url[i] < '0' || url[i] > '9') return url;
  }
  return url.substr(0, colon) + url.substr(authorityEnd);
}

std::string QmHttpRequest::loggableUrl(const std::string& url) {
  // Login codes are one-time credentials; they never reach the log in the clear.
  std::string out = withoutPort(url);
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = out.find("code=", from);
    if (at == std::string::npos) break;
    // Only a whole parameter name counts: "?code=abc" is masked, "errcode=5" is not.
    const bool isKey = at > 0 && (out[at - 1] == '?' || out[at - 1] == '&');
    const std::size_t valueStart = at + 5;
    if (!isKey) {
      from = valueStart;
      continue;
    }
    std::size_t valueEnd = out.find('&', valueStart);
    if (valueEnd == std::string::npos) valueEnd = out.size();
    if (valueEnd > valueStart) out.replace(valueStart, valueEnd - valueStart, kMask);
    // Resumes past the mask, so each pass moves forward; "?code=abc&x=1" becomes "?code=***&x=1".
    from = valueStart + (valueEnd > valueStart ? kMask.size() : 0);
  }
  return out;
}
