#pragma once

// Substitute native-ad views that the debug ad back end shows in place of real ads
// (QmUtils::createNativeBanner, createNativeIntersitial, createNativeIcon). Each sits on
// the root of its template; every button of the template is bound to
// OnBtnClickListener and named "BtnClose" (closes the view), "BtnDownLoad" or
// "BtnHideDownLoad" (the ad's click areas).

#include <string_view>

#include "engine/core/component.h"

// Shared handling: the pressed button is the UI object currently selected.
class NativeAdView : public Behaviour {
 public:
  // Logs the view's prefix and the selected object's name; "BtnClose" destroys the
  // view, the two click areas log the view's click text, other names do nothing.
  void OnBtnClickListener();

  // The same for a button of the given name (the selection's name).
  void handleButton(std::string_view buttonName);

 protected:
  // The line "<prefix><name>" and where it goes.
  virtual void logButtonLine(std::string_view buttonName) const = 0;
  virtual const char* clickText() const = 0;
};

class NativeBannerAd : public NativeAdView {
 protected:
  void logButtonLine(std::string_view buttonName) const override;
  const char* clickText() const override { return "点击了原生Banner广告"; }
};

class NativeIntersititialAd : public NativeAdView {
 protected:
  void logButtonLine(std::string_view buttonName) const override;
  const char* clickText() const override { return "点击了原生插屏广告"; }
};

class NativeIconAd : public NativeAdView {
 protected:
  void logButtonLine(std::string_view buttonName) const override;
  const char* clickText() const override { return "点击了原生悬浮ICON广告"; }
};
