#pragma once

// Read-only game assets looked up by a path relative to the resource roots, without
// extension, the way the game names them ("QmConfig/configs", "Fonts/SIMHEI").
//
// Roots are searched in order and the first match wins. A path that is empty, absolute
// or has a ".." component is rejected (nothing is found), so lookups never leave the
// roots. Not thread-safe: call from the main thread.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Resources {
 public:
  /// The contents of the first of <root>/<path>.json, <root>/<path>.txt and
  /// <root>/<path> that is a regular file, without a leading UTF-8 byte order mark;
  /// nullopt when there is none or it cannot be read.
  static std::optional<std::string> loadText(std::string_view path);

  /// The first <root>/<path><extension> that is a regular file, trying every extension
  /// (each with its dot, "" for none) in the given order within a root before the next
  /// root.
  static std::optional<std::filesystem::path> findFile(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);

  /// A .ttf, .ttc or .otf font under the roots; failing that, the first installed of a
  /// fixed list of CJK system fonts from Debian packages (WenQuanYi Micro Hei, Noto Sans
  /// CJK, AR PL UMing), then DejaVu Sans, which has no CJK glyphs. nullopt for a
  /// rejected path or when none of them is installed.
  static std::optional<std::filesystem::path> findFont(std::string_view path);
  /// Every font findFont could give, best first: the bundled one, then each installed
  /// system font of the list. A reader that cannot open one (an empty, cut-off or
  /// damaged file) takes the next.
  static std::vector<std::filesystem::path> fontCandidates(std::string_view path);

  /// Replaces the roots. The default is assets/Resources beside the executable; the game
  /// sets the Resources folder of the asset folder it found.
  static void setRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& roots();
};
