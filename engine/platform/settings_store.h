#pragma once

// Persistent key-value settings: ints, floats and strings by key.
//
// Reads are served from memory. Writes change memory and mark the key dirty; save()
// commits every change since the previous save in one SQLite transaction. The engine
// calls save() at the end of each frame in which something changed, on application
// pause and on quit, so a crash loses at most the changes of the current frame.
//
// Not thread-safe: every member and static, including active() and install(), is for
// the main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// Receives one complete error line, without a trailing newline.
using SettingsLogHook = void (*)(std::string_view line);

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  /// The store the game reads and writes: the one last installed, or a process-lifetime
  /// in-memory store when none is installed.
  static SettingsStore& active();
  /// Makes `store` the active one; nullptr restores the in-memory default. The caller
  /// keeps ownership; a store that is destroyed while installed uninstalls itself.
  static void install(SettingsStore* store);

  /// $XDG_DATA_HOME/APP/settings.db, or ~/.local/share/APP/settings.db when
  /// XDG_DATA_HOME is unset, empty or relative; APP is the app's own folder name, a
  /// plain name (no separators, not "." or ".."); another is refused with an empty path.
  static std::filesystem::path defaultPath(std::string_view appFolder);

  /// Where error lines go (damaged file, failed save, unusable file). nullptr restores
  /// the default, which writes the line and '\n' to stderr.
  static void setErrorHook(SettingsLogHook hook);
  /// Called after each commit that reached a file, with that file (the web build copies
  /// it into the browser's storage then). nullptr for none, the default.
  static void setCommitHook(void (*hook)(const std::filesystem::path& file));

  /// In-memory only; save() writes nothing.
  SettingsStore();
  /// Opens or creates `file` (and its parent directories) and loads every entry.
  /// A file that is not a readable settings database is reported in one error line,
  /// renamed to "<file>.damaged" (or "<file>.damaged.N" when that is taken) with its
  /// -wal and -shm companions, and replaced by a fresh empty store at `file`; see
  /// recoveredFromDamage(). A file that cannot be opened at all (permissions, path is a
  /// directory) is reported and left alone; the store then works in memory only, as it
  /// does for an empty path. Entries of an unknown kind, and int entries whose stored
  /// value is not a whole number that fits an int, are skipped (their keys read as the
  /// default) and reported in one error line.
  explicit SettingsStore(std::filesystem::path file);
  /// Saves pending changes.
  ~SettingsStore();

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// A missing key, or a key holding another kind of value, reads as `defaultValue`.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  /// True for a key holding a value of any kind.
  bool hasKey(std::string_view key) const;

  /// Replaces whatever the key held, whatever its kind. Writing the value a key already
  /// holds changes nothing and leaves the store clean.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  /// Commits every change since the last successful save in one transaction; a no-op
  /// when nothing changed. On failure (disk full, I/O error) the values stay in memory
  /// and dirty, one error line is logged for the run of failures, and the next save
  /// reopens the file and writes the whole store. A file removed or replaced while
  /// open is written again from memory.
  void save();
  /// True while some change has not been committed.
  bool dirty() const;

  /// Every entry, sorted by key.
  std::vector<std::pair<std::string, Value>> entries() const;

  /// The backing file; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  /// True when the constructor (or a later reopen) found the file damaged and set it
  /// aside.
  bool recoveredFromDamage() const { return recoveredFromDamage_; }

 private:
  class Database;
  using Entries = std::map<std::string, Value, std::less<>>;

  void set(std::string_view key, Value value);
  std::unique_ptr<Database> openFile(Entries* loaded, std::string& error);
  void reportSaveFailure(const std::string& reason);

  std::filesystem::path file_;
  bool persistent_ = false;
  Entries values_;
  // Keys changed (set or deleted) since the last save, applied after clearPending_.
  std::set<std::string, std::less<>> dirtyKeys_;
  // deleteAll() was called since the last save.
  bool clearPending_ = false;
  // A save failure was logged; stay quiet until a save succeeds.
  bool failing_ = false;
  bool recoveredFromDamage_ = false;
  std::unique_ptr<Database> db_;
};
