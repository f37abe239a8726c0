/*
 * Locates the program's folder through the /proc/self/exe link.
 */
#include "engine/platform/executable_location.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path executableDirectory() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Should this fail too, the path is empty.
  if (ec || self.empty()) return fs::current_path(ec);
  return self.parent_path();
}

fs::path assetsBesideExecutable() { return executableDirectory() / "assets"; }
