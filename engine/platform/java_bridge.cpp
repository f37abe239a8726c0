/*
 * Holds the process-wide bridge pointer and sends JavaClass calls through it.
 */
#include "engine/platform/java_bridge.h"

namespace {
JavaBridge* installedBridge = nullptr;
}  // namespace

JavaBridge* JavaBridge::installed() { return installedBridge; }

void JavaBridge::install(JavaBridge* bridge) { installedBridge = bridge; }

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
  if (installedBridge == nullptr) throw JavaException("no Java bridge on this platform");
  if (!installedBridge->hasClass(name_)) throw JavaException("class not found: " + name_);
}

std::string JavaClass::call(std::string_view method, const std::vector<JavaArg>& args) const {
  // Checked again because the handle keeps only the class name: the call goes to whichever bridge
  // is installed now, not the one seen at construction.
  if (installedBridge == nullptr) throw JavaException("no Java bridge on this platform");
  return installedBridge->callStatic(name_, method, args);
}
