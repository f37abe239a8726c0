/*
 * Answers the SDK's static Java calls inside the process. callStatic checks the class name, then
 * the method and its argument kinds against a fixed table, records the call and only then acts on
 * it. Most methods are just recorded; three have an effect or a result. Settings start from the
 * defaults in the class, and loadConfig or the setters replace them one by one.
 */
#include "platforms/android/java_side_stand_in.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"
#include "engine/platform/application.h"
#include "platforms/stand_in_config_file.h"
#include "platforms/stand_in_dispatcher.h"

namespace {

// Argument kinds of each accepted method, one letter per argument: s text, i int, f float.
struct MethodSignature {
  std::string_view name;
  std::string_view args;
};

// The letters also fix the order: "is" for eventLevel means an int followed by a text. The array
// size is explicit, so a new row needs the 18 raised as well.
constexpr std::array<MethodSignature, 18> kMethods{{
    {"showBanner", "s"},
    {"hideBanner", "s"},
    {"showInterstitial", ""},
    {"showFullScreenVideo", ""},
    {"showVideo", ""},
    {"showNativeIcon", "s"},
    {"hideNativeIcon", ""},
    {"getLocalConfig", ""},
    {"eventLevel", "is"},
    {"showNativeMoreGame", ""},
    {"showPrivacyAgreement", ""},
    {"vibrateShort", ""},
    {"vibrateLong", ""},
    {"gameExit", ""},
    {"eventWithName", "s"},
    {"eventWithNameAndStringValue", "ss"},
    {"eventWithNameAndFloatValue", "sf"},
    {"eventWithNameAndJsonValue", "ss"},
}};

// Anything that is neither text nor int counts as a float, so a further JavaArg alternative would
// need its own test here.
char kindOf(const JavaArg& arg) {
  if (std::holds_alternative<std::string>(arg)) return 's';
  if (std::holds_alternative<int>(arg)) return 'i';
  return 'f';
}

}  // namespace

JavaSideStandIn::JavaSideStandIn() { calls_.reserve(64); }

JavaSideStandIn::JavaSideStandIn(const std::filesystem::path& configFile) : JavaSideStandIn() {
  loadConfig(configFile);
}

std::filesystem::path JavaSideStandIn::defaultConfigFile() {
  return standInConfigFile("platforms/android/java_side_config");
}

bool JavaSideStandIn::loadConfig(const std::filesystem::path& file) {
  const std::optional<std::string> text = readWholeFile(file);
  if (!text) {
    Log::warning("Java side stand-in: cannot read " + file.string() + "; using built-in settings");
    return false;
  }
  // With exceptions turned off, malformed text yields a discarded value, which fails the object
  // test below like any other non-object.
  const nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
  if (!config.is_object()) {
    Log::warning("Java side stand-in: " + file.string() + " is not a JSON object; using built-in settings");
    return false;
  }
  // Each key is optional: one that is absent or of the wrong type leaves the current setting
  // alone.
  if (auto it = config.find("class_name"); it != config.end() && it->is_string()) className_ = it->get<std::string>();
  if (auto it = config.find("facade_object"); it != config.end() && it->is_string()) {
    facadeObject_ = it->get<std::string>();
  }
  // Any JSON value is accepted and kept as its serialised text, so a plain string would keep its
  // quotes.
  if (auto it = config.find("local_config"); it != config.end()) localConfigText_ = it->dump();
  // An absent key keeps the current outcome, whereas null or any other non-object clears it and
  // showVideo then reports nothing.
  if (auto it = config.find("reward_video"); it != config.end()) {
    rewardOutcome_ = it->is_object() ? std::optional<nlohmann::json>(*it) : std::nullopt;
  }
  return true;
}

bool JavaSideStandIn::hasClass(std::string_view className) const { return className == className_; }

std::string JavaSideStandIn::callStatic(std::string_view className, std::string_view method,
                                        const std::vector<JavaArg>& args) {
  if (!hasClass(className)) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
  const MethodSignature* signature = nullptr;
  for (const MethodSignature& m : kMethods) {
    if (m.name == method) signature = &m;
  }
  std::string kinds;
  for (const JavaArg& arg : args) kinds.push_back(kindOf(arg));
  // Kinds must match exactly, without conversion: eventWithNameAndFloatValue called with a text
  // and an int gives "si" against "sf" and throws.
  if (signature == nullptr || signature->args != kinds) {
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(method) + "(" + kinds + ")");
  }
  // Reached only by accepted calls, so rejected ones never show up in calls().
  calls_.push_back(JavaCall{std::string(method), args});

  if (method == "getLocalConfig") return localConfigText_;
  if (method == "showVideo") reportRewardVideo();
  if (method == "gameExit") Application::quit();
  return {};
}

void JavaSideStandIn::reportRewardVideo() {
  if (!rewardOutcome_) return;
  const std::string report = rewardOutcome_->dump();
  const std::string target = facadeObject_;
  // Report and target are copied now, so later setter calls do not alter a pending report and the
  // callback does not need this object to be alive. The facade is looked up only on delivery.
  StandInDispatcher::later([report, target]() {
    GameObject* facade = GameObject::find(target);
    if (facade == nullptr || !facade->sendMessage("rewardVideoAdCallBack", MethodArg(report))) {
      Log::warning("Java side stand-in: no \"" + target + "\" object takes rewardVideoAdCallBack");
    }
  });
}

std::vector<std::string> JavaSideStandIn::methods() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const JavaCall& call : calls_) out.push_back(call.method);
  return out;
}
