#pragma once

// One HTTP GET (or form POST) of the services SDK as a stepwise routine, reporting the
// body or the error text to a pair of callbacks.
//
// Run the returned routine on a behaviour (the facade runs it on QmUtils::instance via
// sendGetRequest). It logs through the SDK log, waits for the request without blocking
// the frame, then calls onSuccess(body) when the request's error text is empty and
// onFail(error) otherwise, on the main thread in a later frame. Transport errors and
// HTTP statuses of 400 and above are failures. If the owning behaviour is destroyed or
// disabled first, neither callback is called. Logged URLs carry no port and no login code.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

class HttpRequestCallBack {
 public:
  using Handler = std::function<void(const std::string&)>;

  HttpRequestCallBack() = default;
  HttpRequestCallBack(Handler success, Handler fail) : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  // Either may be empty; an empty one is skipped.
  Handler onSuccess;
  Handler onFail;
};

// Key-value fields of a form POST, sent as application/x-www-form-urlencoded.
using QmHttpForm = std::vector<std::pair<std::string, std::string>>;

class QmHttpRequest {
 public:
  // A default-constructed callBack stands for "no callback": only the log lines appear.
  static Routine GetRequest(std::string url, HttpRequestCallBack callBack = {});
  static Routine PostRequest(std::string url, QmHttpForm form, HttpRequestCallBack callBack = {});

  // The URL as it may be logged: without a port (the local services host listens on a
  // new port every run, and two identical runs must log the same lines) and with the
  // value of every "code" query parameter masked.
  static std::string loggableUrl(const std::string& url);
  // `url` without the ":port" of its host.
  static std::string withoutPort(const std::string& url);
};
