// The services configuration on arbitrary text: the value parsers refuse bad text with
// their own error only, the configuration getters and the ad back end fall back to
// defaults, and a services address that is accepted goes over https or to this machine
// only.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "fuzz_support.h"
#include "sdk/qm_ad_manager.h"
#include "sdk/qm_config_text.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_tool.h"
#include "sdk/qm_tool_wechat.h"
#include "sdk/qm_utils.h"

namespace {

// A tool back end whose working configuration is the fuzzed JSON.
class ConfigTool : public QmTool {
 public:
  explicit ConfigTool(nlohmann::json config) : config_(std::move(config)) {}
  void init(const nlohmann::json&) override {}
  std::optional<nlohmann::json> getConfig(const std::string& key) const override {
    if (!config_.is_object() || !config_.contains(key)) return std::nullopt;
    return config_.at(key);
  }
  std::optional<nlohmann::json> getWorkingConfig() const override { return config_; }
  void ReportLevel(const std::string&, int) override {}
  void jumpMoreGame() override {}
  void jumpPravicy() override {}
  void exitGame() override {}
  void vibrate(VibrateType) override {}
  void sendEvent(const std::string&) override {}

 private:
  nlohmann::json config_;
};

template <class Parse>
void parseOrRefuse(Parse parse) {
  try {
    parse();
  } catch (const QmConfigFormatError&) {
  }
}

// The scheme and host libcurl would connect to, read on its own here.
std::optional<std::pair<std::string, std::string>> curlSchemeAndHost(const std::string& url) {
  CURLU* handle = curl_url();
  std::optional<std::pair<std::string, std::string>> found;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    found.emplace(scheme, host);
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(handle);
  return found;
}

void checkServerUrl(const std::string& url) {
  if (!QmToolWechat::isAcceptableServerUrl(url)) return;
  const auto target = curlSchemeAndHost(url);
  fuzz::check(target.has_value(), "an accepted services address is a URL libcurl reads: " + url);
  const auto& [scheme, host] = *target;
  if (scheme == "https") return;
  fuzz::check(scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]"),
              "plain http goes to this machine only: " + url + " -> " + host);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  parseOrRefuse([&] { qmParseInt(text); });
  parseOrRefuse([&] { fuzz::check(std::isfinite(qmParseFloat(text)), "a parsed float is finite"); });
  parseOrRefuse([&] { qmParseBool(text); });
  checkServerUrl(text);
  for (const std::string& line : fuzz::split(text, '\n')) checkServerUrl(line);

  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (config.is_discarded()) return 0;
  Log::Capture log;
  Engine engine;
  QmUtils::Reset();
  QmTimer::Reset();
  QmUtils::qmTool = std::make_unique<ConfigTool>(config);
  QmUtils::commonIsInit = true;
  if (config.is_object()) {
    for (const auto& [key, value] : config.items()) {
      QmUtils::getConfigStrValue(key, "fallback");
      QmUtils::getConfigIntValue(key, -1);
      fuzz::check(std::isfinite(QmUtils::getConfigFloatValue(key, -1.5f)), "a configured float is finite");
      QmUtils::getConfigBooleanValue(key, false);
      qmJsonText(QmUtils::getConfigJsonArryValue(key));
    }
  }
  // The ad back end reads its per-location switches ("ad_location_configs") and timings.
  QmUtils::adManager = std::make_unique<QmAdManager>();
  QmUtils::adManager->initAdConfig();
  QmUtils::adManager->showBannerAd(1);
  QmUtils::adManager->showIntersititialAd(1);
  engine.runFrames(3);
  fuzz::printRunReport(log.lines());
  QmUtils::Reset();
  QmTimer::Reset();
  return 0;
}
