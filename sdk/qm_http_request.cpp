#include "sdk/qm_http_request.h"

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

std::string QmHttpRequest::loggableUrl(const std::string& url) {
  // Login codes are one-time credentials; they never reach the log in the clear.
  std::string out = url;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = out.find("code=", from);
    if (at == std::string::npos) break;
    const bool isKey = at > 0 && (out[at - 1] == '?' || out[at - 1] == '&');
    const std::size_t valueStart = at + 5;
    if (!isKey) {
      from = valueStart;
      continue;
    }
    std::size_t valueEnd = out.find('&', valueStart);
    if (valueEnd == std::string::npos) valueEnd = out.size();
    if (valueEnd > valueStart) out.replace(valueStart, valueEnd - valueStart, kMask);
    from = valueStart + (valueEnd > valueStart ? kMask.size() : 0);
  }
  return out;
}
