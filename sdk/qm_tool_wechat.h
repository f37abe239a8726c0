#pragma once

// Tool back end of the mini-game platform: login, configuration and reports over HTTP
// to the services host, through QmUtils::sendGetRequest.
//
// Start-up chain: platform SDK start -> system information -> login (only while no user
// id is stored under "st_key_uid") -> login request -> configuration request ->
// emitServerInit(). Every path ends in exactly one configuration request and one
// emitServerInit(): a failed or malformed login reply goes on to the configuration
// request, and a failed or malformed configuration reply keeps the local section.
//
// The services base address ST_ServerUrl is a setting: the resource "QmConfig/services"
// member "server_url", or the environment variable BIKEGAME_SERVICES_URL, read when
// ST_ServerUrl is still empty. It must end in "gss?" and use https (plain http only to
// the loopback host, for local runs). Login codes never appear in the log in the clear.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/qm_tool.h"

class QmToolWechat : public QmTool {
 public:
  QmToolWechat();
  ~QmToolWechat() override;
  QmToolWechat(const QmToolWechat&) = delete;
  QmToolWechat& operator=(const QmToolWechat&) = delete;

  void init(const nlohmann::json& config) override;
  std::optional<nlohmann::json> getConfig(const std::string& key) const override;
  std::optional<nlohmann::json> getWorkingConfig() const override;
  void ReportLevel(const std::string& levelStatus, int level) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType type) override;
  void sendEvent(const std::string& key) override;

  // The services base address; empty until first read from the settings.
  static inline std::string ST_ServerUrl;
  // Used when the settings give no acceptable address.
  static constexpr const char* kFallbackServerUrl = "https://services.bikegame.invalid/gss?";
  static const std::string& serverUrl();
  // Whether `url` is acceptable as ST_ServerUrl.
  static bool isAcceptableServerUrl(const std::string& url);

  // "&pog=true&app_id=..." appended to every request.
  std::string commonQuery() const;

  // The login code as it may be logged.
  static std::string maskCode(const std::string& code);

  int uid = 0;
  std::string appId;
  std::string version;
  nlohmann::json systemInfo;

 private:
  void onSdkReady();
  void login();
  void sendLogin(const std::string& code);
  void loadServerConfig();
  void send(const std::string& ownQuery, std::function<void(const std::string&)> success,
            std::function<void(const std::string&)> fail);

  std::optional<nlohmann::json> config_;
  // Callbacks check it, so a reply that arrives after this back end is gone is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
