/*
 * Asks the engine's Application on each call and caches nothing; isDebug() depends on isEditor(),
 * not on a platform value.
 */
#include "sdk/plat_utils.h"

#include "engine/platform/application.h"

bool PlatUtils::isAndroid() { return Application::platform() == RuntimePlatform::Android; }

bool PlatUtils::isDebug() { return Application::isEditor(); }

bool PlatUtils::isWechat() { return Application::platform() == RuntimePlatform::WeChatMiniGame; }
