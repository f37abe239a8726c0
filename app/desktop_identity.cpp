/*
 * Builds the version text and the window title, and sets the character encoding and the window
 * icon through the C library, libpng and SDL. The title depends on the scene name alone. The icon
 * is looked up in the asset roots, so these must be set before setWindowIcon() is called.
 */
#include "app/desktop_identity.h"

#include <SDL.h>
#include <png.h>

#include <langinfo.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "game/state/global_values_manager.h"

#ifndef BIKEGAME_VERSION
#error "BIKEGAME_VERSION is set by the build"
#endif

namespace {
constexpr std::string_view kLevelScenePrefix = SceneNames::LevelPrefix;
constexpr const char* kIconAsset = "Icons/bikegame.png";

std::optional<std::filesystem::path> iconFile() {
  for (const std::filesystem::path& root : AssetDatabase::roots()) {
    // With an error code, a root that cannot be examined does not throw; the search moves on to
    // the next one.
    std::error_code ec;
    if (std::filesystem::is_regular_file(root / kIconAsset, ec)) return root / kIconAsset;
  }
  return std::nullopt;
}
}  // namespace

std::string versionLine() { return std::string("bikegame (") + kGameTitle + ") " + BIKEGAME_VERSION; }

std::string windowTitleFor(std::string_view sceneName) {
  if (sceneName.starts_with(kLevelScenePrefix)) {
    const std::string_view digits = sceneName.substr(kLevelScenePrefix.size());
    int level = 0;
    // After the prefix, "12" gives level 12. "12b" stops before the end, "0" fails the check for a
    // positive level and a number too large for int sets `ec`, so all three get the plain title.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && level > 0)
      return std::string(kGameTitle) + " — Level " + std::to_string(level);
  }
  return kGameTitle;
}

void useUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

void setWindowIcon(SDL_Window* window) {
  const std::optional<std::filesystem::path> file = iconFile();
  if (!file) {
    Log::info("window icon: no " + std::string(kIconAsset) + " among the assets");
    return;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file->c_str()) == 0) {
    Log::warning("window icon: cannot read " + file->string() + ": " + image.message);
    return;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it: a 64 by 64
  // icon takes 64 * 64 * 4 = 16384 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    Log::warning("window icon: cannot read " + file->string() + ": " + image.message);
    png_image_free(&image);
    return;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  // The surface borrows `pixels` instead of copying it, so the vector must outlive the surface. A
  // row is width * 4 bytes, with no padding.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::warning(std::string("window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}
