/*
 * Finds resource files by relative path under a shared, ordered list of root folders, and reads
 * text from them. loadText() and the font lookups go through findFile(), which refuses paths that
 * could leave the roots and returns the first regular file it meets. Fonts also fall back to fixed
 * system locations. A failed lookup gives an empty result, not an error message.
 */
#include "engine/platform/resources.h"

#include "engine/core/whole_file.h"
#include "engine/platform/executable_location.h"

#include <array>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> kSystemFonts{
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::vector<fs::path>& rootList() {
  // Built on first use, with the assets folder beside the executable as the only root until
  // setRoots() replaces the list.
  static std::vector<fs::path> list{assetsBesideExecutable() / "Resources"};
  return list;
}

bool staysInsideRoots(const fs::path& path) {
  // Joining a root with an absolute path would discard the root, so such paths are refused along
  // with empty ones.
  if (path.empty() || path.has_root_path()) return false;
  for (const fs::path& part : path) {
    // Compares whole path components: "a/../b" is refused, but a file named "a..b" is allowed.
    if (part == "..") return false;
  }
  return true;
}

bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  // The error_code overload reports an unreadable or missing path as false instead of throwing.
  return fs::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> Resources::loadText(std::string_view path) {
  const std::optional<fs::path> file = findFile(path, {".json", ".txt", ""});
  if (!file) return std::nullopt;
  std::optional<std::string> text = readWholeFile(*file);
  if (!text) return std::nullopt;
  if (text->starts_with(kUtf8ByteOrderMark)) text->erase(0, kUtf8ByteOrderMark.size());
  return text;
}

std::optional<fs::path> Resources::findFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
  const fs::path relative(path);
  if (!staysInsideRoots(relative)) return std::nullopt;
  for (const fs::path& root : rootList()) {
    // Every extension is tried in one root before the next root, so "x.txt" in the first root wins
    // over "x.json" in the second.
    for (std::string_view extension : extensions) {
      // Appended, not replaced: "Levels/1.5" plus ".json" is "Levels/1.5.json".
      fs::path candidate = root / relative;
      candidate += extension;
      if (isRegularFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> Resources::findFont(std::string_view path) {
  std::vector<fs::path> candidates = fontCandidates(path);
  if (candidates.empty()) return std::nullopt;
  return std::move(candidates.front());
}

std::vector<fs::path> Resources::fontCandidates(std::string_view path) {
  std::vector<fs::path> candidates;
  if (!staysInsideRoots(fs::path(path))) return candidates;
  if (auto bundled = findFile(path, {".ttf", ".ttc", ".otf"})) candidates.push_back(std::move(*bundled));
  // System fonts come after the bundled one, so findFont(), which takes the front, uses them only
  // when no bundled file matches.
  for (const char* systemFont : kSystemFonts) {
    if (isRegularFile(systemFont)) candidates.emplace_back(systemFont);
  }
  return candidates;
}

void Resources::setRoots(std::vector<fs::path> roots) { rootList() = std::move(roots); }

const std::vector<fs::path>& Resources::roots() { return rootList(); }
