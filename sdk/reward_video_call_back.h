#pragma once

// The pair of callbacks of one rewarded-video request. Requests take it by value as an
// optional: std::nullopt means "no callback". Either action may be empty and is then
// skipped. Actions capturing a component should check it is still alive (Ref<T>).

#include <functional>
#include <string>
#include <utility>

class RewardVideoCallBack {
 public:
  using Success = std::function<void()>;
  using Fail = std::function<void(const std::string& reason)>;

  RewardVideoCallBack() = default;
  RewardVideoCallBack(Success success, Fail fail) : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  Success onSuccess;
  Fail onFail;

  void succeed() const {
    if (onSuccess) onSuccess();
  }
  void fail(const std::string& reason) const {
    if (onFail) onFail(reason);
  }
};
