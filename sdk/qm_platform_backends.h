#pragma once

// The services back ends of each platform, one row a platform: the ad agent, the tool,
// what the start-up logs and what else it does there. A new platform is a new row in
// qm_platform_backends.cpp (and its name in Application's platform table).

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/application.h"

class AdAgent;
class QmTool;

struct QmPlatformBackends {
  RuntimePlatform platform;
  // The start-up's log line naming the platform.
  const char* startUpLog;
  std::unique_ptr<AdAgent> (*makeAdAgent)();
  std::unique_ptr<QmTool> (*makeTool)();
  // Runs after the tool is made and before it initialises with the local
  // configuration; nullptr when nothing does.
  void (*afterToolMade)(const nlohmann::json& localConfig);

  // The row of Application::platform(); a platform without one runs the debug back ends.
  static const QmPlatformBackends& current();
};
